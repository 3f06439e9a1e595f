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

std::string fitLine(std::string_view disc, std::uint64_t discSectors, std::uint64_t sectors) {
    return std::string(disc) + sectorCount(discSectors) + std::string(texts::discFitSeparator) +
           std::string(sectors <= discSectors ? texts::fitsOnDisc : texts::doesNotFitOnDisc);
}

} // namespace

std::string discImageTip(std::uint64_t sectors, std::int32_t unitDivisor) {
    const bool kilobytes = unitDivisor != 1;
    const std::uint64_t size = sectors * sectorBytes / (kilobytes ? 1024 : 1);
    std::string tip(texts::imageEstimateLead);
    tip += grouped(size);
    tip += kilobytes ? texts::kilobytesUnit : texts::bytesUnit;
    tip += sectorCount(sectors);
    tip += '\n' + fitLine(texts::cd74Name, cd74Sectors, sectors);
    tip += '\n' + fitLine(texts::cd80Name, cd80Sectors, sectors);
    tip += '\n';
    tip += texts::imageAssumption;
    return tip;
}

} // namespace brimline
