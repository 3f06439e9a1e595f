# Debian 12 packages that Brimline needs, and a helper that installs only the missing ones.
# Sourced by run.sh, test.sh and bench.sh.

BUILD_PACKAGES=(g++ cmake ninja-build pkgconf qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-noto-cjk fonts-freefont-ttf qt6-svg-dev)
# The linker of the dev, asan, tsan and fuzz presets (BRIMLINE_LINKER in CMakePresets.json).
BUILD_PACKAGES+=(lld)
TEST_PACKAGES=(libgtest-dev libgmock-dev xvfb xauth x11-utils xdotool xorriso genisoimage libisofs-dev)
BENCH_PACKAGES=(libbenchmark-dev hyperfine gdu time xorriso genisoimage)
# The fuzz targets.
TEST_PACKAGES+=(clang-14 libclang-rt-14-dev)

# The windows preset: MinGW-w64's compiler with POSIX threads, GoogleTest's source to build for
# it, and Wine to run what it builds.
TEST_PACKAGES+=(g++-mingw-w64-x86-64-posix googletest wine wine64)

# Validators of the installed files, and a Wayland compositor with Qt's Wayland platform.
TEST_PACKAGES+=(desktop-file-utils appstream mandoc weston qt6-wayland)
# A file system of the tests' own that stops answering (FUSE), and a window manager for the
# tests of the real program on X11.
TEST_PACKAGES+=(libfuse3-dev fuse3 openbox wmctrl libxcb1-dev)
# Building the Debian packages and checking them (scripts/package.sh): what the build itself
# needs comes from debian/control (apt-get build-dep); diffoscope shows where two builds differ.
PACKAGE_PACKAGES=(dpkg-dev debhelper lintian autopkgtest diffoscope-minimal)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

install_missing() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
}
