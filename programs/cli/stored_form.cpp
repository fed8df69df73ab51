// The stored bits per pixel and compression of a picture, as its codec's own
// header reading finds them.
#include "programs/cli/stored_form.h"

#include "graphics/imagefiles/picture_stored_form.h"
#include "platform/platform.h"

namespace palette8_cli {

StoredForm readStoredForm(const std::string& name, const std::string&) {
    graphics::StoredForm form;
    if (graphics::describeImageFile(name.c_str(), form) != graphics::ErrorCode::Ok) return {};
    return StoredForm{form.bitsPerPixel, form.compression, form.interlaced};
}

}  // namespace palette8_cli
