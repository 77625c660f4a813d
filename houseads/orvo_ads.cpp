/*
 * Logs a message that no house ad will be ready, and starts nothing.
 */
#include "houseads/orvo_ads.h"

#include "kit/shared/shared_utils.h"

namespace Quillmark::OrvoAds {

void OrvoAds::Initialize() {
    Shared::SharedUtils::ShowMessage_AL(
        "House ads are not part of this build yet: no house ad will be ready.");
}

}  // namespace Quillmark::OrvoAds
