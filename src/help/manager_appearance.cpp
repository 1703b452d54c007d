// The help window's start-up sequence, its theme and its language: the shared
// settings read, the theme applied (the first usable theme when the current one
// cannot be used), the help language file's captions and tool buttons set, the
// first page opened and the view the start switch asked for shown.
#include "help/manager.h"

#include "appearance/picture_loader.h"
#include "core/do_events.h"
#include "core/file_helpers.h"
#include "help/help_language.h"
#include "help/help_settings.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace help {

namespace {

// One row of the tool-button table that ApplyHelpLanguage walks: which entry of ToolButton to set,
// the command it runs, which language caption text it shows, its icon number, and whether the
// button starts a new group (passed to ToolProperty as -1, otherwise 0).
struct ToolButtonSetup {
    int button;
    int command;
    int caption; // caption text number; -1 for none
    int icon;
    bool newGroup;
};

// Button 6 has no row because BuildToolBar hides it and gives it no width. Buttons 1, 7 and 8
// carry -1 and get an empty caption. Buttons 2 and 7 each begin a new group.
constexpr ToolButtonSetup ToolButtonSetups[] = {
    { 0, BackCommand, 3, 2, false },
    { 1, ForwardCommand, -1, 3, false },
    { 2, PagesCommand, 4, 4, true },
    { 3, IndexCommand, 5, 5, false },
    { 4, SearchCommand, 6, 6, false },
    { 5, QuestionCommand, 7, 7, false },
    { 7, PrintCommand, -1, 9, true },
    { 8, PreviewCommand, -1, 10, false },
};

// Builds a two-row column spec, one row per column: cell 0 holds the header caption and cell 1 its
// weight as text. For example, list 0 gets text[0] with weight "4" beside text[1] with weight "1".
controls::ColumnSpec Headers(
    const QString& first, const QString& firstWeight, const QString& second, const QString& secondWeight)
{
    controls::ColumnSpec spec(2, 2);
    spec.Cell(0, 0) = first;
    spec.Cell(0, 1) = firstWeight;
    spec.Cell(1, 0) = second;
    spec.Cell(1, 1) = secondWeight;
    return spec;
}

} // namespace

// Start-up order matters. StartingUp stays true through layout, the first page and the first
// resize, and is cleared only after Form_Resize_Now. When services.registry is null, the theme
// name keeps its current value, the index is not loaded and no settings message is shown.
void Manager::Load()
{
    auto& values = state.values;
    auto& window = state.window;
    values.StartingUp = true;
    // Writing the mailbox number past the file-size limit must fail like any other write, not end the program.
    core::IgnoreFileSizeSignal();
    // A random source from the services wins; otherwise the window's own systemRandom is used.
    core::RandomSource& random = services.random ? *services.random : systemRandom;

    // The question form's header band is as wide as the screen or the hidden question box,
    // whichever is wider, and keeps the 615-twip height it was built with.
    Place(*DiffLabel[0], 0, 0, std::max(values.screenExtent.width, Twips(*SimpleBox[1]).width()), 615);
    window.GrabPoint = QPoint(-1, -1);
    window.CurrentView = PageView;
    // Each load starts from empty index tables.
    state.tables = HelpIndexTables {};
    navigator.SetHelpFolder(values.HelpFolder);
    WebBrowser->SetHelpFolder(values.HelpFolder);

    if (services.registry) {
        const SharedHelpSettings shared = ReadSharedHelpSettings(*services.registry);
        // The theme name must be set before the first ApplyHelpTheme call, because the theme
        // applier is created only once and takes the name at that point.
        values.CurrentThemeName = shared.currentTheme;
        // Box 4 is a multi-line text area (indexes 3 and up), so it can hold the system
        // description.
        SetTextBoxText(4, shared.systemDescription);
    }
    ApplyHelpTheme();
    ApplyHelpLanguage();
    ExplorerSelfAlign();
    LayoutHelpView();
    if (services.registry)
        values.QuorvaIndex = LoadQuorvaIndex(*services.registry, random);
    UpdateResultButtons();
    LineUpHelpToolbar();
    Place(*NormLine[0], 0, Twips(*NormLine[0]).y(), std::max(values.screenExtent.width, ScaleWidthTwips()),
        values.pixelTwips.px1);
    OpenHelpPage(false, QString());
    core::DoEvents();
    show();
    Form_Resize_Now();
    values.StartingUp = false;
    ClearHelpHighlights(0);
    loaded = true;
    // Only one message is shown: a damaged settings file takes precedence over lost writes.
    if (services.registry && services.registry->UserFileDamaged())
        Dialogs().Inform(this,
            core::SettingsDamagedMessage(*services.registry, SettingsDamagedKeptText, SettingsDamagedNotKeptText),
            HelpWindowTitle);
    else if (services.registry && services.registry->WritesLost())
        Dialogs().Inform(this,
            core::SettingsNotKeptMessage(*services.registry, SettingsNotWrittenText, SettingsFileTooLargeText),
            HelpWindowTitle);
    // Any other start mode leaves the page view that was set as CurrentView above.
    switch (values.StartMode) {
    case StartOnQuestion:
        RunHelpCommand(QuestionCommand);
        break;
    case StartOnIndex:
        RunHelpCommand(IndexCommand);
        break;
    case StartOnSearch:
        RunHelpCommand(SearchCommand);
        break;
    default:
        break;
    }
}

// Creates the theme applier on the first call only, with the theme root, program folder, current
// theme name and the state it writes into. Later calls reuse it and only reapply the theme. After
// every apply, each list is set to keep focus again.
appearance::ThemeResult Manager::ApplyHelpTheme()
{
    if (!themes) {
        const appearance::ThemeTargets targets { state.theme, state.pictures, state.measures,
            state.values.pixelTwips, state.measurer, state.themedControls };
        themes = std::make_unique<appearance::ThemeApplier>(appearance::ThemeRoot(state.values.systemFolder),
            state.values.programFolder, state.values.CurrentThemeName, targets, this);
    }
    const appearance::ThemeResult result = themes->ApplyTheme();
    for (controls::ComplexList* list : ComplexList)
        list->SetKeepFocus(true);
    return result;
}

QString Manager::CurrentThemeFolder() const
{
    // Empty until ApplyHelpTheme has created the applier.
    return themes ? themes->ThemeFolder() : QString();
}

QPixmap Manager::ProgramIcon() const
{
    // The 16×16 picture drawn as the caption strip's icon.
    return windowIcon().pixmap(16, 16);
}

// Tags choose the styling. Tag "2" takes the theme colour instead of the pitch colour, and tag "1"
// takes the theme font instead of the text font. The strip images stretch to the screen width or
// the window's scale width, whichever is larger.
void Manager::RecolorPlainControls()
{
    const auto& theme = state.theme;
    auto colour = [](int32_t bgr) { return appearance::ThemeColor(bgr); };
    const int32_t stripWidth = std::max(state.values.screenExtent.width, ScaleWidthTwips());
    for (HelpImage* image : FormBackGround) {
        const QRect r = Twips(*image);
        Place(*image, r.x(), r.y(), stripWidth, r.height());
        image->SetPicture(state.pictures.Picture(appearance::NormalThemePictures, 1));
    }
    for (HelpLabel* label : FrameLabel) {
        label->SetForeColor(
            colour(label->Tag() == QStringLiteral("2") ? theme.theme_color : theme.theme_pitch));
        label->SetFont(label->Tag() == QStringLiteral("1") ? theme.theme_font : theme.theme_text);
    }
    // The question form's labels: the header band in the theme's shade, the rest
    // like the side panel's labels.
    for (HelpLabel* label : DiffLabel) {
        label->SetForeColor(
            colour(label->Tag() == QStringLiteral("2") ? theme.theme_color : theme.theme_pitch));
        // For the question form's labels, the second argument is true only for tag "1" labels.
        label->SetFont(label->Tag() == QStringLiteral("1") ? theme.theme_font : theme.theme_text,
            label->Tag() == QStringLiteral("1"));
    }
    // The band shows its colour; its own caption names the form and is not drawn.
    DiffLabel[0]->SetBackColor(colour(theme.theme_shade));
    DiffLabel[0]->text.SetVisible(false);
    Place(*FormImage, 0, 0, stripWidth, CaptionStripHeight);
    FormImage->SetPicture(state.pictures.Picture(appearance::NormalThemePictures, 2));
    // Caption button i shows picture i + 3, taken from the highlighted list while its tag is "1"
    // and from the normal list otherwise. BuildCaptionStrip starts every tag at "0".
    for (int i = 0; i < counts::FormControl; ++i) {
        HelpImage& button = *FormControl[size_t(i)];
        const int list = button.Tag() == QStringLiteral("1") ? appearance::HighlightedThemePictures
                                                             : appearance::NormalThemePictures;
        button.SetPicture(state.pictures.Picture(list, i + 3));
    }
    FormCaption[0]->SetForeColor(colour(theme.theme_light));
    FormCaption[0]->SetFont(theme.theme_font, true);
    FormIcon->SetPicture(ProgramIcon());
    SetBackColor(colour(theme.theme_shadow));
    for (HelpPanel* header : FormHeader)
        header->SetBackColor(colour(theme.theme_light));
    NormLine[0]->SetColor(colour(theme.theme_dark));
    // Runs after the caption font has been set.
    FitCaption();
}

void Manager::ApplyHelpLanguage()
{
    // Short texts are copied one by one in index order. Captions are sent by family to the
    // matching control at caption.index, and any other family is ignored.
    const HelpLanguage language = ReadHelpLanguage(state.values.languageFile);
    for (int i = 0; i < HelpShortTextCount; ++i)
        state.HelpShortTexts[size_t(i)] = language.shortTexts[size_t(i)];
    for (const HelpCaption& caption : language.captions) {
        const size_t n = size_t(caption.index);
        switch (caption.family) {
        case HelpFamily::DiffLabel:
            DiffLabel[n]->SetCaption(caption.value);
            break;
        case HelpFamily::FrameLabel:
            FrameLabel[n]->SetCaption(caption.value);
            break;
        case HelpFamily::CommandButton:
            CommandButton[n]->SetCaption(caption.value);
            break;
        case HelpFamily::Commander:
            Commander[n]->setText(caption.value);
            break;
        default:
            break;
        }
    }
    // The side panel's labels size themselves to their captions.
    for (int i = 0; i <= 4; ++i)
        AutoSize(*FrameLabel[size_t(i)]);

    // Caption text indexes used here: 0 to 7 and 10 for headers and tool buttons, 9 for the wait
    // panel.
    const auto& text = language.captionTexts;
    ComplexList[0]->Setup_Cols_Headers(Headers(text[0], QStringLiteral("4"), text[1], QStringLiteral("1")));
    ComplexList[1]->Setup_Cols_Headers(Headers(text[2], QStringLiteral("3"), text[10], QStringLiteral("1")));
    ControllerBox[0]->ControllerProperty(text[9], 0);
    for (const ToolButtonSetup& setup : ToolButtonSetups)
        ToolButton[size_t(setup.button)]->ToolProperty(setup.command,
            setup.caption < 0 ? QString() : text[size_t(setup.caption)], setup.icon, true,
            setup.newGroup ? -1 : 0);

    // A missing picture leaves its place empty.
    const QString data = state.values.programFolder + QStringLiteral("data/");
    FrameImage[0]->SetPicture(appearance::LoadPictureFile(data + QStringLiteral("graphic0.dat")));
    FrameImage[2]->SetPicture(appearance::LoadPictureFile(data + QStringLiteral("graphic1.dat")));
}

} // namespace help
