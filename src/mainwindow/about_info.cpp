// The About panel, the panels' defaults in their controls and the processor question.
#include "mainwindow/about_info.h"

#include "core/settings.h"
#include "core/shared_tables.h"
#include "core/text_helpers.h"
#include "mainwindow/manager.h"
#include "mainwindow/settings_store.h"

namespace mainwindow {

namespace {

// Element gives null for a box that does not exist, and the value is then skipped without
// complaint.
void SetOption(Manager& window, int option, bool value)
{
    if (auto* box = Element(window.OptionBox, option))
        box->SetValue(value);
}

void SetField(Manager& window, int field, const QString& text)
{
    if (auto* box = Element(window.WriteBox, field))
        box->SetText(text);
}

// The controls of one panel from the settings that hold its defaults.
void PutPanelDefaults(Manager& window, int panel, const core::Settings& settings)
{
    // Panels not listed here, such as 2 or 4, change no control, although ApplyPageDefaults has
    // already reset their settings.
    switch (panel) {
    case 0:
        // Frames 4 and 7 are left alone, and explorerShow is indexed by the frame number itself.
        for (const int frame : { 0, 1, 2, 3, 5, 6, 8 }) {
            if (auto* control = Element(window.ExplorerFrame, frame))
                control->SetShowPanel(settings.explorerShow[size_t(frame)]);
        }
        break;
    case 1:
        SetOption(window, 0, settings.showTips);
        break;
    case 3:
        // The password field is cleared, not refilled from the settings.
        SetField(window, ServerPasswordField, QString());
        SetField(window, 2, settings.selectedPort);
        SetField(window, ServerNameField, settings.serverName);
        SetOption(window, 6, settings.listPublicly);
        SetOption(window, 7, settings.chatCatchup);
        break;
    case 5:
        SetOption(window, 8, settings.printChat);
        SetOption(window, 9, settings.printScores);
        SetOption(window, 10, settings.printGraphs);
        SetOption(window, 11, settings.printHWInfo);
        break;
    case 7:
        SetField(window, JoinPortField, core::DefaultServerPort);
        break;
    case 9:
        SetOption(window, 23, settings.closeSuccess);
        break;
    case 14:
        SetOption(window, 17, settings.badWordFilter);
        SetOption(window, 19, settings.checkForUpdates);
        break;
    case 16:
        SetField(window, 22, settings.maxChatLines);
        SetField(window, 23, settings.maxScoreLines);
        // Field 24 is a choice box, so it is switched to the index held in maxGraphUsers instead
        // of being given text.
        if (auto* box = Element(window.WriteBox, 24))
            box->SwitchToIndex(settings.maxGraphUsers);
        break;
    default:
        break;
    }
}

} // namespace

void ShowAboutInfo(Manager& window, core::RandomSource& random)
{
    BrontalState& state = window.State();
    // The identity is ensured before it is read, so the label shows one made on this call.
    core::EnsurePeerId(state.tables, random);
    const QString peerId = state.tables.userTable.CellOr(1, 0);
    if (auto* label = Element(window.FrameLabel, AboutVersionLabel))
        label->SetCaption(
            state.texts.LanguageText(VersionWordText) + QLatin1Char(' ') + state.core.versionText);
    if (auto* label = Element(window.FrameLabel, AboutUserLabel))
        label->SetCaption(state.core.loginName);
    if (auto* label = Element(window.FrameLabel, AboutIdLabel))
        label->SetCaption(QStringLiteral("GUID: ") + peerId);
    // The title is set in the state first, because the refresh reads it from there.
    state.window.WindowTitle = QStringLiteral("Brontal");
    window.Form_Caption_Refresh();
}

namespace {
// The name the user gave in User Details names the server; the login only stands
// in while there is none.
QString ServerOwner(const BrontalState& state, const QString& userName)
{
    // A name of only spaces counts as none, and the login name is used instead.
    return userName.trimmed().isEmpty() ? state.core.loginName : userName.trimmed();
}
}

QString DefaultServerName(const BrontalState& state, const QString& userName)
{
    // With an empty user name, the name is the login name in proper case, then language text
    // ServerNameSuffixText.
    return core::ProperCase(ServerOwner(state, userName)) + state.texts.LanguageText(ServerNameSuffixText);
}

void ApplyPageDefaults(Manager& window, int panel)
{
    BrontalState& state = window.State();
    // The settings get their defaults first, and PutPanelDefaults then copies them into the
    // controls; the reverse order would show the old values.
    core::ApplyPageDefaults(state.settings, panel, ServerOwner(state, state.settings.userName),
        state.texts.LanguageText(ServerNameSuffixText));
    PutPanelDefaults(window, panel, state.settings);
}

void ApplyFirstRunDefaults(Manager& window)
{
    // This covers panel 0 through LastDialogPanel, inclusive.
    for (int panel = 0; panel <= core::LastDialogPanel; ++panel)
        ApplyPageDefaults(window, panel);
}

void OfferPortSetting(Manager& window)
{
    // Field 2 is the hosting dialog's port, which panel 3 fills from selectedPort.
    constexpr int HostPortField = 2;
    const controls::WriteBox* joinPort = Element(window.WriteBox, JoinPortField);
    // A port the user typed is kept; only an empty or blank field is filled.
    if (joinPort && joinPort->Text().trimmed().isEmpty()) {
        const controls::WriteBox* hostPort = Element(window.WriteBox, HostPortField);
        const QString setting = hostPort ? hostPort->Text().trimmed() : QString();
        // When the hosting port is also blank or missing, the field gets DefaultServerPort.
        SetField(window, JoinPortField, setting.isEmpty() ? core::DefaultServerPort : setting);
    }
}

void ShowJoinAddressDialog(Manager& window)
{
    constexpr int JoinAddressFrame = 7;
    // The field is filled before the frame is shown, so the dialog opens with a port already in
    // it.
    OfferPortSetting(window);
    window.Frames().ShowFrame(JoinAddressFrame);
}

void ShowUnknownCpuDialog(
    Manager& window, const QString& description, const std::function<void(int frame)>& showFrame)
{
    if (auto* label = Element(window.FrameLabel, UnknownCpuLabel))
        label->SetCaption(description);
    // A caller-given showFrame takes precedence; otherwise the frame is shown and raised so it is
    // not hidden behind other frames.
    if (showFrame) {
        showFrame(UnknownCpuFrame);
    } else if (auto* frame = Element(window.ControllerBox, UnknownCpuFrame)) {
        frame->show();
        frame->raise();
    }
}

} // namespace mainwindow
