#pragma once

#include "core/image/MappedNames.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace brimline::image {

struct Entry;

// The entries of a folder in the order of their names' bytes, entries of one name in the
// listing's order. Most of the orders a writer sorts a folder in are this order or close to it.
// Keeps its storage from folder to folder.
class NameOrder {
public:
    std::span<const Entry* const> sort(std::span<const Entry> entries);

    // Of the entries last sorted: whether every name is ASCII that every writer's Joliet tree
    // keeps and orders as its bytes (mapPlainName), as most folders' names are.
    [[nodiscard]] bool plain() const { return m_plain; }
    // Whether two of them have one name.
    [[nodiscard]] bool repeats() const { return m_repeats; }
    // When they are plain, the name of the entry at `index` in the listing as mapPlainName
    // reads it, once for every writer.
    [[nodiscard]] MappedName mapped(std::size_t index) const { return m_mapped[index]; }

private:
    std::vector<std::pair<std::uint64_t, const Entry*>> m_keyed; // with their first bytes
    std::vector<const Entry*> m_sorted;
    MappedNames m_mapped;
    bool m_plain = true;
    bool m_repeats = false;
};

} // namespace brimline::image
