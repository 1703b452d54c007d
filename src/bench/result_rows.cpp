// Score, consistency and the other fields of a finished test's result row.
#include "bench/result_rows.h"

#include "core/rounding.h"

#include <cmath>

namespace bench {

namespace {

enum class ScoreKind { Whole, TwoDecimals, Ratio };

ScoreKind ScoreKindOf(int test)
{
    switch (test) {
    case 5:
        return ScoreKind::Ratio;
    case 7:
    case 8:
    case 9:
    case 11:
    case 16:
    case 18:
    case 19:
        return ScoreKind::TwoDecimals;
    default:
        return ScoreKind::Whole;
    }
}

// Tests 7 to 12 get the drive field; 7 to 9 also leave scratch files to delete; 14, 15 and 20 to
// 23 leave the media window shown.
bool IsDiskTest(int test) { return test >= 7 && test <= 12; }
bool WritesScratchFiles(int test) { return test >= 7 && test <= 9; }
bool UsesMediaWindow(int test) { return test == 14 || test == 15 || (test >= 20 && test <= 23); }

// Runs 1 to 4 averaged in double precision; NaN when one of them has no value.
double AverageOfScoredRuns(const RunCountArray& r)
{
    double sum = 0;
    // Run 0 is skipped, so the score averages runs 1 to 4 only; run 0 counts just for consistency.
    for (int i = 1; i < RunCountCount; ++i) {
        if (!std::isfinite(r[size_t(i)]))
            return std::nan("");
        sum += r[size_t(i)];
    }
    return sum / 4;
}

QString TotalMiBText(int64_t totalBytes)
{
    // Bytes to MiB at 1048576 bytes each, rounded to a whole number.
    return QString::number(core::RoundHalfEven(double(totalBytes) / 1048576.0));
}

} // namespace

QString FormatTwoDecimals(double x)
{
    if (!std::isfinite(x))
        return UndefinedMeasureText;
    QString text = QString::number(x, 'f', 2);
    // A small negative value such as -0.001 prints as "-0.00"; it is shown as plain zero.
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

QString ScoreText(int test, const RunCountArray& r)
{
    switch (ScoreKindOf(test)) {
    case ScoreKind::Ratio: {
        // Formed in single precision, as the figure always was.
        const float fast = float(r[1]) + float(r[2]);
        const float slow = float(r[3]) + float(r[4]);
        return FormatTwoDecimals(double(fast / slow));
    }
    case ScoreKind::TwoDecimals:
        return FormatTwoDecimals(AverageOfScoredRuns(r));
    case ScoreKind::Whole: {
        const double average = AverageOfScoredRuns(r);
        if (!std::isfinite(average))
            return UndefinedMeasureText;
        // Floored, not rounded: an average of 12.75 shows "12".
        return QString::number(std::floor(average), 'f', 0);
    }
    }
    return UndefinedMeasureText;
}

QString ConsistencyText(int test, const RunCountArray& r)
{
    // Test 5 judges runs 0 to 2 only, since runs 3 and 4 measure the slow half of its ratio.
    const int lastRun = test == 5 ? 2 : RunCountCount - 1;
    // The extremes are found on the counts themselves; the figure is then formed
    // in single precision, as it always was.
    double minimum = r[0];
    // Maximum starts at 0, so runs that are all 0 or below leave it at 0 and give
    // UndefinedMeasureText with "%".
    double maximum = 0;
    for (int i = 0; i <= lastRun; ++i) {
        const double value = r[size_t(i)];
        if (!std::isfinite(value))
            return UndefinedMeasureText + QLatin1Char('%');
        if (value > maximum)
            maximum = value;
        if (value < minimum)
            minimum = value;
    }
    if (maximum == 0)
        return UndefinedMeasureText + QLatin1Char('%');
    // The lowest run as a percentage of the highest: runs 80, 100, 90, 95, 100 give 100 / 100 *
    // 80, shown as "80.00%".
    const float consistency = 100.0f / float(maximum) * float(minimum);
    return FormatTwoDecimals(double(consistency)) + QLatin1Char('%');
}

bool HasModeWord(int test)
{
    const ScoreKind kind = ScoreKindOf(test);
    // The ratio test and the whole-number tests other than 10 and 12 carry the mode word.
    return kind == ScoreKind::Ratio || (kind == ScoreKind::Whole && test != 10 && test != 12);
}

QString DriveFieldText(const QString& scratchRoot, const QString& volumeLabel)
{
    QString drive;
    // "c:/data" gives "C:"; "/mnt/disk/" gives "/mnt/disk"; a bare "/" keeps its slash because of
    // the size check.
    if (scratchRoot.size() >= 2 && scratchRoot[1] == QLatin1Char(':')) {
        drive = scratchRoot.left(2).toUpper();
    } else {
        drive = scratchRoot;
        if (drive.size() > 1 && drive.endsWith(QLatin1Char('/')))
            drive.chop(1);
    }
    if (!volumeLabel.isEmpty())
        drive += QStringLiteral(" (") + volumeLabel + QLatin1Char(')');
    return drive;
}

double OnePassRate(bool succeeded, double amount, double elapsedSeconds)
{
    if (!succeeded || !std::isfinite(elapsedSeconds))
        return std::nan("");
    if (elapsedSeconds <= 0)
        return INFINITY;
    return amount / elapsedSeconds;
}

void AppendModeNote(core::TextList& resultRow, int runMode, const appearance::TextTables& texts)
{
    // Pads a short row so that field 2 exists before text is appended to it.
    while (resultRow.size() < ResultFieldCount)
        resultRow.append(QString());
    // ExclusiveRunMode picks language text 204, any other mode 205.
    const QString word = texts.LanguageText(runMode == ExclusiveRunMode ? 204 : 205);
    resultRow[2] += QStringLiteral(" (") + word + QLatin1Char(')');
}

void ComputeResultRow(const ResultRowInput& input, const appearance::TextTables& texts,
                      ResultRowServices& services, ScratchFiles& scratchFiles, core::TextList& resultRow)
{
    const int test = input.currentTest;
    const RunCountArray& r = input.runCounts;
    // Every call starts from six empty fields, so nothing from an earlier row survives.
    resultRow = core::TextList(ResultFieldCount);

    const MemoryFacts memory = services.ReadMemoryStatus();
    resultRow[0] = input.userName;
    resultRow[3] = QString::number(memory.memoryLoad) + QStringLiteral("% ") + texts.LanguageText(202)
        + QLatin1Char(' ') + TotalMiBText(memory.totalPhysical) + texts.LanguageText(20);

    const int visibleWindows = services.WindowCount(true);
    const int allWindows = services.WindowCount(false);
    resultRow[4] = QString::number(visibleWindows) + QStringLiteral(" (") + QString::number(allWindows)
        + QLatin1Char(' ') + texts.LanguageText(203) + QLatin1Char(')');

    // Field 2 must be set before AppendModeNote below, which appends to it rather than replacing
    // it.
    resultRow[2] = ConsistencyText(test, r);

    if (IsDiskTest(test))
        resultRow[5] = DriveFieldText(input.scratchRoot, services.VolumeLabel(input.scratchRoot));

    resultRow[1] = ScoreText(test, r) + QLatin1Char(' ') + texts.TestUnit(test);
    if (HasModeWord(test))
        AppendModeNote(resultRow, input.runMode, texts);
    if (WritesScratchFiles(test))
        scratchFiles.RemoveAll();
    if (UsesMediaWindow(test))
        services.ShowMediaWindow(0);
}

} // namespace bench
