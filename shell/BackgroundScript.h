// The background picture the player chose (green, blue or grey sea), fitted to the camera's
// view together with the country outline shown on the menu.
#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

namespace ilavi {

class GameObject;

class BackgroundScript : public Behaviour {
public:
    bool KeepAspectRatio = false;
    int backgroundNo = 0;
    GameObject* outline = nullptr;
    Sprite background1;
    Sprite background2;
    Sprite background3;
    // Makes picture 1, 2 or 3 when one that is still empty is about to be shown.
    std::function<Sprite(int)> makeBackground;
    // The outline's colour over each picture: a light tint of its sea, so the menu's country
    // reads as land of the same hue.
    Color outlineTint1;
    Color outlineTint2;
    Color outlineTint3;

    void start() override;
    // Shows the picture of backgroundNo (1, 2 or 3) and tints the outline to match; any other
    // number leaves both alone.
    void setBackground();
    void scaleBackground();
    void scaleOutline();
};

// The settings' handler for one background choice: applies and stores its own number.
class changeBackground : public Behaviour {
public:
    int spriteNo = 1;
    void setBackground();
};

// Resets its object's animation and hides the object (the end of a closing animation).
class disableActive : public Behaviour {
public:
    void disbleActive();
};

// Plays the object's "buttonAnimation" each time the object becomes active.
class startAnimOnEnabled : public Behaviour {
public:
    void onEnable() override;
};

}  // namespace ilavi
