// The file services on POSIX systems (Linux, and WebAssembly's virtual file
// system): open, fsync, rename and the checks of what a name leads to.
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

char* copyOf(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

std::FILE* openFile(const char* name, const char* mode) { return std::fopen(name, mode); }

bool isFolder(const char* name) {
    struct stat facts;
    return name != nullptr && stat(name, &facts) == 0 && S_ISDIR(facts.st_mode);
}

bool isTerminal(std::FILE* stream) { return stream != nullptr && isatty(fileno(stream)) == 1; }

char* resolvePath(const char* name, PathKind& kind, FileFacts& facts, bool& writable) {
    kind = PathKind::Missing;
    facts = FileFacts{};
    writable = false;
    struct stat link;
    if (lstat(name, &link) != 0) return copyOf(name);
    char* reached = nullptr;
    if (S_ISLNK(link.st_mode)) {
        char* real = realpath(name, nullptr);
        if (real == nullptr) {
            // Saving through such a link would put a plain file where the link
            // was; the caller refuses instead.
            kind = errno == ELOOP ? PathKind::LinkLoop : PathKind::BrokenLink;
            return copyOf(name);
        }
        reached = copyOf(real);
        std::free(real);
    } else {
        reached = copyOf(name);
    }
    if (reached == nullptr) return nullptr;
    struct stat existing;
    if (stat(reached, &existing) != 0) return reached;
    kind = S_ISREG(existing.st_mode) ? PathKind::RegularFile : PathKind::Other;
    facts.mode = static_cast<uint32_t>(existing.st_mode & 07777);
    facts.owner = static_cast<uint32_t>(existing.st_uid);
    facts.group = static_cast<uint32_t>(existing.st_gid);
    writable = access(reached, W_OK) == 0;
    return reached;
}

std::FILE* createExclusive(const char* name, const FileFacts* replacing, bool& taken) {
    taken = false;
    // O_EXCL never follows a link another process planted under the name.
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        taken = errno == EEXIST;
        return nullptr;
    }
    if (replacing != nullptr) {
        // The new file takes the old one's place, so it takes its mode too.
        if (fchown(fd, static_cast<uid_t>(replacing->owner), static_cast<gid_t>(replacing->group)) != 0) {
            // Only the owner's groups or root may give a file away; keep ours.
        }
        fchmod(fd, static_cast<mode_t>(replacing->mode));
    }
    std::FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        close(fd);
        unlink(name);
    }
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
    char* folder = copyOf(name);
    if (folder == nullptr) return;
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

bool removeFile(const char* name) { return unlink(name) == 0; }

uint32_t processNumber() { return static_cast<uint32_t>(getpid()); }

}  // namespace platform
