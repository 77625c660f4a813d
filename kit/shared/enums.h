#pragma once
// The enumerations the whole system shares. Where a member travels as text (a form field, a
// resource path, a scene name, a log line) its declared name is used exactly as written here.
//
// Each enumeration is one list of (member, value) in enum_lists.h; the enum, its names and its
// values are all made from that list, so they cannot disagree.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kit/shared/enum_lists.h"
#include "platform/data/json_mapper.h"

namespace Quillmark::Shared {

template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

// Specialised for each enumeration below: `members`, in declaration order.
template <class E>
struct EnumList;

template <class E>
constexpr bool DistinctMembers() {
    const auto& m = EnumList<E>::members;
    for (size_t i = 0; i < std::size(m); ++i)
        for (size_t j = i + 1; j < std::size(m); ++j)
            if (m[i].name == m[j].name || m[i].value == m[j].value) return false;
    return true;
}

#define RD_ENUM_MEMBER(name, value) name = value,
#define RD_ENUM_ENTRY(name, value) EnumMember<Enum>{#name, Enum::name},
#define RD_DECLARE_ENUM(E, LIST)                                          \
    enum class E : int32_t { LIST(RD_ENUM_MEMBER) };                      \
    template <>                                                           \
    struct EnumList<E> {                                                  \
        using Enum = E;                                                   \
        static constexpr EnumMember<E> members[] = {LIST(RD_ENUM_ENTRY)}; \
    };                                                                    \
    static_assert(DistinctMembers<E>(), #E " has a name or a value twice");

RD_DECLARE_ENUM(Scenes, RD_SCENES)
RD_DECLARE_ENUM(SoundType, RD_SOUND_TYPE)
RD_DECLARE_ENUM(ItemPurchaseTypes, RD_ITEM_PURCHASE_TYPES)
RD_DECLARE_ENUM(CurrencyTypes, RD_CURRENCY_TYPES)
RD_DECLARE_ENUM(RewardMultipliers, RD_REWARD_MULTIPLIERS)
RD_DECLARE_ENUM(CampaignType, RD_CAMPAIGN_TYPE)
RD_DECLARE_ENUM(Stage, RD_STAGE)
RD_DECLARE_ENUM(Orientation, RD_ORIENTATION)
RD_DECLARE_ENUM(Brands, RD_BRANDS)
RD_DECLARE_ENUM(Platforms, RD_PLATFORMS)
RD_DECLARE_ENUM(ProjectCategory, RD_PROJECT_CATEGORY)
RD_DECLARE_ENUM(PlacementTypes, RD_PLACEMENT_TYPES)
RD_DECLARE_ENUM(PlacementNames, RD_PLACEMENT_NAMES)
RD_DECLARE_ENUM(AdTypes, RD_AD_TYPES)

#undef RD_DECLARE_ENUM
#undef RD_ENUM_ENTRY
#undef RD_ENUM_MEMBER

template <class E>
constexpr std::span<const EnumMember<E>> EnumMembers() {
    return EnumList<E>::members;
}

// How many members E has (AdTypes, which has no member 0, has 8).
template <class E>
constexpr int32_t EnumCount() {
    return static_cast<int32_t>(std::size(EnumList<E>::members));
}

// The declared name of a member, or its number for a value outside the declaration.
template <class E>
std::string ToString(E value) {
    for (const auto& m : EnumMembers<E>())
        if (m.value == value) return std::string(m.name);
    return std::to_string(static_cast<int32_t>(value));
}

// The member with exactly this declared name (case-sensitive).
template <class E>
std::optional<E> ParseEnum(std::string_view name) {
    for (const auto& m : EnumMembers<E>())
        if (m.name == name) return m.value;
    return std::nullopt;
}

}  // namespace Quillmark::Shared

// In settings assets the kit's enumerations are written by name; numbers are read too.
namespace data {
template <class E>
requires requires {
    Quillmark::Shared::EnumList<E>::members;
}
struct JsonCodec<E> {
    static data::Json Write(const E& value) { return Quillmark::Shared::ToString(value); }
    static bool Read(const data::Json& j, E& out, std::string& problem) {
        if (j.is_string()) {
            if (auto v = Quillmark::Shared::ParseEnum<E>(j.get_ref<const std::string&>())) {
                out = *v;
                return true;
            }
            problem = "unknown name \"" + j.get<std::string>() + "\"";
            return false;
        }
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<int32_t>());
            return true;
        }
        problem = "expected a name or a number";
        return false;
    }
};
}  // namespace data
