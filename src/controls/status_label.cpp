// StatusLabel: fitting the text to the cell, the separator and the tooltip.
#include "controls/status_label.h"

#include "core/rounding.h"
#include "core/text_fitting.h"

#include <QHelpEvent>
#include <QToolTip>

namespace controls {

using namespace platform::forms;

StatusLabel::StatusLabel(const ControlContext& context, QWidget* parent)
    : SkinnedControl(context, parent)
    , NormLine1(AddLine(QStringLiteral("NormLine1")))
    , NormLine0(AddLine(QStringLiteral("NormLine0")))
    , StLCaption(AddLabel(QStringLiteral("StLCaption")))
{
    setFocusPolicy(Qt::NoFocus);
    // The status bar's picture shows around the text.
    SetBackColor(QColor());
    NormLine1.SetEnds(15, 0, 15, 240);
    NormLine1.SetColor(design::Back);
    NormLine1.SetVisible(false);
    NormLine0.SetEnds(0, 0, 0, 240);
    NormLine0.SetColor(design::Dark);
    NormLine0.SetVisible(false);
    // Status texts carry names and messages from peers and files: drawn as they stand.
    StLCaption.SetAutoSize(true);
    StLCaption.SetUseMnemonic(false);
    StLCaption.SetForeColor(design::Text);
    StLCaption.Move(75, 15);
}

void StatusLabel::ResetControl()
{
    const auto& theme = Theme();
    NormLine0.SetColor(Color(theme.theme_dark));
    NormLine1.SetColor(Color(theme.theme_light));
    StLCaption.SetForeColor(Color(theme.theme_pitch));
    StLCaption.SetFont(theme.theme_text);
}

void StatusLabel::SetCaption(const QString& CaptionValue)
{
    if (CaptionValue == fullCaption)
        return;
    fullCaption = CaptionValue;
    Elipser_Check();
    emit CaptionChanged();
}

double StatusLabel::WholeWidth() const
{
    return fullCaption.isEmpty() ? 0.0 : StLCaption.MeasureText(fullCaption).width() + 2 * StLCaption.Left();
}

void StatusLabel::SetNewCategory(bool NewCatValue)
{
    newCategory = NewCatValue;
    NormLine0.SetVisible(newCategory);
    NormLine1.SetVisible(newCategory);
}

void StatusLabel::Elipser_Check()
{
    const auto limit = int32_t(core::RoundHalfEven(ScaleWidth() - 2 * StLCaption.Left()));
    // Fitted in the font the caption is drawn in, as WholeWidth measures it.
    StLCaption.SetCaption(core::FitWithEllipsis(
        context.measurer, fullCaption, limit, StLCaption.FontName(), StLCaption.Bold(), context.measures.EllipsisWidth));
}

void StatusLabel::OnClick(Primitive* target)
{
    if (target == &StLCaption)
        emit Click();
}

bool StatusLabel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return SkinnedControl::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QRect textBox = StLCaption.PixelRect();
    if (StLCaption.Visible() && textBox.contains(help->pos()) && !fullCaption.isEmpty())
        QToolTip::showText(help->globalPos(), PlainToolTip(fullCaption), this, textBox);
    else
        QToolTip::hideText();
    return true;
}

QString PlainToolTip(const QString& text)
{
    // A tooltip that looks like markup is drawn as rich text; escaped inside a
    // preformatted paragraph it shows every character, blanks and line breaks kept.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    escaped.replace(QChar('\r'), QChar('\n'));
    return QStringLiteral("<p style='white-space:pre'>") + escaped + QStringLiteral("</p>");
}

} // namespace controls
