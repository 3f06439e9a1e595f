// A small file system whose folder "share/stuck" answers no lookup of its entries until it is
// let go, as a network share does whose server went away:
//
//   share/free.bin        100 bytes
//   share/stuck/a.bin    1000 bytes
//   share/stuck/b.bin     234 bytes
//   steady/00.bin … 11.bin  twelve files of 10 bytes each, 120 bytes in all
//
// Usage: brimline-stuck-fs MOUNTPOINT [STEADY-MS]. Each lookup of an entry of steady, and each
// request for its status, answers after STEADY-MS milliseconds (none without it), as a slow
// share that keeps answering: a stat of one of its files, which asks both, takes twice that. It
// prints "mounted" once the file system answers, and "stuck PATH" each time a lookup starts to
// wait; a line "go" on standard input, or its end, lets every lookup go, now and later. A waiting
// lookup whose caller is killed answers EINTR. It ends on SIGTERM or SIGINT and unmounts.
#define FUSE_USE_VERSION 312

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuse.h>
#include <iostream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

struct Entry {
    const char* path;
    bool folder;
    off_t size;
};

constexpr int steadyFiles = 12;
constexpr off_t steadyFileBytes = 10;

constexpr Entry entries[] = {
    {"/", true, 0},
    {"/steady", true, 0},
    {"/share", true, 0},
    {"/share/free.bin", false, 100},
    {"/share/stuck", true, 0},
    {"/share/stuck/a.bin", false, 1000},
    {"/share/stuck/b.bin", false, 234},
};

int steadyMs = 0;

std::mutex gateMutex;
std::condition_variable gateOpened;
bool gateOpen = false;
std::atomic<bool> ending{false};

void letGo() {
    const std::lock_guard lock(gateMutex);
    gateOpen = true;
    gateOpened.notify_all();
}

// Waits at the gate. A lookup gives up when the file system ends, or when the kernel tells
// that the process waiting for it was killed, as network file systems let it: the kernel
// itself keeps a process from ending while one of its threads waits for an answer that the
// file system has been sent, whatever the process does.
bool waitAtGate(const char* path) {
    std::printf("stuck %s\n", path);
    std::fflush(stdout);
    std::unique_lock lock(gateMutex);
    while (!gateOpen && !ending.load()) {
        if (fuse_interrupted() != 0) {
            return false;
        }
        gateOpened.wait_for(lock, std::chrono::milliseconds(100));
    }
    return true;
}

// A file of steady, "/steady/NN.bin".
bool isSteadyFile(const char* path) {
    int number = -1;
    char end = 0;
    return std::strlen(path) == 14 && std::sscanf(path, "/steady/%2d.bi%c", &number, &end) == 2 &&
           end == 'n' && number >= 0 && number < steadyFiles;
}

const Entry* find(const char* path) {
    static constexpr Entry steadyFile{"", false, steadyFileBytes};
    if (isSteadyFile(path)) {
        return &steadyFile;
    }
    for (const Entry& entry : entries) {
        if (std::strcmp(entry.path, path) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

void* init(fuse_conn_info*, fuse_config* config) {
    // Every stat asks again: the kernel keeps no answer that would skip the gate.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    return nullptr;
}

int getattr(const char* path, struct stat* st, fuse_file_info*) {
    if (std::strncmp(path, "/share/stuck/", 13) == 0 && !waitAtGate(path)) {
        return -EINTR;
    }
    if (std::strncmp(path, "/steady/", 8) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(steadyMs));
    }
    const Entry* entry = find(path);
    if (entry == nullptr) {
        return -ENOENT;
    }
    *st = {};
    st->st_mode = entry->folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    st->st_nlink = entry->folder ? 2 : 1;
    st->st_size = entry->size;
    return 0;
}

int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    const Entry* folder = find(path);
    if (folder == nullptr || !folder->folder) {
        return -ENOENT;
    }
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
    const std::string prefix = std::strcmp(path, "/") == 0 ? "/" : std::string(path) + "/";
    for (const Entry& entry : entries) {
        const std::string name = entry.path;
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.find('/', prefix.size()) == std::string::npos) {
            fill(buffer, name.c_str() + prefix.size(), nullptr, 0, fuse_fill_dir_flags{});
        }
    }
    if (std::strcmp(path, "/steady") == 0) {
        for (int number = 0; number < steadyFiles; ++number) {
            char name[8];
            std::snprintf(name, sizeof name, "%02d.bin", number);
            fill(buffer, name, nullptr, 0, fuse_fill_dir_flags{});
        }
    }
    return 0;
}

int open(const char* path, fuse_file_info*) {
    return find(path) != nullptr ? 0 : -ENOENT;
}

int read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    const Entry* entry = find(path);
    if (entry == nullptr || entry->folder) {
        return -ENOENT;
    }
    if (offset >= entry->size) {
        return 0;
    }
    const size_t count = std::min<size_t>(size, static_cast<size_t>(entry->size - offset));
    std::memset(buffer, 'x', count);
    return static_cast<int>(count);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s MOUNTPOINT [STEADY-MS]\n", argv[0]);
        return 2;
    }
    steadyMs = argc == 3 ? std::atoi(argv[2]) : 0;
    fuse_operations operations{};
    operations.init = init;
    operations.getattr = getattr;
    operations.readdir = readdir;
    operations.open = open;
    operations.read = read;

    char name[] = "brimline-stuck-fs";
    char* fuseArgv[] = {name, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, fuseArgv);
    fuse* fs = fuse_new(&args, &operations, sizeof operations, nullptr);
    if (fs == nullptr || fuse_mount(fs, argv[1]) != 0) {
        std::fprintf(stderr, "cannot mount the file system on %s\n", argv[1]);
        return 1;
    }
    fuse_set_signal_handlers(fuse_get_session(fs));
    std::thread([] {
        std::string line;
        while (std::getline(std::cin, line) && line != "go") {
        }
        letGo();
    }).detach();
    std::printf("mounted\n");
    std::fflush(stdout);
    fuse_loop_config* config = fuse_loop_cfg_create();
    // Idle workers stay. With a worker that waits at the gate and none idle, nothing would read
    // the next request, and every entry would stop answering, not only those of stuck. (Before
    // version 3.12 of the interface, fuse_loop_mt read its configuration in another layout, and
    // took this one as asking to keep no idle worker.)
    fuse_loop_cfg_set_idle_threads(config, 8);
    const int status = fuse_loop_mt(fs, config);
    ending = true;
    fuse_loop_cfg_destroy(config);
    fuse_remove_signal_handlers(fuse_get_session(fs));
    fuse_unmount(fs);
    fuse_destroy(fs);
    return status == 0 ? 0 : 1;
}
