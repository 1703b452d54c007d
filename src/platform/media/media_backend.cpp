// Loading the codec module on first use.
#include "media_backend.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform::media {
namespace {

struct BackendState {
    QString modulePath;
    MediaBackend* backend = nullptr;
    bool tried = false;
    QString error;
};

BackendState& State()
{
    static BackendState state;
    return state;
}

} // namespace

MediaBackend* LoadBackendModule(const QString& path, QString& error)
{
    // Never unloaded (QLibrary's destructor leaves it loaded): the backend's
    // objects outlive any caller.
    QLibrary module(path);
    using Entry = MediaBackend* (*)();
    auto entry = module.load() ? reinterpret_cast<Entry>(module.resolve(BackendEntry)) : nullptr;
    MediaBackend* backend = entry ? entry() : nullptr;
    if (!backend)
        error = QStringLiteral("the media codecs cannot be loaded (%1)").arg(module.errorString());
    return backend;
}

QString BackendModulePath()
{
    const QString& path = State().modulePath;
    if (!path.isEmpty())
        return path;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/brontal/") +
           QLatin1String(BackendModuleName);
}

void SetBackendModulePath(const QString& path)
{
    State().modulePath = path;
}

MediaBackend* Backend(QString* error)
{
    BackendState& state = State();
    if (!state.tried) {
        state.tried = true;
        state.backend = LoadBackendModule(BackendModulePath(), state.error);
    }
    if (!state.backend && error)
        *error = state.error;
    return state.backend;
}

void UseBackend(MediaBackend* backend)
{
    BackendState& state = State();
    state.backend = backend;
    state.tried = true;
    state.error.clear();
}

} // namespace platform::media
