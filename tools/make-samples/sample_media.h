// Builds the sample media in memory: a PCM wave file with a tone and an AVI
// file of uncompressed frames showing a moving pattern, and writes both into
// the samples folder.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace samples {

// 16-bit mono PCM wave file holding a sine tone.
QByteArray MakeToneWave(int sampleRate, double seconds, double frequency);

// AVI file of uncompressed 24-bit frames with an index. Frame n is filled with
// PatternColour(n) and shows a white bar that moves one step to the right per frame.
QByteArray MakePatternAvi(int width, int height, int frames, int framesPerSecond);

// The background colour of frame n of MakePatternAvi: tells frames apart.
QColor PatternColour(int frame);

// sample0.dat (2 s of 440 Hz at 22050 Hz) and sample1.dat (50 frames of 320 x 240
// at 25 frames per second) in folder, which is created when missing.
bool WriteSamples(const QString& folder, QString& error);

} // namespace samples
