// The arena on screens of either orientation: the whole frame is in view, and no part of the HUD
// lies over the player's side, the gate, the finish or the enemy team.
#include <string>
#include <vector>

#include "gameplay/arena_fixture.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_rect.h"

using namespace engine;

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
};

class ArenaLayoutTest : public ArenaTest, public testing::WithParamInterface<ScreenCase> {
  protected:
    // The resolution is global state that outlives the test. Restoring it in the destructor also
    // covers a test that an ASSERT ends early, so the next one starts from the default screen.
    ~ArenaLayoutTest() override {
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
};

// Points that must stay in sight: every figure from its feet to its head, and the corners of the
// gate and the finish.
std::vector<std::pair<std::string, glm::vec3>> Watched() {
    std::vector<std::pair<std::string, glm::vec3>> out;
    auto figure = [&](GameObject* o) {
        const glm::vec3 p = o->transform()->position();
        out.push_back({o->name(), p});
        // One height of 2.2 serves for all figures, so the head point is a fixed offset from the
        // feet and not measured from the model.
        out.push_back({o->name() + " head", p + glm::vec3(0, 2.2f, 0)});
    };
    for (const char* team : {"PlayerTeam", "EnemyTeam"})
        for (Transform* t : GameObject::Find(team)->transform()->children())
            figure(t->gameObject());
    for (Ai* ai : FindObjectsOfType<Ai>()) figure(ai->gameObject());
    for (const char* name : {"GateWall", "Finish"}) {
        GameObject* o = GameObject::Find(name);
        const auto* box = o->GetComponent<BoxCollider>();
        // The corners come from the position, the collider's centre and half its size alone, which
        // holds as long as these objects are neither rotated nor scaled.
        const glm::vec3 c = o->transform()->position() + box->center, h = box->size / 2.f;
        // The three low bits of i choose the side on x, y and z, so 0 to 7 gives each corner once:
        // i = 5 is +x, -y, +z.
        for (int i = 0; i < 8; ++i)
            out.push_back(
                {std::string(name) + " corner",
                 c + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z)});
    }
    return out;
}

TEST_P(ArenaLayoutTest, TheHudLeavesTheFiguresTheGateAndTheFinishInSight) {
    const ScreenCase& s = GetParam();
    // Set before loading, so that the level and its HUD are built for this screen and not for the
    // default one.
    Screen::SetResolution(s.width, s.height);
    SaveData::Instance->EnemyTeamSize = 12;  // every enemy place taken
    Load();
    Step();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
    // Framing is applied for this aspect before the matrices are read, since the projection below
    // has to match what the screen would show.
    camera->ApplyFraming(aspect);
    const glm::mat4 vp = camera->projectionMatrix(aspect) * camera->viewMatrix();
    std::vector<std::pair<std::string, ui::Rect>> hud;
    const std::vector<const char*> pieces{"PauseButton",     "SubLevelPanel", "Coins",
                                          "BannerSlot",      "TapCard",       "DragCard",
                                          "FrameRateCounter"};
    for (const char* name : pieces)
        if (GameObject* o = GameObject::Find(name)) hud.push_back({name, ui::ScreenRectOf(o)});
    // The loop above skips a piece it cannot find, and a missing piece covers nothing. Comparing
    // the counts turns a renamed or absent piece into a failure instead of a quiet pass.
    ASSERT_EQ(hud.size(), pieces.size());
    for (const auto& [what, p] : Watched()) {
        const glm::vec4 clip = vp * glm::vec4(p, 1);
        // Dividing by w gives -1 to 1 across the screen, which is then scaled to pixels from the
        // bottom left, as the HUD rectangles are. On a 540 wide screen, 0 lands at 270 and 1 at
        // 540.
        const glm::vec2 px((clip.x / clip.w + 1) / 2 * s.width,
                           (clip.y / clip.w + 1) / 2 * s.height);
        EXPECT_TRUE(px.x >= 0 && px.x <= s.width && px.y >= 0 && px.y <= s.height)
            << what << " is off screen at " << px.x << "," << px.y;
        for (const auto& [name, r] : hud)
            EXPECT_FALSE(r.Contains(px))
                << name << " covers " << what << " at " << px.x << "," << px.y;
    }
    // The HUD itself is on screen, each piece clear of the others.
    for (size_t i = 0; i < hud.size(); ++i) {
        const ui::Rect& r = hud[i].second;
        EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= s.width && r.yMax() <= s.height)
            << hud[i].first;
        // Starting at i + 1 compares each pair once and never a piece with itself.
        for (size_t j = i + 1; j < hud.size(); ++j) {
            const ui::Rect& o = hud[j].second;
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching edges count as apart: a piece ending at x = 100 is clear of one starting at
            // 100.
            const bool apart = r.xMax() <= o.xMin() || o.xMax() <= r.xMin() ||
                               r.yMax() <= o.yMin() || o.yMax() <= r.yMin();
            EXPECT_TRUE(apart) << hud[i].first << " overlaps " << hud[j].first;
        }
    }
}

// The sizes cover both orientations, a narrow screen and aspects from 0.45 (720 by 1600) to about
// 1.78 (960 by 540), so framing and HUD are tried at both extremes.
INSTANTIATE_TEST_SUITE_P(Screens, ArenaLayoutTest,
                         testing::Values(ScreenCase{"portrait", 540, 960},
                                         ScreenCase{"landscape", 960, 540},
                                         ScreenCase{"small_portrait", 303, 540},
                                         ScreenCase{"tall_phone", 720, 1600},
                                         ScreenCase{"wide_tablet", 1366, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
