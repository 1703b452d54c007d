// Gallery sheets of the explorer side panel (holder, frames, buttons) and of the
// chat transcript.
#include "controls/chatter_box.h"
#include "controls/explorer_button.h"
#include "controls/explorer_frame.h"
#include "controls/explorer_holder.h"
#include "gallery.h"

#include <QTemporaryDir>

namespace gallery {
namespace {

// Draws four gallery sheets: ExplorerHolder, ExplorerFrame, ExplorerButton and ChatterBox. Each
// one builds its looks through a local make helper, captures them one by one into a Sheet and
// saves the result into the given folder. GalleryHost gives the holders a fixed content top and a
// theme folder. That folder is either the one ThemeFolder provides or an empty temporary folder,
// so the holder sheet shows the texture both present and missing. Transcript builds the two-column
// rows that every ChatterBox look is fed. All four functions are registered, at orders 130 to 155,
// by one chained static initializer.
class GalleryHost : public controls::ExplorerHolderHost {
public:
    explicit GalleryHost(QString folder)
        : folder(std::move(folder))
    {
    }
    int32_t ContentTop() const override { return 1200; }
    QString CurrentThemeFolder() const override { return folder; }

private:
    QString folder;
};

const core::ScreenExtent Screen { 28920, 16320 };

bool Holders(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("ExplorerHolder"));
    const QString theme = ThemeFolder();
    // With no usable theme folder, nothing is saved and the sheet reports failure.
    if (theme.isEmpty())
        return false;
    const GalleryHost host(theme);
    // Stays empty and lives until after Save. Its path gets the trailing "/" that ThemeFolder's
    // paths carry, so the bare host's folder looks the same but holds no texture.
    QTemporaryDir empty;
    const GalleryHost bare(empty.path() + QStringLiteral("/"));
    // Only the host, the help option and the width change between looks. The height is always 1800
    // twips, and each holder is reset after it is moved.
    auto make = [&](const GalleryHost& from, bool help, double width) -> controls::ExplorerHolder& {
        auto* holder = new controls::ExplorerHolder(
            world.Context(), Screen, from, controls::ExplorerHolder::Options { help }, &sheet.Page());
        holder->MoveTwips(0, 0, width, 1800);
        holder->ResetControl();
        return *holder;
    };
    sheet.Add(QStringLiteral("benchmark program: texture1.dat, drag strip at the right edge"),
        make(host, false, 3465));
    sheet.Add(QStringLiteral("at its narrowest (1800 twips)"), make(host, false, 1800));
    sheet.Add(QStringLiteral("theme folder without the texture: plain theme_shade"), make(bare, false, 3465));
    sheet.Add(
        QStringLiteral("help program: normal theme picture 1, up to 5800 twips"), make(host, true, 4500));
    return sheet.Save(folder);
}

bool Frames(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("ExplorerFrame"));
    auto make = [&](const QString& caption, bool open) -> controls::ExplorerFrame& {
        // The frame's callback does nothing here.
        auto* frame = new controls::ExplorerFrame(world.Context(), &sheet.Page(), [] {});
        frame->MoveTwips(150, 150, 3240, 1500);
        frame->ResetControl();
        frame->FrameProperty(caption, 2);
        frame->SetShowPanel(open);
        frame->SetPanelHeight(600);
        // Called last, once the caption, panel state and height are set, so the check works on the
        // frame as it will be captured.
        frame->Elipser_Check();
        return *frame;
    };
    sheet.Add(QStringLiteral("expanded, content 600 twips"), make(QStringLiteral("Benchmark"), true));
    sheet.Add(QStringLiteral("collapsed"), make(QStringLiteral("Benchmark"), false));
    controls::ExplorerFrame& high = make(QStringLiteral("Benchmark"), true);
    high.SetImHigh(true);
    sheet.Add(QStringLiteral("highlighted (ImHigh): light caption, highlighted arrow"), high);
    controls::ExplorerFrame& focused = make(QStringLiteral("Benchmark"), false);
    Focus(focused, true);
    sheet.Add(QStringLiteral("focused, collapsed"), focused);
    sheet.Add(QStringLiteral("long caption shortened before the arrow (Elipser_Check)"),
        make(QStringLiteral("Results of every test on this computer</b>and the session"), true));
    return sheet.Save(folder);
}

bool Buttons(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("ExplorerButton"));
    auto make = [&](const QString& caption) -> controls::ExplorerButton& {
        auto* button = &Place<controls::ExplorerButton>(world, sheet.Page(), { 150, 150, 2880, 300 });
        button->ButtonProperty(50, caption, 4);
        return *button;
    };
    sheet.Add(QStringLiteral("resting"), make(QStringLiteral("Run selected tests")));
    controls::ExplorerButton& high = make(QStringLiteral("Run selected tests"));
    high.SetImHigh(true);
    sheet.Add(QStringLiteral("highlighted (ImHigh): underlined"), high);
    controls::ExplorerButton& focused = make(QStringLiteral("Run selected tests"));
    Focus(focused, true);
    sheet.Add(QStringLiteral("focused: dotted rectangle round icon and caption"), focused);
    controls::ExplorerButton& disabled = make(QStringLiteral("Run selected tests"));
    disabled.SetEnabled(false);
    sheet.Add(QStringLiteral("disabled: no icon, theme_dark caption"), disabled);
    controls::ExplorerButton& rethemed = make(QStringLiteral("Run selected tests"));
    rethemed.SetEnabled(false);
    // A reset after disabling, as a theme change would bring, to show that the disabled state
    // survives it.
    rethemed.ResetControl();
    sheet.Add(QStringLiteral("disabled, after a second ResetControl: still disabled"), rethemed);
    sheet.Add(QStringLiteral("caption wrapped onto three lines"),
        make(QStringLiteral("Save the results of this session to a file of your choice")));
    return sheet.Save(folder);
}

controls::ChatRows Transcript(int extra)
{
    const std::pair<const char*, const char*> lines[] = {
        { " ", "Welcome to the session. Type /help for the chat commands." },
        { "Ann", "hi all" },
        { "Bob",
            "has anyone run the memory tests on the new machine yet? the scores look far too high to me" },
        { "Cy", "" },
        { "Dee", "Pneumonoultramicroscopicsilicovolcanoconiosis-without-any-blank-at-all ok" },
        { "<b>Eve</b>", "<i>plain</i> text & no markup" },
    };
    // Two columns (speaker, text). The row count is sized for the fixed lines plus extra, so every
    // row written below exists.
    controls::ChatRows rows(2, int(std::size(lines)) + extra);
    int r = 0;
    for (const auto& [speaker, text] : lines) {
        rows.Cell(0, r) = QString::fromUtf8(speaker);
        rows.Cell(1, r) = QString::fromUtf8(text);
        ++r;
    }
    // r carries on from the last fixed row, so the generated rows follow the six fixed ones.
    for (int i = 0; i < extra; ++i, ++r) {
        rows.Cell(0, r) = QStringLiteral("User%1").arg(i % 4);
        rows.Cell(1, r) = QStringLiteral("line %1 of a long evening").arg(i + 1);
    }
    return rows;
}

bool Chats(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("ChatterBox"));
    auto make = [&](int extra) -> controls::ChatterBox& {
        auto* box = &Place<controls::ChatterBox>(world, sheet.Page(), { 150, 150, 4500, 2700 });
        box->Submit_Data_Array(Transcript(extra));
        return *box;
    };
    controls::ChatterBox& few = make(0);
    // make(0) has already submitted all six rows. Resubmitting a copy cut down to three rows gives
    // the short look.
    controls::ChatRows three = Transcript(0);
    three.ResizeRows(3);
    few.Submit_Data_Array(three);
    sheet.Add(QStringLiteral("three rows: against the bottom, no scroll bar"), few);
    sheet.Add(QStringLiteral("long, empty, wide and markup rows: wrapped, plain text"), make(0));
    sheet.Add(QStringLiteral("40 more rows: scroll bar, view at the end"), make(40));
    controls::ChatterBox& up = make(40);
    // Scrolled to the top before 47 rows replace the 46 it holds, so the look shows whether the
    // view stays put when a row arrives.
    up.ScrollBar.Submit_New_Coord(0);
    controls::ChatRows more = Transcript(41);
    up.Submit_Data_Array(more);
    sheet.Add(QStringLiteral("scrolled to the top, one more row: the place is kept"), up);
    controls::ChatterBox& focused = make(0);
    Focus(focused, true);
    // The press is sent with the left button held and the release with none held, both at the same
    // point 4 and 20 pixels inside CtBText[1]'s rectangle.
    Send(focused, QEvent::MouseButtonPress, focused.CtBText[1]->PixelRect().topLeft() + QPoint(4, 20),
        Qt::LeftButton);
    Send(focused, QEvent::MouseButtonRelease, focused.CtBText[1]->PixelRect().topLeft() + QPoint(4, 20));
    sheet.Add(QStringLiteral("focused, a line clicked: selector bar"), focused);
    return sheet.Save(folder);
}

// Each registration runs only if the one before returned true. RegisterSheet always returns true,
// so all four are added.
const bool registered = RegisterSheet(130, "ExplorerHolder", Holders)
    && RegisterSheet(140, "ExplorerFrame", Frames) && RegisterSheet(150, "ExplorerButton", Buttons)
    && RegisterSheet(155, "ChatterBox", Chats);

} // namespace
} // namespace gallery
