// The run end of the game-play controller on the real game scene, with its screens and the
// desktop ads service: the second chance, the straight way to the game-over screen, the countdown
// offer running out or declined, the video continue and the runs after it, a video closed early,
// the best values, a challenge, the order of the service's events, and the buttons that leave the
// run.
#include <algorithm>

#include "RunEndFixture.h"
#include "gameplay/Gun.h"
#include "gameplay/KnifeCounter.h"
#include "gameplay/RunReport.h"
#include "gameplay/ThrowBot.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

using namespace swtest;
using sw::PowerUpType;

// With no video to be had, a run end has nothing to offer. The mode is set in the constructor
// because SetUp, which runs after it, hands adsMode to the service.
struct NoFillRunEnd : RunEnd {
    NoFillRunEnd() { adsMode = sw::ads::Mode::NoFill; }
};
// A video in this mode pays only when it is watched through; closed after about a second it raises
// the close event without a reward.
struct WatchRunEnd : RunEnd {
    WatchRunEnd() { adsMode = sw::ads::Mode::Watch; }
};

TEST_F(NoFillRunEnd, WithoutAVideoOrASecondChanceTheGameOverScreenComesStraightAway) {
    setPowerUp(PowerUpType::EXTRA_CONTINUE, 100);  // would fire if it were tried
    // These counters are shared by all runs of the process, so the tests compare with a copy
    // instead of expecting fixed numbers.
    const auto counts = sw::GamePlayManager::runEndCounts;
    clash();
    // 0.9 and then 0.2 seconds stand on either side of the one-second delay between the clash and
    // the screen.
    seconds(0.9f);
    EXPECT_FALSE(gameOverShown()) << "one second after the clash";
    seconds(0.2f);
    EXPECT_TRUE(gameOverShown());
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.offers, counts.offers);
    // The power-up dialog would appear under this name as a clone, so its absence shows that the
    // chance was not even rolled, although it was set to 100 percent.
    EXPECT_FALSE(sw::world().find("GameScene/Canvas/Popups/OnPowerUpDialog(Clone)")) << "the extra continue was not tried";
    EXPECT_FALSE(gpm()->circleSpawnPoint->activeSelf());
    EXPECT_FALSE(gpm()->fireBtn->activeSelf());
    EXPECT_EQ(gpm()->gameOverSocreLbl->text, "1");
    EXPECT_EQ(gpm()->gameOverStageLbl->text, "Stage 1");
    EXPECT_EQ(sw::GameManager::HighScore(), 1);
    EXPECT_EQ(sw::GameManager::HighStage(), 1);
    EXPECT_TRUE(gpm()->newBestScore->activeSelf());
}

TEST_F(NoFillRunEnd, TheNewBestMarkComparesWithTheStoredBest) {
    struct Case {
        int storedBest;
        bool mark;
        // The run in each case scores 1, from its one stuck knife. Against a stored 0 that is a
        // new best, against 1 the tie still earns the mark, and against 5 there is no mark and the
        // 5 stays.
        int bestAfter;
    } cases[] = {{0, true, 1}, {1, true, 1}, {5, false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedBest);
        // Each case needs a run of its own, as the previous one ended in a game over. The stored
        // bests are written after the load and before the clash, because the end of the run
        // compares with them.
        ASSERT_TRUE(sw::scenes::loadNow("GameScene"));
        seconds(0.5f);
        sw::GameManager::setHighScore(c.storedBest);
        sw::GameManager::setHighStage(3);
        clash();
        seconds(1.1f);
        ASSERT_TRUE(gameOverShown());
        EXPECT_EQ(gpm()->newBestScore->activeSelf(), c.mark);
        EXPECT_EQ(sw::GameManager::HighScore(), c.bestAfter);
        EXPECT_EQ(sw::GameManager::HighStage(), 3) << "stage 1 is not a better stage";
    }
}

TEST_F(RunEnd, TheSecondChanceResumesTheSameTargetWithItsStuckKnives) {
    // 100 percent takes the luck out of the roll, so the second chance is certain to fire.
    setPowerUp(PowerUpType::SECOND_CHANCE, 100);
    const auto counts = sw::GamePlayManager::runEndCounts;
    sw::Circle* circle = target();
    clash();
    const int score = sw::GameManager::score();
    seconds(1.1f);
    EXPECT_FALSE(gpm()->circleSpawnPoint->activeSelf()) << "the banner shows over an empty stage";
    EXPECT_FALSE(offerShown());
    // Together with the 1.1 seconds above this makes 3.2 seconds after the clash: the one-second
    // delay, then the banner, then the resumed run.
    seconds(2.1f);
    EXPECT_FALSE(sw::GameManager::isGameOver);
    EXPECT_EQ(target(), circle) << "the same target";
    EXPECT_TRUE(circle->gameObject()->activeInHierarchy());
    EXPECT_EQ(childrenTagged(circle->gameObject(), "Knife"), 1) << "the stuck knife stays";
    // Two knives were thrown, one stuck and one clashed. The count goes back to 1, so the clashed
    // knife is given back to the player.
    EXPECT_EQ(gpm()->totalSpawnKnife(), 1) << "only the stuck knife counts as spent";
    EXPECT_EQ(sw::GameManager::score(), score);
    EXPECT_EQ(sw::GameManager::Stage(), 1);
    EXPECT_TRUE(gpm()->fireBtn->activeSelf());
    EXPECT_TRUE(gpm()->playLayout->activeSelf());
    ASSERT_NE(gpm()->currentKnife.get(), nullptr) << "a knife in the hand again";
    // The stuck knife turned to the top, the next throw sticks beside nothing.
    seconds(0.3f);
    // The rotation has to be paused first, or it would go on turning the target away from the
    // angle set next. Half a turn takes the stuck knife off the bottom, where the throw arrives;
    // left there, it would cause another clash.
    target()->desRotate.pause();
    target()->gameObject()->setLocalRotation(180);
    throwKnife(0.3f);
    EXPECT_EQ(sw::GameManager::score(), score + 1);
    EXPECT_FALSE(sw::GameManager::isGameOver);
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.secondChances, counts.secondChances + 1);
    EXPECT_FALSE(gameOverShown());
    EXPECT_EQ(sw::GameManager::HighScore(), 0) << "nothing saved";
}

// Each continue hides the thrower and the readied knife and makes new ones: over a long run the
// hand must not fill up with the old ones.
TEST_F(RunEnd, ContinuesLeaveOneThrowerAndNoHiddenKnifeInTheHand) {
    setPowerUp(PowerUpType::SECOND_CHANCE, 100);
    // Every round throws two knives, ten over the five rounds, so a total of 50 keeps the stage
    // from being completed on the way.
    target()->totalKnife = 50;
    sw::SceneObject* hand = gpm()->KnifeSpawnPoint.get();
    ASSERT_NE(hand, nullptr);
    // What the hand holds besides the knives made in advance: the thrower, the fire effect, the
    // readied knife.
    auto heldBesidesSupply = [&] { return hand->childCount() - int(gpm()->listTempKnives.size()); };
    std::vector<int> held;
    for (int i = 0; i < 5; ++i) {
        clash();
        // Covers the delay after the clash and the banner, so the hand is inspected after the new
        // thrower and knife have been made.
        seconds(3.3f);
        ASSERT_FALSE(sw::GameManager::isGameOver) << "continue " << i;
        int throwers = 0, hiddenKnives = 0;
        for (sw::SceneObject* c : hand->children()) {
            throwers += c->getComponent<sw::Gun>() != nullptr;
            const bool supply = std::any_of(gpm()->listTempKnives.begin(), gpm()->listTempKnives.end(),
                                            [c](const sw::Ref<sw::Knife>& k) { return k && k->gameObject() == c; });
            // A hidden knife is expected if it belongs to the supply or is the current one. Any
            // other is a leftover of an earlier continue.
            hiddenKnives += c->getComponent<sw::Knife>() && !c->activeSelf() && !supply && c != gpm()->currentKnife->gameObject();
        }
        EXPECT_EQ(throwers, 1) << "continue " << i;
        EXPECT_EQ(hiddenKnives, 0) << "continue " << i;
        held.push_back(heldBesidesSupply());
    }
    // The first round sets the measure: equal counts after rounds one and five mean that the hand
    // does not grow, whatever it normally holds.
    EXPECT_EQ(held.front(), held.back());
}

TEST_F(RunEnd, TheOfferRunsOutAfter101WaitsThenShowsTheGameOverScreen) {
    clash();
    seconds(1.0f);
    frames(1);
    ASSERT_TRUE(offerShown());
    const double shownAt = sw::Time::time();
    EXPECT_EQ(gpm()->adSocreLbl->text, "1");
    EXPECT_EQ(started("Sounds/countdown_tick"), 1);
    const int clicks = started("Sounds/button_click");
    seconds(5.0f);
    // The fill drops by about 0.01 every 0.1 seconds, so 50 steps in 5 seconds leave 0.5. The
    // tolerance is just over one step, for a step that falls on the other side of the last frame.
    EXPECT_NEAR(gpm()->adTimerImage->fillAmount(), 0.5f, 0.011f);
    while (sw::Time::time() < shownAt + 10.05) frames(1);
    EXPECT_TRUE(offerShown()) << "the hundredth step still leaves a little fill";
    EXPECT_FALSE(gameOverShown());
    seconds(0.1f);
    EXPECT_FALSE(offerShown());
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(started("Sounds/button_click"), clicks + 1) << "running out sounds like declining";
    EXPECT_FALSE(gpm()->currentShowingAdsPopup);
}

TEST_F(RunEnd, DecliningShowsTheGameOverScreenOnceWithTheButtonSound) {
    clash();
    seconds(1.1f);
    ASSERT_TRUE(offerShown());
    const int clicks = started("Sounds/button_click");
    const auto counts = sw::GamePlayManager::runEndCounts;
    gpm()->CancleAdsShow();
    // The first call has already left the offer, so this one must neither show the screen nor save
    // again. It may still click, which is why the sound is checked with a lower bound.
    gpm()->CancleAdsShow();  // a second press in the same frame
    EXPECT_FALSE(offerShown());
    EXPECT_TRUE(gameOverShown());
    EXPECT_GE(started("Sounds/button_click"), clicks + 1);
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.gameOverScreens, counts.gameOverScreens + 1) << "shown and saved once";
    // Longer than the whole countdown of about 10.1 seconds: if it were still running, it would
    // bring up a second game-over screen here.
    seconds(11.0f);
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.gameOverScreens, counts.gameOverScreens + 1) << "the countdown is gone";
}

TEST_F(RunEnd, AfterAVideoContinueTheNextClashEndsTheRun) {
    const auto counts = sw::GamePlayManager::runEndCounts;
    clash();
    seconds(1.1f);
    ASSERT_TRUE(offerShown());
    gpm()->OnShowAds();
    EXPECT_TRUE(ads().view().showing);
    EXPECT_TRUE(gpm()->usedAdContinue);
    realSeconds(6.2);  // watched, paid out, closed
    EXPECT_FALSE(ads().view().showing);
    EXPECT_FALSE(sw::GameManager::isGameOver);
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.videoContinues, counts.videoContinues + 1);
    EXPECT_EQ(sw::GameManager::Stage(), 1);
    seconds(1.6f);
    // A ready video is needed for the next check to mean anything. With none loaded the offer
    // would stay away for that reason, not because usedAdContinue is set.
    ASSERT_TRUE(gpm()->IsAdAvailable()) << "the next video was loaded at the close";

    clash();
    seconds(1.1f);
    EXPECT_FALSE(offerShown()) << "one video continue per run";
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.videoContinues, counts.videoContinues + 1);
}

TEST_F(WatchRunEnd, AVideoClosedBeforeItsEndShowsTheGameOverScreen) {
    clash();
    seconds(1.1f);
    ASSERT_TRUE(offerShown());
    gpm()->OnShowAds();
    // The close button is not up at once and the back key does nothing before it is, so the key
    // waits until the video has run for more than a second.
    realSeconds(1.2);
    sw::input::injectKey(sw::input::Key::Escape, true);
    sw::input::injectKey(sw::input::Key::Escape, false);
    realSeconds(0.1);
    EXPECT_FALSE(ads().view().showing) << "the back key closes the video";
    EXPECT_TRUE(gameOverShown());
    EXPECT_FALSE(offerShown());
    // OnShowAds sets the flag as the video opens; a close without a reward takes it back, as no
    // continue was given.
    EXPECT_FALSE(gpm()->usedAdContinue);
    EXPECT_TRUE(sw::GameManager::isGameOver);
    // Runs past the moment at which the video would have paid out, had it been left open.
    realSeconds(6.0);
    EXPECT_TRUE(sw::GameManager::isGameOver) << "no late continue";
}

TEST_F(RunEnd, TheLastKnifeOfAStageClashingStillEndsTheRun) {
    freeze();
    clearRim();
    // With a total of 2 the first knife sticks and the second is the last of the stage. It
    // clashes, which must count as the end of the run and not as a cleared stage.
    target()->totalKnife = 2;
    throwKnife(0.3f);
    // Taken before the throw, so that the comparison can tell whether another knife was readied in
    // its place.
    sw::Knife* last = gpm()->currentKnife.get();
    throwKnife(0.3f);
    ASSERT_TRUE(sw::GameManager::isGameOver);
    EXPECT_EQ(gpm()->currentKnife.get(), last) << "nothing left to ready";
    seconds(1.1f);
    EXPECT_TRUE(offerShown());
}

TEST_F(RunEnd, RestartStartsAFreshRunAndHomeLeavesTheGeneralFunctionBehind) {
    clash();
    seconds(1.1f);
    gpm()->CancleAdsShow();
    // The reference turns false once the manager is destroyed, which proves that the restart built
    // a new scene instead of resetting the old one.
    sw::Ref<sw::GamePlayManager> ended = sw::GamePlayManager::instance;
    gpm()->RestartGame();
    gpm()->RestartGame();  // a second press while the scene loads
    frames(2);
    seconds(0.5f);
    EXPECT_FALSE(ended);
    ASSERT_NE(gpm(), nullptr);
    EXPECT_EQ(sw::GameManager::Stage(), 1);
    EXPECT_EQ(sw::GameManager::score(), 0);
    EXPECT_FALSE(sw::GameManager::isGameOver);
    EXPECT_EQ(sw::GameManager::HighScore(), 1) << "the best stays saved";

    clash();
    seconds(1.1f);
    gpm()->CancleAdsShow();
    sw::ObjRef general(sw::world().find("GeneralFunction"));
    ASSERT_TRUE(general);
    gpm()->BackToHome();
    frames(3);
    EXPECT_EQ(gpm(), nullptr);
    EXPECT_NE(sw::scenes::activeName(), "GameScene");
    EXPECT_FALSE(general) << "removed; the home scene brings its own";
}

TEST_F(NoFillRunEnd, TheBotRestartsFromTheGameOverScreenAndCountsTheRunsLikeTheReport) {
    sw::ui::install();  // the bot taps restart like a player
    sw::ThrowBot bot(sw::ThrowBot::Kind::Smart, 1);
    sw::RunReport report(1, 0, 0);
    // The engine is handed the addresses of two local objects, so both are removed again before
    // the test returns and destroys them.
    sw::engine::addSystem(&report);
    sw::engine::addSystem(&bot);
    frames(1);
    sw::Ref<sw::GamePlayManager> first = sw::GamePlayManager::instance;
    clash();
    seconds(1.1f);
    ASSERT_TRUE(gameOverShown());
    seconds(3.0f);  // the bot reads the screen, then presses restart
    frames(3);
    EXPECT_FALSE(first) << "a fresh game scene";
    ASSERT_NE(gpm(), nullptr);
    EXPECT_EQ(bot.tally().gameOverScreens, 1);
    EXPECT_EQ(report.figures().restarts, 1);
    // One restart makes two runs: the one that ended and the one begun by it. The bot keeps its
    // own count, which has to agree.
    EXPECT_EQ(report.figures().runs, 2);
    EXPECT_EQ(bot.tally().runs, report.figures().runs) << bot.summary();
    sw::engine::removeSystem(&bot);
    sw::engine::removeSystem(&report);
}

TEST_F(RunEnd, AChallengeRunEndShowsItsScreenAndSavesNothing) {
    sw::ChallengeConfig& config = sw::ChallengeConfigs::Instance().configs.at(0);
    // The level index counts from 0, so 2 is shown as CHALLENGE 3. The config is held by
    // reference: this writes to the shared entry, and the later check reads the same one.
    config.current = 2;
    sw::ChallengeConfigs::Instance().challengeSelected = &config;
    // The mode and its data have to be in place before the scene loads, since the run is set up
    // from them.
    sw::JoinGameHelper::Instance()->JoinGame(sw::GameMode::Challenge, sw::GameData(config));
    ASSERT_TRUE(sw::scenes::loadNow("GameScene"));
    seconds(1.6f);
    clash();
    seconds(1.1f);
    gpm()->CancleAdsShow();
    ASSERT_TRUE(showing(gpm()->gameChallengeOverDialog));
    EXPECT_FALSE(gameOverShown());
    sw::SceneObject* screen = gpm()->gameChallengeOverDialog->gameObject();
    EXPECT_EQ(screen->findChild("Stage/Fail")->getComponent<sw::ui::Label>()->text, "CHALLENGE 3 FAIL");
    EXPECT_EQ(screen->findChild("Stage/Ribbon/Name")->getComponent<sw::ui::Label>()->text, config.name);
    EXPECT_EQ(screen->findChild("Stage/Icon")->getComponent<sw::ui::Image>()->sprite, config.icon);
    EXPECT_EQ(sw::GameManager::HighScore(), 0);
    EXPECT_EQ(sw::GameManager::HighStage(), 0);
    EXPECT_EQ(config.current, 2) << "a failure does not move the challenge on";
    // The selection and the joined mode live in shared instances that outlast this test, so both
    // go back to a normal game for the runs after it.
    sw::ChallengeConfigs::Instance().challengeSelected = nullptr;
    sw::JoinGameHelper::Instance()->JoinGame(sw::GameMode::Normal, sw::GameData());
}

// ---- the order of the service's events ---------------------------------------------------

// A service whose events the test raises on a thread of its own, in any order.
struct ScriptedVideo final : sw::ads::RewardedVideo {
    bool IsLoaded() const override { return loaded; }
    // A load is only counted. After a Show the video stays unloaded until the test sets the flag
    // itself.
    void LoadAd(const sw::ads::AdRequest&, const std::string&) override { ++loads; }
    void Show() override {
        loaded = false;
        ++shows;
    }
    // Handlers run on the new thread in the order of the list, and an unknown name raises nothing.
    // The join keeps the captured list alive for the thread and means that all the events have
    // been raised on return.
    void raise(const std::vector<std::string>& events) {
        std::thread t([&] {
            for (const std::string& e : events) {
                if (e == "rewarded") OnAdRewarded.raise(*this, {"reward", 1});
                if (e == "closed") OnAdClosed.raise(*this, {});
            }
        });
        t.join();
    }
    bool loaded = true;
    int loads = 0, shows = 0;
};

struct EventOrder : GameScene {
    std::shared_ptr<ScriptedVideo> video = std::make_shared<ScriptedVideo>();
    void SetUp() override {
        // The service has to be set before the scene starts, so that the scene subscribes to this
        // video; TearDown takes it away only after the scene is gone.
        sw::ads::setService(video);
        GameScene::SetUp();
        seconds(0.2f);
        ASSERT_TRUE(gpm()->IsAdAvailable());
    }
    void TearDown() override {
        GameScene::TearDown();
        sw::ads::setService(nullptr);
    }
    void toTheVideo() {
        freeze();
        clearRim();
        throwKnife(0.3f);
        throwKnife(0.3f);
        seconds(1.1f);
        ASSERT_TRUE(RunEnd::offerShown());
        gpm()->OnShowAds();
        // Counts from zero, so a test that comes here more than once has to reset shows each time.
        ASSERT_EQ(video->shows, 1);
    }
};

TEST_F(EventOrder, OnlyAPaidOutVideoContinuesAndOnlyOnce) {
    // What counts is whether the reward came before the close. Rewarded then closed continues the
    // run; closed first ends it, and the late reward changes nothing; a doubled reward still gives
    // one continue.
    struct Case {
        std::vector<std::string> events;
        int continues;
        bool gameOver;
    } cases[] = {
        {{"rewarded", "closed"}, 1, false},
        {{"closed", "rewarded"}, 0, true},
        {{"rewarded", "rewarded", "closed"}, 1, false},
        {{"closed"}, 0, true},
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: 21, 20, 31 and 10.
        SCOPED_TRACE(c.events.size() * 10 + c.continues);
        ASSERT_TRUE(sw::scenes::loadNow("GameScene"));
        seconds(0.5f);
        // The Show of the previous case cleared the flag and LoadAd never sets it, so without this
        // line no offer would appear.
        video->loaded = true;
        video->shows = 0;
        toTheVideo();
        const auto counts = sw::GamePlayManager::runEndCounts;
        video->raise(c.events);
        // All the events have been raised by now, yet the count stands still: they came from
        // another thread, and the game acts on them only in its next frames.
        EXPECT_EQ(sw::GamePlayManager::runEndCounts.videoContinues, counts.videoContinues) << "nothing before the frame";
        frames(2);
        EXPECT_EQ(sw::GamePlayManager::runEndCounts.videoContinues, counts.videoContinues + c.continues);
        EXPECT_EQ(RunEnd::gameOverShown(), c.gameOver);
        EXPECT_EQ(sw::GameManager::isGameOver, c.gameOver);
        EXPECT_FALSE(RunEnd::offerShown());
    }
}

TEST_F(EventOrder, EventsAfterTheSceneChangedReachNoOne) {
    toTheVideo();
    const auto counts = sw::GamePlayManager::runEndCounts;
    ASSERT_TRUE(sw::scenes::loadNow("HomeScene"));
    frames(2);
    video->raise({"rewarded", "closed"});
    frames(3);
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.videoContinues, counts.videoContinues);
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.gameOverScreens, counts.gameOverScreens);
    // A higher count would mean that the run's controller, gone with its scene, was still
    // subscribed and could be called.
    EXPECT_EQ(video->OnAdRewarded.count(), 1u) << "only the facade's own handler is left";
}

}  // namespace
