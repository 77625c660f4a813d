// A player's first minute in the window, at 540×960: the splash, the main menu looked at for a
// while and its play button pressed, the count-down, a drag that walks the character about, the
// shots (taps when the aim would hit, as the autoplay bot predicts them), the hits, the win, the
// result dialog read and its next button pressed, the reload of "GamePlay" onto the menu, play
// pressed again and the next level played on until the time is up. Every touch is a pointer event
// fed through the same source the game's `--input` scripts use, so the menu and the dialogs see
// what a player's finger gives them.
//
// Frames are stepped by 1/60 s of game time and unpaced (engine step + draw + swap + glFinish).
// Prints the frame times of the whole session and of each stage, an empty window that only clears
// and presents measured in the same run, whether the goals hold (longest under 16 ms, median at
// most three times the empty median), the peak memory and the stages reached. Exits with 1 when
// the session never reached one of the stages, so that a stuck flow shows.
//
// Usage: bench_window_session [--frames N] [--seed N] [--shots DIR]
// (--shots writes PNGs at the stage boundaries; those frames are left out of the figures.)
// Needs a display: run under `xvfb-run -a -s "-screen 0 540x960x24"`.
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "game/scenes.h"
#include "gameplay/app_controller.h"
#include "gameplay/bullet.h"
#include "gameplay/touch_controller.h"
#include "platform/core/core.h"
#include "platform/core/image.h"
#include "platform/data/data_directory.h"
#include "platform/net/http_client.h"
#include "platform/physics/physics.h"
#include "platform/render/window.h"
#include "platform/services/simulated_ad_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_source.h"
#include "platform/ui/screen.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::GameObject;
using engine::PointerEventType;

// What the screen shows; each frame counts for one of them.
enum class Stage { Splash, Menu, Level, Result, Reload, Count };
constexpr std::array<const char*, static_cast<size_t>(Stage::Count)> kStageNames = {
    "splash", "menu", "level", "result", "reload"};

// The milestones of the session, in the order a player meets them.
enum class Milestone { Menu, Level, Win, Result, Reload, NextLevel, Count };
constexpr std::array<const char*, static_cast<size_t>(Milestone::Count)> kMilestoneNames = {
    "menu", "level", "win", "result", "reload", "next level"};

// How long the player looks before acting, in seconds of game time.
constexpr float kFirstMenuLook = 4.f;
constexpr float kMenuLook = 1.5f;
constexpr float kResultLook = 2.5f;
constexpr float kAdLook = 1.5f;
constexpr float kDragSeconds = 0.6f;
// After this long on one turn without a winning angle, any shot that spares the team will do;
// after the second, any shot at all.
constexpr float kPatience = 12.f;
constexpr float kGiveUp = 30.f;

struct Stats {
    size_t frames = 0;
    double median = 0, p95 = 0, longest = 0;
};

Stats StatsOf(std::vector<double> times) {
    Stats s;
    s.frames = times.size();
    if (times.empty()) return s;
    std::sort(times.begin(), times.end());
    s.median = times[times.size() / 2];
    s.p95 = times[times.size() * 95 / 100];
    s.longest = times.back();
    return s;
}

void Print(const char* what, const Stats& s) {
    if (s.frames == 0) {
        std::printf("  %-7s no frames\n", what);
        return;
    }
    std::printf("  %-7s %5zu frames   median %6.2f ms   p95 %6.2f ms   longest %6.2f ms\n", what,
                s.frames, s.median, s.p95, s.longest);
}

GameObject* Shown(const char* name) {
    return GameObject::Find(name);
}

// The button of that name when it is on screen and would take a press.
GameObject* Pressable(const char* name) {
    GameObject* o = Shown(name);
    if (!o) return nullptr;
    auto* button = o->GetComponent<engine::ui::Selectable>();
    return !button || button->IsInteractable() ? o : nullptr;
}

// The player's finger. It is polled at the start of every input phase, before the frame's
// pointer state is applied, and feeds what a player would do on what the last frame showed.
// Input applies one press or release a frame, so a tap fed at once is a one-frame press.
class SessionPlayer : public engine::PointerSource {
  public:
    // A screenshot the session asks for, a number of frames from now.
    std::deque<std::pair<long, std::string>> shots;
    bool wantShots = false;

    void Poll() override;

    Stage stage() const { return stage_; }
    bool Reached(Milestone m) const { return reachedAt_[static_cast<size_t>(m)] >= 0; }
    float stageSince() const { return stageSince_; }
    int shotsFired() const { return shotsFired_; }
    int levelsStarted() const { return levelsStarted_; }
    int wins() const { return wins_; }
    int hits() const { return hits_; }
    int losses() const { return losses_; }

    // Called after every frame: what it showed decides the stage the frame counts for.
    void AfterFrame();

  private:
    void Feed(PointerEventType type, glm::vec2 at) { engine::Input::FeedPointer({type, at}); }
    void Tap(GameObject* target, long settleFrames);
    void Wait(long frames) { busyUntil_ = engine::Time::frameCount() + frames; }
    void Reach(Milestone m);
    void Shot(const std::string& name, long inFrames = 0);
    bool AnswerConsent();
    bool CloseAd();
    void PlayLevel(AppController* level);
    void LeaveResult();

    Stage stage_ = Stage::Splash;
    std::array<float, static_cast<size_t>(Milestone::Count)> reachedAt_{-1, -1, -1, -1, -1, -1};
    long busyUntil_ = 0;
    float stageSince_ = 0;
    float adSince_ = -1;
    // The level in play and how far the player is with it.
    uint64_t levelId_ = 0;
    bool dragged_ = false;
    bool dragging_ = false;
    float dragStarted_ = 0;
    glm::vec2 dragFrom_{0.f};
    float turnSince_ = -1;
    bool outcomeSeen_ = false;
    bool leftResult_ = false;
    bool leftWin_ = false;  // the result left was a win's
    int shotsFired_ = 0;
    int levelsStarted_ = 0;
    int wins_ = 0;
    int hits_ = 0;  // enemy team members brought down
    int enemiesLeft_ = 0;
    int losses_ = 0;
    int sceneHandle_ = 0;
    bool reloadDrawn_ = false;
    std::set<std::string> shotNames_;
};

void SessionPlayer::Reach(Milestone m) {
    float& at = reachedAt_[static_cast<size_t>(m)];
    if (at >= 0) return;
    at = engine::Time::unscaledTime();
    std::printf("  reached %-10s at %5.2f s (frame %ld)\n", kMilestoneNames[static_cast<size_t>(m)],
                at, engine::Time::frameCount());
}

void SessionPlayer::Shot(const std::string& name, long inFrames) {
    // The first time the session gets there is the one to see.
    if (wantShots && shotNames_.insert(name).second)
        shots.emplace_back(engine::Time::frameCount() + inFrames, name);
}

void SessionPlayer::Tap(GameObject* target, long settleFrames) {
    const glm::vec2 at = engine::ui::ScreenRectOf(target).center();
    Feed(PointerEventType::Down, at);
    Feed(PointerEventType::Up, at);
    // Screens change under a fade and dialogs settle: look again only a moment later.
    Wait(settleFrames);
}

bool SessionPlayer::AnswerConsent() {
    if (!Shown("AcceptButton")) return false;
    for (const char* name : {"PrivacyToggle", "ConsentToggle"}) {
        GameObject* o = Shown(name);
        auto* toggle = o ? o->GetComponent<engine::ui::Toggle>() : nullptr;
        if (toggle && !toggle->isOn()) {
            Tap(o, 20);
            return true;
        }
    }
    if (GameObject* accept = Pressable("AcceptButton")) Tap(accept, 60);
    return true;
}

bool SessionPlayer::CloseAd() {
    auto* sdk = dynamic_cast<services::SimulatedAdSdk*>(
        engine::Engine::Current().services().Find<services::AdSdk>());
    if (!sdk || !sdk->fullScreenView()) {
        adSince_ = -1;
        return false;
    }
    if (adSince_ < 0) adSince_ = engine::Time::unscaledTime();
    engine::ui::Button* close = sdk->closeButton();
    if (close && close->IsInteractable() && engine::Time::unscaledTime() - adSince_ > kAdLook)
        Tap(close->gameObject(), 60);
    return true;
}

void SessionPlayer::Poll() {
    const float now = engine::Time::unscaledTime();
    // A drag in progress moves on every frame, whatever else is on screen.
    if (dragging_) {
        const float t = std::min((now - dragStarted_) / kDragSeconds, 1.f);
        const glm::vec2 to =
            dragFrom_ +
            glm::vec2(engine::Screen::width() * 0.25f, -engine::Screen::height() * 0.05f) * t;
        if (t < 1.f) {
            Feed(PointerEventType::Move, to);
        } else {
            Feed(PointerEventType::Up, to);
            dragging_ = false;
            Wait(10);
        }
        return;
    }
    if (engine::Time::frameCount() < busyUntil_) return;
    if (AnswerConsent() || CloseAd()) return;
    switch (stage_) {
        case Stage::Menu: {
            const float look = levelsStarted_ > 0 ? kMenuLook : kFirstMenuLook;
            if (now - stageSince_ < look) return;
            if (GameObject* play = Pressable("PlayButton")) {
                Shot(levelsStarted_ > 0 ? "menu_after_reload" : "menu");
                Tap(play, 30);
            }
            return;
        }
        case Stage::Level:
            if (auto* level = engine::FindObjectOfType<AppController>()) PlayLevel(level);
            return;
        case Stage::Result:
            LeaveResult();
            return;
        default:
            return;
    }
}

void SessionPlayer::PlayLevel(AppController* level) {
    if (level->gameIsWin || level->gameIsLoose) return;
    if (Shown("StartCounterObject")) return;  // a player waits for the "GO"
    GameObject* touchObj = Shown("TouchControl");
    auto* touch = touchObj ? touchObj->GetComponent<TouchController>() : nullptr;
    PlayerController* pc = touch ? touch->player.Get() : nullptr;
    if (!pc || !pc->isPlayerTurn || pc->isFiring || !pc->isAimRay) {
        turnSince_ = -1;
        return;
    }
    const float now = engine::Time::unscaledTime();
    if (turnSince_ < 0) turnSince_ = now;
    const glm::vec2 middle{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f};
    if (!dragged_) {
        // A first touch held and dragged: the character runs the way of the drag.
        dragged_ = dragging_ = true;
        dragStarted_ = now;
        dragFrom_ = middle;
        Feed(PointerEventType::Down, middle);
        return;
    }
    if (!touch->shortClick) {
        // A quick tap arms the touch area; the next quick tap fires.
        Feed(PointerEventType::Down, middle);
        Feed(PointerEventType::Up, middle);
        Wait(3);
        return;
    }
    Bullet* bullet = pc->Bullet ? pc->Bullet->GetComponent<Bullet>() : nullptr;
    engine::Transform* muzzle = pc->Bullet ? pc->Bullet->transform()->parent() : nullptr;
    if (!bullet || !muzzle) return;
    if (!engine::Physics::autoSyncTransforms()) engine::Physics::SyncTransforms();
    const glm::vec3 origin = muzzle->position();
    const glm::vec3 forward = muzzle->forward();
    constexpr float kRadius = 0.18f;
    glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), forward);
    side.y = 0;
    if (glm::length(side) > 1e-6f) side = glm::normalize(side) * kRadius * 0.9f;
    using Outcome = Autoplay::Outcome;
    const Outcome centre = Autoplay::Predict(origin, forward, bullet->BulletPower, kRadius);
    const bool sidesSafe = Autoplay::Predict(origin + side, forward, bullet->BulletPower,
                                             kRadius) != Outcome::HitsOwnTeam &&
                           Autoplay::Predict(origin - side, forward, bullet->BulletPower,
                                             kRadius) != Outcome::HitsOwnTeam;
    const float waited = now - turnSince_;
    const bool fire = (centre == Outcome::HitsEnemy && sidesSafe) ||
                      (waited > kPatience && centre != Outcome::HitsOwnTeam && sidesSafe) ||
                      waited > kGiveUp;
    if (!fire) return;
    ++shotsFired_;
    if (shotsFired_ == 1) Shot("first_shot", 12);
    Feed(PointerEventType::Down, middle);
    Feed(PointerEventType::Up, middle);
    Wait(3);
}

void SessionPlayer::LeaveResult() {
    if (leftResult_ || engine::Time::unscaledTime() - stageSince_ < kResultLook) return;
    // The revive offer is let go; then the result is left the way on.
    if (GameObject* noThanks = Pressable("NoThanksButton")) {
        Tap(noThanks, 30);
        return;
    }
    GameObject* next = Pressable("NextButton");
    GameObject* on = next ? next : Pressable("RetryButton");
    if (!on) return;
    Shot(next ? "result_win" : "result_loss");
    leftResult_ = true;
    leftWin_ = next != nullptr;
    Tap(on, 2);
}

void SessionPlayer::AfterFrame() {
    const float now = engine::Time::unscaledTime();
    const int handle = engine::Engine::Current().GetActiveScene().handle;
    const bool switched = sceneHandle_ != 0 && handle != sceneHandle_;
    sceneHandle_ = handle;
    auto enter = [&](Stage s) {
        if (stage_ == s) return;
        stage_ = s;
        stageSince_ = now;
    };
    // The frame that switched the scene, and the next, which draws the new one first, hold
    // the reload.
    if (stage_ == Stage::Result && leftResult_ && switched) {
        enter(Stage::Reload);
        reloadDrawn_ = false;
        // The milestones follow a win; a retried loss reloads as well, on the way there.
        if (leftWin_) {
            Reach(Milestone::Reload);
            Shot("reload", 0);
        }
        return;
    }
    if (stage_ == Stage::Reload && !reloadDrawn_) {
        reloadDrawn_ = true;
        return;
    }
    auto* level = engine::FindObjectOfType<AppController>();
    if (level) {
        if (level->InstanceId() != levelId_) {
            levelId_ = level->InstanceId();
            ++levelsStarted_;
            dragged_ = dragging_ = false;
            turnSince_ = -1;
            outcomeSeen_ = leftResult_ = false;
            enemiesLeft_ = level->EnemyTeamSize;
            if (levelsStarted_ == 1) {
                Reach(Milestone::Level);
                Shot("countdown", 30);
            } else if (Reached(Milestone::Reload)) {
                Reach(Milestone::NextLevel);
                Shot("next_level", 30);
            }
        }
        if (level->EnemyTeamSize < enemiesLeft_) hits_ += enemiesLeft_ - level->EnemyTeamSize;
        enemiesLeft_ = level->EnemyTeamSize;
        if (!outcomeSeen_ && (level->gameIsWin || level->gameIsLoose)) {
            outcomeSeen_ = true;
            if (level->gameIsWin) {
                ++wins_;
                Reach(Milestone::Win);
            } else {
                ++losses_;
            }
        }
        if (Shown("NextButton") || Shown("RetryButton")) {
            if (stage_ != Stage::Result) {
                enter(Stage::Result);
                if (level->gameIsWin) Reach(Milestone::Result);
            }
        } else if (stage_ != Stage::Result) {
            enter(Stage::Level);
        }
        return;
    }
    if (Shown("PlayButton") && Shown("MainMenu")) {
        enter(Stage::Menu);
        Reach(Milestone::Menu);
    }
}

// The empty window: cleared and presented, nothing drawn.
std::vector<double> MeasureEmpty(engine::render::Window& window, long frames) {
    std::vector<double> times;
    auto last = Clock::now();
    for (long i = 0; i < frames; ++i) {
        window.PumpEvents();
        glViewport(0, 0, window.width(), window.height());
        glClearColor(0.07f, 0.08f, 0.12f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.Present();
        glFinish();
        const auto now = Clock::now();
        if (i > 0) times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 3600;
    uint64_t seed = 1;
    std::string shotDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) {
            frames = std::max(60L, std::atol(argv[i + 1]));
        } else if (!std::strcmp(argv[i], "--seed")) {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (!std::strcmp(argv[i], "--shots")) {
            shotDir = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: %s [--frames N] [--seed N] [--shots DIR]\n", argv[0]);
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s [--frames N] [--seed N] [--shots DIR]\n", argv[0]);
        return 2;
    }
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("window_session_" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    if (!shotDir.empty()) std::filesystem::create_directories(shotDir);
    engine::Resources::SetRoot(RICOCHET_SOURCE_DIR "/resources");
    data::DataDirectory::Set(dataDir.string());
    engine::Random::InitState(seed);

    std::string error;
    auto window = engine::render::Window::Open({"window_session", 540, 960, false}, &error);
    if (!window || !RegisterScenes(&error)) {
        std::fprintf(stderr, "window_session: %s\n", error.c_str());
        return 2;
    }
    std::printf("window_session %dx%d, %ld frames of 1/60 s, seed %llu\n", window->width(),
                window->height(), frames, static_cast<unsigned long long>(seed));

    std::vector<double> all;
    // Every measured frame with its number and stage, to tell where the longest ones fall.
    struct Frame {
        double ms;
        double drawMs;  // of which the scene's drawing (the rest: the engine's step and the swap)
        long number;
        Stage stage;
    };
    std::vector<Frame> measured;
    std::array<std::vector<double>, static_cast<size_t>(Stage::Count)> byStage;
    auto player = std::make_shared<SessionPlayer>();
    player->wantShots = !shotDir.empty();
    long shotFrames = 0;
    {
        engine::Engine eng;
        net::HttpClient::Instance().SetWaitForReplies(false);
        engine::Input::AddSource(player);
        bool shotThisFrame = false;
        double drawMs = 0;
        eng.AddSystem(engine::Phase::Render, [&] {
            const auto before = Clock::now();
            window->Render();
            drawMs = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            shotThisFrame = false;
            while (!player->shots.empty() &&
                   player->shots.front().first <= engine::Time::frameCount()) {
                const std::string path = shotDir + "/" + player->shots.front().second + ".png";
                player->shots.pop_front();
                if (!engine::WritePng(path, window->ReadPixels(), &error))
                    std::fprintf(stderr, "window_session: %s: %s\n", path.c_str(), error.c_str());
                shotThisFrame = true;
            }
        });
        // The run starts where the game starts.
        eng.LoadSceneNow("SplashScreen");
        auto last = Clock::now();
        for (long i = 0; i < frames; ++i) {
            window->PumpEvents();
            eng.Step(1.0 / 60.0);
            window->Present();
            glFinish();  // count the whole frame, not just its submission
            const auto now = Clock::now();
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            // The stage the frame counts for is the one it showed.
            player->AfterFrame();
            if (shotThisFrame) {
                ++shotFrames;
                continue;
            }
            all.push_back(ms);
            measured.push_back({ms, drawMs, i, player->stage()});
            byStage[static_cast<size_t>(player->stage())].push_back(ms);
        }
        if (player->wantShots) {
            window->Render();
            const std::string path = shotDir + "/end.png";
            if (!engine::WritePng(path, window->ReadPixels(), &error))
                std::fprintf(stderr, "window_session: %s: %s\n", path.c_str(), error.c_str());
        }
        engine::Input::RemoveSource(player.get());
    }
    const Stats empty = StatsOf(MeasureEmpty(*window, frames));
    std::filesystem::remove_all(dataDir);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    const Stats session = StatsOf(all);
    std::printf("  %d levels started, %d won, %d lost, %d shots, %d hits\n",
                player->levelsStarted(), player->wins(), player->losses(), player->shotsFired(),
                player->hits());
    if (shotFrames > 0)
        std::printf("  (%ld frames that wrote a screenshot are left out)\n", shotFrames);
    Print("session", session);
    for (size_t s = 0; s < byStage.size(); ++s) Print(kStageNames[s], StatsOf(byStage[s]));
    Print("empty", empty);
    std::sort(measured.begin(), measured.end(),
              [](const Frame& a, const Frame& b) { return a.ms > b.ms; });
    std::printf("  longest frames (frame number, stage, drawing's share):\n");
    for (size_t k = 0; k < std::min<size_t>(5, measured.size()); ++k)
        std::printf("    %6.2f ms  #%-5ld %-7s draw %6.2f ms\n", measured[k].ms, measured[k].number,
                    kStageNames[static_cast<size_t>(measured[k].stage)], measured[k].drawMs);
    const double ratio = empty.median > 0 ? session.median / empty.median : 0;
    std::printf("  median / empty median  %.2f\n", ratio);
    const bool longestHolds = session.longest < 16.0;
    const bool medianHolds = session.median <= 3.0 * empty.median;
    std::printf("  goal longest < 16 ms:               %s (%.2f ms)\n",
                longestHolds ? "holds" : "MISSED", session.longest);
    std::printf("  goal median <= 3 x empty median:    %s (%.2f ms vs %.2f ms)\n",
                medianHolds ? "holds" : "MISSED", session.median, 3.0 * empty.median);
    std::printf("  peak memory        %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);

    std::string path;
    bool stuck = false;
    for (size_t m = 0; m < kMilestoneNames.size(); ++m) {
        const bool reached = player->Reached(static_cast<Milestone>(m));
        path += (m ? " -> " : "") + std::string(kMilestoneNames[m]) + (reached ? "" : " (NOT)");
        stuck = stuck || !reached;
    }
    std::printf("  stages: %s\n", path.c_str());
    if (stuck) {
        std::printf("  the session got stuck: it ended in the %s stage, entered at %.2f s\n",
                    kStageNames[static_cast<size_t>(player->stage())], player->stageSince());
        return 1;
    }
    return 0;
}
