// Measuring a text at a style: the font opened at a pixel size and the factor back to the style's units.
#pragma once
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

typedef struct _TTF_Font TTF_Font;

namespace sw::render {

struct MeasureFont {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
    float scale = 1.0f;  // style units per font pixel
    float width(const std::string& s) const;
    float lineHeight() const;   // distance between baselines, style units
    float glyphHeight() const;  // ascent + descent, style units
};

MeasureFont measureFont(const TextStyle& style);
std::vector<std::string> wrapLines(const MeasureFont& m, const std::string& text, float wrapWidth);

}  // namespace sw::render
