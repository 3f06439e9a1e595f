/*
 * Sums a folder tree: opens its root, walks it with a worker that shares one WalkControl holding
 * the stop threshold, running total and failure, then throws that failure or returns the total.
 */
#include "core/FolderWalker.h"

#include "core/Failure.h"
#include "core/WalkCalls.h"
#include "core/WalkControl.h"
#include "core/WalkWorker.h"

namespace brimline {

namespace {

constexpr std::size_t descriptorBudget = 64;

} // namespace

double FolderWalker::sizeOfFolder(const std::string& folder, std::uint64_t stopAtBytes) {
    return static_cast<double>(totalBytes(folder, stopAtBytes));
}

std::uint64_t FolderWalker::totalBytes(const std::string& folder, std::uint64_t stopAtBytes) {
    WalkDescriptor root = walk::openRootFolder(folder);
    WalkControl control(stopAtBytes);
    WalkWorker worker(control, descriptorBudget);
    try {
        worker.walk(std::move(root));
    } catch (const Failure& failure) {
        control.fail(failure.what());
    }
    // The control's recorded failure, including one caught just above, is thrown in place of any
    // total.
    if (const auto failure = control.failure()) {
        throw Failure(*failure);
    }
    return control.totalBytes();
}

} // namespace brimline
