// The language application: captions named by the file, then the fixed set-up.
#include "mainwindow/language_apply.h"
#include "mainwindow/dialog_buttons.h"

#include "appearance/module_texts.h"
#include "appearance/picture_loader.h"
#include "mainwindow/manager.h"
#include "platform/netmodule/network_module.h"
#include "platform/webview/web_view.h"

#include <QFile>
#include <array>

namespace mainwindow {

namespace {

using appearance::LanguageFamily;

// Marks a tool entry with no caption; setTools turns it into an empty caption.
constexpr int NoText = -1;

// Status texts 1 and 2 that their owners set from these language texts: a new
// language says them in its own words (connecting, online, offline; idle,
// running, finished).
constexpr std::array<int, 6> OwnersStatusTexts { 38, 39, 40, 206, 207, 208 };
constexpr int FirstPageText = 403; // 403 to 413, in the order of PageTexts
constexpr int WebStoppedText = 560; // said in the web page's place when it was stopped (then 561, 562)
constexpr int GoOnlineText = 700; // how to go online, after the offline note

// Collects the web view's fixed messages. notRead, onlyWebPages, offline and notLoaded take 403,
// 404, 405 and 406, and reasons[kind] takes 406 + kind. With a reasons array of size 5, kinds 1 to
// 3 read 407 to 409, the last slot gets the module notice, and slot 0 keeps whatever PageTexts
// holds by default.
platform::webview::PageTexts WebPageTexts(const appearance::TextTables& texts)
{
    platform::webview::PageTexts page;
    page.notRead = texts.LanguageText(FirstPageText);
    page.onlyWebPages = texts.LanguageText(FirstPageText + 1);
    page.offline = texts.LanguageText(FirstPageText + 2);
    page.goOnline = texts.LanguageText(GoOnlineText);
    page.notLoaded = texts.LanguageText(FirstPageText + 3);
    // Why, from "took too long" to "not loaded here"; a missing module is named as such.
    for (size_t kind = 1; kind + 1 < page.reasons.size(); ++kind)
        page.reasons[kind] = texts.LanguageText(FirstPageText + 3 + int(kind));
    page.reasons.back() = appearance::MissingModuleNotice(
        texts, appearance::NetworkModuleName, platform::netmodule::BackendModulePath());
    page.stopped = texts.LanguageText(WebStoppedText);
    page.rendererEnded = texts.LanguageText(WebStoppedText + 1);
    page.noEngine = texts.LanguageText(WebStoppedText + 2);
    return page;
}

// One toolbar button: its command, its caption, its picture, and whether it starts a new group,
// which ToolProperty receives as 1 or 0.
struct ToolEntry {
    int command;
    int caption; // short text, NoText for a picture-only button
    int picture;
    bool newGroup;
};

// Entry i sets up window.ToolButton[i]. The array's length is counts::ToolButton, so a table with
// a different number of rows does not compile.
constexpr std::array<ToolEntry, counts::ToolButton> MainTools { {
    { 10, 98, 3, false },
    { 11, NoText, 4, false },
    { 14, 99, 5, false },
    { 17, NoText, 7, true },
    { 32, NoText, 15, false },
    { 71, 100, 38, true },
    { 72, 101, 39, false },
    { 73, 102, 40, false },
    { 74, 103, 41, false },
    { 75, 104, 57, false },
    { 83, NoText, 56, true },
    { 80, 105, 42, false },
} };

// Set up in the same way for window.OtherTool, entry i for button i.
constexpr std::array<ToolEntry, counts::OtherTool> SecondTools { {
    { 9, 106, 58, false },
    { 49, NoText, 27, true },
    { 50, 107, 28, false },
    { 52, NoText, 29, false },
    { 53, NoText, 13, true },
    { 23, NoText, 10, false },
    { 20, NoText, 8, true },
    { 21, NoText, 9, false },
} };

// button is an index into ExplorerButton, not the row's position, because 17 is skipped.
struct ExplorerEntry {
    int button;
    int command;
    int picture;
};

// Every explorer button but 17, which the program sets elsewhere; caption short 44 + button.
constexpr int FirstExplorerCaption = 44;
// Caption example: button 18 gets short text 44 + 18 = 62. Two buttons may share a command and
// picture, as 3 and 22 do.
constexpr std::array<ExplorerEntry, 32> ExplorerButtons { {
    { 0, 10, 3 },
    { 1, 11, 4 },
    { 2, 65, 27 },
    { 3, 60, 32 },
    { 4, 54, 31 },
    { 5, 144, 30 },
    { 6, 50, 28 },
    { 7, 52, 29 },
    { 8, 101, 14 },
    { 9, 32, 15 },
    { 10, 110, 16 },
    { 11, 23, 10 },
    { 12, 62, 33 },
    { 13, 17, 7 },
    { 14, 63, 34 },
    { 15, 65, 36 },
    { 16, 64, 35 },
    { 18, 61, 35 },
    { 19, 20, 8 },
    { 20, 21, 9 },
    { 21, 22, 1 },
    { 22, 60, 32 },
    { 23, 49, 27 },
    { 24, 71, 38 },
    { 25, 72, 39 },
    { 26, 73, 40 },
    { 27, 74, 41 },
    { 28, 75, 57 },
    { 29, 80, 2 },
    { 30, 150, 43 },
    { 31, 83, 56 },
    { 32, 85, 44 },
} };

// Icon of each explorer frame by frame index; the frame's caption is the short text of that same
// index.
constexpr std::array<int, counts::ExplorerFrame> ExplorerFrameIcons { 47, 48, 50, 52, 49, 53, 54, 55, 51 };

// panel indexes ControllerBox, and caption is a short text number.
struct PanelEntry {
    int panel;
    int caption;
    int icon; // 0: the program's own icon
};

// Panel 13, the message box, takes its caption from each message.
constexpr std::array<PanelEntry, 21> Panels { {
    { 0, 77, 0 },
    { 1, 78, 44 },
    { 2, 79, 13 },
    { 3, 80, 14 },
    { 4, 81, 15 },
    { 5, 82, 7 },
    { 6, 83, 10 },
    { 7, 84, 0 },
    { 8, 85, 0 },
    { 9, 86, 0 },
    { 10, 87, 32 },
    { 11, 88, 57 },
    { 12, 89, 24 },
    { 14, 90, 27 },
    { 15, 91, 16 },
    { 16, 92, 34 },
    { 17, 93, 18 },
    { 18, 94, 18 },
    { 19, 95, 71 },
    { 20, 110, 71 },
    { 23, 116, 66 },
} };

// A list column: the short text of its header and its width weight relative to the other columns.
struct Column {
    int caption;
    int weight;
};
using Columns = std::vector<Column>;

// ScoreColumns head the result sections' lists; PlatformColumns head the platform lists.
const Columns ScoreColumns { { 15, 3 }, { 16, 2 }, { 17, 2 }, { 18, 2 }, { 19, 2 }, { 20, 3 } };
const Columns PlatformColumns { { 9, 2 }, { 10, 3 }, { 11, 3 }, { 12, 2 }, { 13, 2 }, { 14, 4 } };
// Entry i sets the headers of FrameList i, with one to three columns each.
const std::array<Columns, counts::FrameList> FrameListColumns {
    Columns { { 21, 2 }, { 22, 1 } },
    Columns { { 15, 5 }, { 23, 2 } },
    Columns { { 24, 4 }, { 25, 1 } },
    Columns { { 26, 4 }, { 27, 1 }, { 28, 2 } },
    Columns { { 29, 5 }, { 30, 1 } },
    Columns { { 31, 5 }, { 27, 2 } },
    Columns { { 113, 4 }, { 114, 3 }, { 115, 1 } },
};

// The arguments of WriteBox::WriteProperty for one field: dropDownParent is passed as Latin-1
// text, then locked, bold and password.
struct FieldEntry {
    int field;
    const char* dropDownParent;
    bool locked;
    bool bold;
    bool password;
};

// Only the fields listed here get WriteProperty on each application; other fields keep their
// properties.
constexpr std::array<FieldEntry, 18> Fields { {
    { 0, "fh4", false, false, false },
    { 3, "", false, false, true },
    { 4, "cb4", true, false, false },
    { 5, "", false, true, false },
    { 6, "cb6", false, false, false },
    { 10, "", false, false, true },
    { 11, "cb2", true, false, false },
    { 12, "cb2", true, false, false },
    { 13, "", false, false, true },
    { 14, "sb0", true, false, false },
    { 16, "cb14", true, false, false },
    { 17, "cb14", true, false, false },
    { 18, "cb14", true, false, false },
    { 21, "cb3", true, false, false },
    { 22, "", false, false, false },
    { 23, "", false, false, false },
    { 24, "cb16", true, false, false },
    { 26, "", false, false, true },
} };

// The fields whose entries the language gives, with their entries as (short text, tag).
struct Entry {
    int text;
    const char* tag;
};
// These fields are cleared and refilled by FillDropDowns; a field filled there but missing here
// would lose its choice.
constexpr std::array<int, 6> RefilledFields { 6, 14, 16, 17, 18, 24 };
constexpr std::array<Entry, 2> RecipientEntries { { { 32, "0" }, { 33, "1" } } };
constexpr std::array<Entry, 3> ScanStepEntries { { { 34, "20" }, { 35, "50" }, { 36, "100" } } };
constexpr std::array<Entry, 4> CompressionEntries { { { 37, "9" }, { 38, "7" }, { 39, "4" }, { 40, "1" } } };
constexpr std::array<Entry, 3> ConnectionEntries { { { 41, "0" }, { 42, "1" }, { 43, "2" } } };
// Field 24 offers every count from 1 to this, each as both its text and its tag.
constexpr int MaxUsersPerGraph = 16;

// image indexes FrameImage. A non-zero icon takes precedence over file.
struct DialogPicture {
    int image;
    int icon; // colour icon, or 0
    int file; // "graphic" file number, or 0
};

// Each image is set on every application, from either a colour icon or a numbered graphic file.
constexpr std::array<DialogPicture, 16> DialogPictures { {
    { 0, 16, 0 },
    { 1, 0, 1 },
    { 3, 14, 0 },
    { 4, 0, 4 },
    { 5, 26, 0 },
    { 6, 24, 0 },
    { 7, 0, 5 },
    { 8, 0, 6 },
    { 9, 31, 0 },
    { 10, 0, 7 },
    { 11, 31, 0 },
    { 12, 0, 9 },
    { 13, 31, 0 },
    { 17, 31, 0 },
    { 18, 0, 12 },
    { 19, 16, 0 },
} };

// The test menus' group of each test; a test's picture is 18 + its group.
constexpr std::array<int, counts::Tests> TestGroups { 0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 5, 6, 7, 7,
    7, 8, 8, 8, 8 };
// The picture of a test is this plus its group: test 4 (group 2) gets "20", and test 23 (group 8)
// gets "26".
constexpr int FirstTestPicture = 18;
// The slot in testTexts where test 0's picture number goes; test n uses slot 96 + n.
constexpr int TestPictureSlot = 96;

// Sets the caption only when Element returns a control.
template <typename T> void SetCaptionOf(const std::vector<T*>& array, int index, const QString& caption)
{
    if (T* control = Element(array, index))
        control->SetCaption(caption);
}

// ScoreColumns, for example, gives a six-column spec whose first column has short text 15 in row 0
// and "3" in row 1.
controls::ColumnSpec MakeColumns(const Columns& columns, const appearance::TextTables& texts)
{
    // One column of the table per list column: row 0 its caption, row 1 its width weight.
    controls::ColumnSpec spec(int(columns.size()), 2);
    for (int column = 0; column < int(columns.size()); ++column) {
        spec.Cell(column, 0) = texts.ShortText(columns[size_t(column)].caption);
        spec.Cell(column, 1) = QString::number(columns[size_t(column)].weight);
    }
    return spec;
}

template <size_t N>
void AddEntries(
    controls::WriteBox& box, const std::array<Entry, N>& entries, const appearance::TextTables& texts)
{
    // Each entry is added with its short text as the shown text and its Latin-1 tag as the value.
    for (const Entry& entry : entries)
        box.DDList_Add(texts.ShortText(entry.text), QString::fromLatin1(entry.tag));
}

// What the user had in a field before its entries are given anew.
struct FieldChoice {
    controls::WriteBox* box = nullptr;
    bool filledBefore = false; // false on the first application: the first entry is taken
    int index = 0;
    QString text;
};

// A null box gives a choice with filledBefore false, which RestoreChoice skips.
FieldChoice RememberChoice(controls::WriteBox* box)
{
    FieldChoice choice;
    choice.box = box;
    if (!box)
        return choice;
    const core::TextTable& list = box->DropDownList();
    // True only when the list has been sized and its first cell holds text, that is, when an
    // earlier application filled it.
    choice.filledBefore = list.IsSized() && !list.Cell(0, 0).isEmpty();
    choice.index = box->ListIndex();
    choice.text = box->Text();
    return choice;
}

// A chosen entry stays chosen (in the new language's words); a typed text stays as typed.
void RestoreChoice(const FieldChoice& choice)
{
    if (!choice.box || !choice.filledBefore)
        return;
    // Choosing by index again shows the entry in the new language; an editable box then gets back
    // the text the user had typed.
    choice.box->SwitchToIndex(choice.index);
    if (!choice.box->WrBText.isReadOnly())
        choice.box->SetText(choice.text);
}

void FillDropDowns(Manager& window)
{
    const appearance::TextTables& texts = window.State().texts;
    const core::CoreValues& core = window.State().core;

    // Every choice is taken before any list is cleared and restored only after every list is
    // refilled.
    std::vector<FieldChoice> choices;
    for (const int field : RefilledFields)
        choices.push_back(RememberChoice(Element(window.WriteBox, field)));
    for (const FieldChoice& choice : choices) {
        if (choice.box)
            choice.box->DDList_Clear();
    }

    // Field 6 offers the login name and the machine name, not language texts, and is still
    // refilled so that it follows the same remember-and-restore path.
    if (auto* box = Element(window.WriteBox, 6)) {
        box->DDList_Add(core.loginName, core.loginName);
        box->DDList_Add(core.machineName, core.machineName);
    }
    if (auto* box = Element(window.WriteBox, 14))
        AddEntries(*box, RecipientEntries, texts);
    if (auto* box = Element(window.WriteBox, 16))
        AddEntries(*box, ScanStepEntries, texts);
    if (auto* box = Element(window.WriteBox, 17))
        AddEntries(*box, CompressionEntries, texts);
    if (auto* box = Element(window.WriteBox, 18))
        AddEntries(*box, ConnectionEntries, texts);
    if (auto* box = Element(window.WriteBox, 24)) {
        for (int users = 1; users <= MaxUsersPerGraph; ++users)
            box->DDList_Add(QString::number(users), QString::number(users));
    }

    for (const FieldChoice& choice : choices)
        RestoreChoice(choice);
}

// Goes through every row of DialogPictures and skips an image that Element does not return.
void SetDialogPictures(Manager& window)
{
    const BrontalState& state = window.State();
    for (const DialogPicture& entry : DialogPictures) {
        PlainImage* image = Element(window.FrameImage, entry.image);
        if (!image)
            continue;
        if (entry.icon != 0) {
            image->SetPicture(state.pictures.Picture(appearance::ColourIcons, entry.icon));
            continue;
        }
        // A missing or unreadable file leaves the image empty.
        const QString path = DialogPicturePath(state.core.programFolder, entry.file);
        image->SetPicture(QFile::exists(path) ? appearance::LoadPictureFile(path) : QPixmap());
    }
}

// The result sections' titles and list columns, kept for the sections built later
// and given to those that stand.
void SetResultSectionTexts(Manager& window)
{
    const appearance::TextTables& texts = window.State().texts;
    Manager::ResultSectionTexts& kept = window.resultSectionTexts;
    // Reset on each application to one empty title per test, then filled below.
    kept.titles.assign(size_t(counts::Tests), {});
    for (int test = 0; test < counts::Tests; ++test) {
        // For each test: short text 108, the test's text 2 in lower case, short text 109 and its
        // text 1 in lower case, joined by single spaces.
        const QString second = texts.ShortText(108) + QLatin1Char(' ') + texts.TestText(2, test).toLower()
            + QLatin1Char(' ') + texts.ShortText(109) + QLatin1Char(' ') + texts.TestText(1, test).toLower();
        auto& title = kept.titles[size_t(test)];
        // The picture number is the test's text 4 read as an integer; text that is not a number
        // gives 0.
        title = { texts.TestName(test), second, texts.TestText(4, test).toInt() };
        // Both the stylish label and the score label of a test get the same title.
        for (auto* labels : { &window.StylishLabel, &window.ScoreLabel })
            if (auto* label = Element(*labels, test))
                label->LabelProperty(title.caption, title.altCaption, title.picture);
    }
    // Stored in kept so that sections built later get the same headers as the lists that already
    // exist.
    kept.columns = MakeColumns(ScoreColumns, texts);
    for (auto* list : window.ComplexList) {
        if (list)
            list->Setup_Cols_Headers(kept.columns);
    }
}

} // namespace

// The folder is joined without a separator, so it must end with one: "/opt/b/" and 5 give
// "/opt/b/data/graphic5.dat".
QString DialogPicturePath(const QString& programFolder, int n)
{
    return programFolder + QStringLiteral("data/graphic") + QString::number(n) + QStringLiteral(".dat");
}

// Applies the captions the language file names, by family and index. Families not handled here are
// ignored, and an explorer frame's setting becomes its tag, not its caption.
void ApplyLanguageCaptions(Manager& window, const std::vector<appearance::CaptionSetting>& captions)
{
    for (const appearance::CaptionSetting& setting : captions) {
        switch (setting.family) {
        case LanguageFamily::LightLabel:
            SetCaptionOf(window.LightLabel, setting.index, setting.value);
            break;
        case LanguageFamily::FrameLabel:
            SetCaptionOf(window.FrameLabel, setting.index, setting.value);
            break;
        case LanguageFamily::LinkLabel:
            SetCaptionOf(window.LinkLabel, setting.index, setting.value);
            break;
        case LanguageFamily::MenuButton:
            SetCaptionOf(window.MenuButton, setting.index, setting.value);
            break;
        case LanguageFamily::OptionBox:
            SetCaptionOf(window.OptionBox, setting.index, setting.value);
            break;
        case LanguageFamily::CommandButton:
            SetCaptionOf(window.CommandButton, setting.index, setting.value);
            break;
        case LanguageFamily::ExplorerFrame:
            if (auto* frame = Element(window.ExplorerFrame, setting.index))
                frame->SetTag(setting.value);
            break;
        default:
            break;
        }
    }
}

// Sets up the window for the language now loaded. Every short text is read before EndLanguage,
// which runs last.
void ApplyLanguageToWindow(Manager& window, const LanguageApplyHooks& hooks)
{
    BrontalState& state = window.State();
    appearance::TextTables& texts = state.texts;

    // These three fixed captions are set after ApplyLanguageCaptions, so they replace any caption
    // the file gives these labels.
    SetCaptionOf(window.FrameLabel, 7, texts.ShortText(117));
    SetCaptionOf(window.FrameLabel, 55, texts.ShortText(118));
    SetCaptionOf(window.FrameLabel, 64, texts.ShortText(119));

    for (int frame = 0; frame < counts::ExplorerFrame; ++frame) {
        if (auto* control = Element(window.ExplorerFrame, frame))
            control->FrameProperty(texts.ShortText(frame), ExplorerFrameIcons[size_t(frame)]);
    }

    for (const FieldEntry& entry : Fields) {
        if (auto* box = Element(window.WriteBox, entry.field))
            box->WriteProperty(
                QString::fromLatin1(entry.dropDownParent), entry.locked, entry.bold, entry.password);
    }
    // The drop-downs are refilled after every field has its properties; the drive-list hook, when
    // set, runs afterwards.
    FillDropDowns(window);
    if (hooks.fillDriveLists)
        hooks.fillDriveLists();

    for (const ExplorerEntry& entry : ExplorerButtons) {
        if (auto* button = Element(window.ExplorerButton, entry.button))
            button->ButtonProperty(
                entry.command, texts.ShortText(FirstExplorerCaption + entry.button), entry.picture);
    }
    for (const PanelEntry& entry : Panels) {
        if (auto* panel = Element(window.ControllerBox, entry.panel))
            panel->ControllerProperty(texts.ShortText(entry.caption), entry.icon);
    }

    if (auto* option = Element(window.OptionBox, 14))
        option->Auto_Ret();
    SetCaptionOf(window.FrameButton, 0, texts.ShortText(96));
    SetCaptionOf(window.FrameButton, 1, texts.ShortText(97));

    // Goes up to the shorter of the table and the button array, skipping buttons that are null.
    const auto setTools = [&texts](const std::vector<controls::ToolButton*>& buttons, const auto& table) {
        for (size_t i = 0; i < table.size() && i < buttons.size(); ++i) {
            if (!buttons[i])
                continue;
            const ToolEntry& entry = table[i];
            buttons[i]->ToolProperty(entry.command,
                entry.caption == NoText ? QString() : texts.ShortText(entry.caption), entry.picture, true,
                entry.newGroup ? 1 : 0);
        }
    };
    setTools(window.ToolButton, MainTools);
    setTools(window.OtherTool, SecondTools);

    // Caption buttons get short texts 121 onward as tooltips, one per FormControl.
    for (int i = 0; i < counts::FormControl; ++i) {
        if (auto* control = Element(window.FormControl, i))
            control->setToolTip(texts.ShortText(121 + i));
    }
    // Runs after every tool button has its caption and picture.
    window.LineUpToolbars();

    for (int test = 0; test < counts::Tests; ++test)
        texts.testTexts[size_t(TestPictureSlot + test)]
            = QString::number(FirstTestPicture + TestGroups[size_t(test)]);

    // With a hook, the owner is asked to set status text 0, given an empty text. Without one, text
    // 0 becomes language texts 30 and 257 joined by " - ", and every status label is shown from
    // StatusTexts.
    if (hooks.setStatusText) {
        hooks.setStatusText(0, QString());
    } else {
        state.window.StatusTexts[0]
            = texts.LanguageText(30) + QStringLiteral(" - ") + texts.LanguageText(257);
        for (int i = 0; i < counts::StatusLabel; ++i)
            SetCaptionOf(window.StatusLabel, i, state.window.StatusTexts[size_t(i)]);
    }

    SetResultSectionTexts(window);

    // Kept past the language step, which empties the short texts: the report heads its lines with them.
    window.resultSectionTexts.platformColumns = MakeColumns(PlatformColumns, texts);
    for (auto* list : window.PlatInfoCplxList) {
        if (list)
            list->Setup_Cols_Headers(window.resultSectionTexts.platformColumns);
    }
    // Each frame list gets a fresh spec built from its own row of FrameListColumns.
    for (int i = 0; i < counts::FrameList; ++i) {
        if (auto* list = Element(window.FrameList, i))
            list->Setup_Cols_Headers(MakeColumns(FrameListColumns[size_t(i)], texts));
    }
    if (auto* users = Element(window.FrameList, 1))
        users->SetKeepFocus(true);

    SetDialogPictures(window);
    // The web view is optional; without it, its page texts are not built.
    if (window.WeBrowser)
        window.WeBrowser->SetTexts(WebPageTexts(texts));
    // The main window is its own task-bar entry: its system title is what the task bar shows.
    window.setWindowTitle(TaskBarTitle);
    texts.EndLanguage();
}

appearance::LanguageReadResult LoadAndApplyLanguage(
    Manager& window, appearance::LanguageReader& reader, const LanguageApplyHooks& hooks)
{
    // Before the read, status texts 1 and 2 are matched against the owners' texts in the current
    // language, so that status 1 equal to text 39 records 39. Entry 0 is never matched, and when
    // two numbers share a text, the later one in OwnersStatusTexts wins.
    auto& status = window.State().window.StatusTexts;
    std::array<int, 3> statusNumbers {};
    for (size_t i = 1; i < statusNumbers.size(); ++i)
        for (int n : OwnersStatusTexts)
            if (!status[i].isEmpty() && status[i] == window.State().texts.LanguageText(n))
                statusNumbers[i] = n;
    // Reads the language file into the window's text tables; keptPrevious means nothing was
    // replaced.
    appearance::LanguageReadResult result = reader.ReadLanguage();
    // A refused switch read nothing: the window keeps the texts it shows.
    if (result.keptPrevious)
        return result;
    // Before the window's set-up, which shows the status bar anew.
    for (size_t i = 1; i < statusNumbers.size(); ++i)
        if (statusNumbers[i] != 0)
            status[i] = window.State().texts.LanguageText(statusNumbers[i]);
    // Captions from the file come first; the fixed set-up that follows may replace some of them.
    ApplyLanguageCaptions(window, result.captions);
    ApplyLanguageToWindow(window, hooks);
    // The language file names the button for one state; the dialog may be in the other.
    ShowRunDetailsCaption(window);
    return result;
}

} // namespace mainwindow
