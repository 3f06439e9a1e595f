#include "core/image/NameOrder.h"

#include "core/image/Entry.h"
#include "core/image/ImageNames.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace brimline::image {

namespace {

// A name's first eight bytes as one number that orders as they do, zeros after a shorter name.
std::uint64_t prefixKey(std::string_view name) {
    std::array<unsigned char, sizeof(std::uint64_t)> bytes{};
    std::memcpy(bytes.data(), name.data(), std::min(name.size(), bytes.size()));
    std::uint64_t key = 0;
    for (const unsigned char byte : bytes) {
        key = key << 8U | byte;
    }
    return key;
}

} // namespace

std::span<const Entry* const> NameOrder::sort(std::span<const Entry> entries) {
    // Most names differ in their first eight bytes: those are compared as one number, kept
    // beside each entry, and only names that share them are read further.
    m_keyed.clear();
    m_mapped.clear();
    m_plain = true;
    m_repeats = false;
    for (const Entry& entry : entries) {
        m_keyed.emplace_back(prefixKey(entry.name), &entry);
        if (!m_plain) {
            continue;
        }
        m_plain = m_mapped.append(entry.name);
    }
    // Two names that are the same are compared with each other at least once: a sort must tell
    // the order of every two neighbours it leaves.
    std::sort(m_keyed.begin(), m_keyed.end(), [this](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        const std::string_view name = a.second->name;
        const std::string_view other = b.second->name;
        const std::size_t at = firstDifference(name, other);
        if (at == name.size() || at == other.size()) {
            if (name.size() != other.size()) {
                return name.size() < other.size();
            }
            m_repeats = m_repeats || a.second != b.second;
            return a.second < b.second;
        }
        return static_cast<unsigned char>(name[at]) < static_cast<unsigned char>(other[at]);
    });
    m_sorted.clear();
    for (const auto& [key, entry] : m_keyed) {
        m_sorted.push_back(entry);
    }
    return m_sorted;
}

} // namespace brimline::image
