/*
 * Gives each worker of a walk that only adds up sizes a folder observer that ignores every call,
 * returns no subfolder tokens and never asks for a path.
 */
#include "core/walk/WalkObserver.h"

namespace brimline {

namespace {

class NoFolderObserver final : public FolderObserver {
public:
    void beginFolder() override {}
    void namesMove() override {}
    void addFolder(std::string_view) override {}
    void addFile(std::string_view, const walk::FileStatus&) override {}
    void addLink(walk::FolderHandle, std::string_view) override {}
    void addOther(std::string_view, bool) override {}
    // An empty span leaves every subfolder's token at zero, the same value as NoWalkObserver's
    // root token.
    std::span<const FolderToken> finishFolder(FolderToken) override { return {}; }
    [[nodiscard]] bool wantsPath() const override { return false; }
    void namePath(std::string_view) override {}
    void finish() override {}
};

} // namespace

std::unique_ptr<FolderObserver> NoWalkObserver::observeWorker() {
    return std::make_unique<NoFolderObserver>();
}

} // namespace brimline
