/*
 * Checks the camera by projecting known world points and looking at where they land on screen. The
 * fixture's one camera is posed by a test, and ToNdc runs points through its view and projection
 * matrices, so framing and shake are judged by their effect on the picture. The framing tests set
 * the bounds and margins first, call ApplyFraming, and then project with the same aspect. The last
 * test covers how the main camera is chosen.
 */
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

    // Takes a world point to clip space and divides by w, giving -1..1 on each axis for a visible
    // point. Both matrices are fetched on each call, so a change to the camera shows in the next
    // result. The point must not lie in the eye's plane, where w is 0.
    glm::vec3 ToNdc(const glm::vec3& world, float aspect) const {
        const glm::vec4 clip =
            camera->projectionMatrix(aspect) * camera->viewMatrix() * glm::vec4(world, 1);
        return glm::vec3(clip) / clip.w;
    }
};

TEST_F(CameraTest, WorldRightIsScreenRightAndNearIsInFront) {
    camera->transform()->SetPosition({0, 0, -10});
    EXPECT_GT(ToNdc({1, 0, 0}, 1).x, 0.f) << "mirrored view";
    EXPECT_GT(ToNdc({0, 1, 0}, 1).y, 0.f);
    // From z = -10 looking along +z, these points are 5 and 60 units ahead.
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
            // The three low bits of i pick low or high per axis: i = 5 gives (hi.x, lo.y, hi.z).
            const glm::vec3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const glm::vec3 ndc = ToNdc(p, c.aspect);
            // The margin is a share of the view on each side and NDC is 2 wide, so 0.02 leaves a
            // limit of 0.96.
            const float limit = 1 - 2 * c.margin + 1e-3f;
            EXPECT_LE(std::abs(ndc.x), limit) << "pitch " << c.pitch << " aspect " << c.aspect;
            EXPECT_LE(std::abs(ndc.y), limit) << "pitch " << c.pitch << " aspect " << c.aspect;
            // Both axes feed one maximum, because only the tighter axis can reach the limit.
            extent = std::max({extent, std::abs(ndc.x), std::abs(ndc.y)});
        }
        // Tight: some corner touches the kept edge, so the box is as large as it can be.
        EXPECT_NEAR(extent, 1 - 2 * c.margin, 0.01f)
            << "pitch " << c.pitch << " aspect " << c.aspect;
    }
}

// Bands kept free for a HUD: the box stays out of them and still fills what is left.
TEST_F(CameraTest, FramingKeepsTheInsetBandsClearOfTheBox) {
    const glm::vec3 lo(-7, 0, -18), hi(7, 1.2f, 15);
    struct Case {
        float aspect;
        glm::vec4 insets;  // left, bottom, right, top
    };
    for (const Case c :
         {Case{540.f / 960.f, {0, 0.11f, 0, 0.1f}}, Case{16.f / 9.f, {0.27f, 0, 0.27f, 0.02f}},
          Case{1.f, {0.3f, 0, 0, 0.2f}}}) {
        camera->transform()->SetEulerAngles({55, 0, 0});
        camera->fieldOfView = 40;
        camera->frameBounds = true;
        camera->boundsMin = lo;
        camera->boundsMax = hi;
        // With no margin, the insets alone hold the box back.
        camera->frameMargin = 0;
        camera->frameInsets = c.insets;
        camera->ApplyFraming(c.aspect);
        // The free part of the view in NDC, -1..1 across each axis.
        const float left = -1 + 2 * c.insets.x, bottom = -1 + 2 * c.insets.y,
                    right = 1 - 2 * c.insets.z, top = 1 - 2 * c.insets.w;
        float reach = 0;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const glm::vec3 ndc = ToNdc(p, c.aspect);
            EXPECT_GE(ndc.x, left - 1e-3f) << c.aspect;
            EXPECT_LE(ndc.x, right + 1e-3f) << c.aspect;
            EXPECT_GE(ndc.y, bottom - 1e-3f) << c.aspect;
            EXPECT_LE(ndc.y, top + 1e-3f) << c.aspect;
            // Each term is 1 when a corner lies on that edge and less when it is inside. With top
            // at 0.8, a corner at y = 0.5 gives 0.7 and one at 0.8 gives 1, so a maximum near 1
            // means some edge is touched.
            reach = std::max(
                {reach, left - ndc.x + 1, ndc.x - right + 1, bottom - ndc.y + 1, ndc.y - top + 1});
        }
        EXPECT_NEAR(reach, 1.f, 0.01f) << "the box does not touch the free part's edge";
    }
}

TEST_F(CameraTest, ShakeMovesTheEyeAcrossTheViewButNotTheTransform) {
    camera->transform()->SetPosition({0, 5, -10});
    camera->transform()->SetEulerAngles({30, 0, 0});
    // Taken before the shake as the picture to compare with.
    const glm::vec3 still = ToNdc({0, 0, 0}, 1);
    camera->shake = {0.5f, -0.25f};
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 5, -10));
    // The shake is measured in the camera's own axes, since the pitch of 30 degrees tilts its up
    // away from world up.
    const glm::vec3 eye = camera->viewPosition() - camera->transform()->position();
    EXPECT_NEAR(glm::dot(eye, camera->transform()->right()), 0.5f, 1e-5f);
    EXPECT_NEAR(glm::dot(eye, camera->transform()->up()), -0.25f, 1e-5f);
    EXPECT_NEAR(glm::dot(eye, camera->transform()->forward()), 0.f, 1e-5f);
    // The eye went right and down, so the scene moves left and up on screen.
    const glm::vec3 shaken = ToNdc({0, 0, 0}, 1);
    EXPECT_LT(shaken.x, still.x);
    EXPECT_GT(shaken.y, still.y);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCamera) {
    Camera* second = GameObject::Create("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    // One camera drops out by its component and the other by its object; either is enough to be
    // passed over.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
