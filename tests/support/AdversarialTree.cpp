/*
 * Draws, from one seed, a description of a small tree of folders, files, hard and symbolic links
 * and fifos whose names, lengths and depths sit on the limits of disc-image writers. The same code
 * can also make that tree, write it out as a bash script, or shrink it. Generator takes every
 * choice from one mt19937_64. It adds the watched folders first and then three to ten random
 * events, and its add refuses taken or over-long paths. Because folders and hard-link targets are
 * picked only from entries already added, each folder comes before what it holds and each file
 * before its links. Shrinker proposes smaller copies of the tree (fewer watched folders, fewer
 * entries, zero sizes, halved link targets and names) and keeps a copy only when the caller's test
 * still holds, spending one try per call of the test. without and renamed keep hard links in step
 * with the files they name.
 */
#include "tests/support/AdversarialTree.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <set>
#include <string_view>
#include <utility>

namespace brimline::testkit {

namespace {

using Kind = TreeEntry::Kind;
using Random = std::mt19937_64;

// --- Drawing from the seed ---

bool chance(Random& random, double probability) {
    // The draw is uniform in [0, 1), so a probability of 0 never fires and 1 always does.
    return std::uniform_real_distribution<double>(0.0, 1.0)(random) < probability;
}

// Gives a uniform index in [0, count). count must be at least 1, since count - 1 is the upper
// bound.
std::size_t below(Random& random, std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

// The table's length is deduced from its array type, so any table can grow without changes to the
// callers.
template <typename Item, std::size_t count>
const Item& pick(Random& random, const Item (&items)[count]) {
    return items[below(random, count)];
}

// --- Names ---

constexpr std::size_t nameLimit = 255;  // bytes of a name on Linux's file systems
constexpr std::size_t pathLimit = 3000; // bytes of a path of the tree, well inside PATH_MAX

// Because '-' is among these characters, a name may begin with a dash; commandOf puts -- before
// paths for that reason.
constexpr std::string_view plainCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
// Characters that a shell, a graft point or an ISO name treats apart.
const char* const oddCharacters[] = {" ", "'", "*", "=", "\\", "~", "#", "+", ";", "&", "[", "$"};
const char* const japaneseCharacters[] = {"あ", "い", "う", "写", "真", "日", "本", "語",
                                          "ア", "ー", "漢", "字", "。", "　", "ｶ",  "〜"};
// Each takes four bytes in UTF-8, and jolietLength counts each as two characters.
const char* const beyondUcs2[] = {"😀", "𠮷", "𝄞"};
// Put into a stem, one of these makes bashWord fall back to its $'...' form.
const char* const notUtf8[] = {"\xE9", "\xFF", "\xC3", "\x80", "\xED\xA0\x80"};

// Lengths where a writer's rule changes: 8 (8.3 names), 31 (ISO 9660 level 2 and 3 names), 64
// (Joliet), 103 (Joliet of -joliet-long), 240 (Joliet paths), 255 (the file system's names).
constexpr std::size_t nameLengths[] = {1,   2,   3,   7,   8,   9,   12,  30,  31,  32, 63, 64, 65,
                                       102, 103, 104, 120, 239, 240, 241, 254, 255, 85, 84, 86};
// A length of 0 gives an extension that is a lone dot, so the name ends in '.'.
constexpr std::size_t extensionLengths[] = {0, 1, 2, 3, 4, 5, 8, 10, 20, 31, 40};

// With mixed, the script is decided for each character, so one name can alternate between scripts.
enum class Script : std::uint8_t { ascii, japanese, mixed };

std::string character(Random& random, Script script) {
    // In the ASCII branch, about 6% of characters come from oddCharacters; a Japanese character is
    // never an odd one.
    const bool japanese =
        script == Script::japanese || (script == Script::mixed && chance(random, 0.5));
    if (japanese) {
        return pick(random, japaneseCharacters);
    }
    if (chance(random, 0.06)) {
        return pick(random, oddCharacters);
    }
    return std::string(1, plainCharacters[below(random, plainCharacters.size())]);
}

// Characters of `script` up to `count` of them and `bytes` bytes.
std::vector<std::string> characters(Random& random, Script script, std::size_t count,
                                    std::size_t bytes) {
    std::vector<std::string> out;
    std::size_t used = 0;
    // Stops at the first character that would go past the byte budget. The result can therefore
    // hold fewer than count characters, or none.
    while (out.size() < count) {
        std::string next = character(random, script);
        if (used + next.size() > bytes) {
            break;
        }
        used += next.size();
        out.push_back(std::move(next));
    }
    return out;
}

// The name cut to the file system's limit, at the start of a character.
std::string fitted(std::string name) {
    if (name.size() > nameLimit) {
        std::size_t cut = nameLimit;
        // name[cut] is the first byte to be dropped; while it continues a multibyte character, cut
        // moves back so that the whole character goes. Example: in a 256-byte name whose last
        // character fills bytes 253 to 255, cut goes from 255 back to 253.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0U) == 0x80U) {
            --cut;
        }
        name.resize(cut);
    }
    return name;
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (const std::string& piece : pieces) {
        out += piece;
    }
    return out;
}

// ASCII is listed twice, so it comes up half the time, and Japanese and mixed a quarter each.
Script anyScript(Random& random) {
    static constexpr Script scripts[] = {Script::ascii, Script::ascii, Script::japanese,
                                         Script::mixed};
    return pick(random, scripts);
}

// A name of any script and length, with dots before, inside, after and as an extension, now and
// then a character beyond UCS-2 or a byte that is not UTF-8.
std::string anyName(Random& random) {
    const Script script = anyScript(random);
    std::string extension;
    if (chance(random, 0.4)) {
        const std::size_t length = pick(random, extensionLengths);
        // The extension is ASCII four times in five. A cap of three bytes per character lets a
        // Japanese extension reach its full length.
        extension = "." + joined(characters(random, chance(random, 0.8) ? Script::ascii : script,
                                            length, length * 3));
    }
    const std::string before = chance(random, 0.15) ? "." : "";
    const std::string after = chance(random, 0.08) ? (chance(random, 0.5) ? "." : "..") : "";
    // The min keeps room at least 1 and keeps the subtraction from wrapping. Example: a 32-byte
    // extension and a leading dot leave 255 - 33 = 222 bytes for the stem.
    const std::size_t room =
        nameLimit - std::min(nameLimit - 1, extension.size() + before.size() + after.size());
    std::vector<std::string> stem = characters(random, script, pick(random, nameLengths), room);
    // A dot or two replace one stem character now and then, so dots also appear inside names.
    if (!stem.empty() && chance(random, 0.12)) {
        stem[below(random, stem.size())] = chance(random, 0.5) ? "." : "..";
    }
    if (!stem.empty() && chance(random, 0.015)) {
        stem[below(random, stem.size())] = pick(random, beyondUcs2);
    }
    if (!stem.empty() && chance(random, 0.03)) {
        stem[below(random, stem.size())] = pick(random, notUtf8);
    }
    // A replaced character may have made the stem longer.
    const std::string name = fitted(before + joined(stem) + extension + after);
    // A name that came out empty, or as '.' or '..', would name the folder itself or its parent,
    // so it is replaced by "n".
    return name == "." || name == ".." || name.empty() ? "n" : name;
}

// A name of `length` characters that names of a family share at their start.
std::string sharedStart(Random& random, std::size_t length) {
    // Lengths above 85 use ASCII, because three-byte characters would reach the byte cap first.
    // The cap keeps eight bytes free for what family members append.
    const Script script = length > 85 ? Script::ascii : anyScript(random);
    return joined(characters(random, script, length, nameLimit - 8));
}

// --- Symbolic link targets ---

const char* const shortTargets[] = {"x",
                                    ".",
                                    "..",
                                    "./a",
                                    "../b/c",
                                    "/",
                                    "/nowhere/at/all",
                                    "a/./b/../c",
                                    "写真",
                                    "../../../../../../../..",
                                    "./././x"};
// Lengths around 255 bytes, the longest name, and around 1024, the link text that the writers
// read.
constexpr std::size_t targetLengths[] = {100, 200, 254, 255, 256, 300, 600, 1000, 1023, 1024};
const char* const targetParts[] = {"..", ".", "dir", "日本", "a b", "x.y.z"};

std::string longTarget(Random& random) {
    const std::size_t length = pick(random, targetLengths);
    std::string target = chance(random, 0.3) ? "/" : "";
    // Appends a part and a slash until the length is reached. About one part in ten is an ASCII
    // name of 40 to 259 characters, so names over 255 bytes appear inside targets.
    while (target.size() < length) {
        if (chance(random, 0.1)) {
            target += joined(characters(random, Script::ascii, 40 + below(random, 220), 300));
        } else {
            target += pick(random, targetParts);
        }
        target += '/';
    }
    // Cut by bytes, which may split a multibyte part. Trailing slashes are then removed, except in
    // a target that is just "/", so the result can be shorter than length.
    target.resize(length);
    while (target.back() == '/' && target.size() > 1) {
        target.pop_back();
    }
    return target;
}

// --- Sizes ---

constexpr std::uint64_t sector = 2048;

std::uint64_t anySize(Random& random) {
    // Zero is listed twice, and the other sizes sit around one and two sectors.
    static constexpr std::uint64_t sizes[] = {0, 0, 1, 100, 2047, 2048, 2049, 4095, 4096, 4097};
    if (chance(random, 0.7)) {
        return pick(random, sizes);
    }
    const std::uint64_t sectors = 2 + below(random, 600);
    // Lands one byte below, at, or one byte above a sector multiple: with 3 sectors, 6143, 6144 or
    // 6145 bytes.
    return sectors * sector - 1 + below(random, 3);
}

// --- The tree ---

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A top-level name has no slash, so its parent is the empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string lastNameOf(const std::string& path) {
    // With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

// The length of a path as the Joliet tree counts it: each name one byte and two for each
// character, after one byte for the root. The disc's path starts at the watched folder.
std::size_t jolietLength(const std::string& path) {
    // start skips the root folder's own name. With no slash, npos + 1 is 0 and the loop never
    // runs, which gives 1. Example: for "w0/top/ab", "top" counts 1 + 6 and "ab" counts 1 + 4, so
    // the length is 13.
    std::size_t length = 1;
    std::size_t start = path.find('/') + 1;
    while (start != 0 && start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        std::size_t characters = 0;
        for (std::size_t at = start; at < end; ++at) {
            const auto byte = static_cast<unsigned char>(path[at]);
            // Continuation bytes count nothing. A four-byte lead counts two, because such a
            // character needs two UTF-16 units.
            characters += (byte & 0xC0U) != 0x80U ? (byte >= 0xF0 ? 2 : 1) : 0;
        }
        length += 1 + 2 * characters;
        start = end + 1;
    }
    return length;
}

// Holds the state one tree is drawn with. tree() moves the description out, so one Generator makes
// one tree.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : m_random(seed) {}

    TreeDescription tree() {
        watchedFolders();
        // Gives three to ten events.
        const std::size_t events = 3 + below(m_random, 8);
        for (std::size_t event = 0; event < events; ++event) {
            anyEvent();
        }
        return std::move(m_tree);
    }

private:
    void watchedFolders() {
        std::vector<std::string> names{"top", "写真", "a b", "it's", "x=y\\z", "data.v2"};
        // Shuffling gives each slot a different name from the list.
        std::shuffle(names.begin(), names.end(), m_random);
        const std::size_t count = 1 + below(m_random, 3);
        // Only when there are two or more slots can every watched folder take the same name, each
        // under a different root.
        const bool oneName = count > 1 && chance(m_random, 0.2);
        for (std::size_t slot = 0; slot < count; ++slot) {
            const std::string root = "w" + std::to_string(slot);
            const std::string watched = root + "/" + (oneName ? names.front() : names[slot]);
            // The root "wN" enters m_folders too, so entries can land beside a watched folder
            // rather than inside it.
            add(Kind::folder, root);
            add(Kind::folder, watched);
            m_tree.watched.push_back(watched);
            // add has already put the watched folder in m_folders. Pushing it again makes
            // anyFolder pick it more often.
            m_folders.push_back(watched);
        }
    }

    void anyEvent() {
        // Out of 20: 9 plain entries, 3 a family, 2 long links, 2 hard links, 1 deep folders, 2
        // Joliet paths and 1 a crowded folder.
        const std::size_t kind = below(m_random, 20);
        if (kind < 9) {
            plainEntries(1 + below(m_random, 6));
        } else if (kind < 12) {
            family();
        } else if (kind < 14) {
            linksToAnywhere();
        } else if (kind < 16) {
            hardLinks();
        } else if (kind < 17) {
            deepFolders();
        } else if (kind < 19) {
            aboutTheJolietLimit();
        } else {
            crowdedFolder();
        }
    }

    // m_folders is never empty once watchedFolders has run, which below needs.
    const std::string& anyFolder() { return m_folders[below(m_random, m_folders.size())]; }

    // Adds the entry unless its path is taken or too long; tells whether it did.
    bool add(Kind kind, const std::string& path, std::uint64_t size = 0, std::string target = {}) {
        // The length is checked before the insert, so a path refused as too long is not remembered
        // in m_paths.
        if (path.size() > pathLimit || !m_paths.insert(path).second) {
            return false;
        }
        m_tree.entries.push_back({kind, path, size, std::move(target)});
        if (kind == Kind::folder) {
            m_folders.push_back(path);
        } else if (kind == Kind::file) {
            m_files.push_back(path);
        }
        return true;
    }

    void anyEntry(const std::string& path) {
        // Out of 20: 5 folders, 11 files, 3 symbolic links (half with short targets) and 1 fifo. A
        // refused path is dropped without notice.
        const std::size_t kind = below(m_random, 20);
        if (kind < 5) {
            add(Kind::folder, path);
        } else if (kind < 16) {
            add(Kind::file, path, anySize(m_random));
        } else if (kind < 19) {
            add(Kind::symbolicLink, path, 0,
                chance(m_random, 0.5) ? pick(m_random, shortTargets) : longTarget(m_random));
        } else {
            add(Kind::fifo, path);
        }
    }

    void plainEntries(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            anyEntry(anyFolder() + "/" + anyName(m_random));
        }
    }

    // Names that are the same over their first 8, 31, 64 or 103 characters, which clash once
    // a writer cuts them.
    void family() {
        // The shared lengths are the 8.3, ISO level 2, Joliet and long Joliet cut points listed
        // above.
        static constexpr std::size_t shared[] = {8, 31, 64, 103};
        const std::string start = sharedStart(m_random, pick(m_random, shared));
        const std::string folder = anyFolder();
        const std::size_t members = 2 + below(m_random, 5);
        for (std::size_t i = 0; i < members; ++i) {
            // Three members in ten get no number, so they may repeat another member's name and be
            // refused by add.
            std::string name = start + (chance(m_random, 0.3) ? "" : std::to_string(i));
            if (chance(m_random, 0.4)) {
                name += "." + joined(characters(m_random, Script::ascii,
                                                pick(m_random, extensionLengths), 40));
            }
            // fitted can cut off the number or extension of a long start, which makes members
            // collide as well.
            anyEntry(folder + "/" + fitted(name));
        }
    }

    void linksToAnywhere() {
        const std::size_t count = 1 + below(m_random, 2);
        for (std::size_t i = 0; i < count; ++i) {
            add(Kind::symbolicLink, anyFolder() + "/" + anyName(m_random), 0, longTarget(m_random));
        }
    }

    void hardLinks() {
        // When there is no file to link yet, plain entries are added instead.
        if (m_files.empty()) {
            plainEntries(2);
            return;
        }
        const std::size_t count = 1 + below(m_random, 3);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string file = m_files[below(m_random, m_files.size())];
            add(Kind::hardLink, anyFolder() + "/" + anyName(m_random), 0, file);
        }
    }

    // Folders below folders, past the eight levels of ISO 9660.
    void deepFolders() {
        std::string folder = anyFolder();
        // Gives 6 to 14 levels below the chosen folder.
        const std::size_t depth = 6 + below(m_random, 9);
        for (std::size_t level = 0; level < depth; ++level) {
            const std::string name =
                chance(m_random, 0.7) ? "d" + std::to_string(level) : anyName(m_random);
            // Stops at the first refused level. The final entry still goes into the deepest folder
            // made.
            if (!add(Kind::folder, folder + "/" + name)) {
                break;
            }
            folder += "/" + name;
        }
        anyEntry(folder + "/" + anyName(m_random));
    }

    // Folders down to a path a little short of Joliet's 240 bytes, then entries whose paths
    // end just before, at and just after it.
    void aboutTheJolietLimit() {
        std::string folder = anyFolder();
        // Adds folders of 20 to 64 characters until the Joliet count reaches 150. A refused folder
        // ends the event with no entries.
        while (jolietLength(folder) < 150) {
            const std::string name = joined(
                characters(m_random, chance(m_random, 0.8) ? Script::ascii : Script::japanese,
                           20 + below(m_random, 45), nameLimit));
            if (!add(Kind::folder, folder + "/" + name)) {
                return;
            }
            folder += "/" + name;
        }
        const std::size_t length = jolietLength(folder);
        for (const std::size_t end : {237, 239, 241, 243}) {
            if (end > length + 3) {
                // A name of c letters adds 1 + 2c. From a count of 150, end 237 gives c = 43 and a
                // path counting 237. The end > length + 3 test keeps c at least 1.
                const std::size_t characters = (end - length - 1) / 2;
                anyEntry(folder + "/" + std::string(std::min(characters, nameLimit), 'j'));
            }
        }
    }

    // Enough entries in one folder to fill sectors of its records and of its Rock Ridge
    // continuation areas: long names that share their start.
    void crowdedFolder() {
        // The entry count grows with every add, so this name differs from the names of earlier
        // crowds.
        const std::string folder = anyFolder() + "/crowd" + std::to_string(m_tree.entries.size());
        if (!add(Kind::folder, folder)) {
            return;
        }
        const bool japanese = chance(m_random, 0.5);
        // A Japanese start is 64 characters within 192 bytes, three bytes per character.
        const std::string start = japanese ? joined(characters(m_random, Script::japanese, 64, 192))
                                           : sharedStart(m_random, pick(m_random, nameLengths));
        // Gives 30 to 109 members, numbered so that names differ after the shared start.
        const std::size_t count = 30 + below(m_random, 80);
        for (std::size_t i = 0; i < count; ++i) {
            std::string name = start + std::to_string(i);
            if (japanese) {
                // Fills the bytes left with up to 30 more Japanese characters.
                name += joined(characters(m_random, Script::japanese, 30, nameLimit - name.size()));
            }
            if (chance(m_random, 0.85)) {
                // Files of 0 to 2 bytes, so the crowd costs directory records rather than data.
                add(Kind::file, folder + "/" + fitted(name), below(m_random, 3));
            } else {
                add(Kind::folder, folder + "/" + fitted(name));
            }
        }
    }

    Random m_random;
    TreeDescription m_tree;
    std::vector<std::string> m_folders; // where entries go
    std::vector<std::string> m_files;   // what hard links link
    // Every path added so far, used to refuse duplicates.
    std::set<std::string> m_paths;
};

// --- The script ---

bool printableUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The sequence length is read from the lead byte. Control bytes, 0x7F, continuation bytes
        // or 0xC0/0xC1 used as leads, leads above 0xF4, and sequences that run past the end all
        // fail.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead < 0x20 || lead == 0x7F || (lead >= 0x80 && lead < 0xC2) || lead > 0xF4 ||
            at + length > text.size()) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0U) != 0x80U) {
                return false;
            }
        }
        // A lead of 0xED followed by 0xA0 or more would encode a UTF-16 surrogate.
        if (lead == 0xED && static_cast<unsigned char>(text[at + 1]) >= 0xA0) {
            return false; // a surrogate
        }
        at += length;
    }
    return true;
}

// A word that bash reads back as `text`: in single quotes, or, where the text holds bytes
// that are not printable UTF-8, in $'...' with those bytes escaped.
std::string bashWord(const std::string& text) {
    std::string word;
    if (printableUtf8(text)) {
        word = "'";
        for (const char c : text) {
            // Inside single quotes bash takes every byte literally, so only a quote needs close,
            // escaped quote, reopen: it's becomes 'it'\''s'.
            word += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return word + "'";
    }
    static constexpr char digits[] = "0123456789abcdef";
    word = "$'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'') {
            word += '\\';
            word += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            word += "\\x";
            word += digits[byte >> 4U];
            word += digits[byte & 0xFU];
        } else {
            word += c;
        }
    }
    return word + "'";
}

std::string commandOf(const TreeEntry& entry) {
    // -- ends option parsing, so a path starting with '-' is not read as an option.
    const std::string path = bashWord(entry.path);
    switch (entry.kind) {
    case Kind::folder:
        return "mkdir -p -- " + path;
    case Kind::file:
        return "truncate -s " + std::to_string(entry.size) + " -- " + path;
    case Kind::hardLink:
        // ln takes the existing path first and the new one second. A hard link's target is a tree
        // path relative to where the script runs.
        return "ln -- " + bashWord(entry.target) + " " + path;
    case Kind::symbolicLink:
        return "ln -s -- " + bashWord(entry.target) + " " + path;
    case Kind::fifo:
        return "mkfifo -- " + path;
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// --- Shrinking ---

bool isAtOrBelow(const std::string& path, const std::string& folder) {
    // A slash must follow the prefix, so "ab" is not below "a". A path that starts with folder and
    // differs from it is longer, so the index is in range.
    return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

// The entries that hold a watched folder, or are one: left out only with the watched folder.
bool holdsAWatchedFolder(const TreeDescription& tree, const std::string& path) {
    // The arguments are reversed here: the result is true when a watched folder is path or lies
    // below it.
    return std::any_of(tree.watched.begin(), tree.watched.end(),
                       [&](const std::string& watched) { return isAtOrBelow(watched, path); });
}

// The tree without those entries, what folders among them hold, and the hard links of files
// left out.
TreeDescription without(const TreeDescription& tree, const std::vector<std::string>& paths) {
    TreeDescription out;
    out.watched = tree.watched;
    std::set<std::string> gone;
    // Entries are visited in order, and each file comes before its hard links, so a link's target
    // is already in gone when its file was left out.
    for (const TreeEntry& entry : tree.entries) {
        const bool leftOut =
            std::any_of(paths.begin(), paths.end(),
                        [&](const std::string& path) { return isAtOrBelow(entry.path, path); }) ||
            (entry.kind == Kind::hardLink && gone.contains(entry.target));
        if (leftOut) {
            gone.insert(entry.path);
        } else {
            out.entries.push_back(entry);
        }
    }
    return out;
}

std::string renamedPath(const std::string& path, const std::string& from, const std::string& to) {
    // Example: renaming "w0/a" to "w0/b" turns "w0/a/x" into "w0/b/x" and leaves "w0/ab" alone.
    return isAtOrBelow(path, from) ? to + path.substr(from.size()) : path;
}

// The tree with one entry renamed, everything below it and every hard link to it along.
TreeDescription renamed(const TreeDescription& tree, const std::string& from,
                        const std::string& to) {
    TreeDescription out = tree;
    for (TreeEntry& entry : out.entries) {
        entry.path = renamedPath(entry.path, from, to);
        // Symbolic link targets are free text and stay as they are.
        if (entry.kind == Kind::hardLink) {
            entry.target = renamedPath(entry.target, from, to);
        }
    }
    for (std::string& watched : out.watched) {
        watched = renamedPath(watched, from, to);
    }
    return out;
}

// The first half of a text's characters, or of its bytes where it is not UTF-8; a text of one
// character stays whole.
std::string firstHalf(const std::string& text) {
    // Example: a text of two three-byte characters gets cut = 3, which is already a lead, so the
    // first character is kept. A single three-byte character gets cut = 1, moves back to 0 and
    // then forward to 3, so it stays whole.
    std::size_t cut = std::max<std::size_t>(text.size() / 2, 1);
    if (printableUtf8(text)) {
        const auto continues = [&](std::size_t at) {
            return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U;
        };
        while (cut > 0 && continues(cut)) {
            --cut;
        }
        while (cut == 0 || continues(cut)) {
            ++cut;
        }
    }
    return text.substr(0, cut);
}

// Holds the best tree so far and the tries left. Each step builds a candidate and hands it to
// keep.
class Shrinker {
public:
    Shrinker(TreeDescription tree, const TreeTest& stillShows, int tries)
        : m_tree(std::move(tree)), m_stillShows(stillShows), m_tries(tries) {}

    TreeDescription shrunk() {
        // Each step is written first in its ||, so every step runs in every pass. Passes stop once
        // one makes nothing smaller or the tries run out.
        for (bool smaller = true; smaller && m_tries > 0;) {
            smaller = dropWatchedFolders();
            smaller = leaveOutEntries() || smaller;
            smaller = emptyFiles() || smaller;
            smaller = shortenTargets() || smaller;
            smaller = shortenNames() || smaller;
        }
        return std::move(m_tree);
    }

private:
    // Keeps the candidate when the test still holds of it.
    bool keep(TreeDescription candidate) {
        // A candidate equal to the tree costs no try.
        if (m_tries <= 0 || candidate == m_tree) {
            return false;
        }
        --m_tries;
        if (!m_stillShows(candidate)) {
            return false;
        }
        m_tree = std::move(candidate);
        return true;
    }

    bool dropWatchedFolders() {
        bool smaller = false;
        // At least one watched folder always stays. After a kept drop, slot is not advanced,
        // because the next folder has moved into it.
        for (std::size_t slot = 0; slot < m_tree.watched.size() && m_tree.watched.size() > 1;) {
            TreeDescription candidate = m_tree;
            candidate.watched.erase(candidate.watched.begin() + static_cast<std::ptrdiff_t>(slot));
            // The watched folder's entries go with it, along with the hard links of files below
            // it.
            if (keep(without(candidate, {m_tree.watched[slot]}))) {
                smaller = true;
            } else {
                ++slot;
            }
        }
        return smaller;
    }

    // Lists the entries whose removal would not take a watched folder with them, in tree order.
    [[nodiscard]] std::vector<std::string> removable() const {
        std::vector<std::string> paths;
        for (const TreeEntry& entry : m_tree.entries) {
            if (!holdsAWatchedFolder(m_tree, entry.path)) {
                paths.push_back(entry.path);
            }
        }
        return paths;
    }

    // Leaves out runs of entries, halving the runs down to single entries.
    bool leaveOutEntries() {
        bool smaller = false;
        // Run lengths halve from half the removable count down to 1: with 10 removable entries, 5,
        // 2, then 1.
        for (std::size_t run = std::max<std::size_t>(removable().size() / 2, 1);; run /= 2) {
            for (std::size_t start = 0; m_tries > 0;) {
                // Recomputed on each round, because a kept removal changes the tree.
                const std::vector<std::string> paths = removable();
                if (start >= paths.size()) {
                    break;
                }
                const auto first = paths.begin() + static_cast<std::ptrdiff_t>(start);
                const auto last = paths.begin() +
                                  static_cast<std::ptrdiff_t>(std::min(start + run, paths.size()));
                // After a kept removal the later entries shift down to start, so start advances
                // only when the removal is refused.
                if (keep(without(m_tree, std::vector<std::string>(first, last)))) {
                    smaller = true;
                } else {
                    start += run;
                }
            }
            if (run <= 1) {
                return smaller;
            }
        }
    }

    bool emptyFiles() {
        // All sizes are zeroed at once first, for one try. Only if that fails is each nonzero size
        // tried alone.
        TreeDescription candidate = m_tree;
        for (TreeEntry& entry : candidate.entries) {
            entry.size = 0;
        }
        if (keep(std::move(candidate))) {
            return true;
        }
        bool smaller = false;
        for (std::size_t i = 0; i < m_tree.entries.size(); ++i) {
            if (m_tree.entries[i].size > 0) {
                candidate = m_tree;
                candidate.entries[i].size = 0;
                smaller = keep(std::move(candidate)) || smaller;
            }
        }
        return smaller;
    }

    bool shortenTargets() {
        bool smaller = false;
        for (std::size_t i = 0; i < m_tree.entries.size(); ++i) {
            const TreeEntry& entry = m_tree.entries[i];
            // A one-byte target cannot get shorter under firstHalf.
            if (entry.kind == Kind::symbolicLink && entry.target.size() > 1) {
                TreeDescription candidate = m_tree;
                candidate.entries[i].target = firstHalf(entry.target);
                smaller = keep(std::move(candidate)) || smaller;
            }
        }
        return smaller;
    }

    [[nodiscard]] bool taken(const std::string& path) const {
        return std::any_of(m_tree.entries.begin(), m_tree.entries.end(),
                           [&](const TreeEntry& entry) { return entry.path == path; });
    }

    // A name's first half, or where a name beside it has that, a name of one letter.
    [[nodiscard]] std::string shorterPath(const std::string& path) const {
        const std::string parent = parentOf(path);
        const std::string start = parent.empty() ? "" : parent + "/";
        const std::string half = start + firstHalf(lastNameOf(path));
        // A half ending in '.' is avoided, and otherwise the first free single letter is used. If
        // all are taken the path itself comes back, and keep then rejects it without spending a
        // try.
        if (!taken(half) && half.back() != '.') {
            return half;
        }
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            if (!taken(start + letter)) {
                return start + letter;
            }
        }
        return path;
    }

    bool shortenNames() {
        bool smaller = false;
        for (std::size_t i = 0; i < m_tree.entries.size(); ++i) {
            // Copied, because keep may replace m_tree and the entry with it. Renaming keeps the
            // entry count, so i stays valid.
            const std::string path = m_tree.entries[i].path;
            if (lastNameOf(path).size() > 1) {
                smaller = keep(renamed(m_tree, path, shorterPath(path))) || smaller;
            }
        }
        return smaller;
    }

    TreeDescription m_tree;
    // Held by reference, so the test given to shrunkTree must outlive the Shrinker.
    const TreeTest& m_stillShows;
    int m_tries;
};

} // namespace

TreeDescription adversarialTree(std::uint64_t seed) {
    return Generator(seed).tree();
}

void buildTree(const TreeDescription& description, TemporaryTree& tree) {
    // Files of up to 4096 bytes are made through file, larger ones through sparseFile.
    constexpr std::uint64_t writtenOut = 4096;
    for (const TreeEntry& entry : description.entries) {
        // The parent is requested before every entry, even though entries already follow their
        // folders, so a folder may be requested more than once.
        if (const std::string parent = parentOf(entry.path); !parent.empty()) {
            tree.folder(parent);
        }
        switch (entry.kind) {
        case Kind::folder:
            tree.folder(entry.path);
            break;
        case Kind::file:
            if (entry.size <= writtenOut) {
                tree.file(entry.path, entry.size);
            } else {
                tree.sparseFile(entry.path, entry.size);
            }
            break;
        case Kind::hardLink:
            // The existing file comes first, then the new link.
            tree.hardLink(entry.target, entry.path);
            break;
        case Kind::symbolicLink:
            tree.symlink(entry.target, entry.path);
            break;
        case Kind::fifo:
            tree.fifo(entry.path);
            break;
        }
    }
}

std::string shellScript(const TreeDescription& description) {
    // set -e stops the script at the first command that fails.
    std::string script = "#!/bin/bash\n# Makes the tree in the folder it runs in.\nset -e\n";
    for (const TreeEntry& entry : description.entries) {
        script += commandOf(entry) + "\n";
    }
    script += "# The watched folders, in the order of their slots:\nwatched=(";
    // The slots keep their order, so watched[0] names slot 0.
    for (std::size_t slot = 0; slot < description.watched.size(); ++slot) {
        script += (slot == 0 ? "" : " ") + bashWord(description.watched[slot]);
    }
    return script + ")\n";
}

TreeDescription shrunkTree(TreeDescription description, const TreeTest& stillShows, int tries) {
    // The Shrinker keeps a reference to stillShows, which lives through this call.
    return Shrinker(std::move(description), stillShows, tries).shrunk();
}

} // namespace brimline::testkit
