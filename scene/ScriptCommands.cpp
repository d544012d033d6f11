#include "scene/ScriptCommands.h"

#include "map/MapAsset.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace ilavi {

namespace {

// A province by name ("Konya") or plate ("42").
const ProvinceShape* province(const MapAsset& asset, const std::string& what) {
    for (const auto& p : asset.provinces)
        if (p.name == what || p.plate == what) return &p;
    return nullptr;
}

Selectable* widget(Scene& scene, const std::string& name) {
    GameObject* o = scene.find(name);
    return o ? o->getComponent<Selectable>() : nullptr;
}

}  // namespace

void addScriptCommands(ScriptCommands& commands, const MapAsset& asset) {
    commands.add({"province", 0, true, "province NAME|PLATE", [&asset](ScriptCall& call) {
                      const ProvinceShape* p = province(asset, call.args().at(0));
                      Camera* cam = call.scene().mainCamera();
                      if (!p || !cam) return call.error("no province " + call.args().at(0));
                      call.click(cam->worldToScreenPoint(p->labelPoint));
                  }});
    commands.add({"button", 0, true, "button NAME", [](ScriptCall& call) {
                      Selectable* w = widget(call.scene(), call.args().at(0));
                      if (!w) return call.error("no active button " + call.args().at(0));
                      call.click(w->screenRect().center());
                  }});
    // Taps the province the find mode's prompt ("Bul: Konya", "Bul: 42") asks for.
    commands.add({"tap-target", 0, false, "tap-target", [&asset](ScriptCall& call) {
                      GameObject* o = call.scene().find("cityText");
                      Text* t = o ? o->getComponent<Text>() : nullptr;
                      const std::string prefix = "Bul: ";
                      if (!t || t->text.rfind(prefix, 0) != 0) return call.error("no target on screen");
                      const ProvinceShape* p = province(asset, t->text.substr(prefix.size()));
                      Camera* cam = call.scene().mainCamera();
                      if (!p || !cam) return call.error("no province for \"" + t->text + "\"");
                      call.click(cam->worldToScreenPoint(p->labelPoint));
                  }});
    commands.add({"expect-text", 1, true, "expect-text NAME TEXT", [](ScriptCall& call) {
                      GameObject* o = call.scene().find(call.args().at(0));
                      Text* t = o ? o->getComponentInChildren<Text>() : nullptr;
                      if (!t) return call.error("no label " + call.args().at(0));
                      if (t->text != call.args().at(1))
                          call.fail(call.args().at(0) + " shows \"" + t->text + "\", not \"" + call.args().at(1) + "\"");
                  }});
}

}  // namespace ilavi
