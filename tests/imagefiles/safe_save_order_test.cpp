// A safe save brings the new file to the disk before its name replaces the old
// one, and the folder after: the order of the system calls, seen through
// fsync and rename as this test program defines them (each records the call
// and hands it on to the C library's own).
#include <gtest/gtest.h>

#if defined(__linux__)

#include <cstdio>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/temp_dir.h"

namespace {

bool recording = false;
std::vector<std::string> calls;

std::string nameOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : "?";
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (recording) calls.push_back("fsync " + nameOf(fd));
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto next = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    if (recording) calls.push_back(std::string("rename ") + from + " " + to);
    return next(from, to);
}

namespace graphics {
namespace {

TEST(SafeSaveOrder, TheFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
    testing_support::TempDir dir;
    uint8_t pixels[4 * 2] = {1, 2, 3, 4, 5, 6, 7, 8};
    Palette colours;
    RasterInfo picture(pixels, PixelFormat::Indexed8, 0, 4, 2);
    picture.palette = &colours;
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    const std::string name = folder + "/picture.pcx";
    for (int save = 0; save < 2; ++save) {  // a new file, then one replacing it
        calls.clear();
        recording = true;
        const ErrorCode result = saveImageFile(name.c_str(), picture);
        recording = false;
        ASSERT_EQ(result, ErrorCode::Ok);
        ASSERT_EQ(calls.size(), 3u) << ::testing::PrintToString(calls);
        const std::string temporary = calls[0].substr(6);
        EXPECT_EQ(calls[0].rfind("fsync " + folder + "/.picture.pcx.", 0), 0u) << calls[0];
        EXPECT_EQ(calls[1], "rename " + temporary + " " + name);
        EXPECT_EQ(calls[2], "fsync " + folder);
    }
}

}  // namespace
}  // namespace graphics

#endif
