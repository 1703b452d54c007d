// Settings through the main window's controls: every catalogue value that a control
// holds comes back from the control as it went in, with the shipped English texts
// filling the drop-down fields; a stored entry outside a field's list is ignored.
#include "manager_world.h"

#include <gtest/gtest.h>
#include <variant>

using testing_support::ManagerWorld;

namespace {

bool HeldByControl(const core::CatalogueEntry& entry)
{
    return entry.owner != core::OwnerKind::Global && entry.owner != core::OwnerKind::None;
}

// A value for every controlled setting that differs from what a fresh window shows.
core::Settings DistinctSettings()
{
    core::Settings settings;
    int n = 0;
    for (const core::CatalogueEntry& entry : core::SettingsCatalogue()) {
        if (!HeldByControl(entry))
            continue;
        ++n;
        if (const auto* flag = std::get_if<bool core::Settings::*>(&entry.field))
            settings.**flag = n % 2 == 0;
        else if (const auto* text = std::get_if<QString core::Settings::*>(&entry.field))
            settings.**text = QString::number(100 + n);
        else if (const auto* number = std::get_if<int core::Settings::*>(&entry.field))
            settings.**number = entry.owner == core::OwnerKind::WriteBoxEntry ? 1 : 0;
        else if (const auto* slot = std::get_if<core::ExplorerSlot>(&entry.field))
            settings.explorerShow[size_t(slot->frame)] = n % 2 == 1;
    }
    return settings;
}

class SettingsControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.state.core.programFolder = QStringLiteral(BRONTAL_STAGE_DIR "/share/brontal/");
        world.state.CurrentLanguageName = QStringLiteral("English/");
        world.M().LoadAndApplyLanguage();
    }
    ManagerWorld world;
};

TEST_F(SettingsControls, EveryControlledValueComesBackAsItWentIn)
{
    const core::Settings before = DistinctSettings();
    world.M().ApplySettingsToControls(before);
    core::Settings after;
    world.M().CollectSettingsFromControls(after);
    for (const core::CatalogueEntry& entry : core::SettingsCatalogue()) {
        if (HeldByControl(entry) && entry.owner != core::OwnerKind::MainWindowState) {
            EXPECT_EQ(core::StoredText(entry, after), core::StoredText(entry, before)) << entry.name.toStdString();
        }
    }
}

TEST_F(SettingsControls, AnEntryOutsideAFieldsListKeepsItsChoice)
{
    core::Settings settings = DistinctSettings();
    world.M().ApplySettingsToControls(settings);
    settings.compression = 99;
    settings.maxGraphUsers = -3;
    world.M().ApplySettingsToControls(settings);
    core::Settings after;
    world.M().CollectSettingsFromControls(after);
    EXPECT_EQ(after.compression, 1);
    EXPECT_EQ(after.maxGraphUsers, 1);
}

} // namespace
