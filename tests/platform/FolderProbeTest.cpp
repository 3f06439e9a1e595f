/*
 * Checks canListFolder on a fresh temporary folder, on a path under it that does not exist and on
 * a regular file written into it.
 */
#include "platform/FolderProbe.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace brimline {
namespace {

class FolderProbeTest : public ::testing::Test {
protected:
    FolderProbeTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "probe-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of pattern's buffer in place; when it fails m_root stays
        // empty and each test stops at its assertion.
        m_root = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~FolderProbeTest() override { std::filesystem::remove_all(m_root); }

    std::string m_root;
};

TEST_F(FolderProbeTest, AReadableFolderCanBeListed) {
    ASSERT_FALSE(m_root.empty());
    EXPECT_TRUE(canListFolder(m_root));
}

TEST_F(FolderProbeTest, AMissingPathOrAFileCannot) {
    ASSERT_FALSE(m_root.empty());
    std::ofstream(m_root + "/file") << "x";
    EXPECT_FALSE(canListFolder(m_root + "/missing"));
    EXPECT_FALSE(canListFolder(m_root + "/file"));
}

} // namespace
} // namespace brimline
