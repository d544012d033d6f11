// Builds a frame's draw list: the world layer (sprites and world texts, back to front, and the
// main camera's view of them), then the overlays (the canvas). Backends turn it into pixels.
#pragma once

namespace ilavi {

class Scene;
class DrawList;

void renderFrame(Scene& scene, DrawList& out);
// Fills out.world only.
void renderWorld(Scene& scene, DrawList& out);

}  // namespace ilavi
