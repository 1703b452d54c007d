// A private X server for tests: Xvfb started on a display it picks itself
// (-displayfd), stopped when the object goes away.
#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class XvfbServer {
public:
    static bool Installed() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }
    // Under CI the X tests must run: a missing Xvfb is a failure there, not a skip.
    static bool UnderCi() { return !qEnvironmentVariableIsEmpty("CI"); }
    static bool MustRun() { return Installed() || UnderCi(); }
    // How long the server may take to come up: a loaded CI machine gets longer.
    static int StartMs() { return UnderCi() ? 60000 : 10000; }

    // Starts the server with one screen of that size and depth ("WxHxD"); DisplayName()
    // is empty when it did not come up within StartMs().
    explicit XvfbServer(const char* screen = "640x480x24")
    {
        const QByteArray program = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
        int fds[2];
        if (program.isEmpty() || pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int devNull = open("/dev/null", O_WRONLY);
            if (devNull >= 0) {
                dup2(devNull, STDOUT_FILENO);
                dup2(devNull, STDERR_FILENO);
            }
            const QByteArray fd = QByteArray::number(fds[1]);
            execl(program.constData(), "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                screen, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return;
        }
        QByteArray number;
        pollfd reader{fds[0], POLLIN, 0};
        while (!number.endsWith('\n') && poll(&reader, 1, StartMs()) > 0) {
            char ch = 0;
            if (read(fds[0], &ch, 1) != 1)
                break;
            number.append(ch);
        }
        close(fds[0]);
        if (number.endsWith('\n'))
            display = ':' + number.trimmed();
    }

    ~XvfbServer()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server did not start.
    QByteArray DisplayName() const { return display; }

private:
    pid_t pid = -1;
    QByteArray display;
};

} // namespace testsupport
