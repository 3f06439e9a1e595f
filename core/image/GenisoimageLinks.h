#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace brimline::image {

// The Rock Ridge fields of a symbolic link of that name, ISO 9660 name length and target as
// genisoimage's rock.c (generate_xa_rr_attributes) writes them with K3b's arguments: the bytes
// that stay in its record and, in `continued`, the pieces of the folder's continuation area that
// tree.c's sort_n_finish finds for them. A field that would leave no room for a continuation
// field moves, with all after it, to a piece of its own; the target's field in a piece starts
// again with the component it stopped in.
//
// And whether genisoimage never finishes given that link. rock.c's generate_xa_rr_attributes gives
// a field of the link's target a length in one byte, while a field in a continuation area may hold
// more than 255 bytes: the length kept is the rest. tree.c's sort_n_finish then looks through the
// link's fields for their continuations, field after field by the lengths it finds, and a length of
// zero keeps it where it is for ever. Bytes the layout cannot know (the owner, the times) are taken
// as lengths that move on.
struct LinkFieldsLayout {
    std::size_t inRecord = 0;
    bool hangs = false;
};
[[nodiscard]] LinkFieldsLayout genisoimageLinkFields(std::size_t isoNameLength,
                                                     std::string_view name, std::string_view target,
                                                     std::vector<std::size_t>& continued);

} // namespace brimline::image
