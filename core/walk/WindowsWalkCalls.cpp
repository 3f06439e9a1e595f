// The walk's system calls on Windows. A folder is a handle opened for listing, and a subfolder is
// opened relative to its parent's handle (NtOpenFile with a root directory, the twin of openat),
// so no path is built on the way down and a tree deeper than MAX_PATH is walked as any other.
// A folder is listed with NtQueryDirectoryFile, whose records give each entry's attributes, size
// and file id with its name: the walk makes no call for any file. Reparse points that name another
// entry (symbolic links, junctions) are links, never followed. Names and paths are UTF-16 here and
// UTF-8 outside.
#include "core/walk/LinkStatusCalls.h"
#include "core/walk/WalkCalls.h"
#include "core/walk/WalkFailure.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>
#include <winioctl.h>
#include <winternl.h>

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apc,
                                               PVOID apcContext, PIO_STATUS_BLOCK status,
                                               PVOID buffer, ULONG length,
                                               FILE_INFORMATION_CLASS kind, BOOLEAN singleEntry,
                                               PUNICODE_STRING mask, BOOLEAN restart);

namespace brimline::walk {

namespace {

// NTSTATUS values the walk tells apart (ntstatus.h spells them as casts).
constexpr NTSTATUS statusNoMoreFiles = static_cast<NTSTATUS>(0x80000006U);
constexpr NTSTATUS statusNoSuchFile = static_cast<NTSTATUS>(0xC000000FU);
constexpr NTSTATUS statusObjectNameInvalid = static_cast<NTSTATUS>(0xC0000033U);
constexpr NTSTATUS statusObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034U);
constexpr NTSTATUS statusObjectPathNotFound = static_cast<NTSTATUS>(0xC000003AU);
constexpr NTSTATUS statusDeletePending = static_cast<NTSTATUS>(0xC0000056U);
constexpr NTSTATUS statusFileIsADirectory = static_cast<NTSTATUS>(0xC00000BAU);
constexpr NTSTATUS statusNotADirectory = static_cast<NTSTATUS>(0xC0000103U);
constexpr NTSTATUS statusFileDeleted = static_cast<NTSTATUS>(0xC0000123U);
constexpr NTSTATUS statusStoppedOnSymlink = static_cast<NTSTATUS>(0x8000002DU);

// The class of NtQueryDirectoryFile's records that DirectoryRecord mirrors.
constexpr auto idBothDirectoryInformation = static_cast<FILE_INFORMATION_CLASS>(37);
constexpr std::uint32_t reparseTagMountPoint = 0xA0000003U;
constexpr std::uint32_t reparseTagSymlink = 0xA000000CU;
// The bit of a reparse tag that says the point names another entry (IsReparseTagNameSurrogate):
// symbolic links, junctions and WSL's links have it; placeholders of files kept in a cloud,
// deduplicated or compressed files do not, and are what they hold.
constexpr std::uint32_t nameSurrogate = 0x20000000U;

constexpr ACCESS_MASK folderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr ULONG shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Windows' epoch (1601) in its 100 ns ticks before the Unix epoch.
constexpr std::int64_t epochTicks = 116444736000000000LL;

static_assert(offsetof(DirectoryRecord, endOfFile) == 40);
static_assert(offsetof(DirectoryRecord, attributes) == 56);
static_assert(offsetof(DirectoryRecord, reparseTag) == 64);
static_assert(offsetof(DirectoryRecord, fileId) == 96);
static_assert(offsetof(DirectoryRecord, name) == 104);

// The system's own words for an error.
std::string errorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    for (DWORD k = 0; k < length; ++k) {
        // The messages are ASCII in English; anything else is left out of a failure's text.
        if (text[k] >= 0x20 && text[k] < 0x7f) {
            message += static_cast<char>(text[k]);
        }
    }
    ::LocalFree(text);
    while (!message.empty() && (message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(error) : message;
}

[[noreturn]] void fail(const char* what, std::string_view name, DWORD error) {
    std::string message(what);
    if (!name.empty()) {
        message += " \"";
        message += name;
        message += '"';
    }
    message += ": ";
    message += errorText(error);
    throw WalkFailure(message);
}

[[noreturn]] void failStatus(const char* what, std::string_view name, NTSTATUS status) {
    fail(what, name, ::RtlNtStatusToDosError(status));
}

// UTF-8 to UTF-16; the three bytes of a lone surrogate (utf8NameOf writes them) go back to it.
std::wstring wide(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(text[k]);
    };
    for (std::size_t k = 0; k < text.size();) {
        const unsigned char lead = byte(k);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (k + length > text.size()) {
            out += L'\uFFFD';
            break;
        }
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1FU
                        : length == 3 ? lead & 0x0FU
                                      : lead & 0x07U;
        for (std::size_t j = 1; j < length; ++j) {
            code = (code << 6U) | (byte(k + j) & 0x3FU);
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code >> 10U));
            out += static_cast<wchar_t>(0xDC00 + (code & 0x3FFU));
        } else {
            out += static_cast<wchar_t>(code);
        }
        k += length;
    }
    return out;
}

std::size_t utf8Of(const char16_t* units, std::size_t count, char* out) {
    char* at = out;
    for (std::size_t k = 0; k < count; ++k) {
        char32_t code = units[k];
        if (code >= 0xD800 && code < 0xDC00 && k + 1 < count && units[k + 1] >= 0xDC00 &&
            units[k + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10U) + (units[k + 1] - 0xDC00);
            ++k;
        }
        if (code < 0x80) {
            *at++ = static_cast<char>(code);
        } else if (code < 0x800) {
            *at++ = static_cast<char>(0xC0 | (code >> 6U));
            *at++ = static_cast<char>(0x80 | (code & 0x3FU));
        } else if (code < 0x10000) {
            *at++ = static_cast<char>(0xE0 | (code >> 12U));
            *at++ = static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
            *at++ = static_cast<char>(0x80 | (code & 0x3FU));
        } else {
            *at++ = static_cast<char>(0xF0 | (code >> 18U));
            *at++ = static_cast<char>(0x80 | ((code >> 12U) & 0x3FU));
            *at++ = static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
            *at++ = static_cast<char>(0x80 | (code & 0x3FU));
        }
    }
    *at = '\0';
    return static_cast<std::size_t>(at - out);
}

std::string utf8(std::wstring_view text) {
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(utf8Of(reinterpret_cast<const char16_t*>(text.data()), text.size(), out.data()));
    return out;
}

// A path the way Windows takes it whatever its length: absolute, with the \\?\ prefix.
std::wstring longPath(const std::string& path) {
    const std::wstring given = wide(path);
    if (given.starts_with(L"\\\\?\\")) {
        return given;
    }
    const DWORD length = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    full.resize(::GetFullPathNameW(given.c_str(), length, full.data(), nullptr));
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2); // \\server\share
    }
    return L"\\\\?\\" + full;
}

// The path of an open handle, links followed, without the \\?\ prefix and with forward slashes:
// "C:/Users/a". Empty when the system cannot tell.
std::wstring finalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(length + 1);
    }
    if (path.starts_with(L"\\\\?\\UNC\\")) {
        path = L"\\\\" + path.substr(8);
    } else if (path.starts_with(L"\\\\?\\")) {
        path = path.substr(4);
    }
    for (wchar_t& unit : path) {
        unit = unit == L'\\' ? L'/' : unit;
    }
    return path;
}

// Whether an entry with these attributes and reparse tag links elsewhere. A reparse point whose
// tag is not told (zero is no tag: Wine tells none for a Unix symbolic link) is taken for a link.
bool links(DWORD attributes, std::uint32_t tag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (tag == 0 || (tag & nameSurrogate) != 0);
}

HANDLE openPath(const std::wstring& path) {
    const HANDLE handle = ::CreateFileW(path.c_str(), folderAccess, shareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// An entry below an open folder, by its name alone; its own reparse point with `reparsePoint`.
NTSTATUS openBelow(HANDLE parent, std::string_view name, ACCESS_MASK access, ULONG options,
                   HANDLE& opened) {
    std::wstring units = wide(name);
    UNICODE_STRING objectName;
    objectName.Buffer = units.data();
    objectName.Length = static_cast<USHORT>(units.size() * sizeof(wchar_t));
    objectName.MaximumLength = objectName.Length;
    OBJECT_ATTRIBUTES attributes{};
    attributes.Length = sizeof attributes;
    attributes.RootDirectory = parent;
    attributes.ObjectName = &objectName;
    IO_STATUS_BLOCK status{};
    opened = nullptr;
    const NTSTATUS result =
        ::NtOpenFile(&opened, access | SYNCHRONIZE, &attributes, &status, shareAll,
                     options | FILE_SYNCHRONOUS_IO_NONALERT | 0x4000U);
    // 0x4000: FILE_OPEN_FOR_BACKUP_INTENT, as CreateFileW opens folders.
    if (result < 0) {
        opened = nullptr;
    }
    return result;
}

bool isGone(NTSTATUS status) {
    return status == statusObjectNameNotFound || status == statusObjectPathNotFound ||
           status == statusNotADirectory || status == statusFileIsADirectory ||
           status == statusDeletePending || status == statusFileDeleted ||
           status == statusObjectNameInvalid || status == statusStoppedOnSymlink;
}

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (m_handle != nullptr) {
            ::CloseHandle(m_handle);
        }
    }
    [[nodiscard]] HANDLE get() const { return m_handle; }
    HANDLE* out() { return &m_handle; }

private:
    HANDLE m_handle;
};

std::optional<BY_HANDLE_FILE_INFORMATION> informationOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) == 0) {
        return std::nullopt;
    }
    return information;
}

FolderIdentity identityFrom(const BY_HANDLE_FILE_INFORMATION& information) {
    return {information.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32U) |
                information.nFileIndexLow};
}

std::int64_t unixSeconds(const FILETIME& time) {
    const auto ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32U) | time.dwLowDateTime);
    return (ticks - epochTicks) / 10'000'000;
}

// The folder above an open one, by the open one's path.
WalkDescriptor openParent(HANDLE folder) {
    const std::wstring path = finalPath(folder);
    const std::size_t slash = path.find_last_of(L'/');
    if (path.empty() || slash == std::wstring::npos || slash + 1 == path.size()) {
        return {};
    }
    std::wstring parent = path.substr(0, slash);
    if (parent.size() == 2 && parent[1] == L':') {
        parent += L'/'; // the root of a drive
    } else if (parent.size() <= 2) {
        return {};
    }
    return WalkDescriptor(openPath(longPath(utf8(parent))));
}

// The reparse point's data as FSCTL_GET_REPARSE_POINT gives it, for links and junctions.
struct ReparseHeader {
    std::uint32_t tag;
    std::uint16_t dataLength;
    std::uint16_t reserved;
    std::uint16_t substituteOffset;
    std::uint16_t substituteLength;
    std::uint16_t printOffset;
    std::uint16_t printLength;
};

} // namespace

void closeFolder(FolderHandle folder) {
    ::CloseHandle(folder);
}

WalkDescriptor openRootFolder(const std::string& path) {
    // A NUL byte would silently cut the path short and measure another folder.
    if (path.find('\0') != std::string::npos) {
        fail("cannot open folder", path, ERROR_INVALID_NAME);
    }
    WalkDescriptor folder(openPath(longPath(path)));
    if (!folder.isOpen()) {
        fail("cannot open folder", path, ::GetLastError());
    }
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(folder.get());
    if (!information) {
        fail("cannot open folder", path, ::GetLastError());
    }
    if ((information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        fail("cannot open folder", path, ERROR_DIRECTORY);
    }
    return folder;
}

WalkDescriptor openSubfolder(FolderHandle parent, const char* name) {
    if (std::string_view(name) == "..") {
        return openParent(parent);
    }
    WalkDescriptor folder;
    HANDLE opened = nullptr;
    const NTSTATUS status = openBelow(parent, name, folderAccess,
                                      FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, opened);
    if (status < 0) {
        if (isGone(status)) {
            return {};
        }
        failStatus("cannot open folder", name, status);
    }
    folder = WalkDescriptor(opened);
    // Listed as a plain folder, it may have become a link or a junction since: never followed.
    FILE_ATTRIBUTE_TAG_INFO tagged{};
    if (::GetFileInformationByHandleEx(opened, FileAttributeTagInfo, &tagged, sizeof tagged) == 0) {
        const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(opened);
        tagged.FileAttributes = information ? information->dwFileAttributes : 0;
        tagged.ReparseTag = 0;
    }
    return links(tagged.FileAttributes, tagged.ReparseTag) ? WalkDescriptor() : std::move(folder);
}

WalkDescriptor duplicateFolder(FolderHandle folder) {
    HANDLE copy = nullptr;
    const HANDLE process = ::GetCurrentProcess();
    if (::DuplicateHandle(process, folder, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS) == 0) {
        return {};
    }
    return WalkDescriptor(copy);
}

// A process may hold some sixteen million handles: the walk never runs short.
std::size_t spareFolderHandles() {
    return std::size_t{1} << 16U;
}

std::string realPathOf(const std::string& path) {
    const Handle opened(openPath(longPath(path)));
    return opened.get() == nullptr ? std::string() : utf8(finalPath(opened.get()));
}

// By the path's text alone, as the Linux walk reads the mount table: its drive letter, or its
// share for a network path.
std::vector<DeviceNumber> fileSystemsReached(const std::string& folder) {
    std::wstring path = longPath(folder).substr(4); // "C:\a" or "UNC\server\share\a"
    DeviceNumber number = 0;
    if (path.starts_with(L"UNC\\")) {
        const std::size_t server = path.find(L'\\', 4);
        const std::size_t share =
            server == std::wstring::npos ? server : path.find(L'\\', server + 1);
        for (const wchar_t unit : path.substr(0, share)) {
            number = number * 131 + static_cast<DeviceNumber>(::towlower(unit));
        }
    } else if (!path.empty()) {
        number = static_cast<DeviceNumber>(::towupper(path[0]));
    }
    return {number};
}

RecordRun readRecords(FolderHandle folder, char* buffer, std::size_t capacity) {
    IO_STATUS_BLOCK status{};
    const NTSTATUS result = NtQueryDirectoryFile(folder, nullptr, nullptr, nullptr, &status, buffer,
                                                 static_cast<ULONG>(capacity),
                                                 idBothDirectoryInformation, FALSE, nullptr, FALSE);
    if (result == statusNoMoreFiles || result == statusNoSuchFile ||
        result == statusDeletePending || result == statusFileDeleted) {
        return {buffer, 0};
    }
    if (result < 0) {
        failStatus("cannot list a folder", {}, result);
    }
    return {buffer, status.Information};
}

RecordKind kindOf(const DirectoryRecord& record) {
    if (links(record.attributes, record.reparseTag)) {
        return RecordKind::link;
    }
    if ((record.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return RecordKind::folder;
    }
    return (record.attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? RecordKind::device : RecordKind::file;
}

std::size_t utf8NameOf(const DirectoryRecord& record, char* out) {
    // The name runs on past the record's one-unit array.
    const char* const name =
        reinterpret_cast<const char*>(&record) + offsetof(DirectoryRecord, name);
    return utf8Of(reinterpret_cast<const char16_t*>(name), record.nameBytes / sizeof(char16_t),
                  out);
}

std::string readLink(FolderHandle folder, const char* name) {
    Handle link;
    if (openBelow(folder, name, FILE_READ_ATTRIBUTES, FILE_OPEN_REPARSE_POINT, *link.out()) < 0) {
        return {};
    }
    std::vector<char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD length = 0;
    if (::DeviceIoControl(link.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                          static_cast<DWORD>(data.size()), &length, nullptr) == 0 ||
        length < sizeof(ReparseHeader)) {
        return {};
    }
    ReparseHeader header{};
    std::memcpy(&header, data.data(), sizeof header);
    // A symbolic link's names come after four bytes of flags, a junction's at once.
    std::size_t namesAt = sizeof header;
    if (header.tag == reparseTagSymlink) {
        namesAt += 4;
    } else if (header.tag != reparseTagMountPoint) {
        return {};
    }
    const bool printed = header.printLength > 0;
    const std::size_t at = namesAt + (printed ? header.printOffset : header.substituteOffset);
    const std::size_t bytes = printed ? header.printLength : header.substituteLength;
    if (at + bytes > length) {
        return {};
    }
    std::u16string target(bytes / 2, u'\0');
    std::memcpy(target.data(), data.data() + at, target.size() * 2);
    std::string text(target.size() * 3 + 1, '\0');
    text.resize(utf8Of(target.data(), target.size(), text.data()));
    return text;
}

bool leadsNowhere(FolderHandle folder, const char* name) {
    Handle target;
    return openBelow(folder, name, FILE_READ_ATTRIBUTES, 0, *target.out()) < 0;
}

FolderIdentity identityOf(FolderHandle folder) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(folder);
    if (!information) {
        fail("cannot examine a folder", {}, ::GetLastError());
    }
    return identityFrom(*information);
}

std::vector<FolderIdentity> lineageOf(FolderHandle folder) {
    std::vector<FolderIdentity> lineage{identityOf(folder)};
    WalkDescriptor parent = openParent(folder);
    while (parent.isOpen()) {
        const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(parent.get());
        if (!information) {
            break;
        }
        lineage.push_back(identityFrom(*information));
        parent = openParent(parent.get());
    }
    return lineage;
}

std::optional<image::LinkStatus> linkStatus(FolderHandle folder, const char* name) {
    Handle link;
    if (openBelow(folder, name, FILE_READ_ATTRIBUTES, FILE_OPEN_REPARSE_POINT, *link.out()) < 0) {
        return std::nullopt;
    }
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(link.get());
    if (!information) {
        return std::nullopt;
    }
    return image::LinkStatus{
        unixSeconds(information->ftLastWriteTime), unixSeconds(information->ftLastAccessTime),
        unixSeconds(information->ftLastWriteTime), information->nNumberOfLinks};
}

LinkTarget followLink(FolderHandle folder, const char* name) {
    LinkTarget target;
    Handle opened;
    if (openBelow(folder, name, FILE_READ_ATTRIBUTES, 0, *opened.out()) < 0) {
        return target;
    }
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(opened.get());
    if (!information) {
        return target;
    }
    target.leadsNowhere = false;
    const bool folderTarget = (information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    target.kind = folderTarget ? image::EntryKind::folder : image::EntryKind::file;
    const FolderIdentity identity = identityFrom(*information);
    target.status.st_dev = identity.device;
    target.status.st_ino = identity.inode;
    target.status.st_nlink = information->nNumberOfLinks;
    target.status.st_size =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(information->nFileSizeHigh) << 32U) |
                                  information->nFileSizeLow);
    return target;
}

std::string realPathOfLink(FolderHandle folder, const char* name) {
    Handle opened;
    if (openBelow(folder, name, FILE_READ_ATTRIBUTES, 0, *opened.out()) < 0) {
        return {};
    }
    return utf8(finalPath(opened.get()));
}

} // namespace brimline::walk
