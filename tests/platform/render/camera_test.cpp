#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

#include "platform/core/core.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineTest {
  protected:
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();

    glm::vec3 ToNdc(const glm::vec3& world, float aspect) const {
        const glm::vec4 clip = camera->projectionMatrix(aspect) * camera->viewMatrix() * glm::vec4(world, 1);
        return glm::vec3(clip) / clip.w;
    }
};

TEST_F(CameraTest, WorldRightIsScreenRightAndNearIsInFront) {
    camera->transform()->SetPosition({0, 0, -10});
    EXPECT_GT(ToNdc({1, 0, 0}, 1).x, 0.f) << "mirrored view";
    EXPECT_GT(ToNdc({0, 1, 0}, 1).y, 0.f);
    const glm::vec3 near = ToNdc({0, 0, -5}, 1), far = ToNdc({0, 0, 50}, 1);
    EXPECT_LT(near.z, far.z);
    EXPECT_GT(near.z, -1.f);
    EXPECT_LT(far.z, 1.f);
}

// The arena at a steep look down, in portrait and in landscape, and a level view.
TEST_F(CameraTest, FramingFitsTheBoxTightlyAtAnyAspect) {
    const glm::vec3 lo(-7, 0, -18), hi(7, 1.2f, 15);
    struct Case {
        float pitch, aspect, fov, margin;
    };
    for (const Case c : {Case{62, 540.f / 960.f, 50, 0.02f}, Case{62, 16.f / 9.f, 50, 0.02f},
                         Case{0, 1.f, 60, 0.f}, Case{85, 0.5f, 40, 0.1f}}) {
        camera->transform()->SetEulerAngles({c.pitch, 0, 0});
        camera->fieldOfView = c.fov;
        camera->frameBounds = true;
        camera->boundsMin = lo;
        camera->boundsMax = hi;
        camera->frameMargin = c.margin;
        camera->ApplyFraming(c.aspect);
        float extent = 0;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const glm::vec3 ndc = ToNdc(p, c.aspect);
            const float limit = 1 - 2 * c.margin + 1e-3f;
            EXPECT_LE(std::abs(ndc.x), limit) << "pitch " << c.pitch << " aspect " << c.aspect;
            EXPECT_LE(std::abs(ndc.y), limit) << "pitch " << c.pitch << " aspect " << c.aspect;
            extent = std::max({extent, std::abs(ndc.x), std::abs(ndc.y)});
        }
        // Tight: some corner touches the kept edge, so the box is as large as it can be.
        EXPECT_NEAR(extent, 1 - 2 * c.margin, 0.01f) << "pitch " << c.pitch << " aspect " << c.aspect;
    }
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCamera) {
    Camera* second = GameObject::Create("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
