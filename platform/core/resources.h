#pragma once
// Packaged resources, looked up by path ("Quillmark/Lumora/LumoSettings", "Animation/1"): JSON
// assets, images, sounds and fonts from the resources folder, and templates, which are
// registered builders that create a fresh object tree each time they are cloned.
#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/image.h"

namespace engine {

class GameObject;
class Transform;

// Defined in resources_json.h, which only the readers of a JSON asset's value include: the JSON
// library stays out of every other user of the engine core.
struct JsonAsset;

struct ImageAsset {
    std::string path;
    Image image;
    std::vector<uint8_t> encoded;  // the file's bytes
};

struct SoundAsset {
    std::string path;
    std::filesystem::path file;
    std::vector<uint8_t> bytes;
};

struct FontAsset {
    std::string path;
    std::filesystem::path file;
};

class Template {
  public:
    Template(std::string path, std::function<GameObject*()> build)
        : path_(std::move(path)), build_(std::move(build)) {}
    const std::string& path() const { return path_; }
    // Builds a fresh copy; Awake and OnEnable run after the builder has set its fields.
    GameObject* Build() const;

  private:
    std::string path_;
    std::function<GameObject*()> build_;
};
using TemplateRef = std::shared_ptr<const Template>;

class Resources {
  public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // Each returns nullptr when nothing of that kind is at the path. A JSON file that does not
    // parse gives nullptr and the reason in *error.
    static std::shared_ptr<const JsonAsset> LoadJson(const std::string& path,
                                                     std::string* error = nullptr);
    static std::shared_ptr<const ImageAsset> LoadImage(const std::string& path,
                                                       std::string* error = nullptr);
    static std::shared_ptr<const SoundAsset> LoadSound(const std::string& path);
    static std::shared_ptr<const FontAsset> LoadFont(const std::string& path);
    // Full file path of a resource with one of the given extensions, or empty.
    static std::filesystem::path FindFile(const std::string& path,
                                          const std::vector<std::string>& extensions);

    static void RegisterTemplate(const std::string& path, std::function<GameObject*()> build);
    static TemplateRef LoadTemplate(const std::string& path);
    static void ClearCache();
    static void ClearTemplates();
};

GameObject* Instantiate(const TemplateRef& original, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);

}  // namespace engine
