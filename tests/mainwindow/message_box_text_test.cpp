// The message box of the real main window draws every line of its text: the
// text is wrapped once, the label and the frame are sized to all of its lines,
// in the fonts of both shipped themes and at 96 and 120 dpi. Read from pixels.
#include "mainwindow/manager_world.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

using testing_support::ManagerWorld;

namespace {

struct MessageCase {
    const char* name;
    const char* font; // the heading font of a shipped theme
    double tpp;
    const char* text;
    int minLines = 1;
};

const char* const RaisedText = "This value is too low, so it was raised to the minimum of 50.";
const char* const ReportText
    = "The report could not be saved. Check that the folder exists and that you may write to it.";
const char* const LongText = "The settings could not be saved, so changes to them last only until Brontal "
                             "ends. Check that this file can be written: /home/a-user-with-a-long-name/.config/"
                             "Velmori Software/registry.ini, or that the folder it is in exists at all.";

const MessageCase messageCases[] = {
    { "RaisedLiberation96", "Liberation Sans", 15.0, RaisedText },
    { "RaisedDejaVu96", "DejaVu Sans", 15.0, RaisedText },
    { "RaisedLiberation120", "Liberation Sans", 12.0, RaisedText },
    { "RaisedDejaVu120", "DejaVu Sans", 12.0, RaisedText },
    { "ReportLiberation96", "Liberation Sans", 15.0, ReportText },
    { "ReportDejaVu96", "DejaVu Sans", 15.0, ReportText },
    { "ReportLiberation120", "Liberation Sans", 12.0, ReportText },
    { "ReportDejaVu120", "DejaVu Sans", 12.0, ReportText },
    { "ShortDejaVu120", "DejaVu Sans", 12.0, "Saved." },
    { "LongLiberation96", "Liberation Sans", 15.0, LongText, 3 },
    { "LongDejaVu96", "DejaVu Sans", 15.0, LongText, 3 },
    { "LongLiberation120", "Liberation Sans", 12.0, LongText, 3 },
    { "LongDejaVu120", "DejaVu Sans", 12.0, LongText, 3 },
};

// Pixels of the rectangle drawn in about the text's colour.
int InkIn(const QImage& image, const QRect& area, const QColor& ink)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ink.red()) < 60 && std::abs(c.green() - ink.green()) < 60
                && std::abs(c.blue() - ink.blue()) < 60)
                ++count;
        }
    return count;
}

class MessageBoxText : public ::testing::TestWithParam<MessageCase> { };

TEST_P(MessageBoxText, EveryLineIsDrawnInsideTheLabelAndTheFrame)
{
    const MessageCase& c = GetParam();
    ManagerWorld w(1024, 768, {}, c.tpp);
    w.state.theme.theme_font = QString::fromLatin1(c.font);
    mainwindow::Manager& m = w.M();
    const QString text = QString::fromLatin1(c.text);
    m.Messages().ShowMessage(text, QStringLiteral("Brontal"), 1);
    QApplication::processEvents();

    controls::ControllerBox& frame = *m.ControllerBox[mainwindow::MessageFrame];
    controls::PlainLabel& label = *m.FrameLabel[25];
    ASSERT_TRUE(frame.isVisible());
    EXPECT_EQ(label.Caption(), text);
    const QStringList lines = label.text.Caption().split(QLatin1Char('\r'));
    EXPECT_GE(lines.size(), c.minLines);
    EXPECT_EQ(lines.join(QLatin1Char(' ')).simplified(), text.simplified()); // nothing left out

    // The label holds all the lines, each as wide as it is drawn.
    const QSizeF drawn = label.text.TextSize(); // twips
    EXPECT_GE(label.height() * c.tpp, drawn.height() - 0.5);
    EXPECT_GE(label.width() * c.tpp, drawn.width() - 0.5);
    EXPECT_LE(label.width() * c.tpp, mainwindow::MessageWrapWidth + c.tpp);

    // The frame holds the label, and the OK button under it.
    const QRect inFrame = label.geometry();
    const QWidget& ok = *m.CommandButton[mainwindow::MessageOkButton];
    EXPECT_LE(inFrame.right(), frame.width());
    EXPECT_LE(inFrame.bottom(), ok.y());
    EXPECT_LE(ok.geometry().bottom(), frame.height());

    // Every line's band of the label has ink in it: the last line too.
    const QImage image = frame.grab().toImage();
    const int lineHeight = label.height() / int(lines.size());
    ASSERT_GT(lineHeight, 0);
    for (int line = 0; line < int(lines.size()); ++line) {
        const QRect band(inFrame.left(), inFrame.top() + line * lineHeight, inFrame.width(), lineHeight);
        EXPECT_GT(InkIn(image, band, label.text.ForeColor()), 0) << "line " << line << " is not drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageBoxText, ::testing::ValuesIn(messageCases),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// A short text under a long title: the box is as wide as the title, whose icon
// stands right of it, not over it.
TEST(MessageBoxTitle, AShortTextKeepsItsTitleWholeAndClearOfTheIcon)
{
    for (const double tpp : { 15.0, 12.0 }) {
        ManagerWorld w(1024, 768, {}, tpp);
        mainwindow::Manager& m = w.M();
        m.Messages().ShowMessage(QStringLiteral("Gone."), QStringLiteral("Error 100002 while saving"), 0);
        QApplication::processEvents();
        const controls::ControllerBox& frame = *m.ControllerBox[mainwindow::MessageFrame];
        ASSERT_TRUE(frame.isVisible());
        const double titleRight = frame.ClBCaption1.Left() + frame.ClBCaption1.Width();
        EXPECT_LT(titleRight, frame.ClBImage0.Left()) << tpp;
        EXPECT_LE(frame.ClBImage0.Left() + frame.ClBImage0.Width(), frame.width() * tpp) << tpp;
    }
}

} // namespace
