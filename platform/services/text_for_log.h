#pragma once
// Text from elsewhere (an alert's message, a shared text, a refused link) made safe for one log
// line: line breaks and other control characters are written as escapes.
#include <string>
#include <string_view>

namespace services {

std::string TextForLog(std::string_view text);

}  // namespace services
