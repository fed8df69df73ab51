// The backend operations whose failure the headless backend can simulate.
#pragma once

namespace platform {

enum class Operation {
    CreateWindow,
    CreateOffscreenContext,
    RecommendDibFormat,
    CreateDibBitmap,
    CreatePalette,
    OpenAudio
};

}  // namespace platform
