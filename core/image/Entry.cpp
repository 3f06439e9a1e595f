/*
 * Counts each noted name by kind, keeping the smallest name in byte order as first.
 */
#include "core/image/Entry.h"

namespace brimline::image {

void NameFindings::note(FindingKind kind, std::string_view name) {
    const auto index = static_cast<std::size_t>(kind);
    if (m_counts[index]++ == 0 || name < m_first[index]) {
        m_first[index] = name;
    }
    m_any = true;
}

} // namespace brimline::image
