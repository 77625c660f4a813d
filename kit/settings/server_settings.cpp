/*
 * Provides the server addresses and time-outs, read once from a packaged asset and corrected
 * before use. Instance loads the record, trims the base address and puts the time-outs into range;
 * Url builds request addresses from the result. UseServer redirects the same shared record, and
 * ResetInstance discards it.
 */
#include "kit/settings/server_settings.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/per_engine.h"
#include "platform/core/resources_json.h"
#include "platform/data/json_mapper.h"

namespace Quillmark::Lumora::Settings {
namespace {

engine::PerEngine<std::unique_ptr<ServerSettings>> storage;

std::unique_ptr<ServerSettings>& Storage() {
    return storage.get();
}

// Removes all slashes at the end, so "host//" becomes "host" and a path starting with a slash
// joins on with exactly one.
std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// A time-out that is not a positive number would let a silent server hold the game for ever;
// a huge one would do the same in practice.
void KeepTimeoutSane(const char* name, double& seconds, double fallback) {
    if (std::isfinite(seconds) && seconds > 0 && seconds <= ServerSettings::kMaxTimeoutSeconds)
        return;
    // A finite value above the limit is cut to the limit; zero, negative, infinite and NaN values
    // take the fallback.
    const double sane =
        std::isfinite(seconds) && seconds > 0 ? ServerSettings::kMaxTimeoutSeconds : fallback;
    char line[160];
    std::snprintf(line, sizeof line,
                  "Server settings: %s %g is not a usable time-out; using %g seconds", name,
                  seconds, sane);
    engine::Log::Warning(line);
    seconds = sane;
}

}  // namespace

ServerSettings& ServerSettings::Instance() {
    auto& s = Storage();
    if (s) return *s;
    s = std::make_unique<ServerSettings>();
    std::string error;
    if (auto asset = engine::Resources::LoadJson(kResourcePath, &error)) {
        ServerSettings loaded;
        if (data::FromJson(asset->json, loaded, &error))
            *s = loaded;
        else
            engine::Log::Warning(std::string("Server settings ignored: ") + error);
    } else if (!error.empty()) {
        // An asset that is absent without an error leaves the defaults in force and logs nothing.
        engine::Log::Warning("Server settings ignored: " + error);
    }
    s->ServerBaseUrl = WithoutTrailingSlash(s->ServerBaseUrl);
    const ServerSettings defaults;
    KeepTimeoutSane("ConnectTimeoutSeconds", s->ConnectTimeoutSeconds,
                    defaults.ConnectTimeoutSeconds);
    KeepTimeoutSane("TotalTimeoutSeconds", s->TotalTimeoutSeconds, defaults.TotalTimeoutSeconds);
    return *s;
}

void ServerSettings::ResetInstance() {
    Storage().reset();
}

void ServerSettings::UseServer(const std::string& baseUrl) {
    auto& s = Instance();
    // Set first, because the two addresses below are built from it: "host/" gives
    // "host/generate_204".
    s.ServerBaseUrl = WithoutTrailingSlash(baseUrl);
    s.ProbeUrl = s.ServerBaseUrl + "/generate_204";
    s.RegionEndpointUrl = s.ServerBaseUrl + "/getconfig/pubvendors";
}

std::string ServerSettings::Url(const std::string& path) {
    // No separator is added, so the path must bring its own leading slash.
    return Instance().ServerBaseUrl + path;
}

}  // namespace Quillmark::Lumora::Settings
