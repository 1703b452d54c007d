// The windows' plain pieces: labels, images, separator lines and header
// strips. Each is a small forms-layer surface holding one primitive, so the theme
// recolours it in place and tests read its place and look like any control's.
#pragma once

#include "appearance/highlighting.h"
#include "platform/forms/surface.h"

#include <QString>

namespace controls {

// A label of the window (FrameLabel, LightLabel, LinkLabel, FormCaption). Tag "1"
// marks a heading label (the theme's heading font).
class PlainLabel : public platform::forms::Surface, public appearance::LightLabelTarget {
    Q_OBJECT
    // Its caption, as the dialog operations set it.
    Q_PROPERTY(QString text READ Caption WRITE SetCaption)
public:
    explicit PlainLabel(platform::text::TextMeasurer& measurer, QWidget* parent = nullptr);

    void SetCaption(const QString& text);
    // The caption, drawn in the lines the caller broke it into (CR between lines)
    // instead of wrapped again here.
    void SetWrappedCaption(const QString& text, const QString& lines);
    // The text as given (without the breaks of the wrapping).
    const QString& Caption() const { return caption; }
    void SetFont(const QString& fontName, bool bold = false);
    // A word-wrapped label breaks its caption into lines of its width.
    void SetWordWrap(bool value);
    void SetForeColor(const QColor& colour) override { text.SetForeColor(colour); }
    void SetUnderline(bool value) { text.SetUnderline(value); }
    QString Tag() const override { return tag; }
    void SetTag(const QString& value) { tag = value; }

    platform::forms::Label& text;

signals:
    void Click();
    void MouseMove(int Button, int Shift, float X, float Y);

protected:
    void OnResize() override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;

private:
    void Fill();

    QString caption;
    QString givenLines; // the caller's lines; empty when the label wraps (or not) itself
    QString tag;
    bool wordWrap = false;
};

// A picture of the window (FrameImage, FormBackGround, FormImage, FormIcon,
// FormControl, FormSlider): stretched over its box or drawn at its size. It reports
// the mouse so that the caption bar, the caption buttons and the grip can act.
class PlainImage : public platform::forms::Surface, public appearance::CaptionButtonTarget {
    Q_OBJECT
    // Its picture, as the dialog operations set it.
    Q_PROPERTY(QPixmap pixmap READ Picture WRITE SetPicture)
public:
    explicit PlainImage(platform::text::TextMeasurer& measurer, bool stretch, QWidget* parent = nullptr);

    void SetPicture(const QPixmap& value) override;
    QPixmap Picture() const { return picture; }
    QString Tag() const override { return tag; }
    void SetTag(const QString& value) override { tag = value; }

    platform::forms::Label& hotSpot;
    platform::forms::Image& image;

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    void OnResize() override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnDblClick(platform::forms::Primitive* target) override;
    void OnMouseDown(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseUp(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;

private:
    bool stretch;
    QPixmap picture;
    QString tag;
};

// A separator line (NormLine): one pixel thick, horizontal when wider than tall.
class PlainLine : public platform::forms::Surface {
    Q_OBJECT
public:
    explicit PlainLine(platform::text::TextMeasurer& measurer, QWidget* parent = nullptr);

    void SetColor(const QColor& colour);
    QColor Color() const { return colour; }

private:
    QColor colour;
};

// A plain strip or box that holds other controls (FormHeader, FormContainer).
class PlainPanel : public platform::forms::Surface {
    Q_OBJECT
public:
    explicit PlainPanel(platform::text::TextMeasurer& measurer, QWidget* parent = nullptr);

signals:
    void Click();
    void MouseMove(int Button, int Shift, float X, float Y);

protected:
    void OnClick(platform::forms::Primitive* target) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
};

} // namespace controls
