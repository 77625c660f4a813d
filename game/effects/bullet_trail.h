#pragma once
// Keeps a trail behind one bullet: a point every frame while it flies and one at every bounce,
// so the streak turns its corners where the bullet did; the trail fades on after the shot ends.
#include "platform/render/trail_renderer.h"

class BulletTrail : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> bullet;

    void Restart();                       // a new shot leaves the muzzle
    void Corner(const glm::vec3& point);  // the bullet bounced here
    void Start() override;
    void LateUpdate() override;

  private:
    engine::TrailRenderer* Trail();
    engine::Ref<engine::TrailRenderer> trail_;
};
