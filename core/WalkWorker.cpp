#include "core/WalkWorker.h"

#include <algorithm>
#include <cstring>

namespace brimline {

namespace {

constexpr std::size_t entriesCapacity = 64 * 1024;
constexpr std::size_t noName = 0;

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

WalkWorker::WalkWorker(WalkControl& control, std::size_t descriptorBudget)
    : m_control(control), m_budget(std::max<std::size_t>(descriptorBudget, 2)),
      m_entries(std::make_unique<char[]>(entriesCapacity)) {}

void WalkWorker::walk(WalkDescriptor folder) {
    clear();
    enter(std::move(folder), noName);
    while (!m_frames.empty() && !m_control.stopped()) {
        step();
    }
    clear();
}

void WalkWorker::enter(WalkDescriptor folder, std::size_t nameAt) {
    const std::size_t pendingMark = m_pending.size();
    m_frames.push_back(
        {std::move(folder), {}, nameAt, m_names.size(), pendingMark, pendingMark, pendingMark});
    ++m_openFrames;
    keepWithinBudget();
    list(m_frames.back().folder.get());
}

void WalkWorker::list(int folder) {
    for (;;) {
        const std::size_t length = walk::readEntries(folder, m_entries.get(), entriesCapacity);
        if (length == 0) {
            return;
        }
        std::uint64_t bytes = 0;
        for (std::size_t at = 0; at < length;) {
            const auto& entry = *reinterpret_cast<const dirent64*>(m_entries.get() + at);
            at += entry.d_reclen;
            bytes = saturatingAdd(bytes, sizeOf(folder, entry));
        }
        m_control.addBytes(bytes);
        if (m_control.stopped()) {
            return;
        }
    }
}

std::uint64_t WalkWorker::sizeOf(int folder, const dirent64& entry) {
    const char* name = entry.d_name;
    if (isDotOrDotDot(name)) {
        return 0;
    }
    switch (entry.d_type) {
    case DT_DIR:
        remember(name);
        return 0;
    case DT_REG:
    case DT_UNKNOWN: // the file system does not tell the type in its listing
        return examine(folder, name);
    default: // symbolic links, devices, fifos and sockets add nothing
        return 0;
    }
}

std::uint64_t WalkWorker::examine(int folder, const char* name) {
    struct stat status {};
    if (!walk::examineEntry(folder, name, status)) {
        return 0;
    }
    if (S_ISREG(status.st_mode)) {
        return static_cast<std::uint64_t>(status.st_size);
    }
    if (S_ISDIR(status.st_mode)) {
        remember(name);
    }
    return 0;
}

void WalkWorker::remember(const char* name) {
    const std::size_t at = m_names.size();
    m_names.append(name, std::strlen(name) + 1);
    m_pending.push_back(at);
    m_frames.back().endPending = m_pending.size();
}

void WalkWorker::step() {
    Frame& top = m_frames.back();
    if (!top.hasPending()) {
        leave();
        return;
    }
    const std::size_t nameAt = m_pending[--top.endPending];
    WalkDescriptor child = walk::openSubfolder(top.folder.get(), this->nameAt(nameAt));
    if (child.isOpen()) {
        enter(std::move(child), nameAt);
    }
}

void WalkWorker::leave() {
    Frame child = std::move(m_frames.back());
    m_frames.pop_back();
    m_names.resize(child.namesMark);
    m_pending.resize(child.pendingMark);
    if (child.folder.isOpen()) {
        --m_openFrames;
    }
    m_closedBelow = std::min(m_closedBelow, std::max<std::size_t>(m_frames.size(), 1));
    // Without a closed folder that still has subfolders to visit, nothing above needs its
    // descriptor again: the remaining levels only have to be left.
    if (!m_frames.empty() && !m_frames.back().folder.isOpen() && m_closedWithPending > 0) {
        reopen(m_frames.size() - 1, child.folder);
    }
}

void WalkWorker::reopen(std::size_t index, const WalkDescriptor& child) {
    Frame& frame = m_frames[index];
    WalkDescriptor folder;
    if (child.isOpen()) {
        folder = walk::openSubfolder(child.get(), "..");
    }
    // ".." leads elsewhere when a folder on the way was moved during the walk; the names
    // from the nearest open level still lead to the folder if it is where it was listed.
    if (!folder.isOpen() || walk::identityOf(folder.get()) != frame.identity) {
        folder = reopenByNames(index);
    }
    if (frame.hasPending()) {
        --m_closedWithPending;
    }
    if (!folder.isOpen()) {
        frame.endPending = frame.firstPending; // gone, and its subfolders with it
        return;
    }
    frame.folder = std::move(folder);
    ++m_openFrames;
    m_closedBelow = std::min(m_closedBelow, std::max<std::size_t>(index, 1));
    keepWithinBudget();
}

WalkDescriptor WalkWorker::reopenByNames(std::size_t index) const {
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
    if (walk::identityOf(folder.get()) != m_frames[index].identity) {
        return {};
    }
    return folder;
}

// Closes the descriptors of the shallowest levels but the first (which has no name to be
// opened again by) and the current one.
void WalkWorker::keepWithinBudget() {
    for (std::size_t index = m_closedBelow; m_openFrames > m_budget && index + 1 < m_frames.size();
         ++index) {
        Frame& frame = m_frames[index];
        m_closedBelow = index + 1;
        if (!frame.folder.isOpen()) {
            continue;
        }
        frame.identity = walk::identityOf(frame.folder.get());
        frame.folder.reset();
        --m_openFrames;
        if (frame.hasPending()) {
            ++m_closedWithPending;
        }
    }
}

void WalkWorker::clear() {
    m_frames.clear();
    m_names.clear();
    m_pending.clear();
    m_openFrames = 0;
    m_closedWithPending = 0;
    m_closedBelow = 1;
}

} // namespace brimline
