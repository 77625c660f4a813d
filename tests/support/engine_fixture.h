#pragma once
// A headless engine per test: exact frame steps, a captured log, a temporary data directory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/core.h"
#include "support/temp_dir.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
  protected:
    EngineTest();
    ~EngineTest() override;

    static constexpr double kFrame = 1.0 / 60.0;
    void Step(int frames = 1, double dt = kFrame);
    // Steps whole frames until this much real time has passed.
    void StepSeconds(double seconds, double dt = kFrame);
    // Steps frames until the condition holds; false if it did not within `seconds`.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    const engine::CaptureSink& log() const { return *log_; }
    engine::Engine& engine() { return *engine_; }
    // Ends the engine and starts another: a new run, with nothing of the old one's state.
    void NewEngine();
    const TempDir& dataDir() const { return dataDir_; }

  private:
    std::shared_ptr<engine::CaptureSink> log_;
    TempDir dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
