#pragma once

#include <string>
#include <string_view>

// The names a folder entry gets on a disc written as ISO 9660 level 1 with Joliet and Rock Ridge:
// the short upper-case name of the ISO 9660 tree and the UCS-2 name of the Joliet tree, both
// before clashes with their siblings are resolved. Entry names are bytes in UTF-8; a byte that is
// not part of a valid UTF-8 character stands for one unknown character.
namespace brimline::image {

// The characters of a name: each valid UTF-8 sequence one character, each other byte one
// unknown character. Fills `out`, whose storage a caller may keep from name to name.
void decodeName(std::string_view name, std::u32string& out);

// The ISO 9660 level 1 name of a file: up to eight characters, a dot, up to three characters of
// the extension, all upper case, anything but letters, digits and '_' replaced by '_'.
[[nodiscard]] std::string isoFileName(std::u32string_view chars);
[[nodiscard]] std::string isoFileName(std::string_view name);

// The ISO 9660 name of a folder: eight characters, with a dot and three more when the name has
// an extension.
[[nodiscard]] std::string isoFolderName(std::u32string_view chars);
[[nodiscard]] std::string isoFolderName(std::string_view name);

// The Joliet name of a file: at most 64 UCS-2 characters, keeping at least three characters of a
// long extension.
[[nodiscard]] std::u16string jolietFileName(std::u32string_view chars);
[[nodiscard]] std::u16string jolietFileName(std::string_view name);

// The Joliet name of a folder: its first 64 UCS-2 characters.
[[nodiscard]] std::u16string jolietFolderName(std::u32string_view chars);
[[nodiscard]] std::u16string jolietFolderName(std::string_view name);

} // namespace brimline::image
