#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimline {

// The index of each choice is the index of its option button in the window.
enum class TargetChoice : int { Cd650 = 0, Cd700 = 1, NoLimit = 2, Custom = 3 };
inline constexpr std::array targetChoices{TargetChoice::Cd650, TargetChoice::Cd700,
                                          TargetChoice::NoLimit, TargetChoice::Custom};
[[nodiscard]] constexpr std::size_t choiceIndex(TargetChoice choice) {
    return static_cast<std::size_t>(choice);
}

inline constexpr std::int32_t cd650Bytes = 650'000'000;
inline constexpr std::int32_t cd700Bytes = 700'000'000;
inline constexpr std::int32_t customCeiling = 2'100'000'000;

// What one capacity operation decided. The window applies it in this order: show the
// message and wait, put the replacement text into the custom-size box, store the new limit.
struct CustomSizeOutcome {
    std::optional<std::string_view> message{};
    std::optional<std::string> replacementText{};
    std::optional<std::int32_t> newLimit{};
    bool clearOtherChoices = false;

    friend bool operator==(const CustomSizeOutcome&, const CustomSizeOutcome&) = default;
};

// The state that capacity operations and the measuring cycle share; the window owns it.
struct CapacityTarget {
    std::int32_t limitUnits = 0;  // 0 means no limit
    std::int32_t unitDivisor = 0; // 1 (bytes) or 1024 (kilobytes) once the window has loaded
};

// 2,100,000,000 / unitDivisor in plain decimal: "2100000000", "2050781.25".
[[nodiscard]] std::string ceilingText(std::int32_t unitDivisor);

// The limit that start-up sets: 650,000,000 bytes in the current unit.
[[nodiscard]] std::int32_t startupLimit(std::int32_t unitDivisor);

// The OK button: the value is stored undivided.
[[nodiscard]] CustomSizeOutcome applyCustomSize(std::string_view customSizeText,
                                                std::int32_t unitDivisor);
// Leaving the custom-size box: the value is divided by unitDivisor.
[[nodiscard]] CustomSizeOutcome commitCustomSize(std::string_view customSizeText,
                                                 std::int32_t unitDivisor);
// Selecting a choice.
[[nodiscard]] CustomSizeOutcome chooseTarget(TargetChoice choice, std::string_view customSizeText,
                                             std::int32_t unitDivisor);

// The summary read-out after a complete measuring cycle. Never fails.
[[nodiscard]] std::string verdictLine(std::int32_t totalUnits, std::int32_t limitUnits,
                                      std::int32_t unitDivisor);

} // namespace brimline
