// The turning wooden target of a stage: rim layout, rotation cycle, stuck knives, break-up.
#pragma once
#include <string>
#include <vector>

#include "levels/CircleData.h"
#include "levels/LevelVariation.h"
#include "levels/RotationVariation.h"
#include "platform/core/Signal.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"
#include "platform/scene/Tween.h"

namespace sw {

class Knife;
class SceneObject;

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

    // What the controller hands a target it places: the apple and the default knife of the rim,
    // where the hit effects play, and the effect of the last knife. A target placed otherwise
    // (showcases, tests) puts nothing on its rim and plays its effects at its own position.
    struct Supply {
        TemplateRef<> apple;
        TemplateRef<Knife> knife;
        ObjRef centre;
        TemplateRef<> lastKnifeEffect;
    };
    Supply supply;

    // A target has broken up and its pieces have flown (0.7 s after the last knife).
    Signal<> brokenUp;

    static void fields(Fields<Circle>& f);

    // Takes the stage description (challenge mode), right after cloning and before the start.
    void Spawn(const CircleData& data);
    // The band rule: Stage modulo 20 in 0-4, 5-9, 10-14, 15-19 picks style 1 to 4.
    SpriteRef CreateStyleCircle(int stage) const;
    const TemplateRef<>& CreateStyleCircleBreak(int stage) const;
    // Starts the next rotation step; also the completion of every step.
    void ApplyRotation();
    // Stops the running step (and plays the hit effect at the knife); resume goes on from there.
    void PauseRotation(Knife* k);
    void ResumeRotation();
    void SpawnApple();
    void SpawnKnife();
    // Places obj on the rim of circle at `angle` degrees (clockwise on screen from the right),
    // `spaceBetweenCircleAndObject` outside the collider's radius, turned by objAngelOffset - angle.
    static void setPosInCircle(SceneObject* circle, SceneObject* obj, float angle, float spaceBetweenCircleAndObject,
                               float objAngelOffset);
    void CircleParticle(Knife* k);
    static void playParticle(Vec3 pos, const TemplateRef<>& _particle);
    // A knife has stuck in this target.
    void OnThud(Knife* k);
    // The break-up after the last knife; 0.7 s later `brokenUp` (the controller's NextLevel).
    Routine RelaseAllKnife();
    void destroyMeAndAllKnives();

protected:
    void onStart() override;

private:
    const LevelVariation* level() const;

    TweenHandle bump_;
    float restY_ = 0;
    bool bumped_ = false;
};

// `--validate-assets` for Circles/: every document is a template with a Circle at its root, and
// its rotation steps are sound.
bool checkCircleTemplate(const std::string& path, std::vector<std::string>& errors);

}  // namespace sw
