/*
 * Turns the parsed options into one run of the game and returns its exit status. Resources,
 * window, data directory, scenes and input script are checked first, and a failure there prints a
 * message and returns 2 before an engine exists. Then the engine is built, given its billing,
 * server and input, and the first scene is loaded. From there the run either goes to the window's
 * loop or steps headless at a fixed rate until a quit or the frame limit.
 */
#include "game/app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "game/autoplay.h"
#include "game/scenes.h"
#include "game/screens/ads_debugger.h"
#include "game/window_app.h"
#include "gameplay/game_manager.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/enums.h"
#include "platform/core/core.h"
#include "platform/data/data_directory.h"
#include "platform/services/sandbox_billing.h"
#include "platform/ui/input.h"
#include "platform/ui/scripted_input.h"

namespace {

namespace fs = std::filesystem;

// On Linux /proc/self/exe links to the running binary, which also works when the shell found it
// through PATH. The fallback resolves argv0 against the current directory. The error_code
// overloads keep a failure from throwing.
fs::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

// The packaged resources sit beside the executable, or one folder up from a build directory.
fs::path FindResources(const Options& o, const char* argv0) {
    if (!o.resources.empty()) return o.resources;
    const fs::path dir = ExecutableDir(argv0);
    // For /opt/game/build/ricochet this tries /opt/game/build/resources, then /opt/game/resources.
    for (const fs::path& candidate : {dir / "resources", dir.parent_path() / "resources"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate;
    }
    // With neither folder present, the first candidate is returned anyway, so that RunGame has a
    // path to name in its message.
    return dir / "resources";
}

}  // namespace

int RunGame(const Options& options, const char* argv0) {
    const fs::path resources = FindResources(options, argv0);
    std::error_code ec;
    if (!fs::is_directory(resources, ec)) {
        std::fprintf(stderr,
                     "ricochet: the resources folder %s does not exist; pass --resources DIR\n",
                     resources.string().c_str());
        return 2;
    }
    engine::Resources::SetRoot(resources);
    // Declared before the engine, so it is destroyed after it: locals go in reverse order, and the
    // window outlives everything the engine tears down. It stays null in a headless run.
    std::unique_ptr<engine::render::Window> window;
    if (!options.headless) {
        std::string windowError;
        window = OpenGameWindow(&windowError);
        if (!window) {
            std::fprintf(stderr,
                         "ricochet: cannot open the game window: %s; run it with --headless\n",
                         windowError.c_str());
            return 2;
        }
    }
    engine::Log::AddSink(std::make_shared<engine::ConsoleSink>());
    if (!options.dataDir.empty()) {
        std::string error;
        if (!data::DataDirectory::Set(options.dataDir, &error)) {
            std::fprintf(stderr, "ricochet: cannot use the data directory %s: %s\n",
                         options.dataDir.c_str(), error.c_str());
            return 2;
        }
    }
    // Without a given seed the clock's tick count is used, so runs differ; pass a seed to start
    // from the same random state again.
    const uint64_t seed = options.seed.value_or(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random::InitState(seed);
    engine::Application::SetHeadless(options.headless);

    std::string sceneError;
    if (!RegisterScenes(&sceneError)) {
        std::fprintf(stderr, "ricochet: %s\n", sceneError.c_str());
        return 2;
    }
    std::shared_ptr<engine::PointerSource> script;
    if (!options.input.empty()) {
        std::string inputError;
        // Loaded early so that a bad script ends the run before the engine is built; it is
        // attached as an input source only once the engine exists.
        script = engine::ScriptedInput::Load(options.input, &inputError);
        if (!script) {
            std::fprintf(stderr, "ricochet: %s\n", inputError.c_str());
            return 2;
        }
    }
    const std::string gamePlay = Quillmark::Shared::ToString(Quillmark::Shared::Scenes::GamePlay);
    // Naming the gameplay scene together with a level is accepted, since both lead to the same
    // place; any other scene contradicts the level.
    if (options.level && !options.scene.empty() && options.scene != gamePlay) {
        std::fprintf(stderr, "ricochet: --level opens %s; it cannot start in '%s'\n",
                     gamePlay.c_str(), options.scene.c_str());
        return 2;
    }
    const std::string first =
        options.level ? gamePlay
        : options.scene.empty()
            ? Quillmark::Shared::ToString(Quillmark::Shared::Scenes::SplashScreen)
            : options.scene;
    // This has to follow RegisterScenes, or even the default scene would be unknown.
    if (!engine::Engine::HasScene(first)) {
        std::fprintf(stderr, "ricochet: there is no scene named '%s'\n", first.c_str());
        return 2;
    }

    // The run's state, settings included, belongs to its engine.
    engine::Engine eng;
    // Headless purchases are answered as the command line says; in the window the player does.
    eng.services().Provide<services::Billing>(
        std::make_unique<services::SandboxBilling>(eng, options.billing));
    if (!options.server.empty())
        Quillmark::Lumora::Settings::ServerSettings::UseServer(options.server);
    if (script) engine::Input::AddSource(script);
    // TESTING builds carry the ads debugger (F9 in a window); the option opens it at once.
    if (screens::AdsDebugger* debugger = screens::AdsDebugger::Install()) {
        if (options.adsDebugger) {
            debugger->logContents = true;
            debugger->Open();
        }
    } else if (options.adsDebugger) {
        engine::Log::Warning("The ads debugger is part of TESTING builds only; this one is not.");
    }
    // As a reload that asks for the game: the scene opens on the gameplay screen.
    if (options.level) GameManager::Instance().ReloadGame = true;
    // Billing, server, input source and the ReloadGame flag are all set before this call, so the
    // first scene already finds them when it opens.
    eng.LoadSceneNow(first);
    if (options.autoplay) {
        // One bot for the whole run: it counts the levels across the scene reloads.
        engine::GameObject* bot = engine::GameObject::Create("Autoplay");
        engine::DontDestroyOnLoad(bot);
        bot->AddComponent<Autoplay>()->levels = options.levels;
    }
    if (window) return RunWindowed(eng, *window, options);
    constexpr double kFrame = 1.0 / 60.0;
    // Each step advances the game by 1/60 second without waiting for real time, so 600 frames
    // cover ten game seconds as fast as the machine can run them.
    for (long frame = 0; !eng.QuitRequested(); ++frame) {
        // Tested before the step, so a limit of N allows at most N steps and a limit of 0 allows
        // none. Without a limit only a quit request ends the loop.
        if (options.frames && frame >= *options.frames) break;
        eng.Step(kFrame);
    }
    return 0;
}
