// Sets an environment variable for the life of a scope and restores it after.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : varName(name), hadValue(qEnvironmentVariableIsSet(name)), oldValue(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (hadValue)
            qputenv(varName, oldValue);
        else
            qunsetenv(varName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* varName;
    bool hadValue;
    QByteArray oldValue;
};
