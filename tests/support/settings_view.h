// The settings as tests see them from outside the catalogue: every field by its
// own name, and every value under the settings key as the registry file holds it.
#pragma once

#include "core/registry_access.h"
#include "core/settings.h"

#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace testsupport {

// One line "field=value" per field of the settings, in declaration order.
inline QStringList DescribeSettings(const core::Settings& s)
{
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    QStringList parts{"versionNumber=" + s.versionNumber, "exePath=" + s.exePath,
        "windowsState=" + QString::number(s.windowsState), "selectedPort=" + s.selectedPort,
        "serverName=" + s.serverName, "listPublicly=" + flag(s.listPublicly), "chatCatchup=" + flag(s.chatCatchup),
        "showTips=" + flag(s.showTips), "netWorkSpeed=" + QString::number(s.netWorkSpeed),
        "compression=" + QString::number(s.compression), "connectionType=" + QString::number(s.connectionType),
        "proxyAddress=" + s.proxyAddress, "proxyPort=" + s.proxyPort, "badWordFilter=" + flag(s.badWordFilter),
        "alwaysConnect=" + flag(s.alwaysConnect), "checkForUpdates=" + flag(s.checkForUpdates),
        "maxChatLines=" + s.maxChatLines, "maxScoreLines=" + s.maxScoreLines,
        "maxGraphUsers=" + QString::number(s.maxGraphUsers), "userName=" + s.userName,
        "userComment=" + s.userComment, "quickHelp=" + flag(s.quickHelp), "threeDeeGraphs=" + flag(s.threeDeeGraphs),
        "lineGraphs=" + flag(s.lineGraphs), "showLegend=" + flag(s.showLegend), "lastSavePath=" + s.lastSavePath,
        "printChat=" + flag(s.printChat), "printScores=" + flag(s.printScores), "printGraphs=" + flag(s.printGraphs),
        "printHWInfo=" + flag(s.printHWInfo), "currentTheme=" + s.currentTheme, "currentLang=" + s.currentLang,
        "guid=" + s.guid, "ourSiteCounter=" + QString::number(s.ourSiteCounter),
        "closeSuccess=" + flag(s.closeSuccess), "helpProgramPath=" + s.helpProgramPath};
    for (size_t frame = 0; frame < s.explorerShow.size(); ++frame)
        parts << QStringLiteral("explorerShow%1=%2").arg(frame).arg(flag(s.explorerShow[frame]));
    return parts;
}

// The lines of after that differ from before.
inline QStringList ChangedLines(const QStringList& before, const QStringList& after)
{
    QStringList changed;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i])
            changed << after[i];
    return changed;
}

// The values under the settings key in a registry file, read without the program's code.
inline QMap<QString, QString> StoredSettingValues(const QString& file)
{
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(core::SettingsKey);
    QMap<QString, QString> values;
    for (const QString& key : ini.childKeys())
        if (key != QLatin1String(".key"))
            values[key] = ini.value(key).toString();
    return values;
}

// The keys whose values differ between two readings, as "key=value after".
inline QStringList ChangedValues(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            changed << it.key() + "=" + it.value();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changed << it.key() + " gone";
    return changed;
}

} // namespace testsupport
