/*
 * Keeps one Part per writer place in the table, each summing folder sectors, data sectors,
 * checksum-file bytes, the first stop and path table mismatches, beside one shared record of name
 * changes. The add methods feed it as a walk lays folders out; most loop over every writer place
 * and add only where that writer's rules say it writes the thing: taking every name, picking,
 * storing linked data once, replacing links or renaming long names. Other tallies merge in through
 * add, addPicked, addRenamedCopy or addFolders, which differ in the writers and the data they
 * carry over. sectors and image read it back for one writer, handing the summed folders and data
 * to that writer's layout.
 */
#include "core/image/DiscImageTally.h"

#include "core/image/Iso9660.h"

#include <algorithm>

namespace brimline::image {

namespace {

// Which of two stops a writer reaches first whatever their places on the disc: one where it
// never finishes, then a clash of joined watched folders, then the rest.
int precedence(StopKind kind) {
    // addStop compares these ranks before places on the disc, so a hang found after a clash
    // replaces the clash even if it lies later on the disc.
    return kind == StopKind::writerHangs ? 2 : kind == StopKind::nameClash ? 1 : 0;
}

std::string entryPath(std::string_view folder, std::string_view name) {
    // The root adds nothing before the slash, so its entries come out as "/name", not "//name";
    // folder "/a" with name "b" gives "/a/b".
    std::string entry(folder == "/" ? std::string_view() : folder);
    entry += '/';
    entry += name;
    return entry;
}

} // namespace

void DiscImageTally::addFolder(const WriterSectors& folder) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        // Each writer takes its own sectors of the folder, by the same place in WriterSectors as
        // in m_parts.
        m_parts[place].folders += folder[place];
    }
}

void DiscImageTally::addData(std::size_t place, std::uint64_t bytes) {
    const std::uint64_t tooLarge = writerTable[place].rules.tooLargeFileBytes;
    Part& part = m_parts[place];
    // sectorsFor converts each file on its own, so the data is summed in sectors per file, not in
    // bytes.
    part.dataSectors += sectorsFor(bytes);
    // A limit of 0 means the writer has none; reaching the limit sets the flag, and nothing here
    // clears it.
    part.tooLargeFile = part.tooLargeFile || (tooLarge != 0 && bytes >= tooLarge);
}

void DiscImageTally::addFileData(std::uint64_t bytes) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        if (writerTable[place].rules.selection.takesEveryName()) {
            addData(place, bytes);
        }
    }
}

// A checksum line is 32 hex digits, two spaces, the path without its first slash and a newline.
void DiscImageTally::addKeptFiles(const KeptFiles& files, const FolderPlace& folder) {
    // 35 bytes for digits, spaces and newline; the folder path and name bytes are added per file
    // below.
    constexpr std::uint64_t lineBytes = 32 + 2 + 1;
    for (std::size_t place = 0; place < writerCount; ++place) {
        const SelectionRules& rules = writerTable[place].rules.selection;
        // Writers taking every name got this data through addFileData; a folder the writer leaves
        // out adds nothing.
        if (rules.takesEveryName() || !keepsFolder(rules, folder)) {
            continue;
        }
        if (!rules.picks()) {
            // It leaves out only names, never a file it adds: each file's data at each link.
            Part& part = m_parts[place];
            const std::uint64_t tooLarge = writerTable[place].rules.tooLargeFileBytes;
            // Such a writer stores the data again at each hard link, so the linked sectors count
            // too.
            part.dataSectors += files.dataSectors + files.linkedSectors;
            part.tooLargeFile =
                part.tooLargeFile || (tooLarge != 0 && files.largestBytes >= tooLarge);
            continue;
        }
        Part& part = m_parts[place];
        // A renamed name grafted over the folder takes its data, not its checksum lines, unless a
        // copy as it is of a folder on the way holds the data.
        const bool graftedOver =
            rules.renamesLongNames && folder.graftedOver && !folder.renamedStays;
        // Files with hidden names whose own names fail as patterns always count; the other hidden
        // ones count only where the folder's path fails as a pattern, since leaving them out fails
        // there too.
        part.dataSectors += graftedOver ? 0
                                        : files.dataSectors + files.hiddenPatternSectors +
                                              (folder.patternPath ? files.hiddenSectors : 0);
        if (folder.takenWhole) {
            // libisofs took the folder as it is; the checksum plugin, which leaves out paths by
            // their exact text, lists none of it.
            part.dataSectors += graftedOver || folder.patternPath ? 0 : files.hiddenSectors;
            continue;
        }
        if (rules.addsChecksumFile) {
            // "dir/name": the folder's path less its slash, a slash, the name.
            // Where long names are renamed, each is cut to 64 bytes, on the way too, but for the
            // files grafted below a renamed folder that stays.
            const bool renames = rules.renamesLongNames;
            const std::uint64_t cutOnTheWay =
                !renames ? 0 : files.count - (folder.renamedStays ? files.grafted : 0);
            // Each line is 35 + pathBytes + name bytes, as the slash dropped before the path is
            // put back between path and name: "/dir" with "a.txt" gives "dir/a.txt", 32 + 2 + 9 +
            // 1 = 44 = 35 + 4 + 5.
            part.checksumBytes += files.count * (lineBytes + folder.pathBytes) -
                                  cutOnTheWay * folder.renamedBytes + files.nameBytes -
                                  (renames ? files.longNameExcess : 0);
            part.checksummed += files.count;
        }
    }
}

void DiscImageTally::addLinkTargetData(std::uint64_t bytes) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        // Writers that replace links store the target's data in the link's place.
        if (writerTable[place].rules.selection.replacesLinks) {
            addData(place, bytes);
        }
    }
}

void DiscImageTally::addSharedFileData(std::uint64_t bytes) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        const WriterRules& rules = writerTable[place].rules;
        // Of several hard links only the first met adds data here; pickers count linked data in
        // addKeptFiles instead.
        if (rules.storesLinkedDataOnce && !rules.selection.picks()) {
            addData(place, bytes);
        }
    }
}

void DiscImageTally::addRepeatedFileData(std::uint64_t bytes) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        // These writers store the data at each link, so every further link adds it again.
        if (!writerTable[place].rules.storesLinkedDataOnce &&
            writerTable[place].rules.selection.takesEveryName()) {
            addData(place, bytes);
        }
    }
}

void DiscImageTally::addStop(std::size_t place, std::string_view path, StopKind kind) {
    Part& part = m_parts[place];
    // A stop wins if none is held yet, if its rank is higher, or if ranks tie and comesFirstOnDisc
    // puts it earlier; otherwise the held stop stays.
    const bool first =
        part.stopKind == StopKind::none || precedence(kind) > precedence(part.stopKind) ||
        (precedence(kind) == precedence(part.stopKind) && comesFirstOnDisc(path, part.stop));
    if (first) {
        // Assigning the view into std::string copies the text, so the stop outlives the caller's
        // buffer.
        part.stop = path;
        part.stopKind = kind;
    }
}

void DiscImageTally::addClashes(std::span<const std::pair<Clash, std::string>> clashes) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        const WriterRules& rules = writerTable[place].rules;
        // Per writer, only the first clash it stops at goes to addStop, with the kind
        // rules.clashStop gives.
        bool stopped = false;
        for (const auto& [clash, path] : clashes) {
            switch (rules.onClash[static_cast<std::size_t>(clash)]) {
            case ClashOutcome::stops:
                if (!stopped) {
                    addStop(place, path, rules.clashStop);
                    stopped = true;
                }
                break;
            case ClashOutcome::writesBeside:
                // Each clash written beside the other counts as one mismatch of the path tables.
                m_parts[place].pathTablesMismatch.add(1, path);
                break;
            case ClashOutcome::replaces:
            case ClashOutcome::ignores:
                break;
            }
        }
    }
}

void DiscImageTally::addFindings(std::string_view path, const FolderLaidOut& folder) {
    // Folders with nothing found return before any path string is built.
    if (!folder.anyFindings()) {
        return;
    }
    const NameFindings& names = folder.findings;
    for (const FindingKind kind : findingKinds) {
        if (names.count(kind) != 0) {
            // Paths are built only for kinds with a count, from the first name in byte order.
            m_findings.add(kind, names.count(kind), entryPath(path, names.first(kind)));
        }
    }
    for (std::size_t place = 0; place < writerCount; ++place) {
        const FolderStop& stop = folder.stops[place];
        if (stop.kind != StopKind::none) {
            addStop(place, entryPath(path, stop.name), stop.kind);
        }
    }
}

void DiscImageTally::addFinding(FindingKind kind, std::uint64_t count, std::string_view path) {
    m_findings.add(kind, count, path);
}

// Carries all but data sectors and tooLargeFile, which each caller adds as its rules allow.
void DiscImageTally::addFoldersOf(std::size_t place, const Part& other) {
    Part& part = m_parts[place];
    part.folders += other.folders;
    part.checksumBytes += other.checksumBytes;
    part.checksummed += other.checksummed;
    if (other.stopKind != StopKind::none) {
        addStop(place, other.stop, other.stopKind);
    }
    part.pathTablesMismatch.add(other.pathTablesMismatch.count, other.pathTablesMismatch.firstPath);
}

// Carries everything for every writer, findings included.
void DiscImageTally::add(const DiscImageTally& other) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        const Part& theirs = other.m_parts[place];
        addFoldersOf(place, theirs);
        m_parts[place].dataSectors += theirs.dataSectors;
        m_parts[place].tooLargeFile = m_parts[place].tooLargeFile || theirs.tooLargeFile;
    }
    m_findings.add(other.m_findings);
}

void DiscImageTally::addPicked(const DiscImageTally& other) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        // Only pickers take the copy; tooLargeFile is not carried, and of the findings only
        // selection kinds are.
        if (!writerTable[place].rules.selection.picks()) {
            continue;
        }
        const Part& theirs = other.m_parts[place];
        addFoldersOf(place, theirs);
        m_parts[place].dataSectors += theirs.dataSectors;
    }
    for (const FindingKind kind : findingKinds) {
        if (const Finding& found = other.m_findings[kind]; isSelection(kind) && found.count != 0) {
            m_findings.add(kind, found.count, found.firstPath);
        }
    }
}

void DiscImageTally::addRenamedCopy(const DiscImageTally& other) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        // The copy adds folders, checksum lines, stops and mismatches but no data, which the
        // original already counted.
        if (writerTable[place].rules.selection.renamesLongNames) {
            addFoldersOf(place, other.m_parts[place]);
        }
    }
}

void DiscImageTally::addFolders(const DiscImageTally& other) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        const Part& theirs = other.m_parts[place];
        addFoldersOf(place, theirs);
        // Writers that store linked data once counted it where it first lay.
        if (!writerTable[place].rules.storesLinkedDataOnce) {
            m_parts[place].dataSectors += theirs.dataSectors;
            m_parts[place].tooLargeFile = m_parts[place].tooLargeFile || theirs.tooLargeFile;
        }
    }
    m_findings.add(other.m_findings);
}

std::uint64_t DiscImageTally::sectors(Writer writer) const {
    const std::size_t place = placeOf(writer);
    const WriterRules& rules = writerTable[place].rules;
    const Part& part = m_parts[place];
    // min keeps the unsigned subtraction from wrapping: data 5 with 7 dropped gives 0, not a huge
    // number; the checksum bytes are converted to sectors as one file.
    return rules.layout->imageSectors(
        rules, part.folders,
        part.dataSectors - std::min(part.dataSectors, part.folders.droppedDataSectors) +
            sectorsFor(part.checksumBytes));
}

DiscImage DiscImageTally::image(Writer writer) const {
    const std::size_t place = placeOf(writer);
    const WriterRules& rules = writerTable[place].rules;
    const Part& part = m_parts[place];
    DiscImage image;
    image.sectors = sectors(writer);
    image.tooLargeFile = part.tooLargeFile;
    image.writerStops = part.stop;
    image.stopKind = part.stopKind;
    image.pathTablesMismatch = part.pathTablesMismatch;
    image.checksumFileBytes = part.checksumBytes;
    image.checksummedFiles = part.checksummed;
    image.dottedNames = part.folders.dottedNames;
    for (const FindingKind kind : findingKinds) {
        // Joining watched folders of one name is every writer's change.
        // The question on long names is told by the writer that asks it, not by its answer.
        const bool told = kind == FindingKind::merged ||
                          (kind == FindingKind::jolietQuestion ? rules.selection.asksBeforeLongNames
                           : isSelection(kind)                 ? rules.selection.picks()
                                                               : rules.changesNames);
        if (const Finding& found = m_findings[kind]; told && found.count != 0) {
            image.findings.add(kind, found.count, found.firstPath);
        }
    }
    return image;
}

} // namespace brimline::image
