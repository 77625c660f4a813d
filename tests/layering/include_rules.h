#pragma once
// The include rules of the layers, checked on the source text:
//   - platform/ includes nothing outside itself;
//   - gameplay/, kit/, store/, mediation/, houseads/ and game/ include no third-party header
//     except glm's, neither directly nor through a platform/ header (a platform/ header may bring
//     in the JSON library, which the data mapper's API is written in);
//   - the subsystems do not include game/, which is the only place that knows the scenes.
// The standard library is allowed everywhere.
#include <filesystem>
#include <string>
#include <vector>

namespace layering {

struct Violation {
    std::string file;  // relative to the source root, '/'-separated
    int line = 0;
    std::string message;

    std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
};

struct Report {
    std::vector<std::string> files;  // every file that was read, relative to the root
    std::vector<Violation> violations;
};

Report CheckIncludes(const std::filesystem::path& root);

// True for the headers of the C++ standard library and its C compatibility headers.
bool IsStandardHeader(const std::string& name);

}  // namespace layering
