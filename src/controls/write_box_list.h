// WriteBoxList: the one drop-down list that every WriteBox of a window borrows.
// The window owns it and hands it to its boxes with Serve; a box's DropClick
// opens it under that box with the box's entries, and choosing an entry puts it
// back into the box. What the list needs of its window goes through
// WriteBoxListHost, so the benchmark and the help window each run their own.
#pragma once

#include "controls/control_context.h"
#include "core/string_tables.h"

#include <QListWidget>
#include <QPointF>
#include <QPointer>
#include <map>

namespace controls {

class WriteBox;

class WriteBoxListHost {
public:
    virtual ~WriteBoxListHost() = default;
    // Offset in twips, in the list's parent, of the container a DropDownParent code names.
    virtual QPointF DropDownParentPosition(const QString& code) = 0;
    // Clears every hover highlight (KeepKind 0 keeps none).
    virtual void ClearHighlights(int KeepKind) = 0;
    // Acts on the entry just chosen in box `index`.
    virtual void WriteBoxAction(int index) = 0;
    // The window's own reaction to a key released in box `index`.
    virtual void WriteBox_KeyPressed(int index, int KeyCode, int Shift) = 0;
};

class WriteBoxList : public QListWidget {
    Q_OBJECT
public:
    // host may be null: the container offset is then read from the widgets and
    // nothing is called upward.
    WriteBoxList(const ControlContext& context, WriteBoxListHost* host, QWidget* parent = nullptr);

    void ResetControl();
    // Hands the list to box `index` of the window: its DropClick opens the list.
    void Serve(WriteBox& box, int index);
    // Shows the entries of box `index` under it, focused, with SelectedIndex chosen
    // (an index the list does not have selects nothing).
    void Open(int index, const core::TextTable& DDListArray, int SelectedIndex);
    // Hides the list when it is shown (closing the window's pop-ups).
    void ClosePopup();

    // The index of the box the list serves now; -1 before the first opening.
    int Tag() const { return tag; }
    WriteBox* ServedBox() const;
    // Height of one entry in twips.
    double LineHeight() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void Choose(bool replaySpace);
    void GiveBackFocus();
    int ToPixels(double twips) const;

    ControlContext context;
    WriteBoxListHost* host;
    std::map<int, QPointer<WriteBox>> boxes;
    int tag = -1;
};

} // namespace controls
