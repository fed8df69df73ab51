// Temporary files beside their targets, flushed to the disk and renamed into
// place through the operating system's file services.
#include "graphics/imagefiles/replacing_file.h"

#include <cstring>
#include <ctime>
#include <new>

#include "platform/files.h"

namespace graphics {
namespace {

// "folder/.leaf.XXXXXX", the leaf cut short enough that the name stays legal.
char* temporaryName(const char* target, unsigned serial) {
    const char* slash = std::strrchr(target, '/');
    // Windows names also part folders with a backslash.
    if (const char* backslash = std::strrchr(target, '\\'); backslash != nullptr && backslash > slash) {
        slash = backslash;
    }
    const size_t folderLength = slash == nullptr ? 0 : static_cast<size_t>(slash - target + 1);
    const char* leaf = target + folderLength;
    size_t leafLength = std::strlen(leaf);
    if (leafLength > 200) leafLength = 200;
    char* name = new (std::nothrow) char[folderLength + leafLength + 10];
    if (name == nullptr) return nullptr;
    std::memcpy(name, target, folderLength);
    char* at = name + folderLength;
    *at++ = '.';
    std::memcpy(at, leaf, leafLength);
    at += leafLength;
    *at++ = '.';
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int i = 0; i < 6; ++i) {
        *at++ = digits[serial % 36];
        serial /= 36;
    }
    *at = 0;
    return name;
}

unsigned nextSerial() {
    static unsigned counter = 0;
    // Different processes saving into one folder start from different places.
    static const unsigned start =
        static_cast<unsigned>(platform::processNumber()) * 2654435761u ^ static_cast<unsigned>(std::time(nullptr));
    return start + 7919u * ++counter;
}

}  // namespace

ReplacingFile::ReplacingFile(const char* target) {
    if (target == nullptr || *target == 0) return;
    platform::PathKind kind = platform::PathKind::Missing;
    platform::FileFacts existing;
    bool writable = false;
    target_ = platform::resolvePath(target, kind, existing, writable);
    if (target_ == nullptr) return;
    switch (kind) {
        case platform::PathKind::BrokenLink:
        case platform::PathKind::LinkLoop:
            // Writing would replace the link itself with a plain file.
            return;
        case platform::PathKind::Other:
            direct_ = true;
            written_ = target_;
            stream_ = platform::openFile(target_, "wb");
            return;
        case platform::PathKind::RegularFile:
            // A file its owner made read-only is not saved over, as writing it
            // in place would not be allowed either.
            if (!writable) return;
            break;
        case platform::PathKind::Missing: break;
    }
    const bool exists = kind == platform::PathKind::RegularFile;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char* name = temporaryName(target_, nextSerial());
        if (name == nullptr) return;
        bool taken = false;
        stream_ = platform::createExclusive(name, exists ? &existing : nullptr, taken);
        if (stream_ == nullptr) {
            delete[] name;
            if (taken) continue;
            return;
        }
        written_ = name;
        return;
    }
}

ReplacingFile::~ReplacingFile() {
    if (!settled_) discard();
    if (written_ != target_) delete[] written_;
    delete[] target_;
}

std::FILE* ReplacingFile::release() {
    std::FILE* stream = stream_;
    stream_ = nullptr;
    return stream;
}

void ReplacingFile::discard() {
    settled_ = true;
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    if (!direct_ && written_ != nullptr) platform::removeFile(written_);
}

bool ReplacingFile::commit() {
    if (settled_ || written_ == nullptr) return false;
    if (stream_ != nullptr) {
        const bool closed = std::fclose(stream_) == 0;
        stream_ = nullptr;
        if (!closed) {
            discard();
            return false;
        }
    }
    settled_ = true;
    if (direct_) return true;
    // The data must be on the disk before the name points at it, or a crash
    // right after the rename could leave an empty file where the old one was.
    if (!platform::syncFile(written_) || !platform::replaceFile(written_, target_)) {
        platform::removeFile(written_);
        return false;
    }
    // The rename itself reaches the disk with the folder; failing that, the
    // file is still complete under one of its two names.
    platform::syncFolderOf(target_);
    return true;
}

}  // namespace graphics
