#pragma once

#include "core/image/Entry.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace brimline::image {

// The most bytes of a name or of a link target's component that rock.c puts in one piece of a
// field.
inline constexpr int genisoimageLongestPiece = 0xf8;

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
// zero keeps it where it is for ever. The look can land on the bytes written from the link's own
// status: without `status`, such a byte ends the look as if it moved on past the fields.
struct LinkFieldsLayout {
    std::size_t inRecord = 0;
    bool hangs = false;
};
[[nodiscard]] LinkFieldsLayout genisoimageLinkFields(std::size_t isoNameLength,
                                                     std::string_view name, std::string_view target,
                                                     const LinkStatus* status,
                                                     std::vector<std::size_t>& continued);

// Whether a link of a target that long can have a field whose length outgrows its byte, so that
// genisoimage's look through its fields may land on the bytes of its status: each byte of the
// target gives at most two of the field (a component "." and its slash), with the field's five and
// a last empty component's two.
[[nodiscard]] constexpr bool genisoimageMayLookAstray(std::size_t targetLength) {
    return 5 + 2 * targetLength + 2 > 255;
}

} // namespace brimline::image
