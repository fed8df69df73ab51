// Reads the corpus manifest: tab-separated, one header line.
#include "support/corpus_manifest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#ifndef PALETTE8_CORPUS_DIR
#error "PALETTE8_CORPUS_DIR must name the corpus folder"
#endif

namespace testing_support {
namespace {

// A line with n tabs gives n + 1 fields, and empty ones are kept so that later columns stay in
// place: "a\t\tb" becomes "a", "", "b".
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

std::string corpusDir() {
    // Read when the tests run, so that one build can be checked with and without it.
    const char* fromEnvironment = std::getenv("PALETTE8_CORPUS_DIR");
    // A variable set to the empty string counts as not set and falls back to the configured
    // folder. The loop that follows stops at one character, so the root folder "/" survives.
    std::string dir = fromEnvironment != nullptr && *fromEnvironment != 0 ? fromEnvironment : PALETTE8_CORPUS_DIR;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool corpusPresent() {
    // With an error code to fill, a folder that is missing or cannot be reached gives false
    // instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(corpusDir() + "/MANIFEST.tsv", error);
}

std::vector<ManifestRow> readManifest() {
    std::ifstream in(corpusDir() + "/MANIFEST.tsv");
    std::vector<ManifestRow> rows;
    std::string line;
    if (!std::getline(in, line)) return rows;
    while (std::getline(in, line)) {
        // getline removes just the '\n'; in a file with CRLF line ends the '\r' would otherwise
        // stay on the last column.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> f = splitTabs(line);
        // Short rows are padded with empty strings and extra columns dropped, so that f[0] to
        // f[17] below are valid indices.
        f.resize(18);
        rows.push_back(ManifestRow{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12],
                                   f[13], f[14], f[15], f[16], f[17]});
    }
    return rows;
}

}  // namespace testing_support
