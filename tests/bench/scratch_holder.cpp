// A second copy of the program in the middle of its disk tests, for the tests of
// the scratch folder's lock: it takes the lock of the folder given, writes the five
// scratch files there, says "held" on its output and waits. Its input closed, it
// cleans up as a run does and ends; killed, it leaves everything behind.
#include "bench/scratch_files.h"
#include "bench/scratch_io.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bench::ScratchFiles files;
    if (files.Claim(folder) != bench::ScratchFolderLock::Outcome::Taken) {
        std::puts("refused");
        return 1;
    }
    for (int run = 0; run < bench::ScratchFileCount; ++run) {
        const QString path = folder + bench::ScratchFileName(run);
        files.Remember(path);
        if (bench::WriteScratchFile(path, 4096) != bench::ScratchOutcome::Done)
            return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return files.RemoveAll() == 0 ? 0 : 1;
}
