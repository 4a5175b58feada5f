#!/usr/bin/env python3
"""Checks what the docs say that scripts/figures.sh cannot fill in, against what the program
itself computes and does: in the README, CONTRIBUTING.md and the manual page, every quoted
start-up level, vertex count, floor, window size, point size and segment count, each time it
is quoted; and in those and docs/how-it-works.md, that '+' and '-' do what the words say.
(The primer's numbers are the program's by construction: figures.sh writes them, and CI
compares the page with what it writes.)

Usage: check_docs_numbers.py CURVE_DATA VIEWER_FACTS   (the two tools of docs/figures)
VIEWER_FACTS opens a window, so an X display must be set. Run by ctest (the docs_numbers test)."""
import math
import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WORDS = "zero one two three four five six seven eight nine ten eleven twelve".split()
failed = False


def check(what, ok, detail=""):
    global failed
    print(("ok:   " if ok else "FAIL: ") + what)
    if not ok:
        failed = True
        if detail:
            print("      " + detail)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def joined(text):
    """The text with its line breaks (and a manual page's justification) as single spaces."""
    return re.sub(r"\s+", " ", text)


def program_facts(curve_data, viewer_facts):
    facts = {}
    for tool in (curve_data, "facts"), (viewer_facts,):
        for line in run(*tool).splitlines():
            name, *values = line.split()
            facts[name] = values
    return facts


def quoted_numbers(facts):
    """What each quote of a number must say, how to show it, and the phrases that quote it:
    each pattern's groups are the number as the docs write it."""
    start = int(facts["start"][0])
    counts = dict(zip(map(int, facts["vertices"][::2]), map(int, facts["vertices"][1::2])))
    width, height = map(int, facts["window"])
    ratio = math.gcd(width, height)
    per_level = counts[3] - counts[2]
    return {
        "the start-up level": ((str(start),), "{}", [
            r"\bstarts at (\d+)", r"\bLevel (\d+):", r"\bfrom (\d+) samples per segment"]),
        "the vertices at the start-up level": ((str(counts[start]),), "{}", [
            r"(?<![+×] )\b(\d+) (?:curve )?vertices"]),
        "the floor": (tuple(facts["floor"]), "{}", [
            r"never (?:below|under|fewer than|less than) (\d+)", r"\bdown to (\d+)", r"\bfloor of (\d+)"]),
        "the vertex count": ((str(per_level), str(counts[2] - 2 * per_level)), "{}L + {}", [
            r"\b(\d+) ?×? ?L \+ (\d+)"]),
        "the window's size": ((str(width), str(height)), "{} × {}", [
            # every width by height but the phone screens the web tests use
            r"(?<!screens \()(?<!screens, )(?<!\d and )\b(\d+) (?:×|by) (\d+)\b"]),
        "the canvas's shape": ((str(width // ratio), str(height // ratio)), "{}:{}", [
            r"always (\d+):(\d+)"]),
        "the points' size": (tuple(facts["point-size"]), "{}", [
            r"\b(\d+)-pixel", r"points (\d+) pixels", r"points (\d+) at any"]),
        "the segments": ((WORDS[len(facts["lengths"])],), "{}", [
            rf"\b({'|'.join(WORDS)}) segments\b"]),
    }


# Where each number must be quoted: a page that stops quoting one (a rephrase the patterns no
# longer find) fails, so no quote drops out of the check unseen. Every quote found on any of
# these pages is checked.
QUOTED_IN = {
    "README.md": ["the start-up level", "the vertices at the start-up level", "the floor",
                  "the window's size", "the canvas's shape", "the points' size", "the segments"],
    "CONTRIBUTING.md": ["the vertex count", "the window's size"],
    "packaging/bspline_viewer.1": ["the start-up level", "the vertices at the start-up level",
                                   "the floor", "the window's size", "the points' size",
                                   "the segments"],
}


def manual_page_text():
    return run("groff", "-man", "-Tutf8", "-P-cbou",
               os.path.join(ROOT, "packaging/bspline_viewer.1"))


def check_quoted_numbers(facts, texts):
    quotes = quoted_numbers(facts)
    for page, wanted in QUOTED_IN.items():
        flat = joined(texts[page])
        for name, (value, shown, patterns) in quotes.items():
            found = [m.groups() for p in patterns for m in re.finditer(p, flat)]
            if not found and name not in wanted:
                continue
            wrong = [f for f in found if f != value]
            check(f"{page}: {name}, {shown.format(*value)}, each of the {len(found)} times quoted",
                  bool(found) and not wrong, f"quoted as {wrong}" if wrong else "not quoted")


def says_more(words, change):
    """Whether `words` describe a change of `change` in the level: more for +1, fewer for -1."""
    more = re.search(r"\b(more|raises|finer)\b", words) is not None
    fewer = re.search(r"\b(fewer|lowers|coarser)\b", words) is not None
    return (change == 1 and more and not fewer) or (change == -1 and fewer and not more)


def check_keys(where, plus, minus, facts):
    start = int(facts["start"][0])
    check(f"{where}: '+' gives one sample more", plus is not None and
          says_more(plus, int(facts["plus"][0]) - start), plus or "not found")
    check(f"{where}: '-' gives one sample fewer", minus is not None and
          says_more(minus, int(facts["minus"][0]) - start), minus or "not found")


def check_key_words(facts, texts):
    keys = re.search(r"`\+` (\w+) L by (\w+) and `-` (\w+) it",
                     joined(texts["docs/how-it-works.md"]))
    check_keys("docs/how-it-works.md", keys and f"{keys.group(1)} by {keys.group(2)}",
               keys and keys.group(3), facts)
    text = texts["packaging/bspline_viewer.1"]
    section = text[text.index("\nKEYS\n"):text.index("\nOPTIONS\n")]
    entries = dict(re.findall(r"^ {7}([+-])\s+(.*?)(?=^ {7}\S|\Z)", section, re.M | re.S))
    check_keys("packaging/bspline_viewer.1's KEYS", joined(entries.get("+", "")) or None,
               joined(entries.get("-", "")) or None, facts)
    row = dict(re.findall(r"^\| `([+-])` \| (.*) \|$", texts["README.md"], re.M))
    check_keys("README.md's table of keys", row.get("+"), row.get("-"), facts)


def main():
    facts = program_facts(*sys.argv[1:3])
    texts = {page: read(page) for page in ("README.md", "CONTRIBUTING.md",
                                           "docs/how-it-works.md")}
    texts["packaging/bspline_viewer.1"] = manual_page_text()
    check_quoted_numbers(facts, texts)
    check_key_words(facts, texts)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
