// Reading the online settings.
#include "network/online_settings.h"

namespace network {

// The four mirror strings fill the whole MirrorCount array. The sendmail program is given by name,
// so it is looked up on the search path.
OnlineSettings DefaultOnlineSettings()
{
    OnlineSettings settings;
    settings.siteMirrors = {
        QStringLiteral("http://www.brontal.invalid/"),
        QStringLiteral("http://brontal.invalid/"),
        QStringLiteral("http://www.velmori.invalid/brontal/"),
        QStringLiteral("http://velmori.invalid/brontal/"),
    };
    settings.supportMailbox = QStringLiteral("support@brontal.invalid");
    settings.resultsMailbox = QStringLiteral("results@brontal.invalid");
    settings.hardwareMailbox = QStringLiteral("hardware@brontal.invalid");
    // No update key is built in. The packager of an installation puts its public key
    // into the machine defaults (UpdatePublicKey); until then every program update and
    // data file from the site is refused.
    settings.updatePublicKey.clear();
    settings.sendmailProgram = QStringLiteral("sendmail");
    return settings;
}

QString BaseAddress(const QString& address)
{
    QString base = address.trimmed();
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

OnlineSettings ReadOnlineSettings(core::Registry& registry, const QString& siteOverride, const QString& keyOverride)
{
    OnlineSettings settings = DefaultOnlineSettings();
    // A stored value is trimmed, and only a non-empty one replaces the default, so a blank or
    // whitespace-only setting keeps the default.
    const auto read = [&registry](const QString& name, QString& field) {
        const QString value = core::ReadSetting(registry, core::SettingsKey, name).trimmed();
        if (!value.isEmpty())
            field = value;
    };
    for (int i = 0; i < MirrorCount; ++i) {
        read(QStringLiteral("SiteMirror%1").arg(i), settings.siteMirrors[size_t(i)]);
        // Every mirror, whether default or stored, is brought to base-address form so that site
        // paths can be appended directly.
        settings.siteMirrors[size_t(i)] = BaseAddress(settings.siteMirrors[size_t(i)]);
    }
    read(QStringLiteral("SupportMailbox"), settings.supportMailbox);
    read(QStringLiteral("ResultsMailbox"), settings.resultsMailbox);
    read(QStringLiteral("HardwareMailbox"), settings.hardwareMailbox);
    read(QStringLiteral("UpdatePublicKey"), settings.updatePublicKey);
    read(QStringLiteral("SendmailProgram"), settings.sendmailProgram);
    // The overrides are applied after the stored settings, so they win over them. fill puts the
    // same base address into all four mirrors.
    if (!siteOverride.trimmed().isEmpty())
        settings.siteMirrors.fill(BaseAddress(siteOverride));
    // A key override made only of whitespace is ignored; otherwise its trimmed text replaces any
    // stored key.
    if (!keyOverride.trimmed().isEmpty())
        settings.updatePublicKey = keyOverride.trimmed();
    return settings;
}

} // namespace network
