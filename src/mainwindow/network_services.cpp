// The local addresses and the stand-in for the online side.
#include "mainwindow/network_services.h"

#include "core/text_helpers.h"

#include <QSysInfo>

namespace mainwindow {

// The LAN address, a space and the host name put through ProperCase; the point-to-point address
// follows after " and " only when there is one. The trim drops the space left at either end when
// the LAN address or the host name is empty.
QString AddressLine(const NetworkValues& values)
{
    QString line = values.LanAddress + QLatin1Char(' ') + core::ProperCase(values.HostName);
    if (!values.DialUpAddress.isEmpty())
        line += QStringLiteral(" and ") + values.DialUpAddress;
    return line.trimmed();
}

// The array is built on the first call only, so the reference handed out stays valid for the rest
// of the program.
const std::array<QString, SiteMirrorCount>& SiteMirrors()
{
    // Reserved names: nothing is ever contacted until the online side sets real ones.
    static const std::array<QString, SiteMirrorCount> mirrors = {
        QStringLiteral("http://www1.brontal.invalid/"),
        QStringLiteral("http://www2.brontal.invalid/"),
        QStringLiteral("http://www3.brontal.invalid/"),
        QStringLiteral("http://www4.brontal.invalid/"),
    };
    return mirrors;
}

void OfflineNetworkServices::FindLocalAddresses()
{
    values.HostName = QSysInfo::machineHostName();
    // The LAN and point-to-point addresses are both overwritten each time with what the classifier
    // returns for the current table and primary address.
    const LocalAddresses found = ClassifyLocalAddresses(ReadLocalAddressTable(), PrimaryLocalAddress());
    values.LanAddress = found.lanAddress;
    values.DialUpAddress = found.dialUpAddress;
}

void OfflineNetworkServices::NextSiteAddress()
{
    // The mirrors are taken in turn and wrap: index 3 gives 4, which goes back to 0. An index
    // already out of range also restarts at 0 (-5 gives -4, then 0), so the array read below is
    // always in range.
    int next = values.SiteIndex + 1;
    if (next < 0 || next >= SiteMirrorCount)
        next = 0;
    values.SiteIndex = next;
    values.SiteBaseAddress = SiteMirrors()[size_t(next)];
}

} // namespace mainwindow
