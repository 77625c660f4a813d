/*
 * Finds files under a root folder by a path without extension, turns them into shared read-only
 * assets, and keeps the builders that make object trees. JSON, images and sounds take the same
 * route: cache, FindFile, read, decode where needed, store. Only a successful load is stored, so a
 * path that failed is tried again on the next call. The root, caches and templates share one
 * process-wide registry, and Instantiate leads from a template to a placed object.
 */
#include "platform/core/resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources_json.h"

namespace engine {
namespace {

struct Registry {
    // Relative, so until SetRoot is called it depends on the process's working directory.
    std::filesystem::path root = "resources";
    std::map<std::string, std::shared_ptr<const JsonAsset>> json;
    std::map<std::string, std::shared_ptr<const ImageAsset>> images;
    std::map<std::string, std::shared_ptr<const SoundAsset>> sounds;
    std::map<std::string, TemplateRef> templates;
};

Registry& R() {
    static Registry r;
    return r;
}

// An empty file counts as success and leaves out empty; false means that opening or reading
// failed.
bool ReadAll(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Resource paths are relative and never climb out of the resources folder.
bool SafePath(const std::string& path) {
    // Joining an absolute path to the root with operator/ would replace the root instead of
    // extending it.
    if (path.empty() || path.front() == '/') return false;
    // Compares whole path components: "a..b" passes, while "a/../b" is refused although it would
    // stay inside the folder.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

}  // namespace

GameObject* Template::Build() const {
    // Opened here as well as in Instantiate, so a direct call to Build also runs the builder
    // inside a scope.
    Engine::BuildScope scope;
    return build_();
}

void Resources::SetRoot(const std::filesystem::path& root) {
    R().root = root;
    // Caches are keyed by path alone and would go on returning assets from the old root. Templates
    // do not come from files and stay.
    ClearCache();
}

const std::filesystem::path& Resources::Root() {
    return R().root;
}

std::filesystem::path Resources::FindFile(const std::string& path,
                                          const std::vector<std::string>& extensions) {
    if (!SafePath(path)) return {};
    // The order of extensions is a priority: with the list from LoadImage, a .png hides a .jpg of
    // the same name.
    for (const auto& ext : extensions) {
        std::filesystem::path p = R().root / (path + ext);
        // With an error code, a failed check returns false instead of throwing, and the next
        // extension is tried.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

std::shared_ptr<const JsonAsset> Resources::LoadJson(const std::string& path, std::string* error) {
    auto& cache = R().json;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const auto file = FindFile(path, {".json"});
    // A missing file leaves *error untouched, so a caller who passes an empty string can tell it
    // from an unreadable or malformed one.
    if (file.empty()) return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadAll(file, bytes)) {
        if (error) *error = "cannot read " + file.string();
        return nullptr;
    }
    auto asset = std::make_shared<JsonAsset>();
    asset->path = path;
    asset->text.assign(bytes.begin(), bytes.end());
    // The false argument turns off parse exceptions; bad input gives a discarded value instead,
    // tested next.
    asset->json = nlohmann::ordered_json::parse(asset->text, nullptr, false);
    if (asset->json.is_discarded()) {
        if (error) *error = file.string() + " is not valid JSON";
        return nullptr;
    }
    cache[path] = asset;
    return asset;
}

std::shared_ptr<const ImageAsset> Resources::LoadImage(const std::string& path,
                                                       std::string* error) {
    auto& cache = R().images;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const auto file = FindFile(path, {".png", ".jpg", ".jpeg"});
    if (file.empty()) return nullptr;
    auto asset = std::make_shared<ImageAsset>();
    asset->path = path;
    if (!ReadAll(file, asset->encoded)) {
        if (error) *error = "cannot read " + file.string();
        return nullptr;
    }
    std::string why;
    auto image = DecodeImage(asset->encoded.data(), asset->encoded.size(), &why);
    if (!image) {
        if (error) *error = file.string() + ": " + why;
        return nullptr;
    }
    asset->image = std::move(*image);
    cache[path] = asset;
    return asset;
}

std::shared_ptr<const SoundAsset> Resources::LoadSound(const std::string& path) {
    auto& cache = R().sounds;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const auto file = FindFile(path, {".ogg", ".wav"});
    if (file.empty()) return nullptr;
    auto asset = std::make_shared<SoundAsset>();
    asset->path = path;
    asset->file = file;
    // A read failure looks the same to the caller as a missing sound: both give nullptr.
    if (!ReadAll(file, asset->bytes)) return nullptr;
    cache[path] = asset;
    return asset;
}

// Only locates the file: the asset carries its path without the bytes, and each call makes a new
// one.
std::shared_ptr<const FontAsset> Resources::LoadFont(const std::string& path) {
    const auto file = FindFile(path, {".ttf", ".otf"});
    if (file.empty()) return nullptr;
    auto asset = std::make_shared<FontAsset>();
    asset->path = path;
    asset->file = file;
    return asset;
}

void Resources::RegisterTemplate(const std::string& path, std::function<GameObject*()> build) {
    // Registering a path again replaces the entry, while a TemplateRef handed out earlier keeps
    // the old template and its builder alive.
    R().templates[path] = std::make_shared<Template>(path, std::move(build));
}

TemplateRef Resources::LoadTemplate(const std::string& path) {
    auto& t = R().templates;
    auto it = t.find(path);
    return it == t.end() ? nullptr : it->second;
}

void Resources::ClearCache() {
    // Drops only the registry's references. Assets still held elsewhere stay valid, but the next
    // load makes a separate copy.
    R().json.clear();
    R().images.clear();
    R().sounds.clear();
}

void Resources::ClearTemplates() {
    // Templates have no file to reload from, so each must be registered again before LoadTemplate
    // can find it.
    R().templates.clear();
}

GameObject* Instantiate(const TemplateRef& original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate was given no template.");
        return nullptr;
    }
    GameObject* o;
    {
        // Encloses the scope inside Build and closes only after the parent is set.
        Engine::BuildScope scope;
        o = original->Build();
        if (o && parent) o->transform()->SetParent(parent, false);
    }
    return o;
}

GameObject* Instantiate(const TemplateRef& original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate was given no template.");
        return nullptr;
    }
    GameObject* o;
    {
        Engine::BuildScope scope;
        o = original->Build();
        // A builder may return nullptr, which then goes to the caller as it is.
        if (o) {
            if (parent) o->transform()->SetParent(parent, false);
            // The pose is set after the parent and before the scope closes.
            o->transform()->SetPosition(position);
            o->transform()->SetRotation(rotation);
        }
    }
    return o;
}

}  // namespace engine
