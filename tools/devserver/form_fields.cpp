/*
 * Turns a form body into an ordered list of decoded name and value pairs, looks fields up in it
 * and renders it as text for a log. ParseForm cuts the body at the raw & and = first and decodes
 * each part afterwards, so an escaped %26 or %3D stays inside its name or value. DescribeFields
 * then judges the decoded names, and shares its escaping of control characters with Printable.
 */
#include "form_fields.h"

#include <cstdio>

namespace devserver {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // %41 gives 4 * 16 + 1 = 65, the letter A. A cut-off escape such as a final %4 fails
            // the length test and is copied as it stands.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Judged the way a careless client might spell it: "Signature ", "SIGNATURE", "app_key".
bool IsSecret(std::string_view name) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as blank.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // A match anywhere in the name is enough, so "monkey" is hidden too.
    for (const char* word : {"signature", "key", "secret", "token", "password"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

void AppendPrintable(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
}

}  // namespace

FormFields ParseForm(std::string_view body) {
    FormFields fields;
    while (!body.empty()) {
        const size_t amp = body.find('&');
        const std::string_view piece = body.substr(0, amp);
        // The npos case needs its own branch: npos + 1 wraps to 0, so the last piece would be
        // parsed forever.
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (piece.empty()) continue;
        const size_t eq = piece.find('=');
        if (eq == std::string_view::npos) {
            fields.emplace_back(Decode(piece), std::string{});
        } else {
            // Only the first = splits, so "a=b=c" yields the value "b=c".
            fields.emplace_back(Decode(piece.substr(0, eq)), Decode(piece.substr(eq + 1)));
        }
    }
    return fields;
}

// The pointer refers into the caller's list and is good only while that list is alive and
// unchanged.
const std::string* FindField(const FormFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return &value;
    return nullptr;
}

std::string Printable(std::string_view text) {
    std::string out;
    AppendPrintable(out, text);
    return out;
}

std::string DescribeFields(const FormFields& fields, char separator) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each field writes at least its =, so an empty string here means the first field.
        if (!out.empty()) out += separator;
        AppendPrintable(out, name);
        out += '=';
        if (IsSecret(name)) {
            out += '<' + std::to_string(value.size()) + " chars>";
        } else {
            AppendPrintable(out, value);
        }
    }
    return out;
}

}  // namespace devserver
