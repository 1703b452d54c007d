// This machine's host name and its LAN and dial-up IPv4 addresses: a pure finder
// over rows of the system's address table, and the sources that feed it (the
// system's interfaces, or fixed rows in tests).
#pragma once

#include <QString>
#include <vector>

namespace network {

// One row of the system's table of local IPv4 addresses.
struct LocalAddressEntry {
    QString address;
    QString mask;
    bool pointToPoint = false;
};

struct LocalAddressTable {
    bool readable = true;
    std::vector<LocalAddressEntry> entries;
};

struct LocalAddresses {
    QString lanAddress;
    QString dialUpAddress;
};

inline constexpr int MaxAddressTableRows = 6;

// Picks the local-network and point-to-point addresses: an address counts when its
// mask, read as digits only, is above 255000; a mask of 255.255.255.255 (or a
// point-to-point interface) makes it the dial-up address, any other the LAN
// address, a later one replacing an earlier one. An unreadable, empty or
// over-long table gives fallbackAddress as the LAN address.
LocalAddresses ClassifyLocalAddresses(const LocalAddressTable& table, const QString& fallbackAddress);

// The system's IPv4 addresses with their masks.
LocalAddressTable ReadLocalAddressTable();
// The first IPv4 address of an interface that is up and not the loopback, else 127.0.0.1.
QString PrimaryLocalAddress();

// Where the session finds this machine's addresses.
class AddressSource {
public:
    virtual ~AddressSource() = default;
    virtual QString HostName() const = 0;
    virtual LocalAddressTable Table() const = 0;
    // The LAN address when the table says nothing.
    virtual QString FallbackAddress() const = 0;
};

class SystemAddressSource : public AddressSource {
public:
    QString HostName() const override;
    LocalAddressTable Table() const override { return ReadLocalAddressTable(); }
    QString FallbackAddress() const override { return PrimaryLocalAddress(); }
};

// Fixed rows, for tests and tools that must stay on the loopback range.
class FixedAddressSource : public AddressSource {
public:
    FixedAddressSource(QString hostName, LocalAddressTable table, QString fallback)
        : hostName(std::move(hostName)), table(std::move(table)), fallback(std::move(fallback))
    {
    }
    QString HostName() const override { return hostName; }
    LocalAddressTable Table() const override { return table; }
    QString FallbackAddress() const override { return fallback; }

private:
    QString hostName;
    LocalAddressTable table;
    QString fallback;
};

} // namespace network
