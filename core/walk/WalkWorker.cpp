#include "core/walk/WalkWorker.h"

#include "core/walk/DiscImageEstimate.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <utility>

namespace brimline {

namespace {

constexpr std::size_t entriesCapacity = 64 * 1024;
constexpr std::size_t noName = 0;

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

WalkWorker::WalkWorker(WalkControl& control, std::size_t descriptorBudget)
    : m_control(control), m_descriptors(descriptorBudget) {}

void WalkWorker::run(WalkDescriptor first, Crew crew, Help help) {
    m_help = std::move(help);
    if (DiscImageEstimate* estimate = m_control.image()) {
        m_image = std::make_unique<ImageGatherer>(*estimate);
    }
    callForHelp();
    try {
        bool busy = first.isOpen();
        if (busy) {
            walk(std::move(first), m_control.rootPlace(),
                 m_image ? makeLink(nullptr, m_control.rootPath()) : nullptr);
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
                walk(std::move(folder), m_takenPlace, std::move(m_takenPath));
            }
        }
        if (m_image) {
            m_image->deliver();
        }
    } catch (const std::exception& error) {
        m_control.fail(error.what());
    }
    clear();
    m_takenParent.reset();
    m_takenPath.reset();
}

WalkWorker::DiscPath WalkWorker::makeLink(DiscPath above, std::string names) {
    return DiscPath(new DiscPathLink{std::move(above), std::move(names)}, LinkRelease());
}

// Lets go of the links above one by one: their own destructors would nest as deep as the chain,
// which a deep tree on a walker's stack cannot afford.
void WalkWorker::LinkRelease::operator()(DiscPathLink* link) const {
    DiscPath above = std::move(link->above);
    delete link;
    // Held by nobody else, a link goes with nothing above it; one that another worker still
    // holds goes with its last holder.
    while (above && above.use_count() == 1) {
        DiscPath next = std::move(above->above);
        above = std::move(next);
    }
}

void WalkWorker::walk(WalkDescriptor folder, image::FolderPlace place, DiscPath path) {
    DiscPath before;
    {
        const std::lock_guard lock(m_mutex);
        before = std::exchange(m_rootPath, std::move(path));
    }
    before.reset();
    enter(std::move(folder), noName, place);
    while (!m_frames.empty() && !m_control.stopped()) {
        step();
    }
    clear();
}

void WalkWorker::enter(WalkDescriptor folder, std::size_t nameAt, image::FolderPlace place) {
    const int descriptor = folder.get();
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
                            place});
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

void WalkWorker::list(int folder) {
    if (!m_entries) {
        m_entries = std::make_unique_for_overwrite<char[]>(entriesCapacity);
    }
    if (m_image) {
        m_image->beginFolder();
    }
    // With an image, each run is listed after the one before, so that the image reads the names
    // where they are, until the room left is too small for a run worth the call.
    std::size_t listed = 0;
    while (const walk::EntryRun run =
               walk::readEntries(folder, m_entries.get() + listed, entriesCapacity - listed)) {
        std::uint64_t bytes = 0;
        for (const dirent64& entry : run) {
            bytes = saturatingAdd(bytes, sizeOf(folder, entry));
            ++m_entriesSeen;
        }
        m_control.addBytes(bytes);
        if (m_control.stopped()) {
            return;
        }
        callForHelp();
        if (m_image) {
            listed += run.length();
            if (entriesCapacity - listed < entriesCapacity / 4) {
                m_image->keepNames();
                listed = 0;
            }
        }
    }
    if (m_image) {
        placeSubfolders(m_image->finishFolder(m_frames.back().place));
        if (m_image->hasFindings()) {
            m_image->addFindings(discPath(m_frames.back()));
        }
    }
}

std::uint64_t WalkWorker::sizeOf(int folder, const dirent64& entry) {
    const std::string_view name = walk::nameOf(entry);
    if (isDotOrDotDot(name.data())) {
        return 0;
    }
    switch (entry.d_type) {
    case DT_DIR:
        remember(name);
        return 0;
    case DT_REG:
    case DT_UNKNOWN: // the file system does not tell the type in its listing
        return examine(folder, name);
    case DT_LNK: // symbolic links, devices, fifos and sockets add nothing to the total
        if (m_image) {
            m_image->addLink(folder, name);
        }
        return 0;
    default:
        if (m_image) {
            m_image->addOther(name, entry.d_type == DT_BLK || entry.d_type == DT_CHR);
        }
        return 0;
    }
}

std::uint64_t WalkWorker::examine(int folder, std::string_view name) {
    struct stat status {};
    if (!walk::examineEntry(folder, name.data(), status)) {
        return 0;
    }
    if (S_ISREG(status.st_mode)) {
        if (m_image) {
            m_image->addFile(name, status);
        }
        return static_cast<std::uint64_t>(status.st_size);
    }
    if (S_ISDIR(status.st_mode)) {
        remember(name);
    } else if (m_image && S_ISLNK(status.st_mode)) {
        m_image->addLink(folder, name);
    } else if (m_image) {
        m_image->addOther(name, S_ISBLK(status.st_mode) || S_ISCHR(status.st_mode));
    }
    return 0;
}

void WalkWorker::remember(std::string_view name) {
    if (m_image) {
        m_image->addFolder(name);
    }
    const std::lock_guard lock(m_mutex);
    m_pending.push_back(m_names.size());
    m_pendingPlaces.emplace_back();
    m_names.append(name.data(), name.size() + 1); // with its ending zero
    m_frames.back().endPending = m_pending.size();
}

// Gives the subfolders of the folder just listed their places, before other workers may take
// any of them over.
void WalkWorker::placeSubfolders(std::span<const image::FolderPlace> places) {
    const std::lock_guard lock(m_mutex);
    const Frame& frame = m_frames.back();
    const std::size_t count = std::min(places.size(), frame.endPending - frame.pendingMark);
    std::copy_n(places.begin(), count, m_pendingPlaces.begin() + frame.pendingMark);
}

void WalkWorker::step() {
    std::size_t nameAt = 0;
    int parent = -1;
    image::FolderPlace place;
    {
        const std::lock_guard lock(m_mutex);
        Frame& top = m_frames.back();
        if (top.hasPending()) {
            nameAt = m_pending[--top.endPending];
            place = m_pendingPlaces[top.endPending];
            parent = top.folder.get();
        }
    }
    if (parent < 0) {
        leave();
        return;
    }
    WalkDescriptor child = walk::openSubfolder(parent, this->nameAt(nameAt));
    if (child.isOpen()) {
        enter(std::move(child), nameAt, place);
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
        m_pendingPlaces.resize(child.pendingMark);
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
    int parent = m_frames[anchor].folder.get();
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
    m_pendingPlaces.clear();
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
        const int parent =
            length < m_takenName.size() ? ::fcntl(frame->folder.get(), F_DUPFD_CLOEXEC, 0) : -1;
        if (parent < 0) {
            return false; // no descriptor to spare: the owner walks the folder itself
        }
        m_takenPlace = other.m_pendingPlaces[frame->firstPending];
        if (m_image) {
            std::string names = other.namesBelowRoot(*frame);
            names += '/';
            names.append(name, length);
            m_takenPath = makeLink(other.m_rootPath, std::move(names));
        }
        ++frame->firstPending;
        m_takenParent.reset(parent);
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

// Where a level stands on the disc, made only for a folder with findings.
std::string WalkWorker::discPath(const Frame& frame) const {
    std::vector<const DiscPathLink*> links;
    for (const DiscPathLink* link = m_rootPath.get(); link != nullptr; link = link->above.get()) {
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
