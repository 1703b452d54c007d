// Loading the codec module on first use.
#include "media_backend.h"

#include "platform/modules/loadable_module.h"

namespace platform::media {
namespace {

modules::ModuleService<MediaBackend>& Codecs()
{
    // Built once, on first use, from the module file name, its exported entry function and a
    // description; all five functions below share this one instance, so the path and the backend
    // are common state.
    static modules::ModuleService<MediaBackend> codecs(BackendModuleName, BackendEntry, "the media codecs");
    return codecs;
}

} // namespace

MediaBackend* LoadBackendModule(const QString& path, QString& error) { return Codecs().Load(path, error); }
QString BackendModulePath() { return Codecs().Path(); }
void SetBackendModulePath(const QString& path) { Codecs().SetPath(path); }
MediaBackend* Backend(QString* error) { return Codecs().Get(error); }
void UseBackend(MediaBackend* backend) { Codecs().Use(backend); }

} // namespace platform::media
