/*
 * Builds a described tree and measures its watched folders with one crew's walker to get each
 * writer's estimated sectors. It then runs each writer's oracle on the same top folders and pairs
 * the two answers into verdicts. differentialCase drives this from a seed: it picks the crew from
 * the seed, and reports each writer whose verdict disagrees. It can also shrink the tree while
 * that writer still disagrees, and append a script that rebuilds the tree. Each comparison builds
 * its own TemporaryTree, so a shrink candidate never sees another's files.
 */
#include "tests/support/WriterComparison.h"

#include "core/walk/DiscImageEstimate.h"
#include "core/walk/FolderWalker.h"
#include "tests/support/Crew.h"
#include "tests/support/GraftPoint.h"
#include "tests/support/Libisofs.h"
#include "tests/support/TemporaryTree.h"
#include "tests/support/WriterOracle.h"

#include <chrono>
#include <exception>
#include <functional>
#include <stdexcept>

namespace brimline::testkit {

namespace {

// The estimate of each writer, none where it says the writer writes no image.
std::array<std::optional<std::uint64_t>, image::writers.size()>
estimates(const TemporaryTree& tree, const TreeDescription& description, std::size_t crew) {
    FolderWalker walker = crews[crew].walker();
    // Set before the walks below; value() on discImages() throws where the walker gives no images.
    walker.layOutDiscImage();
    // The totals are discarded: only the layout the walks leave behind is read.
    for (const std::string& watched : description.watched) {
        (void)walker.totalBytes(tree.path(watched));
    }
    const image::DiscImages images = walker.discImages().value();
    std::array<std::optional<std::uint64_t>, image::writers.size()> out;
    for (std::size_t place = 0; place < images.size(); ++place) {
        const image::DiscImage& disc = images[place];
        // A file too large for the writer, or any stop, leaves the slot empty, so the estimate
        // says the writer writes no image.
        if (!disc.tooLargeFile && disc.stopKind == image::StopKind::none) {
            out[place] = disc.sectors;
        }
    }
    return out;
}

TopFolders onTheDisc(const TemporaryTree& tree, const TreeDescription& description) {
    TopFolders top;
    for (const std::string& watched : description.watched) {
        // Each top folder goes on the disc under the name topName gives it, paired with its full
        // path.
        top.emplace_back(DiscImageEstimate::topName(tree.path(watched)), tree.path(watched));
    }
    return top;
}

// What the writer writes: its size, or none where it fails, crashes (then `crash` says how) or
// overruns its time limit. An image that genisoimage writes with path tables that do not match
// its folders is none either: no disc can be made of it.
std::optional<std::uint64_t> written(image::Writer writer, const TopFolders& top,
                                     std::string& crash) {
    const WriterOracle& oracle = oracleOf(writer);
    try {
        // Asked first: a writer that tells no size throws std::runtime_error here and the result
        // is none.
        const std::uint64_t sectors = oracle.sectors(top);
        // A writer without a writes check is judged by its size alone; one with it must also write
        // a sound image, here to /dev/null.
        if (oracle.writes == nullptr || oracle.writes(top, "/dev/null")) {
            return sectors;
        }
    } catch (const WriterCrashed& crashed) {
        // Kept so that verdictOf does not take a crash for a timeout.
        crash = crashed.what();
    } catch (const std::runtime_error&) {
    }
    return std::nullopt;
}

// The writer's verdict beside the estimate's. A writer that writes none after its time limit
// has passed ran out of time, which tells a loop from a refusal.
WriterVerdict verdictOf(image::Writer writer, const std::optional<std::uint64_t>& estimated,
                        const TopFolders& top) {
    // Timed around both the size query and the write.
    const auto start = std::chrono::steady_clock::now();
    WriterVerdict verdict;
    verdict.writer = writer;
    verdict.estimated = estimated;
    verdict.written = written(writer, top, verdict.crash);
    // Only a writer with no image and no crash can be out of time. With a limit of 60 s, one that
    // refuses after 2 s is a refusal, and one that gives up after 60 s ran out of time.
    verdict.outOfTime =
        !verdict.written && verdict.crash.empty() &&
        std::chrono::steady_clock::now() - start >= std::chrono::seconds(writerSecondsLimit());
    return verdict;
}

std::string sectorsText(const std::optional<std::uint64_t>& sectors) {
    return sectors ? std::to_string(*sectors) + " sectors" : "no image";
}

std::string verdictText(const WriterVerdict& verdict) {
    return std::string(writerName(verdict.writer)) + " writes " + sectorsText(verdict.written) +
           (verdict.outOfTime ? " (out of time)" : "") +
           (verdict.crash.empty() ? "" : " (" + verdict.crash + ")") + ", the estimate says " +
           sectorsText(verdict.estimated);
}

} // namespace

WriterVerdicts compareWriters(const TreeDescription& description, std::size_t crew) {
    TemporaryTree tree;
    buildTree(description, tree);
    const auto estimated = estimates(tree, description, crew);
    const TopFolders top = onTheDisc(tree, description);
    WriterVerdicts verdicts;
    for (const image::Writer writer : image::writers) {
        verdicts[image::placeOf(writer)] =
            verdictOf(writer, estimated[image::placeOf(writer)], top);
    }
    return verdicts;
}

WriterVerdict compareWriter(const TreeDescription& description, std::size_t crew,
                            image::Writer writer) {
    TemporaryTree tree;
    buildTree(description, tree);
    return verdictOf(writer, estimates(tree, description, crew)[image::placeOf(writer)],
                     onTheDisc(tree, description));
}

std::string differenceKind(const WriterVerdict& verdict) {
    std::string kind = std::string(writerName(verdict.writer)) + ": ";
    if (!verdict.written || !verdict.estimated) {
        return kind + "writes " +
               (verdict.written          ? "an image"
                : verdict.outOfTime      ? "none, out of time"
                : !verdict.crash.empty() ? "none, crashed"
                                         : "none") +
               ", estimate " + (verdict.estimated ? "an image" : "none");
    }
    // With an estimate of 100 and 103 written, the unsigned difference wraps, and the cast gives
    // -3, reported as "-3 sectors"; 105 against 103 gives "+2 sectors".
    const auto over = static_cast<long long>(*verdict.estimated - *verdict.written);
    return kind + "estimate " + (over > 0 ? "+" : "") + std::to_string(over) + " sectors";
}

DifferentialCase differentialCase(std::uint64_t seed, const ShrinkChoice& shrinks) {
    DifferentialCase result;
    result.seed = seed;
    // The seed also picks the walker, so a seed always reruns with the same crew, and consecutive
    // seeds cycle through the crews.
    const std::size_t crew = seed % std::size(crews);
    const TreeDescription tree = adversarialTree(seed);
    result.verdicts = compareWriters(tree, crew);
    for (const WriterVerdict& verdict : result.verdicts) {
        if (verdict.agree()) {
            continue;
        }
        const std::string found = "seed " + std::to_string(seed) + ", walker \"" +
                                  crews[crew].name + "\": " + verdictText(verdict) + "\n";
        // With no choice given, every difference is shrunk.
        if (shrinks && !shrinks(verdict)) {
            result.reports.push_back(found + "(not shrunk: " + differenceKind(verdict) + ")\n");
            continue;
        }
        // A smaller tree that the walker cannot measure shows nothing of the difference.
        const TreeTest stillDiffers = [&](const TreeDescription& candidate) {
            try {
                // Each candidate is rebuilt in a fresh tree and only this one writer is rerun.
                return !compareWriter(candidate, crew, verdict.writer).agree();
            } catch (const std::exception&) {
                return false;
            }
        };
        const TreeDescription shrunk = shrunkTree(tree, stillDiffers);
        // The shrunk tree is compared again, so the report shows that tree's verdict rather than
        // the seed's.
        result.reports.push_back(
            found + "shrunk: " + verdictText(compareWriter(shrunk, crew, verdict.writer)) + "\n" +
            shellScript(shrunk));
    }
    return result;
}

} // namespace brimline::testkit
