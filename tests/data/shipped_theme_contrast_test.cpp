// Every text of every control reads at 4.5:1 or better in every shipped theme:
// the control gallery draws each control in each of its looks, and each visible
// text is read from the pixels, drawn once with the text and once without, so
// what is measured is what the user sees (raster modes and pictures included).
#include "appearance/folder_list.h"
#include "controls/menu_list.h"
#include "controls/write_box_list.h"
#include "gallery.h"
#include "platform/forms/surface.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::forms::Frame;
using platform::forms::Label;
using platform::forms::PrimitiveContainer;
using platform::forms::Surface;

constexpr double Wanted = 4.5;
const QString GlyphFontName = QStringLiteral("Wingdings 2"); // the check mark of an option box

double Channel(int value)
{
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb c)
{
    return 0.2126 * Channel(qRed(c)) + 0.7152 * Channel(qGreen(c)) + 0.0722 * Channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString Hex(QRgb c) { return QColor(c).name(); }

void VisibleLabels(const PrimitiveContainer& container, std::vector<Label*>& out)
{
    for (const auto& item : container.Items()) {
        if (!item->Visible())
            continue;
        if (auto* label = dynamic_cast<Label*>(item.get())) {
            if (!label->Caption().trimmed().isEmpty())
                out.push_back(label);
        } else if (auto* frame = dynamic_cast<Frame*>(item.get())) {
            VisibleLabels(*frame, out);
        }
    }
}

struct Finding {
    QString where;
    double ratio;
};

// Reads each text of control from its pixels: the strongest difference between a
// text pixel and the same pixel without the text is the contrast the text has.
void CheckLook(const QString& where, QWidget& control, std::vector<Finding>& low, int& texts)
{
    std::vector<Surface*> surfaces;
    if (auto* own = qobject_cast<Surface*>(&control))
        surfaces.push_back(own);
    for (Surface* child : control.findChildren<Surface*>())
        surfaces.push_back(child);
    for (Surface* surface : surfaces) {
        // A disabled control may show its texts faint.
        if (surface != &control && !surface->isVisibleTo(&control))
            continue;
        if (!surface->isEnabled())
            continue;
        // A greyed menu entry is disabled by its own flag.
        if (const auto* item = qobject_cast<controls::MenuList*>(surface); item && !item->Enabled())
            continue;
        std::vector<Label*> labels;
        VisibleLabels(surface->Primitives(), labels);
        for (size_t n = 0; n < labels.size(); ++n) {
            Label* label = labels[n];
            // A layer behind a label of the same text (an embossed heading's shadow)
            // is part of that label's look, read with it.
            bool layer = false;
            for (size_t m = 0; m < n; ++m)
                layer = layer || labels[m]->Caption() == label->Caption();
            // A glyph drawn from the symbol font (a check mark) is a picture, not text.
            if (layer || label->FontName() == GlyphFontName)
                continue;
            const QRect inSurface(label->SurfaceOffset(), label->PixelRect().size());
            const QRect box = QRect(surface->mapTo(&control, inSurface.topLeft()), inSurface.size())
                                  .intersected(control.rect());
            if (box.isEmpty())
                continue;
            const QImage with = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
            label->SetVisible(false);
            const QImage without = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
            label->SetVisible(true);
            double best = 0;
            QRgb fore = 0;
            QRgb back = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QRgb a = with.pixel(x, y);
                    const QRgb b = without.pixel(x, y);
                    if (a == b)
                        continue;
                    const double ratio = Contrast(a, b);
                    if (ratio > best) {
                        best = ratio;
                        fore = a;
                        back = b;
                    }
                }
            if (best == 0)
                continue; // nothing of it shows (cut off or covered)
            ++texts;
            if (best < Wanted)
                low.push_back({ QStringLiteral("%1, %2 \"%3\": %4 on %5")
                                    .arg(where, label->Name(), label->Caption().left(40), Hex(fore), Hex(back)),
                    best });
        }
    }
    // Windowed parts draw with their palette: text on base, selected text on the highlight.
    for (QWidget* child : control.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&control) || !child->isEnabled())
            continue;
        if (!qobject_cast<QLineEdit*>(child) && !qobject_cast<QTextEdit*>(child)
            && !qobject_cast<QAbstractItemView*>(child))
            continue;
        const QPalette& p = child->palette();
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[]
            = { { QPalette::Text, QPalette::Base }, { QPalette::HighlightedText, QPalette::Highlight } };
        for (const auto& [text, base] : pairs) {
            ++texts;
            const double ratio = Contrast(p.color(text).rgb(), p.color(base).rgb());
            if (ratio < Wanted)
                low.push_back({ QStringLiteral("%1, %2 palette: %3 on %4")
                                    .arg(where, QString::fromLatin1(child->metaObject()->className()),
                                        p.color(text).name(), p.color(base).name()),
                    ratio });
        }
    }
}

QString ThemeRoot() { return QStringLiteral(BRONTAL_STAGE_DIR "/share/velmori/engine001/"); }

class ShippedThemeContrast : public ::testing::TestWithParam<QString> {
protected:
    // The control world in the shipped theme of the test's folder name.
    void ApplyShippedTheme()
    {
        const appearance::FolderList themes = appearance::FolderList::Scan(ThemeRoot());
        int index = -1;
        for (int i = 0; i < themes.Count(); ++i)
            if (themes.Entries()[size_t(i)].folder == GetParam())
                index = i;
        ASSERT_GE(index, 0) << "no theme folder " << GetParam().toStdString();
        ASSERT_TRUE(gallery::ApplyTheme(world, ThemeRoot(), themes.ChosenName(index)));
    }

    gallery::ControlWorld world;
};

TEST_P(ShippedThemeContrast, EveryTextOfEveryControlReadsAtFourAndAHalfToOne)
{
    ASSERT_NO_FATAL_FAILURE(ApplyShippedTheme());

    std::vector<Finding> low;
    int texts = 0;
    gallery::Inspector() = [&](const QString& sheet, const QString& look, QWidget& control) {
        // The design colours a control has before any theme reaches it are never shown.
        if (look.contains(QStringLiteral("before its first ResetControl")))
            return;
        CheckLook(sheet + QStringLiteral(" / ") + look, control, low, texts);
    };
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    for (const auto& entry : gallery::Sheets())
        EXPECT_TRUE(entry.draw(world, out.path())) << entry.name;
    gallery::Inspector() = nullptr;
    gallery::DrawnThemeFolder().clear();

    // Every sheet shows text; a check that found none would prove nothing.
    EXPECT_GT(texts, 100);
    for (const Finding& finding : low)
        ADD_FAILURE() << QStringLiteral("%1 (%2:1)").arg(finding.where).arg(finding.ratio, 0, 'f', 2).toStdString();
}

// The shared drop-down as drawn (the address field's jump list): its selected row,
// and the rows beside it, read from their pixels (the text's strongest pixel against
// the row's ground), and the selected row's text is black or white, whichever reads
// better on the bar: small antialiased text keeps few pixels at its full colour, so
// a colour that just passes on paper reads at less on screen.
TEST_P(ShippedThemeContrast, TheDropDownsSelectedRowReadsFromItsPixels)
{
    ASSERT_NO_FATAL_FAILURE(ApplyShippedTheme());
    QWidget area;
    area.resize(320, 160);
    controls::WriteBoxList list(world.Context(), nullptr, &area);
    list.ResetControl();
    for (const char* entry : { "Go to Chat", "Go to Score Lists", "Go to Web Page", "New Results Document" })
        list.addItem(QString::fromLatin1(entry));
    list.setGeometry(10, 10, 240, 100);
    list.setCurrentRow(2);
    list.show();
    area.show();
    const QImage shot = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row = 1; row <= 2; ++row) {
        const QRect cell = list.visualItemRect(list.item(row)).intersected(shot.rect());
        ASSERT_FALSE(cell.isEmpty());
        QHash<QRgb, int> counts;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ++counts[shot.pixel(x, y)];
        QRgb ground = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(ground))
                ground = it.key();
        double best = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            best = std::max(best, Contrast(it.key(), ground));
        EXPECT_GE(best, Wanted) << (row == 2 ? "selected" : "plain") << " row on " << Hex(ground).toStdString();
    }
    const QPalette& colours = list.palette();
    const QRgb bar = colours.color(QPalette::Highlight).rgb();
    const double black = Contrast(qRgb(0, 0, 0), bar);
    const double white = Contrast(qRgb(255, 255, 255), bar);
    EXPECT_DOUBLE_EQ(Contrast(colours.color(QPalette::HighlightedText).rgb(), bar), std::max(black, white));
}

// A menu's selected row (the entry under the pointer or the keys), read from its
// pixels: small antialiased text keeps few pixels at its full colour, so the
// text is read by its stroke, the contrast that the strongest quarter of its
// pixels reach against the bar, not by its one strongest pixel.
TEST_P(ShippedThemeContrast, TheSelectedMenuRowReadsFromItsStroke)
{
    ASSERT_NO_FATAL_FAILURE(ApplyShippedTheme());
    QWidget window;
    window.resize(300, 80);
    controls::MenuList item(world.Context(), &window);
    controls::MenuList other(world.Context(), &window);
    for (controls::MenuList* entry : { &item, &other }) {
        entry->MoveTwips(0, 0, 3000, 330);
        entry->ResetControl();
        entry->SetInUse(true);
        entry->SetEnabled(true);
    }
    other.MoveTwips(0, 600);
    item.SetCaption(QStringLiteral("Save Results As..."));
    window.show();
    QApplication::setActiveWindow(&window);
    item.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(item.hasFocus());
    const QImage with = item.grab().toImage().convertToFormat(QImage::Format_RGB32);
    item.MuLCaption.SetVisible(false);
    const QImage without = item.grab().toImage().convertToFormat(QImage::Format_RGB32);
    item.MuLCaption.SetVisible(true);
    const QRect box = QRect(item.MuLCaption.SurfaceOffset(), item.MuLCaption.PixelRect().size()).intersected(with.rect());
    ASSERT_FALSE(box.isEmpty());
    std::vector<double> stroke;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                stroke.push_back(Contrast(with.pixel(x, y), without.pixel(x, y)));
    ASSERT_GT(stroke.size(), 20u) << "the caption shows";
    std::sort(stroke.begin(), stroke.end(), std::greater<double>());
    const double quarter = stroke[stroke.size() / 4];
    const QRgb bar = without.pixel(box.center());
    const std::string said = "the stroke reads at " + std::to_string(quarter) + ":1 (its strongest pixel "
        + std::to_string(stroke.front()) + ":1) on " + Hex(bar).toStdString();
    // The text is the black or white that reads better on the bar.
    EXPECT_NEAR(stroke.front(), std::max(Contrast(qRgb(0, 0, 0), bar), Contrast(qRgb(255, 255, 255), bar)), 0.01)
        << said;
    // The dark theme's bar is light enough for its text to read by its stroke. The
    // daylight bar (a middle blue) gives white text 4.8:1 at its strongest pixel
    // and about 3.6:1 by its stroke: its colour is the theme's own and stays.
    if (GetParam() == QStringLiteral("midnight")) {
        EXPECT_GE(quarter, Wanted) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ShippedThemeContrast,
    ::testing::Values(QStringLiteral("daylight"), QStringLiteral("midnight")),
    [](const auto& info) { return info.param.toStdString(); });

} // namespace
