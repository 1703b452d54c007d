// ExplorerHolder: the resizable side panel along the left edge of the main window
// (and of the help window): a textured background and a drag strip on its right
// edge. It places none of its frames; every width change raises SelfAlign and the
// window stacks the panel's contents again.
#pragma once

#include "controls/skinned_control.h"
#include "core/app_values.h"

#include <QString>
#include <cstdint>

namespace controls {

// What the holder reads of the window it sits in.
class ExplorerHolderHost {
public:
    virtual ~ExplorerHolderHost() = default;
    // Top of the window's content area in twips: the background starts there.
    virtual int32_t ContentTop() const = 0;
    // Folder of the current theme, ending in "/": the benchmark program's panel
    // texture is the file "texture1.dat" in it.
    virtual QString CurrentThemeFolder() const = 0;
};

class ExplorerHolder : public SkinnedControl {
    Q_OBJECT
public:
    struct Options {
        // The help program's panel: wider limits, and its background is picture 1
        // of the normal theme pictures instead of the theme folder's texture.
        bool helpProgram = false;
    };

    // Panel widths in twips that a drag never passes.
    static constexpr int32_t MinWidth = 1800;
    static constexpr int32_t MaxWidth = 5000;
    static constexpr int32_t HelpMinWidth = 2540;
    static constexpr int32_t HelpMaxWidth = 5800;

    ExplorerHolder(const ControlContext& context, const core::ScreenExtent& screen,
        const ExplorerHolderHost& host, QWidget* parent = nullptr);
    ExplorerHolder(const ControlContext& context, const core::ScreenExtent& screen,
        const ExplorerHolderHost& host, Options options, QWidget* parent = nullptr);

    void SetEnabled(bool EnabledValue) { setEnabled(EnabledValue); }
    bool Enabled() const { return isEnabled(); }
    void Refresh() { update(); }
    void Width_Resize() { emit SelfAlign(); }
    void ResetControl() override;
    int32_t UseableArea() const;

    int32_t MinimumWidth() const { return options.helpProgram ? HelpMinWidth : MinWidth; }
    int32_t MaximumWidth() const { return options.helpProgram ? HelpMaxWidth : MaxWidth; }

    // The primitives, front to back.
    platform::forms::Label& DragSlider;
    platform::forms::Image& BackGround;

signals:
    void SelfAlign();
    void Click();

protected:
    // A locked bar drops the sizing pointer of its drag strip.
    void changeEvent(QEvent* event) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnResize() override;

private:
    void DragStep(const platform::forms::MouseArgs& args);

    const core::ScreenExtent& screen;
    const ExplorerHolderHost& host;
    Options options;
    int32_t lastWidth = 0;
    // A pointer move that arrives while the previous drag step (with the window's
    // SelfAlign handling, which may yield) still runs is dropped.
    bool dragBusy = false;
};

} // namespace controls
