// Cost of one full repaint of the main window at 1920 x 1080 with the daylight
// theme and the English texts, drawn offscreen into a reused image, on each of
// its six pages filled as after an evening's use: fifty score rows for every
// test, a hundred chat lines, a session of eight users; the web page (4) with the
// local start page the start-up opens, and the empty page (5) with the tip of the
// day over it, as a user meets it at start.
#include "appearance/language_files.h"
#include "controls/chatter_box.h"
#include "core/shared_tables.h"
#include "mainwindow/dialog_frames.h"
#include "mainwindow/manager.h"
#include "mainwindow/pages_status.h"
#include "mainwindow/result_views.h"
#include "platform/webview/web_view.h"
#include "widget_paint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTextDocument>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int ScoreRows = 50;
constexpr int ChatLines = 100;
constexpr int Users = 8;

struct FilledWindow {
    FilledWindow()
    {
        const QString stage = QStringLiteral(BRONTAL_STAGE_DIR);
        state.core.pixelTwips = core::ComputePixelTwips(15.0);
        state.core.screenExtent = { (1920 + 8) * 15, 1080 * 15 };
        state.core.programFolder = stage + QStringLiteral("/share/brontal/");
        state.core.systemFolder = stage + QStringLiteral("/share/");
        state.window.WindowTitle = QStringLiteral("Brontal");
        state.CurrentThemeName = QStringLiteral("daylight/");
        const QStringList users { "Alice", "Bob", "Carol", "Dmitri", "Eve", "Frank", "Grace", "Heidi" };
        core::ResetSharedTables(state.tables, core::FullReset);
        state.tables.scoreTable.Reset(24, 6, ScoreRows);
        for (int test = 0; test < 24; ++test) {
            for (int row = 0; row < ScoreRows; ++row) {
                auto cell = [&](int field) -> QString& { return state.tables.scoreTable.Cell(test, field, row); };
                cell(0) = users[(row + test) % Users];
                cell(1) = QString::number(294000 + (row * 3719 + test * 101) % 90000) + " elements/s";
                cell(2) = QString::number(80 + row % 20) + ".00% (normal)";
                cell(3) = QString::number(40 + row % 60) + "% of 16384 MB";
                cell(4) = QString::number(row % 30) + " (" + QString::number(row % 90) + " in all)";
                cell(5) = test >= 7 && test <= 12 ? "/ (root)" : "";
            }
        }
        core::TextTable& hardware = state.tables.hardwareTable;
        for (int user = 0; user < Users; ++user) {
            hardware.Cell(0, user) = users[user];
            hardware.Cell(1, user) = "Debian GNU/Linux 12 (bookworm) 6.1.0-28-amd64";
            hardware.Cell(2, user) = "Processor Model 9" + QString::number(user) + " Eight-Core";
            hardware.Cell(3, user) = QString::number(2400 + user * 200) + " MHz";
            hardware.Cell(4, user) = "16384 MB";
            hardware.Cell(5, user) = "the machine by the window";
            state.tables.userTable.Cell(0, user) = users[user];
        }
        window = std::make_unique<mainwindow::Manager>(state);
        window->ApplyTheme();
        window->LoadAndApplyLanguage();
        window->ShowAboutInfo();
        window->resize(1920, 1080);
        window->show();
        for (int test = 0; test < 24; ++test)
            mainwindow::ShowTestResults(*window, test);
        window->ShowUserLists();
        core::TextTable& chat = state.tables.chatTable;
        for (int line = 0; line < ChatLines; ++line) {
            core::AddRow(chat);
            chat.Cell(0, chat.LastRow()) = users[line % Users];
            chat.Cell(1, chat.LastRow()) = "line " + QString::number(line) + " of the evening's chat, all is well here";
        }
        if (!window->ChatterBox.empty())
            window->ChatterBox[0]->Submit_Data_Array(chat);
        // The start page the start-up opens in the web page; local, so it is there at once.
        if (window->WeBrowser)
            window->WeBrowser->Navigate(
                QUrl::fromLocalFile(window->LanguageFolder() + QStringLiteral("index.html")).toString());
        window->PageSet().ShowTip();
        if (!window->OptionBox.empty())
            window->OptionBox[0]->SetValue(true); // show tips at start, a first run's default
    }

    mainwindow::BrontalState state;
    std::unique_ptr<mainwindow::Manager> window;
};

// Made once for all pages and never destroyed: the application object of the
// shared main goes first, and the window cannot be torn down without it.
FilledWindow& Filled()
{
    static FilledWindow* filled = new FilledWindow;
    return *filled;
}

// Plain text as a reader sees it: the break points that long runs get and the
// spacing between blocks left out.
// The web page's engine, from the staged tree.
const bool engineStaged = [] {
    platform::webview::SetBackendModulePath(
        QStringLiteral(BRONTAL_STAGE_DIR "/lib/brontal/") + QLatin1String(platform::webview::BackendModuleName));
    return true;
}();

QString ReadText(const QString& text)
{
    QString plain = text;
    plain.remove(QChar(0x200B));
    return plain.simplified();
}

// The start page's own text, as it reads when laid out from its file.
QString StartPageText(mainwindow::Manager& manager)
{
    QFile file(manager.LanguageFolder() + QStringLiteral("index.html"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextDocument page;
    page.setHtml(QString::fromUtf8(file.readAll()));
    return ReadText(page.toPlainText());
}

// Why a painted page is not what the page should show, or nothing: a page has
// drawn something when no single colour covers nearly all of it and it has the
// colours of text and pictures; each page looks unlike the others.
std::string WhyNotShown(const QImage& image, int page)
{
    QHash<QRgb, int> colours;
    int samples = 0;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3, ++samples)
            ++colours[image.pixel(x, y)];
    }
    int most = 0;
    for (const int count : colours)
        most = std::max(most, count);
    if (colours.size() < 16 || most > samples * 97 / 100)
        return "the main window drew nothing on page " + std::to_string(page);
    static std::map<int, QImage> pages;
    for (const auto& [other, drawn] : pages) {
        if (other != page && drawn == image)
            return "page " + std::to_string(page) + " shows what page " + std::to_string(other) + " shows";
    }
    pages[page] = image;
    return {};
}

void BM_PaintPage1920x1080(benchmark::State& benchState)
{
    FilledWindow& filled = Filled();
    mainwindow::Manager& manager = *filled.window;
    if (!manager.ThemeFolder().endsWith(QStringLiteral("/daylight/"))) {
        benchState.SkipWithError("the daylight theme is not staged; build the stage first");
        return;
    }
    const int page = int(benchState.range(0));
    manager.ShowPage(page);
    if (page == mainwindow::EmptyPage)
        manager.Frames().ShowFrame(mainwindow::TipFrame);
    else
        manager.Frames().HideFrame(mainwindow::TipFrame);
    if (page == mainwindow::WebPage) {
        // An error page or an empty view is not the page a user meets.
        const QString expected = StartPageText(manager);
        // The engine starts and loads the start page when the web page is first shown.
        QElapsedTimer loading;
        loading.start();
        while (manager.WeBrowser && (manager.WeBrowser->Busy() || manager.WeBrowser->PageText().isEmpty())
            && loading.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The words of the page, whatever lines the engine breaks them into.
        const auto words = [](const QString& text) { return ReadText(text).split(QLatin1Char(' ')).join(QString()); };
        if (expected.isEmpty() || !manager.WeBrowser || words(manager.WeBrowser->PageText()) != words(expected)) {
            benchState.SkipWithError("the web page does not show the start page's own text");
            return;
        }
    }
    manager.Form_Resize_Now();
    manager.Check_Explorer_Frames();
    QApplication::processEvents();

    QImage image(manager.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    PaintInto(manager, image);
    if (const std::string why = WhyNotShown(image, page); !why.empty()) {
        benchState.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : benchState)
        PaintInto(manager, image);
}
BENCHMARK(BM_PaintPage1920x1080)->DenseRange(0, 5)->ArgName("page")->Unit(benchmark::kMillisecond);

} // namespace
