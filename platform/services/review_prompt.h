#pragma once
// The in-app review prompt.
//
//   engine::GetService<services::ReviewPrompt>().Request();
//
// Like the phones' prompts it reports nothing back: whether and how the player rated stays
// with the platform.
#include <memory>

#include "platform/core/engine.h"

namespace services {

class ReviewPrompt {
  public:
    virtual ~ReviewPrompt() = default;
    virtual void Request() = 0;

    // A rating alert in the window, the log line headless.
    static std::unique_ptr<ReviewPrompt> CreateService(engine::Engine& engine);
};

// Headless: "Review prompt" in the log; nothing waits on the player.
class LoggedReviewPrompt : public ReviewPrompt {
  public:
    void Request() override;
};

// The window build: an alert with a star button per rating and "Later".
class InGameReviewPrompt : public ReviewPrompt {
  public:
    explicit InGameReviewPrompt(engine::Engine& engine) : engine_(engine) {}
    void Request() override;

  private:
    engine::Engine& engine_;
};

}  // namespace services
