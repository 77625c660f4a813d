#pragma once
// The real arena scene on the real physics and navigation, headless, with the save data chosen
// by the test before the level is built.
#include "game/scenes.h"
#include "gameplay/ai.h"
#include "gameplay/app_controller.h"
#include "gameplay/bullet.h"
#include "gameplay/enemy_bullet.h"
#include "gameplay/layers.h"
#include "gameplay/touch_controller.h"
#include "kit/save/save_data.h"
#include "platform/ui/input.h"
#include "support/kit_fixture.h"

class ArenaTest : public testing_support::KitTest {
  protected:
    using SaveData = Quillmark::Lumora::Generic::SaveData;

    ArenaTest() {
        std::string error;
        EXPECT_TRUE(RegisterScenes(&error)) << error;
        SaveData::Instance = std::make_shared<SaveData>();
    }
    // Builds the level and lets it start: the scene opens straight on its gameplay screen.
    void Load() {
        GameManager::Instance().ReloadGame = true;
        engine().LoadSceneNow("GamePlay");
        Step(2);
        level = engine::FindObjectOfType<AppController>();
        touch = engine::GameObject::Find("TouchControl")->GetComponent<TouchController>();
        player = touch->player.Get();
        ai = engine::FindObjectOfType<Ai>();
    }
    Bullet* PlayerBullet() const { return player->Bullet->GetComponent<Bullet>(); }
    EnemyBullet* TheEnemyBullet() const { return ai->enemyBullet->GetComponent<EnemyBullet>(); }
    // The enemy's bullet fired from just in front of `member`, straight at it.
    void EnemyShotAt(engine::GameObject* member) {
        EnemyBullet* eb = TheEnemyBullet();
        eb->gameObject()->SetActive(true);
        Step();
        eb->transform()->SetPosition(member->transform()->position() + glm::vec3(0, 0.8f, 1.5f));
        ai->enemyBullet->SetVelocity({0, 0, -30});
    }
    void Feed(engine::PointerEventType type, glm::vec2 at = {270, 480}) {
        engine::Input::FeedPointer({type, at});
    }
    // A down and an up with `held` seconds between them.
    void Tap(float held = 0.03f) {
        Feed(engine::PointerEventType::Down);
        StepSeconds(held);
        Feed(engine::PointerEventType::Up);
        Step(2);
    }
    std::vector<engine::GameObject*> Children(const char* name) {
        std::vector<engine::GameObject*> out;
        for (auto* t : engine::GameObject::Find(name)->transform()->children())
            out.push_back(t->gameObject());
        return out;
    }
    int ActiveChildren(const char* name) {
        int n = 0;
        for (auto* o : Children(name)) n += o->activeSelf();
        return n;
    }

    AppController* level = nullptr;
    TouchController* touch = nullptr;
    PlayerController* player = nullptr;
    Ai* ai = nullptr;
};
