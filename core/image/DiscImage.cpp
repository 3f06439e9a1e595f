#include "core/image/DiscImage.h"

#include <algorithm>

namespace brimline::image {

bool comesFirstOnDisc(std::string_view path, std::string_view other) {
    // The separator orders before every byte of a name, so that a folder's own entries come
    // before those of a longer sibling name that it begins.
    const auto byte = [](char c) {
        return c == '/' ? 0U : static_cast<unsigned char>(c) + 1U;
    };
    return std::lexicographical_compare(path.begin(), path.end(), other.begin(), other.end(),
                                        [&](char a, char b) { return byte(a) < byte(b); });
}

void Finding::add(std::uint64_t more, std::string_view path) {
    if (more == 0) {
        return;
    }
    if (count == 0 || comesFirstOnDisc(path, firstPath)) {
        firstPath = path;
    }
    count += more;
}

void Findings::add(FindingKind kind, std::uint64_t count, std::string_view path) {
    m_findings[static_cast<std::size_t>(kind)].add(count, path);
}

void Findings::add(const Findings& other) {
    for (const FindingKind kind : findingKinds) {
        add(kind, other[kind].count, other[kind].firstPath);
    }
}

bool Findings::any() const {
    return std::any_of(m_findings.begin(), m_findings.end(),
                       [](const Finding& finding) { return finding.count != 0; });
}

} // namespace brimline::image
