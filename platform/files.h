// The operating system's file services: what the library's safe save and the
// tools need beyond the C library's streams. One implementation per system,
// carried by the graphics library itself (no window backend is needed).
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

// Files. Names are UTF-8 everywhere; a system whose own calls take another
// form of names gets them converted here.
std::FILE* openFile(const char* name, const char* mode);
bool isFolder(const char* name);
bool isTerminal(std::FILE* stream);

// What stands at a name, links followed.
enum class PathKind {
    Missing,  // nothing: a new file may be made there
    RegularFile,
    Other,       // a folder, device or pipe
    BrokenLink,  // a symbolic link to a name where nothing is
    LinkLoop,    // symbolic links that lead back to themselves (or too deep)
};
// What a new file takes over from the one it replaces.
struct FileFacts {
    uint32_t mode = 0;
    uint32_t owner = 0;
    uint32_t group = 0;
};
// The name reached by following symbolic links from name (a new string the
// caller frees with delete[]; null when out of memory), what stands there and,
// for an existing file, its facts and whether this process may write it.
char* resolvePath(const char* name, PathKind& kind, FileFacts& facts, bool& writable);
// Makes name as a new file for writing and fails if anything already has the
// name (a planted link is never followed). With replacing, the file takes
// that mode and, where allowed, owner; without, a new file's usual mode.
// taken says the failure was an existing name (try another).
std::FILE* createExclusive(const char* name, const FileFacts* replacing, bool& taken);
// Brings a closed file's data to the disk.
bool syncFile(const char* name);
// Puts from in to's place in one step, replacing what to named.
bool replaceFile(const char* from, const char* to);
// Brings the folder holding name (its entries: a rename) to the disk; best effort.
void syncFolderOf(const char* name);
bool removeFile(const char* name);
// Differs between processes running at once.
uint32_t processNumber();

}  // namespace platform
