#pragma once
// Makes the game known to the maker's configuration server at start-up: publishes the shared
// project data, waits for a connection, fetches the project record and the ad placements, and
// starts the mediation controller.
#include <cstdint>
#include <string>

#include "kit/startup/config_replies.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace Quillmark::Lumora::Generic {

class Lumo_Initializer : public engine::Behaviour {
  public:
    // The project record as the configuration server returns it.
    using LumoVariables = ProjectRecordReply;

    static constexpr float kProbeRetrySeconds = 60;

    void Start() override;

    engine::Routine CheckInternetConnection(float waitTime);
    engine::Routine FetchProjectData();
    engine::Routine FetchProjectPlacements();

  private:
    static std::string ProjectLabel();
};

}  // namespace Quillmark::Lumora::Generic
