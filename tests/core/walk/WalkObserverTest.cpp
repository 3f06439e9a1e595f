#include "core/walk/WalkObserver.h"

#include "core/walk/WalkCalls.h"
#include "core/walk/WalkControl.h"
#include "core/walk/WalkCrew.h"
#include "tests/support/Crew.h"
#include "tests/support/TemporaryTree.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace brimline {
namespace {

constexpr FolderToken rootToken = 7;

// The token of a subfolder, made from its parent's and its name, so that a token carried to the
// wrong folder shows.
FolderToken childToken(FolderToken parent, std::string_view name) {
    return std::hash<std::string>{}(std::to_string(parent) + '/' + std::string(name));
}

FolderToken tokenOfPath(const std::string& path) {
    FolderToken token = rootToken;
    std::size_t at = 1;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        token = childToken(token, std::string_view(path).substr(at, end - at));
        at = end + 1;
    }
    return token;
}

// What every worker's observer saw: each entry with its kind, by its path below the measured
// folder, and each folder with the token it was finished with.
struct Seen {
    std::mutex mutex;
    std::multimap<std::string, char> entries;
    std::multimap<std::string, FolderToken> folders;
    int observers = 0;
    int finished = 0;
};

class RecordingFolderObserver final : public FolderObserver {
public:
    explicit RecordingFolderObserver(Seen& seen) : m_seen(seen) {}

    void beginFolder() override { m_names.clear(); }
    // The names stay where they were listed until now: copied, as an observer must.
    void namesMove() override {}
    void addFolder(std::string_view name) override { m_names.emplace_back(name, 'd'); }
    void addFile(std::string_view name, const struct stat&) override {
        m_names.emplace_back(name, 'f');
    }
    void addLink(int, std::string_view name) override { m_names.emplace_back(name, 'l'); }
    void addOther(std::string_view name, bool) override { m_names.emplace_back(name, 'o'); }
    std::span<const FolderToken> finishFolder(FolderToken token) override {
        m_token = token;
        m_tokens.clear();
        for (const auto& [name, kind] : m_names) {
            if (kind == 'd') {
                m_tokens.push_back(childToken(token, name));
            }
        }
        return m_tokens;
    }
    [[nodiscard]] bool wantsPath() const override { return true; }
    void namePath(std::string_view pathBelowRoot) override {
        const std::string path(pathBelowRoot);
        const std::lock_guard lock(m_seen.mutex);
        m_seen.folders.emplace(path, m_token);
        for (const auto& [name, kind] : m_names) {
            m_seen.entries.emplace(path + '/' + name, kind);
        }
    }
    void finish() override {
        const std::lock_guard lock(m_seen.mutex);
        ++m_seen.finished;
    }

private:
    Seen& m_seen;
    std::vector<std::pair<std::string, char>> m_names;
    std::vector<FolderToken> m_tokens;
    FolderToken m_token = 0;
};

class RecordingWalkObserver final : public WalkObserver {
public:
    explicit RecordingWalkObserver(Seen& seen) : m_seen(seen) {}

    [[nodiscard]] std::unique_ptr<FolderObserver> observeWorker() override {
        const std::lock_guard lock(m_seen.mutex);
        ++m_seen.observers;
        return std::make_unique<RecordingFolderObserver>(m_seen);
    }
    [[nodiscard]] FolderToken rootToken() const override { return brimline::rootToken; }

private:
    Seen& m_seen;
};

// Every entry below `root` by its path below it, with its kind as the observer is told it.
std::multimap<std::string, char> entriesBelow(const std::string& root) {
    std::multimap<std::string, char> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string().substr(root.size());
        const auto status = entry.symlink_status();
        const char kind = std::filesystem::is_directory(status)      ? 'd'
                          : std::filesystem::is_regular_file(status) ? 'f'
                          : std::filesystem::is_symlink(status)      ? 'l'
                                                                     : 'o';
        entries.emplace(path, kind);
    }
    return entries;
}

class WalkObserverTest : public ::testing::TestWithParam<Crew> {};

// A tree wide and deep enough that helpers take folders over from each other: every entry is
// told once, under the folder that holds it, and every folder gets the token its parent gave it,
// whichever worker walks it.
TEST_P(WalkObserverTest, TellsEveryEntryOnceAndCarriesTokensAcrossTakeovers) {
    testkit::TemporaryTree tree;
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 5; ++b) {
            const std::string folder = "a" + std::to_string(a) + "/b" + std::to_string(b);
            for (int f = 0; f < 40; ++f) {
                tree.file(folder + "/f" + std::to_string(f), 3);
            }
            tree.folder(folder + "/empty");
        }
        tree.symlink("a0", "a" + std::to_string(a) + "/link");
    }
    tree.fifo("a1/fifo");
    tree.folder("deep");
    tree.chain("deep", 60, 1, true);

    const Crew& crew = GetParam();
    Seen seen;
    RecordingWalkObserver observer(seen);
    WalkControl control(FolderWalker::noStop, observer);
    WalkProgress progress(static_cast<std::size_t>(crew.threads));
    WalkCrew(control, static_cast<std::size_t>(crew.threads), 4, progress)
        .walk(walk::openRootFolder(tree.root()), crew.helpAfterEntries);

    ASSERT_FALSE(control.failure());
    EXPECT_EQ(control.totalBytes(), tree.fileBytes());
    EXPECT_EQ(seen.entries, entriesBelow(tree.root()));
    // Every entry seen counts as progress, so that a walk that gets on is never taken as stalled.
    EXPECT_GE(progress.calls(), seen.entries.size());
    std::size_t folders = 1; // the measured folder
    for (const auto& [path, kind] : seen.entries) {
        folders += kind == 'd' ? 1 : 0;
    }
    ASSERT_EQ(seen.folders.size(), folders);
    for (const auto& [path, token] : seen.folders) {
        EXPECT_EQ(token, tokenOfPath(path)) << path;
    }
    EXPECT_EQ(seen.folders.count(""), 1U);
    EXPECT_EQ(seen.finished, seen.observers);
}

INSTANTIATE_TEST_SUITE_P(Crews, WalkObserverTest, ::testing::ValuesIn(crews),
                         [](const ::testing::TestParamInfo<Crew>& row) {
                             return std::to_string(row.param.threads) + "Threads";
                         });

} // namespace
} // namespace brimline
