// The entry point of the loadable codec module.
#include "codecs.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT platform::media::MediaBackend* brontal_media_backend()
{
    return &platform::media::codecs::LinkedCodecs();
}
