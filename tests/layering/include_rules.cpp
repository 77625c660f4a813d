/*
 * Enforces the include rules between the top-level source folders. It collects the source files
 * below the known folders, strips their comments, reads the include lines and resolves each one to
 * a project file or to nothing. The folder of the including file and that of its target then
 * decide whether the pair is reported. Headers in platform/ are also followed through their own
 * includes, so that a third-party header cannot reach the other layers indirectly. File names are
 * kept relative to the root throughout, which is what makes their first part the layer.
 */
#include "layering/include_rules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace layering {
namespace {

constexpr std::string_view kPlatform = "platform";
// A new subsystem folder has to be listed here. Until then its files are not scanned, and includes
// that lead into it are reported as outside the layers.
constexpr std::array<std::string_view, 5> kSubsystems{"gameplay", "kit", "store", "mediation",
                                                      "houseads"};
constexpr std::string_view kGame = "game";

bool IsSourceFile(const fs::path& file) {
    static const std::set<std::string> kExtensions{".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp"};
    return kExtensions.count(file.extension().string()) > 0;
}

bool IsSubsystem(std::string_view top) {
    return std::find(kSubsystems.begin(), kSubsystems.end(), top) != kSubsystems.end();
}

std::string TopFolder(const std::string& relative) {
    // "kit/sound/a.h" gives "kit". A name without a slash comes back whole, because find then
    // returns npos, so a file directly in the root counts as a layer of its own name.
    return relative.substr(0, relative.find('/'));
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Blanks out comments and raw string literals, keeping the line breaks, so that an include in a
// comment or in a multi-line string is not read as one. Ordinary string and character literals
// (one line each, and an include's own "name") are kept, and a comment marker inside one is
// not a comment.
std::string WithoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto blank = [&](size_t from, size_t to) {
        // Writes one character for each one read, so columns and line numbers stay the same.
        for (size_t k = from; k < to; ++k) out += text[k] == '\n' ? '\n' : ' ';
    };
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        // Stops in front of the line break, which the next turn of the loop copies as ordinary
        // text.
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            while (i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/')) {
                if (text[i] == '\n') out += '\n';
                ++i;
            }
            i = std::min(n, i + 2);
            // One space takes the place of the whole comment, so the text on either side of it
            // does not run together.
            out += ' ';
        } else if (c == 'R' && i + 1 < n && text[i + 1] == '"') {
            const size_t open = text.find('(', i + 2);
            if (open == std::string::npos) {
                out.append(text, i, std::string::npos);
                break;
            }
            // The closing mark repeats the delimiter: for R"ab(text)ab" it is )ab", so a plain )"
            // inside the text does not end the literal. If no closing mark is found, the rest of
            // the file is blanked.
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const size_t end = text.find(close, open);
            const size_t stop = end == std::string::npos ? n : end + close.size();
            blank(i, stop);
            i = stop;
        } else if (c == '"' || c == '\'') {
            // A backslash skips two characters, so an escaped quote does not end the literal. The
            // search also ends at a line break, and min keeps the index in range when a backslash
            // is the last character.
            size_t j = i + 1;
            while (j < n && text[j] != c && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
            j = std::min(n, j + 1);
            out.append(text, i, j - i);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

struct Include {
    int line = 0;
    std::string name;
    bool angled = false;
    std::string Spelled() const { return angled ? "<" + name + ">" : "\"" + name + "\""; }
};

std::vector<Include> ReadIncludes(const fs::path& file) {
    // Group 1 holds the opening mark and group 2 the name: "#  include <map>" gives "<" and "map".
    // An include whose name comes from a macro does not match and is left out.
    static const std::regex kDirective(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::istringstream lines(WithoutComments(ReadAll(file)));
    std::string text;
    // Counting lines in the stripped text gives the real line numbers only because WithoutComments
    // keeps every line break.
    for (int line = 1; std::getline(lines, text); ++line) {
        std::smatch m;
        if (std::regex_search(text, m, kDirective))
            includes.push_back({line, m[2].str(), m[1].str() == "<"});
    }
    return includes;
}

// Made for a single run: Run moves the report out of the object, and leaks_ remembers results on
// the assumption that the files do not change meanwhile.
class Checker {
  public:
    explicit Checker(fs::path root) : root_(std::move(root)) {}

    Report Run() {
        std::vector<std::string> tops{std::string(kPlatform), std::string(kGame)};
        tops.insert(tops.end(), kSubsystems.begin(), kSubsystems.end());
        for (const auto& top : tops) {
            // A folder that does not exist is skipped without a report, so a tree holding only
            // some of the layers can be checked.
            if (!fs::is_directory(root_ / top)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(root_ / top)) {
                if (!entry.is_regular_file() || !IsSourceFile(entry.path())) continue;
                report_.files.push_back(Relative(entry.path()));
            }
        }
        // Directory iteration has no fixed order, so sorting makes the report the same on every
        // run. CheckFile adds only to the violations, which keeps the loop over files valid.
        std::sort(report_.files.begin(), report_.files.end());
        for (const auto& file : report_.files) CheckFile(file);
        return std::move(report_);
    }

  private:
    // A project file the include names, relative to the root; none for a library's header.
    std::optional<std::string> Resolve(const std::string& from, const Include& include) const {
        std::vector<fs::path> candidates;
        // A quoted name is tried beside the including file first, then from the root: "b.h" in
        // kit/sound/a.cpp means kit/sound/b.h if that exists. An angled name is tried only from
        // the root.
        if (!include.angled) candidates.push_back((root_ / from).parent_path() / include.name);
        candidates.push_back(root_ / include.name);
        for (const auto& candidate : candidates)
            if (fs::is_regular_file(candidate)) return Relative(candidate);
        return std::nullopt;
    }

    std::string Relative(const fs::path& file) const {
        // Normalising turns kit/sound/../shared/x.h into kit/shared/x.h, so the first folder is
        // the true one and a header has a single key in leaks_. The comparison works on text
        // alone, which is why root_ must already be canonical.
        return fs::path(file).lexically_normal().lexically_relative(root_).generic_string();
    }

    void Add(const std::string& file, int line, std::string message) {
        report_.violations.push_back({file, line, std::move(message)});
    }

    void CheckFile(const std::string& file) {
        const std::string top = TopFolder(file);
        for (const auto& include : ReadIncludes(root_ / file)) {
            const auto target = Resolve(file, include);
            // This branch comes first and always ends with continue: platform files may include
            // any library, so an unresolved name is accepted here and only project files of other
            // layers are reported.
            if (top == kPlatform) {
                if (target && TopFolder(*target) != kPlatform)
                    Add(file, include.line,
                        include.Spelled() + ": platform/ includes nothing outside itself");
                continue;
            }
            if (!target) {
                // Stricter than Leak: a JSON library header may arrive through a platform header,
                // but a file outside platform/ may not include it directly.
                if (!IsStandardHeader(include.name) && !include.name.starts_with("glm/"))
                    Add(file, include.line,
                        include.Spelled() +
                            ": a third-party header outside platform/ (use a platform/ header)");
                continue;
            }
            const std::string targetTop = TopFolder(*target);
            if (targetTop == kPlatform) {
                if (auto leak = Leak(*target))
                    Add(file, include.line, include.Spelled() + " brings in " + *leak);
            } else if (targetTop == kGame && top != kGame) {
                Add(file, include.line,
                    include.Spelled() +
                        ": only game/ knows the scenes; the subsystems do not "
                        "include it");
            } else if (top == "kit" && targetTop == "gameplay") {
                // Has to stand before the last branch, where gameplay counts as an ordinary
                // subsystem and would be accepted.
                Add(file, include.line,
                    include.Spelled() + ": the kit stands without any particular game");
            } else if (targetTop != kGame && !IsSubsystem(targetTop)) {
                Add(file, include.line, include.Spelled() + ": outside the layers");
            }
        }
    }

    // The first header past glm, the JSON library and the standard library that a platform
    // header pulls in, directly or through other project headers, with where it is included.
    std::optional<std::string> Leak(const std::string& header) {
        if (auto it = leaks_.find(header); it != leaks_.end()) return it->second;
        // A header met again while it is still being examined finds this entry and returns, so two
        // headers that include each other do not recurse for ever. The final result replaces it
        // below.
        leaks_[header] = std::nullopt;  // breaks include cycles
        std::optional<std::string> found;
        for (const auto& include : ReadIncludes(root_ / header)) {
            if (const auto target = Resolve(header, include)) {
                if (auto deeper = Leak(*target)) {
                    found = deeper;
                    break;
                }
            } else if (!IsStandardHeader(include.name) && !include.name.starts_with("glm/") &&
                       !include.name.starts_with("nlohmann/")) {
                found = include.Spelled() + " (" + header + ":" + std::to_string(include.line) +
                        "), a third-party header outside platform/";
                break;
            }
        }
        leaks_[header] = found;
        return found;
    }

    fs::path root_;
    Report report_;
    std::map<std::string, std::optional<std::string>> leaks_;
};

}  // namespace

// Matches the exact name, whether it was written in quotes or angle brackets. System headers such
// as <unistd.h> are not in the set and so count as third-party; a header new to the standard must
// be added here.
bool IsStandardHeader(const std::string& name) {
    static const std::set<std::string> kHeaders{
        // C++ library
        "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "charconv", "chrono",
        "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine", "deque",
        "exception", "execution", "expected", "filesystem", "format", "forward_list", "fstream",
        "functional", "future", "generator", "initializer_list", "iomanip", "ios", "iosfwd",
        "iostream", "istream", "iterator", "latch", "limits", "list", "locale", "map", "mdspan",
        "memory", "memory_resource", "mutex", "new", "numbers", "numeric", "optional", "ostream",
        "print", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator", "semaphore",
        "set", "shared_mutex", "source_location", "span", "spanstream", "sstream", "stack",
        "stacktrace", "stdexcept", "stdfloat", "stop_token", "streambuf", "string", "string_view",
        "syncstream", "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo",
        "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version",
        // C library, C++ form
        "cassert", "cctype", "cerrno", "cfenv", "cfloat", "cinttypes", "climits", "clocale",
        "cmath", "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib",
        "cstring", "ctime", "cuchar", "cwchar", "cwctype",
        // C library, C form
        "assert.h", "ctype.h", "errno.h", "fenv.h", "float.h", "inttypes.h", "limits.h", "locale.h",
        "math.h", "setjmp.h", "signal.h", "stdarg.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h",
        "string.h", "time.h", "uchar.h", "wchar.h", "wctype.h"};
    return kHeaders.count(name) > 0;
}

Report CheckIncludes(const std::filesystem::path& root) {
    // Removes links and ".." from the root, as Relative needs. A root that does not exist is
    // accepted as well and gives a report with no files and no violations, so a caller should
    // check that files were found.
    return Checker(fs::weakly_canonical(root)).Run();
}

}  // namespace layering
