// The way to the finish once the last enemy is gone: however the player steers, whatever the
// character bumped into before, and however the figures crowd the gate, the level is won.
#include <cmath>

#include "arena_fixture.h"
#include "platform/ui/scripted_input.h"

using namespace engine;

namespace {

constexpr glm::vec2 kCentre{270, 480};

struct DragCase {
    float degrees;  // on the screen, counter-clockwise from right
    double seconds;
    friend std::ostream& operator<<(std::ostream& os, const DragCase& c) {
        return os << c.seconds << " s towards " << c.degrees << " degrees";
    }
};

class SteerDuringTheRunTest : public ArenaTest, public testing::WithParamInterface<DragCase> {
  protected:
    // With this seed, a tap at 1.6 s arms and a tap at 2.2 s fires the shot that takes the one
    // enemy of level 1.
    static constexpr uint64_t kSeed = 4;
    static constexpr double kHoldAt = 3.5;

    // The two taps, then a press held 0.3 s and dragged away from the centre in one direction,
    // the way a finger does it: a little further every frame or two.
    static std::vector<ScriptedPointerEvent> Script(const DragCase& c) {
        std::vector<ScriptedPointerEvent> s;
        auto at = [](double t, PointerEventType type, glm::vec2 p) {
            return ScriptedPointerEvent{t, {type, p}};
        };
        s.push_back(at(1.6, PointerEventType::Down, kCentre));
        s.push_back(at(1.63, PointerEventType::Up, kCentre));
        s.push_back(at(2.2, PointerEventType::Down, kCentre));
        s.push_back(at(2.23, PointerEventType::Up, kCentre));
        s.push_back(at(kHoldAt, PointerEventType::Down, kCentre));
        const float a = glm::radians(c.degrees);
        const glm::vec2 dir(std::cos(a), std::sin(a));
        const int moves = static_cast<int>(c.seconds * 30);
        glm::vec2 p = kCentre;
        for (int i = 1; i <= moves; ++i) {
            p = kCentre + dir * std::min(200.f, 10.f * i);
            s.push_back(at(kHoldAt + 0.3 + i * c.seconds / moves, PointerEventType::Move, p));
        }
        s.push_back(at(kHoldAt + 0.3 + c.seconds + 0.02, PointerEventType::Up, p));
        return s;
    }
};

TEST_P(SteerDuringTheRunTest, TheLevelIsWon) {
    Random::InitState(kSeed);
    Input::AddSource(std::make_shared<ScriptedInput>(Script(GetParam())));
    Load();
    ASSERT_TRUE(StepUntil([&] { return level->EnemyTeamSize == 0; }, kHoldAt))
        << "the first shot no longer clears the level; the drag would not meet the run";
    EXPECT_TRUE(StepUntil([&] { return level->gameIsWin; }, 30));
    EXPECT_FALSE(level->gameIsLoose);
}

std::vector<DragCase> DragCases() {
    std::vector<DragCase> cases;
    for (float degrees = 0; degrees < 360; degrees += 60)
        for (double seconds : {2.0, 2.4, 2.8}) cases.push_back({degrees, seconds});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Drags, SteerDuringTheRunTest, testing::ValuesIn(DragCases()),
                         [](const auto& info) {
                             return "towards_" + std::to_string(int(info.param.degrees)) + "_for_" +
                                    std::to_string(int(info.param.seconds * 10)) + "_tenths";
                         });

TEST_F(ArenaTest, ATeamMemberBumpedByTheCharacterComesToRestBeforeTheWall) {
    Load();
    GameObject* member = Children("PlayerTeam").front();
    Transform* root = player->transform()->parent();
    const glm::vec3 standing = member->transform()->position();
    Feed(PointerEventType::Down, kCentre);
    StepSeconds(0.3);
    // Keep steering straight at the member until it is hit.
    glm::vec2 pointer = kCentre;
    int frame = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            const glm::vec3 d = member->transform()->position() - root->position();
            pointer =
                kCentre + glm::normalize(glm::vec2(d.x, d.z)) * std::min(150.f, 10.f * ++frame);
            Feed(PointerEventType::Move, pointer);
            return glm::length(member->transform()->position() - standing) > 0.05f;
        },
        4));
    Feed(PointerEventType::Up, pointer);
    Step();
    const glm::vec3 hit = member->transform()->position();
    StepSeconds(3);
    const glm::vec3 rest = member->transform()->position();
    EXPECT_LT(glm::length(rest - hit), 1.f) << "it glided on";
    EXPECT_LT(glm::length(member->GetComponent<Rigidbody>()->velocity()), 0.01f);
    EXPECT_GT(rest.x, -5.f) << "it reached the left wall";
}

// The whole team packed in front of the gate, off to one side: the figures reach the mouth of
// the gate together, and the first ones there meet at the end of the wall.
class CrowdAtTheGateTest : public ArenaTest, public testing::WithParamInterface<bool> {};

TEST_P(CrowdAtTheGateTest, EveryoneGetsThrough) {
    const bool characterAmongThem = GetParam();
    SaveData::Instance->PlayerTeamSize = 6;
    Load();
    const glm::vec3 packed[] = {{-1.42f, 0, -13.56f}, {-0.93f, 0, -13.39f}, {-1.9f, 0, -13.2f},
                                {-1.3f, 0, -12.7f},   {-0.6f, 0, -12.6f},   {-2.2f, 0, -12.5f}};
    auto members = Children("PlayerTeam");
    for (size_t i = 0; i < members.size(); ++i) members[i]->transform()->SetPosition(packed[i]);
    if (characterAmongThem) player->transform()->parent()->SetPosition({-1.75f, 0, -13});
    Step();
    ai->gameObject()->SetActive(false);
    level->EnemyTeamSize = 0;
    level->MoveTeam();
    EXPECT_TRUE(StepUntil([&] { return level->gameIsWin; }, 30));
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdAtTheGateTest, testing::Bool(), [](const auto& info) {
    return info.param ? "with_the_character" : "team_only";
});

}  // namespace
