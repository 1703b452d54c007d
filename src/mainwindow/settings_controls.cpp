// Settings between the catalogue's values and the controls that hold them while the
// program runs: each catalogue entry names its owner control and index.
#include "mainwindow/manager.h"

#include <variant>

namespace mainwindow {

namespace {
// Returns a reference to the option that matches owner. Any owner other than GraphThreeD or
// GraphLine yields legend, so it is called only for the three graph owners.
bool& GraphOption(Manager::GraphOptions& options, core::OwnerKind owner)
{
    return owner == core::OwnerKind::GraphThreeD ? options.threeD
        : owner == core::OwnerKind::GraphLine    ? options.line
                                                 : options.legend;
}
}

// Walks the catalogue, whose field is a variant of a member pointer (bool, QString or int) or an
// ExplorerSlot. An entry acts only when its control exists and the variant holds the type its
// owner kind expects; anything else is skipped silently.
void Manager::ApplySettingsToControls(const core::Settings& settings)
{
    for (const core::CatalogueEntry& entry : core::SettingsCatalogue()) {
        const core::SettingsField& field = entry.field;
        switch (entry.owner) {
        case core::OwnerKind::OptionBox:
            // Testing holds_alternative before std::get keeps a mismatched catalogue entry from
            // throwing bad_variant_access.
            if (auto* box = Element(OptionBox, entry.ownerIndex); box && std::holds_alternative<bool core::Settings::*>(field))
                box->SetValue(settings.*std::get<bool core::Settings::*>(field));
            break;
        case core::OwnerKind::WriteBoxText:
            if (auto* box = Element(WriteBox, entry.ownerIndex); box && std::holds_alternative<QString core::Settings::*>(field))
                box->SetText(settings.*std::get<QString core::Settings::*>(field));
            break;
        case core::OwnerKind::WriteBoxEntry:
            // An entry outside the field's list is ignored by the field, which keeps its choice.
            if (auto* box = Element(WriteBox, entry.ownerIndex); box && std::holds_alternative<int core::Settings::*>(field))
                box->SetListIndex(settings.*std::get<int core::Settings::*>(field));
            break;
        case core::OwnerKind::GraphThreeD:
        case core::OwnerKind::GraphLine:
        case core::OwnerKind::GraphLegend:
            // Graph options go only into graphOptions here; the charts receive them all at once
            // after the loop.
            if (std::holds_alternative<bool core::Settings::*>(field))
                GraphOption(graphOptions, entry.owner) = settings.*std::get<bool core::Settings::*>(field);
            break;
        case core::OwnerKind::ExplorerFrame:
            if (std::holds_alternative<core::ExplorerSlot>(field)) {
                const int frame = std::get<core::ExplorerSlot>(field).frame;
                // The slot's frame serves as both the control index and the explorerShow index, so
                // it is bounded by the vector's size as well.
                if (auto* explorer = Element(ExplorerFrame, frame); explorer && frame < int(settings.explorerShow.size()))
                    explorer->SetShowPanel(settings.explorerShow[size_t(frame)]);
            }
            break;
        case core::OwnerKind::MainWindowState:
            // Only 2 (maximized) is applied, by adding the flag to the current state. The values 1
            // and 0 leave the window as it is.
            if (settings.windowsState == 2)
                setWindowState(windowState() | Qt::WindowMaximized);
            break;
        default:
            break;
        }
    }
    // Run after the loop, so the charts receive all three options together.
    SyncGraphOptions();
}

// Mirrors ApplySettingsToControls entry by entry, with the same type checks, but copies from the
// controls into settings.
void Manager::CollectSettingsFromControls(core::Settings& settings)
{
    for (const core::CatalogueEntry& entry : core::SettingsCatalogue()) {
        const core::SettingsField& field = entry.field;
        switch (entry.owner) {
        case core::OwnerKind::OptionBox:
            if (auto* box = Element(OptionBox, entry.ownerIndex); box && std::holds_alternative<bool core::Settings::*>(field))
                settings.*std::get<bool core::Settings::*>(field) = box->Value();
            break;
        case core::OwnerKind::WriteBoxText:
            if (auto* box = Element(WriteBox, entry.ownerIndex); box && std::holds_alternative<QString core::Settings::*>(field))
                settings.*std::get<QString core::Settings::*>(field) = box->Text();
            break;
        case core::OwnerKind::WriteBoxEntry:
            // A negative ListIndex, meaning no entry is chosen, leaves the setting's previous
            // value in place.
            if (auto* box = Element(WriteBox, entry.ownerIndex);
                box && box->ListIndex() >= 0 && std::holds_alternative<int core::Settings::*>(field))
                settings.*std::get<int core::Settings::*>(field) = box->ListIndex();
            break;
        case core::OwnerKind::GraphThreeD:
        case core::OwnerKind::GraphLine:
        case core::OwnerKind::GraphLegend:
            if (std::holds_alternative<bool core::Settings::*>(field))
                settings.*std::get<bool core::Settings::*>(field) = GraphOption(graphOptions, entry.owner);
            break;
        case core::OwnerKind::ExplorerFrame:
            if (std::holds_alternative<core::ExplorerSlot>(field)) {
                const int frame = std::get<core::ExplorerSlot>(field).frame;
                if (auto* explorer = Element(ExplorerFrame, frame); explorer && frame < int(settings.explorerShow.size()))
                    settings.explorerShow[size_t(frame)] = explorer->ShowPanel();
            }
            break;
        case core::OwnerKind::MainWindowState:
            // Maximized is tested first. A state flagged both maximized and minimized records 2;
            // minimized alone records 1; anything else records 0.
            settings.windowsState = (windowState() & Qt::WindowMaximized) ? 2 : (windowState() & Qt::WindowMinimized) ? 1 : 0;
            break;
        default:
            break;
        }
    }
}

} // namespace mainwindow
