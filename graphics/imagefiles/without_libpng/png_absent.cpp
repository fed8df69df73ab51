// The PNG row of a build that has no libpng for its target (WebAssembly): the
// extension is known, so a PNG is told apart from a misnamed file, but it
// neither loads nor saves.
#include "graphics/core/failure_reason.h"
#include "graphics/imagefiles/png_codec.h"

namespace graphics {
namespace {

ErrorCode absent() { return failWith(ErrorCode::BadFormat, "PNG files are not supported in this build (no libpng)"); }

}  // namespace

ErrorCode PngCodec::read(RasterInfo&) { return absent(); }

ErrorCode PngCodec::write(const RasterInfo&) { return absent(); }

ErrorCode describePng(const ByteSource&, StoredForm& form) {
    form = StoredForm{};
    return absent();
}

}  // namespace graphics
