// The scratch holder (tests/bench/scratch_holder.cpp) started as a second copy of
// the program that is running its disk tests in a folder. Tests that use it get
// SCRATCH_HOLDER, the holder's path, from their build.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace testing_support {

// Starts the holder on folder (ending in "/") and returns once it holds the
// folder's lock and has written its files there; false when it did not.
inline bool StartScratchHolder(QProcess& holder, const QString& folder)
{
    holder.start(QStringLiteral(SCRATCH_HOLDER), { folder });
    if (!holder.waitForStarted(10000))
        return false;
    while (!holder.canReadLine())
        if (!holder.waitForReadyRead(10000))
            return false;
    return holder.readLine().trimmed() == QByteArray("held");
}

} // namespace testing_support
