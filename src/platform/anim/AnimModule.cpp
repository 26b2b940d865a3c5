// Registers the animation components and the asset checks of animation controllers
// ("Animators/") and skeletal animations ("Skeletal/").
#include <vector>

#include "platform/anim/AnimModule.h"
#include "platform/anim/AnimTrack.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorCommand.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Assets.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/ui/Actions.h"
#include "platform/ui/UiModule.h"

namespace sw::anim {
namespace {

// Goes through the whole list instead of stopping at the first miss, so one run reports every
// absent sprite; a path listed twice is reported twice.
bool spritesExist(const std::string& file, const std::vector<std::string>& sprites, std::vector<std::string>& errors) {
    bool ok = true;
    for (const std::string& s : sprites)
        if (!assets::exists(s)) {
            errors.push_back(file + ": sprite \"" + s + "\" does not exist");
            ok = false;
        }
    return ok;
}

// Parses the document at `path` with `parse` and checks that every sprite `sprites` lists exists.
template <class T>
bool checkAsset(const std::string& path, std::vector<std::string>& errors,
                bool (*parse)(const nlohmann::json&, T&, std::string&), void (*sprites)(const T&, std::vector<std::string>&)) {
    const nlohmann::json* doc = assets::json(path);
    // Adds nothing to errors for a document that cannot be had; the caller learns of it from the
    // result alone.
    if (!doc) return false;
    // Parsed into a local that is dropped after the check, so checking leaves nothing behind in an
    // AssetCache.
    T data;
    std::string err;
    if (!parse(*doc, data, err)) {
        errors.push_back(path + ".json: " + err);
        return false;
    }
    std::vector<std::string> list;
    sprites(data, list);
    return spritesExist(path + ".json", list, errors);
}

// spritesOf appends, so out gathers the sprites of all states in all layers.
void controllerSprites(const ControllerData& c, std::vector<std::string>& out) {
    for (const Layer& l : c.layers)
        for (const State& s : l.states) spritesOf(s.tracks, out);
}

void skeletonSprites(const SkeletonData& s, std::vector<std::string>& out) {
    // A part may have no sprite in its set-up; the empty path is left out so that spritesExist
    // does not look it up as an asset.
    for (const PartSetup& p : s.parts)
        if (!p.sprite.empty()) out.push_back(p.sprite);
    spritesOf(s.tracks, out);
}

}  // namespace

void registerAll() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a call made from within the registration returns at once as well.
    // The flag is a plain bool without a lock, so first calls must not overlap on two threads.
    done = true;
    ui::registerAll();

    SW_REGISTER_COMPONENT(Animator);
    SW_REGISTER_COMPONENT(AnimatorCommand);
    SW_REGISTER_COMPONENT(SkeletonAnimation);
    // What buttons may call.
    SW_UI_ACTION(AnimatorCommand, Run);
    SW_UI_ACTION(SkeletonAnimation, restart);
    // The lambda fixes the data type and passes the matching parser and sprite lister; the three
    // must belong together.
    assetcheck::add("Animators/", [](const std::string& path, std::vector<std::string>& errors) {
        return checkAsset<ControllerData>(path, errors, parseController, controllerSprites);
    });
    assetcheck::add("Skeletal/", [](const std::string& path, std::vector<std::string>& errors) {
        return checkAsset<SkeletonData>(path, errors, parseSkeleton, skeletonSprites);
    });
}

}  // namespace sw::anim
