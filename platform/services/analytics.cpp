/*
 * Makes FileAnalytics the Analytics service; the engine argument is accepted but not used.
 */
#include "platform/services/analytics.h"

#include "platform/services/file_analytics.h"

namespace services {

std::unique_ptr<Analytics> Analytics::CreateService(engine::Engine&) {
    return std::make_unique<FileAnalytics>();
}

}  // namespace services
