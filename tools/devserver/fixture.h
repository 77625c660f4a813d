#pragma once

// The configuration server's data: registered projects, their records and placements, the
// mediation ids, the cross-promotion catalogue and the creative files. Read once from a folder
// of JSON files (see resources/devserver/README.md) and read-only afterwards, so the server's
// worker threads share it without locking.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form_fields.h"

namespace devserver {

struct Reply {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
};

// How one creative file is served, as its entry in crosspromo.json says: held back, answered
// with an error status instead of the file, or cut off after some bytes with the connection
// dropped (the whole length is announced first, as a transfer broken mid-file would).
struct CreativeServing {
    int delayMs = 0;
    int status = 200;
    long long cutAfterBytes = -1;  // -1: the whole file
};

class Fixture {
  public:
    Fixture();
    ~Fixture();
    Fixture(Fixture&&) noexcept;
    Fixture& operator=(Fixture&&) noexcept;

    // False, with the reason in `error`, when a file is missing, is not JSON or has the wrong
    // shape. Softer problems (a creative file that is not there, a reply that the game would
    // take for an error) become warnings.
    bool Load(const std::filesystem::path& dir, std::string& error);
    const std::vector<std::string>& Warnings() const;

    // Answers a form post to a configuration endpoint; nullopt when the path is none of them.
    std::optional<Reply> AnswerForm(std::string_view path, const FormFields& fields) const;

    // The region endpoint's answer.
    Reply Region() const;

    // The file behind a creative link (the part after "/orvoads/ads/"), or nullopt when the
    // link is absolute, climbs with "..", or names no regular file inside the fixture.
    std::optional<std::filesystem::path> CreativeFile(std::string_view link) const;
    // The serving options of the creative with this link; the defaults for any other.
    CreativeServing Serving(std::string_view link) const;

  private:
    struct Data;
    std::unique_ptr<Data> data_;
};

// Reply texts that the game's kit takes for errors; shared with the tests.
namespace replies {
inline constexpr std::string_view kInvalidSignature = "Sorry, Invalid signature";
inline constexpr std::string_view kProjectMismatch =
    "Sorry, Invalid ProjectId - Project id mismatch";
inline constexpr std::string_view kPlatformMismatch = "Sorry, Invalid Platform - Platform mismatch";
inline constexpr std::string_view kMissingField = "Sorry, Invalid request - missing field ";
inline constexpr std::string_view kNotAForm = "Sorry, Invalid request - expected a form";
inline constexpr std::string_view kInvalidBrand = "Sorry, Invalid Brand";
inline constexpr std::string_view kInvalidCategory = "Sorry, Invalid Category";
inline constexpr std::string_view kCountMismatch =
    "Sorry, Invalid request - Count does not match the ProjectId fields";
inline constexpr std::string_view kNoMediationData = "No Data";
inline constexpr std::string_view kNoPromotion = "No Promo Message Synced";
}  // namespace replies

}  // namespace devserver
