// The control gallery's shared pieces: a sheet of looks, event helpers and the
// registry through which each sheet file adds its drawing function.
#pragma once

#include "support/control_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace gallery {

using testing_support::ControlWorld;

// Called for every look as it is added to a sheet (sheet title, look name, the
// control as it stands then), so a check can read each look while it lasts.
using LookInspector = std::function<void(const QString& sheet, const QString& look, QWidget& control)>;
inline LookInspector& Inspector()
{
    static LookInspector inspector;
    return inspector;
}

struct Look {
    QString name;
    QWidget* widget;
};

// One sheet: each look's name above the control as drawn, on the page colour.
class Sheet {
public:
    Sheet(ControlWorld& world, QString title)
        : world(world)
        , title(std::move(title))
    {
    }

    QWidget& Page()
    {
        pages.push_back(std::make_unique<QWidget>());
        QWidget& page = *pages.back();
        page.setAutoFillBackground(true);
        QPalette shades = page.palette();
        shades.setColor(QPalette::Window, appearance::ThemeColor(world.theme.theme_light));
        page.setPalette(shades);
        page.resize(400, 400);
        return page;
    }

    // A strip of the header bars (tool bar, status bar): the header picture
    // stretched under the controls placed on it.
    QWidget& HeaderStrip(int width, int height)
    {
        QWidget& strip = *new QWidget(&Page());
        strip.resize(width, height);
        strip.setAutoFillBackground(true);
        QPalette texture = strip.palette();
        texture.setBrush(QPalette::Window,
            QBrush(world.pictures.Picture(appearance::NormalThemePictures, 1).scaled(strip.size())));
        strip.setPalette(texture);
        return strip;
    }

    void Add(const QString& name, QWidget& control)
    {
        if (Inspector())
            Inspector()(title, name, control);
        shots.push_back({ name, control.grab() });
    }

    bool Save(const QString& folder) const
    {
        const int margin = 12;
        int width = 280;
        int height = margin + 24;
        for (const auto& shot : shots) {
            width = std::max(width, shot.image.width());
            height += 18 + shot.image.height() + margin;
        }
        QImage sheet(width + 2 * margin + 8, height, QImage::Format_RGB32);
        sheet.fill(appearance::ThemeColor(world.theme.theme_light));
        QPainter painter(&sheet);
        QFont heading(world.theme.theme_font);
        heading.setPixelSize(14);
        heading.setBold(true);
        painter.setFont(heading);
        painter.setPen(appearance::ThemeColor(world.theme.theme_pitch));
        painter.drawText(margin, margin + 14, title);
        QFont note(world.theme.theme_text);
        note.setPixelSize(11);
        int y = margin + 24;
        for (const auto& shot : shots) {
            painter.setFont(note);
            painter.setPen(appearance::ThemeColor(world.theme.theme_shadow));
            painter.drawText(margin, y + 12, shot.name);
            y += 18;
            painter.drawPixmap(margin, y, shot.image);
            y += shot.image.height() + margin;
        }
        painter.end();
        return sheet.save(QDir(folder).filePath(title + QStringLiteral(".png")));
    }

private:
    struct Shot {
        QString name;
        QPixmap image;
    };
    ControlWorld& world;
    QString title;
    std::vector<std::unique_ptr<QWidget>> pages;
    std::vector<Shot> shots;
};

// The folder of the theme being drawn, ending in "/"; empty for the built-in test theme.
inline QString& DrawnThemeFolder()
{
    static QString folder;
    return folder;
}

// The theme folder whose textures the sheets show: that of the theme being drawn,
// or for the test theme a temporary folder holding its drawn textures.
inline QString ThemeFolder()
{
    if (!DrawnThemeFolder().isEmpty())
        return DrawnThemeFolder();
    static QTemporaryDir drawn;
    static const bool written = drawn.isValid() && testing_support::WriteThemeFolder(drawn.path())
        && testing_support::WriteThemeTexture(drawn.path() + QStringLiteral("/"));
    return written ? drawn.path() + QStringLiteral("/") : QString();
}

// A control of the world placed on parent at place (in twips) and reset, as its
// window makes it.
template <class Control> Control& Place(ControlWorld& world, QWidget& parent, const QRectF& place)
{
    auto* control = new Control(world.Context(), &parent);
    control->MoveTwips(place.left(), place.top(), place.width(), place.height());
    control->ResetControl();
    return *control;
}

inline void Send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, {});
    QApplication::sendEvent(&widget, &event);
}

inline void Focus(QWidget& widget, bool in)
{
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&widget, &event);
}

// Applies theme chosenName of themeRoot to world as the program does (theme values,
// picture lists with the grey icons made from the colour ones, measures) and makes
// it the theme the sheets draw; false when the theme cannot be used.
bool ApplyTheme(ControlWorld& world, const QString& themeRoot, const QString& chosenName);

using SheetFunction = std::function<bool(ControlWorld&, const QString&)>;

struct SheetEntry {
    int order; // sheets are drawn in this order
    const char* name;
    SheetFunction draw;
};

// Every sheet file registers its sheets with a static RegisterSheet call.
inline std::vector<SheetEntry>& Sheets()
{
    static std::vector<SheetEntry> sheets;
    return sheets;
}

inline bool RegisterSheet(int order, const char* name, SheetFunction draw)
{
    Sheets().push_back({ order, name, std::move(draw) });
    return true;
}

} // namespace gallery
