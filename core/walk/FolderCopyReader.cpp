/*
 * Reads a folder tree depth first on the calling thread and reports it to a FolderObserver as a
 * walk does. Each folder is opened, listed once into a 64 KiB buffer through CopyListing, and then
 * closed off with finishFolder. finishFolder returns one token for each subfolder in listing
 * order, and namePath follows if the observer wants it, all before any subfolder is entered.
 * Subfolder k then recurses with tokens[k], or 0 when fewer tokens came back.
 */
#include "core/walk/FolderCopyReader.h"

#include "core/walk/FolderListing.h"
#include "core/walk/WalkCalls.h"

#include <memory>
#include <string_view>
#include <vector>

namespace brimline {

namespace {

constexpr std::size_t copyEntriesCapacity = 64 * 1024;

// Tells the observer each entry, and keeps the names of the subfolders to read next.
class CopyListing {
public:
    explicit CopyListing(FolderObserver& observer) : m_observer(observer) {}

    void folder(std::string_view name) {
        m_observer.addFolder(name);
        // Copied into strings, since the listed names live in a buffer that later runs reuse.
        m_folders.emplace_back(name);
    }
    void file(std::string_view name, const walk::FileStatus& status) {
        m_observer.addFile(name, status);
    }
    void link(walk::FolderHandle folder, std::string_view name) {
        m_observer.addLink(folder, name);
    }
    void other(std::string_view name, bool device) { m_observer.addOther(name, device); }
    void namesMove() { m_observer.namesMove(); }
    static bool endOfRun(std::size_t /*entries*/) { return true; }

    [[nodiscard]] const std::vector<std::string>& folders() const { return m_folders; }

private:
    FolderObserver& m_observer;
    std::vector<std::string> m_folders;
};

} // namespace

void copyFolder(const std::string& path, FolderToken token, FolderObserver& observer,
                const std::string& pathBelow) {
    const WalkDescriptor folder = walk::openRootFolder(path);
    const std::unique_ptr<char[]> entries =
        std::make_unique_for_overwrite<char[]>(copyEntriesCapacity);
    CopyListing listing(observer);
    observer.beginFolder();
    walk::listFolder(folder.get(), entries.get(), copyEntriesCapacity, listing);
    const std::span<const FolderToken> given = observer.finishFolder(token);
    // Copied because the span may view the observer's storage, which nested finishFolder calls
    // replace.
    const std::vector<FolderToken> tokens(given.begin(), given.end());
    if (observer.wantsPath()) {
        observer.namePath(pathBelow);
    }
    const std::vector<std::string>& folders = listing.folders();
    for (std::size_t k = 0; k < folders.size(); ++k) {
        copyFolder(path + '/' + folders[k], k < tokens.size() ? tokens[k] : 0, observer,
                   pathBelow + '/' + folders[k]);
    }
}

} // namespace brimline
