// The host's window under score traffic on real sockets: members on loopback send
// scores of five long cells many times a second while the host's user types chat
// lines. The typed lines reach the members, every score is relayed and lands in
// the score table, and a result list shows the table once it is looked at. The
// window's pauses meanwhile are the session bench's to measure
// (BM_GroupRunThroughWindow), on a machine whose load the bench controls.
#include "manager_world.h"

#include "mainwindow/dialog_buttons.h"
#include "network/session_rig.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace mainwindow {
namespace {

using testing_support::ManagerWorld;

constexpr int ChatField = 5;
constexpr int Senders = 3;
constexpr int ScoresPerSecond = 30;
constexpr int TrafficMs = 4000;
constexpr int TypedEveryMs = 200;
constexpr int CellLength = 128; // code points: the most a result cell may carry

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.serverPort();
}

// The name cell and five cells of emoji (two UTF-16 units each), each score's its own.
QStringList ScoreCells(const QString& name, int serial)
{
    QStringList cells { name };
    for (int cell = 0; cell < 5; ++cell) {
        QString text;
        for (int n = 0; n < CellLength; ++n) {
            const char32_t emoji = char32_t(0x1F300 + ((serial * 7 + cell * 13 + n) & 0x1FF));
            text += QString::fromUcs4(&emoji, 1);
        }
        cells << text;
    }
    return cells;
}

// A member on a plain socket: logs in, and notes the chat lines and scores it is sent.
struct Member {
    Member(quint16 port, int n, const QElapsedTimer& clock)
        : id(network::test::NumberedId(500 + n))
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this, &clock] {
            for (const QString& text : cutter.Append(socket.readAll())) {
                const auto message = network::SplitNetMessage(text);
                if (!message)
                    continue;
                if (message->tag == QLatin1String("urin"))
                    admitted = true;
                else if (message->tag == QLatin1String("syal"))
                    lineArrived.emplace(message->payload, clock.elapsed());
                else if (message->tag.startsWith(QLatin1String("bmu")))
                    scores.push_back(message->tag + message->payload);
            }
        });
        QObject::connect(&socket, &QTcpSocket::connected, &socket,
            [this, n] { socket.write(network::test::MemberLogin(id, QStringLiteral("Member%1").arg(n))); });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    void SendScore(int test, int sender, int serial)
    {
        socket.write(network::EncodeNetMessage(
            QStringLiteral("bmu") + QChar(u'a' + test) + id
            + network::test::ListText(ScoreCells(QStringLiteral("Member%1").arg(sender), serial))));
    }

    QString id;
    QTcpSocket socket;
    network::MessageCutter cutter;
    bool admitted = false;
    std::map<QString, qint64> lineArrived; // chat text -> ms on the test's clock
    QStringList scores; // tag + payload, as relayed
};

struct Case {
    const char* name;
    int page; // the page the host's user looks at meanwhile
};

class SessionScoreTraffic : public ::testing::TestWithParam<Case> { };

TEST_P(SessionScoreTraffic, TheHostsWindowLosesNoScoreAndNoTypedLine)
{
    ManagerWorld host(ManagerWorld::WithSession { true });
    host.state.tables.userTable.Cell(0, 0) = QStringLiteral("Hana");
    host.state.tables.userTable.Cell(1, 0) = QStringLiteral("12345678HA");
    Manager& m = host.M();
    // As many rows a test as a list may keep, in six columns as the language names them.
    host.state.settings.maxScoreLines = QStringLiteral("1000");
    controls::ColumnSpec columns(6, 2);
    for (int column = 0; column < 6; ++column) {
        columns.Cell(column, 0) = QStringLiteral("Column %1").arg(column);
        columns.Cell(column, 1) = QStringLiteral("1");
    }
    m.resultSectionTexts.columns = columns;
    const quint16 port = FreePort();
    m.WriteBox[1]->SetText(QStringLiteral("Test server"));
    m.WriteBox[2]->SetText(QString::number(port));
    m.WriteBox[3]->SetText(QString());
    m.OptionBox[4]->SetValue(false);
    m.OptionBox[5]->SetValue(false);
    m.DialogButton(HostButton);
    ASSERT_TRUE(host.session->Hosting());
    // A session long under way: the lists of the tests the members send are full.
    core::TextTable3D& table = host.state.tables.scoreTable;
    for (int test = 0; test < 3; ++test)
        for (int row = 0; row < table.Rows(); ++row) {
            const QStringList cells = ScoreCells(QStringLiteral("Earlier%1").arg(row % 9), -row);
            for (int field = 0; field < 6; ++field)
                table.Cell(test, field, row) = cells.at(field);
        }

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Member>> members;
    for (int n = 0; n <= Senders; ++n) // the last one only reads
        members.push_back(std::make_unique<Member>(port, n, clock));
    Member& reader = *members.back();
    ASSERT_TRUE(network::test::WaitUntil(
        [&] {
            for (const auto& member : members)
                if (!member->admitted)
                    return false;
            return true;
        },
        10000));
    m.ShowPage(GetParam().page);

    std::map<QString, qint64> typedAt;
    int sent = 0;
    qint64 nextScore = clock.elapsed();
    qint64 nextLine = clock.elapsed();
    const qint64 end = clock.elapsed() + TrafficMs;
    while (clock.elapsed() < end) {
        if (clock.elapsed() >= nextScore) {
            for (int sender = 0; sender < Senders; ++sender)
                members[size_t(sender)]->SendScore(sent % 3, sender, sent);
            ++sent;
            nextScore += 1000 / ScoresPerSecond;
        }
        if (clock.elapsed() >= nextLine) {
            const QString line = QStringLiteral("typed line %1").arg(typedAt.size());
            typedAt.emplace(line, clock.elapsed());
            QTest::keyClicks(&m.WriteBox[ChatField]->WrBText, line);
            m.FrameButton[0]->ClickNow();
            nextLine += TypedEveryMs;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(network::test::WaitUntil([&] { return reader.scores.size() >= qsizetype(sent) * Senders; }, 20000))
        << reader.scores.size() << " of " << sent * Senders << " scores relayed";
    // Every typed line reached the members (how soon is the session bench's to measure).
    (void)network::test::WaitUntil([&] { return reader.lineArrived.size() >= typedAt.size(); }, 20000);
    for (const auto& [line, at] : typedAt)
        EXPECT_TRUE(reader.lineArrived.contains(line)) << line.toStdString();

    // Every score was relayed, and the table holds each test's newest, newest first,
    // as the host relayed them.
    EXPECT_EQ(reader.scores.size(), qsizetype(sent) * Senders);
    for (int test = 0; test < 3; ++test) {
        QStringList relayed;
        for (const QString& score : reader.scores)
            if (score.at(3) == QChar(u'a' + test))
                relayed.prepend(score.mid(4));
        for (int row = 0; row < std::min(table.Rows(), int(relayed.size())); ++row) {
            QStringList cells;
            for (int field = 0; field < 6; ++field)
                cells << table.Cell(test, field, row);
            ASSERT_EQ(network::test::ListText(cells), relayed.at(row)) << "test " << test << " row " << row;
        }
    }

    // Looked at, a list shows the table: its rows in order, the view's cut to the column.
    m.ShowPage(1);
    controls::ComplexList* list = m.ComplexList[0];
    ASSERT_NE(list, nullptr);
    int rows = 0;
    for (int row = 0; row < table.Rows(); ++row)
        rows += table.Cell(0, 0, row).isEmpty() ? 0 : 1;
    ASSERT_TRUE(network::test::WaitUntil([&] {
        const QStringList names = list->CxLColText[0]->Caption().split(QChar(13));
        return names.size() == rows && names.first() == table.Cell(0, 0, 0);
    })) << list->CxLColText[0]->Caption().split(QChar(13)).size() << " lines of " << rows << ": "
        << list->CxLColText[0]->Caption().left(40).toStdString();
    const QString firstCell = list->CxLColText[1]->Caption().section(QChar(13), 0, 0);
    ASSERT_TRUE(firstCell.endsWith(QLatin1String("...")));
    EXPECT_TRUE(table.Cell(0, 1, 0).startsWith(firstCell.chopped(3)));
}

INSTANTIATE_TEST_SUITE_P(Pages, SessionScoreTraffic,
    ::testing::Values(Case { "WhileTheChatShows", 0 }, Case { "WhileTheResultListsShow", 1 }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace mainwindow
