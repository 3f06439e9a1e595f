#pragma once

#include "core/image/ImageNames.h"

#include <cstddef>
#include <string>
#include <string_view>

// The names genisoimage gives a folder entry with the arguments K3b passes (-iso-level 3
// -full-iso9660-filenames -joliet -joliet-long -rational-rock), before clashes among siblings are
// resolved. Entry names are bytes; genisoimage reads them as UTF-8 when the locale says so.
namespace brimline::image {

// The ISO 9660 name: up to 31 characters, each byte that is not a letter, digit or '_' made '_',
// letters upper case, one dot kept before the extension, and ";1" after a file's name.
[[nodiscard]] std::string genisoimageIsoName(std::string_view name, bool folder);
// The same into `out`, whose storage a caller may keep from name to name; from a plain name
// mapped already when `mapped` is given.
void writeGenisoimageIsoName(std::string_view name, bool folder, std::string& out,
                             const MappedName* mapped = nullptr);
// The same as genisoimage makes it, character by character, without the shortcut most names
// take.
void writeGenisoimageIsoNameByScan(std::string_view name, bool folder, std::string& out);

// The most characters a Joliet name keeps with -joliet-long.
inline constexpr std::size_t genisoimageJolietLimit = 103;

// The length of the Joliet name in bytes: two for each UCS-2 character, at most 103 characters.
// The count stops at the first byte that is not UTF-8, which lets genisoimage tell the image's size
// but makes it stop when it writes the image, and at a character beyond UCS-2, which ends the
// Joliet name there.
struct JolietLength {
    std::size_t bytes = 0;
    bool convertible = true;
};
[[nodiscard]] JolietLength genisoimageJolietLength(std::string_view name);

// The order of the records in an ISO 9660 directory: ';' before '.', before every other byte.
[[nodiscard]] bool comesFirstInIsoFolder(std::string_view name, std::string_view other);

// The order of the records in a Joliet directory: by UCS-2 character, ';' first.
[[nodiscard]] bool comesFirstInJolietFolder(std::string_view name, std::string_view other);

// Appends the UCS-2 characters that the Joliet order compares, the order of
// comesFirstInJolietFolder as the order of these keys: ';' lowest, the characters Joliet forbids as
// '_'. The key ends before a byte that is not UTF-8 or a character beyond UCS-2; returns whether a
// character beyond UCS-2 ended it, where genisoimage's comparisons may stop.
bool appendJolietKey(std::string_view name, std::u16string& key);

} // namespace brimline::image
