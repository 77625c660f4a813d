/*
 * Checks loading JSON, images and object templates by a path relative to the resource root,
 * without a file extension. The fixture points the root at a temporary directory, the tests write
 * assets there and load them back. A failed load gives null, with the reason in an optional error
 * string.
 */
#include "platform/core/resources_json.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::WriteText;

namespace {

class ResourcesTest : public testing_support::EngineTest {
  protected:
    ResourcesTest() {
        std::filesystem::create_directories(dir.path() / "A/B");
        Resources::SetRoot(dir.path());
    }
    // Templates sit in a static registry, so they are dropped here to keep them out of the next
    // test.
    ~ResourcesTest() override { Resources::ClearTemplates(); }
    testing_support::TempDir dir;
};

TEST_F(ResourcesTest, JsonAssetsByPathWithClearFailures) {
    WriteText(dir / "A/B/Good.json", R"({"x": 1})");
    WriteText(dir / "A/B/Bad.json", "{not json");
    auto good = Resources::LoadJson("A/B/Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->json["x"], 1);
    // Compares pointers, not contents: a second load has to give the same asset object.
    EXPECT_EQ(Resources::LoadJson("A/B/Good"), good);  // cached
    std::string error;
    EXPECT_EQ(Resources::LoadJson("A/B/Bad", &error), nullptr);
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
    EXPECT_EQ(Resources::LoadJson("A/B/Missing"), nullptr);
    // Paths that climb out of the root or are absolute give null as well.
    EXPECT_EQ(Resources::LoadJson("../etc/passwd"), nullptr);
    EXPECT_EQ(Resources::LoadJson("/etc/passwd"), nullptr);
}

TEST_F(ResourcesTest, ImageThatDoesNotDecodeIsNoImage) {
    WriteText(dir / "A/broken.png", "garbage bytes");
    std::string error;
    EXPECT_EQ(Resources::LoadImage("A/broken", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // Two pixels in one row, four RGBA bytes each: opaque red, then opaque green.
    Image img{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
    ASSERT_TRUE(WritePng((dir / "A/ok.png").string(), img));
    auto ok = Resources::LoadImage("A/ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->image.width, 2);
    EXPECT_EQ(ok->image.rgba, img.rgba);
}

TEST_F(ResourcesTest, TemplatesBuildFreshTreesAwakenedAfterTheBuilder) {
    struct Part : Behaviour {
        int value = 0;
        // Stays -1 if Awake is not called, which tells that apart from an Awake that came too
        // early and saw 0.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Resources::RegisterTemplate("T/Thing", [] {
        auto* o = GameObject::Create("Thing");
        // The value is set after AddComponent returns, so Awake can see 7 only if it is held back
        // until the builder has finished.
        o->AddComponent<Part>()->value = 7;
        GameObject::Create("Child", o->transform());
        return o;
    });
    auto t = Resources::LoadTemplate("T/Thing");
    ASSERT_TRUE(t);
    // glm takes w first, so this quaternion is the identity rotation.
    auto* a = Instantiate(t, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    auto* b = Instantiate(t);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Part>()->seenInAwake, 7);
    EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 3));
    // One child, not two: the second instance has a tree of its own.
    EXPECT_EQ(b->transform()->childCount(), 1);
    EXPECT_EQ(Resources::LoadTemplate("T/None"), nullptr);
    EXPECT_EQ(Instantiate(nullptr), nullptr);
}

}  // namespace
