// StatusLabel: one cell of the status bar: a text shortened with "..." to the
// cell's width, the full text as its tooltip, and an optional separator at its left.
#pragma once

#include "controls/skinned_control.h"

namespace controls {

class StatusLabel : public SkinnedControl {
    Q_OBJECT
public:
    explicit StatusLabel(const ControlContext& context, QWidget* parent = nullptr);

    void ResetControl() override;
    void SetCaption(const QString& CaptionValue);
    // The text as shown, possibly shortened.
    QString Caption() const { return StLCaption.Caption(); }
    void SetNewCategory(bool NewCatValue);
    bool NewCategory() const { return newCategory; }
    void Elipser_Check();

    // The full caption, shown as the tooltip of the shown text.
    const QString& ToolTipText() const { return fullCaption; }
    // The width in twips the cell needs to show its full caption whole.
    double WholeWidth() const;

    platform::forms::Line& NormLine1;
    platform::forms::Line& NormLine0;
    platform::forms::Label& StLCaption;

signals:
    // Declared for the event order; never raised.
    void Reserved();
    void Click();
    // The full caption changed, and with it the width it needs.
    void CaptionChanged();

protected:
    void OnClick(platform::forms::Primitive* target) override;
    bool event(QEvent* event) override;

private:
    QString fullCaption;
    bool newCategory = false;
};

// A text made safe for a tooltip: whatever it holds is shown as it stands, never
// read as markup.
QString PlainToolTip(const QString& text);

} // namespace controls
