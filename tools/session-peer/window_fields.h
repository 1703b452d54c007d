// What the tools that drive Brontal's window for a session share: choosing a
// drop-down entry by its tag.
#pragma once

#include "controls/write_box.h"

namespace sessionpeer {

// Picks the drop-down entry with tag. A list without one (the program has not
// gone online, which gives the search and hosting fields their LAN entry) gets
// the entry first.
inline void SelectTag(controls::WriteBox& box, const QString& tag, const QString& shownText)
{
    const core::TextTable& list = box.DropDownList();
    for (int row = 0; row < list.Rows(); ++row)
        if (list.CellOr(1, row) == tag && !list.CellOr(0, row).isEmpty()) {
            box.SwitchToIndex(row);
            return;
        }
    box.DDList_Add(shownText, tag);
    box.SwitchToIndex(box.DropDownList().LastRow());
}

} // namespace sessionpeer
