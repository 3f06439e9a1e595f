#pragma once

#include "core/image/DiscImage.h"
#include "tests/support/Xorriso.h"

#include <cstdint>
#include <string>

namespace brimline::testkit {

// A writer as the tests run it, to check the estimate of its image against: what it is called,
// the size it tells for a disc of those folders (throwing std::runtime_error where it tells none),
// and, where its rows check that too, whether it writes a sound image of them to a file.
struct WriterOracle {
    image::Writer writer;
    const char* name;
    std::uint64_t (*sectors)(const TopFolders& topFolders);
    bool (*writes)(const TopFolders& topFolders, const std::string& imageFile);
};

// The oracle of each writer of image::writers; a new writer's rows need one entry here.
[[nodiscard]] const WriterOracle& oracleOf(image::Writer writer);

[[nodiscard]] inline const char* writerName(image::Writer writer) {
    return oracleOf(writer).name;
}

} // namespace brimline::testkit
