// The plain-library baseline that folder-size is timed against: the sum of the sizes of the
// regular files below each folder argument with std::filesystem's recursive iterator, on one
// thread, symbolic links not followed. One line per folder, like folder-size.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

int main(int argc, char** argv) try {
    for (int i = 1; i < argc; ++i) {
        std::uintmax_t total = 0;
        std::error_code error;
        for (fs::recursive_directory_iterator entry(argv[i], error), end; !error && entry != end;
             entry.increment(error)) {
            if (!entry->is_symlink() && entry->is_regular_file()) {
                total += entry->file_size();
            }
        }
        if (error) {
            std::fprintf(stderr, "fs-sum: %s: %s\n", argv[i], error.message().c_str());
            return 1;
        }
        std::printf("%ju\n", total);
    }
    return 0;
} catch (const fs::filesystem_error& error) {
    std::fprintf(stderr, "fs-sum: %s\n", error.what());
    return 1;
}
