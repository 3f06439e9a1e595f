#pragma once

#include "core/walk/WalkPlatform.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace brimline {

// What an observer of a walk keeps of a folder, carried by the walk from the folder to its
// subfolders and across takeovers without being read: the walk knows nothing of what it means.
using FolderToken = std::uint64_t;

// What one worker of a walk tells its observer, folder by folder: each entry as the folder's
// listing gives it, then the end of the folder. The names are read where the walker listed them,
// until namesMove, and each ends in a zero byte after the view. The calls of one observer come
// from one thread.
class FolderObserver {
public:
    virtual ~FolderObserver() = default;

    virtual void beginFolder() = 0;
    // The walker is about to list more of the folder where the names given since the last call
    // are: an observer that still needs them copies them now.
    virtual void namesMove() = 0;
    virtual void addFolder(std::string_view name) = 0;
    // A regular file and its status.
    virtual void addFile(std::string_view name, const walk::FileStatus& status) = 0;
    // A symbolic link below the open folder `folder`.
    virtual void addLink(walk::FolderHandle folder, std::string_view name) = 0;
    // Anything else: a device, a fifo or a socket.
    virtual void addOther(std::string_view name, bool device) = 0;
    // The folder listed since beginFolder, whose own token is `token`, is listed whole. Returns
    // the token of each of its subfolders, in the order they were added (none, or fewer, leaves
    // the rest at zero).
    virtual std::span<const FolderToken> finishFolder(FolderToken token) = 0;
    // Whether the observer asks for the path of the folder just finished; the walker then makes
    // it and hands it over with namePath. It is made only for the folders asked for.
    [[nodiscard]] virtual bool wantsPath() const = 0;
    // That path below the measured folder: "" for the measured folder itself, "/a/b" below it.
    virtual void namePath(std::string_view pathBelowRoot) = 0;
    // The worker has walked its last folder.
    virtual void finish() = 0;
};

// The observer of one measurement: it gives each worker a folder observer of its own, and the
// measured folder its token.
class WalkObserver {
public:
    virtual ~WalkObserver() = default;

    [[nodiscard]] virtual std::unique_ptr<FolderObserver> observeWorker() = 0;
    [[nodiscard]] virtual FolderToken rootToken() const = 0;
};

// An observer for a walk that only adds sizes up.
class NoWalkObserver final : public WalkObserver {
public:
    [[nodiscard]] std::unique_ptr<FolderObserver> observeWorker() override;
    [[nodiscard]] FolderToken rootToken() const override { return 0; }
};

} // namespace brimline
