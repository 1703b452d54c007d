// Settings through the main window's controls: each setting reaches its own control
// and comes back from it alone, with the shipped English texts filling the
// drop-down fields; a stored entry outside a field's list is ignored.
#include "manager_world.h"
#include "settings_bindings.h"
#include "support/qt_printers.h"
#include "support/settings_view.h"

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

// One setting at a time from a plain window: the setting reaches its own control
// and no other, and that control alone, changed, gives back that setting alone.
// Two settings on one control, or a control read into another setting, show as a
// second difference.
TEST_F(SettingsControls, EachSettingHasItsOwnControlBothWays)
{
    using namespace testing_support;
    mainwindow::Manager& m = world.M();
    const core::Settings plain = PlainSettings();
    const QStringList plainFields = testsupport::DescribeSettings(plain);
    for (const SettingBinding& b : SettingBindings()) {
        SCOPED_TRACE(b.key);
        m.ApplySettingsToControls(plain);
        const QStringList plainShown = ControlsShown(m);
        ASSERT_EQ(ControlValue(m, b), PlainValue(b));

        core::Settings changed = plain;
        for (const core::CatalogueEntry& entry : core::SettingsCatalogue()) {
            if (entry.name == QLatin1String(b.key)) {
                ASSERT_TRUE(core::ApplyStoredText(entry, b.stored, changed));
            }
        }
        ASSERT_EQ(testsupport::ChangedLines(plainFields, testsupport::DescribeSettings(changed)), QStringList { b.field });
        m.ApplySettingsToControls(changed);
        EXPECT_EQ(testsupport::ChangedLines(plainShown, ControlsShown(m)), QStringList { QString(b.key) + "=" + b.value });

        m.ApplySettingsToControls(plain);
        SetControl(m, b, b.value);
        core::Settings collected = plain;
        m.CollectSettingsFromControls(collected);
        EXPECT_EQ(testsupport::ChangedLines(plainFields, testsupport::DescribeSettings(collected)), QStringList { b.field });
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
