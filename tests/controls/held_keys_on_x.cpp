// A key held down on a real X server acts once: a control that acts on the key's
// release clicks once, when the key goes up; one that acts on the press acts on the
// first press only. The server repeats the held key, and on a loaded machine (here
// a busy process on the test's one processor core) the toolkit takes some of those
// repeats for a release and a new press, and reads the last repeats in one go with
// the key's release. Return and Space are held through the
// server's test extension under openbox on a private Xvfb, for every control that
// acts on them.
#include "controls/command_button.h"
#include "controls/explorer_frame.h"
#include "controls/menu_button.h"
#include "controls/menu_list.h"
#include "controls/option_box.h"
#include "controls/write_box.h"
#include "platform/forms/application.h"
#include "platform/forms/key_codes.h"
#include "support/control_fixture.h"

#include "support/x_desktop.h"

#include <QTemporaryDir>
#include <QTest>
#include <X11/keysym.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using testing_support::ControlWorld;

namespace {

testsupport::XDesktop* desktop = nullptr;
// What the desktop lacks; nullptr when it is ready.
const char* desktopLacks = "a start";

// The presses that reach the window while the key is held: enough for the server
// to have repeated it many times.
constexpr int HeldPresses = 100;

struct KeyControl {
    std::unique_ptr<QWidget> control;
    QWidget* keys = nullptr;
    std::shared_ptr<int> actions = std::make_shared<int>(0);
};

struct ControlCase {
    const char* name;
    std::function<KeyControl(ControlWorld&, QWidget& window)> make;
};

template <typename Control, typename Signal>
KeyControl Counted(Control* control, QWidget* keys, Signal signal)
{
    KeyControl made;
    made.keys = keys;
    QObject::connect(control, signal, control, [actions = made.actions] { ++*actions; });
    made.control.reset(control);
    return made;
}

const ControlCase Controls[] = {
    { "CommandButton",
        [](ControlWorld& world, QWidget& window) {
            auto* button = new controls::CommandButton(world.Context(), &window);
            button->MoveTwips(0, 0, 1500, 375);
            button->ResetControl();
            button->SetCaption(QStringLiteral("Next Tip"));
            return Counted(button, button, &controls::CommandButton::Click);
        } },
    { "OptionBox",
        [](ControlWorld& world, QWidget& window) {
            auto* box = new controls::OptionBox(world.Context(), &window);
            box->ResetControl();
            box->SetCaption(QStringLiteral("Chat"));
            return Counted(box, box, &controls::OptionBox::Click);
        } },
    { "MenuList",
        [](ControlWorld& world, QWidget& window) {
            auto* item = new controls::MenuList(world.Context(), &window);
            item->MoveTwips(0, 0, 3000, 500);
            item->ResetControl();
            item->SetInUse(true);
            item->SetEnabled(true);
            item->SetCommandID(11);
            return Counted(item, item, &controls::MenuList::Click);
        } },
    { "MenuButton",
        [](ControlWorld& world, QWidget& window) {
            auto* title = new controls::MenuButton(world.Context(), &window);
            title->ResetControl();
            title->SetCaption(QStringLiteral("Session"));
            return Counted(title, title, &controls::MenuButton::Click);
        } },
    { "ExplorerFrame",
        [](ControlWorld& world, QWidget& window) {
            auto* frame = new controls::ExplorerFrame(world.Context(), &window, [] {});
            frame->MoveTwips(0, 0, 3240, 1815);
            frame->ResetControl();
            frame->FrameProperty(QStringLiteral("Benchmark"), 2);
            return Counted(frame, frame, &controls::ExplorerFrame::Click);
        } },
    { "WriteBox",
        [](ControlWorld& world, QWidget& window) {
            auto* box = new controls::WriteBox(world.Context(), &window);
            box->MoveTwips(0, 0, 3000, 315);
            box->ResetControl();
            KeyControl made;
            made.keys = &box->WrBText;
            QObject::connect(
                box, &controls::WriteBox::KeyPressed, box, [actions = made.actions](int code, int) {
                    if (code == platform::forms::KeyReturn || code == platform::forms::KeySpace)
                        ++*actions;
                });
            made.control.reset(box);
            return made;
        } },
    { "DropDown",
        [](ControlWorld& world, QWidget& window) {
            auto* box = new controls::WriteBox(world.Context(), &window);
            box->MoveTwips(0, 0, 3000, 315);
            box->ResetControl();
            box->WriteProperty(QStringLiteral("cb1"), true, false, false);
            box->DDList_Add(QStringLiteral("10"), QStringLiteral("10"));
            box->DDList_Add(QStringLiteral("11"), QStringLiteral("11"));
            return Counted(box, &box->WrBText, &controls::WriteBox::DropClick);
        } },
};

struct HeldKey {
    const char* name;
    unsigned long keysym;
    int key;
};

const HeldKey Keys[] = {
    { "Return", XK_Return, Qt::Key_Return },
    { "Space", XK_space, Qt::Key_Space },
};

void PrintTo(const ControlCase& c, std::ostream* os)
{
    *os << c.name;
}
void PrintTo(const HeldKey& k, std::ostream* os)
{
    *os << k.name;
}

using HeldParam = std::tuple<ControlCase, HeldKey>;

class HeldKeyOnX : public ::testing::TestWithParam<HeldParam> { };

TEST_P(HeldKeyOnX, ActsOnce)
{
    ASSERT_EQ(desktopLacks, nullptr) << "the X desktop lacks " << desktopLacks;
    const auto& [control, key] = GetParam();
    ControlWorld world;
    QWidget window;
    window.resize(400, 200);
    KeyControl made = control.make(world, window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    made.keys->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return made.keys->hasFocus(); }));

    // What the control did by the time a later key arrives after the release.
    int actions = -1;
    const testsupport::XDesktop::Hold hold
        = desktop->HoldKey(key.keysym, key.key, HeldPresses, [&] { actions = *made.actions; });
    ASSERT_TRUE(hold.ended) << "the keys did not all reach the window";
    ASSERT_GE(hold.presses, HeldPresses);
    EXPECT_EQ(actions, 1) << "over " << hold.presses << " presses of the held key";
}

INSTANTIATE_TEST_SUITE_P(Controls, HeldKeyOnX,
    ::testing::Combine(::testing::ValuesIn(Controls), ::testing::ValuesIn(Keys)),
    [](const ::testing::TestParamInfo<HeldParam>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    testsupport::XDesktop x;
    desktop = &x;
    desktopLacks = x.PrepareForHeldKeys();
    int result = 0;
    {
        platform::forms::Application app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
