/*
 * Keeps one icon per knife and recolours the icons as knives are spent. setUpCounter rebuilds the
 * list, and setHitedKnife only tints what that list holds, so it does nothing before a set-up. A
 * static reference, claimed in onCreate and released in onDestroy, leads to the live counter.
 */
#include "gameplay/KnifeCounter.h"

#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace sw {

Ref<KnifeCounter> KnifeCounter::intance;

void KnifeCounter::fields(Fields<KnifeCounter>& f) {
    f.add("knifeIcon", &KnifeCounter::knifeIcon)
        .add("activeColor", &KnifeCounter::activeColor)
        .add("deactiveColor", &KnifeCounter::deactiveColor);
}

void KnifeCounter::onCreate() {
    if (KnifeCounter* other = intance.get(); other && other != this && other->isLive()) {
        world().destroy(gameObject());
        return;
    }
    intance = this;
    iconList.clear();
}

void KnifeCounter::onDestroy() {
    // A rejected duplicate is not the holder, so its removal leaves the reference alone.
    if (intance.get() == this) intance = nullptr;
}

namespace {
void tint(SceneObject* icon, Color c) {
    if (auto* img = icon->getComponent<ui::Image>()) img->color = c;
}
}  // namespace

void KnifeCounter::setUpCounter(int totalKnife) {
    for (const ObjRef& icon : iconList)
        if (SceneObject* o = icon.get()) {
            // Detached first so that the layout counts only the new icons this frame.
            o->setParent(nullptr, false);
            world().destroy(o);
        }
    iconList.clear();
    for (int i = 0; i < totalKnife; ++i) {
        SceneObject* icon = knifeIcon.instantiate(gameObject());
        if (!icon) return;
        tint(icon, activeColor);
        iconList.push_back(icon);
    }
}

void KnifeCounter::setHitedKnife(int val) {
    // With val 2 and five icons, indices 0 and 1 get deactiveColor and the rest activeColor, so a
    // smaller val restores icons.
    for (int i = 0; i < int(iconList.size()); ++i)
        if (SceneObject* o = iconList[size_t(i)].get()) tint(o, i < val ? deactiveColor : activeColor);
}

}  // namespace sw
