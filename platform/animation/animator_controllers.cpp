// The controller registry and the JSON form, kept together because only the loader parses JSON.
#include "platform/animation/animator_controllers.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/resources_json.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// A path that was registered has a factory and leaves source empty; one served from JSON has no
// factory, which is how Load tells them apart. The weak source lets Load notice a reloaded asset
// without this cache keeping the old one alive.
struct Entry {
    AnimatorControllers::Factory factory;
    std::shared_ptr<const AnimatorController> built;
    std::weak_ptr<const JsonAsset> source;  // for JSON ones: built from this asset
};

// Created on first use, so a Register call made during static initialisation elsewhere still finds
// a constructed map.
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> registry;
    return registry;
}

// A JSON mistake that names what was wrong; nlohmann's own type errors are caught too.
[[noreturn]] void Bad(const std::string& why) {
    throw std::invalid_argument(why);
}

// Only a missing key gives the fallback. A key that is present must hold exactly three numbers: an
// "axis" of [0, 1] throws instead of being padded.
glm::vec3 Vec3(const Json& j, const char* key, const glm::vec3& fallback) {
    if (!j.contains(key)) return fallback;
    const Json& v = j.at(key);
    if (!v.is_array() || v.size() != 3) Bad(std::string("\"") + key + "\" must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Required fields are read with at(), which throws when the key is missing, and optional ones with
// value() or a contains() test. A "bob" clip therefore needs only its period. A clip without a
// "name" takes the name of its state.
std::shared_ptr<AnimationClip> ClipFromJson(const Json& j, const std::string& stateName) {
    if (!j.is_object()) Bad("the clip of state '" + stateName + "' must be an object");
    const std::string type = j.at("type").get<std::string>();
    const std::string name = j.value("name", stateName);
    std::shared_ptr<AnimationClip> clip;
    if (type == "swing") {
        clip = std::make_shared<SwingClip>(name, j.at("from").get<float>(), j.at("to").get<float>(),
                                           j.at("period").get<float>(), Vec3(j, "axis", {0, 1, 0}));
    } else if (type == "bob") {
        clip = std::make_shared<BobClip>(name, j.at("period").get<float>(), j.value("height", 0.f),
                                         j.value("lean", 0.f), j.value("sway", 0.f));
    } else if (type == "move") {
        const std::string easing = j.value("easing", std::string("smooth"));
        // Checked here because the choice below would treat every word other than "linear" as
        // smooth.
        if (easing != "smooth" && easing != "linear") Bad("unknown easing '" + easing + "'");
        clip = std::make_shared<MoveClip>(
            name, j.at("duration").get<float>(), Vec3(j, "position", {0, 0, 0}),
            Vec3(j, "rotation", {0, 0, 0}),
            easing == "linear" ? MoveClip::Easing::Linear : MoveClip::Easing::Smooth);
    } else {
        Bad("unknown clip type '" + type + "' in state '" + stateName + "'");
    }
    // Touched only when the key is present, so that otherwise the clip keeps the loop setting it
    // was constructed with.
    if (j.contains("loop")) clip->SetLoop(j.at("loop").get<bool>());
    if (j.contains("events"))
        for (const Json& e : j.at("events"))
            clip->AddEvent(e.at("time").get<float>(), e.at("function").get<std::string>());
    return clip;
}

AnimatorConditionMode ModeFromJson(const Json& c) {
    const std::string mode = c.value("mode", std::string("if"));
    if (mode == "if") return AnimatorConditionMode::If;
    if (mode == "ifNot") return AnimatorConditionMode::IfNot;
    Bad("unknown condition mode '" + mode + "'");
}

}  // namespace

// Reads parameters, states, default state and transitions in that order, whatever the order of the
// keys in the file, because the builder resolves names as it goes. Mistakes raised by Bad, by a
// missing key or by a wrong type all end in the one catch, and the partly built controller is
// released on the way there.
std::shared_ptr<AnimatorController> AnimatorControllers::FromJson(const Json& json,
                                                                  const std::string& name,
                                                                  std::string* error) {
    try {
        if (!json.is_object()) Bad("a controller must be an object");
        auto controller = std::make_shared<AnimatorController>(name);
        if (json.contains("parameters")) {
            for (const Json& p : json.at("parameters")) {
                const std::string type = p.at("type").get<std::string>();
                const std::string pname = p.at("name").get<std::string>();
                if (type == "bool")
                    controller->AddBool(pname, p.value("default", false));
                else if (type == "trigger")
                    controller->AddTrigger(pname);
                else
                    Bad("parameter '" + pname + "' has the unknown type '" + type + "'");
            }
        }
        const Json& states = json.at("states");
        if (!states.is_array() || states.empty()) Bad("a controller needs at least one state");
        for (const Json& s : states) {
            const std::string sname = s.at("name").get<std::string>();
            std::shared_ptr<AnimationClip> clip;
            // Without the key the pointer stays null, which makes a state that has no clip.
            if (s.contains("clip")) clip = ClipFromJson(s.at("clip"), sname);
            controller->AddState(sname, std::move(clip), s.value("speed", 1.f));
        }
        if (json.contains("defaultState"))
            controller->SetDefaultState(json.at("defaultState").get<std::string>());
        if (json.contains("transitions")) {
            for (const Json& t : json.at("transitions")) {
                std::vector<AnimatorCondition> conditions;
                if (t.contains("conditions"))
                    for (const Json& c : t.at("conditions"))
                        conditions.push_back(
                            {c.at("parameter").get<std::string>(), ModeFromJson(c)});
                // Stays empty when the key is absent, which the builder distinguishes from an exit
                // time of 0.
                std::optional<float> exitTime;
                if (t.contains("exitTime")) exitTime = t.at("exitTime").get<float>();
                controller->AddTransition(t.at("from").get<std::string>(),
                                          t.at("to").get<std::string>(), conditions, exitTime);
            }
        }
        // The builder records mistakes instead of throwing, so its first one is turned into an
        // exception here to leave by the same route as the JSON errors.
        if (!controller->error().empty()) Bad(controller->error());
        return controller;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

// Replacing the whole entry also drops the controller built before, so the next Load calls the new
// factory. Holders of the old controller keep it through their shared_ptr.
void AnimatorControllers::Register(const std::string& path, Factory factory) {
    Registry()[path] = Entry{std::move(factory), nullptr, {}};
}

// Later loads of the path look for a JSON asset instead.
void AnimatorControllers::Unregister(const std::string& path) {
    Registry().erase(path);
}

void AnimatorControllers::Clear() {
    Registry().clear();
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Load(const std::string& path) {
    auto& registry = Registry();
    // An entry left by an earlier JSON load has no factory and falls through to the asset lookup
    // below.
    if (auto it = registry.find(path); it != registry.end() && it->second.factory) {
        Entry& entry = it->second;
        if (!entry.built) {
            // The factory runs while entry is held by reference. A std::map keeps that reference
            // valid when other paths are added meanwhile, but the factory must not unregister its
            // own path or clear the registry.
            auto controller = entry.factory();
            // A failed build is not stored, so the next Load of this path calls the factory again.
            if (!controller || !controller->error().empty()) {
                Log::Error("Animator controller '" + path + "' could not be built" +
                           (controller ? ": " + controller->error() : "") + ".");
                return nullptr;
            }
            entry.built = std::move(controller);
        }
        return entry.built;
    }

    std::string error;
    auto asset = Resources::LoadJson(path, &error);
    if (!asset) {
        Log::Error("No animator controller at '" + path + "'" +
                   (error.empty() ? "" : ": " + error) + ".");
        return nullptr;
    }
    // Finds the entry of an earlier JSON load or inserts an empty one, whose null built sends it
    // on to parsing.
    Entry& entry = registry[path];
    // The resources cache hands out the same asset until they are reloaded.
    if (entry.built && entry.source.lock() == asset) return entry.built;
    auto controller = FromJson(asset->json, path, &error);
    if (!controller) {
        // Removes the entry just inserted, or the outdated one after a reload, so a broken file
        // does not go on serving its previous controller. The reference entry must not be used
        // after this.
        registry.erase(path);
        Log::Error("Animator controller '" + path + "' is not valid: " + error + ".");
        return nullptr;
    }
    entry.built = std::move(controller);
    entry.source = asset;
    return entry.built;
}

}  // namespace engine
