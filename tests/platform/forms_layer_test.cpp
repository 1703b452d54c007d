// Forms layer: twips rounding, pixel sizes, primitive painting and raster modes,
// mouse routing with capture, key codes, wheel steps, timers, control arrays and
// the modal wait.
#include "core/pixel_twips.h"
#include "platform/text/paragraph_layout.h"
#include "platform/text/text_measurer.h"
#include "platform/forms/clock.h"
#include "platform/forms/control_array.h"
#include "platform/forms/key_codes.h"
#include "platform/forms/modal_wait.h"
#include "platform/forms/surface.h"
#include "platform/forms/timer.h"
#include "platform/forms/units.h"
#include "platform/forms/wheel_steps.h"
#include "support/qt_printers.h"
#include "support/process_usage.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <QFontInfo>
#include <gtest/gtest.h>
#include <vector>

using namespace platform::forms;

namespace {

struct RoundingCase {
    const char* name;
    double twips;
    double tpp;
    int pixels;
};

class TwipsRounding : public ::testing::TestWithParam<RoundingCase> { };

TEST_P(TwipsRounding, GivesNearestPixel)
{
    EXPECT_EQ(TwipsToPixels(GetParam().twips, GetParam().tpp), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Forms, TwipsRounding,
    ::testing::Values(RoundingCase { "whole", 300, 15, 20 }, RoundingCase { "below_half", 307, 15, 20 },
        RoundingCase { "half_goes_up", 307.5, 15, 21 }, RoundingCase { "one_twip_less_than_pixel", 89, 15, 6 },
        RoundingCase { "beyond_16_bits", 3000 * 15, 15, 3000 }, RoundingCase { "negative", -15, 15, -1 },
        RoundingCase { "large_dpi", 120, 7.5, 16 }),
    [](const auto& info) { return std::string(info.param.name); });

struct PixelTwipsCase {
    const char* name;
    double tpp;
    std::array<int, 8> sizes;
};

class PixelTwipsTable : public ::testing::TestWithParam<PixelTwipsCase> { };

TEST_P(PixelTwipsTable, SizesOfPixels)
{
    const core::PixelTwips px = core::ComputePixelTwips(GetParam().tpp);
    const std::array<int, 8> got { px.px1, px.px2, px.px3, px.px4, px.px5, px.px6, px.px8, px.px16 };
    EXPECT_EQ(got, GetParam().sizes);
}

INSTANTIATE_TEST_SUITE_P(Forms, PixelTwipsTable,
    ::testing::Values(PixelTwipsCase { "dpi96", 15, { 15, 30, 45, 60, 75, 90, 120, 240 } },
        PixelTwipsCase { "dpi192_halves_to_even", 7.5, { 8, 15, 22, 30, 38, 45, 60, 120 } },
        PixelTwipsCase { "dpi120", 12, { 12, 24, 36, 48, 60, 72, 96, 192 } }),
    [](const auto& info) { return std::string(info.param.name); });

// A surface that records what the layer hands it.
class Recorder : public Surface {
public:
    using Surface::Surface;
    QStringList log;

protected:
    static QString NameOf(Primitive* p) { return p ? p->Name() : QStringLiteral("surface"); }
    void OnMouseDown(Primitive* t, const MouseArgs& a) override
    {
        log << QStringLiteral("down:%1:%2:%3,%4").arg(NameOf(t)).arg(a.button).arg(a.x).arg(a.y);
    }
    void OnMouseUp(Primitive* t, const MouseArgs& a) override
    {
        log << QStringLiteral("up:%1:%2:%3,%4").arg(NameOf(t)).arg(a.button).arg(a.x).arg(a.y);
    }
    void OnMouseMove(Primitive* t, const MouseArgs& a) override
    {
        log << QStringLiteral("move:%1:%2").arg(NameOf(t)).arg(a.button);
    }
    void OnClick(Primitive* t) override { log << QStringLiteral("click:%1").arg(NameOf(t)); }
    void OnDblClick(Primitive* t) override { log << QStringLiteral("dbl:%1").arg(NameOf(t)); }
    void OnKeyDown(int code, int shift) override { log << QStringLiteral("keydown:%1:%2").arg(code).arg(shift); }
    void OnKeyUp(int code, int) override { log << QStringLiteral("keyup:%1").arg(code); }
    void OnKeyPress(int code) override { log << QStringLiteral("keypress:%1").arg(code); }
    void OnCaptureLost() override { log << QStringLiteral("capturelost"); }
};

class FormsLayer : public ::testing::Test {
protected:
    platform::text::TextMeasurer measurer { 15.0 };
    Recorder surface { measurer };

    void SetUp() override
    {
        surface.resize(100, 60);
        surface.SetBackColor(QColor(255, 255, 255));
    }
    QColor Pixel(int x, int y) { return surface.grab().toImage().pixelColor(x, y); }
};

TEST_F(FormsLayer, PaintsBackToFrontInListedOrder)
{
    Shape& front = surface.AddShape("front");
    Shape& back = surface.AddShape("back");
    front.Move(0, 0, 300, 300);
    front.SetBorderStyle(BorderStyle::None);
    front.SetFillColor(Qt::red);
    back.Move(0, 0, 600, 600);
    back.SetBorderStyle(BorderStyle::None);
    back.SetFillColor(Qt::blue);
    EXPECT_EQ(Pixel(5, 5), QColor(Qt::red));
    EXPECT_EQ(Pixel(30, 30), QColor(Qt::blue));
    front.SetVisible(false);
    EXPECT_EQ(Pixel(5, 5), QColor(Qt::blue));
}

struct ShapeLookCase {
    const char* name;
    ShapeKind kind;
    BorderStyle border;
    bool filled;
    QPoint probe;
    QColor expected;
};

class ShapeLooks : public FormsLayer, public ::testing::WithParamInterface<ShapeLookCase> { };

TEST_P(ShapeLooks, DrawsBorderAndFillInWholePixels)
{
    Shape& shape = surface.AddShape("shape");
    shape.SetKind(GetParam().kind);
    shape.SetBorderStyle(GetParam().border);
    shape.SetBorderColor(Qt::black);
    if (GetParam().filled)
        shape.SetFillColor(Qt::green);
    shape.Move(150, 150, 40 * 15, 20 * 15); // 10,10 40x20 pixels
    EXPECT_EQ(Pixel(GetParam().probe.x(), GetParam().probe.y()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, ShapeLooks,
    ::testing::Values(
        ShapeLookCase { "solid_top_edge", ShapeKind::Rectangle, BorderStyle::Solid, false, { 20, 10 }, Qt::black },
        ShapeLookCase { "solid_last_column", ShapeKind::Rectangle, BorderStyle::Solid, false, { 49, 20 }, Qt::black },
        ShapeLookCase { "nothing_past_width", ShapeKind::Rectangle, BorderStyle::Solid, false, { 50, 20 }, Qt::white },
        ShapeLookCase { "transparent_inside", ShapeKind::Rectangle, BorderStyle::Solid, false, { 20, 20 }, Qt::white },
        ShapeLookCase { "solid_fill", ShapeKind::Rectangle, BorderStyle::Solid, true, { 20, 20 }, Qt::green },
        ShapeLookCase { "no_border_fills_edge", ShapeKind::Rectangle, BorderStyle::None, true, { 20, 10 }, Qt::green },
        ShapeLookCase { "inside_solid", ShapeKind::Rectangle, BorderStyle::InsideSolid, false, { 10, 20 }, Qt::black },
        ShapeLookCase { "rounded_corner_cut", ShapeKind::RoundedRectangle, BorderStyle::Solid, true, { 10, 10 },
            Qt::white },
        ShapeLookCase { "rounded_square_centred_left_of_square", ShapeKind::RoundedSquare, BorderStyle::Solid, true,
            { 15, 20 }, Qt::white },
        ShapeLookCase { "rounded_square_left_edge", ShapeKind::RoundedSquare, BorderStyle::Solid, true, { 20, 20 },
            Qt::black }),
    [](const auto& info) { return std::string(info.param.name); });

struct SymmetryCase {
    const char* name;
    ShapeKind kind;
    int width; // pixels
    int height;
    bool filled;
};

class RoundedCorners : public FormsLayer, public ::testing::WithParamInterface<SymmetryCase> { };

// Each corner is cut alike, so the drawn shape reads the same mirrored left to
// right and top to bottom, and the fill stays inside the border.
TEST_P(RoundedCorners, AreCutAlikeOnEverySide)
{
    const SymmetryCase& c = GetParam();
    surface.resize(c.width + 20, c.height + 20);
    Shape& shape = surface.AddShape("shape");
    shape.SetKind(c.kind);
    shape.SetBorderColor(Qt::black);
    if (c.filled)
        shape.SetFillColor(Qt::green);
    shape.Move(150, 150, c.width * 15, c.height * 15);
    const QImage image = surface.grab().toImage();
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const QColor here = image.pixelColor(10 + x, 10 + y);
            ASSERT_EQ(here, image.pixelColor(10 + c.width - 1 - x, 10 + y)) << x << "," << y;
            ASSERT_EQ(here, image.pixelColor(10 + x, 10 + c.height - 1 - y)) << x << "," << y;
        }
    // Along the shape's top row, the first pixel drawn is the border, never the fill.
    int top = 0;
    while (top < c.height && image.pixelColor(10 + c.width / 2, 10 + top) == QColor(Qt::white))
        ++top;
    int x = 0;
    while (x < c.width && image.pixelColor(10 + x, 10 + top) == QColor(Qt::white))
        ++x;
    EXPECT_EQ(image.pixelColor(10 + x, 10 + top), QColor(Qt::black));
}

INSTANTIATE_TEST_SUITE_P(Forms, RoundedCorners,
    ::testing::Values(SymmetryCase { "check_box_ring", ShapeKind::RoundedSquare, 14, 14, true },
        SymmetryCase { "inner_ring_in_taller_box", ShapeKind::RoundedSquare, 10, 12, false },
        SymmetryCase { "button_outline", ShapeKind::RoundedRectangle, 99, 24, false },
        SymmetryCase { "button_face", ShapeKind::RoundedRectangle, 100, 25, true },
        SymmetryCase { "tooltip_panel", ShapeKind::RoundedRectangle, 230, 70, true },
        SymmetryCase { "progress_frame", ShapeKind::RoundedRectangle, 300, 19, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormsLayer, DottedBorderAlternatesPixels)
{
    Shape& shape = surface.AddShape("shape");
    shape.SetBorderStyle(BorderStyle::Dotted);
    shape.SetBorderColor(Qt::black);
    shape.Move(150, 150, 600, 300);
    const QImage image = surface.grab().toImage();
    for (int x = 12; x < 40; ++x)
        EXPECT_NE(image.pixelColor(x, 10), image.pixelColor(x + 1, 10)) << x;
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
}

TEST_F(FormsLayer, RasterModesCombineWithBackground)
{
    Shape& top = surface.AddShape("top");
    Shape& under = surface.AddShape("under");
    under.Move(0, 0, 1500, 900);
    under.SetBorderStyle(BorderStyle::None);
    under.SetFillColor(QColor(0xF0, 0x0F, 0xCC));
    top.Move(0, 0, 300, 300);
    top.SetBorderStyle(BorderStyle::None);
    top.SetFillColor(QColor(0x3C, 0xFF, 0x0F));
    top.SetRasterMode(RasterMode::MaskPen);
    EXPECT_EQ(Pixel(5, 5), QColor(0x30, 0x0F, 0x0C));
    top.SetRasterMode(RasterMode::NotXorPen);
    EXPECT_EQ(Pixel(5, 5), QColor(0x33, 0x0F, 0x3C));
}

TEST_F(FormsLayer, LabelDrawsMarkupAsPlainText)
{
    platform::text::TextMeasurer& m = measurer;
    const QFont font = m.LabelFont(QStringLiteral("DejaVu Sans"), 8.25, false);
    EXPECT_GT(m.LabelSize(QStringLiteral("<b>x</b>"), font).width(), m.LabelSize(QStringLiteral("x"), font).width());
    Label& label = surface.AddLabel("label");
    label.SetAutoSize(true);
    label.SetFont(QStringLiteral("DejaVu Sans"));
    label.SetCaption(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(label.Width(), m.LabelSize(QStringLiteral("<b>x</b>"), font).width());
    label.SetCaption(QStringLiteral("one\rtwo"));
    EXPECT_EQ(label.Height(), 2 * m.LineHeight(font));
}

// A label with no font yet, and the start-up window's small font, which is nowhere
// on this system, draw in the program's own face, not in the desktop's default.
TEST_F(FormsLayer, UnnamedAndForeignFontsDrawInTheProgramsFace)
{
    const QString programFamily = QFontInfo(measurer.LabelFont(platform::text::ProgramFamily, 8.25, false)).family();
    for (const char* name : { "", "Small Fonts", "small fonts" })
        EXPECT_EQ(QFontInfo(measurer.LabelFont(QString::fromLatin1(name), 8.25, true)).family(), programFamily) << name;
    EXPECT_EQ(platform::text::InstalledFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    // Arial is drawn in its metric twin, as the system would pick it.
    EXPECT_EQ(QFontInfo(measurer.LabelFont(QStringLiteral("Arial"), 8.25, false)).family(),
        QFontInfo(QFont(QStringLiteral("Arial"))).family());
}

TEST_F(FormsLayer, LongLabelShowsTheSameLinesAsOneHoldingOnlyThoseShown)
{
    // A label of 300 lines scrolled up by 40 lines, inside a frame, draws what a
    // label of the shown lines alone draws: lines out of sight are skipped, not lost.
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1 of the log").arg(i);
    const QFont font = measurer.LabelFont(QStringLiteral("DejaVu Sans"), 8.25, false);
    const int lineTwips = measurer.LineHeight(font);
    auto fill = [&](Surface& target, const QString& text, double top) {
        Frame& frame = target.AddFrame("frame");
        frame.Move(150, 150, 1200, 600);
        Label& label = frame.AddLabel("log");
        label.SetAutoSize(true);
        label.SetFont(QStringLiteral("DejaVu Sans"));
        label.SetCaption(text);
        label.Move(30, top);
        return &label;
    };
    fill(surface, lines.join(QChar(13)), -40.0 * lineTwips);
    Recorder shown(measurer);
    shown.resize(100, 60);
    shown.SetBackColor(QColor(255, 255, 255));
    fill(shown, lines.mid(40, 4).join(QChar(13)), 0);
    EXPECT_EQ(surface.grab().toImage(), shown.grab().toImage());
}

// A label lays out only the lines that show, a line wider than the label only
// as far as it shows, and a line that stays in view (a flooder's long one above
// all) only once, however the caption around it changes; it draws what a label
// holding only what shows draws.
TEST_F(FormsLayer, LabelLaysOutWhatShowsOnceThrough)
{
    QString wide;
    while (wide.size() < 20000)
        wide += QStringLiteral("0123456789");
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1 of the log").arg(i);
    const auto fill = [&](Recorder& target, const QString& first) -> Label& {
        Label& label = target.AddLabel("log");
        label.SetFont(QStringLiteral("DejaVu Sans"));
        label.SetCaption(first + QChar(13) + lines.join(QChar(13)));
        label.Move(0, 0, 300000, 300 * 300);
        return label;
    };
    Label& label = fill(surface, wide);
    const auto laidOut = [&] {
        const qint64 before = platform::text::LaidOutCharacters();
        surface.grab();
        return platform::text::LaidOutCharacters() - before;
    };
    const qint64 shownLines = 60 / QFontMetrics(measurer.LabelFont(QStringLiteral("DejaVu Sans"), 8.25, false)).height() + 1;
    EXPECT_LE(laidOut(), 1000 + shownLines * 20);
    Recorder start(measurer);
    start.resize(100, 60);
    start.SetBackColor(QColor(255, 255, 255));
    fill(start, wide.left(100));
    EXPECT_EQ(surface.grab().toImage(), start.grab().toImage());
    lines.prepend(QStringLiteral("a new line"));
    label.SetCaption(wide + QChar(13) + lines.join(QChar(13)));
    EXPECT_LE(laidOut(), shownLines * 20);
    EXPECT_EQ(laidOut(), 0);
    // Wider, it shows more of the line.
    surface.resize(3000, 60);
    Recorder wider(measurer);
    wider.resize(3000, 60);
    wider.SetBackColor(QColor(255, 255, 255));
    fill(wider, wide.left(1000));
    EXPECT_GT(laidOut(), 0);
    EXPECT_EQ(surface.grab().toImage(), wider.grab().toImage());
}

// Lines leave a drawn label from anywhere, and lines come after, and it draws
// what a label given only the lines left draws. Lines leaving after a short head
// (a chat log's banner) move none of the long text after them.
TEST_F(FormsLayer, LinesLeaveAndComeAsTheCaptionLeftIsDrawn)
{
    const struct {
        int first;
        int count;
    } removals[] = { { 3, 1 }, { 0, 2 }, { 30, 6 }, { 1, 36 } };
    for (const auto& removal : removals) {
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines << QStringLiteral("line %1 of the log").arg(i);
        const auto make = [&](Recorder& target) -> Label& {
            target.resize(160, 700);
            target.SetBackColor(QColor(255, 255, 255));
            Label& label = target.AddLabel("log");
            label.SetFont(QStringLiteral("DejaVu Sans"));
            label.SetCaption(lines.join(QChar(13)));
            label.Move(0, 0, 2400, 10000);
            return label;
        };
        Recorder changed(measurer);
        Label& label = make(changed);
        changed.grab();
        const QChar* last = label.Caption().constData() + label.Caption().size() - 1;
        label.RemoveLines(removal.first, removal.count);
        lines.remove(removal.first, removal.count);
        if (removal.first < 40 - removal.first - removal.count) {
            EXPECT_EQ(label.Caption().constData() + label.Caption().size() - 1, last) << removal.first;
        }
        changed.grab();
        label.AppendLines(QStringLiteral("new one") + QChar(13) + QStringLiteral("new two"));
        lines << QStringLiteral("new one") << QStringLiteral("new two");
        label.RemoveLines(2, 1);
        lines.remove(2, 1);
        EXPECT_EQ(label.Caption(), lines.join(QChar(13))) << removal.first;
        Recorder fresh(measurer);
        make(fresh);
        EXPECT_EQ(changed.grab().toImage(), fresh.grab().toImage()) << removal.first;
    }
}

// Lines are laid out once and kept: a label that was drawn and then changed
// draws what a label given the changed look from the start draws.
struct LabelChange {
    const char* name;
    std::function<void(Label&)> change;
};

class LaidOutLines : public ::testing::TestWithParam<LabelChange> {};

TEST_P(LaidOutLines, FollowWhatChangesAfterTheFirstPaint)
{
    platform::text::TextMeasurer measurer { 15.0 };
    auto make = [&](Surface& target) -> Label& {
        target.resize(160, 60);
        target.SetBackColor(QColor(255, 255, 255));
        Label& label = target.AddLabel("label");
        label.SetFont(QStringLiteral("DejaVu Sans"));
        label.SetCaption(QStringLiteral("first line") + QChar(13) + QStringLiteral("second"));
        label.Move(30, 30, 2000, 700);
        return label;
    };
    Recorder changed(measurer);
    Label& drawn = make(changed);
    changed.grab(); // lays the lines out
    GetParam().change(drawn);
    Recorder fresh(measurer);
    GetParam().change(make(fresh));
    EXPECT_EQ(changed.grab().toImage(), fresh.grab().toImage());
}

INSTANTIATE_TEST_SUITE_P(Forms, LaidOutLines,
    ::testing::Values(
        LabelChange { "Caption", [](Label& l) { l.SetCaption(QStringLiteral("other") + QChar(13) + QStringLiteral("words")); } },
        LabelChange { "ShorterCaption", [](Label& l) { l.SetCaption(QStringLiteral("one")); } },
        LabelChange { "Font", [](Label& l) { l.SetFont(QStringLiteral("Liberation Sans"), true, 12); } },
        LabelChange { "Underline", [](Label& l) { l.SetUnderline(true); } },
        LabelChange { "Centred", [](Label& l) { l.SetAlignment(TextAlign::Center); } },
        LabelChange { "RightAfterNarrowing", [](Label& l) {
            l.SetAlignment(TextAlign::Right);
            l.SetWidth(1200);
        } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelLineBreaks, CrLfCrAndLfEachEndOneLine)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        { "", { "" } },
        { "one", { "one" } },
        { "a\r\nb", { "a", "b" } },
        { "a\rb\nc", { "a", "b", "c" } },
        { "a\n\rb", { "a", "", "b" } },
        { "a\r\r\nb", { "a", "", "b" } },
        { "\r\n", { "", "" } },
        { "end\r", { "end", "" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::text::LabelLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

// A long paragraph wrapped with only its first lines laid out breaks every later
// line where a layout of the whole paragraph breaks it, with its width or a pixel
// more, and lays out about what the first lines and its distinct words hold.
struct ParagraphCase {
    const char* name;
    QString text;
    const char* font;
    bool bold;
    int widthTwips;
};

QString Repeated(const QString& words, int length)
{
    QString text;
    while (text.size() < length)
        text += words;
    text.truncate(length);
    return text;
}

class ParagraphWrap : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(ParagraphWrap, FirstLinesLaidOutTheRestBrokenAlike)
{
    const ParagraphCase& c = GetParam();
    platform::text::TextMeasurer measurer { 15.0 };
    const QFont font = measurer.LabelFont(QString::fromLatin1(c.font), 8.25, c.bold);
    const auto whole = platform::text::WrapParagraph(measurer, c.text, c.widthTwips, font);
    const qint64 before = platform::text::LaidOutCharacters();
    const auto lazy = platform::text::WrapParagraph(measurer, c.text, c.widthTwips, font, 20);
    const qint64 laidOut = platform::text::LaidOutCharacters() - before;
    const QStringList wholeLines = whole.text.split(QChar(13));
    const QStringList lazyLines = lazy.text.split(QChar(13));
    ASSERT_EQ(wholeLines.size(), whole.Lines());
    ASSERT_EQ(lazyLines.size(), lazy.Lines());
    ASSERT_GT(whole.Lines(), 100);
    EXPECT_EQ(lazy.Lines(), whole.Lines());
    for (qsizetype n = 0; n < std::min(whole.Lines(), lazy.Lines()); ++n) {
        // A line's width is never less than the layout's, and a pixel more at most.
        if (lazyLines[n] == wholeLines[n] && lazy.widths[n] >= whole.widths[n] && lazy.widths[n] <= whole.widths[n] + 15)
            continue;
        ADD_FAILURE() << "line " << n << ": \"" << lazyLines[n].toStdString() << "\" " << lazy.widths[n]
                      << " twips, laid out \"" << wholeLines[n].toStdString() << "\" " << whole.widths[n]
                      << " twips, after \"" << wholeLines[n - 1].toStdString() << "\"";
        break;
    }
    EXPECT_LT(laidOut, c.text.size() / 4);
}

INSTANTIATE_TEST_SUITE_P(Forms, ParagraphWrap,
    ::testing::Values(
        ParagraphCase { "Words", Repeated(QStringLiteral("the drive test took longer than last time, maybe "), 20000), "Arial", false, 3000 },
        ParagraphCase { "BoldNarrow", Repeated(QStringLiteral("Memory score 1234 MB/s; Processor (x86-64) run again. "), 20000), "Arial", true, 1500 },
        ParagraphCase { "Hyphens", Repeated(QStringLiteral("well-known long-running drive-to-drive copy-and-compare tests "), 20000), "DejaVu Sans", false, 2200 },
        ParagraphCase { "BlanksAndLongWords", Repeated(QStringLiteral("a   b    Pneumonoultramicroscopicsilicovolcanoconiosis fff jjj ")
            + QStringLiteral("12345678901234567890123456789012345678901234567890 "), 20000), "Arial", false, 1200 },
        ParagraphCase { "Accents", Repeated(QString::fromUtf8("Größe über Straße, façade naïve café, Łódź ŝŷ; "), 20000), "Arial", false, 2600 },
        ParagraphCase { "Punctuation", Repeated(QString::fromUtf8("(see: e.g. http://host.example/a/b?x=1&y=2#top) \"quoted\" 'it's' "
            "1,234.56 $100 50% -7 a/b/c x--y [a]{b}(c) why?!why... \u00bfqu\u00e9? \u00abtext\u00bb co-op/co-ed "
            "3.5-4.0GHz user@host.example ~/dir_x/file-v2.tar.gz \u00b1\u00a7\u00b0 x\u00d7y a\u00f7b; "), 20000), "Arial", false, 1700 },
        ParagraphCase { "Overhangs", Repeated(QStringLiteral("ff f/ fj yf/ fff ,f 'f Vf' jf; "), 20000), "DejaVu Sans", true, 900 }),
    [](const auto& info) { return std::string(info.param.name); });

// A word taken to break nowhere inside has no place inside where the
// line-breaking rules let a line break, standing between blanks: every word of
// up to five of these characters, letters, digits and signs alike.
TEST(ParagraphWrap, WordsTakenNotToBreakInsideDoNot)
{
    const QString characters = QString::fromUtf8("a1\u00e9Z.,:;!?)]'\"-/");
    const auto breaksInside = [](const QString& word) {
        const QString text = QChar(' ') + word + QChar(' ');
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        breaks.setPosition(1);
        for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary())
            if (at > 1 && at < text.size() - 1)
                return true;
        return false;
    };
    qsizetype taken = 0;
    QStringList words { QString() };
    for (int length = 1; length <= 5; ++length) {
        QStringList longer;
        for (const QString& word : std::as_const(words)) {
            for (const QChar c : characters) {
                const QString next = word + c;
                longer << next;
                if (!platform::text::BreaksNowhereInside(next))
                    continue;
                ++taken;
                if (breaksInside(next)) {
                    ADD_FAILURE() << next.toStdString();
                    return;
                }
            }
        }
        words = longer;
    }
    // Most words of letters, digits and closing signs are taken; words with
    // other signs are read.
    EXPECT_GT(taken, 100000);
    for (const char* word : { "word", "Stra\u00dfe,", "1,234.56,", "x)\"!", "3.5GHz." })
        EXPECT_TRUE(platform::text::BreaksNowhereInside(QString::fromUtf8(word))) << word;
    for (const char* word : { "x86-64", "a/b", "(x)", "1a.2", "e.g", "50%" })
        EXPECT_FALSE(platform::text::BreaksNowhereInside(QString::fromUtf8(word))) << word;
}

// Words that never repeat are summed from their letters' advances and their
// pairs' kerning once the font has been found to measure that way, and lines
// break where a layout breaks them; a font that joins letters (DejaVu's "ff")
// is not summed, and its words are measured one by one.
TEST(ParagraphWrap, WordsThatNeverRepeatAreSummedWhereTheFontAddsUp)
{
    platform::text::TextMeasurer measurer { 15.0 };
    const auto neverRepeating = [](int from, bool joined = true) {
        QString text;
        for (int n = from; text.size() < 20000; ++n)
            text += (joined ? QStringLiteral("office%1 staff%2, Affix%3 to %4. ") : QStringLiteral("run%1 test%2, Score%3 to %4. "))
                        .arg(n).arg(n * 7).arg(n % 13).arg(n * 3);
        return text;
    };
    const auto wrap = [&](const char* family, const QString& text) {
        const QFont font = measurer.LabelFont(QString::fromLatin1(family), 8.25, false);
        const qint64 before = platform::text::LaidOutCharacters();
        const auto lazy = platform::text::WrapParagraph(measurer, text, 2500, font, 10);
        const qint64 laidOut = platform::text::LaidOutCharacters() - before;
        const auto whole = platform::text::WrapParagraph(measurer, text, 2500, font);
        EXPECT_EQ(lazy.text, whole.text) << family;
        return laidOut;
    };
    wrap("Arial", neverRepeating(0)); // the font is found to add up
    const QString text = neverRepeating(100000);
    EXPECT_LT(wrap("Arial", text), text.size() / 10);
    // Its words add up until they hold letters it joins.
    wrap("DejaVu Sans", neverRepeating(0, false));
    EXPECT_GT(wrap("DejaVu Sans", text), text.size() / 2);
    EXPECT_GT(wrap("DejaVu Sans", neverRepeating(200000)), text.size() / 2);
}

// Text of other scripts is laid out whole: what it holds can only be wrapped by a layout.
TEST(ParagraphWrap, OtherScriptsAreLaidOutWhole)
{
    platform::text::TextMeasurer measurer { 15.0 };
    const QFont font = measurer.LabelFont(QStringLiteral("DejaVu Sans"), 8.25, false);
    const QString text = Repeated(QString::fromUtf8("Καλημέρα κόσμε, мир тесту, sch\u00f6n \u0301 tab\there "), 8000);
    const auto whole = platform::text::WrapParagraph(measurer, text, 2000, font);
    const auto lazy = platform::text::WrapParagraph(measurer, text, 2000, font, 5);
    ASSERT_GT(whole.Lines(), 50);
    EXPECT_EQ(lazy.text, whole.text);
    EXPECT_EQ(lazy.widths, whole.widths);
}

TEST_F(FormsLayer, UnderlineDrawsBelowTheTextAndMeasuresNothing)
{
    Label& label = surface.AddLabel("label");
    label.SetAutoSize(true);
    label.SetFont(QStringLiteral("DejaVu Sans"));
    label.SetCaption(QStringLiteral("Run tests"));
    const QSizeF size = label.TextSize();
    const QImage plain = surface.grab().toImage();
    label.SetUnderline(true);
    EXPECT_TRUE(label.Underline());
    EXPECT_EQ(label.TextSize(), size);
    EXPECT_NE(surface.grab().toImage(), plain);
    label.SetUnderline(false);
    EXPECT_EQ(surface.grab().toImage(), plain);
    EXPECT_EQ(label.MeasureText(QStringLiteral("Run tests")), size);
}

TEST_F(FormsLayer, HotSpotsAreHitFrontToBackAndShapesNeverTakeTheMouse)
{
    Label& hot = surface.AddLabel("hot");
    Shape& shape = surface.AddShape("shape");
    Label& under = surface.AddLabel("under");
    hot.Move(0, 0, 300, 300);
    shape.Move(300, 0, 300, 300);
    under.Move(0, 0, 900, 900);
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(25, 5));
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(25, 5));
    QTest::mousePress(&surface, Qt::RightButton, Qt::ShiftModifier, QPoint(80, 50));
    QTest::mouseRelease(&surface, Qt::RightButton, Qt::ShiftModifier, QPoint(80, 50));
    EXPECT_EQ(surface.log,
        QStringList({ "down:hot:1:75,75", "up:hot:1:75,75", "click:hot", "down:under:1:375,75", "up:under:1:375,75",
            "click:under", "down:surface:2:1200,750", "up:surface:2:1200,750" }));
}

TEST_F(FormsLayer, PressCapturesMovesAndReleaseAndClicksOnlyOverThePressedPrimitive)
{
    Label& a = surface.AddLabel("a");
    Label& b = surface.AddLabel("b");
    a.Move(0, 0, 300, 300);
    b.Move(600, 0, 300, 300);
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 5), surface.mapToGlobal(QPointF(45, 5)), Qt::NoButton,
        Qt::LeftButton, {});
    QApplication::sendEvent(&surface, &move);
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(45, 5));
    EXPECT_EQ(surface.log, QStringList({ "down:a:1:75,75", "move:a:1", "up:a:1:675,75" }));
}

TEST_F(FormsLayer, DoubleClickReplacesTheSecondPressAndItsClick)
{
    Label& a = surface.AddLabel("a");
    a.Move(0, 0, 300, 300);
    testing_support::DoubleClick(&surface, QPoint(5, 5));
    EXPECT_EQ(surface.log,
        QStringList({ "down:a:1:75,75", "up:a:1:75,75", "click:a", "dbl:a", "up:a:1:75,75" }));
}

TEST_F(FormsLayer, FocusLossEndsAPressWithoutItsRelease)
{
    surface.setFocusPolicy(Qt::StrongFocus);
    surface.show();
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(5, 5));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&surface, &out);
    EXPECT_EQ(surface.log.last(), QStringLiteral("capturelost"));
    EXPECT_FALSE(surface.MouseHeld());
}

// Which objects Qt has asked for an accessible interface (none is given here,
// so Qt's own factories answer as before).
std::vector<QObject*> accessibleQueries;
QAccessibleInterface* RecordQuery(const QString&, QObject* object)
{
    accessibleQueries.push_back(object);
    return nullptr;
}

TEST_F(FormsLayer, EnabledChangesBuildNoAccessibleInterfaceWhileNoToolListens)
{
    ASSERT_FALSE(QAccessible::isActive());
    Shape& fill = surface.AddShape("fill");
    fill.Move(0, 0, 600, 600);
    fill.SetBorderStyle(BorderStyle::None);
    fill.SetFillColor(Qt::red);
    // Like a dialog frame that was never shown: showing would ask for it.
    QAccessible::installFactory(RecordQuery);
    surface.setEnabled(false);
    surface.setEnabled(true);
    QAccessible::removeFactory(RecordQuery);
    EXPECT_EQ(std::count(accessibleQueries.begin(), accessibleQueries.end(), &surface), 0);
    // A control still repaints when it is enabled or disabled.
    EXPECT_EQ(Pixel(5, 5), QColor(Qt::red));
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    QStringList expected;
};

class KeyCodes : public FormsLayer, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(KeyCodes, CarryWindowsCodesAndCharacters)
{
    QKeyEvent press(QEvent::KeyPress, GetParam().key, GetParam().modifiers, GetParam().text);
    QKeyEvent release(QEvent::KeyRelease, GetParam().key, GetParam().modifiers, GetParam().text);
    QApplication::sendEvent(&surface, &press);
    QApplication::sendEvent(&surface, &release);
    EXPECT_EQ(surface.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, KeyCodes,
    ::testing::Values(KeyCase { "enter", Qt::Key_Return, {}, "\r", { "keydown:13:0", "keypress:13", "keyup:13" } },
        KeyCase { "space", Qt::Key_Space, {}, " ", { "keydown:32:0", "keypress:32", "keyup:32" } },
        KeyCase { "up_arrow", Qt::Key_Up, {}, "", { "keydown:38:0", "keyup:38" } },
        KeyCase { "down_arrow", Qt::Key_Down, {}, "", { "keydown:40:0", "keyup:40" } },
        KeyCase { "shifted_letter", Qt::Key_A, Qt::ShiftModifier, "A", { "keydown:65:1", "keypress:65", "keyup:65" } },
        KeyCase { "ctrl_letter", Qt::Key_C, Qt::ControlModifier, "\x03", { "keydown:67:2", "keypress:3", "keyup:67" } },
        KeyCase { "f1", Qt::Key_F1, {}, "", { "keydown:112:0", "keyup:112" } }),
    [](const auto& info) { return std::string(info.param.name); });

struct WheelCase {
    const char* name;
    std::vector<int> turns; // eighths of a degree
    int lines; // per notch
    std::vector<int> steps;
};

class WheelStepsTable : public ::testing::TestWithParam<WheelCase> { };

TEST_P(WheelStepsTable, CountWholeStepsAndKeepTheRest)
{
    WheelSteps wheel;
    std::vector<int> steps;
    for (int turn : GetParam().turns)
        steps.push_back(wheel.Take(turn, GetParam().lines));
    EXPECT_EQ(steps, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Forms, WheelStepsTable,
    ::testing::Values(WheelCase { "notch_up_is_three_lines", { 120 }, 3, { 3 } },
        WheelCase { "notch_down", { -120, -240 }, 3, { -3, -6 } },
        WheelCase { "one_line_per_notch", { 120 }, 1, { 1 } },
        WheelCase { "fine_turns_add_up", { 15, 15, 15, 15, 15, 15 }, 3, { 0, 0, 1, 0, 0, 1 } },
        WheelCase { "turning_back_drops_what_was_left", { 30, -30, -30 }, 3, { 0, 0, -1 } },
        WheelCase { "horizontal_or_none", { 0 }, 3, { 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormsTimer, IntervalZeroMeansStoppedAndTicksOnlyWhileRunning)
{
    ManualTimer timer;
    QSignalSpy ticks(&timer, &Timer::Tick);
    timer.Fire();
    EXPECT_EQ(ticks.count(), 0);
    timer.SetInterval(10);
    EXPECT_TRUE(timer.Running());
    timer.Fire();
    timer.Fire();
    EXPECT_EQ(ticks.count(), 2);
    timer.SetInterval(0);
    timer.Fire();
    EXPECT_EQ(ticks.count(), 2);
    EXPECT_FALSE(timer.Running());
}

TEST(FormsTimer, RealTimerWithIntervalZeroNeverFires)
{
    Timer timer;
    QSignalSpy ticks(&timer, &Timer::Tick);
    timer.SetInterval(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks.count(), 0);
}

class Element : public QObject {
    Q_OBJECT
public:
signals:
    void Clicked(int button, QString what);
};

TEST(FormsControlArray, EveryElementReachesOneHandlerWithItsIndexFirst)
{
    ControlArray<Element> array;
    for (int i = 0; i < 3; ++i)
        array.Add(std::make_unique<Element>());
    QStringList seen;
    array.Connect(&Element::Clicked, [&seen](int index, int button, const QString& what) {
        seen << QStringLiteral("%1:%2:%3").arg(index).arg(button).arg(what);
    });
    emit array[2].Clicked(1, "x");
    emit array[0].Clicked(2, "y");
    EXPECT_EQ(seen, QStringList({ "2:1:x", "0:2:y" }));
    EXPECT_FALSE(array.Has(3));
}

TEST(FormsModalWait, YieldsUntilAnsweredAndRefusesANestedWait)
{
    ModalWait wait;
    bool answered = false;
    ModalWait::Outcome nested = ModalWait::Outcome::Answered;
    QTimer::singleShot(0, [&] {
        nested = wait.Run([] { return false; });
        answered = true;
    });
    EXPECT_EQ(wait.Run([&] { return answered; }, 5000), ModalWait::Outcome::Answered);
    EXPECT_EQ(nested, ModalWait::Outcome::Refused);
    EXPECT_FALSE(wait.Busy());
}

TEST(FormsModalWait, EndsOnCancelAndOnTimeOut)
{
    ModalWait wait;
    QTimer::singleShot(0, [&] { wait.Cancel(); });
    EXPECT_EQ(wait.Run([] { return false; }, 5000), ModalWait::Outcome::Cancelled);
    EXPECT_EQ(wait.Run([] { return false; }, 1), ModalWait::Outcome::TimedOut);
}

// A modal wait with nothing to do sleeps in the event queue: a third of a second
// of waiting costs the thread a small part of that in processor time, where a
// spinning wait costs all of it. Events still reach the window meanwhile.
TEST(FormsModalWait, WaitsWithoutHoldingTheProcessor)
{
    ModalWait wait;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    const double before = testsupport::ThreadProcessorSeconds();
    EXPECT_EQ(wait.Run([] { return false; }, 300), ModalWait::Outcome::TimedOut);
    EXPECT_LT(testsupport::ThreadProcessorSeconds() - before, 0.1);
    // How many of its ticks fall within the wait depends on the machine's load; that
    // it ticked at all shows the window's timers ran.
    EXPECT_GE(ticks, 1) << "the window's timers ran during the wait";
}

TEST(FormsClock, InjectedClockAndRandomAreWhatTheCodeSees)
{
    ManualClock clock(100.5);
    clock.Advance(2);
    const Clock& seen = clock;
    EXPECT_DOUBLE_EQ(seen.SecondsSinceMidnight(), 102.5);
    SequenceRandom random({ 0.25, 0.75 });
    EXPECT_DOUBLE_EQ(random.Next(), 0.25);
    EXPECT_DOUBLE_EQ(random.Next(), 0.75);
    EXPECT_DOUBLE_EQ(random.Next(), 0.25);
    SystemRandom system;
    const double value = system.Next();
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, 1.0);
}

// A steady clock and a wall clock that move when the test says; the wall clock
// may run ahead of or behind the steady one.
class FakeTimeSources : public TimeSources {
public:
    int64_t steady = 7'000'000'000;
    int64_t wallMsecs = 0;
    mutable int wallReads = 0;
    int64_t SteadyNanoseconds() const override { return steady; }
    int64_t LocalMsecsSinceMidnight() const override
    {
        ++wallReads;
        return wallMsecs;
    }
    // Both clocks move on; the wall clock starts again at 0 after midnight.
    void Pass(int64_t msecs, int64_t wallDrift = 0)
    {
        steady += msecs * 1'000'000;
        wallMsecs = (wallMsecs + msecs + wallDrift) % 86'400'000;
    }
};

TEST(FormsClock, ReadsTheSteadyClockFromTheWallClocksTimeOfDay)
{
    FakeTimeSources sources;
    sources.wallMsecs = 36'000'250;
    SystemClock clock(sources);
    EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 36000.25);
    sources.Pass(1500);
    EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 36001.75);
    // The wall clock set an hour on during the day: the readings go on steadily.
    sources.Pass(1000, 3'600'000);
    EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 36002.75);
    EXPECT_EQ(sources.wallReads, 1);
}

TEST(FormsClock, FallsBackToZeroWhenTheDateChanges)
{
    const struct {
        const char* name;
        int64_t wallDriftAtMidnight; // how far the wall clock has moved from the steady one
        std::vector<std::pair<int64_t, double>> steps; // msecs passed, then the reading
        int wallReads;
    } cases[] = {
        { "together", 0, { { 400, 86399.9 }, { 200, 0.1 }, { 1000, 1.1 } }, 2 },
        // The day ends by the steady reckoning first: the clock reads the wall
        // clock's last moments once more, then the new day.
        { "wall_behind", -300, { { 400, 86399.9 }, { 200, 86399.8 }, { 300, 0.1 }, { 1000, 1.1 } }, 3 },
        // The wall clock is in the new day already: the reckoning ends the old one.
        { "wall_ahead", 300, { { 400, 86399.9 }, { 99, 86399.999 }, { 1, 0.3 }, { 1000, 1.3 } }, 2 },
    };
    for (const auto& c : cases) {
        FakeTimeSources sources;
        sources.wallMsecs = 86'399'500;
        SystemClock clock(sources);
        bool drifted = false;
        for (const auto& [msecs, reading] : c.steps) {
            sources.Pass(msecs, drifted ? 0 : c.wallDriftAtMidnight);
            drifted = true;
            const double seen = clock.SecondsSinceMidnight();
            EXPECT_NEAR(seen, reading, 1e-6) << c.name << " after " << msecs << " ms";
            EXPECT_LT(seen, 86400.0) << c.name;
        }
        EXPECT_EQ(sources.wallReads, c.wallReads) << c.name;
    }
}

} // namespace

#include "forms_layer_test.moc"
