// What the main window asks of the peer network. Until the network is part of the
// program, NoSession answers: offline, no session open.
#pragma once

namespace mainwindow {

class SessionServices {
public:
    virtual ~SessionServices() = default;
    // A session is hosted, joined or open offline.
    virtual bool SessionOpen() const = 0;
};

class NoSession : public SessionServices {
public:
    bool SessionOpen() const override { return false; }
};

} // namespace mainwindow
