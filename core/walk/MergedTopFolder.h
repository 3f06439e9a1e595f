#pragma once

#include "core/image/DiscImageTally.h"
#include "core/image/Entry.h"
#include "core/image/Writers.h"
#include "core/walk/WalkPlatform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace brimline {

// A top-level folder of the disc that several measured folders of one name make together. The
// entries of each measured folder go into the folder that the ones before it made: a folder whose
// name is there already is joined with the folder there, entry by entry; any other entry of a
// name that is there clashes with the entry there (image::Clash), and each writer makes of the
// clash what its rules say: most let a file, link or special file take the place of another, or
// of a folder a folder takes the place of a file, and stop at an entry that is not a folder
// where a folder of its name is; genisoimage stops at two entries of one name that are not both
// folders, and writes a folder where a file of its name is beside that file's record
// (DiscImage::pathTablesMismatch).
//
// Joining needs every name of every measured folder of the name at once, so each is read whole
// into memory, by one thread; the walk does it only for folders whose names are shared.
class MergedTopFolder {
public:
    explicit MergedTopFolder(std::string name) : m_root(std::move(name)) {}

    // Reads the next measured folder of the name and joins it in. Throws WalkFailure when the
    // folder cannot be read.
    void join(const std::string& folder);

    // The joined folder laid out at the top of the disc: its folders, the data of its files of
    // one link, the changes to its names, and the clashes met where it was joined. The walk
    // counts files of several links where it met them; the data of a joined folder that another
    // top-level folder holds is stored with that one (`dataElsewhere`, by the order of joining).
    [[nodiscard]] image::DiscImageTally layOut(image::FolderPlace place,
                                               const std::vector<bool>& dataElsewhere) const;

private:
    struct Node {
        explicit Node(std::string nodeName, image::EntryKind nodeKind = image::EntryKind::folder)
            : name(std::move(nodeName)), kind(nodeKind) {}

        std::string name;
        image::EntryKind kind;
        std::string target;                            // of a symbolic link
        std::unique_ptr<image::LinkStatus> linkStatus; // of a link with a long target
        std::uint64_t bytes = 0;
        walk::DeviceNumber device = 0;
        walk::InodeNumber inode = 0;
        bool severalLinks = false;
        std::size_t source = 0; // which joined folder it comes from
        std::vector<Node> children;
        // Of a folder that took the place of a file, link or special file: that entry, whose
        // record a writer that writes the folder beside it keeps.
        std::unique_ptr<Node> keptRecord;
    };

    class Reader;
    void read(walk::FolderHandle folder, Node& node) const;
    void joinInto(Node& into, Node&& from, const std::string& path);
    static void layOutFolderOf(const Node& folder, image::FolderPlace place,
                               std::vector<image::FolderPlace>& places,
                               image::DiscImageTally& tally, const std::string& path);
    void layOutFolder(const Node& folder, image::FolderPlace place, const std::string& path,
                      const std::vector<bool>& dataElsewhere, image::DiscImageTally& tally,
                      std::set<std::pair<walk::DeviceNumber, walk::InodeNumber>>& stored) const;

    Node m_root;
    std::size_t m_joined = 0;
    // The clashes met, in the order met, each at its path on the disc.
    std::vector<std::pair<image::Clash, std::string>> m_clashes;
};

} // namespace brimline
