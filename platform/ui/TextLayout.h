// Lays styled runs of text out in lines: hard breaks at '\n', word wrap to a width, long words
// broken between characters, each line aligned on its own. Widths come from TextMetrics, so
// the lines break where the drawn text would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ilavi {

class TextMetrics;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 34;
    Color color = colors::white;
    bool bold = false;
    bool underline = false;
    HAlign align = HAlign::Left;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one style, or one inline picture (sprite >= 0, text empty).
struct TextRun {
    std::string text;
    TextStyle style;
    int sprite = -1;
    bool operator==(const TextRun&) const = default;
};

// One piece of a laid-out line: its top-left corner relative to the text box.
struct TextPiece {
    std::string text;
    TextStyle style;
    int sprite = -1;
    float x = 0, y = 0, width = 0, height = 0;
    int line = 0;
};

struct TextLayout {
    std::vector<TextPiece> pieces;
    std::vector<float> lineWidths;
    float height = 0;  // of all lines
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

// Lays runs out in a box `boxWidth` wide (line alignment is relative to it). With wrap off,
// only '\n' breaks lines. spriteAspect gives a sprite's width per unit of height (1 if empty).
TextLayout layoutText(const std::vector<TextRun>& runs, float boxWidth, bool wrap, const TextMetrics& metrics,
                      const std::function<float(int)>& spriteAspect = {});

}  // namespace ilavi
