#include "tests/soak/TreeChanger.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace brimline::soak {

namespace {

constexpr std::uint64_t largestFile = 64 * 1024;
constexpr std::uintmax_t mostEntries = 3000;
constexpr int deepest = 6;

std::uintmax_t entryCount(const std::string& root) {
    std::error_code error;
    std::uintmax_t count = 0;
    for (auto entry = fs::recursive_directory_iterator(root, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        ++count;
    }
    return count;
}

} // namespace

TreeChanger::TreeChanger(std::vector<std::string> roots, std::uint64_t seed)
    : m_roots(std::move(roots)), m_state(seed | 1) {}

// xorshift64*: a fixed seed replays the same run of changes.
std::uint64_t TreeChanger::next() {
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 2685821657736338717ULL;
}

void TreeChanger::seedTrees() {
    for (const std::string& root : m_roots) {
        for (int folder = 0; folder < 60; ++folder) {
            makeFolder(newName(root, 'd'), static_cast<int>(below(40)));
        }
    }
}

void TreeChanger::changeOnce() {
    if (++m_changes % 256 == 0) {
        balance();
    }
    const std::string folder = pickFolder();
    const std::uint64_t roll = below(100);
    // While shrinking, the changes that add entries are left out.
    if (roll < (m_shrinking ? 0 : 25)) {
        makeFile(newName(folder, 'f'));
    } else if (roll < 40) {
        resizeFile(pickEntry(folder, false), below(2) == 0);
    } else if (roll < 55) {
        std::error_code error;
        fs::remove(pickEntry(folder, false), error);
    } else if (roll < (m_shrinking ? 55 : 70)) {
        makeFolder(newName(folder, 'd'), static_cast<int>(below(12)));
    } else if (roll < 82) {
        renameFolder(folder);
    } else if (roll < 90) {
        std::error_code error;
        fs::remove_all(pickEntry(folder, true), error);
    } else {
        replaceFolder(folder);
    }
}

// A folder anywhere in the trees, the shallower ones more often.
std::string TreeChanger::pickFolder() {
    std::string folder = m_roots[below(m_roots.size())];
    for (int depth = 0; depth < deepest && below(3) != 0; ++depth) {
        const std::string below = pickEntry(folder, true);
        if (below.empty()) {
            break;
        }
        folder = below;
    }
    return folder;
}

// A random entry of the folder that is (or is not) a real folder; empty when it has none.
std::string TreeChanger::pickEntry(const std::string& folder, bool wantFolder) {
    std::vector<std::string> found;
    std::error_code error;
    for (auto entry = fs::directory_iterator(folder, error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code typeError;
        const bool isFolder = entry->is_directory(typeError) && !entry->is_symlink(typeError);
        if (isFolder == wantFolder) {
            found.push_back(entry->path().string());
        }
    }
    return found.empty() ? std::string() : found[below(found.size())];
}

std::string TreeChanger::newName(const std::string& folder, char kind) {
    return folder + "/" + kind + std::to_string(below(1'000'000'000));
}

void TreeChanger::makeFile(const std::string& path) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) {
        return;
    }
    const char bytes[64] = {};
    const auto written = static_cast<std::size_t>(below(sizeof bytes));
    // Some files hold written bytes, the others are sparse.
    if (::write(file, bytes, written) < 0 ||
        ::ftruncate(file, static_cast<off_t>(below(largestFile))) != 0) {
        ::unlink(path.c_str());
    }
    ::close(file);
}

void TreeChanger::resizeFile(const std::string& path, bool grow) {
    if (path.empty()) {
        return;
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        return;
    }
    const std::uintmax_t newSize =
        grow ? size + below(largestFile - std::min(size, largestFile) + 1) : below(size + 1);
    fs::resize_file(path, newSize, error);
}

void TreeChanger::makeFolder(const std::string& path, int files) {
    std::error_code error;
    if (!fs::create_directory(path, error)) {
        return;
    }
    for (int file = 0; file < files; ++file) {
        makeFile(newName(path, 'f'));
    }
}

// A folder goes, and a file or a symbolic link takes its name.
void TreeChanger::replaceFolder(const std::string& folder) {
    const std::string old = pickEntry(folder, true);
    if (old.empty()) {
        return;
    }
    std::error_code error;
    fs::remove_all(old, error);
    if (below(2) == 0) {
        makeFile(old);
    } else {
        fs::create_directory_symlink(below(2) == 0 ? folder : m_roots[below(m_roots.size())], old,
                                     error);
    }
}

// Into another folder of any tree, under a new name; into its own subtree fails and is dropped.
void TreeChanger::renameFolder(const std::string& folder) {
    const std::string old = pickEntry(folder, true);
    if (old.empty()) {
        return;
    }
    std::error_code error;
    fs::rename(old, newName(pickFolder(), 'd'), error);
}

// Shrinks the trees from the time one holds too many entries until the largest holds half.
void TreeChanger::balance() {
    std::uintmax_t largest = 0;
    for (const std::string& root : m_roots) {
        largest = std::max(largest, entryCount(root));
    }
    if (largest > mostEntries) {
        m_shrinking = true;
    } else if (largest < mostEntries / 2) {
        m_shrinking = false;
    }
}

} // namespace brimline::soak
