/*
 * Turns the label's markup into styled runs for its Text base, and answers that base's questions
 * about inline pictures, their shape and their drawing, from the sprite list.
 */
#include "platform/ui/RichText.h"

#include "platform/render/DrawList.h"
#include "platform/ui/RichTextParser.h"

namespace ilavi {

std::vector<TextRun> RichText::runs() const { return parseRichText(text, baseStyle()); }

float RichText::spriteAspect(int index) const {
    if (index < 0 || index >= static_cast<int>(sprites.size()) || !sprites[static_cast<std::size_t>(index)]) return 0;
    const Picture& p = *sprites[static_cast<std::size_t>(index)];
    return p.height > 0 ? static_cast<float>(p.width) / static_cast<float>(p.height) : 1.0f;
}

void RichText::paintSprite(const PaintContext& ctx, const TextPiece& piece, Rect where) const {
    if (piece.sprite >= static_cast<int>(sprites.size())) return;
    const PicturePtr& pic = sprites[static_cast<std::size_t>(piece.sprite)];
    // White with the label's alpha: pictures fade with the text but do not take its colour.
    Color tint = ctx.tint(colors::white.withAlpha(color.a));
    if (pic && tint.a > 0) ctx.out.picture(pic, where, tint);
}

}  // namespace ilavi
