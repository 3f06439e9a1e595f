#!/usr/bin/env bash
# Checks the Brasero estimate against the images the real Brasero writes:
#   bash scripts/brasero-check.sh FOLDER-SIZE [FOLDER...]
# FOLDER-SIZE is a built folder-size (build/release/bench/folder-size). Without FOLDERs it builds
# its trees in a temporary folder (a clone with its .git folder and dotfiles, photos with
# .thumbnails, links, long ASCII and Japanese names, many small files, mixes of two and three
# watched folders); with FOLDERs it checks that one project. For each project it runs Brasero
# under an Xvfb of its own, as a user would: `brasero --image-file --data FIRST-FOLDER` opens a
# data project, Edit > Add Files adds the others, its questions (names over 64 bytes, folders six
# levels deep, a name the project holds already) are closed, "Burn…" and "Create Image" write
# $HOME/brasero.iso with the default settings. Prints one line per
# project: its name, Brasero's sectors, the estimate's sectors, agree or differ; exits 0 only when
# all agree. A manual check, not part of the test suite.
set -euo pipefail

seconds_per_image=${BRASERO_CHECK_SECONDS:-120}

# Inside xvfb-run and dbus-run-session: run Brasero on the FOLDERs with HOME as its home (where
# the image goes) and its debug output in LOG, answer its dialogs, and exit 0 once it says the
# image is written. The first FOLDER comes from the command line, each other one through
# Edit > Add Files as a user adds it, so that a name the project holds already asks (folders
# given together on the command line replace one another without asking).
write_image() {
    local home=$1 log=$2
    shift 2
    # Its temporary files (the checksum file among them) go below HOME too.
    export HOME=$home TMPDIR=$home/tmp NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory LANGUAGE=
    mkdir -p "$TMPDIR"
    # A window manager: the file chooser takes no keys without one.
    openbox >/dev/null 2>&1 &
    local manager=$!
    stdbuf -oL brasero --brasero-burn-debug --image-file --data "$1" >"$log" 2>&1 &
    shift
    local pid=$! located=0 quiet=0 next_action=0 window name dialogs chooser=
    local end=$((SECONDS + seconds_per_image))
    while ((SECONDS < end)) && kill -0 "$pid" 2>/dev/null; do
        sleep 0.3
        if grep -q -E 'Session (successfully finished|error|cancelled)' "$log"; then
            break
        fi
        dialogs=0
        for window in $(xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null); do
            xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG || continue
            dialogs=$((dialogs + 1))
            name=$(xdotool getwindowname "$window" 2>/dev/null) || continue
            case $name in
            # A question (a message dialog has no title): closed, as by its window's close box.
            '') timeout 5 xdotool windowactivate --sync "$window" key Escape || true ;;
            # The next folder: its path pasted into the chooser's location (a click gives the
            # chooser the keys; xdotool types no Japanese), "_Add".
            'Select Files')
                if [ "$window" != "$chooser" ] && [ $# -gt 0 ]; then
                    chooser=$window
                    printf '%s' "$1" | xclip -selection clipboard
                    sleep 0.5
                    timeout 5 xdotool mousemove --window "$window" 600 500 click 1 || true
                    sleep 0.3
                    xdotool key ctrl+l || true
                    sleep 0.3
                    xdotool key ctrl+a ctrl+v || true
                    sleep 0.3
                    xdotool key alt+a || true
                    shift
                fi
                ;;
            # Where the image goes: $HOME/brasero.iso, as offered; "Create _Image".
            'Location for Image File')
                located=1
                timeout 5 xdotool windowactivate --sync "$window" key alt+i || true
                ;;
            esac
        done
        if ((dialogs > 0)); then
            quiet=0
            continue
        fi
        quiet=$((quiet + 1))
        # Once no dialog has shown for a second: Edit > Add Files while a folder is left, then
        # the project window's "_Burn…", again every 3 s while the button waits for the project
        # to load.
        if ((located == 0 && quiet >= 3 && SECONDS >= next_action)); then
            window=$(xdotool search --onlyvisible --pid "$pid" --name '^Brasero' 2>/dev/null | head -n 1)
            if [ -n "$window" ]; then
                if [ $# -gt 0 ]; then
                    timeout 5 xdotool windowactivate --sync "$window" key alt+e || true
                    sleep 0.3
                    xdotool key a || true
                else
                    timeout 5 xdotool windowactivate --sync "$window" key alt+b || true
                fi
                next_action=$((SECONDS + 3))
            fi
        fi
    done
    kill "$pid" "$manager" 2>/dev/null || true
    wait "$pid" "$manager" 2>/dev/null || true
    grep -q 'Session successfully finished' "$log"
}

if [ "${1:-}" = --write-image ]; then
    shift
    write_image "$@"
    exit
fi

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: bash scripts/brasero-check.sh FOLDER-SIZE [FOLDER...]" >&2
    exit 2
fi
folder_size=$(realpath "$1")
shift
script=$(realpath "$0")
source "$(dirname "$script")/packages.sh"
# brasero-cdrkit comes with Brasero's recommends; its genisoimage plugin ranks below libisofs.
install_missing brasero brasero-cdrkit xvfb xauth xdotool x11-utils xclip dbus-daemon openbox
export LANG=C.UTF-8 LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/brasero-check.XXXXXX")
if [ -z "${BRASERO_CHECK_KEEP:-}" ]; then
    trap 'rm -rf "$work"' EXIT
else
    echo "Trees, homes and Brasero's logs stay in $work" >&2
fi

# A file of SIZE bytes at PATH, its folders made.
file() {
    mkdir -p "$(dirname "$1")"
    printf '%*s' "$2" '' >"$1"
}

# The first COUNT characters of TEXT repeated.
characters() {
    local text=$2
    while ((${#text} < $1)); do text+=$2; done
    printf '%s' "${text:0:$1}"
}

# Each tree is $work/trees/NAME; its watched folders are the folders in its w/ unless it sets
# `watched`, other things it links to lie in its outside/.
tree_clone() {
    local w=$1/w/brimline i
    file "$w/README.md" 2345
    file "$w/LICENSE" 18092
    file "$w/CMakeLists.txt" 3456
    file "$w/.gitignore" 120
    file "$w/.clang-format" 610
    file "$w/.editorconfig" 200
    file "$w/.github/workflows/ci.yml" 1500
    for i in main walker image tally verdict gauge; do
        file "$w/src/$i.cpp" $((4000 + ${#i} * 1731))
        file "$w/include/brimline/$i.h" $((900 + ${#i} * 211))
        file "$w/tests/${i}_test.cpp" $((2500 + ${#i} * 977))
    done
    file "$w/docs/manual.md" 12000
    file "$w/docs/img/screenshot.png" 150000
    file "$w/.git/HEAD" 21
    file "$w/.git/config" 300
    file "$w/.git/description" 73
    file "$w/.git/index" 8000
    file "$w/.git/packed-refs" 500
    file "$w/.git/refs/heads/main" 41
    file "$w/.git/logs/HEAD" 2200
    file "$w/.git/objects/pack/pack-4f1c2d.pack" 2000000
    file "$w/.git/objects/pack/pack-4f1c2d.idx" 50000
    for i in applypatch-msg commit-msg post-update pre-applypatch pre-commit pre-push pre-rebase \
        prepare-commit-msg update; do
        file "$w/.git/hooks/$i.sample" $((400 + ${#i} * 90))
    done
    mkdir -p "$w/venv/bin"
    for i in $(seq 10 59); do
        file "$w/.git/objects/$i/c0ffee${i}d15ea5e0000000000000000000000000000" $((150 + i * 7))
    done
    file "$w/build/CMakeCache.txt" 40000
    file "$w/build/.ninja_log" 3000
    file "$w/build/.cache/clangd/index/walker.cpp.idx" 9000
    # A Python virtual environment: its interpreter a link to a link, as on Debian
    # (/usr/bin/python3 -> python3.11).
    file "$1/outside/usr/bin/python3.11" 1000000
    ln -s python3.11 "$1/outside/usr/bin/python3"
    ln -s "$1/outside/usr/bin/python3" "$w/venv/bin/python3"
    ln -s python3 "$w/venv/bin/python"
    file "$w/venv/pyvenv.cfg" 120
    file "$w/venv/lib/python3.11/site-packages/six.py" 34549
}

tree_photos() {
    local w=$1/w/Pictures i
    for i in $(seq 1 12); do
        file "$w/2023/2023-08-14 夏休み/IMG_$((4100 + i)).JPG" $((180000 + i * 13001))
        file "$w/.thumbnails/normal/$(printf '%032x' $((i * 7919))).png" $((14000 + i * 97))
        file "$w/.thumbnails/large/$(printf '%032x' $((i * 7919))).png" $((52000 + i * 311))
    done
    for i in $(seq 1 5); do
        file "$w/2024/Screenshots/Screenshot from 2024-01-0$i 10-11-12.png" $((90000 + i * 5003))
        file "$w/2024/Screenshots/.thumbnails/normal/$(printf '%032x' $((i * 104729))).png" 9000
    done
    file "$w/2023/2023-08-14 夏休み/.picasa.ini" 230
    file "$w/2023/Thumbs.db" 24576
    file "$w/.DS_Store" 6148
    file "$w/2023/2023-08-14 夏休み/.DS_Store" 6148
}

tree_links() {
    local root=$1 w=$1/w/project
    file "$w/data/a.txt" 1000
    file "$w/data/b.bin" 70000
    file "$w/v2/release-notes.txt" 4000
    file "$w/linkdir/plain.txt" 10
    file "$root/outside/big.bin" 300000
    file "$root/outside/shared-docs/guide.pdf" 120000
    file "$root/outside/shared-docs/img/logo.svg" 5000
    ln -s v2/release-notes.txt "$w/latest.txt"
    ln -s latest.txt "$w/alias.txt"
    ln -s "$root/outside/big.bin" "$w/big-link.bin"
    ln -s ../../outside/shared-docs "$w/shared"
    ln -s data "$w/data-again"
    ln -s .. "$w/parent"
    ln -s ../data/a.txt "$w/linkdir/inner-link.txt"
    ln -s does-not-exist.txt "$w/broken"
    # A link to a link, as to an interpreter: python -> python3 -> python3.11.
    file "$root/outside/bin/python3.11" 200000
    ln -s python3.11 "$root/outside/bin/python3"
    ln -s "$root/outside/bin/python3" "$w/python"
}

tree_long_names() {
    local w=$1/w/long-names n
    for n in 65 70 100 150 200; do
        file "$w/$(characters $((n - 4)) quarterly-report-final-revised-)$n.txt" $((n * 100))
    done
    file "$w/$(characters 64 exactly-sixty-four-bytes-)" 64
    file "$w/$(characters 80 a-folder-whose-name-is-long-)/inside.txt" 500
    file "$w/$(characters 70 shared-start-of-two-names-)-part1.txt" 700
    file "$w/$(characters 70 shared-start-of-two-names-)-part2.txt" 701
    for n in 22 30 40 50 64; do
        file "$w/$(characters "$n" 令和五年度第三四半期営業報告書東京本社最終版確定).txt" $((n * 211))
        file "$w/日本語/$(characters "$n" 株式会社サンプル商事御中見積書控え)/資料.pdf" $((n * 97))
    done
}

tree_joliet_kept() {
    local w=$1/w/書類 n
    for n in 4 10 15 21; do
        file "$w/$(characters "$n" 会議資料議事録予定表)/$(characters $((n - 1)) 請求書見積書領収書).pdf" $((n * 3001))
    done
    file "$w/$(characters 64 sixty-four-bytes-exactly-)" 640
    file "$w/$(characters 31 thirty-one-characters-)" 310
    file "$w/$(characters 40 Screenshot-2024-Documents-Scans-).tar.gz" 40000
}

tree_plain() {
    local w=$1/w/data a b c d f
    for a in 1 2 3 4 5; do
        for b in 1 2 3 4 5 6; do
            for c in 1 2 3 4; do
                for f in $(seq 1 15); do
                    file "$w/part$a/sec$b/item$c/file$f.dat" $(((a * 7919 + b * 104 + c * 31 + f * 277) % 4000))
                done
            done
        done
    done
    for d in 1 2 3; do
        for f in $(seq 1 20); do
            file "$w/part1/sec1/item1/level5-$d/leaf$f.txt" $((f * 100 + d))
        done
    done
}

tree_mix() {
    local root=$1 w=$1/w n
    tree_photos "$root"
    tree_clone "$root"
    file "$w/Documents/$(characters 30 令和五年度第三四半期営業報告書)/議事録.odt" 23000
    file "$w/Documents/$(characters 75 minutes-of-the-meeting-with-the-customer-)" 7500
    file "$w/Documents/a/b/c/d/e/f/g/deep.txt" 300
    file "$w/Documents/a/b/c/d/near.txt" 301
    file "$w/Documents/.hidden-notes.txt" 999
    file "$w/Documents/.config/app/settings.ini" 500
    file "$root/outside/templates/letter.ott" 12000
    ln -s ../../outside/templates "$w/Documents/templates"
    ln -s nowhere "$w/Documents/broken"
    # A shortcut into another watched folder.
    ln -s ../Pictures/2023 "$w/Documents/photos-2023"
    ln -s 議事録.odt "$w/Documents/$(characters 30 令和五年度第三四半期営業報告書)/latest.odt"
    for n in $(seq 1 40); do
        file "$w/Documents/scans/scan-$n.pdf" $((n * 1234))
    done
}

tree_two_folders() {
    local w=$1/w n
    for n in $(seq 1 30); do
        file "$w/Music/Album $((n % 4))/$(printf '%02d' "$n") Track.ogg" $((n * 20011))
        file "$w/Desktop/note-$n.txt" $((n * 13))
    done
    file "$w/Desktop/.directory" 50
}

# Two watched folders of one name: Brasero asks whether the second replaces the first.
tree_same_name() {
    local root=$1
    file "$root/w/home/Documents/report.odt" 30000
    file "$root/w/backup/Documents/report.odt" 31000
    file "$root/w/backup/Documents/old/notes.txt" 4000
    watched=("$root/w/home/Documents" "$root/w/backup/Documents")
}

tree_three_folders() {
    local root=$1 w=$1/w
    tree_plain "$root"
    tree_joliet_kept "$root"
    tree_links "$root"
}

read -r -a trees <<<"${BRASERO_CHECK_TREES:-clone photos links long_names joliet_kept plain mix two_folders same_name three_folders}"

# Runs Brasero on one project; prints NAME, its sectors, the estimate's sectors and agree or
# differ. Returns 1 when they differ or Brasero wrote no image.
check() {
    local name=$1 home log estimate brasero_sectors=- estimate_sectors=- verdict=differ
    shift
    home=$work/home-$name
    log=$work/brasero-$name.log
    mkdir -p "$home"
    if xvfb-run -a -s '-screen 0 1280x1024x24' dbus-run-session -- \
        bash "$script" --write-image "$home" "$log" "$@" >/dev/null 2>&1 &&
        [ -f "$home/brasero.iso" ]; then
        brasero_sectors=$(($(stat -c %s "$home/brasero.iso") / 2048))
    else
        verdict="differ (Brasero wrote no image: $(grep -o -m 1 -E 'Session (error|cancelled).*' "$log" ||
            echo 'no answer'))"
    fi
    if estimate=$("$folder_size" --disc-image=brasero "$@" 2>/dev/null | head -n 1); then
        estimate_sectors=$((estimate / 2048))
    fi
    if [ "$brasero_sectors" != - ] && [ "$brasero_sectors" = "$estimate_sectors" ]; then
        verdict=agree
    fi
    printf '%-14s %8s %8s  %s\n' "$name" "$brasero_sectors" "$estimate_sectors" "$verdict"
    [ "$verdict" = agree ]
}

printf '%-14s %8s %8s\n' tree brasero estimate
status=0
if [ $# -gt 0 ]; then
    check folders "$@" || status=1
else
    for tree in "${trees[@]}"; do
        mkdir -p "$work/trees/$tree/w"
        watched=()
        "tree_$tree" "$work/trees/$tree"
        if [ ${#watched[@]} -eq 0 ]; then
            watched=("$work/trees/$tree"/w/*)
        fi
        check "${tree//_/-}" "${watched[@]}" || status=1
    done
fi
exit "$status"
