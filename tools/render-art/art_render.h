// Turns an SVG picture into the files the programs load: a plain PNG of a given
// size, or an icon file holding a grey 16-tone image and a 256-colour image.
#pragma once

#include <QImage>
#include <QString>

namespace art {

// Draws the SVG file into a transparent image of the given size; null on failure
// (the reason in error).
QImage RenderSvg(const QString& path, QSize size, QString& error);

// The picture without its alpha channel when every pixel is opaque (as the
// splash and most theme pictures are): the programs then show it without first
// converting every pixel for blending. A picture with any transparency stays as it is.
QImage WithoutNeedlessAlpha(const QImage& picture);

// The disabled look of an icon: its light and dark kept, the colour taken out,
// reduced to 16 grey tones and softened so it reads as unavailable.
QImage GreyIcon(const QImage& colour);

// An icon file: two PNG-compressed images, the grey 16-tone one first (stored
// with full alpha) and then the colour one as a palette image of at most 256
// entries. The picture loader takes the palette image for colour depth 3 and
// the first image otherwise.
QByteArray IconFile(const QImage& colour, QString& error);

// Writes the bytes, creating the folder; false with the reason in error.
bool WriteFile(const QString& path, const QByteArray& bytes, QString& error);

} // namespace art
