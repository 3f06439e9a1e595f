#include "core/DiscImageTip.h"

#include "core/Numbers.h"
#include "core/Texts.h"

#include <string_view>

namespace brimline {

namespace {

constexpr std::uint64_t sectorBytes = 2048;

std::string grouped(std::uint64_t value) {
    return GroupedNumber(static_cast<std::int64_t>(value));
}

std::string sectorCount(std::uint64_t sectors) {
    return std::string(texts::sectorCountOpen) + grouped(sectors) +
           std::string(texts::sectorCountClose);
}

std::string fitLine(std::string_view disc, std::uint64_t discSectors, bool fits) {
    return std::string(disc) + sectorCount(discSectors) + std::string(texts::discFitSeparator) +
           std::string(fits ? texts::fitsOnDisc : texts::doesNotFitOnDisc);
}

// The lines after the image's size: whether it fits each common CD-R, and how it is written.
std::string fitsAndAssumption(bool fits74, bool fits80) {
    std::string lines = '\n' + fitLine(texts::cd74Name, cd74Sectors, fits74);
    lines += '\n' + fitLine(texts::cd80Name, cd80Sectors, fits80);
    lines += '\n';
    lines += texts::imageAssumption;
    return lines;
}

} // namespace

std::string discImageTip(std::uint64_t sectors, std::int32_t unitDivisor) {
    const bool kilobytes = unitDivisor != 1;
    const std::uint64_t size = sectors * sectorBytes / (kilobytes ? 1024 : 1);
    std::string tip(texts::imageEstimateLead);
    tip += grouped(size);
    tip += kilobytes ? texts::kilobytesUnit : texts::bytesUnit;
    tip += sectorCount(sectors);
    return tip + fitsAndAssumption(sectors <= cd74Sectors, sectors <= cd80Sectors);
}

std::string tooLargeFileTip() {
    return std::string(texts::imageEstimateLead) + std::string(texts::imageTooLargeFile) +
           fitsAndAssumption(false, false);
}

} // namespace brimline
