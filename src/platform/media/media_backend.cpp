// Loading the codec module on first use.
#include "media_backend.h"

#include "platform/modules/loadable_module.h"

namespace platform::media {
namespace {

modules::ModuleService<MediaBackend>& Codecs()
{
    static modules::ModuleService<MediaBackend> codecs(BackendModuleName, BackendEntry);
    return codecs;
}

QString Reason(const QString& loader)
{
    return QStringLiteral("the media codecs cannot be loaded (%1)").arg(loader);
}

} // namespace

MediaBackend* LoadBackendModule(const QString& path, QString& error)
{
    MediaBackend* backend = Codecs().Load(path, error);
    if (!backend)
        error = Reason(error);
    return backend;
}

QString BackendModulePath()
{
    return Codecs().Path();
}

void SetBackendModulePath(const QString& path)
{
    Codecs().SetPath(path);
}

MediaBackend* Backend(QString* error)
{
    MediaBackend* backend = Codecs().Get(error);
    if (!backend && error)
        *error = Reason(*error);
    return backend;
}

void UseBackend(MediaBackend* backend)
{
    Codecs().Use(backend);
}

} // namespace platform::media
