// Builds the folder trees that the benchmark times, once: each tree is made in a folder of its
// own and marked done with a file that holds its number of regular files, so that a later run
// finds it ready. The trees are the same on every machine (a fixed seed).
//
//   tree200k   200,000 small files in 20,000 folders up to 16 deep, names of 6 to 40 bytes
//   flat100k   one folder of 100,000 small files
//   chain10k   a chain of folders 10,000 deep, one small file on each level
//   sparse5g   five sparse files of 1,000,000,000 bytes in the top folder and 50,000 small
//              files in 5,000 folders below it: disc images among many small files
//   folders20k 200,000 files of 0 to 64 bytes in 20,001 folders up to 16 deep: a folder to
//              every ten files and hardly any data
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr int smallFileLargest = 4095;

[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

class TreeMaker {
public:
    explicit TreeMaker(std::uint64_t seed) : m_random(seed), m_content(smallFileLargest, 'x') {}

    std::uint64_t files() const { return m_files; }

    // Random names of 6 to 40 bytes; the number at the end keeps them apart in one folder.
    std::string name(int number) {
        std::string text = std::to_string(number);
        const auto length = std::uniform_int_distribution<std::size_t>(6, 40)(m_random);
        static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789_-.";
        std::uniform_int_distribution<std::size_t> letter(0, sizeof letters - 2);
        while (text.size() < length) {
            text.insert(text.begin(), letters[letter(m_random)]);
        }
        return text;
    }

    void smallFile(int folder, const std::string& fileName, int largest = smallFileLargest) {
        const auto size = std::uniform_int_distribution<int>(0, largest)(m_random);
        writeFile(folder, fileName, static_cast<std::size_t>(size));
    }

    void writeFile(int folder, const std::string& fileName, std::size_t size) {
        const int file = ::openat(folder, fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || ::write(file, m_content.data(), size) != static_cast<ssize_t>(size)) {
            fail("write " + fileName);
        }
        ::close(file);
        ++m_files;
    }

    void sparseFile(int folder, const std::string& fileName, off_t size) {
        const int file = ::openat(folder, fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || ::ftruncate(file, size) != 0) {
            fail("truncate " + fileName);
        }
        ::close(file);
        ++m_files;
    }

    // `fileCount` small files of up to `largest` bytes spread at random over `folderCount`
    // folders below `top`, each folder hung below a random earlier one that is less than
    // `deepest` levels down.
    void spreadTree(const std::string& top, int folderCount, int fileCount, int deepest,
                    int largest = smallFileLargest) {
        std::vector<std::string> paths{top};
        std::vector<int> depths{0};
        for (int folder = 1; folder < folderCount; ++folder) {
            std::uniform_int_distribution<std::size_t> pick(0, paths.size() - 1);
            std::size_t parent = pick(m_random);
            while (depths[parent] >= deepest) {
                parent = pick(m_random);
            }
            paths.push_back(paths[parent] + "/" + name(folder));
            depths.push_back(depths[parent] + 1);
            if (::mkdir(paths.back().c_str(), 0755) != 0) {
                fail("mkdir " + paths.back());
            }
        }
        std::uniform_int_distribution<std::size_t> pick(0, paths.size() - 1);
        for (int file = 0; file < fileCount; ++file) {
            const int folder = openFolder(paths[pick(m_random)]);
            smallFile(folder, name(file), largest);
            ::close(folder);
        }
    }

    static int openFolder(const std::string& path) {
        const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        if (folder < 0) {
            fail("open " + path);
        }
        return folder;
    }

private:
    std::mt19937_64 m_random;
    std::string m_content;
    std::uint64_t m_files = 0;
};

void makeTree200k(TreeMaker& maker, const std::string& top) {
    maker.spreadTree(top, 20'000, 200'000, 16);
}

void makeFlat100k(TreeMaker& maker, const std::string& top) {
    const int folder = TreeMaker::openFolder(top);
    for (int file = 0; file < 100'000; ++file) {
        maker.smallFile(folder, maker.name(file));
    }
    ::close(folder);
}

void makeChain10k(TreeMaker& maker, const std::string& top) {
    int folder = TreeMaker::openFolder(top);
    for (int level = 0; level < 10'000; ++level) {
        maker.smallFile(folder, "file");
        if (::mkdirat(folder, "next", 0755) != 0) {
            fail("mkdir next");
        }
        const int below = ::openat(folder, "next", O_RDONLY | O_DIRECTORY);
        ::close(folder);
        folder = below;
    }
    ::close(folder);
}

void makeSparse5g(TreeMaker& maker, const std::string& top) {
    const int folder = TreeMaker::openFolder(top);
    for (int image = 0; image < 5; ++image) {
        maker.sparseFile(folder, "disc" + std::to_string(image) + ".iso", 1'000'000'000);
    }
    ::close(folder);
    const std::string small = top + "/small";
    if (::mkdir(small.c_str(), 0755) != 0) {
        fail("mkdir " + small);
    }
    maker.spreadTree(small, 5'000, 50'000, 12);
}

void makeFolders20k(TreeMaker& maker, const std::string& top) {
    maker.spreadTree(top, 20'001, 200'000, 16, 64);
}

struct Tree {
    const char* name;
    void (*make)(TreeMaker&, const std::string&);
};

const Tree trees[] = {
    {"tree200k", makeTree200k},
    {"flat100k", makeFlat100k},
    {"chain10k", makeChain10k},
    {"sparse5g", makeSparse5g},
    // Last, so that the trees before it keep their seeds.
    {"folders20k", makeFolders20k},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench-trees FOLDER\n");
        return 2;
    }
    const std::filesystem::path base = argv[1];
    try {
        std::filesystem::create_directories(base);
        std::uint64_t seed = 1;
        for (const Tree& tree : trees) {
            ++seed;
            const auto done = base / (std::string(tree.name) + ".files");
            if (std::filesystem::exists(done)) {
                continue;
            }
            const auto top = base / tree.name;
            std::filesystem::remove_all(top);
            std::filesystem::create_directory(top);
            std::printf("making %s\n", top.c_str());
            std::fflush(stdout);
            TreeMaker maker(seed);
            tree.make(maker, top);
            std::ofstream(done) << maker.files() << '\n';
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench-trees: %s\n", error.what());
        return 1;
    }
    return 0;
}
