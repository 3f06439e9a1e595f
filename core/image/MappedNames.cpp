/*
 * Maps each name of a folder into one growing buffer, leaving mappedNameRoom bytes after each so
 * that readers may copy a whole ISO 9660 name past its end.
 */
#include "core/image/MappedNames.h"

#include "core/image/ImageNames.h"

#include <algorithm>

namespace brimline::image {

bool MappedNames::append(std::string_view name) {
    const std::size_t room = name.size() + mappedNameRoom;
    if (m_used + room > m_characters.size()) {
        // Doubling keeps appends cheap, but a resize may move the buffer and invalidate earlier
        // MappedName views.
        m_characters.resize(std::max(2 * m_characters.size(), m_used + room));
    }
    std::size_t lastDot = 0;
    const bool plain =
        mapPlainName(name, std::span(m_characters).subspan(m_used, name.size()), lastDot);
    m_places.push_back({m_used, name.size(), lastDot});
    m_used += room;
    return plain;
}

} // namespace brimline::image
