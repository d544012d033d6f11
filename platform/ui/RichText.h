// A label that reads markup (see RichTextParser.h): alignment, size steps, colours, bold,
// underline and inline pictures from its sprite set. `text` keeps the markup as written.
#pragma once

#include <vector>

#include "platform/render/Picture.h"
#include "platform/ui/Text.h"

namespace ilavi {

class RichText : public Text {
public:
    RichText() { align = HAlign::Left; valign = VAlign::Top; }

    // The pictures <sprite=N> names, by index; an index with no picture takes no space.
    std::vector<PicturePtr> sprites;

    std::vector<TextRun> parsed() const { return runs(); }

protected:
    std::vector<TextRun> runs() const override;
    float spriteAspect(int index) const override;
    void paintSprite(const PaintContext& ctx, const TextPiece& piece, Rect where) const override;
};

}  // namespace ilavi
