// make-samples <folder>: writes sample0.dat (wave) and sample1.dat (AVI) into folder.
#include "sample_media.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-samples <folder>\n");
        return 2;
    }
    QString error;
    if (!samples::WriteSamples(QString::fromLocal8Bit(argv[1]), error)) {
        std::fprintf(stderr, "make-samples: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
