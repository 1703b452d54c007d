// Stand-in captions until the language applier lands.
#include "mainwindow/standin_captions.h"

#include "appearance/language_files.h"
#include "mainwindow/manager.h"

namespace mainwindow {

namespace {

// One toolbar button: its command number, the ShortText index of its caption, its picture index,
// and whether it begins a new group of buttons.
struct ToolEntry {
    int command;
    int shortText; // 0: no caption
    int picture;
    bool newGroup;
};

// Entry i configures ToolButton i; OtherBar entry i likewise configures OtherTool i.
const ToolEntry ToolBar[12]
    = { { 10, 98, 3, false }, { 11, 0, 4, false }, { 14, 99, 5, false }, { 17, 0, 7, true },
          { 32, 0, 15, false }, { 71, 100, 38, true }, { 72, 101, 39, false }, { 73, 102, 40, false },
          { 74, 103, 41, false }, { 75, 104, 57, false }, { 83, 0, 56, true }, { 80, 105, 42, false } };
const ToolEntry OtherBar[8]
    = { { 9, 106, 58, false }, { 49, 0, 27, true }, { 50, 107, 28, false }, { 52, 0, 29, false },
          { 53, 0, 13, true }, { 23, 0, 10, false }, { 20, 0, 8, true }, { 21, 0, 9, false } };
// ExplorerCommand and ExplorerPicture are parallel arrays indexed by explorer button. A command of
// 0 (index 17) leaves that button untouched. Button i's caption is ShortText(44 + i).
const int ExplorerCommand[33] = { 10, 11, 65, 60, 54, 144, 50, 52, 101, 32, 110, 23, 62, 17, 63, 65, 64, 0,
    61, 20, 21, 22, 60, 49, 71, 72, 73, 74, 75, 80, 150, 83, 85 };
const int ExplorerPicture[33] = { 3, 4, 27, 32, 31, 30, 28, 29, 14, 15, 16, 10, 33, 7, 34, 36, 35, 0, 35, 8,
    9, 1, 32, 27, 38, 39, 40, 41, 57, 2, 43, 56, 44 };
// Frame i gets ShortText(i) together with FrameIcon[i].
const int FrameIcon[9] = { 47, 48, 50, 52, 49, 53, 54, 55, 51 };
// Indexed by controller n; only n below 19 other than 13 is read.
const int PanelIcon[24]
    = { 0, 44, 13, 14, 15, 7, 10, 0, 0, 0, 32, 57, 24, 0, 27, 16, 34, 18, 18, 0, 0, 0, 0, 0 };

// First applies each caption from the language file, using caption.index as given to pick the
// control of its family. Then it sets the fixed captions from the text tables. LineUpToolbars
// comes last, after every tool button has its properties.
void ApplyCaptions(Manager& m, const appearance::LanguageReadResult& read, const appearance::TextTables& t)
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
    // Controller 13 is skipped and later ones shift down by one text, so the 18 controllers used
    // read ShortText 77 to 94. For example, n = 12 reads 89, n = 14 reads 90 and n = 18 reads 94.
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

// The language is read into state.texts before ApplyCaptions, which takes its ShortText values
// from there. EndLanguage is called only after every caption has been applied.
void ApplyStandInCaptions(Manager& window)
{
    BrontalState& state = window.State();
    appearance::LanguageReader languages(state.core.programFolder, state.CurrentLanguageName, state.texts);
    const appearance::LanguageReadResult read = languages.ReadLanguage();
    ApplyCaptions(window, read, state.texts);
    state.texts.EndLanguage();
}

} // namespace mainwindow
