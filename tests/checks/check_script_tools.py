#!/usr/bin/env python3
"""Every tool that the project's shell scripts call comes from a Debian package that
scripts/deps.sh's lists name or pull in (as installed here), or from one that every Debian
system has (priority required, or essential, and apt). For a script that installs lists itself
(deps.sh LIST), those lists; for any other (lib.sh, the tests that ctest runs), any list.

The scripts are read by shfmt, whose syntax tree (shfmt --tojson) gives each command that
runs: in pipelines, lists, $( ), <( ) and the like, and past wrappers such as env, exec and
sudo; the text given to bash -c or sh -c, and a test's stand-in scripts, are read the same way.
A script that calls a function defined in another (lib.sh's install_packages, say) calls what
that function calls. A tool is a command word that names a program in the folders Debian's
packages install programs into; its package is what dpkg says owns the program. Where the name
is an alternative (awk, say: update-alternatives links it to gawk or mawk, whichever ranks
first here), every package that offers a choice for it serves, as apt takes any provider of a
virtual package: awk comes with mawk, a required package, whichever the machine chose. Words
that name no program here are left alone: a script calling one fails where it runs.

Usage: check_script_tools.py [ROOT]   (by default the checkout it is in)"""

import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# Words that run the command after them (with their own options, skipped up to that command).
WRAPPERS = {"env", "exec", "command", "sudo", "as_root", "quietly", "nohup", "time", "xargs",
            "taskset", "timeout", "unshare", "with_display.sh"}
# Options of those wrappers that take a value of their own.
VALUED_OPTIONS = {"-u", "-c", "-P", "-n", "-d", "-s", "--propagation"}
# Where Debian's packages put programs; not /usr/local, nor a user's own.
SYSTEM_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"


def scripts(root):
    """The project's shell scripts: *.sh outside the build trees, and .ci's stages."""
    found = {path for path in root.rglob("*.sh")
             if not path.relative_to(root).parts[0].startswith(("build", "."))
             and "node_modules" not in path.parts}
    ci = root / ".ci"
    return sorted(found | ({path for path in ci.iterdir() if path.is_file()}
                           if ci.is_dir() else set()))


def deps_lists(root):
    """scripts/deps.sh's lists: each name that it takes, with the packages it installs."""
    text = (root / "scripts/deps.sh").read_text()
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


def syntax_tree(text, name):
    parsed = subprocess.run(["shfmt", "--tojson", "-ln", "bash"], input=text,
                            capture_output=True, text=True)
    if parsed.returncode != 0:
        raise SystemExit(f"{name}: shfmt cannot read it: {parsed.stderr.strip()}")
    return json.loads(parsed.stdout)


def literal(word):
    """WORD's text when it is fixed (plain, or in quotes without expansions), else None."""
    text = []
    for part in word.get("Parts", []):
        kind = part.get("Type")
        if kind in ("Lit", "SglQuoted"):
            text.append(part.get("Value", ""))
        elif kind == "DblQuoted" and all(p.get("Type") == "Lit" for p in part.get("Parts", [])):
            text.append("".join(p.get("Value", "") for p in part.get("Parts", [])))
        else:
            return None
    return "".join(text)


class Reader:
    """The commands of one script: those it runs itself, the functions it defines (with
    what each runs) and the functions it calls."""

    def __init__(self, name):
        self.name = name
        self.words = set()  # command words run anywhere in the script
        self.functions = {}  # name: the command words its body runs
        self.scripts = []  # texts that bash -c, sh -c or a stand-in runs
        self.installs = set()  # the words after deps.sh where it runs

    def read(self, tree, into):
        if isinstance(tree, list):
            for item in tree:
                self.read(item, into)
            return
        if not isinstance(tree, dict):
            return
        kind = tree.get("Type")
        if kind == "FuncDecl":
            body = set()
            self.functions[tree["Name"]["Value"]] = body
            self.read(tree["Body"], body)
            self.words |= body
            return
        if kind == "CallExpr" and tree.get("Args"):
            self.call([literal(word) for word in tree["Args"]], into)
        for value in tree.values():
            if isinstance(value, (dict, list)):
                self.read(value, into)

    def call(self, words, into):
        index = 0
        while index < len(words):
            word = words[index]
            if word is None:
                return
            if word == "command" and index + 1 < len(words) and words[index + 1] in ("-v", "-V"):
                return  # only asks where the command is
            if os.path.basename(word) == "deps.sh" and index + 1 < len(words):
                self.installs.add(words[index + 1])
            if os.path.basename(word) in WRAPPERS:
                index += 1
                while index < len(words) and words[index] is not None and (
                        words[index].startswith("-") or re.match(r"^\w+=", words[index])):
                    if words[index] in VALUED_OPTIONS:
                        index += 1
                    index += 1
                continue
            into.add(os.path.basename(word) if word.startswith("/") else word)
            break
        for at, word in enumerate(words):
            following = words[at + 1:at + 3]
            if word in ("bash", "sh") and len(following) == 2 and following[0] == "-c" and \
                    following[1] is not None:
                self.scripts.append((following[1], into))
        if words and words[0] == "stand_in":
            self.scripts.append(("\n".join(line for line in words[2:] if line is not None), into))

    def run(self, text):
        self.read(syntax_tree(text, self.name), self.words)
        while self.scripts:
            text, into = self.scripts.pop()
            self.read(syntax_tree(text, self.name), into)


def shell_words():
    listing = subprocess.run(["bash", "-c", "compgen -b; compgen -k"], capture_output=True,
                             text=True, check=True).stdout
    return set(listing.split())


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


def alternative(program):
    """The name of the alternative that PROGRAM's links pass through (/etc/alternatives/NAME),
    or None."""
    path = program
    for _ in range(16):
        if not os.path.islink(path):
            return None
        path = os.path.join(os.path.dirname(path), os.readlink(path))
        if os.path.dirname(os.path.normpath(path)) == "/etc/alternatives":
            return os.path.basename(path)
    return None


def choices(programs):
    """For each of PROGRAMS that is an alternative, the programs it may stand for here."""
    found = {}
    for program in programs:
        name = alternative(program)
        if name:
            listing = subprocess.run(["update-alternatives", "--list", name],
                                     capture_output=True, text=True).stdout
            found[program] = set(listing.split()) or {program}
    return found


def on_every_system():
    """The packages every Debian system has: essential, or of priority required; and apt, which
    installs the lists themselves, so it is there wherever they are (Debian 12 gives it
    priority important, not required). One dpkg-query for all, not one for each."""
    # Either field may be empty (a system made by mmdebstrap leaves out "Essential: no").
    listing = subprocess.run(["dpkg-query", "-W", "-f=${Package}|${Essential}|${Priority}\n"],
                             capture_output=True, text=True, check=True).stdout
    return {"apt"} | {package for package, essential, priority
                      in (line.split("|") for line in listing.splitlines())
                      if essential == "yes" or priority == "required"}


def reached(reader, readers):
    """The command words READER's script runs, with those of the functions it calls from
    other scripts, through as many calls as they make."""
    words, seen = set(reader.words), set()
    pending = [word for word in words if word not in reader.functions]
    while pending:
        word = pending.pop()
        if word in seen:
            continue
        seen.add(word)
        for other in readers:
            if other is not reader and word in other.functions:
                new = other.functions[word] - words
                words |= new
                pending.extend(new)
    return words


def main():
    root = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    readers = {path: Reader(path.relative_to(root)) for path in scripts(root)}
    for path, reader in readers.items():
        reader.run(path.read_text())
    defined = {name for reader in readers.values() for name in reader.functions}
    skip = shell_words() | defined
    calls = {path: {word: program for word in sorted(reached(reader, readers.values()) - skip)
                    if re.match(r"^[A-Za-z][\w.+-]*$", word)
                    and (program := shutil.which(word, path=SYSTEM_PATH))}
             for path, reader in readers.items()}
    programs = {program for found in calls.values() for program in found.values()}
    alternatives = choices(programs)
    offered = {choice for options in alternatives.values() for choice in options}
    packages = owning_packages(programs | offered)
    # An alternative's packages: those of all its choices, whichever is chosen.
    providers = {program: sorted({packages[choice] for choice in alternatives.get(program, ())
                                  if packages[choice]}) or [packages[program]]
                 for program in programs}
    lists = deps_lists(root)
    everywhere = on_every_system()
    allowed = {}
    problems = []
    for path, found in calls.items():
        installs = tuple(sorted(readers[path].installs & set(lists)))
        names = installs or tuple(sorted(lists))
        if names not in allowed:
            allowed[names] = pulled_in(set().union(*(lists[name] for name in names)))
        for word, program in found.items():
            candidates = providers[program]
            name = path.relative_to(root)
            if candidates == [None]:
                problems.append(f"{name} calls {word} ({program}), which no Debian package holds")
            elif not any(package in allowed[names] or package in everywhere
                         for package in candidates):
                problems.append(f"{name} calls {word}, from the package"
                                f" {' or '.join(candidates)}, which the lists it installs"
                                f" ({', '.join(names)}) do not bring")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
