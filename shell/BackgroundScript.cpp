/*
 * Shows the background picture whose number is stored under "Background" and sizes it from the
 * camera's view. start() and the settings' choice both end in BackgroundScript::setBackground(),
 * which works from backgroundNo, so the number has to be set before the call. The two small
 * behaviours at the end reset or play an object's animation as it is hidden or shown.
 */
#include "shell/BackgroundScript.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Prefs.h"
#include "shell/GameManager.h"

namespace ilavi {

namespace {
// The view's width and height in world units, in the order of operations the fit relies on.
void viewSize(const Scene& s, float& W, float& H) {
    float size = s.mainCamera()->orthographicSize;
    H = size + size;
    // With an orthographic size of 5 on a 1600 by 1000 screen, H is 10 and W is 10 / 1000 * 1600 =
    // 16.
    W = H / static_cast<float>(s.screenHeight()) * static_cast<float>(s.screenWidth());
}
}  // namespace

void BackgroundScript::start() {
    Prefs* prefs = scene().service<Prefs>();
    // 0 stands for no stored choice, and setBackground() then leaves the picture already on the
    // renderer.
    backgroundNo = prefs ? prefs->getInt("Background") : 0;
    setBackground();
}

void BackgroundScript::setBackground() {
    if (backgroundNo < 1 || backgroundNo > 3) return;
    Sprite* pictures[] = {&background1, &background2, &background3};
    const Color* tints[] = {&outlineTint1, &outlineTint2, &outlineTint3};
    Sprite& picture = *pictures[backgroundNo - 1];
    // picture is a reference to the member, so a picture made here is kept and the next choice of
    // it makes nothing.
    if (!picture.picture && !picture.mesh && makeBackground) picture = makeBackground(backgroundNo);
    if (auto* r = gameObject().getComponent<SpriteRenderer>()) r->sprite = picture;
    if (SpriteRenderer* o = outline ? outline->getComponent<SpriteRenderer>() : nullptr) o->color = *tints[backgroundNo - 1];
}

void BackgroundScript::scaleBackground() {
    auto* r = gameObject().getComponent<SpriteRenderer>();
    if (!r) return;
    Rect b = r->sprite.bounds();
    float w = b.w, h = b.h, W, H;
    viewSize(scene(), W, H);
    // Each axis gets its own factor: a 4 by 2 picture in a 16 by 10 view gives 4 and 5, which
    // fills the view when KeepAspectRatio is off.
    float sx = W / w, sy = H / h;
    float x = sx, y = sy;
    if (KeepAspectRatio) {
        float rw = w / h, rh = h / w;
        if (sx > sy) {
            x = sx;
            y = sx * rh;
        } else {
            x = sy * rw;
            y = sy;
        }
    }
    transform().setLocalScale({x, y, 1});
    scaleOutline();
}

void BackgroundScript::scaleOutline() {
    if (!outline) return;
    auto* r = outline->getComponent<SpriteRenderer>();
    if (!r) return;
    Rect b = r->sprite.bounds();
    float w = b.w, h = b.h, W, H;
    viewSize(scene(), W, H);
    float sx = W / w, sy = H / h;
    float s = sx > sy ? sx : sy * (w / h);
    outline->transform().setLocalScale({s, s, 1});
}

void changeBackground::setBackground() {
    BackgroundScript* bg = GameManager::instance->backgroundScript;
    bg->backgroundNo = spriteNo;
    bg->setBackground();
    // Stored after it is applied, so the choice shows even when there is no preferences service.
    if (Prefs* prefs = scene().service<Prefs>()) prefs->setInt("Background", spriteNo);
}

void disableActive::disbleActive() {
    if (auto* a = gameObject().getComponent<Animator>()) a->rebind();
    gameObject().setActive(false);
}

void startAnimOnEnabled::onEnable() {
    if (auto* a = gameObject().getComponent<Animator>()) a->play("buttonAnimation");
}

}  // namespace ilavi
