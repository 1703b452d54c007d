// The local-address finder and the system's address table.
#include "network/local_addresses.h"

#include "core/text_helpers.h"

#include <QHostInfo>
#include <QNetworkInterface>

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

LocalAddresses ClassifyLocalAddresses(const LocalAddressTable& table, const QString& fallbackAddress)
{
    LocalAddresses found;
    if (!table.readable || table.entries.empty() || int(table.entries.size()) > MaxAddressTableRows) {
        found.lanAddress = fallbackAddress;
        return found;
    }
    for (const LocalAddressEntry& entry : table.entries) {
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
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& netif : interfaces) {
        if (!(netif.flags() & QNetworkInterface::IsUp))
            continue;
        const bool pointToPoint = netif.flags() & QNetworkInterface::IsPointToPoint;
        for (const QNetworkAddressEntry& entry : netif.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            table.entries.push_back({ entry.ip().toString(), entry.netmask().toString(), pointToPoint });
        }
    }
    return table;
}

QString PrimaryLocalAddress()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& netif : interfaces) {
        const auto flags = netif.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : netif.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip().toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

QString SystemAddressSource::HostName() const
{
    return QHostInfo::localHostName();
}

} // namespace network
