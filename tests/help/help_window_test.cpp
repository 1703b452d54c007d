// Quorva's help window under the offscreen platform: its start on the home page
// with the shared settings and the language, the start switches, the four views,
// a page printed to a PDF file with its words as text, links, Back and Forward, the question link, the lists with a stale selection,
// the index lookup, the question form's clear button, the close button, the theme
// fallback and a theme switch, and the pointer watcher.
#include "core/registry_access.h"
#include "help/help_settings.h"
#include "help/manager.h"
#include "help/question_mail.h"
#include "platform/mail/recording_mail_sender.h"
#include "platform/printing/printing.h"
#include "support/file_size_limit.h"
#include "support/pdf_print_dialog.h"
#include "support/pixel_probe.h"
#include "support/process_usage.h"
#include "support/wheel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QImage>
#include <QPixmap>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using help::Manager;

class FakeDialogs : public help::HelpDialogs {
public:
    bool answer = true;
    int questions = 0;
    int prints = 0;
    int previews = 0;
    QStringList informed;
    bool AskYesNo(QWidget*, const QString&, const QString&) override
    {
        ++questions;
        return answer;
    }
    void Inform(QWidget*, const QString& text, const QString&) override { informed << text; }
    void PrintPage(platform::webview::WebView&) override { ++prints; }
    void PreviewPage(platform::webview::WebView&) override { ++previews; }
};

class FixedRandom : public core::RandomSource {
public:
    double NextUnit() override { return 0.6; }
};

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray PageText(const char* title, const char* body)
{
    return QByteArray("<html><head><!--<o:subject>") + title + "</o:subject>--></head><body>" + body
        + "</body></html>";
}

// Two themes (Aqua sets colours, Blank only a font) and a midnight-like third.
constexpr int32_t AquaPitch = 255; // pure red text
constexpr int32_t AquaShadow = 0x00804020;
constexpr int32_t ZebraPitch = 0x0000FF00;

struct HelpWorld {
    QTemporaryDir dir;
    help::Quorva state;
    std::unique_ptr<core::Registry> registry;
    FakeDialogs dialogs;
    FixedRandom random;
    platform::mail::RecordingMailSender mail;
    QPoint cursor { -500, -500 };
    int ended = 0;
    std::unique_ptr<Manager> window;

    // shippedThemes: the themes come from the staged installation instead of the test's own;
    // beforeLoad runs once everything is in place, just before the window's start;
    // settingsText, when given, is the settings file the help program opens;
    // systemDialogs, when given, stand in place of the fake ones.
    explicit HelpWorld(const QString& theme = QStringLiteral("Aqua/"), int startMode = help::StartOnPages,
        bool shippedThemes = false, const std::function<void(HelpWorld&)>& beforeLoad = {},
        const QByteArray& settingsText = {}, help::HelpDialogs* systemDialogs = nullptr)
    {
        const QString root = dir.path();
        const QString themes = root + QStringLiteral("/share/velmori/engine001/");
        Write(themes + QStringLiteral("aqua/config0.dat"),
            "theme_text=DejaVu Sans\r\ntheme_font=Liberation Sans\r\ntheme_pitch=255\r\ntheme_shadow="
                + QByteArray::number(AquaShadow) + "\r\ntheme_light=16777215\r\n");
        Write(themes + QStringLiteral("blank/config0.dat"), "theme_text=DejaVu Sans\r\n");
        Write(themes + QStringLiteral("zebra/config0.dat"),
            "theme_text=DejaVu Sans\r\ntheme_pitch=" + QByteArray::number(ZebraPitch)
                + "\r\ntheme_shadow=0\r\n");
        const QString pages = root + QStringLiteral("/Help Pages/");
        Write(pages + QStringLiteral("brontal.rlp"),
            "lang1=Sent.\r\nlang2=Empty the fields?\r\nlang3=Pages:\r\nlang6=Found:\r\nlang7=Nothing "
            "found\r\nshort3=Back\r\nshort4=Pages\r\nshort0=Page\r\nshort1=Hits\r\nshort2=Page\r\nshort10=File\r\nfrmlb3=Find a page:\r\n"
            "diflb4=Your e-mail:\r\ncmd1=Clear\r\ncmdbt2=Open page\r\n");
        Write(pages + QStringLiteral("index.html"),
            PageText(
                "Welcome", "<a href=\"Getting Started.html\">start</a> <a href=\"qrv_class.html\">ask</a>"));
        Write(pages + QStringLiteral("Getting Started.html"), PageText("Getting started", "<p>first</p>"));
        Write(pages + QStringLiteral("b.html"), PageText("Benchmarks", "<p>b</p>"));
        Write(pages + QStringLiteral("qrv_class.html"), PageText("Ask", "<p>ask</p>"));

        if (!settingsText.isEmpty())
            Write(root + QStringLiteral("/user.ini"), settingsText);
        registry = std::make_unique<core::Registry>(root + QStringLiteral("/user.ini"));
        core::CreateSettingsKey(*registry, core::SharedSettingsKey);
        core::WriteSetting(*registry, core::SharedSettingsKey, help::CurrentThemeValue, theme);
        core::WriteSetting(*registry, core::SharedSettingsKey, help::SystemDescriptionValue,
            QStringLiteral("Ada</b>Test CPU</b>Linux 6</b>512 MB"));

        auto& values = state.values;
        values.pixelTwips = core::ComputePixelTwips(15.0);
        values.screenExtent = { 1928 * 15, 1088 * 15 };
        values.programFolder = root + QStringLiteral("/share/quorva/");
        values.systemFolder = shippedThemes ? QStringLiteral(BRONTAL_STAGE_DIR "/share/") : root + QStringLiteral("/share/");
        values.languageFile = pages + QStringLiteral("brontal.rlp");
        values.HelpFolder = pages;
        values.StartMode = startMode;

        Manager::Services services;
        services.registry = registry.get();
        services.random = &random;
        services.dialogs = systemDialogs ? systemDialogs : &dialogs;
        services.mail = &mail;
        services.cursor = [this] { return cursor; };
        services.timers = [] { return std::make_unique<platform::forms::ManualTimer>(); };
        services.endProgram = [this] { ++ended; };
        window = std::make_unique<Manager>(state, services);
        window->move(40, 30);
        window->resize(800, 600);
        if (beforeLoad)
            beforeLoad(*this);
        window->Load();
        QApplication::processEvents();
    }

    Manager& W() { return *window; }
    QString Page(const char* name) const { return state.values.HelpFolder + QString::fromUtf8(name); }
    QString Current() const { return window->Navigation().CurrentHelpPage(); }
    controls::ToolButton& Button(int command)
    {
        for (controls::ToolButton* b : window->ToolButton)
            if (b->Command() == command)
                return *b;
        throw std::runtime_error("no such button");
    }
    int SunkenButtons()
    {
        int n = 0;
        for (controls::ToolButton* b : window->ToolButton)
            n += b->Sunken() ? 1 : 0;
        return n;
    }
};

TEST(HelpWindow, StartsOnTheHomePageWithItsSettingsAndLanguage)
{
    HelpWorld world;
    Manager& w = world.W();
    EXPECT_FALSE(world.state.values.StartingUp);
    EXPECT_EQ(world.Current(), world.Page("index.html"));
    EXPECT_EQ(w.WebBrowser->Address().toLocalFile(), world.Page("index.html"));
    EXPECT_EQ(world.state.window.CurrentView, help::PageView);
    EXPECT_FALSE(w.ExplorerHolder->isVisible());
    EXPECT_TRUE(w.SimpleBox[0]->isVisible());
    EXPECT_FALSE(world.Button(help::BackCommand).Enabled());
    EXPECT_FALSE(world.Button(help::ForwardCommand).Enabled());
    EXPECT_TRUE(world.Button(help::PrintCommand).Enabled());
    EXPECT_EQ(world.Button(help::BackCommand).Caption(), QStringLiteral("Back"));
    EXPECT_EQ(world.Button(help::PagesCommand).Caption(), QStringLiteral("Pages"));
    EXPECT_TRUE(world.Button(help::PagesCommand).Sunken());
    EXPECT_EQ(world.SunkenButtons(), 1);
    EXPECT_EQ(w.FrameLabel[3]->Caption(), QStringLiteral("Find a page:"));
    EXPECT_EQ(w.DiffLabel[4]->Caption(), QStringLiteral("Your e-mail:"));
    EXPECT_EQ(w.Commander[1]->text(), QStringLiteral("Clear"));
    EXPECT_EQ(w.CommandButton[2]->Caption(), QStringLiteral("&Open page"));
    EXPECT_EQ(w.TextBoxText(4), QStringLiteral("Ada Test CPU Linux 6 512 MB"));
    EXPECT_EQ(w.FormCaption[0]->Caption(), help::HelpWindowTitle);
    // The first start draws the question mailbox and keeps it.
    EXPECT_EQ(world.state.values.QuorvaIndex, QStringLiteral("3"));
    EXPECT_EQ(core::ReadSetting(*world.registry, core::SharedSettingsKey, help::QuorvaIndexValue),
        QStringLiteral("3"));
    EXPECT_EQ(world.dialogs.informed, QStringList()) << "the number was kept: nothing to tell";
    // The tool buttons touch one another from the first one's left.
    for (int i = 1; i < int(w.ToolButton.size()); ++i) {
        const QWidget* before = w.ToolButton[size_t(i - 1)];
        EXPECT_EQ(w.ToolButton[size_t(i)]->x(), before->x() + (before->isHidden() ? 0 : before->width()))
            << i;
    }
}

// A first start past the file-size limit: the mailbox number cannot be written,
// which ends neither the start nor the window; the number drawn holds for the run
// and the user is told which file could not be written. In a child process of its
// own, as the limit and the signal hold for the whole process.
TEST(HelpWindow, AMailboxNumberThatCannotBeWrittenIsToldAndTheWindowStarts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QByteArray before;
            HelpWorld world(QStringLiteral("Aqua/"), help::StartOnPages, false, [&before](HelpWorld& w) {
                // Any rewrite of a settings file this long passes the limit.
                core::WriteSetting(*w.registry, core::SharedSettingsKey, QStringLiteral("Padding"),
                    QString(8000, QLatin1Char('p')));
                QFile file(w.registry->UserFile());
                before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                testsupport::LimitFileSize(rlim_t(before.size()));
            });
            QFile file(world.registry->UserFile());
            const bool kept = file.open(QIODevice::ReadOnly) && file.readAll() == before;
            const bool told = world.dialogs.informed
                == QStringList { help::SettingsNotWrittenText + QLatin1Char('\n') + world.registry->UserFile() };
            std::exit(kept && told && world.state.values.QuorvaIndex == QStringLiteral("3")
                        && world.W().isVisible() && !world.state.values.StartingUp
                    ? 0
                    : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The settings file Brontal shares, damaged: kept aside before the help program
// writes its mailbox number, and said once, in English, where it was kept.
TEST(HelpWindow, ADamagedSettingsFileIsKeptAsideAndTold)
{
    const QByteArray damaged = "[SOFTWARE\nVelmori%20Software\\QuorvaIndex=2\n\x01\x02 garbage\n";
    HelpWorld world(QStringLiteral("Aqua/"), help::StartOnPages, false, {}, damaged);
    const QString kept = world.registry->UserFile() + QStringLiteral(".damaged");
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    EXPECT_EQ(world.dialogs.informed, QStringList { help::SettingsDamagedKeptText + QLatin1Char('\n') + kept });
    EXPECT_EQ(world.state.values.QuorvaIndex, QStringLiteral("2"));
    core::Registry next(world.registry->UserFile());
    EXPECT_FALSE(next.UserFileDamaged());
}

TEST(HelpWindow, AStoredMailboxNumberIsKept)
{
    HelpWorld first;
    core::WriteSetting(*first.registry, core::SharedSettingsKey, help::QuorvaIndexValue, QStringLiteral("x"));
    EXPECT_EQ(help::LoadQuorvaIndex(*first.registry, first.random), QStringLiteral("x"));
}

struct StartCase {
    const char* name;
    int mode;
    int view;
};

class StartSwitch : public ::testing::TestWithParam<StartCase> { };

TEST_P(StartSwitch, OpensItsView)
{
    HelpWorld world(QStringLiteral("Aqua/"), GetParam().mode);
    EXPECT_EQ(world.state.window.CurrentView, GetParam().view);
    EXPECT_EQ(world.SunkenButtons(), 1);
    EXPECT_TRUE(world.Button(GetParam().view + 3).Sunken());
    EXPECT_EQ(world.Current(), world.Page("index.html"));
}

INSTANTIATE_TEST_SUITE_P(Switches, StartSwitch,
    ::testing::Values(StartCase { "None", help::StartOnPages, help::PageView },
        StartCase { "Question", help::StartOnQuestion, help::QuestionView },
        StartCase { "Index", help::StartOnIndex, help::IndexView },
        StartCase { "Search", help::StartOnSearch, help::SearchView }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpWindow, ViewsShowTheirPanels)
{
    HelpWorld world;
    Manager& w = world.W();
    w.RunHelpCommand(help::IndexCommand);
    EXPECT_TRUE(w.ExplorerHolder->isVisible());
    EXPECT_TRUE(w.SimpleBox[0]->isVisible());
    EXPECT_EQ(w.SimpleBox[0]->x(), w.ExplorerHolder->width());
    EXPECT_EQ(w.SimpleBox[0]->x() + w.SimpleBox[0]->width(), w.width());
    EXPECT_EQ(w.ExplorerHolder->y() + w.ExplorerHolder->height(), w.height());
    EXPECT_TRUE(w.ComplexList[1]->isVisible());
    EXPECT_TRUE(w.WriteBox[1]->isVisible());
    EXPECT_FALSE(w.ComplexList[0]->isVisible());
    EXPECT_FALSE(w.CommandButton[0]->isVisible());

    w.RunHelpCommand(help::SearchCommand);
    EXPECT_TRUE(w.ComplexList[0]->isVisible());
    EXPECT_TRUE(w.CommandButton[1]->isVisible());
    EXPECT_FALSE(w.ComplexList[1]->isVisible());
    EXPECT_FALSE(w.FrameLabel[4]->isVisible());

    w.RunHelpCommand(help::PagesCommand);
    EXPECT_FALSE(w.ExplorerHolder->isVisible());
    EXPECT_EQ(w.SimpleBox[0]->x(), 0);
    EXPECT_EQ(w.SimpleBox[0]->width(), w.width());

    w.RunHelpCommand(help::QuestionCommand);
    EXPECT_TRUE(w.SimpleBox[1]->isVisible());
    EXPECT_FALSE(w.SimpleBox[0]->isVisible());
    EXPECT_FALSE(world.Button(help::PrintCommand).Enabled());
    EXPECT_FALSE(world.Button(help::PreviewCommand).Enabled());
    EXPECT_EQ(world.SunkenButtons(), 1);
    // The clear button sits 16 px from the panel's right and bottom edges.
    EXPECT_EQ(w.Commander[1]->x() + w.Commander[1]->width(), w.SimpleBox[1]->width() - 16);
    EXPECT_EQ(w.Commander[1]->y() + w.Commander[1]->height(), w.SimpleBox[1]->height() - 16);

    w.RunHelpCommand(help::PrintCommand);
    w.RunHelpCommand(help::PreviewCommand);
    EXPECT_EQ(world.dialogs.prints, 1);
    EXPECT_EQ(world.dialogs.previews, 1);
}

TEST(HelpWindow, APagePrintedToAPdfFileKeepsItsWordsAsText)
{
    QTemporaryDir out;
    testsupport::PdfPrintDialog printer(out.filePath(QStringLiteral("page.pdf")));
    help::SystemHelpDialogs system(&printer);
    HelpWorld world(QStringLiteral("Aqua/"), help::StartOnPages, false, {}, {}, &system);
    Manager& w = world.W();
    // The home page comes once the window is on the screen.
    ASSERT_TRUE(QTest::qWaitFor(
        [&w] { return !w.WebBrowser->Busy() && w.WebBrowser->PageText().contains(QStringLiteral("start")); }, 30000));
    w.RunHelpCommand(help::PrintCommand);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { printer.path, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_EQ(words.toStdString(), "start ask");
}

// The preview shows the page's pages drawn at the screen's resolution, not the
// printer's (a page of pictures at 1200 dpi took the preview seconds and a gigabyte).
TEST(HelpWindow, ThePreviewShowsThePagesAtScreenResolution)
{
    help::SystemHelpDialogs system;
    HelpWorld world(QStringLiteral("Aqua/"), help::StartOnPages, false, {}, {}, &system);
    Manager& w = world.W();
    ASSERT_TRUE(QTest::qWaitFor(
        [&w] { return !w.WebBrowser->Busy() && w.WebBrowser->PageText().contains(QStringLiteral("start")); }, 30000));
    int pages = 0;
    int resolution = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        auto* preview = dialog ? dialog->findChild<QPrintPreviewWidget*>() : nullptr;
        if (!preview || preview->pageCount() == 0)
            return;
        pages = preview->pageCount();
        resolution = dialog->printer()->resolution();
        dialog->reject();
    });
    look.start(20);
    w.RunHelpCommand(help::PreviewCommand);
    EXPECT_EQ(pages, 1);
    EXPECT_LE(resolution, 96);
}

TEST(HelpWindow, LinksBackAndForwardMoveThroughTheHistory)
{
    HelpWorld world;
    Manager& w = world.W();
    emit w.WebBrowser->LinkClicked(w.WebBrowser->Address().resolved(QUrl(QStringLiteral("Getting%20Started.html"))));
    EXPECT_EQ(world.Current(), world.Page("Getting Started.html"));
    EXPECT_EQ(w.WebBrowser->Address().toLocalFile(), world.Page("Getting Started.html"));
    EXPECT_TRUE(world.Button(help::BackCommand).Enabled());
    EXPECT_FALSE(world.Button(help::ForwardCommand).Enabled());

    w.RunHelpCommand(help::BackCommand);
    EXPECT_EQ(world.Current(), world.Page("index.html"));
    EXPECT_FALSE(world.Button(help::BackCommand).Enabled());
    EXPECT_TRUE(world.Button(help::ForwardCommand).Enabled());

    w.RunHelpCommand(help::ForwardCommand);
    EXPECT_EQ(world.Current(), world.Page("Getting Started.html"));
    EXPECT_EQ(w.Navigation().HelpHistory().size(), 2);

    // A double-click on the pages button goes home.
    emit world.Button(help::PagesCommand).DoubleClick(help::PagesCommand);
    EXPECT_EQ(world.Current(), world.Page("index.html"));
    EXPECT_EQ(w.Navigation().HelpHistory().size(), 3);
}

TEST(HelpWindow, TheQuestionLinkOpensTheQuestionFormAndStaysOnThePage)
{
    HelpWorld world;
    Manager& w = world.W();
    emit w.WebBrowser->LinkClicked(w.WebBrowser->Address().resolved(QUrl(QStringLiteral("qrv_class.html"))));
    EXPECT_EQ(world.state.window.CurrentView, help::QuestionView);
    EXPECT_EQ(world.Current(), world.Page("index.html"));
    EXPECT_EQ(w.WebBrowser->Address().toLocalFile(), world.Page("index.html"));
    EXPECT_FALSE(world.Button(help::BackCommand).Enabled());
    EXPECT_FALSE(world.Button(help::PrintCommand).Enabled());
}

TEST(HelpWindow, ListsOpenOnlyRowsTheirTableHas)
{
    HelpWorld world;
    Manager& w = world.W();
    w.RunHelpCommand(help::IndexCommand);
    core::TextTable& pages = world.state.tables.PageIndex;
    pages.Reset(3, 3);
    const char* rows[3][2] = { { "Benchmarks", "b.html" }, { "Benchmarks and scores", "b.html" },
        { "Getting started", "Getting Started.html" } };
    for (int r = 0; r < 3; ++r) {
        pages.Cell(0, r) = QString::fromUtf8(rows[r][0]);
        pages.Cell(2, r) = world.Page(rows[r][1]);
    }
    w.ComplexList[1]->Submit_Data_Array(pages, -1, 1);

    // A selection left over from a longer list opens nothing.
    w.ComplexList[1]->SetListIndex(7);
    emit w.CommandButton[2]->Click();
    emit w.ComplexList[1]->DoubleClick(7);
    EXPECT_EQ(world.Current(), world.Page("index.html"));

    w.ComplexList[1]->SetListIndex(2);
    emit w.CommandButton[2]->Click();
    EXPECT_EQ(world.Current(), world.Page("Getting Started.html"));

    // The lookup selects the first title that begins with the text, whatever its case.
    w.WriteBox[1]->SetText(QStringLiteral("  BENCH"));
    EXPECT_EQ(w.ComplexList[1]->ListIndex(), 0);
    w.WriteBox[1]->SetText(QStringLiteral("getting"));
    EXPECT_EQ(w.ComplexList[1]->ListIndex(), 2);
    w.WriteBox[1]->SetText(QStringLiteral("zzz"));
    EXPECT_EQ(w.ComplexList[1]->ListIndex(), 2);
    w.WriteBox[1]->SetText(QString());
    EXPECT_EQ(w.ComplexList[1]->ListIndex(), 0);

    // A double-click on row 1 puts its title in the box; the lookup picks row 0 first.
    w.ComplexList[1]->SetListIndex(1);
    emit w.ComplexList[1]->DoubleClick(1);
    EXPECT_EQ(w.WriteBox[1]->Text(), QStringLiteral("Benchmarks and scores"));
    EXPECT_EQ(w.ComplexList[1]->ListIndex(), 1);
    EXPECT_EQ(world.Current(), world.Page("b.html"));

    // The search results: no result, no open button.
    w.UpdateResultButtons();
    EXPECT_FALSE(w.CommandButton[1]->Enabled());
    w.ComplexList[0]->SetListIndex(0);
    emit w.ComplexList[0]->DoubleClick(0);
    EXPECT_EQ(world.Current(), world.Page("b.html"));
}

TEST(HelpWindow, TheWaitPanelShutsTheWindowButTheCaptionStrip)
{
    HelpWorld world;
    Manager& w = world.W();
    w.EnableHelpPanels(false, 0, 1);
    w.ShowHelpPopup(0);
    EXPECT_TRUE(w.FormHeader[0]->isEnabled());
    EXPECT_FALSE(w.FormHeader[1]->isEnabled());
    EXPECT_FALSE(w.SimpleBox[0]->isEnabled());
    EXPECT_FALSE(w.ExplorerHolder->isEnabled());
    EXPECT_TRUE(w.ControllerBox[0]->isVisible());
    EXPECT_TRUE(w.ControllerBox[0]->isEnabled());
    const QRect popup = w.ControllerBox[0]->geometry();
    const QRect page = w.SimpleBox[0]->geometry();
    EXPECT_LE(std::abs(popup.center().x() - page.center().x()), 1);
    EXPECT_LE(std::abs(popup.center().y() - page.center().y()), 1);
    w.HideHelpPopup(0);
    w.EnableHelpPanels(true, -1, 1);
    EXPECT_FALSE(w.ControllerBox[0]->isVisible());
    EXPECT_TRUE(w.FormHeader[1]->isEnabled());
    EXPECT_TRUE(w.SimpleBox[0]->isEnabled());
}

TEST(HelpWindow, TheIndexAndTheSearchFillTheirLists)
{
    HelpWorld world;
    Manager& w = world.W();
    w.RunHelpCommand(help::IndexCommand);
    const core::TextTable& pages = world.state.tables.PageIndex;
    EXPECT_EQ(help::UsedRows(pages), 4);
    EXPECT_EQ(w.FrameLabel[4]->Caption(), QStringLiteral("Pages: 4"));
    EXPECT_FALSE(w.ControllerBox[0]->isVisible());
    EXPECT_TRUE(w.FormHeader[1]->isEnabled());
    // Its right edge 8 px from the panel's usable width.
    EXPECT_EQ(w.FrameLabel[4]->x() + w.FrameLabel[4]->width(), w.ExplorerHolder->UseableArea() / 15 - 8);

    w.RunHelpCommand(help::SearchCommand);
    EXPECT_EQ(help::UsedRows(pages), 4); // built once
    w.WriteBox[0]->SetText(QStringLiteral("first"));
    emit w.CommandButton[0]->Click();
    EXPECT_EQ(help::UsedRows(world.state.tables.SearchResults), 1);
    EXPECT_EQ(w.FrameLabel[2]->Caption(), QStringLiteral("Found: 1"));
    EXPECT_TRUE(w.CommandButton[1]->Enabled());
    w.ComplexList[0]->SetListIndex(0);
    emit w.CommandButton[1]->Click();
    EXPECT_EQ(world.Current(), world.Page("Getting Started.html"));

    w.WriteBox[0]->SetText(QStringLiteral("nowhere"));
    emit w.WriteBox[0]->KeyPressed(13, 0);
    EXPECT_EQ(w.FrameLabel[2]->Caption(), QStringLiteral("Found: 0"));
    EXPECT_FALSE(w.CommandButton[1]->Enabled());
    EXPECT_EQ(world.state.tables.NoResultRow.Cell(0, 0), QStringLiteral("Nothing found"));
}

// The index reads A to Z by title with the numbers in titles by value, whatever
// order the folder lists its files in, so a title typed in the look-up box finds
// exactly that page before the longer titles it begins.
TEST(HelpWindow, TheIndexIsInTitleOrderAndTypingATitleFindsIt)
{
    HelpWorld world;
    for (const char* title : { "test 21", "Test 3", "test 2", "test 20", "a test", "Zeta", "test 10 disk",
             "test 1 disk", "test 19", "test 1", "test 010", "test 9 of 12", "test 9 of 3" })
        Write(world.Page(title) + QStringLiteral(".html"), PageText(title, "<p>t</p>"));
    Manager& w = world.W();
    w.RunHelpCommand(help::IndexCommand);
    const core::TextTable& pages = world.state.tables.PageIndex;
    QStringList titles;
    for (int r = 0; r < pages.Rows(); ++r)
        titles << pages.Cell(0, r);
    EXPECT_EQ(titles,
        (QStringList { "a test", "ask", "benchmarks", "getting started", "test 1", "test 1 disk", "test 2", "test 3",
            "test 9 of 3", "test 9 of 12", "test 010", "test 10 disk", "test 19", "test 20", "test 21", "welcome",
            "zeta" }));
    // As the list shows it.
    EXPECT_EQ(w.ComplexList[1]->CxLColText[0]->Caption(), titles.join(QChar(13)));

    for (const char* typed : { "test 2", "TEST 21", "test 3", "test" }) {
        SCOPED_TRACE(typed);
        w.WriteBox[1]->SetText(QString::fromUtf8(typed));
        const int row = controls::DisplayRowToTableRow(pages, w.ComplexList[1]->ListIndex());
        ASSERT_GE(row, 0);
        EXPECT_EQ(pages.Cell(0, row), QString::fromUtf8(typed).toLower() == "test" ? "test 1"
                                                                                     : QString::fromUtf8(typed).toLower());
    }
}

// Switching to a view by its tool button leaves the focus there; the view's field
// takes it, so what the user types goes into it and Return searches.
TEST(HelpWindow, EachViewTakesWhatTheUserTypesInItsFirstField)
{
    HelpWorld world;
    Manager& w = world.W();
    QApplication::setActiveWindow(&w);
    world.Button(help::SearchCommand).setFocus();
    w.RunHelpCommand(help::SearchCommand);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("first"));
    EXPECT_EQ(w.WriteBox[0]->Text(), QStringLiteral("first"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(help::UsedRows(world.state.tables.SearchResults), 1);

    w.RunHelpCommand(help::IndexCommand);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ben"));
    EXPECT_EQ(w.WriteBox[1]->Text(), QStringLiteral("Ben"));

    w.RunHelpCommand(help::QuestionCommand);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ada@example.invalid"));
    EXPECT_EQ(w.LineBox[0]->text(), QStringLiteral("ada@example.invalid"));
}

TEST(HelpWindow, SendMailsTheQuestionToThisInstallationsMailbox)
{
    HelpWorld world;
    Manager& w = world.W();
    w.SetTextBoxText(2, QStringLiteral("Disk test"));
    w.SetTextBoxText(3, QStringLiteral("It stops."));
    w.Commander[0]->click();
    ASSERT_EQ(world.mail.sent.size(), 1u);
    const platform::mail::MailMessage& mail = world.mail.sent[0].message;
    EXPECT_EQ(mail.recipient, help::DefaultQuestionMailboxes()[2]);
    EXPECT_TRUE(mail.subject.startsWith(QStringLiteral("(Question ID=")));
    EXPECT_TRUE(mail.subject.endsWith(QStringLiteral(") Disk test")));
    EXPECT_TRUE(mail.noteText.contains(QStringLiteral("It stops.")));
    EXPECT_EQ(world.dialogs.informed, QStringList { QStringLiteral("Sent.") });
    // The fields stay for another question.
    EXPECT_EQ(w.TextBoxText(3), QStringLiteral("It stops."));
}

// The mail program may take its time: the window goes on while it runs, the form
// says it is sending, and a second question waits for the first one's answer.
// A page that points at a device, a pipe and a picture outside the help folder
// opens at once and reads none of them (/dev/zero was read until the program
// aborted; a pipe hung it); a link to a page over the cap is refused with a
// message, and one outside the folder goes nowhere.
TEST(HelpWindow, ThePageViewLoadsOnlyFilesOfTheHelpFolder)
{
    HelpWorld world;
    Manager& w = world.W();
    const QString folder = world.state.values.HelpFolder;
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "pipe.png").constData(), 0600), 0);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder + "red.png", "PNG"));
    ASSERT_TRUE(picture.save(world.dir.path() + "/outside.png", "PNG"));
    Write(world.dir.path() + "/outside.html", PageText("Outside", "<p>out</p>"));
    Write(folder + "huge.html", PageText("Huge", "<p>x</p>"));
    ASSERT_TRUE(QFile(folder + "huge.html").resize(200 * 1024 * 1024)); // sparse: no disk space used
    Write(folder + "hostile.html",
        PageText("Hostile",
            "<img src=\"file:///dev/zero\"><img src=\"pipe.png\"><img src=\"../outside.png\">"
            "<img src=\"red.png\"><a href=\"huge.html\">huge</a> <a href=\"../outside.html\">out</a>"));

    const qint64 before = testsupport::BytesReadSoFar();
    w.OpenHelpPage(true, folder + "hostile.html");
    // The page and all its pictures load, or are refused, without the window waiting.
    ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.WebBrowser->Busy(); }, 30000));
    EXPECT_LT(testsupport::BytesReadSoFar() - before, 1024 * 1024);
    EXPECT_EQ(world.Current(), world.Page("hostile.html"));
    EXPECT_TRUE(w.WebBrowser->PageText().contains(QStringLiteral("huge out"))) << w.WebBrowser->PageText().toStdString();

    emit w.WebBrowser->LinkClicked(w.WebBrowser->Address().resolved(QUrl(QStringLiteral("huge.html"))));
    EXPECT_EQ(world.Current(), world.Page("hostile.html"));
    ASSERT_EQ(world.dialogs.informed.size(), 1);
    EXPECT_TRUE(world.dialogs.informed[0].contains(QStringLiteral("huge.html")));
    emit w.WebBrowser->LinkClicked(w.WebBrowser->Address().resolved(QUrl(QStringLiteral("../outside.html"))));
    EXPECT_EQ(world.Current(), world.Page("hostile.html"));
    EXPECT_EQ(w.WebBrowser->Address().toLocalFile(), world.Page("hostile.html"));
    EXPECT_LT(testsupport::BytesReadSoFar() - before, 1024 * 1024);
}

// Opened from the history, the index or the start, a page past the cap is told
// in a box and in the view, which showed an empty page before.
TEST(HelpWindow, APagePastTheCapOpenedByNameSaysSoInTheView)
{
    HelpWorld world;
    Manager& w = world.W();
    const QString folder = world.state.values.HelpFolder;
    Write(folder + "huge.html", PageText("Huge", "<p>x</p>"));
    ASSERT_TRUE(QFile(folder + "huge.html").resize(help::MaxHelpFileBytes + 1));
    const qint64 before = testsupport::BytesReadSoFar();
    w.OpenHelpPage(true, folder + "huge.html");
    EXPECT_LT(testsupport::BytesReadSoFar() - before, 1024 * 1024);
    ASSERT_EQ(world.dialogs.informed.size(), 1);
    EXPECT_EQ(w.WebBrowser->Notice(), help::PageTooLargeMessage(folder + "huge.html"));
}

TEST(HelpWindow, SendingKeepsTheWindowLiveAndShowsItIsSending)
{
    HelpWorld world;
    world.mail.answerLater = true;
    Manager& w = world.W();
    const QString sendCaption = w.Commander[0]->text();
    w.SetTextBoxText(3, QStringLiteral("It stops."));
    w.Commander[0]->click();
    ASSERT_EQ(world.mail.pending.size(), 1u);
    EXPECT_TRUE(w.QuestionSending());
    EXPECT_FALSE(w.Commander[0]->isEnabled());
    EXPECT_EQ(w.Commander[0]->text(), help::SendingCaption);
    EXPECT_TRUE(world.dialogs.informed.isEmpty());
    // The rest of the window still answers.
    w.SetTextBoxText(2, QStringLiteral("typed meanwhile"));
    w.RunHelpCommand(help::PagesCommand);
    EXPECT_EQ(world.state.window.CurrentView, help::PageView);
    w.RunHelpCommand(help::QuestionCommand);
    w.QuestionPanelCommand(0);
    EXPECT_EQ(world.mail.sent.size(), 1u);

    world.mail.AnswerPending();
    EXPECT_FALSE(w.QuestionSending());
    EXPECT_TRUE(w.Commander[0]->isEnabled());
    EXPECT_EQ(w.Commander[0]->text(), sendCaption);
    EXPECT_EQ(world.dialogs.informed, QStringList { QStringLiteral("Sent.") });
}

TEST(HelpWindow, ABlankSearchTextDisablesTheSearchButton)
{
    HelpWorld world;
    Manager& w = world.W();
    w.WriteBox[0]->SetText(QStringLiteral("disk"));
    EXPECT_TRUE(w.CommandButton[0]->Enabled());
    w.WriteBox[0]->SetText(QStringLiteral("   "));
    EXPECT_FALSE(w.CommandButton[0]->Enabled());
}

TEST(HelpWindow, ClearAsksAndKeepsTheSystemDescription)
{
    HelpWorld world;
    Manager& w = world.W();
    for (int i = 0; i < 4; ++i)
        w.SetTextBoxText(i, QStringLiteral("typed"));
    world.dialogs.answer = false;
    w.Commander[1]->click();
    EXPECT_EQ(w.TextBoxText(0), QStringLiteral("typed"));
    world.dialogs.answer = true;
    w.Commander[1]->click();
    EXPECT_EQ(world.dialogs.questions, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(w.TextBoxText(i).isEmpty()) << i;
    EXPECT_EQ(w.TextBoxText(4), QStringLiteral("Ada Test CPU Linux 6 512 MB"));
}

TEST(HelpWindow, CloseEndsTheProgramAndMaximiseToggles)
{
    HelpWorld world;
    Manager& w = world.W();
    w.HelpWindowCommand(0);
    w.HelpWindowCommand(1);
    EXPECT_EQ(world.ended, 0);
    emit w.FormControl[4]->Click();
    EXPECT_EQ(world.ended, 1);
    EXPECT_FALSE(w.FormControl[0]->isVisible());
    EXPECT_TRUE(w.FormControl[4]->isVisible());
    EXPECT_EQ(w.FormControl[4]->toolTip(), QStringLiteral("Close"));
    // The close button sits 1 px from the right edge.
    EXPECT_EQ(w.FormControl[4]->x() + w.FormControl[4]->width(), w.width() - 1);
}

TEST(HelpWindow, AThemeThatSetsNoColourFallsBackToTheFirstTheme)
{
    HelpWorld world(QStringLiteral("Blank/"));
    EXPECT_EQ(world.state.values.CurrentThemeName, QStringLiteral("Aqua/"));
    EXPECT_EQ(world.state.theme.theme_pitch, AquaPitch);
    EXPECT_EQ(world.W().FrameLabel[3]->text.ForeColor(), QColor(255, 0, 0));
}

TEST(HelpWindow, EachThemeColoursTheWindow)
{
    HelpWorld aqua(QStringLiteral("Aqua/"));
    HelpWorld zebra(QStringLiteral("Zebra/"));
    EXPECT_EQ(aqua.W().FrameLabel[0]->text.ForeColor(), appearance::ThemeColor(AquaPitch));
    EXPECT_EQ(zebra.W().FrameLabel[0]->text.ForeColor(), appearance::ThemeColor(ZebraPitch));
    const QImage a = aqua.W().grab().toImage();
    const QImage z = zebra.W().grab().toImage();
    // The tool bar strip right of its buttons shows the theme's light colour
    // (these test themes have no strip picture).
    const QPoint bare(aqua.W().width() - 5, 35);
    EXPECT_EQ(a.pixelColor(bare), QColor(255, 255, 255));
    EXPECT_EQ(z.pixelColor(bare), QColor(0, 0, 0));
}

TEST(HelpWindow, ThePointerWatcherClearsHighlightsOncePerCrossing)
{
    HelpWorld world;
    Manager& w = world.W();
    const QPoint inside = w.mapToGlobal(QPoint(5, 25)); // over the tool bar
    const QPoint page = w.SimpleBox[0]->mapToGlobal(QPoint(100, 100));
    const QPoint outside = w.mapToGlobal(QPoint(-50, -50));
    controls::ToolButton& back = world.Button(help::PagesCommand);

    world.cursor = inside;
    w.Timer[0]->Fire();
    EXPECT_FALSE(world.state.window.HoverCleared);
    back.SetImHigh(true);
    world.cursor = outside;
    w.Timer[0]->Fire();
    EXPECT_FALSE(back.ImHigh());
    EXPECT_TRUE(world.state.window.HoverCleared);
    // Straight into the page view: nothing more until the pointer rests elsewhere.
    back.SetImHigh(true);
    world.cursor = page;
    w.Timer[0]->Fire();
    EXPECT_TRUE(back.ImHigh());
    world.cursor = inside;
    w.Timer[0]->Fire();
    world.cursor = page;
    w.Timer[0]->Fire();
    EXPECT_FALSE(back.ImHigh());
}

// The selected row of a list as drawn, inside the bar's border.
double SelectedRowContrast(controls::ComplexList& list)
{
    const QRect bar = list.CxLSelector->PixelRect().adjusted(2, 2, -2, -2);
    return testing_support::TextContrastIn(list.grab().toImage(), bar);
}

class ShippedThemeLists : public ::testing::TestWithParam<const char*> { };

TEST_P(ShippedThemeLists, SelectedRowsReadFromTheFirstPaintWithAndWithoutFocus)
{
    HelpWorld world(QString::fromUtf8(GetParam()), help::StartOnPages, true);
    Manager& w = world.W();
    ASSERT_TRUE(w.CurrentThemeFolder().endsWith(QString::fromUtf8(GetParam()))) << w.CurrentThemeFolder().toStdString();
    w.RunHelpCommand(help::SearchCommand);
    w.WriteBox[0]->SetText(QStringLiteral("nowhere"));
    emit w.CommandButton[0]->Click();
    ASSERT_EQ(w.ComplexList[0]->CxLColText[0]->Caption(), QStringLiteral("Nothing found"));
    for (controls::ComplexList* list : w.ComplexList) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->SetListIndex(0);
        ASSERT_TRUE(list->CxLSelector->Visible());
        EXPECT_GE(SelectedRowContrast(*list), 4.5) << "before the list had the focus";
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(list, &in);
        EXPECT_GE(SelectedRowContrast(*list), 4.5) << "with the focus";
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(list, &out);
        EXPECT_GE(SelectedRowContrast(*list), 4.5) << "after the focus left";
    }
}

INSTANTIATE_TEST_SUITE_P(HelpWindow, ShippedThemeLists, ::testing::Values("daylight/", "midnight/"),
    [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).size() - 1); });

// Enough pages with long titles that the lists need their scroll bars.
void WriteManyPages(HelpWorld& world, int count)
{
    for (int n = 0; n < count; ++n) {
        const QByteArray title = "Widget page " + QByteArray::number(100 + n)
            + " with a title far too long for the column of titles";
        Write(world.Page("many") + QString::number(100 + n) + QStringLiteral(".html"),
            PageText(title.constData(), "<p>widget</p>"));
    }
}

// A window with enough pages of long titles that its lists need their scroll bars.
class ManyPages : public ::testing::Test {
protected:
    HelpWorld world;
    Manager& w = world.W();
    void SetUp() override { WriteManyPages(world, 40); }
    controls::ComplexList& OpenIndex()
    {
        w.RunHelpCommand(help::IndexCommand);
        return *w.ComplexList[1];
    }
};

TEST_F(ManyPages, TheFirstSearchCutsItsTitlesToTheColumnBesideTheScrollBar)
{
    w.RunHelpCommand(help::SearchCommand);
    w.WriteBox[0]->SetText(QStringLiteral("widget"));
    emit w.CommandButton[0]->Click();
    controls::ComplexList& results = *w.ComplexList[0];
    ASSERT_FALSE(results.ScrollBar.isHidden());
    const double room = results.CxLColHead[1]->Left() - results.CxLColText[0]->Left();
    const QFont font = world.state.measurer.LabelFont(
        world.state.theme.theme_text, platform::text::LabelPointSize, false);
    const QStringList titles = results.CxLColText[0]->Caption().split(QChar(13));
    ASSERT_EQ(titles.size(), 40);
    for (const QString& title : titles) {
        EXPECT_TRUE(title.endsWith(QStringLiteral("...")));
        EXPECT_LE(world.state.measurer.LabelSize(title, font).width(), room) << title.toStdString();
    }
}

TEST_F(ManyPages, TypingATitleScrollsTheIndexToIt)
{
    controls::ComplexList& index = OpenIndex();
    ASSERT_FALSE(index.ScrollBar.isHidden());
    // The rows in view: between the header and the list's bottom edge.
    auto inView = [&index] {
        const QRect bar = index.CxLSelector->PixelRect();
        const int rowsTop = index.CxLHeader.PixelRect().bottom();
        return bar.top() >= rowsTop && bar.bottom() <= index.height();
    };
    for (const char* typed : { "widget page 13", "widget page 139", "widget page 10", "benchmarks" }) {
        SCOPED_TRACE(typed);
        w.WriteBox[1]->SetText(QString::fromUtf8(typed));
        const int row = controls::DisplayRowToTableRow(world.state.tables.PageIndex, index.ListIndex());
        ASSERT_GE(row, 0);
        EXPECT_TRUE(world.state.tables.PageIndex.Cell(0, row).startsWith(QString::fromUtf8(typed)));
        EXPECT_TRUE(inView());
    }
}

// A lookup that scrolls the index down, and a taller window over an index scrolled
// to its end, leave the top row whole: the rows start at a whole row under the
// header, and the row looked up is in view.
TEST_F(ManyPages, TheIndexKeepsItsTopRowWholeAfterALookupAndAResize)
{
    controls::ComplexList& index = OpenIndex();
    ASSERT_FALSE(index.ScrollBar.isHidden());
    const double firstRowTop = index.CxLColText[0]->Top(); // not scrolled
    const double row = index.RowHeight();
    ASSERT_GT(row, 0);
    // How much of the top row the header hides, in twips.
    auto topRowCut = [&] {
        const double offset = firstRowTop - index.CxLColText[0]->Top();
        return offset - std::floor(offset / row + 1e-9) * row;
    };
    auto selectedInView = [&index] {
        const QRect bar = index.CxLSelector->PixelRect();
        return bar.top() >= index.CxLHeader.PixelRect().bottom() && bar.bottom() <= index.height();
    };
    bool scrolled = false;
    for (const char* typed : { "widget page 125", "widget page 139", "widget page 131", "widget page 10", "benchmarks" }) {
        SCOPED_TRACE(typed);
        w.WriteBox[1]->SetText(QString::fromUtf8(typed));
        scrolled = scrolled || index.CxLColText[0]->Top() < firstRowTop;
        EXPECT_DOUBLE_EQ(topRowCut(), 0.0);
        EXPECT_TRUE(selectedInView());
    }
    EXPECT_TRUE(scrolled);

    // Scrolled to the last row, then the window grows taller.
    index.SetListIndex(index.CxLColText[0]->Caption().count(QChar(13)));
    index.ScrollToSelection();
    ASSERT_DOUBLE_EQ(topRowCut(), 0.0);
    for (int height : { 640, 700, 777 }) {
        SCOPED_TRACE(height);
        w.resize(w.width(), height);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(topRowCut(), 0.0);
        EXPECT_TRUE(selectedInView());
    }
}

// Scrolled with the wheel or the bar's thumb, the index moves by whole rows: its
// top row stands whole under the header, no sliver of the row above it showing.
TEST_F(ManyPages, TheWheelAndTheThumbScrollTheIndexByWholeRows)
{
    controls::ComplexList& index = OpenIndex();
    ASSERT_FALSE(index.ScrollBar.isHidden());
    const double firstRowTop = index.CxLColText[0]->Top(); // not scrolled
    const double row = index.RowHeight();
    ASSERT_GT(row, 0);
    auto offset = [&] { return firstRowTop - index.CxLColText[0]->Top(); };
    auto topRowCut = [&] { return offset() - std::floor(offset() / row + 1e-9) * row; };

    double before = offset();
    for (int notch = 0; notch < 3; ++notch) {
        testing_support::TurnWheelOver(w, index, -testing_support::WheelNotch);
        EXPECT_GT(offset(), before) << notch;
        EXPECT_DOUBLE_EQ(topRowCut(), 0.0) << notch;
        before = offset();
    }
    testing_support::TurnWheelOver(w, index, testing_support::WheelNotch);
    EXPECT_LT(offset(), before);
    EXPECT_DOUBLE_EQ(topRowCut(), 0.0);

    // The thumb dragged down the track a few pixels at a time.
    controls::VScrollButton& bar = index.ScrollBar;
    const QPoint grip = bar.ScbFrame[2]->PixelRect().center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, grip);
    for (int dy = 1; dy <= 40; dy += 3) {
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, dy)), bar.mapToGlobal(QPointF(grip + QPoint(0, dy))),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        EXPECT_DOUBLE_EQ(topRowCut(), 0.0) << dy;
    }
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, grip + QPoint(0, 40));
    EXPECT_GT(offset(), 0.0);
}

TEST_F(ManyPages, TheWheelScrollsTheList)
{
    controls::ComplexList& index = OpenIndex();
    ASSERT_FALSE(index.ScrollBar.isHidden());
    const double top = index.CxLColText[0]->Top();
    testing_support::TurnWheelOver(w, index, -testing_support::WheelNotch);
    EXPECT_LT(index.CxLColText[0]->Top(), top);

}

} // namespace
