/*
 * Runs the include checker over the project's own sources, then over small made-up trees with
 * known offences. A table case lists files as path and text; the parameterised test writes them
 * below a temporary directory, passes that root to CheckIncludes and compares the violations with
 * the expected ones position by position. The order in which the checker reports is therefore
 * tested along with what it finds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "layering/include_rules.h"
#include "support/temp_dir.h"

namespace {

// Puts one violation on a line. It is streamed into assertions, so a failure names the offending
// includes and not just their number.
std::string Listing(const std::vector<layering::Violation>& violations) {
    std::string text;
    for (const auto& v : violations) text += v.ToString() + "\n";
    return text;
}

TEST(LayeringTest, SourceTreeKeepsTheIncludeRules) {
    // The root is a macro that the build has to define. Report paths are relative to it, which is
    // why the names below carry no prefix.
    const auto report = layering::CheckIncludes(RICOCHET_SOURCE_DIR);
    // The scan found the tree at all: a wrong root would pass vacuously.
    for (const char* file : {"platform/core/core.h", "kit/shared/enums.h", "game/main.cpp"})
        EXPECT_NE(std::find(report.files.begin(), report.files.end(), file), report.files.end())
            << file;
    EXPECT_TRUE(report.violations.empty()) << Listing(report.violations);
}

struct Expected {
    std::string where;   // "file:line"
    std::string header;  // the offending header, named in the message
};

struct RuleCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // path, text
    // Listed in the order the checker must report: the test compares by index, so two swapped
    // entries fail even if the right includes were found.
    std::vector<Expected> expected;
};

const std::vector<RuleCase> kCases = {
    {"a library header in a subsystem",
     {{"kit/a.cpp", "#include <vector>\n#include <SDL.h>\n"}},
     {{"kit/a.cpp:2", "<SDL.h>"}}},
    {"glm and the standard library are allowed everywhere",
     {{"gameplay/b.h", "#include <glm/vec3.hpp>\n#include <cstdint>\n#include <string_view>\n"},
      {"game/c.cpp", "#include <stdio.h>\n#include <glm/gtc/quaternion.hpp>\n"}},
     {}},
    {"a library header in quotes, and a system header",
     {{"mediation/c.cpp", "#include \"SDL_mixer.h\"\n\n#include <unistd.h>\n"}},
     {{"mediation/c.cpp:1", "\"SDL_mixer.h\""}, {"mediation/c.cpp:3", "<unistd.h>"}}},
    {"JSON through platform/data, not directly",
     {{"platform/data/json_mapper.h", "#include <nlohmann/json.hpp>\n"},
      {"kit/d.cpp", "#include \"platform/data/json_mapper.h\"\n#include <nlohmann/json.hpp>\n"}},
     {{"kit/d.cpp:2", "<nlohmann/json.hpp>"}}},
    {"a platform header that passes a library on, directly or two levels down",
     {{"platform/render/gl.h", "#pragma once\n#include <epoxy/gl.h>\n"},
      {"platform/render/window.h", "#include \"platform/render/gl.h\"\n"},
      {"platform/render/screen.h", "#include <glm/vec2.hpp>\n"},
      {"game/w.cpp", "#include \"platform/render/screen.h\"\n#include \"platform/render/gl.h\"\n"},
      {"kit/x.h", "#include \"platform/render/window.h\"\n"}},
     {{"game/w.cpp:2", "<epoxy/gl.h>"}, {"kit/x.h:1", "<epoxy/gl.h>"}}},
    {"platform includes a layer above it; libraries are its own business",
     {{"kit/shared/enums.h", ""},
      {"platform/core/a.cpp",
       "#include \"platform/core/b.h\"\n#include <box2d/box2d.h>\n#include "
       "\"kit/shared/enums.h\"\n"},
      {"platform/core/b.h", "#include <kit/shared/enums.h>\n"}},
     {{"platform/core/a.cpp:3", "\"kit/shared/enums.h\""},
      {"platform/core/b.h:1", "<kit/shared/enums.h>"}}},
    {"comments and strings hold no includes; spacing inside a directive does not hide one",
     {{"kit/f.cpp",
       "// #include <SDL.h>\n/*\n#include <curl/curl.h>\n*/\nconst char* s = \"#include <x.h>\";\n"
       "const char* r = R\"(\n#include <y.h>\n)\";\n  #  include <openssl/evp.h>\n"
       "const char* g = \"/*\";\n#include <zlib.h>\n"}},
     {{"kit/f.cpp:9", "<openssl/evp.h>"}, {"kit/f.cpp:11", "<zlib.h>"}}},
    {"the subsystems do not include game/",
     {{"game/app.h", ""},
      {"game/scenes.cpp", "#include \"game/app.h\"\n#include \"kit/k.h\"\n"},
      {"kit/k.h", ""},
      {"houseads/h.cpp", "#include \"mediation/m.h\"\n#include \"game/app.h\"\n"},
      {"mediation/m.h", ""}},
     {{"houseads/h.cpp:2", "\"game/app.h\""}}},
    {"the kit does not include the game it runs",
     {{"gameplay/g.h", ""},
      {"kit/k.cpp", "#include \"mediation/m.h\"\n#include \"gameplay/g.h\"\n"},
      {"mediation/m.h", ""},
      {"gameplay/p.cpp", "#include \"kit/k.h\"\n"},
      {"kit/k.h", ""}},
     {{"kit/k.cpp:2", "\"gameplay/g.h\""}}},
    {"a quoted include beside the file",
     {{"kit/sub/i.h", ""}, {"kit/sub/i.cpp", "#include \"i.h\"\n"}},
     {}},
};

// GoogleTest finds this through argument-dependent lookup and prints the case name in place of the
// object's bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class IncludeRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(IncludeRulesTest, ReportsEachOffendingInclude) {
    const RuleCase& c = GetParam();
    testing_support::TempDir dir;
    for (const auto& [path, text] : c.files) {
        // Case paths are nested, such as kit/sub/i.h, and opening a file for writing does not
        // create its directories.
        std::filesystem::create_directories((dir / path).parent_path());
        testing_support::WriteText(dir / path, text);
    }
    const auto report = layering::CheckIncludes(dir.path());
    // A different count ends the test here, because the loop below indexes the violations by the
    // expected size and could run past their end.
    ASSERT_EQ(report.violations.size(), c.expected.size()) << Listing(report.violations);
    for (size_t i = 0; i < c.expected.size(); ++i) {
        const auto& v = report.violations[i];
        EXPECT_EQ(v.file + ":" + std::to_string(v.line), c.expected[i].where);
        // The header is searched for with its brackets or quotes, so the message has to repeat the
        // include as it was written.
        EXPECT_NE(v.message.find(c.expected[i].header), std::string::npos) << v.ToString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IncludeRulesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, while the case names are phrases. Names that differ only in
                             // punctuation would become equal and be rejected as duplicates. The
                             // cast matters because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
