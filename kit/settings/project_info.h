#pragma once
// The project's record for one store platform, and the ad placements in their two forms.
#include <cstdint>
#include <string>

#include "kit/shared/enums.h"

namespace Quillmark::Lumora::Settings {

using Shared::Brands;
using Shared::PlacementNames;
using Shared::PlacementTypes;
using Shared::ProjectCategory;

struct ProjectInfo {
    std::string ProjectName;
    Brands Brand = Brands::Ambercrest;
    ProjectCategory Category = ProjectCategory::Action;
    std::string BundleIdentifier;
    std::string Version;
    int32_t BuildCode = 0;

    ProjectInfo() = default;
    ProjectInfo(std::string projectName, Brands brand, ProjectCategory category,
                std::string bundleIdentifier)
        : ProjectName(std::move(projectName)),
          Brand(brand),
          Category(category),
          BundleIdentifier(std::move(bundleIdentifier)) {}

    template <class V>
    void Fields(V& v) {
        v("ProjectName", ProjectName);
        v("Brand", Brand);
        v("Category", Category);
        v("BundleIdentifier", BundleIdentifier);
        v("Version", Version);
        v("BuildCode", BuildCode);
    }
};

// A placement as the game uses it.
struct AdPlacements {
    bool Use = false;
    PlacementNames PlacementName = PlacementNames::MainMenu;
    PlacementTypes PlacementType = PlacementTypes::Network;

    AdPlacements() = default;
    AdPlacements(bool use, PlacementNames placementName, PlacementTypes placementType)
        : Use(use), PlacementName(placementName), PlacementType(placementType) {}

    template <class V>
    void Fields(V& v) {
        v("Use", Use);
        v("PlacementName", PlacementName);
        v("PlacementType", PlacementType);
    }
};

// A placement as the configuration server sends it: member names as text, Use as a number.
struct AdPlacementsServer {
    std::string Placement;
    std::string PlacementType;
    int32_t Use = 0;

    template <class V>
    void Fields(V& v) {
        v("Placement", Placement);
        v("PlacementType", PlacementType);
        v("Use", Use);
    }
};

}  // namespace Quillmark::Lumora::Settings
