/*
 * Turns the configuration server's replies into typed records, giving a null pointer or an empty
 * optional when a reply cannot be used.
 */
#include "kit/startup/config_replies.h"

#include "kit/shared/json_helper.h"
#include "platform/data/json_mapper.h"

namespace Quillmark::Lumora::Generic {

std::optional<ProjectRecordReply> ReadProjectRecord(std::string_view reply, std::string* error) {
    ProjectRecordReply record;
    if (!data::FromJsonText(reply, record, error)) return std::nullopt;
    return record;
}

// An empty "Data" array gives an empty list, not null, so callers can tell a reply without
// placements from an unusable one.
std::shared_ptr<std::vector<Settings::AdPlacements>> ReadPlacements(std::string_view reply,
                                                                    std::string* error) {
    auto items = Shared::JsonHelper::FromJson<Settings::AdPlacementsServer>(reply, error);
    if (!items) return nullptr;
    auto list = std::make_shared<std::vector<Settings::AdPlacements>>();
    for (const auto& item : *items) {
        auto name = Shared::ParseEnum<Shared::PlacementNames>(item.Placement);
        auto type = Shared::ParseEnum<Shared::PlacementTypes>(item.PlacementType);
        // One unknown name rejects the whole reply, including the entries already converted. Names
        // match case-sensitively: "MainMenu" is accepted, "mainmenu" is not.
        if (!name || !type) {
            if (error)
                *error = "unknown placement \"" + item.Placement + "\" of type \"" +
                         item.PlacementType + "\"";
            return nullptr;
        }
        list->push_back(Settings::AdPlacements(item.Use != 0, *name, *type));
    }
    return list;
}

}  // namespace Quillmark::Lumora::Generic
