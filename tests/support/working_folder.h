// A test that runs in another working folder for a while and comes back.
#pragma once

#include <QDir>
#include <QString>

namespace testsupport {

class WorkingFolder {
public:
    explicit WorkingFolder(const QString& folder)
        : previous(QDir::currentPath())
    {
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
    }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString previous;
};

} // namespace testsupport
