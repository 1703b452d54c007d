// What the site file last announced: program version and the sizes of the CPU
// database and the bad-word list. Read by the online update.
#pragma once

#include <QString>

namespace core {

struct UpdateRecord {
    QString programVersion; // new_ver
    QString cpuDatabaseSize; // new_cpu
    QString badWordListSize; // new_bwf
};

} // namespace core
