// Draws real frames; skipped where there is no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/core.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include "support/window_pixels.h"

using namespace engine;
using namespace testing_support;

namespace {

// Opens a real window for each test, with a camera and a canvas, and reads finished frames back as
// images. Tests set up the scene, call Frame and probe single pixels; in these probes y counts
// from the bottom, as in the canvas. The background is pure blue, so a blue pixel means that
// nothing was drawn there.
class WindowRenderTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        std::string why;
        window = render::Window::Open({"render test", 200, 300, false}, &why);
        // Skipping here keeps the test body from running, so the tests may use window without
        // checking it for null.
        if (!window) GTEST_SKIP() << "no window: " << why;
        Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        // Six units in front of the origin, looking along +z: in the tests below a smaller z is
        // nearer to the camera.
        camera->transform()->SetPosition({0, 0, -6});
        camera->backgroundColor = {0, 0, 1, 1};
        canvas = GameObject::Create("Canvas");
        // The same size as the window asked for, so widget rectangles can be given in pixels.
        canvas->AddComponent<ui::Canvas>()->referenceResolution = {200, 300};
    }

    GameObject* Widget(const char* name, const ui::Rect& r) {
        GameObject* o = GameObject::Create(name, canvas->transform());
        auto* rect = o->AddComponent<ui::UIRect>();
        // With both anchors and the pivot at the lower left, the anchored position is the widget's
        // own lower left corner and sizeDelta is its whole size.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = r.min();
        rect->sizeDelta = r.size();
        return o;
    }

    Image Frame() { return DrawFrame(*window); }

    std::unique_ptr<render::Window> window;
    GameObject* canvas = nullptr;
};

TEST_F(WindowRenderTest, DrawsMeshesLinesAndUiInTheirPlaces) {
    auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
    box->size = {1, 1, 1};
    box->color = {1, 0, 0, 1};
    box->emission = 1;
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 1.5f, 0}, {3, 1.5f, 0}});
    line->color = {0, 1, 0, 1};
    line->width = 0.01f;  // far thinner than a pixel: drawn at its minimum width anyway
    Widget("Panel", {0, 0, 50, 50})->AddComponent<ui::Image>()->color = {1, 1, 0, 1};
    auto* fill = Widget("Fill", {100, 0, 100, 50})->AddComponent<ui::Image>();
    fill->color = {1, 1, 1, 1};
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    // Half of 100 starting at x = 100 ends at 150, so x = 125 is inside and x = 175 is not.
    fill->SetFillAmount(0.5f);

    const Image img = Frame();
    ASSERT_EQ(img.width, window->width());
    EXPECT_EQ(PixelAt(img, window->width() / 2, window->height() / 2), glm::ivec3(255, 0, 0))
        << "box";
    EXPECT_EQ(PixelAt(img, 5, window->height() - 5), glm::ivec3(0, 0, 255)) << "background";
    EXPECT_EQ(PixelAt(img, 25, 25), glm::ivec3(255, 255, 0)) << "panel, bottom-left";
    EXPECT_EQ(PixelAt(img, 125, 25), glm::ivec3(255, 255, 255)) << "filled half";
    EXPECT_EQ(PixelAt(img, 175, 25), glm::ivec3(0, 0, 255)) << "unfilled half";
    // The line crosses the view above the box.
    int green = 0;
    // Walks up the middle column from the centre of the window: the row the line falls on need not
    // be known, only that at least three pixels are pure green.
    for (int y = window->height() / 2; y < window->height(); ++y)
        if (PixelAt(img, window->width() / 2, y) == glm::ivec3(0, 255, 0)) ++green;
    EXPECT_GE(green, 3) << "line thinner than its minimum width";
}

// A line far thinner than a pixel, drawn at every angle of a sweep: at its minimum width and
// smoothed, it must stay one unbroken stroke, with no dashes where a rasteriser without
// multisampling drops thin slivers.
TEST_F(WindowRenderTest, AThinLineStaysUnbrokenAtEveryAngleOfASweep) {
    Camera* camera = Camera::main();
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->color = {0, 1, 0, 1};
    line->width = 0.001f;
    const float aspect = static_cast<float>(window->width()) / static_cast<float>(window->height());
    for (int degrees = 0; degrees < 180; degrees += 7) {
        const float a = glm::radians(static_cast<float>(degrees) + 0.5f);
        const glm::vec3 d(std::cos(a), std::sin(a), 0);
        line->SetPositions({-d * 2.f, d * 2.f});
        const Image img = Frame();
        const glm::mat4 vp = camera->projectionMatrix(aspect) * camera->viewMatrix();
        // Follows a point the way the frame does: to clip space, divided by w, then from -1..1 to
        // pixels. With a width of 200, 0 lands on pixel 100.
        auto pixelOf = [&](const glm::vec3& p) {
            const glm::vec4 c = vp * glm::vec4(p, 1);
            return glm::vec2((c.x / c.w + 1) / 2 * window->width(),
                             (c.y / c.w + 1) / 2 * window->height());
        };
        // The line reaches 2 units each way but is probed only to 1.6, clear of its ends.
        const glm::vec2 from = pixelOf(-d * 1.6f), to = pixelOf(d * 1.6f);
        const int steps = static_cast<int>(glm::length(to - from));
        int gaps = 0;
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 q = from + (to - from) * (static_cast<float>(i) / steps);
            const glm::ivec3 px = PixelAt(img, static_cast<int>(q.x), static_cast<int>(q.y));
            // The background is blue, so too little green or too much blue means that it shows
            // through the stroke.
            if (px.g < 240 || px.b > 15) ++gaps;
        }
        EXPECT_EQ(gaps, 0) << "at " << degrees << " degrees, of " << steps << " pixels";
    }
}

// One MeshRenderer draws both parts of the shared model. The box stands at x = -1 and the sphere
// at x = 1, and the probes 30 pixels either side of the middle fall on them.
TEST_F(WindowRenderTest, AModelDrawsEachPartInItsColourAndAFlashWhitensIt) {
    auto model = std::make_shared<MeshModel>();
    model->parts.push_back(
        {PrimitiveMesh::Box, {1, 1, 1}, {-1, 0, 0}, glm::quat(1, 0, 0, 0), {1, 0, 0, 1}, 1});
    model->parts.push_back(
        {PrimitiveMesh::LowSphere, {1, 1, 1}, {1, 0, 0}, glm::quat(1, 0, 0, 0), {0, 1, 0, 1}, 1});
    auto* r = GameObject::Create("Model")->AddComponent<MeshRenderer>();
    r->model = model;
    const int cy = window->height() / 2;
    const int left = window->width() / 2 - 30, right = window->width() / 2 + 30;
    Image img = Frame();
    EXPECT_EQ(PixelAt(img, left, cy), glm::ivec3(255, 0, 0)) << "the box";
    EXPECT_EQ(PixelAt(img, right, cy), glm::ivec3(0, 255, 0)) << "the sphere";
    r->color = {1, 1, 1, 1};
    // A flash of 1 replaces the parts' own colours altogether, so red and green both turn to full
    // white.
    r->flash = 1;
    img = Frame();
    EXPECT_EQ(PixelAt(img, left, cy), glm::ivec3(255, 255, 255));
    EXPECT_EQ(PixelAt(img, right, cy), glm::ivec3(255, 255, 255));
}

// Only the outside of a closed shape is drawn, whichever way it is turned or mirrored: its
// near face looks exactly like a flat square drawn in the same place, which is never culled.
TEST_F(WindowRenderTest, ClosedShapesShowTheNearFaceHoweverTurnedOrMirrored) {
    const int cx = window->width() / 2, cy = window->height() / 2;
    auto* face = GameObject::Create("Face")->AddComponent<MeshRenderer>();
    face->mesh = PrimitiveMesh::Plane;
    // The near face of a unit box at the origin lies at z = -0.5, so the square stands exactly
    // there.
    face->transform()->SetPosition({0, 0, -0.5f});
    // A turn of -90 degrees about x takes +y to -z, so the plane's upper side faces the camera.
    face->transform()->SetRotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0)));
    // The shade is measured and not written down, so the test does not depend on how the renderer
    // lights a face.
    const glm::ivec3 near = PixelAt(Frame(), cx, cy);
    // If the square were missing, near would be the background and boxes that draw nothing would
    // pass below.
    ASSERT_NE(near, glm::ivec3(0, 0, 255)) << "the square is drawn";
    // Hidden before the boxes come, or it would cover the very face that is tested.
    face->gameObject()->SetActive(false);

    struct Case {
        const char* name;
        glm::vec3 scale;
        glm::quat rotation;
    };
    // A negative scale on one axis reverses the winding of the triangles, which would swap inside
    // and outside for culling. On two axes the reversals cancel, so the last case winds as built.
    const Case cases[] = {
        {"as built", {1, 1, 1}, glm::quat(1, 0, 0, 0)},
        {"turned round", {1, 1, 1}, glm::angleAxis(glm::radians(180.f), glm::vec3(0, 1, 0))},
        {"on its side", {1, 1, 1}, glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1))},
        {"mirrored", {-1, 1, 1}, glm::quat(1, 0, 0, 0)},
        {"mirrored twice", {-1, -1, 1}, glm::quat(1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create(c.name);
        o->transform()->SetRotation(c.rotation);
        o->transform()->SetLocalScale(c.scale);
        o->AddComponent<MeshRenderer>();  // a unit box
        ExpectNear(PixelAt(Frame(), cx, cy), near, 3, c.name);
        o->SetActive(false);
    }
}

// Copies of one mesh are drawn together, each where it stands and in its own colour.
TEST_F(WindowRenderTest, CopiesOfOneMeshKeepTheirOwnPlacesAndColours) {
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        auto* r = GameObject::Create("Copy")->AddComponent<MeshRenderer>();
        r->size = {0.6f, 0.6f, 0.6f};
        r->color = colours[i];
        r->emission = 1;
        // Positions are x = -1.5, -0.5, 0.5 and 1.5 with y going -1, 1, -1, 1, so no two copies of
        // size 0.6 overlap.
        r->transform()->SetPosition({-1.5f + static_cast<float>(i), i % 2 ? 1.f : -1.f, 0});
        // The mirrored copy winds the other way round, so it needs other culling than its
        // neighbours and must still keep its place and colour.
        if (i == 2) r->transform()->SetLocalScale({-1, 1, 1});  // among them, a mirrored one
    }
    const Image img = Frame();
    auto* camera = Camera::main();
    const float aspect = static_cast<float>(window->width()) / window->height();
    const glm::mat4 vp = camera->projectionMatrix(aspect) * camera->viewMatrix();
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 c = vp * glm::vec4(-1.5f + static_cast<float>(i), i % 2 ? 1.f : -1.f, 0, 1);
        const int x = static_cast<int>((c.x / c.w + 1) / 2 * window->width());
        const int y = static_cast<int>((c.y / c.w + 1) / 2 * window->height());
        ExpectNear(PixelAt(img, x, y), Rgb(colours[i]), 1, "copy");
    }
}

TEST_F(WindowRenderTest, ParticlesAndTrailsAreDrawn) {
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->additive = true;
    sparks->gravity = glm::vec3(0.f);
    ParticleSystem::Burst b;
    b.count = 1;
    // Without speed or gravity the one particle stays where it starts, in the middle of the view,
    // and its 10 seconds of life outlast the test.
    b.speedMin = b.speedMax = 0;
    b.sizeMin = b.sizeMax = 1.5f;
    b.lifeMin = b.lifeMax = 10;
    b.colors = {{1, 1, 0, 1}};
    sparks->Emit(b);
    auto* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
    trail->time = 100;
    trail->width = 0.4f;
    trail->endWidthScale = 1;
    trail->color = {1, 0, 1, 1};
    for (float y : {-3.f, -2.f, -1.5f}) trail->AddPoint({1.5f, y, 0});
    const Image img = Frame();
    const glm::ivec3 centre = PixelAt(img, window->width() / 2, window->height() / 2);
    // Yellow added to blue gives nearly white, so red and green must both rise from 0.
    EXPECT_GT(centre.r, 200) << "the spark adds its light over the blue";
    EXPECT_GT(centre.g, 200);
    // The trail's newest end, to the right of and below the middle, is bright magenta.
    int magenta = 0;
    for (int y = 0; y < window->height() / 2; ++y)
        for (int x = window->width() / 2; x < window->width(); ++x) {
            const glm::ivec3 p = PixelAt(img, x, y);
            // The blue background has no red and the spark has as much green as red, so neither is
            // counted.
            if (p.r > 150 && p.g < 60) ++magenta;
        }
    EXPECT_GT(magenta, 20);
}

TEST_F(WindowRenderTest, MissingAssetsAreWarnedOnceAndShownAsPlaceholders) {
    auto* sprite = Widget("Sprite", {0, 0, 60, 60})->AddComponent<ui::Image>();
    sprite->sprite = "No/Such/Image";
    auto* text = Widget("Label", {0, 100, 200, 60})->AddComponent<ui::Text>();
    text->text = "Hello";
    text->font = "No/Such/Font";
    text->color = {1, 1, 1, 1};
    auto* good = Widget("Good", {0, 200, 200, 60})->AddComponent<ui::Text>();
    good->text = "WWWW";
    good->fontSize = 40;
    good->color = {1, 1, 1, 1};

    // Two frames, so that a warning repeated for each frame would be counted twice.
    Frame();
    const Image img = Frame();
    EXPECT_EQ(log().Count("Image 'No/Such/Image' cannot be shown"), 1);
    EXPECT_EQ(log().Count("Font 'No/Such/Font' not found"), 1);
    EXPECT_NE(PixelAt(img, 30, 30), glm::ivec3(0, 0, 255)) << "no placeholder for the image";
    EXPECT_NE(PixelAt(img, 100, 130), glm::ivec3(0, 0, 255)) << "no placeholder for the text";
    int lit = 0;
    for (int y = 200; y < 260; ++y)
        for (int x = 0; x < 200; ++x)
            if (PixelAt(img, x, y).r > 200) ++lit;
    EXPECT_GT(lit, 200) << "the packaged font drew nothing";
}

TEST_F(WindowRenderTest, SlicedImageKeepsItsCornersAndStretchesTheRest) {
    // A 30-pixel sprite of nine 10-pixel cells, each its own colour, sliced at 10 on every side
    // and drawn over the whole 200 x 300 window.
    const glm::ivec3 cell[3][3] = {
        {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
        {{255, 255, 0}, {0, 255, 255}, {255, 0, 255}},
        {{255, 255, 255}, {128, 0, 0}, {0, 128, 0}}};  // bottom row first
    Image cells;
    cells.width = cells.height = 30;
    cells.rgba.resize(30 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Row y = 0 is the top of the image and takes cell row 2; y = 25 gives 2 - 2 = 0, the
            // bottom one.
            const glm::ivec3 c = cell[2 - y / 10][x / 10];  // rows are stored top first
            uint8_t* p = &cells.rgba[static_cast<size_t>(y * 30 + x) * 4];
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
            p[3] = 255;
        }
    testing_support::TempDir root;
    std::filesystem::create_directories(root / "UI");
    ASSERT_TRUE(WritePng((root / "UI/Cells.png").string(), cells));
    Resources::SetRoot(root.path());
    auto* image = Widget("Sliced", {0, 0, 200, 300})->AddComponent<ui::Image>();
    image->sprite = "UI/Cells";
    image->type = ui::Image::Type::Sliced;
    image->border = ui::Insets::All(10);

    const Image img = Frame();
    // The root is shared by the whole program, so it goes back before the checks, for the tests
    // that follow.
    Resources::SetRoot(RICOCHET_SOURCE_DIR "/resources");
    // Points clear of the seams, where linear filtering blends neighbouring cells.
    struct Probe {
        int x, y, row, col;
    };
    // The corners stay 10 pixels, so the middle column spans x = 10 to 190 and the middle row y =
    // 10 to 290. At x = 30 a plain stretch would show sprite column 30 * 30 / 200 = 4.5, still in
    // the first cell, where slicing must show the second.
    const Probe probes[] = {
        {5, 5, 0, 0},   {30, 5, 0, 1},    {170, 5, 0, 1},   {195, 5, 0, 2},
        {5, 30, 1, 0},  {5, 150, 1, 0},   {100, 150, 1, 1}, {195, 270, 1, 2},
        {5, 295, 2, 0}, {100, 295, 2, 1}, {195, 295, 2, 2},
    };
    for (const Probe& p : probes) {
        const glm::ivec3 got = PixelAt(img, p.x, p.y), want = cell[p.row][p.col];
        const glm::ivec3 off = glm::abs(got - want);
        EXPECT_LE(std::max({off.r, off.g, off.b}), 2)
            << "at " << p.x << "," << p.y << ": " << got.r << " " << got.g << " " << got.b;
    }
}

// Sprites are made larger than they are drawn: the smaller levels keep one drawn at a quarter of
// its size smooth, and making them costs the frame that first draws the sprite little of its
// 16 ms (a software renderer's own mipmap generation compiles a shader there first).
TEST_F(WindowRenderTest, ASpriteDrawnSmallIsSmoothAndCheapToMake) {
    // One-pixel black and white checks, 320 x 64: a size that is no power of two.
    Image checks;
    checks.width = 320;
    checks.height = 64;
    checks.rgba.resize(size_t(checks.width) * checks.height * 4);
    for (int y = 0; y < checks.height; ++y)
        for (int x = 0; x < checks.width; ++x) {
            uint8_t* p = &checks.rgba[static_cast<size_t>(y * checks.width + x) * 4];
            // Fully black and white pixels alternate both ways. Taking every fourth pixel would
            // hit the same colour each time, since a step of 4 keeps x + y even or odd, so only
            // averaging gives grey.
            p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
            p[3] = 255;
        }
    testing_support::TempDir root;
    std::filesystem::create_directories(root / "UI");
    ASSERT_TRUE(WritePng((root / "UI/Checks.png").string(), checks));
    Image plain;
    plain.width = plain.height = 64;
    plain.rgba.assign(64 * 64 * 4, 255);
    ASSERT_TRUE(WritePng((root / "UI/Plain.png").string(), plain));
    Resources::SetRoot(root.path());
    // The frames before have drawn other sprites, as a game's have by the time a new one comes.
    Widget("Plain", {120, 120, 32, 32})->AddComponent<ui::Image>()->sprite = "UI/Plain";
    // Draws a sprite before the clock starts, so work done once for the first sprite of all is not
    // measured.
    Frame();
    Widget("Checks", {20, 20, 80, 16})->AddComponent<ui::Image>()->sprite = "UI/Checks";

    const auto start = std::chrono::steady_clock::now();
    const Image img = Frame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Resources::SetRoot(RICOCHET_SOURCE_DIR "/resources");
    // Three points inside the widget, which covers x = 20 to 100 and y = 20 to 36. The mean of 0
    // and 255 is 127.5, so 128 is expected on each channel.
    for (const glm::ivec2 at : {glm::ivec2{30, 24}, {60, 28}, {90, 32}}) {
        const glm::ivec3 got = PixelAt(img, at.x, at.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], 128, 24) << "at " << at.x << "," << at.y << ": not an even grey";
    }
    EXPECT_LT(ms, 12.0) << "the first frame with the sprite took " << ms << " ms";
}

TEST_F(WindowRenderTest, BoldTextIsDrawnHeavier) {
    auto label = [&](const char* name, float y, ui::FontStyle style, const char* font) {
        auto* t = Widget(name, {0, y, 200, 60})->AddComponent<ui::Text>();
        t->text = "Bold";
        t->fontSize = 40;
        t->fontStyle = style;
        t->font = font;
        t->color = {1, 1, 1, 1};
    };
    label("Regular", 0, ui::FontStyle::Normal, "");
    label("Bold", 100, ui::FontStyle::Bold, "");                        // the bold face
    label("Emboldened", 200, ui::FontStyle::Bold, "fonts/DejaVuSans");  // a named font
    const Image img = Frame();
    auto lit = [&](int y0) {
        int n = 0;
        for (int y = y0; y < y0 + 60; ++y)
            for (int x = 0; x < 200; ++x)
                if (PixelAt(img, x, y).r > 200) ++n;
        return n;
    };
    // A font that was not found would be replaced and warned about, and the third label would
    // prove nothing.
    EXPECT_EQ(log().Count("Font '"), 0);
    const int regular = lit(0);
    EXPECT_GT(regular, 200);
    // Integer arithmetic: with 400 lit pixels in the regular row the bold face needs more than
    // 500, and the emboldened font more than 450.
    EXPECT_GT(lit(100), regular * 5 / 4);
    EXPECT_GT(lit(200), regular * 9 / 8);
}

// Texts share one atlas; one too large for it, and texts beyond the room it has, get textures of
// their own until the atlas is packed afresh. Wherever its pixels are kept, a text looks the same.
TEST_F(WindowRenderTest, TextsLookTheSameInTheAtlasBeyondItAndAfterItIsPacked) {
    auto label = [&](const std::string& text, const ui::Rect& r, int size) {
        auto* t = Widget("Label", r)->AddComponent<ui::Text>();
        t->text = text;
        t->fontSize = size;
        t->color = {1, 1, 1, 1};
        return t;
    };
    label("Atlas", {0, 0, 200, 60}, 40);
    label("W", {0, 100, 200, 200}, 260);  // taller than a quarter of the atlas
    auto lit = [&](const Image& img, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 200; ++x) n += PixelAt(img, x, y).r > 200 ? 1 : 0;
        return n;
    };
    const Image first = Frame();
    const int small = lit(first, 0, 60), large = lit(first, 100, 300);
    // The equalities below would also hold for texts that never appear, so both counts must be
    // well above zero first.
    ASSERT_GT(small, 200);
    ASSERT_GT(large, 2000);

    // Far more texts than the atlas holds, below the window: the last ones overflow it.
    std::vector<GameObject*> crowd;
    // The number makes each text different, so none can reuse another's pixels. At y = -400 and 60
    // high they end below the window and cannot change the counts.
    for (int i = 0; i < 120; ++i)
        crowd.push_back(
            label("Overflowing text number " + std::to_string(i), {0, -400, 900, 60}, 40)
                ->gameObject());
    for (int frame = 0; frame < 3; ++frame) {
        const Image img = Frame();  // the first overflows, the next draws from the packed atlas
        EXPECT_EQ(lit(img, 0, 60), small) << "frame " << frame;
        EXPECT_EQ(lit(img, 100, 300), large) << "frame " << frame;
    }
    // With the crowd hidden, the first two texts remain and must look as they did at the start,
    // wherever they are now kept.
    for (GameObject* o : crowd) o->SetActive(false);
    for (int frame = 0; frame < 2; ++frame) {
        const Image img = Frame();
        EXPECT_EQ(lit(img, 0, 60), small);
        EXPECT_EQ(lit(img, 100, 300), large);
    }
}

}  // namespace

TEST_F(WindowRenderTest, ColourMarkupDrawsSpansInTheirColoursAndHidesTheTags) {
    auto label = [&](const char* name, float y, const char* text) {
        auto* t = Widget(name, {0, y, 200, 60})->AddComponent<ui::Text>();
        t->text = text;
        t->fontSize = 40;
        t->color = {0, 1, 0, 1};
    };
    label("Rich", 0, "<color=#ff0000ff>MM</color>MM");
    label("Plain", 100, "MMMM");
    const Image img = Frame();
    struct Extent {
        // Starts inside out, so max stays at -1 while nothing has been added; the checks below
        // test for that.
        int min = 1 << 30, max = -1;
        void Add(int x) { min = std::min(min, x), max = std::max(max, x); }
    };
    // Looks at one label's 60 rows. Any pixel that is not exactly the background counts as lit,
    // while red and green take only strong colour, so blended glyph edges widen lit alone.
    auto scan = [&](int y0, Extent& red, Extent& green, Extent& lit) {
        for (int y = y0; y < y0 + 60; ++y)
            for (int x = 0; x < 200; ++x) {
                const glm::ivec3 p = PixelAt(img, x, y);
                if (p == glm::ivec3(0, 0, 255)) continue;
                lit.Add(x);
                if (p.r > 200 && p.g < 60 && p.b < 60) red.Add(x);
                if (p.g > 200 && p.r < 60 && p.b < 60) green.Add(x);
            }
    };
    Extent red, green, lit, plainRed, plainGreen, plainLit;
    scan(0, red, green, lit);
    scan(100, plainRed, plainGreen, plainLit);
    ASSERT_GE(red.max, 0) << "the span is not drawn in its own colour";
    ASSERT_GE(green.max, 0) << "the rest is not drawn in the label's colour";
    EXPECT_LT(red.max, green.min) << "the span comes first";
    EXPECT_LT(plainRed.max, 0) << "plain text has no span";
    // The tags take no room: both rows are as wide.
    EXPECT_NEAR(lit.max - lit.min, plainLit.max - plainLit.min, 3);
}

TEST_F(WindowRenderTest, RawImageRedrawsPixelsChangedInPlace) {
    // A video frame is written into the same image the raw image shows.
    auto surface = std::make_shared<Image>();
    // Writes into the same Image object, so the pointer held by the raw image never changes.
    auto fill = [&](int w, int h, uint8_t r, uint8_t g) {
        surface->width = w;
        surface->height = h;
        surface->rgba.assign(static_cast<size_t>(w) * h * 4, 255);
        for (size_t i = 0; i < surface->rgba.size(); i += 4) {
            surface->rgba[i] = r;
            surface->rgba[i + 1] = g;
            surface->rgba[i + 2] = 0;
        }
        // The pointer stays the same, and in the last fill the size does too, so the revision is
        // what can tell the renderer about new pixels.
        ++surface->revision;
    };
    fill(4, 4, 255, 0);
    Widget("Surface", {0, 0, 100, 100})->AddComponent<ui::RawImage>()->texture = surface;
    EXPECT_EQ(PixelAt(Frame(), 50, 50), glm::ivec3(255, 0, 0));
    // 8 x 2 holds 16 pixels just like 4 x 4, so the shape changes while the buffer keeps its
    // length.
    fill(8, 2, 0, 255);
    EXPECT_EQ(PixelAt(Frame(), 50, 50), glm::ivec3(0, 255, 0)) << "new pixels, new size";
    fill(8, 2, 255, 255);
    EXPECT_EQ(PixelAt(Frame(), 50, 50), glm::ivec3(255, 255, 0)) << "new pixels, same size";
}
