// ChatterBox: the chat transcript: speakers on the left, word-wrapped messages on
// the right, each column one multi-line label holding every row. A transcript
// that fits sits against the bottom edge; a longer one scrolls with an inner
// VScrollButton, and a view standing at the end follows the newest lines while a
// reader who scrolled up keeps the place. Everything in the rows is shown as plain
// text: peers choose it.
#pragma once

#include "controls/skinned_control.h"
#include "controls/vscroll_button.h"
#include "core/string_tables.h"

#include <array>
#include <cstdint>
#include <vector>

namespace controls {

// Rows of a transcript: Cell(0, row) the speaker, Cell(1, row) the message.
using ChatRows = core::TextTable;

class ChatterBox : public SkinnedControl {
    Q_OBJECT
public:
    explicit ChatterBox(const ControlContext& context, QWidget* parent = nullptr);

    void ResetControl() override;
    void Submit_Data_Array(const ChatRows& DatArray);
    void Align_Columns();
    void Do_Resize();
    void SetImHigh(bool ImHighValue);
    bool ImHigh() const;

    // State the window and tests read.
    double UsableWidth() const { return usableWidth; }
    double RowHeight() const { return rowHeight; }
    int SelectedRow() const { return selectedRow; }
    // The width the messages were last wrapped to.
    int WrapWidth() const { return wrapWidth; }

    // Windowed and windowless parts, front to back.
    VScrollButton& ScrollBar;
    // The selected line again, in front of the bar, in the colour that reads best on it.
    std::array<platform::forms::Label*, 2> CtBSelectedText; // 0 the speaker, 1 the message
    platform::forms::Shape& CtBSelector;
    std::array<platform::forms::Shape*, 2> CtBEffect; // 0 the outer border, 1 the inner one
    std::array<platform::forms::Label*, 2> CtBText; // 0 the speakers, 1 the messages

signals:
    void MouseDown(int Button, int Shift, float X, float Y);
    void Click();

protected:
    void OnMouseDown(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnResize() override;
    bool OnWheel(int steps) override { return ScrollBar.StepBy(steps); }
    void showEvent(QShowEvent* event) override;

private:
    void ShowSelectedLine();
    struct Columns {
        QString speakers;
        QString messages;
        int lines = 0;
        double messageWidth = 0;
    };
    struct WrappedMessage {
        QString text;
        int lines = 1;
        double width = 0;
    };
    // A row as the columns show it, with what it measured.
    struct ShownRow {
        QString speaker;
        QString message;
        WrappedMessage wrapped;
        double speakerWidth = 0;
    };
    bool IsColumn(const platform::forms::Primitive* target) const;
    void ShowRows(const ChatRows& rows);
    bool AppendRows(const ChatRows& rows);
    static Columns ColumnsOf(std::vector<ShownRow>::const_iterator first, std::vector<ShownRow>::const_iterator last);
    WrappedMessage Wrapped(const QString& message, int width);
    double ColumnHeight(const platform::forms::Label& column, int lines) const;
    void SizeColumn(platform::forms::Label& column, double width, int lines);
    bool TextFits(double textHeight) const;
    double UsableFor(bool barShown) const;
    void DecideChatScrollBar();
    void PlaceChatSelector();
    void ScrollTo(int32_t nowValue);

    double usableWidth = 0;
    double rowHeight = 0;
    int selectedRow = 0;
    int wrapWidth = 0;
    bool scrollBarJustShown = false;
    bool imHigh = false;
    // The rows the columns hold, wrapped to wrapWidth: a transcript that is the
    // one before with rows added (and its oldest rows gone) costs only the rows
    // added, and any other takes again what its rows measured before.
    std::vector<ShownRow> shownRows;
};

} // namespace controls
