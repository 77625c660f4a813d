#pragma once
// Sharing a text (the platform's share sheet).
//
//   engine::GetService<services::ShareSheet>().Share(text, [this](services::ShareResult r) {
//       if (r == services::ShareResult::Completed) ThankThePlayer();
//   }, this);
//
// The result comes on a later frame, on the main thread, never inside Share; with an owner it is
// dropped once the owner has been destroyed.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/main_thread_calls.h"

namespace services {

enum class ShareResult { Completed, Cancelled, Undetermined };

class ShareSheet {
  public:
    using Done = std::function<void(ShareResult)>;
    virtual ~ShareSheet() = default;
    virtual void Share(const std::string& text, Done done = {},
                       const engine::Object* owner = nullptr) = 0;

    // The clipboard in the window, the log line headless.
    static std::unique_ptr<ShareSheet> CreateService(engine::Engine& engine);
};

// Headless: "Share: <text>" in the log, then Completed on the next frame.
class LoggedShareSheet : public ShareSheet {
  public:
    explicit LoggedShareSheet(engine::Engine& engine) : later_(engine) {}
    void Share(const std::string& text, Done done = {},
               const engine::Object* owner = nullptr) override;

  private:
    MainThreadCalls later_;
};

}  // namespace services
