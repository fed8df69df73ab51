// The C++ source of the built-in fonts' pixel data, as the library keeps it
// in graphics/text/builtin_font_data.cpp.
#pragma once

#include <string>

namespace fontgen {

std::string fontSource();

}  // namespace fontgen
