// Message box, question box and text prompt on dialog frames 13 and 8.
#include "mainwindow/message_boxes.h"

#include "appearance/picture_loader.h"
#include "appearance/text_tables.h"
#include "appearance/theme_settings.h"
#include "controls/command_button.h"
#include "controls/controller_box.h"
#include "controls/plain_controls.h"
#include "controls/write_box.h"
#include "core/text_fitting.h"
#include "platform/forms/modal_wait.h"
#include "platform/forms/units.h"
#include "platform/text/text_measurer.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace mainwindow {

namespace {

// Leading and trailing blanks removed; other white space stays.
QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

int IconPictureNumber(int kind)
{
    switch (kind) {
    case 0:
        return 2;
    case 1:
        return 3;
    case 2:
        return 8;
    default:
        return 0;
    }
}

} // namespace

MessageBoxes::MessageBoxes(DialogFrames& frames, MessageBoxControls given, MessageBoxValues values)
    : frames(frames)
    , controls { given.okButton, given.yesButton, given.messageLabel, given.iconImage, given.promptField,
        given.cancelButton }
    , values(values)
{
    if (QWidget* window = frames.Window()) {
        watchedWindow = window;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &MessageBoxes::WindowClosing);
    }
}

MessageBoxes::~MessageBoxes() = default;

void MessageBoxes::ShowMessage(const QString& text, const QString& title, int kind)
{
    const Shown message { text, title, kind, {}, std::nullopt };
    // Frame 13 holds a question: its OK would answer that question, so the
    // message waits until the question is answered.
    if (questionDepth > 0)
        HoldMessage(message);
    else
        PresentMessage(message);
}

void MessageBoxes::ShowMessageInTurn(const QString& text, const QString& title, int kind)
{
    const Shown message { text, title, kind, {}, std::nullopt };
    const controls::ControllerBox* frame = frames.Frame(MessageFrame);
    if (questionDepth > 0 || (shownMessage && frame && !frame->isHidden()))
        HoldMessage(message);
    else
        PresentMessage(message);
}

void MessageBoxes::HoldMessage(const Shown& message)
{
    heldMessages.push_back(message);
    while (int(heldMessages.size()) > MaxHeldMessages)
        heldMessages.pop_front();
}

void MessageBoxes::PresentMessage(const Shown& message)
{
    // With no language read there is no text 35: the button still says what it does.
    if (controls.okButton) {
        const QString ok = values.texts.LanguageText(35);
        controls.okButton->SetCaption(ok.isEmpty() ? QStringLiteral("OK") : ok);
    }
    if (controls.yesButton)
        controls.yesButton->hide();
    if (controls.cancelButton)
        controls.cancelButton->hide();
    SetIcon(message.kind, false);
    FillAndSize(message.text, message.title);
    const double px16 = values.pixels.px16;
    if (controls::ControllerBox* frame = frames.Frame(MessageFrame);
        frame && controls.okButton && controls.messageLabel) {
        const double tpp = frames.Tpp();
        const double labelTop = controls.messageLabel->y() * tpp;
        const double labelHeight = controls.messageLabel->height() * tpp;
        controls.okButton->MoveTwips(frame->ScaleWidth() / 2.0 - controls.okButton->ScaleWidth() / 2.0 + px16,
            labelTop + labelHeight + px16);
    }
    shownMessage = message;
    frames.ShowFrame(MessageFrame);
    if (controls.okButton)
        controls.okButton->setFocus();
}

void MessageBoxes::PresentQuestion(Shown& question)
{
    const bool withCancel = question.choices.has_value();
    if (controls.okButton)
        controls.okButton->SetCaption(withCancel ? question.choices->negative : values.texts.LanguageText(36));
    if (controls.yesButton) {
        if (withCancel) {
            if (!yesCaption)
                yesCaption = controls.yesButton->Caption();
            controls.yesButton->SetCaption(question.choices->affirmative);
        } else if (yesCaption) {
            controls.yesButton->SetCaption(*yesCaption);
            yesCaption.reset();
        }
        controls.yesButton->show();
    }
    if (controls.cancelButton) {
        if (withCancel)
            controls.cancelButton->SetCaption(question.choices->cancel);
        controls.cancelButton->setVisible(withCancel);
    }
    if (question.icon.isNull()) {
        SetIcon(question.kind, true);
        if (controls.iconImage)
            question.icon = controls.iconImage->property("pixmap").value<QPixmap>();
    } else if (controls.iconImage) {
        controls.iconImage->setProperty("pixmap", question.icon);
    }
    PlaceQuestionButtons(question);
    questionTag.clear();
    frames.ShowFrame(MessageFrame);
    if (controls.yesButton)
        controls.yesButton->setFocus();
}

void MessageBoxes::PlaceQuestionButtons(const Shown& question)
{
    const double px16 = values.pixels.px16;
    const double px8 = values.pixels.px8;
    const double px4 = values.pixels.px4;
    controls::CommandButton* ok = controls.okButton;
    controls::CommandButton* yes = controls.yesButton;
    controls::CommandButton* cancel = question.choices ? controls.cancelButton.data() : nullptr;
    // Each button as wide as its caption needs, and no narrower than the others are made.
    double buttonWidth = 0;
    for (controls::CommandButton* button : { ok, yes, cancel })
        if (button) {
            button->ResizeTwips(std::max(button->ScaleWidth(), button->CmBLabel.Width() + 2 * px8),
                button->ScaleHeight());
            buttonWidth = std::max(buttonWidth, button->ScaleWidth());
        }
    // Three buttons stand about the middle as two do, with room to the frame's edges.
    FillAndSize(question.text, question.title, cancel ? 3 * buttonWidth + 2 * px8 + 4 * px16 : 0);
    controls::ControllerBox* frame = frames.Frame(MessageFrame);
    if (!frame || !ok || !yes || !controls.messageLabel)
        return;
    const double tpp = frames.Tpp();
    const double top = controls.messageLabel->y() * tpp + controls.messageLabel->height() * tpp + px16;
    const double half = frame->ScaleWidth() / 2.0;
    // Tab goes through the buttons as they stand, left to right.
    QWidget::setTabOrder(yes, ok);
    if (cancel) {
        QWidget::setTabOrder(ok, cancel);
        for (controls::CommandButton* button : { yes, ok, cancel })
            button->ResizeTwips(buttonWidth, button->ScaleHeight());
        const double middle = half + px16;
        yes->MoveTwips(middle - 1.5 * buttonWidth - px8, top);
        ok->MoveTwips(middle - 0.5 * buttonWidth, top);
        cancel->MoveTwips(middle + 0.5 * buttonWidth + px8, top);
        return;
    }
    ok->MoveTwips(half + px16 + px4, top);
    yes->MoveTwips(half - ok->ScaleWidth() + px16 - px4, top);
}

void MessageBoxes::SetIcon(int kind, bool question)
{
    if (!controls.iconImage)
        return;
    const int number = IconPictureNumber(kind);
    if (number == 0 || (kind == 2 && !question))
        return; // any other kind keeps the picture that is there
    const QString path = values.programFolder + QStringLiteral("data/graphic%1.dat").arg(number);
    const QPixmap picture = appearance::LoadPictureFile(path);
    // A missing or unreadable picture shows no icon.
    if (picture.isNull())
        controls.iconImage->setProperty("pixmap", QPixmap());
    else
        controls.iconImage->setProperty("pixmap", picture);
}

void MessageBoxes::FillAndSize(const QString& text, const QString& title, double minimumWidth)
{
    controls::ControllerBox* frame = frames.Frame(MessageFrame);
    if (frame)
        frame->SetCaption(TrimBlanks(title));
    if (!controls.messageLabel)
        return;
    const QString& fontName = values.theme.theme_font;
    const core::WrappedText wrapped
        = core::WrapText(values.measurer, text, MessageWrapWidth, fontName, false);
    const double tpp = frames.Tpp();
    QWidget& label = *controls.messageLabel;
    QSizeF size; // twips
    if (auto* own = qobject_cast<controls::PlainLabel*>(&label)) {
        // The window's own label draws in the font and the lines measured here: it
        // must not wrap the text again at a width rounded to whole pixels.
        own->SetFont(fontName, false);
        own->SetWrappedCaption(text, wrapped.text);
        size = own->text.TextSize();
    } else {
        const QFont font = values.measurer.LabelFont(fontName, platform::text::LabelPointSize, false);
        if (auto* plain = qobject_cast<QLabel*>(&label))
            plain->setTextFormat(Qt::PlainText);
        label.setFont(font);
        label.setProperty("text", QString(wrapped.text).replace(QChar(13), QChar(10)));
        size = values.measurer.LabelSize(wrapped.text, font);
    }
    // Whole pixels that hold the whole text: rounding down would cut its last line or letter.
    label.resize(int(std::ceil(size.width() / tpp - 1e-6)), int(std::ceil(size.height() / tpp - 1e-6)));
    if (!frame)
        return;
    const double labelLeft = label.x() * tpp;
    const double labelTop = label.y() * tpp;
    const double px16 = values.pixels.px16;
    const double px8 = values.pixels.px8;
    // A short text under a long title: the box is wide enough for the whole title
    // and, right of it, the icon.
    const double titleWidth = frame->ClBCaption1.Left() + frame->ClBCaption1.Width() + px8
        + frame->ClBImage0.Width() + px8 + values.pixels.px1;
    frame->ResizeTwips(std::max({ label.width() * tpp + labelLeft + px16, titleWidth, minimumWidth }),
        label.height() * tpp + labelTop + 3 * px16 + px8);
}

bool MessageBoxes::AskYesNo(const QString& text, const QString& title, int kind)
{
    return Ask(Shown { text, title, kind, {}, std::nullopt }) == QLatin1String("1");
}

Choice MessageBoxes::AskWithCancel(
    const QString& text, const QString& title, int kind, const ChoiceCaptions& captions)
{
    const QString answer = Ask(Shown { text, title, kind, {}, captions });
    if (answer == QLatin1String("1"))
        return Choice::Affirmative;
    if (answer == QLatin1String("0"))
        return Choice::Negative;
    return Choice::Cancel;
}

QString MessageBoxes::Ask(const Shown& question)
{
    if (closing)
        return QString();
    // A message waiting for its OK comes back once the question is answered; a
    // question asked while another waits takes the frame until it is answered,
    // then the earlier question is shown again and waits for its own answer.
    if (questionDepth == 0 && shownMessage) {
        const controls::ControllerBox* frame = frames.Frame(MessageFrame);
        if (frame && !frame->isHidden())
            heldMessages.push_front(*shownMessage);
        shownMessage.reset();
    }
    const std::optional<Shown> outer = shownQuestion;
    // While the question waits for the user, nothing else is being waited for: the
    // wait panel steps aside and comes back with the answer.
    const controls::ControllerBox* waitPanel = frames.Frame(WebProgressFrame);
    const bool waitPanelShown = waitPanel && waitPanel->isVisible();
    if (waitPanelShown)
        frames.HideFrame(WebProgressFrame);
    ++questionDepth;
    frames.HoldKeyboard(MessageFrame, true);
    frames.EnableMainWindow(false, MessageFrame, 1);
    shownQuestion = question;
    PresentQuestion(*shownQuestion);

    const bool answered = WaitFor([this] { return !questionTag.isEmpty(); });
    const QString answer = answered ? questionTag : QString();
    // Once the program is closing the window is left alone: it may be going away.
    if (!answered && !closing)
        frames.HideFrame(MessageFrame);

    // A message that follows the answer is no question: it holds no keyboard.
    if (questionDepth == 1)
        frames.HoldKeyboard(MessageFrame, false);
    frames.EnableMainWindow(true, -1, 0);
    --questionDepth;
    if (waitPanelShown && !closing)
        frames.ShowFrame(WebProgressFrame);
    shownQuestion = outer;
    if (shownQuestion && !closing)
        PresentQuestion(*shownQuestion);
    else if (questionDepth == 0)
        ShowNextHeldMessage();
    return answer;
}

QString MessageBoxes::PromptForText()
{
    if (closing)
        return PromptCancelled;
    // A prompt asked while another waits takes the field until it is answered;
    // the earlier prompt then gets its typed text back and waits on.
    std::optional<QString> outerText;
    if (promptDepth > 0 && controls.promptField)
        outerText = controls.promptField->Text();
    ++promptDepth;
    frames.HoldKeyboard(PromptFrame, true);
    OpenPromptFrame();
    frames.EnableMainWindow(false, PromptFrame, 1);

    const bool answered = WaitFor([this] { return promptTag.toInt() != 0; });

    if (!closing)
        frames.HideFrame(PromptFrame);
    frames.EnableMainWindow(true, -1, 0);
    const QString result = !answered || promptTag.toInt() == 2 || !controls.promptField
        ? PromptCancelled
        : controls.promptField->Text();
    --promptDepth;
    frames.HoldKeyboard(PromptFrame, promptDepth > 0 || textRequestShown);
    if (outerText && !closing && controls.promptField) {
        controls.promptField->SetText(*outerText);
        promptTag = QStringLiteral("0");
        frames.ShowFrame(PromptFrame);
        controls.promptField->WrBText.setFocus();
    } else if (promptDepth == 0 && textRequest && !closing) {
        PresentTextRequest();
    }
    return result;
}

void MessageBoxes::AskForText(std::function<void(std::optional<QString>)> answered)
{
    if (closing)
        return;
    if (textRequest)
        EndTextRequest();
    textRequest = std::move(answered);
    if (promptDepth == 0)
        PresentTextRequest();
}

void MessageBoxes::OpenPromptFrame()
{
    if (controls.promptField)
        controls.promptField->SetText(QString());
    promptTag = QStringLiteral("0");
    frames.ShowFrame(PromptFrame);
    if (controls.promptField)
        controls.promptField->WrBText.setFocus();
}

void MessageBoxes::PresentTextRequest()
{
    OpenPromptFrame();
    // Shown again after a waiting prompt took the field: its lock is still there.
    if (!textRequestShown)
        frames.EnableMainWindow(false, PromptFrame, 1);
    textRequestShown = true;
    frames.HoldKeyboard(PromptFrame, true);
}

void MessageBoxes::EndTextRequest()
{
    textRequest = nullptr;
    if (!textRequestShown)
        return;
    textRequestShown = false;
    frames.HoldKeyboard(PromptFrame, promptDepth > 0);
    if (!closing)
        frames.HideFrame(PromptFrame);
    frames.EnableMainWindow(true, -1, 0);
}

void MessageBoxes::WithdrawTextRequest()
{
    if (textRequest)
        EndTextRequest();
}

bool MessageBoxes::WaitFor(const std::function<bool()>& answered)
{
    if (closing)
        return false;
    platform::forms::ModalWait wait;
    waits.push_back(&wait);
    // The user is given all the time they need; the wait ends early only when it
    // is cancelled or the program closes.
    const auto outcome = wait.Run([&] { return answered() || closing; });
    std::erase(waits, &wait);
    return outcome == platform::forms::ModalWait::Outcome::Answered && !closing && answered();
}

platform::forms::ModalWait::Outcome MessageBoxes::WaitOutside(
    const std::function<bool()>& done, int timeoutMs)
{
    using Outcome = platform::forms::ModalWait::Outcome;
    if (done())
        return Outcome::Answered;
    if (closing)
        return Outcome::Cancelled;
    platform::forms::ModalWait wait;
    waits.push_back(&wait);
    Outcome outcome
        = wait.Run([&] { return done() || closing; }, timeoutMs > 0 ? timeoutMs : DefaultOutsideTimeout);
    std::erase(waits, &wait);
    if (outcome == Outcome::Answered && !done())
        outcome = Outcome::Cancelled; // ended by the window closing
    return outcome;
}

void MessageBoxes::ShowNextHeldMessage()
{
    if (heldMessages.empty() || closing)
        return;
    const Shown next = heldMessages.front();
    heldMessages.pop_front();
    PresentMessage(next);
}

bool MessageBoxes::AnswerButton(int n)
{
    switch (n) {
    case PromptOkButton:
    case PromptCancelButton: {
        promptTag = n == PromptOkButton ? QStringLiteral("1") : QStringLiteral("2");
        // A waiting prompt takes its answer from the tag; an open request is answered here.
        if (promptDepth > 0 || !textRequest || !textRequestShown)
            return true;
        std::optional<QString> answer;
        if (n == PromptOkButton && controls.promptField)
            answer = controls.promptField->Text();
        auto answered = std::move(textRequest);
        EndTextRequest();
        // The answer may open the next prompt at once: it is called last.
        answered(answer);
        return true;
    }
    case MessageOkButton:
        frames.HideFrame(MessageFrame);
        questionTag = QStringLiteral("0");
        if (questionDepth == 0) {
            shownMessage.reset();
            ShowNextHeldMessage();
        }
        return true;
    case QuestionYesButton:
        frames.HideFrame(MessageFrame);
        questionTag = QStringLiteral("1");
        return true;
    case QuestionCancelButton:
        frames.HideFrame(MessageFrame);
        questionTag = QStringLiteral("2");
        return true;
    default:
        return false;
    }
}

void MessageBoxes::CancelWaits()
{
    for (platform::forms::ModalWait* wait : waits)
        wait->Cancel();
}

void MessageBoxes::WindowClosing()
{
    closing = true;
    heldMessages.clear();
    textRequest = nullptr;
    CancelWaits();
}

bool MessageBoxes::eventFilter(QObject* watched, QEvent* event)
{
    // A close request may be refused; whether the window really went away is
    // seen once the request has been handled.
    if (watched == watchedWindow && event->type() == QEvent::Close)
        QTimer::singleShot(0, this, &MessageBoxes::CheckWindowClosed);
    return QObject::eventFilter(watched, event);
}

void MessageBoxes::CheckWindowClosed()
{
    if (!watchedWindow || !watchedWindow->isVisible())
        WindowClosing();
}

} // namespace mainwindow
