// ComplexList: the read-only multi-column list of both programs: up to six
// column captions with width weights, the rows of a text table cut to their
// columns with "...", a selection bar and an embedded VScrollButton. Each column
// is one auto-sized label holding all its shown cells, one per line.
#pragma once

#include "controls/skinned_control.h"
#include "controls/vscroll_button.h"
#include "core/string_tables.h"
#include "platform/forms/timer.h"

#include <QHash>

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace controls {

// Column captions and weights: Cell(i, 0) the caption of column i, Cell(i, 1) its
// width weight as decimal text. Columns beyond the sixth are ignored.
using ColumnSpec = core::TextTable;

// The table row shown as display row listIndex: the listIndex-th row whose
// column-0 cell is not empty. -1 when there is no such row (or the section is
// outside the table), so a selection is never used unchecked as a table index.
int DisplayRowToTableRow(const core::TextTable& table, int listIndex);
int DisplayRowToTableRow(const core::TextTable3D& table, int section, int listIndex);

class ComplexList : public SkinnedControl {
    Q_OBJECT
public:
    static constexpr int MaxColumns = 6;

    struct Options {
        // The help program's list: no weight drag, no reaction to a release on a
        // caption, and weights kept as given instead of multiplied by 100.
        bool helpProgram = false;
        // A column whose texts fit with room to spare lends it to columns whose
        // texts would be cut, so texts show whole where the list has room.
        bool lendSpareWidth = false;
    };

    explicit ComplexList(const ControlContext& context, QWidget* parent = nullptr);
    // dragTimer paces the weight drag; a real timer when null.
    ComplexList(const ControlContext& context, Options options, QWidget* parent = nullptr,
        std::unique_ptr<platform::forms::Timer> dragTimer = nullptr);

    void ResetControl() override;
    void Clear_Col_Selection(int Exeption);
    void Setup_Cols_Headers(const ColumnSpec& ColArray);
    void Submit_Data_Array(const core::TextTable& DatArray, int SectionNum, int VisibleCols);
    void Submit_Data_Array(const core::TextTable3D& DatArray, int SectionNum, int VisibleCols);
    void Empty_Data();
    void Align_Columns();
    void SetListIndex(int IndexValue);
    int ListIndex() const { return listIndex; }
    void SetKeepFocus(bool FocusValue);
    bool KeepFocus() const { return keepFocus; }
    void SetImHigh(bool ImHighValue);
    bool ImHigh() const;
    // Scrolls the rows just enough to show the selected display row whole, with
    // whole rows above it.
    void ScrollToSelection();
    // Shows the first rows.
    void ScrollToTop();

    // State tests and owners read.
    double UsableWidth() const { return usable; }
    double RowHeight() const { return rowHeight; }
    double Weight(int column) const { return weights[size_t(column)]; }
    bool ColumnShown(int column) const { return shown[size_t(column)]; }
    bool WeightDragging() const { return weightDrag; }
    // Whether a shown column holds no text in any shown row (it is laid out narrow).
    bool ColumnEmpty(int column) const { return columnEmpty[size_t(column)]; }
    // The column whose weight a press at x (twips from the control's left) on the
    // captions changes; -1 outside the captions.
    int DragColumnAt(double x) const;
    // The whole text of the cell at (x, y) in twips from the control's top-left
    // corner when it is shown cut; empty when it is whole or there is none.
    QString CutCellAt(double x, double y) const;
    platform::forms::Timer& DragTimer() { return *dragTimer; }

    VScrollButton& ScrollBar;
    platform::forms::Frame& CxLHeader;
    std::array<platform::forms::Label*, MaxColumns> CxLColHotSpot {};
    std::array<platform::forms::Label*, MaxColumns> CxLColHead {};
    std::array<platform::forms::Shape*, MaxColumns> CxLColShape {};
    platform::forms::Image* CxLHeadImage = nullptr;
    platform::forms::Shape* CxLEffect0 = nullptr;
    platform::forms::Shape* CxLEffect1 = nullptr;
    // The selected row again, in front of the bar: the bar is drawn solid in the
    // colours an inverting bar would show, so the row reads without coloured edges.
    std::array<platform::forms::Label*, MaxColumns> CxLSelectedText {};
    platform::forms::Shape* CxLSelector = nullptr;
    std::array<platform::forms::Label*, MaxColumns> CxLColText {};
    platform::forms::Label* CxLHotSpot = nullptr;
    std::array<platform::forms::Line*, MaxColumns> CxLColLine {};

signals:
    void MouseDown(int Button, int Shift, float X, float Y);
    void DoubleClick(int Selection);
    void HeaderClick(int HeaderIndex);
    void Resized();
    void Click();

protected:
    void OnMouseDown(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseUp(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnDblClick(platform::forms::Primitive* target) override;
    void OnKeyUp(int keyCode, int shift) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnCaptureLost() override;
    void OnResize() override;
    bool event(QEvent* event) override;
    bool OnWheel(int steps) override { return ScrollBar.StepBy(steps); }

private:
    int IndexIn(const std::array<platform::forms::Label*, MaxColumns>& labels,
        const platform::forms::Primitive* target) const;
    void PlaceSelector();
    // Moves width from columns whose texts fit with room to spare to columns whose
    // texts would be cut, keeping the total.
    void LendSpareWidth(std::array<double, MaxColumns>& widths) const;
    void ColourSelector();
    void ShowSelectedRow();
    // Whether any row is shown (a row shows when its first cell holds text).
    bool HasRows() const { return shownRowCount > 0; }
    // Keeps every shown row's whole cells and cuts those in and near the view.
    void ShowRows(
        const std::function<QString(int column, int row)>& cell, int rows, int columns, int visibleCols);
    void ShowTable(
        const std::function<QString(int column, int row)>& cell, int rows, int columns, int visibleCols);
    // The display rows [first, last) in and near the view.
    std::pair<int, int> ShownBand() const;
    // Cuts the rows of the shown band into the column texts; the others stay empty lines.
    void CutShownRows();
    // Cuts again when the view has moved past the rows cut so far.
    void CutRowsComingIntoView();
    // The caption width of a cell text, measured once while the list keeps it.
    int MeasuredWidth(const QString& text);
    void WeightStep();
    void EndWeightDrag();
    void ScrollTo(int32_t nowValue);
    // Scrolls the rows to offset (twips above the first shown row), rounded up to a
    // whole number of rows so that the top row is never cut; the bar follows.
    void ScrollToWholeRow(double offset);

    Options options;
    std::unique_ptr<platform::forms::Timer> dragTimer;
    double usable = 0;
    double laidOut = -1;
    double rowHeight = 0;
    int listIndex = 0;
    bool keepFocus = false;
    bool focused = false;
    bool imHigh = false;
    bool weightDrag = false;
    int dragColumn = -1;
    int dragDirection = 0;
    std::array<double, MaxColumns> weights {};
    std::array<bool, MaxColumns> shown {};
    std::array<double, MaxColumns> textWidths {};
    std::array<bool, MaxColumns> columnEmpty {};
    // Per column, the width its caption and widest cell take (twips): a column with
    // room to spare lends it to one whose texts would be cut.
    std::array<double, MaxColumns> widest {};
    // The shown rows' whole texts per column, and whether each was cut.
    std::array<QStringList, MaxColumns> fullCells {};
    std::array<std::vector<bool>, MaxColumns> cellCut {};
    int shownRowCount = 0;
    int cutColumns = 0; // the columns the last table filled
    // The display rows whose cells the column texts hold cut; the others are empty lines.
    int cutFrom = 0;
    int cutTo = 0;
    bool submitting = false; // a table is being shown: the layouts in between cut nothing
    QHash<QString, int> measuredWidths;
};

} // namespace controls
