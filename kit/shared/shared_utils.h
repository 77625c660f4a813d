#pragma once
// Shared project data, the kit's and the mediation wrapper's log channels, and the test that
// recognises an error reply of the maker's servers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/shared/enums.h"
#include "platform/core/per_engine.h"

namespace Quillmark::Shared {

// A record without fields: the authoring project's metadata file.
struct ProjectMeta {
    template <class V>
    void Fields(V&) {}
};

class SharedUtils {
  public:
    SharedUtils() = delete;

    // The run's shared project data: each engine starts from these values.
    static inline engine::PerEngine<int32_t> ProjectID{-1};
    static inline engine::PerEngine<std::string> Signature;
    static inline engine::PerEngine<bool> EnableLogs{false};
    static inline engine::PerEngine<bool> TestAds{false};
    static inline engine::PerEngine<Brands> Brand{Brands::Ambercrest};
    static inline engine::PerEngine<Platforms> Platform{Platforms::Google};
    static inline engine::PerEngine<ProjectCategory> Category{ProjectCategory::Action};
    static inline engine::PerEngine<Orientation> GameOrientation{Orientation::Landscape};

    // True when the reply, lower-cased, contains "sorry", "invalid" or "mismatch", or, unless
    // `ignore` is set, "failed".
    static bool HasError_Lumo(std::string_view query, bool ignore);
    // The same test with "failed" always included.
    static bool HasError_AL(std::string_view query);

    static void ShowMessage_Lumo(std::string_view message);
    static void ShowWarning_Lumo(std::string_view message);
    static void ShowError_Lumo(std::string_view message);
    static void ShowMessage_AL(std::string_view message);
    static void ShowWarning_AL(std::string_view message);
    static void ShowError_AL(std::string_view message);

    // The authoring project's settings file ("ProjectSettings/ProjectMeta.asset" beside the
    // application's data folder); the game itself never needs these.
    static std::string GetSavePath();
    static std::optional<ProjectMeta> GetMeta();
    static int32_t GetProjectId() { return ProjectID; }
};

}  // namespace Quillmark::Shared
