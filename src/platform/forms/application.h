// The application object of both programs. Every key goes through it before any
// window, filter or control sees it, and there a key held down is told apart from
// keys pressed one by one: a held key repeats as presses marked as repeats, with
// one release at the end, whatever the toolkit guessed. On X the server is asked
// to send a held key's repeats without the release it otherwise puts before each
// (the toolkit guesses those by looking ahead in its queue, and a loaded machine
// makes it guess wrong), so a held key clicks once, on its real release.
#pragma once

#include <QApplication>
#include <memory>

namespace platform::forms {

class HeldKeys;

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    class KeyWatch;
    std::unique_ptr<HeldKeys> held;
    std::unique_ptr<KeyWatch> serverKeys;
};

} // namespace platform::forms
