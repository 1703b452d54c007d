// WriteBox: the one-line themed text box of both programs: a real text field in
// a rounded border, and for a box with a drop-down list an arrow button. The box
// never draws its list: it raises DropClick, and the window's one shared
// WriteBoxList shows the entries and puts the chosen one back with SwitchToIndex.
#pragma once

#include "controls/skinned_control.h"
#include "core/string_tables.h"

#include <QLineEdit>

namespace controls {

class WriteBox : public SkinnedControl {
    Q_OBJECT
public:
    struct Options {
        // The help program's entries pass through MakeTitleListSafe instead of
        // having each "&&" turned into "&".
        bool helpProgram = false;
    };

    explicit WriteBox(const ControlContext& context, QWidget* parent = nullptr);
    WriteBox(const ControlContext& context, Options options, QWidget* parent = nullptr);

    void WriteProperty(const QString& DDPValue, bool LockedValue, bool BoldValue, bool PasswordType);
    // An index outside the list changes nothing.
    void SwitchToIndex(int Index);
    void SetListIndex(int IndexValue) { SwitchToIndex(IndexValue); }
    int ListIndex() const { return listIndex; }
    void SetEnabled(bool EnabledValue);
    bool Enabled() const { return isEnabled(); }
    void SetDropDownParent(const QString& DDPValue);
    const QString& DropDownParent() const { return dropDownParent; }
    void SetSelectionStart(int SStartValue);
    int SelectionStart() const;
    void SetText(const QString& TextValue);
    // The text without any CR LF pair.
    QString Text() const;
    const QString& ClickTag() const { return clickTag; }
    void DDList_Clear();
    void DDList_Add(const QString& AddValue, const QString& TagValue);
    // Shows a text with no entry of the list chosen (an empty click tag).
    void ShowUnchosen(const QString& TextValue);
    void ResetControl() override;

    const core::TextTable& DropDownList() const { return dropDownList; }

    // The text field, then the primitives front to back.
    QLineEdit& WrBText;
    platform::forms::Label& WrBWhiteness;
    platform::forms::Label& WrbHotSpot;
    platform::forms::Image& WrBArrow;
    platform::forms::Shape& WrBEffect1;
    platform::forms::Shape& WrBEffect0;

signals:
    void KeyPressed(int KeyCode, int Shift);
    void Changed();
    void DropClick(const core::TextTable& DDListArray, int SelectedIndex);

protected:
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnResize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void FieldColours(const QColor& text);
    void FieldFont();
    void CleanAfterKey();

    Options options;
    core::TextTable dropDownList;
    QString dropDownParent;
    QString clickTag;
    int listIndex = 0;
    bool bold = false;
    QList<int> keysTaken; // keys pressed in the text field and not yet released
};

} // namespace controls
