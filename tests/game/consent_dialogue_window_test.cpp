// The consent dialog drawn in a real 540 x 960 window: a button the dialog disables has to look
// disabled, or the player presses it and nothing happens. Skipped where there is no display;
// the frames are left as PNGs in the build directory to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game/screens/consent_dialogue_templates.h"
#include "platform/core/core.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "support/kit_fixture.h"
#include "support/window_pixels.h"

using namespace engine;
using namespace testing_support;

namespace {

class ConsentDialogueWindowTest : public KitTest {
  protected:
    void SetUp() override {
        std::string why;
        window = render::Window::Open({"consent test", 540, 960, false}, &why);
        if (!window) GTEST_SKIP() << "no window: " << why;
        Application::SetHeadless(false);
        dialogue = BuildConsentDialogue(Quillmark::Shared::Orientation::Portrait);
        dialogue->SetActive(true);
        Step();
    }
    void TearDown() override { Application::SetHeadless(true); }

    ui::Button* ButtonNamed(const std::string& name) const {
        Transform* t = FindPath(dialogue->transform(), "Panel/" + name);
        return t ? t->gameObject()->GetComponent<ui::Button>() : nullptr;
    }
    // The mean difference per channel between two frames over a rectangle.
    static double MeanDifference(const Image& a, const Image& b, const ui::Rect& r) {
        long sum = 0, n = 0;
        for (int y = int(r.yMin()) + 2; y < int(r.yMax()) - 2; ++y)
            for (int x = int(r.xMin()) + 2; x < int(r.xMax()) - 2; ++x) {
                const glm::ivec3 d = glm::abs(PixelAt(a, x, y) - PixelAt(b, x, y));
                sum += d.r + d.g + d.b;
                n += 3;
            }
        return n ? double(sum) / n : 0;
    }
    static int Brightness(glm::ivec3 p) { return p.r + p.g + p.b; }

    std::unique_ptr<render::Window> window;
    GameObject* dialogue = nullptr;
};

// Either button, drawn enabled and then disabled: the disabled one is plainly different, and
// paler, nearer the card it sits on, rather than bolder.
TEST_F(ConsentDialogueWindowTest, ADisabledButtonIsDrawnDimmed) {
    for (const char* name : {"CloseButton", "AcceptButton"}) {
        SCOPED_TRACE(name);
        ui::Button* button = ButtonNamed(name);
        ASSERT_NE(button, nullptr);
        const ui::Rect r = ui::ScreenRectOf(button->gameObject());
        // The face, clear of the label and the lip; the card beside the button.
        const glm::vec2 face{r.xMin() + 14, r.yMax() - 12};
        const glm::vec2 card{r.xMin() + r.width / 2, r.yMax() + 8};

        button->SetInteractable(true);
        const Image enabled = DrawFrame(*window, std::string("consent_") + name + "_enabled.png");
        button->SetInteractable(false);
        const Image disabled = DrawFrame(*window, std::string("consent_") + name + "_disabled.png");

        EXPECT_GT(MeanDifference(enabled, disabled, r), 30) << "the two states look alike";
        const int cardLight = Brightness(PixelAt(disabled, card));
        EXPECT_LT(std::abs(cardLight - Brightness(PixelAt(disabled, face))),
                  std::abs(cardLight - Brightness(PixelAt(enabled, face))))
            << "the disabled face is not paler";
    }
}

}  // namespace
