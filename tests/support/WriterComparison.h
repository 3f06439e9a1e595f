#pragma once

#include "core/image/DiscImage.h"
#include "tests/support/AdversarialTree.h"
#include "tests/support/WriterOracle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brimline::testkit {

// What one writer makes of a tree beside what the walker estimates it makes: sectors, or none
// where the writer writes no image (it fails, crashes, or does not finish within its time limit)
// and where the estimate says it writes none (a file too large for it, or a name it stops at).
struct WriterVerdict {
    image::Writer writer = image::Writer::xorriso;
    std::optional<std::uint64_t> estimated;
    std::optional<std::uint64_t> written;
    bool outOfTime = false; // the writer wrote none as it overran its time limit
    std::string crash;      // where the writer's own code crashed on the tree, how

    [[nodiscard]] bool agree() const { return estimated == written; }
};

using WriterVerdicts = std::array<WriterVerdict, image::writers.size()>;

// Makes the tree, measures its watched folders with the walker of `crew` (a place in
// brimline::crews) and runs each writer on them.
[[nodiscard]] WriterVerdicts compareWriters(const TreeDescription& tree, std::size_t crew);
// The same for one writer alone.
[[nodiscard]] WriterVerdict compareWriter(const TreeDescription& tree, std::size_t crew,
                                          image::Writer writer);

// One seed's tree checked against every writer: the verdicts, and for each writer that parts
// from the estimate a report with the tree shrunk while that writer still parts from it, as a
// script that makes it.
struct DifferentialCase {
    std::uint64_t seed = 0;
    WriterVerdicts verdicts;
    std::vector<std::string> reports;
};

// Which differences to shrink; the others are reported as they are found.
using ShrinkChoice = std::function<bool(const WriterVerdict&)>;

[[nodiscard]] DifferentialCase differentialCase(std::uint64_t seed,
                                                const ShrinkChoice& shrinks = nullptr);

// The kind of a difference: the writer and what each side says (none, or the sectors that the
// estimate lacks or has beyond the writer's).
[[nodiscard]] std::string differenceKind(const WriterVerdict& verdict);

} // namespace brimline::testkit
