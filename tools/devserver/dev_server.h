#pragma once

// The maker's configuration server, for development and tests: answers the project, placement,
// mediation-id, cross-promotion, creative-file, region and probe requests from a fixture folder,
// on 127.0.0.1. Requests are served on worker threads; the public calls may come from any one
// thread.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devserver {

class DevServer {
  public:
    // The path a connectivity probe should GET; answered with 204 and no body.
    static constexpr const char* kProbePath = "/generate_204";

    DevServer();
    ~DevServer();  // stops the server
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // What the region endpoint says when a request does not ask with "?eea=": the fixture's
    // region.json, or a fixed answer for or against the EEA.
    enum class Region { Fixture, InEea, OutsideEea };

    // The delay and the sink apply to the next Start. The delay holds every answer back, to
    // stand in for a slow network; the sink receives each request-log line as it is written.
    // The region applies at once; it is how the game, which cannot add a query to the endpoint
    // it is given, is put inside or outside the EEA.
    void SetDelay(std::chrono::milliseconds delay);
    void SetLogSink(std::function<void(const std::string&)> sink);
    void SetRegion(Region region);

    // Loads the fixture and listens on 127.0.0.1:port (0 picks a free port). False, with the
    // reason in LastError(), when the fixture does not load or the port cannot be bound.
    bool Start(const std::string& fixtureDir, int port = 0);
    void Stop();
    bool IsRunning() const;

    int Port() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
    std::string LastError() const;
    // Fixture problems that do not stop the server (missing creative files, ...).
    std::vector<std::string> Warnings() const;

    // One line per request, in arrival order: method, path and query, form fields in the order
    // sent (signatures and keys masked, in the query too), status and body size.
    std::vector<std::string> RequestLog() const;
    void ClearRequestLog();

    // resources/devserver beside or above the running executable, else in the source tree.
    static std::string DefaultFixtureDir();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
