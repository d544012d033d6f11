// The map explorer: no quiz, the player taps provinces (or picks them from the list) to read
// their facts, colours the map by the seven regions or by the player's own misses (one colouring
// at a time) and shows or hides the name labels.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "shell/ModeBehaviour.h"

namespace ilavi {

class GameObject;
class EventSystem;
class PanZoom;
class cityScript;

class ViewMap : public ModeBehaviour {
public:
    int selectedCityNo = -1;
    float startTime = 0;
    GameObject* panelViewMap = nullptr;
    GameObject* infoPanel = nullptr;  // states "infoOpenAnimation" and "infoCloseAnimation"
    GameObject* infoText = nullptr;
    // Its animator has the bool "open"; the entries are the children of child 0 of child 0 of
    // its child 0 (the scroll view, its content, the rows' parent).
    GameObject* cityListPanel = nullptr;
    GameObject* textFolder = nullptr;  // the label groups on the map
    GameObject* cityTexts = nullptr;
    GameObject* regionTexts = nullptr;
    GameObject* regionLegend = nullptr;  // shown while the regions are
    GameObject* mistakeLegend = nullptr;  // shown while the mistakes are
    GameObject* listButton = nullptr;  // captions in child 0
    GameObject* regionButton = nullptr;
    GameObject* namesButton = nullptr;
    GameObject* mistakesButton = nullptr;  // its image shows whether the mistakes are on
    GameObject* backButton = nullptr;
    Color colorIcAnadolu;
    Color colorKaradeniz;
    Color colorMarmara;
    Color colorEge;
    Color colorAkdeniz;
    Color colorDoguAnadolu;
    Color colorGuneydoguAnadolu;
    // The mistakes' scale, a province's share of misses in as many steps, the fewest first,
    // and the fill of a province never asked.
    std::array<Color, 5> mistakeColors{};
    Color neverAskedColor;
    // The mistakes button's fill while they show and while they do not.
    Color mistakesOnColor, mistakesOffColor;
    // What the selected province returns to when let go.
    Color firstColor;
    bool isRegionsOn = false;
    bool isMistakesOn = false;

    void awake() override;
    void update() override;

    void startGame() override;
    void cityClicked(int cityNo) override;
    void cityListButtonPressed();
    void regionButtonPressed();
    void showNamesButtonPressed();
    // Colours every province by how often the player missed it, or takes that colouring away.
    void mistakesButtonPressed();
    // The way in from the statistics: the explorer started with the mistakes shown and the
    // province chosen, its facts and history open.
    void openOnProvince(int cityNo);
    void returnMenuButtonPressed();
    void deactivateAllChildTexts();

    // The info panel's rich text for one province.
    static std::string infoTextOf(const cityScript& city);
    // The info panel's last line, what the player did with the province in every quiz (by name
    // and by plate code together); empty for a province never asked.
    std::string historyLine(int cityNo) const;
    // The fill of a region text; white for a text that names none of the seven regions.
    Color regionColor(const std::string& region) const;
    // The fill of a province asked `asked` times and missed `missed` of them.
    Color mistakeColor(int asked, int missed) const;
    // The legend shown now (of the regions or of the mistakes); null for none.
    GameObject* shownLegend() const;

private:
    GameObject* shape(int cityNo) const;
    GameObject* listEntries() const;
    PanZoom* panZoom() const;
    bool pointerOnControls(Vec2 screen) const;
    void regionsOff();
    void mistakesOff();
    // Gives every province the colour colorOf(cityNo), the selected one's included as the
    // colour it returns to.
    void paintEvery(const std::function<Color(int cityNo)>& colorOf);
    // Every province back in its plain colour, the colouring off.
    void paintPlain();

    EventSystem* eventSystem_ = nullptr;  // holds the UI's current selection
};

// A row of the province list: picks its province, as a tap on the map would.
class ScrollCityButton : public Behaviour {
public:
    ViewMap* viewMap = nullptr;

    void ButtonPressed();
};

}  // namespace ilavi
