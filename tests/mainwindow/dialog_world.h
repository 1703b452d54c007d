// The controls of the dialog frames and message boxes for widget tests: a plain
// window holding the five header strips, the page panels, all 24 frames at their
// design sizes, the explorer bar and the shared drop-down list; frame 13 with its
// label, icon and buttons 39 and 52; frame 8 with WriteBox 10 and buttons 22 and
// 23. Clicks and Enter reach the answer buttons as the window routes them.
#pragma once

#include "controls/command_button.h"
#include "controls/controller_box.h"
#include "controls/explorer_holder.h"
#include "controls/simple_box.h"
#include "controls/write_box.h"
#include "controls/write_box_list.h"
#include "mainwindow/dialog_frames.h"
#include "mainwindow/message_boxes.h"
#include "support/control_fixture.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Appends one string per call, naming the method and any number it was given, so a test can
// compare the whole sequence of calls the dialog frames made on their host, in order.
struct RecordingFrameHost : mainwindow::DialogFrameHost {
    std::vector<std::string> calls;
    void HideMenu(int n) override { calls.push_back("HideMenu " + std::to_string(n)); }
    void ClosePopups() override { calls.push_back("ClosePopups"); }
    void SetMenuButtonHighlight(int index) override
    {
        calls.push_back("SetMenuButtonHighlight " + std::to_string(index));
    }
    void ClearHighlights(int keepKind) override { calls.push_back("ClearHighlights " + std::to_string(keepKind)); }
};

// Reports a fixed content top and an empty theme folder, so the explorer holder lays out the same
// way in every test and looks in no theme folder.
struct PlainHolderHost : controls::ExplorerHolderHost {
    int32_t ContentTop() const override { return 1530; }
    QString CurrentThemeFolder() const override { return QString(); }
};

// Icon pictures of the three kinds, each one colour so a test can tell them apart.
inline QColor IconKindColour(int kind)
{
    // Kind 0 is red, kind 1 green, and any other kind blue, so sampling one pixel of the shown
    // icon is enough to tell which picture was loaded.
    return kind == 0 ? QColor(200, 30, 30) : kind == 1 ? QColor(30, 160, 30) : QColor(30, 30, 200);
}

// Members are destroyed in reverse order: messages and dialogs go first, then owner, which deletes
// every child widget, and only then the hosts and temporary folder they were given. Moving dialogs
// or messages above owner would leave them pointing at deleted widgets while they are destroyed.
struct DialogWorld {
    ControlWorld world;
    core::ScreenExtent screen { 19320, 14520 };
    PlainHolderHost holderHost;
    RecordingFrameHost host;
    mainwindow::ContentArea area { 1530, 3360, 8655, 7215 };
    appearance::TextTables texts;
    // The temporary folder and the icon files written into it are removed when the world is
    // destroyed.
    QTemporaryDir programDir;
    QString programFolder;

    // The window is owned here and its frames, panels and buttons are its children, so the raw
    // pointers below stay valid exactly as long as owner does.
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    QWidget& window = *owner;
    std::vector<QWidget*> headers;
    std::vector<controls::SimpleBox*> panels;
    std::vector<controls::ControllerBox*> frames;
    controls::ExplorerHolder* holder = nullptr;
    controls::WriteBoxList* list = nullptr;
    controls::CommandButton* okButton = nullptr;
    controls::CommandButton* yesButton = nullptr;
    controls::CommandButton* promptOk = nullptr;
    controls::CommandButton* promptCancel = nullptr;
    controls::WriteBox* promptField = nullptr;
    QLabel* messageLabel = nullptr;
    QLabel* iconImage = nullptr;

    std::unique_ptr<mainwindow::DialogFrames> dialogs;
    std::unique_ptr<mainwindow::MessageBoxes> messages;

    DialogWorld()
    {
        // The trailing slash lets file names be appended directly, as in programFolder +
        // "data/...".
        programFolder = programDir.path() + QStringLiteral("/");
        QDir(programDir.path()).mkdir(QStringLiteral("data"));
        // Kind k is saved as data/graphicN.dat with N taken from this table, so kind 0 becomes
        // data/graphic2.dat filled red; the contents are PNG despite the file extension.
        const int numbers[] = { 2, 3, 8 };
        for (int kind = 0; kind < 3; ++kind) {
            QImage icon(32, 32, QImage::Format_RGB32);
            icon.fill(IconKindColour(kind));
            icon.save(programFolder + QStringLiteral("data/graphic%1.dat").arg(numbers[kind]), "PNG");
        }
        // Only these two language texts are set; every other text number stays unset in these
        // tests.
        texts.SetLanguageText(35, QStringLiteral("OK"));
        texts.SetLanguageText(36, QStringLiteral("No"));

        window.resize(801, 600); // 12015 x 9000 twips
        for (int i = 0; i < mainwindow::HeaderCount; ++i) {
            auto* header = new QWidget(&window);
            header->setObjectName(QStringLiteral("FormHeader%1").arg(i));
            headers.push_back(header);
        }
        holder = new controls::ExplorerHolder(world.Context(), screen, holderHost, &window);
        for (int i = 0; i < 5; ++i)
            panels.push_back(new controls::SimpleBox(world.Context(), &window));
        // Frames are pushed in frame-number order, so frames[n] is frame n. Each starts hidden at
        // the window's corner, at its design size.
        for (int n = 0; n < mainwindow::DialogFrameCount; ++n) {
            auto* frame = new controls::ControllerBox(world.Context(), &window);
            const QSize size = mainwindow::DesignFrameSize(n);
            frame->MoveTwips(0, 0, size.width(), size.height());
            frame->hide();
            frames.push_back(frame);
        }
        // Created after the frames, so it comes later in the window's child list than any of them.
        list = new controls::WriteBoxList(world.Context(), nullptr, &window);

        // The icon, label and both answer buttons are children of the message frame, so they show
        // and hide with it.
        controls::ControllerBox& box = *frames[mainwindow::MessageFrame];
        iconImage = new QLabel(&box);
        iconImage->setGeometry(12, 40, 32, 32);
        messageLabel = new QLabel(&box);
        messageLabel->move(56, 40); // 840, 600 twips
        okButton = new controls::CommandButton(world.Context(), &box);
        // The OK and Yes buttons start at the same corner with the same size.
        okButton->MoveTwips(0, 0, 1215, 375);
        yesButton = new controls::CommandButton(world.Context(), &box);
        yesButton->MoveTwips(0, 0, 1215, 375);
        yesButton->SetCaption(QStringLiteral("Yes"));

        controls::ControllerBox& prompt = *frames[mainwindow::PromptFrame];
        promptField = new controls::WriteBox(world.Context(), &prompt);
        promptField->MoveTwips(600, 900, 4200, 315);
        promptOk = new controls::CommandButton(world.Context(), &prompt);
        promptOk->MoveTwips(2400, 1500, 1215, 375);
        promptCancel = new controls::CommandButton(world.Context(), &prompt);
        promptCancel->MoveTwips(3800, 1500, 1215, 375);

        // The frame manager is built only once every control it is handed exists, and the message
        // boxes take it by reference, so the order of these two constructions matters.
        dialogs = std::make_unique<mainwindow::DialogFrames>(
            mainwindow::DialogFrameControls { &window, frames, headers, panels, holder, list }, area, host);
        messages = std::make_unique<mainwindow::MessageBoxes>(*dialogs,
            mainwindow::MessageBoxControls { okButton, yesButton, messageLabel, iconImage, promptField },
            mainwindow::MessageBoxValues { texts, world.theme, world.pixels, world.measurer, programFolder });

        // The window's routing: a dialog button's click and Enter in the prompt field.
        Route(*okButton, mainwindow::MessageOkButton);
        Route(*yesButton, mainwindow::QuestionYesButton);
        Route(*promptOk, mainwindow::PromptOkButton);
        Route(*promptCancel, mainwindow::PromptCancelButton);
        // Only key code 13 (Enter) answers the prompt, as its OK button would; the second argument
        // is ignored, and every other key goes to the field alone.
        QObject::connect(promptField, &controls::WriteBox::KeyPressed, [this](int keyCode, int) {
            if (keyCode == 13)
                messages->AnswerButton(mainwindow::PromptOkButton);
        });
        // The window is shown last, after every frame is in place and hidden, so the only frames
        // visible later are the ones the dialogs show.
        window.show();
    }

    // Each click calls AnswerButton with the button's number n, just as the window's own routing
    // does. The lambda captures this, so the routes must not outlive the world.
    void Route(controls::CommandButton& button, int n)
    {
        QObject::connect(&button, &controls::CommandButton::Click, [this, n] { messages->AnswerButton(n); });
    }

    // A user's click in the middle of a button.
    static void Click(controls::CommandButton& button)
    {
        // Presses and releases the left button at the button's centre, e.g. (607, 187) for a
        // button 1215 by 375 wide and high, so the click lands inside it wherever the frame has
        // moved it.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.width() / 2, button.height() / 2));
    }

    // Runs action from the event queue once the wait that follows has started.
    static void Soon(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

    // Samples the middle of the 32 by 32 icon, which a test compares with IconKindColour to learn
    // which kind the message box showed.
    QColor IconColour() const { return iconImage->pixmap().toImage().pixelColor(16, 16); }
};

} // namespace testing_support
