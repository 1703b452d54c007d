// What the hover-highlight routines see of the main window: each control family
// as a list of hover targets, the caption buttons, the light labels, the two menu
// boxes and the shared drop-down list.
#pragma once

#include "appearance/highlighting.h"
#include "mainwindow/manager.h"

#include <array>
#include <memory>
#include <vector>

namespace mainwindow {

// The window's control families as hover targets.
class WindowHover : public appearance::HighlightWindow {
public:
    explicit WindowHover(Manager& window)
        : window(window)
    {
    }
    virtual ~WindowHover() = default;

    std::span<appearance::HoverTarget* const> Family(appearance::HoverFamily family) override
    {
        const size_t i = size_t(family);
        return i < families.size() ? std::span<appearance::HoverTarget* const>(families[i])
                                   : std::span<appearance::HoverTarget* const>();
    }
    std::span<appearance::CaptionButtonTarget* const> CaptionButtons() override { return captionButtons; }
    std::span<appearance::LightLabelTarget* const> LightLabels() override { return lightLabels; }
    appearance::MenuBoxTarget* MenuBox(int index) override
    {
        return index >= 0 && index < int(menuBoxes.size()) ? menuBoxes[size_t(index)] : nullptr;
    }
    appearance::PopupListTarget* DropDownList() override { return dropDown; }
    void HideToolTip() override { window.ShowToolTipAt(0, 0); }

    template <class Adapter, class Control> void Add(appearance::HoverFamily family, Control& control)
    {
        auto adapter = std::make_shared<Adapter>(control);
        keep.push_back(adapter);
        families[size_t(family)].push_back(adapter.get());
    }
    template <class Array> void AddAll(appearance::HoverFamily family, const Array& array)
    {
        for (auto* control : array)
            Add<appearance::HoverAdapter<std::remove_pointer_t<std::decay_t<decltype(control)>>>>(
                family, *control);
    }

    Manager& window;
    std::vector<std::shared_ptr<void>> keep;
    std::array<std::vector<appearance::HoverTarget*>, 13> families;
    std::vector<appearance::CaptionButtonTarget*> captionButtons;
    std::vector<appearance::LightLabelTarget*> lightLabels;
    std::vector<appearance::MenuBoxTarget*> menuBoxes;
    appearance::PopupListTarget* dropDown = nullptr;
};

} // namespace mainwindow
