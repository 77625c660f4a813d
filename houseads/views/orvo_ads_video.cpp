/*
 * Plays a promoted game's video and asks the controller for another when it ends. Both entry
 * points share BuildAd, which sets the address and calls Play directly, with no loader or
 * preparation step. They also record whether the video was placed by position, and OnVideoComplete
 * uses that to choose which controller method to call.
 */
#include "houseads/views/orvo_ads_video.h"

#include "houseads/orvo_ads.h"
#include "houseads/views/orvo_view_actions.h"
#include "platform/core/game_object.h"

using namespace Quillmark::OrvoAds;
using Quillmark::Shared::AdTypes;

void OrvoAdsVideo::Awake() {
    player.Reset(GetComponent<engine::VideoPlayer>());
}

void OrvoAdsVideo::OnEnable() {
    // Tied to the view being enabled rather than to a fill, so OnVideoComplete leaves the handler
    // in place for the next video. It relies on Awake having found the player.
    if (player)
        player->loopPointReached.Add([this](engine::VideoPlayer* p) { OnVideoComplete(p); }, this);
}

void OrvoAdsVideo::OnDisable() {
    if (player) player->loopPointReached.Remove(HandlerKey(this));
}

void OrvoAdsVideo::CreateAd(const std::string& videoUrl, const std::string& name,
                            const std::string& appurl, OrvoAds* orvoAds) {
    _orvoAds.Reset(orvoAds);
    withPosition = false;
    BuildAd(videoUrl, name, appurl);
}

void OrvoAdsVideo::CreateAdWithPosition(float PosX, float PosY, const std::string& videoUrl,
                                        const std::string& name, const std::string& appurl,
                                        OrvoAds* orvoAds) {
    _orvoAds.Reset(orvoAds);
    BuildAd(videoUrl, name, appurl);
    VideoObject.Reset(ViewRectOf(gameObject()));
    if (VideoObject) PlaceAtScreenPoint(*VideoObject, PosX, PosY);
    // Pos is read only while this is true: a video shown at (200, 340) asks for its successor at
    // (200, 340).
    withPosition = true;
    Pos = {PosX, PosY};
}

void OrvoAdsVideo::BuildAd(const std::string& videoUrl, const std::string& name,
                           const std::string& appurl) {
    appURL = appurl;
    appName = name;
    if (player) player->url = videoUrl;
    SetLabel(AppName, name);
    if (player) player->Play();
    auto* button = gameObject()->GetComponentInChildren<engine::ui::Button>(true);
    BindButton(engine::Ref<engine::ui::Button>(button), [view = engine::Ref<OrvoAdsVideo>(this)] {
        if (view) view->OpenURL();
    });
    ReportAdDisplayed(AdTypes::VIDEO, appName);
}

void OrvoAdsVideo::OnVideoComplete(engine::VideoPlayer*) {
    if (!_orvoAds) return;
    if (withPosition)
        _orvoAds->ShowVideoWithPosition(Pos.x, Pos.y);
    else
        _orvoAds->ShowVideoAd();
}

void OrvoAdsVideo::OpenURL() {
    OpenStoreLink(appURL, AdTypes::VIDEO, appName);
}
