// Which formats this build of the library reads and writes.
#include "support/build_features.h"

#include <algorithm>
#include <cctype>

namespace testing_support {

bool formatInThisBuild(const std::string& nameOrExtension) {
    std::string lower = nameOrExtension;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool png = lower == "png" || (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".png") == 0);
    return !png || pngInThisBuild;
}

}  // namespace testing_support
