// Sound effects and vibration obey the player's switches; the click of the video buttons has its own.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"
#include "profile/CUtils.h"
#include "profile/GameManager.h"
#include "services/Sound.h"
#include "services/SoundManager.h"

using namespace sw;

namespace {

using Kind = sw::audio::SoundEvent::Kind;
const sw::ClipRef kClick{"Sounds/button_click"};
const sw::ClipRef kTick{"Sounds/countdown_tick"};
const sw::ClipRef kThud{"Sounds/wood_hit_1"};

// Each test gets a reset engine, a new preference store and the null audio device, whose event
// list serves as the record of what was played.
struct SoundTest : ::testing::Test {
    sw::audio::NullAudioDevice* rec = nullptr;
    void SetUp() override {
        sw::log::setQuiet(true);
        sw::engine::reset();
        // Preferences a test writes go to a new memory store, so they reach neither the next test
        // nor a file on disk.
        sw::setPrefs(sw::makeMemoryPrefs());
        sw::audio::setDevice(nullptr);
        // Taken after the setDevice call above, so that the pointer belongs to the device this
        // test plays through.
        rec = sw::audio::nullDevice();
    }
    void TearDown() override {
        sw::engine::reset();
        // Drops the backend a test may have installed, so its vibrate callback is not called by
        // later tests.
        sw::device::setBackend({});
    }
    int count(Kind kind, const std::string& clip) const {
        int n = 0;
        // Adds a bool, so an event counts as 1 only when both its kind and its clip path match.
        for (auto& e : rec->events()) n += e.kind == kind && e.clip == clip;
        return n;
    }
    // Adding the component comes before filling its fields, so whatever runs inside addComponent
    // sees them at their defaults. The tests call the sound methods only after this returns.
    SoundManager* makeManager() {
        sw::SceneObject* o = sw::world().create("SoundManager");
        sw::AudioSource* src = o->addComponent<sw::AudioSource>();
        src->loop = true;
        SoundManager* m = o->addComponent<SoundManager>();
        m->efxSource = src;
        m->btnSfx = kClick;
        m->timeSfx = kTick;
        return m;
    }
};

TEST_F(SoundTest, WithSoundOnEffectsPlayAndOverlap) {
    SoundManager* m = makeManager();
    m->PlaySingle(kThud, 1.0f);
    m->PlaySingle(kThud, 1.0f);
    m->PlaybtnSfx();
    EXPECT_EQ(count(Kind::Start, kThud.path), 2) << "two in one frame both play";
    EXPECT_EQ(count(Kind::Start, kClick.path), 1);
    m->PlaySingle({}, 1.0f);  // a missing clip is skipped
    m->PlayTimerSound();
    EXPECT_EQ(count(Kind::Start, kTick.path), 1);
    EXPECT_TRUE(m->efxSource->isPlaying());
}

TEST_F(SoundTest, WithSoundOffNothingStartsButAnEarlierTickStillStops) {
    SoundManager* m = makeManager();
    // Has to come before setSound(false): this call gives the single Start counted below, and the
    // second PlayTimerSound adds none.
    m->PlayTimerSound();
    GameManager::setSound(false);
    m->PlaySingle(kThud, 1.0f);
    m->PlaybtnSfx();
    m->PlayTimerSound();
    EXPECT_EQ(count(Kind::Start, kThud.path), 0);
    EXPECT_EQ(count(Kind::Start, kClick.path), 0);
    EXPECT_EQ(count(Kind::Start, kTick.path), 1) << "only the tick started before the switch";
    EXPECT_TRUE(m->efxSource->isPlaying()) << "switching off does not stop the tick";
    m->StopTimerSound();
    EXPECT_FALSE(m->efxSource->isPlaying());
    EXPECT_FALSE(m->efxSource->clip);
    // The recorded Stop still names the tick, although the source has let go of its clip by now.
    EXPECT_EQ(count(Kind::Stop, kTick.path), 1);
}

TEST_F(SoundTest, VibrationObeysItsSwitch) {
    static int buzzes = 0;
    // A static keeps its value when the test is repeated in one process, so it is zeroed here.
    // Being static also lets the lambda use it without a capture.
    buzzes = 0;
    sw::device::Backend backend;
    backend.vibrate = [] { ++buzzes; };
    sw::device::setBackend(backend);
    SoundManager* m = makeManager();
    m->playVibrate();
    GameManager::setVibration(false);
    m->playVibrate();
    EXPECT_EQ(buzzes, 1);
}

TEST_F(SoundTest, ALaterManagerRemovesItselfAndTheFirstStays) {
    SoundManager* first = makeManager();
    EXPECT_EQ(SoundManager::instance.get(), first);
    EXPECT_TRUE(first->gameObject()->persistent());
    sw::SceneObject* later = sw::world().create("Later");
    // After the frame the raw pointer can no longer be used to ask about the object, whereas this
    // handle turns false once the object is gone.
    sw::ObjRef laterRef(later);
    later->addComponent<SoundManager>();
    EXPECT_FALSE(later->activeSelf());
    // Removal takes two steps: the object is already inactive when addComponent returns, and is
    // gone after a frame has run.
    sw::engine::frame(1.0f / 80);
    EXPECT_FALSE(laterRef);
    EXPECT_EQ(SoundManager::instance.get(), first);
}

TEST_F(SoundTest, VideoButtonClickHasItsOwnSettingAndIgnoresTheSoundSwitch) {
    sw::SceneObject* o = sw::world().create("Sound");
    auto* a = o->addComponent<sw::AudioSource>();
    auto* b = o->addComponent<sw::AudioSource>();
    Sound* s = o->addComponent<Sound>();
    s->audioSource = a;
    s->loopAudioSource = b;
    s->buttonClips = {kClick};
    EXPECT_EQ(Sound::instance.get(), s);
    EXPECT_TRUE(s->IsEnabled());
    GameManager::setSound(false);
    sw::engine::frame(1.0f / 80);  // first frame: UpdateSetting
    EXPECT_FALSE(a->mute);
    s->PlayButton(Sound::Button::Default);
    EXPECT_EQ(count(Kind::Start, kClick.path), 1);
    s->PlayButton(Sound::Button(3));  // no such clip: nothing

    // IsMuted reflects the new setting at once, while the mute flags of both sources are checked
    // only after UpdateSetting has carried it over.
    CUtils::SetBool("sound_enabled", false);
    EXPECT_TRUE(s->IsMuted());
    s->UpdateSetting();
    EXPECT_TRUE(a->mute);
    EXPECT_TRUE(b->mute);
    CUtils::SetBool("sound_enabled", true);
    s->UpdateSetting();
    EXPECT_FALSE(a->mute);
}

}  // namespace
