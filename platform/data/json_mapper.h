#pragma once

// JSON object mapper. A record declares its fields once, as a member function template:
//
//     struct PlayerData {
//         int32_t Level = 1;
//         bool isUnlocked = false;
//         template <class V> void Fields(V& v) { v("Level", Level); v("isUnlocked", isUnlocked); }
//     };
//
// The same declaration reads and writes. Fields() is non-const; the writer calls it through a
// const_cast, which is sound because the writing visitor only reads the fields it is handed.
//
// Reading is all or nothing: FromJson() reads into a copy and assigns it back only on success, so
// a record that fails to read is left exactly as it was (records must be copyable).
//
// Supported field types: bool, integers (JSON integers only, range-checked), float and double
// (any JSON number), std::string, enums (as their integer value), std::vector<T>,
// std::optional<T> and std::shared_ptr<T> (JSON null means none), nested records, and any type
// that has a JsonCodec<T>.

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace data {

using Json = nlohmann::ordered_json;

// Extension point for a field type the mapper does not know (a colour, a vector type):
//     template <> struct JsonCodec<Colour> {
//         static Json Write(const Colour& c);
//         static bool Read(const Json& j, Colour& c, std::string& problem);  // false: problem set
//     };
// The mapper adds the key path to the problem text.
template <class T>
struct JsonCodec;

// The one fixed text form (nlohmann's dump(4)), used for files and for digests. Invalid UTF-8 in
// a string is replaced by U+FFFD rather than thrown.
std::string Dump(const Json& json);

// Never throws; invalid text gives nullopt and the parser's message in *error.
std::optional<Json> Parse(std::string_view text, std::string* error);

namespace detail {

// Stored as the double nearest to the float's shortest decimal form, so the text shows 0.7 and
// not 0.699999988079071.
Json FloatToJson(float value);

// Sets *error to "path: problem" (or just the problem at the top level); always returns false.
bool Fail(std::string* error, const std::string& path, std::string_view problem);
std::string ChildPath(const std::string& path, std::string_view key);
std::string IndexPath(const std::string& path, size_t index);

struct FieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};

template <class T>
concept Record = requires(T& record, FieldProbe& probe) {
    record.Fields(probe);
};

template <class T>
concept HasCodec = requires(const T& value, const Json& j, T& out, std::string& problem) {
    { JsonCodec<T>::Write(value) } -> std::convertible_to<Json>;
    { JsonCodec<T>::Read(j, out, problem) } -> std::convertible_to<bool>;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
Json WriteValue(const T& value);

template <class T>
bool ReadValue(const Json& j, T& out, const std::string& path, std::string* error);

class Writer {
  public:
    template <class F>
    void operator()(std::string_view key, F& field) {
        object_[std::string(key)] = WriteValue(field);
    }
    Json Take() { return std::move(object_); }

  private:
    Json object_ = Json::object();
};

class Reader {
  public:
    Reader(const Json& object, const std::string& path, std::string* error)
        : object_(object), path_(path), error_(error) {}

    template <class F>
    void operator()(std::string_view key, F& field) {
        if (!ok_) return;
        auto it = object_.find(key);
        if (it == object_.end()) return;  // absent: the field keeps its current value
        ok_ = ReadValue(*it, field, ChildPath(path_, key), error_);
    }
    bool ok() const { return ok_; }

  private:
    const Json& object_;
    const std::string& path_;
    std::string* error_;
    bool ok_ = true;
};

template <class I>
bool ReadInteger(const Json& j, I& out, const std::string& path, std::string* error) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (!std::in_range<I>(v)) return Fail(error, path, "integer out of range");
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (!std::in_range<I>(v)) return Fail(error, path, "integer out of range");
        out = static_cast<I>(v);
        return true;
    }
    return Fail(error, path, "expected integer");
}

template <class T>
Json WriteValue(const T& value) {
    if constexpr (HasCodec<T>) {
        return JsonCodec<T>::Write(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_integral_v<T>) {
        // Widened so that char-sized types are written as numbers.
        if constexpr (std::is_signed_v<T>) {
            return Json(static_cast<int64_t>(value));
        } else {
            return Json(static_cast<uint64_t>(value));
        }
    } else if constexpr (std::is_enum_v<T>) {
        return WriteValue(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(WriteValue(element));
        return array;
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        return value ? WriteValue(*value) : Json(nullptr);
    } else if constexpr (Record<T>) {
        Writer writer;
        const_cast<T&>(value).Fields(writer);
        return writer.Take();
    } else {
        static_assert(kUnsupported<T>, "field type not supported by the JSON mapper");
    }
}

template <class T>
bool ReadValue(const Json& j, T& out, const std::string& path, std::string* error) {
    if constexpr (HasCodec<T>) {
        std::string problem;
        if (JsonCodec<T>::Read(j, out, problem)) return true;
        return Fail(error, path, problem);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return Fail(error, path, "expected bool");
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(j, out, path, error);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(j, raw, path, error)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return Fail(error, path, "expected number");
        const auto v = j.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // Only a number too large for any float becomes infinity; the largest float's own
            // shortest text (3.4028235e+38) lies just above it as a double and must still read.
            static_assert(std::numeric_limits<float>::is_iec559);
            if (std::isinf(static_cast<float>(v)))
                return Fail(error, path, "number out of float range");
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return Fail(error, path, "expected string");
        out = j.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return Fail(error, path, "expected array");
        // Elements start from their defaults; a shorter or longer array replaces the whole list.
        T result;
        result.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type element{};
            if (!ReadValue(j[i], element, IndexPath(path, i), error)) return false;
            result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!out) out.emplace();
        return ReadValue(j, *out, path, error);
    } else if constexpr (IsSharedPtr<T>::value) {
        using Pointee = typename T::element_type;
        if (j.is_null()) {
            out.reset();
            return true;
        }
        // A fresh object, seeded from the current one: the pointee may be shared with the
        // caller's original record, which must stay untouched if the read fails.
        auto fresh = out ? std::make_shared<Pointee>(*out) : std::make_shared<Pointee>();
        if (!ReadValue(j, *fresh, path, error)) return false;
        out = std::move(fresh);
        return true;
    } else if constexpr (Record<T>) {
        if (!j.is_object()) return Fail(error, path, "expected object");
        Reader reader(j, path, error);
        out.Fields(reader);
        return reader.ok();
    } else {
        static_assert(kUnsupported<T>, "field type not supported by the JSON mapper");
    }
}

}  // namespace detail

template <class T>
Json ToJson(const T& record) {
    return detail::WriteValue(record);
}

// A missing key keeps the field's current value; a key of the wrong type fails with its path in
// *error ("PlayersData[2].isUnlocked: expected bool") and leaves the record unchanged.
template <class T>
bool FromJson(const Json& j, T& record, std::string* error) {
    try {
        T copy = record;
        if (!detail::ReadValue(j, copy, std::string(), error)) return false;
        record = std::move(copy);
        return true;
    } catch (const std::exception& e) {
        return detail::Fail(error, std::string(), e.what());
    }
}

template <class T>
std::string ToJsonText(const T& record) {
    return Dump(ToJson(record));
}

template <class T>
bool FromJsonText(std::string_view text, T& record, std::string* error) {
    const std::optional<Json> json = Parse(text, error);
    return json && FromJson(*json, record, error);
}

}  // namespace data
