// Construction of the dialog frames 0 to 23 and of every control that lies in
// them. Each frame is described by rows, top to bottom, and its buttons, which
// stand in a row at its bottom right. A row holds one control across the frame, or
// two: a label (or picture) on the left and its field on the right.
#include "mainwindow/manager.h"
#include "mainwindow/web_wait.h"

#include <QStringList>

namespace mainwindow {

namespace {
struct FrameDesign {
    int frame;
    const char* rows; // rows separated by "|", items by " ": L FrameLabel, l LightLabel,
                      // K LinkLabel, W WriteBox, O OptionBox, F FrameList, I FrameImage,
                      // N NormLine, P ProgressBox; "*n" gives a label n lines,
                      // "=WxH" a picture its own size in twips
    std::vector<int> buttons; // CommandButton indexes, left to right
};

const std::vector<FrameDesign>& Designs()
{
    static const std::vector<FrameDesign> designs = {
        { 0, "L2*2", { 51, 2, 3 } },
        { 1, "L0|L1*7|O0", { 1, 0 } },
        { 2, "L3*2|O1|l1 W11|l0|O2|l2 W12|l7|O3|L61|l3 F2", { 26, 27, 28, 6, 4, 5 } },
        { 3, "I0 L7*2|l10 W21|L4 W1|L5 W2|L6 W3|O4|O5|O6|O7", { 7, 8, 9 } },
        { 4, "I19 L8*2|l5 W4|l6|F0|K0|I11 L55*2", { 10, 11, 12, 13 } },
        { 5, "I4 L9*2|O8|O9|O10|O11", { 14, 15, 16 } },
        { 6, "L10 W6|L11 W7|O12|O15|L12*2", { 17, 18 } },
        { 7, "L20*2|L13 W8|L14 W9|O13", { 19, 20, 21 } },
        { 8, "L15*2|W10", { 22, 23 } },
        { 9, "I1 L16|L17*2|P0|N7 N8|F3|O23", { 31, 24, 25 } },
        { 10, "L19*2|O16|F4", { 32, 33, 34 } },
        { 11, "L21*2|L22 W15|L23", { 35, 36 } },
        { 12, "L24*2|F5", { 37, 38 } },
        { 13, "I2 L25*3", { 52, 39, QuestionCancelButton } },
        { 14, "I3 L26|O17|L27|O18|O19|N10 N11|L28 W16|L29 W17|L30 W18|l8 W19|l9 W20|I5 L31*2|I6",
            { 43, 42, 40, 41 } },
        { 15, "I7 L32*2", { WebWaitCancelButton } },
        { 16, "I8 L36*2|N5 N6|L33 W22|L34 W23|L35 W24|I9 L37*2", { 44, 45 } },
        { 17, "L38*2|L39|L40*3|L41 W25|L42*2|L43*2", { 46, 47, 48 } },
        { 18, "L18*3|L44 W13|L45 W26", { 49, 29, 30 } },
        { 19, "I10 L46|L47|L48 L50|L49 L51|L52|L53|L54", { 50 } },
        { 20, "I12 L56*3|O20|O21|O22|L57*2|I13 L58*2", { 53, 54 } },
        // The server picture at its size on the site, 160 x 120 pixels.
        { 23, "I17 L62|F6|I16=2400x1800 L63|l12*2|L64|L65|I18", { 61, 62, 63, 64 } },
    };
    return designs;
}

constexpr int32_t ContentLeft = 375; // right of the panel's side strip
constexpr int32_t ContentTopInFrame = 630; // under the caption and its rules
constexpr int32_t Margin = 120;
constexpr int32_t RowGap = 60;
constexpr int32_t LineHeight = 240;
constexpr int32_t FieldHeight = 300;
constexpr int32_t OptionHeight = 270;
constexpr int32_t PictureSize = 480;
constexpr int32_t ButtonHeight = 345;
constexpr int32_t NarrowestButton = 900;

struct Item {
    QChar kind;
    int index = 0;
    int lines = 1;
    QSize size; // twips; a picture of its own size, else empty
};

Item ParseItem(const QString& text)
{
    Item item { text.at(0), 0, 1, QSize() };
    const QStringList sized = text.mid(1).split(QLatin1Char('='));
    if (sized.size() > 1) {
        const QStringList extent = sized.at(1).split(QLatin1Char('x'));
        if (extent.size() == 2)
            item.size = QSize(extent.at(0).toInt(), extent.at(1).toInt());
    }
    const QStringList parts = sized.at(0).split(QLatin1Char('*'));
    item.index = parts.at(0).toInt();
    if (parts.size() > 1)
        item.lines = parts.at(1).toInt();
    return item;
}

// Height of a row's item; -1 for a list, which takes what the frame has left.
int32_t ItemHeight(const Item& item)
{
    switch (item.kind.unicode()) {
    case 'L':
    case 'l':
    case 'K':
        return LineHeight * item.lines;
    case 'W':
    case 'P':
        return FieldHeight;
    case 'O':
        return OptionHeight;
    case 'I':
        return item.size.isEmpty() ? PictureSize : item.size.height();
    case 'N':
        return 30;
    case 'F':
        return -1;
    }
    return 0;
}
}

QSize DialogFrameSize(int frame)
{
    // The hosting dialog (3) is as tall as its rows and buttons: no empty band above the buttons.
    static const int sizes[24][2]
        = { { 5175, 1815 }, { 5775, 4095 }, { 7095, 6735 }, { 6015, 4455 }, { 6735, 6975 }, { 5775, 3735 },
              { 7695, 3015 }, { 5895, 2895 }, { 5415, 2055 }, { 7455, 5880 }, { 6255, 6015 }, { 5295, 2655 },
              { 5295, 3735 }, { 6735, 1815 }, { 7575, 6375 }, { 4935, 2055 }, { 6735, 4815 }, { 6615, 4335 },
              { 5055, 2895 }, { 4935, 4575 }, { 7335, 4935 }, { 0, 0 }, { 0, 0 }, { 7695, 6975 } };
    if (frame < 0 || frame > 23)
        return {};
    return QSize(sizes[frame][0], sizes[frame][1]);
}

void Manager::BuildDialogFrames()
{
    const auto context = state.ControlContext();
    controls::ControllerBox::Options frameOptions;
    frameOptions.programIcon = this;
    for (int n = 0; n < counts::ControllerBox; ++n) {
        auto* frame = new controls::ControllerBox(context, frameOptions, this);
        frame->setObjectName(QStringLiteral("ControllerBox%1").arg(n));
        const QSize size = DialogFrameSize(n);
        Place(*frame, 0, 0, size.width(), size.height());
        frame->hide();
        ControllerBox.push_back(frame);
    }
    CommandButton.resize(counts::CommandButton, nullptr);
    FrameLabel.resize(counts::FrameLabel, nullptr);
    FrameImage.resize(counts::FrameImage, nullptr);
    LinkLabel.resize(1, nullptr);
    ProgressBox.resize(1, nullptr);

    // Creates element `index` of the item's array on `parent`, placed in twips.
    auto create
        = [&](const Item& item, QWidget* parent, int32_t left, int32_t top, int32_t width, int32_t height) {
              QWidget* control = nullptr;
              switch (item.kind.unicode()) {
              case 'L':
                  control = FrameLabel[size_t(item.index)] = NewLabel(parent, left, top, width, height);
                  FrameLabel[size_t(item.index)]->SetWordWrap(item.lines > 1);
                  break;
              case 'l':
                  control = LightLabel[size_t(item.index)] = NewLabel(parent, left, top, width, height);
                  LightLabel[size_t(item.index)]->SetWordWrap(item.lines > 1);
                  break;
              case 'K':
                  control = LinkLabel[size_t(item.index)] = NewLabel(parent, left, top, width, height);
                  LinkLabel[0]->SetUnderline(true);
                  LinkLabel[0]->setCursor(Qt::PointingHandCursor);
                  break;
              case 'W':
                  control = WriteBox[size_t(item.index)] = new controls::WriteBox(context, parent);
                  break;
              case 'O':
                  control = OptionBox[size_t(item.index)] = new controls::OptionBox(context, parent);
                  break;
              case 'F':
                  control = FrameList[size_t(item.index)] = new controls::ComplexList(context, FittingList(), parent);
                  break;
              case 'I':
                  control = FrameImage[size_t(item.index)] = NewImage(parent, true);
                  break;
              case 'N':
                  control = NormLine[size_t(item.index)] = NewLine(parent);
                  break;
              case 'P':
                  control = ProgressBox[size_t(item.index)] = new controls::ProgressBox(context, parent);
                  break;
              }
              if (control)
                  Place(*control, left, top, width, height);
          };

    for (const FrameDesign& design : Designs()) {
        controls::ControllerBox* frame = ControllerBox[size_t(design.frame)];
        const QSize size = DialogFrameSize(design.frame);
        const int32_t width = size.width() - ContentLeft - Margin;
        const int32_t bottom = size.height() - Margin - (design.buttons.empty() ? 0 : ButtonHeight + Margin);

        std::vector<std::vector<Item>> rows;
        for (const QString& row : QString::fromLatin1(design.rows).split(QLatin1Char('|'))) {
            std::vector<Item> items;
            for (const QString& text : row.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                items.push_back(ParseItem(text));
            rows.push_back(items);
        }
        // What the fixed rows take; a list row gets the rest.
        int32_t fixed = 0;
        int lists = 0;
        for (const auto& items : rows) {
            int32_t height = 0;
            for (const Item& item : items)
                height = ItemHeight(item) < 0 ? -1 : (height < 0 ? -1 : std::max(height, ItemHeight(item)));
            if (height < 0)
                ++lists;
            else
                fixed += height;
            fixed += RowGap;
        }
        const int32_t listHeight
            = lists ? std::max<int32_t>(600, (bottom - ContentTopInFrame - fixed) / lists) : 0;

        int32_t top = ContentTopInFrame;
        for (const auto& items : rows) {
            int32_t height = 0;
            for (const Item& item : items)
                height = std::max(height, ItemHeight(item) < 0 ? listHeight : ItemHeight(item));
            if (items.size() == 1) {
                const Item& item = items[0];
                const int32_t w = item.kind == QLatin1Char('I') ? PictureSize : width;
                create(
                    item, frame, ContentLeft, top, w, ItemHeight(item) < 0 ? listHeight : ItemHeight(item));
            } else if (items[0].kind == QLatin1Char('N')) {
                // A sunken pair: dark over light, one pixel apart.
                create(items[0], frame, ContentLeft, top, width, state.core.pixelTwips.px1);
                create(items[1], frame, ContentLeft, top + state.core.pixelTwips.px1, width,
                    state.core.pixelTwips.px1);
                height = 2 * state.core.pixelTwips.px1;
            } else {
                const bool picture = items[0].kind == QLatin1Char('I');
                const int32_t leftWidth
                    = picture ? (items[0].size.isEmpty() ? PictureSize : items[0].size.width()) : width * 2 / 5;
                const int32_t rightLeft = ContentLeft + leftWidth + Margin;
                const auto placed = [listHeight](const Item& item) {
                    return ItemHeight(item) < 0 ? listHeight : ItemHeight(item);
                };
                create(items[0], frame, ContentLeft, top, leftWidth, placed(items[0]));
                create(items[1], frame, rightLeft, top, ContentLeft + width - rightLeft, placed(items[1]));
            }
            top += height + RowGap;
        }

        // Buttons: a row at the bottom right, the last one at the right edge.
        const int count = int(design.buttons.size());
        if (count) {
            const int32_t buttonWidth = std::min<int32_t>(1440, (width - (count - 1) * RowGap) / count);
            int32_t left = ContentLeft + width - count * buttonWidth - (count - 1) * RowGap;
            for (int index : design.buttons) {
                auto* button = new controls::CommandButton(context, frame);
                Place(*button, left, size.height() - Margin - ButtonHeight, buttonWidth, ButtonHeight);
                CommandButton[size_t(index)] = button;
                left += buttonWidth + RowGap;
            }
        }
    }
    FrameLabel[16]->SetFont(state.theme.theme_font, true);
    FrameLabel[16]->SetTag(QStringLiteral("1"));
    // The message text is wrapped in the heading font: a new theme keeps it in that font.
    FrameLabel[25]->SetTag(QStringLiteral("1"));
    FrameImage[11]->hide(); // the hint appears when the link is pointed at
    CommandButton[WebWaitCancelButton]->hide(); // shown while a wait can be cancelled
    CommandButton[QuestionCancelButton]->hide(); // shown with a question that can be called off

    // Elements the design keeps without a place in any frame: hidden on the window.
    for (auto& button : CommandButton)
        if (!button) {
            button = new controls::CommandButton(context, this);
            button->hide();
        }
    for (auto& label : FrameLabel)
        if (!label) {
            label = NewLabel(this, 0, 0, 1500, LineHeight);
            label->hide();
        }
    for (auto& image : FrameImage)
        if (!image) {
            image = NewImage(this, true);
            image->hide();
        }
    for (auto& label : LightLabel)
        if (!label) {
            label = NewLabel(this, 0, 0, 1500, LineHeight);
            label->hide();
        }
    for (auto& box : WriteBox)
        if (!box) {
            box = new controls::WriteBox(context, this);
            box->hide();
        }
    for (auto& line : NormLine)
        if (!line) {
            line = NewLine(this);
            line->hide();
        }
}

void Manager::FitFrameButtons()
{
    const double px8 = state.core.pixelTwips.px8;
    for (const FrameDesign& design : Designs()) {
        const int count = int(design.buttons.size());
        // The message box places its buttons for each message itself.
        if (!count || design.frame == MessageFrame)
            continue;
        const QSize size = DialogFrameSize(design.frame);
        const double row = size.width() - ContentLeft - Margin - (count - 1) * RowGap;
        // Each button as wide as the others, or as its caption needs; when the
        // captions need more than the row, each gets just what it needs.
        const double even = std::min<double>(1440, row / count);
        std::vector<double> widths;
        double total = 0;
        for (int index : design.buttons) {
            const controls::CommandButton& button = *CommandButton[size_t(index)];
            widths.push_back(std::max(even, button.CmBLabel.Width() + 2 * px8));
            total += widths.back();
        }
        if (total > row) {
            total = 0;
            for (size_t i = 0; i < widths.size(); ++i) {
                const controls::CommandButton& button = *CommandButton[size_t(design.buttons[i])];
                widths[i] = std::max<double>(button.CmBLabel.Width() + 2 * px8, NarrowestButton);
                total += widths[i];
            }
        }
        double left = std::max<double>(Margin, ContentLeft + row - total);
        for (size_t i = 0; i < widths.size(); ++i) {
            controls::CommandButton& button = *CommandButton[size_t(design.buttons[i])];
            button.MoveTwips(left, button.TopTwips(), widths[i], button.ScaleHeight());
            left += widths[i] + RowGap;
        }
    }
}

} // namespace mainwindow
