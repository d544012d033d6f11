/*
 * Gets the label's runs, scales them to screen pixels, lays them out and draws the pieces.
 * Subclasses supply other runs and sprites through virtual methods while the layout, cache and
 * painting stay here. Measuring and painting share layoutScaled, so a caller that asks for a size
 * at the same unit gets the lines that will be drawn.
 */
#include "platform/ui/Text.h"

#include "platform/render/DrawList.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/Utf8.h"

namespace ilavi {

namespace {

const char* const kEllipsis = "…";

// The longest start of `text` that fits `width` with "…" after it, and the "…"; the text
// itself when it fits whole.
std::string cutToFit(const std::string& text, const TextStyle& style, float width, const TextMetrics& metrics) {
    const auto fits = [&](const std::string& s) { return metrics.width(s, style.size, style.bold) <= width; };
    if (fits(text)) return text;
    // Cuts may fall only at these offsets, or a multi-byte character would be split.
    std::vector<std::size_t> ends;  // the byte index after each code point
    for (std::size_t i = 0; i < text.size();) ends.push_back(i = utf8::next(text, i));
    // The whole text is already known not to fit, so hi may start at the end. With five code
    // points of which three fit, mid goes 2, 3, 4 and leaves lo at 3.
    std::size_t lo = 0, hi = ends.size();  // lo code points fit, hi do not
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        (fits(text.substr(0, ends[mid - 1]) + kEllipsis) ? lo : hi) = mid;
    }
    // If not even one character fits, the "…" stands alone, however narrow the box.
    return (lo ? text.substr(0, ends[lo - 1]) : std::string()) + kEllipsis;
}

}  // namespace

std::vector<TextRun> Text::runs() const { return {{text, baseStyle(), -1}}; }

TextLayout Text::layoutScaled(float unit, float lineWidth, const TextMetrics& metrics) const {
    auto rs = runs();
    // Sizes are scaled before measuring, not the finished layout afterwards, because glyph widths
    // do not scale evenly.
    for (auto& r : rs) r.style.size *= unit;
    // Cutting handles one text run on one line; several runs, sprites or line breaks are laid out
    // whole.
    if (ellipsis && !wrap && lineWidth > 0 && rs.size() == 1 && rs[0].sprite < 0 &&
        rs[0].text.find('\n') == std::string::npos)
        rs[0].text = cutToFit(rs[0].text, rs[0].style, lineWidth, metrics);
    return layoutText(rs, lineWidth, wrap, metrics, [this](int i) { return spriteAspect(i); });
}

TextLayout Text::layout(float width, const TextMetrics& metrics, float unit) const {
    // Padding comes off both sides before scaling: width 200 with padding 10 at unit 2 leaves 360
    // pixels.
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
    // All of these feed the layout, so a change in one rebuilds it. A new input to layoutScaled
    // needs a place in this key as well.
    if (c.text != text || !(c.style == style) || c.unit != unit || c.width != box.w || c.wrap != wrap ||
        c.ellipsis != ellipsis || c.metrics != &ctx.metrics)
        c = {text, style, unit, box.w, wrap, ellipsis, &ctx.metrics, layoutScaled(unit, box.w, ctx.metrics)};
    const TextLayout& l = c.layout;
    float top = box.y;
    // Text taller than the box overflows equally at both ends: 140 in a box of 100 starts 20 above
    // it.
    if (valign == VAlign::Middle) top += (box.h - l.height) / 2;
    if (valign == VAlign::Bottom) top += box.h - l.height;
    for (const auto& p : l.pieces) {
        Rect where{box.x + p.x, top + p.y, p.width, p.height};
        // Skips pieces wholly above or below the clip, which spares long scrolled texts most of
        // their drawing.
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
