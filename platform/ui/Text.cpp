#include "platform/ui/Text.h"

#include "platform/render/DrawList.h"
#include "platform/render/TextMetrics.h"

namespace ilavi {

std::vector<TextRun> Text::runs() const { return {{text, baseStyle(), -1}}; }

TextLayout Text::layoutScaled(float unit, float lineWidth, const TextMetrics& metrics) const {
    auto rs = runs();
    for (auto& r : rs) r.style.size *= unit;
    return layoutText(rs, lineWidth, wrap, metrics, [this](int i) { return spriteAspect(i); });
}

TextLayout Text::layout(float width, const TextMetrics& metrics, float unit) const {
    return layoutScaled(unit, (width - 2 * padding.x) * unit, metrics);
}

void Text::paint(const PaintContext& ctx) const {
    if (!enabled || text.empty()) return;
    TextStyle style = baseStyle();
    float unit = ctx.unit;
    if (unit <= 0) return;
    const Rect box{ctx.rect.x + padding.x * unit, ctx.rect.y + padding.y * unit, ctx.rect.w - 2 * padding.x * unit,
                   ctx.rect.h - 2 * padding.y * unit};
    Cache& c = cache_;
    if (c.text != text || !(c.style == style) || c.unit != unit || c.width != box.w || c.wrap != wrap ||
        c.metrics != &ctx.metrics)
        c = {text, style, unit, box.w, wrap, &ctx.metrics, layoutScaled(unit, box.w, ctx.metrics)};
    const TextLayout& l = c.layout;
    float top = box.y;
    if (valign == VAlign::Middle) top += (box.h - l.height) / 2;
    if (valign == VAlign::Bottom) top += box.h - l.height;
    for (const auto& p : l.pieces) {
        Rect where{box.x + p.x, top + p.y, p.width, p.height};
        if (where.y > ctx.clip.yMax() || where.yMax() < ctx.clip.y) continue;
        if (p.sprite >= 0) {
            paintSprite(ctx, p, where);
            continue;
        }
        Color col = ctx.tint(p.style.color);
        if (col.a <= 0) continue;
        ctx.out.text(p.text, {where.x, where.y}, p.style.size, col, p.style.bold, p.style.underline);
    }
}

}  // namespace ilavi
