#!/usr/bin/env bash
# Static checks over the project's own code.
# Usage: lint.sh format | cmake | manual | tidy BUILD_DIR [SOURCE...] | cppcheck
#   format:   clang-format would change no C++ file
#   cmake:    cmake-format would change no CMake file
#   manual:   the manual page renders without a warning
#   tidy:     clang-tidy (.clang-tidy) is clean on SOURCE..., or on every source, using
#             BUILD_DIR/compile_commands.json
#   cppcheck: cppcheck finds no warning, style, performance or portability problem
set -euo pipefail
cd "$(dirname "$0")/.."

dirs=(curve viewer tests bench docs/figures)
mapfile -t sources < <(find "${dirs[@]}" -name '*.cpp' | sort)
mapfile -t headers < <(find "${dirs[@]}" -name '*.h' | sort)

case "${1:-}" in
  format)
    clang-format --dry-run -Werror "${sources[@]}" "${headers[@]}"
    ;;
  cmake)
    mapfile -t lists < <(find . -path ./build\* -prune -o \
      \( -name CMakeLists.txt -o -name '*.cmake' \) -print | sort)
    cmake-format --check "${lists[@]}"
    ;;
  manual)
    # groff exits 0 whatever it warns of: any output is a warning.
    warnings=$(groff -man -ww -z data/bspline_viewer.1 2>&1)
    [ -z "$warnings" ] || { printf '%s\n' "$warnings" >&2; exit 1; }
    ;;
  tidy)
    build="${2:?usage: lint.sh tidy BUILD_DIR [SOURCE...]}"
    [ $# -gt 2 ] && sources=("${@:3}")
    # Drops clang-tidy's count of the warnings it hid in system headers; findings still show.
    printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet \
      2> >(grep -v ' warnings generated\.$' >&2)
    ;;
  cppcheck)
    # useStlAlgorithm only asks for loops to be rewritten as algorithms; constParameterCallback
    # misreads Google Benchmark's `for (auto _ : state)`, which needs a non-const state.
    # Newer cppcheck (2.11 on) cuts its analysis of branchy functions short unless told to be
    # exhaustive, and says so, which fails the run.
    depth=()
    # (Read the whole help first: grep -q stopping early would fail the pipe.)
    help=$(cppcheck --help || true)
    [[ "$help" == *--check-level* ]] && depth=(--check-level=exhaustive)
    cppcheck "${depth[@]}" --quiet --std=c++17 --language=c++ --error-exitcode=1 --inline-suppr \
      --enable=warning,style,performance,portability \
      --library=googletest --library=opengl --library=posix \
      --suppress=missingIncludeSystem --suppress=useStlAlgorithm --suppress=constParameterCallback \
      -Icurve -Iviewer -Itests/support -Ibench "${dirs[@]}"
    ;;
  *)
    echo "usage: $0 format|cmake|manual|tidy BUILD_DIR [SOURCE...]|cppcheck" >&2
    exit 2
    ;;
esac
