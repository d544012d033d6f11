/*
 * Runs the map explorer, where a tap on the map or on a list row ends in cityClicked(), which
 * selects a province, opens its facts and records its colour. A province's number is its child
 * index under the map, and the same index finds its row in the list. update() fades the selected
 * province from firstColor to grey every frame, so each repaint of the map must also refresh
 * firstColor, or deselecting would bring back an outdated colour. The region and mistake
 * colourings exclude each other, each switching the other off before it paints. startGame() resets
 * the selection and camera, and returnMenuButtonPressed() undoes the colourings and labels for the
 * next visit.
 */
#include "modes/ViewMap.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "map/PanZoom.h"
#include "map/cityScript.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/Catalogue.h"
#include "rules/MissHistory.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {

SpriteRenderer* spriteOf(GameObject* o) { return o ? o->getComponent<SpriteRenderer>() : nullptr; }

void setActive(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void setCaption(GameObject* button, const std::string& s) {
    if (button && button->childCount() > 0) widget::setText(button->child(0), s);
}

// Puts a UI element's pivot where another element's pivot is, by moving its anchored position
// (the layout pass would overwrite a moved transform).
void moveToPositionOf(GameObject& o, const GameObject& target) {
    auto* rt = o.getComponent<RectTransform>();
    // Without a RectTransform or a parent there is no anchored position to work in, so the world
    // position is copied instead.
    if (!rt || !o.parent()) {
        o.transform().setPosition(target.transform().position());
        return;
    }
    UiFrame to = uiFrame(target), from = uiFrame(o), parent = uiFrame(*o.parent());
    // An invalid frame or a zero scale leaves the element where it is, as the offset could not be
    // converted.
    if (!to.valid || !from.valid || !parent.valid || parent.scale.x == 0 || parent.scale.y == 0) return;
    // The distance between the two origins is divided by the parent's scale to get the parent's
    // own units: 30 across at a scale of 1.5 moves the element by 20.
    rt->anchoredPosition += Vec2{(to.origin.x - from.origin.x) / parent.scale.x,
                                 (to.origin.y - from.origin.y) / parent.scale.y};
}

void setPanelTakesTaps(GameObject* panel, bool on) {
    if (auto* group = panel ? panel->getComponent<CanvasGroup>() : nullptr) group->blocksRaycasts = on;
}

// The check for visibility comes first, so a hidden control's rectangle is neither computed nor
// able to match.
bool shownAt(const GameObject* o, Vec2 screen) { return o && o->activeInHierarchy() && uiScreenRect(*o).contains(screen); }

void setFill(GameObject* o, Color c) {
    if (auto* image = o ? o->getComponent<Image>() : nullptr) image->color = c;
}

}  // namespace

void ViewMap::awake() {
    if (GameObject* o = scene().find("EventSystem")) eventSystem_ = o->getComponent<EventSystem>();
}

GameObject* ViewMap::shape(int cityNo) const {
    GameObject* map = GameManager::instance->map;
    // An index out of range gives null, including the -1 that stands for no selection; callers
    // test the result.
    return map && cityNo >= 0 && cityNo < map->childCount() ? map->child(cityNo) : nullptr;
}

GameObject* ViewMap::listEntries() const {
    GameObject* o = cityListPanel;
    // Goes down through the first child three times and ends with null as soon as a level has no
    // children.
    for (int i = 0; i < 3 && o; ++i) o = o->childCount() > 0 ? o->child(0) : nullptr;
    return o;
}

PanZoom* ViewMap::panZoom() const {
    Camera* cam = scene().mainCamera();
    return cam ? cam->gameObject().getComponent<PanZoom>() : nullptr;
}

void ViewMap::startGame() {
    GameManager& gm = *GameManager::instance;
    if (cityListPanel && cityListPanel->childCount() > 0) {
        GameObject* view = cityListPanel->child(0);
        // The content's pivot is put back on the view's pivot, which returns a scrolled list to
        // its start.
        if (view->childCount() > 0) moveToPositionOf(*view->child(0), *view);
        // A glide left over from the last visit would carry the list off its start again.
        if (auto* scroll = view->getComponent<ScrollView>()) scroll->stopMovement();
    }

    if (gm.backgroundScript) setActive(gm.backgroundScript->outline, false);
    setActive(UIManager::instance->panelMenu, false);
    setActive(panelViewMap, true);

    // Cleared before the first update() of this visit, which would otherwise go on fading the
    // province selected last time.
    selectedCityNo = -1;

    PanZoom* pz = panZoom();
    if (pz) pz->panAndZoomOn = true;
    setActive(gm.map, true);
    gm.isMapClickable = true;
    if (pz) pz->setCameraToStartState();
}

bool ViewMap::pointerOnControls(Vec2 screen) const {
    // A closed list has no place on screen: only what is shown can catch the press.
    return shownAt(cityListPanel, screen) || shownAt(listButton, screen) || shownAt(regionButton, screen) ||
           shownAt(namesButton, screen) || shownAt(mistakesButton, screen);
}

void ViewMap::update() {
    const Input& in = scene().input();
    if (in.backKey()) {
        returnMenuButtonPressed();
        // Leaving deactivates this object and resets the map, so the rest of the frame's work must
        // not run after it.
        return;
    }

    GameManager& gm = *GameManager::instance;
    if (SpriteRenderer* r = selectedCityNo != -1 ? spriteOf(shape(selectedCityNo)) : nullptr) {
        // The fade depends on the time since the selection, not on the frame count: at a speed of
        // 2, a quarter of a second gives t = 0.5, and from half a second on the province stays
        // grey.
        float t = std::clamp((scene().time().time() - startTime) * gm.colorChangeSpeed, 0.0f, 1.0f);
        r->color = lerp(firstColor, colors::grey, t);
    }

    PanZoom* pz = panZoom();
    // A press that begins on a control must not also drag the map or pick the province beneath it,
    // so both are switched off until the release.
    if (in.pointerDown() && pointerOnControls(in.pointerPosition())) {
        if (pz) pz->panAndZoomOn = false;
        gm.isMapClickable = false;
    }
    // Tested after the press, so a press and release within one frame still ends with the map
    // usable. The reset happens on any release, wherever the press began.
    if (in.pointerUp()) {
        if (pz) {
            pz->positions.clear();
            pz->panAndZoomOn = true;
        }
        gm.isMapClickable = true;
    }

    if (eventSystem_) {
        GameObject* entries = listEntries();
        GameObject* entry = selectedCityNo != -1 && entries && selectedCityNo < entries->childCount()
                                ? entries->child(selectedCityNo)
                                : nullptr;
        // Set again every frame, so the selected province's row remains the UI's selection even if
        // another control took it; with no selected province it is cleared.
        eventSystem_->setSelectedGameObject(entry);
    }
}

void ViewMap::cityClicked(int cityNo) {
    // A second tap on the selected province deselects it. Its colour has to be put back here,
    // because update() stops touching it once selectedCityNo is -1.
    if (cityNo == selectedCityNo) {
        if (SpriteRenderer* r = spriteOf(shape(cityNo))) r->color = firstColor;
        selectedCityNo = -1;
        setPanelTakesTaps(infoPanel, false);  // a closing panel's button closes nothing
        if (auto* a = infoPanel ? infoPanel->getComponent<Animator>() : nullptr) a->play("infoCloseAnimation");
        if (eventSystem_) eventSystem_->setSelectedGameObject(nullptr);
        return;
    }

    // The previous province gets its colour back before firstColor is overwritten below with the
    // new one's; the other order would lose it.
    if (selectedCityNo != -1)
        if (SpriteRenderer* r = spriteOf(shape(selectedCityNo))) r->color = firstColor;
    selectedCityNo = cityNo;
    startTime = scene().time().time();
    GameObject* s = shape(cityNo);
    // Taken from what is on screen, so under a region or mistake colouring the province returns to
    // that colour and not to the plain one.
    if (SpriteRenderer* r = spriteOf(s)) firstColor = r->color;
    if (auto* city = s ? s->getComponent<cityScript>() : nullptr)
        if (infoText) widget::setRichText(infoText, infoTextOf(*city) + historyLine(cityNo));
    if (infoPanel) {
        infoPanel->setActive(true);
        setPanelTakesTaps(infoPanel, true);
        if (auto* a = infoPanel->getComponent<Animator>()) a->play("infoOpenAnimation");
    }
}

std::string ViewMap::infoTextOf(const cityScript& city) {
    char plate[16];
    // City numbers start at 0 and plates at 1, with two digits at least: city 0 shows "01" and
    // city 80 shows "81".
    std::snprintf(plate, sizeof plate, "%02d", city.cityNo + 1);
    return "<align=center><size=+5><color=#FF8C00><u><b>" + city.cityName +
           "</b></u></color></size></align>\n<color=#FF8C00><b>Bölge:</b></color> " + city.region +
           "\n<color=#FF8C00><b>Plaka:</b></color> " + plate + "\n<color=#FF8C00><b>Telefon Kodu:</b></color> " +
           city.phoneCode + "\n<color=#FF8C00><b>Nüfus:</b></color> " + city.population +
           "\n<color=#FF8C00><b>Alan:</b></color> " + city.area +
           "\n<color=#FF8C00><b>Neyiyle Meşhur:</b></color> " + city.famousWith;
}

std::string ViewMap::historyLine(int cityNo) const {
    const Prefs* prefs = scene().service<Prefs>();
    if (!prefs) return "";
    // Loaded anew for each selection. The number found is not read directly but is what remains: 7
    // asked with 2 missed reads as 5 found and 2 missed.
    const ProvinceTally t = MissHistory::load(*prefs).total(cityNo);
    if (t.asked == 0) return "";
    return "\n<color=#FF8C00><b>Geçmiş:</b></color> Bu ili " + std::to_string(t.asked - t.missed) +
           " kez buldun, " + std::to_string(t.missed) + " kez kaçırdın";
}

void ViewMap::cityListButtonPressed() {
    if (!cityListPanel) return;
    bool wasActive = cityListPanel->activeSelf();
    setCaption(listButton, wasActive ? "Listeyi Aç" : "Listeyi Kapat");
    // Activated on closing too, since both directions are carried out by flipping the animator's
    // bool "open".
    cityListPanel->setActive(true);
    if (auto* a = cityListPanel->getComponent<Animator>()) a->setBool("open", !a->getBool("open"));
}

Color ViewMap::regionColor(const std::string& region) const {
    // The match is exact, so these literals must equal the region text held by the provinces,
    // Turkish letters included.
    if (region == "İç Anadolu Bölgesi") return colorIcAnadolu;
    if (region == "Karadeniz Bölgesi") return colorKaradeniz;
    if (region == "Marmara Bölgesi") return colorMarmara;
    if (region == "Ege Bölgesi") return colorEge;
    if (region == "Akdeniz Bölgesi") return colorAkdeniz;
    if (region == "Doğu Anadolu Bölgesi") return colorDoguAnadolu;
    if (region == "Güneydoğu Anadolu Bölgesi") return colorGuneydoguAnadolu;
    return colors::white;
}

// Leaves the provinces' colours as they are: the caller repaints, either plain or with the other
// colouring. Of the label groups only the provinces' names stay active.
void ViewMap::regionsOff() {
    isRegionsOn = false;
    setCaption(regionButton, "Bölgeleri Göster");
    setActive(regionLegend, false);
    deactivateAllChildTexts();
    setActive(cityTexts, true);
}

void ViewMap::paintPlain() {
    const GameManager& gm = *GameManager::instance;
    paintEvery([&gm](int) { return gm.firstColor; });
    // paintEvery() updates firstColor only if a province is selected; this sets it in either case.
    firstColor = gm.firstColor;
}

void ViewMap::mistakesOff() {
    isMistakesOn = false;
    setActive(mistakeLegend, false);
    setFill(mistakesButton, mistakesOffColor);
}

void ViewMap::paintEvery(const std::function<Color(int cityNo)>& colorOf) {
    GameObject* map = GameManager::instance->map;
    const int count = map ? map->childCount() : 0;
    for (int i = 0; i < count; ++i) {
        const Color c = colorOf(i);
        // The selected province is being faded by update(), which will overwrite the colour set
        // here. Storing it in firstColor makes the fade start from the new colour and deselecting
        // return to it.
        if (i == selectedCityNo) firstColor = c;
        if (SpriteRenderer* r = spriteOf(map->child(i))) r->color = c;
    }
}

void ViewMap::regionButtonPressed() {
    GameManager& gm = *GameManager::instance;
    if (isRegionsOn) {
        regionsOff();
        paintPlain();
        return;
    }
    // No plain repaint is needed in between, as paintEvery() below gives each province a new
    // colour.
    if (isMistakesOn) mistakesOff();
    isRegionsOn = true;
    setCaption(regionButton, "Bölgeleri Gizle");
    GameObject* map = gm.map;
    paintEvery([this, map](int i) {
        // A shape without a cityScript passes an empty region, which regionColor() turns into
        // white.
        auto* city = map->child(i)->getComponent<cityScript>();
        return regionColor(city ? city->region : std::string());
    });
    // The regions' names join the provinces', which stay: names and regions can both be on.
    deactivateAllChildTexts();
    setActive(cityTexts, true);
    setActive(regionTexts, true);
    setActive(regionLegend, true);
}

Color ViewMap::mistakeColor(int asked, int missed) const {
    // Returning here also keeps a zero out of the division below.
    if (asked <= 0) return neverAskedColor;
    const long long steps = static_cast<long long>(mistakeColors.size());
    // Equal steps of the share of misses, the last one closed: every miss falls in the darkest.
    const long long step = std::min(steps - 1, static_cast<long long>(std::clamp(missed, 0, asked)) * steps / asked);
    return mistakeColors[static_cast<std::size_t>(step)];
}

void ViewMap::mistakesButtonPressed() {
    if (isMistakesOn) {
        mistakesOff();
        paintPlain();
        return;
    }
    if (isRegionsOn) regionsOff();
    isMistakesOn = true;
    setFill(mistakesButton, mistakesOnColor);
    const Prefs* prefs = scene().service<Prefs>();
    // Loaded once for the whole map and not per province. The callback may hold it by reference
    // because paintEvery() finishes before it goes out of scope.
    const MissHistory history = prefs ? MissHistory::load(*prefs) : MissHistory();
    paintEvery([this, &history](int i) {
        const ProvinceTally t = history.total(i);
        return mistakeColor(t.asked, t.missed);
    });
    setActive(mistakeLegend, true);
}

GameObject* ViewMap::shownLegend() const {
    for (GameObject* legend : {regionLegend, mistakeLegend})
        if (legend && legend->activeInHierarchy()) return legend;
    return nullptr;
}

void ViewMap::openOnProvince(int cityNo) {
    GameManager* gm = GameManager::instance;
    if (!gm || cityNo < 0 || cityNo >= catalogue::kProvinceCount) return;
    gm->startGame(0, 0);
    // Starting the mode may leave another script running; the steps below are only for the case
    // where this explorer is the one that started.
    if (gm->script != this) return;
    // Both calls are toggles, so each is guarded: a second press would remove the colouring, and a
    // second click would deselect the province. Painting first lets the click pick up the mistake
    // colour as the one to return to.
    if (!isMistakesOn) mistakesButtonPressed();
    if (selectedCityNo != cityNo) cityClicked(cityNo);
}

void ViewMap::showNamesButtonPressed() {
    if (!textFolder) return;
    // Only the parent folder is switched, so which groups inside it are active stays as the region
    // colouring left it. The caption is read from the state after the switch.
    textFolder->setActive(!textFolder->activeSelf());
    setCaption(namesButton, textFolder->activeSelf() ? "İsimleri Gizle" : "İsimleri Göster");
}

void ViewMap::deactivateAllChildTexts() {
    if (!textFolder) return;
    for (GameObject* c : textFolder->children()) c->setActive(false);
}

void ViewMap::returnMenuButtonPressed() {
    GameManager& gm = *GameManager::instance;
    if (gm.backgroundScript) setActive(gm.backgroundScript->outline, true);
    setActive(infoPanel, false);

    if (cityListPanel) {
        // cityListButtonPressed() flips "open" instead of setting it, so a value left true from
        // this visit would make the next press close the list.
        if (auto* a = cityListPanel->getComponent<Animator>()) a->rebind();
        cityListPanel->setActive(false);
    }

    if (GameObject* map = gm.map) {
        for (GameObject* s : map->children()) {
            // The selected province may be part way to grey and others may carry a colouring, so
            // every shape is set to the plain colour; none is left tinted for whichever mode uses
            // the map next.
            if (SpriteRenderer* r = spriteOf(s)) r->color = gm.firstColor;
            if (auto* city = s->getComponent<cityScript>()) city->isCityClickable = true;
        }
    }

    if (PanZoom* pz = panZoom()) {
        pz->panAndZoomOn = false;
        pz->setCameraToStartState();
    }

    setActive(gm.map, false);
    setActive(textFolder, false);

    setCaption(listButton, "Listeyi Aç");
    setCaption(namesButton, "İsimleri Göster");

    // Called whether or not a colouring is on: they also reset the captions, legends and label
    // groups, and need no repaint since the shapes are already plain.
    regionsOff();
    mistakesOff();

    setActive(panelViewMap, false);
    setActive(UIManager::instance->panelMenu, true);
    // Comes last, after the menu is back; startGame() clears the selection that is still stored
    // here.
    gameObject().setActive(false);
}

void ScrollCityButton::ButtonPressed() {
    // The row's place among its siblings serves as the city number, so the rows must stand in the
    // same order as the map's children, with nothing else between them.
    if (viewMap) viewMap->cityClicked(gameObject().siblingIndex());
}

}  // namespace ilavi
