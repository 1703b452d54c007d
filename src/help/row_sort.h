// The sort both help lists use: the order of the lists' bubble passes, reached
// in n log n steps.
#pragma once

#include "core/string_tables.h"

namespace help {

// Sorts the rows in place on one column, leaving them in exactly the order of
// the lists' bubble passes: as many passes as rows, each comparing row j with
// row j+1 from the top, leaving the pair alone when row j+1's cell is empty and
// otherwise swapping the whole rows when they are out of order. The column holds
// numbers when row 0's cell is shorter than three times its digits: highest
// first, and equal values swap on each comparison. Otherwise text, A to Z
// ignoring case with the numbers in it by value ("test 2" before "test 10"),
// equal texts staying.
void SortResultRows(core::TextTable& table, int column);

// Sorts the rows in place on one column as text, A to Z ignoring case with the
// numbers in it by value, whatever the column holds; equal texts keep their order.
void SortRowsAsText(core::TextTable& table, int column);

// The passes themselves, one comparison at a time.
void SortResultRowsByPasses(core::TextTable& table, int column);

} // namespace help
