// Gallery sheet of the result chart: the four styles, each with and without a legend.
#include "controls/graph_box.h"

#include "gallery.h"

namespace gallery {
namespace {

// Six runs of three users; the third user has fewer runs and missed one.
platform::chart::ChartData SampleScores()
{
    // The three user names become the column headers 1 to 3, and the score rows below line up with
    // them by the same index u.
    const char* users[] = { "This computer", "Workstation 7", "Laptop" };
    // A score of 0 marks a run the user did not have; the loop below never writes it, so that cell
    // of the chart stays empty.
    const double scores[3][6] = {
        { 812, 798, 830, 805, 821, 816 },
        { 640, 702, 688, 695, 0, 0 },
        { 455, 0, 470, 0, 0, 0 },
    };
    // These are the recorded runs per user; the inner loop stops at this count, so zeros past it
    // are never even tested.
    const int runs[3] = { 6, 4, 3 };
    // Row 0 holds the user names and column 0 the run labels, so 6 runs and 3 users need 7 by 4.
    // For example, Laptop's 470 at run index 2 lands in row 3, column 3.
    platform::chart::ChartData data(7, 4);
    for (int u = 0; u < 3; ++u)
        data.SetText(0, u + 1, QString::fromUtf8(users[u]));
    for (int r = 1; r <= 6; ++r)
        data.SetText(r, 0, QStringLiteral("Run %1").arg(r));
    for (int u = 0; u < 3; ++u) {
        for (int r = 0; r < runs[u]; ++r) {
            // Laptop's run index 1 is 0, so row 2 of column 3 is never set, and that is the gap
            // the captions name.
            if (scores[u][r] > 0)
                data.SetValue(r + 1, u + 1, scores[u][r]);
        }
    }
    return data;
}

bool Charts(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("GraphBox"));
    struct Style {
        const char* name;
        bool threeD;
        bool lineGraph;
    };
    const Style styles[] = {
        { "2-D bars", false, false },
        { "3-D bars", true, false },
        { "2-D lines", false, true },
        { "3-D lines", true, true },
    };
    for (const Style& style : styles) {
        // The result is eight boxes: each style once without and once with the legend, all placed
        // at the same rectangle on the sheet's page.
        for (const bool legend : { false, true }) {
            auto* box = &Place<controls::GraphBox>(world, sheet.Page(), { 150, 150, 7500, 4200 });
            box->SetThreeD(style.threeD);
            box->SetLineGraph(style.lineGraph);
            box->SetShowLedgend(legend);
            // Each box is given its own freshly built ChartData from SampleScores.
            box->Submit_Data_Array(SampleScores());
            sheet.Add(QStringLiteral("%1, %2 (Run 2 of Laptop empty: a gap)")
                          .arg(QString::fromUtf8(style.name),
                              legend ? QStringLiteral("legend") : QStringLiteral("no legend")),
                *box);
        }
    }
    return sheet.Save(folder);
}

// The order 160 is the key DrawSheets sorts by, so this sheet comes after the menu sheets (100 to
// 120).
const bool registered = RegisterSheet(160, "GraphBox", Charts);

} // namespace
} // namespace gallery
