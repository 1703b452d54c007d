// Moving the whole set of settings between the store and the main window's
// controls: LoadSettings at start and on a dialog's cancel, SaveSettings at exit
// and on a dialog's confirmation, and the own-system row they rebuild.
#pragma once

#include "core/cpu_identification.h"
#include "core/registry_access.h"
#include "core/settings.h"
#include "mainwindow/brontal_state.h"
#include "mainwindow/startup_window.h"

namespace mainwindow {

// Language text appended to the login name for the default server name.
inline constexpr int ServerNameSuffixText = 236;
inline constexpr int MinimumChatLines = 50;
inline constexpr int MinimumScoreLines = 10;

// Undoes what a load put into settings that lies outside the range the program
// works in, giving the field back its value from before (or, when that is out of
// range too, its default): the site mirror index, and chat and score counts below
// their minimum.
void KeepSettingsInRange(core::Settings& loaded, const core::Settings& before);

class SettingsStore {
public:
    SettingsStore(BrontalState& state, core::Registry& registry, StartupWindow& window,
        platform::cpuid::CpuSource& cpu, core::MemoryReader readMemory);

    void LoadSettings();
    // Writes the settings this copy changed since it last loaded or saved them (all
    // of them on a first run); the first time the settings file cannot be written
    // the user is told, once.
    void SaveSettings();
    // Saves only the theme in use, where both programs read it.
    void SaveCurrentTheme();
    // Tells the user, once, when the settings file was damaged, and once when it
    // cannot be written.
    void CheckSettingsWritten();
    // Row 0 of the user and hardware tables from the user fields and this machine.
    void DescribeOwnSystem();

    core::Registry& Registry() { return registry; }

private:
    // The settings as the controls and the program state hold them now.
    void CollectSettings(core::Settings& settings);

    BrontalState& state;
    core::Registry& registry;
    StartupWindow& window;
    platform::cpuid::CpuSource& cpu;
    core::MemoryReader readMemory;
    bool toldUnsaved = false;
    bool toldDamaged = false;
    // What the store held when this copy last loaded or saved: another copy may
    // save into the same store meanwhile.
    core::StoredTexts seen;
};

} // namespace mainwindow
