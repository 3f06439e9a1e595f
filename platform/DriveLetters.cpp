/*
 * Turns a bit mask of letters into drives, asking kindOf about each set letter and labelOf only
 * for the kinds that keep a medium at hand; the callbacks let tests stand in for the system calls.
 */
#include "platform/DriveLetters.h"

namespace brimline {

std::vector<Drive> DriveLetters::fromLetters(std::uint32_t letters, const KindOf& kindOf,
                                             const LabelOf& labelOf) {
    constexpr unsigned letterCount = 26;
    std::vector<Drive> drives;
    for (unsigned letter = 0; letter < letterCount; ++letter) {
        // A mask of 0b101 gives A: and C:, and every clear bit is skipped without any call.
        if ((letters & (std::uint32_t{1} << letter)) == 0) {
            continue;
        }
        // Bit 2 gives "C:\", the root form the system calls expect.
        const std::string root{static_cast<char>('A' + letter), ':', '\\'};
        const Kind kind = kindOf(root);
        if (kind == Kind::unknown || kind == Kind::noRoot) {
            continue;
        }
        const bool labelled = kind == Kind::fixed || kind == Kind::ramDisk;
        drives.push_back({root, labelled ? labelOf(root) : std::string()});
    }
    return drives;
}

} // namespace brimline
