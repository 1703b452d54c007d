// The array the memory tests grow by one element per step, copying the old
// contents every step, on two buffers that stay in place for the whole run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace bench {

// A window of one second cannot copy more than this many bytes: far above what
// any memory moves in a second today. A step at size n copies n elements, so
// the window reaches at most the n with n * n / 2 * element size at this bound.
inline constexpr double MostBytesCopiedPerSecond = 256.0 * (int64_t(1) << 30);

// The largest size a one-second window can grow an array of T to.
template <typename T> size_t WindowReach()
{
    return size_t(std::sqrt(2 * MostBytesCopiedPerSecond / double(sizeof(T)))) + 1;
}

// An array that grows with a copy at every resize: the contents move into the
// other of two buffers, which are taken once and kept, so each step costs the
// copy and not the C library's return of freed memory to the system and the
// page faults of fresh memory. New elements are 0.
template <typename T> class GrowingArray {
public:
    explicit GrowingArray(size_t count = 1) { Restart(0, count); }

    // Back to count elements (0), with room for capacity elements in both
    // buffers, touched now so that no page fault falls into a timing.
    void Restart(size_t capacity, size_t count = 1)
    {
        if (capacity > room)
            Take(capacity, 0);
        size = 0;
        Resize(count);
        copied = 0;
    }

    // Frees both buffers and leaves count elements (0).
    void Release(size_t count = 1)
    {
        buffers[0].reset();
        buffers[1].reset();
        room = 0;
        Restart(0, count);
    }

    void Resize(size_t count)
    {
        if (count > room)
            Take(std::max(count, room * 2), std::min(count, size));
        const size_t kept = std::min(count, size);
        T* from = buffers[current].get();
        T* to = buffers[1 - current].get();
        if (kept)
            std::memcpy(to, from, kept * sizeof(T));
        if (count > kept)
            std::memset(static_cast<void*>(to + kept), 0, (count - kept) * sizeof(T));
        current = 1 - current;
        size = count;
        copied += kept;
        // The storage escapes, so the compiler cannot fold the copy away.
        asm volatile("" : : "r"(to) : "memory");
    }

    size_t Size() const { return size; }
    size_t Capacity() const { return room; }
    // Elements copied from one buffer to the other since the last restart.
    uint64_t CopiedElements() const { return copied; }
    T* Data() { return buffers[current].get(); }
    const T* Data() const { return buffers[current].get(); }
    T& operator[](size_t i) { return Data()[i]; }
    const T& operator[](size_t i) const { return Data()[i]; }

private:
    // Both buffers anew with room for capacity elements, the first kept elements
    // of the contents carried over.
    void Take(size_t capacity, size_t kept)
    {
        std::unique_ptr<T[]> next[2] = { std::make_unique_for_overwrite<T[]>(capacity),
            std::make_unique_for_overwrite<T[]>(capacity) };
        for (auto& buffer : next)
            std::memset(static_cast<void*>(buffer.get()), 0, capacity * sizeof(T));
        if (kept)
            std::memcpy(next[0].get(), buffers[current].get(), kept * sizeof(T));
        buffers[0] = std::move(next[0]);
        buffers[1] = std::move(next[1]);
        current = 0;
        room = capacity;
    }

    std::unique_ptr<T[]> buffers[2];
    size_t room = 0;
    int current = 0;
    size_t size = 0;
    uint64_t copied = 0;
};

} // namespace bench
