/*
 * Builds the Linux drive list from /proc/self/mountinfo. Each line is split and unescaped, and
 * isDrive keeps or drops the entry. Each kept drive is labelled by looking up its source device in
 * a map that readLabels builds from the links in /dev/disk/by-label. parse depends only on its
 * three arguments, so tests can feed it text, labels and a folder test. drives() supplies the real
 * file, the real labels and a stat-based test.
 */
#include "platform/MountTable.h"

#include "platform/FolderProbe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace brimline {

namespace {

// The three fields of one mountinfo line that decide whether it is a drive and what its label is.
struct MountEntry {
    std::string mountPoint;
    std::string fileSystemType;
    std::string source;
};

// The mount table writes blanks, tabs, newlines and backslashes as three-digit octal escapes.
std::string unescapeOctal(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded; any other backslash is
        // copied as is. "\040" gives 4*8 = 32, a blank.
        if (text[i] == '\\' && i + 3 < text.size() &&
            std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        text.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                        [](char c) { return c >= '0' && c <= '7'; })) {
            result += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                        (text[i + 3] - '0'));
            i += 3;
        } else {
            result += text[i];
        }
    }
    return result;
}

// Fields: id parent major:minor root mount-point options [optional...] - type source super.
bool parseLine(const std::string& line, MountEntry& entry) {
    std::istringstream fields(line);
    std::string field;
    std::vector<std::string> words;
    // Blanks inside paths are escaped, so splitting on whitespace cannot break a field apart.
    while (fields >> field) {
        words.push_back(field);
    }
    // Six fields come before the separator, and the type and source follow it; a line that
    // does not hold them, or names no absolute place, is damaged and names no drive.
    const auto separator = std::find(words.begin(), words.end(), "-");
    // With no optional fields the separator sits at index 6, so six words must come before it. It
    // must also be followed by at least the type and the source.
    if (separator - words.begin() < 6 || words.end() - separator < 3) {
        return false;
    }
    // The fifth field is the mount point.
    entry.mountPoint = unescapeOctal(words[4]);
    if (!entry.mountPoint.starts_with('/')) {
        return false;
    }
    entry.fileSystemType = *(separator + 1);
    entry.source = unescapeOctal(*(separator + 2));
    return true;
}

bool isPseudoPlace(const std::string& mountPoint) {
    // Checked first, so that volumes under /run/media survive the exclusion of /run below.
    if (isWithin(mountPoint, "/run/media")) {
        return false;
    }
    constexpr std::array pseudo{std::string_view("/proc"), std::string_view("/sys"),
                                std::string_view("/dev"), std::string_view("/run"),
                                std::string_view("/snap")};
    return std::any_of(pseudo.begin(), pseudo.end(),
                       [&](std::string_view folder) { return isWithin(mountPoint, folder); });
}

bool isNetworkType(const std::string& type) {
    constexpr std::array network{
        std::string_view("nfs"),        std::string_view("nfs4"),       std::string_view("cifs"),
        std::string_view("smb3"),       std::string_view("smbfs"),      std::string_view("afs"),
        std::string_view("ceph"),       std::string_view("glusterfs"),  std::string_view("davfs"),
        std::string_view("fuse.sshfs"), std::string_view("fuse.davfs2")};
    return std::find(network.begin(), network.end(), type) != network.end();
}

// FUSE volumes count only when mounted under the usual user places; other FUSE mounts fall through
// to the device test.
bool isUserMountedFuse(const MountEntry& entry) {
    return entry.fileSystemType.starts_with("fuse") &&
           (isWithin(entry.mountPoint, "/media") || isWithin(entry.mountPoint, "/run/media") ||
            isWithin(entry.mountPoint, "/mnt"));
}

// The order decides. The root is always a drive, and a pseudo place is never one, even when it is
// a network type. Network and user FUSE mounts come next, and everything else must be a
// device-backed folder.
bool isDrive(const MountEntry& entry, const MountTable::FolderTest& isFolder) {
    if (entry.mountPoint == "/") {
        return true;
    }
    if (isPseudoPlace(entry.mountPoint)) {
        return false;
    }
    if (isNetworkType(entry.fileSystemType) || isUserMountedFuse(entry)) {
        return true;
    }
    // Snap packages are device-backed images, not volumes of the user's; single files bound
    // over others are not volumes either.
    return entry.source.starts_with("/dev/") && entry.fileSystemType != "squashfs" &&
           isFolder(entry.mountPoint);
}

// The source is looked up as written first. Failing that, its resolved path is tried, for a source
// that is a link such as one under /dev/disk, because readLabels keys its map by resolved device
// paths.
std::string labelOf(const std::string& source, const MountTable::LabelsByDevice& labels) {
    if (const auto found = labels.find(source); found != labels.end()) {
        return found->second;
    }
    std::error_code error;
    const auto resolved = std::filesystem::canonical(source, error);
    if (!error) {
        if (const auto found = labels.find(resolved.string()); found != labels.end()) {
            return found->second;
        }
    }
    return {};
}

// Udev names labels with \xHH escapes for blanks and slashes.
std::string unescapeHex(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "\x20" decodes to 0x20, a blank. The escape needs both hex digits inside the text, or it
        // is copied literally.
        if (text.substr(i, 2) == "\\x" && i + 3 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0 &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3])) != 0) {
            result += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            result += text[i];
        }
    }
    return result;
}

MountTable::LabelsByDevice readLabels() {
    MountTable::LabelsByDevice labels;
    std::error_code error;
    // The error-code form of the iterator yields nothing when the folder is missing, so a machine
    // without labels gets an empty map instead of an exception.
    for (const auto& link : std::filesystem::directory_iterator("/dev/disk/by-label", error)) {
        std::error_code linkError;
        // A link that cannot be resolved is skipped; the labels of other devices are still read.
        const auto device = std::filesystem::canonical(link.path(), linkError);
        if (!linkError) {
            labels[device.string()] = unescapeHex(link.path().filename().string());
        }
    }
    return labels;
}

} // namespace

std::vector<Drive> MountTable::parse(std::string_view mountInfo, const LabelsByDevice& labels,
                                     const FolderTest& isFolder) {
    std::vector<Drive> drives;
    std::istringstream lines{std::string(mountInfo)};
    std::string line;
    while (std::getline(lines, line)) {
        MountEntry entry;
        if (!parseLine(line, entry)) {
            continue;
        }
        // A later mount on the same place hides the earlier one.
        std::erase_if(drives, [&](const Drive& d) { return d.mountPoint == entry.mountPoint; });
        if (isDrive(entry, isFolder)) {
            drives.push_back(
                {.mountPoint = entry.mountPoint, .label = labelOf(entry.source, labels)});
        }
    }
    // The sort uses byte order of the mount points, so "/" always comes first.
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return a.mountPoint < b.mountPoint; });
    return drives;
}

std::vector<Drive> MountTable::drives() const {
    std::ifstream file("/proc/self/mountinfo");
    std::stringstream text;
    text << file.rdbuf();
    // stat follows links and must report a folder, so a single file bound over another is dropped.
    return parse(text.str(), readLabels(), [](const std::string& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    });
}

bool MountTable::isReady(const std::string& mountPoint) const {
    return canListFolder(mountPoint);
}

std::string MountTable::workingFolder() const {
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    // When the working folder cannot be read, "/" is returned instead.
    return error ? std::string("/") : folder.string();
}

} // namespace brimline
