#pragma once

#include "core/image/ImageNames.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// The programs whose images are estimated, and each one's rules: the one place that lists them.
// A writer is one row of `writerTable`; its layout is one of the layouts below, with the rules
// of its row.
namespace brimline::image {

enum class Writer : std::uint8_t {
    xorriso,
    libisofs,
    genisoimage,
    genisoimageVisible,
    brasero,
    braseroRenamed
};

// Why a writer writes no image, stopping at a path on the disc.
enum class StopKind : std::uint8_t {
    none,
    // A watched folder holds a file, link or special file of the name of a folder that an
    // earlier one of the same name holds.
    nameClash,
    // genisoimage: a name it cannot convert, two names whose first 103 bytes are the same, or
    // two entries of one name in joined watched folders that are not both folders.
    nameNotWritable,
    // xorriso: a symbolic link whose target is too long for libisofs to read.
    linkTargetTooLong,
    // genisoimage: a symbolic link whose Rock Ridge fields it looks through for ever; it never
    // finishes, so K3b never burns.
    writerHangs,
    // Brasero, its long names renamed: a name it grafts (one it renames, a link it replaces) below
    // a folder it renamed, whose path still holds the folder's whole name: its plugin finds no
    // parent for it.
    noParent,
    // Brasero: a symbolic link whose target holds a name longer than 255 bytes, which it hands
    // libisofs as it is where leaving it out fails: libisofs corrupts the heap, and Brasero
    // aborts.
    writerCrashes,
};

struct FolderSectors;
struct WriterRules;
class WriterLayout;

// A layout of a folder that the writers' rows choose from, defined in the layout's own file: how
// to make one, which then serves every row that names it, and the size of the image it makes of
// folders laid out so and of this much file data.
struct Layout {
    std::unique_ptr<WriterLayout> (*make)();
    std::uint64_t (*imageSectors)(const WriterRules& rules, const FolderSectors& folders,
                                  std::uint64_t dataSectors);
};

// LibisofsFolder: ISO 9660 names of a level, Rock Ridge, Joliet of 64 characters.
extern const Layout libisofsLayout;
// GenisoimageFolder: names of 31 characters, Rock Ridge 1.10, Joliet of 103.
extern const Layout genisoimageLayout;

// How a writer that is libisofs underneath lays out its trees.
struct LibisofsRules {
    IsoLevel level;
    // Rock Ridge: the POSIX attributes field (1.10 has no file serial number, 1.12 has), the
    // extension reference that names the version (in the root's continuation area), and the
    // name field of "." and ".." (1.12 writes an empty one: rrip_calc_len of rockridge.c).
    std::size_t attributesField;
    std::size_t extensionReference;
    std::size_t dotNameField;
    // libisofs by itself gives a file without an extension a Joliet name with a dot of its
    // own, and every file the version ";1" there (these bytes) as well.
    bool dotsJolietFilesWithoutExtension;
    std::size_t jolietFileVersion;
    // A link that libisofs fails to add stops the writer; otherwise the link stays out, with
    // links that lead nowhere, fifos and sockets, as the burner adds only what it can stat.
    bool stopsAtUnreadableLink;
    // Whether the image holds a Joliet tree beside the ISO 9660 one.
    bool writesJoliet = true;
    // Whether a folder may lie deeper than eight levels in the ISO 9660 tree; otherwise libisofs
    // moves it to the root with what it holds (reorder_tree of ecma119_tree.c), leaving in its
    // place a record that points to it.
    bool allowsDeepPaths = true;

    friend constexpr bool operator==(const LibisofsRules&, const LibisofsRules&) = default;
};

// What of the watched folders a burning program puts on the disc, where it does not take them
// whole (Brasero with its default filters and plugins).
struct SelectionRules {
    // Names beginning with a dot below a watched folder are left out, with all below them; the
    // watched folders themselves are kept.
    bool leavesOutHidden = false;
    // A symbolic link is replaced by what it leads to: a file by that file, a folder by a copy
    // of it; a link that leads nowhere is left out, and so is one to a folder that holds the
    // watched folder or lies inside it (a loop).
    bool replacesLinks = false;
    // A file at the root, /.checksum.md5, of one line for each regular file on the disc: 32 hex
    // digits, two spaces, the file's path on the disc without its first slash, a newline.
    bool addsChecksumFile = false;
    // A folder this many levels below the root or deeper is left out, with all below it (the
    // watched folder is level 1); 0: none is.
    std::uint8_t deepestFolder = 0;
    // A name longer than 64 bytes raises a question with no default answer; closed, the image
    // has no Joliet tree.
    bool asksBeforeLongNames = false;
    // That question answered "Rename": each name longer than 64 bytes is cut to its first 64
    // (renamedName), in every tree, and the image has a Joliet tree.
    bool renamesLongNames = false;
    // K3b's question whether to add hidden files answered "Do Not Add": every name beginning with
    // a dot is left out, with all below it, a watched folder's too; nothing else is.
    bool leavesOutDotted = false;

    // Whether the program picks what of the folders it takes: file data then counts only for
    // the files it keeps.
    [[nodiscard]] constexpr bool picks() const { return leavesOutHidden || replacesLinks; }
    // Whether it takes every name the walk lists, so that every file's data counts.
    [[nodiscard]] constexpr bool takesEveryName() const { return !picks() && !leavesOutDotted; }
};

// What a watched folder of one name as an earlier one holds that clashes with what the earlier
// one holds, where the folders are joined.
enum class Clash : std::uint8_t {
    entryWhereFolderIs, // a file, link or special file where a folder of its name is
    folderWhereEntryIs, // a folder where a file, link or special file of its name is
    twoEntries,         // two entries of one name, neither a folder
    sameFolderTwice,    // the same folder watched twice under one name
};

// What a writer makes of such a clash.
enum class ClashOutcome : std::uint8_t {
    replaces,     // the later entry takes the earlier one's place
    stops,        // no image (clashStop says why)
    writesBeside, // the folder is written beside the entry's record: path tables that do not
                  // match (DiscImage::pathTablesMismatch)
    ignores,      // nothing happens
};

struct WriterRules {
    const Layout* layout;
    LibisofsRules libisofs; // for the libisofs layout
    // Written after the file data, in sectors.
    std::uint64_t paddingSectors;
    // A file of this size or more is refused, and no image is written; 0: none is.
    std::uint64_t tooLargeFileBytes;
    // The data of a file of several hard links is stored once; otherwise at each link.
    bool storesLinkedDataOnce;
    // Of watched folders of one name, the writer adds the first only; otherwise it joins them.
    bool refusesLaterFoldersOfAName;
    // Whether the writer makes the changes to names that the layouts note (cut short, renamed,
    // left out of Joliet, not UTF-8); watched folders made one are told for every writer.
    bool changesNames;
    std::array<ClashOutcome, 4> onClash; // by Clash
    StopKind clashStop;
    SelectionRules selection{};
};

// What a writer is called.
struct WriterNames {
    std::string_view shown; // as the disc-image tip shows it
    std::string_view word;  // folder-size's word for it (--disc-image=WORD)
    std::string_view runAs; // how the estimate runs it, for folder-size's usage
};

struct WriterRow {
    Writer writer;
    WriterNames names;
    WriterRules rules;
    // Whether the row is the writer of the row before it, a question that row's writer asks
    // answered the other way: the tip tells it in that row's line.
    bool answersRowBefore = false;
};

// genisoimage as the K3b burner runs it by default. It refuses a file of 4 GiB less one byte or
// more unless told its size may be recorded wrongly, which K3b does only for UDF; K3b asks it not
// to look for hard links, so a file is written at each of its links.
inline constexpr WriterRules genisoimageRules{
    &genisoimageLayout,
    {},
    150,
    0xffffffffU,
    false,
    false,
    false,
    {ClashOutcome::stops, ClashOutcome::writesBeside, ClashOutcome::stops, ClashOutcome::stops},
    StopKind::nameNotWritable};

// libisofs as Brasero's plugin calls it, with Brasero's default filters and plugins: ISO 9660
// level 2 names (level 3, the same names, once a file is larger than 2 GiB), Rock Ridge 1.12,
// Joliet, no padding, folders deeper than eight levels moved to the root. A name longer than 64
// bytes raises a question with no default answer; closed, it writes no Joliet tree, as here. A
// folder six levels deep raises another; closed, it leaves the folder out. So does the question
// whether a watched folder should replace one of its name added before: Brasero keeps the first.
inline constexpr WriterRules braseroRules{
    &libisofsLayout,
    {IsoLevel::two, 44, 182, 5, true, 4, false, true, false},
    0,
    0,
    true,
    true,
    false,
    {ClashOutcome::stops, ClashOutcome::replaces, ClashOutcome::replaces, ClashOutcome::ignores},
    StopKind::nameClash,
    {true, true, true, 6, true}};

inline constexpr std::array<WriterRow, 6> writerTable{{
    // xorriso as `xorriso -as mkisofs -J -R` runs it: ISO 9660 level 1 names, Rock Ridge 1.10
    // ("RRIP_1991A"), 300 KiB of padding so that a disc read ahead of its end does not fail.
    {Writer::xorriso,
     {"xorriso", "xorriso", "as `xorriso -as mkisofs -J -R`"},
     {&libisofsLayout,
      {IsoLevel::one, 36, 237, 0, false, 0, true},
      150,
      std::uint64_t{1} << 32U,
      true,
      false,
      true,
      {ClashOutcome::stops, ClashOutcome::replaces, ClashOutcome::replaces, ClashOutcome::ignores},
      StopKind::nameClash}},
    // libisofs as the Xfburn burner calls it: ISO 9660 level 3 names, Rock Ridge 1.12
    // ("IEEE_1282"), Joliet, no padding; a file of 4 GiB or more is written in sections.
    {Writer::libisofs,
     {"Xfburn", "libisofs", "as Xfburn calls it"},
     {&libisofsLayout,
      {IsoLevel::two, 44, 182, 5, true, 4, false},
      0,
      0,
      true,
      true,
      true,
      {ClashOutcome::stops, ClashOutcome::replaces, ClashOutcome::replaces, ClashOutcome::ignores},
      StopKind::nameClash}},
    // genisoimage as the K3b burner runs it by default (genisoimageRules).
    {Writer::genisoimage, {"K3b", "genisoimage", "as K3b runs it"}, genisoimageRules},
    // The same, K3b's question on hidden files answered "Do Not Add"
    // (K3b::DataUrlAddingDialog::slotAddUrls leaves out what QFileInfo::isHidden tells, a name
    // beginning with a dot on Linux, and does not look inside it).
    {Writer::genisoimageVisible,
     {"K3b", "genisoimage-visible", "as K3b runs it, hidden files not added"},
     [] {
         WriterRules rules = genisoimageRules;
         rules.selection.leavesOutDotted = true;
         return rules;
     }(),
     true},
    // libisofs as Brasero's plugin calls it, with Brasero's default filters and plugins, its
    // questions closed (braseroRules).
    {Writer::brasero,
     {"Brasero", "brasero", "as Brasero writes it by default, its questions closed"},
     braseroRules},
    // The same, its question on long names answered "Rename" (brasero_track_data_get_grafts): each
    // name longer than 64 bytes grafted under its first 64 bytes, Joliet written.
    {Writer::braseroRenamed,
     {"Brasero", "brasero-renamed", "as Brasero writes it, long names renamed"},
     [] {
         WriterRules rules = braseroRules;
         rules.selection.asksBeforeLongNames = false;
         rules.selection.renamesLongNames = true;
         return rules;
     }(),
     true},
}};

inline constexpr std::size_t writerCount = writerTable.size();

// The writers, in the order of the table.
inline constexpr std::array<Writer, writerCount> writers = [] {
    std::array<Writer, writerCount> ids{};
    for (std::size_t place = 0; place < writerCount; ++place) {
        ids[place] = writerTable[place].writer;
    }
    return ids;
}();

// A writer's place in the table, which is its place in every array by writer.
[[nodiscard]] constexpr std::size_t placeOf(Writer writer) {
    for (std::size_t place = 0; place < writerCount; ++place) {
        if (writerTable[place].writer == writer) {
            return place;
        }
    }
    return writerCount;
}

[[nodiscard]] constexpr const WriterRow& rowOf(Writer writer) {
    return writerTable[placeOf(writer)];
}

[[nodiscard]] constexpr const WriterRules& rulesOf(Writer writer) {
    return rowOf(writer).rules;
}

// The rules of the writers that pick what they take, or none. The rows of such writers (Brasero,
// its questions answered either way) leave out the same entries.
inline constexpr SelectionRules pickingRules = [] {
    for (const WriterRow& row : writerTable) {
        if (row.rules.selection.picks()) {
            return row.rules.selection;
        }
    }
    return SelectionRules{};
}();

static_assert([] {
    for (const WriterRow& row : writerTable) {
        const SelectionRules& rules = row.rules.selection;
        if (rules.picks() && (rules.leavesOutHidden != pickingRules.leavesOutHidden ||
                              rules.replacesLinks != pickingRules.replacesLinks ||
                              rules.deepestFolder != pickingRules.deepestFolder)) {
            return false;
        }
    }
    return true;
}());

} // namespace brimline::image
