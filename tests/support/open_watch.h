// Whether the process opened a file it was meant to leave alone. FifoWatch makes a
// FIFO whose writer waits on a thread of its own, so every reader that opens it
// gets one byte and the end of the file instead of hanging; afterwards the watch
// tells whether anyone but itself opened it. FileOpenWatch notes every open of the
// files it watches (inotify), whoever opened them.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class FifoWatch {
public:
    explicit FifoWatch(const QString& path)
        : name(QFile::encodeName(path))
    {
        made = ::mkfifo(name.constData(), 0600) == 0;
        if (!made)
            return;
        writer = std::thread([this] {
            // A reader gone before the byte is written must not end the test with SIGPIPE.
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            // Each open for reading meets one open of the writer, however many there are.
            for (;;) {
                const int fd = ::open(name.constData(), O_WRONLY);
                if (fd < 0)
                    break;
                ++opens;
                const bool last = stop;
                if (!last) [[maybe_unused]]
                    const ssize_t written = ::write(fd, "x", 1);
                ::close(fd);
                if (last)
                    break;
            }
        });
    }
    ~FifoWatch() { OpenedByOthers(); }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool Made() const { return made; }

    // True when a reader other than this check opened the FIFO; ends the watch.
    // The check's own open is the writer's last.
    bool OpenedByOthers()
    {
        if (writer.joinable()) {
            stop = true;
            const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
            writer.join();
            if (fd >= 0)
                ::close(fd);
        }
        return opens > 1;
    }

private:
    QByteArray name;
    bool made = false;
    std::atomic<bool> stop { false };
    std::atomic<int> opens { 0 };
    std::thread writer;
};

class FileOpenWatch {
public:
    FileOpenWatch()
        : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
    }
    ~FileOpenWatch()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // False when the file cannot be watched.
    bool Watch(const QString& path)
    {
        const int watch = fd < 0 ? -1 : inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_OPEN);
        if (watch < 0)
            return false;
        paths.resize(std::max<qsizetype>(paths.size(), watch + 1));
        paths[watch] = path;
        return true;
    }

    // The watched files opened since they were first watched (each once).
    QStringList Opened()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) && event->wd < paths.size() && !opened.contains(paths[event->wd]))
                    opened << paths[event->wd];
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return opened;
    }

private:
    int fd;
    QStringList paths;
    QStringList opened;
};

} // namespace testsupport
