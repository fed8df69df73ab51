// Saving that loses nothing: a file is written under a temporary name in its
// target's folder and takes the target's place only once it is complete and on
// the disk, so a failed save leaves an existing file exactly as it was.
#pragma once

#include <cstdio>

namespace graphics {

class ReplacingFile {
public:
    // Opens a new temporary file beside target for writing, with the mode (and,
    // where allowed, the owner) of an existing target. A symbolic link to a
    // regular file is kept: the file it names is replaced; a link that leads
    // nowhere, or round in a loop, is refused. A target that exists
    // but is no regular file (a device, a pipe) has nothing to lose and is
    // written directly. stream() is null when nothing could be opened, also
    // when the target is a file this process may not write.
    explicit ReplacingFile(const char* target);
    // Removes the temporary file unless it was put in place.
    ~ReplacingFile();

    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::FILE* stream() const { return stream_; }
    // Hands the stream over to a writer that closes it; stream() is then null.
    std::FILE* release();
    // The name of the file being written: the temporary file, or the target
    // when it is written directly.
    const char* writtenName() const { return written_; }

    // Closes the stream if it is still held, brings the written file to the
    // disk and renames it over the target. False when any step fails; the
    // temporary file is then removed and the target left as it was.
    bool commit();

private:
    void discard();

    std::FILE* stream_ = nullptr;
    char* target_ = nullptr;   // the name to replace, links followed
    char* written_ = nullptr;  // the temporary name, or target_
    bool direct_ = false;      // written straight into a target that is no regular file
    bool settled_ = false;     // committed or discarded
};

}  // namespace graphics
