// The application object: the one place where held keys are judged.
#include "platform/forms/application.h"

#include "platform/forms/held_keys.h"
#include "platform/forms/x_key_repeat.h"

#include <QAbstractNativeEventFilter>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace platform::forms {

// Sees each X key press and release in the server's order, before the toolkit
// handles it: a release that the toolkit drops (over a window a dialog blocks)
// still ends the key's hold, and one read in the same batch as the repeats before
// it does not end the hold ahead of them.
class Application::KeyWatch : public QAbstractNativeEventFilter {
public:
    explicit KeyWatch(HeldKeys& held)
        : held(held)
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            // A release has the same layout as a press.
            const auto* key = static_cast<const xcb_key_press_event_t*>(message);
            if (type == XCB_KEY_PRESS)
                held.ServerPress(key->detail, key->time);
            else
                held.ServerRelease(key->detail, key->time);
        }
        return false;
    }

private:
    HeldKeys& held;
};

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    const bool onX = platformName() == QLatin1String("xcb");
    held = std::make_unique<HeldKeys>(onX);
    if (!onX)
        return;
    // Only this program's connection is changed. A server without the choice
    // leaves the judgement to the release and press at one time.
    if (auto* x11 = nativeInterface<QNativeInterface::QX11Application>())
        RepeatHeldKeysAsPresses(x11->display());
    serverKeys = std::make_unique<KeyWatch>(*held);
    installNativeEventFilter(serverKeys.get());
}

Application::~Application()
{
    if (serverKeys)
        removeNativeEventFilter(serverKeys.get());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A key from the window system reaches its window first and the window's
    // controls after; a repeat is marked there, before any filter sees it.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && event->spontaneous() && receiver
        && receiver->isWindowType()) {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (held->Repeat(key) && !key.isAutoRepeat()) {
            QKeyEvent marked(type, key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                key.nativeModifiers(), key.text(), true, key.count(), key.device());
            marked.setTimestamp(key.timestamp());
            const bool result = QApplication::notify(receiver, &marked);
            key.setAccepted(marked.isAccepted());
            return result;
        }
    } else if (type == QEvent::ApplicationStateChange
        && static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
        held->Forget();
    }
    return QApplication::notify(receiver, event);
}

} // namespace platform::forms
