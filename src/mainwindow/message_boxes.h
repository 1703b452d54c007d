// The in-window message box, yes/no question and one-line text prompt of the
// main window. A message returns at once; a question or prompt locks the window
// and yields to the event queue until one of its buttons writes the answer, the
// waits are cancelled, or the window closes with the program.
//
// The window routes dialog buttons 22, 23, 39 and 52 (and Enter in WriteBox 10,
// as button 22) to AnswerButton, and the program's end to WindowClosing.
#pragma once

#include "mainwindow/dialog_frames.h"
#include "platform/forms/modal_wait.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace appearance {
struct TextTables;
struct ThemeSettings;
}
namespace controls {
class CommandButton;
class WriteBox;
}
namespace platform::text {
class TextMeasurer;
}

namespace mainwindow {

// Dialog buttons whose clicks answer a message, question or prompt.
inline constexpr int PromptOkButton = 22;
inline constexpr int PromptCancelButton = 23;
inline constexpr int MessageOkButton = 39; // OK of a message, the negative answer of a question
inline constexpr int QuestionYesButton = 52;
// The third button of a question that can be called off (a place of the button
// array no frame used before).
inline constexpr int QuestionCancelButton = 55;

// The answers of a question with a cancel button.
enum class Choice { Affirmative, Negative, Cancel };

// The captions of the three buttons of such a question, left to right.
struct ChoiceCaptions {
    QString affirmative;
    QString negative;
    QString cancel;
};

// What a cancelled prompt returns.
inline const QString PromptCancelled = QStringLiteral("\u00A1");

// Messages held back while a question waits; beyond this the oldest are dropped,
// so a flood of notices cannot pile up without end.
inline constexpr int MaxHeldMessages = 16;

// Time-out of a wait on something outside the program when the caller names none.
inline constexpr int DefaultOutsideTimeout = 30000; // ms

// Width in twips that a message is word-wrapped to.
inline constexpr int MessageWrapWidth = 6800;

struct MessageBoxControls {
    controls::CommandButton* okButton = nullptr; // CommandButton 39
    controls::CommandButton* yesButton = nullptr; // CommandButton 52
    // Labels and pictures are reached by their "text" and "pixmap" properties, so
    // plain labels and the window's own skinned ones serve alike.
    QWidget* messageLabel = nullptr; // FrameLabel 25
    QWidget* iconImage = nullptr; // FrameImage 2
    controls::WriteBox* promptField = nullptr; // WriteBox 10
    controls::CommandButton* cancelButton = nullptr; // CommandButton 55, of a question that can be called off
};

// What the message frame needs of the program.
struct MessageBoxValues {
    const appearance::TextTables& texts;
    const appearance::ThemeSettings& theme;
    const core::PixelTwips& pixels;
    platform::text::TextMeasurer& measurer;
    const QString& programFolder; // ends in "/"; the icon pictures are in its "data/"
};

class MessageBoxes : public QObject {
    Q_OBJECT
public:
    MessageBoxes(DialogFrames& frames, MessageBoxControls controls, MessageBoxValues values);
    ~MessageBoxes() override;

    // Shows the message box and returns at once. While a question waits for its
    // answer the message is held back and shown once the question is answered.
    void ShowMessage(const QString& text, const QString& title, int kind);
    // As ShowMessage, but a message on screen is not replaced: this one is shown
    // once that one is confirmed (for messages of one task that must all be read).
    void ShowMessageInTurn(const QString& text, const QString& title, int kind);
    // Shows the question, waits for the answer and returns true for the
    // affirmative one; false when the waits are cancelled or the window closes.
    bool AskYesNo(const QString& text, const QString& title, int kind);
    // As AskYesNo, with a third button that calls the question off; the buttons
    // carry the captions given. Cancelled waits and the window closing answer Cancel,
    // as does Escape.
    Choice AskWithCancel(const QString& text, const QString& title, int kind, const ChoiceCaptions& captions);
    // Shows the text prompt, waits and returns the typed text, or "¡" after
    // cancel, when the waits are cancelled or the window closes.
    QString PromptForText();
    // Shows the text prompt and returns at once: answered later gets the typed
    // text, or nothing after cancel. One such prompt at a time: a new one replaces
    // one still open, whose answer never comes. While a waiting prompt holds the
    // field it is shown once that one is answered.
    void AskForText(std::function<void(std::optional<QString>)> answered);
    // Takes back the prompt AskForText opened, without an answer.
    void WithdrawTextRequest();
    bool TextRequestOpen() const { return bool(textRequest); }

    // The action of dialog buttons 22, 23, 39, 52 and 55; false for any other button.
    bool AnswerButton(int n);

    // A wait on something outside the program (a peer, a transfer, a connection):
    // yields until done() holds, and always has a time-out (a non-positive one
    // is taken as DefaultOutsideTimeout). It ends early, cancelled, through
    // CancelWaits and when the window closes.
    platform::forms::ModalWait::Outcome WaitOutside(const std::function<bool()>& done, int timeoutMs);

    // Ends every wait under way: questions with the negative answer, prompts with
    // the cancel value, waits on the outside as cancelled.
    void CancelWaits();
    // The program is closing: running waits end and later ones return at once.
    void WindowClosing();
    bool Closing() const { return closing; }

    // The answers as the buttons write them: the question's is empty while it
    // waits, "1" affirmative, "0" negative, "2" cancel; the prompt's "0" while it waits, "1"
    // OK, "2" cancel.
    const QString& QuestionTag() const { return questionTag; }
    const QString& PromptTag() const { return promptTag; }
    int QuestionsWaiting() const { return questionDepth; }
    int HeldMessages() const { return int(heldMessages.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        QString text;
        QString title;
        int kind = 0;
        QPixmap icon;
        std::optional<ChoiceCaptions> choices; // a question with a cancel button
    };
    // Shows the question and waits: the answer tag, empty when none came.
    QString Ask(const Shown& question);
    bool WaitFor(const std::function<bool()>& answered);
    void PlaceQuestionButtons(const Shown& question);
    void PresentMessage(const Shown& message);
    void PresentQuestion(Shown& question);
    void SetIcon(int kind, bool question);
    // minimumWidth in twips: room for the buttons below the text.
    void FillAndSize(const QString& text, const QString& title, double minimumWidth = 0);
    void ShowNextHeldMessage();
    void HoldMessage(const Shown& message);
    // The prompt frame shown with an empty field that has the focus.
    void OpenPromptFrame();
    void PresentTextRequest();
    void EndTextRequest();
    void CheckWindowClosed();

    // Held so that controls destroyed with the window read as missing.
    struct HeldControls {
        QPointer<controls::CommandButton> okButton;
        QPointer<controls::CommandButton> yesButton;
        QPointer<QWidget> messageLabel;
        QPointer<QWidget> iconImage;
        QPointer<controls::WriteBox> promptField;
        QPointer<controls::CommandButton> cancelButton;
    };

    DialogFrames& frames;
    HeldControls controls;
    MessageBoxValues values;
    QPointer<QWidget> watchedWindow;

    QString questionTag;
    QString promptTag = QStringLiteral("0");
    int questionDepth = 0;
    int promptDepth = 0;
    std::function<void(std::optional<QString>)> textRequest;
    bool textRequestShown = false;
    // What frame 13 shows now: a message waiting for its OK, or the innermost question.
    std::optional<Shown> shownMessage;
    std::optional<Shown> shownQuestion;
    std::deque<Shown> heldMessages;
    // The language's caption of button 52 while a question with a cancel button
    // shows its own there.
    std::optional<QString> yesCaption;
    std::vector<platform::forms::ModalWait*> waits;
    bool closing = false;
};

} // namespace mainwindow
