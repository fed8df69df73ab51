// The external reference corpus: where it lives and its MANIFEST.tsv rows.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The corpus folder (PALETTE8_CORPUS_DIR), without a trailing slash.
std::string corpusDir();

// One line of MANIFEST.tsv, columns in file order; empty columns are empty strings.
struct ManifestRow {
    std::string path, family, width, height, layout, compression, orientation, expect, pillow,
        pillowMode, magick, rgbSha256, indexSha256, rgb555Sha256, flicFrames, flicSpeed, ffmpeg, notes;
};

// Every row after the header; empty when the manifest cannot be read.
std::vector<ManifestRow> readManifest();

}  // namespace testing_support
