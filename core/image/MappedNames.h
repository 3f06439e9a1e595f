#pragma once

#include "core/image/NameFastPaths.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

// The names of a folder mapped once for every writer, and the one way their bytes are read past
// a name: a whole ISO 9660 name at a time, whatever follows the name's own characters, so that no
// copy stops at each name's end.
namespace brimline::image {

// How many bytes a reader of a mapped name reads at once: an ISO 9660 name of 31 characters and
// the byte after it.
inline constexpr std::size_t mappedNameRoom = 32;

// An array of `size` bytes with room after them to copy padded bytes to any place among them.
template <std::size_t size> using PaddedArray = std::array<char, size + mappedNameRoom>;

// mappedNameRoom bytes that can be read from where they begin. Only storage that keeps them
// readable makes one: a mapped name (MappedName::from) or an array with room for them (within).
class PaddedBytes {
public:
    template <std::size_t size>
    [[nodiscard]] static PaddedBytes within(const std::array<char, size>& bytes, std::size_t at) {
        static_assert(size >= mappedNameRoom);
        assert(at <= size - mappedNameRoom);
        return PaddedBytes(bytes.data() + at);
    }

    // The one copy of padded bytes: all of them, to `at` in `to`, which has room for them there.
    template <std::size_t size> void copyTo(std::array<char, size>& to, std::size_t at) const {
        static_assert(size >= mappedNameRoom);
        assert(at <= size - mappedNameRoom);
        std::memcpy(to.data() + at, m_bytes, mappedNameRoom);
    }

private:
    friend class MappedName;
    explicit PaddedBytes(const char* bytes) : m_bytes(bytes) {}

    const char* m_bytes;
};

// A plain name as MappedNames holds it: its bytes as the ISO 9660 trees write them
// (mapPlainName), with mappedNameRoom bytes to read after them, and where its last dot is.
class MappedName {
public:
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] std::size_t lastDot() const { return m_lastDot; }
    [[nodiscard]] std::string_view characters() const { return {m_characters, m_size}; }
    // Its characters from `at`, which is at most its size, and whatever follows them.
    [[nodiscard]] PaddedBytes from(std::size_t at) const {
        assert(at <= m_size);
        return PaddedBytes(m_characters + at);
    }

private:
    friend class MappedNames;
    MappedName(const char* characters, std::size_t size, std::size_t lastDot)
        : m_characters(characters), m_size(size), m_lastDot(lastDot) {}

    const char* m_characters;
    std::size_t m_size;
    std::size_t m_lastDot;
};

// The names of one folder's entries mapped in their order, each with mappedNameRoom bytes to read
// after it. Keeps its storage from folder to folder.
class MappedNames {
public:
    void clear() {
        m_places.clear();
        m_used = 0;
    }
    // Maps `name` after the others and tells whether it is plain (mapPlainName); what is held of
    // a name that is not plain stands for nothing.
    bool append(std::string_view name) {
        const std::size_t room = name.size() + mappedNameRoom;
        if (m_used + room > m_characters.size()) {
            m_characters.resize(std::max(2 * m_characters.size(), m_used + room));
        }
        std::size_t lastDot = 0;
        const bool plain = mapPlainName(name, {m_characters.data() + m_used, name.size()}, lastDot);
        m_places.push_back({m_used, name.size(), lastDot});
        m_used += room;
        return plain;
    }
    // The name appended at `index`, until the next clear or append.
    [[nodiscard]] MappedName operator[](std::size_t index) const {
        const Place& place = m_places[index];
        return {m_characters.data() + place.at, place.size, place.lastDot};
    }

private:
    struct Place {
        std::size_t at;
        std::size_t size;
        std::size_t lastDot;
    };
    std::vector<char> m_characters;
    std::vector<Place> m_places;
    std::size_t m_used = 0;
};

} // namespace brimline::image
