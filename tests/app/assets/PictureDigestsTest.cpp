// The committed pictures are what tools/assetgen wrote: each file matches its digest in
// tools/assetgen/digests.txt, and no picture under the generated folders is missing from the list.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/Files.h"

namespace fs = std::filesystem;

namespace {
// Checks the source tree's pictures against a recorded list of SHA-256 digests, in both
// directions. One test goes from the list to the files and finds changed or absent ones; another
// goes from the files to the list and finds unlisted ones. Both look up paths relative to this
// folder.
const fs::path kSource = BRACKMOOR_SOURCE_DIR;

std::string Sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    static const char* kHex = "0123456789abcdef";
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first, so byte 10 becomes "0a"; the result is compared as text, so the
        // list must use lower case too.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::map<std::string, std::string> RecordedDigests() {
    std::map<std::string, std::string> digests;
    std::ifstream in(kSource / "tools/assetgen/digests.txt");
    // A line is 64 hex digits, two separating characters, then the path from offset 66; a line
    // with no path is skipped.
    for (std::string line; std::getline(in, line);)
        if (line.size() > 66) digests[line.substr(66)] = line.substr(0, 64);
    return digests;
}
}  // namespace

TEST(PictureDigests, EveryCommittedPictureIsTheGeneratorsByteForByte) {
    const auto digests = RecordedDigests();
    // A list that cannot be opened yields an empty map, which the loop below would pass.
    ASSERT_GT(digests.size(), 300u) << "tools/assetgen/digests.txt lists the generated pictures";
    for (const auto& [file, digest] : digests) {
        auto bytes = engine::ReadFile(kSource / file);
        ASSERT_TRUE(bytes.has_value()) << file << " is missing";
        EXPECT_EQ(Sha256(*bytes), digest) << file << " differs from what the generator wrote";
    }
}

TEST(PictureDigests, NoPictureUnderTheAssetsIsLeftOutOfTheList) {
    const auto digests = RecordedDigests();
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "assets")) {
        if (entry.path().extension() != ".png") continue;
        // Forward slashes and a path starting at "assets/" give the form of the list's keys.
        std::string relative = fs::relative(entry.path(), kSource).generic_string();
        EXPECT_TRUE(digests.count(relative)) << relative << " is not one the generator writes";
    }
}

TEST(PictureDigests, TheGeneratorRecordsTheToolsItUsed) {
    auto versions = engine::ReadFile(kSource / "tools/assetgen/versions.json");
    ASSERT_TRUE(versions.has_value());
    for (const char* tool : {"@iconify-json/game-icons", "rsvg-convert"})
        EXPECT_NE(versions->find(tool), std::string::npos) << tool;
}
