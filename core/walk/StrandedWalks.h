#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace brimline {

// The walks that the process has left behind in a file system that stopped answering: each is
// held by a thread that waits in the kernel until the file system answers, which may be never.
// No new walk goes into a file system that holds one, where it would only wait as well, and no
// more than a few are ever left behind, each with its threads and descriptors.
class StrandedWalks {
public:
    // How many walks may be left behind at once.
    static constexpr std::size_t most = 4;

    // A walk left behind, counted as one until it goes: when its walk has returned.
    class Stranding {
    public:
        explicit Stranding(std::size_t id) : m_id(id) {}
        ~Stranding();
        Stranding(const Stranding&) = delete;
        Stranding& operator=(const Stranding&) = delete;

    private:
        std::size_t m_id;
    };

    // Why a walk of the folder must not start: a walk left behind reaches one of the file
    // systems that it would reach, or as many as `most` are left behind. Nothing when it may.
    // Reads only the mount table: the file system itself may not answer.
    [[nodiscard]] static std::optional<std::string> refusal(const std::string& folder);
    // Counts a walk of the folder as left behind while the result lives.
    [[nodiscard]] static std::unique_ptr<Stranding> strand(const std::string& folder);
    [[nodiscard]] static std::size_t count();
};

} // namespace brimline
