// The record of this run's scratch files and their clean-up.
#include "bench/scratch_files.h"

#include "bench/scratch_io.h"
#include "core/file_helpers.h"

#include <QFile>
#include <QFileInfo>

namespace bench {

void ScratchFiles::Remember(const QString& path)
{
    if (!path.isEmpty() && !paths.contains(path))
        paths.append(path);
}

int ScratchFiles::RemoveAll()
{
    QStringList left;
    for (const QString& path : paths) {
        // A file already gone needs no clean-up; only a file that stays is kept.
        if (!core::RemoveFile(path) && QFileInfo::exists(path))
            left.append(path);
    }
    paths = left;
    return int(paths.size());
}

void RemoveScratchFilesIn(const QString& folder)
{
    if (folder.isEmpty())
        return;
    for (int run = 0; run < ScratchFileCount; ++run)
        QFile::remove(folder + ScratchFileName(run));
}

} // namespace bench
