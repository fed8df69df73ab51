// The file services on POSIX systems: names are passed through as they are.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace platform {
namespace {

char* copyOf(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}

// The folder part of name ("." when it has none) in a new string.
char* folderOf(const char* name) {
    char* folder = copyOf(name);
    if (folder == nullptr) return nullptr;
    char* slash = std::strrchr(folder, '/');
    if (slash == nullptr) {
        delete[] folder;
        return copyOf(".");
    }
    if (slash == folder) ++slash;
    *slash = 0;
    return folder;
}

}  // namespace

std::FILE* openFile(const char* name, const char* mode) { return std::fopen(name, mode); }

bool isFolder(const char* name) {
    struct stat facts;
    return stat(name, &facts) == 0 && S_ISDIR(facts.st_mode);
}

bool isTerminal(std::FILE* stream) { return stream != nullptr && isatty(fileno(stream)) == 1; }

char* resolvePath(const char* name, PathKind& kind, FileFacts& facts, bool& writable) {
    kind = PathKind::Missing;
    facts = FileFacts{};
    writable = false;
    struct stat link;
    const bool isLink = lstat(name, &link) == 0 && S_ISLNK(link.st_mode);
    char* resolved = nullptr;
    if (isLink) {
        if (char* real = realpath(name, nullptr)) {
            resolved = copyOf(real);
            std::free(real);
        }
    }
    if (resolved == nullptr) resolved = copyOf(name);
    if (resolved == nullptr) return nullptr;
    struct stat existing;
    if (stat(resolved, &existing) != 0) {
        if (isLink) kind = errno == ELOOP ? PathKind::LinkLoop : PathKind::BrokenLink;
        return resolved;
    }
    if (!S_ISREG(existing.st_mode)) {
        kind = PathKind::Other;
        return resolved;
    }
    kind = PathKind::RegularFile;
    facts = FileFacts{static_cast<uint32_t>(existing.st_mode & 07777), static_cast<uint32_t>(existing.st_uid),
                      static_cast<uint32_t>(existing.st_gid)};
    writable = access(resolved, W_OK) == 0;
    return resolved;
}

std::FILE* createExclusive(const char* name, const FileFacts* replacing, bool& taken) {
    taken = false;
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        taken = errno == EEXIST;
        return nullptr;
    }
    if (replacing != nullptr) {
        if (fchown(fd, replacing->owner, replacing->group) != 0) {
            // Only the owner's groups or root may give a file away; keep ours.
        }
        fchmod(fd, replacing->mode & 07777);
    }
    std::FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) close(fd);
    return stream;
}

bool syncFile(const char* name) {
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    return synced;
}

bool replaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }

void syncFolderOf(const char* name) {
    char* folder = folderOf(name);
    if (folder == nullptr) return;
    const int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    delete[] folder;
}

bool removeFile(const char* name) { return unlink(name) == 0; }

uint32_t processNumber() { return static_cast<uint32_t>(getpid()); }

}  // namespace platform
