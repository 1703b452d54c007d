// Yielding to the event queue, as long work does between its steps.
#pragma once

#include <QCoreApplication>

namespace core {

inline void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace core
