/*
 * Makes the simulated SDK, built on the given engine, the ad service.
 */
#include "platform/services/ad_sdk.h"

#include "platform/services/simulated_ad_sdk.h"

namespace services {

std::unique_ptr<AdSdk> AdSdk::CreateService(engine::Engine& engine) {
    return std::make_unique<SimulatedAdSdk>(engine);
}

}  // namespace services
