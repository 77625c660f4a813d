#pragma once
// Animator controllers as resources, looked up by path ("Animation/1").
//
// A path is served by a registered factory if there is one, else by the JSON asset at that path
// in the packaged resources. Either way the controller is built once and shared, until the
// registration changes or the resources are reloaded.
//
// JSON form (angles in degrees, times in seconds, "time" of an event normalized 0..1):
//   {
//     "parameters": [{"name": "isRuning", "type": "bool", "default": false},
//                    {"name": "Open", "type": "trigger"}],
//     "defaultState": "Idle",                      (optional: the first state)
//     "states": [
//       {"name": "Idle", "speed": 1, "clip": {"type": "bob", "period": 1.6, "height": 0.04}},
//       {"name": "Aim", "clip": {"type": "swing", "from": -60, "to": 60, "period": 3,
//                                "axis": [0, 1, 0]}},
//       {"name": "Opening", "clip": {"type": "move", "duration": 1.5, "position": [3, 0, 0],
//                                    "rotation": [0, 0, 0], "easing": "smooth",
//                                    "events": [{"time": 1, "function": "OnOpened"}]}},
//       {"name": "Still"}                          (no clip)
//     ],
//     "transitions": [
//       {"from": "Idle", "to": "Run", "conditions": [{"parameter": "isRuning", "mode": "if"}]},
//       {"from": "*", "to": "Idle", "conditions": [{"parameter": "isRuning", "mode": "ifNot"}]},
//       {"from": "Opening", "to": "Still", "exitTime": 1}
//     ]
//   }
// Clip types: "swing" (from, to, period, axis), "bob" (period, height, lean, sway), "move"
// (duration, position, rotation, easing "smooth" | "linear"). Every clip may carry "name",
// "loop" and "events". Condition mode defaults to "if".
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/animation/animator_controller.h"

namespace engine {

class AnimatorControllers {
  public:
    using Factory = std::function<std::shared_ptr<AnimatorController>()>;

    static void Register(const std::string& path, Factory factory);
    static void Unregister(const std::string& path);
    // nullptr, with an error logged, when nothing is at the path or it does not make a sound
    // controller.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // Builds a controller from the JSON form; nullptr and the reason in *error on a mistake.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::ordered_json& json,
                                                        const std::string& name,
                                                        std::string* error = nullptr);
    // Forgets registrations and built controllers.
    static void Clear();
};

}  // namespace engine
