// The shipped English words where the user reads them: the window tests' reason
// is whole in the run list of a 1024 x 768 window, and the README numbers the tests
// as the help pages and the program do.
#include "manager_world.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using testing_support::ManagerWorld;

namespace {

const QString SourceRoot = QStringLiteral(BRONTAL_FIXTURES_DIR "/../..");

TEST(ShippedWords, TheWindowTestsReasonIsWholeInTheRunList)
{
    ManagerWorld world { 1024, 768 };
    mainwindow::Manager& m = world.M();
    world.state.core.programFolder = QStringLiteral(BRONTAL_STAGE_DIR "/share/brontal/");
    world.state.CurrentLanguageName.clear();
    m.LoadAndApplyLanguage();
    const appearance::TextTables& texts = world.state.texts;
    ASSERT_FALSE(texts.LanguageText(381).isEmpty());
    const QString reason = texts.LanguageText(223) + QStringLiteral(": ") + texts.LanguageText(381);
    // The two window tests, as a run lists them when no other window is open.
    core::TextTable rows(3, 2);
    for (int row = 0; row < 2; ++row) {
        const int test = row == 0 ? 4 : 6;
        rows.Cell(0, row) = texts.TestName(test);
        rows.Cell(1, row) = reason;
        rows.Cell(2, row) = texts.TestText(2, test);
    }
    m.Frames().ShowFrame(mainwindow::RunFrame);
    controls::ComplexList& list = *m.FrameList[3];
    list.Submit_Data_Array(rows, -1, 2);
    const platform::forms::Label& status = *list.CxLColText[1];
    for (const QString& cell : status.Caption().split(QChar(13))) {
        EXPECT_EQ(cell, reason);
        EXPECT_LE(status.MeasureText(cell).width(), list.CxLColHotSpot[1]->Width()) << cell.toStdString();
    }
}

TEST(ShippedWords, TheReadmeNumbersTheTestsAsTheHelpPagesDo)
{
    QFile contents(SourceRoot + "/data/program/data/languages/english/contents.html");
    QFile readme(SourceRoot + "/README.md");
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString help = QString::fromUtf8(contents.readAll());
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const auto number = [&help](const char* page) {
        const QRegularExpression entry(QStringLiteral("%1\">Test (\\d+):").arg(QLatin1String(page)));
        return help.contains(entry) ? entry.match(help).captured(1) : QString();
    };
    EXPECT_TRUE(text.contains("web-page test (" + number("test_web_pages.html") + ")"));
    EXPECT_TRUE(text.contains(
        "window tests (" + number("test_window_list.html") + " and " + number("test_window_repaint.html") + ")"));
    EXPECT_TRUE(text.contains(
        "CD-ROM tests (" + number("test_cd_read.html") + ", " + number("test_cd_access.html") + ")"));
    EXPECT_TRUE(text.contains("sound test (" + number("test_wave_audio.html") + ")"));
    EXPECT_TRUE(text.contains("session tests (" + number("test_round_trip.html") + "-"
        + number("test_round_trip_compressed.html") + ")"));
}

} // namespace
