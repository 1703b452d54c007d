// Reading the font configuration (its files and the font caches) is the largest
// single cost of the first text a program measures. A FontConfigWarmUp reads it on
// a thread of its own while the main thread does other start-up work; the toolkit
// then finds it read when it first looks for a font.
#pragma once

#include <thread>

namespace platform::text {

class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once the configuration is read. Call it before the first font is
    // looked for: a look-up that starts while the thread still reads would read
    // the whole configuration a second time instead of waiting.
    void Wait();

private:
    std::thread reader;
};

} // namespace platform::text
