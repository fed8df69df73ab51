// Shortening a file name so that the text built around it fits its buffer.
#include "programs/viewer/bounded_text.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace lumora {
namespace {

constexpr char ellipsis[] = "...";
constexpr size_t ellipsisLength = sizeof ellipsis - 1;

bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int formatInto(char* buffer, size_t size, const char* format, const char* name, const char* detail) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return std::snprintf(buffer, size, format, name, detail);
#pragma GCC diagnostic pop
}

// Cuts a text that still overran (its fixed part alone was too long) so that
// it ends in an ellipsis on a character boundary.
void endWithEllipsis(char* buffer, size_t size) {
    if (size <= ellipsisLength) return;
    size_t end = size - 1 - ellipsisLength;
    while (end > 0 && isUtf8Continuation(buffer[end])) --end;
    std::memcpy(buffer + end, ellipsis, ellipsisLength + 1);
}

}  // namespace

void formatWithName(char* buffer, size_t size, const char* format, const char* name, const char* detail) {
    if (size == 0) return;
    const int fixedLength = formatInto(nullptr, 0, format, "", detail);
    if (fixedLength < 0) {
        buffer[0] = '\0';
        return;
    }
    const size_t room = size - 1;
    const size_t nameLength = std::strlen(name);
    if (static_cast<size_t>(fixedLength) + nameLength <= room) {
        formatInto(buffer, size, format, name, detail);
        return;
    }
    if (static_cast<size_t>(fixedLength) + ellipsisLength > room) {
        formatInto(buffer, size, format, ellipsis, detail);
        endWithEllipsis(buffer, size);
        return;
    }
    const size_t kept = room - static_cast<size_t>(fixedLength) - ellipsisLength;
    const char* tail = name + nameLength - kept;
    while (*tail != '\0' && isUtf8Continuation(*tail)) ++tail;
    const std::string shortName = std::string(ellipsis) + tail;
    formatInto(buffer, size, format, shortName.c_str(), detail);
}

}  // namespace lumora
