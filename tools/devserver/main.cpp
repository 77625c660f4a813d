// ricochet-devserver [--port N] [--fixtures DIR] [--delay-ms N] [--region eea|outside]
//
// Serves the maker's configuration server from a fixture folder on 127.0.0.1 until SIGINT or
// SIGTERM. The first line on stdout names the address, so scripts can start it with --port 0
// and read the port back.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "dev_server.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: ricochet-devserver [--port N] [--fixtures DIR] [--delay-ms N]\n"
                 "                          [--region eea|outside]\n"
                 "  --port N      port on 127.0.0.1 (default 8080, 0 picks a free one)\n"
                 "  --fixtures D  fixture folder (default: resources/devserver)\n"
                 "  --delay-ms N  hold every answer back N ms\n"
                 "  --region R    the region endpoint answers inside the EEA (eea) or outside\n"
                 "                it (outside) instead of with the fixture's region.json\n");
}

// Accepts a whole, non-negative decimal number. "80x" stops strtol at the x and "" leaves end at
// the start, so both are refused. The result is written even on failure, which means a caller must
// not use value after false.
bool ParseNumber(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    long port = 8080;
    long delayMs = 0;
    std::string fixtures;
    auto region = devserver::DevServer::Region::Fixture;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // A port that is missing, malformed or above 65535 makes this condition false; no later
        // branch matches "--port", so it ends in the usage text and exit code 2. The index moves
        // past the value only once it has been accepted.
        if (arg == "--port" && hasValue && ParseNumber(argv[i + 1], port) && port <= 65535) {
            ++i;
        } else if (arg == "--delay-ms" && hasValue && ParseNumber(argv[i + 1], delayMs)) {
            ++i;
        } else if (arg == "--fixtures" && hasValue) {
            fixtures = argv[++i];
        } else if (arg == "--region" && hasValue &&
                   (std::strcmp(argv[i + 1], "eea") == 0 ||
                    std::strcmp(argv[i + 1], "outside") == 0)) {
            // The increment sits in the first strcmp, so the value is consumed whichever region is
            // chosen.
            region = std::strcmp(argv[++i], "eea") == 0 ? devserver::DevServer::Region::InEea
                                                        : devserver::DevServer::Region::OutsideEea;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    if (fixtures.empty()) fixtures = devserver::DevServer::DefaultFixtureDir();

    // Block the stop signals before any thread starts, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the signal mask of the thread that creates them. Blocking after Start
    // could leave a server thread open to SIGINT, whose default action ends the process before
    // Stop runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::DevServer server;
    server.SetDelay(std::chrono::milliseconds(delayMs));
    server.SetRegion(region);
    // The flush after every line matters when stdout is a pipe or a file, where output is
    // otherwise held back until the buffer fills.
    server.SetLogSink([](const std::string& line) {
        std::printf("devserver: %s\n", line.c_str());
        std::fflush(stdout);
    });
    // Delay, region and log sink are set before this call, so they are in place when the server
    // starts. The cast cannot lose anything, as the port was limited to 0 through 65535 above.
    if (!server.Start(fixtures, static_cast<int>(port))) {
        std::fprintf(stderr, "devserver: %s\n", server.LastError().c_str());
        return 1;
    }
    // The address comes from the server and not from the port variable, which is still 0 when a
    // free port was asked for.
    std::printf("devserver: listening on %s\n", server.BaseUrl().c_str());
    std::printf("devserver: fixtures %s\n", fixtures.c_str());
    if (region != devserver::DevServer::Region::Fixture)
        std::printf("devserver: region: %s the EEA\n",
                    region == devserver::DevServer::Region::InEea ? "inside" : "outside");
    for (const auto& warning : server.Warnings())
        std::printf("devserver: warning: %s\n", warning.c_str());
    // Main is about to block in sigwait, so without this flush a script reading the address
    // through a pipe could wait forever.
    std::fflush(stdout);

    int signal = 0;
    // Sleeps until one of the blocked signals is pending and takes it without running a handler,
    // so the shutdown below is ordinary code on the main thread.
    sigwait(&stopSignals, &signal);
    server.Stop();
    std::printf("devserver: stopped\n");
    return 0;
}
