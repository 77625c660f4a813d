// Showing and destroying house ads: the views each show fills, the textures they share, the
// interval gate, the deferred video and the scene-change rule.
#include <gmock/gmock.h>
#include <time.h>

#include <chrono>
#include <functional>
#include <thread>

#include "house_ads_fixture.h"
#include "houseads/creative_cache.h"
#include "houseads/creative_image.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"
#include "mediation/al_settings.h"
#include "platform/core/application.h"
#include "platform/core/core.h"

using namespace house_test;
using Quillmark::Adloom::ALSettings;
using Quillmark::OrvoAds::OrvoAds;
using Quillmark::OrvoAds::Texture;
using Quillmark::Shared::AdTypes;
using testing::IsEmpty;
using testing_support::ReadText;
using testing_support::WriteText;
namespace fs = std::filesystem;

namespace {

// A frame length for tests that count frames: four steps make exactly one second.
constexpr double kQuarter = 0.25;

template <class View>
std::vector<View*> Views() {
    return engine::FindObjectsOfType<View>(true);
}

// The pixels a view shows are whole: width x height RGBA.
bool Whole(const Texture& t) {
    // The cast comes before the multiplication so that the size is worked out in size_t. A 1080 x
    // 1920 picture needs 8,294,400 bytes; a null or half-filled one fails.
    return t && t->width > 0 && t->rgba.size() == static_cast<size_t>(t->width) * t->height * 4;
}

class DisplayTest : public HouseAdsTest {
  protected:
    // Two promoted games with every creative, all downloaded and every format ready.
    OrvoAds* Ready() {
        // The fixture may end with this function because Serve copies it. PreCache has to come
        // before Started, so that the controller finds the files in the cache when it starts.
        PromoFixture f;
        f.FullGame(40, "Forty");
        f.FullGame(41, "Forty-one");
        Serve(f);
        PreCache();
        OrvoAds* orvo = Started();
        Forget();
        return orvo;
    }
    // The format lists hold indexes into adData, not project ids, so finding the game behind a
    // selection takes two lookups.
    int32_t SelectedProject(const OrvoAds& o, const std::vector<int32_t>& list, int32_t at) {
        return o.adData[list[at]].project;
    }
};

TEST_F(DisplayTest, TheIconIsRefilledInOneViewAndItsOldPictureGoesOnlyAfterTheNewIsRead) {
    OrvoAds* orvo = Ready();
    // Read before the show, because a successful show moves currentIcon on to the next creative.
    const int32_t firstProject = SelectedProject(*orvo, orvo->IconAds, orvo->currentIcon);
    orvo->ShowIconAd();
    ASSERT_EQ(Views<OrvoAdsIcon>().size(), 1u);
    OrvoAdsIcon* view = Views<OrvoAdsIcon>()[0];
    EXPECT_EQ(view->appName, firstProject == 40 ? "Forty" : "Forty-one");
    EXPECT_EQ(view->Components.Icon->texture, orvo->icon);
    EXPECT_TRUE(Whole(orvo->icon));
    EXPECT_TRUE(orvo->isIconAdReady) << "the next icon was cached: ready inside the show";
    // A weak pointer watches the first picture without keeping it alive, so its release can be
    // checked at the end.
    const std::weak_ptr<const engine::Image> first = orvo->icon;

    // The next icon cannot be decoded: it is not shown, the one on screen stays.
    const int32_t next = SelectedProject(*orvo, orvo->IconAds, orvo->currentIcon);
    ASSERT_NE(next, firstProject);
    const std::string nextIcon = std::to_string(next) + "/icon.png";
    const std::string whole = ReadText(Cached(nextIcon));
    // Only the cached copy is cut to a third. The server still has the whole file, so fetching it
    // again repairs it.
    WriteText(Cached(nextIcon), whole.substr(0, whole.size() / 3));
    // A strong reference lets the picture be compared after the failed show. It has to be reset
    // afterwards, or the first picture could not expire.
    Texture held = first.lock();
    orvo->ShowIconAd();
    EXPECT_TRUE(Said("Coinwright: A house-ad creative cannot be shown"));
    EXPECT_EQ(view->Components.Icon->texture, held);
    EXPECT_EQ(orvo->icon, held);
    held.reset();
    EXPECT_FALSE(fs::exists(Cached(nextIcon))) << "a broken creative is fetched again";
    Step(8, kQuarter);

    // Once fetched again it shows in the same view, and the first picture is let go.
    ASSERT_TRUE(orvo->isIconAdReady);
    // With two games in rotation the repaired icon may not be the next one up, so the other is
    // shown until it is. The limit of 8 turns a stuck rotation into a failed check and not an
    // endless loop.
    for (int i = 0; i < 8 && SelectedProject(*orvo, orvo->IconAds, orvo->currentIcon) != next;
         ++i) {
        orvo->ShowIconAd();
        Step(8, kQuarter);
    }
    orvo->ShowIconAd();
    EXPECT_EQ(Views<OrvoAdsIcon>().size(), 1u);
    EXPECT_EQ(view->appName, next == 40 ? "Forty" : "Forty-one");
    EXPECT_TRUE(first.expired());
}

// Unlike icons, each interstitial show adds a view. The controller's picture pointers are shared
// with the interstitial video, while every view holds references of its own, so replacing or
// clearing the controller's pointers must not blank a view.
TEST_F(DisplayTest, InterstitialsStackUntilDestroyedAndKeepTheirPicturesWhenReleased) {
    OrvoAds* orvo = Ready();
    EXPECT_TRUE(orvo->ShowInterstitialAd());
    EXPECT_TRUE(orvo->ShowInterstitialAd());
    ASSERT_EQ(Views<OrvoAdsInterstitial>().size(), 2u);
    OrvoAdsInterstitial* a = Views<OrvoAdsInterstitial>()[0];
    const Texture picture = a->Components.AdImage->texture;
    EXPECT_TRUE(Whole(picture));
    EXPECT_EQ(a->Components.AdBG->texture, picture);

    // The interstitial video replaces the shared pictures; the views on screen keep theirs.
    EXPECT_TRUE(orvo->ShowInterstitialVideoAd());
    ASSERT_EQ(Views<OrvoAdsInterstitialVideo>().size(), 1u);
    OrvoAdsInterstitialVideo* video = Views<OrvoAdsInterstitialVideo>()[0];
    EXPECT_NE(orvo->interstitialAdImage, picture);
    EXPECT_TRUE(Whole(a->Components.AdImage->texture));
    EXPECT_TRUE(Whole(a->Components.Icon->texture));

    // The view a is gone after this call, so only video may be used below. The controller's
    // pictures are cleared even though the interstitial video was the last to set them.
    orvo->DestroyAd(AdTypes::INTERSTITIAL);
    EXPECT_THAT(Views<OrvoAdsInterstitial>(), IsEmpty());
    EXPECT_FALSE(orvo->interstitialIcon);
    EXPECT_FALSE(orvo->interstitialAdImage);
    EXPECT_EQ(Views<OrvoAdsInterstitialVideo>().size(), 1u);
    EXPECT_TRUE(Whole(video->Components.Icon->texture));
    EXPECT_TRUE(orvo->isInterstitialAdReady) << "destroying keeps the prepared creative";
}

TEST_F(DisplayTest, TheIntervalGateComesBeforeEverythingElse) {
    OrvoAds* orvo = Ready();
    ALSettings::Instance().EnableTimer = true;
    ALSettings::Instance().TimerValue = 20;
    // Restarts the interval after the frames Ready has stepped, and the next check makes sure the
    // gate really is closed before the shows are tried.
    Quillmark::Adloom::Adloom::Instance->ResetAdTimer();
    ASSERT_GT(Quillmark::Adloom::Adloom::Instance->IntervalLeft(), 1.0);
    EXPECT_FALSE(orvo->ShowInterstitialAd());
    EXPECT_FALSE(orvo->ShowInterstitialVideoAd());
    const auto lines = Lines();
    // Both formats log the same line, so two refused shows must give exactly two of them.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Coinwright: Cannot show interstitial before 30 seconds !"),
              2);
    // The formats are ready here, and the log must not speak of readiness at all: the gate answers
    // first and leaves the prepared creative untouched.
    EXPECT_FALSE(Said("not ready"));
    EXPECT_TRUE(orvo->isInterstitialAdReady);
    EXPECT_THAT(Views<OrvoAdsInterstitial>(), IsEmpty());
    // The extra quarter second carries the clock past the end of the interval and not just up to
    // it.
    StepSeconds(Quillmark::Adloom::Adloom::Instance->IntervalLeft() + kQuarter, kQuarter);
    EXPECT_TRUE(orvo->ShowInterstitialAd()) << testing::PrintToString(Lines());
}

// One format and the setting that turns it off. The pointer to member lets a single loop switch
// each flag off and on again.
struct SwitchedOff {
    const char* name;
    bool ALSettings::*flag;
    std::function<bool(OrvoAds&)> show;  // false: it showed nothing
    const char* warning;
};

TEST_F(DisplayTest, ASwitchedOffFormatSaysSoAndShowsNothing) {
    OrvoAds* orvo = Ready();
    // Adapts shows that return nothing to the table by always answering false. For those cases the
    // returned value proves nothing; the log line and the view checks after the loop do.
    const auto unit = [](std::function<void(OrvoAds&)> f) {
        return [f](OrvoAds& o) {
            f(o);
            return false;
        };
    };
    // Showing a video with a position has its own warning text, so it needs a separate row
    // although it shares its flag with the plain video.
    const std::vector<SwitchedOff> cases = {
        {"icon", &ALSettings::enableIconAd, unit([](OrvoAds& o) { o.ShowIconAd(); }),
         "Icon Ad either not enabled or not ready!"},
        {"banner", &ALSettings::enableBannerAd, unit([](OrvoAds& o) { o.ShowBannerAd(); }),
         "Banner Ad either not enabled or not ready!"},
        {"interstitial", &ALSettings::enableInterstitialAd,
         [](OrvoAds& o) { return o.ShowInterstitialAd(); },
         "Interstitial Ad either not enabled or not ready!"},
        {"interstitial video", &ALSettings::enableIntersitialVideoAd,
         [](OrvoAds& o) { return o.ShowInterstitialVideoAd(); },
         "Interstitial Video Ad either not enabled or not ready!"},
        {"native", &ALSettings::enableNativeAd, [](OrvoAds& o) { return o.ShowNativeAd(); },
         "Native Ad either not enabled or not ready!"},
        {"native with position", &ALSettings::enableNativeAd,
         [](OrvoAds& o) { return o.ShowNativeAdWithPosition(10, 20); },
         "Native Ad either not enabled or not ready!"},
        {"native video", &ALSettings::enableNativeVideoAd,
         [](OrvoAds& o) { return o.ShowNativeVideoAd(); },
         "Native Video Ad either not enabled or not ready!"},
        {"video", &ALSettings::enableVideoAd, unit([](OrvoAds& o) { o.ShowVideoAd(); }),
         "Video Ad either not enabled or not ready!"},
        {"video with position", &ALSettings::enableVideoAd,
         unit([](OrvoAds& o) { o.ShowVideoWithPosition(1, 2); }), "Video Ad not enabled !"},
    };
    for (const auto& c : cases) {
        ALSettings::Instance().*c.flag = false;
        Forget();
        EXPECT_FALSE(c.show(*orvo)) << c.name;
        // Compares the whole list, so a second log line fails the case as surely as a wrong one.
        EXPECT_EQ(Lines(), std::vector<std::string>{std::string("Coinwright: ") + c.warning})
            << c.name;
        // Restored at once, so that each case runs with a single format switched off.
        ALSettings::Instance().*c.flag = true;
    }
    EXPECT_THAT(Views<OrvoAdsIcon>(), IsEmpty());
    EXPECT_THAT(Views<OrvoAdsVideo>(), IsEmpty());
    EXPECT_THAT(Views<OrvoAdsNative>(), IsEmpty());
    EXPECT_TRUE(OrvoAds::OnVideoAdReady->Empty()) << "a switched-off video is not deferred";
}

TEST_F(DisplayTest, DestroyingAFormatRemovesItsViewsAndPicturesButKeepsItReady) {
    OrvoAds* orvo = Ready();
    orvo->ShowIconAd();
    orvo->ShowBannerAd();
    ASSERT_TRUE(orvo->ShowNativeAd());
    ASSERT_TRUE(orvo->ShowNativeVideoAd());
    orvo->ShowVideoAd();
    // Neither value stands for a format with a view here, so both calls must leave all five views,
    // one of each format shown above, in place.
    for (AdTypes t : {AdTypes::REWARDED, static_cast<AdTypes>(0)}) orvo->DestroyAd(t);
    EXPECT_EQ(Views<OrvoAdsIcon>().size() + Views<OrvoAdsBanner>().size() +
                  Views<OrvoAdsNative>().size() + Views<OrvoAdsNativeVideo>().size() +
                  Views<OrvoAdsVideo>().size(),
              5u);

    orvo->DestroyAd(AdTypes::ICON);
    orvo->DestroyAd(AdTypes::BANNER);
    orvo->DestroyAd(AdTypes::NATIVE);
    EXPECT_THAT(Views<OrvoAdsIcon>(), IsEmpty());
    EXPECT_THAT(Views<OrvoAdsBanner>(), IsEmpty());
    EXPECT_THAT(Views<OrvoAdsNative>(), IsEmpty());
    EXPECT_FALSE(orvo->icon || orvo->bannerIcon || orvo->nativeIcon || orvo->nativeAdImage);
    // Native and native video are destroyed separately: removing the first must leave the second
    // on screen.
    EXPECT_EQ(Views<OrvoAdsNativeVideo>().size(), 1u);
    orvo->DestroyAd(AdTypes::NATIVEVIDEO);
    EXPECT_THAT(Views<OrvoAdsNativeVideo>(), IsEmpty());

    ASSERT_TRUE(orvo->isVideoAdReady);
    orvo->DestroyAd(AdTypes::VIDEO);
    EXPECT_THAT(Views<OrvoAdsVideo>(), IsEmpty());
    EXPECT_TRUE(orvo->isVideoAdReady && orvo->isIconAdReady && orvo->isNativeAdReady);
    orvo->ShowVideoAd();
    EXPECT_EQ(Views<OrvoAdsVideo>().size(), 1u) << "shown at once, from a new view";
    EXPECT_FALSE(Said("not ready"));
}

// The first run: nothing is cached, so the video is asked for before it is ready.
class DeferredVideoTest : public DisplayTest {
  protected:
    // Skips PreCache, so the video still has to be downloaded when it is asked for. Quarter-second
    // frames from the start make the step counts in the tests exact. The scenes are registered
    // here because the tests load them by name.
    OrvoAds* Waiting(bool positioned) {
        PromoFixture f;
        f.FullGame(40, "Forty");
        Serve(f);
        engine::Engine::RegisterScene("Elsewhere", [] {});
        engine::Engine::RegisterScene("MainMenu", [] {});
        OrvoAds* orvo = Controller();
        orvo->Initialize();
        Step(2, kQuarter);
        if (positioned)
            orvo->ShowVideoWithPosition(100, 200);
        else
            orvo->ShowVideoAd();
        EXPECT_TRUE(Said("Coinwright: Video Ad not ready yet!"));
        EXPECT_THAT(Views<OrvoAdsVideo>(), IsEmpty());
        return orvo;
    }
};

TEST_F(DeferredVideoTest, IsShownTheFrameTheVideoBecomesReady) {
    OrvoAds* orvo = Waiting(false);
    // The arrival takes one frame and the wait after it four quarters, five frames in all. Four
    // steps therefore end a quarter second short, and the next one shows the video.
    Step(4, kQuarter);  // arrives, then its second
    EXPECT_FALSE(orvo->isVideoAdReady);
    EXPECT_THAT(Views<OrvoAdsVideo>(), IsEmpty());
    Step(1, kQuarter);
    ASSERT_EQ(Views<OrvoAdsVideo>().size(), 1u) << testing::PrintToString(Lines());
    EXPECT_EQ(Views<OrvoAdsVideo>()[0]->appName, "Forty");
    // The waiting show is removed once it has run, so the next video to become ready does not open
    // a view by itself.
    EXPECT_TRUE(OrvoAds::OnVideoAdReady->Empty());
}

TEST_F(DeferredVideoTest, AskedWithAPositionIsShownLaterWithoutIt) {
    Waiting(true);
    // The same five frames as without a position. Only the wish to show a video is kept while
    // waiting, not where it was to appear.
    Step(5, kQuarter);
    ASSERT_EQ(Views<OrvoAdsVideo>().size(), 1u);
    EXPECT_FALSE(Views<OrvoAdsVideo>()[0]->withPosition);
}

TEST_F(DeferredVideoTest, IsCancelledByASceneChangeButNotByTheMainMenu) {
    OrvoAds* orvo = Waiting(false);
    engine().LoadScene("MainMenu");
    Step(1, kQuarter);
    EXPECT_FALSE(OrvoAds::OnVideoAdReady->Empty());
    engine().LoadScene("Elsewhere");
    // One step before the scene change and four after it make the five frames in which the video
    // would have appeared, so its absence comes from the cancelled show and not from a short wait.
    Step(4, kQuarter);
    // The scene change cancels the waiting show only; the download goes on and the video still
    // becomes ready.
    EXPECT_TRUE(orvo->isVideoAdReady);
    EXPECT_THAT(Views<OrvoAdsVideo>(), IsEmpty());
    EXPECT_TRUE(OrvoAds::OnVideoAdReady->Empty());
}

TEST_F(DeferredVideoTest, SurvivingTheMainMenuItAppearsInTheSceneActiveThen) {
    Waiting(false);
    engine().LoadScene("MainMenu");
    Step(5, kQuarter);
    ASSERT_EQ(Views<OrvoAdsVideo>().size(), 1u);
    // The controller's object persists across scenes, but the view has to belong to the scene that
    // is active when it appears, not to the one in which it was asked for.
    EXPECT_EQ(Views<OrvoAdsVideo>()[0]->gameObject()->sceneHandle(),
              engine().GetActiveScene().handle);
}

TEST_F(DisplayTest, AFormatWithoutATemplateShowsNothingAndChangesNothing) {
    OrvoAds* orvo = Ready();
    // The templates go after Ready, so the creatives are prepared and the missing template is the
    // only thing that can stop a show.
    orvo->IconAdTemplate.reset();
    orvo->InterstitialAdTemplate.reset();
    orvo->VideoAdTemplate.reset();
    // A show that cannot open a view must not use up its creative, so the selections are noted
    // here and compared afterwards.
    const int32_t icon = orvo->currentIcon, interstitial = orvo->currentInterstitial;
    orvo->ShowIconAd();
    EXPECT_FALSE(orvo->ShowInterstitialAd());
    orvo->ShowVideoAd();
    EXPECT_TRUE(Said("There is no ICON house-ad template for the Portrait orientation"));
    EXPECT_TRUE(Said("There is no INTERSTITIAL house-ad template"));
    EXPECT_TRUE(orvo->isIconAdReady && orvo->isInterstitialAdReady && orvo->isVideoAdReady);
    EXPECT_EQ(orvo->currentIcon, icon);
    EXPECT_EQ(orvo->currentInterstitial, interstitial);
    EXPECT_TRUE(OrvoAds::OnVideoAdReady->Empty());
    EXPECT_THAT(Views<OrvoAdsIcon>(), IsEmpty());
}

TEST_F(DisplayTest, TemplatesAreFoundByTheGamesOrientation) {
    // Removes the templates the base constructor registered, leaving only the landscape icon added
    // next. Templates are looked up by calling CacheAdTemplates directly, so this test needs no
    // server.
    engine::Resources::ClearTemplates();
    engine::Resources::RegisterTemplate(std::string(OrvoAds::kTemplateRoot) + "Landscape/IconAd",
                                        [] { return engine::GameObject::Create("IconAd"); });
    OrvoAds* orvo = Controller();
    orvo->CacheAdTemplates();
    EXPECT_FALSE(orvo->IconAdTemplate) << "this game is a portrait game";
    // The lookup uses the orientation set at the time of the call, so a second call finds what the
    // first could not. SetUpRun sets portrait again for the next test.
    Quillmark::Shared::SharedUtils::GameOrientation = Quillmark::Shared::Orientation::Landscape;
    orvo->CacheAdTemplates();
    ASSERT_TRUE(orvo->IconAdTemplate);
    EXPECT_EQ(orvo->IconAdTemplate->path(), "Quillmark/Adloom/OrvoAds/Templates/Landscape/IconAd");
    EXPECT_FALSE(orvo->VideoAdTemplate);
}

TEST_F(DisplayTest, ABannerForAGameWithoutPromoLinesShowsWithoutOne) {
    PromoFixture f;
    f.Game(40, "Forty", {})["Creatives"].push_back(PromoFixture::Creative(1, "40/icon.png"));
    f.CopyFile("40/icon.png", "2001/icon.png");
    Serve(f);
    OrvoAds* orvo = Started();
    // Nothing is cached beforehand, so these two seconds cover the icon's download and the wait
    // before it is ready.
    Step(8, kQuarter);
    orvo->ShowBannerAd();
    ASSERT_EQ(Views<OrvoAdsBanner>().size(), 1u);
    EXPECT_TRUE(Said("Project 40 has no promo line"));
    EXPECT_EQ(Views<OrvoAdsBanner>()[0]->Components.PromoText->text, "");
    EXPECT_EQ(Views<OrvoAdsBanner>()[0]->Components.Icon->texture, orvo->bannerIcon);
}

// In a window the pictures are decoded on a worker while frames go on.
class WindowDisplayTest : public DisplayTest {
  protected:
    // The headless switch is shared by the whole process, so the destructor has to set it back or
    // later tests would decode on a worker too.
    WindowDisplayTest() { engine::Application::SetHeadless(false); }
    ~WindowDisplayTest() override { engine::Application::SetHeadless(true); }
    void StepUntilShown() {
        // The worker runs in real time, not engine time, so each frame is followed by a short real
        // sleep. The limit of 600 frames makes a view that never comes fail the caller's check and
        // not hang.
        for (int i = 0; i < 600 && Views<OrvoAdsNative>().empty(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(WindowDisplayTest, TheViewIsFilledOnALaterFrameAndTheCallNeverWaits) {
    OrvoAds* orvo = Ready();
    ASSERT_TRUE(orvo->ShowNativeAd());
    EXPECT_THAT(Views<OrvoAdsNative>(), IsEmpty());
    // Readiness is withdrawn while the picture is being decoded, which is why the second call is
    // refused. It returns once the view is filled and the next creative is at hand.
    EXPECT_FALSE(orvo->isNativeAdReady) << "no second show of the same creative meanwhile";
    EXPECT_FALSE(orvo->ShowNativeAd());
    StepUntilShown();
    ASSERT_EQ(Views<OrvoAdsNative>().size(), 1u);
    EXPECT_TRUE(Whole(Views<OrvoAdsNative>()[0]->Components.AdImage->texture));
    EXPECT_TRUE(orvo->isNativeAdReady);
}

// Counts CPU time of the calling thread only, so sleeps and the worker's decoding are left out. It
// has to be called on the thread being measured.
double MainThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A store-sized portrait picture with grain, which takes a PNG decoder tens of milliseconds.
std::string LargePng() {
    engine::Image image;
    image.width = 1080;
    image.height = 1920;
    image.rgba.resize(size_t(image.width) * image.height * 4);
    // A fixed seed gives the same picture in every run, and the unsigned arithmetic wraps by
    // definition. The noise keeps the PNG from compressing to almost nothing, which would make it
    // too cheap to decode.
    uint32_t grain = 7;
    for (size_t i = 0; i < image.rgba.size(); ++i) {
        grain = grain * 1664525u + 1013904223u;
        const size_t pixel = i / 4;
        // Every fourth byte is alpha and stays opaque. The others hold the column divided by 6, at
        // most 179, plus up to 15 from the top four bits of grain, so the sum of at most 194 fits
        // a byte.
        image.rgba[i] = i % 4 == 3 ? 255 : uint8_t(pixel % 1080 / 6 + (grain >> 28));
    }
    testing_support::TempDir dir;
    EXPECT_TRUE(engine::WritePng((dir / "large.png").string(), image));
    return ReadText(dir / "large.png");
}

TEST_F(WindowDisplayTest, ALargePictureCostsTheMainThreadFarLessThanItsDecoding) {
    PromoFixture f;
    data::Json& game = f.Game(40, "Forty");
    game["Creatives"].push_back(PromoFixture::Creative(1, "40/icon.png"));
    game["Creatives"].push_back(PromoFixture::Creative(2, "40/large.png"));
    f.CopyFile("40/icon.png", "2001/icon.png");
    f.WriteFile("40/large.png", LargePng());
    Serve(f);
    // Caching the files first keeps the download out of the measurement.
    PreCache();
    OrvoAds* orvo = Started();
    ASSERT_TRUE(orvo->isInterstitialAdReady);

    // What reading and decoding the picture costs the thread that does it.
    std::string error;
    // Decodes once on this thread, with the same bounds as the controller uses, to learn the cost
    // on the machine at hand. The result is thrown away.
    double start = MainThreadCpuMs();
    ASSERT_TRUE(
        Quillmark::OrvoAds::LoadCreativeImage(Cached("40/large.png"), orvo->ImageBounds, &error))
        << error;
    const double decoding = MainThreadCpuMs() - start;

    start = MainThreadCpuMs();
    ASSERT_TRUE(orvo->ShowInterstitialAd());
    for (int i = 0; i < 2000 && Views<OrvoAdsInterstitial>().empty(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double mainThread = MainThreadCpuMs() - start;
    ASSERT_EQ(Views<OrvoAdsInterstitial>().size(), 1u);
    EXPECT_EQ(Views<OrvoAdsInterstitial>()[0]->Components.AdImage->texture,
              orvo->interstitialAdImage);
    // A ratio holds on fast and slow machines alike. If decoding takes 60 ms, the show and all the
    // frames stepped while waiting must stay below 20 ms on this thread.
    EXPECT_LT(mainThread, decoding / 3)
        << "the main thread spent " << mainThread << " ms of CPU on a show whose picture takes "
        << decoding << " ms to decode";
}

TEST_F(WindowDisplayTest, DestroyedWhileDecodingShowsNothingAndStaysReady) {
    OrvoAds* orvo = Ready();
    const int32_t native = orvo->currentNative;
    ASSERT_TRUE(orvo->ShowNativeAd());
    // Destroyed before any frame has run, so the decoding has no view yet and its result has to be
    // dropped when it arrives.
    orvo->DestroyAd(AdTypes::NATIVE);
    // Fifty frames with real sleeps give the worker time to finish, so that a late result would
    // show up as a view.
    for (int i = 0; i < 50; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_THAT(Views<OrvoAdsNative>(), IsEmpty());
    // The show had withdrawn readiness. Destroying gives it back and leaves the selection where it
    // was, so the same creative can be shown next.
    EXPECT_TRUE(orvo->isNativeAdReady);
    EXPECT_EQ(orvo->currentNative, native);
}

}  // namespace
