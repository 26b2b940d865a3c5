// The turning wooden target of a stage: rim layout, rotation cycle, stuck knives, break-up.
#pragma once
#include <vector>

#include "gameplay/LevelVariation.h"
#include "gameplay/RotationVariation.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"
#include "platform/scene/Tween.h"

namespace sw {

class Knife;

class Circle : public Component {
public:
    int totalKnife = 5;
    std::vector<RotationVariation> RandomRotation;
    std::vector<LevelVariation> RandomLevels;
    // Effect templates (scene-object templates carrying a particle system).
    TemplateRef<> hitParticle;
    TemplateRef<> splashParticle;
    bool isBoss = false;
    // Looks of a normal target by stage band (Stage modulo 20: 0-4, 5-9, 10-14, 15-19).
    SpriteRef circleStyle01, circleStyle02, circleStyle03, circleStyle04;
    TemplateRef<> circleStyleBreak01, circleStyleBreak02, circleStyleBreak03, circleStyleBreak04;
    // Thrown knives stuck in this target, in order; pre-stuck knives are not listed.
    std::vector<Ref<Knife>> hitedKnife;
    ClipRef woodHitSfx;
    ClipRef LasthitSfx;

    int currentRoationIndex = 0;
    int currentLevelndex = 0;
    TweenHandle desRotate;

    static void fields(Fields<Circle>& f);
};

}  // namespace sw
