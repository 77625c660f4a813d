/*
 * Sets up and tears down the process-wide log, data directory, preferences, random seed and
 * resource root around one engine per test. The globals are put in place before the engine is
 * made, so it starts on the test's own state.
 */
#include "support/engine_fixture.h"

#include <cmath>

#include "platform/data/data_directory.h"
#include "platform/data/preference_store.h"

namespace testing_support {

EngineTest::EngineTest() : log_(std::make_shared<engine::CaptureSink>()) {
    engine::Log::ClearSinks();
    engine::Log::AddSink(log_);
    data::DataDirectory::Set(dataDir_.path());
    data::PreferenceStore::Reload();
    engine::Random::InitState(12345);
    engine::Resources::SetRoot(RICOCHET_SOURCE_DIR "/resources");
    engine_ = std::make_unique<engine::Engine>();
}

EngineTest::~EngineTest() {
    // The engine goes first, while the sink can still capture what it logs on the way out.
    engine_.reset();
    engine::Log::ClearSinks();
}

void EngineTest::NewEngine() {
    // Emptied first, because assigning directly would build the new engine while the old one still
    // lives.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
}

void EngineTest::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

void EngineTest::StepSeconds(double seconds, double dt) {
    // The small allowance keeps rounding from adding a frame: a quotient of 60.0000000001 gives 60
    // steps, not 61.
    Step(static_cast<int>(std::ceil(seconds / dt - 1e-9)), dt);
}

}  // namespace testing_support
