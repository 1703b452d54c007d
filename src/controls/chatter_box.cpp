// ChatterBox: wrapping the transcript, the scroll decision, following the end,
// the selector bar and the mouse.
#include "controls/chatter_box.h"

#include "controls/readable_colours.h"
#include "core/rounding.h"
#include "core/text_fitting.h"
#include "platform/text/paragraph_layout.h"

#include <QFontMetrics>
#include <QHash>
#include <QShowEvent>
#include <cmath>

namespace controls {

using namespace platform::forms;

namespace {
const QChar Cr = QChar(13);
const QChar Lf = QChar(10);
const QChar Blank = QChar(' ');

// A peer's name is one line of the speaker column whatever it holds: a line or
// paragraph separator would draw the rest of it as a row of its own.
QString OneLine(const QString& text)
{
    QString line = text;
    for (const QChar lineEnd : { Cr, Lf, QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator) })
        line.replace(lineEnd, Blank);
    return line;
}
}

ChatterBox::ChatterBox(const ControlContext& context, QWidget* parent)
    : SkinnedControl(context, parent)
    , ScrollBar(*new VScrollButton(context, this))
    , CtBSelectedText { &AddLabel(QStringLiteral("CtBSelectedText0")), &AddLabel(QStringLiteral("CtBSelectedText1")) }
    , CtBSelector(AddShape(QStringLiteral("CtBSelector")))
    , CtBEffect {}
    , CtBText {}
{
    CtBEffect[1] = &AddShape(QStringLiteral("CtBEffect1"));
    CtBEffect[0] = &AddShape(QStringLiteral("CtBEffect0"));
    CtBText[0] = &AddLabel(QStringLiteral("CtBText0"));
    CtBText[1] = &AddLabel(QStringLiteral("CtBText1"));

    setFocusPolicy(Qt::StrongFocus);
    // White until the first reset; from then on the theme's light colour.
    SetBackColor(design::Back);
    ScrollBar.MoveTwips(4185, 15, 255, 5265);
    ScrollBar.hide();
    CtBSelector.Move(45, 45, 4095, 240);
    CtBSelector.SetBorderStyle(BorderStyle::InsideSolid);
    CtBSelector.SetFillColor(design::Dark);
    CtBSelector.SetVisible(false);
    for (Label* line : CtBSelectedText) {
        line->SetUseMnemonic(false);
        line->SetTakesMouse(false);
        line->SetVisible(false);
    }
    CtBEffect[1]->Move(0, 0, 4425, 5265);
    CtBEffect[0]->Move(0, 0, 4455, 5295);
    for (Shape* border : CtBEffect)
        border->SetBorderColor(design::Border);
    CtBText[0]->Move(75, 60);
    CtBText[1]->Move(1560, 60);
    // The columns take the size of their text, as auto-sized labels do, but from the
    // measures of their rows, so that a long log is not measured again for every line.
    // They are first measured in the theme's font, when the theme dresses the box.
    for (Label* column : CtBText)
        column->SetForeColor(design::Text);
    connect(&ScrollBar, &VScrollButton::SliderDrag, this, &ChatterBox::ScrollTo);
    connect(&ScrollBar, &VScrollButton::MouseMove, this, [this] { imHigh = true; });
    ResizeTwips(4455, 5295);
}

void ChatterBox::ResetControl()
{
    const auto& theme = Theme();
    const auto& px = Px();
    ScrollBar.ResetControl();
    CtBEffect[0]->SetBorderColor(Color(theme.theme_color));
    CtBEffect[1]->SetBorderColor(Color(theme.theme_shade));
    // The log's back follows the theme, so the text colour of a dark theme stands on
    // a dark back rather than on white.
    SetBackColor(Color(theme.theme_light));
    CtBText[0]->SetFont(theme.theme_font, true);
    CtBText[1]->SetFont(theme.theme_font, false);
    shownRows.clear();
    for (Label* column : CtBText) {
        column->SetForeColor(Color(theme.theme_shadow));
        const QSizeF size = column->TextSize();
        column->Move(column->Left(), px.px4, size.width(), size.height());
    }
    // The bar looks as NOT (pen XOR back) of the theme's highlight over the log's
    // back, but is drawn solid: the line under it is drawn again on top in black or
    // white, whichever reads better on it, so no colour of the log is inverted into
    // grey on navy.
    const QColor face = InvertedOver(Color(theme.theme_highlight), Color(theme.theme_light));
    CtBSelector.SetFillColor(face);
    CtBSelector.SetBorderColor(InvertedOver(Color(theme.theme_high), face));
    CtBSelectedText[0]->SetFont(theme.theme_font, true);
    CtBSelectedText[1]->SetFont(theme.theme_font, false);
    for (Label* line : CtBSelectedText)
        line->SetForeColor(ReadableOn(face));
    // Rows are measured in the font the columns are drawn in, so a click and the
    // selector find the line that is shown.
    rowHeight = core::MeasureLineHeight(context.measurer, theme.theme_font, false);
    CtBSelector.SetHeight(rowHeight + px.px1);
    Align_Columns();
}

double ChatterBox::UsableFor(bool barShown) const
{
    const auto& px = Px();
    return barShown ? ScaleWidth() - ScrollBar.ScaleWidth() - px.px5 : ScaleWidth() - px.px4;
}

bool ChatterBox::TextFits(double textHeight) const
{
    return ScaleHeight() - Px().px4 >= textHeight;
}

ChatterBox::WrappedMessage ChatterBox::Wrapped(const QString& message, int width)
{
    // Line breaks inside a message become blanks, and blanks at its ends go. The
    // message is laid out once: its lines and their widths come from that one layout.
    QString text = message;
    for (const QChar lineEnd : { Cr, Lf, QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator) })
        text.replace(lineEnd, Blank);
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == Blank)
        ++first;
    text.remove(0, first);
    // Only the lines the box can show at once are laid out; the rest of a long
    // message is broken into lines from the advances of its words, so that a
    // message far longer than the box costs about what a screenful and its
    // distinct words cost.
    const int shownLines = rowHeight > 0 ? int(std::ceil(ScaleHeight() / rowHeight)) + 1 : -1;
    auto paragraph = platform::text::WrapParagraph(context.measurer, text, width,
        context.measurer.LabelFont(Theme().theme_font, platform::text::LabelPointSize, false), shownLines);
    WrappedMessage wrapped;
    wrapped.text = std::move(paragraph.text);
    wrapped.lines = int(paragraph.Lines());
    for (const int lineWidth : paragraph.widths)
        wrapped.width = std::max(wrapped.width, double(lineWidth));
    return wrapped;
}

double ChatterBox::ColumnHeight(const Label& column, int lines) const
{
    // As tall as a label measures that many lines, counted rather than cut apart.
    const QFont font = context.measurer.LabelFont(column.FontName(), platform::text::LabelPointSize, column.Bold());
    return double(std::lround(std::max(1, lines) * QFontMetrics(font).height() * context.measurer.TwipsPerPixel()));
}

void ChatterBox::SizeColumn(Label& column, double width, int lines)
{
    column.Move(column.Left(), column.Top(), width, ColumnHeight(column, lines));
}

ChatterBox::Columns ChatterBox::ColumnsOf(
    std::vector<ShownRow>::const_iterator first, std::vector<ShownRow>::const_iterator last)
{
    Columns columns;
    for (auto row = first; row != last; ++row) {
        columns.messages += row->wrapped.text;
        columns.messages += Cr;
        columns.speakers += OneLine(row->speaker);
        columns.speakers += QString(row->wrapped.lines, Cr);
        columns.lines += row->wrapped.lines;
        columns.messageWidth = std::max(columns.messageWidth, row->wrapped.width);
    }
    columns.messages.chop(1);
    columns.speakers.chop(1);
    return columns;
}

void ChatterBox::Submit_Data_Array(const ChatRows& DatArray)
{
    if (core::IsFirstSlotEmpty(DatArray))
        return;
    if (!AppendRows(DatArray))
        ShowRows(DatArray);
    Align_Columns();
}

namespace {
// Equal texts, found at once for a text that is still the one handed over before.
bool SameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}
}

bool ChatterBox::AppendRows(const ChatRows& rows)
{
    const int before = int(shownRows.size());
    const int count = rows.Rows();
    if (before == 0 || rows.Columns() < 2)
        return false;
    const auto same = [&](int shown, int row) {
        const ShownRow& kept = shownRows[size_t(shown)];
        return SameText(kept.speaker, rows.Cell(0, row)) && SameText(kept.message, rows.Cell(1, row));
    };
    // The rows shown before are the first ones, or the first ones and, after some
    // that have left the log, the last ones; the rows after them are new.
    int front = 0;
    while (front < before && front < count && same(front, front))
        ++front;
    int left = 0;
    if (front < before) {
        if (front == count)
            return false;
        left = 1;
        while (front + left < before && !same(front + left, front))
            ++left;
        const int stayed = before - front - left;
        if (stayed == 0 || front + stayed > count)
            return false;
        for (int n = 1; n < stayed; ++n)
            if (!same(front + left + n, front + n))
                return false;
    }
    const int firstNew = before - left;
    std::vector<ShownRow> added(size_t(count - firstNew));
    double speakerWidth = 0;
    for (int row = 0; row < before; ++row)
        if (row < front || row >= front + left)
            speakerWidth = std::max(speakerWidth, shownRows[size_t(row)].speakerWidth);
    for (int n = 0; n < int(added.size()); ++n) {
        ShownRow& row = added[size_t(n)];
        row.speaker = rows.Cell(0, firstNew + n);
        row.message = rows.Cell(1, firstNew + n);
        row.speakerWidth = CtBText[0]->MeasureText(OneLine(row.speaker)).width();
        speakerWidth = std::max(speakerWidth, row.speakerWidth);
    }
    // The messages keep the width they were wrapped to, and the scroll bar stays
    // as it is; otherwise every row is wrapped again.
    const bool barShown = !ScrollBar.isHidden();
    if (int(core::RoundHalfEven(UsableFor(barShown) - speakerWidth - Px().px16)) != wrapWidth)
        return false;
    int lines = 0;
    int firstLeaving = 0;
    int leavingLines = 0;
    for (int row = 0; row < before; ++row) {
        const int rowLines = shownRows[size_t(row)].wrapped.lines;
        if (row < front)
            firstLeaving += rowLines;
        if (row >= front && row < front + left)
            leavingLines += rowLines;
        else
            lines += rowLines;
    }
    for (ShownRow& row : added) {
        row.wrapped = Wrapped(row.message, wrapWidth);
        lines += row.wrapped.lines;
    }
    if (TextFits(ColumnHeight(*CtBText[0], lines)) == barShown)
        return false;
    for (Label* column : CtBText)
        column->RemoveLines(firstLeaving, leavingLines);
    shownRows.erase(shownRows.begin() + front, shownRows.begin() + front + left);
    if (!added.empty()) {
        const Columns columns = ColumnsOf(added.cbegin(), added.cend());
        CtBText[1]->AppendLines(columns.messages);
        CtBText[0]->AppendLines(columns.speakers);
        shownRows.insert(shownRows.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    }
    double messageWidth = 0;
    for (const ShownRow& row : shownRows)
        messageWidth = std::max(messageWidth, row.wrapped.width);
    SizeColumn(*CtBText[1], messageWidth, lines);
    SizeColumn(*CtBText[0], speakerWidth, lines);
    return true;
}

void ChatterBox::ShowRows(const ChatRows& rows)
{
    // What the rows shown before measured is taken again for those still there.
    QHash<QString, double> speakerWidths;
    QHash<QString, WrappedMessage> wrappedBefore;
    for (const ShownRow& row : shownRows) {
        speakerWidths.insert(row.speaker, row.speakerWidth);
        wrappedBefore.insert(row.message, row.wrapped);
    }
    const int widthBefore = shownRows.empty() ? -1 : wrapWidth;
    std::vector<ShownRow> next(size_t(std::max(rows.Rows(), 0)));
    // The speaker column is sized for these rows first, and the messages are wrapped
    // to what is left of the width that the text will have once the scroll bar
    // is decided.
    double speakerWidth = 0;
    for (int n = 0; n < int(next.size()); ++n) {
        ShownRow& row = next[size_t(n)];
        row.speaker = rows.CellOr(0, n);
        row.message = rows.CellOr(1, n);
        const auto known = speakerWidths.constFind(row.speaker);
        row.speakerWidth
            = known != speakerWidths.constEnd() ? *known : CtBText[0]->MeasureText(OneLine(row.speaker)).width();
        speakerWidths.insert(row.speaker, row.speakerWidth);
        speakerWidth = std::max(speakerWidth, row.speakerWidth);
    }
    const auto show = [&](bool barShown) {
        wrapWidth = int(core::RoundHalfEven(UsableFor(barShown) - speakerWidth - Px().px16));
        for (ShownRow& row : next) {
            const auto known = wrapWidth == widthBefore ? wrappedBefore.constFind(row.message) : wrappedBefore.constEnd();
            row.wrapped = known != wrappedBefore.constEnd() ? *known : Wrapped(row.message, wrapWidth);
        }
        const Columns columns = ColumnsOf(next.cbegin(), next.cend());
        CtBText[1]->SetCaption(columns.messages);
        SizeColumn(*CtBText[1], columns.messageWidth, columns.lines);
        CtBText[0]->SetCaption(columns.speakers);
        SizeColumn(*CtBText[0], speakerWidth, columns.lines);
    };
    const bool barShown = !ScrollBar.isHidden();
    show(barShown);
    // Narrower text is never shorter and wider text never taller, so one more pass
    // settles the scroll bar.
    if (TextFits(CtBText[0]->Height()) == barShown)
        show(!barShown);
    shownRows = std::move(next);
}

void ChatterBox::DecideChatScrollBar()
{
    if (TextFits(CtBText[0]->Height())) {
        usableWidth = UsableFor(false);
        ScrollBar.hide();
        return;
    }
    usableWidth = UsableFor(true);
    if (ScrollBar.isHidden()) {
        ScrollBar.show();
        scrollBarJustShown = true;
    }
}

void ChatterBox::Align_Columns()
{
    const auto& px = Px();
    DecideChatScrollBar();
    CtBText[1]->SetLeft(CtBText[0]->Width() + px.px16);
    const double textHeight = CtBText[0]->Height();
    if (!ScrollBar.isHidden()) {
        ScrollBar.SetPlay(int32_t(core::RoundHalfEven(textHeight)));
        ScrollBar.SetGap(int32_t(core::RoundHalfEven(ScaleHeight() - px.px6)));
        if (ScrollBar.VeryBottom())
            ScrollBar.Submit_New_Coord(int32_t(core::RoundHalfEven(textHeight)));
        else
            ScrollBar.Process_CoOrdinates(0);
        if (scrollBarJustShown) {
            ScrollBar.Submit_New_Coord(int32_t(core::RoundHalfEven(textHeight)));
            scrollBarJustShown = false;
        }
    } else {
        for (Label* column : CtBText)
            column->SetTop(ScaleHeight() - column->Height() - px.px4);
    }
    PlaceChatSelector();
}

void ChatterBox::PlaceChatSelector()
{
    const Label& text = *CtBText[0];
    const double textEnd = text.Top() + text.Height();
    double top = text.Top() + selectedRow * rowHeight;
    if (top >= textEnd) {
        top = textEnd - CtBSelector.Height();
        // The selector now lies on the last line of the text.
        if (rowHeight > 0)
            selectedRow = std::max(0, int(std::lround(text.Height() / rowHeight)) - 1);
    }
    CtBSelector.SetTop(top);
    ShowSelectedLine();
}

void ChatterBox::ShowSelectedLine()
{
    const bool shown = CtBSelector.Visible();
    for (int column = 0; column < 2; ++column) {
        Label& text = *CtBText[size_t(column)];
        Label& line = *CtBSelectedText[size_t(column)];
        const int row = selectedRow;
        const std::optional<QString> selected = shown ? text.CaptionLine(row) : std::nullopt;
        line.SetVisible(selected.has_value());
        if (!selected)
            continue;
        line.SetCaption(*selected);
        line.Move(text.Left(), text.Top() + row * rowHeight, text.Width(), rowHeight);
    }
}

void ChatterBox::ScrollTo(int32_t nowValue)
{
    for (Label* column : CtBText)
        column->SetTop(Px().px3 - nowValue);
    PlaceChatSelector();
}

void ChatterBox::Do_Resize()
{
    OnResize();
}

void ChatterBox::OnResize()
{
    const auto& px = Px();
    if (ScrollBar.ScaleWidth() > ScaleWidth()) {
        ResizeTwips(ScrollBar.ScaleWidth(), ScaleHeight());
        return;
    }
    DecideChatScrollBar();
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    // A box too small for its parts ends the layout where the first part fails to fit.
    if (w - px.px2 < 0 || h - px.px2 < 0)
        return;
    CtBEffect[0]->Move(0, 0, w, h);
    CtBEffect[1]->Move(px.px1, px.px1, w - px.px2, h - px.px2);
    if (usableWidth - px.px2 < 0)
        return;
    CtBSelector.Move(px.px3, CtBSelector.Top(), usableWidth - px.px2, CtBSelector.Height());
    if (h - px.px6 < 0)
        return;
    ScrollBar.MoveTwips(w - ScrollBar.ScaleWidth() - px.px3, px.px3, ScrollBar.ScaleWidth(), h - px.px6);
    if (!context.startingUp)
        Align_Columns();
}

void ChatterBox::showEvent(QShowEvent* event)
{
    SkinnedControl::showEvent(event);
    if (!event->spontaneous() && !context.startingUp)
        Align_Columns();
}

bool ChatterBox::IsColumn(const Primitive* target) const
{
    return target != nullptr && (target == CtBText[0] || target == CtBText[1]);
}

void ChatterBox::OnMouseDown(Primitive* target, const MouseArgs& args)
{
    if (!IsColumn(target))
        return;
    if (rowHeight > 0)
        selectedRow = int(std::floor(args.y / rowHeight));
    PlaceChatSelector();
    emit MouseDown(args.button, args.shift, float(args.x), float(args.y));
}

void ChatterBox::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    if (IsColumn(target)) {
        emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
        return;
    }
    if (target != nullptr)
        return;
    ScrollBar.ForceLooseFocus();
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void ChatterBox::OnClick(Primitive* target)
{
    if (target == nullptr || IsColumn(target))
        emit Click();
}

void ChatterBox::OnGotFocus()
{
    Align_Columns();
    CtBSelector.SetVisible(true);
    ShowSelectedLine();
}

void ChatterBox::OnLostFocus()
{
    CtBSelector.SetVisible(false);
    ShowSelectedLine();
}

void ChatterBox::SetImHigh(bool ImHighValue)
{
    imHigh = ImHighValue;
    if (!ImHighValue)
        ScrollBar.ForceLooseFocus();
}

bool ChatterBox::ImHigh() const
{
    return ScrollBar.ImHigh() || imHigh;
}

} // namespace controls
