// Scratch folders for tests.
#include "support/temp_dir.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/platform.h"

namespace testing_support {

// The process number keeps test programs running side by side apart, the counter the folders
// within one: the second folder of process 1234 ends in "1234-1".
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("palette8-test-" + std::to_string(platform::processNumber()) + "-" + std::to_string(counter++));
    // Process numbers are reused, so a run that was killed may have left a folder of this name
    // with old files in it.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // Taking the error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const { return (path_ / name).string(); }

std::string TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string full = file(name);
    std::ofstream out(full, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened ends here too, since its stream stays in the failed state.
    if (!out) throw std::runtime_error("cannot write " + full);
    return full;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy every byte, white space included. A file that cannot be opened
    // gives an empty vector, just like an empty file.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
