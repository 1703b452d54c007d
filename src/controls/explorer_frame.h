// ExplorerFrame: a collapsible panel of the explorer side panel: a header with an
// icon, a bold caption and an expand/collapse arrow over the frame's body. The
// window places the buttons inside it; every change of the panel state raises
// SelfAlign so that the window stacks the frames again.
#pragma once

#include "controls/skinned_control.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace controls {

class ExplorerFrame : public SkinnedControl {
    Q_OBJECT
public:
    // Arrow picture numbers of the normal and highlighted theme pictures.
    static constexpr int OpenArrow = 8;
    static constexpr int ClosedArrow = 9;

    // yield: gives the event queue one turn after a mouse toggle, before Click;
    // DoEvents when empty.
    explicit ExplorerFrame(
        const ControlContext& context, QWidget* parent = nullptr, std::function<void()> yield = nullptr);

    void Elipser_Check();
    void Refresh() { update(); }
    void SetPanelHeight(int32_t HeightValue);
    int32_t PanelHeight() const { return expandedHeight; }
    void SetWidth(int32_t WidthValue);
    int32_t Width() const;
    int32_t HotSpotHeight() const;
    void SetShowPanel(bool ShowValue);
    bool ShowPanel() const { return showPanel; }
    void SetCaption(const QString& CaptionValue);
    QString Caption() const { return EfBCaption.Caption(); }
    void SetFrameIcon(int PicLdrValue);
    void SetFrameHighIcon(int PicLdrValue);
    void SetImHigh(bool ImHighValue);
    bool ImHigh() const { return imHigh; }
    void ResetControl() override;
    void FrameProperty(const QString& CaptionValue, int PicLdrValue);

    // The pages the frame is shown on, written by the language and read by the window.
    void SetTag(const QString& TagValue) { tag = TagValue; }
    const QString& Tag() const { return tag; }

    int ArrowNumber() const { return arrowNumber; }

    // The primitives, front to back.
    platform::forms::Label& EfBHotSpot;
    platform::forms::Image& EfBImage;
    platform::forms::Label& EfBCaption;
    platform::forms::Image& EfBUpDown;
    std::array<platform::forms::Shape*, 2> EfBEffect; // 0 the outer border, 1 the focus rectangle
    platform::forms::Image& EfbHeadImage;
    platform::forms::Label& EfBHeader;

signals:
    void HeaderMove(int Button, int Shift, float X, float Y);
    void SelfAlign();
    void Click();

protected:
    // A locked frame drops the hand it showed over its header.
    void changeEvent(QEvent* event) override;
    void OnMouseUp(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnKeyDown(int keyCode, int shift) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnResize() override;

private:
    QColor HeaderFace() const;
    void ApplyPanelState();
    void ApplyFrameHighlight();
    void TogglePanel();

    std::function<void()> yield;
    bool showPanel = true;
    bool imHigh = false;
    int32_t expandedHeight = 0;
    int arrowNumber = OpenArrow;
    QString storedCaption;
    QString tag;
};

} // namespace controls
