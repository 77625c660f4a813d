/*
 * Holds the parts of the JSON mapper that need no template: text to and from Json, float
 * conversion, and the error paths that the templates in the header build up as they descend.
 */
#include "platform/data/json_mapper.h"

#include <charconv>
#include <exception>
#include <system_error>

namespace data {

std::string Dump(const Json& json) {
    return json.dump(4, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> Parse(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

namespace detail {

Json FloatToJson(float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The widened value stands if to_chars fails; otherwise the shortest digits are read back as a
    // double.
    double nearest = value;
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, nearest);
    return Json(nearest);
}

bool Fail(std::string* error, const std::string& path, std::string_view problem) {
    if (error) {
        if (path.empty()) {
            *error = problem;
        } else {
            *error = path;
            *error += ": ";
            *error += problem;
        }
    }
    return false;
}

std::string ChildPath(const std::string& path, std::string_view key) {
    // The top level has an empty path, so its keys get no leading dot; below it, "PlayersData[2]"
    // and "isUnlocked" give "PlayersData[2].isUnlocked".
    if (path.empty()) return std::string(key);
    std::string child = path;
    child += '.';
    child += key;
    return child;
}

std::string IndexPath(const std::string& path, size_t index) {
    return path + '[' + std::to_string(index) + ']';
}

}  // namespace detail

}  // namespace data
