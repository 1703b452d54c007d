// The shipped words where the user reads them: the README numbers the tests as
// the help pages and the program do.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The source tree lies two folders above the fixtures folder that the build passes in.
const QString SourceRoot = QStringLiteral(BRONTAL_FIXTURES_DIR "/../..");

TEST(ShippedWords, TheReadmeNumbersTheTestsAsTheHelpPagesDo)
{
    QFile contents(SourceRoot + "/data/program/data/languages/english/contents.html");
    QFile readme(SourceRoot + "/README.md");
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString help = QString::fromUtf8(contents.readAll());
    // simplified() turns every run of whitespace into one space, so a phrase that the README wraps
    // over two lines still matches.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const auto number = [&help](const char* page) {
        // Matches a link that ends in the page name and is followed by `">Test N:`, and captures
        // N.
        const QRegularExpression entry(QStringLiteral("%1\">Test (\\d+):").arg(QLatin1String(page)));
        // A page the help does not list gives an empty number, so the phrase becomes, say, "sound
        // test ()" and its check fails.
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
