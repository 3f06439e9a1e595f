#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The names Brasero gives, its question on names longer than 64 bytes answered "Rename"
// (brasero_track_data_mangle_joliet_name of brasero-track-data.c): the name cut in bytes, maybe in
// the middle of a character, keeping an extension of one to three bytes after its dot; names of a
// folder that are cut alike are numbered.
namespace brimline::image {

inline constexpr std::size_t longestUnrenamed = 64;

// The name of the `number`th entry of a folder whose name cuts to the same bytes (1 for the first):
// the first 64 bytes, or fewer with the extension after them, and from the second on its number
// in decimal at the end, before the extension. A name of 64 bytes or fewer stays as it is.
[[nodiscard]] std::string renamedName(std::string_view name, std::size_t number);

} // namespace brimline::image
