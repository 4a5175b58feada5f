#!/usr/bin/env bash
# Static checks over the project's own code; ctest runs each as a test in the lint preset
# (tests/checks/CMakeLists.txt), and a contributor may run any of them alone.
# Usage: lint.sh CHECK [ARGUMENT...], CHECK one of:
#   format:   clang-format would change no C++ file
#   cmake:    cmake-format would change no CMake file
#   manual:   the manual page renders without a warning, with its sections
#   desktop:  the desktop entry is valid
#   cppcheck: cppcheck finds no warning, style, performance or portability problem
#   tidy BUILD_DIR [SOURCE...]: clang-tidy (.clang-tidy) is clean on SOURCE..., or on every
#             source, using BUILD_DIR/compile_commands.json
#   version VERSION: the changelog names VERSION; the manual page leaves its place to the build
#   tools:    every tool the shell scripts call comes from a package that scripts/deps.sh lists
#             (read through shfmt's syntax tree)
#   shell:    shellcheck finds nothing in any shell script (.shellcheckrc)
#   layout:   shfmt would change no shell script (its style in .editorconfig)
#   python:   flake8 finds nothing in any Python file (.flake8)
#   workflow: the forge's workflows are valid against its schema (check_workflow.sh)
#   sources:  lists the C++ sources these checks cover, one a line
#   scripts:  lists the shell scripts shellcheck and shfmt read, one a line (for shfmt -w)
set -euo pipefail
cd "$(dirname "$0")/../.."

dirs=(curve viewer tests bench docs/figures)
mapfile -t sources < <(find "${dirs[@]}" -name '*.cpp' | sort)
mapfile -t headers < <(find "${dirs[@]}" -name '*.h' | sort)
mapfile -t scripts < <(find . \( -path './build*' -o -name node_modules -o -name .git \) \
  -prune -o -name '*.sh' -print | sort)
scripts+=(.ci/run)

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
    page=packaging/bspline_viewer.1
    # groff exits 0 whatever it warns of: any output is a warning.
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || {
      printf '%s\n' "$warnings" >&2
      exit 1
    }
    # What a reader sees: the sections. The window's size and the keys it describes are checked
    # against the program's own by check_docs_numbers.py.
    text=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
    problems=()
    for heading in NAME SYNOPSIS DESCRIPTION KEYS OPTIONS "EXIT STATUS" ENVIRONMENT FILES \
      "SEE ALSO"; do
      grep -qx "$heading" <<<"$text" || problems+=("no section $heading")
    done
    # A key or an option is a minus sign (\-), not a hyphen; every .RS has its .RE, or the rest
    # of the section is indented.
    if grep -nE '^\.(B|BI|BR) +"?-' "$page"; then
      problems+=("a hyphen where a minus sign (\\-) is meant, above")
    fi
    [ "$(grep -c '^\.RS' "$page")" = "$(grep -c '^\.RE' "$page")" ] ||
      problems+=(".RS without its .RE")
    [ ${#problems[@]} -eq 0 ] || {
      printf '%s: %s\n' "$page" "${problems[@]}" >&2
      exit 1
    }
    ;;
  desktop)
    desktop-file-validate packaging/bspline-viewer.desktop
    ;;
  version)
    # The package's changelog names the version project() sets; the manual page is given it
    # by the build, and its source must leave the place for it.
    version="${2:?usage: lint.sh version VERSION}"
    grep -qx '.TH BSPLINE_VIEWER 1 [0-9-]* "bspline_viewer" "User Commands"' \
      packaging/bspline_viewer.1 ||
      {
        echo "packaging/bspline_viewer.1: .TH is not as the build fills in the version" >&2
        exit 1
      }
    newest="bspline-viewer ($version) unstable; urgency=medium"
    [ "$(head -n 1 debian/changelog)" = "$newest" ] ||
      {
        echo "debian/changelog: the newest entry is not $version" >&2
        exit 1
      }
    ;;
  sources)
    printf '%s\n' "${sources[@]}"
    ;;
  scripts)
    printf '%s\n' "${scripts[@]}"
    ;;
  tools)
    python3 tests/checks/check_script_tools.py
    ;;
  shell)
    shellcheck "${scripts[@]}"
    ;;
  layout)
    # -d shows each difference; the options come from .editorconfig, file by file.
    shfmt -d "${scripts[@]}"
    ;;
  python)
    # flake8 finds the Python files itself, leaving out what .flake8 excludes.
    flake8
    ;;
  workflow)
    tests/checks/check_workflow.sh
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
    # cppcheck 2.11 on cuts its analysis short, and says so, unless asked to be exhaustive.
    depth=()
    help=$(cppcheck --help || true) # read whole: grep -q would break the pipe
    [[ "$help" == *--check-level* ]] && depth=(--check-level=exhaustive)
    cppcheck "${depth[@]}" --quiet --std=c++17 --language=c++ --error-exitcode=1 --inline-suppr \
      --enable=warning,style,performance,portability \
      --library=googletest --library=opengl --library=posix \
      --suppress=missingIncludeSystem --suppress=useStlAlgorithm --suppress=constParameterCallback \
      -Icurve -Iviewer -Itests/support -Ibench "${dirs[@]}"
    ;;
  *)
    echo "usage: $0 format|cmake|manual|desktop|cppcheck|tools|shell|layout|python|workflow" \
      "|sources|scripts" \
      "| tidy BUILD_DIR [SOURCE...] | version VERSION" >&2
    exit 2
    ;;
esac
