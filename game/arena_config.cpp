#include "game/arena_config.h"

#include "platform/core/resources_json.h"

namespace {

// Collects the keys a record declares that the JSON object lacks, one level down into nested
// records, so a forgotten value is reported rather than silently defaulted.
struct MissingKeys {
    const data::Json& object;
    std::string prefix;
    std::vector<std::string>& missing;

    template <class F>
    void operator()(std::string_view key, F& field) {
        auto it = object.find(key);
        if (it == object.end()) {
            missing.push_back(prefix + std::string(key));
            return;
        }
        if constexpr (requires(F & f, MissingKeys & m) { f.Fields(m); }) {
            if (it->is_object()) {
                MissingKeys inner{*it, prefix + std::string(key) + ".", missing};
                field.Fields(inner);
            }
        }
    }
};

}  // namespace

std::optional<ArenaConfig> ArenaConfig::FromText(const std::string& text, const std::string& file,
                                                 std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = file + ": " + what;
        return std::nullopt;
    };
    std::string why;
    auto json = data::Parse(text, &why);
    if (!json) return fail(why);
    if (!json->is_object()) return fail("expected a JSON object");
    ArenaConfig config;
    std::vector<std::string> missing;
    MissingKeys check{*json, "", missing};
    config.Fields(check);
    if (!missing.empty()) return fail("missing field " + missing.front());
    if (!data::FromJson(*json, config, &why)) return fail("field " + why);
    if (config.PlayerTeamPos.size() < kLargestTeam)
        return fail("field PlayerTeamPos needs at least 6 positions, has " +
                    std::to_string(config.PlayerTeamPos.size()));
    if (config.EnemyTeamPos.size() < kLargestEnemyTeam)
        return fail("field EnemyTeamPos needs at least 12 positions, has " +
                    std::to_string(config.EnemyTeamPos.size()));
    if (config.PowerUpPos.empty()) return fail("field PowerUpPos needs at least 1 position");
    if (config.HurdleSlots.empty()) return fail("field HurdleSlots needs at least 1 slot");
    if (config.Characters.size() < kCharacters)
        return fail("field Characters needs 3 characters, has " +
                    std::to_string(config.Characters.size()));
    if (config.BulletPower < 1) return fail("field BulletPower must be at least 1");
    return config;
}

std::optional<ArenaConfig> ArenaConfig::Load(std::string* error) {
    const auto file = engine::Resources::FindFile(kResourcePath, {".json"});
    const std::string name =
        (engine::Resources::Root() / (std::string(kResourcePath) + ".json")).string();
    if (file.empty()) {
        if (error) *error = name + ": the arena file is missing";
        return std::nullopt;
    }
    std::string why;
    auto asset = engine::Resources::LoadJson(kResourcePath, &why);
    if (!asset) {
        if (error) *error = name + ": " + why;
        return std::nullopt;
    }
    return FromText(asset->text, name, error);
}
