#pragma once

#include "core/image/GenisoimageFolder.h"
#include "core/image/ImageFolder.h"

#include <span>
#include <string_view>
#include <vector>

namespace brimline::image {

// Lays out one folder as every writer does: the writers that are libisofs underneath with
// ImageFolder, genisoimage with GenisoimageFolder. Keeps their buffers between folders, so one
// instance serves a whole walk on one thread.
class FolderLayout {
public:
    // The folder's sectors for each writer. `subfolders` receives the place of every folder
    // entry in the Joliet tree, in the order of `entries`.
    WriterSectors layOut(std::span<const Entry> entries, FolderPlace place, bool isRoot,
                         std::vector<FolderPlace>& subfolders);
    // The same, with genisoimage given `genisoimageEntries` instead, the entries of the folder in
    // the same order where it keeps other entries than the rest.
    WriterSectors layOut(std::span<const Entry> entries, std::span<const Entry> genisoimageEntries,
                         FolderPlace place, bool isRoot, std::vector<FolderPlace>& subfolders);

    // What the writers that are libisofs underneath change in the names of the folder last
    // laid out.
    [[nodiscard]] const NameFindings& findings() const { return m_libisofs.findings(); }
    // The name of that folder genisoimage stops at, or an empty view.
    [[nodiscard]] std::string_view genisoimageStop() const { return m_genisoimage.stopsWriter(); }
    // The same for xorriso.
    [[nodiscard]] std::string_view xorrisoStop() const { return m_libisofs.xorrisoStop(); }
    // The symbolic link of that folder on which genisoimage never finishes, or an empty view.
    [[nodiscard]] std::string_view genisoimageHang() const { return m_genisoimage.hangsWriter(); }
    // Whether a writer changes or stops at any name of that folder.
    [[nodiscard]] bool hasFindings() const {
        return findings().any() || !genisoimageStop().empty() || !xorrisoStop().empty() ||
               !genisoimageHang().empty();
    }

private:
    ImageFolder m_libisofs;
    GenisoimageFolder m_genisoimage;
    NameOrder m_byName;
};

} // namespace brimline::image
