// Which control of the main window holds which setting while the program runs,
// written out control by control, with a value unlike a plain window's for each;
// and reading and setting those controls (without their click handlers).
#pragma once

#include "mainwindow/manager.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace testing_support {

// Picks how a binding's control is read and set: Option through an OptionBox, Text through a
// WriteBox's text, Entry through a WriteBox's list index, ThreeD, Line and Legend through the
// Manager's graphOptions flags, and Explorer through an ExplorerFrame's panel flag.
enum class Held { Option, Text, Entry, ThreeD, Line, Legend, Explorer };

// One row per setting, read as a whole. If the registry value named key holds stored, the bound
// control shows value and the settings differ from a plain window's only in field.
struct SettingBinding {
    const char* key; // the registry value's name
    // Chooses the branch that ControlValue and SetControl take. ThreeD, Line and Legend ignore
    // index, so their rows carry 0.
    Held control;
    int index; // OptionBox, WriteBox or ExplorerFrame number
    QString value; // the control's value: "1"/"0", a text or an entry number
    QString stored; // what the registry value then holds
    QString field; // the settings field's line (DescribeSettings)
};

// Builds the table once, on the first call, as a function-local static and returns it by
// reference. The reference stays valid for the rest of the run, and every caller sees the rows in
// the same order.
inline const std::vector<SettingBinding>& SettingBindings()
{
    // The lambda runs only once, during the static's initialisation, which C++ makes thread-safe.
    static const std::vector<SettingBinding> bindings = [] {
        // These are 27 written rows. OptionBox and WriteBox numbers count separately: Option 17 is
        // OptionBox[17], while Entry 17 is WriteBox[17]. Options store "True" in the registry
        // while the control's value is "1". Texts and entries store the same text that the control
        // shows.
        std::vector<SettingBinding> b{
            {"SelectedPort", Held::Text, 2, "4321", "4321", "selectedPort=4321"},
            {"ServerName", Held::Text, 1, "srv", "srv", "serverName=srv"},
            {"ListPublicly", Held::Option, 6, "1", "True", "listPublicly=1"},
            {"ChatCatchup", Held::Option, 7, "1", "True", "chatCatchup=1"},
            {"ShowTips", Held::Option, 0, "1", "True", "showTips=1"},
            {"NetWorkSpeed", Held::Entry, 16, "2", "2", "netWorkSpeed=2"},
            {"Compression", Held::Entry, 17, "3", "3", "compression=3"},
            {"ConnectionType", Held::Entry, 18, "1", "1", "connectionType=1"},
            {"ProxyAddress", Held::Text, 19, "proxy.invalid", "proxy.invalid", "proxyAddress=proxy.invalid"},
            {"ProxyPort", Held::Text, 20, "8081", "8081", "proxyPort=8081"},
            {"BadWordFilter", Held::Option, 17, "1", "True", "badWordFilter=1"},
            {"AlwaysConnect", Held::Option, 18, "1", "True", "alwaysConnect=1"},
            {"CheckForUpdates", Held::Option, 19, "1", "True", "checkForUpdates=1"},
            {"MaxChatLines", Held::Text, 22, "77", "77", "maxChatLines=77"},
            {"MaxScoreLines", Held::Text, 23, "66", "66", "maxScoreLines=66"},
            {"MaxGraphUsers", Held::Entry, 24, "12", "12", "maxGraphUsers=12"},
            {"UserName", Held::Text, 6, "Una", "Una", "userName=Una"},
            {"UserComment", Held::Text, 7, "comment", "comment", "userComment=comment"},
            {"QuickHelp", Held::Option, 14, "1", "True", "quickHelp=1"},
            {"ThreeDeeGraphs", Held::ThreeD, 0, "1", "True", "threeDeeGraphs=1"},
            {"LineGraphs", Held::Line, 0, "1", "True", "lineGraphs=1"},
            {"ShowLegend", Held::Legend, 0, "1", "True", "showLegend=1"},
            {"PrintChat", Held::Option, 8, "1", "True", "printChat=1"},
            {"PrintScores", Held::Option, 9, "1", "True", "printScores=1"},
            {"PrintGraphs", Held::Option, 10, "1", "True", "printGraphs=1"},
            {"PrintHWInfo", Held::Option, 11, "1", "True", "printHWInfo=1"},
            {"CloseSuccess", Held::Option, 23, "1", "True", "closeSuccess=1"},
        };
        // There are nine names, one for each frame from 0 to 8, which matches the loop bound
        // below.
        static const char* const explorerKeys[] = {"ExplorerShow0", "ExplorerShow1", "ExplorerShow2",
            "ExplorerShow3", "ExplorerShow4", "ExplorerShow5", "ExplorerShow6", "ExplorerShow7", "ExplorerShow8"};
        // Adds nine Explorer rows, 36 rows in all. The frame number serves as the ExplorerFrame
        // index and as the field's suffix; frame 3, for example, gives "explorerShow3=1".
        for (int frame = 0; frame < 9; ++frame)
            b.push_back({explorerKeys[frame], Held::Explorer, frame, "1", "True",
                QStringLiteral("explorerShow%1=1").arg(frame)});
        return b;
    }();
    return bindings;
}

// Reads a control back in the same text form that SettingBinding::value uses, so the two compare
// directly. b.index must lie within the OptionBox, WriteBox or ExplorerFrame array that its kind
// selects.
inline QString ControlValue(mainwindow::Manager& m, const SettingBinding& b)
{
    // Turns a flag into "1" or "0", the form of value for Option, ThreeD, Line, Legend and
    // Explorer rows.
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    switch (b.control) {
    case Held::Option:
        return flag(m.OptionBox[size_t(b.index)]->Value());
    case Held::Text:
        return m.WriteBox[size_t(b.index)]->Text();
    case Held::Entry:
        // Reads the chosen entry's position, not its text, as a decimal number. NetWorkSpeed with
        // its third entry chosen gives "2".
        return QString::number(m.WriteBox[size_t(b.index)]->ListIndex());
    case Held::ThreeD:
        // The graph flags live in the Manager's graphOptions rather than in an indexed control, so
        // b.index plays no part here.
        return flag(m.graphOptions.threeD);
    case Held::Line:
        return flag(m.graphOptions.line);
    case Held::Legend:
        return flag(m.graphOptions.legend);
    case Held::Explorer:
        return flag(m.ExplorerFrame[size_t(b.index)]->ShowPanel());
    }
    // Reached only for a Held value that no case names; it yields an empty string.
    return QString();
}

// Does the reverse of ControlValue, writing value into the control with no click handler involved.
inline void SetControl(mainwindow::Manager& m, const SettingBinding& b, const QString& value)
{
    // Only exactly "1" switches a flag on. "0", an empty string and "True" all switch it off.
    const bool on = value == QLatin1String("1");
    switch (b.control) {
    case Held::Option:
        m.OptionBox[size_t(b.index)]->SetValueDesc(on);
        break;
    case Held::Text:
        m.WriteBox[size_t(b.index)]->SetText(value);
        break;
    case Held::Entry:
        // toInt gives 0 for an empty or non-numeric text, so PlainValue's "0" and a bad text both
        // choose the first entry.
        m.WriteBox[size_t(b.index)]->SwitchToIndex(value.toInt());
        break;
    case Held::ThreeD:
        // Sets the flag in place; nothing else in the window reacts to it here.
        m.graphOptions.threeD = on;
        break;
    case Held::Line:
        m.graphOptions.line = on;
        break;
    case Held::Legend:
        m.graphOptions.legend = on;
        break;
    case Held::Explorer:
        m.ExplorerFrame[size_t(b.index)]->SetShowPanel(on);
        break;
    }
}

// Every bound control as "key=value".
inline QStringList ControlsShown(mainwindow::Manager& m)
{
    // Follows SettingBindings order, so two lists taken from windows line up entry by entry and
    // differ only where a control's value differs.
    QStringList shown;
    for (const SettingBinding& b : SettingBindings())
        shown << QString(b.key) + "=" + ControlValue(m, b);
    return shown;
}

// The plain value of a bound control: options off, texts empty (the port and the
// counts small numbers the program keeps), drop-downs on their first entry.
inline QString PlainValue(const SettingBinding& b)
{
    // Every kind except Text gets "0": options off, drop-downs on entry 0, and graph and explorer
    // flags off.
    if (b.control != Held::Text)
        return QStringLiteral("0");
    // WriteBox 2 holds SelectedPort, so the plain window shows port "5", as PlainSettings sets.
    if (b.index == 2)
        return QStringLiteral("5");
    // WriteBox 22 holds MaxChatLines and WriteBox 23 holds MaxScoreLines; "60" and "20" match
    // PlainSettings.
    if (b.index == 22)
        return QStringLiteral("60");
    if (b.index == 23)
        return QStringLiteral("20");
    // The remaining texts (server name, proxy address and port, user name and comment) are empty
    // in a plain window.
    return QString();
}

// Puts every bound control on its PlainValue, one binding at a time and in table order.
inline void PlainControls(mainwindow::Manager& m)
{
    for (const SettingBinding& b : SettingBindings())
        SetControl(m, b, PlainValue(b));
}

// The settings a plain window holds.
inline core::Settings PlainSettings()
{
    // Default settings with only the three texts that PlainValue gives as non-empty, so this and
    // PlainControls describe the same window.
    core::Settings s;
    s.selectedPort = QStringLiteral("5");
    s.maxChatLines = QStringLiteral("60");
    s.maxScoreLines = QStringLiteral("20");
    return s;
}

} // namespace testing_support
