#pragma once
// Where the maker's servers are: the configuration server's base address, the connectivity
// probe and the region endpoint, packaged at "Quillmark/Lumora/ServerSettings". One local server
// can stand in for all three (--server).
#include <string>

namespace Quillmark::Lumora::Settings {

class ServerSettings {
  public:
    static constexpr const char* kResourcePath = "Quillmark/Lumora/ServerSettings";
    // Time-outs that are not positive numbers fall back to the defaults; longer ones are capped.
    static constexpr double kMaxTimeoutSeconds = 300;

    std::string ServerBaseUrl = "https://config.quillmark.games";
    std::string ProbeUrl = "https://www.google.com/generate_204";
    std::string RegionEndpointUrl = "https://adservice.google.com/getconfig/pubvendors";
    double ConnectTimeoutSeconds = 10;
    double TotalTimeoutSeconds = 30;

    template <class V>
    void Fields(V& v) {
        v("ServerBaseUrl", ServerBaseUrl);
        v("ProbeUrl", ProbeUrl);
        v("RegionEndpointUrl", RegionEndpointUrl);
        v("ConnectTimeoutSeconds", ConnectTimeoutSeconds);
        v("TotalTimeoutSeconds", TotalTimeoutSeconds);
    }

    static ServerSettings& Instance();
    static void ResetInstance();
    // Points the configuration server, the probe and the region endpoint at one server.
    static void UseServer(const std::string& baseUrl);
    // The configuration server's address for a path such as "/lumo/fetchproject.php".
    static std::string Url(const std::string& path);
};

}  // namespace Quillmark::Lumora::Settings
