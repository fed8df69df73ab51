// Temporary files beside their targets, flushed to the disk and renamed into
// place (POSIX open, fsync and rename).
#include "graphics/imagefiles/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace graphics {
namespace {

char* copyOf(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}

// The target with symbolic links followed when they lead to a file; else the
// name as given (a new file, or a link that leads nowhere yet).
char* resolvedTarget(const char* target) {
    struct stat link;
    if (lstat(target, &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = realpath(target, nullptr)) {
            char* copy = copyOf(real);
            std::free(real);
            return copy;
        }
    }
    return copyOf(target);
}

// "folder/.leaf.XXXXXX", the leaf cut short enough that the name stays legal.
char* temporaryName(const char* target, unsigned serial) {
    const char* slash = std::strrchr(target, '/');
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
    static const unsigned start = static_cast<unsigned>(getpid()) * 2654435761u ^ static_cast<unsigned>(std::time(nullptr));
    return start + 7919u * ++counter;
}

}  // namespace

ReplacingFile::ReplacingFile(const char* target) {
    if (target == nullptr || *target == 0) return;
    target_ = resolvedTarget(target);
    if (target_ == nullptr) return;
    struct stat existing;
    const bool exists = stat(target_, &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        direct_ = true;
        written_ = target_;
        stream_ = std::fopen(target_, "wb");
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        char* name = temporaryName(target_, nextSerial());
        if (name == nullptr) return;
        // Exclusive creation never follows a link another process planted.
        const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            delete[] name;
            if (errno == EEXIST) continue;
            return;
        }
        written_ = name;
        if (exists) {
            // The new file takes the old one's place, so it takes its mode too.
            if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
                // Only the owner's groups or root may give a file away; keep ours.
            }
            fchmod(fd, existing.st_mode & 07777);
        }
        stream_ = fdopen(fd, "wb");
        if (stream_ == nullptr) close(fd);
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
    if (!direct_ && written_ != nullptr) unlink(written_);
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
    const int fd = open(written_, O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!synced || std::rename(written_, target_) != 0) {
        unlink(written_);
        return false;
    }
    // The rename itself reaches the disk with the folder; failing that, the
    // file is still complete under one of its two names.
    char* folder = copyOf(target_);
    if (folder != nullptr) {
        char* slash = std::strrchr(folder, '/');
        const char* path = ".";
        if (slash == folder) {
            path = "/";
        } else if (slash != nullptr) {
            *slash = 0;
            path = folder;
        }
        const int dir = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
        delete[] folder;
    }
    return true;
}

}  // namespace graphics
