#include "core/DiscImageTip.h"

#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/image/Utf8.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace brimline {

namespace {

constexpr std::uint64_t sectorBytes = 2048;
// The longest path a line of findings shows whole, in characters.
constexpr std::size_t examplePathCharacters = 40;
// The longest extension kept whole when a name is shortened.
constexpr std::size_t keptExtension = 8;

std::string grouped(std::uint64_t value) {
    return GroupedNumber(static_cast<std::int64_t>(value));
}

std::string sectorCount(std::uint64_t sectors) {
    return std::string(texts::sectorCountOpen) + grouped(sectors) +
           std::string(texts::sectorCountClose);
}

// "ディスクイメージの見積り（74分CD-R: 333,000セクタ、80分CD-R: 360,000セクタ）"
std::string titleLine() {
    std::string line(texts::imageEstimateTitle);
    line += texts::listOpen;
    line += texts::cd74Name;
    line += texts::discFitSeparator;
    line += grouped(cd74Sectors);
    line += texts::sectorsUnit;
    line += texts::listSeparator;
    line += texts::cd80Name;
    line += texts::discFitSeparator;
    line += grouped(cd80Sectors);
    line += texts::sectorsUnit;
    line += texts::listClose;
    return line;
}

std::string fitPart(std::string_view disc, bool fits) {
    return std::string(disc) + std::string(texts::discFitSeparator) +
           std::string(fits ? texts::fitsOnDisc : texts::doesNotFitOnDisc);
}

constexpr std::array<std::pair<image::FindingKind, std::string_view>, 5> findingLabels{{
    {image::FindingKind::merged, texts::mergedFolders},
    {image::FindingKind::jolietShortened, texts::jolietShortenedNames},
    {image::FindingKind::jolietRenamed, texts::jolietRenamedNames},
    {image::FindingKind::jolietLeftOut, texts::jolietLeftOutPaths},
    {image::FindingKind::notUtf8, texts::notUtf8Names},
}};

// What a writer that picks what it takes leaves out or replaces, after its name.
constexpr std::array<std::pair<image::FindingKind, std::string_view>, 5> selectionLabels{{
    {image::FindingKind::hiddenLeftOut, texts::hiddenLeftOutNames},
    {image::FindingKind::brokenLinkLeftOut, texts::brokenLinksLeftOut},
    {image::FindingKind::linkReplaced, texts::linksReplaced},
    {image::FindingKind::linkLoopLeftOut, texts::linkLoopsLeftOut},
    {image::FindingKind::deepLeftOut, texts::deepFoldersLeftOut},
}};

std::string example(std::string_view path) {
    return std::string(texts::findingExampleOpen) + shortenedPath(path, examplePathCharacters) +
           std::string(texts::findingExampleClose);
}

template <std::size_t count>
std::string
findingLines(const image::Findings& findings,
             const std::array<std::pair<image::FindingKind, std::string_view>, count>& labels,
             std::string_view writer = {}) {
    std::string lines;
    for (const auto& [kind, label] : labels) {
        const image::Finding& finding = findings[kind];
        if (finding.count == 0) {
            continue;
        }
        lines += '\n';
        lines += writer;
        lines += label;
        lines += texts::discFitSeparator;
        lines += grouped(finding.count);
        lines += texts::findingCountSuffix;
        lines += example(finding.firstPath);
    }
    return lines;
}

// The characters of a text, each as its UTF-8 bytes; a byte that is not part of a valid
// character becomes U+FFFD.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const image::Utf8Character character = image::readUtf8(text, at);
        if (character.valid()) {
            out.emplace_back(text.substr(at, character.length));
            at += character.length;
        } else {
            out.emplace_back("\xEF\xBF\xBD");
            ++at;
        }
    }
    return out;
}

using Characters = std::vector<std::string>;

std::string joined(Characters::const_iterator from, Characters::const_iterator to) {
    std::string out;
    for (; from != to; ++from) {
        out += *from;
    }
    return out;
}

// A name cut to `most` characters in the middle: its start, the ellipsis, its extension (or its
// last characters when the extension is long).
std::string shortenedName(const Characters& name, std::size_t most) {
    if (name.size() <= most) {
        return joined(name.begin(), name.end());
    }
    const auto dot = std::find(name.rbegin(), name.rend(), ".");
    std::size_t tail = dot == name.rend() ? 0 : static_cast<std::size_t>(dot - name.rbegin()) + 1;
    if (tail == 0 || tail > std::min(keptExtension, most / 2)) {
        tail = most / 3;
    }
    const std::size_t head = most - 1 - tail;
    std::string shortened = joined(name.begin(), name.begin() + static_cast<long>(head));
    shortened += texts::pathEllipsis;
    shortened += joined(name.end() - static_cast<long>(tail), name.end());
    return shortened;
}

} // namespace

std::string shortenedPath(std::string_view path, std::size_t most) {
    const Characters all = characters(path);
    if (all.size() <= most) {
        return joined(all.begin(), all.end());
    }
    const auto lastSlash = std::find(all.rbegin(), all.rend(), "/");
    const auto nameBegin = lastSlash == all.rend() ? all.begin() : lastSlash.base();
    const Characters name(nameBegin, all.end());
    // The first folder, when the path has one above its last name.
    const auto firstEnd = std::find(all.begin() + 1, all.end(), "/");
    std::string lead;
    if (firstEnd < nameBegin - 1) {
        lead = joined(all.begin(), firstEnd);
        lead += '/';
        lead += texts::pathEllipsis;
        lead += '/';
    } else {
        lead = joined(all.begin(), nameBegin);
    }
    const std::size_t leadCharacters = characters(lead).size();
    if (leadCharacters + std::min<std::size_t>(name.size(), keptExtension + 2) > most) {
        lead.assign(1, '/');
        lead += texts::pathEllipsis;
        lead += '/';
    }
    const std::size_t room = most - std::min(most, characters(lead).size());
    return lead + shortenedName(name, std::max<std::size_t>(room, keptExtension + 2));
}

namespace {

// Why a writer writes no image, before the path where it stops.
std::string_view stopText(image::StopKind kind) {
    switch (kind) {
    case image::StopKind::nameClash:
        return texts::imageNameClash;
    case image::StopKind::nameNotWritable:
        return texts::imageNameNotWritable;
    case image::StopKind::linkTargetTooLong:
        return texts::imageLinkTargetTooLong;
    case image::StopKind::writerHangs:
        return texts::imageWriterHangs;
    case image::StopKind::noParent:
        return texts::imageNoParent;
    case image::StopKind::writerCrashes:
        return texts::imageWriterCrashes;
    case image::StopKind::none:
        break;
    }
    return {};
}

// An image's size in the unit of the tip, then its sectors.
std::string sizePart(const image::DiscImage& image, std::int32_t unitDivisor) {
    const bool kilobytes = unitDivisor != 1;
    return grouped(image.sectors * sectorBytes / (kilobytes ? 1024 : 1)) +
           std::string(kilobytes ? texts::kilobytesUnit : texts::bytesUnit) +
           sectorCount(image.sectors);
}

// One writer's size and whether it fits each disc, or why it writes no image.
std::string writerSizeLine(std::string_view name, const image::DiscImage& image,
                           std::int32_t unitDivisor) {
    std::string line(name);
    line += texts::discFitSeparator;
    if (image.tooLargeFile) {
        return line + std::string(texts::imageTooLargeFile);
    }
    if (image.stopKind != image::StopKind::none) {
        line += stopText(image.stopKind);
        return line + example(image.writerStops);
    }
    line += sizePart(image, unitDivisor);
    line += texts::writerFitsGap;
    line += fitPart(texts::cd74ShortName, image.sectors <= cd74Sectors);
    line += texts::listSeparator;
    line += fitPart(texts::cd80ShortName, image.sectors <= cd80Sectors);
    if (image.pathTablesMismatch.count != 0) {
        line += texts::imagePathTablesMismatch;
        line += example(image.pathTablesMismatch.firstPath);
        line += texts::imagePathTablesMismatchClose;
    }
    return line;
}

// The watched folders a writer refuses, after its line.
std::string refusedPart(const std::vector<std::string>& folders) {
    if (folders.empty()) {
        return {};
    }
    std::string part(texts::writerFitsGap);
    part += texts::refusedFoldersLabel;
    part += texts::discFitSeparator;
    for (const std::string& folder : folders) {
        if (&folder != &folders.front()) {
            part += texts::listSeparator;
        }
        part += shortenedPath(folder, examplePathCharacters);
    }
    return part;
}

// The image a question answered the other way gives, after its lead: its size or why there is
// none.
std::string answerPart(std::string_view lead, const image::DiscImage& answered,
                       std::int32_t unitDivisor) {
    std::string part(lead);
    if (answered.tooLargeFile) {
        return part + std::string(texts::imageTooLargeFile);
    }
    if (answered.stopKind != image::StopKind::none) {
        return part + std::string(stopText(answered.stopKind)) + example(answered.writerStops);
    }
    return part + sizePart(answered, unitDivisor);
}

// Where names longer than 64 bytes make the writer ask whether to write Joliet: how many, and
// the image the answer "Rename" gives, its size or why there is none.
std::string jolietQuestionPart(const image::DiscImage& image, const image::DiscImage* renamed,
                               std::int32_t unitDivisor) {
    const image::Finding& asked = image.findings[image::FindingKind::jolietQuestion];
    if (asked.count == 0 || image.stopKind != image::StopKind::none || image.tooLargeFile) {
        return {};
    }
    std::string part = std::string(texts::writerFitsGap) + std::string(texts::jolietQuestionOpen) +
                       grouped(asked.count) + std::string(texts::jolietQuestionClose);
    return renamed == nullptr ? part
                              : part + answerPart(texts::renameAnswerLead, *renamed, unitDivisor);
}

// Where hidden files make K3b ask whether to add them: how many, and the image without them.
std::string hiddenQuestionPart(const image::DiscImage& image, const image::DiscImage& visible,
                               std::int32_t unitDivisor) {
    if (visible.dottedNames == 0 || image.stopKind != image::StopKind::none || image.tooLargeFile) {
        return {};
    }
    return std::string(texts::writerFitsGap) + std::string(texts::hiddenQuestionOpen) +
           grouped(visible.dottedNames) + std::string(texts::hiddenQuestionClose) +
           answerPart(texts::doNotAddAnswerLead, visible, unitDivisor);
}

// One writer's line: its size and whether it fits each disc, or why it writes no image; then
// the folders it refuses. `answered`: the image the writer makes with its question answered the
// other way, if the table has it.
std::string writerLine(std::string_view name, const image::DiscImage& image,
                       const image::WriterRow* answering, const image::DiscImage* answered,
                       std::int32_t unitDivisor) {
    const bool doNotAdd = answering != nullptr && answering->rules.selection.leavesOutDotted;
    return writerSizeLine(name, image, unitDivisor) +
           (doNotAdd ? hiddenQuestionPart(image, *answered, unitDivisor)
                     : jolietQuestionPart(image, answered, unitDivisor)) +
           refusedPart(image.refusedFolders);
}

// What a writer that picks what it takes leaves out or replaces, and the checksum file it adds.
std::string selectionLines(std::string_view name, const image::DiscImage& image) {
    std::string lines = findingLines(image.findings, selectionLabels, name);
    if (image.checksummedFiles != 0 || image.checksumFileBytes != 0) {
        lines += '\n';
        lines += name;
        lines += texts::checksumFileAdded;
        lines += texts::discFitSeparator;
        lines += grouped(image.checksumFileBytes);
        lines += texts::bytesUnit;
        lines += texts::listOpen;
        lines += grouped(image.checksummedFiles);
        lines += texts::checksumFileFilesSuffix;
        lines += texts::listClose;
    }
    return lines;
}

} // namespace

std::string discImageTip(const image::DiscImages& images, std::int32_t unitDivisor) {
    std::string tip = titleLine();
    const image::Findings* findings = nullptr;
    std::string selections;
    for (std::size_t place = 0; place < image::writerCount; ++place) {
        const image::WriterRow& row = image::writerTable[place];
        if (row.answersRowBefore) {
            continue;
        }
        const bool answered =
            place + 1 < image::writerCount && image::writerTable[place + 1].answersRowBefore;
        tip += '\n';
        tip += writerLine(row.names.shown, images[place],
                          answered ? &image::writerTable[place + 1] : nullptr,
                          answered ? &images[place + 1] : nullptr, unitDivisor);
        // The writers that change names make the same changes; the others' stops show in their
        // lines.
        if (findings == nullptr && row.rules.changesNames) {
            findings = &images[place].findings;
        }
        if (row.rules.selection.picks()) {
            selections += selectionLines(row.names.shown, images[place]);
        }
    }
    tip += '\n';
    tip += texts::imageAssumption;
    if (findings != nullptr) {
        tip += findingLines(*findings, findingLabels);
    }
    return tip + selections;
}

} // namespace brimline
