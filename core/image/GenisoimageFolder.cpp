#include "core/image/GenisoimageFolder.h"

#include "core/image/GenisoimageLinks.h"
#include "core/image/GenisoimageNames.h"
#include "core/image/Iso9660.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>

namespace brimline::image {

namespace {

constexpr std::size_t leastReserved = 70;     // the record head genisoimage reserves at least
constexpr std::size_t fieldsEnd = 254;        // where genisoimage ends a record's fields
constexpr std::size_t continuationEnd = 2040; // where it ends a continuation piece's
constexpr std::size_t attributesField = attributesField110; // it writes Rock Ridge 1.10
constexpr std::size_t jolietPrefixLimit = 103;

// The Rock Ridge fields of one record, as genisoimage's rock.c fills them: what stays in the
// record, and the pieces continued in the folder's continuation area. A field that would leave no
// room for a continuation pointer moves, with all after it, to a continuation piece.
class RockRidgeFields {
public:
    RockRidgeFields(std::size_t nameLength, std::vector<std::size_t>& continued)
        : m_reserved(std::max(leastReserved, even(recordHead + nameLength))),
          m_continued(continued) {
        m_continued.clear();
    }

    // The length of the fields of a file or folder whose fields all stay in its record, which
    // is most: forEntry without the checks for room.
    [[nodiscard]] static std::optional<std::size_t> inRecordAlone(std::size_t isoNameLength,
                                                                  const Entry& entry) {
        const std::size_t fields =
            signatureField + nameFieldHead + entry.name.size() + attributesField + timesField;
        const bool plain = entry.kind == EntryKind::file || entry.kind == EntryKind::folder;
        if (!plain ||
            fields + continuationField + std::max(leastReserved, even(recordHead + isoNameLength)) >
                fieldsEnd) {
            return std::nullopt;
        }
        return fields;
    }

    std::size_t forEntry(const Entry& entry) {
        add(signatureField);
        addName(entry.name);
        add(attributesField);
        if (entry.kind == EntryKind::device) {
            add(deviceField);
        }
        add(timesField);
        return finish();
    }

    // "." and "..": the root's "." also marks the sharing protocol and points to the extension
    // record.
    std::size_t forDot(bool rootDot) {
        m_at += rootDot ? sharingField : 0;
        add(signatureField);
        add(attributesField);
        add(timesField);
        if (rootDot) {
            continueElsewhere();
        }
        return finish();
    }

private:
    [[nodiscard]] bool overflows(std::size_t bytes) const {
        return bytes + continuationField + m_reserved + (m_at - m_start) > m_limit;
    }
    [[nodiscard]] std::size_t room(std::size_t head) const {
        return m_limit - head - continuationField - m_reserved - (m_at - m_start);
    }

    void add(std::size_t field) {
        if (overflows(field)) {
            continueElsewhere();
        }
        m_at += field;
    }

    void continueElsewhere() {
        if (m_start != 0) {
            m_continued.push_back(m_at + continuationField - m_start);
        }
        m_at += continuationField;
        m_start = m_at;
        m_reserved = 0;
        m_inRecord = m_inRecord == 0 ? m_at : m_inRecord;
        m_limit = continuationEnd;
    }

    void addName(std::string_view name) {
        if (overflows(nameFieldHead + 1)) {
            continueElsewhere();
        }
        std::size_t left = name.size();
        while (left > 0) {
            std::size_t piece = left;
            bool split = false;
            if (overflows(nameFieldHead + piece)) {
                piece = room(nameFieldHead);
                split = true;
            }
            if (piece > std::size_t{genisoimageLongestPiece}) {
                piece = genisoimageLongestPiece;
                split = true;
            }
            m_at += nameFieldHead + piece;
            left -= piece;
            if (left > 0 && split) {
                continueElsewhere();
            }
        }
    }

    std::size_t finish() {
        if (m_start != 0) {
            m_continued.push_back(m_at - m_start);
        }
        return m_inRecord == 0 ? m_at : m_inRecord;
    }

    std::size_t m_reserved;
    std::vector<std::size_t>& m_continued;
    std::size_t m_limit = fieldsEnd;
    std::size_t m_at = 0;
    std::size_t m_start = 0;
    std::size_t m_inRecord = 0;
};

// Adds one continued piece to the folder's continuation area: a piece that would reach the end of
// a sector starts the next one, and each piece takes an even number of bytes.
void addContinued(std::uint64_t& length, std::size_t piece) {
    placeRecordShortOfSectorEnd(length, piece);
    length = even(length);
}

std::uint64_t dotRecords(bool isRoot, std::vector<std::size_t>& continued) {
    std::uint64_t length = 0;
    placeRecordShortOfSectorEnd(length,
                                even(dotRecord + RockRidgeFields(1, continued).forDot(isRoot)));
    placeRecordShortOfSectorEnd(length,
                                even(dotRecord + RockRidgeFields(1, continued).forDot(false)));
    return length;
}

// Where the cut names keep the characters before the counter: the first dot, or the last when
// the name starts with one.
std::size_t stemEnd(const std::string& name) {
    const std::size_t first = name.find('.');
    if (first == 0 && name.rfind('.') != 0) {
        return name.rfind('.');
    }
    return first == std::string::npos ? name.find(';') : first;
}

std::string numberedName(const std::string& name, bool folder, int counter) {
    const std::size_t end = stemEnd(name);
    std::string stem = name.substr(0, end);
    std::string extension = end == std::string::npos ? std::string() : name.substr(end);
    extension = extension.substr(0, extension.find(';'));
    if (stem.size() + extension.size() > 28) {
        stem.resize(28 - extension.size());
    }
    std::string digits(3, '0');
    for (auto at = digits.rbegin(); at != digits.rend(); ++at, counter /= 36) {
        const int digit = counter % 36;
        *at = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
    }
    return stem + digits + extension + (folder ? "" : ";1");
}

} // namespace

std::uint64_t GenisoimageFolder::imageSectors(const WriterRules& rules,
                                              const FolderSectors& folders,
                                              std::uint64_t dataSectors) {
    // The system area, the primary and Joliet volume descriptors, the terminator and the empty
    // block genisoimage writes where it once wrote its version.
    constexpr std::uint64_t leadSectors = 16 + 3 + 1;
    // The Rock Ridge extension record that the root's continuation points to.
    constexpr std::uint64_t extensionRecordSectors = 1;
    // genisoimage gives each copy of a path table an even number of sectors; each tree has its
    // path table twice, in either byte order.
    const auto pathTableSectors = [](std::uint64_t bytes) {
        const std::uint64_t sectors = sectorsFor(bytes);
        return sectors + sectors % 2;
    };
    const std::uint64_t pathTables =
        2 * pathTableSectors(rootPathTableBytes + folders.isoPathTableBytes) +
        2 * pathTableSectors(rootPathTableBytes + folders.jolietPathTableBytes);
    return leadSectors + pathTables + folders.directorySectors + extensionRecordSectors +
           dataSectors + rules.paddingSectors;
}

const Layout genisoimageLayout{
    []() -> std::unique_ptr<WriterLayout> { return std::make_unique<GenisoimageFolder>(); },
    GenisoimageFolder::imageSectors};

GenisoimageFolder::GenisoimageFolder() {
    for (std::size_t place = 0; place < writerCount; ++place) {
        if (writerTable[place].rules.layout == &genisoimageLayout) {
            (writerTable[place].rules.selection.leavesOutDotted ? m_visibleServed : m_served)
                .push_back(place);
        }
    }
}

void GenisoimageFolder::layOut(const FolderToLayOut& folder, FolderLaidOut& out) {
    if (m_served.empty() && m_visibleServed.empty()) {
        return;
    }
    const FolderSectors sectors =
        folder.keptRecords.empty()
            ? layOut(folder.entries, folder.byName, folder.sorted, folder.isRoot)
            : layOut(folder.keptRecords, folder.isRoot);
    // It looks through the links' fields as it lays out each folder (tree.c's sort_tree), before
    // the Joliet tree's sorts and the writing, where it stops at names.
    const FolderStop stop = !m_hang.empty()   ? FolderStop{m_hang, StopKind::writerHangs}
                            : !m_stop.empty() ? FolderStop{m_stop, StopKind::nameNotWritable}
                                              : FolderStop{};
    for (const std::size_t place : m_served) {
        out.sectors[place] = sectors;
        out.stops[place] = stop;
    }
    if (!m_visibleServed.empty()) {
        layOutVisible(folder, out, sectors, stop);
    }
}

// Where K3b does not add hidden files, a folder below a name beginning with a dot is not on the
// disc, and one that holds such names is laid out again without them; the others are laid out as
// K3b lays out every name.
void GenisoimageFolder::layOutVisible(const FolderToLayOut& folder, FolderLaidOut& out,
                                      const FolderSectors& sectors, FolderStop stop) {
    const auto dotted = [](const Entry& entry) {
        return entry.name.starts_with('.');
    };
    FolderSectors visible = sectors;
    if (folder.place.dotted) {
        visible = {};
        stop = {};
    } else if (const auto count = static_cast<std::uint64_t>(
                   std::count_if(folder.entries.begin(), folder.entries.end(), dotted));
               count != 0) {
        // The entries it keeps, in the order the folder's names were sorted in, without a copy of
        // the entries or a sort of their own: the widest folder is laid out twice in its memory.
        m_visibleSorted.clear();
        std::copy_if(folder.sorted.begin(), folder.sorted.end(),
                     std::back_inserter(m_visibleSorted),
                     [&](const Entry* entry) { return !dotted(*entry); });
        m_visibleRecords.clear();
        std::copy_if(folder.keptRecords.begin(), folder.keptRecords.end(),
                     std::back_inserter(m_visibleRecords),
                     [&](const Entry& entry) { return !dotted(entry); });
        visible = m_visibleRecords.empty()
                      ? layOut(folder.entries, folder.byName, m_visibleSorted, folder.isRoot)
                      : layOut(m_visibleRecords, folder.isRoot);
        visible.dottedNames = count;
        stop = !m_hang.empty()   ? FolderStop{m_hang, StopKind::writerHangs}
               : !m_stop.empty() ? FolderStop{m_stop, StopKind::nameNotWritable}
                                 : FolderStop{};
    }
    for (const std::size_t place : m_visibleServed) {
        out.sectors[place] = visible;
        out.stops[place] = stop;
    }
}

FolderSectors GenisoimageFolder::layOut(std::span<const Entry> entries, bool isRoot) {
    const std::span<const Entry* const> sorted = m_byName.sort(entries);
    return layOut(entries, m_byName, sorted, isRoot);
}

// The children are added in the order of their names' bytes, which is mostly the order of the
// ISO 9660 tree and most often that of the Joliet tree.
FolderSectors GenisoimageFolder::layOut(std::span<const Entry> entries, const NameOrder& byName,
                                        std::span<const Entry* const> sorted, bool isRoot) {
    // The children keep their names' storage from folder to folder.
    m_children.resize(entries.size());
    m_sorted.clear();
    m_stop = {};
    m_hang = {};
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        if (byName.plain()) {
            const MappedName mapped =
                byName.mapped(static_cast<std::size_t>(sorted[k] - entries.data()));
            writeGenisoimageIsoName(sorted[k]->name, isFolder(*sorted[k]), m_children[k].isoName,
                                    &mapped);
        } else {
            writeGenisoimageIsoName(sorted[k]->name, isFolder(*sorted[k]), m_children[k].isoName);
        }
        m_children[k].entry = sorted[k];
        m_sorted.push_back(&m_children[k]);
    }
    sortIso();
    FolderSectors sectors;
    sectors.directorySectors = layOutIso(isRoot, sectors.isoPathTableBytes);
    const bool byBytes = layOutJoliet(byName, sorted, sectors);
    findStop(byBytes);
    return sectors;
}

// Sorts the children in the order of the ISO 9660 directory, their names made unique first.
void GenisoimageFolder::sortIso() {
    const auto isoOrder = [](const Child* a, const Child* b) {
        return comesFirstInIsoFolder(a->isoName, b->isoName);
    };
    std::sort(m_sorted.begin(), m_sorted.end(), isoOrder);
    const auto sameName = [](const Child* a, const Child* b) {
        return a->isoName == b->isoName;
    };
    // Most folders have no clash.
    if (std::adjacent_find(m_sorted.begin(), m_sorted.end(), sameName) != m_sorted.end()) {
        renameClashes();
        std::sort(m_sorted.begin(), m_sorted.end(), isoOrder);
    }
}

// genisoimage meets the entries newest first, the reverse of the folder's listing. When a name is
// taken, the entry that held it gives it up for the first free name with a counter of three
// letters or digits, and the newcomer takes it.
void GenisoimageFolder::renameClashes() {
    // The listing's order is the order of the entries.
    std::sort(m_sorted.begin(), m_sorted.end(),
              [](const Child* a, const Child* b) { return a->entry < b->entry; });
    std::unordered_map<std::string, std::size_t> holders;
    // Names are only ever taken, never given back, so the counters a name has tried stay taken:
    // the next search for that name starts after the last counter it took. Without this, a
    // folder of thousands of names that share their first 31 characters costs the square.
    std::unordered_map<std::string, int> nextCounter;
    for (std::size_t k = m_sorted.size(); k-- > 0;) {
        const auto [held, fresh] = holders.try_emplace(m_sorted[k]->isoName, k);
        if (fresh) {
            continue;
        }
        const std::size_t earlier = held->second;
        const bool folder = isFolder(*m_sorted[k]->entry);
        int& counter = nextCounter[m_sorted[k]->isoName + (folder ? "/" : "")];
        std::string renamed;
        for (; counter < 36 * 36 * 36; ++counter) {
            renamed = numberedName(m_sorted[k]->isoName, folder, counter);
            if (!holders.contains(renamed)) {
                break;
            }
        }
        ++counter;
        held->second = k;
        m_sorted[earlier]->isoName = renamed;
        holders.emplace(renamed, earlier);
    }
}

std::uint64_t GenisoimageFolder::layOutIso(bool isRoot, std::uint64_t& pathTableBytes) {
    std::uint64_t length = dotRecords(isRoot, m_continued);
    std::uint64_t continued = 0;
    for (const Child* const sorted : m_sorted) {
        const Child& child = *sorted;
        const std::size_t head = even(recordHead + child.isoName.size());
        std::optional<std::size_t> fields =
            RockRidgeFields::inRecordAlone(child.isoName.size(), *child.entry);
        if (!fields) {
            fields =
                child.entry->kind == EntryKind::link
                    ? layOutLink(child)
                    : RockRidgeFields(child.isoName.size(), m_continued).forEntry(*child.entry);
            for (const std::size_t piece : m_continued) {
                addContinued(continued, piece);
            }
        }
        placeRecordShortOfSectorEnd(length, even(head + *fields));
        if (isFolder(*child.entry)) {
            pathTableBytes += pathTableEntry(child.isoName.size());
        }
    }
    return sectorsFor(length) + sectorsFor(continued);
}

// A link's fields, and whether genisoimage looks through them for ever: the first such link in
// the order of the names' bytes is where it hangs.
std::size_t GenisoimageFolder::layOutLink(const Child& child) {
    const Entry& entry = *child.entry;
    const LinkFieldsLayout link = genisoimageLinkFields(
        child.isoName.size(), entry.name, entry.linkTarget, entry.linkStatus, m_continued);
    if (link.hangs && (m_hang.empty() || entry.name < m_hang)) {
        m_hang = entry.name;
    }
    return link.inRecord;
}

bool GenisoimageFolder::layOutJoliet(const NameOrder& byName, std::span<const Entry* const> sorted,
                                     FolderSectors& sectors) {
    m_joliet.clear();
    m_jolietKeys.clear();
    m_anyWide = false;
    const bool byBytes = byName.plain();
    if (byBytes) {
        // Most folders: the names order as their bytes do, as they come.
        // Names of ASCII: a character for each byte, up to the limit.
        for (const Entry* const entry : sorted) {
            const JolietLength length{2 * std::min(entry->name.size(), genisoimageJolietLimit),
                                      true};
            m_joliet.push_back({length, entry, 0, 0});
        }
    } else {
        // The keys of the order are made once for each name, not at every comparison.
        for (const Entry* const entry : sorted) {
            const std::size_t at = m_jolietKeys.size();
            const bool wide = appendJolietKey(entry->name, m_jolietKeys);
            m_anyWide = m_anyWide || wide;
            m_joliet.push_back(
                {genisoimageJolietLength(entry->name), entry, at, m_jolietKeys.size() - at, wide});
        }
        const std::u16string_view keys = m_jolietKeys;
        std::sort(m_joliet.begin(), m_joliet.end(),
                  [keys](const JolietChild& a, const JolietChild& b) {
                      return keys.substr(a.keyAt, a.keySize) < keys.substr(b.keyAt, b.keySize);
                  });
    }
    std::uint64_t length = 2 * dotRecord;
    for (const JolietChild& child : m_joliet) {
        placeRecordShortOfSectorEnd(length, dotRecord + child.length.bytes);
        if (isFolder(*child.entry)) {
            sectors.jolietPathTableBytes += 8 + child.length.bytes;
        }
    }
    sectors.directorySectors += sectorsFor(length);
    return byBytes;
}

// The Joliet children are in the order of their names' bytes already when their keys are those
// bytes.
void GenisoimageFolder::findStop(bool inByteOrder) {
    const std::string_view wide = m_anyWide ? wideStop() : std::string_view();
    if (!inByteOrder) {
        std::sort(m_joliet.begin(), m_joliet.end(), [](const JolietChild& a, const JolietChild& b) {
            return a.entry->name < b.entry->name;
        });
    }
    for (std::size_t k = 0; k < m_joliet.size() && m_stop.empty(); ++k) {
        const std::string_view name = m_joliet[k].entry->name;
        if (!m_joliet[k].length.convertible) {
            m_stop = name;
        } else if (k + 1 < m_joliet.size()) {
            const std::string_view next = m_joliet[k + 1].entry->name;
            const bool sameStart =
                name.size() >= jolietPrefixLimit && next.size() >= jolietPrefixLimit &&
                name.substr(0, jolietPrefixLimit) == next.substr(0, jolietPrefixLimit);
            m_stop = name == next || sameStart ? next : std::string_view();
        }
    }
    if (!wide.empty() && (m_stop.empty() || wide < m_stop)) {
        m_stop = wide;
    }
}

// joliet.c's joliet_compare_dirs and joliet_compare_paths compare two names a character at a time,
// each converted by convert_to_unicode with room for one UCS-2 character: given a character beyond
// UCS-2 iconv refuses it (EILSEQ) and genisoimage exits ("Incorrectly encoded string"). A
// comparison reaches such a character where the names are alike before it and the other name goes
// on there; the directory's comparison ends instead at a ';' both names hold, or one holds there.
// Such two names always meet in the sort: no third name orders them. The first name in the order
// of the bytes whose character the sort reaches; the Joliet children are in the Joliet order.
std::string_view GenisoimageFolder::wideStop() const {
    std::string_view stop;
    for (std::size_t k = 0; k < m_joliet.size(); ++k) {
        const JolietChild& child = m_joliet[k];
        const bool reached =
            child.endsAtWide &&
            (sortReachesWide(k) || (isFolder(*child.entry) && pathSortReachesWide(child)));
        if (reached && (stop.empty() || child.entry->name < stop)) {
            stop = child.entry->name;
        }
    }
    return stop;
}

// The names whose keys start with the key of the name at `at`, which ends at a character beyond
// UCS-2, lie about it in the Joliet order, those that go on with ';' first. Its neighbours tell at
// once where several such names share the key.
bool GenisoimageFolder::sortReachesWide(std::size_t at) const {
    const std::u16string_view key = keyOf(m_joliet[at]);
    if (key.find(u'\0') != std::u16string_view::npos) {
        return false;
    }
    const auto goesOn = [&](std::size_t k) {
        const std::u16string_view other = keyOf(m_joliet[k]);
        return k != at && other.starts_with(key) &&
               (other.size() > key.size() ? other[key.size()] != u'\0' : m_joliet[k].endsAtWide);
    };
    if ((at > 0 && goesOn(at - 1)) || (at + 1 < m_joliet.size() && goesOn(at + 1))) {
        return true;
    }
    std::size_t first = at;
    while (first > 0 && keyOf(m_joliet[first - 1]).starts_with(key)) {
        --first;
    }
    for (std::size_t k = first; k < m_joliet.size() && keyOf(m_joliet[k]).starts_with(key); ++k) {
        if (goesOn(k)) {
            return true;
        }
    }
    return false;
}

// The path table's order compares the folders of one parent without telling ';' apart: it is
// converted as any character Joliet forbids, to '_'.
bool GenisoimageFolder::pathSortReachesWide(const JolietChild& wide) const {
    const auto pathCharacter = [](char16_t c) {
        return c == u'\0' ? u'_' : c;
    };
    const std::u16string_view key = keyOf(wide);
    return std::any_of(m_joliet.begin(), m_joliet.end(), [&](const JolietChild& other) {
        const std::u16string_view otherKey = keyOf(other);
        return &other != &wide && isFolder(*other.entry) &&
               (otherKey.size() > key.size() ||
                (otherKey.size() == key.size() && other.endsAtWide)) &&
               std::equal(key.begin(), key.end(), otherKey.begin(), [&](char16_t a, char16_t b) {
                   return pathCharacter(a) == pathCharacter(b);
               });
    });
}

} // namespace brimline::image
