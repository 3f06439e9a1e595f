#include "core/image/ImageFolder.h"

#include "core/image/ImageNames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace brimline::image {

namespace {

constexpr std::size_t recordHead = 33;   // a directory record before its name
constexpr std::size_t dotRecord = 34;    // the records of "." and ".."
constexpr std::size_t recordLimit = 255; // the longest directory record
constexpr std::size_t timesField = 26;   // Rock Ridge time stamps
constexpr std::size_t deviceField = 20;  // Rock Ridge device numbers
constexpr std::size_t nameFieldHead = 5; // Rock Ridge name, before the name
constexpr std::size_t linkFieldHead = 5; // Rock Ridge link target, before its components
constexpr std::size_t componentHead = 2; // one component of a link target
constexpr std::size_t continuationField = 28;
constexpr std::size_t rootExtras = 7 + continuationField; // the root's sharing marker and pointer
constexpr std::size_t jolietPathLimit = 240;
constexpr int mostMangleDigits = 7;

// How a writer lays out the ISO 9660 tree: the level of its names, and the Rock Ridge version it
// writes, which decides the length of the POSIX attributes field, of the extension reference
// that names the version (in the root's continuation area) and whether the records of "." and
// ".." carry a name field.
struct IsoRules {
    IsoLevel level;
    std::size_t attributesField;
    std::size_t extensionReference;
    std::size_t dotNameField;
};

// xorriso writes Rock Ridge 1.10 ("RRIP_1991A"), libisofs by itself 1.12 ("IEEE_1282"), whose
// attributes carry the file serial number and whose "." and ".." have an empty name field
// (rrip_calc_len of rockridge.c adds it unless the version is 1.10).
constexpr std::array<IsoRules, libisofsWriters.size()> isoRules{{
    {IsoLevel::one, 36, 237, 0},
    {IsoLevel::two, 44, 182, nameFieldHead},
}};

const IsoRules& rulesOf(Writer writer) {
    return isoRules[static_cast<std::size_t>(writer)];
}

std::size_t even(std::size_t length) {
    return length + length % 2;
}

// Adds one record to a directory's length; a record that would cross into the next sector
// starts that sector instead.
void addRecord(std::uint64_t& length, std::size_t record) {
    const std::uint64_t left = sectorBytes - length % sectorBytes;
    length += record > left ? left + record : record;
}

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
                 std::uint64_t area)
        : m_entry(entry), m_space(recordLimit - used - 1),
          m_fixed(attributesField + timesField +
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

bool isFolder(const Entry& entry) {
    return entry.kind == EntryKind::folder;
}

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
bool targetTooLong(const Entry& entry) {
    constexpr std::size_t longestTarget = 1023;
    constexpr std::size_t longestComponent = 255;
    if (entry.kind != EntryKind::link) {
        return false;
    }
    const std::string_view target = entry.linkTarget;
    if (target.size() > longestTarget) {
        return true;
    }
    for (std::size_t from = 0; from < target.size();) {
        const std::size_t slash = std::min(target.find('/', from), target.size());
        if (slash - from > longestComponent) {
            return true;
        }
        from = slash + 1;
    }
    return false;
}

// Xfburn adds a folder's entries one by one, each only when it can stat it: a link that leads
// nowhere stays out, and so do fifos and sockets. An entry that libisofs fails to add (a link of
// too long a target) stays out too: Xfburn lists the error and writes the rest.
bool leftOutByXfburn(const Entry& entry) {
    return entry.kind == EntryKind::special ||
           (entry.kind == EntryKind::link && (entry.leadsNowhere || targetTooLong(entry)));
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

void NameFindings::note(FindingKind kind, std::string_view name) {
    const auto index = static_cast<std::size_t>(kind);
    if (m_counts[index]++ == 0 || name < m_first[index]) {
        m_first[index] = name;
    }
    m_any = true;
}

FolderPlace ImageFolder::subfolderPlace(FolderPlace parent, std::size_t jolietLength) {
    const auto path = static_cast<std::uint32_t>(parent.jolietPath + 1 + 2 * jolietLength);
    return {path, parent.inJoliet && path <= jolietPathLimit};
}

WriterSectors ImageFolder::layOut(std::span<const Entry> entries, FolderPlace place, bool isRoot,
                                  std::vector<FolderPlace>& subfolders) {
    const std::span<const Entry* const> sorted = m_byName.sort(entries);
    return layOut(entries, m_byName, sorted, place, isRoot, subfolders);
}

// The children are added in the order of their names' bytes, which the sorts of the Joliet tree
// keep, and those of the ISO 9660 tree mostly. When every name is plain ASCII short enough for
// the Joliet tree, the Joliet names are the names' bytes, already in order: they are written out
// only if the dot libisofs by itself adds changes that order.
WriterSectors ImageFolder::layOut(std::span<const Entry> entries, const NameOrder& byName,
                                  std::span<const Entry* const> sorted, FolderPlace place,
                                  bool isRoot, std::vector<FolderPlace>& subfolders) {
    for (std::vector<IsoChild>& children : m_iso) {
        children.clear();
    }
    for (std::vector<JolietChild>& children : m_joliet) {
        children.clear();
    }
    m_jolietNames.clear();
    m_findings.clear();
    m_xorrisoStop = {};
    m_places.assign(entries.size(), {0, false});
    const bool plain = place.inJoliet && byName.plain() &&
                       std::all_of(sorted.begin(), sorted.end(), [](const Entry* entry) {
                           return entry->name.size() <= libisofsJolietLimit;
                       });
    for (const Entry* const listed : sorted) {
        const Entry& entry = *listed;
        const auto index = static_cast<std::size_t>(listed - entries.data());
        FolderPlace& entryPlace = m_places[index];
        if (byName.plain()) {
            m_reader.read(entry.name, byName.mapped(index));
        } else {
            m_reader.read(entry.name);
        }
        if (!m_reader.validUtf8()) {
            m_findings.note(FindingKind::notUtf8, entry.name);
        }
        const bool folder = isFolder(entry);
        for (const Writer writer : libisofsWriters) {
            if (writer == Writer::libisofs && leftOutByXfburn(entry)) {
                continue;
            }
            IsoChild& child = m_iso[static_cast<std::size_t>(writer)].emplace_back();
            child.entry = &entry;
            m_reader.writeIsoName(folder, rulesOf(writer).level, child.name);
        }
        if (!folder && entry.kind != EntryKind::file) {
            // The first such link in the order of the names' bytes is the first on the disc.
            if (m_xorrisoStop.empty() && targetTooLong(entry)) {
                m_xorrisoStop = entry.name;
            }
            continue; // links and special files exist only in the Rock Ridge view
        }
        if (!place.inJoliet) {
            continue;
        }
        const std::size_t at = m_jolietNames.size();
        const std::size_t length =
            plain ? entry.name.size() : m_reader.appendJolietName(folder, m_jolietNames);
        const FolderPlace child = subfolderPlace(place, length);
        entryPlace = child;
        if (!child.inJoliet) {
            m_jolietNames.resize(at);
            m_findings.note(FindingKind::jolietLeftOut, entry.name);
            continue;
        }
        const JolietChild named{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length),
                                &entry};
        jolietChildren(Writer::xorriso).push_back(named);
        if (length < m_reader.characterCount()) {
            m_findings.note(FindingKind::jolietShortened, entry.name);
        }
        // libisofs by itself gives a file without an extension a dot of its own, which also
        // counts in the length of its path.
        if (folder || m_reader.hasExtension()) {
            jolietChildren(Writer::libisofs).push_back(named);
        } else if (subfolderPlace(place, length + 1).inJoliet) {
            const std::size_t dotted = plain ? 0 : m_jolietNames.size();
            if (!plain) {
                m_jolietNames.resize(dotted + length);
                std::copy_n(m_jolietNames.begin() + static_cast<std::ptrdiff_t>(at), length,
                            m_jolietNames.begin() + static_cast<std::ptrdiff_t>(dotted));
                m_jolietNames.push_back(u'.');
            }
            jolietChildren(Writer::libisofs)
                .push_back({static_cast<std::uint32_t>(dotted),
                            static_cast<std::uint32_t>(length + 1), &entry});
        }
    }
    m_jolietNamesOf.fill(plain ? JolietNames::unwritten : JolietNames::written);
    if (plain && !byName.repeats()) {
        m_jolietNamesOf[static_cast<std::size_t>(Writer::xorriso)] = JolietNames::inOrder;
        if (dotsKeepOrder(jolietChildren(Writer::libisofs))) {
            m_jolietNamesOf[static_cast<std::size_t>(Writer::libisofs)] = JolietNames::inOrder;
        }
    }
    subfolders.clear();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (isFolder(entries[k])) {
            subfolders.push_back(m_places[k]);
        }
    }
    WriterSectors sectors;
    for (const Writer writer : libisofsWriters) {
        FolderSectors& each = sectors[static_cast<std::size_t>(writer)];
        if (place.inJoliet) {
            each.directorySectors = layOutJoliet(writer, each.jolietPathTableBytes);
        }
        each.directorySectors += layOutIso(writer, isRoot, each.isoPathTableBytes);
    }
    return sectors;
}

// Equal names keep the order of the names on disk, which decides who gets which number.
void ImageFolder::sortIso(std::vector<IsoChild>& children) {
    std::sort(children.begin(), children.end(), [](const IsoChild& a, const IsoChild& b) {
        const std::strong_ordering order = a.name <=> b.name;
        return order != 0 ? order < 0 : a.entry->name < b.entry->name;
    });
}

void ImageFolder::sortJoliet(std::vector<JolietChild>& children) {
    std::sort(children.begin(), children.end(), [this](const JolietChild& a, const JolietChild& b) {
        const int order = compareUcs2(jolietName(a), jolietName(b));
        return order != 0 ? order < 0 : a.entry->name < b.entry->name;
    });
}

// Writes out Joliet names that are their entries' bytes, with a dot after a name longer by one.
void ImageFolder::writeJolietNames(Writer writer) {
    for (JolietChild& child : jolietChildren(writer)) {
        const std::string_view name = child.entry->name;
        child.at = static_cast<std::uint32_t>(m_jolietNames.size());
        m_jolietNames.append(name.begin(), name.end());
        if (child.size > name.size()) {
            m_jolietNames.push_back(u'.');
        }
    }
}

// Clashing names are rare: they are made unique on names of their own, then put back.
void ImageFolder::renameIso(Writer writer) {
    std::vector<IsoChild>& children = m_iso[static_cast<std::size_t>(writer)];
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
    if (rulesOf(writer).level == IsoLevel::one) {
        makeUnique<Renamed<std::string>, std::string>(renamed, splitLevel1);
    } else {
        makeUnique<Renamed<std::string>, std::string>(renamed, splitLevel2);
    }
    for (std::size_t i = 0; i < renamed.size(); ++i) {
        children[i].name = IsoName(renamed[i].name);
    }
    sortIso(children);
}

void ImageFolder::renameJoliet(Writer writer) {
    std::vector<JolietChild>& children = jolietChildren(writer);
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
            if (writer == Writer::xorriso) {
                m_findings.note(FindingKind::jolietRenamed, children[i].entry->name);
            }
            children[i].at = static_cast<std::uint32_t>(m_jolietNames.size());
            children[i].size = static_cast<std::uint32_t>(renamed[i].name.size());
            m_jolietNames += renamed[i].name;
        }
    }
    sortJoliet(children);
}

std::uint64_t ImageFolder::layOutIso(Writer writer, bool isRoot, std::uint64_t& pathTableBytes) {
    const IsoRules& rules = rulesOf(writer);
    std::vector<IsoChild>& children = m_iso[static_cast<std::size_t>(writer)];
    sortIso(children);
    const auto equalNames = [](const IsoChild& a, const IsoChild& b) {
        return a.name == b.name;
    };
    if (std::adjacent_find(children.begin(), children.end(), equalNames) != children.end()) {
        renameIso(writer);
    }
    const std::size_t fixed = rules.attributesField + timesField + rules.dotNameField;
    std::uint64_t length = 0;
    addRecord(length, dotRecord + even(fixed + (isRoot ? rootExtras : 0)));
    addRecord(length, dotRecord + even(fixed));
    std::uint64_t continued = isRoot ? rules.extensionReference : 0;
    for (const IsoChild& child : children) {
        const bool folder = isFolder(*child.entry);
        const std::size_t head = even(recordHead + child.name.size() + (folder ? 0 : 2));
        const SystemUse use =
            SystemUseFit(*child.entry, head, rules.attributesField, continued).fit();
        addRecord(length, head + use.inRecord);
        continued += use.continued;
        if (folder) {
            pathTableBytes += 8 + even(child.name.size());
        }
    }
    return sectorsFor(length) + sectorsFor(continued);
}

std::uint64_t ImageFolder::layOutJoliet(Writer writer, std::uint64_t& pathTableBytes) {
    std::vector<JolietChild>& children = jolietChildren(writer);
    const JolietNames names = m_jolietNamesOf[static_cast<std::size_t>(writer)];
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
    // libisofs by itself gives files the version ";1" in the Joliet tree as well.
    const std::size_t version = writer == Writer::libisofs ? 4 : 0;
    std::uint64_t length = 2 * dotRecord;
    for (const JolietChild& child : children) {
        const std::size_t name = 2 * std::size_t{child.size};
        addRecord(length, even(recordHead + name + (isFolder(*child.entry) ? 0 : version)));
        if (isFolder(*child.entry)) {
            pathTableBytes += 8 + 2 * std::size_t{child.size};
        }
    }
    return sectorsFor(length);
}

} // namespace brimline::image
