/*
 * Keeps each held message once, as an entry in a deque ordered by a rising sequence number, and
 * gives each slot a cursor: the first number that slot may still get. Hold appends an entry and
 * adds its weight to the chat or kept totals. Next walks a slot forward from its cursor. Drop
 * empties an entry in place and marks it gone, so the order stays and Find can keep using a binary
 * search. Trim removes entries at the front that lie before every holding slot's cursor, and
 * sweeps gone ones out of the middle. Uncount takes an entry's weight off, and Trim skips gone
 * entries, so no weight is taken off twice.
 */
#include "network/held_log.h"

#include <algorithm>
#include <utility>

namespace network {

// A slot already holding keeps its cursor; a new one gets only what is held from now on.
void HeldLog::Start(int slot)
{
    if (holding[size_t(slot)])
        return;
    holding[size_t(slot)] = true;
    cursor[size_t(slot)] = nextSeq;
}

bool HeldLog::AnyHolding() const
{
    return std::any_of(holding.begin(), holding.end(), [](bool h) { return h; });
}

// A targeted entry is for its target only; a broadcast (target -1) is for every holding slot but
// excluded.
bool HeldLog::For(const Entry& entry, int slot) const
{
    return !entry.gone && holding[size_t(slot)] && entry.seq >= cursor[size_t(slot)]
        && (entry.target == slot || (entry.target < 0 && entry.excluded != slot));
}

HeldLog::Entry* HeldLog::Find(quint64 seq)
{
    const auto it = std::lower_bound(
        entries.begin(), entries.end(), seq, [](const Entry& entry, quint64 value) { return entry.seq < value; });
    return it != entries.end() && it->seq == seq ? &*it : nullptr;
}

// The entry stays where it is, only emptied, so seq order and Find still work; a second Drop does
// nothing.
void HeldLog::Drop(Entry& entry)
{
    if (entry.gone)
        return;
    Uncount(entry);
    entry.bytes = QByteArray();
    entry.gone = true;
    ++goneCount;
}

void HeldLog::Uncount(const Entry& entry)
{
    if (entry.kind == Kind::Chat) {
        chatBytes -= Weight(entry);
        return;
    }
    keptBytes -= Weight(entry);
    (entry.from == Departed ? departedBytes : charged[size_t(entry.from)]) -= Weight(entry);
}

void HeldLog::Hold(const QByteArray& bytes, int target, int excluded, Kind kind, int from)
{
    // Nothing is stored when no holding slot would get it.
    bool wanted = target >= 0 && holding[size_t(target)];
    for (int slot = 0; target < 0 && slot < Slots && !wanted; ++slot)
        wanted = holding[size_t(slot)] && slot != excluded;
    if (!wanted)
        return;
    // A sender outside 0..Slots-1 is charged to slot 0, the host's own.
    Entry entry { nextSeq++, bytes, qint16(target), qint16(excluded), kind, false,
        qint16(from >= 0 && from < Slots ? from : 0) };
    // A list replaces the one before it unless a chat line came between: the line
    // is read with the names of its time.
    quint64* lastList = kind == Kind::UserList ? &lastUserList : kind == Kind::PlatformList ? &lastPlatformList : nullptr;
    // Only a broadcast list with the same excluded slot is replaced, and only when no chat line
    // has been held since it.
    if (lastList && *lastList > lastChat && target < 0)
        if (Entry* previous = Find(*lastList); previous && previous->target < 0 && previous->excluded == excluded)
            Drop(*previous);
    if (lastList)
        *lastList = entry.seq;
    entries.push_back(entry);
    if (kind != Kind::Chat) {
        keptBytes += Weight(entries.back());
        charged[size_t(entries.back().from)] += Weight(entries.back());
        return;
    }
    lastChat = entry.seq;
    chatSeqs.push_back(entry.seq);
    chatBytes += Weight(entries.back());
    // Oldest chat goes first until chatBytes is within chatBound; a single line heavier than the
    // bound leaves at once, even the one just held.
    while (chatBytes > chatBound && !chatSeqs.empty())
        LeaveOutOldestChat();
}

void HeldLog::LeaveOutOldestChat()
{
    // The oldest chat seq may already be trimmed away or gone; then no slot is counted as having
    // lost it.
    Entry* entry = Find(chatSeqs.front());
    chatSeqs.pop_front();
    if (!entry || entry->gone)
        return;
    for (int slot = 0; slot < Slots; ++slot)
        if (For(*entry, slot))
            ++leftOut[size_t(slot)];
    Drop(*entry);
}

QByteArray HeldLog::Next(int slot)
{
    if (!holding[size_t(slot)])
        return {};
    quint64& next = cursor[size_t(slot)];
    auto it = std::lower_bound(
        entries.begin(), entries.end(), next, [](const Entry& entry, quint64 value) { return entry.seq < value; });
    for (; it != entries.end(); ++it) {
        const bool mine = For(*it, slot);
        // The cursor moves past every entry looked at, the slot's or not, so no entry is given
        // twice.
        next = it->seq + 1;
        if (mine) {
            const QByteArray bytes = it->bytes;
            // Only the oldest entry can have become of no use to anyone.
            if (it == entries.begin())
                Trim();
            return bytes;
        }
    }
    // Nothing is left, so the slot stops holding, and Trim can free what only this slot still
    // needed.
    holding[size_t(slot)] = false;
    next = nextSeq;
    Trim();
    return {};
}

int HeldLog::TakeLeftOut(int slot)
{
    return std::exchange(leftOut[size_t(slot)], 0);
}

void HeldLog::Forget(int slot)
{
    holding[size_t(slot)] = false;
    leftOut[size_t(slot)] = 0;
    cursor[size_t(slot)] = nextSeq;
    Trim();
}

void HeldLog::Clear()
{
    entries.clear();
    chatSeqs.clear();
    chatBytes = keptBytes = 0;
    charged.fill(0);
    departedBytes = 0;
    goneCount = 0;
    lastUserList = lastPlatformList = lastChat = 0;
    holding.fill(false);
    leftOut.fill(0);
    // nextSeq is not reset, so sequence numbers never repeat across a Clear.
    cursor.fill(nextSeq);
}

int HeldLog::HeaviestSender() const
{
    int heaviest = -1;
    // The search starts at 1, so the host's own messages are never picked; on a tie the lower slot
    // stays.
    for (int from = 1; from < Slots; ++from)
        if (charged[size_t(from)] > 0 && (heaviest < 0 || charged[size_t(from)] > charged[size_t(heaviest)]))
            heaviest = from;
    return heaviest;
}

void HeldLog::DropFrom(int from)
{
    if (charged[size_t(from)] == 0)
        return;
    for (Entry& entry : entries)
        if (entry.from == from && entry.kind != Kind::Chat)
            Drop(entry);
    Trim();
}

void HeldLog::Disown(int from)
{
    // Chat entries keep their sender, because chat is not charged.
    if (from <= 0 || charged[size_t(from)] == 0)
        return;
    for (Entry& entry : entries)
        if (entry.from == from && entry.kind != Kind::Chat)
            entry.from = Departed;
    departedBytes += std::exchange(charged[size_t(from)], 0);
}

bool HeldLog::DropDeparted()
{
    if (departedBytes == 0)
        return false;
    // This stops as soon as the kept bytes are within bound, so newer departed messages may stay;
    // it returns true whenever departed bytes were there to begin with.
    for (auto it = entries.begin(); it != entries.end() && departedBytes > 0 && OverKeptBound(); ++it)
        if (it->from == Departed && !it->gone)
            Drop(*it);
    Trim();
    return true;
}

void HeldLog::DropOlderLists()
{
    for (Entry& entry : entries)
        if ((entry.kind == Kind::UserList && entry.seq != lastUserList)
            || (entry.kind == Kind::PlatformList && entry.seq != lastPlatformList))
            Drop(entry);
    Trim();
}

// Entries no holding slot can still get leave; those left out in the middle are
// swept out once they are most of the log.
void HeldLog::Trim()
{
    // With no slot holding, oldest is nextSeq and every entry goes.
    quint64 oldest = nextSeq;
    for (int slot = 0; slot < Slots; ++slot)
        if (holding[size_t(slot)])
            oldest = std::min(oldest, cursor[size_t(slot)]);
    while (!entries.empty() && entries.front().seq < oldest) {
        Entry& front = entries.front();
        if (front.gone)
            --goneCount;
        else
            Uncount(front);
        entries.pop_front();
    }
    while (!chatSeqs.empty() && chatSeqs.front() < oldest)
        chatSeqs.pop_front();
    // Gone entries are swept only past 1024 and more than half the log, so the full pass stays
    // rare.
    if (goneCount > 1024 && goneCount * 2 > entries.size()) {
        std::erase_if(entries, [](const Entry& entry) { return entry.gone; });
        goneCount = 0;
    }
    if (entries.empty())
        entries = {}; // its blocks too
}

} // namespace network
