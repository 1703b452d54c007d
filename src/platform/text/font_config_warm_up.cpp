/*
 * Starts fontconfig's initialisation on its own thread at construction; Wait, which the destructor
 * also calls, joins that thread.
 */
#include "platform/text/font_config_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace platform::text {

FontConfigWarmUp::FontConfigWarmUp()
    : reader([] { FcInit(); })
{
}

FontConfigWarmUp::~FontConfigWarmUp() { Wait(); }

void FontConfigWarmUp::Wait()
{
    // Once joined, the thread is no longer joinable, so later calls and the destructor return at
    // once.
    if (reader.joinable())
        reader.join();
}

} // namespace platform::text
