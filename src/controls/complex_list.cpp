// ComplexList layout, table display, selection, weight drag and looks.
#include "controls/complex_list.h"

#include "controls/readable_colours.h"
#include "controls/status_label.h"
#include "core/rounding.h"
#include "core/text_fitting.h"
#include "platform/forms/key_codes.h"

#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <vector>

namespace controls {

using namespace platform::forms;

namespace {
    constexpr int WeightStepInterval = 5;
    constexpr double MinWeight = 100;
    constexpr double MaxWeight = 1000;
    const QChar Cr = QChar(13);
    // Differs from every width, so the next layout runs in full (unlike -1, which forces a partial one).
    constexpr double StaleLayout = -2;

    // The leading number of a text, as a weight is read; 0 when there is none.
    double LeadingNumber(const QString& text)
    {
        const QString trimmed = text.trimmed();
        qsizetype end = 0;
        while (end < trimmed.size()
            && (trimmed.at(end).isDigit() || trimmed.at(end) == QChar('.')
                || (end == 0 && (trimmed.at(0) == QChar('-') || trimmed.at(0) == QChar('+')))))
            ++end;
        bool ok = false;
        const double value = trimmed.left(end).toDouble(&ok);
        return ok ? value : 0.0;
    }

    // The names of one kind of column primitive, made once and shared by every list.
    using ColumnNames = std::array<QString, ComplexList::MaxColumns>;
    ColumnNames MakeColumnNames(const char* stem)
    {
        ColumnNames names;
        for (int i = 0; i < ComplexList::MaxColumns; ++i)
            names[size_t(i)] = QLatin1String(stem) + QString::number(i);
        return names;
    }
}

int DisplayRowToTableRow(const core::TextTable& table, int listIndex)
{
    if (listIndex < 0 || table.Columns() < 1)
        return -1;
    int display = 0;
    for (int row = 0; row < table.Rows(); ++row) {
        if (table.Cell(0, row).isEmpty())
            continue;
        if (display == listIndex)
            return row;
        ++display;
    }
    return -1;
}

int DisplayRowToTableRow(const core::TextTable3D& table, int section, int listIndex)
{
    if (listIndex < 0 || section < 0 || section >= table.Groups() || table.Columns() < 1)
        return -1;
    int display = 0;
    for (int row = 0; row < table.Rows(); ++row) {
        if (table.Cell(section, 0, row).isEmpty())
            continue;
        if (display == listIndex)
            return row;
        ++display;
    }
    return -1;
}

ComplexList::ComplexList(const ControlContext& context, QWidget* parent)
    : ComplexList(context, Options {}, parent)
{
}

ComplexList::ComplexList(const ControlContext& context, Options options, QWidget* parent,
    std::unique_ptr<Timer> timer)
    : SkinnedControl(context, parent)
    , ScrollBar(*new VScrollButton(context, this))
    , CxLHeader(AddFrame(QStringLiteral("CxLHeader")))
    , options(options)
    , dragTimer(timer ? std::move(timer) : std::make_unique<Timer>())
{
    setFocusPolicy(Qt::StrongFocus);
    SetBackColor(design::Back);
    ScrollBar.MoveTwips(4185, 15, 255, 5270);

    static const ColumnNames CxLColHotSpotNames = MakeColumnNames("CxLColHotSpot");
    static const ColumnNames CxLColHeadNames = MakeColumnNames("CxLColHead");
    static const ColumnNames CxLColShapeNames = MakeColumnNames("CxLColShape");
    static const ColumnNames CxLSelectedTextNames = MakeColumnNames("CxLSelectedText");
    static const ColumnNames CxLColTextNames = MakeColumnNames("CxLColText");
    static const ColumnNames CxLColLineNames = MakeColumnNames("CxLColLine");

    CxLHeader.Move(30, 30, 4155, 240);
    CxLHeader.SetBackColor(design::Face);
    for (int i = 0; i < MaxColumns; ++i) {
        Label& hot = CxLHeader.AddLabel(CxLColHotSpotNames[size_t(i)]);
        hot.Move(0, 0, 1245, 255);
        CxLColHotSpot[size_t(i)] = &hot;
    }
    for (int i = 0; i < MaxColumns; ++i) {
        Label& head = CxLHeader.AddLabel(CxLColHeadNames[size_t(i)]);
        head.Move(30, 15, 45, 195);
        head.SetAlignment(TextAlign::Center);
        head.SetTakesMouse(false);
        head.SetForeColor(design::Text);
        CxLColHead[size_t(i)] = &head;
    }
    for (int i = 0; i < MaxColumns; ++i) {
        Shape& shape = CxLHeader.AddShape(CxLColShapeNames[size_t(i)]);
        shape.Move(0, 0, 735, 255);
        shape.SetBorderStyle(BorderStyle::None);
        shape.SetFillColor(design::Face);
        shape.SetVisible(false);
        CxLColShape[size_t(i)] = &shape;
    }
    CxLHeadImage = &CxLHeader.AddImage(QStringLiteral("CxLHeadImage"));
    CxLHeadImage->SetStretch(true);
    CxLHeadImage->Move(0, 0, 615, 240);

    CxLEffect0 = &AddShape(QStringLiteral("CxLEffect0"));
    CxLEffect0->Move(0, 0, 4455, 5295);
    CxLEffect1 = &AddShape(QStringLiteral("CxLEffect1"));
    CxLEffect1->Move(15, 15, 4425, 5265);
    for (int i = 0; i < MaxColumns; ++i) {
        Label& line = AddLabel(CxLSelectedTextNames[size_t(i)]);
        line.SetTakesMouse(false);
        line.SetVisible(false);
        CxLSelectedText[size_t(i)] = &line;
    }
    CxLSelector = &AddShape(QStringLiteral("CxLSelector"));
    CxLSelector->Move(45, 285, 4095, 240);
    CxLSelector->SetBorderStyle(BorderStyle::InsideSolid);
    CxLSelector->SetFillColor(design::Dark);
    CxLSelector->SetVisible(false);
    for (int i = 0; i < MaxColumns; ++i) {
        Label& text = AddLabel(CxLColTextNames[size_t(i)]);
        text.SetAutoSize(true);
        text.Move(120, 360);
        text.SetForeColor(design::Text);
        CxLColText[size_t(i)] = &text;
    }
    CxLHotSpot = &AddLabel(QStringLiteral("CxLHotSpot"));
    CxLHotSpot->Move(0, 275, 3405, 5055);
    for (int i = 0; i < MaxColumns; ++i) {
        Line& line = AddLine(CxLColLineNames[size_t(i)]);
        line.SetVisible(false);
        CxLColLine[size_t(i)] = &line;
    }

    connect(&ScrollBar, &VScrollButton::SliderDrag, this, &ComplexList::ScrollTo);
    connect(&ScrollBar, &VScrollButton::MouseMove, this, [this] {
        Clear_Col_Selection(-2);
        imHigh = false;
    });
    dragTimer->SetInterval(0);
    connect(dragTimer.get(), &Timer::Tick, this, &ComplexList::WeightStep);
    ResizeTwips(4455, 5295);
}

void ComplexList::ResetControl()
{
    ScrollBar.ResetControl();
    const auto& theme = Theme();
    CxLEffect0->SetBorderColor(Color(theme.theme_color));
    CxLEffect1->SetBorderColor(Color(theme.theme_shade));
    SetBackColor(Color(theme.theme_vague));
    CxLHeader.SetBackColor(Color(theme.theme_shade));
    for (int i = 0; i < MaxColumns; ++i) {
        CxLColHead[size_t(i)]->SetForeColor(Color(theme.theme_pitch));
        CxLColHead[size_t(i)]->SetFont(theme.theme_text);
        CxLColShape[size_t(i)]->SetFillColor(Color(theme.theme_shade));
        CxLColLine[size_t(i)]->SetColor(Color(theme.theme_color));
        CxLColText[size_t(i)]->SetTop(19 * Px().px1);
        CxLColText[size_t(i)]->SetFont(theme.theme_text);
        CxLSelectedText[size_t(i)]->SetFont(theme.theme_text);
    }
    rowHeight = core::MeasureLineHeight(context.measurer, theme.theme_text, false);
    measuredWidths.clear(); // the font may have changed
    CxLHeadImage->SetPicture(context.pictures.Picture(appearance::NormalThemePictures, 1));
    CxLSelector->SetHeight(rowHeight + Px().px1);
    ColourSelector();
}

void ComplexList::Clear_Col_Selection(int Exeption)
{
    for (int i = 0; i < MaxColumns; ++i) {
        if (i == Exeption)
            continue;
        CxLColShape[size_t(i)]->SetVisible(false);
        CxLColHead[size_t(i)]->SetForeColor(Color(Theme().theme_pitch));
    }
    if (Exeption != -2)
        ScrollBar.ForceLooseFocus();
    imHigh = false;
}

void ComplexList::Setup_Cols_Headers(const ColumnSpec& ColArray)
{
    const int last = std::min(ColArray.Columns(), MaxColumns) - 1;
    for (int i = 0; i <= last; ++i) {
        const QString caption = ColArray.Rows() > 0 ? ColArray.Cell(i, 0) : QString();
        const QString weightText = ColArray.Rows() > 1 ? ColArray.Cell(i, 1) : QString();
        if (!caption.isEmpty()) {
            CxLColHead[size_t(i)]->SetCaption(caption);
            const double weight = LeadingNumber(weightText);
            weights[size_t(i)] = options.helpProgram ? weight : weight * 100;
            shown[size_t(i)] = true;
            CxLColHead[size_t(i)]->SetVisible(true);
            if (i > 0)
                CxLColLine[size_t(i - 1)]->SetVisible(true);
        } else {
            CxLColHead[size_t(i)]->SetVisible(false);
            shown[size_t(i)] = false;
            CxLColLine[size_t(i)]->SetVisible(false);
        }
    }
    // New captions and weights need a layout even when the width has not changed.
    laidOut = StaleLayout;
    Align_Columns();
}

void ComplexList::Align_Columns()
{
    const auto& px = Px();
    const bool forced = laidOut == -1;
    const bool barShown = !(ScaleHeight() - CxLHeader.Height() - px.px4 >= CxLColText[0]->Height());
    usable = barShown ? ScaleWidth() - ScrollBar.ScaleWidth() - px.px5 : ScaleWidth() - px.px5;
    ScrollBar.setVisible(barShown);
    if (usable != laidOut) {
        if (!forced)
            CxLSelector->SetWidth(usable - px.px1);
        double total = 0;
        int shownCount = 0;
        // A column without any text only needs its caption; the others share the rest.
        std::array<double, MaxColumns> narrow {};
        double narrowTotal = 0;
        for (int i = 0; i < MaxColumns; ++i) {
            CxLColHead[size_t(i)]->SetVisible(shown[size_t(i)]);
            CxLColHotSpot[size_t(i)]->SetVisible(shown[size_t(i)]);
            if (!shown[size_t(i)])
                continue;
            if (columnEmpty[size_t(i)]) {
                narrow[size_t(i)] = CxLColHead[size_t(i)]->MeasureText(CxLColHead[size_t(i)]->Caption()).width()
                    + px.px8 + px.px2;
                narrowTotal += narrow[size_t(i)];
                continue;
            }
            total += weights[size_t(i)];
            ++shownCount;
        }
        // Each column starts one divider's width to the right of the one before:
        // a list that fits its texts shares what the dividers leave, so its last
        // column ends at the list's edge instead of losing a pixel per column there.
        int columnCount = 0;
        for (int i = 0; i < MaxColumns; ++i)
            columnCount += shown[size_t(i)] ? 1 : 0;
        const double room = options.lendSpareWidth ? usable - px.px1 * columnCount : usable;
        // Narrow columns that would not leave the others room keep their weights.
        if (shownCount == 0 || narrowTotal >= room / 2) {
            narrow.fill(0);
            narrowTotal = 0;
            total = 0;
            shownCount = 0;
            for (int i = 0; i < MaxColumns; ++i)
                if (shown[size_t(i)]) {
                    total += weights[size_t(i)];
                    ++shownCount;
                }
        }
        const double shared = room - narrowTotal;
        std::array<double, MaxColumns> widths {};
        for (int e = 0; e < MaxColumns; ++e)
            if (shown[size_t(e)])
                // Weights that add up to nothing share the width evenly.
                widths[size_t(e)] = narrow[size_t(e)] > 0 ? narrow[size_t(e)]
                                                          : std::max(0.0,
                                                                total > 0 ? weights[size_t(e)] * shared / total
                                                                          : shared / std::max(1, shownCount));
        LendSpareWidth(widths);
        double x = 0;
        for (int e = 0; e < MaxColumns; ++e) {
            if (!shown[size_t(e)])
                continue;
            const double w = widths[size_t(e)];
            textWidths[size_t(e)] = std::max(0.0, w - px.px2);
            CxLColHotSpot[size_t(e)]->Move(x, CxLColHotSpot[size_t(e)]->Top(), w + px.px1,
                CxLColHotSpot[size_t(e)]->Height());
            CxLColShape[size_t(e)]->Move(x, CxLColShape[size_t(e)]->Top(), w + px.px1, CxLColShape[size_t(e)]->Height());
            CxLColHead[size_t(e)]->Move(x + px.px2, CxLColHead[size_t(e)]->Top(), w, CxLColHead[size_t(e)]->Height());
            CxLColText[size_t(e)]->SetLeft(x + px.px5);
            x = double(core::RoundHalfEven(x + w + px.px1));
            Line& line = *CxLColLine[size_t(e)];
            line.SetEnds(x + px.px2, line.Start().y(), x + px.px2, line.End().y());
        }
    }
    // The bar follows the rows on every alignment, not only when the width changed,
    // so rows submitted to a list that already scrolls resize its thumb.
    if (!forced) {
        if (barShown) {
            ScrollBar.SetPlay(int32_t(CxLColText[0]->Height()));
            ScrollBar.SetGap(int32_t(ScaleHeight() - (CxLHeader.Top() + CxLHeader.Height() + px.px4)));
            ScrollBar.Process_CoOrdinates(0);
            // A taller list (a maximised window) shows more rows: it never stays
            // scrolled a row or more past its last row, which would leave an empty
            // band under it. Laid out anew, it starts at a whole row, whatever the
            // bar made of the new height: the top row is never cut.
            const double view = ScaleHeight() - (CxLHeader.Top() + CxLHeader.Height() + px.px4);
            const double maxOffset = std::max(0.0, CxLColText[0]->Height() - view);
            const double lastWhole = rowHeight > 0 ? std::ceil(maxOffset / rowHeight - 1e-9) * rowHeight : maxOffset;
            const double offset = CxLHeader.Height() + px.px3 - CxLColText[0]->Top();
            const double rows = rowHeight > 0 ? offset / rowHeight : 0;
            if (offset > lastWhole + px.px1 || std::abs(rows - std::round(rows)) > 1e-6)
                ScrollToWholeRow(std::min(offset, lastWhole));
        } else {
            for (Label* text : CxLColText)
                text->SetTop(CxLHeader.Height() + px.px3);
            // Without the bar the rows start at the top; when it comes back it starts there too.
            ScrollBar.SetValue(0);
        }
    }
    laidOut = usable;
    // A taller view, or rows moved by the layout, may show rows not cut yet.
    CutRowsComingIntoView();
    PlaceSelector();
}

void ComplexList::LendSpareWidth(std::array<double, MaxColumns>& widths) const
{
    // What each column needs to show its caption and cells whole; the columns with
    // room beyond that give it, in proportion, to those that would cut their texts.
    if (!options.lendSpareWidth)
        return;
    const double margin = Px().px2 + Px().px1;
    double spare = 0;
    double lacking = 0;
    double total = 0;
    std::vector<int> columns;
    for (int e = 0; e < MaxColumns; ++e) {
        if (!shown[size_t(e)])
            continue;
        columns.push_back(e);
        total += widths[size_t(e)];
        const double gap = widths[size_t(e)] - (widest[size_t(e)] + margin);
        (gap > 0 ? spare : lacking) += std::abs(gap);
    }
    if (lacking <= 0)
        return;
    if (spare >= lacking) {
        for (int e : columns) {
            const double gap = widths[size_t(e)] - (widest[size_t(e)] + margin);
            widths[size_t(e)] += gap > 0 ? -gap * lacking / spare : -gap;
        }
        return;
    }
    // Not every text can be whole. The width goes first to the columns that need
    // the least, each getting what it needs while that is no more than an even
    // share of what is left: short texts (a state, a size) show whole and only
    // the longest (a long address, a comment) are cut, to an even share each.
    std::sort(columns.begin(), columns.end(),
        [this](int a, int b) { return widest[size_t(a)] < widest[size_t(b)]; });
    double left = total;
    for (size_t k = 0; k < columns.size(); ++k) {
        const int e = columns[k];
        const double share = left / double(columns.size() - k);
        widths[size_t(e)] = std::min(widest[size_t(e)] + margin, share);
        left -= widths[size_t(e)];
    }
}

void ComplexList::PlaceSelector()
{
    CxLSelector->Move(Px().px3, listIndex * rowHeight + CxLColText[0]->Top());
    ShowSelectedRow();
}

void ComplexList::ShowSelectedRow()
{
    for (int c = 0; c < MaxColumns; ++c) {
        const Label& text = *CxLColText[size_t(c)];
        Label& line = *CxLSelectedText[size_t(c)];
        const QStringList lines = text.Caption().split(Cr);
        const bool shown = CxLSelector->Visible() && text.Visible() && !text.Caption().isEmpty() && listIndex >= 0
            && listIndex < lines.size();
        line.SetVisible(shown);
        if (!shown)
            continue;
        line.SetCaption(lines.at(listIndex));
        line.Move(text.Left(), text.Top() + listIndex * rowHeight, text.Width(), rowHeight);
    }
}

void ComplexList::ShowRows(
    const std::function<QString(int column, int row)>& cell, int rows, int columns, int visibleCols)
{
    cutColumns = std::min({ visibleCols, columns - 1, MaxColumns - 1 }) + 1;
    for (int c = 0; c < MaxColumns; ++c) {
        fullCells[size_t(c)].clear();
        cellCut[size_t(c)].clear();
    }
    shownRowCount = 0;
    for (int row = 0; row < rows; ++row) {
        if (cell(0, row).isEmpty())
            continue;
        ++shownRowCount;
        for (int c = 0; c < cutColumns; ++c)
            fullCells[size_t(c)] << cell(c, row);
    }
    for (int c = 0; c < cutColumns; ++c)
        cellCut[size_t(c)].assign(size_t(shownRowCount), false);
    CutShownRows();
    // A table with fewer columns than the one shown before replaces all of it: the
    // old rows' cells must not stand beside the new rows.
    for (int c = cutColumns; c < MaxColumns; ++c)
        CxLColText[size_t(c)]->SetCaption(QString());
}

std::pair<int, int> ComplexList::ShownBand() const
{
    if (rowHeight <= 0)
        return { 0, shownRowCount };
    const double offset = std::max(0.0, CxLHeader.Height() + Px().px3 - CxLColText[0]->Top());
    const double view = std::max(0.0, ScaleHeight() - (CxLHeader.Top() + CxLHeader.Height() + Px().px4));
    // Half a view more on each side: a short scroll shows rows already cut.
    const int margin = int(std::ceil(view / rowHeight)) / 2 + 1;
    const int first = int(std::floor(offset / rowHeight)) - margin;
    const int last = int(std::ceil((offset + view) / rowHeight)) + margin;
    return { std::clamp(first, 0, shownRowCount), std::clamp(last, 0, shownRowCount) };
}

void ComplexList::CutShownRows()
{
    // Only the rows in and near the view are cut to their columns; the others stand
    // as empty lines, so the columns keep their height and the bar its play. A long
    // list changing often (the scores of a busy session) cuts what is seen, not
    // every row it holds.
    const auto& theme = Theme();
    const auto [from, to] = ShownBand();
    for (int c = 0; c < cutColumns; ++c) {
        const QStringList& whole = fullCells[size_t(c)];
        const int limit = int(core::RoundHalfEven(textWidths[size_t(c)]));
        QString joined;
        for (int row = 0; row < shownRowCount; ++row) {
            if (row >= from && row < to) {
                const QString drawn = core::CutWithEllipsis(
                    context.measurer, whole.at(row), limit, theme.theme_text, false, context.measures.EllipsisWidth);
                cellCut[size_t(c)][size_t(row)] = drawn != whole.at(row);
                joined += drawn;
            }
            joined += Cr;
        }
        if (!joined.isEmpty())
            joined.chop(1);
        CxLColText[size_t(c)]->SetCaption(joined);
    }
    cutFrom = from;
    cutTo = to;
}

void ComplexList::CutRowsComingIntoView()
{
    if (submitting || shownRowCount == 0)
        return;
    const auto [from, to] = ShownBand();
    if (from < cutFrom || to > cutTo) {
        CutShownRows();
        ShowSelectedRow();
    }
}

void ComplexList::ShowTable(
    const std::function<QString(int column, int row)>& cell, int rows, int columns, int visibleCols)
{
    const int lastColumn = std::min({ visibleCols, columns - 1, MaxColumns - 1 });
    std::array<bool, MaxColumns> empty {};
    bool anyRow = false;
    for (int c = 0; c < MaxColumns; ++c)
        empty[size_t(c)] = c <= lastColumn;
    for (int row = 0; row < rows; ++row) {
        if (cell(0, row).isEmpty())
            continue;
        anyRow = true;
        for (int c = 0; c <= lastColumn; ++c)
            if (empty[size_t(c)] && !cell(c, row).trimmed().isEmpty())
                empty[size_t(c)] = false;
    }
    // A list without rows keeps its columns as weighted.
    if (!anyRow)
        empty.fill(false);
    // The widest caption and cell of each column; a cell is measured no further than
    // the list could ever show of it.
    std::array<double, MaxColumns> wide {};
    constexpr qsizetype MeasuredLength = 300;
    context.measurer.SetFont(Theme().theme_text, false);
    for (int c = 0; c <= lastColumn && options.lendSpareWidth; ++c) {
        if (!shown[size_t(c)])
            continue;
        double most = CxLColHead[size_t(c)]->MeasureText(CxLColHead[size_t(c)]->Caption()).width();
        for (int row = 0; row < rows; ++row)
            if (!cell(0, row).isEmpty())
                most = std::max(most, double(MeasuredWidth(cell(c, row).left(MeasuredLength))));
        wide[size_t(c)] = most;
    }
    // What is kept stays about the size of what the list shows.
    if (measuredWidths.size() > 4 * qsizetype(rows) * MaxColumns + 64)
        measuredWidths.clear();
    if (empty != columnEmpty || wide != widest) {
        columnEmpty = empty;
        widest = wide;
        laidOut = StaleLayout;
    }
    submitting = true;
    Align_Columns();
    const double cutWidth = usable;
    ShowRows(cell, rows, columns, visibleCols);
    // Rows that now need the scroll bar, or no longer need it, change the columns'
    // widths: the cells are cut again to the widths they are shown in.
    Align_Columns();
    submitting = false;
    if (usable != cutWidth)
        CutShownRows();
    else
        CutRowsComingIntoView();
    // Rows that went away (a member kicked) take the selection with them: it moves
    // to the last row left instead of staying on an empty one.
    const int shownRows = shownRowCount;
    if (listIndex >= shownRows)
        listIndex = std::max(0, shownRows - 1);
    CxLSelector->SetVisible(shownRows > 0 && listIndex >= 0 && (focused || keepFocus));
    PlaceSelector();
}

void ComplexList::Submit_Data_Array(const core::TextTable& DatArray, int, int VisibleCols)
{
    ShowTable([&DatArray](int c, int r) { return DatArray.Cell(c, r); }, DatArray.Rows(), DatArray.Columns(),
        VisibleCols);
}

void ComplexList::Submit_Data_Array(const core::TextTable3D& DatArray, int SectionNum, int VisibleCols)
{
    if (SectionNum < 0 || SectionNum >= DatArray.Groups()) {
        Align_Columns();
        PlaceSelector();
        return;
    }
    ShowTable([&DatArray, SectionNum](int c, int r) { return DatArray.Cell(SectionNum, c, r); }, DatArray.Rows(),
        DatArray.Columns(), VisibleCols);
}

void ComplexList::Empty_Data()
{
    for (Label* text : CxLColText)
        text->SetCaption(QString());
    for (int c = 0; c < MaxColumns; ++c) {
        fullCells[size_t(c)].clear();
        cellCut[size_t(c)].clear();
    }
    shownRowCount = 0;
    cutFrom = cutTo = 0;
}

int ComplexList::MeasuredWidth(const QString& text)
{
    const auto kept = measuredWidths.constFind(text);
    if (kept != measuredWidths.cend())
        return *kept;
    const int width = context.measurer.CaptionWidth(text);
    measuredWidths.insert(text, width);
    return width;
}

void ComplexList::SetListIndex(int IndexValue)
{
    listIndex = IndexValue;
    PlaceSelector();
}

void ComplexList::SetKeepFocus(bool FocusValue)
{
    keepFocus = FocusValue;
    PlaceSelector();
    // Shown before the list ever had the focus, the bar takes the look it keeps
    // without the focus, so the row under it reads from the first paint.
    ColourSelector();
    // An empty list, or one with no row chosen, shows no bar.
    CxLSelector->SetVisible(HasRows() && listIndex >= 0);
    ShowSelectedRow();
}

void ComplexList::ColourSelector()
{
    // The look of NOT (pen XOR back) over the rows' back, drawn solid; the row under
    // it is drawn again as the inverting bar would show it.
    const auto& theme = Theme();
    const QColor back = BackColor();
    const QColor face = InvertedOver(Color(focused ? theme.theme_highlight : theme.theme_color), back);
    CxLSelector->SetFillColor(face);
    CxLSelector->SetBorderColor(InvertedOver(Color(focused ? theme.theme_high : theme.theme_dark), face));
    const QColor fill = Color(focused ? theme.theme_highlight : theme.theme_color);
    // The row's text as the inverting bar turns it, unless that would not read on
    // the bar: then black or white.
    for (int c = 0; c < MaxColumns; ++c)
        CxLSelectedText[size_t(c)]->SetForeColor(
            ReadableOn(face, InvertedOver(fill, CxLColText[size_t(c)]->ForeColor())));
    ShowSelectedRow();
}

void ComplexList::ScrollToSelection()
{
    if (ScrollBar.isHidden() || rowHeight <= 0)
        return;
    const double rowsTop = CxLHeader.Height() + Px().px3;
    const double shownFrom = rowsTop - CxLColText[0]->Top();
    const double view = ScaleHeight() - (CxLHeader.Top() + CxLHeader.Height() + Px().px4);
    const double rowTop = listIndex * rowHeight;
    if (rowTop < shownFrom)
        ScrollToWholeRow(rowTop);
    else if (rowTop + rowHeight > shownFrom + view)
        ScrollToWholeRow(std::min(rowTop, rowTop + rowHeight - view));
}

void ComplexList::ScrollToWholeRow(double offset)
{
    if (rowHeight > 0)
        offset = std::ceil(offset / rowHeight - 1e-9) * rowHeight;
    const int32_t whole = int32_t(std::max(0.0, offset));
    ScrollBar.Submit_New_Coord(whole);
    // The thumb moves in steps of its track, each worth several twips of a long
    // list: the rows take the offset itself, not the thumb's nearest step.
    ScrollTo(whole);
}

void ComplexList::ScrollToTop()
{
    ScrollBar.SetValue(0);
    ScrollBar.Process_CoOrdinates(0);
    ScrollTo(0);
}

void ComplexList::SetImHigh(bool ImHighValue)
{
    imHigh = ImHighValue;
    if (!ImHighValue)
        Clear_Col_Selection(-1);
}

bool ComplexList::ImHigh() const { return ScrollBar.ImHigh() || imHigh; }

void ComplexList::ScrollTo(int32_t nowValue)
{
    const double rowsTop = CxLHeader.Height() + Px().px3;
    double offset = nowValue;
    // The rows move by whole rows, to the row nearest the bar's value: a top row
    // cut part way would leave a sliver of the row above it under the header.
    if (rowHeight > 0)
        offset = std::round(nowValue / rowHeight) * rowHeight;
    for (Label* text : CxLColText)
        text->SetTop(rowsTop - offset);
    CutRowsComingIntoView();
    PlaceSelector();
}

void ComplexList::OnResize()
{
    const auto& px = Px();
    if (ScrollBar.ScaleWidth() > ScaleWidth()) {
        ResizeTwips(ScrollBar.ScaleWidth(), ScaleHeight());
        return;
    }
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    // A size smaller than the margins skips the rest of the layout and the event.
    if (w - px.px4 < 0 || h - px.px2 < 0)
        return;
    CxLEffect0->Move(0, 0, w, h);
    CxLEffect1->Move(px.px1, px.px1, w - px.px2, h - px.px2);
    CxLHeader.Move(px.px2, px.px2, w - px.px4, CxLHeader.Height());
    CxLSelector->SetLeft(px.px3);
    const double rowsTop = px.px2 + CxLHeader.Height();
    if (h - rowsTop < 0)
        return;
    CxLHotSpot->Move(0, rowsTop, w, h - rowsTop);
    CxLHeadImage->SetWidth(CxLHeader.Width());
    const double barTop = CxLHeader.Top() + CxLHeader.Height() + px.px1;
    const double barHeight = h - px.px3 - barTop;
    if (barHeight < 0)
        return;
    ScrollBar.MoveTwips(w - ScrollBar.ScaleWidth() - px.px2, barTop, ScrollBar.ScaleWidth(), barHeight);
    for (Line* line : CxLColLine)
        line->SetEnds(line->Start().x(), px.px2, line->End().x(), h - px.px2);
    if (!context.startingUp)
        Align_Columns();
    emit Resized();
}

int ComplexList::DragColumnAt(double x) const
{
    const double inHeader = x - CxLHeader.Left();
    // A press this close to a divider is on the divider: it widens the column on its left.
    const double grip = Px().px4;
    int previous = -1;
    for (int i = 0; i < MaxColumns; ++i) {
        if (!shown[size_t(i)])
            continue;
        const Label& hot = *CxLColHotSpot[size_t(i)];
        if (inHeader >= hot.Left() && inHeader < hot.Left() + hot.Width())
            return previous >= 0 && inHeader < hot.Left() + grip ? previous : i;
        previous = i;
    }
    return -1;
}

QString ComplexList::CutCellAt(double x, double y) const
{
    if (rowHeight <= 0 || y < CxLHeader.Top() + CxLHeader.Height() + Px().px2)
        return QString();
    const int row = int(std::floor((y - CxLColText[0]->Top()) / rowHeight));
    const double inHeader = x - CxLHeader.Left();
    for (int c = 0; c < MaxColumns; ++c) {
        if (!shown[size_t(c)])
            continue;
        const Label& hot = *CxLColHotSpot[size_t(c)];
        if (inHeader < hot.Left() || inHeader >= hot.Left() + hot.Width())
            continue;
        if (row < 0 || row >= int(cellCut[size_t(c)].size()) || !cellCut[size_t(c)][size_t(row)])
            return QString();
        return fullCells[size_t(c)].at(row);
    }
    return QString();
}

bool ComplexList::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return SkinnedControl::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString whole = CutCellAt(help->pos().x() * Tpp(), help->pos().y() * Tpp());
    if (whole.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), PlainToolTip(whole), this);
    return true;
}

int ComplexList::IndexIn(const std::array<Label*, MaxColumns>& labels, const Primitive* target) const
{
    for (int i = 0; i < MaxColumns; ++i)
        if (labels[size_t(i)] == target)
            return i;
    return -1;
}

void ComplexList::OnMouseDown(Primitive* target, const MouseArgs& args)
{
    const int text = IndexIn(CxLColText, target);
    if (text >= 0) {
        if (rowHeight > 0)
            listIndex = int(std::floor(args.y / rowHeight));
        PlaceSelector();
        emit MouseDown(args.button, args.shift, float(args.x), float(args.y));
        return;
    }
    const int caption = IndexIn(CxLColHotSpot, target);
    if (caption >= 0) {
        emit MouseDown(args.button, args.shift, float(args.x), float(args.y));
        if (options.helpProgram)
            return;
        weightDrag = true;
        dragColumn = DragColumnAt(CxLColHotSpot[size_t(caption)]->Left() + CxLHeader.Left() + args.x);
        if (dragColumn < 0)
            dragColumn = caption;
        dragDirection = args.button == LeftButton ? 1 : -1;
        // Every press changes the weight by at least one step.
        WeightStep();
        if (weightDrag)
            dragTimer->SetInterval(WeightStepInterval);
        return;
    }
    if (target == nullptr)
        emit MouseDown(args.button, args.shift, float(args.x), float(args.y));
}

void ComplexList::WeightStep()
{
    if (!weightDrag || dragColumn < 0)
        return;
    double& weight = weights[size_t(dragColumn)];
    weight = std::clamp(weight + dragDirection, MinWeight, MaxWeight);
    laidOut = -1;
    Align_Columns();
}

void ComplexList::EndWeightDrag()
{
    dragTimer->SetInterval(0);
    weightDrag = false;
    dragColumn = -1;
}

void ComplexList::OnMouseUp(Primitive* target, const MouseArgs&)
{
    if (IndexIn(CxLColHotSpot, target) < 0 || options.helpProgram)
        return;
    EndWeightDrag();
    emit Resized();
}

void ComplexList::OnCaptureLost()
{
    if (weightDrag)
        EndWeightDrag();
}

void ComplexList::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    if (IndexIn(CxLColText, target) >= 0 || target == CxLHotSpot) {
        Clear_Col_Selection(-1);
        emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
        return;
    }
    if (target == &CxLHeader) {
        emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
        return;
    }
    const int caption = IndexIn(CxLColHotSpot, target);
    if (caption < 0)
        return;
    if (!CxLColShape[size_t(caption)]->Visible()) {
        Clear_Col_Selection(caption);
        CxLColShape[size_t(caption)]->SetVisible(true);
        CxLColHead[size_t(caption)]->SetForeColor(ReadableOn(Color(Theme().theme_shade), Color(Theme().theme_high)));
        ScrollBar.ForceLooseFocus();
    }
    imHigh = true;
}

void ComplexList::OnClick(Primitive* target)
{
    const int caption = IndexIn(CxLColHotSpot, target);
    if (caption >= 0) {
        emit HeaderClick(caption);
        return;
    }
    if (IndexIn(CxLColText, target) >= 0 || target == CxLHotSpot)
        emit Click();
}

void ComplexList::OnDblClick(Primitive* target)
{
    if (IndexIn(CxLColText, target) >= 0)
        emit DoubleClick(listIndex);
}

void ComplexList::OnKeyUp(int keyCode, int)
{
    if (keyCode == KeyUp) {
        listIndex = std::max(0, listIndex - 1);
        PlaceSelector();
    } else if (keyCode == KeyDown) {
        const int lastRow = rowHeight > 0 ? int(std::floor(CxLColText[0]->Height() / rowHeight - 1)) : 0;
        listIndex = std::min(listIndex + 1, std::max(0, lastRow));
        PlaceSelector();
    }
}

void ComplexList::OnGotFocus()
{
    focused = true;
    Align_Columns();
    ColourSelector();
    CxLSelector->SetVisible(HasRows() && listIndex >= 0);
    ShowSelectedRow();
}

void ComplexList::OnLostFocus()
{
    focused = false;
    if (weightDrag)
        EndWeightDrag();
    if (!keepFocus) {
        CxLSelector->SetVisible(false);
        ShowSelectedRow();
        return;
    }
    ColourSelector();
}

} // namespace controls
