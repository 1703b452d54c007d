// What a host holds for members that run tests, and for members still being sent
// what they were held: one entry per message, however many members it waits
// for, and a place per member in it. Chat past its bound in bytes goes oldest
// first and each member learns how many of its lines went; a newer user or
// platform list replaces an older one that no chat line follows. Everything
// else (scores, run notices, the rest) is kept up to its own bound and charged
// to the member whose message it is (0: the host's own), so the session can
// make that member pay when the bound trips, not the members it waits for. What
// members that left sent is charged to none that is still there, and is the
// first to go when the bound trips.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <deque>

namespace network {

class HeldLog {
public:
    enum class Kind : quint8 { Kept, Chat, UserList, PlatformList };
    static constexpr int Slots = 256;

    HeldLog(qint64 chatBound, qint64 keptBound) : chatBound(chatBound), keptBound(keptBound) { }

    // From now on what is sent to slot waits here until Next gives it.
    void Start(int slot);
    bool Holding(int slot) const { return holding[size_t(slot)]; }
    bool AnyHolding() const;
    // Holds an encoded message for target, or with target -1 for every holding
    // slot but excluded, charged to the slot it came from (0: the host's own).
    void Hold(const QByteArray& bytes, int target, int excluded, Kind kind, int from = 0);
    // The next message held for slot, in order; empty once none is left, and the
    // slot then holds no more.
    QByteArray Next(int slot);
    // Chat lines of slot left out since it was last asked.
    int TakeLeftOut(int slot);
    // The slot's connection ended: nothing more is held for it.
    void Forget(int slot);
    void Clear();

    bool OverKeptBound() const { return keptBytes > keptBound; }
    // The member whose kept messages weigh most, or -1 when members' messages weigh nothing.
    int HeaviestSender() const;
    qint64 Charged(int from) const { return charged[size_t(from)]; }
    // The kept messages from that member leave, for everyone.
    void DropFrom(int from);
    // The member has left: what it sent still goes, charged to no member there is.
    void Disown(int from);
    // What members that left sent goes, oldest first, until the kept messages
    // are within their bound again; false when none is left to go.
    bool DropDeparted();
    qint64 DepartedBytes() const { return departedBytes; }
    // Every held list but the newest of each kind leaves, a chat line between or not.
    void DropOlderLists();
    qint64 KeptBytes() const { return keptBytes; }
    qint64 ChatBytes() const { return chatBytes; }

private:
    struct Entry {
        quint64 seq = 0;
        QByteArray bytes;
        qint16 target = -1;
        qint16 excluded = -1;
        Kind kind = Kind::Kept;
        bool gone = false;
        qint16 from = 0; // Departed once its sender left
    };
    static constexpr qint16 Departed = -1;
    bool For(const Entry& entry, int slot) const;
    // An entry's weight against its bound: the text and what keeping it costs.
    static qint64 Weight(const Entry& entry) { return entry.bytes.size() + qint64(sizeof(Entry)); }
    Entry* Find(quint64 seq);
    void Drop(Entry& entry);
    // Takes the entry's weight off the bytes it was counted in.
    void Uncount(const Entry& entry);
    void LeaveOutOldestChat();
    void Trim();

    qint64 chatBound;
    qint64 keptBound;
    std::deque<Entry> entries;
    std::deque<quint64> chatSeqs; // the chat entries still held, oldest first
    quint64 nextSeq = 1;
    qint64 chatBytes = 0;
    qint64 keptBytes = 0;
    size_t goneCount = 0;
    // The latest list of each kind, and the latest chat entry, as sequence numbers (0: none).
    quint64 lastUserList = 0;
    quint64 lastPlatformList = 0;
    quint64 lastChat = 0;
    std::array<bool, Slots> holding {};
    std::array<quint64, Slots> cursor {}; // the first sequence number a slot may still get
    std::array<int, Slots> leftOut {};
    std::array<qint64, Slots> charged {}; // kept bytes by the slot they came from
    qint64 departedBytes = 0; // kept bytes from members that left
};

} // namespace network
