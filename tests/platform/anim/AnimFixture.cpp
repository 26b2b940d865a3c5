/*
 * Gives each animation test a freshly reset engine and a scratch asset folder, and removes both
 * afterwards. The asset, controller and skeleton caches are cleared on both sides, because tests
 * write different documents under the same paths and could otherwise be handed an earlier one.
 */
#include "AnimFixture.h"

#include <fstream>
#include <unistd.h>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"

namespace animtest {

using FakeSprite = animtest::FakeSprite;
[[maybe_unused]] const bool kFakeSpriteDeclared = SW_REGISTER_COMPONENT(FakeSprite);
using FieldSprite = animtest::FieldSprite;
[[maybe_unused]] const bool kFieldSpriteDeclared = SW_REGISTER_COMPONENT(FieldSprite);

namespace fs = std::filesystem;

void AnimTest::SetUp() {
    sw::log::setQuiet(true);
    sw::engine::reset();
    // The process id keeps test programs that run side by side out of each other's folder.
    dir_ = fs::temp_directory_path() / ("sw_anim_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    sw::assets::setRoot(dir_);
    sw::assets::clearCache();
    sw::anim::clearControllerCache();
    sw::anim::clearSkeletonCache();
}

void AnimTest::TearDown() {
    sw::engine::reset();
    sw::assets::setRoot(SPINWOOD_ASSET_DIR);
    sw::assets::clearCache();
    sw::anim::clearControllerCache();
    sw::anim::clearSkeletonCache();
    fs::remove_all(dir_);
}

void AnimTest::put(const std::string& path, const std::string& json) {
    fs::path file = dir_ / (path + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << json;
}

}  // namespace animtest
