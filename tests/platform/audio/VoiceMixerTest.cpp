// The voices an output mixes: where each sample of a mix comes from, voices ending, looping,
// re-levelled, stopped, the limit of voices at once, and clips kept with their alike channels
// folded into one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/VoiceMixer.h"

using sw::audio::foldAlikeChannels;
using sw::audio::VoiceMixer;

namespace {

std::vector<int16_t> mixed(VoiceMixer& m, size_t count) {
    std::vector<int16_t> out(count, int16_t(-1));
    m.mix(out.data(), out.size());
    return out;
}

struct Case {
    const char* what;
    std::vector<int16_t> clip;
    float volume;
    bool loop;
    size_t count;
    std::vector<int16_t> want;
    bool playingAfter;
};

TEST(VoiceMixer, EachVoiceIsMixedAtItsVolumeAndEndsOrLoops) {
    const std::vector<Case> cases = {
        {"once, then silence", {1000, 2000, 3000, 4000}, 1.0f, false, 6, {1000, 2000, 3000, 4000, 0, 0}, false},
        {"once, not yet over", {1000, 2000, 3000, 4000}, 1.0f, false, 3, {1000, 2000, 3000}, true},
        {"looped round and round", {10, 20, 30}, 1.0f, true, 7, {10, 20, 30, 10, 20, 30, 10}, true},
        {"at half volume", {1000, -2000}, 0.5f, false, 2, {500, -1000}, false},
        {"silent", {1000, -2000}, 0.0f, false, 2, {0, 0}, false},
    };
    for (const Case& c : cases) {
        VoiceMixer m;
        const uint32_t v = m.start(c.clip, c.volume, c.loop);
        ASSERT_NE(v, 0u) << c.what;
        EXPECT_EQ(mixed(m, c.count), c.want) << c.what;
        EXPECT_EQ(m.playing(v), c.playingAfter) << c.what;
    }
}

TEST(VoiceMixer, VoicesAddUpHeldInRangeAndGoOnFromWhereTheyWere) {
    VoiceMixer m;
    const std::vector<int16_t> loud = {30000, -30000, 30000, -30000};
    const std::vector<int16_t> step = {1, 2, 3, 4};
    m.start(loud, 1.0f, false);
    const uint32_t s = m.start(step, 1.0f, false);
    EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{30001, -29998}));
    m.setVolume(s, 0.5f);
    m.start(loud, 1.0f, false);
    // 30000 + 30000 + 3 / 2 and -30000 - 30000 + 4 / 2: held at the ends of the range.
    EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{32767, -32768}));
    EXPECT_FALSE(m.playing(s));
}

TEST(VoiceMixer, AStoppedVoiceIsSilentAndItsPlaceServesANewOne) {
    VoiceMixer m;
    const std::vector<int16_t> clip = {100, 100, 100};
    const uint32_t a = m.start(clip, 1.0f, true);
    m.stop(a);
    EXPECT_FALSE(m.playing(a));
    EXPECT_EQ(mixed(m, 3), (std::vector<int16_t>{0, 0, 0}));
    const uint32_t b = m.start(clip, 1.0f, true);
    EXPECT_NE(b, a);
    // The old handle does not reach the voice that took its place.
    m.stop(a);
    m.setVolume(a, 0.0f);
    EXPECT_TRUE(m.playing(b));
    EXPECT_EQ(mixed(m, 1), (std::vector<int16_t>{100}));
    EXPECT_EQ(m.start({}, 1.0f, false), 0u);
}

TEST(VoiceMixer, EveryVoiceBusyRefusesTheNextUntilOneEnds) {
    VoiceMixer m;
    const std::vector<int16_t> clip = {1};
    std::vector<uint32_t> voices;
    for (int i = 0; i < VoiceMixer::kVoices; ++i) voices.push_back(m.start(clip, 0.0f, i > 0));
    for (uint32_t v : voices) EXPECT_NE(v, 0u);
    EXPECT_EQ(m.start(clip, 1.0f, false), 0u);
    // The first, played once, ends at the next mix and frees its place.
    mixed(m, 1);
    EXPECT_FALSE(m.playing(voices[0]));
    EXPECT_NE(m.start(clip, 1.0f, false), 0u);
}

TEST(VoiceMixer, ChannelsAlikeInEveryFrameFoldIntoOne) {
    struct Fold {
        const char* what;
        std::vector<int16_t> samples;
        int channels;
        std::vector<int16_t> kept;
        int spread;
    };
    const std::vector<Fold> cases = {
        {"stereo, alike", {5, 5, -7, -7, 0, 0}, 2, {5, -7, 0}, 2},
        {"stereo, one frame differs", {5, 5, -7, -6, 0, 0}, 2, {5, 5, -7, -6, 0, 0}, 1},
        {"four channels, alike", {3, 3, 3, 3, 9, 9, 9, 9}, 4, {3, 9}, 4},
        {"mono already", {1, 2, 3}, 1, {1, 2, 3}, 1},
        {"not whole frames", {4, 4, 4}, 2, {4, 4, 4}, 1},
    };
    for (const Fold& c : cases) {
        std::vector<int16_t> s = c.samples;
        EXPECT_EQ(foldAlikeChannels(s, c.channels), c.spread) << c.what;
        EXPECT_EQ(s, c.kept) << c.what;
    }
}

// A folded clip mixes to exactly what the clip mixed before folding: at a volume, looped past its
// end, ending inside a mix, and added to another voice up to the ends of the range.
TEST(VoiceMixer, AFoldedClipMixesAsTheWholeOne) {
    const std::vector<int16_t> stereo = {1000, 1000, -3001, -3001, 32000, 32000, 7, 7, -32768, -32768};
    std::vector<int16_t> folded = stereo;
    ASSERT_EQ(foldAlikeChannels(folded, 2), 2);
    const std::vector<int16_t> other = {30000, -30000, 30000, -30000, 1, 2};
    for (bool loop : {false, true})
        for (float volume : {1.0f, 0.37f}) {
            VoiceMixer whole, fold;
            whole.start(stereo, volume, loop);
            whole.start(other, 1.0f, false);
            const uint32_t f = fold.start(folded, volume, loop, 2);
            fold.start(other, 1.0f, false);
            for (size_t count : {4u, 8u, 12u}) EXPECT_EQ(mixed(fold, count), mixed(whole, count)) << loop << " " << volume;
            EXPECT_EQ(fold.playing(f), loop);
        }
    VoiceMixer m;
    EXPECT_EQ(m.start(folded, 1.0f, false, 0), 0u);
}

}  // namespace
