#pragma once

#include "core/image/DiscImageTally.h"
#include "core/image/FolderLayout.h"
#include "core/walk/DiscImageEstimate.h"
#include "core/walk/WalkObserver.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimline {

// The walk of one measured folder, seen as a top-level folder of the disc image: it gives each
// worker an ImageGatherer, and a folder's token is its place in the Joliet tree.
class ImageWalk final : public WalkObserver {
public:
    // `rootPath` is the measured folder's path on the disc: "/name"; `realPath` its path on this
    // machine, every link on the way followed.
    ImageWalk(DiscImageEstimate& estimate, image::FolderPlace rootPlace, std::string rootPath,
              std::string realPath)
        : m_estimate(estimate), m_rootPlace(rootPlace), m_rootPath(std::move(rootPath)),
          m_realPath(std::move(realPath)) {
        m_rootPlace.patternPath = m_rootPlace.patternPath || image::failsAsPattern(m_realPath);
    }

    [[nodiscard]] std::unique_ptr<FolderObserver> observeWorker() override;
    [[nodiscard]] FolderToken rootToken() const override { return tokenOf(m_rootPlace); }

    [[nodiscard]] static FolderToken tokenOf(image::FolderPlace place);
    [[nodiscard]] static image::FolderPlace placeOf(FolderToken token);

private:
    DiscImageEstimate& m_estimate;
    image::FolderPlace m_rootPlace;
    std::string m_rootPath;
    std::string m_realPath;
};

// What one worker of a walk gathers for the disc image: the entries of the folder it lists,
// then that folder's layout, added up in its own tally. It keeps the names of one folder at a
// time, so its memory follows the widest folder, not the number of files.
//
// The names it is given are read where the walker listed them, until namesMove: a folder listed
// in one piece, as most are, is laid out without a copy of its names.
class ImageGatherer final : public FolderObserver {
public:
    // `rootPath`: the path on the disc of the folder it starts at; `realPath`: the measured
    // folder's on this machine. With `copying`, the folders copied on the way there: it gathers
    // a copy of a folder a link leads to, for the writers that make one alone.
    // With `renamed`, the copy is of a folder that a writer which renames long names copies as it
    // is beside itself, for that writer alone.
    ImageGatherer(DiscImageEstimate& estimate, std::string_view rootPath, std::string_view realPath,
                  std::optional<std::vector<std::string>> copying = {}, bool renamed = false)
        : m_estimate(estimate), m_rootPath(rootPath), m_realPath(realPath),
          m_copying(std::move(copying)), m_renamedCopy(renamed) {}

    void beginFolder() override;
    // Copies the names given since the last call into storage of its own.
    void namesMove() override;
    void addFolder(std::string_view name) override;
    // A regular file: its data counts unless another hard link to it did already.
    void addFile(std::string_view name, const walk::FileStatus& status) override;
    // A symbolic link below the open folder: its target, whether it leads anywhere and, for a long
    // target, its status.
    void addLink(walk::FolderHandle folder, std::string_view name) override;
    // Anything else the listing holds: a device, a fifo or a socket.
    void addOther(std::string_view name, bool device) override;
    // Lays out the folder listed since beginFolder; returns the place of each subfolder, in the
    // order they were added.
    std::span<const FolderToken> finishFolder(FolderToken token) override;
    // Whether a writer changes names of the folder just laid out, or stops at one: its path on
    // the disc is then needed, and made only for such a folder.
    [[nodiscard]] bool wantsPath() const override {
        return m_layout.laidOut().anyFindings() || !m_folderLinks.empty() ||
               !m_layout.laidOut().renamedCopies.empty();
    }
    void namePath(std::string_view pathBelowRoot) override;
    // Hands what this worker laid out to the estimate.
    void finish() override;

private:
    void add(std::string_view name, image::EntryKind kind, std::string_view target = {},
             bool leadsNowhere = false, const image::LinkStatus* status = nullptr);
    // A file that a writer which picks what it takes keeps unless it leaves the folder out.
    // `grafted`: a file the writer adds by a path of its own (a link it replaces by its target).
    void keepFile(std::string_view name, std::uint64_t dataBytes, std::uint64_t linkedBytes = 0,
                  bool grafted = false);
    [[nodiscard]] bool copiedOnTheWay(const std::string& real) const;
    // A copy of `text` that stays where it is until the next folder.
    std::string_view keep(std::string_view text);

    DiscImageEstimate& m_estimate;
    std::string_view m_rootPath;
    std::string_view m_realPath;
    image::FolderLayout m_layout;
    image::KeptFiles m_keptFiles; // of the folder being listed
    // The files that the folder's links lead to: their identity, bytes and real path.
    std::vector<LinkedTarget> m_targets;
    // This folder's files of several hard links, for a writer that picks what it takes: those
    // it keeps in a folder it keeps, and those with names it leaves out.
    std::vector<LinkedTarget> m_keptLinks;
    std::vector<LinkedTarget> m_hiddenLinks;
    std::optional<std::vector<std::string>> m_copying;
    bool m_renamedCopy = false;
    // The folder's links to folders that a writer copies, each by its name and where it leads;
    // after the folder is laid out, only those it keeps.
    std::vector<std::pair<std::string, std::string>> m_folderLinks;
    image::FolderPlace m_place; // of the folder laid out last
    image::DiscImageTally m_tally;
    std::vector<image::Entry> m_entries;
    std::size_t m_kept = 0; // how many of the entries have names of their own
    // The copies, in blocks that never move; those of the folder before are written over.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_block = 0;
    std::size_t m_blockUsed = 0;
    std::vector<FolderToken> m_tokens;
    // Of the folder's links with long targets, each where it stays while the folder is laid
    // out; nothing is allocated for a folder without such links.
    std::vector<std::unique_ptr<image::LinkStatus>> m_linkStatuses;
};

} // namespace brimline
