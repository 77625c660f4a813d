/*
 * Holds one ShotFeedback in PerEngine storage and returns it by reference.
 */
#include "gameplay/shot_feedback.h"

#include "platform/core/per_engine.h"

namespace {
engine::PerEngine<ShotFeedback> feedback;
}  // namespace

ShotFeedback& ShotFeedback::Get() {
    return feedback.get();
}
