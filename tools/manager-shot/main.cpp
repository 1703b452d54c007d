// manager-shot: the main window as the program shows it after start-up, drawn
// offscreen into PNG files for reviewers. The captions that the language applier
// will give the window are set here from the English language file.
#include "appearance/language_files.h"
#include "appearance/themes.h"
#include "mainwindow/manager.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

namespace {

struct ToolEntry {
    int command;
    int shortText; // 0: no caption
    int picture;
    bool newGroup;
};

const ToolEntry ToolBar[12]
    = { { 10, 98, 3, false }, { 11, 0, 4, false }, { 14, 99, 5, false }, { 17, 0, 7, true },
          { 32, 0, 15, false }, { 71, 100, 38, true }, { 72, 101, 39, false }, { 73, 102, 40, false },
          { 74, 103, 41, false }, { 75, 104, 57, false }, { 83, 0, 56, true }, { 80, 105, 42, false } };
const ToolEntry OtherBar[8]
    = { { 9, 106, 58, false }, { 49, 0, 27, true }, { 50, 107, 28, false }, { 52, 0, 29, false },
          { 53, 0, 13, true }, { 23, 0, 10, false }, { 20, 0, 8, true }, { 21, 0, 9, false } };
const int ExplorerCommand[33] = { 10, 11, 65, 60, 54, 144, 50, 52, 101, 32, 110, 23, 62, 17, 63, 65, 64, 0,
    61, 20, 21, 22, 60, 49, 71, 72, 73, 74, 75, 80, 150, 83, 85 };
const int ExplorerPicture[33] = { 3, 4, 27, 32, 31, 30, 28, 29, 14, 15, 16, 10, 33, 7, 34, 36, 35, 0, 35, 8,
    9, 1, 32, 27, 38, 39, 40, 41, 57, 2, 43, 56, 44 };
const int FrameIcon[9] = { 47, 48, 50, 52, 49, 53, 54, 55, 51 };
const int PanelIcon[24]
    = { 0, 44, 13, 14, 15, 7, 10, 0, 0, 0, 32, 57, 24, 0, 27, 16, 34, 18, 18, 0, 0, 0, 0, 0 };

void ApplyCaptions(
    mainwindow::Manager& m, const appearance::LanguageReadResult& read, const appearance::TextTables& t)
{
    using appearance::LanguageFamily;
    for (const auto& caption : read.captions) {
        const size_t i = size_t(caption.index);
        switch (caption.family) {
        case LanguageFamily::FrameLabel:
            m.FrameLabel[i]->SetCaption(caption.value);
            break;
        case LanguageFamily::LightLabel:
            m.LightLabel[i]->SetCaption(caption.value);
            break;
        case LanguageFamily::LinkLabel:
            m.LinkLabel[i]->SetCaption(caption.value);
            break;
        case LanguageFamily::MenuButton:
            m.MenuButton[i]->SetCaption(caption.value);
            break;
        case LanguageFamily::ExplorerFrame:
            m.ExplorerFrame[i]->SetTag(caption.value);
            break;
        case LanguageFamily::OptionBox:
            m.OptionBox[i]->SetCaption(caption.value);
            break;
        case LanguageFamily::CommandButton:
            m.CommandButton[i]->SetCaption(caption.value);
            break;
        default:
            break;
        }
    }
    for (int i = 0; i < 9; ++i)
        m.ExplorerFrame[size_t(i)]->FrameProperty(t.ShortText(i), FrameIcon[i]);
    for (int i = 0; i < 33; ++i)
        if (ExplorerCommand[i])
            m.ExplorerButton[size_t(i)]->ButtonProperty(
                ExplorerCommand[i], t.ShortText(44 + i), ExplorerPicture[i]);
    for (int n = 0; n < 24; ++n)
        if (n != 13 && n < 19)
            m.ControllerBox[size_t(n)]->ControllerProperty(
                t.ShortText(77 + (n > 13 ? n - 1 : n)), PanelIcon[n]);
    m.OptionBox[14]->Auto_Ret();
    m.FrameButton[0]->SetCaption(t.ShortText(96));
    m.FrameButton[1]->SetCaption(t.ShortText(97));
    for (int i = 0; i < 12; ++i)
        m.ToolButton[size_t(i)]->ToolProperty(ToolBar[i].command,
            ToolBar[i].shortText ? t.ShortText(ToolBar[i].shortText) : QString(), ToolBar[i].picture, true,
            ToolBar[i].newGroup);
    for (int i = 0; i < 8; ++i)
        m.OtherTool[size_t(i)]->ToolProperty(OtherBar[i].command,
            OtherBar[i].shortText ? t.ShortText(OtherBar[i].shortText) : QString(), OtherBar[i].picture, true,
            OtherBar[i].newGroup);
    m.LineUpToolbars();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 2) {
        err << "usage: manager-shot <output folder> [staged tree]\n";
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString stage = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(BRONTAL_STAGE_DIR);
    QDir().mkpath(output);

    mainwindow::BrontalState state;
    state.core.pixelTwips = core::ComputePixelTwips(15.0);
    state.core.screenExtent = { (1920 + 8) * 15, 1080 * 15 };
    state.core.programFolder = stage + QStringLiteral("/share/brontal/");
    state.core.systemFolder = stage + QStringLiteral("/share/");
    state.tables.scoreTable.Reset(24, 6, 3);
    state.window.WindowTitle = QStringLiteral("Brontal");

    mainwindow::Manager manager(state);
    appearance::ThemeApplier themes(appearance::ThemeRoot(state.core.systemFolder), state.core.programFolder,
        state.CurrentThemeName,
        appearance::ThemeTargets { state.theme, state.pictures, state.measures, state.core.pixelTwips,
            state.measurer, state.themedControls },
        &manager);
    const appearance::ThemeResult theme = themes.ApplyTheme();
    if (theme.outcome == appearance::ThemeOutcome::NoUsableTheme)
        err << "no usable theme below " << appearance::ThemeRoot(state.core.systemFolder) << "\n";
    manager.SetThemeFolder(themes.ThemeFolder());
    manager.RecolorPlainControls();

    appearance::LanguageReader languages(state.core.programFolder, state.CurrentLanguageName, state.texts);
    const appearance::LanguageReadResult read = languages.ReadLanguage();
    ApplyCaptions(manager, read, state.texts);
    state.texts.EndLanguage();
    state.window.StatusTexts
        = { state.texts.LanguageText(30), QStringLiteral("Offline"), QStringLiteral("0 users") };
    for (int i = 0; i < 3; ++i)
        manager.StatusLabel[size_t(i)]->SetCaption(state.window.StatusTexts[size_t(i)]);
    manager.OptionBox[14]->SetValue(true);

    manager.resize(1280, 800);
    manager.show();
    manager.SetCurrentPage(0);
    manager.Form_Resize_Now();
    manager.Check_Explorer_Frames();
    QApplication::processEvents();

    bool ok = manager.grab().save(output + QStringLiteral("/manager.png"), "PNG");
    for (int n = 0; n < 24; ++n)
        if (n != 21 && n != 22)
            ok = manager.ControllerBox[size_t(n)]->grab().save(
                     output + QStringLiteral("/frame-%1.png").arg(n), "PNG")
                && ok;
    if (!ok) {
        err << "could not write the pictures into " << output << "\n";
        return 1;
    }
    err << "theme " << state.CurrentThemeName << ", language " << state.CurrentLanguageName << "\n";
    return 0;
}
