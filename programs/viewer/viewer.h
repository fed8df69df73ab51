// lumora, the picture viewer: one picture named on the command line, shown in
// a window of its own. main only turns its arguments into the command line.
#pragma once

#include <string>

#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"

namespace lumora {

inline constexpr const char* className = "QORV Lumora";

// Runs the viewer on the file named by the whole command-line text (taken
// unchanged: quotes stay, spaces are not trimmed) and answers the exit code:
// 0 after the window was closed and after a failure to start, except 1 when
// the window cannot be made. Failures are shown in message boxes.
int runViewer(const char* commandLine);

// The command line of a program started with these arguments: everything
// after the program's own name, joined by single spaces.
std::string joinArguments(int argc, const char* const* argv);

// Turns a loaded picture into the Indexed8 picture the window shows, whose
// pixels use only entries 10-245 (the rest of the window's palette are the
// display's static colours). An 8-bit picture using at most 236 indices has
// them moved there, every pixel keeping its colour; any other picture is
// reduced to 236 colours with dithering (exact when it has no more distinct
// colours than that). An 8-bit picture without a colour table gets a grey
// ramp first. Replaced pixels and palettes are freed; on failure the picture
// keeps its own pixels and palette.
graphics::ErrorCode makeShowable(graphics::RasterInfo& picture);

}  // namespace lumora
