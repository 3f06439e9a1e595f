// folder-size: the exact byte total of folder trees, or the disc image they make, as Brimline's
// walker measures them. Benchmarks and outside checks compare it with du, find and the writers
// themselves. `folder-size --help` says how to use it.
#include "core/walk/FolderWalker.h"
#include "core/walk/WalkFailure.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// CommandLineToArgvW, which needs windows.h first.
#include <shellapi.h>
#endif

namespace {

using brimline::image::FindingKind;
using brimline::image::Writer;

// This is the order in which a single writer's findings are printed. The refused,
// path-tables-mismatch and checksum-file lines are not kinds here and are printed after these.
constexpr std::array<std::pair<FindingKind, const char*>, 11> kindWords{{
    {FindingKind::merged, "merged"},
    {FindingKind::jolietShortened, "joliet-shortened"},
    {FindingKind::jolietRenamed, "joliet-renamed"},
    {FindingKind::jolietLeftOut, "joliet-left-out"},
    {FindingKind::notUtf8, "not-utf8"},
    {FindingKind::jolietQuestion, "joliet-question"},
    {FindingKind::hiddenLeftOut, "hidden-left-out"},
    {FindingKind::brokenLinkLeftOut, "broken-link-left-out"},
    {FindingKind::linkReplaced, "link-replaced"},
    {FindingKind::linkLoopLeftOut, "link-loop-left-out"},
    {FindingKind::deepLeftOut, "deep-left-out"},
}};

using brimline::image::writerTable;

// The writer whose image --disc-image alone asks for.
constexpr Writer defaultWriter = Writer::xorriso;

// Disc images are counted in sectors of this many bytes, so 1,000 sectors print as 2,048,000.
constexpr unsigned long long sectorBytes = 2048;

// The writers' words, as a list: "a, b or c", each with `describe` after it.
std::string writerList(bool describe) {
    // With three writer words a, b and c, the list reads "a, b or c"; with two, it reads "a or b".
    std::string list;
    for (std::size_t place = 0; place < writerTable.size(); ++place) {
        const brimline::image::WriterRow& row = writerTable[place];
        if (place != 0) {
            // The first word takes no separator, the last takes " or ", and every other word takes
            // ", ".
            list += place + 1 == writerTable.size() ? " or " : ", ";
        }
        list += row.names.word;
        if (describe) {
            list += " (";
            list += row.names.runAs;
            // With describe set, each word is followed by how it is run, and the writer that a
            // bare --disc-image picks is marked as the default.
            list += row.writer == defaultWriter ? "; the default)" : ")";
        }
    }
    return list;
}

// `text` broken into lines of at most `width` characters after an indent of `indent` spaces;
// the first line's indent is already written.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    // For example, "ab cd ef" with indent 2 and width 7 gives "ab cd\n  ef": "cd" ends exactly at
    // column 7, and "ef" would pass it. A word longer than the width is never split.
    std::string out;
    std::size_t column = indent;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // The first word on a line is always placed, even when it is too long, so a line can never
        // be left empty.
        if (column > indent && column + 1 + word.size() > width) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // The last word has no space after it, so npos empties the text and ends the loop.
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    return out;
}

std::string usage() {
    // 24 is the width of "  --disc-image[=WRITER] ", so the wrapped lines line up under the other
    // options' descriptions.
    constexpr std::size_t optionIndent = 24;
    constexpr std::size_t width = 94;
    return "Usage: folder-size [--threads=N] [--stall-seconds=N] [--disc-image[=WRITER]] [--] "
           "FOLDER...\n"
           "Prints the exact total in bytes of every regular file below each FOLDER, one line "
           "each.\n"
           "\n"
           "  --threads=N           walk each tree with N threads (the walker's own choice "
           "without it)\n"
           "  --stall-seconds=N     fail when no call of a walk returns for N seconds (10 without "
           "it),\n"
           "                        as in a file system that stopped answering\n"
           "  --disc-image[=WRITER] " +
           wrapped("print instead the size in bytes of the disc image that holds the FOLDERs as "
                   "its top-level folders (ISO 9660 with Joliet and Rock Ridge), as WRITER "
                   "writes it: " +
                       writerList(true) +
                       "; then one line for each kind of change that writer makes, "
                       "KIND<TAB>COUNT<TAB>FIRST-PATH, KIND one of merged, joliet-shortened, "
                       "joliet-renamed, joliet-left-out, not-utf8, refused (a watched folder the "
                       "writer does not add, by its path here), path-tables-mismatch (folders "
                       "genisoimage writes beside a file of their name: a damaged disc) and, for "
                       "Brasero, joliet-question (names over 64 bytes: its question closed, no "
                       "Joliet), hidden-left-out, broken-link-left-out, link-replaced, "
                       "link-loop-left-out, deep-left-out and checksum-file (the files its "
                       "checksum file lists, then its size in bytes in place of the path). WRITER "
                       "all prints the sizes of every writer, one line each in the order above, "
                       "`-` for a writer that writes no image, from one walk.",
                   optionIndent, width) +
           "\n"
           "  --help                print this usage and exit\n"
           "\n"
           "Exit status: 0 when every FOLDER was measured (and the image asked for is written); "
           "1 when\n"
           "a FOLDER cannot be measured or stalls, or a writer asked for writes no image (with "
           "all: any\n"
           "of them), said on standard error; 2 for a wrong command line.\n";
}

// Says what is wrong with the command line and how to use it, and returns the exit status.
int wrongCommandLine(const std::string& what) {
    // An empty message, as when no FOLDER is given, prints only the usage.
    if (!what.empty()) {
        std::fprintf(stderr, "folder-size: %s\n", what.c_str());
    }
    std::fputs(usage().c_str(), stderr);
    return 2;
}

// The number after an option's "=", 1 or more; nothing when it is not one.
std::optional<int> positiveNumber(std::string_view argument, std::string_view option) {
    // The caller has already matched the prefix. "--threads=8" gives 8. An empty number, "4x",
    // "0", "-3" and "+3" each give nothing: from_chars takes no leading '+', and -3 parses but is
    // below 1.
    const std::string_view number = argument.substr(option.size());
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

// What the command line asks for: the plain totals, one writer's image, or every writer's.
struct Request {
    bool discImage = false;
    std::optional<Writer> writer; // none: every writer
};

// A bare "--disc-image" picks the default writer. "=all" leaves the writer empty, which means
// every writer. "=WORD" picks the row whose word matches exactly.
std::optional<Request> discImageRequest(std::string_view argument) {
    constexpr std::string_view option = "--disc-image";
    if (argument == option) {
        return Request{true, defaultWriter};
    }
    // Indexing here stays in range: the argument is longer than the option, because it starts with
    // it and is not equal to it. "--disc-imagex" and an unknown word both give nothing, and the
    // caller turns that into the message listing the writers.
    if (!argument.starts_with(option) || argument[option.size()] != '=') {
        return std::nullopt;
    }
    const std::string_view word = argument.substr(option.size() + 1);
    if (word == "all") {
        return Request{true, std::nullopt};
    }
    for (const brimline::image::WriterRow& row : writerTable) {
        if (word == row.names.word) {
            return Request{true, row.writer};
        }
    }
    return std::nullopt;
}

// What follows the path where a writer stops, for a stop that is not a name.
const char* stopReason(brimline::image::StopKind kind) {
    // Only these two stops need words after the path. A hang has its own message in writes, and
    // any other stop adds nothing.
    switch (kind) {
    case brimline::image::StopKind::linkTargetTooLong:
        return ", a symbolic link whose target is too long for it";
    case brimline::image::StopKind::writerCrashes:
        return ", a symbolic link whose target holds a name too long for libisofs, which crashes";
    default:
        return "";
    }
}

// Says on standard error why the writer writes no image, and returns false; true when it does.
bool writes(const brimline::image::DiscImage& image, std::string_view writer) {
    // The checks run in this order, and the first failing one decides the message. A too-large
    // file is reported without a path; a hang and any other stop are reported with the path where
    // the writer stops.
    if (image.tooLargeFile) {
        std::fprintf(stderr, "folder-size: %.*s: a file too large for it: it writes no image\n",
                     static_cast<int>(writer.size()), writer.data());
        return false;
    }
    if (image.stopKind == brimline::image::StopKind::writerHangs) {
        std::fprintf(stderr,
                     "folder-size: %.*s never finishes at the symbolic link %s: it writes no "
                     "image\n",
                     static_cast<int>(writer.size()), writer.data(), image.writerStops.c_str());
        return false;
    }
    if (image.stopKind != brimline::image::StopKind::none) {
        std::fprintf(stderr, "folder-size: %.*s stops at %s%s: it writes no image\n",
                     static_cast<int>(writer.size()), writer.data(), image.writerStops.c_str(),
                     stopReason(image.stopKind));
        return false;
    }
    // A mismatch is only a warning: the writer still writes an image, damaged as it is, so true is
    // returned and its size is still printed.
    if (image.pathTablesMismatch.count != 0) {
        std::fprintf(stderr,
                     "folder-size: %.*s writes path tables that do not match its folders at %s: "
                     "the image is damaged\n",
                     static_cast<int>(writer.size()), writer.data(),
                     image.pathTablesMismatch.firstPath.c_str());
    }
    return true;
}

void printFinding(const char* word, const brimline::image::Finding& finding) {
    // A kind with no occurrences prints no line. Otherwise the line is KIND, TAB, COUNT, TAB,
    // FIRST-PATH.
    if (finding.count != 0) {
        std::printf("%s\t%llu\t%s\n", word, static_cast<unsigned long long>(finding.count),
                    finding.firstPath.c_str());
    }
}

} // namespace

// The command line's words, in UTF-8 as the walker takes paths. Windows hands a program its
// command line in UTF-16, and argv in the code page of the system, which cannot spell every name.
std::vector<std::string> commandLine(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    // On Windows argv is ignored, and the words are taken again from the UTF-16 command line.
    int count = 0;
    wchar_t** const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> line;
    // If CommandLineToArgvW fails, words is null and the line stays empty.
    for (int k = 0; words != nullptr && k < count; ++k) {
        // With a length of -1 and no buffer, this returns the bytes needed, including the ending
        // zero.
        const int bytes =
            ::WideCharToMultiByte(CP_UTF8, 0, words[k], -1, nullptr, 0, nullptr, nullptr);
        // At least one byte is kept so that dropping the ending zero below cannot go under zero
        // when the conversion fails and returns 0.
        std::string word(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, words[k], -1, word.data(), bytes, nullptr, nullptr);
        word.resize(word.size() - 1); // the ending zero
        line.push_back(std::move(word));
    }
    ::LocalFree(static_cast<void*>(words));
    return line;
#else
    // Everywhere else the arguments are taken as the bytes they are.
    return {argv, argv + argc};
#endif
}

int main(int argc, char** argv) {
    const std::vector<std::string> words = commandLine(argc, argv);
    // The count is taken from words, because on Windows it can differ from the argc that was
    // passed in.
    argc = static_cast<int>(words.size());
    // Index 0 is the program's own name, so the scan starts at 1.
    int first = 1;
    int threads = 0;
    std::chrono::milliseconds stallBound = brimline::FolderWalker::stallBound;
    Request request;
    constexpr std::string_view threadsOption = "--threads=";
    constexpr std::string_view stallOption = "--stall-seconds=";
    // Options come only before the folders: the first word that is not an option ends the scan. So
    // in "folder-size a --threads=2", "--threads=2" is measured as a folder. A repeated option
    // keeps its last value.
    for (; first < argc; ++first) {
        const std::string_view argument = words[static_cast<std::size_t>(first)];
        if (argument == "--help") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        // After "--", every word is a folder, even one that starts with "--".
        if (argument == "--") {
            ++first;
            break;
        }
        if (argument.starts_with(threadsOption)) {
            const std::optional<int> number = positiveNumber(argument, threadsOption);
            if (!number) {
                return wrongCommandLine("N is a number of threads, 1 or more");
            }
            threads = *number;
        } else if (argument.starts_with(stallOption)) {
            const std::optional<int> seconds = positiveNumber(argument, stallOption);
            if (!seconds) {
                return wrongCommandLine("N is a number of seconds, 1 or more");
            }
            stallBound = std::chrono::seconds(*seconds);
        } else if (const std::optional<Request> asked = discImageRequest(argument)) {
            request = *asked;
        } else if (argument.starts_with("--disc-image")) {
            return wrongCommandLine("WRITER is " + writerList(false) + " or all");
        } else if (argument.starts_with("--")) {
            return wrongCommandLine("unknown option");
        } else {
            break;
        }
    }
    // No folder was given, so only the usage is printed, with status 2.
    if (first == argc) {
        return wrongCommandLine({});
    }
    brimline::FolderWalker walker(threads);
    walker.setStallBound(stallBound);
    if (request.discImage) {
        // The layout is asked for before the first walk, because the image holds every FOLDER as a
        // top-level folder; its sizes are read only after the last walk.
        walker.layOutDiscImage();
    }
    for (int i = first; i < argc; ++i) {
        try {
            const std::uint64_t total = walker.totalBytes(words[static_cast<std::size_t>(i)]);
            if (!request.discImage) {
                std::printf("%llu\n", static_cast<unsigned long long>(total));
            }
        } catch (const brimline::WalkFailure& failure) {
            std::fprintf(stderr, "folder-size: %s\n", failure.what());
            return 1;
        }
    }
    if (!request.discImage) {
        return 0;
    }
    const brimline::image::DiscImages images = *walker.discImages();
    // This is the all mode: one line per writer, in writerTable order, with "-" for a writer that
    // writes no image. Findings are not printed in this mode, and one failing writer makes the
    // status 1.
    if (!request.writer) {
        bool all = true;
        for (std::size_t place = 0; place < writerTable.size(); ++place) {
            const brimline::image::DiscImage& image = images[place];
            if (writes(image, writerTable[place].names.word)) {
                std::printf("%llu\n", static_cast<unsigned long long>(image.sectors) * sectorBytes);
            } else {
                std::printf("-\n");
                all = false;
            }
        }
        return all ? 0 : 1;
    }
    // images is indexed in writerTable order, as in the loop above, so a writer's place selects
    // both its image and its row.
    const std::size_t place = brimline::image::placeOf(*request.writer);
    const brimline::image::DiscImage& image = images[place];
    if (!writes(image, writerTable[place].names.word)) {
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(image.sectors) * sectorBytes);
    for (const auto& [kind, word] : kindWords) {
        printFinding(word, image.findings[kind]);
    }
    // Only the number of refused folders and the first of them are printed.
    if (!image.refusedFolders.empty()) {
        std::printf("refused\t%zu\t%s\n", image.refusedFolders.size(),
                    image.refusedFolders.front().c_str());
    }
    printFinding("path-tables-mismatch", image.pathTablesMismatch);
    // This line holds the count of files the checksum file lists and then that file's size in
    // bytes. It appears only for writers whose rules add a checksum file.
    if (writerTable[place].rules.selection.addsChecksumFile) {
        std::printf("checksum-file\t%llu\t%llu\n",
                    static_cast<unsigned long long>(image.checksummedFiles),
                    static_cast<unsigned long long>(image.checksumFileBytes));
    }
    return 0;
}
