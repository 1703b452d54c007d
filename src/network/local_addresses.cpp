// The local-address finder and the system's address table.
#include "network/local_addresses.h"

#include "core/text_helpers.h"
#include "platform/netif/interfaces.h"

#include <QSysInfo>

namespace network {

namespace {

const QString HostMask = QStringLiteral("255.255.255.255");

bool MaskCounts(const QString& mask)
{
    const QString digits = core::DigitsOnly(mask);
    if (digits.isEmpty())
        return false;
    // Beyond 15 digits the value is far above the threshold anyway.
    if (digits.size() > 15)
        return true;
    return digits.toLongLong() > 255000;
}

} // namespace

// If the rows are readable but none counts, both addresses stay empty; fallbackAddress is used
// only for an unreadable, empty or over-long table.
LocalAddresses ClassifyLocalAddresses(const LocalAddressTable& table, const QString& fallbackAddress)
{
    LocalAddresses found;
    if (!table.readable || table.entries.empty() || int(table.entries.size()) > MaxAddressTableRows) {
        found.lanAddress = fallbackAddress;
        return found;
    }
    for (const LocalAddressEntry& entry : table.entries) {
        // A point-to-point row is read as a host mask, so it counts and becomes the dial-up
        // address whatever its own mask says.
        const QString mask = entry.pointToPoint ? HostMask : entry.mask;
        if (!MaskCounts(mask))
            continue;
        if (mask == HostMask)
            found.dialUpAddress = entry.address;
        else
            found.lanAddress = entry.address;
    }
    return found;
}

LocalAddressTable ReadLocalAddressTable()
{
    LocalAddressTable table;
    // Rows of interfaces that are down are left out, and the table stays marked readable.
    for (const platform::netif::InterfaceAddress& row : platform::netif::ReadInterfaceAddresses()) {
        if (row.up)
            table.entries.push_back({ row.address, row.mask, row.pointToPoint });
    }
    return table;
}

QString PrimaryLocalAddress()
{
    for (const platform::netif::InterfaceAddress& row : platform::netif::ReadInterfaceAddresses()) {
        if (row.up && !row.loopback)
            return row.address;
    }
    return QStringLiteral("127.0.0.1");
}

QString SystemAddressSource::HostName() const
{
    return QSysInfo::machineHostName();
}

} // namespace network
