// LoadSettings and SaveSettings over the settings catalogue of core.
#include "mainwindow/settings_store.h"

#include "core/text_helpers.h"

namespace mainwindow {

namespace {

bool SiteIndexInRange(int index)
{
    return index >= 0 && index < SiteMirrorCount;
}

bool CountInRange(const QString& text, int minimum)
{
    return core::LeadingNumber(text) >= minimum;
}

QString PeerIdOf(const core::SharedTables& tables)
{
    return tables.userTable.CellOr(1, 0);
}

} // namespace

void KeepSettingsInRange(core::Settings& loaded, const core::Settings& before)
{
    core::Settings defaults;
    core::ApplyPageDefaults(defaults, 16, QString(), QString());

    if (!SiteIndexInRange(loaded.ourSiteCounter))
        loaded.ourSiteCounter = SiteIndexInRange(before.ourSiteCounter) ? before.ourSiteCounter : 0;
    if (!CountInRange(loaded.maxChatLines, MinimumChatLines))
        loaded.maxChatLines = CountInRange(before.maxChatLines, MinimumChatLines) ? before.maxChatLines
                                                                                  : defaults.maxChatLines;
    if (!CountInRange(loaded.maxScoreLines, MinimumScoreLines))
        loaded.maxScoreLines = CountInRange(before.maxScoreLines, MinimumScoreLines) ? before.maxScoreLines
                                                                                     : defaults.maxScoreLines;
}

SettingsStore::SettingsStore(BrontalState& state, core::Registry& registry, StartupWindow& window,
    platform::cpuid::CpuSource& cpu, core::MemoryReader readMemory)
    : state(state)
    , registry(registry)
    , window(window)
    , cpu(cpu)
    , readMemory(std::move(readMemory))
{
}

void SettingsStore::LoadSettings()
{
    core::Settings& settings = state.settings;
    const core::Settings before = settings;
    // What the store lacks (a damaged file, an older version's) starts as on a first run.
    core::Settings defaults = settings;
    core::ApplyFirstRunDefaults(defaults, state.core.loginName, state.texts.LanguageText(ServerNameSuffixText));
    const bool stored = core::LoadSettingsValues(registry, settings, &seen, &defaults);
    if (stored) {
        KeepSettingsInRange(settings, before);
        state.core.lastSavePath = settings.lastSavePath;
        if (state.tables.userTable.Rows() > 0 && state.tables.userTable.Columns() > 1)
            state.tables.userTable.Cell(1, 0) = settings.guid;
        state.network.SiteIndex = settings.ourSiteCounter;
    } else {
        core::ApplyFirstRunDefaults(
            settings, state.core.loginName, state.texts.LanguageText(ServerNameSuffixText));
    }
    window.ApplySettingsToControls(settings);
    if (!stored) {
        // A first run: what it shows now counts as unchanged, so that its saves leave
        // what another copy on the same new store saved meanwhile.
        core::Settings shown = settings;
        CollectSettings(shown);
        core::RecordSettingsTexts(shown, seen);
    }
    DescribeOwnSystem();
}

void SettingsStore::CollectSettings(core::Settings& settings)
{
    window.CollectSettingsFromControls(settings);
    settings.versionNumber = state.core.versionText;
    settings.exePath = state.core.programFolder;
    settings.lastSavePath = state.core.lastSavePath;
    settings.currentTheme = state.CurrentThemeName;
    settings.currentLang = state.CurrentLanguageName;
    settings.guid = PeerIdOf(state.tables);
    settings.ourSiteCounter = state.network.SiteIndex;
}

void SettingsStore::SaveSettings()
{
    CollectSettings(state.settings);
    core::SaveSettingsValues(registry, state.settings, &seen);
    CheckSettingsWritten();
}

void SettingsStore::SaveCurrentTheme()
{
    state.settings.currentTheme = state.CurrentThemeName;
    {
        const QString name = QStringLiteral("CurrentTheme");
        const core::Registry::WriteBatch batch(registry);
        core::WriteSetting(registry, core::SettingsKey, name, state.CurrentThemeName);
        core::WriteSetting(registry, core::SharedSettingsKey, name, state.CurrentThemeName);
    }
    CheckSettingsWritten();
}

void SettingsStore::CheckSettingsWritten()
{
    // A damaged settings file is said first, once: when it could not be kept aside,
    // that notice also says that nothing is saved over it.
    if (!toldDamaged && registry.UserFileDamaged()) {
        toldDamaged = true;
        toldUnsaved = toldUnsaved || registry.DamagedFileKeptAs().isEmpty();
        window.ShowSettingsDamaged();
        return;
    }
    // A settings file too large to read is said here too, once the language is there.
    if (toldUnsaved || !registry.WritesLost())
        return;
    toldUnsaved = true;
    window.ShowSettingsUnsaved();
}

void SettingsStore::DescribeOwnSystem()
{
    core::DescribeOwnSystem(state.ownSystem, state.tables, state.core, window.UserFields(), cpu, readMemory,
        state.texts.languageTexts);
}

} // namespace mainwindow
