// The entry point of the loadable codec module.
#include "codecs.h"

#include <QtGlobal>

// Returns the platform::media::MediaBackend.
extern "C" Q_DECL_EXPORT void* brontal_media_backend()
{
    return static_cast<platform::media::MediaBackend*>(&platform::media::codecs::LinkedCodecs());
}
