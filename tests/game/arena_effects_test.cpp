// The arena's feedback on the real level: what a hit, the leader's exit, a win and a loss leave
// on screen and in the speakers, and that none of it changes the level.
#include <string>

#include "game/effects/fallen_figure.h"
#include "game/effects/turn_banner.h"
#include "game/sound_controller_object.h"
#include "gameplay/arena_fixture.h"
#include "gameplay/level_complete.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/physics/physics.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_SFXController;

namespace {

class ArenaEffectsTest : public ArenaTest {
  protected:
    // The player's shot, put on a line straight into the figure.
    void ShootInto(GameObject* figure) {
        // Shoot comes first so that the bullet is in flight; its place and velocity are then
        // overwritten. From 1.5 in front of the figure at 30 units a second, it covers the gap in
        // about 0.05 seconds, whatever the player was aiming at.
        player->Shoot();
        Step();
        PlayerBullet()->transform()->SetPosition(figure->transform()->position() +
                                                 glm::vec3(0, 0.8f, -1.5f));
        player->Bullet->SetVelocity({0, 0, 30});
    }
    // Searches the scene afresh on each call, so an empty result means the looks are gone, not
    // merely that an old list was kept.
    std::vector<FallenFigure*> Fallen() const { return FindObjectsOfType<FallenFigure>(); }
};

TEST_F(ArenaEffectsTest, AHitFigureCountsAtOnceAndOnlyItsLookLingersBlockingNothing) {
    SaveData::Instance->EnemyTeamSize = 3;
    Load();
    GameObject* enemy = Children("EnemyTeam").front();
    // Read before the shot, because the later checks need the place where the figure stood when it
    // was hit.
    const glm::vec3 spot = enemy->transform()->position();
    ShootInto(enemy);
    ASSERT_TRUE(StepUntil([&] { return !enemy->activeSelf(); }, 2));
    // StepUntil stops as soon as the figure is inactive and no further step is taken here, so the
    // count must already have gone from 3 to 2.
    EXPECT_EQ(level->EnemyTeamSize, 2) << "counted in the frame of the hit";
    const auto fallen = Fallen();
    ASSERT_EQ(fallen.size(), 1u);
    GameObject* copy = fallen.front()->gameObject();
    EXPECT_LT(glm::distance(copy->transform()->position(), spot), 1.f);
    // Passing true searches inactive children as well, so a collider that is merely switched off
    // would also fail the test.
    EXPECT_TRUE(copy->GetComponentsInChildren<Collider>(true).empty());
    EXPECT_TRUE(copy->GetComponentsInChildren<Rigidbody>(true).empty());
    EXPECT_FALSE(copy->CompareTag(GameTags::Enemy));
    // Nothing stands where the figure stood: a shot across the spot flies on.
    Physics::SyncTransforms();
    RaycastHit hit;
    // The ray runs from 1.2 left of the spot to 1.2 right of it, at the 0.8 height that ShootInto
    // uses. Triggers are included, so even a collider that blocks nothing would be reported.
    EXPECT_FALSE(Physics::Raycast(spot + glm::vec3(-1.2f, 0.8f, 0), {1, 0, 0}, hit, 2.4f,
                                  Physics::AllLayers, QueryTriggerInteraction::Collide))
        << "hit " << (hit.collider ? hit.collider->gameObject()->name() : "");
    StepSeconds(FallenFigure::kFallSeconds + 0.5);
    EXPECT_TRUE(Fallen().empty()) << "the look is gone after its fall";
}

TEST_F(ArenaEffectsTest, TheLeaderLeavesWithItsOwnExitOnceItsTeamIsGone) {
    // The enemy team size stays at its default here, and the test relies on a single hit emptying
    // the team: one fall and one exit are expected below.
    Load();
    GameObject* enemy = Children("EnemyTeam").front();
    GameObject* leader = ai->gameObject();
    ShootInto(enemy);
    ASSERT_TRUE(StepUntil([&] { return !leader->activeSelf(); }, 2));
    int falls = 0, exits = 0;
    for (FallenFigure* f : Fallen()) {
        // The comparison adds 0 or 1, so each look is sorted by its exit kind and an extra fall or
        // exit shows up in the totals.
        falls += f->exit == FallenFigure::Exit::Fall;
        exits += f->exit == FallenFigure::Exit::Leave;
    }
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(exits, 1);
    StepSeconds(FallenFigure::kLeaveSeconds + 0.3);
    EXPECT_TRUE(Fallen().empty());
}

// The one effects source of the sound controller plays the latest effect.
struct SoundCase {
    const char* name;
    int enemies, team;
    bool enemyShootsTheLastMember;
    // A pointer to member, because the cases are made before there is a controller; the test
    // resolves it on the one it builds.
    std::shared_ptr<AudioClip> Lumo_SFXController::*clip;
};

class OutcomeSoundTest : public ArenaEffectsTest, public testing::WithParamInterface<SoundCase> {};

TEST_P(OutcomeSoundTest, HitsWinsAndLossesAreHeard) {
    const SoundCase& c = GetParam();
    // The controller is built and stepped before the level loads, so it is already there when the
    // first effect is asked for.
    Lumo_SFXController* sfx = BuildSoundController("SoundController");
    Step();
    SaveData::Instance->EnemyTeamSize = c.enemies;
    SaveData::Instance->PlayerTeamSize = c.team;
    Load();
    AudioSource* source = sfx->SFXAudioSource.Get();
    if (c.enemyShootsTheLastMember) {
        GameObject* member = Children("PlayerTeam").front();
        EnemyShotAt(member);
        ASSERT_TRUE(StepUntil([&] { return level->gameIsLoose; }, 2));
    } else {
        GameObject* enemy = Children("EnemyTeam").front();
        ShootInto(enemy);
        ASSERT_TRUE(StepUntil([&] { return !enemy->activeSelf(); }, 2));
        // With one enemy, the hit is not yet the outcome: the win follows later, and checking the
        // source at once could still find the hit's clip. The other cases skip this wait.
        if (c.enemies == 1) {
            ASSERT_TRUE(StepUntil([&] { return level->gameIsWin; }, 30));
        }
    }
    EXPECT_EQ(source->playingClip(), sfx->*c.clip);
    EXPECT_TRUE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeSoundTest,
    testing::Values(SoundCase{"hit", 3, 6, false, &Lumo_SFXController::BulletHit},
                    SoundCase{"win", 1, 2, false, &Lumo_SFXController::LevelComplete},
                    SoundCase{"loss", 2, 1, true, &Lumo_SFXController::LevelFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaEffectsTest, TheCoinCountCountsUpToTheBalanceWon) {
    SaveData::Instance->Coins = 35;
    Load();
    EXPECT_EQ(level->coinTxt->text, "35");
    level->GameWin();
    // Six frames stop the count partway. The win pays 20, so the text must lie strictly between 35
    // and 55 now and read exactly 55 a second later.
    Step(6);
    const int midway = std::stoi(level->coinTxt->text);
    EXPECT_GT(midway, 35);
    EXPECT_LT(midway, 55) << "it jumped instead of counting";
    StepSeconds(1);
    EXPECT_EQ(level->coinTxt->text, "55");
}

TEST_F(ArenaEffectsTest, TheBannerNamesWhoseTurnItIs) {
    SaveData::Instance->EnemyTeamSize = 4;
    Load();
    auto* banner = FindObjectOfType<TurnBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->showing());
    EXPECT_EQ(banner->words(), "YOUR TURN");
    StepSeconds(2);
    EXPECT_FALSE(banner->showing()) << "a banner goes again";
    PlayerBullet()->power = 1;
    player->Shoot();
    // The turn passes only after the player's shot is over, and the extra step lets the banner
    // take up the change before its words are read.
    ASSERT_TRUE(StepUntil([&] { return !player->isFiring; }, 5));
    Step();
    EXPECT_EQ(banner->words(), "ENEMY TURN");
    EXPECT_TRUE(banner->showing());
    // Two waits are needed: the enemy bullet is inactive before the shot too, so waiting only for
    // it to be inactive would succeed at once, before the leader had fired.
    ASSERT_TRUE(StepUntil([&] { return TheEnemyBullet()->gameObject()->activeSelf(); }, 5.1));
    ASSERT_TRUE(StepUntil([&] { return !TheEnemyBullet()->gameObject()->activeSelf(); }, 15));
    // The turn comes back to the player only while the level goes on, so enemies must be left for
    // the last check to mean anything.
    ASSERT_GT(level->EnemyTeamSize, 0);
    Step();
    EXPECT_EQ(banner->words(), "YOUR TURN");
    EXPECT_TRUE(banner->showing());
}

}  // namespace
