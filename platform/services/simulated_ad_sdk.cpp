/*
 * Simulates a mobile ad SDK: it answers loads after a delay, with random failures, and plays ads
 * as views in the game. A load starts in StartLoad, which draws its outcome at once; Tick posts
 * Answer when it is due, and that leads to Loaded or LoadFailed, which raise the events. A
 * full-screen show passes ReadyToShow, then Open, runs in TickScreen and ends in Close. Init must
 * come first: before it, loads and shows only report failure. Events go out through later_, so
 * none is raised inside a caller's request, and times are unscaled real time.
 */
#include "platform/services/simulated_ad_sdk.h"

#include <cmath>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/services/ad_views.h"
#include "platform/ui/event_system.h"

namespace services {
namespace {

// Real time is a sum of frame steps; a due time reached up to rounding counts as reached.
constexpr double kEpsilon = 1e-6;

constexpr const char* kNotInitialised = "SDK not initialised";
constexpr const char* kNoAd = "No ad loaded";
constexpr const char* kExpired = "Ad expired";
constexpr const char* kShowFailed = "Show failed";
constexpr const char* kBusy = "An ad is already showing";
constexpr const char* kNoFill = "No fill";
constexpr const char* kNetwork = "Network error";

const char* NameOf(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::RewardedVideo:
            return "rewarded video";
    }
    return "ad";
}

void Say(const std::string& text) {
    engine::Log::Info("AdSdk: " + text);
}

}  // namespace

SimulatedAdSdk::SimulatedAdSdk(engine::Engine& engine)
    : SimulatedAdSdk(engine, AdSdkSettings::Load()) {}

SimulatedAdSdk::SimulatedAdSdk(engine::Engine& engine, AdSdkSettings s)
    : settings(std::move(s)),
      engine_(engine),
      later_(engine),
      // Its own stream, apart from the game's generator but following the run's seed.
      random_(engine::Random::Seed() ^ 0xad5dcafef00dULL),
      tick_(engine, engine::Phase::Input, [this] { Tick(); }) {}

SimulatedAdSdk::~SimulatedAdSdk() {
    // Replaced while ads are up (a test providing a fake): take them off the screen.
    if (engine::GameObject* view = screen_.root.Get()) engine::Destroy(view);
    if (engine::GameObject* view = banner_.root.Get()) engine::Destroy(view);
}

// --- set-up -----------------------------------------------------------------------------------

void SimulatedAdSdk::SetConsent(bool consent) {
    consent_ = consent;
    Say(consent ? "consent given" : "consent not given");
}

void SimulatedAdSdk::ValidateIntegration() {
    validated_ = true;
    Say("integration check: simulated SDK with banner, interstitial and rewarded video; app key " +
        std::string(initialized_ ? "set" : "not set yet") + "; consent " +
        (consent_ ? "given" : "not given"));
}

// The first non-empty key wins. An empty one leaves the SDK uninitialised, so a later Init can
// still succeed. Only the key's length is kept and logged, not the key.
void SimulatedAdSdk::Init(const std::string& appKey) {
    if (initialized_) {
        Say("already initialised; Init ignored");
        return;
    }
    if (appKey.empty()) {
        engine::Log::Error("AdSdk: Init with an empty app key; not initialised");
        return;
    }
    initialized_ = true;
    keyLength_ = appKey.size();
    Say("initialised with an app key of " + std::to_string(keyLength_) + " characters, consent " +
        (consent_ ? "given" : "not given"));
    // Like the phone SDKs, the rewarded video loads by itself from here on.
    StartLoad(AdFormat::RewardedVideo);
}

// --- banner -----------------------------------------------------------------------------------

void SimulatedAdSdk::LoadBanner(AdBannerSize size, int32_t position) {
    if (!initialized_) {
        Say("banner load before Init");
        later_.Post([this] { LoadFailed(AdFormat::Banner, kNotInitialised); });
        return;
    }
    if (slot(AdFormat::Banner).load == Load::Loading) {
        Say("banner load already in flight; ignored");
        return;
    }
    // A new banner replaces the old one.
    DropBannerView();
    banner_.size = size;
    // Any value but kAdBannerTop means the bottom. Size and position wait here until Loaded builds
    // the view.
    banner_.position = position == kAdBannerTop ? kAdBannerTop : kAdBannerBottom;
    StartLoad(AdFormat::Banner);
}

void SimulatedAdSdk::DisplayBanner() {
    engine::GameObject* view = banner_.root.Get();
    if (!view || slot(AdFormat::Banner).load != Load::Loaded) {
        Say("no banner loaded to display");
        return;
    }
    view->SetActive(true);
    // Counts a show only when the banner was hidden, so calling twice in a row gives one.
    if (!banner_.visible) ++slot(AdFormat::Banner).shows;
    banner_.visible = true;
}

void SimulatedAdSdk::HideBanner() {
    if (engine::GameObject* view = banner_.root.Get()) view->SetActive(false);
    banner_.visible = false;
}

void SimulatedAdSdk::DestroyBanner() {
    DropBannerView();
    // A load in flight goes too: its answer is outdated by the state change.
    Slot& s = slot(AdFormat::Banner);
    if (s.load != Load::Failed) s.load = Load::Idle;
}

void SimulatedAdSdk::DropBannerView() {
    if (engine::GameObject* view = banner_.root.Get()) engine::Destroy(view);
    banner_.root.Reset();
    banner_.strip.Reset();
    banner_.visible = false;
}

// --- interstitial -----------------------------------------------------------------------------

void SimulatedAdSdk::LoadInterstitial() {
    if (!initialized_) {
        Say("interstitial load before Init");
        later_.Post([this] { LoadFailed(AdFormat::Interstitial, kNotInitialised); });
        return;
    }
    Slot& s = slot(AdFormat::Interstitial);
    if (s.load == Load::Loading) {
        Say("interstitial load already in flight; ignored");
        return;
    }
    // An ad exactly ExpirySeconds old is still fresh, here as in ReadyToShow. An older one falls
    // through to a new load.
    if (s.load == Load::Loaded &&
        Now() - s.loadedAt <= FormatSettings(Effective(), AdFormat::Interstitial).ExpirySeconds) {
        // Still fresh: it is ready again, without another request.
        later_.Post([this] {
            // Checked again because the ad may have been shown or lost between the post and its
            // delivery.
            if (slot(AdFormat::Interstitial).load == Load::Loaded) InterstitialReady.Invoke();
        });
        return;
    }
    StartLoad(AdFormat::Interstitial);
}

void SimulatedAdSdk::ShowInterstitial() {
    if (!initialized_) {
        ShowFailed(AdFormat::Interstitial, kNotInitialised);
        return;
    }
    // Comes before ReadyToShow, which can spend the ad: a show refused because the screen is taken
    // leaves the loaded ad in place.
    if (screen_.open) {
        ShowFailed(AdFormat::Interstitial, kBusy);
        return;
    }
    if (ReadyToShow(AdFormat::Interstitial)) Open(AdFormat::Interstitial);
}

// --- rewarded video ---------------------------------------------------------------------------

bool SimulatedAdSdk::IsRewardedVideoAvailable() {
    return initialized_ && slot(AdFormat::RewardedVideo).load == Load::Loaded;
}

void SimulatedAdSdk::ShowRewardedVideo() {
    if (!initialized_) {
        ShowFailed(AdFormat::RewardedVideo, kNotInitialised);
        return;
    }
    if (screen_.open) {
        ShowFailed(AdFormat::RewardedVideo, kBusy);
        return;
    }
    if (ReadyToShow(AdFormat::RewardedVideo)) Open(AdFormat::RewardedVideo);
}

// Compares with rewardedAvailable_, the value last reported, which Loaded and LoadFailed also keep
// up to date, so listeners hear only of changes. After Open has emptied the slot, this reports
// false.
void SimulatedAdSdk::ReportAvailability() {
    // Looked at when delivered, so a flip and back within a frame reports nothing.
    later_.Post([this] {
        const bool now = IsRewardedVideoAvailable();
        if (now == rewardedAvailable_) return;
        rewardedAvailable_ = now;
        RewardedVideoAvailabilityChanged.Invoke(now);
    });
}

// Only notes the time; Tick starts the load. A delay of 0 means the next Tick, and a new time
// replaces the one noted before.
void SimulatedAdSdk::LoadRewardedLater(double delay) {
    rewardedRetryAt_ = Now() + delay;
}

// --- loads ------------------------------------------------------------------------------------

bool SimulatedAdSdk::StartLoad(AdFormat format) {
    // Returns false, changing nothing, when a load is in flight. The ticket is new for each load,
    // so a late answer to an older one can be told apart.
    Slot& s = slot(format);
    if (s.load == Load::Loading) return false;
    const AdFormatSettings f = FormatSettings(Effective(), format);
    s.load = Load::Loading;
    s.posted = false;
    s.ticket = ++nextTicket_;
    ++s.loads;
    s.answerAt = Now() + f.LatencySeconds;
    // Decided now, so a run's answers depend only on the order of its loads.
    if (Chance(f.LoadFailureRate)) {
        s.fills = false;
        s.error = kNetwork;
    } else if (!Chance(f.FillRate)) {
        s.fills = false;
        s.error = kNoFill;
    } else {
        s.fills = true;
        s.error.clear();
    }
    Say(std::string("loading ") + NameOf(format));
    return true;
}

void SimulatedAdSdk::Answer(AdFormat format, uint64_t ticket) {
    // Say DestroyBanner and LoadBanner run after Tick has posted ticket 3. The slot is Loading
    // again, but with ticket 4, so the answer to 3 is dropped.
    const Slot& s = slot(format);
    // Destroyed, or replaced by a newer load, since it was asked for.
    if (s.load != Load::Loading || s.ticket != ticket) return;
    if (s.fills)
        Loaded(format);
    else
        LoadFailed(format, s.error);
}

void SimulatedAdSdk::Loaded(AdFormat format) {
    // State, time and view are set before the event goes out, so a listener may show the ad from
    // inside it.
    Slot& s = slot(format);
    s.load = Load::Loaded;
    s.loadedAt = Now();
    Say(std::string(NameOf(format)) + " loaded");
    switch (format) {
        case AdFormat::Banner: {
            const BannerView view = BuildBannerView(banner_.size, banner_.position);
            banner_.root.Reset(view.root);
            banner_.strip.Reset(view.strip);
            banner_.visible = false;
            BannerLoaded.Invoke();
            break;
        }
        case AdFormat::Interstitial:
            InterstitialReady.Invoke();
            break;
        case AdFormat::RewardedVideo:
            if (!rewardedAvailable_) {
                rewardedAvailable_ = true;
                RewardedVideoAvailabilityChanged.Invoke(true);
            }
            break;
    }
}

void SimulatedAdSdk::LoadFailed(AdFormat format, const std::string& error) {
    // Only the rewarded video tries again by itself, after RewardedRetrySeconds; the other formats
    // wait for the game's next load. Banner and interstitial also get here without a load when
    // asked before Init.
    Slot& s = slot(format);
    s.load = Load::Failed;
    s.lastError = error;
    Say(std::string(NameOf(format)) + " failed to load: " + error);
    switch (format) {
        case AdFormat::Banner:
            BannerLoadFailed.Invoke(error);
            break;
        case AdFormat::Interstitial:
            InterstitialLoadFailed.Invoke(error);
            break;
        case AdFormat::RewardedVideo:
            if (rewardedAvailable_) {
                rewardedAvailable_ = false;
                RewardedVideoAvailabilityChanged.Invoke(false);
            }
            LoadRewardedLater(Effective().RewardedRetrySeconds);
            break;
    }
}

// --- shows ------------------------------------------------------------------------------------

bool SimulatedAdSdk::ReadyToShow(AdFormat format) {
    // More than a question: a false answer has already reported the failure, and an expired or
    // failed ad is spent on the way. With no ad loaded, the slot's load state is left as it is.
    Slot& s = slot(format);
    if (s.load != Load::Loaded) {
        ShowFailed(format, kNoAd);
        return false;
    }
    const AdFormatSettings f = FormatSettings(Effective(), format);
    const char* failure = nullptr;
    if (Now() - s.loadedAt > f.ExpirySeconds)
        failure = kExpired;
    else if (Chance(f.ShowFailureRate))
        failure = kShowFailed;
    if (!failure) return true;
    // The ad is spent either way; the rewarded video fetches its next one at once.
    s.load = Load::Failed;
    ShowFailed(format, failure);
    if (format == AdFormat::RewardedVideo) {
        ReportAvailability();
        LoadRewardedLater(0);
    }
    return false;
}

void SimulatedAdSdk::ShowFailed(AdFormat format, const std::string& error) {
    // The error is recorded at once and the event follows later. The posted call holds its own
    // copy of the text, since the argument may be a temporary made from one of the constants.
    slot(format).lastError = error;
    Say(std::string(NameOf(format)) + " failed to show: " + error);
    later_.Post([this, format, error] {
        if (format == AdFormat::RewardedVideo)
            RewardedVideoShowFailed.Invoke(error);
        else
            InterstitialShowFailed.Invoke(error);
    });
}

void SimulatedAdSdk::Open(AdFormat format) {
    Slot& s = slot(format);
    s.load = Load::Idle;  // used up: the next show needs a new load
    ++s.shows;
    const FullScreenAdView view = BuildFullScreenAdView(format);
    // A fresh Screen clears the previous ad's playing time and reward. It has to be filled before
    // KeepPressable and UpdateCountdown, which read it.
    screen_ = Screen{};
    screen_.format = format;
    screen_.open = true;
    screen_.root.Reset(view.root);
    screen_.close.Reset(view.close);
    screen_.countdown.Reset(view.countdown);
    screen_.progress.Reset(view.progress);
    view.close->onClick.AddListener([this] { Close(); });
    KeepPressable();
    UpdateCountdown();
    Say(std::string("showing ") + NameOf(format));
    if (format == AdFormat::RewardedVideo) ReportAvailability();
}

void SimulatedAdSdk::Close() {
    // Close is reached from the button, from TickScreen when the view is gone, and at the end of a
    // headless ad; a second call does nothing. The format is copied out first because screen_ is
    // reset before the closed event is chosen.
    if (!screen_.open) return;
    const AdFormat format = screen_.format;
    if (engine::GameObject* view = screen_.root.Get()) engine::Destroy(view);
    Say(std::string(NameOf(format)) +
        (format == AdFormat::RewardedVideo && !screen_.rewarded ? " closed early" : " closed"));
    // Freed before the closed event is delivered, so a listener can open the next ad at once.
    screen_ = Screen{};
    if (format == AdFormat::RewardedVideo) {
        later_.Post([this] { RewardedVideoClosed.Invoke(); });
        LoadRewardedLater(0);
    } else {
        later_.Post([this] { InterstitialClosed.Invoke(); });
    }
}

// --- every frame ------------------------------------------------------------------------------

void SimulatedAdSdk::Tick() {
    // The due retry comes before the loop over the slots, so a load started here with no latency
    // has its answer posted in the same frame.
    const double now = Now();
    // A banner taken off the screen from outside (a scene clean-up) is gone for the SDK too.
    if (slot(AdFormat::Banner).load == Load::Loaded && !banner_.root) {
        slot(AdFormat::Banner).load = Load::Idle;
        banner_.visible = false;
    }
    if (rewardedRetryAt_ >= 0 && now + kEpsilon >= rewardedRetryAt_) {
        rewardedRetryAt_ = -1;
        const Load state = slot(AdFormat::RewardedVideo).load;
        const bool playing = screen_.open && screen_.format == AdFormat::RewardedVideo;
        // While a rewarded video plays the request is dropped, since Close asks for a new one.
        if (state != Load::Loading && state != Load::Loaded && !playing)
            StartLoad(AdFormat::RewardedVideo);
    }
    for (int i = 0; i < kAdFormatCount; ++i) {
        Slot& s = slots_[i];
        // `posted` keeps the frames until Answer runs from posting it again.
        if (s.load != Load::Loading || s.posted || now + kEpsilon < s.answerAt) continue;
        s.posted = true;
        const auto format = static_cast<AdFormat>(i);
        later_.Post([this, format, ticket = s.ticket] { Answer(format, ticket); });
    }
    TickScreen(engine_.time().unscaledDeltaTime);
}

void SimulatedAdSdk::TickScreen(double dt) {
    if (!screen_.open) return;
    if (!screen_.root) {
        // Destroyed from outside: closed, without a reward it had not earned yet.
        Close();
        return;
    }
    KeepPressable();
    // Stops only the ad's own clock; loads go on, as Tick does not look at paused_.
    if (paused_) return;
    screen_.played += dt;
    const AdSdkSettings s = Effective();
    const bool headless = engine::Application::isHeadless();
    if (screen_.format == AdFormat::RewardedVideo) {
        // `rewarded` latches, so the reward is posted once however long the ad stays open, and
        // before Close posts its closed event.
        if (!screen_.rewarded && screen_.played + kEpsilon >= s.RewardedVideoSeconds) {
            screen_.rewarded = true;
            Say("rewarded video played to the end: reward earned");
            later_.Post([this] { RewardedVideoRewarded.Invoke(); });
        }
        UpdateCountdown();
        // Nobody can press the button in a headless run, so the ad closes itself; in the window it
        // stays up.
        if (headless && screen_.rewarded) Close();
    } else if (headless && screen_.played + kEpsilon >= s.InterstitialSeconds) {
        Close();
    }
}

void SimulatedAdSdk::UpdateCountdown() {
    // Playing time runs on past the end until the ad is closed, so the bar's share is capped at 1.
    // A text or bar that is gone is skipped.
    if (screen_.format != AdFormat::RewardedVideo) return;
    const double total = Effective().RewardedVideoSeconds;
    if (engine::ui::Text* text = screen_.countdown.Get()) text->text = countdownText();
    if (engine::ui::Image* bar = screen_.progress.Get())
        bar->SetFillAmount(static_cast<float>(std::min(1.0, screen_.played / total)));
}

std::string SimulatedAdSdk::countdownText() const {
    if (!screen_.open || screen_.format != AdFormat::RewardedVideo) return {};
    if (screen_.rewarded) return "Reward earned";
    // Rounds up: 15 seconds with 3.2 played leave 11.8, shown as 12. Taking off kEpsilon keeps a
    // rounding error such as 12.0000000001 from showing as 13.
    const double left = Effective().RewardedVideoSeconds - screen_.played;
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(left - kEpsilon))) + " s";
}

// The event system is added to the ad's own view, so it goes away with the ad.
void SimulatedAdSdk::KeepPressable() {
    // A scene without an event system must not leave the player in front of an ad whose close
    // button cannot be pressed.
    if (engine::GameObject* view = screen_.root.Get(); view && !engine::ui::EventSystem::current())
        view->AddComponent<engine::ui::EventSystem>();
}

// --- state ------------------------------------------------------------------------------------

void SimulatedAdSdk::OnApplicationPause(bool paused) {
    paused_ = paused;
    Say(paused ? "paused" : "resumed");
}

AdSdkStatus SimulatedAdSdk::Status() const {
    AdSdkStatus status;
    status.initialized = initialized_;
    status.consent = consent_;
    status.keyLength = keyLength_;
    status.validated = validated_;
    status.paused = paused_;
    for (int i = 0; i < kAdFormatCount; ++i) {
        const Slot& s = slots_[i];
        const auto format = static_cast<AdFormat>(i);
        AdFormatStatus& out = status.formats[i];
        using State = AdFormatStatus::State;
        switch (s.load) {
            case Load::Idle:
                out.state = State::Idle;
                break;
            case Load::Loading:
                out.state = State::Loading;
                break;
            case Load::Loaded:
                out.state = State::Loaded;
                break;
            case Load::Failed:
                out.state = State::Failed;
                break;
        }
        // Being on screen overrides the slot's state, which Open has set to Idle for a full-screen
        // ad and which is still Loaded for a visible banner.
        const bool showing = format == AdFormat::Banner ? banner_.visible && banner_.root
                                                        : screen_.open && screen_.format == format;
        if (showing) out.state = State::Showing;
        out.lastError = s.lastError;
        out.loads = s.loads;
        out.shows = s.shows;
    }
    return status;
}

// Returns a reference into its argument. Callers pass the temporary from Effective(), so they must
// copy the result or use it within the same expression; a kept reference would dangle.
const AdFormatSettings& SimulatedAdSdk::FormatSettings(const AdSdkSettings& s, AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return s.Banner;
        case AdFormat::Interstitial:
            return s.Interstitial;
        case AdFormat::RewardedVideo:
            return s.RewardedVideo;
    }
    return s.Banner;
}

// Clamps a copy and leaves `settings` as they were set. The copy is made anew on each call, so a
// change to `settings` works from the next call on.
AdSdkSettings SimulatedAdSdk::Effective() const {
    AdSdkSettings s = settings;
    s.Clamp();
    return s;
}

double SimulatedAdSdk::Now() const {
    return engine_.time().unscaledTime;
}

// Each call takes one step of the stream, even for a probability of 0. The drawn value is below 1
// and the comparison strict, so 0 never passes and 1 always does.
bool SimulatedAdSdk::Chance(float probability) {
    // SplitMix64, mapped to [0, 1) by its top 53 bits: the same stream on every platform.
    uint64_t z = (random_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    const double u = static_cast<double>(z >> 11) * 0x1.0p-53;
    return u < probability;
}

}  // namespace services
