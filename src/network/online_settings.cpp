// Reading the online settings.
#include "network/online_settings.h"

namespace network {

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
    // The maker's update-signing key; only updates signed with its secret half run.
    settings.updatePublicKey = QStringLiteral("5e1b0c8a7f3d29e46b0a91c2d7e8f4a3b6c5d2e1f0a9b8c7d6e5f4a3b2c1d0e9");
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

OnlineSettings ReadOnlineSettings(core::Registry& registry, const QString& siteOverride)
{
    OnlineSettings settings = DefaultOnlineSettings();
    const auto read = [&registry](const QString& name, QString& field) {
        const QString value = core::ReadSetting(registry, core::SettingsKey, name).trimmed();
        if (!value.isEmpty())
            field = value;
    };
    for (int i = 0; i < MirrorCount; ++i) {
        read(QStringLiteral("SiteMirror%1").arg(i), settings.siteMirrors[size_t(i)]);
        settings.siteMirrors[size_t(i)] = BaseAddress(settings.siteMirrors[size_t(i)]);
    }
    read(QStringLiteral("SupportMailbox"), settings.supportMailbox);
    read(QStringLiteral("ResultsMailbox"), settings.resultsMailbox);
    read(QStringLiteral("HardwareMailbox"), settings.hardwareMailbox);
    read(QStringLiteral("UpdatePublicKey"), settings.updatePublicKey);
    read(QStringLiteral("SendmailProgram"), settings.sendmailProgram);
    if (!siteOverride.trimmed().isEmpty())
        settings.siteMirrors.fill(BaseAddress(siteOverride));
    return settings;
}

} // namespace network
