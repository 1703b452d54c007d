// What the online services ask of the main window: the window lock, the
// progress panel, the status text, the two region lists, the lists and picture
// of the server dialogs, the link buttons and the message boxes. The main window
// implements it; tests use a recording fake.
#pragma once

#include "core/string_tables.h"

#include <QImage>
#include <QString>

namespace network {

// The lists the online services fill, by the window's list number.
inline constexpr int FoundServersList = 0;
inline constexpr int SharedLinksList = 2;
inline constexpr int NetStatusList = 5;
inline constexpr int PublicServersList = 6;

class OnlineWindow {
public:
    virtual ~OnlineWindow() = default;
    // false: the main window takes no input while the online side works.
    virtual void EnableMainWindow(bool enabled) = 0;
    // Shows the progress panel with the caption of kind (language texts 57-62, 275).
    virtual void ShowWebProgress(int kind) = 0;
    virtual void HideWebProgress() = 0;
    // Status text 1 (the middle one), shown at once.
    virtual void SetSiteStatusText(const QString& text) = 0;
    // The search-source list (with "lan") and the hosted-server region list: emptied.
    virtual void ClearRegionLists() = 0;
    // list 4 the search source, 21 the hosted server's region.
    virtual void AddRegionEntry(int list, const QString& shownText, const QString& tag) = 0;
    virtual void SelectRegionEntry(int list, int index) = 0;
    // The tag of the chosen search source ("lan", "" for every region, a region key).
    virtual QString ChosenRegionTag(int list) const = 0;
    // Shows a table in list n with columns 0 to visibleColumns; an empty table empties the list.
    virtual void ShowList(int list, const core::TextTable& table, int visibleColumns) = 0;
    // The selected row of list n, -1 when none.
    virtual int SelectedRow(int list) const = 0;
    virtual void ShowServerPicture(const QImage& picture) = 0;
    // The three link buttons: add, remove, check again.
    virtual void SetLinkButtons(bool add, bool remove, bool check) = 0;
    virtual bool LinkAddEnabled() const = 0;
    // Kind as the message boxes take it (0 error, 1 information, 2 question).
    virtual void ShowMessage(const QString& text, const QString& title, int kind) = 0;
    virtual bool AskYesNo(const QString& text, const QString& title, int kind) = 0;
    // The session role, as the link rules need it.
    virtual bool IsClient() const = 0;
    // The session's members are strangers met through the directory, not the local network.
    virtual bool InternetSession() const = 0;
    // The session's socket slots: 0 closed, 1 connected, 2 listening.
    virtual int SlotState(int slot) const = 0;
};

} // namespace network
