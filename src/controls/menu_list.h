// MenuList: one item of a pop-up menu: an icon column with the command's icon,
// the caption and, for an item that opens a submenu, an arrow at the right. The
// item decides what a click means (plain, stays open, submenu) and reports it.
#pragma once

#include "controls/skinned_control.h"

namespace controls {

class MenuList : public SkinnedControl {
    Q_OBJECT
public:
    explicit MenuList(const ControlContext& context, QWidget* parent = nullptr);

    void Dont_Stay_Open();
    void Loose_Focus();
    int MinimumLength() const;
    void SetMenuIcon(int PicLdrValue);
    // The caption is drawn exactly as given: no access key, no markup.
    void SetCaption(const QString& CaptionValue);
    QString Caption() const { return MuLCaption.Caption(); }
    void SetStayOpen(bool StayOpenValue) { stayOpen = StayOpenValue; }
    bool StayOpen() const { return stayOpen; }
    void SetIsParent(bool ParentValue);
    bool IsParent() const { return MuLArrow.Visible(); }
    QString SuggestedWidth() const;
    void SetCommandID(int CmdIDValue) { commandId = CmdIDValue; }
    int CommandID() const { return commandId; }
    void SetInUse(bool InUseValue) { inUse = InUseValue; }
    bool InUse() const { return inUse; }
    void SetEnabled(bool EnabledValue);
    bool Enabled() const { return enabled; }
    void ResetControl() override;

    // State tests read.
    bool HeldOpen() const { return heldOpen; }
    bool HasFocusFlag() const { return hasFocusFlag; }
    int EntryPosition() const { return entryPosition; }

    platform::forms::Label& MuLHotSpot;
    platform::forms::Image& MuLArrow;
    platform::forms::Label& MuLCaption;
    platform::forms::Image& MuLImage;
    platform::forms::Label& MuLShader;

signals:
    void KeyPress(int KeyAscii);
    void Click(int ClickType, int MenuCmdID);
    void ForceLooseFocus();
    void CleanOthers();
    void MouseMoved(int MenuCmdID);

protected:
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnKeyUp(int keyCode, int shift) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnResize() override;
    void hideEvent(QHideEvent* event) override;

private:
    void ProcessMenuClick(int clickType);
    void LostFocusLook();

    int commandId = 0;
    bool inUse = false;
    bool enabled = true;
    bool stayOpen = false;
    bool heldOpen = false;
    bool hasFocusFlag = false;
    int entryPosition = 0;
};

} // namespace controls
