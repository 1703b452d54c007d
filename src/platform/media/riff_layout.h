// Checks the chunk layout of a RIFF file (wave or AVI) before any decoder sees
// it: every size must fit inside its parent and the file, so a truncated file
// or a header that lies about its sizes is refused up front.
#pragma once

#include <QIODevice>
#include <QString>

namespace platform::media {

enum class RiffForm { Wave, Avi };

// Empty when the layout is sound; otherwise why the file is refused. Reads
// only chunk headers; the device must be open and random access.
QString CheckRiffLayout(QIODevice& device, RiffForm form);

} // namespace platform::media
