#pragma once
// The finish gate's trigger: takes in the character and the team as they arrive and declares the
// level won once everyone still standing is in.
#include "platform/core/core.h"

class AppController;

class LevelComplete : public engine::Behaviour {
  public:
    engine::Ref<AppController> gameManager;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    bool playerReached = false;
    bool allplayerTeamReached = false;
    int reachedPlayerTeam = 0;
};
