/*
 * Gives input scripts their game commands: presses aimed at a named object or a province, checks
 * of what the scene shows, and a setting for the clock. addScriptCommands registers a lambda per
 * command, which finds its target at the moment it runs, objects through match and provinces
 * through clickProvince. Presses are sent as screen positions, so they depend on the present
 * layout and camera. A command that cannot be carried out, for a bad argument or a missing object,
 * ends in call.error; a check that ran and found something else ends in call.fail.
 */
#include "scene/ScriptCommands.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>

#include "map/MapAsset.h"
#include "map/PanZoom.h"
#include "modes/ChronometerScript.h"
#include "platform/engine/Decimal.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/system/SystemServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "rules/Catalogue.h"
#include "rules/DailyDraw.h"
#include "scene/ScreenWhole.h"
#include "scene/TouchSizes.h"
#include "shell/GameManager.h"

namespace ilavi {

namespace {

// A province by name ("Konya") or plate ("42").
const ProvinceShape* province(const MapAsset& asset, const std::string& what) {
    // The comparison is exact, so case and a plate's leading zero count. The pointer leads into
    // the asset's own list and holds as long as that list is unchanged.
    for (const auto& p : asset.provinces)
        if (p.name == what || p.plate == what) return &p;
    return nullptr;
}

// Splits a path at its slashes and drops empty pieces, so "/a//b/" gives a and b, and "/" gives an
// empty chain, which match treats as finding nothing.
std::vector<std::string> segments(const std::string& path) {
    std::vector<std::string> out;
    std::stringstream in(path);
    for (std::string s; std::getline(in, s, '/');)
        if (!s.empty()) out.push_back(s);
    return out;
}

// Whether o ends the chain of names: its own name last, its parent's before it, and so on.
bool endsChain(const GameObject& o, const std::vector<std::string>& chain) {
    // Walks up from the object while reading the chain backwards. Parents must follow directly:
    // "panelInGame/okButton" does not match a button with another object between it and the panel.
    // A chain longer than the object's ancestry reaches a null parent and fails.
    const GameObject* at = &o;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it, at = at->parent())
        if (!at || at->name() != *it) return false;
    return true;
}

// Visits an object before its children, and children in order, so the matches come out in
// hierarchy order; that order is what "first" means in match. Inactive objects are gathered too.
void collect(GameObject& o, const std::vector<std::string>& chain, std::vector<GameObject*>& out) {
    if (endsChain(o, chain)) out.push_back(&o);
    for (auto* c : o.children()) collect(*c, chain, out);
}

// The first active object matching a path ("panelInGame/okButton"), else the first match.
GameObject* match(Scene& scene, const std::string& path, bool activeOnly) {
    std::vector<std::string> chain = segments(path);
    if (chain.empty()) return nullptr;
    std::vector<GameObject*> all;
    for (auto* r : scene.roots()) collect(*r, chain, all);
    for (auto* o : all)
        if (o->activeInHierarchy()) return o;
    // With activeOnly an inactive match counts as none, so a tap cannot aim at something hidden.
    // Without it the inactive object is returned, which lets a check read or report on it.
    return activeOnly || all.empty() ? nullptr : all.front();
}

// Searches below the object as well, so a path may name a button whose caption sits on a child.
Text* label(GameObject& o) { return o.getComponentInChildren<Text>(); }

void clickProvince(ScriptCall& call, const MapAsset& asset, const std::string& what) {
    const ProvinceShape* p = province(asset, what);
    Camera* cam = call.scene().mainCamera();
    if (!p || !cam) return call.error("no province \"" + what + "\"");
    // The label point is projected through the camera as it stands now, so the press follows
    // whatever pan and zoom came before it.
    call.click(cam->worldToScreenPoint(p->labelPoint));
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A check's true|false argument; false with an error when it is neither.
bool wanted(ScriptCall& call, bool& want) {
    // The flag is read from the last argument, so a command using this must take it last and
    // require at least one argument. The result tells whether the word was understood; its value
    // goes into want.
    const std::string& w = call.args().back();
    if (w != "true" && w != "false") {
        call.error("expected true or false, not " + w);
        return false;
    }
    want = w == "true";
    return true;
}

// "2026-12-30T20:59:30Z" as milliseconds since the epoch: a moment in UTC, to the second.
std::optional<std::int64_t> utcMoment(const std::string& text) {
    const std::optional<CivilDate> date = parseIsoDate(std::string_view(text).substr(0, 10));
    // The length is tested before the characters are looked at, so the fixed positions up to 19
    // are within the text.
    if (!date || text.size() != 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The pairs of digits start at 11, 14 and 17: hour, minute, second.
        const char a = text[static_cast<std::size_t>(11 + 3 * i)], b = text[static_cast<std::size_t>(12 + 3 * i)];
        if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
        parts[i] = (a - '0') * 10 + (b - '0');
    }
    // A leap second, written as 60, is refused.
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    // Days become hours, then minutes, then milliseconds, with the seconds added last. For
    // 20:59:30 the part within the day is (20 * 60 + 59) * 60000 + 30000 = 75570000.
    return ((dayNumber(*date) * 24 + parts[0]) * 60 + parts[1]) * 60'000 + parts[2] * 1000;
}

std::optional<float> numberArg(const std::string& word) {
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    // The number must take up the whole word, so "3px" is refused, and so are an empty word,
    // infinity, NaN and a value too large for a float.
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// The province commands keep a reference to asset, so it must outlive the registered commands. In
// the entries below the number counts the plain arguments; where the flag is true the lambda reads
// one more after them, which may hold spaces, as the plates of expect-daily-draw do.
void addScriptCommands(ScriptCommands& commands, const MapAsset& asset) {
    commands.add({"tap", 1, false, "tap PATH", [](ScriptCall& call) {
                      GameObject* o = match(call.scene(), call.args().at(0), true);
                      if (!o) return call.error("no active object " + call.args().at(0));
                      // The press lands at the centre of the object's rectangle, not on the object
                      // itself, so something lying over that point can take it instead.
                      call.click(uiScreenRect(*o).center());
                  }});
    commands.add({"tap-province", 0, true, "tap-province NAME_OR_PLATE",
                  [&asset](ScriptCall& call) { clickProvince(call, asset, call.args().at(0)); }});
    // Answers a prompt such as "Bul: Konya" or "Bul: 42" without knowing the draw.
    commands.add({"tap-named-in", 1, false, "tap-named-in PATH", [&asset](ScriptCall& call) {
                      GameObject* o = match(call.scene(), call.args().at(0), false);
                      Text* t = o ? label(*o) : nullptr;
                      if (!t) return call.error("no label " + call.args().at(0));
                      auto colon = t->text.find(": ");
                      if (colon == std::string::npos) return call.error("no name in " + quoted(t->text));
                      // Everything after the first ": " must be the name or plate: "Bul: 42" has
                      // its colon at 3, so the rest from 5 is "42".
                      clickProvince(call, asset, t->text.substr(colon + 2));
                  }});
    commands.add({"expect-text", 1, true, "expect-text PATH TEXT", [](ScriptCall& call) {
                      GameObject* o = match(call.scene(), call.args().at(0), false);
                      Text* t = o ? label(*o) : nullptr;
                      if (!t) return call.error("no label " + call.args().at(0));
                      if (t->text != call.args().at(1))
                          call.fail(call.args().at(0) + ": expected " + quoted(call.args().at(1)) + ", found " + quoted(t->text));
                  }});
    commands.add({"expect-contains", 1, true, "expect-contains PATH TEXT", [](ScriptCall& call) {
                      GameObject* o = match(call.scene(), call.args().at(0), false);
                      Text* t = o ? label(*o) : nullptr;
                      if (!t) return call.error("no label " + call.args().at(0));
                      if (t->text.find(call.args().at(1)) == std::string::npos)
                          call.fail(call.args().at(0) + ": expected to contain " + quoted(call.args().at(1)) + ", found " +
                                    quoted(t->text));
                  }});
    commands.add({"expect-active", 2, false, "expect-active PATH true|false", [](ScriptCall& call) {
                      bool want = false;
                      if (!wanted(call, want)) return;
                      // Inactive objects must be found here, or a check for false would end in an
                      // error. As match prefers an active object, false passes only when none with
                      // this path is active.
                      GameObject* o = match(call.scene(), call.args().at(0), false);
                      if (!o) return call.error("no object " + call.args().at(0));
                      if (o->activeInHierarchy() != want)
                          call.fail(call.args().at(0) + ": expected " + (want ? "active" : "inactive"));
                  }});
    // Whether the map is seen closer than its whole view: what a pinch or the wheel did.
    commands.add({"expect-zoomed-in", 1, false, "expect-zoomed-in true|false", [](ScriptCall& call) {
                      bool want = false;
                      if (!wanted(call, want)) return;
                      Camera* cam = call.scene().mainCamera();
                      PanZoom* pz = cam ? cam->gameObject().getComponent<PanZoom>() : nullptr;
                      if (!pz) return call.error("no camera controller");
                      // A smaller orthographic size shows less of the map, and zoomMax is the size
                      // of the whole view, so a view exactly at the limit counts as not zoomed in.
                      const bool zoomed = cam->orthographicSize < pz->zoomMax;
                      if (zoomed != want)
                          call.fail(std::string("expected the map ") + (want ? "zoomed in" : "at its whole view"));
                  }});
    // Whether the view's centre is off the map's by more than a pixel: what a drag did.
    commands.add({"expect-panned", 1, false, "expect-panned true|false", [](ScriptCall& call) {
                      bool want = false;
                      if (!wanted(call, want)) return;
                      Camera* cam = call.scene().mainCamera();
                      GameManager* gm = GameManager::instance;
                      if (!cam || !gm || !gm->map) return call.error("no map in view");
                      const Vec2 centre{call.scene().screenWidth() / 2.0f, call.scene().screenHeight() / 2.0f};
                      // The map's own position is projected to the screen and compared with the
                      // middle. On an 800 x 600 screen a map centre at (403, 304) is off by (3,
                      // 4), a length of 5 pixels, and counts as panned.
                      const Vec2 off = cam->worldToScreenPoint(gm->map->transform().position().xy()) - centre;
                      if ((off.length() > 1) != want)
                          call.fail(std::string("expected the map ") + (want ? "panned" : "centred") + ", its centre is " +
                                    std::to_string(off.length()) + " pixels off the screen's");
                  }});
    // How far a clock went: a slider's value (the countdown bar) or a chronometer's seconds.
    commands.add({"expect-value", 3, false, "expect-value PATH MIN MAX", [](ScriptCall& call) {
                      const std::string& path = call.args().at(0);
                      const auto low = numberArg(call.args().at(1)), high = numberArg(call.args().at(2));
                      if (!low || !high) return call.error("MIN and MAX must be numbers");
                      GameObject* o = match(call.scene(), path, false);
                      // Stays empty when the object is missing or has neither component, so both
                      // cases share the error below. A slider is looked for first and wins over a
                      // chronometer on the same object.
                      std::optional<float> value;
                      if (auto* slider = o ? o->getComponent<Slider>() : nullptr)
                          value = slider->value();
                      else if (auto* clock = o ? o->getComponent<ChronometerScript>() : nullptr)
                          value = clock->timerTime;
                      if (!value) return call.error("no slider or chronometer " + path);
                      // Both ends belong to the range, so equal MIN and MAX ask for one exact
                      // value.
                      if (*value < *low || *value > *high)
                          call.fail(path + ": expected from " + call.args().at(1) + " to " + call.args().at(2) +
                                    ", found " + std::to_string(*value));
                  }});
    // The device's wall clock stands at this moment from now on: which day the daily tour plays.
    commands.add({"clock", 1, false, "clock YYYY-MM-DDTHH:MM:SSZ", [](ScriptCall& call) {
                      const std::optional<std::int64_t> at = utcMoment(call.args().at(0));
                      if (!at) return call.error("expected a moment in UTC such as 2026-12-30T20:59:30Z, not " +
                                                 quoted(call.args().at(0)));
                      SystemServices* system = call.scene().service<SystemServices>();
                      if (!system) return call.error("no system services to set the clock of");
                      system->setClock(*at);
                  }});
    // The daily tour's provinces of a date, as this build draws them: plate codes in order.
    commands.add({"expect-daily-draw", 1, true, "expect-daily-draw YYYY-MM-DD PLATES", [](ScriptCall& call) {
                      const std::optional<CivilDate> day = parseIsoDate(call.args().at(0));
                      if (!day) return call.error("expected a date such as 2026-12-30, not " + quoted(call.args().at(0)));
                      std::string drawn;
                      // The draw counts cities from 0 while plateCode counts from 1, so city 0
                      // becomes the code of 1. Codes are joined by single spaces, and as the whole
                      // text is compared, the order must agree too.
                      for (int cityNo : dailyDraw(*day)) drawn += (drawn.empty() ? "" : " ") + catalogue::plateCode(cityNo + 1);
                      if (drawn != call.args().at(1))
                          call.fail("the draw of " + call.args().at(0) + ": expected " + quoted(call.args().at(1)) +
                                    ", found " + quoted(drawn));
                  }});
    commands.add({"expect-whole", 0, false, "expect-whole", [](ScriptCall& call) {
                      std::string cut;
                      // Gathers the cut elements into one message, so a single run names them
                      // together.
                      for (const std::string& e : elementsCutOff(call.scene())) cut += (cut.empty() ? "" : ", ") + e;
                      if (!cut.empty())
                          call.fail("cut off by the screen's edge (" + std::to_string(call.scene().screenWidth()) + "x" +
                                    std::to_string(call.scene().screenHeight()) + "): " + cut);
                  }});
    // Every button and list row shown at least HEIGHT window points tall and GAP apart, every
    // letter at least TEXT points: finger-sized on a phone.
    commands.add({"expect-touch-sizes", 3, false, "expect-touch-sizes HEIGHT GAP TEXT", [](ScriptCall& call) {
                      TouchSizeLimits limits;
                      // Pairs an argument's position with the limit it fills. The first entry
                      // spells out std::pair so that the list's type can be deduced for the other
                      // two.
                      for (auto [arg, into] : {std::pair{0, &limits.height}, {1, &limits.gap}, {2, &limits.text}}) {
                          const std::string& word = call.args().at(static_cast<std::size_t>(arg));
                          const std::optional<double> v = parseDecimal(word);
                          // Written as a negated comparison so that NaN, which compares false with
                          // everything, is refused along with negative sizes.
                          if (!v || !(*v >= 0) || *v > 1000)
                              return call.error("expected a size in points, not " + quoted(word));
                          *into = static_cast<float>(*v);
                      }
                      std::string faults;
                      for (const std::string& f : touchSizeFaults(call.scene(), limits))
                          faults += (faults.empty() ? "" : "; ") + f;
                      if (!faults.empty()) call.fail("not finger-sized: " + faults);
                  }});
}

}  // namespace ilavi
