/*
 * Measures a label's text and puts it into the draw list as one text item. Both paths take their
 * settings from style(), and the measured size is kept with the inputs that gave it, so layout can
 * ask again without a new measurement.
 */
#include "platform/ui/Label.h"

#include <string>

namespace sw::ui {

void Label::fields(Fields<Label>& f) {
    graphicFields(f);
    f.add("text", &Label::text)
        .add("font", &Label::font)
        .add("fontSize", &Label::fontSize)
        .add("alignment", &Label::alignment)
        .add("wrap", &Label::wrap)
        .add("minFontSize", &Label::minFontSize)
        .add("lineSpacing", &Label::lineSpacing)
        .add("outlineColor", &Label::outlineColor)
        .add("outlineWidth", &Label::outlineWidth)
        .add("shadowColor", &Label::shadowColor)
        .add("shadowOffset", &Label::shadowOffset);
}

render::TextStyle Label::style() const {
    render::TextStyle s;
    s.font = font;
    s.size = fontSize > 0 ? fontSize : 1.0f;
    s.color = color;
    s.lineSpacing = lineSpacing;
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    s.shadowColor = shadowColor;
    s.shadowOffset = shadowOffset;
    return s;
}

Vec2 Label::preferredSize() const {
    if (text.empty()) return {0, 0};
    float wrapWidth = 0;
    if (wrap)
        if (const RectTransform* r = rectOf(gameObject())) wrapWidth = r->width();
    const float size = fontSize > 0 ? fontSize : 1.0f;
    Measured& m = measuredOf_;
    // A new setting that affects the measured size has to be added to this comparison, or the old
    // size would stay in use. Colours, outline and shadow are not compared, so changing them alone
    // does not measure again.
    if (m.text != text || m.font != font || m.size != size || m.lineSpacing != lineSpacing || m.wrapWidth != wrapWidth) {
        measured_ = render::measureText(text, style(), wrapWidth);
        m.text = text;
        m.font = font;
        m.size = size;
        m.lineSpacing = lineSpacing;
        m.wrapWidth = wrapWidth;
    }
    return measured_;
}

Vec2 Label::naturalSize() const { return preferredSize(); }

void Label::draw(const DrawContext& ctx, render::DrawList& out) const {
    if (text.empty()) return;
    Color c = drawColor(ctx.alpha);
    if (c.a <= 0) return;
    render::TextItem& it = out.addText();
    it.text = text;
    it.space = render::Space::Screen;
    it.transform = ctx.toScreen;
    it.box = drawRect(ctx);
    it.style = style();
    it.style.color = c;
    // The outline and the shadow fade with the text.
    float k = color.a > 0 ? c.a / color.a : 0.0f;
    // k is what tint, fade and groups leave of the label's own alpha: 0.4 drawn from 0.8 gives
    // 0.5, which halves the outline and the shadow.
    it.style.outlineColor.a *= k;
    it.style.shadowColor.a *= k;
    int a = int(alignment);
    // The alignment counts row by row in threes: 5 gives column 2 and row 1.
    it.halign = render::HAlign(a % 3);
    it.valign = render::VAlign(a / 3);
    it.wrap = wrap;
    it.minSize = minFontSize;
    it.layer = ctx.layer;
    it.order = ctx.order;
    it.clip = ctx.clip;
    it.owner = gameObject() ? gameObject()->ref() : ObjRef();
}

}  // namespace sw::ui
