/*
 * Copies the text during the call itself, but hands the outcome to later_ instead of calling done
 * directly.
 */
#include "platform/services/clipboard_share_sheet.h"

#include <SDL.h>

#include <utility>

#include "platform/core/log.h"
#include "platform/services/toast.h"

namespace services {

void ClipboardShareSheet::Share(const std::string& text, Done done, const engine::Object* owner) {
    ShareResult result = ShareResult::Completed;
    // SDL returns 0 on success, so any other value selects the warning and the Undetermined
    // result.
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::Log::Warning(std::string("Cannot copy the shared text to the clipboard: ") +
                             SDL_GetError());
        result = ShareResult::Undetermined;
    } else {
        Toast::Show("Copied to clipboard");
    }
    if (done) later_.Post([done = std::move(done), result] { done(result); }, owner);
}

}  // namespace services
