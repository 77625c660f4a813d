/*
 * Test support that creates players and turns their callbacks into plain counters and lists.
 * NewPlayer makes a player on a fresh object without starting it; Watch then subscribes to its
 * three notifications and returns the Record they fill. Call Watch before Prepare or Play, since
 * earlier notifications are not recovered.
 */
#pragma once
// A headless engine with video players whose notifications are recorded.
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/video_player.h"
#include "support/engine_fixture.h"

namespace video_test {

// The project's own house-ad clips: 320x180 H.264, 30 frames at 15 fps.
inline std::string Clip(const std::string& name = "2001/video.mp4") {
    return std::string(RICOCHET_SOURCE_DIR "/resources/devserver/ads/") + name;
}
constexpr int kClipWidth = 320;
constexpr int kClipHeight = 180;
constexpr double kClipLength = 2.0;
constexpr double kClipRate = 15.0;

// Bytes are mixed in order with wrapping unsigned arithmetic. Width and height are not included,
// so compare them separately if they matter.
inline uint64_t Hash(const engine::Image& image) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : image.rgba) h = (h ^ b) * 1099511628211ull;
    return h;
}

struct Record {
    int prepared = 0;
    int ended = 0;
    std::vector<std::string> errors;
    std::vector<long> endedAtFrame;
    bool offMainThread = false;
};

class VideoTest : public testing_support::EngineTest {
  protected:
    ~VideoTest() override { engine::Application::SetHeadless(true); }

    engine::VideoPlayer* NewPlayer(const std::string& url) {
        auto* player = engine::GameObject::Create("video")->AddComponent<engine::VideoPlayer>();
        player->url = url;
        return player;
    }

    Record& Watch(engine::VideoPlayer* player) {
        Record& r = records_.emplace_back();
        // The thread calling Watch counts as the main one, so call it from the test's own thread.
        const std::thread::id main = std::this_thread::get_id();
        auto check = [&r, main] {
            if (std::this_thread::get_id() != main) r.offMainThread = true;
        };
        player->prepareCompleted.Add([&r, check](engine::VideoPlayer*) {
            check();
            ++r.prepared;
        });
        player->loopPointReached.Add([this, &r, check](engine::VideoPlayer*) {
            check();
            ++r.ended;
            r.endedAtFrame.push_back(engine().time().frameCount);
        });
        player->errorReceived.Add([&r, check](engine::VideoPlayer*, std::string message) {
            check();
            r.errors.push_back(std::move(message));
        });
        return r;
    }

    int WarningsMentioning(const std::string& text) const {
        int n = 0;
        for (auto& e : log().Entries())
            if (e.level == engine::LogLevel::Warning && e.message.find(text) != std::string::npos)
                ++n;
        return n;
    }

  private:
    // A deque, because the listeners and callers keep references to its elements: appending leaves
    // them valid, where a growing vector would move the records.
    std::deque<Record> records_;
};

}  // namespace video_test
