#include "platform/ui/Text.h"

#include "platform/render/DrawList.h"
#include "platform/render/TextMetrics.h"

namespace ilavi {

std::vector<TextRun> Text::runs() const { return {{text, baseStyle(), -1}}; }

TextLayout Text::layout(float width, const TextMetrics& metrics) const {
    return layoutText(runs(), width, wrap, metrics, [this](int i) { return spriteAspect(i); });
}

void Text::paint(const PaintContext& ctx) const {
    if (!enabled || text.empty()) return;
    TextStyle style = baseStyle();
    float unit = ctx.unit;
    if (unit <= 0) return;
    Cache& c = cache_;
    if (c.text != text || !(c.style == style) || c.unit != unit || c.width != ctx.rect.w || c.wrap != wrap ||
        c.metrics != &ctx.metrics) {
        auto rs = runs();
        for (auto& r : rs) r.style.size *= unit;
        c = {text, style, unit, ctx.rect.w, wrap, &ctx.metrics,
             layoutText(rs, ctx.rect.w, wrap, ctx.metrics, [this](int i) { return spriteAspect(i); })};
    }
    const TextLayout& l = c.layout;
    float top = ctx.rect.y;
    if (valign == VAlign::Middle) top += (ctx.rect.h - l.height) / 2;
    if (valign == VAlign::Bottom) top += ctx.rect.h - l.height;
    for (const auto& p : l.pieces) {
        Rect where{ctx.rect.x + p.x, top + p.y, p.width, p.height};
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
