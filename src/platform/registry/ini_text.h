// The text of the user's settings file: keys and string values in the INI form
// that Qt's IniFormat reads back to exactly the same keys and texts.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace platform::registry {

// values by full key path ("a/b/name"); the first part of a path is the section.
QByteArray IniText(const std::map<QString, QString>& values);

// False when Qt's INI reader would find part of the text unreadable: a section
// line without its "]", or a line that is neither a comment nor "key=value".
// Lines are split as that reader splits them (quotes and "\\" carry a line on).
bool IniTextReadsWhole(const QByteArray& text);

} // namespace platform::registry
