// Text measuring and line breaking shared by the renderer and the user-interface layout.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/render/Fonts.h"
#include "platform/render/TextLayout.h"

namespace sw::render {

namespace {

// The pixel size a style is measured at, no font opened yet.
MeasureFont sizeOf(const TextStyle& style) {
    MeasureFont m;
    // Tiny sizes (world-space text is a fraction of a unit) are measured at a readable size and
    // scaled, so hinting at 1-2 px does not distort the result.
    m.pixelSize = style.size >= 12.0f ? int(std::lround(style.size)) : 48;
    m.scale = style.size / float(m.pixelSize);
    return m;
}

}  // namespace

MeasureFont measureFont(const TextStyle& style) {
    MeasureFont m = sizeOf(style);
    m.font = fonts::get(style.font, m.pixelSize);
    return m;
}

float MeasureFont::width(const std::string& s) const {
    if (!font || s.empty()) return 0.0f;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0.0f;
    return float(w) * scale;
}

float MeasureFont::lineHeight() const { return font ? float(TTF_FontLineSkip(font)) * scale : 0.0f; }
float MeasureFont::glyphHeight() const { return font ? float(TTF_FontHeight(font)) * scale : 0.0f; }

std::vector<std::string> wrapLines(const MeasureFont& m, const std::string& text, float wrapWidth) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth <= 0 || m.width(para) <= wrapWidth) {
            out.push_back(para);
        } else {
            // Greedy at spaces; a word longer than the width stands on its own line.
            std::string line;
            size_t p = 0;
            while (p <= para.size()) {
                size_t sp = para.find(' ', p);
                std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
                std::string trial = line.empty() ? word : line + " " + word;
                if (!line.empty() && m.width(trial) > wrapWidth) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = trial;
                }
                if (sp == std::string::npos) break;
                p = sp + 1;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

std::vector<std::string> wrapText(const std::string& text, const TextStyle& style, float wrapWidth) {
    return wrapLines(measureFont(style), text, wrapWidth);
}

namespace {

Vec2 measureWith(const MeasureFont& m, const std::string& text, const TextStyle& style, float wrapWidth) {
    if (!m.font) return {0, 0};
    auto lines = wrapLines(m, text, wrapWidth);
    float w = 0;
    for (auto& l : lines) w = std::max(w, m.width(l));
    float h = m.glyphHeight() + float(lines.size() - 1) * m.lineHeight() * style.lineSpacing;
    return {w, h};
}

}  // namespace

Vec2 measureText(const std::string& text, const TextStyle& style, float wrapWidth) {
    return measureWith(measureFont(style), text, style, wrapWidth);
}

float fitTextSize(const std::string& text, const TextStyle& style, float boxW, float boxH, bool wrap, float minSize) {
    TextStyle s = style;
    while (s.size > minSize) {
        MeasureFont m = sizeOf(s);
        m.font = fonts::trial(s.font, m.pixelSize);
        Vec2 sz = measureWith(m, text, s, wrap ? boxW : 0.0f);
        if (sz.x <= boxW && sz.y <= boxH) break;
        s.size = std::max(minSize, s.size - 1.0f);
    }
    return s.size;
}

}  // namespace sw::render
