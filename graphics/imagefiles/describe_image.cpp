// describeImageFile: the codec table's row for the extension reads the header.
#include <cstdio>

#include "graphics/core/failure_reason.h"
#include "graphics/imagefiles/codec_reason.h"
#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/picture_stored_form.h"
#include "platform/files.h"

namespace graphics {

// Opens the file, picks a codec by the name's extension and lets it fill the form from the header.
// Opening comes before the lookup, so a missing file gives CannotOpenFile even when its extension
// is unknown. On failure the form goes back to its defaults, so no half-filled description gets
// out.
ErrorCode describeImageFile(const char* name, StoredForm& form) {
    clearFailureReason();
    form = StoredForm{};
    std::FILE* file = platform::openFile(name, pictureReadMode);
    if (file == nullptr) return failWith(ErrorCode::CannotOpenFile, "no such file, or it cannot be read");
    const PictureCodec* codec = findPictureReader(fileExtensionCode(name));
    ErrorCode result = ErrorCode::BadFileName;
    if (codec == nullptr || codec->describe == nullptr) {
        failWith(result, "no picture format reads this extension");
    } else {
        result = codec->describe(file, form);
        if (result != ErrorCode::Ok) {
            form = StoredForm{};
            explainFailure(result, codec->name, "reading");
        }
    }
    // describe leaves the stream open, so it is closed here for both outcomes.
    std::fclose(file);
    if (result == ErrorCode::Ok) clearFailureReason();
    return result;
}

}  // namespace graphics
