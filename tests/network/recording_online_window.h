// An OnlineWindow for tests: records what the online services show and answers
// the questions they ask as the test sets it up.
#pragma once

#include "appearance/text_tables.h"
#include "network/online_window.h"

#include <QStringList>
#include <map>

// Each output call is recorded as text into a public member instead of being shown. The answers
// come from fields a test sets beforehand: chosenTags, selectedRows, slotStates, answerYes, client
// and internet.
class RecordingOnlineWindow : public network::OnlineWindow {
public:
    // lock and unlock go into the same log as progress, so an empty log means the window was not
    // touched at all.
    void EnableMainWindow(bool enabled) override { log << (enabled ? "unlock" : "lock"); }
    void ShowWebProgress(int kind) override { log << QStringLiteral("progress %1").arg(kind); }
    void HideWebProgress() override { log << "hide progress"; }
    void SetSiteStatusText(const QString& text) override { statusTexts << text; }
    void ClearRegionLists() override { regions.clear(); }
    void AddRegionEntry(int list, const QString& shownText, const QString& tag) override
    {
        regions[list] << shownText + "|" + tag;
    }
    void SelectRegionEntry(int list, int index) override { selected[list] = index; }
    // A list with no tag set gives an empty string.
    QString ChosenRegionTag(int list) const override
    {
        const auto it = chosenTags.find(list);
        return it == chosenTags.end() ? QString() : it->second;
    }
    void ShowList(int list, const core::TextTable& table, int visibleColumns) override
    {
        shownLists[list] = table;
        (void)visibleColumns;
    }
    // A list with no row set gives -1.
    int SelectedRow(int list) const override
    {
        const auto it = selectedRows.find(list);
        return it == selectedRows.end() ? -1 : it->second;
    }
    void ShowServerPicture(const QImage& picture) override { this->picture = picture; }
    void SetLinkButtons(bool add, bool remove, bool check) override { linkButtons = { add, remove, check }; }
    // Adding links is always reported as enabled.
    bool LinkAddEnabled() const override { return true; }
    void ShowMessage(const QString& text, const QString& title, int kind) override
    {
        // Each message is recorded as "text|title|kind"; tests compare these whole strings.
        messages << QStringLiteral("%1|%2|%3").arg(text, title).arg(kind);
    }
    // The question is recorded in the same form, and answerYes is returned: true unless a test
    // changes it.
    bool AskYesNo(const QString& text, const QString& title, int kind) override
    {
        questions << QStringLiteral("%1|%2|%3").arg(text, title).arg(kind);
        return answerYes;
    }
    bool IsClient() const override { return client; }
    bool InternetSession() const override { return internet; }
    // A slot with no state set reads 0.
    int SlotState(int slot) const override
    {
        const auto it = slotStates.find(slot);
        return it == slotStates.end() ? 0 : it->second;
    }

    QStringList log;
    QStringList statusTexts;
    std::map<int, QStringList> regions;
    std::map<int, int> selected;
    std::map<int, QString> chosenTags;
    std::map<int, core::TextTable> shownLists;
    std::map<int, int> selectedRows;
    std::map<int, int> slotStates;
    QImage picture;
    std::array<bool, 3> linkButtons {};
    QStringList messages;
    QStringList questions;
    bool answerYes = true;
    bool client = false;
    bool internet = false;
};

// Language texts "T<n>" for every number the online services use.
inline appearance::TextTables NumberedTexts()
{
    // Texts 1 to 419 are filled as "T<n>". Text 18 is then overwritten with a fixed phrase.
    appearance::TextTables texts;
    for (int n = 1; n <= 419; ++n)
        texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
    texts.SetLanguageText(18, QStringLiteral("page cannot be found"));
    return texts;
}
