// The Windows calls behind DriveLetters and canListFolder.
#include "platform/DriveLetters.h"
#include "platform/FolderProbe.h"

#include <string>
#include <windows.h>

namespace brimline {

namespace {

// The first call, with a null buffer, only counts the UTF-16 units; the second fills them.
// Explicit lengths keep a terminating null out of the result, and empty input yields an empty
// string.
std::wstring wide(const std::string& text) {
    const int units =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                          units);
    return out;
}

// This uses the same two-call pattern as wide: the first call counts the bytes and the second
// writes them.
std::string utf8(const std::wstring& text) {
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                            nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                          nullptr, nullptr);
    return out;
}

} // namespace

std::vector<Drive> DriveLetters::drives() const {
    return fromLetters(
        ::GetLogicalDrives(),
        [](const std::string& root) {
            // The raw return value is cast straight into Kind, whose enumerators run in the same
            // order as GetDriveTypeW's results.
            return static_cast<Kind>(::GetDriveTypeW(wide(root).c_str()));
        },
        [](const std::string& root) {
            // The zeroed buffer keeps the label null-terminated; utf8(label) reads it up to that
            // null. A failed query gives an empty label.
            wchar_t label[MAX_PATH + 1] = {};
            if (::GetVolumeInformationW(wide(root).c_str(), label, MAX_PATH + 1, nullptr, nullptr,
                                        nullptr, nullptr, 0) == 0) {
                return std::string();
            }
            return utf8(label);
        });
}

bool DriveLetters::isReady(const std::string& mountPoint) const {
    return canListFolder(mountPoint);
}

std::string DriveLetters::workingFolder() const {
    // With a zero-sized buffer the call returns the length including the terminating null. The
    // second call returns the length without it, and the resize trims the null away.
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(length, L'\0');
    folder.resize(::GetCurrentDirectoryW(length, folder.data()));
    return utf8(folder);
}

bool canListFolder(const std::string& path) {
    std::wstring pattern = wide(path);
    // A separator is added only when missing before the wildcard: "C:\" becomes "C:\*", and
    // "D:\data" becomes "D:\data\*".
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW entry;
    // FindExInfoBasic leaves out the short names, which only the first entry would carry anyway.
    const HANDLE listing = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                              FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) {
        return ::GetLastError() == ERROR_FILE_NOT_FOUND; // an empty root lists nothing
    }
    ::FindClose(listing);
    return true;
}

} // namespace brimline
