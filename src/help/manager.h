// Manager: Quorva's help window. A frameless top-level form with its own caption
// strip (icon, title, caption buttons), a tool bar of help commands, a side panel
// for the page index and the search, the page view, the question form and a wait
// panel, all built from the skinned controls with their help-program options. The
// control arrays are public so every part of the program reaches an element by
// its index. Construction, layout, chrome, commands, panels and appearance each
// have their own source.
#pragma once

#include "appearance/highlighting.h"
#include "appearance/themes.h"
#include "controls/command_button.h"
#include "controls/complex_list.h"
#include "controls/controller_box.h"
#include "controls/explorer_holder.h"
#include "controls/simple_box.h"
#include "controls/tool_button.h"
#include "controls/window_services.h"
#include "controls/write_box.h"
#include "core/random_source.h"
#include "core/registry_access.h"
#include "help/help_plain.h"
#include "help/help_services.h"
#include "help/navigation.h"
#include "help/page_view.h"
#include "help/quorva_state.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/mail/mail_sender.h"
#include "platform/mail/program_runner.h"

#include <QPoint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

namespace help {

struct QuestionMailOutcome;

// Counts of the window's control arrays, as designed.
namespace counts {
inline constexpr int FormHeader = 2;
inline constexpr int FormControl = 5;
inline constexpr int ToolButton = 9;
inline constexpr int ComplexList = 2;
inline constexpr int WriteBox = 2;
inline constexpr int CommandButton = CommandButtonCount;
inline constexpr int FrameLabel = help::FrameLabelCount;
inline constexpr int DiffLabel = help::DiffLabelCount;
inline constexpr int TextBox = 5;
inline constexpr int Commander = CommanderCount;
inline constexpr int FrameImage = 3;
inline constexpr int SimpleBox = 2;
inline constexpr int ControllerBox = 1;
}

// The fixed texts of the help window.
inline const QString HelpWindowTitle = QStringLiteral("Velmori Quorva - Dynamic Help System");
// The send button's caption while a question is with the mail program.
inline const QString SendingCaption = QStringLiteral("Sending...");
inline const QString CaptionButtonTips[] = { QString(), QString(), QStringLiteral("Minimize"),
    QStringLiteral("Maximize"), QStringLiteral("Close") };

class Manager : public platform::forms::Form,
                public controls::ExplorerHolderHost,
                public controls::ProgramIconSource,
                public appearance::ThemeWindow,
                public appearance::HighlightWindow,
                public NavigationHost {
    Q_OBJECT
public:
    // The cursor position in screen pixels; the real pointer when not set.
    using CursorSource = std::function<QPoint()>;
    // Makes the window's timer; a real one when not set.
    using TimerFactory = std::function<std::unique_ptr<platform::forms::Timer>()>;

    struct Services {
        // Where the shared settings are read and QuorvaIndex kept; none: nothing is
        // read or written.
        platform::registry::Registry* registry = nullptr;
        core::RandomSource* random = nullptr; // none: the system's source
        HelpDialogs* dialogs = nullptr; // none: the system's boxes and dialogs
        // Where questions are mailed; none: the desktop's mail programs.
        platform::mail::MailSender* mail = nullptr;
        CursorSource cursor;
        TimerFactory timers;
        // Ends the program at once (the close button); not set: the application quits.
        std::function<void()> endProgram;
    };

    explicit Manager(Quorva& state, QWidget* parent = nullptr);
    Manager(Quorva& state, Services services, QWidget* parent = nullptr);
    ~Manager() override;

    Quorva& State() { return state; }
    // The page history and the page shown.
    const HelpNavigator& Navigation() const { return navigator; }

    // --- The control arrays, numbered from 0 as designed -----------------------
    std::vector<HelpPanel*> FormHeader; // 0 caption strip, 1 tool bar
    HelpImage* FormImage = nullptr;
    HelpImage* FormIcon = nullptr;
    std::vector<HelpLabel*> FormCaption; // 0
    std::vector<HelpImage*> FormControl;
    std::vector<HelpImage*> FormBackGround; // 0: the tool bar's background
    std::vector<controls::ToolButton*> ToolButton; // 6 has no command and stays hidden
    std::vector<HelpLine*> NormLine; // 0: the line under the tool bar
    controls::ExplorerHolder* ExplorerHolder = nullptr;
    std::vector<controls::ComplexList*> ComplexList; // 0 results, 1 page index
    std::vector<controls::WriteBox*> WriteBox; // 0 search words, 1 index lookup
    std::vector<controls::CommandButton*> CommandButton; // 0 search, 1 and 2 open
    std::vector<HelpLabel*> FrameLabel; // 0-4 side panel, 5 the wait panel's message
    std::vector<controls::SimpleBox*> SimpleBox; // 0 page view, 1 question form
    HelpPageView* WebBrowser = nullptr;
    std::vector<QLineEdit*> LineBox; // TextBox 0 to 2: one line each
    std::vector<QPlainTextEdit*> TextArea; // TextBox 3 and 4 (index 0 and 1 here)
    std::vector<HelpLabel*> DiffLabel;
    std::vector<QPushButton*> Commander; // 0 send, 1 clear
    std::vector<HelpImage*> FrameImage; // 0 question form, 2 wait panel
    std::vector<controls::ControllerBox*> ControllerBox; // 0 the wait panel
    std::vector<std::unique_ptr<platform::forms::Timer>> Timer; // 0 the pointer watcher

    // The text of TextBox(index), 0 to 4; setting it as typing would.
    QString TextBoxText(int index) const;
    void SetTextBoxText(int index, const QString& text);

    // --- Start ---------------------------------------------------------------------
    // The Load sequence: settings, theme, language, layout, first page, shown, start view.
    void Load();

    // --- Layout --------------------------------------------------------------------
    void Form_Resize_Now();
    void PlaceHelpPanels();
    void LayoutHelpView();
    void LineUpHelpToolbar();
    void ExplorerSelfAlign();

    // --- Chrome and window commands -----------------------------------------------
    void HelpWindowCommand(int Command);

    // --- Commands and navigation ------------------------------------------------
    void RunHelpCommand(int Command);
    void OpenHelpPage(bool UseAddress, const QString& Address);
    void UpdateHelpToolbar() override;
    // A completed navigation of the page view.
    void NavigateComplete(const QString& address);

    // --- Panels -----------------------------------------------------------------------
    void ShowHelpPopup(int Index);
    void HideHelpPopup(int Index);
    void EnableHelpPanels(bool Enabled, int KeepIndex, int FirstIndex);
    void UpdateResultButtons();
    void QuestionPanelCommand(int Index);
    // The page index (built once per run) and the search, each behind the wait panel.
    void BuildPageIndex();
    void RunSearch();
    // Mails the question form's fields to this installation's question mailbox,
    // without waiting for the mail program; the outcome is shown when it is known.
    void SendQuestion();
    // A question is with the mail program.
    bool QuestionSending() const { return questionSending; }
    void IndexLookup();
    // The pointer watcher's step (Timer 0).
    void WatchHelpPointer();

    // --- Theme and language -------------------------------------------------------
    // Reads the current theme (the first usable one when it cannot be used) and
    // recolours the window.
    appearance::ThemeResult ApplyHelpTheme();
    void ApplyHelpLanguage();
    void ClearHelpHighlights(int KeepKind);
    void SetFormControlHighlight(int index);

    // --- What the controls and the theme ask of the window --------------------------
    int32_t ContentTop() const override { return state.window.contentArea.ContentTop; }
    QString CurrentThemeFolder() const override;
    QPixmap ProgramIcon() const override;
    void RecolorPlainControls() override;
    void UpdateCommandStates() override { }

    // --- HighlightWindow --------------------------------------------------------------
    std::span<appearance::HoverTarget* const> Family(appearance::HoverFamily family) override;
    std::span<appearance::CaptionButtonTarget* const> CaptionButtons() override;
    std::span<appearance::LightLabelTarget* const> LightLabels() override { return {}; }
    appearance::MenuBoxTarget* MenuBox(int) override { return nullptr; }
    appearance::PopupListTarget* DropDownList() override { return nullptr; }
    void HideToolTip() override { }

    // --- NavigationHost -------------------------------------------------------------
    void Navigate(const QString& page) override;
    void OpenQuestionPanel() override { RunHelpCommand(QuestionCommand); }

    // Places a control on a parent in twips, and reads a place back.
    void Place(QWidget& control, int32_t left, int32_t top, int32_t width, int32_t height) const;
    QRect Twips(const QWidget& control) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void BuildCaptionStrip();
    void BuildToolBar();
    void BuildSidePanel();
    void BuildPageView();
    void BuildQuestionForm();
    void BuildWaitPanel();
    void BuildHighlighting();
    void ConnectEvents();
    void ConnectChrome();
    HelpLabel* NewLabel(QWidget* parent, int32_t left, int32_t top, int32_t width, int32_t height);
    void AutoSize(HelpLabel& label);
    void PlaceCaptionButtons();
    void FitCaption();
    void CaptionMouseDown(double x, double y);
    void CaptionMouseMove(double x, double y);
    void OnLinkClicked(const QUrl& url);
    void OnFrameComplete(const QUrl& url);
    // Shows the page when the help folder's rules allow it; false when it was refused.
    bool ShowHelpPage(const QUrl& url);
    void QuestionSent(const QuestionMailOutcome& outcome);
    void OnListDoubleClick(int index);
    void OnListHeaderClick(int index, int header);
    void OpenSelectedRow(const core::TextTable& table, int listIndex);
    int ScaleWidthTwips() const;
    int ScaleHeightTwips() const;
    HelpDialogs& Dialogs() { return services.dialogs ? *services.dialogs : systemDialogs; }
    QPoint CursorPos() const;

    Quorva& state;
    Services services;
    SystemHelpDialogs systemDialogs;
    std::unique_ptr<platform::mail::ProgramRunner> mailRunner;
    std::unique_ptr<platform::mail::MailSender> systemMail;
    core::SystemRandomSource systemRandom;
    HelpNavigator navigator;
    std::unique_ptr<appearance::ThemeApplier> themes;
    std::unique_ptr<appearance::Highlighter> highlighter;
    std::vector<std::unique_ptr<appearance::HoverAdapter<controls::ToolButton>>> toolAdapters;
    std::vector<std::unique_ptr<appearance::HoverAdapter<controls::CommandButton>>> buttonAdapters;
    std::vector<std::unique_ptr<appearance::HoverAdapter<controls::ComplexList>>> listAdapters;
    std::vector<appearance::HoverTarget*> toolHover;
    std::vector<appearance::HoverTarget*> buttonHover;
    std::vector<appearance::HoverTarget*> listHover;
    std::vector<appearance::CaptionButtonTarget*> captionButtons;
    bool loaded = false;
    bool questionSending = false;
    QString sendCaption;
};

} // namespace help
