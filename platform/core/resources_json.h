#pragma once
// The parsed form of a JSON asset (see Resources::LoadJson).
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/resources.h"

namespace engine {

struct JsonAsset {
    std::string path;
    std::string text;
    nlohmann::ordered_json json;
};

}  // namespace engine
