// The texts of the current language by number: language texts, the short
// captions used while a language is applied, tooltips by command, the test
// texts in five bands of 24, and the tips of the day.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace appearance {

inline constexpr int TestCount = 24;
// Highest text number a language file may write; larger numbers are ignored so a
// damaged file cannot make the tables grow without bound.
inline constexpr int MaxTextNumber = 9999;

struct TextTables {
    QStringList languageTexts{QString()};
    QStringList shortTexts{QString()};
    std::array<QString, 201> toolTipTexts{};
    std::array<QString, 120> testTexts{};
    QStringList tipTexts{QString()};
    int tipIndex = 0;

    // Language text n; an empty text for a number the language lacks.
    QString LanguageText(int n) const { return n >= 0 && n < languageTexts.size() ? languageTexts[n] : QString(); }
    QString ShortText(int n) const { return n >= 0 && n < shortTexts.size() ? shortTexts[n] : QString(); }
    // Writing slot n grows the table to n + 1 slots first.
    void SetLanguageText(int n, const QString& text) { SetSlot(languageTexts, n, text); }
    void SetShortText(int n, const QString& text) { SetSlot(shortTexts, n, text); }

    QString ToolTipText(int command) const
    {
        return command >= 0 && command < int(toolTipTexts.size()) ? toolTipTexts[size_t(command)] : QString();
    }
    // Bands of TestTexts: 0 name, 1 first word, 2 second word, 3 score unit, 4 picture number.
    QString TestText(int band, int test) const
    {
        const int i = band * TestCount + test;
        return i >= 0 && i < int(testTexts.size()) && test >= 0 && test < TestCount ? testTexts[size_t(i)] : QString();
    }
    QString TestName(int test) const { return TestText(0, test); }
    QString TestUnit(int test) const { return TestText(3, test); }

    // The start of every language application.
    void ResetForLanguage()
    {
        languageTexts = QStringList{QString()};
        shortTexts = QStringList{QString()};
        tipTexts = QStringList{QString()};
        tipIndex = 0;
    }
    // The end of every language application: the short texts live only during it.
    void EndLanguage() { shortTexts = QStringList{QString()}; }

private:
    static void SetSlot(QStringList& list, int n, const QString& text)
    {
        if (n < 0 || n > MaxTextNumber)
            return;
        while (list.size() <= n)
            list.append(QString());
        list[n] = text;
    }
};

} // namespace appearance
