// Extension codes of file names.
#include "graphics/imagefiles/file_extension.h"

#include <cstring>

namespace graphics {

uint32_t fileExtensionCode(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return 0;
    // A dot followed by a separator belongs to a directory part, as in "./photo".
    if (dot[1] == '/' || dot[1] == '\\') return 0;
    uint32_t code = 0;
    for (int i = 0; i < 3 && dot[1 + i] != '\0'; ++i) {
        auto c = static_cast<uint8_t>(dot[1 + i]);
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
        code |= static_cast<uint32_t>(c) << (8 * i);
    }
    return code;
}

bool listsExtension(const char* list, uint32_t code) {
    if (code == 0) return false;
    while (*list != '\0') {
        uint32_t word = 0;
        int length = 0;
        for (; *list != '\0' && *list != ' '; ++list, ++length) {
            if (length < 3) word |= static_cast<uint32_t>(static_cast<uint8_t>(*list)) << (8 * length);
        }
        if (word == code) return true;
        while (*list == ' ') ++list;
    }
    return false;
}

}  // namespace graphics
