// Page sources the page-view tests of both programs build: a pattern repeated
// with its number, and a file swapped for a link between the check of a path
// and its opening.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// pattern count times over, each "#" in it replaced by the repeat's number.
inline QByteArray Repeated(const char* pattern, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QByteArray(pattern).replace("#", QByteArray::number(i));
    return out;
}

// Set before a page opens: when the reader has judged swapPath and not yet
// opened it, SwapInLink puts a link to swapTarget in its place.
inline QString swapPath;
inline QString swapTarget;
inline void SwapInLink(const QString& path)
{
    if (path != swapPath)
        return;
    QFile::remove(swapPath);
    QFile::link(swapTarget, swapPath);
}

} // namespace testsupport
