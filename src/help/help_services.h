// What the help window asks of the world around it: the system's message boxes
// and the print dialogs, the page index and search, and the question mail. Each
// has a real implementation and a stand-in for tests.
#pragma once

#include "core/string_tables.h"

#include <QString>

class QTextBrowser;
class QWidget;

namespace help {

// The system's message boxes and the print dialogs of the page view.
class HelpDialogs {
public:
    virtual ~HelpDialogs() = default;
    // Yes and No buttons; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& text, const QString& title) = 0;
    // The information icon and an OK button.
    virtual void Inform(QWidget* parent, const QString& text, const QString& title) = 0;
    // Asks for a printer and prints the page shown; a cancelled dialog prints nothing.
    virtual void PrintPage(QTextBrowser& page) = 0;
    virtual void PreviewPage(QTextBrowser& page) = 0;
};

// QMessageBox, QPrintDialog and QPrintPreviewDialog.
class SystemHelpDialogs final : public HelpDialogs {
public:
    bool AskYesNo(QWidget* parent, const QString& text, const QString& title) override;
    void Inform(QWidget* parent, const QString& text, const QString& title) override;
    void PrintPage(QTextBrowser& page) override;
    void PreviewPage(QTextBrowser& page) override;
};

// The page index and the word search of the side panel; without one the index
// stays empty and a search finds nothing.
class HelpSearch {
public:
    virtual ~HelpSearch() = default;
    // Builds the page index once per run and shows it in the index list.
    virtual void BuildPageIndex() { }
    // Searches the indexed pages for the words of the search box.
    virtual void RunSearch() { }
    // Sorts the rows of a list's table on one column.
    virtual void SortResultRows(core::TextTable& table, int column)
    {
        (void)table;
        (void)column;
    }
};

// The question form's send button.
class QuestionSender {
public:
    virtual ~QuestionSender() = default;
    virtual void SendQuestion() { }
};

} // namespace help
