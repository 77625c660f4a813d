#pragma once
// Recording fakes of the platform services. Put one in place for a test with
//
//   auto& alerts = engine().services().Provide<services::AlertDialogs>(
//       std::make_unique<testing_support::RecordingAlerts>());
//
// then drive the code under test and read what it asked for. The fakes answer only when the
// test says so (Press, Finish), which is always a later frame than the request.
#include <string>
#include <tuple>
#include <vector>

#include "platform/services/alert_dialogs.h"
#include "platform/services/main_thread_calls.h"
#include "platform/services/review_prompt.h"
#include "platform/services/share_sheet.h"
#include "platform/services/url_opener.h"

namespace engine {
class Engine;
}

namespace testing_support {

class RecordingAlerts : public services::AlertDialogs {
  public:
    void Show(services::Alert alert, const engine::Object* owner = nullptr) override;
    // Presses the button with this label on the latest alert; false when it has none. The
    // callback is dropped, as the real one drops it, when the alert's owner is gone.
    bool Press(const std::string& label);
    std::vector<std::string> titles() const;

    std::vector<services::Alert> shown;

  private:
    std::vector<services::OwnerRef> owners_;
};

// Records the links that passed the policy; refused ones are warned about as ever.
class RecordingUrlOpener : public services::UrlOpener {
  public:
    std::vector<std::string> opened;

  protected:
    bool Launch(const std::string& url) override;
};

class RecordingShareSheet : public services::ShareSheet {
  public:
    void Share(const std::string& text, Done done = {},
               const engine::Object* owner = nullptr) override;
    // Answers the latest share; false when it has no callback (or it was answered).
    bool Finish(services::ShareResult result);

    std::vector<std::string> shared;

  private:
    Done pending_;
    services::OwnerRef owner_;
};

class RecordingReviewPrompt : public services::ReviewPrompt {
  public:
    void Request() override { ++requests; }
    int requests = 0;
};

// The fakes of every service a menu's buttons reach, put in place on `engine` together:
//
//   std::tie(alerts, urls, shares, reviews) = ProvideMenuServices(engine());
std::tuple<RecordingAlerts*, RecordingUrlOpener*, RecordingShareSheet*, RecordingReviewPrompt*>
ProvideMenuServices(engine::Engine& engine);

}  // namespace testing_support
