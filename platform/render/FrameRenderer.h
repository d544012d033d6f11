// Builds a frame's draw list: world sprites and texts through the main camera, then the
// overlays (the canvas). Backends turn the list into pixels.
#pragma once

namespace ilavi {

class Scene;
class DrawList;

void renderFrame(Scene& scene, DrawList& out);
void renderWorld(Scene& scene, DrawList& out);

}  // namespace ilavi
