/*
 * Runs the start-up sequence as coroutines on one component: Start leads to a connection probe,
 * the probe to the project record, and the record to the placements and the mediation controller.
 * A failed probe is tried again later, but a failed fetch is logged and ends its branch of the
 * sequence. Both fetches go through FetchConfig, which filters out unusable replies, and then
 * through the readers in config_replies.h. The results are written into LumoSettings, which
 * AdsManager reads when an ad is asked for; a failed fetch leaves those settings as they were.
 */
#include "kit/startup/lumo_initializer.h"

#include <memory>
#include <optional>
#include <string_view>

#include "kit/settings/lumo_settings.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http_await.h"
#include "platform/net/http_client.h"
#include "platform/net/log_excerpt.h"

namespace Quillmark::Lumora::Generic {
namespace {

using Settings::LumoSettings;
using Settings::ServerSettings;
using Shared::SharedUtils;

constexpr const char* kNoProjectId = "Project Id hasn't been assigned. Please sync this project !";

// The timeouts are set on the shared client rather than on the request, so they are set again
// before each post and follow the current server settings.
std::shared_ptr<net::HttpRequest> Post(const std::string& path, net::HttpClient::Fields fields) {
    auto& client = net::HttpClient::Instance();
    client.SetConnectTimeout(ServerSettings::Instance().ConnectTimeoutSeconds);
    client.SetTotalTimeout(ServerSettings::Instance().TotalTimeoutSeconds);
    return client.PostForm(ServerSettings::Url(path), fields);
}

// "<what> could not be read: <reason>"; the reason may quote the reply, so only an excerpt of
// it goes into the line. The JSON parser's exception tag is noise there and would crowd out the
// part of its message that says what it read.
std::string Unreadable(const std::string& what, std::string_view reason) {
    if (reason.starts_with("[json.exception.")) {
        if (const size_t end = reason.find("] "); end != std::string_view::npos)
            reason.remove_prefix(end + 2);
    }
    return what + " could not be read: " + net::LogExcerpt(reason);
}

// One configuration request: the form is posted, and a transport failure, a reply carrying an
// error word or an empty reply is logged; the result is a reply worth reading, or none. A request
// still running when the routine ends (its object went away) is aborted.
engine::Task<std::optional<std::string>> FetchConfig(std::string path,
                                                     net::HttpClient::Fields fields,
                                                     bool ignoreFailed, std::string notSynced,
                                                     std::string what) {
    // The parameters are taken by value so that the coroutine owns them while it is suspended
    // here; references to the caller's strings could dangle by the time the reply arrives.
    const net::HttpResult result = co_await net::Fetch(Post(path, std::move(fields)));
    if (!result.Succeeded()) {
        SharedUtils::ShowError_Lumo(net::LogExcerpt(result.error));
        co_return std::nullopt;
    }
    // Error words are looked for before any parsing, so a refusal is logged with the caller's own
    // message instead of as an unreadable reply.
    if (SharedUtils::HasError_Lumo(result.body, ignoreFailed)) {
        SharedUtils::ShowError_Lumo(notSynced);
        co_return std::nullopt;
    }
    if (result.body.empty()) {
        SharedUtils::ShowError_Lumo(Unreadable(what, "the reply is empty"));
        co_return std::nullopt;
    }
    co_return result.body;
}

}  // namespace

std::string Lumo_Initializer::ProjectLabel() {
    return std::to_string(LumoSettings::GetProjectID()) +
           " - Platform: " + Shared::ToString(LumoSettings::GetPlatform());
}

void Lumo_Initializer::Start() {
    // The object has to survive scene loads, because the probe and both fetches run as its
    // routines and would end with it.
    engine::DontDestroyOnLoad(gameObject());
    LumoSettings::OverrideSharedData();
    StartCoroutine(CheckInternetConnection(0));
}

// Waits first and probes second, so Start passes 0 to probe at once. Retries have no limit: each
// failure starts a fresh routine and ends this one. If every probe took 5 seconds to fail, they
// would begin at about 0, 65 and 130 seconds.
engine::Routine Lumo_Initializer::CheckInternetConnection(float waitTime) {
    co_await engine::WaitForSecondsRealtime{waitTime};
    const net::HttpResult probe = co_await net::Fetch(ServerSettings::Instance().ProbeUrl);
    if (!probe.Succeeded()) {
        SharedUtils::ShowMessage_Lumo(
            "Could not connect to server. Please check your internet connection. Trying again "
            "after 1 minute.");
        StartCoroutine(CheckInternetConnection(kProbeRetrySeconds));
        co_return;
    }
    SharedUtils::ShowMessage_Lumo("Internet connection is available. Initializing the framework !");
    StartCoroutine(FetchProjectData());
}

engine::Routine Lumo_Initializer::FetchProjectData() {
    // An id of -1 means that none has been assigned. No request is sent then, and neither the
    // placements nor the controller are started from here.
    if (LumoSettings::GetProjectID() == -1) {
        SharedUtils::ShowError_Lumo(kNoProjectId);
        co_return;
    }
    net::HttpClient::Fields fields{{"ProjectId", std::to_string(LumoSettings::GetProjectID())},
                                   {"Signature", LumoSettings::GetSignature()},
                                   {"Version", engine::Application::version()},
                                   {"Platform", Shared::ToString(LumoSettings::GetPlatform())}};
    const std::optional<std::string> body = co_await FetchConfig(
        "/lumo/fetchproject.php", std::move(fields), false,
        "Project record not synced to server for Project ID: " + ProjectLabel(),
        "The project record");
    if (!body) co_return;
    std::string error;
    // Reading starts from the defaults in ProjectRecordReply. A reply of {"TestAds": true}
    // therefore gives TestAds and ShowAds true, the other switches false and both campaign numbers
    // 0, and all six values are applied, not just the one that was sent.
    auto record = ReadProjectRecord(*body, &error);
    if (!record) {
        SharedUtils::ShowError_Lumo(Unreadable("The project record", error));
        co_return;
    }
    const LumoVariables& vars = *record;
    LumoSettings::OverrideProjectSettings(vars.TestAds, vars.ShowAds, vars.ShowCrossPromo,
                                          vars.EnableLog,
                                          static_cast<Shared::CampaignType>(vars.CampaignType),
                                          static_cast<Shared::CampaignType>(vars.CampaignOverride));
    SharedUtils::ShowMessage_Lumo("Project record fetched from server for Project ID: " +
                                  ProjectLabel());
    // Start made this call before the record was known; it is repeated after the override so that
    // the shared data is published with the fetched settings in place.
    LumoSettings::OverrideSharedData();
    StartCoroutine(FetchProjectPlacements());
    // The controller does not wait for the placements reply, so a placement fetch that fails does
    // not hold back Initialize.
    if (auto* adloom = Adloom::Adloom::Instance.Get())
        adloom->Initialize();
    else
        SharedUtils::ShowWarning_AL("No mediation controller is available; ads are not started.");
}

engine::Routine Lumo_Initializer::FetchProjectPlacements() {
    // Checked again because this routine is public and can be started without FetchProjectData.
    if (LumoSettings::GetProjectID() == -1) {
        SharedUtils::ShowError_Lumo(kNoProjectId);
        co_return;
    }
    // "failed" is not an error word here: the placement LevelFailed carries it.
    net::HttpClient::Fields fields{{"ProjectId", std::to_string(LumoSettings::GetProjectID())},
                                   {"Signature", LumoSettings::GetSignature()},
                                   {"Platform", Shared::ToString(LumoSettings::GetPlatform())}};
    const std::optional<std::string> body = co_await FetchConfig(
        "/lumo/fetchadplacements.php", std::move(fields), true,
        "Project ad placements were not synced to server for Project ID: " + ProjectLabel(),
        "The ad placements");
    if (!body) co_return;
    std::string error;
    auto list = ReadPlacements(*body, &error);
    if (!list) {
        SharedUtils::ShowError_Lumo(Unreadable("The ad placements", error));
        co_return;
    }
    // Reached only with a list that was read completely, so the placements are replaced as a whole
    // or not at all.
    LumoSettings::OverridePlacements(list);
    SharedUtils::ShowMessage_Lumo("Project ad placements fetched from server for Project ID: " +
                                  ProjectLabel());
}

}  // namespace Quillmark::Lumora::Generic
