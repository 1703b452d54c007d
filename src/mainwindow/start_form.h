// StartForm, the splash window shown while Brontal starts: the splash picture
// stretched over a white, title-less window, the local address and version
// lines, the hourglass pointer, and the one-shot timer of the hand-over.
#pragma once

#include "platform/forms/form.h"
#include "platform/forms/primitives.h"
#include "platform/forms/surface.h"
#include "platform/forms/timer.h"

#include <QPixmap>
#include <memory>

namespace mainwindow {

inline constexpr double SplashWidth = 6300;
inline constexpr double SplashHeight = 4800;

class StartForm : public platform::forms::Form {
    Q_OBJECT
public:
    // timer: the hand-over timer; a ManualTimer in tests, a real one when null.
    StartForm(platform::text::TextMeasurer& measurer, std::unique_ptr<platform::forms::Timer> timer = {});

    platform::forms::Image& FrameImage() { return *frameImage; }
    // 3 the address line, 4 "IP:", 5 the version line.
    platform::forms::Label& FrameLabel(int index);
    platform::forms::Timer& Timer(int index = 0);

    // The picture; a null picture leaves the image empty.
    void SetSplashPicture(const QPixmap& picture);
    void SetAddressLine(const QString& text);
    void SetVersionLine(const QString& text);
    // Centres the window on a screen of that size in twips.
    void PlaceAtCentre(double screenWidth, double screenHeight);

private:
    platform::forms::Surface* surface = nullptr;
    platform::forms::Image* frameImage = nullptr;
    platform::forms::Label* addressCaption = nullptr; // FrameLabel(4)
    platform::forms::Label* addressLine = nullptr; // FrameLabel(3)
    platform::forms::Label* versionLine = nullptr; // FrameLabel(5)
    std::unique_ptr<platform::forms::Timer> handOverTimer;
};

} // namespace mainwindow
