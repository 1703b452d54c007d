// A key acts only on the control that took its press: a release whose press
// went elsewhere (a dialog that closed on the press and left the focus here), a
// key held down since before the focus came, or one whose press was taken back
// by the focus leaving, acts on nothing; the window system's repeats of a held
// key act on nothing either. For every control that acts on Return or Space.
#include "controls/command_button.h"
#include "controls/explorer_frame.h"
#include "controls/menu_button.h"
#include "controls/menu_list.h"
#include "controls/option_box.h"
#include "controls/write_box.h"
#include "support/control_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using testing_support::ControlWorld;

namespace {

// One control of the window, the widget its keys go to and what counts as its action.
struct KeyControl {
    std::unique_ptr<QWidget> control;
    QWidget* keys = nullptr;
    std::unique_ptr<QSignalSpy> actions;
};

enum class ActsOn { Release, Press };

struct ControlCase {
    const char* name;
    ActsOn actsOn;
    std::function<KeyControl(ControlWorld&, QWidget& window)> make;
};

template <typename Control, typename Signal> KeyControl Make(Control* control, QWidget* keys, Signal signal)
{
    KeyControl made;
    made.keys = keys;
    made.actions = std::make_unique<QSignalSpy>(control, signal);
    made.control.reset(control);
    return made;
}

const ControlCase Controls[] = {
    { "CommandButton", ActsOn::Release,
        [](ControlWorld& world, QWidget& window) {
            auto* button = new controls::CommandButton(world.Context(), &window);
            button->MoveTwips(0, 0, 1500, 375);
            button->ResetControl();
            return Make(button, button, &controls::CommandButton::Click);
        } },
    { "OptionBox", ActsOn::Release,
        [](ControlWorld& world, QWidget& window) {
            auto* box = new controls::OptionBox(world.Context(), &window);
            box->ResetControl();
            return Make(box, box, &controls::OptionBox::Click);
        } },
    { "MenuList", ActsOn::Release,
        [](ControlWorld& world, QWidget& window) {
            auto* item = new controls::MenuList(world.Context(), &window);
            item->MoveTwips(0, 0, 3000, 500);
            item->ResetControl();
            item->SetInUse(true);
            item->SetEnabled(true);
            item->SetCommandID(11);
            return Make(item, item, &controls::MenuList::Click);
        } },
    { "WriteBox", ActsOn::Release,
        [](ControlWorld& world, QWidget& window) {
            auto* box = new controls::WriteBox(world.Context(), &window);
            box->MoveTwips(0, 0, 3000, 315);
            box->ResetControl();
            return Make(box, &box->WrBText, &controls::WriteBox::KeyPressed);
        } },
    { "MenuButton", ActsOn::Press,
        [](ControlWorld& world, QWidget& window) {
            auto* title = new controls::MenuButton(world.Context(), &window);
            title->ResetControl();
            title->SetCaption(QStringLiteral("File"));
            return Make(title, title, &controls::MenuButton::Click);
        } },
    { "ExplorerFrame", ActsOn::Press,
        [](ControlWorld& world, QWidget& window) {
            auto* frame = new controls::ExplorerFrame(world.Context(), &window, [] {});
            frame->MoveTwips(0, 0, 3240, 1815);
            frame->ResetControl();
            frame->FrameProperty(QStringLiteral("Benchmark"), 2);
            return Make(frame, frame, &controls::ExplorerFrame::Click);
        } },
};

// What the keyboard does while the control has the focus.
enum class Step { Press, Repeat, Release, FocusAway, FocusBack };

struct KeyStory {
    const char* name;
    std::vector<Step> steps;
    int releaseActions; // for a control that acts on the release
    int pressActions; // for one that acts on the press
};

const KeyStory Stories[] = {
    { "PressedHereAndReleased", { Step::Press, Step::Release }, 1, 1 },
    { "PressedHereAndHeld", { Step::Press, Step::Repeat, Step::Repeat, Step::Repeat, Step::Release }, 1, 1 },
    { "ReleaseOfAPressElsewhere", { Step::Release }, 0, 0 },
    { "HeldSinceBeforeTheFocusCame", { Step::Repeat, Step::Repeat, Step::Repeat, Step::Release }, 0, 0 },
    { "PressedThenTheFocusLeftAndCameBack", { Step::Press, Step::FocusAway, Step::FocusBack, Step::Release },
        0, 1 },
};

void PrintTo(const ControlCase& c, std::ostream* os)
{
    *os << c.name;
}
void PrintTo(const KeyStory& story, std::ostream* os)
{
    *os << story.name;
}

using KeyParam = std::tuple<ControlCase, KeyStory, Qt::Key>;

class KeyOwner : public ::testing::TestWithParam<KeyParam> {
protected:
    ControlWorld world;
    QWidget window;
    QLineEdit elsewhere { &window };
};

void Send(QWidget* to, QEvent::Type type, Qt::Key key, bool repeat)
{
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral(" ");
    QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
    QApplication::sendEvent(to, &event);
}

TEST_P(KeyOwner, ActsOnlyWhereTheKeyWasPressed)
{
    const auto& [control, story, key] = GetParam();
    window.resize(400, 200);
    elsewhere.move(0, 150);
    KeyControl made = control.make(world, window);
    window.show();
    QApplication::setActiveWindow(&window);
    made.keys->setFocus();
    ASSERT_TRUE(made.keys->hasFocus());
    for (const Step step : story.steps) {
        switch (step) {
        case Step::Press:
            Send(made.keys, QEvent::KeyPress, key, false);
            break;
        case Step::Repeat:
            // As the window system repeats a held key: a release and a press, both marked.
            Send(made.keys, QEvent::KeyRelease, key, true);
            Send(made.keys, QEvent::KeyPress, key, true);
            break;
        case Step::Release:
            Send(made.keys, QEvent::KeyRelease, key, false);
            break;
        case Step::FocusAway:
            elsewhere.setFocus();
            break;
        case Step::FocusBack:
            made.keys->setFocus();
            break;
        }
    }
    const int expected = control.actsOn == ActsOn::Release ? story.releaseActions : story.pressActions;
    EXPECT_EQ(made.actions->count(), expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, KeyOwner,
    ::testing::Combine(::testing::ValuesIn(Controls), ::testing::ValuesIn(Stories),
        ::testing::Values(Qt::Key_Return, Qt::Key_Space)),
    [](const ::testing::TestParamInfo<KeyParam>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name
            + (std::get<2>(info.param) == Qt::Key_Return ? "_Return" : "_Space");
    });

} // namespace
