#pragma once
// The executable's command line.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/billing.h"

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::string dataDir;
    std::string resources;
    std::string server;
    std::optional<uint64_t> seed;
    std::string scene;
    std::string input;
    bool autoplay = false;
    // With autoplay: the levels the bot plays, through menus, results and ads, before it quits.
    int levels = 1;
    bool level = false;  // open "GamePlay" straight on the gameplay screen
    std::string screenshot;
    // How headless runs answer a purchase.
    services::PurchaseOutcome billing = services::PurchaseOutcome::Approve;
    bool adsDebugger = false;  // open the ads debugger at start and log what it shows
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();
