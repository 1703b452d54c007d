// The message that follows a file dialog accepted with Return stays up: the
// dialog takes the press, and the release that reaches the message's OK button
// afterwards clicks nothing. Driven through the window with the real file dialog,
// for a file opened cut short and for Save As onto a full disk; and a key held
// down over a message clicks nothing by its repeats.
#include "command_world.h"

#include "core/compressed_buffers.h"
#include "core/text_helpers.h"
#include "mainwindow/message_boxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using commandtest::CommandWorld;
using mainwindow::Manager;

namespace {

// The file dialog of the program, answered as a user does: the name typed into
// its field and Return pressed there. The dialog closes on the press; the
// release comes later, wherever the focus then is.
class ReturnInTheDialog : public mainwindow::FileChooser {
public:
    explicit ReturnInTheDialog(QWidget* window)
        : real(window)
    {
    }
    QString Choose(int mode, const QString& title, const QString& filter, const QString& startFolder) override
    {
        auto* typist = new QTimer;
        typist->setInterval(1);
        QObject::connect(typist, &QTimer::timeout, typist, [this, typist] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            typist->stop();
            typist->deleteLater();
            dialog->selectFile(name);
            QWidget* field = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyPress(field, Qt::Key_Return);
        });
        typist->start();
        return real.Choose(mode, title, filter, startFolder);
    }
    QString name;

private:
    mainwindow::QtFileChooser real;
};

class KeyPressOwner : public ::testing::Test {
protected:
    KeyPressOwner()
    {
        QApplication::setActiveWindow(&w.M());
        w.commands = std::make_unique<mainwindow::ProgramCommands>(w.M(), chooser);
        w.M().SetCommandSink(w.commands.get());
        w.State().texts.SetLanguageText(121, QStringLiteral("Brontal results (*.bnt)|*.bnt"));
    }
    bool MessageUp() { return w.M().ControllerBox[mainwindow::MessageFrame]->isVisible(); }
    QString MessageTitle() { return w.M().ControllerBox[mainwindow::MessageFrame]->Caption(); }
    // The key's release, where the window system delivers it: to the control with
    // the focus, the message's OK.
    void Release(Qt::Key key)
    {
        // The window is active again once the dialog has gone, as the window system makes it.
        QApplication::setActiveWindow(&w.M());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, w.M().CommandButton[mainwindow::MessageOkButton]);
        QTest::keyRelease(focus, key);
    }

    CommandWorld w;
    ReturnInTheDialog chooser { &w.M() };
};

// A results file whose text passes what the reader takes: it opens cut short.
void WriteCutFile(const QString& path)
{
    const QChar sep(31);
    const QChar nul(0);
    const QString row = QStringLiteral("5") + nul + "Early" + nul + "5 U" + nul + "100%" + nul + "m" + nul
        + "w" + nul + nul;
    const QString text
        = "verz100" + QString(sep) + "sc00" + row + sep + "zzzz" + QString(3 * 1024 * 1024, QChar('x')) + sep;
    QByteArray bytes;
    core::TextToBytes(text, bytes);
    ASSERT_EQ(core::CompressBuffer(bytes, 9), 0);
    commandtest::WriteBytes(path, bytes);
}

TEST_F(KeyPressOwner, AFileOpenedWithReturnLeavesItsCutNoticeUp)
{
    chooser.name = w.Path(QStringLiteral("cut.bnt"));
    WriteCutFile(chooser.name);
    w.Run(11); // Open
    ASSERT_TRUE(MessageUp());
    ASSERT_EQ(MessageTitle(), QStringLiteral("T305"));
    Release(Qt::Key_Return);
    EXPECT_TRUE(MessageUp()) << "the release of the dialog's Return clicked the notice away";
    // Its OK still answers a Return of its own.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(MessageUp());
}

// A small file system of the test's own, filled to the last byte, in a mount
// namespace of its own (the mount goes with the test program).
class FullDisk {
public:
    FullDisk()
    {
        if (!dir.isValid())
            return;
        // Only in a namespace of its own, so that the machine never sees the mount.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted)
            return;
        QFile filler(dir.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) { }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1) { }
    }
    ~FullDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    QTemporaryDir dir;
    bool mounted = false;
};

TEST_F(KeyPressOwner, SaveAsOntoAFullDiskWithReturnLeavesResultsNotSavedUp)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: it mounts a small file system in a mount namespace of its own (CI runs it as root)";
    FullDisk disk;
    ASSERT_TRUE(disk.mounted) << "a small file system could not be mounted in a mount namespace of the test's own";
    auto& scores = w.State().tables.scoreTable;
    scores.Cell(2, 0, 0) = QStringLiteral("Eve");
    scores.Cell(2, 1, 0) = QStringLiteral("40 U");
    chooser.name = disk.dir.filePath(QStringLiteral("G.bnt"));
    w.Run(15); // Save As
    ASSERT_TRUE(MessageUp());
    ASSERT_EQ(MessageTitle(), QStringLiteral("T300"));
    EXPECT_FALSE(QFile::exists(chooser.name));
    Release(Qt::Key_Return);
    EXPECT_TRUE(MessageUp()) << "the release of the dialog's Return clicked the message away";
}

// Return held down since before the message came: the window system repeats it
// on the message's OK, which takes no click from the repeats nor from the release.
TEST_F(KeyPressOwner, AHeldKeyClicksNothingByItsRepeats)
{
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        w.M().Messages().ShowMessage(QStringLiteral("First"), QStringLiteral("One"), 0);
        QWidget* ok = QApplication::focusWidget();
        ASSERT_EQ(ok, w.M().CommandButton[mainwindow::MessageOkButton]);
        const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral(" ");
        for (int repeat = 0; repeat < 5; ++repeat) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, true);
            QApplication::sendEvent(ok, &release);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, true);
            QApplication::sendEvent(ok, &press);
        }
        Release(key);
        EXPECT_TRUE(MessageUp()) << "a held key clicked the message away";
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_FALSE(MessageUp());
    }
}

} // namespace
