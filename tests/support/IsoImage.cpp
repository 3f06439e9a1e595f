/*
 * Loads the whole image file into memory and rebuilds one directory tree from it as a flat list of
 * entries. Each walk starts at the root record of a volume descriptor. The primary tree is named
 * by its Rock Ridge NM fields and the Joliet tree by its UCS-2 identifiers turned into UTF-8. In
 * the result, a folder's own entries come first, then the contents of each subfolder in record
 * order. Any read past the end of the file throws std::runtime_error, so a cut-short or damaged
 * image fails instead of reading garbage.
 */
#include "tests/support/IsoImage.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string_view>

// An independent reader of the images that xorriso writes: the directory records of ISO 9660,
// the names of the Joliet volume descriptor and Rock Ridge's NM fields, nothing of Brimline's.
namespace brimline::testkit {

namespace {

constexpr std::size_t sectorBytes = 2048;
// Volume descriptors start at sector 16, after the 16-sector system area of ISO 9660.
constexpr std::size_t firstDescriptor = 16;

class ImageFile {
public:
    explicit ImageFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot open the image " + path);
        }
        // Every Record identifier is a string_view into m_bytes, so the ImageFile must outlive the
        // records and names taken from it.
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    [[nodiscard]] std::string_view at(std::size_t offset, std::size_t length) const {
        if (offset + length > m_bytes.size()) {
            throw std::runtime_error("the image ends inside a record");
        }
        return std::string_view(m_bytes).substr(offset, length);
    }
    [[nodiscard]] std::uint8_t byte(std::size_t offset) const {
        return static_cast<std::uint8_t>(at(offset, 1)[0]);
    }
    // A little-endian field of 32 bits (both-endian fields start with it).
    [[nodiscard]] std::uint32_t word(std::size_t offset) const {
        std::uint32_t value = 0;
        // Walks from offset+3 down to offset, so the first byte ends up lowest: bytes 00 08 00 00
        // give 0x00000800, which is 2048.
        for (std::size_t i = 4; i-- > 0;) {
            value = (value << 8U) | byte(offset + i);
        }
        return value;
    }

private:
    std::string m_bytes;
};

struct Record {
    std::size_t at; // offset of the record in the image
    std::size_t length;
    // The first sector of the record's data; the byte count read at +10 follows it.
    std::uint32_t extent;
    std::uint32_t bytes;
    bool folder;
    std::string_view identifier;
};

// Calls `visit` for each record of a directory, "." and ".." left out.
void forEachRecord(const ImageFile& image, std::uint32_t extent, std::uint32_t bytes,
                   const std::function<void(const Record&)>& visit) {
    const std::size_t start = std::size_t{extent} * sectorBytes;
    for (std::size_t offset = 0; offset < bytes;) {
        const std::size_t length = image.byte(start + offset);
        // For example, a zero length byte at offset 2100 moves the offset to (2100 / 2048 + 1) *
        // 2048 = 4096, the next sector.
        if (length == 0) { // records never cross a sector: the rest of this one is empty
            offset = (offset / sectorBytes + 1) * sectorBytes;
            continue;
        }
        const std::size_t at = start + offset;
        const std::size_t nameLength = image.byte(at + 32);
        const Record record{at,
                            length,
                            image.word(at + 2),
                            image.word(at + 10),
                            (image.byte(at + 25) & 2U) != 0,
                            image.at(at + 33, nameLength)};
        // In ISO 9660, a one-byte identifier of 0x00 stands for "." and 0x01 for "..".
        const bool dot =
            nameLength == 1 && (record.identifier[0] == '\0' || record.identifier[0] == '\1');
        if (!dot) {
            visit(record);
        }
        offset += length;
    }
}

// The Rock Ridge name in a record's system use area and the continuation areas it points to.
std::string rockRidgeName(const ImageFile& image, const Record& record) {
    const std::size_t nameLength = image.byte(record.at + 32);
    // A padding byte follows an identifier of even length, so the system use area starts at byte
    // 33 plus the name length, plus one when even. A length of 8 gives record.at + 42.
    std::size_t from = record.at + 33 + nameLength + (nameLength % 2 == 0 ? 1 : 0);
    std::size_t end = record.at + record.length;
    std::string name;
    while (from + 4 <= end) {
        const std::string_view signature = image.at(from, 2);
        const std::size_t length = image.byte(from + 2);
        // A field shorter than its own 4-byte header would never move `from` forward, so the walk
        // stops there.
        if (length < 4) {
            break;
        }
        if (signature == "NM") {
            // An NM field has 5 header bytes before its name text, and the text of every NM field
            // met is appended in order.
            name += image.at(from + 5, length - 5);
        } else if (signature == "CE") {
            const std::size_t block = image.word(from + 4);
            const std::size_t offset = image.word(from + 12);
            const std::size_t areaLength = image.word(from + 20);
            // These are the little-endian halves of the CE field's block, offset and length. After
            // the jump, the rest of the record's own area is not read.
            from = block * sectorBytes + offset;
            end = from + areaLength;
            continue;
        } else if (signature == "ST") {
            break;
        }
        from += length;
    }
    return name;
}

// Each 16-bit big-endian unit is encoded on its own: one byte below 0x80, two below 0x800,
// otherwise three. For example, 0x65E5 gives E6 97 A5. A trailing odd byte is dropped.
std::string utf8FromUcs2(std::string_view bigEndian) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bigEndian.size(); i += 2) {
        const auto unit = static_cast<char32_t>((static_cast<std::uint8_t>(bigEndian[i]) << 8U) |
                                                static_cast<std::uint8_t>(bigEndian[i + 1]));
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0U | (unit >> 6U));
            out += static_cast<char>(0x80U | (unit & 0x3FU));
        } else {
            out += static_cast<char>(0xE0U | (unit >> 12U));
            out += static_cast<char>(0x80U | ((unit >> 6U) & 0x3FU));
            out += static_cast<char>(0x80U | (unit & 0x3FU));
        }
    }
    return out;
}

using NameOf = std::function<std::string(const Record&)>;

void readTree(const ImageFile& image, std::uint32_t extent, std::uint32_t bytes,
              const std::string& path, const NameOf& nameOf, std::vector<ImageEntry>& out) {
    std::vector<Record> folders;
    // Subfolders are only collected during the walk and read afterwards, so all of a folder's
    // entries precede any of its subfolders' contents.
    forEachRecord(image, extent, bytes, [&](const Record& record) {
        out.push_back({path + '/' + nameOf(record), record.folder, record.extent, record.bytes});
        if (record.folder) {
            folders.push_back(record);
        }
    });
    for (const Record& folder : folders) {
        readTree(image, folder.extent, folder.bytes, path + '/' + nameOf(folder), nameOf, out);
    }
}

std::vector<ImageEntry> treeOf(const ImageFile& image, std::size_t descriptor,
                               const NameOf& nameOf) {
    // The root directory record sits at byte 156 of every volume descriptor.
    const std::size_t root = descriptor + 156;
    std::vector<ImageEntry> out;
    readTree(image, image.word(root + 2), image.word(root + 10), std::string(), nameOf, out);
    return out;
}

} // namespace

std::vector<ImageEntry> rockRidgeTree(const std::string& imageFile) {
    const ImageFile image(imageFile);
    const std::size_t primary = firstDescriptor * sectorBytes;
    // A primary descriptor has type 1 and the standard identifier "CD001".
    if (image.byte(primary) != 1 || image.at(primary + 1, 5) != "CD001") {
        throw std::runtime_error("no primary volume descriptor in " + imageFile);
    }
    return treeOf(image, primary,
                  [&](const Record& record) { return rockRidgeName(image, record); });
}

std::vector<ImageEntry> jolietTree(const std::string& imageFile) {
    const ImageFile image(imageFile);
    // Tries each descriptor from sector 16 on, until the set terminator of type 255.
    for (std::size_t sector = firstDescriptor;; ++sector) {
        const std::size_t descriptor = sector * sectorBytes;
        const std::uint8_t type = image.byte(descriptor);
        if (type == 255) {
            throw std::runtime_error("no Joliet volume descriptor in " + imageFile);
        }
        const std::string_view escape = image.at(descriptor + 88, 3);
        // A supplementary descriptor (type 2) is Joliet when its escape sequence starts with "%/".
        // Since the third byte is not compared, all three UCS-2 levels are accepted.
        if (type == 2 && escape.substr(0, 2) == "%/") {
            return treeOf(image, descriptor,
                          [](const Record& record) { return utf8FromUcs2(record.identifier); });
        }
    }
}

} // namespace brimline::testkit
