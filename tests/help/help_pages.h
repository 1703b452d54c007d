// A help folder built in a temporary folder for the index and search tests.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace help_test {

class HelpPages {
public:
    // The help folder, ending in "/".
    QString Folder() const { return dir.path() + QLatin1Char('/'); }
    QString Path(const QString& relative) const { return Folder() + relative; }

    // Writes a file (and its folders) below the help folder; returns its path.
    QString Write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write(bytes);
        return path;
    }

    // A page whose subject is title, inside an HTML comment as the shipped pages have it.
    QString Page(const QString& relative, const QByteArray& title, const QByteArray& body = "text")
    {
        return Write(relative,
            "<html><head>\r\n<!--\r\n<o:subject>" + title + "</o:subject>\r\n-->\r\n</head><body>" + body
                + "</body></html>\r\n");
    }

private:
    QTemporaryDir dir;
};

} // namespace help_test
