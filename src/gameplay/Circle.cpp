#include "gameplay/Circle.h"

#include "gameplay/Knife.h"

namespace sw {

void Circle::fields(Fields<Circle>& f) {
    f.add("totalKnife", &Circle::totalKnife)
        .add("RandomRotation", &Circle::RandomRotation)
        .add("RandomLevels", &Circle::RandomLevels)
        .add("hitParticle", &Circle::hitParticle)
        .add("splashParticle", &Circle::splashParticle)
        .add("isBoss", &Circle::isBoss)
        .add("circleStyle01", &Circle::circleStyle01)
        .add("circleStyle02", &Circle::circleStyle02)
        .add("circleStyle03", &Circle::circleStyle03)
        .add("circleStyle04", &Circle::circleStyle04)
        .add("circleStyleBreak01", &Circle::circleStyleBreak01)
        .add("circleStyleBreak02", &Circle::circleStyleBreak02)
        .add("circleStyleBreak03", &Circle::circleStyleBreak03)
        .add("circleStyleBreak04", &Circle::circleStyleBreak04)
        .add("hitedKnife", &Circle::hitedKnife)
        .add("woodHitSfx", &Circle::woodHitSfx)
        .add("LasthitSfx", &Circle::LasthitSfx);
}

SW_REGISTER_COMPONENT(Circle);

}  // namespace sw
