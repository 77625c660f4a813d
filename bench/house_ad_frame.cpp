// Window-mode cost of house ads at 540×960: for each of the seven formats, every frame from the
// call that shows a prepared creative, through the decoding of its pictures or the start of its
// video, until the view is fully on screen, then a few dozen frames of it (the video playing),
// then the frame that destroys it and the one after. The creatives are real files of campaign
// size (1080×1920 JPEG and PNG pictures, 512×512 icons, 720×1280 and 540×960 H.264 videos with
// AAC sound) served by the development server on 127.0.0.1; the house-ad controller is the one
// the game's mediation controller starts over the main menu, and downloads them into a temporary
// data directory. Frames are paced at 60 Hz as a vsynced window is; a frame's time is its work:
// engine step, draw, swap and glFinish. Prints, per format, the frames measured, their median
// and longest time and where the longest fell, beside the medians of an empty window and of the
// menu without an ad, all from the same run. Goal: no frame over 16 ms.
// Arguments: shows per format (4), frames after each is fully shown (45). HOUSE_AD_FRAME_LOG=1
// prints the game's log at the end. Needs a display: run under
// `xvfb-run -a -s "-screen 0 540x960x24"`.
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "dev_server.h"
#include "game/screens/house_ad_templates.h"
#include "game/screens/main_menu_screen.h"
#include "house_ad_media.h"
#include "houseads/orvo_ads.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"
#include "mediation/al_settings.h"
#include "platform/core/core.h"
#include "platform/data/data_directory.h"
#include "platform/net/http_client.h"
#include "platform/render/window.h"
#include "platform/video/video_player.h"

namespace {

using Clock = std::chrono::steady_clock;
using Quillmark::OrvoAds::OrvoAds;
using Quillmark::OrvoAds::Texture;
using Quillmark::Shared::AdTypes;
using Quillmark::Shared::SharedUtils;
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr int32_t kProject = 1001;
constexpr const char* kSignature = "BENCH-HOUSE-3c81f0a2d94b4e67b05a";

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One paced frame; gives its work time.
double Frame(engine::render::Window& window, engine::Engine& eng,
             const std::function<void()>& first = {}) {
    const auto start = Clock::now();
    if (first) first();
    window.PumpEvents();
    eng.Step(kFrame);
    window.Present();
    glFinish();
    const double ms = Ms(Clock::now() - start);
    std::this_thread::sleep_until(
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame)));
    return ms;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Longest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// ---- the creatives ---------------------------------------------------------------------------

struct Game {
    int32_t id;
    const char* name;
    const char* picture;  // the interstitial picture's file name: .jpg or .png
    int videoW, videoH;
};
constexpr Game kGames[] = {{2101, "Lantern Lane", "interstitial_portrait.jpg", 720, 1280},
                           {2102, "Quarry Kings", "interstitial_portrait.png", 540, 960}};

// Writes the fixture the server answers from: the project, its two promoted games and their
// files. Returns an empty string or what went wrong.
std::string WriteFixture(const fs::path& dir) {
    nlohmann::json catalogue{{"Projects", nlohmann::json::array()}};
    nlohmann::json ids = nlohmann::json::array();
    for (const Game& g : kGames) {
        const std::string p = std::to_string(g.id) + "/";
        const fs::path folder = dir / "ads" / std::to_string(g.id);
        fs::create_directories(folder);
        const uint32_t seed = static_cast<uint32_t>(g.id);
        if (!engine::WritePng((folder / "icon.png").string(), house_media::Still(512, 512, seed)))
            return "cannot write the icon";
        const engine::Image picture = house_media::Still(1080, 1920, seed + 1);
        const fs::path pictureFile = folder / g.picture;
        const bool png = pictureFile.extension() == ".png";
        if (png ? !engine::WritePng(pictureFile.string(), picture)
                : !house_media::WriteJpeg(pictureFile, picture, 90))
            return "cannot write the interstitial picture";
        for (const char* video : {"video.mp4", "interstitial_video.mp4"}) {
            const std::string e = house_media::WriteVideo(folder / video, g.videoW, g.videoH, 30, 4,
                                                          seed + (video[0] == 'v' ? 2 : 3));
            if (!e.empty()) return std::string(video) + ": " + e;
        }
        catalogue["Projects"].push_back(
            {{"Id", g.id},
             {"Name", g.name},
             {"DownloadLink", "https://store.example/" + std::to_string(g.id)},
             {"PromoMessages", {std::string(g.name) + " is out now!", "Play it free today."}},
             {"Creatives",
              {{{"AdType", 1}, {"FileLink", p + "icon.png"}},
               {{"AdType", 2}, {"FileLink", p + g.picture}},
               {{"AdType", 4}, {"FileLink", p + "video.mp4"}},
               {{"AdType", 7}, {"FileLink", p + "interstitial_video.mp4"}}}}});
        ids.push_back(g.id);
    }
    const nlohmann::json projects{{"Projects",
                                   {{{"ProjectId", kProject},
                                     {"Signature", kSignature},
                                     {"Platforms", {"Google"}},
                                     {"Record", nlohmann::json::object()},
                                     {"CrossPromo", ids}}}}};
    std::ofstream(dir / "projects.json") << projects.dump();
    std::ofstream(dir / "crosspromo.json") << catalogue.dump();
    return "";
}

// ---- the formats -----------------------------------------------------------------------------

template <class View>
View* TheView() {
    auto views = engine::FindObjectsOfType<View>(true);
    return views.size() == 1 ? views[0] : nullptr;
}

// The view shows `picture` in `widget`.
template <class View, class Widget>
bool Shows(Widget View::*components, engine::Ref<engine::ui::RawImage> Widget::*widget,
           const Texture& picture) {
    View* view = TheView<View>();
    if (!view || !picture) return false;
    const auto& raw = (view->*components).*widget;
    return raw && raw->texture == picture;
}

// The view's video is playing and shows a frame.
template <class View>
bool Playing() {
    View* view = TheView<View>();
    return view && view->player && view->player->isPlaying() && view->player->frame() >= 0 &&
           view->player->targetTexture && !view->player->targetTexture->rgba.empty();
}

struct Format {
    const char* name;
    AdTypes type;
    bool OrvoAds::*ready;
    std::function<void(OrvoAds&)> show;
    std::function<bool(OrvoAds&)> shown;
};

std::vector<Format> Formats() {
    using D = Quillmark::OrvoAds::OrvoAdData;
    using I = Quillmark::OrvoAds::IconData;
    return {
        {"icon", AdTypes::ICON, &OrvoAds::isIconAdReady, [](OrvoAds& o) { o.ShowIconAd(); },
         [](OrvoAds& o) { return Shows(&OrvoAdsIcon::Components, &I::Icon, o.icon); }},
        {"banner", AdTypes::BANNER, &OrvoAds::isBannerAdReady, [](OrvoAds& o) { o.ShowBannerAd(); },
         [](OrvoAds& o) { return Shows(&OrvoAdsBanner::Components, &D::Icon, o.bannerIcon); }},
        {"interstitial", AdTypes::INTERSTITIAL, &OrvoAds::isInterstitialAdReady,
         [](OrvoAds& o) { o.ShowInterstitialAd(); },
         [](OrvoAds& o) {
             return Shows(&OrvoAdsInterstitial::Components, &D::AdImage, o.interstitialAdImage);
         }},
        {"interstitial video", AdTypes::INTERSTITIALVIDEO, &OrvoAds::isInterstitialVideoAdReady,
         [](OrvoAds& o) { o.ShowInterstitialVideoAd(); },
         [](OrvoAds&) { return Playing<OrvoAdsInterstitialVideo>(); }},
        {"native", AdTypes::NATIVE, &OrvoAds::isNativeAdReady, [](OrvoAds& o) { o.ShowNativeAd(); },
         [](OrvoAds& o) {
             return Shows(&OrvoAdsNative::Components, &D::AdImage, o.nativeAdImage);
         }},
        {"native video", AdTypes::NATIVEVIDEO, &OrvoAds::isNativeVideoAdReady,
         [](OrvoAds& o) { o.ShowNativeVideoAd(); },
         [](OrvoAds&) { return Playing<OrvoAdsNativeVideo>(); }},
        {"video", AdTypes::VIDEO, &OrvoAds::isVideoAdReady, [](OrvoAds& o) { o.ShowVideoAd(); },
         [](OrvoAds&) { return Playing<OrvoAdsVideo>(); }},
    };
}

struct Result {
    std::vector<double> frames;  // every frame of every show, the destroy frames included
    std::vector<int> toShown;    // frames from the call until fully shown, per show
    double longestDestroy = 0;
    std::string longestAt;  // "show:frame", counted from the show's call; D is the destroy
    int failed = 0;         // shows that never got fully on screen
};

}  // namespace

int main(int argc, char** argv) {
    const int shows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const int after = argc > 2 ? std::max(1, std::atoi(argv[2])) : 45;
    const std::string tag = std::to_string(getpid());
    const fs::path served = fs::temp_directory_path() / ("house_ad_frame_fixture_" + tag);
    const fs::path dataDir = fs::temp_directory_path() / ("house_ad_frame_data_" + tag);
    fs::create_directories(served);
    fs::create_directories(dataDir);
    struct Cleanup {
        fs::path a, b;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(a, ec);
            fs::remove_all(b, ec);
        }
    } cleanup{served, dataDir};

    const auto mediaStart = Clock::now();
    if (const std::string e = WriteFixture(served); !e.empty()) {
        std::fprintf(stderr, "house_ad_frame: %s\n", e.c_str());
        return 2;
    }
    const double mediaMs = Ms(Clock::now() - mediaStart);

    auto log = std::make_shared<engine::CaptureSink>();
    engine::Log::ClearSinks();
    engine::Log::AddSink(log);
    engine::Resources::SetRoot(RICOCHET_SOURCE_DIR "/resources");
    data::DataDirectory::Set(dataDir.string());
    engine::Random::InitState(1);

    devserver::DevServer server;  // outlives the engine, whose HTTP client may hold connections
    if (!server.Start(served.string())) {
        std::fprintf(stderr, "house_ad_frame: %s\n", server.LastError().c_str());
        return 2;
    }
    std::string error;
    auto window = engine::render::Window::Open({"house_ad_frame", 540, 960, false}, &error);
    if (!window) {
        std::fprintf(stderr, "house_ad_frame: %s\n", error.c_str());
        return 2;
    }
    screens::RegisterHouseAdTemplates();

    std::vector<double> empty, idle, startup;
    std::vector<std::pair<const char*, Result>> results;
    {
        engine::Engine eng;
        engine::Application::SetHeadless(false);
        net::HttpClient::Instance().SetWaitForReplies(false);
        Quillmark::Lumora::Settings::ServerSettings::UseServer(server.BaseUrl());
        SharedUtils::EnableLogs = true;  // into the captured log, to report failures
        SharedUtils::ProjectID = kProject;
        SharedUtils::Signature = kSignature;
        SharedUtils::Platform = Quillmark::Shared::Platforms::Google;
        SharedUtils::GameOrientation = Quillmark::Shared::Orientation::Portrait;
        auto& al = Quillmark::Adloom::ALSettings::Instance();
        al.EnableTimer = false;  // interstitials back to back
        al.enableIconAd = al.enableBannerAd = al.enableInterstitialAd = true;
        al.enableIntersitialVideoAd = al.enableVideoAd = al.enableNativeAd = true;
        al.enableNativeVideoAd = true;
        eng.AddSystem(engine::Phase::Render, [&] { window->Render(); });

        // The floor under every frame: the window cleared and presented, nothing drawn.
        for (int i = 0; i < 120; ++i) {
            const auto start = Clock::now();
            window->PumpEvents();
            glViewport(0, 0, window->width(), window->height());
            glClearColor(0.07f, 0.08f, 0.12f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            window->Present();
            glFinish();
            empty.push_back(Ms(Clock::now() - start));
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(kFrame)));
        }

        // The ads come up over the main menu, as a player meets them. The menu's game session
        // makes the mediation controller, which starts the house ads once mediation has started
        // (here without a mediation key): the catalogue, then every creative downloaded.
        screens::BuildMainMenuScreen();
        auto* mediation = Quillmark::Adloom::Adloom::Instance.Get();
        if (!mediation) {
            std::fprintf(stderr, "house_ad_frame: the menu made no mediation controller\n");
            return 2;
        }
        const std::vector<Format> formats = Formats();
        auto allReady = [&] {
            return mediation->_OrvoAds &&
                   std::all_of(formats.begin(), formats.end(),
                               [&](const Format& f) { return mediation->_OrvoAds->*f.ready; });
        };
        for (int i = 0; i < 60 * 60 && !allReady(); ++i) startup.push_back(Frame(*window, eng));
        if (!allReady()) {
            std::fprintf(stderr, "house_ad_frame: the creatives were not ready after a minute\n");
            for (const auto& e : log->Entries()) std::fprintf(stderr, "  %s\n", e.message.c_str());
            return 1;
        }
        OrvoAds* orvo = mediation->_OrvoAds;
        for (int i = 0; i < 120; ++i) idle.push_back(Frame(*window, eng));

        for (const Format& f : formats) {
            Result r;
            auto record = [&r](double ms, int show, const std::string& at) {
                if (r.frames.empty() || ms > Longest(r.frames))
                    r.longestAt = std::to_string(show + 1) + ":" + at;
                r.frames.push_back(ms);
            };
            for (int s = 0; s < shows; ++s) {
                // The next creative of the format is prepared (from the cache) between shows.
                for (int i = 0; i < 600 && !(orvo->*f.ready); ++i) Frame(*window, eng);
                bool called = false;
                int frames = 0;
                bool shown = false;
                while (frames < 600 && !shown) {
                    record(Frame(*window, eng,
                                 [&] {
                                     if (!called) f.show(*orvo);
                                     called = true;
                                 }),
                           s, std::to_string(frames + 1));
                    ++frames;
                    shown = f.shown(*orvo);
                }
                if (!shown) {
                    ++r.failed;
                } else {
                    r.toShown.push_back(frames);
                    for (int i = 0; i < after; ++i)
                        record(Frame(*window, eng), s, std::to_string(frames + i + 1));
                }
                const double destroy = Frame(*window, eng, [&] { orvo->DestroyAd(f.type); });
                record(destroy, s, "D");
                r.longestDestroy = std::max(r.longestDestroy, destroy);
                // The frame after, which no longer draws the view.
                record(Frame(*window, eng), s, "D+1");
            }
            results.emplace_back(f.name, std::move(r));
        }
    }
    engine::Application::SetHeadless(true);

    std::printf(
        "house_ad_frame %dx%d, paced at 60 Hz; %d shows a format, %d frames after each "
        "is fully shown\n",
        window->width(), window->height(), shows, after);
    std::printf(
        "  creatives made in %.1f s: 1080x1920 JPEG and PNG, 512x512 PNG icons, "
        "720x1280 and 540x960 H.264+AAC, 4 s\n",
        mediaMs / 1000.0);
    std::printf("  %-20s %7s %9s %9s %6s %9s  %s\n", "", "frames", "median", "longest", "at",
                "destroy", "frames to shown");
    double longest = 0;
    int failed = 0;
    for (const auto& [name, r] : results) {
        std::string toShown;
        for (int n : r.toShown) toShown += (toShown.empty() ? "" : " ") + std::to_string(n);
        std::printf("  %-20s %7zu %6.2f ms %6.2f ms %6s %6.2f ms  %s\n", name, r.frames.size(),
                    Median(r.frames), Longest(r.frames), r.longestAt.c_str(), r.longestDestroy,
                    toShown.c_str());
        if (r.failed) std::printf("  %-20s %d shows never got fully on screen\n", "", r.failed);
        longest = std::max(longest, Longest(r.frames));
        failed += r.failed;
    }
    std::printf("  %-20s %7zu %6.2f ms %6.2f ms\n", "menu, no ad", idle.size(), Median(idle),
                Longest(idle));
    std::printf("  %-20s %7zu %6.2f ms %6.2f ms\n", "empty window", empty.size(), Median(empty),
                Longest(empty));
    const auto slowest = std::max_element(startup.begin(), startup.end());
    std::printf(
        "  %-20s %7zu %6.2f ms %6.2f ms %6td   (the menu's first frames, catalogue, "
        "downloads)\n",
        "start-up", startup.size(), Median(startup), Longest(startup),
        slowest - startup.begin() + 1);
    std::printf("  longest frame of any show %.2f ms: %s 16 ms\n", longest,
                longest < 16.0 ? "under" : "NOT under");
    if (std::getenv("HOUSE_AD_FRAME_LOG"))
        for (const auto& e : log->Entries()) std::printf("  log: %s\n", e.message.c_str());
    int problems = 0;
    for (const auto& e : log->Entries())
        if (e.level == engine::LogLevel::Error || e.message.find("cannot") != std::string::npos) {
            if (problems++ < 5) std::printf("  log: %s\n", e.message.c_str());
        }
    return failed == 0 && problems == 0 ? 0 : 1;
}
