// The external reference corpus: where it lives and its MANIFEST.tsv rows.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The corpus folder, without a trailing slash: the PALETTE8_CORPUS_DIR
// environment variable when it is set, else the folder the build was
// configured with (by default ../shared/corpus beside the repository).
std::string corpusDir();

// True when the corpus folder holds its MANIFEST.tsv.
bool corpusPresent();

// One line of MANIFEST.tsv, columns in file order; empty columns are empty strings.
struct ManifestRow {
    std::string path, family, width, height, layout, compression, orientation, expect, pillow, pillowMode, magick,
        rgbSha256, indexSha256, rgb555Sha256, flicFrames, flicSpeed, ffmpeg, notes;
};

// Every row after the header; empty when the manifest cannot be read.
std::vector<ManifestRow> readManifest();

}  // namespace testing_support

// A clone of the repository on its own has no corpus: tests that need it skip,
// naming the folder they looked in.
#define SKIP_WITHOUT_CORPUS()                                                 \
    if (!testing_support::corpusPresent())                                    \
    GTEST_SKIP() << "no reference corpus at " << testing_support::corpusDir() \
                 << " (PALETTE8_CORPUS_DIR names its folder)"
