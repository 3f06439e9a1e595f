#include "core/walk/WalkWorker.h"

#include "core/walk/FolderListing.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

namespace brimline {

namespace {

constexpr std::size_t entriesCapacity = 64 * 1024;
constexpr std::size_t noName = 0;

} // namespace

// Adds up the sizes of one folder's regular files run by run, keeps its subfolders to visit, and
// tells the observer each entry.
class WalkWorker::Listing {
public:
    explicit Listing(WalkWorker& worker)
        : m_worker(worker), m_observer(*worker.m_observer), m_progress(worker.m_progress) {}

    // Each entry counts as progress: the calls that examined it returned, and a folder whose
    // entries each take a slow share a while to answer still gets on.
    void folder(std::string_view name) {
        m_progress.count();
        m_worker.remember(name);
    }
    void file(std::string_view name, const walk::FileStatus& status) {
        m_progress.count();
        m_bytes = saturatingAdd(m_bytes, static_cast<std::uint64_t>(status.st_size));
        m_observer.addFile(name, status);
    }
    // Symbolic links, devices, fifos and sockets add nothing to the total.
    void link(walk::FolderHandle folder, std::string_view name) {
        m_progress.count();
        m_observer.addLink(folder, name);
    }
    void other(std::string_view name, bool device) {
        m_progress.count();
        m_observer.addOther(name, device);
    }
    void namesMove() { m_observer.namesMove(); }
    bool endOfRun(std::size_t entries) {
        m_progress.count();
        m_worker.m_entriesSeen += entries;
        m_worker.m_control.addBytes(std::exchange(m_bytes, 0));
        if (m_worker.m_control.stopped()) {
            return false;
        }
        m_worker.callForHelp();
        return true;
    }

private:
    WalkWorker& m_worker;
    FolderObserver& m_observer;
    WalkProgress::Counter& m_progress;
    std::uint64_t m_bytes = 0;
};

WalkWorker::WalkWorker(WalkControl& control, std::size_t descriptorBudget,
                       WalkProgress::Counter& progress)
    : m_control(control), m_descriptors(descriptorBudget), m_progress(progress) {}

void WalkWorker::run(WalkDescriptor first, Crew crew, Help help) {
    m_help = std::move(help);
    callForHelp();
    try {
        m_observer = m_control.observer().observeWorker();
        bool busy = first.isOpen();
        if (busy) {
            walk(std::move(first), m_control.observer().rootToken(), makeLink(nullptr, {}));
        }
        for (;;) {
            if (busy) {
                m_control.leaveBusy();
            }
            if (!seekWork(crew)) {
                break;
            }
            busy = true;
            WalkDescriptor folder = walk::openSubfolder(m_takenParent.get(), m_takenName.data());
            m_takenParent.reset();
            if (folder.isOpen()) {
                walk(std::move(folder), m_takenToken, std::move(m_takenPath));
            }
        }
        m_observer->finish();
    } catch (const std::exception& error) {
        m_control.fail(error.what());
    }
    clear();
    m_takenParent.reset();
    m_takenPath.reset();
}

WalkWorker::PathBelowRoot WalkWorker::makeLink(PathBelowRoot above, std::string names) {
    return PathBelowRoot(new PathLink{std::move(above), std::move(names)}, LinkRelease());
}

// Lets go of the links above one by one: their own destructors would nest as deep as the chain,
// which a deep tree on a walker's stack cannot afford.
void WalkWorker::LinkRelease::operator()(PathLink* link) const {
    PathBelowRoot above = std::move(link->above);
    delete link;
    // Held by nobody else, a link goes with nothing above it; one that another worker still
    // holds goes with its last holder.
    while (above && above.use_count() == 1) {
        PathBelowRoot next = std::move(above->above);
        above = std::move(next);
    }
}

void WalkWorker::walk(WalkDescriptor folder, FolderToken token, PathBelowRoot path) {
    PathBelowRoot before;
    {
        const std::lock_guard lock(m_mutex);
        before = std::exchange(m_rootPath, std::move(path));
    }
    before.reset();
    enter(std::move(folder), noName, token);
    while (!m_frames.empty() && !m_control.stopped()) {
        step();
    }
    clear();
}

void WalkWorker::enter(WalkDescriptor folder, std::size_t nameAt, FolderToken token) {
    const walk::FolderHandle descriptor = folder.get();
    {
        const std::lock_guard lock(m_mutex);
        const std::size_t pendingMark = m_pending.size();
        m_frames.push_back({std::move(folder),
                            {},
                            nameAt,
                            m_names.size(),
                            pendingMark,
                            pendingMark,
                            pendingMark,
                            token});
        m_descriptors.entered(m_frames);
    }
    list(descriptor);
    bool offered = false;
    {
        const std::lock_guard lock(m_mutex);
        Frame& frame = m_frames.back();
        frame.listed = true;
        offered = frame.hasPending();
    }
    if (offered) {
        m_control.offerWork();
    }
}

void WalkWorker::callForHelp() {
    if (m_help.start && m_entriesSeen >= m_help.afterEntries) {
        std::exchange(m_help.start, nullptr)();
    }
}

void WalkWorker::list(walk::FolderHandle folder) {
    if (!m_entries) {
        m_entries = std::make_unique_for_overwrite<char[]>(entriesCapacity);
    }
    m_observer->beginFolder();
    Listing listing(*this);
    walk::listFolder(folder, m_entries.get(), entriesCapacity, listing);
    if (m_control.stopped()) {
        return;
    }
    tokenSubfolders(m_observer->finishFolder(m_frames.back().token));
    if (m_observer->wantsPath()) {
        m_observer->namePath(pathBelowRoot(m_frames.back()));
    }
}

void WalkWorker::remember(std::string_view name) {
    m_observer->addFolder(name);
    const std::lock_guard lock(m_mutex);
    m_pending.push_back(m_names.size());
    m_pendingTokens.emplace_back();
    m_names.append(name.data(), name.size() + 1); // with its ending zero
    m_frames.back().endPending = m_pending.size();
}

// Gives the subfolders of the folder just listed their tokens, before other workers may take
// any of them over.
void WalkWorker::tokenSubfolders(std::span<const FolderToken> tokens) {
    const std::lock_guard lock(m_mutex);
    const Frame& frame = m_frames.back();
    const std::size_t count = std::min(tokens.size(), frame.endPending - frame.pendingMark);
    std::copy_n(tokens.begin(), count, m_pendingTokens.begin() + frame.pendingMark);
}

void WalkWorker::step() {
    std::size_t nameAt = 0;
    walk::FolderHandle parent = walk::noFolder;
    FolderToken token = 0;
    {
        const std::lock_guard lock(m_mutex);
        Frame& top = m_frames.back();
        if (top.hasPending()) {
            nameAt = m_pending[--top.endPending];
            token = m_pendingTokens[top.endPending];
            parent = top.folder.get();
        }
    }
    if (parent == walk::noFolder) {
        leave();
        return;
    }
    WalkDescriptor child = walk::openSubfolder(parent, this->nameAt(nameAt));
    if (child.isOpen()) {
        enter(std::move(child), nameAt, token);
    }
}

void WalkWorker::leave() {
    Frame child{};
    bool reopenParent = false;
    {
        const std::lock_guard lock(m_mutex);
        child = std::move(m_frames.back());
        m_frames.pop_back();
        m_names.resize(child.namesMark);
        m_pending.resize(child.pendingMark);
        m_pendingTokens.resize(child.pendingMark);
        reopenParent = m_descriptors.left(m_frames, child);
    }
    if (reopenParent) {
        reopen(m_frames.back(), child.folder);
    }
}

void WalkWorker::reopen(Frame& frame, const WalkDescriptor& child) {
    WalkDescriptor folder;
    if (child.isOpen()) {
        folder = walk::openSubfolder(child.get(), "..");
    }
    // Only a level with subfolders still to visit must be the very folder it was: ".." leads
    // elsewhere when a folder on the way was moved during the walk, and the names from the
    // nearest open level still lead to the folder if it is where it was listed. A level without
    // any is only a step on the way up.
    const bool pending = frame.hasPending(); // closed levels are never taken from
    if (pending && (!folder.isOpen() || walk::identityOf(folder.get()) != frame.identity)) {
        folder = reopenByNames(frame);
    }
    m_progress.count(); // a climb up a deep tree lists nothing, and gets on
    const std::lock_guard lock(m_mutex);
    if (!m_descriptors.reopened(m_frames, frame, std::move(folder))) {
        frame.endPending = frame.firstPending; // gone, and its subfolders with it
    }
}

WalkDescriptor WalkWorker::reopenByNames(const Frame& frame) const {
    const auto index = static_cast<std::size_t>(&frame - m_frames.data());
    std::size_t anchor = index;
    while (anchor > 0 && !m_frames[anchor].folder.isOpen()) {
        --anchor;
    }
    WalkDescriptor folder;
    walk::FolderHandle parent = m_frames[anchor].folder.get();
    for (std::size_t level = anchor + 1; level <= index; ++level) {
        folder = walk::openSubfolder(parent, nameAt(m_frames[level].nameAt));
        if (!folder.isOpen()) {
            return {};
        }
        parent = folder.get();
    }
    if (walk::identityOf(folder.get()) != frame.identity) {
        return {};
    }
    return folder;
}

void WalkWorker::clear() {
    const std::lock_guard lock(m_mutex);
    m_frames.clear();
    m_names.clear();
    m_pending.clear();
    m_pendingTokens.clear();
    m_descriptors.clear();
}

bool WalkWorker::seekWork(Crew crew) {
    const auto self = static_cast<std::size_t>(
        std::find_if(crew.begin(), crew.end(),
                     [&](const auto& worker) { return worker.get() == this; }) -
        crew.begin());
    for (;;) {
        if (m_control.finished()) {
            return false;
        }
        const std::uint64_t seen = m_control.offers();
        m_control.startWaiting();
        bool taken = false;
        // Starting after itself spreads the crew over the others.
        for (std::size_t i = 1; i < crew.size() && !taken; ++i) {
            taken = takeOver(*crew[(self + i) % crew.size()]);
        }
        if (!taken) {
            m_control.waitForOffer(seen);
        }
        m_control.stopWaiting();
        if (taken) {
            return true;
        }
    }
}

bool WalkWorker::takeOver(WalkWorker& other) {
    bool moreOffered = false;
    {
        const std::lock_guard lock(other.m_mutex);
        Frame* frame = other.offeredFrame();
        if (frame == nullptr) {
            return false;
        }
        const char* name = other.nameAt(other.m_pending[frame->firstPending]);
        const std::size_t length = std::strlen(name);
        WalkDescriptor parent = length < m_takenName.size()
                                    ? walk::duplicateFolder(frame->folder.get())
                                    : WalkDescriptor();
        if (!parent.isOpen()) {
            return false; // no descriptor to spare: the owner walks the folder itself
        }
        m_takenToken = other.m_pendingTokens[frame->firstPending];
        std::string names = other.namesBelowRoot(*frame);
        names += '/';
        names.append(name, length);
        m_takenPath = makeLink(other.m_rootPath, std::move(names));
        ++frame->firstPending;
        m_takenParent = std::move(parent);
        std::memcpy(m_takenName.data(), name, length + 1);
        // The other worker is busy while it holds this level, so the walk cannot end before
        // this worker counts as busy.
        m_control.joinBusy();
        moreOffered = other.offeredFrame() != nullptr;
    }
    if (moreOffered) {
        m_control.offerWork();
    }
    return true;
}

// The names from the first level down to a level, each after a '/'. Read by this worker, or
// under its lock by another.
std::string WalkWorker::namesBelowRoot(const Frame& frame) const {
    std::string names;
    for (const Frame* level = m_frames.data() + 1; level <= &frame; ++level) {
        names += '/';
        names += nameAt(level->nameAt);
    }
    return names;
}

// Where a level stands below the measured folder, made only when the observer asks.
std::string WalkWorker::pathBelowRoot(const Frame& frame) const {
    std::vector<const PathLink*> links;
    for (const PathLink* link = m_rootPath.get(); link != nullptr; link = link->above.get()) {
        links.push_back(link);
    }
    std::string path;
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
        path += (*link)->names;
    }
    return path + namesBelowRoot(frame);
}

WalkWorker::Frame* WalkWorker::offeredFrame() {
    for (Frame& frame : m_frames) {
        if (frame.listed && frame.folder.isOpen() && frame.hasPending()) {
            return &frame;
        }
    }
    return nullptr;
}

} // namespace brimline
