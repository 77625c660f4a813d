#pragma once

// Form bodies as the configuration server receives them. The fields keep the order in which the
// client sent them, which is part of what a test of the client wants to see.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Splits an application/x-www-form-urlencoded body; '+' is a space, a broken escape is kept as
// it came.
FormFields ParseForm(std::string_view body);

// First value of a field, or nullptr when the field is absent.
const std::string* FindField(const FormFields& fields, std::string_view name);

// "Name=value Name=value ..." for the request log. The value of any field whose name, trimmed
// and in any letter case, speaks of a signature, key, secret, token or password is replaced by
// its length, and control characters are escaped so that a request stays on one line.
std::string DescribeFields(const FormFields& fields, char separator = ' ');

// The text with control characters escaped, for a log line.
std::string Printable(std::string_view text);

}  // namespace devserver
