// WriteBox layout, looks, the drop-down list's entries and the text field's keys.
#include "controls/write_box.h"

#include "controls/readable_colours.h"

#include "controls/title_text.h"
#include "platform/forms/key_codes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>

namespace controls {

using namespace platform::forms;

namespace {
// Heights in twips. The outer border is 270 high. The inner shape is inset 15 on each side, which
// leaves 240. The text field sits 30 down with a height of 210, so it ends 30 above the bottom.
constexpr double BoxHeight = 270;
constexpr double InnerHeight = 240;
constexpr double FieldHeight = 210;
// The picture index within the theme glyphs that ResetControl loads into WrBArrow.
constexpr int DownArrowGlyph = 4;
// Text and CleanAfterKey remove only this two-character pair. A lone CR or LF stays in the text.
const QString CrLf = QStringLiteral("\r\n");

// The password mask is "*" whatever the desktop's style would draw.
class StarMaskStyle : public QProxyStyle {
public:
    // Only the password-character hint is overridden. Every other hint comes from the proxied
    // style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}

// Default Options leave helpProgram false, so added entries go through SingleAmpersands.
WriteBox::WriteBox(const ControlContext& context, QWidget* parent)
    : WriteBox(context, Options {}, parent)
{
}

// Members are built in declaration order: the field first, then the primitives front to back.
// dropDownList starts with two columns (column 0 for the text, column 1 for the tag) and one empty
// row, which DDList_Add fills first.
WriteBox::WriteBox(const ControlContext& context, Options options, QWidget* parent)
    : SkinnedControl(context, parent)
    , WrBText(*new QLineEdit(this))
    , WrBWhiteness(AddLabel(QStringLiteral("WrBWhiteness")))
    , WrbHotSpot(AddLabel(QStringLiteral("WrbHotSpot")))
    , WrBArrow(AddImage(QStringLiteral("WrBArrow")))
    , WrBEffect1(AddShape(QStringLiteral("WrBEffect1")))
    , WrBEffect0(AddShape(QStringLiteral("WrBEffect0")))
    , options(options)
    , dropDownList(2, 1)
{
    // Outside the rounded border the container shows through.
    SetBackColor(QColor());
    setFocusPolicy(Qt::StrongFocus);
    // Focusing the box focuses the field. OnClick and WriteBoxList::GiveBackFocus rely on this
    // when they focus the box.
    setFocusProxy(&WrBText);
    WrBText.setObjectName(QStringLiteral("WrBText"));
    WrBText.setFrame(false);
    WrBText.setAutoFillBackground(true);
    WrBText.setMouseTracking(true);
    // The filter sees the field's key, focus, hide and mouse-move events. eventFilter returns
    // false, so the field still handles them all.
    WrBText.installEventFilter(this);
    WrBText.setTextMargins(0, 0, 0, 0);
    WrBText.setContentsMargins(0, 0, 0, 0);
    PlaceChild(WrBText, 45, 30, 3255, FieldHeight);
    // Every text change raises Changed, including setText from SwitchToIndex and ShowUnchosen.
    connect(&WrBText, &QLineEdit::textChanged, this, &WriteBox::Changed);

    WrBWhiteness.SetBackColor(design::Back);
    WrBWhiteness.SetTakesMouse(false);
    // Layout later sets only the hot spot's left edge, so its width of 375 and height of 270 stay
    // as set here.
    WrbHotSpot.Move(3300, 0, 375, 270);
    WrBArrow.SetStretch(true);
    WrBArrow.Move(3420, 75, 135, 120);
    WrBArrow.SetVisible(false);
    WrBEffect1.SetBorderColor(design::Face);
    WrBEffect1.SetFillColor(design::Face);
    WrBEffect1.Move(15, 15, 3570, InnerHeight);
    WrBEffect0.SetKind(ShapeKind::RoundedRectangle);
    WrBEffect0.SetBorderColor(design::Dark);
    WrBEffect0.Move(0, 0, 3600, BoxHeight);
}

// bold is stored before FieldFont runs because the font depends on it. Layout runs last, because
// the arrow and field width follow dropDownParent.
void WriteBox::WriteProperty(const QString& DDPValue, bool LockedValue, bool BoldValue, bool PasswordType)
{
    dropDownParent = DDPValue;
    WrBText.setReadOnly(LockedValue);
    bold = BoldValue;
    FieldFont();
    if (PasswordType) {
        // A repeated call reuses the mask style already installed. The new style is parented to
        // the field, so it is deleted with it.
        if (!dynamic_cast<StarMaskStyle*>(WrBText.style())) {
            auto* mask = new StarMaskStyle;
            mask->setParent(&WrBText);
            WrBText.setStyle(mask);
        }
        WrBText.setEchoMode(QLineEdit::Password);
    }
    Layout();
}

// Column 0 gives the shown text and column 1 the click tag. For example, after DDList_Add("A",
// "x"), SwitchToIndex(0) shows "A" and ClickTag() returns "x".
void WriteBox::SwitchToIndex(int Index)
{
    if (Index < 0 || Index >= dropDownList.Rows())
        return;
    clickTag = dropDownList.Cell(1, Index);
    listIndex = Index;
    WrBText.setText(dropDownList.Cell(0, Index));
}

// When enabled, the box uses a shadow border, a shade inner shape and pitch text. When disabled,
// it uses a dark border, a light inner shape and shadow text. The whiteness strip is theme_light
// either way.
void WriteBox::SetEnabled(bool EnabledValue)
{
    setEnabled(EnabledValue);
    const auto& theme = Theme();
    WrBEffect0.SetBorderColor(Color(EnabledValue ? theme.theme_shadow : theme.theme_dark));
    const QColor inner = Color(EnabledValue ? theme.theme_shade : theme.theme_light);
    WrBEffect1.SetBorderColor(inner);
    WrBEffect1.SetFillColor(inner);
    FieldColours(Color(EnabledValue ? theme.theme_pitch : theme.theme_shadow));
    WrBWhiteness.SetBackColor(Color(theme.theme_light));
    update();
}

void WriteBox::SetDropDownParent(const QString& DDPValue)
{
    dropDownParent = DDPValue;
    Layout();
}

void WriteBox::SetSelectionStart(int SStartValue)
{
    // The position is clamped to the text. For "abc", 10 becomes 3 and -2 becomes 0.
    WrBText.setCursorPosition(std::clamp(SStartValue, 0, int(WrBText.text().size())));
}

int WriteBox::SelectionStart() const
{
    return WrBText.hasSelectedText() ? WrBText.selectionStart() : WrBText.cursorPosition();
}

void WriteBox::SetText(const QString& TextValue)
{
    WrBText.setText(TextValue);
}

QString WriteBox::Text() const
{
    QString text = WrBText.text();
    // The CR LF pairs are removed from a copy, so the field's own text keeps them.
    return text.remove(CrLf);
}

void WriteBox::DDList_Clear()
{
    // This leaves one empty row, so the next DDList_Add fills row 0 instead of appending. The
    // shown text, tag and index are left alone.
    dropDownList.Reset(2, 1);
}

void WriteBox::DDList_Add(const QString& AddValue, const QString& TagValue)
{
    // The table grows only when the last row already has text. For example, after a clear,
    // Add("A") fills row 0; Add("B") then finds "A" there and adds row 1.
    if (!dropDownList.Cell(0, dropDownList.LastRow()).isEmpty())
        dropDownList.ResizeRows(dropDownList.Rows() + 1);
    const int last = dropDownList.LastRow();
    dropDownList.Cell(0, last)
        = options.helpProgram ? MakeTitleListSafe(AddValue) : SingleAmpersands(AddValue);
    dropDownList.Cell(1, last) = TagValue;
    // Only the first entry is chosen automatically. Later entries leave the choice as it is.
    if (dropDownList.Rows() == 1)
        SwitchToIndex(0);
    Layout();
}

void WriteBox::ShowUnchosen(const QString& TextValue)
{
    clickTag.clear();
    // An index of -1 travels with DropClick, and WriteBoxList::Open then selects no row.
    listIndex = -1;
    WrBText.setText(TextValue);
}

void WriteBox::ResetControl()
{
    // Entries are cleared only at start-up, so a theme reset at any other time keeps them.
    if (Context().startingUp)
        DDList_Clear();
    const auto& theme = Theme();
    WrBEffect0.SetBorderColor(Color(theme.theme_shadow));
    WrBEffect1.SetBorderColor(Color(theme.theme_shade));
    WrBEffect1.SetFillColor(Color(theme.theme_shade));
    WrBWhiteness.SetBackColor(Color(theme.theme_light));
    FieldColours(Color(theme.theme_pitch));
    FieldFont();
    // The arrow picture is reloaded on each reset, so it follows the current theme.
    WrBArrow.SetPicture(Context().pictures.Picture(appearance::ThemeGlyphs, DownArrowGlyph));
    Layout();
    emit Changed();
}

// All three colour groups get the same colours, so the field looks the same in an inactive window.
// Only the text colour is passed in; it differs when disabled.
void WriteBox::FieldColours(const QColor& text)
{
    QPalette palette = WrBText.palette();
    const QColor back = Color(Theme().theme_light);
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::Window, back);
        palette.setColor(group, QPalette::Text, text);
        // Selected text in the theme's selection colours, never the desktop's.
        palette.setColor(group, QPalette::Highlight, Color(Theme().theme_highlight));
        palette.setColor(group, QPalette::HighlightedText, ReadableOn(Color(Theme().theme_highlight), back));
    }
    WrBText.setPalette(palette);
}

void WriteBox::FieldFont()
{
    WrBText.setFont(Measurer().LabelFont(Theme().theme_text, platform::text::LabelPointSize, bold));
}

// The height is fixed at BoxHeight and the width comes from the box. The pxN values are N pixels
// in the same units as the twip positions. For example, with pxN = 15·N and w = 3600, the inner
// shape becomes 15, 15, 3570 wide, as in the constructor.
void WriteBox::Layout()
{
    // The box is resized only when its pixel height differs from BoxHeight.
    if (ToPixels(BoxHeight) != height())
        ResizeTwips(ScaleWidth(), BoxHeight);
    const double w = ScaleWidth();
    const auto& px = Px();
    WrBEffect0.Move(0, 0, w, BoxHeight);
    WrBEffect1.Move(px.px1, px.px1, w - px.px2, InnerHeight);
    WrBWhiteness.Move(px.px2, px.px2, px.px2, BoxHeight - px.px4);
    if (dropDownParent.isEmpty()) {
        // Without a drop-down parent there is no arrow, and the field takes the width less six
        // pixels.
        PlaceChild(WrBText, px.px4, px.px2, w - px.px6, FieldHeight);
        WrBArrow.SetVisible(false);
        return;
    }
    // The arrow is centred eight pixels into the 16-pixel strip that begins at the hot spot's left
    // edge. The field is narrowed by that strip.
    WrbHotSpot.SetLeft(w - px.px2 - px.px16);
    WrBArrow.SetLeft(w - px.px2 - px.px8 - WrBArrow.Width() / 2);
    WrBArrow.SetVisible(true);
    PlaceChild(WrBText, px.px4, px.px2, w - px.px5 - px.px16, FieldHeight);
}

void WriteBox::OnResize()
{
    Layout();
}

void WriteBox::OnMouseMove(Primitive*, const MouseArgs& args)
{
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void WriteBox::OnClick(Primitive* target)
{
    // A click on the hot spot opens the list only when there is a drop-down parent. A click on any
    // other primitive focuses the field.
    if (target == &WrbHotSpot) {
        if (!dropDownParent.isEmpty())
            emit DropClick(dropDownList, listIndex);
        return;
    }
    WrBText.setFocus(Qt::MouseFocusReason);
}

void WriteBox::CleanAfterKey()
{
    // The selection start and length are read before the CR LF pairs go, then clamped to the new
    // length. For example, for "ab\r\ncd" with the cursor at 6, the text becomes "abcd" and the
    // cursor moves to 4.
    const int start = SelectionStart();
    const int length = int(WrBText.selectedText().size());
    const QString text = WrBText.text();
    if (text.contains(CrLf))
        WrBText.setText(QString(text).remove(CrLf));
    const int size = int(WrBText.text().size());
    const int newStart = size < start ? size : start;
    if (length > 0)
        WrBText.setSelection(newStart, std::min(length, size - newStart));
    else
        WrBText.setCursorPosition(newStart);
}

bool WriteBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &WrBText)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // A key is recorded once while held. Auto-repeats and duplicates are not added.
        if (!key.isAutoRepeat() && !keysTaken.contains(key.key()))
            keysTaken.append(key.key());
        // Tab still leaves a read-only box; every other key asks for the list, once
        // while it is held: Return held after choosing from the list leaves it shut.
        if (WrBText.isReadOnly() && !key.isAutoRepeat() && key.key() != Qt::Key_Tab
            && key.key() != Qt::Key_Backtab)
            emit DropClick(dropDownList, listIndex);
        break;
    }
    case QEvent::KeyRelease: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (key.isAutoRepeat())
            break;
        // This runs on every real release, including keys that are not recorded.
        CleanAfterKey();
        // Only a key pressed here is reported: Return pressed in a dialog that
        // closed on it, with the focus then coming here, presses nothing here.
        if (keysTaken.removeOne(key.key()))
            emit KeyPressed(WindowsKeyCode(key), ShiftBitsOf(key.modifiers()));
        break;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
        // Keys held when focus leaves are forgotten, so their later release here reports nothing.
        keysTaken.clear();
        break;
    case QEvent::MouseMove: {
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        // Pixel positions are multiplied by Tpp to give twips.
        emit MouseMove(ButtonBitsOf(mouse.buttons()), ShiftBitsOf(mouse.modifiers()),
            float(mouse.position().x() * Tpp()), float(mouse.position().y() * Tpp()));
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace controls
