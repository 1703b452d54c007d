// The rules of the main window's text fields: entries taken from their
// drop-downs, Enter and other keys, changed texts, leaving a field, and the limits
// of the chat-lines and score-rows counts.
#include "mainwindow/text_fields.h"

#include "mainwindow/manager.h"
#include "mainwindow/options_presets.h"
#include "mainwindow/settings_store.h"

#include "core/file_helpers.h"
#include "core/settings.h"
#include "core/text_helpers.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>

namespace mainwindow {

namespace {

constexpr int SearchSourceField = 4;
constexpr int FixedDriveField = 11;
constexpr int CdRomField = 12;
constexpr int ConnectionTypeField = 18;
constexpr int ProxyFields[] = { 19, 20 };
constexpr int ProxyLabels[] = { 8, 9 };
constexpr int FreeSpaceLabel = 0;
constexpr int DiscSizeLabel = 7;
constexpr int PasswordField = 13;
constexpr int ConfirmationField = 26;
constexpr int UserNameField = 6;
constexpr int JoinHostField = 8;
constexpr int HostPortField = 2;
constexpr int LinkField = 15;
constexpr int SendButton = 0; // FrameButton(0)
constexpr int ChatCommandButton = 1; // FrameButton(1)
constexpr int NamedProxy = 2;
constexpr int HighestCommand = 200;
constexpr int FocusField = 3; // FocusControl kind
const QString GoOnlineTag = QStringLiteral("\u00B1");

// The count fields: their limits and the title of the message that names a limit.
struct CountField {
    int field;
    int minimum;
    int maximum;
    int titleText;
};
constexpr CountField CountFields[] = {
    { ChatLinesField, MinimumChatLines, core::ChatLinesCeiling, 163 },
    { ScoreRowsField, MinimumScoreLines, core::ScoreLinesCeiling, 164 },
};
constexpr int RaisedToMinimumText = 162;
constexpr int LoweredToMaximumText = 400;

controls::WriteBox* Field(Manager& window, int n)
{
    return Element(window.WriteBox, n);
}

QString FieldText(Manager& window, int n)
{
    const controls::WriteBox* box = Field(window, n);
    return box ? box->Text() : QString();
}

bool Blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

void EnableButton(Manager& window, int n, bool enabled)
{
    if (controls::CommandButton* button = Element(window.CommandButton, n))
        button->SetEnabled(enabled);
}

QString LanguageText(Manager& window, int n)
{
    return window.State().texts.LanguageText(n);
}

void SetLabel(Manager& window, int n, const QString& caption, const QString& tag)
{
    if (PlainLabel* label = Element(window.LightLabel, n)) {
        label->SetCaption(caption);
        label->SetTag(tag);
    }
}

// The jump list's entry acts by the page shown: a list or chart to focus, a command
// to run, or a page to show.
void JumpListAction(Manager& window, const QString& tag)
{
    const int value = int(core::LeadingNumber(tag));
    switch (window.State().window.CurrentPage) {
    case 1:
        if (controls::ComplexList* list = Element(window.ComplexList, value))
            list->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        if (controls::GraphBox* graph = Element(window.GraphBox, value))
            graph->setFocus(Qt::OtherFocusReason);
        break;
    case 4:
    case EmptyPage: {
        // Only a whole command number runs; before any entry was chosen nothing does.
        bool whole = false;
        const int command = tag.trimmed().toInt(&whole);
        if (whole && command >= 1 && command <= HighestCommand)
            window.RunCommand(0, 0, command);
        break;
    }
    default:
        window.ShowPage(value);
        break;
    }
}

void CdRomAction(Manager& window, const QString& drive)
{
    const QString size = core::DriveTotalKB(drive);
    if (!size.isEmpty())
        SetLabel(window, DiscSizeLabel,
            LanguageText(window, 16) + QLatin1Char(' ') + size + QLatin1Char(' ') + LanguageText(window, 17),
            QString());
    else
        SetLabel(window, DiscSizeLabel, LanguageText(window, 13), QStringLiteral("\u00A1"));
    window.Highlight().RecolorLightLabels();
}

// The choice only readies the proxy fields: the connection changes with OK or Apply.
void ConnectionTypeAction(Manager& window, const QString& tag)
{
    const bool namedProxy = core::LeadingNumber(tag) >= NamedProxy;
    for (int field : ProxyFields)
        if (controls::WriteBox* box = Field(window, field))
            box->SetEnabled(namedProxy);
    for (int label : ProxyLabels)
        if (PlainLabel* light = Element(window.LightLabel, label))
            light->SetTag(namedProxy ? QStringLiteral("True") : QStringLiteral("False"));
    window.Highlight().RecolorLightLabels();
}

// Enter in the address field: an address opens on the web page as typed; anything
// else takes the jump list's chosen entry again.
void AddressEnter(Manager& window)
{
    const QString text = FieldText(window, AddressField);
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("www")) || lower.contains(QLatin1String("http://"))) {
        window.ShowPage(WebPage);
        window.Network().Navigate(text);
    } else {
        TextFieldAction(window, AddressField);
    }
}

// Reports a field's focus loss to the window once the focus has settled, so the
// window may move the focus again; losing it to another program is no loss.
class FieldFocusWatcher : public QObject {
public:
    FieldFocusWatcher(Manager& window, int n, QObject* parent)
        : QObject(parent)
        , window(&window)
        , n(n)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, [this] {
                    if (window)
                        TextFieldLostFocus(*window, n);
                });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<Manager> window;
    int n;
};

} // namespace

void TextFieldAction(Manager& window, int n)
{
    const controls::WriteBox* box = Field(window, n);
    if (!box)
        return;
    const QString tag = box->ClickTag();
    switch (n) {
    case AddressField:
        JumpListAction(window, tag);
        break;
    case SearchSourceField:
        if (tag == GoOnlineTag)
            window.Network().GoOnline(0);
        break;
    case FixedDriveField:
        if (PlainLabel* label = Element(window.LightLabel, FreeSpaceLabel))
            label->SetCaption(LanguageText(window, 14) + QLatin1Char(' ') + core::DriveFreeKB(tag)
                + QLatin1Char(' ') + LanguageText(window, 15));
        break;
    case CdRomField:
        CdRomAction(window, tag);
        break;
    case ConnectionTypeField:
        ConnectionTypeAction(window, tag);
        break;
    default:
        break;
    }
}

namespace {

// Return presses a button only as a click would: a greyed one does nothing (a
// join without an address would drop the open document for nothing).
void PressIfEnabled(Manager& window, int n)
{
    const controls::CommandButton* button = Element(window.CommandButton, n);
    if (button && button->Enabled())
        window.PressButton(n);
}

// Return in a typed field without a button of its own presses its frame's default
// button, when that is enabled; a drop-down field opens its list on any key instead.
void PressFrameDefault(Manager& window, int n)
{
    const controls::WriteBox* box = Field(window, n);
    if (!box || box->WrBText.isReadOnly())
        return;
    for (int frame = 0; frame < int(window.ControllerBox.size()); ++frame) {
        const controls::ControllerBox* owner = window.ControllerBox[size_t(frame)];
        if (!owner || !owner->isAncestorOf(box))
            continue;
        const controls::CommandButton* button = Element(window.CommandButton, FrameDefaultButton(frame));
        if (button && button->isVisibleTo(&window))
            PressIfEnabled(window, FrameDefaultButton(frame));
        return;
    }
}

} // namespace

void TextFieldKey(Manager& window, int n, int keyCode, int shift)
{
    (void)shift;
    const bool enter = keyCode == EnterKeyCode;
    switch (n) {
    case AddressField:
        if (enter)
            AddressEnter(window);
        break;
    case 1:
    case 3:
        if (enter)
            PressIfEnabled(window, 8);
        break;
    case ChatLineField:
        if (enter)
            if (controls::CommandButton* send = Element(window.FrameButton, SendButton))
                send->ClickNow();
        break;
    case UserNameField:
    case 7:
        if (!Blank(FieldText(window, UserNameField))) {
            // A name pasted without a key has its OK on before this Return presses it.
            EnableButton(window, 17, true);
            if (enter)
                PressIfEnabled(window, 17);
        } else {
            EnableButton(window, 17, false);
        }
        break;
    case JoinHostField:
        if (enter)
            PressIfEnabled(window, 20);
        break;
    case 10:
        if (enter)
            PressIfEnabled(window, PromptOkButton);
        break;
    case PasswordField:
    case ConfirmationField: {
        // The set button is brought up to date first: a text pasted without a key
        // must not set a password its confirmation does not match.
        UpdatePasswordButtons(window);
        if (enter)
            PressIfEnabled(window, 29);
        UpdatePasswordButtons(window);
        break;
    }
    case LinkField:
        if (enter)
            PressIfEnabled(window, 35);
        break;
    case ChatLinesField:
    case ScoreRowsField:
    case 24:
        if (enter)
            PressIfEnabled(window, 44);
        break;
    default:
        if (enter)
            PressFrameDefault(window, n);
        break;
    }
}

void TextFieldChanged(Manager& window, int n)
{
    switch (n) {
    case ChatLineField: {
        const bool blank = Blank(FieldText(window, n));
        if (controls::CommandButton* send = Element(window.FrameButton, SendButton))
            send->SetEnabled(!blank);
        if (controls::CommandButton* command = Element(window.FrameButton, ChatCommandButton))
            command->SetEnabled(blank);
        break;
    }
    case JoinHostField:
        EnableButton(window, 20, !Blank(FieldText(window, n)));
        break;
    case HostPortField:
        // Nothing to listen on: Host stays greyed, and Return in the dialog's fields presses nothing.
        EnableButton(window, 8, !Blank(FieldText(window, n)));
        break;
    case LinkField:
        EnableButton(window, 35, !Blank(FieldText(window, n)));
        break;
    default:
        break;
    }
}

void TextFieldLostFocus(Manager& window, int n)
{
    // A field no longer shown (its dialog closed) cannot take the focus back.
    const controls::WriteBox* box = Field(window, n);
    if (!box || !box->isVisibleTo(&window) || window.Messages().Closing())
        return;
    switch (n) {
    case PasswordField:
        if (FieldText(window, PasswordField).trimmed().toLower()
            != FieldText(window, ConfirmationField).trimmed().toLower())
            window.FocusControl(FocusField, ConfirmationField);
        break;
    case ChatLinesField:
    case ScoreRowsField:
        KeepCountInRange(window, n, true);
        break;
    default:
        break;
    }
}

bool KeepCountInRange(Manager& window, int n, bool refocus)
{
    const CountField* count = nullptr;
    for (const CountField& candidate : CountFields)
        if (candidate.field == n)
            count = &candidate;
    controls::WriteBox* box = Field(window, n);
    if (!count || !box)
        return false;
    // A text without digits counts as 0.
    const double value = core::LeadingNumber(box->Text());
    QString message;
    int limit = 0;
    if (value < count->minimum) {
        limit = count->minimum;
        message = LanguageText(window, RaisedToMinimumText) + QLatin1Char(' ');
    } else if (value > count->maximum) {
        limit = count->maximum;
        message = LanguageText(window, LoweredToMaximumText) + QLatin1Char(' ');
    } else {
        return false;
    }
    box->SetText(QString::number(limit));
    window.Messages().ShowMessage(
        message + QString::number(limit) + QLatin1Char('.'), LanguageText(window, count->titleText), 1);
    if (refocus)
        window.FocusControl(FocusField, n);
    return true;
}

void KeepCountsInRange(Manager& window)
{
    for (const CountField& count : CountFields)
        KeepCountInRange(window, count.field, false);
}

int FrameDefaultButton(int frame)
{
    // Frame by frame: the button that finishes the dialog the way its user most
    // often wants (close where the dialog only shows, OK where it asks).
    static constexpr int Defaults[] = { 2, 0, 4, 8, 10, 15, 17, 20, 22, -1, 32, 35, 38, 39, 40, -1, 44, -1, 29,
        50, 53, -1, -1, 63 };
    return frame >= 0 && frame < int(std::size(Defaults)) ? Defaults[frame] : -1;
}

void FocusFrameField(Manager& window, int frame)
{
    controls::ControllerBox* owner = Element(window.ControllerBox, frame);
    if (!owner)
        return;
    for (int n = 0; n < int(window.WriteBox.size()); ++n) {
        const controls::WriteBox* box = window.WriteBox[size_t(n)];
        if (box && owner->isAncestorOf(box) && box->isVisibleTo(&window) && box->isEnabled()
            && !box->WrBText.isReadOnly()) {
            window.FocusControl(FocusField, n);
            return;
        }
    }
    if (FrameDefaultButton(frame) < 0)
        return;
    window.FocusControl(0, FrameDefaultButton(frame));
    // A greyed default cannot take the focus: the frame itself takes it, so that
    // Return reaches neither the greyed button nor the menu or control that opened it.
    const QWidget* focused = window.focusWidget();
    if (!focused || !owner->isAncestorOf(focused))
        owner->setFocus(Qt::OtherFocusReason);
}

void ConnectTextFields(Manager& window)
{
    for (int n = 0; n < int(window.WriteBox.size()); ++n) {
        controls::WriteBox* box = window.WriteBox[size_t(n)];
        if (!box)
            continue;
        QObject::connect(
            box, &controls::WriteBox::Changed, &window, [&window, n] { TextFieldChanged(window, n); });
        box->WrBText.installEventFilter(new FieldFocusWatcher(window, n, box));
    }
}

} // namespace mainwindow
