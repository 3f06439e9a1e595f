#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimline::soak {

// Keeps changing folder trees the way a user collecting files does, only much faster: files
// created, grown, truncated and deleted; folders created, renamed (also into another tree),
// deleted, and replaced by files or by symbolic links. The roots themselves stay. No tree
// keeps growing beyond a few thousand entries, and no file beyond 64 KiB,
// so that three trees together stay far inside what a byte-mode total can show.
class TreeChanger {
public:
    TreeChanger(std::vector<std::string> roots, std::uint64_t seed);

    // Fills each tree with over a thousand entries, so that the walker's helper threads take
    // part from the first cycle on.
    void seedTrees();
    // One change somewhere in the trees. A change that races with nothing can still fail (a
    // folder renamed into itself); such a change is simply dropped.
    void changeOnce();

private:
    [[nodiscard]] std::uint64_t next();
    [[nodiscard]] std::uint64_t below(std::uint64_t bound) { return next() % bound; }
    [[nodiscard]] std::string pickFolder();
    [[nodiscard]] std::string pickEntry(const std::string& folder, bool wantFolder);
    [[nodiscard]] std::string newName(const std::string& folder, char kind);
    void makeFile(const std::string& path);
    void resizeFile(const std::string& path, bool grow);
    void makeFolder(const std::string& path, int files);
    void replaceFolder(const std::string& folder);
    void renameFolder(const std::string& folder);
    void balance();

    std::vector<std::string> m_roots;
    std::uint64_t m_state;
    std::uint64_t m_changes = 0;
    bool m_shrinking = false;
};

} // namespace brimline::soak
