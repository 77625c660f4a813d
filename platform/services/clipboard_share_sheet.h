#pragma once
// The window build's share sheet: the text goes to the desktop's clipboard, a toast says so,
// and the share counts as completed (Undetermined when the clipboard refused it).
#include "platform/services/share_sheet.h"

namespace services {

class ClipboardShareSheet : public ShareSheet {
  public:
    explicit ClipboardShareSheet(engine::Engine& engine) : later_(engine) {}
    void Share(const std::string& text, Done done = {},
               const engine::Object* owner = nullptr) override;

  private:
    MainThreadCalls later_;
};

}  // namespace services
