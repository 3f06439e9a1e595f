#include "core/image/GenisoimageLinks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

namespace brimline::image {

namespace {

// rock.c's sizes.
constexpr int continuationSize = 28;
constexpr int linkSize = 20;
constexpr int nameSize = 5;
constexpr int recordLimit = 254;
constexpr int areaLimit = 2048 - 8;
constexpr std::uint8_t continues = 1;
constexpr std::uint8_t current = 2;
constexpr std::uint8_t parent = 4;
constexpr std::uint8_t root = 8;

// A time stamp as genisoimage.c's iso9660_date writes it into a TF field, from the local time:
// the year since 1900, the month, the day, the hour, the minute, the second, and the offset from
// Greenwich in quarters of an hour. It finds the offset, for each stamp, by taking the year, the
// day of the year, the hour and the minute of gmtime from those it wrote, in a char: a day of the
// year past 127 or a year past 2027 is read back wrapped, and a year that differs counts as one
// day either way.
std::array<std::uint8_t, 7> isoDate(std::int64_t seconds) {
    const auto at = static_cast<std::time_t>(seconds);
    std::tm local{};
    std::tm greenwich{};
    if (::localtime_r(&at, &local) == nullptr || ::gmtime_r(&at, &greenwich) == nullptr) {
        return {};
    }
    const int years = greenwich.tm_year - static_cast<signed char>(local.tm_year);
    const int days =
        years < 0 ? -1
                  : (years > 0 ? 1 : greenwich.tm_yday - static_cast<signed char>(local.tm_yday));
    const int minutes =
        greenwich.tm_min - local.tm_min + 60 * (greenwich.tm_hour - local.tm_hour + 24 * days);
    return {static_cast<std::uint8_t>(local.tm_year), static_cast<std::uint8_t>(local.tm_mon + 1),
            static_cast<std::uint8_t>(local.tm_mday), static_cast<std::uint8_t>(local.tm_hour),
            static_cast<std::uint8_t>(local.tm_min),  static_cast<std::uint8_t>(local.tm_sec),
            static_cast<std::uint8_t>(-minutes / 15)};
}

// The fields of one symbolic link as rock.c writes them, byte by byte, before the image's places
// are known: the continuation fields point nowhere yet.
class LinkFields {
public:
    LinkFields(std::size_t isoNameLength, std::string_view name, std::string_view target,
               const LinkStatus* status, std::vector<std::size_t>& continued)
        : m_target(target), m_continued(continued) {
        m_used = std::max(70, static_cast<int>((33 + isoNameLength + 1) / 2 * 2));
        field("RR", {5, 1, 0x8d});
        addName(name);
        addPosix(status);
        addTarget();
        addTimes(status);
        closeArea();
    }

    // The bytes in the record: up to the first continuation area, or all.
    [[nodiscard]] std::size_t inRecord() const {
        return m_firstArea != 0 ? static_cast<std::size_t>(m_firstArea) : m_bytes.size();
    }

    // sort_n_finish's look through the fields, when some are continued: the continuation fields
    // it meets give the folder's continuation area the pieces it holds, which are the areas the
    // fields continue in unless a length kept short sends the look astray. Returns whether it
    // never ends.
    bool lookThrough() {
        if (m_areaStart == 0) {
            return false;
        }
        std::size_t at = 0;
        for (int left = static_cast<int>(m_bytes.size()); left > 3;) {
            if (at + 2 >= m_bytes.size() || !m_known[at + 2]) {
                return false;
            }
            if (isContinuation(at)) {
                m_continued.push_back(lengthAt(at + 20));
            }
            const std::uint8_t length = m_bytes[at + 2];
            if (length == 0) {
                return true;
            }
            left -= length;
            at += length;
        }
        return false;
    }

private:
    [[nodiscard]] int here() const { return static_cast<int>(m_bytes.size()); }
    [[nodiscard]] bool isContinuation(std::size_t at) const {
        return m_known[at] && m_known[at + 1] && m_bytes[at] == 'C' && m_bytes[at + 1] == 'E';
    }
    // get_733: the length a continuation field gives its area, as far as it is known.
    [[nodiscard]] std::size_t lengthAt(std::size_t at) const {
        std::size_t value = 0;
        for (std::size_t i = 4; i-- > 0;) {
            const bool known = at + i < m_bytes.size() && m_known[at + i];
            value = value << 8U | (known ? m_bytes[at + i] : 0U);
        }
        return value;
    }
    // MAYBE_ADD_CE_ENTRY: whether `bytes` more would leave no room for a continuation field.
    [[nodiscard]] bool full(int bytes) const {
        return bytes + continuationSize + m_used + (here() - m_areaStart) > m_limit;
    }
    void room(int bytes) {
        if (full(bytes)) {
            continueElsewhere();
        }
    }

    void put(std::uint8_t byte) {
        m_bytes.push_back(byte);
        m_known.push_back(true);
    }
    void unknown(int count) {
        m_bytes.insert(m_bytes.end(), static_cast<std::size_t>(count), 0);
        m_known.insert(m_known.end(), static_cast<std::size_t>(count), false);
    }
    void field(const char (&signature)[3], std::initializer_list<std::uint8_t> rest) {
        put(static_cast<std::uint8_t>(signature[0]));
        put(static_cast<std::uint8_t>(signature[1]));
        for (const std::uint8_t byte : rest) {
            put(byte);
        }
    }
    void both(std::size_t at, std::uint32_t value) { // set_733
        for (std::size_t i = 0; i < 4; ++i) {
            m_bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
            m_bytes[at + 7 - i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    // The length of the area a continuation field points to, once the area ends.
    void closeArea() {
        if (m_areaStart != 0) {
            both(static_cast<std::size_t>(m_areaStart) - 8,
                 static_cast<std::uint32_t>(here() - m_areaStart));
        }
    }

    // add_CE_entry: the field points to a new area of a sector's room.
    void continueElsewhere() {
        if (m_areaStart != 0) {
            both(static_cast<std::size_t>(m_areaStart) - 8,
                 static_cast<std::uint32_t>(here() + continuationSize - m_areaStart));
        }
        field("CE", {continuationSize, 1});
        for (int i = 0; i < 24; ++i) {
            put(0);
        }
        m_areaStart = here();
        m_firstArea = m_firstArea == 0 ? m_areaStart : m_firstArea;
        m_used = 0;
        m_limit = areaLimit;
    }

    // The PX field. -rational-rock makes tree.c's stat_fix give a link the owner and group 0 and
    // the mode 0555 (all read and search bits, no write bits); the number of links is its own.
    void addPosix(const LinkStatus* status) {
        room(36);
        field("PX", {36, 1});
        bothPut(0120555);
        if (status != nullptr) {
            bothPut(static_cast<std::uint32_t>(status->links));
        } else {
            unknown(8);
        }
        bothPut(0); // the owner
        bothPut(0); // the group
    }

    // The TF field: rock.c writes the modification, access and change times, in that order.
    void addTimes(const LinkStatus* status) {
        room(26);
        field("TF", {26, 1, 0x0e});
        if (status == nullptr) {
            unknown(21);
            return;
        }
        for (const std::int64_t seconds : {status->modified, status->accessed, status->changed}) {
            for (const std::uint8_t byte : isoDate(seconds)) {
                put(byte);
            }
        }
    }

    void bothPut(std::uint32_t value) { // set_733 at the end
        unknown(8);
        both(m_bytes.size() - 8, value);
        std::fill(m_known.end() - 8, m_known.end(), true);
    }

    void addName(std::string_view name) {
        room(nameSize + 1);
        while (!name.empty()) {
            int use = static_cast<int>(name.size());
            bool split = false;
            if (full(nameSize + use)) {
                use = m_limit - nameSize - (continuationSize + m_used + here() - m_areaStart);
                split = true;
            }
            if (use > genisoimageLongestPiece) {
                use = genisoimageLongestPiece;
                split = true;
            }
            const auto piece = static_cast<std::size_t>(use);
            field("NM", {static_cast<std::uint8_t>(nameSize + use), 1,
                         static_cast<std::uint8_t>(piece != name.size() ? 1 : 0)});
            for (const char c : name.substr(0, piece)) {
                put(static_cast<std::uint8_t>(c));
            }
            name.remove_prefix(piece);
            if (!name.empty() && split) {
                continueElsewhere();
            }
        }
    }

    // The target, field by field as the loop over `nchar` in rock.c writes it; each field's length
    // is kept in one byte.
    void addTarget() {
        int unread = static_cast<int>(m_target.size());
        while (unread > 0) {
            room(linkSize);
            const std::size_t lengthAt = m_bytes.size() + 2;
            field("SL", {linkSize, 1, 0});
            int length = 5;
            addComponents(unread, length);
            m_bytes[lengthAt] = static_cast<std::uint8_t>(length);
            if (unread > 0) {
                m_bytes[lengthAt + 2] = continues;
            }
        }
    }

    // One field's components, from where the last field stopped.
    void addComponents(int& unread, int& length) {
        while (m_at < m_target.size()) {
            const std::size_t slash = m_target.find('/', m_at);
            const bool last = slash == std::string_view::npos;
            const std::string_view component =
                m_target.substr(m_at, (last ? m_target.size() : slash) - m_at);
            unread -= last ? 0 : 1;
            const bool whole = component == ".." || component == "." || component.empty()
                                   ? addMarker(component, unread, length)
                                   : addPieces(component, unread, length);
            if (!whole) {
                unread += last ? 0 : 1;
                return;
            }
            if (last) {
                m_at = m_target.size();
                return;
            }
            m_at = slash + 1;
        }
    }

    bool addMarker(std::string_view component, int& unread, int& length) {
        if (full(2)) {
            continueElsewhere();
            return false;
        }
        put(component.empty() ? root : component == "." ? current : parent);
        put(0);
        length += 2;
        unread -= static_cast<int>(component.size());
        return true;
    }

    bool addPieces(std::string_view component, int& unread, int& length) {
        if (full(6)) {
            continueElsewhere();
            return false;
        }
        for (int left = static_cast<int>(component.size()); left > 0;) {
            int piece = std::min(left, genisoimageLongestPiece);
            const bool split =
                piece + m_used + 2 + continuationSize + (here() - m_areaStart) > m_limit;
            if (split) {
                piece = m_limit - (m_used + 2) - continuationSize - (here() - m_areaStart);
            }
            put(piece != left ? continues : 0);
            put(static_cast<std::uint8_t>(piece));
            for (int i = 0; i < piece; ++i) {
                put(static_cast<std::uint8_t>(m_target[m_at + static_cast<std::size_t>(i)]));
            }
            length += piece + 2;
            m_at += static_cast<std::size_t>(piece);
            unread -= piece;
            left -= piece;
            if (split) {
                continueElsewhere();
                return false;
            }
        }
        return true;
    }

    std::string_view m_target;
    std::vector<std::size_t>& m_continued;
    int m_firstArea = 0;  // mainrec
    std::size_t m_at = 0; // in the target
    std::vector<std::uint8_t> m_bytes;
    std::vector<bool> m_known;
    int m_used = 0;      // currlen: the record's own bytes in the first area
    int m_areaStart = 0; // recstart
    int m_limit = recordLimit;
};

} // namespace

LinkFieldsLayout genisoimageLinkFields(std::size_t isoNameLength, std::string_view name,
                                       std::string_view target, const LinkStatus* status,
                                       std::vector<std::size_t>& continued) {
    continued.clear();
    LinkFields fields(isoNameLength, name, target, status, continued);
    const bool hangs = fields.lookThrough();
    return {fields.inRecord(), hangs};
}

} // namespace brimline::image
