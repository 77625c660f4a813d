#include "game/screens/splash_screen.h"

#include <vector>

#include "game/screens/fader_templates.h"
#include "kit/scenes/fade_system.h"
#include "kit/scenes/lumo_splash_screen.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/core/application.h"
#include "support/kit_fixture.h"

using Quillmark::Lumora::Generic::FadeSystem;
using Quillmark::Lumora::Generic::Lumo_SFXController;
using Quillmark::Lumora::Generic::Lumo_SplashScreen;
using Quillmark::Lumora::Settings::LumoSettings;
using Quillmark::Shared::SoundType;

namespace {

// The added 0.5 rounds to the nearest frame; the cast alone would drop a frame when the product
// falls just below a whole number.
constexpr int kOutFrames = static_cast<int>(screens::kFadeOutSeconds * 60 + 0.5);

class RecordingSFX : public Lumo_SFXController {
  public:
    std::vector<SoundType> played;
    // Notes the request and plays nothing, so a test can compare the exact list of sounds asked
    // for.
    void PlaySingleSFX(SoundType type) override { played.push_back(type); }
};

// The splash scene as the game builds it, with the wait set by the test, and a marker scene in
// place of "GamePlay".
class SplashScreenTest : public testing_support::KitTest {
  protected:
    SplashScreenTest() {
        screens::RegisterFaderTemplates();
        engine::Engine::RegisterScene("GamePlay", [] { engine::GameObject::Create("Main"); });
        engine::Engine::RegisterScene("Splash", [this] {
            // Created before the splash, so a controller already exists when the splash asks for
            // its sound.
            if (withSound) sfx = engine::GameObject::Create("SFX")->AddComponent<RecordingSFX>();
            splash = screens::BuildSplashScreen();
            splash->WaitTime = waitTime;
        });
    }
    std::string Scene() { return engine().GetActiveScene().name; }

    float waitTime = 3;
    bool withSound = false;
    Lumo_SplashScreen* splash = nullptr;
    RecordingSFX* sfx = nullptr;
};

// The wait is in game time and begins when the game is initialised; the fade into "GamePlay"
// is taken whatever FadeTransition says.
TEST_F(SplashScreenTest, FadesIntoGamePlayWaitTimeAfterTheGameIsInitialised) {
    struct Case {
        float waitTime, timeScale;
        bool fadeTransition;
    };
    for (const Case& c : {Case{3, 1, true}, Case{1, 0.5f, false}, Case{0.5f, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.waitTime << " s at " << c.timeScale);
        ResetRun();
        waitTime = c.waitTime;
        LumoSettings::Instance().FadeTransition = c.fadeTransition;
        engine().LoadSceneNow("Splash");
        engine::Time::SetTimeScale(c.timeScale);
        Step();  // the splash starts and initialises the game
        ASSERT_TRUE(Quillmark::Lumora::Generic::SaveData::Instance);
        // A slower game stretches the wait in real frames: 3 s at scale 1 is 180 frames, 1 s at
        // 0.5 is 120, and 0.5 s at 2 is 15.
        const int waitFrames = static_cast<int>(c.waitTime / c.timeScale * 60 + 0.5);
        // With the frame already stepped this makes one frame less than the wait, so the fade must
        // not have begun. The next three frames carry it just past the end.
        Step(waitFrames - 2);
        EXPECT_FALSE(FadeSystem::Instance->IsCovering());
        Step(3);
        EXPECT_TRUE(FadeSystem::Instance->IsCovering());
        EXPECT_EQ(Scene(), "Splash");
        // The scene changes only after the fade-out has fully covered the screen; two extra frames
        // allow for the load.
        Step(kOutFrames + 2);
        EXPECT_EQ(Scene(), "GamePlay");
        EXPECT_NE(engine::GameObject::Find("Main"), nullptr);
    }
}

TEST_F(SplashScreenTest, ShowsTheBrandLogoPlaysTheSplashSoundAndAsksForSixtyFrames) {
    withSound = true;
    engine().LoadSceneNow("Splash");
    Step();
    auto logo = LumoSettings::GetBrandLogo();
    ASSERT_TRUE(logo);
    ASSERT_TRUE(splash->BrandLogo->texture);
    // Compares addresses, so the splash must show the settings' own image and not a copy of it.
    EXPECT_EQ(splash->BrandLogo->texture.get(), &logo->image);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // Comparing the whole list also fails if the sound is asked for twice.
    EXPECT_EQ(sfx->played, std::vector<SoundType>{SoundType::GameSplash});
}

}  // namespace
