// WriteBoxList: opening under a box, pointer selection, choosing and closing.
#include "controls/write_box_list.h"

#include "controls/readable_colours.h"

#include "controls/write_box.h"
#include "core/text_fitting.h"
#include "platform/forms/key_codes.h"
#include "platform/forms/units.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleFactory>
#include <cmath>

namespace controls {

using namespace platform::forms;

WriteBoxList::WriteBoxList(const ControlContext& context, WriteBoxListHost* host, QWidget* parent)
    : QListWidget(parent)
    , context(context)
    , host(host)
{
    setObjectName(QStringLiteral("WriteBoxList"));
    // A plain list box: flat rows and a flat selection bar in the theme's colours.
    if (QStyle* plain = QStyleFactory::create(QStringLiteral("Windows"))) {
        plain->setParent(this);
        setStyle(plain);
    }
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Per-item scrolling makes the scroll bar's value a row count, which viewportEvent adds to the
    // row under the pointer.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideRight);
    // Tracking lets moves with no button held reach viewportEvent, so the selection follows the
    // pointer.
    viewport()->setMouseTracking(true);
    hide();
}

void WriteBoxList::ResetControl()
{
    const auto& theme = context.theme;
    setFont(context.measurer.LabelFont(theme.theme_text, platform::text::LabelPointSize, false));
    QPalette colours = palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        colours.setColor(group, QPalette::Base, appearance::ThemeColor(theme.theme_light));
        colours.setColor(group, QPalette::Window, appearance::ThemeColor(theme.theme_light));
        colours.setColor(group, QPalette::Text, appearance::ThemeColor(theme.theme_pitch));
        colours.setColor(group, QPalette::WindowText, appearance::ThemeColor(theme.theme_pitch));
        colours.setColor(group, QPalette::Highlight, appearance::ThemeColor(theme.theme_high));
        // Black or white, whichever reads better: small antialiased text on the
        // selection bar needs the margin a just-passing colour does not give.
        colours.setColor(group, QPalette::HighlightedText, ReadableOn(appearance::ThemeColor(theme.theme_high)));
    }
    setPalette(colours);
}

// Each box is held by a QPointer, so a destroyed box reads as null and Open and ServedBox skip it.
// The lambda carries the box's index.
void WriteBoxList::Serve(WriteBox& box, int index)
{
    boxes[index] = &box;
    connect(&box, &WriteBox::DropClick, this,
        [this, index](const core::TextTable& entries, int selected) { Open(index, entries, selected); });
}

WriteBox* WriteBoxList::ServedBox() const
{
    // This is null while tag names no served box, as before the first opening, or when the box is
    // gone.
    const auto found = boxes.find(tag);
    return found == boxes.end() ? nullptr : found->second.data();
}

double WriteBoxList::LineHeight() const
{
    return core::MeasureLineHeight(context.measurer, context.theme.theme_text, false);
}

int WriteBoxList::ToPixels(double twips) const
{
    return TwipsToPixels(twips, context.measurer.TwipsPerPixel());
}

void WriteBoxList::Open(int index, const core::TextTable& DDListArray, int SelectedIndex)
{
    const auto found = boxes.find(index);
    if (found == boxes.end() || !found->second)
        return;
    WriteBox& box = *found->second;
    const double tpp = context.measurer.TwipsPerPixel();
    const double line = LineHeight();

    clear();
    // A table with no columns gives no rows.
    const int rows = DDListArray.Columns() > 0 ? DDListArray.Rows() : 0;
    for (int row = 0; row < rows; ++row) {
        auto* item = new QListWidgetItem(DDListArray.Cell(0, row), this);
        // Every row gets the same line height in pixels, which matches the uniform item sizes.
        item->setSizeHint(QSize(0, ToPixels(line)));
    }

    QPointF container;
    if (host) {
        container = host->DropDownParentPosition(box.DropDownParent());
    } else if (box.parentWidget() && parentWidget()) {
        const QPoint origin = parentWidget()->mapFromGlobal(box.parentWidget()->mapToGlobal(QPoint(0, 0)));
        container = QPointF(origin.x() * tpp, origin.y() * tpp);
    }
    const double left = box.LeftTwips() + container.x();
    const double top = box.TopTwips() + box.ScaleHeight() + container.y();
    // The height is clipped to the room below the list's top. For example, with 5 rows of 240 and
    // px2 = 30, it is 1230; with only 900 left, it becomes 900 and the rest scrolls. No room gives
    // a height of 0.
    double height = context.pixels.px2 + rows * line;
    if (parentWidget()) {
        const double room = parentWidget()->height() * tpp - top;
        if (room < height)
            height = room;
    }
    setGeometry(ToPixels(left), ToPixels(top), ToPixels(box.ScaleWidth()), std::max(0, ToPixels(height)));

    // Choose and ServedBox read tag to know which box is served.
    tag = index;
    show();
    setFocus(Qt::OtherFocusReason);
    // The list view makes its first row current when it takes the focus; an index
    // the list does not have selects nothing instead.
    setCurrentRow(SelectedIndex >= 0 && SelectedIndex < count() ? SelectedIndex : -1);
    raise();
}

void WriteBoxList::ClosePopup()
{
    if (isVisible())
        hide();
}

void WriteBoxList::Choose(bool replaySpace)
{
    WriteBox* box = ServedBox();
    if (!box)
        return;
    // With no current row the index is -1, which SwitchToIndex ignores; the host is still told. A
    // mouse choice also replays a Space key pressed in the box.
    box->SwitchToIndex(currentRow());
    if (host) {
        host->WriteBoxAction(tag);
        if (replaySpace)
            host->WriteBox_KeyPressed(tag, KeySpace, 0);
    }
    GiveBackFocus();
}

void WriteBoxList::GiveBackFocus()
{
    if (WriteBox* box = ServedBox())
        box->setFocus(Qt::OtherFocusReason);
}

void WriteBoxList::keyPressEvent(QKeyEvent* event)
{
    switch (WindowsKeyCode(*event)) {
    case KeyReturn:
    case KeySpace:
        // A held key chooses once.
        if (!event->isAutoRepeat())
            Choose(false);
        return;
    case KeyEscape:
        GiveBackFocus();
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

void WriteBoxList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    WriteBox* box = ServedBox();
    // The list hides only while its box is visible.
    if (box && box->isVisible())
        hide();
}

bool WriteBoxList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (host)
            host->ClearHighlights(0);
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        // A positive TextLineHeight wins over the measured line height. For example, with rows of
        // 240 twips and a pointer 10 pixels down at 15 twips per pixel, the row is 0 plus the
        // scroll value.
        const double rowHeight
            = context.measures.TextLineHeight > 0 ? context.measures.TextLineHeight : LineHeight();
        const double y = mouse.position().y() * context.measurer.TwipsPerPixel();
        const int row = int(std::floor(y / rowHeight)) + verticalScrollBar()->value();
        if (row >= 0 && row < count())
            setCurrentRow(row);
    }
    // The base class handles the release first, so Choose reads the row it selected. A release of
    // any button chooses.
    const bool handled = QListWidget::viewportEvent(event);
    if (event->type() == QEvent::MouseButtonRelease)
        Choose(true);
    return handled;
}

} // namespace controls
