#pragma once
// The drawable widgets: text, image (with fill or nine-slice), raw image. The window build draws
// them from CollectDrawList(); headless runs keep them as data.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/image.h"
#include "platform/ui/ui_types.h"

namespace engine::ui {

// Base of everything drawn on a canvas. A graphic with raycastTarget set catches the pointer
// over its rectangle (and hides what lies below it from the pointer).
class Graphic : public Behaviour {
  public:
    Color color{1.f};
    bool raycastTarget = true;
    // Multiplied into color when drawn; a button or other selectable sets it to show its state.
    Color tint{1.f};

    Color drawColor() const { return color * tint; }
    Rect ScreenRect() const;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
  public:
    // May carry colour markup (rich_text.h) while supportRichText is set.
    std::string text;
    std::string font;  // resource path of a font; empty for the default font
    // Bold picks the default font's bold face; a named font is emboldened when drawn.
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Off: markup is shown as typed.
    bool supportRichText = true;

    // What the player reads: text without its markup (as typed when rich text is off).
    std::string PlainText() const;
};

class Image : public Graphic {
  public:
    // Simple stretches the sprite over the rectangle; Filled shows a fraction of it; Sliced
    // keeps the corners at their size, stretches the edges along their length and the middle
    // both ways, so one rounded sprite serves every button and panel size.
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;  // resource path of the image; empty draws a plain rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where filling starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Sliced: the corners' size in the sprite's own pixels, and the canvas units one of them
    // takes on screen (0.5 draws a sprite made at twice the size sharp on a scaled canvas).
    // Borders wider or taller than the rectangle shrink, both sides alike, until they fit.
    Insets border;
    float borderScale = 1.f;
    bool fillCenter = true;  // false leaves the middle out: a frame

    // The drawn fraction of a Filled image, kept in 0..1 (NaN counts as 0).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1.f;
};

// Draws pixels that the program supplies (a downloaded creative, a video frame).
class RawImage : public Graphic {
  public:
    std::shared_ptr<const engine::Image> texture;
    Rect uvRect{0, 0, 1, 1};  // the part of the texture shown, in texture fractions
};

}  // namespace engine::ui
