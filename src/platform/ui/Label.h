// A text control: a string drawn in a font at a size and colour, aligned in its rectangle, with
// an optional outline and drop shadow.
#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace sw::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Label : public Graphic, public ILayoutElement {
public:
    std::string text;
    // A font of assets/Settings/Fonts.json ("regular", "bold"); empty: "regular".
    std::string font;
    // Em size, canvas units.
    float fontSize = 32.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Break lines at word boundaries to fit the rectangle's width.
    bool wrap = false;
    // Shrink down to this size until the text fits the rectangle; 0 keeps fontSize.
    float minFontSize = 0.0f;
    float lineSpacing = 1.0f;
    // Outline around the glyphs; width in canvas units, 0 = none.
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0.0f;
    // Drop shadow; offset in canvas units (y up), alpha 0 = none.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{2, -3};

    static void fields(Fields<Label>& f);

    void setText(std::string s) { text = std::move(s); }

    // Size the text takes at its font size (the widest line, all lines), canvas units. It follows
    // the text at once: read it right after setText. With wrap on, lines break at the rectangle's
    // current width.
    float preferredWidth() const { return preferredSize().x; }
    float preferredHeight() const { return preferredSize().y; }
    Vec2 preferredSize() const override;

    render::TextStyle style() const;
    void draw(const DrawContext& ctx, render::DrawList& out) const override;

protected:
    Vec2 naturalSize() const override;

private:
    // The last measurement and what it was taken of, for labels read every frame: compared
    // field by field, so an unchanged label builds no string.
    struct Measured {
        std::string text, font;
        float size = -1, lineSpacing = 0, wrapWidth = 0;
    };
    mutable Measured measuredOf_;
    mutable Vec2 measured_;
};

}  // namespace sw::ui

namespace sw {
template <>
struct EnumNames<ui::TextAnchor> {
    static constexpr std::pair<const char*, ui::TextAnchor> values[] = {
        {"UpperLeft", ui::TextAnchor::UpperLeft},       {"UpperCenter", ui::TextAnchor::UpperCenter},
        {"UpperRight", ui::TextAnchor::UpperRight},     {"MiddleLeft", ui::TextAnchor::MiddleLeft},
        {"MiddleCenter", ui::TextAnchor::MiddleCenter}, {"MiddleRight", ui::TextAnchor::MiddleRight},
        {"LowerLeft", ui::TextAnchor::LowerLeft},       {"LowerCenter", ui::TextAnchor::LowerCenter},
        {"LowerRight", ui::TextAnchor::LowerRight}};
};
}  // namespace sw
