// What a frame asks a backend to draw, in screen pixels (origin top left, y down), in order.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Picture.h"

namespace ilavi {

struct Vertex {
    Vec2 position;
    Color color;
};

struct DrawCommand {
    enum class Kind { Triangles, Text, Picture, PushClip, PopClip };
    Kind kind = Kind::Triangles;
    std::vector<Vertex> vertices;  // Triangles: three per triangle
    // Text: one line, its top-left corner at rect.x/rect.y.
    std::string text;
    float fontSize = 0;  // pixels
    bool bold = false;
    bool underline = false;
    Color color;
    Rect rect;  // Text origin, Picture destination, clip rectangle
    PicturePtr picture;
};

class DrawList {
public:
    Color clearColor{0, 0, 0, 1};
    std::vector<DrawCommand> commands;

    void clear() { commands.clear(); }
    void triangles(std::vector<Vertex> v) {
        if (v.empty()) return;
        // Consecutive triangle batches merge, so a backend sees few large batches.
        if (!commands.empty() && commands.back().kind == DrawCommand::Kind::Triangles) {
            auto& dst = commands.back().vertices;
            dst.insert(dst.end(), v.begin(), v.end());
            return;
        }
        DrawCommand c;
        c.vertices = std::move(v);
        commands.push_back(std::move(c));
    }
    void rect(Rect r, Color color) {
        Vec2 a{r.x, r.y}, b{r.x + r.w, r.y}, c{r.x + r.w, r.y + r.h}, d{r.x, r.y + r.h};
        triangles({{a, color}, {b, color}, {c, color}, {a, color}, {c, color}, {d, color}});
    }
    void text(std::string s, Vec2 topLeft, float size, Color color, bool bold = false, bool underline = false) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.text = std::move(s);
        c.rect = {topLeft.x, topLeft.y, 0, 0};
        c.fontSize = size;
        c.color = color;
        c.bold = bold;
        c.underline = underline;
        commands.push_back(std::move(c));
    }
    void picture(PicturePtr p, Rect dest, Color tint = colors::white) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Picture;
        c.picture = std::move(p);
        c.rect = dest;
        c.color = tint;
        commands.push_back(std::move(c));
    }
    void pushClip(Rect r) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::PushClip;
        c.rect = r;
        commands.push_back(std::move(c));
    }
    void popClip() {
        DrawCommand c;
        c.kind = DrawCommand::Kind::PopClip;
        commands.push_back(std::move(c));
    }
};

}  // namespace ilavi
