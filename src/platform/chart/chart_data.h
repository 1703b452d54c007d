// The table a chart shows: row 0 holds the series labels, column 0 the row
// (category) labels, every other cell a number or nothing. Cell (0, 0) is unused.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace platform::chart {

class ChartData {
public:
    // The single empty cell (0, 0): a chart without rows or series.
    ChartData()
        : ChartData(1, 1)
    {
    }
    ChartData(int rows, int columns);

    int Rows() const { return rowCount; }
    int Columns() const { return columnCount; }
    // Categories are rows 1 to the last, series are columns 1 to the last.
    int CategoryCount() const { return rowCount - 1; }
    int SeriesCount() const { return columnCount - 1; }

    // Writes outside the table are ignored; a number that is not finite empties the cell.
    void SetText(int row, int column, const QString& text);
    void SetValue(int row, int column, double value);
    void SetEmpty(int row, int column);

    // The cell as text (a number written out with "." as separator); empty outside the table.
    QString Text(int row, int column) const;
    // The cell's number; none for an empty cell, a text cell or a place outside the table.
    std::optional<double> Value(int row, int column) const;

    QString CategoryLabel(int category) const { return Text(category + 1, 0); }
    QString SeriesLabel(int series) const { return Text(0, series + 1); }
    std::optional<double> SeriesValue(int series, int category) const
    {
        return Value(category + 1, series + 1);
    }

    bool operator==(const ChartData& other) const = default;

private:
    struct Cell {
        QString text;
        double value = 0;
        bool hasValue = false;
        bool operator==(const Cell& other) const = default;
    };
    const Cell* At(int row, int column) const;
    Cell* At(int row, int column);

    int rowCount = 1;
    int columnCount = 1;
    std::vector<Cell> cells; // row-major
};

// A number as the chart writes it: shortest form, "." as separator.
QString NumberText(double value);

} // namespace platform::chart
