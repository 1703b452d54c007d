// The window's lists at 1024 x 768 show their texts whole where the list has room:
// the run list's statuses beside short test names, and every reason the shipped
// language gives for a test that did not run beside the longest test and group
// names; the shared links' states, and the platform list beside a long comment.
// Measured in the shipped themes' face and in a wider one.
#include "appearance/language_files.h"
#include "core/key_value.h"
#include "mainwindow/manager_world.h"
#include "support/control_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

using testing_support::ColumnSpec;
using testing_support::ManagerWorld;

namespace {

struct ListCase {
    const char* name;
    int frame; // the dialog frame that holds the list; -1 the platform page
    int list; // FrameList number; -1 the platform list
    core::TextTable columns;
    std::vector<std::vector<QString>> rows;
    int mayCut = -1; // a column whose text is longer than any window: cut, and only it
};

// The texts of the shipped English language file.
const appearance::TextTables& English()
{
    static const appearance::TextTables texts = [] {
        appearance::TextTables read;
        QFile file(QStringLiteral(BRONTAL_STAGE_DIR "/share/brontal/data/languages/english/config0.dat"));
        if (file.open(QIODevice::ReadOnly)) {
            std::vector<appearance::CaptionSetting> captions;
            for (const core::KeyValuePair& row : core::ParseKeyValueLines(QString::fromUtf8(file.readAll())))
                appearance::ApplyLanguageRow(row.key, row.value, read, captions);
        }
        return read;
    }();
    return texts;
}

// A test's row in the run list with its status: the test's name and group in English.
std::vector<QString> RunRow(int test, const QString& status)
{
    return { English().TestName(test), status, English().TestText(2, test) };
}

// The status of a test that did not run for this reason, as the run writes it.
QString NotRun(int reason)
{
    constexpr int NotRunStatus = 223;
    return English().LanguageText(NotRunStatus) + QStringLiteral(": ") + English().LanguageText(reason);
}

std::vector<ListCase> Cases()
{
    return {
        // Why a window test (381) or a disk test (463 to 466) did not run, beside the
        // longest test name and the longest group name of the language.
        { "RunListNotRunReasons", 9, 3, ColumnSpec({ { "Test", "4" }, { "Status", "1" }, { "Group", "2" } }),
            { RunRow(19, English().LanguageText(199)), RunRow(13, English().LanguageText(199)),
                RunRow(6, NotRun(381)), RunRow(7, NotRun(463)), RunRow(8, NotRun(464)), RunRow(8, NotRun(465)),
                RunRow(9, NotRun(466)) } },
        { "RunList", 9, 3, ColumnSpec({ { "Test", "4" }, { "Status", "1" }, { "Group", "2" } }),
            { { "Byte Array", "Not run: no disc in the drive", "Memory Speed" },
                { "Small File Read", "Preparing files", "Drive Speed" },
                { "Compressed Transfer", "Running", "Network Speed" } } },
        { "SharedLinks", 2, 2, ColumnSpec({ { "Link", "4" }, { "State", "1" } }),
            { { "http://www.example.com/", "Unreachable" }, { "http://a.example/", "Reachable" } } },
        { "ALongLink", 2, 2, ColumnSpec({ { "Link", "4" }, { "State", "1" } }),
            { { "http://www.example.com/benchmarks/results/2026/december/the-long-page-of-"
                "every-score-this-group-ever-made.html",
                  "Unreachable" },
                { "http://a.example/", "Reachable" } },
            0 },
        { "PlatformList", -1, -1,
            ColumnSpec({ { "User", "2" }, { "Operating System", "3" }, { "Processor", "3" }, { "Speed", "2" },
                { "Memory", "2" }, { "Comment", "4" } }),
            { { "Root", "Linux 6.1", "Example Core 9000", "3600MHz", "24104MB (24104MB)",
                "The machine under the desk in room 4, with the new drive" } } },
        // What a Linux machine says of itself, beside a comment of any length.
        { "PlatformOfThisMachine", -1, -1,
            ColumnSpec({ { "User", "2" }, { "Operating System", "3" }, { "Processor", "3" }, { "Speed", "2" },
                { "Memory", "2" }, { "Comment", "4" } }),
            { { "Root", "Debian GNU/Linux 12 (bookworm)", "AMD EPYC 7B13 64-Core Processor", "2450MHz",
                "24104MB (24104MB)", QStringLiteral("A comment as long as the user likes to make it. ").repeated(4) } },
            5 },
    };
}

class ListTexts : public ::testing::TestWithParam<const char*> { };

TEST_P(ListTexts, AreWholeWhereTheListHasRoom)
{
    for (const ListCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (const auto& row : c.rows)
            for (const QString& cell : row)
                ASSERT_FALSE(cell.isEmpty() || cell.endsWith(QStringLiteral(": "))) << "a text the language lacks";
        // The window as it first opens on a 1024 x 768 desktop.
        const QSize first = mainwindow::FirstWindowSize(QSize(1024, 768));
        ManagerWorld world { first.width(), first.height() };
        mainwindow::Manager& m = world.M();
        world.state.theme.theme_text = QString::fromLatin1(GetParam());
        controls::ComplexList* list;
        if (c.frame >= 0) {
            m.Frames().ShowFrame(c.frame);
            list = m.FrameList[size_t(c.list)];
        } else {
            m.ShowPage(3);
            list = m.PlatInfoCplxList[0];
        }
        list->ResetControl();
        list->Setup_Cols_Headers(c.columns);
        core::TextTable table(int(c.rows.front().size()), int(c.rows.size()));
        for (int r = 0; r < int(c.rows.size()); ++r)
            for (int col = 0; col < int(c.rows[size_t(r)].size()); ++col)
                table.Cell(col, r) = c.rows[size_t(r)][size_t(col)];
        list->Submit_Data_Array(table, -1, table.Columns() - 1);
        ASSERT_TRUE(list->isVisible());
        for (int col = 0; col < table.Columns(); ++col) {
            const platform::forms::Label& text = *list->CxLColText[size_t(col)];
            if (col == c.mayCut)
                continue;
            EXPECT_FALSE(text.Caption().contains(QStringLiteral("..."))) << col << " " << text.Caption().toStdString();
            // The caption is whole and inside the window.
            const platform::forms::Label& head = *list->CxLColHead[size_t(col)];
            EXPECT_LE(head.MeasureText(head.Caption()).width(), head.Width()) << head.Caption().toStdString();
            const double headRight = list->mapTo(&m, QPoint(0, 0)).x() * 15.0 + list->CxLHeader.Left() + head.Left()
                + head.MeasureText(head.Caption()).width();
            EXPECT_LE(headRight, m.width() * 15.0) << head.Caption().toStdString();
            // Every cell fits inside its column as drawn.
            for (const QString& cell : text.Caption().split(QChar(13)))
                EXPECT_LE(text.MeasureText(cell).width(), list->CxLColHotSpot[size_t(col)]->Width())
                    << cell.toStdString();
        }
    }
}

// The window opens at three quarters of a large screen, and at no less than the
// size the lists above are whole at, or the whole of a smaller screen.
TEST(FirstWindow, TakesThreeQuartersOfTheScreenAndNoLessThanTheListsNeed)
{
    EXPECT_EQ(mainwindow::FirstWindowSize(QSize(1920, 1080)), QSize(1440, 810));
    EXPECT_EQ(mainwindow::FirstWindowSize(QSize(1280, 1024)), QSize(1024, 768));
    EXPECT_EQ(mainwindow::FirstWindowSize(QSize(1024, 768)), QSize(1024, 768));
    EXPECT_EQ(mainwindow::FirstWindowSize(QSize(800, 600)), QSize(800, 600));
}

INSTANTIATE_TEST_SUITE_P(Faces, ListTexts, ::testing::Values("Liberation Sans", "DejaVu Sans"),
    [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find(' ')); });

} // namespace
