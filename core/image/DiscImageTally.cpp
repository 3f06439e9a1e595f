#include "core/image/DiscImageTally.h"

#include <algorithm>
#include <string>

namespace brimline::image {

namespace {

// Sectors before the directory trees: the system area, then the primary and Joliet volume
// descriptors and the terminator.
constexpr std::uint64_t leadSectors = 16 + 3;
// The writer starts file data no earlier than this sector, after one sector that empty files
// point to.
constexpr std::uint64_t firstDataSector = 33;
constexpr std::uint64_t emptyFileSectors = 1;
// 300 KiB that xorriso writes after the data, so that a disc read ahead of its end does not
// fail. libisofs by itself writes none.
constexpr std::uint64_t paddingSectors = 150;

std::uint64_t paddingOf(Writer writer) {
    return writer == Writer::xorriso ? paddingSectors : 0;
}
// The path table entry of the root, in either tree.
constexpr std::uint64_t rootPathTableBytes = 10;

} // namespace

void DiscImageTally::addFolder(const WriterSectors& folder) {
    m_genisoimage.addFolder(folder[static_cast<std::size_t>(Writer::genisoimage)]);
    for (std::size_t writer = 0; writer < libisofsWriters.size(); ++writer) {
        m_folders[writer] += folder[writer];
    }
}

void DiscImageTally::addFileData(std::uint64_t bytes) {
    addSharedFileData(bytes);
    m_genisoimage.addFileData(bytes);
}

void DiscImageTally::addSharedFileData(std::uint64_t bytes) {
    constexpr std::uint64_t tooLargeFileBytes = std::uint64_t{1} << 32U;
    m_dataSectors += sectorsFor(bytes);
    m_tooLargeFile = m_tooLargeFile || bytes >= tooLargeFileBytes;
}

namespace {

// Keeps of two paths the one that comes first on the disc.
void keepFirstOnDisc(std::string& kept, std::string_view path) {
    if (kept.empty() || comesFirstOnDisc(path, kept)) {
        kept = path;
    }
}

} // namespace

void DiscImageTally::addStop(Writer writer, std::string_view path) {
    keepFirstOnDisc(m_stops[static_cast<std::size_t>(writer)], path);
}

void DiscImageTally::addGenisoimageHang(std::string_view path) {
    keepFirstOnDisc(m_genisoimageHang, path);
}

void DiscImageTally::addFindings(std::string_view path, const FolderLayout& layout) {
    if (!layout.hasFindings()) {
        return;
    }
    const auto entryPath = [&](std::string_view name) {
        std::string entry(path == "/" ? std::string_view() : path);
        entry += '/';
        entry += name;
        return entry;
    };
    const NameFindings& names = layout.findings();
    for (const FindingKind kind : findingKinds) {
        if (names.count(kind) != 0) {
            m_findings.add(kind, names.count(kind), entryPath(names.first(kind)));
        }
    }
    if (!layout.genisoimageStop().empty()) {
        addGenisoimageStop(entryPath(layout.genisoimageStop()));
    }
    if (!layout.xorrisoStop().empty()) {
        addStop(Writer::xorriso, entryPath(layout.xorrisoStop()));
    }
    if (!layout.genisoimageHang().empty()) {
        addGenisoimageHang(entryPath(layout.genisoimageHang()));
    }
}

void DiscImageTally::addFinding(FindingKind kind, std::uint64_t count, std::string_view path) {
    m_findings.add(kind, count, path);
}

void DiscImageTally::add(const DiscImageTally& other) {
    addFolders(other);
    m_dataSectors += other.m_dataSectors;
    m_tooLargeFile = m_tooLargeFile || other.m_tooLargeFile;
}

void DiscImageTally::addFolders(const DiscImageTally& other) {
    for (std::size_t writer = 0; writer < libisofsWriters.size(); ++writer) {
        m_folders[writer] += other.m_folders[writer];
    }
    m_genisoimage.add(other.m_genisoimage);
    for (const Writer writer : writers) {
        if (const std::string& stop = other.m_stops[static_cast<std::size_t>(writer)];
            !stop.empty()) {
            addStop(writer, stop);
        }
    }
    if (!other.m_genisoimageHang.empty()) {
        addGenisoimageHang(other.m_genisoimageHang);
    }
    m_pathTablesMismatch.add(other.m_pathTablesMismatch.count,
                             other.m_pathTablesMismatch.firstPath);
    m_findings.add(other.m_findings);
}

DiscImage DiscImageTally::image(Writer writer) const {
    DiscImage image;
    // Of the writers that are libisofs underneath, only xorriso stops at a name of its own: at
    // a link that libisofs fails to add, which Xfburn leaves out.
    image.writerStops = m_stops[static_cast<std::size_t>(writer)];
    if (!image.writerStops.empty()) {
        image.stopKind =
            writer == Writer::genisoimage ? StopKind::nameNotWritable : StopKind::linkTargetTooLong;
    }
    if (writer == Writer::genisoimage) {
        image.sectors = m_genisoimage.sectors();
        image.tooLargeFile = m_genisoimage.holdsTooLargeFile();
        // It looks through the links' fields as it lays out each folder (tree.c's sort_tree),
        // before the Joliet tree's sorts and the writing, where it stops at names.
        if (!m_genisoimageHang.empty()) {
            image.writerStops = m_genisoimageHang;
            image.stopKind = StopKind::writerHangs;
        }
        image.pathTablesMismatch = m_pathTablesMismatch;
        // Of the changes, genisoimage makes the joining of folders of one name: it keeps
        // Joliet names of up to 103 characters and paths of any length, and stops at a name
        // that is not UTF-8.
        const Finding& merged = m_findings[FindingKind::merged];
        if (merged.count != 0) {
            image.findings.add(FindingKind::merged, merged.count, merged.firstPath);
        }
        return image;
    }
    image.sectors = sectors(writer);
    // At ISO 9660 level 3 libisofs writes such a file in sections of a record each.
    image.tooLargeFile = writer == Writer::xorriso && m_tooLargeFile;
    image.findings = m_findings;
    return image;
}

std::uint64_t DiscImageTally::sectors(Writer writer) const {
    if (writer == Writer::genisoimage) {
        return m_genisoimage.sectors();
    }
    const FolderSectors& folders = m_folders[static_cast<std::size_t>(writer)];
    // Each tree has its path table twice, in either byte order.
    const std::uint64_t pathTables =
        2 * sectorsFor(rootPathTableBytes + folders.isoPathTableBytes) +
        2 * sectorsFor(rootPathTableBytes + folders.jolietPathTableBytes);
    const std::uint64_t structure = leadSectors + folders.directorySectors + pathTables;
    return std::max(firstDataSector, structure + emptyFileSectors) + m_dataSectors +
           paddingOf(writer);
}

} // namespace brimline::image
