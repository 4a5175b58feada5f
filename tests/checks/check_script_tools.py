#!/usr/bin/env python3
"""Every tool that the project's shell scripts call comes from a Debian package that
scripts/deps.sh's lists name or pull in (as installed here), or from one that every Debian
system has (priority required, or essential, and apt). For a script that installs lists itself
(deps.sh LIST), those lists; for any other (lib.sh, the tests that ctest runs), any list.

A tool is a word in a command's place (the start of a line, or after a pipe, &&, ||, ;, $( and
the like, past variable assignments and wrappers such as env, exec and sudo) that names a
program in the folders Debian's packages install programs into; its package is what dpkg says
owns the program. The scripts' data is left out: comments, here-documents, and text in single
quotes unless it is a script that bash or sh runs. Words that name no program here are left
alone: a script calling one fails where it runs.

Usage: check_script_tools.py   (from anywhere; it reads the checkout it is in)"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
# Where commands stand: a line's start, or after one of these.
SEPARATORS = re.compile(
    r"\|\|?|&&|;|\$\(|<\(|>\(|[(){}`!]|\b(?:then|do|else|elif|if|while|until)\b")
# Words that run the command after them (with their own options, skipped up to that command).
WRAPPERS = {"env", "exec", "command", "sudo", "as_root", "quietly", "nohup", "time", "xargs",
            "taskset", "timeout"}
# Options of those wrappers that take a value of their own.
VALUED_OPTIONS = {"-u", "-c", "-P", "-n", "-d", "-s"}
# Where Debian's packages put programs; not /usr/local, nor a user's own.
SYSTEM_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"
# A single-quoted text that is a script of its own: its words are commands.
SHELL_SCRIPT_OPENING = re.compile(r"\b(?:bash|sh) +-c +$|\bstand_in\b")
HEREDOC = re.compile(r"(?<!<)<<-?\s*(['\"]?)(\w+)\1")
# An array's assignment, name=( ...: its words are data, on this line and up to its ")".
ARRAY_OPENING = re.compile(r"^\s*\w+=\(")


def scripts():
    """The project's shell scripts: *.sh outside the build trees, and .ci's stages."""
    found = {path for path in ROOT.rglob("*.sh")
             if not path.relative_to(ROOT).parts[0].startswith(("build", "."))}
    return sorted(found | {path for path in (ROOT / ".ci").iterdir() if path.is_file()})


def deps_lists():
    """scripts/deps.sh's lists: each name that it takes, with the packages it installs."""
    text = (ROOT / "scripts/deps.sh").read_text()
    arrays = {name: body.split()
              for name, body in re.findall(r"^(\w+)_packages=\(([^)]*)\)", text, re.M)}
    return {name: {package for array in re.findall(r"\$\{(\w+)_packages\[@\]\}", arms)
                   for package in arrays[array]}
            for name, arms in re.findall(r"^\s*([\w-]+)\) \$action (.*) ;;$", text, re.M)}


def pulled_in(listed):
    """The packages LISTED, and those they pull in as installed here (apt resolves the
    alternatives and virtual packages)."""
    closure = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--installed", "--no-recommends", "--no-suggests",
         "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", *sorted(listed)],
        capture_output=True, text=True).stdout
    return listed | {line.split(":")[0] for line in closure.splitlines()
                     if line and not line[0].isspace() and not line.startswith("<")}


def code_of(text):
    """TEXT with its data blanked: comments, here-documents, and single-quoted text that no
    shell runs. Double-quoted text stays: $( ) in it runs commands."""
    code, heredoc, state, keep, array = [], None, "plain", False, False
    for line in text.splitlines():
        if heredoc:
            if line.strip() == heredoc:
                heredoc = None
            code.append("")
            continue
        if array or (state == "plain" and ARRAY_OPENING.match(line)):
            array = ")" not in line
            code.append("")
            continue
        raw = line
        kept, escaped = [], False
        for index, char in enumerate(line):
            if escaped:
                escaped = False
            elif state == "single":
                if char == "'":
                    state = "plain"
                    char = " "
                elif not keep:
                    char = " "
            elif char == "\\":
                escaped = True
            elif state == "double":
                state = "plain" if char == '"' else state
            elif char == '"':
                state = "double"
            elif char == "'":
                # '\'' only puts a quote into the text: the text goes on as it was.
                if not line[:index].endswith("'\\'"):
                    keep = bool(SHELL_SCRIPT_OPENING.search(line[:index]))
                state, char = "single", " "
            elif char == "#" and (index == 0 or line[index - 1].isspace()):
                break
            kept.append(char)
        line = "".join(kept)
        code.append(line)
        # The delimiter may be quoted ('PY'), and quoted text is blanked above: read it raw.
        opened = HEREDOC.search(raw) if state == "plain" and "<<" in line else None
        if opened:
            heredoc = opened.group(2)
    return "\n".join(code)


def defined_functions(texts):
    return {name for text in texts for name in re.findall(r"^\s*([\w-]+)\(\)\s*\{", text, re.M)}


def shell_words():
    listing = subprocess.run(["bash", "-c", "compgen -b; compgen -k"], capture_output=True,
                             text=True, check=True).stdout
    return set(listing.split())


def called_words(text):
    """The words in a command's place in a script's TEXT."""
    for line in text.splitlines():
        for segment in SEPARATORS.split(line):
            words = segment.split()
            while words:
                word = words.pop(0).strip("\"'")
                if re.match(r"^\w+=", word):
                    continue
                if word in WRAPPERS:
                    while words and words[0].startswith("-"):
                        option = words.pop(0)
                        if option in VALUED_OPTIONS and words:
                            words.pop(0)
                    continue
                if word.startswith("/"):
                    word = os.path.basename(word)
                if re.match(r"^[A-Za-z][\w.+-]*$", word):
                    yield word
                break


def names_of(program):
    """PROGRAM's path under each name dpkg may know it by: as found, with its links followed,
    and each with or without /usr in front (Debian merged /bin into /usr/bin)."""
    names = {program, os.path.realpath(program)}
    return names | {name[4:] if name.startswith("/usr/") else "/usr" + name for name in names}


def owning_packages(programs):
    """For each of PROGRAMS, the package that owns its file as dpkg knows it, or None."""
    paths = sorted({name for program in programs for name in names_of(program)})
    listing = subprocess.run(["dpkg", "-S", *paths], capture_output=True, text=True).stdout
    owner = {}
    for line in listing.splitlines():
        if not line.startswith("diversion") and ": " in line:
            packages, path = line.split(": ", 1)
            owner[path] = packages.split(",")[0].split(":")[0].strip()
    return {program: next((owner[name] for name in sorted(names_of(program)) if name in owner),
                          None) for program in programs}


def on_every_system(package):
    # apt installs the lists themselves, so it is there wherever they are; Debian 12 gives it
    # priority important, not required.
    if package == "apt":
        return True
    # Either field may be empty (a system made by mmdebstrap leaves out "Essential: no").
    essential, _, priority = subprocess.run(
        ["dpkg-query", "-W", "-f=${Essential}|${Priority}", package],
        capture_output=True, text=True).stdout.partition("|")
    return essential.strip() == "yes" or priority.strip() == "required"


def main():
    paths = scripts()
    texts = {path: path.read_text() for path in paths}
    skip = shell_words() | defined_functions(texts.values())
    calls = {path: {word: program for word in sorted(set(called_words(code_of(text))) - skip)
                    if (program := shutil.which(word, path=SYSTEM_PATH))}
             for path, text in texts.items()}
    packages = owning_packages({program for found in calls.values() for program in found.values()})
    lists = deps_lists()
    allowed = {}
    problems = []
    for path, found in calls.items():
        installs = tuple(sorted(set(re.findall(r"deps\.sh +([\w-]+)", texts[path])) & set(lists)))
        names = installs or tuple(sorted(lists))
        if names not in allowed:
            allowed[names] = pulled_in(set().union(*(lists[name] for name in names)))
        for word, program in found.items():
            package = packages[program]
            name = path.relative_to(ROOT)
            if package is None:
                problems.append(f"{name} calls {word} ({program}), which no Debian package holds")
            elif package not in allowed[names] and not on_every_system(package):
                problems.append(f"{name} calls {word}, from the package {package}, which the"
                                f" lists it installs ({', '.join(names)}) do not bring")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
