#pragma once
// The simulated ad SDK over a portrait screen canvas with an event system: every notification it
// sends is recorded with its frame and real time, and one sent inside a call made through Call()
// fails the test.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/services/simulated_ad_sdk.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_fixture.h"

namespace services_testing {

struct Note {
    std::string what;  // "InterstitialShowFailed: No ad loaded"
    long frame;
    double time;
};

class AdSdkTest : public ui_testing::UiTest {
  protected:
    // Quick and sure by default; a test changes what it needs.
    static services::AdSdkSettings Sure() {
        services::AdSdkSettings s;
        for (auto* f : {&s.Banner, &s.Interstitial, &s.RewardedVideo}) f->LatencySeconds = 0;
        return s;
    }

    AdSdkTest() { Renew(); }
    // A new SDK in place of the old one, and a clean record.
    void Renew(const services::AdSdkSettings& settings = Sure()) {
        sdk = &engine().services().Provide<services::AdSdk>(
            std::make_unique<services::SimulatedAdSdk>(engine(), settings));
        notes.clear();
        Listen();
    }
    ~AdSdkTest() override { engine::Application::SetHeadless(true); }

  public:  // table cases reach the helpers from outside the fixture
    void Listen() {
        auto& s = *sdk;
        s.BannerLoaded.Add([this] { Got("BannerLoaded"); });
        s.BannerLoadFailed.Add([this](std::string e) { Got("BannerLoadFailed: " + e); });
        s.InterstitialReady.Add([this] { Got("InterstitialReady"); });
        s.InterstitialLoadFailed.Add(
            [this](std::string e) { Got("InterstitialLoadFailed: " + e); });
        s.InterstitialShowFailed.Add(
            [this](std::string e) { Got("InterstitialShowFailed: " + e); });
        s.InterstitialClosed.Add([this] { Got("InterstitialClosed"); });
        s.RewardedVideoAvailabilityChanged.Add(
            [this](bool a) { Got(a ? "RewardedAvailable" : "RewardedUnavailable"); });
        s.RewardedVideoRewarded.Add([this] { Got("RewardedVideoRewarded"); });
        s.RewardedVideoClosed.Add([this] { Got("RewardedVideoClosed"); });
        s.RewardedVideoShowFailed.Add(
            [this](std::string e) { Got("RewardedVideoShowFailed: " + e); });
    }

    // Runs a call into the SDK; a notification inside it is a fault.
    void Call(const std::function<void()>& call) {
        inside_ = true;
        call();
        inside_ = false;
    }

    // Initialised, with the first rewarded video loaded.
    void Ready() {
        Call([&] { sdk->Init("app-key"); });
        ASSERT_TRUE(StepUntil("RewardedAvailable"));
    }

    // Steps frames until a notification with this text arrives (true) or the time is up.
    bool StepUntil(const std::string& what, double seconds = 10) {
        const size_t from = notes.size();
        const int frames = static_cast<int>(seconds / kFrame) + 1;
        for (int i = 0; i < frames; ++i) {
            Step();
            for (size_t n = from; n < notes.size(); ++n)
                if (notes[n].what == what) return true;
        }
        return false;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Note& note : notes) n += note.what == what;
        return n;
    }
    std::vector<std::string> Notes() const {
        std::vector<std::string> out;
        for (const Note& note : notes) out.push_back(note.what);
        return out;
    }
    services::AdFormatStatus Of(services::AdFormat f) const {
        return sdk->Status().formats[static_cast<int>(f)];
    }

    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
    void TapClose() {
        ASSERT_NE(sdk->closeButton(), nullptr);
        Tap(sdk->closeButton()->GetComponent<engine::ui::Graphic>()->ScreenRect().center());
    }

    services::SimulatedAdSdk* sdk = nullptr;
    std::vector<Note> notes;

  private:
    void Got(const std::string& what) {
        if (inside_) ADD_FAILURE() << what << " was sent inside the call";
        notes.push_back({what, engine::Time::frameCount(), engine::Time::State().unscaledTime});
    }
    bool inside_ = false;
};

}  // namespace services_testing
