// The codec base closes its stream.
#include "graphics/imagefiles/image_codec.h"

namespace graphics {

ImageCodec::~ImageCodec() {
    if (file != nullptr) {
        std::fclose(file);
    }
}

}  // namespace graphics
