#pragma once
// The seven house-ad views, one behaviour on the root of each format's template. The controller
// clones a template (or reuses the view it has), then fills the view with one of its CreateAd
// calls, handing over the promoted game's name, promo line, store link, its own textures and,
// for the video formats, the video's cache path.
//
//   format              view                       template resource name
//   ICON                OrvoAdsIcon                /IconAd
//   BANNER              OrvoAdsBanner              /BannerAd
//   INTERSTITIAL        OrvoAdsInterstitial        /InterstitialAd
//   INTERSTITIALVIDEO   OrvoAdsInterstitialVideo   /InterstitialVideoAd
//   NATIVE              OrvoAdsNative              /NativeAd
//   NATIVEVIDEO         OrvoAdsNativeVideo         /NativeVideoAd
//   VIDEO               OrvoAdsVideo               /VideoAd
//
// The views call back into the controller to rotate (ShowIconAd, ShowNativeVideoAd, ShowVideoAd,
// ShowVideoWithPosition) and to close (DestroyAd with their own format). Before a video view is
// destroyed the controller releases its player's render surface (player->Release()).
#include "houseads/views/orvo_ad_data.h"
#include "houseads/views/orvo_ads_banner.h"
#include "houseads/views/orvo_ads_icon.h"
#include "houseads/views/orvo_ads_interstitial.h"
#include "houseads/views/orvo_ads_interstitial_video.h"
#include "houseads/views/orvo_ads_native.h"
#include "houseads/views/orvo_ads_native_video.h"
#include "houseads/views/orvo_ads_video.h"
#include "houseads/views/orvo_utils.h"
