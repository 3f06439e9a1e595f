#include "core/image/LibisofsFolder.h"

#include "core/image/FolderLayout.h"
#include "core/image/ImageNames.h"
#include "core/image/Iso9660.h"
#include "core/image/LongNames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace brimline::image {

namespace {

// Whether the subfolders of a folder of this place lie deeper than an ISO 9660 tree that keeps to
// eight levels allows.
bool movesSubfoldersOf(const FolderPlace& place) {
    return place.isoDepth + 1 > deepestIsoDepth;
}

// Whether two writers lay out a folder alike where no folder is moved for its depth.
bool sameButForDeepPaths(const LibisofsRules& a, LibisofsRules b) {
    b.allowsDeepPaths = a.allowsDeepPaths;
    return a == b;
}

// The sectors that the records of the folders a writer moved to the root add to it, after its
// own records. Only their number and total length are kept: they are placed as records of that
// many bytes each on average, which is exact where their names are of one length.
std::uint64_t movedToRootSectors(const FolderSectors& folders) {
    if (folders.movedRecords == 0) {
        return 0;
    }
    const std::uint64_t halves = folders.movedRecordBytes / 2;
    const std::uint64_t longer = halves % folders.movedRecords;
    const std::uint64_t each = 2 * (halves / folders.movedRecords);
    std::uint64_t length = folders.rootRecordBytes;
    for (std::uint64_t record = 0; record < folders.movedRecords; ++record) {
        placeRecordWithinSector(length, each + (record < longer ? 2 : 0));
    }
    return sectorsFor(length) - sectorsFor(folders.rootRecordBytes) +
           sectorsFor(folders.rootContinuedBytes + folders.movedContinuedBytes) -
           sectorsFor(folders.rootContinuedBytes);
}

constexpr std::size_t rootExtras = sharingField + continuationField; // the root's marker, pointer
constexpr std::size_t jolietPathLimit = 240;
constexpr int mostMangleDigits = 7;
// The Rock Ridge fields of a folder moved to the root (rrip_calc_len of rockridge.c): the link to
// it where it was (CL), the link back from its ".." (PL), its mark where it is now (RE).
constexpr std::size_t childLinkField = 12;
constexpr std::size_t parentLinkField = 12;
constexpr std::size_t relocatedField = 4;

// The Rock Ridge fields of a record that holds `used` bytes before them: their length inside
// the record and the length they add to the folder's continuation area.
struct SystemUse {
    std::size_t inRecord = 0;
    std::uint64_t continued = 0;
};

// Fits a record's Rock Ridge fields as rrip_calc_len of rockridge.c does, in up to three tries:
// all in the record; with a continuation pointer and the rest in the continuation area, if that
// stays in the area's current sector; else the same once more, each piece written to the area
// (susp_calc_add_to_ce) checked against the sector it would cross as if the area still went on
// where it stands, a piece that would cross starting the next sector after a pointer, and the
// rest of the area's sector reserved besides. So the area it reserves, which is what the image
// holds, can be a sector longer than what it fills.
class SystemUseFit {
public:
    SystemUseFit(const Entry& entry, std::size_t used, std::size_t attributesField,
                 std::uint64_t area, std::size_t movedField = 0)
        : m_entry(entry), m_space(longestRecord - used - 1),
          m_fixed(attributesField + timesField + movedField +
                  (entry.kind == EntryKind::device ? deviceField : 0)),
          m_area(area) {}

    [[nodiscard]] SystemUse fit() {
        SystemUse use{m_fixed, 0};
        if (!tryFit(use, false)) {
            use = {m_fixed, 0};
            tryFit(use, true);
            const std::uint64_t left = sectorBytes - m_area % sectorBytes;
            if (use.continued + continuationField > left) {
                m_hopping = true;
                use = {m_fixed, 0};
                tryFit(use, true);
                use.continued += m_area % sectorBytes == 0 ? 0 : left;
            }
        }
        use.inRecord = even(use.inRecord);
        return use;
    }

private:
    bool tryFit(SystemUse& use, bool continued) {
        if (continued) {
            use.inRecord += continuationField;
        }
        const std::size_t name = m_entry.name.size();
        if (use.inRecord + nameFieldHead + name <= m_space) {
            use.inRecord += nameFieldHead + name;
        } else {
            if (!continued) {
                return false;
            }
            addPiece(use, nameFieldHead + name - (m_space - use.inRecord - nameFieldHead));
            use.inRecord = m_space;
        }
        return m_entry.kind != EntryKind::link || fitLink(use, continued);
    }

    // One field, or one part of a field, written to the continuation area.
    void addPiece(SystemUse& use, std::uint64_t piece) const {
        const std::uint64_t at = m_area + use.continued;
        if (m_hopping && (at + piece + continuationField - 1) / sectorBytes != at / sectorBytes) {
            use.continued += continuationField;
            const std::uint64_t past = (m_area + use.continued) % sectorBytes;
            use.continued += past == 0 ? 0 : sectorBytes - past;
        }
        use.continued += piece;
    }

    bool fitLink(SystemUse& use, bool continued) {
        std::size_t field = linkFieldHead;
        bool elsewhere = use.continued != 0;
        const std::string_view target = m_entry.linkTarget;
        for (std::size_t from = 0;;) {
            const std::size_t slash = target.find('/', from);
            const std::string_view part =
                target.substr(from, slash == std::string_view::npos ? slash : slash - from);
            const std::size_t component =
                componentHead + (part == "." || part == ".." ? 0 : part.size());
            if (!elsewhere) {
                if (use.inRecord + field + component > m_space) {
                    if (!continued) {
                        return false;
                    }
                    elsewhere = true;
                } else {
                    field += component;
                }
            }
            if (elsewhere) {
                continueLink(use, field, component);
            }
            if (slash == std::string_view::npos || slash + 1 == target.size()) {
                break;
            }
            from = slash + 1;
        }
        if (elsewhere) {
            addPiece(use, field);
        } else {
            use.inRecord += field;
        }
        return true;
    }

    // A link target field holds at most 255 bytes; a longer target goes on in further fields,
    // and a component too long for one field is split.
    void continueLink(SystemUse& use, std::size_t& field, std::size_t component) const {
        constexpr std::size_t fieldLimit = 255;
        constexpr std::size_t componentLimit = 250;
        if (field + component <= fieldLimit) {
            field += component;
        } else if (component <= componentLimit) {
            addPiece(use, field);
            field = linkFieldHead + component;
        } else if (const std::size_t fits = fieldLimit - field - componentHead;
                   component - componentLimit <= fits) {
            addPiece(use, fieldLimit);
            field = linkFieldHead + (component - fits);
        } else {
            addPiece(use, field);
            addPiece(use, fieldLimit);
            field = linkFieldHead + (component - componentLimit) + componentHead;
        }
    }

    const Entry& m_entry;
    std::size_t m_space;
    std::size_t m_fixed;
    std::uint64_t m_area; // the folder's continuation area before this record's
    bool m_hopping = false;
};

// The order of two UCS-2 names, as std::u16string_view::compare gives it: four characters are
// compared at a time until they differ.
int compareUcs2(std::u16string_view name, std::u16string_view other) {
    const std::size_t common = std::min(name.size(), other.size());
    std::size_t at = 0;
    for (; at + 4 <= common; at += 4) {
        std::uint64_t word = 0;
        std::uint64_t otherWord = 0;
        std::memcpy(&word, name.data() + at, sizeof word);
        std::memcpy(&otherWord, other.data() + at, sizeof otherWord);
        if (word != otherWord) {
            break;
        }
    }
    for (; at < common; ++at) {
        if (name[at] != other[at]) {
            return name[at] < other[at] ? -1 : 1;
        }
    }
    return name.size() == other.size() ? 0 : name.size() < other.size() ? -1 : 1;
}

// libisofs reads a link's target into room for 1,023 bytes and a zero, and fails a longer
// target as "Rock Ridge path too long" (lfs_readlink of fs_local.c, with LIBISOFS_NODE_PATH_MAX
// of node.h): it counts the target's bytes, not those of the field that holds it. It then fails
// a target with a component of more than 255 bytes as "Rock Ridge leaf name too long"
// (iso_node_is_valid_link_dest of node.c, LIBISOFS_NODE_NAME_MAX).
constexpr std::size_t longestTarget = 1023;

// A target libisofs reads but fails for a component of more than 255 bytes.
bool targetNameTooLong(const Entry& entry) {
    constexpr std::size_t longestComponent = 255;
    if (entry.kind != EntryKind::link || entry.linkTarget.size() > longestTarget) {
        return false;
    }
    const std::string_view target = entry.linkTarget;
    for (std::size_t from = 0; from < target.size();) {
        const std::size_t slash = std::min(target.find('/', from), target.size());
        if (slash - from > longestComponent) {
            return true;
        }
        from = slash + 1;
    }
    return false;
}

bool targetTooLong(const Entry& entry) {
    return (entry.kind == EntryKind::link && entry.linkTarget.size() > longestTarget) ||
           targetNameTooLong(entry);
}

// A burner that adds a folder's entries one by one adds each only when it can stat it: a link
// that leads nowhere stays out, and so do fifos and sockets. An entry that libisofs fails to add
// (a link of too long a target) stays out too: the burner lists the error and writes the rest.
bool leftOut(const LibisofsRules& rules, const Entry& entry) {
    return !rules.stopsAtUnreadableLink &&
           (entry.kind == EntryKind::special ||
            (entry.kind == EntryKind::link && (entry.leadsNowhere || targetTooLong(entry))));
}

// The checksum file a writer adds at the root (SelectionRules::addsChecksumFile).
const Entry checksumFile{".checksum.md5", EntryKind::file, {}};

bool hiddenBelowWatched(const Entry& entry, bool isRoot) {
    return !isRoot && entry.name.starts_with('.');
}

bool replaceable(const Entry& entry) {
    return entry.kind == EntryKind::link && !entry.leadsNowhere && !entry.loops &&
           (entry.leadsTo == EntryKind::file || entry.leadsTo == EntryKind::folder);
}

// A child of a folder with a name of its own, while clashing names are made unique.
template <typename Name> struct Renamed {
    Name name;
    const Entry* entry;
};

// How many children of a folder hold each name while names are made unique.
template <typename Name> class NameCounts {
public:
    template <typename Child> explicit NameCounts(const std::vector<Child>& children) {
        for (const Child& child : children) {
            ++m_counts[child.name];
        }
    }
    [[nodiscard]] bool contains(const Name& name) const { return m_counts.contains(name); }
    void rename(Name& name, const Name& newName) {
        if (--m_counts[name] == 0) {
            m_counts.erase(name);
        }
        name = newName;
        ++m_counts[newName];
    }

private:
    std::unordered_map<Name, std::size_t> m_counts;
};

template <typename Name>
Name numbered(const Name& stem, int counter, int digits, const Name& tail) {
    Name number(static_cast<std::size_t>(digits), '0');
    for (auto at = number.rbegin(); at != number.rend(); ++at, counter /= 10) {
        *at = static_cast<typename Name::value_type>('0' + counter % 10);
    }
    return stem + number + tail;
}

// Gives children [first, last] numbered names of `digits` digits that no child holds yet.
// False when the numbers run out; the children renamed until then keep their new names, and the
// next attempt starts from the first child's new name, as the writer's does.
template <typename Child, typename Name, typename Split>
bool numberRun(std::vector<Child>& children, std::size_t first, std::size_t last, int digits,
               Split split, NameCounts<Name>& counts) {
    const auto [stem, tail] = split(children[first], digits);
    int limit = 1;
    for (int d = 0; d < digits; ++d) {
        limit *= 10;
    }
    int counter = 0;
    for (std::size_t k = first; k <= last; ++k) {
        Name candidate;
        do {
            candidate = numbered(stem, counter, digits, tail);
            if (++counter > limit) {
                return false;
            }
        } while (counts.contains(candidate));
        counts.rename(children[k].name, candidate);
    }
    return true;
}

// Makes the names of a sorted folder unique the way the writer does: each run of equal names is
// renamed by putting a counter of the fewest digits that serves the whole run before the
// extension, cutting the name to make room. Returns whether any name changed.
template <typename Child, typename Name, typename Split>
bool makeUnique(std::vector<Child>& children, Split split) {
    const auto equalNames = [](const Child& a, const Child& b) {
        return a.name == b.name;
    };
    if (std::adjacent_find(children.begin(), children.end(), equalNames) == children.end()) {
        return false;
    }
    NameCounts<Name> counts(children);
    bool changed = false;
    for (std::size_t first = 0; first < children.size(); ++first) {
        std::size_t last = first;
        while (last + 1 < children.size() && children[last + 1].name == children[first].name) {
            ++last;
        }
        if (last == first) {
            continue;
        }
        changed = true;
        for (int digits = 1; digits <= mostMangleDigits; ++digits) {
            if (numberRun(children, first, last, digits, split, counts)) {
                break;
            }
        }
        first = last;
    }
    return changed;
}

// Whether children in the order of their names' bytes stay in order, their names unique, when
// each name is its bytes and a child one longer than its bytes has a dot after them. A dot after
// a name keeps it before the names it begins unless the next byte of one of them is lower than
// the dot, or is the dot and ends the name.
template <typename Child> bool dotsKeepOrder(const std::vector<Child>& children) {
    for (std::size_t k = 1; k < children.size(); ++k) {
        const std::string_view name = children[k - 1].entry->name;
        const std::string_view next = children[k].entry->name;
        if (children[k - 1].size == name.size() || !next.starts_with(name) ||
            next.size() == name.size()) {
            continue;
        }
        const char after = next[name.size()];
        const bool nextDotted = children[k].size > next.size();
        if (after < '.' || (after == '.' && next.size() == name.size() + 1 && !nextDotted)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::uint64_t LibisofsFolder::imageSectors(const WriterRules& rules, const FolderSectors& folders,
                                           std::uint64_t dataSectors) {
    // Sectors before the directory trees: the system area, then the primary and Joliet volume
    // descriptors and the terminator.
    const bool joliet = rules.libisofs.writesJoliet &&
                        !(rules.selection.asksBeforeLongNames && folders.longNames != 0);
    const std::uint64_t leadSectors = 16 + (joliet ? 3 : 2);
    // The writer starts file data no earlier than this sector, after one sector that empty
    // files point to.
    constexpr std::uint64_t firstDataSector = 33;
    constexpr std::uint64_t emptyFileSectors = 1;
    // Each tree has its path table twice, in either byte order.
    const std::uint64_t pathTables =
        2 * sectorsFor(rootPathTableBytes + folders.isoPathTableBytes) +
        (joliet ? 2 * sectorsFor(rootPathTableBytes + folders.jolietPathTableBytes) : 0);
    const std::uint64_t structure = leadSectors + folders.directorySectors +
                                    movedToRootSectors(folders) -
                                    (joliet ? 0 : folders.jolietSectors) + pathTables;
    return std::max(firstDataSector, structure + emptyFileSectors) + dataSectors +
           rules.paddingSectors;
}

const Layout libisofsLayout{
    []() -> std::unique_ptr<WriterLayout> { return std::make_unique<LibisofsFolder>(); },
    LibisofsFolder::imageSectors};

LibisofsFolder::LibisofsFolder() {
    m_renaming = std::any_of(writerTable.begin(), writerTable.end(), [](const WriterRow& row) {
        return row.rules.layout == &libisofsLayout && row.rules.selection.renamesLongNames;
    });
    for (std::size_t place = 0; place < writerCount; ++place) {
        const WriterRules& rules = writerTable[place].rules;
        if (rules.layout == &libisofsLayout) {
            if (m_renamesTold == SIZE_MAX && !rules.libisofs.dotsJolietFilesWithoutExtension) {
                m_renamesTold = m_served.size();
            }
            if (m_selectionTold == SIZE_MAX && rules.selection.picks()) {
                m_selectionTold = m_served.size();
            }
            Served& served =
                m_served.emplace_back(Served{place, &rules.libisofs, &rules.selection, {}, {}});
            for (std::size_t earlier = 0; earlier + 1 < m_served.size(); ++earlier) {
                const Served& other = m_served[earlier];
                if (rules.selection.renamesLongNames && other.selection->picks() &&
                    !other.selection->renamesLongNames && *other.rules == rules.libisofs) {
                    served.twin = earlier;
                    served.renamesTwin = true;
                }
            }
            for (std::size_t earlier = 0; earlier + 1 < m_served.size(); ++earlier) {
                if (rules.selection.picks() && served.twin == SIZE_MAX &&
                    !m_served[earlier].selection->picks() &&
                    sameButForDeepPaths(*m_served[earlier].rules, rules.libisofs)) {
                    served.twin = earlier;
                }
            }
        }
    }
}

FolderPlace LibisofsFolder::subfolderPlace(FolderPlace parent, std::size_t jolietLength) {
    const auto path = static_cast<std::uint32_t>(parent.jolietPath + 1 + 2 * jolietLength);
    return {path, parent.inJoliet && path <= jolietPathLimit};
}

// The children are added in the order of their names' bytes, which the sorts of the Joliet tree
// keep, and those of the ISO 9660 tree mostly. When every name is plain ASCII short enough for
// the Joliet tree, the Joliet names are the names' bytes, already in order: they are written out
// only if the dot libisofs by itself adds changes that order.
void LibisofsFolder::layOut(const FolderToLayOut& folder, FolderLaidOut& out) {
    const std::span<const Entry> entries = folder.entries;
    const NameOrder& byName = folder.byName;
    const FolderPlace place = folder.place;
    // Below a folder it renamed, a writer that renames long names may stand elsewhere in the Joliet
    // tree than the others: it lays the folder out on its own.
    m_renamedPlace = m_renaming && folder.place.jolietCut != 0;
    for (Served& writer : m_served) {
        writer.iso.clear();
        writer.joliet.clear();
        writer.keepsFolder = keepsFolder(*writer.selection, place) &&
                             !(writer.selection->renamesLongNames && place.graftedOver);
        writer.likeTwin = (writer.renamesTwin && !m_renamedPlace && writer.keepsFolder) ||
                          (writer.twin != SIZE_MAX && writer.keepsFolder &&
                           !(folder.isRoot && writer.selection->addsChecksumFile) &&
                           !(!writer.rules->allowsDeepPaths &&
                             (folder.isRoot || place.movedToRoot() || movesSubfoldersOf(place))));
    }
    m_renamed.clear();
    m_jolietNames.clear();
    m_findings = &out.findings;
    m_places.assign(entries.size(), {0, false});
    m_replaced.clear();
    m_replaced.reserve(entries.size());
    m_replacedOf.assign(entries.size(), nullptr);
    const bool plain =
        place.inJoliet && byName.plain() &&
        std::all_of(folder.sorted.begin(), folder.sorted.end(),
                    [](const Entry* entry) { return entry->name.size() <= libisofsJolietLimit; });
    for (const Entry* const listed : folder.sorted) {
        const Entry& entry = *listed;
        const auto index = static_cast<std::size_t>(listed - entries.data());
        FolderPlace& entryPlace = m_places[index];
        if (byName.plain()) {
            m_reader.read(entry.name, byName.mapped(index));
        } else {
            m_reader.read(entry.name);
        }
        if (!m_reader.validUtf8()) {
            m_findings->note(FindingKind::notUtf8, entry.name);
        }
        const bool isFolder = image::isFolder(entry);
        if (replaceable(entry)) {
            m_replacedOf[index] = &m_replaced.emplace_back(
                entry.targetsLinkTarget.empty()
                    ? Entry{entry.name, entry.leadsTo, {}}
                    : Entry{entry.name, EntryKind::link, entry.targetsLinkTarget});
        }
        noteSelection(entry, folder);
        for (Served& writer : m_served) {
            if (writer.renamesTwin) {
                if (writer.keepsFolder) {
                    renameOrStop(writer, entry, folder, out);
                }
                continue;
            }
            const Entry* const shown = written(writer, entry, folder);
            writer.shown = shown;
            if (writer.twin != SIZE_MAX && shown != m_served[writer.twin].shown) {
                writer.likeTwin = false;
            }
            if (shown == nullptr) {
                continue;
            }
            IsoChild& child = writer.iso.emplace_back();
            child.entry = shown;
            m_reader.writeIsoName(image::isFolder(*shown), writer.rules->level, child.name);
            noteLongName(writer, entry, *shown, folder, out);
        }
        const Entry* const replaced = m_replacedOf[index];
        if (!isFolder && entry.kind != EntryKind::file) {
            if (entry.leadsToRoot) {
                stopAtCopyOfRoot(entry, folder, out);
            }
            // The first such link in the order of the names' bytes is the first on the disc.
            if (targetTooLong(entry)) {
                for (const Served& writer : m_served) {
                    FolderStop& stop = out.stops[writer.place];
                    if (writer.rules->stopsAtUnreadableLink && stop.name.empty()) {
                        stop = {entry.name, StopKind::linkTargetTooLong};
                    }
                }
            }
            if (targetNameTooLong(entry)) {
                stopAtLinkThatCrashes(entry, folder, out);
            }
            if (replaced == nullptr) {
                continue; // links and special files exist only in the Rock Ridge view
            }
        }
        // A link a writer replaces by a file or folder is one in that writer's Joliet tree.
        const bool jolietFolder = image::isFolder(replaced != nullptr ? *replaced : entry);
        if (!place.inJoliet) {
            continue;
        }
        const std::size_t at = m_jolietNames.size();
        const std::size_t length =
            plain ? entry.name.size() : m_reader.appendJolietName(jolietFolder, m_jolietNames);
        const FolderPlace child = subfolderPlace(place, length);
        entryPlace = child;
        if (!child.inJoliet) {
            m_jolietNames.resize(at);
            if (replaced == nullptr) {
                m_findings->note(FindingKind::jolietLeftOut, entry.name);
            }
            continue;
        }
        const JolietChild named{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length),
                                replaced != nullptr ? replaced : &entry};
        if (length < m_reader.characterCount() && replaced == nullptr) {
            m_findings->note(FindingKind::jolietShortened, entry.name);
        }
        // libisofs by itself gives a file without an extension a dot of its own, which also
        // counts in the length of its path.
        const bool dotted = !jolietFolder && !m_reader.hasExtension();
        std::size_t dottedAt = SIZE_MAX;
        for (Served& writer : m_served) {
            if (writer.renamesTwin) {
                continue;
            }
            const Entry* const shown = written(writer, entry, folder);
            if (!writer.rules->writesJoliet || shown == nullptr || shown->kind == EntryKind::link) {
                continue;
            }
            if (!dotted || !writer.rules->dotsJolietFilesWithoutExtension) {
                writer.joliet.push_back(named);
                continue;
            }
            if (!subfolderPlace(place, length + 1).inJoliet) {
                continue;
            }
            if (dottedAt == SIZE_MAX) {
                dottedAt = plain ? 0 : m_jolietNames.size();
                if (!plain) {
                    m_jolietNames.resize(dottedAt + length);
                    std::copy_n(m_jolietNames.begin() + static_cast<std::ptrdiff_t>(at), length,
                                m_jolietNames.begin() + static_cast<std::ptrdiff_t>(dottedAt));
                    m_jolietNames.push_back(u'.');
                }
            }
            writer.joliet.push_back({static_cast<std::uint32_t>(dottedAt),
                                     static_cast<std::uint32_t>(length + 1), named.entry});
        }
    }
    for (Served& writer : m_served) {
        writer.jolietNames = plain ? JolietNames::unwritten : JolietNames::written;
        if (plain && !byName.repeats() &&
            (!writer.rules->dotsJolietFilesWithoutExtension || dotsKeepOrder(writer.joliet))) {
            writer.jolietNames = JolietNames::inOrder;
        }
    }
    out.subfolders.clear();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (image::isFolder(entries[k])) {
            out.subfolders.push_back(m_places[k]);
        }
    }
    for (Served& writer : m_served) {
        FolderSectors& each = out.sectors[writer.place];
        const std::uint64_t longNames = each.longNames;
        if (writer.likeTwin) {
            each = out.sectors[m_served[writer.twin].place];
            each.longNames = longNames;
            continue;
        }
        each = {.longNames = longNames};
        if (!writer.keepsFolder || writer.renamesTwin) {
            continue;
        }
        if (folder.isRoot && writer.selection->addsChecksumFile) {
            addChecksumFile(writer);
        }
        if (place.inJoliet && writer.rules->writesJoliet) {
            each.jolietSectors = layOutJoliet(writer, each.jolietPathTableBytes);
            each.directorySectors = each.jolietSectors;
        }
        each.directorySectors += layOutIso(writer, folder, each);
    }
    if (!m_renamed.empty() || m_renamedPlace) {
        layOutRenamed(folder, out);
    }
}

// Where a writer that renames long names stands in the Joliet tree, where it differs.
FolderPlace LibisofsFolder::renamedPlace(FolderPlace place) {
    if (place.jolietCut == FolderPlace::ownJolietPath) {
        place.inJoliet = place.jolietPath <= jolietPathLimit;
    } else {
        place.jolietPath -= place.jolietCut;
    }
    place.jolietCut = 0;
    return place;
}

// A writer that renames long names grafts each under its new name, and each link it replaces
// under the link's name, at its path in the project: below a folder it renamed, that path holds
// the folder's whole name, and its plugin finds no parent there.
void LibisofsFolder::renameOrStop(Served& writer, const Entry& entry, const FolderToLayOut& folder,
                                  FolderLaidOut& out) {
    const Entry* const shown = m_served[writer.twin].shown;
    writer.shown = shown;
    if (shown == nullptr) {
        return;
    }
    const bool longName = longInProject(entry, *shown, folder);
    const bool grafted = longName || (entry.kind == EntryKind::link && shown != &entry);
    FolderStop& stop = out.stops[writer.place];
    if (grafted && folder.place.renamedBytes != 0 && !folder.place.renamedStays &&
        stop.name.empty()) {
        stop = {entry.name, StopKind::noParent};
    }
    if (longName) {
        writer.likeTwin = false;
        const auto index = static_cast<std::size_t>(&entry - folder.entries.data());
        if (m_renamed.empty() || m_renamed.back() != index) {
            m_renamed.push_back(index);
        }
    }
}

// The names are cut in the order the folder lists its entries, the order in which Brasero's
// project adds them: the first of those cut alike keeps the cut name, the next are numbered.
void LibisofsFolder::layOutRenamed(const FolderToLayOut& folder, FolderLaidOut& out) {
    std::sort(m_renamed.begin(), m_renamed.end());
    m_renamedEntries.assign(folder.entries.begin(), folder.entries.end());
    m_renamedEntries.reserve(folder.entries.size() + m_renamed.size());
    m_renamedNames.clear();
    m_renamedNames.reserve(m_renamed.size());
    std::unordered_map<std::string, std::size_t> cutAlike;
    // The folders copied beside themselves: each entry's index, and its copy's.
    std::vector<std::pair<std::size_t, std::size_t>> copied;
    // Each renamed entry's place among the renamed entries, files first: the plugin grafts a
    // folder's path, which ends in a slash, after the files' paths of its folder.
    std::vector<std::pair<bool, std::size_t>> grafts;
    for (const std::size_t index : m_renamed) {
        const Entry& entry = folder.entries[index];
        const std::size_t number = ++cutAlike[renamedName(entry.name, 1)];
        const std::string_view renamed =
            m_renamedNames.emplace_back(renamedName(entry.name, number));
        // What libisofs fails to leave out (failsAsPattern) stays beside its renamed self: a
        // file's data stored once, a folder's renamed self a copy of it as it is.
        if (folder.place.patternPath || failsAsPattern(entry.name)) {
            m_renamedEntries.push_back(entry);
            m_renamedEntries.back().name = renamed;
            if (image::isFolder(entry)) {
                copied.emplace_back(index, m_renamedEntries.size() - 1);
            }
        } else {
            m_renamedEntries[index].name = renamed;
        }
        grafts.emplace_back(image::isFolder(entry), m_renamedEntries[index].name == renamed
                                                        ? index
                                                        : m_renamedEntries.size() - 1);
    }
    std::stable_sort(grafts.begin(), grafts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Where each renamed name was grafted last, and the renamed entries grafted over.
    std::unordered_map<std::string_view, std::size_t> graftedAt;
    std::vector<std::size_t> replaced;
    for (const auto& [folderGraft, at] : grafts) {
        const auto [earlier, first] = graftedAt.try_emplace(m_renamedEntries[at].name, at);
        if (!first) {
            replaced.push_back(earlier->second);
            earlier->second = at;
        }
    }
    const std::uint64_t dropped = dropReplacedByRenamed(folder, std::move(replaced), copied);
    std::vector<Served> all;
    for (const Served& writer : m_served) {
        if (writer.renamesTwin) {
            Served& alone = all.emplace_back(writer);
            alone.twin = SIZE_MAX;
            alone.renamesTwin = false;
        }
    }
    std::swap(all, m_served);
    const std::size_t selectionTold = std::exchange(m_selectionTold, SIZE_MAX);
    const std::size_t renamesTold = std::exchange(m_renamesTold, SIZE_MAX);
    NameFindings* const findings = m_findings;
    FolderLaidOut again;
    const FolderToLayOut renamed{
        m_renamedEntries,           m_renamedOrder, m_renamedOrder.sort(m_renamedEntries), {},
        renamedPlace(folder.place), folder.isRoot};
    std::vector<FolderPlace> subfolders = std::move(out.subfolders);
    layOut(renamed, again);
    // Where the writer stands in the Joliet tree in each subfolder it holds; it holds none of
    // one grafted over.
    std::size_t held = 0;
    for (std::size_t index = 0, k = 0; index < folder.entries.size(); ++index) {
        if (!image::isFolder(folder.entries[index]) || k >= subfolders.size()) {
            continue;
        }
        FolderPlace& shared = subfolders[k++];
        if (m_movedTo[index] == SIZE_MAX) {
            shared.graftedOver = true;
            continue;
        }
        if (held >= again.subfolders.size()) {
            continue;
        }
        const FolderPlace own = again.subfolders[held++];
        if (shared.inJoliet) {
            const std::uint32_t cut =
                shared.jolietPath - std::min(shared.jolietPath, own.jolietPath);
            shared.jolietCut = static_cast<std::uint8_t>(
                std::min<std::uint32_t>(cut, FolderPlace::ownJolietPath - 1));
        } else if (own.inJoliet) {
            shared.jolietPath = own.jolietPath;
            shared.jolietCut = FolderPlace::ownJolietPath;
        }
    }
    // The copies' places follow those of the folders listed, in the order they were renamed.
    for (std::size_t k = 0; k < copied.size(); ++k) {
        const std::size_t index = copied[k].first;
        const std::size_t own = held + k;
        FolderPlace place =
            FolderLayout::below(folder.place, folder.entries[index].name, folder.isRoot);
        place.jolietPath = own < again.subfolders.size() ? again.subfolders[own].jolietPath : 0;
        place.inJoliet = own < again.subfolders.size() && again.subfolders[own].inJoliet;
        place.jolietCut = 0;
        place.takenWhole = true;
        place.hidden = false;
        place.renamedBytes = 0;
        place.renamedStays = false;
        out.renamedCopies.push_back({index, m_renamedEntries[copied[k].second].name, place});
    }
    out.subfolders = std::move(subfolders);
    m_findings = findings;
    m_selectionTold = selectionTold;
    m_renamesTold = renamesTold;
    std::swap(all, m_served);
    for (const Served& writer : all) {
        out.sectors[writer.place] = again.sectors[writer.place];
        out.sectors[writer.place].droppedDataSectors += dropped;
        FolderStop& stop = out.stops[writer.place];
        if (stop.name.empty()) {
            stop = again.stops[writer.place];
        }
    }
}

// Brasero's plugin grafts each renamed name in place of what its parent holds of that name
// already: a name of 64 bytes or fewer, or a name renamed before it alike (the numbers of names
// cut alike can make a name another is cut to). Takes such entries out of the renamed entries
// (`replaced`: more by their places there) and keeps where each of those left moved
// (m_movedTo, SIZE_MAX for those taken out); returns the sectors of the data of the files of one
// link that are now on the disc nowhere.
std::uint64_t
LibisofsFolder::dropReplacedByRenamed(const FolderToLayOut& folder,
                                      std::vector<std::size_t> replaced,
                                      std::vector<std::pair<std::size_t, std::size_t>>& copied) {
    const std::unordered_set<std::string_view> renamed(m_renamedNames.begin(),
                                                       m_renamedNames.end());
    for (std::size_t index = 0; index < folder.entries.size(); ++index) {
        const Entry& entry = folder.entries[index];
        if (entry.name.size() <= longestUnrenamed && renamed.contains(entry.name)) {
            replaced.push_back(index);
        }
    }
    m_movedTo.resize(m_renamedEntries.size());
    std::iota(m_movedTo.begin(), m_movedTo.end(), std::size_t{0});
    if (replaced.empty()) {
        return 0;
    }
    std::uint64_t dropped = 0;
    for (const std::size_t at : replaced) {
        // A renamed copy beside what stays takes no data with it, and below a folder that stays
        // beside its copy as it is, the copy stores the data.
        dropped +=
            at < folder.entries.size() && m_movedTo[at] != SIZE_MAX && !folder.place.renamedStays
                ? sectorsFor(m_renamedEntries[at].dataBytes)
                : 0;
        m_movedTo[at] = SIZE_MAX;
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < m_renamedEntries.size(); ++k) {
        if (m_movedTo[k] != SIZE_MAX) {
            m_movedTo[k] = kept;
            m_renamedEntries[kept++] = m_renamedEntries[k];
        }
    }
    m_renamedEntries.resize(kept);
    std::erase_if(copied, [this](const auto& copy) { return m_movedTo[copy.second] == SIZE_MAX; });
    for (auto& [index, copy] : copied) {
        copy = m_movedTo[copy];
    }
    return dropped;
}

// Where leaving an entry out fails (failsAsPattern), libisofs adds it as it is: a hidden file or
// folder, or a link kept as a link, which it fails and leaves out where the target is too long.
const Entry* LibisofsFolder::written(const Served& writer, const Entry& entry,
                                     const FolderToLayOut& folder, bool targetRead) {
    const SelectionRules& selection = *writer.selection;
    if (!selection.picks()) {
        return leftOut(*writer.rules, entry) ? nullptr : &entry;
    }
    // Fifos and sockets it adds as libisofs finds them in a folder it fills.
    if (!writer.keepsFolder) {
        return nullptr;
    }
    const Entry* const asFound = targetRead && targetTooLong(entry) ? nullptr : &entry;
    if (folder.place.takenWhole) {
        return asFound;
    }
    const bool kept = folder.place.patternPath || failsAsPattern(entry.name);
    if (selection.leavesOutHidden && hiddenBelowWatched(entry, folder.isRoot)) {
        return kept ? asFound : nullptr;
    }
    const auto index = static_cast<std::size_t>(&entry - folder.entries.data());
    if (entry.kind == EntryKind::link && selection.replacesLinks) {
        const Entry* const replaced = m_replacedOf[index];
        const bool excluded = entry.leadsNowhere || entry.loops;
        return replaced != nullptr ? replaced : excluded && kept ? asFound : nullptr;
    }
    if (image::isFolder(entry) &&
        !keepsFolder(selection, FolderLayout::below(folder.place, entry.name, folder.isRoot))) {
        return nullptr;
    }
    return &entry;
}

// Brasero asks before it writes a Joliet tree of a name longer than 64 bytes; only the names of
// its project count, not those of what libisofs took whole.
void LibisofsFolder::noteLongName(const Served& writer, const Entry& entry, const Entry& shown,
                                  const FolderToLayOut& folder, FolderLaidOut& out) {
    if (!writer.selection->asksBeforeLongNames || !longInProject(entry, shown, folder)) {
        return;
    }
    ++out.sectors[writer.place].longNames; // kept when the folder's sectors are set
    if (static_cast<std::size_t>(&writer - m_served.data()) == m_selectionTold) {
        m_findings->note(FindingKind::jolietQuestion, shown.name);
    }
}

bool LibisofsFolder::longInProject(const Entry& entry, const Entry& shown,
                                   const FolderToLayOut& folder) {
    return shown.name.size() > longestUnrenamed && shown.kind != EntryKind::link &&
           shown.kind != EntryKind::special && !folder.place.takenWhole &&
           !hiddenBelowWatched(entry, folder.isRoot) &&
           !(image::isFolder(shown) &&
             FolderLayout::below(folder.place, entry.name, folder.isRoot).takenWhole);
}

void LibisofsFolder::stopAtCopyOfRoot(const Entry& entry, const FolderToLayOut& folder,
                                      FolderLaidOut& out) {
    for (const Served& writer : m_served) {
        FolderStop& stop = out.stops[writer.place];
        const Entry* const shown = written(writer, entry, folder);
        if (writer.selection->replacesLinks && stop.name.empty() && shown != nullptr &&
            shown != &entry) {
            stop = {entry.name, StopKind::writerHangs};
        }
    }
}

// libisofs 1.5.4, filling a folder, fails a link whose target holds a name longer than 255 bytes
// but then writes through the pointer to the link it did not make (default_create_node of
// builder.c): Brasero, which adds such a link where leaving it out fails (it leads nowhere),
// corrupts its heap and aborts before it has written the image.
void LibisofsFolder::stopAtLinkThatCrashes(const Entry& entry, const FolderToLayOut& folder,
                                           FolderLaidOut& out) {
    for (const Served& writer : m_served) {
        FolderStop& stop = out.stops[writer.place];
        if (writer.selection->picks() && stop.name.empty() &&
            written(writer, entry, folder, false) == &entry) {
            stop = {entry.name, StopKind::writerCrashes};
        }
    }
}

void LibisofsFolder::noteSelection(const Entry& entry, const FolderToLayOut& folder) {
    if (m_selectionTold == SIZE_MAX || !m_served[m_selectionTold].keepsFolder ||
        folder.place.takenWhole) {
        return;
    }
    const SelectionRules& selection = *m_served[m_selectionTold].selection;
    if (entry.kind == EntryKind::link && entry.leadsNowhere) {
        m_findings->note(FindingKind::brokenLinkLeftOut, entry.name);
    } else if (selection.leavesOutHidden && hiddenBelowWatched(entry, folder.isRoot)) {
        m_findings->note(FindingKind::hiddenLeftOut, entry.name);
    } else if (entry.kind == EntryKind::link && entry.loops) {
        m_findings->note(FindingKind::linkLoopLeftOut, entry.name);
    } else if (entry.kind == EntryKind::link && replaceable(entry)) {
        m_findings->note(FindingKind::linkReplaced, entry.name);
    } else if (entry.kind == EntryKind::folder &&
               !keepsFolder(selection,
                            FolderLayout::below(folder.place, entry.name, folder.isRoot))) {
        m_findings->note(FindingKind::deepLeftOut, entry.name);
    }
}

void LibisofsFolder::addChecksumFile(Served& writer) {
    m_reader.read(checksumFile.name);
    IsoChild& child = writer.iso.emplace_back();
    child.entry = &checksumFile;
    m_reader.writeIsoName(false, writer.rules->level, child.name);
}

// Equal names keep the order of the names on disk, which decides who gets which number.
void LibisofsFolder::sortIso(std::vector<IsoChild>& children) {
    std::sort(children.begin(), children.end(), [](const IsoChild& a, const IsoChild& b) {
        const std::strong_ordering order = a.name <=> b.name;
        return order != 0 ? order < 0 : a.entry->name < b.entry->name;
    });
}

void LibisofsFolder::sortJoliet(std::vector<JolietChild>& children) {
    std::sort(children.begin(), children.end(), [this](const JolietChild& a, const JolietChild& b) {
        const int order = compareUcs2(jolietName(a), jolietName(b));
        return order != 0 ? order < 0 : a.entry->name < b.entry->name;
    });
}

// Writes out Joliet names that are their entries' bytes, with a dot after a name longer by one.
void LibisofsFolder::writeJolietNames(Served& writer) {
    for (JolietChild& child : writer.joliet) {
        const std::string_view name = child.entry->name;
        child.at = static_cast<std::uint32_t>(m_jolietNames.size());
        m_jolietNames.append(name.begin(), name.end());
        if (child.size > name.size()) {
            m_jolietNames.push_back(u'.');
        }
    }
}

// Clashing names are rare: they are made unique on names of their own, then put back.
void LibisofsFolder::renameIso(Served& writer) {
    std::vector<IsoChild>& children = writer.iso;
    std::vector<Renamed<std::string>> renamed;
    renamed.reserve(children.size());
    for (const IsoChild& child : children) {
        renamed.push_back({child.name.text(), child.entry});
    }
    // xorriso lets a folder's name keep an extension (libisofs's allow_dir_id_ext), and
    // mangle_single_dir of ecma119_tree.c then splits a folder's name at its dot as a file's.
    const auto splitLevel1 = [](const Renamed<std::string>& child, int digits) {
        const std::string& name = child.name;
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos) {
            const std::size_t keep = (isFolder(*child.entry) ? 8U : 12U) - digits;
            return std::pair{name.substr(0, keep), std::string()};
        }
        const std::size_t keep = 8U - digits; // level 1 keeps room for a three-letter extension
        return std::pair{name.substr(0, std::min(dot, keep)), name.substr(dot)};
    };
    // Levels 2 and 3 share 31 characters between the name, the counter and the extension
    // (every file's name has a dot); a long extension gives up room, keeping three.
    const auto splitLevel2 = [](const Renamed<std::string>& child, int digits) {
        const std::string& name = child.name;
        const int limit = static_cast<int>(IsoName::capacity);
        if (isFolder(*child.entry)) {
            return std::pair{name.substr(0, static_cast<std::size_t>(limit - digits)),
                             std::string()};
        }
        const std::size_t dot = name.rfind('.');
        std::string extension = name.substr(dot + 1);
        int room = limit - static_cast<int>(extension.size()) - 1 - digits;
        if (room <= 0) {
            extension.resize(
                static_cast<std::size_t>(static_cast<int>(extension.size()) + room - 1));
            room = limit - static_cast<int>(extension.size()) - 1 - digits;
        }
        return std::pair{name.substr(0, std::min(dot, static_cast<std::size_t>(room))),
                         "." + extension};
    };
    if (writer.rules->level == IsoLevel::one) {
        makeUnique<Renamed<std::string>, std::string>(renamed, splitLevel1);
    } else {
        makeUnique<Renamed<std::string>, std::string>(renamed, splitLevel2);
    }
    for (std::size_t i = 0; i < renamed.size(); ++i) {
        children[i].name = IsoName(renamed[i].name);
    }
    sortIso(children);
}

void LibisofsFolder::renameJoliet(Served& writer) {
    std::vector<JolietChild>& children = writer.joliet;
    std::vector<Renamed<std::u16string>> renamed;
    renamed.reserve(children.size());
    for (const JolietChild& child : children) {
        renamed.push_back({std::u16string(jolietName(child)), child.entry});
    }
    // A name with an extension keeps 65 characters with the counter and the dot; an extension
    // too long to leave the name room gives up what the counter needs and one character of the
    // name, if it has one (mangle_single_dir of joliet.c). A folder's name, or a file's without
    // an extension, keeps 64.
    const auto split = [](const Renamed<std::u16string>& child, int digits) {
        const std::u16string& name = child.name;
        const std::size_t dot = isFolder(*child.entry) ? std::u16string::npos : name.rfind(u'.');
        if (dot == std::u16string::npos) {
            return std::pair{name.substr(0, static_cast<std::size_t>(64 - digits)),
                             std::u16string()};
        }
        std::u16string extension = name.substr(dot + 1);
        int room = 64 - static_cast<int>(extension.size()) - digits;
        if (room <= 0) {
            room = dot > 0 ? 1 : 0;
            extension.resize(static_cast<std::size_t>(64 - room - digits));
        }
        std::u16string stem = name.substr(0, std::min(dot, static_cast<std::size_t>(room)));
        return std::pair{stem, extension.empty() ? extension : u"." + extension};
    };
    makeUnique<Renamed<std::u16string>, std::u16string>(renamed, split);
    for (std::size_t i = 0; i < renamed.size(); ++i) {
        if (renamed[i].name != jolietName(children[i])) {
            // The renames told are those of the Joliet tree of the names as they are, without
            // the dot libisofs by itself adds: the first writer that keeps them so tells them.
            if (static_cast<std::size_t>(&writer - m_served.data()) == m_renamesTold) {
                m_findings->note(FindingKind::jolietRenamed, children[i].entry->name);
            }
            children[i].at = static_cast<std::uint32_t>(m_jolietNames.size());
            children[i].size = static_cast<std::uint32_t>(renamed[i].name.size());
            m_jolietNames += renamed[i].name;
        }
    }
    sortJoliet(children);
}

// Where the writer moves deep folders to the root, a subfolder moved leaves a record that points to
// it, and adds one to the root; the folder moved points back from its "..".
std::uint64_t LibisofsFolder::layOutIso(Served& writer, const FolderToLayOut& folder,
                                        FolderSectors& each) {
    const LibisofsRules& rules = *writer.rules;
    const bool isRoot = folder.isRoot;
    const bool movesSubfolders = !rules.allowsDeepPaths && movesSubfoldersOf(folder.place);
    const bool moved = !rules.allowsDeepPaths && folder.place.movedToRoot();
    std::vector<IsoChild>& children = writer.iso;
    sortIso(children);
    const auto equalNames = [](const IsoChild& a, const IsoChild& b) {
        return a.name == b.name;
    };
    if (std::adjacent_find(children.begin(), children.end(), equalNames) != children.end()) {
        renameIso(writer);
    }
    const std::size_t fixed = rules.attributesField + timesField + rules.dotNameField;
    std::uint64_t length = 0;
    placeRecordWithinSector(length, dotRecord + even(fixed + (isRoot ? rootExtras : 0)));
    placeRecordWithinSector(length, dotRecord + even(fixed + (moved ? parentLinkField : 0)));
    std::uint64_t continued = isRoot ? rules.extensionReference : 0;
    for (const IsoChild& child : children) {
        const bool subfolder = isFolder(*child.entry);
        const bool movedAway = subfolder && movesSubfolders;
        const std::size_t head = even(recordHead + child.name.size() + (subfolder ? 0 : 2));
        const SystemUse use = SystemUseFit(*child.entry, head, rules.attributesField, continued,
                                           movedAway ? childLinkField : 0)
                                  .fit();
        placeRecordWithinSector(length, head + use.inRecord);
        continued += use.continued;
        if (movedAway) {
            const SystemUse atRoot =
                SystemUseFit(*child.entry, head, rules.attributesField, 0, relocatedField).fit();
            ++each.movedRecords;
            each.movedRecordBytes += head + atRoot.inRecord;
            each.movedContinuedBytes += atRoot.continued;
        }
        if (subfolder) {
            each.isoPathTableBytes += pathTableEntry(child.name.size());
        }
    }
    if (isRoot && !rules.allowsDeepPaths) {
        each.rootRecordBytes = length;
        each.rootContinuedBytes = continued;
    }
    return sectorsFor(length) + sectorsFor(continued);
}

std::uint64_t LibisofsFolder::layOutJoliet(Served& writer, std::uint64_t& pathTableBytes) {
    std::vector<JolietChild>& children = writer.joliet;
    const JolietNames names = writer.jolietNames;
    if (names != JolietNames::inOrder) {
        if (names == JolietNames::unwritten) {
            writeJolietNames(writer);
        }
        sortJoliet(children);
        const auto equalNames = [this](const JolietChild& a, const JolietChild& b) {
            return jolietName(a) == jolietName(b);
        };
        if (std::adjacent_find(children.begin(), children.end(), equalNames) != children.end()) {
            renameJoliet(writer);
        }
    }
    const std::size_t version = writer.rules->jolietFileVersion;
    std::uint64_t length = 2 * dotRecord;
    for (const JolietChild& child : children) {
        const std::size_t name = 2 * std::size_t{child.size};
        placeRecordWithinSector(length,
                                even(recordHead + name + (isFolder(*child.entry) ? 0 : version)));
        if (isFolder(*child.entry)) {
            pathTableBytes += pathTableEntry(name);
        }
    }
    return sectorsFor(length);
}

} // namespace brimline::image
