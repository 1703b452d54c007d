// The splash window.
#include "mainwindow/start_form.h"

#include <QCursor>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

const QColor DarkGrey(0x40, 0x40, 0x40);
// The x in twips where the right-aligned version line ends; the constructor puts the still empty
// line's left edge here, and SetVersionLine then shifts it left by the width of its text.
constexpr double VersionRightEdge = 6090;

} // namespace

// A null timer is replaced by a real one made here, so handOverTimer is never null after
// construction and Timer() can always dereference it.
StartForm::StartForm(platform::text::TextMeasurer& measurer, std::unique_ptr<platform::forms::Timer> timer)
    : Form(measurer, true)
    , handOverTimer(timer ? std::move(timer) : std::make_unique<platform::forms::Timer>())
{
    // A splash: no title bar, no task-bar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("StartForm"));
    SetBackColor(Qt::white);
    handOverTimer->setParent(this);

    // The surface fills the form with no margins, so the twip positions given to the primitives
    // below are measured from the window's own corner.
    surface = new platform::forms::Surface(measurer, this);
    surface->SetBackColor(Qt::white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface);

    // Primitives are listed front first.
    addressCaption = &surface->AddLabel(QStringLiteral("FrameLabel4"));
    addressCaption->SetFont(QStringLiteral("Arial"), true, 8.25);
    addressCaption->SetForeColor(DarkGrey);
    addressCaption->SetAutoSize(true);
    addressCaption->SetCaption(QStringLiteral("IP:"));
    // The caption and the address line share the y of 3600 twips, with the caption at x 480 and
    // the value at x 960.
    addressCaption->Move(480, 3600);

    addressLine = &surface->AddLabel(QStringLiteral("FrameLabel3"));
    addressLine->SetFont(QStringLiteral("Arial"), false, 8.25);
    addressLine->SetForeColor(DarkGrey);
    addressLine->SetAutoSize(true);
    addressLine->Move(960, 3600);

    versionLine = &surface->AddLabel(QStringLiteral("FrameLabel5"));
    versionLine->SetFont(QStringLiteral("Small Fonts"), true, 6.75);
    versionLine->SetForeColor(DarkGrey);
    versionLine->SetAlignment(platform::forms::TextAlign::Right);
    versionLine->SetAutoSize(true);
    versionLine->Move(VersionRightEdge, 360);

    // The thin fixed border of a window without a title bar.
    auto& border = surface->AddShape(QStringLiteral("Border"));
    border.SetBorderColor(DarkGrey);
    border.Move(0, 0, SplashWidth, SplashHeight);

    // Added last, so it lies behind everything else.
    frameImage = &surface->AddImage(QStringLiteral("FrameImage"));
    frameImage->SetStretch(true);
    frameImage->Move(0, 0, SplashWidth, SplashHeight);

    MoveTwips(0, 0, SplashWidth, SplashHeight);
    // MoveTwips sizes the form to the splash in twips; fixing the resulting pixel size stops the
    // window from being resized later.
    setFixedSize(size());
}

// Any index other than 3 or 4 returns the version line, so 5 and any out-of-range index give the
// same label.
platform::forms::Label& StartForm::FrameLabel(int index)
{
    switch (index) {
    case 3:
        return *addressLine;
    case 4:
        return *addressCaption;
    default:
        return *versionLine;
    }
}

// The index is ignored because the splash has only one timer.
platform::forms::Timer& StartForm::Timer(int)
{
    return *handOverTimer;
}

void StartForm::SetSplashPicture(const QPixmap& picture)
{
    frameImage->SetPicture(picture);
    // The bounds are set again after the picture, which keeps the stretched image at the full 6300
    // by 4800 twips.
    frameImage->Move(0, 0, SplashWidth, SplashHeight);
}

void StartForm::SetAddressLine(const QString& text)
{
    addressLine->SetCaption(text);
}

void StartForm::SetVersionLine(const QString& text)
{
    versionLine->SetCaption(text);
    // Right-aligned: the line grows to the left of its right edge.
    versionLine->SetLeft(VersionRightEdge - versionLine->Width());
}

void StartForm::PlaceAtCentre(double screenWidth, double screenHeight)
{
    // On a screen of 19200 by 10800 twips the window goes to (6450, 3000); a screen smaller than
    // the splash gives negative offsets.
    MoveTwips((screenWidth - SplashWidth) / 2, (screenHeight - SplashHeight) / 2, SplashWidth, SplashHeight);
}

} // namespace mainwindow
