#include "core/CapacityTarget.h"

#include "core/Failure.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/Texts.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace brimline {

namespace {

double divided(double value, std::int32_t unitDivisor) {
    return value / static_cast<double>(unitDivisor);
}

std::int32_t dividedLimit(std::int32_t value, std::int32_t unitDivisor) {
    return roundToInt32(divided(value, unitDivisor));
}

CustomSizeOutcome ceilingFallback(std::string_view message, std::int32_t newLimit,
                                  std::int32_t unitDivisor) {
    return {.message = message, .replacementText = ceilingText(unitDivisor), .newLimit = newLimit};
}

// The OK button and leaving the box share their checks; they differ in how the text that
// counts becomes the limit and in how the ceiling comparison is made.
template <typename Exceeds, typename ToLimit>
CustomSizeOutcome checkCustomSize(std::string_view text, std::int32_t unitDivisor,
                                  Exceeds exceedsCeiling, ToLimit toLimit) {
    if (!isNumericText(text)) {
        return {.replacementText = ceilingText(unitDivisor)};
    }
    try {
        const std::int32_t value = textToInt32(text);
        if (exceedsCeiling(value)) {
            const std::string replacement = ceilingText(unitDivisor);
            return {.message = texts::ceilingSetMessage,
                    .replacementText = replacement,
                    .newLimit = toLimit(textToInt32(replacement))};
        }
        return {.newLimit = toLimit(value)};
    } catch (const Failure&) {
        return ceilingFallback(texts::ceilingAskMessage,
                               toLimit(textToInt32(ceilingText(unitDivisor))), unitDivisor);
    }
}

std::string withSuffix(std::int64_t value, std::string_view suffix) {
    std::string text = GroupedNumber(value);
    text += suffix;
    return text;
}

} // namespace

std::string ceilingText(std::int32_t unitDivisor) {
    // The shortest plain decimal that reads back as the same double: no grouping, no exponent.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                      divided(customCeiling, unitDivisor), std::chars_format::fixed);
    return {buffer.data(), result.ptr};
}

std::int32_t startupLimit(std::int32_t unitDivisor) {
    return dividedLimit(cd650Bytes, unitDivisor);
}

CustomSizeOutcome applyCustomSize(std::string_view customSizeText, std::int32_t unitDivisor) {
    // The OK button stores the value undivided; it is usable only in byte mode.
    return checkCustomSize(
        customSizeText, unitDivisor, [](std::int32_t value) { return value > customCeiling; },
        [](std::int32_t value) { return value; });
}

CustomSizeOutcome commitCustomSize(std::string_view customSizeText, std::int32_t unitDivisor) {
    return checkCustomSize(
        customSizeText, unitDivisor,
        [unitDivisor](std::int32_t value) {
            return divided(value, unitDivisor) > divided(customCeiling, unitDivisor);
        },
        [unitDivisor](std::int32_t value) { return dividedLimit(value, unitDivisor); });
}

CustomSizeOutcome chooseTarget(TargetChoice choice, std::string_view customSizeText,
                               std::int32_t unitDivisor) {
    switch (choice) {
    case TargetChoice::Cd650:
        return {.newLimit = dividedLimit(cd650Bytes, unitDivisor), .clearOtherChoices = true};
    case TargetChoice::Cd700:
        return {.newLimit = dividedLimit(cd700Bytes, unitDivisor), .clearOtherChoices = true};
    case TargetChoice::NoLimit:
        return {.newLimit = 0, .clearOtherChoices = true};
    case TargetChoice::Custom:
        break;
    }
    // The custom choice takes any number in the 32-bit range as it stands, with no ceiling.
    try {
        return {.newLimit = dividedLimit(textToInt32(customSizeText), unitDivisor),
                .clearOtherChoices = true};
    } catch (const Failure&) {
        return ceilingFallback(texts::ceilingAskMessage,
                               dividedLimit(textToInt32(ceilingText(unitDivisor)), unitDivisor),
                               unitDivisor);
    }
}

std::string verdictLine(std::int32_t totalUnits, std::int32_t limitUnits,
                        std::int32_t unitDivisor) {
    // The differences are taken in 64 bits: with a negative custom limit the excess can lie
    // beyond the 32-bit range, and the verdict shows its true value instead of failing.
    const std::int64_t total = totalUnits;
    const std::int64_t limit = limitUnits;
    if (limit != 0 && total > limit) {
        return withSuffix(total - limit, texts::excessSuffix);
    }
    if (limit != 0) {
        return withSuffix(limit - total, texts::roomSuffix);
    }
    std::string line(texts::totalPrefix);
    line +=
        withSuffix(total, unitDivisor == 1 ? texts::totalBytesSuffix : texts::totalKilobytesSuffix);
    return line;
}

} // namespace brimline
