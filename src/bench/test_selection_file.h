// The test-selection file: the 24 selection flags as "1" and "0" characters
// followed by a line end, written and read back with a message either way.
#pragma once

#include "appearance/text_tables.h"
#include "bench/document_ui.h"

#include <QString>
#include <array>

namespace bench {

// One flag per test, true = the test takes part in the next run.
using TestSelection = std::array<bool, appearance::TestCount>;

// The file's text without its line end: "1" per selected test, "0" otherwise.
QString SelectionText(const TestSelection& selection);

// Writes the file and says in a message whether that worked; true on success.
bool SaveTestSelection(const QString& path, const TestSelection& selection, const appearance::TextTables& texts,
                       DocumentUi& ui);

// Replaces the selection from the file and reports in a message. The last two
// characters are dropped as the line end (one, when they are 24 characters and a
// bare LF); a text that is not 24 characters then changes nothing. Tests 17 to 19
// are set only while connectedAsClient (they need this machine to be a session member).
bool LoadTestSelection(const QString& path, TestSelection& selection, bool connectedAsClient,
                       const appearance::TextTables& texts, DocumentUi& ui);

} // namespace bench
