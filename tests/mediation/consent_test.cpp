// The consent flow at start-up and from the main menu, against a real local server answering the
// region endpoint and the mediation-id exchange, with the real dialog template.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/screens/consent_dialogue_templates.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"
#include "mediation/al_privacy_consent.h"
#include "mediation/al_settings.h"
#include "mediation/consent_dialogue.h"
#include "platform/core/core.h"
#include "platform/data/preference_store.h"
#include "platform/net/http_client.h"
#include "platform/services/ad_sdk.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui.h"
#include "support/kit_fixture.h"
#include "support/local_server.h"
#include "support/raw_reply_server.h"
#include "support/recording_services.h"

using namespace Quillmark;
using Adloom::AL_PrivacyConsent;
using Adloom::ALSettings;
using Adloom::ConsentDialogue;
using Adloom::EEARegionStatus;
using Lumora::Settings::ServerSettings;
using Shared::SharedUtils;
using testing_support::LocalServer;

namespace {

// Paths on the local server. Replies are set and requests are looked up by path.
constexpr const char* kRegion = "/getconfig/pubvendors";
constexpr const char* kExchange = "/al/fetchServerAdIds.php";
constexpr const char* kInEEA = R"({"is_request_in_eea_or_unknown":true})";
constexpr const char* kNotInEEA = R"({"is_request_in_eea_or_unknown":false})";
// Counting this line tells whether mediation has started in a run: 0 while the dialog holds it
// back, 1 afterwards, and 2 would be a second start.
constexpr const char* kStarts = "Coinwright: Initializing Mediation!";
// Only the common beginning; the reason that follows differs from failure to failure.
constexpr const char* kRegionError =
    "Coinwright: Region Status : Validate EEA region status via Google service error: ";

// Keeps what the controller passes to the SDK; everything else is accepted silently.
class RecordingSdk : public services::AdSdk {
  public:
    // Holds one entry per call, so comparing it with a one-element vector also proves that the SDK
    // was told exactly once.
    std::vector<bool> consents;
    std::vector<std::string> keys;

    void SetConsent(bool consent) override { consents.push_back(consent); }
    void ValidateIntegration() override {}
    void Init(const std::string& appKey) override { keys.push_back(appKey); }
    void LoadBanner(services::AdBannerSize, int32_t) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override {}
    void OnApplicationPause(bool) override {}
    services::AdSdkStatus Status() const override { return {}; }
};

// The checks print these as numbers: 0 for inside the EEA, 1 for outside, 2 for a check that fails
// with status 503.
enum class Answer { InEEA, NotInEEA, Unknown };

// Runs the real controller, consent component and dialog against a local server. A test prepares
// the stored answer and the server's replies, calls Launch, and then acts through taps or the
// controller. Relaunch ends one run and begins the next over the same preferences, which is how a
// test sees what an earlier answer leads to.
class ConsentTest : public testing_support::KitTest {
  protected:
    ConsentTest() {
        // The defaults for every test: inside the EEA and nothing from the exchange. With no
        // stored answer, a plain Launch therefore shows the dialog.
        server.Set(kRegion, {200, kInEEA});
        server.Set(kExchange, {200, "No Data"});
        Begin();
    }
    ~ConsentTest() override {
        // Both settings objects are static and outlive the fixture. They are reset here, while the
        // local server still exists, because members are destroyed only after this body.
        ServerSettings::ResetInstance();
        ALSettings::ResetInstance();
    }

    // What every run starts with: its logs on, the servers, the SDK, the dialog templates.
    void Begin() {
        SharedUtils::EnableLogs = true;
        // A case may have put its own region address into this instance, so it is reset before the
        // local server is set.
        ServerSettings::ResetInstance();
        ServerSettings::UseServer(server.BaseUrl());
        // Lets tests count frames instead of time. The test that acts while the exchange is under
        // way switches it off again.
        net::HttpClient::Instance().SetWaitForReplies(true);
        ALSettings::ResetInstance();
        // The exchange answers "No Data" by default, so this key is what lets the SDK be
        // initialized. Without it a start ends with IsInitialized still false.
        ALSettings::Instance().MEDKEY_Google = "consent-test-key";
        // Services belong to an engine, so each run provides a new SDK. The registry owns it and
        // this pointer is good only until the next Relaunch.
        sdk = &engine().services().Provide<services::AdSdk>(std::make_unique<RecordingSdk>());
        RegisterConsentDialogueTemplates();
    }
    // The next launch: a new engine over the same data directory.
    void Relaunch() {
        // Pointers from the previous run, adloom and privacy among them, must not be used after
        // this; Launch sets both again.
        NewEngine();
        data::PreferenceStore::Reload();
        // Taken before Begin, so whatever that logs already counts towards the new run.
        logMark = log().Entries().size();
        Begin();
    }

    // Takes effect with the next region request, so it has to be called before Launch.
    void Answers(Answer a) {
        if (a == Answer::InEEA) server.Set(kRegion, {200, kInEEA});
        if (a == Answer::NotInEEA) server.Set(kRegion, {200, kNotInEEA});
        if (a == Answer::Unknown) server.Set(kRegion, {503, "Service Unavailable"});
    }
    // Empty: the key is deleted.
    void Store(std::optional<int> value) {
        // Deleting first makes "no key" a state of its own, distinct from a stored 2.
        data::PreferenceStore::DeleteKey(AL_PrivacyConsent::kConsentKey);
        if (value) data::PreferenceStore::SetInt(AL_PrivacyConsent::kConsentKey, *value);
    }
    // In the tests below 1 is consent, 0 is a refusal and 2 is a question still open. The key is
    // looked up first, so that a missing one is not mistaken for a stored number.
    std::optional<int> Stored() const {
        if (!data::PreferenceStore::HasKey(AL_PrivacyConsent::kConsentKey)) return std::nullopt;
        return data::PreferenceStore::GetInt(AL_PrivacyConsent::kConsentKey);
    }

    // The condition is checked before each frame, so nothing runs when it already holds. Running
    // out of frames is not reported, which is why callers check the outcome themselves.
    void StepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) Step();
    }
    // For runs that do not wait for replies: frames until done, for at most 5 s of real time.
    void StepUntilAnswered(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Step();
            // A pause between frames gives the reply real time to arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The start-up of the run: the controller's object, then Initialize() as the kit calls it.
    void Launch() {
        auto* coinwright = engine::GameObject::Create("Coinwright");
        adloom = coinwright->AddComponent<Adloom::Adloom>();
        adloom->Initialize();
        // Nobody adds this component here: Initialize() puts it on the controller's object, so it
        // can only be fetched afterwards.
        privacy = coinwright->GetComponent<AL_PrivacyConsent>();
        ASSERT_NE(privacy, nullptr);
        // Waits for the end of the region check, whether it succeeded or failed.
        StepUntil([&] { return privacy->RegionChecked(); });
        ASSERT_TRUE(privacy->RegionChecked());
        Step(3);  // the exchange, when mediation started
    }

    // Lines of this run (since the last Relaunch) that contain the text.
    int Logged(std::string_view text) const {
        int n = 0;
        const auto& entries = log().Entries();
        for (size_t i = logMark; i < entries.size(); ++i)
            if (entries[i].message.find(text) != std::string::npos) ++n;
        return n;
    }

    // The dialog object exists while it is hidden too, so finding it is not enough; it must also
    // be active.
    bool DialogShown() const {
        return privacy->ConsentDialogue && privacy->ConsentDialogue->activeInHierarchy();
    }
    // Has no null check of its own; use it only after a Launch that has created the dialog.
    ConsentDialogue& Dialog() const { return *privacy->_consent; }

    // A tap on the middle of a control, as the player gives it.
    void Tap(const engine::Component* control) {
        // Goes through the screen position and the input queue instead of calling a handler, so
        // layout, overlap and disabled buttons all have their say.
        const engine::ui::Rect r = engine::ui::ScreenRectOf(control->gameObject());
        engine::Input::FeedPointer({engine::PointerEventType::Down, r.center()});
        engine::Input::FeedPointer({engine::PointerEventType::Up, r.center()});
        // Frames in which the queued press and release are handled; the caller can check the
        // result right away.
        Step(2);
    }
    // Looks the button up by its object name, so renaming it in the template makes this return
    // null.
    engine::ui::Button* LinkButton() const {
        for (auto* b : privacy->ConsentDialogue->GetComponentsInChildren<engine::ui::Button>(true))
            if (b->name() == "PrivacyLink") return b;
        return nullptr;
    }

    LocalServer server;
    // Starts at 0, so in a test that never relaunches the whole log counts.
    size_t logMark = 0;
    RecordingSdk* sdk = nullptr;
    Adloom::Adloom* adloom = nullptr;
    AL_PrivacyConsent* privacy = nullptr;
};

std::string Show(std::optional<int> v) {
    return v ? std::to_string(*v) : "none";
}

TEST_F(ConsentTest, StartUpDecidesByStoredAnswerAndRegion) {
    struct Case {
        std::optional<int> before;
        Answer answer;
        std::optional<int> after;
        bool shown;
    };
    // Outside the EEA the result is 1 whatever was stored, even a refusal: 0 becomes 1. Inside it,
    // only a missing answer or a 2 brings up the dialog, and any other number, even 7, is left
    // alone. A failed check shows nothing and writes only when there was no answer, turning it
    // into 2.
    const Case cases[] = {
        {std::nullopt, Answer::InEEA, 2, true},
        {2, Answer::InEEA, 2, true},
        {std::nullopt, Answer::NotInEEA, 1, false},
        {2, Answer::NotInEEA, 1, false},
        {1, Answer::InEEA, 1, false},
        {1, Answer::NotInEEA, 1, false},
        {0, Answer::InEEA, 0, false},
        {0, Answer::NotInEEA, 1, false},
        {7, Answer::InEEA, 7, false},
        // A region check that failed is not consent: what was stored stays.
        {std::nullopt, Answer::Unknown, 2, false},
        {2, Answer::Unknown, 2, false},
        {1, Answer::Unknown, 1, false},
        {0, Answer::Unknown, 0, false},
    };
    for (const Case& c : cases) {
        const std::string what =
            "stored " + Show(c.before) + ", answer " + std::to_string(static_cast<int>(c.answer));
        // The order matters: the relaunch reloads the preferences, so the stored answer is written
        // after it, and both it and the server's reply must be in place before Launch asks.
        Relaunch();
        Store(c.before);
        Answers(c.answer);
        Launch();
        EXPECT_EQ(Stored(), c.after) << what;
        EXPECT_EQ(DialogShown(), c.shown) << what;
        // With the dialog up, time runs at a thousandth of its speed instead of stopping.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.shown ? 0.001f : 1.f) << what;
        // The dialog holds mediation back until it is answered.
        EXPECT_EQ(Logged(kStarts), c.shown ? 0 : 1) << what;
        // One server serves the whole table, so requests of earlier cases may still be listed. The
        // two cases that expect none stand first for that reason and should stay there.
        EXPECT_EQ(server.RequestsTo(kExchange).empty(), c.shown) << what;
    }
}

TEST_F(ConsentTest, AcceptStoresTheConsentSwitchAndTheNextLaunchAsksNothing) {
    struct Case {
        bool consent;
        int stored;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        Relaunch();
        Store(std::nullopt);
        Launch();
        ASSERT_TRUE(DialogShown());
        // The accept button is disabled until this switch is on.
        Tap(Dialog().PrivacyToggle.Get());
        ASSERT_TRUE(Dialog().PrivacyToggle->isOn());
        // The consent switch starts switched on, so one tap is a refusal.
        if (!c.consent) Tap(Dialog().ConsentToggle.Get());
        ASSERT_EQ(Dialog().ConsentToggle->isOn(), c.consent);
        Tap(Dialog().AcceptButton.Get());
        // Accepting only begins the start of mediation; the exchange comes before the SDK, so this
        // takes some frames.
        StepUntil([&] { return adloom->IsInitialized; });

        EXPECT_EQ(Stored(), c.stored) << c.consent;
        EXPECT_FALSE(DialogShown());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(Logged(kStarts), 1);
        EXPECT_EQ(sdk->consents, std::vector<bool>{c.consent}) << "what the SDK was told";

        // The server still answers "inside the EEA", so it is the stored 1 or 0 alone that keeps
        // the dialog away. A refusal counts as an answer just as consent does.
        Relaunch();
        Launch();
        EXPECT_FALSE(DialogShown()) << c.consent;
        EXPECT_EQ(Stored(), c.stored);
    }
}

// Closing is no answer, so the 2 written at launch stays and the next launch asks again. Mediation
// starts all the same, and the SDK is told there is no consent.
TEST_F(ConsentTest, CloseStoresNothingAndTheDialogComesBackNextLaunch) {
    Launch();
    ASSERT_TRUE(DialogShown());
    Tap(Dialog().PrivacyToggle.Get());  // in the EEA the close button waits for it too
    Tap(Dialog().CloseButton.Get());
    StepUntil([&] { return adloom->IsInitialized; });
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Stored(), 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(Logged(kStarts), 1);
    EXPECT_EQ(sdk->consents, std::vector<bool>{false});

    Relaunch();
    Launch();
    EXPECT_TRUE(DialogShown());
}

TEST_F(ConsentTest, ButtonsFollowThePrivacySwitchAndCloseOnlyInTheEEA) {
    struct Case {
        Answer answer;
        bool authoredClose;
        bool privacyOn;
        bool accept, close;
    };
    // The accept button follows the privacy switch in every row. The close button follows it only
    // inside the EEA, where the authored state is overruled: authored off with privacy on gives
    // on. Outside, the authored state alone decides, so authored off stays off even with privacy
    // on.
    const Case cases[] = {
        {Answer::InEEA, true, false, false, false},
        {Answer::InEEA, true, true, true, true},
        {Answer::InEEA, false, true, true, true},
        {Answer::NotInEEA, true, false, false, true},
        {Answer::NotInEEA, false, true, true, false},
        {Answer::NotInEEA, false, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.answer == Answer::InEEA ? "EEA" : "outside") +
                                 ", authored close " + std::to_string(c.authoredClose) +
                                 ", privacy " + std::to_string(c.privacyOn);
        Relaunch();
        Store(std::nullopt);
        Answers(c.answer);
        Launch();
        // Set before the dialog is opened from the menu. Inside the EEA it is already open, and
        // the taps below make it work out its buttons again.
        Dialog().CloseButton->SetInteractable(c.authoredClose);
        // Outside the EEA the dialog is opened from the main menu's privacy button.
        if (c.answer != Answer::InEEA) adloom->ShowConsentDialogue();
        ASSERT_TRUE(DialogShown()) << what;
        Tap(Dialog().PrivacyToggle.Get());
        // The "off" cases are reached by switching on and off again, so the buttons must follow a
        // change back and not just keep their first state.
        if (!c.privacyOn) Tap(Dialog().PrivacyToggle.Get());
        ASSERT_EQ(Dialog().PrivacyToggle->isOn(), c.privacyOn) << what;
        EXPECT_EQ(Dialog().AcceptButton->interactable(), c.accept) << what;
        EXPECT_EQ(Dialog().CloseButton->interactable(), c.close) << what;
    }
}

// Relies on the default answer, inside the EEA, and on the untouched privacy switch, which
// together leave both buttons disabled.
TEST_F(ConsentTest, DisabledButtonsDoNothingWhenTapped) {
    Launch();
    ASSERT_FALSE(Dialog().PrivacyToggle->isOn()) << "the player accepts the policy by choice";
    Tap(Dialog().AcceptButton.Get());
    Tap(Dialog().CloseButton.Get());
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(Logged(kStarts), 0);
}

TEST_F(ConsentTest, TemplateFollowsTheGameOrientation) {
    struct Case {
        Shared::Orientation orientation;
        const char* name;
        glm::vec2 reference;
    };
    const Case cases[] = {
        {Shared::Orientation::Portrait, "Consent-Dialogue (Portrait)", {540, 960}},
        {Shared::Orientation::Landscape, "Consent-Dialogue (Landscape)", {960, 540}},
    };
    for (const Case& c : cases) {
        Relaunch();
        // The orientation is static and picks the template when the dialog is created, so it must
        // be set before Launch.
        SharedUtils::GameOrientation = c.orientation;
        Launch();
        ASSERT_TRUE(privacy->ConsentDialogue);
        EXPECT_EQ(privacy->ConsentDialogue->name(), c.name);
        EXPECT_EQ(privacy->ConsentDialogue->transform()->parent(), privacy->transform())
            << "the dialog lives on the controller's object, for the whole run";
        const auto* canvas = privacy->ConsentDialogue->GetComponent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->referenceResolution, c.reference) << c.name;
        // Above the game's screens, so that the dialog covers them, but below the fader, which can
        // still cover the dialog.
        EXPECT_GT(canvas->sortingOrder, engine::ui::SortingOrder::kScreens);
        EXPECT_LT(canvas->sortingOrder, engine::ui::SortingOrder::kFader);
    }
}

TEST_F(ConsentTest, LabelsNameTheBrandAndTheLinkOpensItsPolicy) {
    struct Case {
        Shared::Brands brand;
        const char* shownName;
        const char* url;  // empty: nothing opens
    };
    // A brand without a name appears as its number and has no policy page, so its link opens
    // nothing.
    const Case cases[] = {
        {Shared::Brands::Ambercrest, "Ambercrest", "https://quillmark.games/privacy/ambercrest"},
        {Shared::Brands::Greymoor, "Greymoor", "https://quillmark.games/privacy/greymoor"},
        {static_cast<Shared::Brands>(9), "9", ""},
    };
    for (const Case& c : cases) {
        Relaunch();
        // Provided anew after each relaunch, since the new engine has its own services; the
        // reference lasts for one case.
        auto& opener = engine().services().Provide<services::UrlOpener>(
            std::make_unique<testing_support::RecordingUrlOpener>());
        // Between Relaunch, which resets these settings, and Launch, where the dialog fills in its
        // labels.
        ALSettings::Instance().Brand = c.brand;
        Launch();
        const std::string brand = c.shownName;
        // The text field holds the colour markup around the brand; PlainText() gives the sentence
        // as the player reads it.
        EXPECT_EQ(Dialog().PrivacyText->text,
                  "I accept <color=#000080ff>" + brand + "'s</color> Privacy Policy.");
        EXPECT_EQ(Dialog().PrivacyText->PlainText(), "I accept " + brand + "'s Privacy Policy.");
        EXPECT_EQ(Dialog().ConsentText->PlainText(),
                  "I consent to " + brand +
                      "'s use of my data to optimize the services offered to me and to show me "
                      "relevant ads.");
        EXPECT_TRUE(Dialog().ConsentToggle->isOn());
        ASSERT_NE(LinkButton(), nullptr);
        Tap(LinkButton());
        if (*c.url)
            EXPECT_EQ(opener.opened, std::vector<std::string>{c.url}) << brand;
        else
            EXPECT_TRUE(opener.opened.empty()) << brand;
        EXPECT_TRUE(DialogShown()) << "reading the policy does not answer the dialog";
    }
}

TEST_F(ConsentTest, RegionChecksThatFailChangeNothingAndAreLoggedSafely) {
    // Announces 200 bytes and sends only the beginning of an object, so the transfer itself fails
    // before any parsing could.
    testing_support::RawReplyServer cutShort(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 200\r\n\r\n"
        "{\"is_request_in_eea_or_unknown\":");
    // Well-formed and with a valid field at its end, yet expected to count as a failed check
    // because of its size.
    std::string huge =
        R"({"pad":")" + std::string(200000, 'x') + R"(","is_request_in_eea_or_unknown":true})";
    struct Case {
        const char* what;
        std::string url;  // empty: the local server's region endpoint
        LocalServer::Reply reply;
    };
    // A failed check must win over a plausible body: the reply with status 500 says "true" and is
    // still not believed. The binary body gives its length because it starts with a zero byte.
    const Case cases[] = {
        {"offline", "http://127.0.0.1:1/getconfig/pubvendors", {}},
        {"error status", "", {500, R"({"is_request_in_eea_or_unknown":true})"}},
        {"transfer cut short", cutShort.BaseUrl() + kRegion, {}},
        {"not JSON", "", {200, "<html><body>Sorry</body></html>"}},
        {"truncated JSON", "", {200, R"({"is_request_in_eea_or_unknown": tr)"}},
        {"wrong type", "", {200, R"({"is_request_in_eea_or_unknown":"yes"})"}},
        {"not an object", "", {200, "[true]"}},
        {"null", "", {200, "null"}},
        {"empty", "", {200, ""}},
        {"huge", "", {200, huge}},
        {"binary", "", {200, std::string("\x00\xff\x1b[31m\n\x7f{", 9)}},
    };
    for (const Case& c : cases) {
        // Each failure runs twice: with no stored answer, which becomes 2, and with a refusal,
        // which must stay 0.
        for (const std::optional<int> before : {std::optional<int>{}, std::optional<int>{0}}) {
            Relaunch();
            Store(before);
            server.Set(kRegion, c.reply);
            // Comes after Relaunch, which resets the server settings, and replaces the address for
            // this run only. Such a case never asks the local server for the region, so the reply
            // set above does not matter.
            if (!c.url.empty()) ServerSettings::Instance().RegionEndpointUrl = c.url;
            Launch();
            EXPECT_EQ(privacy->Region, EEARegionStatus::Unknown) << c.what;
            EXPECT_EQ(Stored(), before ? before : 2) << c.what << ", stored " << Show(before);
            EXPECT_FALSE(DialogShown()) << c.what;
            EXPECT_EQ(Logged(kStarts), 1) << c.what;
            EXPECT_EQ(Logged(kRegionError), 1) << c.what;
            EXPECT_EQ(Logged("Coinwright: Region Status : Unknown"), 1) << c.what;
            const auto& entries = log().Entries();
            // Reads the lines of this run only. Whatever the server sent, a line stays below 600
            // characters, even for the body of over 200000, and holds printable ASCII alone: an
            // escape byte, 0x1b, lies below 0x20 and would fail.
            for (size_t i = logMark; i < entries.size(); ++i) {
                const auto& e = entries[i];
                EXPECT_LT(e.message.size(), 600u) << c.what << ": " << e.message.substr(0, 100);
                for (const char ch : e.message) {
                    // Plain char may be signed, in which case 0xff would be compared and printed
                    // as -1.
                    const auto byte = static_cast<unsigned char>(ch);
                    ASSERT_TRUE(byte >= 0x20 && byte < 0x7f)
                        << c.what << ": a raw byte " << int(byte) << " in " << e.message;
                }
            }
        }
    }
}

TEST_F(ConsentTest, MediationStartsOnceWhateverTheDialogDoesAfterwards) {
    ALSettings::Instance().MEDKEY_Google.clear();  // the start ends without an initialised SDK
    server.Set(kExchange, {200, "No Data", 400});
    // Frames now go on while a request is open, which leaves room to use the dialog during the
    // exchange.
    net::HttpClient::Instance().SetWaitForReplies(false);
    Answers(Answer::NotInEEA);
    // Does the first steps of Launch by hand, because waiting for replies is off and the wait has
    // to be measured in real time instead of frames.
    auto* coinwright = engine::GameObject::Create("Coinwright");
    adloom = coinwright->AddComponent<Adloom::Adloom>();
    adloom->Initialize();
    privacy = coinwright->GetComponent<AL_PrivacyConsent>();
    StepUntilAnswered([&] { return Logged(kStarts) > 0; });
    ASSERT_EQ(Logged(kStarts), 1);
    // Makes sure the next step really falls inside the exchange; otherwise the test would pass
    // without trying that case.
    ASSERT_TRUE(adloom->MediationStarting() && Logged("Initializing Crosspromo!") == 0)
        << "the exchange is still under way";

    // Opened and closed from the main menu while the exchange runs ...
    adloom->ShowConsentDialogue();
    adloom->HideConsentDialogue();
    EXPECT_EQ(Logged(kStarts), 1);
    // ... and after it has ended without a key.
    StepUntilAnswered([&] { return Logged("Initializing Analytics !") > 0; });
    // The start has ended but the SDK is not initialized, so IsInitialized cannot be what prevents
    // a second start when the dialog is hidden again.
    ASSERT_FALSE(adloom->IsInitialized);
    adloom->ShowConsentDialogue();
    adloom->HideConsentDialogue();
    Step(3);
    EXPECT_EQ(Logged(kStarts), 1);
    EXPECT_EQ(server.RequestsTo(kExchange).size(), 1u);
    EXPECT_EQ(Logged("Initializing Crosspromo!"), 1) << "one house-ad controller";
}

TEST_F(ConsentTest, DialogSlowsTimeOnlyWhileItIsUp) {
    // From the main menu: slowed while shown, normal speed after.
    Answers(Answer::NotInEEA);
    Launch();
    adloom->ShowConsentDialogue();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
    // Works without touching the privacy switch, since outside the EEA the close button does not
    // wait for it.
    Tap(Dialog().CloseButton.Get());
    EXPECT_FALSE(DialogShown());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);

    // A region answer that arrives while the game is paused leaves it paused.
    for (const Answer a : {Answer::NotInEEA, Answer::Unknown}) {
        Relaunch();
        Answers(a);
        // Set after the relaunch and before Launch, so the answer arrives while time stands still.
        // The check must finish in that state, and since no dialog is shown, the scale must not be
        // put back to 1.
        engine::Time::SetTimeScale(0.f);
        Launch();
        EXPECT_FALSE(DialogShown());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f) << static_cast<int>(a);
    }
}

TEST_F(ConsentTest, WithoutAControllerHidingStartsNothing) {
    Answers(Answer::NotInEEA);
    // The consent component on its own, with no controller on its object, so it has to be
    // initialized by hand.
    privacy = engine::GameObject::Create("Lonely")->AddComponent<AL_PrivacyConsent>();
    privacy->InitializePrivacy();
    StepUntil([&] { return privacy->RegionChecked(); });
    ASSERT_TRUE(privacy->RegionChecked());
    privacy->ShowConsent();
    privacy->HideConsent();
    // The 1 comes from the region answer and not from hiding the dialog, which stores nothing.
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Logged(kStarts), 0);
    // Without a controller there is nothing to start, and the request must not be remembered as
    // made.
    EXPECT_FALSE(privacy->MediationStartRequested());
}

}  // namespace
