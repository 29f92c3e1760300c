#!/usr/bin/env bash
# Checks what the compiler does not: the sources are formatted as .clang-format says, and every
# folder of src includes only its own files and those of the folders below it. The core library
# (core up to upload) never reaches JUCE's GUI or audio-device modules.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp')
clang-format --dry-run --Werror "${sources[@]}"

# From the bottom up; a new folder gets its place here.
layers=(core project import ddp upload sheet settings style drive playback workspace app)
core_layers=(core project import ddp upload)

declare -A allowed
for ((i = 0; i < ${#layers[@]}; ++i)); do
    allowed[${layers[i]}]="${layers[*]:0:i+1}"
done
# The project opens its rows' files, and raw CD audio is one of their formats.
allowed[project]+=" import"
# The command-line tool is a thin layer over the core library and the GUI-free part of the drives
# and the timeline, and prints PQ sheets.
allowed[cli]="cli ${core_layers[*]} sheet drive playback"

status=0
for dir in src/*/; do
    folder=$(basename "$dir")
    if [ -z "${allowed[$folder]+set}" ]; then
        echo "src/$folder has no place in the layers of tools/check-style.sh" >&2
        status=1
        continue
    fi
    while IFS=: read -r file line target; do
        if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
            echo "$file:$line: $folder/ includes $target/, which lies above it" >&2
            status=1
        fi
    done < <(grep -rnoE '^#include "[a-z]+/' "$dir" | sed -E 's|#include "([a-z]+)/$|\1|')
done

# The core folders, and the top level of the folders whose ui/ holds their windows, are what the
# command-line tool links: no GUI or audio-device JUCE module there.
gui_free_sources() {
    for folder in "${core_layers[@]}"; do find "src/$folder" -name '*.h' -o -name '*.cpp'; done
    find src/drive src/playback -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \)
}
while read -r file; do
    if grep -nE '^#include <(juce_gui_[a-z]+|juce_audio_devices|juce_audio_utils)/' "$file" >&2; then
        echo "$file is GUI-free code: no GUI or audio-device JUCE module" >&2
        status=1
    fi
done < <(gui_free_sources)

exit "$status"
