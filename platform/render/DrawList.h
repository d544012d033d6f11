// What a frame asks a backend to draw: first the world layer (the map and everything else the
// camera sees), kept in world units so a backend can draw it again at another place or keep it
// between frames, then the overlay commands in screen pixels (origin top left, y down), in order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Picture.h"

namespace ilavi {

struct Mesh;
class TextMetrics;
class DrawList;

struct Vertex {
    Vec2 position;
    Color color;
    bool operator==(const Vertex&) const = default;
};

struct DrawCommand {
    enum class Kind { Triangles, Text, Picture, PushClip, PopClip, Mesh };
    Kind kind = Kind::Triangles;
    std::vector<Vertex> vertices;  // Triangles: three per triangle
    // Mesh: a shared mesh, not a copy of its points: its point p lands on the pixel
    // (rect.x + p.x * meshScale.x, rect.y - p.y * meshScale.y). Its triangles are filled in
    // `color` (when its alpha > 0), its rings drawn as borders outlineWidth pixels wide.
    std::shared_ptr<const Mesh> mesh;
    Vec2 meshScale;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    // Text: one line, its top-left corner at rect.x/rect.y.
    std::string text;
    float fontSize = 0;  // pixels
    bool bold = false;
    bool underline = false;
    Color color;
    Rect rect;  // Text origin, Picture destination, clip rectangle
    PicturePtr picture;

    bool operator==(const DrawCommand&) const = default;
};

// How the world maps to the pixels of a picture: the world point at its centre and the scale.
struct WorldView {
    Vec2 center;
    float pixelsPerUnit = 1;
    int width = 0, height = 0;  // pixels

    Vec2 toPixels(Vec2 world) const {
        return {static_cast<float>(width) / 2 + (world.x - center.x) * pixelsPerUnit,
                static_cast<float>(height) / 2 - (world.y - center.y) * pixelsPerUnit};
    }
    // The world rectangle the picture shows.
    Rect worldRect() const {
        const float hw = static_cast<float>(width) / 2 / pixelsPerUnit, hh = static_cast<float>(height) / 2 / pixelsPerUnit;
        return {center.x - hw, center.y - hh, 2 * hw, 2 * hh};
    }
    bool operator==(const WorldView&) const = default;
};

// One sprite or world text as the camera sees it, in world units.
struct WorldItem {
    enum class Kind { Mesh, Picture, Text };
    Kind kind = Kind::Mesh;
    std::uint64_t key = 0;  // the same thing keeps its key from frame to frame
    Vec2 position;          // the object's world position and scale
    Vec2 scale{1, 1};
    Color color;
    // Mesh: its triangles in `color`, its rings as borders outlineWidth pixels wide.
    std::shared_ptr<const Mesh> mesh;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    // Picture: pictureSize world units, centred on the position.
    PicturePtr picture;
    Vec2 pictureSize;
    // Text: centred on the position, textSize world units high, with a halo when its alpha > 0.
    std::string text;
    float textSize = 0;
    bool bold = false;
    Color haloColor{0, 0, 0, 0};

    // Everything that shows, so two items that compare equal look the same.
    bool operator==(const WorldItem&) const = default;
};

// The world part of a frame: its items back to front and the view they are seen through.
struct WorldLayer {
    bool on = false;  // false: there is no camera, nothing of the world is drawn
    WorldView view;
    std::vector<WorldItem> items;
    const TextMetrics* metrics = nullptr;  // measures world texts; nullptr: the fixed estimate

    // Appends the commands that draw, as `seen` through that view, the items that reach into
    // `area` (pixels of that view). They may draw beyond `area`: clip to it to touch nothing else.
    void draw(const WorldView& seen, const Rect& area, DrawList& out) const;
    // Where an item lands in the pixels of the view `seen`, borders and halo included.
    Rect pixelBounds(const WorldItem& item, const WorldView& seen) const;

    bool operator==(const WorldLayer& o) const { return on == o.on && view == o.view && items == o.items; }
};

class DrawList {
public:
    Color clearColor{0, 0, 0, 1};
    WorldLayer world;                   // drawn first
    std::vector<DrawCommand> commands;  // then these, over it

    void clear() {
        world.on = false;
        world.items.clear();
        commands.clear();
    }
    // Whether a backend would put the same pixels on the screen for both.
    bool operator==(const DrawList& o) const {
        return clearColor == o.clearColor && world == o.world && commands == o.commands;
    }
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
    void mesh(std::shared_ptr<const Mesh> m, Vec2 origin, Vec2 scale, Color fill, Color outline, float outlineWidth) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Mesh;
        c.mesh = std::move(m);
        c.rect = {origin.x, origin.y, 0, 0};
        c.meshScale = scale;
        c.color = fill;
        c.outlineColor = outline;
        c.outlineWidth = outlineWidth;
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
