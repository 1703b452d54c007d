// The page index, the search and the question mail as the help window runs them:
// the window shut around the wait panel while the pages are walked or searched,
// the lists and counts filled afterwards, and the question handed to the mail
// system with its outcome shown.
#include "help/manager.h"

#include "help/page_index.h"
#include "help/question_mail.h"
#include "help/row_sort.h"
#include "platform/mail/system_mail_sender.h"

#include <QPointer>
#include <QPushButton>

namespace help {

namespace {

// The help short texts the index and the search show.
constexpr int MailedText = 1;
constexpr int PageCountText = 3;
constexpr int IndexingText = 4;
constexpr int SearchingText = 5;
constexpr int ResultCountText = 6;
constexpr int NoResultText = 7;
constexpr int WaitPanel = 0;

} // namespace

void Manager::BuildPageIndex()
{
    if (IsPageIndexBuilt(state.tables.PageIndex))
        return;
    EnableHelpPanels(false, WaitPanel, 1);
    FrameLabel[5]->SetCaption(state.HelpShortTexts[IndexingText]);
    ShowHelpPopup(WaitPanel);
    QStringList leftOut;
    FillPageIndex(state.values.HelpFolder, state.tables.PageIndex, {}, &leftOut);
    // The index reads A to Z with numbers by value ("test 2" before "test 10"),
    // whatever order the folders list their files in, so a title typed in the
    // look-up box finds the page of exactly that title before the longer ones it
    // begins ("test 2" before "test 21").
    SortRowsAsText(state.tables.PageIndex, TitleColumn);
    ComplexList[1]->Submit_Data_Array(state.tables.PageIndex, -1, 1);
    ComplexList[1]->Align_Columns();
    FrameLabel[4]->SetCaption(
        CountCaption(state.HelpShortTexts[PageCountText], UsedRows(state.tables.PageIndex)));
    AutoSize(*FrameLabel[4]);
    HideHelpPopup(WaitPanel);
    EnableHelpPanels(true, -1, 1);
    LayoutHelpView();
    if (!leftOut.isEmpty())
        Dialogs().Inform(this, LeftOutPagesMessage(leftOut), HelpWindowTitle);
}

void Manager::RunSearch()
{
    const QString searchText = WriteBox[0]->Text();
    EnableHelpPanels(false, WaitPanel, 1);
    FrameLabel[5]->SetCaption(state.HelpShortTexts[SearchingText]);
    ShowHelpPopup(WaitPanel);
    const SearchOutcome outcome
        = SearchHelpPages(searchText, state.HelpShortTexts[NoResultText], state.tables);
    ComplexList[0]->Submit_Data_Array(ResultListTable(state.tables), -1, 1);
    // A longer or shorter list than before may need its scroll bar, or no longer.
    ComplexList[0]->Align_Columns();
    FrameLabel[2]->SetCaption(CountCaption(state.HelpShortTexts[ResultCountText], outcome.resultCount));
    AutoSize(*FrameLabel[2]);
    HideHelpPopup(WaitPanel);
    UpdateResultButtons();
    EnableHelpPanels(true, -1, 1);
    LayoutHelpView();
}

void Manager::SendQuestion()
{
    if (questionSending)
        return;
    QuestionMailSettings settings;
    if (services.registry)
        settings = ReadQuestionMailSettings(*services.registry);
    else
        settings.mailboxes = DefaultQuestionMailboxes();
    settings.quorvaIndex = state.values.QuorvaIndex;
    platform::mail::MailSender* sender = services.mail;
    if (!sender) {
        if (!systemMail) {
            mailRunner = std::make_unique<platform::mail::ProcessRunner>();
            systemMail = std::make_unique<platform::mail::SystemMailSender>(
                platform::mail::FindMailPrograms(settings.sendmailPath), *mailRunner);
        }
        sender = systemMail.get();
    }
    const QuestionFields fields { TextBoxText(0), TextBoxText(1), TextBoxText(2), TextBoxText(3),
        TextBoxText(4) };
    core::RandomSource& random = services.random ? *services.random : systemRandom;
    // The window stays live while the mail program runs; the form says it is sending
    // and takes no second question until the first is answered.
    questionSending = true;
    sendCaption = Commander[0]->text();
    Commander[0]->setText(SendingCaption);
    Commander[0]->setEnabled(false);
    const QPointer<Manager> window(this);
    help::SendQuestionLater(fields, settings, *sender, random, [window](const QuestionMailOutcome& outcome) {
        if (window)
            window->QuestionSent(outcome);
    });
}

void Manager::QuestionSent(const QuestionMailOutcome& outcome)
{
    questionSending = false;
    Commander[0]->setText(sendCaption);
    Commander[0]->setEnabled(true);
    Dialogs().Inform(this, QuestionMailMessage(outcome, state.HelpShortTexts[MailedText]), HelpWindowTitle);
}

} // namespace help
