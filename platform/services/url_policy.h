#pragma once
// Which links may leave the game: absolute http or https links (the scheme in any letter case)
// with a host, an optional numeric port and nothing but printable ASCII without spaces. Links
// with user information ("https://bank.example@evil.example/") are refused too: they exist to
// make one host look like another.
#include <string>
#include <string_view>

namespace services {

// True when the link may be opened; otherwise false and the reason in *why.
bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

}  // namespace services
