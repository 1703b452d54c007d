// One run of a program to its end, timed from outside: what the benches that
// set a tool of ours against a system program as whole processes start.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Milliseconds of wall clock and of processor time (user and system, the
// process's and its threads'); negative when the run failed.
struct ProcessTime {
    double wall = -1;
    double processor = -1;
};

// Started with posix_spawn and reaped with wait4, the lightest launch there is,
// so that the launcher's own cost, which falls on both sides alike, does not
// flatten a ratio. The standard output goes to `output` (a file of this
// process's own when empty): a pipe nobody drains meanwhile would hold the
// program up. An exit code above `highestGoodExit` is a failure.
inline ProcessTime RunProcess(const QString& program, const QStringList& arguments,
    const QString& output = QString(), int highestGoodExit = 0)
{
    static const QTemporaryDir outputFolder;
    const QByteArray outputName
        = QFile::encodeName(output.isEmpty() ? outputFolder.filePath(QStringLiteral("output.txt")) : output);
    std::vector<QByteArray> texts { QFile::encodeName(program) };
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, STDOUT_FILENO, outputName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage {};
    pid_t reaped;
    do
        reaped = wait4(child, &status, 0, &usage);
    while (reaped < 0 && errno == EINTR);
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    if (reaped != child || !WIFEXITED(status) || WEXITSTATUS(status) > highestGoodExit)
        return {};
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return { wall, ms(usage.ru_utime) + ms(usage.ru_stime) };
}
