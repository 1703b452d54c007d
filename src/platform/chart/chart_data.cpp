// ChartData cells and their text form.
#include "platform/chart/chart_data.h"

#include <algorithm>
#include <cmath>

namespace platform::chart {

// Counts below 1 are raised to 1, so cell (0, 0) always exists. For example, ChartData(0, 3) is a
// 1 × 3 table of empty cells.
ChartData::ChartData(int rows, int columns)
    : rowCount(std::max(1, rows))
    , columnCount(std::max(1, columns))
    , cells(size_t(rowCount) * size_t(columnCount))
{
}

// The vector is row-major: in a 3-column table, (2, 1) is index 2 × 3 + 1 = 7. A nullptr for a
// place outside the table makes every caller ignore the write or read.
const ChartData::Cell* ChartData::At(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rowCount || column >= columnCount)
        return nullptr;
    return &cells[size_t(row) * size_t(columnCount) + size_t(column)];
}

// Delegates to the const overload so the bounds check exists only once.
ChartData::Cell* ChartData::At(int row, int column)
{
    return const_cast<Cell*>(static_cast<const ChartData*>(this)->At(row, column));
}

void ChartData::SetText(int row, int column, const QString& text)
{
    if (Cell* cell = At(row, column))
        *cell = Cell { text, 0, false };
}

// NaN or infinity leaves the cell fully empty, not a text cell.
void ChartData::SetValue(int row, int column, double value)
{
    if (Cell* cell = At(row, column))
        *cell = std::isfinite(value) ? Cell { QString(), value, true } : Cell {};
}

void ChartData::SetEmpty(int row, int column)
{
    if (Cell* cell = At(row, column))
        *cell = Cell {};
}

QString ChartData::Text(int row, int column) const
{
    const Cell* cell = At(row, column);
    if (!cell)
        return QString();
    return cell->hasValue ? NumberText(cell->value) : cell->text;
}

std::optional<double> ChartData::Value(int row, int column) const
{
    const Cell* cell = At(row, column);
    if (!cell || !cell->hasValue)
        return std::nullopt;
    return cell->value;
}

// Uses 15 significant digits in 'g' form: 0.1 gives "0.1" and 1e20 gives "1e+20". QString::number
// always writes "." as the separator.
QString NumberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace platform::chart
