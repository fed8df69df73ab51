// The file services on Windows: UTF-8 names become UTF-16 for the wide calls,
// and a replacement reaches the disk before it takes the old file's name.
#include <windows.h>

#include <cstring>
#include <new>

#include <fcntl.h>
#include <io.h>

#include "platform/platform.h"

namespace platform {
namespace {

// A UTF-16 copy of a UTF-8 string, freed with delete[]; null for a name that
// is not UTF-8 or when out of memory.
wchar_t* widened(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length <= 0) return nullptr;
    wchar_t* wide = new (std::nothrow) wchar_t[static_cast<size_t>(length)];
    if (wide == nullptr) return nullptr;
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide, length) != length) {
        delete[] wide;
        return nullptr;
    }
    return wide;
}

// Holds the UTF-16 form of one name for the length of a call.
class WideName {
public:
    explicit WideName(const char* name) : wide_(name != nullptr ? widened(name) : nullptr) {}
    ~WideName() { delete[] wide_; }
    WideName(const WideName&) = delete;
    WideName& operator=(const WideName&) = delete;
    const wchar_t* get() const { return wide_; }
    explicit operator bool() const { return wide_ != nullptr; }

private:
    wchar_t* wide_;
};

char* copyOf(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

std::FILE* openFile(const char* name, const char* mode) {
    const WideName wideName(name);
    const WideName wideMode(mode);
    if (!wideName || !wideMode) return nullptr;
    return _wfopen(wideName.get(), wideMode.get());
}

bool isFolder(const char* name) {
    const WideName wide(name);
    if (!wide) return false;
    const DWORD attributes = GetFileAttributesW(wide.get());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isTerminal(std::FILE* stream) {
    if (stream == nullptr) return false;
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    if (handle == -1) return false;
    DWORD mode = 0;
    return GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_CHAR &&
           GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}

// Links are rare on Windows and need privileges to make; the name is kept as
// given and what stands there is read through it.
char* resolvePath(const char* name, PathKind& kind, FileFacts& facts, bool& writable) {
    kind = PathKind::Missing;
    facts = FileFacts{};
    writable = false;
    char* copy = copyOf(name);
    if (copy == nullptr) return nullptr;
    const WideName wide(name);
    if (!wide) return copy;
    const DWORD attributes = GetFileAttributesW(wide.get());
    if (attributes == INVALID_FILE_ATTRIBUTES) return copy;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        kind = PathKind::Other;
        return copy;
    }
    kind = PathKind::RegularFile;
    facts.mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    return copy;
}

std::FILE* createExclusive(const char* name, const FileFacts*, bool& taken) {
    taken = false;
    const WideName wide(name);
    if (!wide) return nullptr;
    // CREATE_NEW fails on any existing name, a link included. Others may read
    // and rename the file while it is written, as on POSIX systems.
    const HANDLE file = CreateFileW(wide.get(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        DeleteFileW(wide.get());
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "wb");
    if (stream == nullptr) {
        _close(fd);
        DeleteFileW(wide.get());
    }
    return stream;
}

bool syncFile(const char* name) {
    const WideName wide(name);
    if (!wide) return false;
    const HANDLE file = CreateFileW(wide.get(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
}

bool replaceFile(const char* from, const char* to) {
    const WideName wideFrom(from);
    const WideName wideTo(to);
    if (!wideFrom || !wideTo) return false;
    // One step that replaces the name or fails leaving both files as they
    // were. (ReplaceFileW would keep the old file's security too, but when it
    // fails it may leave a backup file of its own beside the target.)
    return MoveFileExW(wideFrom.get(), wideTo.get(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The move was made with write-through, which brings the folder's entry to
// the disk with it.
void syncFolderOf(const char*) {}

bool removeFile(const char* name) {
    const WideName wide(name);
    return wide && DeleteFileW(wide.get()) != 0;
}

uint32_t processNumber() { return static_cast<uint32_t>(GetCurrentProcessId()); }

}  // namespace platform
