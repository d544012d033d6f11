// A label: text in one style, aligned and wrapped in its rectangle. Sizes are canvas units.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace ilavi {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 34;
    bool bold = false;
    bool underline = false;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    // With wrap off: a line wider than the box is cut where it still fits with "…" after it.
    bool ellipsis = false;
    // Kept clear inside the rectangle, canvas units: left and right (x), top and bottom (y).
    Vec2 padding{};

    void paint(const PaintContext& ctx) const override;
    // The lines as they would be drawn in a box `width` canvas units wide (padding included) at
    // `unit` screen pixels per canvas unit, sizes in pixels (so in canvas units at 1). A face
    // comes in whole pixel sizes, so widths at one scale are not those of another scaled.
    TextLayout layout(float width, const TextMetrics& metrics, float unit = 1) const;

protected:
    // The styled runs this label shows, sizes in canvas units.
    virtual std::vector<TextRun> runs() const;
    virtual float spriteAspect(int) const { return 1; }
    virtual void paintSprite(const PaintContext&, const TextPiece&, Rect) const {}
    TextStyle baseStyle() const { return {fontSize, color, bold, underline, align}; }

private:
    // Laid out with sizes times `unit`, lines at most lineWidth (in those sizes) wide.
    TextLayout layoutScaled(float unit, float lineWidth, const TextMetrics& metrics) const;

    // The last layout, kept while text, style and box stay the same (labels rarely change).
    struct Cache {
        std::string text;
        TextStyle style;
        float unit = 0, width = 0;
        bool wrap = false, ellipsis = false;
        const TextMetrics* metrics = nullptr;
        TextLayout layout;
    };
    mutable Cache cache_;
};

}  // namespace ilavi
