// The main window: construction order, the shared placing helpers, the load
// handling and what the controls and the theme ask of the window.
#include "mainwindow/manager.h"
#include "mainwindow/text_fields.h"
#include "mainwindow/window_hover.h"

#include "platform/forms/units.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>

namespace mainwindow {

Manager::Manager(BrontalState& state, QWidget* parent)
    : Manager(state, Services {}, parent)
{
}

// An unset session or engine is replaced by the window's own no-op member, so both pointers are
// set from here on. OnLoad and the recolouring need every control built. The session is attached
// last, to the finished window.
Manager::Manager(BrontalState& state, Services services, QWidget* parent)
    : Form(state.measurer, true, parent)
    , TaskBar(*this)
    , state(state)
    , services(std::move(services))
{
    setObjectName(QStringLiteral("Manager"));
    if (!this->services.session)
        this->services.session = &noSession;
    if (!this->services.engine)
        this->services.engine = &noEngine;
    offlineNetwork = std::make_unique<OfflineNetworkServices>(state.network);
    SetNetwork(this->services.network);
    webTransfer = std::make_unique<platform::inet::Transfer>();
    // Pages first, so every bar and dialog lies above them.
    BuildPages();
    BuildHeaders();
    BuildToolBars();
    BuildExplorer();
    BuildDialogFrames();
    BuildPopups();
    BuildTimers();
    BuildHighlighting();
    BuildOperations();
    ConnectChrome();
    ConnectExplorer();
    ConnectEvents();
    ConnectTextFields(*this);
    OnLoad();
    RecolorPlainControls();
    resize(640, 480);
    this->services.session->AttachWindow(*this);
}

// The twips rectangle is converted to pixels at the given twips-per-pixel.
void Manager::Place(QWidget& control, int32_t left, int32_t top, int32_t width, int32_t height, double tpp)
{
    control.setGeometry(platform::forms::TwipsRectToPixels(QRectF(left, top, width, height), tpp));
}

void Manager::Place(QWidget& control, int32_t left, int32_t top, int32_t width, int32_t height) const
{
    Place(control, left, top, width, height, Tpp());
}

// Each pixel value is multiplied by tpp and rounded to the nearest twip; at tpp 15, x 10 becomes
// 150.
QRect Manager::Twips(const QWidget& control, double tpp)
{
    const QRect g = control.geometry();
    auto t = [tpp](int pixels) { return int(std::lround(pixels * tpp)); };
    return QRect(t(g.x()), t(g.y()), t(g.width()), t(g.height()));
}

int Manager::ScaleWidthTwips() const
{
    return int(std::lround(ScaleWidth()));
}
int Manager::ScaleHeightTwips() const
{
    return int(std::lround(ScaleHeight()));
}

// The label is created with the shared measurer and placed in twips. As a Qt child, it is deleted
// with its parent.
PlainLabel* Manager::NewLabel(QWidget* parent, int32_t left, int32_t top, int32_t width, int32_t height)
{
    auto* label = new PlainLabel(state.measurer, parent);
    Place(*label, left, top, width, height);
    return label;
}

PlainImage* Manager::NewImage(QWidget* parent, bool stretch)
{
    return new PlainImage(state.measurer, stretch, parent);
}

PlainLine* Manager::NewLine(QWidget* parent)
{
    return new PlainLine(state.measurer, parent);
}

void Manager::BuildTimers()
{
    for (int i = 0; i < counts::Timer; ++i)
        Timer.push_back(services.timers ? services.timers() : std::make_unique<platform::forms::Timer>(this));
    resultTimer = services.timers ? services.timers() : std::make_unique<platform::forms::Timer>(this);
    connect(resultTimer.get(), &platform::forms::Timer::Tick, this, [this] { ResultTimerTick(); });
    helpStartTimer = services.timers ? services.timers() : std::make_unique<platform::forms::Timer>(this);
    // On its tick, this timer sets its own interval to 0.
    connect(helpStartTimer.get(), &platform::forms::Timer::Tick, this, [this] { helpStartTimer->SetInterval(0); });
}

void Manager::OnLoad()
{
    SetTabOrder();
    StatusLabel[1]->SetNewCategory(true);
    // Caption changes re-lay the status bar only after the first full layout pass has set
    // layoutDone.
    connect(StatusLabel[1], &controls::StatusLabel::CaptionChanged, this, [this] {
        if (layoutDone)
            LayoutStatusBar();
    });
    StatusLabel[2]->SetNewCategory(true);
    state.window.LastExplorerFrame = int(ExplorerFrame.size()) - 1;
    // The title, header and status backgrounds and the header lines reach across
    // any width the screen allows. The window may be built before the screen extent is
    // known, so the desktop is asked too.
    int32_t desktopWidth = 0;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktopWidth = int32_t((screen->virtualGeometry().width() + 8) * Tpp());
    const int32_t screenWidth = std::max({ state.core.screenExtent.width, desktopWidth, int32_t(15360) });
    const int32_t px1 = state.core.pixelTwips.px1;
    Place(*FormImage, 0, 0, screenWidth, Twips(*FormHeader[0]).height());
    // This maps background i to the header it sits behind, so each background is as tall as its
    // header. Only four entries exist.
    const int headerOf[4] = { 2, 3, 1, 4 };
    for (int i = 0; i < counts::FormBackGround; ++i)
        Place(
            *FormBackGround[size_t(i)], 0, 0, screenWidth, Twips(*FormHeader[size_t(headerOf[i])]).height());
    Place(*NormLine[2], 0, 0, screenWidth, px1);
    Place(*NormLine[3], 0, 0, screenWidth, px1);
    Place(*NormLine[4], 0, px1, screenWidth, px1);
    Place(*NormLine[9], 0, Twips(*FormHeader[4]).height() - px1, screenWidth, px1);
    state.window.GrabPoint = QPoint(-1, -1);
}

QString Manager::ThemeFolder() const
{
    // While a theme is applied the controls ask for its folder as they reset, so it
    // comes from the applier itself.
    return themes ? themes->ThemeFolder() : QString();
}

// Indices outside the selection vector count as not selected.
bool Manager::TestSelected(int test) const
{
    return test >= 0 && test < int(state.testSelection.size()) && state.testSelection[size_t(test)];
}

void Manager::ClearHighlights(int KeepKind)
{
    highlighter->ClearHighlights(KeepKind);
}

void Manager::WriteBoxAction(int index)
{
    TextFieldAction(*this, index);
}

void Manager::WriteBox_KeyPressed(int index, int KeyCode, int Shift)
{
    TextFieldKey(*this, index, KeyCode, Shift);
}

QPixmap Manager::ProgramIcon() const
{
    return windowIcon().pixmap(16, 16);
}

void Manager::RecolorPlainControls()
{
    const auto& theme = state.theme;
    auto colour = [](int32_t bgr) { return appearance::ThemeColor(bgr); };
    for (PlainLabel* label : FrameLabel) {
        label->SetForeColor(colour(theme.theme_pitch));
        // A FrameLabel tagged "1" takes the theme's font and the others take its text face; each
        // label keeps its own bold setting.
        label->SetFont(
            label->Tag() == QStringLiteral("1") ? theme.theme_font : theme.theme_text, label->text.Bold());
    }
    for (PlainLabel* label : LinkLabel) {
        label->SetFont(theme.theme_text);
        label->SetForeColor(colour(theme.theme_high));
    }
    for (PlainLabel* label : LightLabel)
        label->SetFont(label->Tag() == QStringLiteral("1") ? theme.theme_font : theme.theme_text);
    highlighter->RecolorLightLabels();
    for (PlainImage* image : FormBackGround)
        image->SetPicture(state.pictures.Picture(appearance::NormalThemePictures, 1));
    FormImage->SetPicture(state.pictures.Picture(appearance::NormalThemePictures, 2));
    FormSlider[0]->SetPicture(state.pictures.Picture(appearance::ThemeGlyphs, 2));
    // The caption buttons keep their look: Tag "1" highlighted, "0" normal.
    for (int i = 0; i < counts::FormControl; ++i) {
        PlainImage& button = *FormControl[size_t(i)];
        const int list = button.Tag() == QStringLiteral("1") ? appearance::HighlightedThemePictures
                                                             : appearance::NormalThemePictures;
        button.SetPicture(state.pictures.Picture(list, i + 3));
    }
    FormCaption[0]->SetForeColor(colour(theme.theme_light));
    FormCaption[0]->SetFont(theme.theme_font, true);
    FormIcon->SetPicture(ProgramIcon());
    FitFrameButtons(); // the captions' font may have changed
    SetBackColor(colour(theme.theme_shadow));
    for (PlainPanel* header : FormHeader)
        header->SetBackColor(colour(theme.theme_light));
    FormContainer[0]->SetBackColor(colour(theme.theme_shade));
    const int32_t lineColours[10]
        = { theme.theme_dark, theme.theme_dark, theme.theme_light, theme.theme_dark, theme.theme_shade,
              theme.theme_dark, theme.theme_shade, theme.theme_dark, theme.theme_dark, theme.theme_shade };
    for (int i = 2; i <= 11; ++i)
        NormLine[size_t(i)]->SetColor(colour(lineColours[i - 2]));
    NormLine[0]->SetColor(colour(theme.theme_dark));
    NormLine[1]->SetColor(colour(theme.theme_shade));
    for (int i = 12; i < counts::NormLine; ++i)
        NormLine[size_t(i)]->SetColor(colour(theme.theme_shade));
    WriteBoxList->ResetControl();
    // The explorer scroll position is reset to 8 pixels.
    state.window.ExplorerScrollTop = state.core.pixelTwips.px8;
}

QPoint Manager::CursorPos() const
{
    // A cursor hook in the services replaces the system cursor position.
    return services.cursor ? services.cursor() : QCursor::pos();
}

void Manager::keyPressEvent(QKeyEvent* event)
{
    // The menu keys arrive with the menus; nothing else is the form's own.
    Form::keyPressEvent(event);
}

} // namespace mainwindow
