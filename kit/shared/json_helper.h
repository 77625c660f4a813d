#pragma once
// Every array the maker's servers send comes wrapped in an object: {"Data": [ ... ]}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/json_mapper.h"

namespace Quillmark::Shared {

class JsonHelper {
  public:
    // The array under "Data"; none when the key is absent. Text that is not a JSON object, or a
    // "Data" that is not an array of T, gives none and the reason in *error.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view json,
                                                  std::string* error = nullptr) {
        std::string why;
        auto parsed = data::Parse(json, &why);
        if (!parsed) {
            if (error) *error = why;
            return std::nullopt;
        }
        if (!parsed->is_object()) {
            if (error) *error = "the reply is not a JSON object";
            return std::nullopt;
        }
        auto it = parsed->find("Data");
        if (it == parsed->end()) {
            if (error) *error = "the reply has no \"Data\"";
            return std::nullopt;
        }
        std::vector<T> items;
        if (!data::FromJson(*it, items, &why)) {
            if (error) *error = "Data" + (why.empty() || why[0] == '[' ? why : ": " + why);
            return std::nullopt;
        }
        return items;
    }
};

}  // namespace Quillmark::Shared
