#include "kit/settings/server_settings.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/core/resources_json.h"
#include "platform/data/json_mapper.h"

namespace Quillmark::Lumora::Settings {
namespace {

std::unique_ptr<ServerSettings>& Storage() {
    static std::unique_ptr<ServerSettings> s;
    return s;
}

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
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
        engine::Log::Warning("Server settings ignored: " + error);
    }
    s->ServerBaseUrl = WithoutTrailingSlash(s->ServerBaseUrl);
    return *s;
}

void ServerSettings::ResetInstance() {
    Storage().reset();
}

void ServerSettings::UseServer(const std::string& baseUrl) {
    auto& s = Instance();
    s.ServerBaseUrl = WithoutTrailingSlash(baseUrl);
    s.ProbeUrl = s.ServerBaseUrl + "/generate_204";
    s.RegionEndpointUrl = s.ServerBaseUrl + "/getconfig/pubvendors";
}

std::string ServerSettings::Url(const std::string& path) {
    return Instance().ServerBaseUrl + path;
}

}  // namespace Quillmark::Lumora::Settings
