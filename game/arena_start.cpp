/*
 * Starts the arena scene with the character the game manager has selected, passing null on to the
 * touch area and the level when no player is found.
 */
#include "game/arena_start.h"

#include "gameplay/game_manager.h"

using namespace engine;

void ArenaStart::Start() {
    auto& gm = GameManager::Instance();
    gm.InitializeGame();
    int index = gm.CurrentPlayer;
    // An index outside the list falls back to the first character.
    if (index < 0 || index >= static_cast<int>(Players.size())) index = 0;
    for (size_t i = 0; i < Players.size(); ++i)
        if (Players[i]) Players[i]->SetActive(static_cast<int>(i) == index);
    GameObject* root = Players.empty() ? nullptr : Players[index].Get();
    PlayerController* pc = root ? root->GetComponentInChildren<PlayerController>() : nullptr;
    if (touch) {
        touch->player.Reset(pc);
        touch->RotaterAnim.Reset(root ? root->GetComponent<Animator>() : nullptr);
    }
    if (level) {
        // Set before activation, so the level has its player when it starts.
        level->Player.Reset(pc ? pc->gameObject() : nullptr);
        level->gameObject()->SetActive(true);
    }
}
