#!/usr/bin/env python3
"""Checks what the docs say outside the primer's template, against what the program itself
computes and does: in the README, CONTRIBUTING.md and the manual page, every quoted
start-up level, vertex count, floor, window size, point size, count of segments and of control
points, each time it is quoted, in figures or in words; and in those and docs/how-it-works.md,
that every description of '+' and '-' does what its words say.
The counts are the sampler's behaviour, not a constant beside it: the segments and vertices are
the calls curve_data counted the sampler making at each level, and they must agree with the
points in the table (one segment more than points), with curveVertexCount and with the
segments curve_data measures and reads, each a check of its own, before the pages'.
(The primer's numbers are the program's by construction: figures.sh writes them, and CI
compares the page with what it writes.)

Usage: check_docs_numbers.py CURVE_DATA VIEWER_FACTS   (the two tools of docs/figures)
VIEWER_FACTS opens a window, so an X display must be set. Run by ctest (the docs_numbers test).
       check_docs_numbers.py --rewrite DATA   (DATA: the figures' data folder)
sets the counts of points, segments and vertices those pages quote to the program's, in the
form each is written in; run by scripts/figures.sh, so that a point added needs no edit there."""
import math
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).absolute().parents[2]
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
    return (ROOT / path).read_text(encoding="utf-8")


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def joined(text):
    """The text with its line breaks (and a manual page's justification) as single spaces."""
    return re.sub(r"\s+", " ", text)


def facts_of(*texts):
    """The facts in `texts`, each line "NAME VALUE...", as {NAME: [VALUE, ...]}."""
    return {row[0]: row[1:] for text in texts for row in map(str.split, text.splitlines()) if row}


def by_level(values):
    """ "2 11 3 16 ..." as {2: 11, 3: 16, ...}"""
    return dict(zip(map(int, values[::2]), map(int, values[1::2])))


def curve_counts(facts):
    """The control points, segments and vertices, from what the program does: the points in its
    table, and the vertices its sampler emitted at each level. Each segment adds one vertex per
    sample, so one level more adds one vertex per segment."""
    emitted = by_level(facts["emitted"])
    segments = emitted[3] - emitted[2]
    return {"points": len([name for name in facts if re.fullmatch(r"P\d+", name)]),
            "segments": segments, "closing": emitted[2] - 2 * segments, "emitted": emitted}


def check_counts(facts, counts):
    """Every count the program prints agrees with the sampler's: a constant that stayed behind
    when the table changed (a 5 for the segments, curveVertexCount's 5L + 1) fails here."""
    points, segments, emitted = counts["points"], counts["segments"], counts["emitted"]
    wrong = {level: n for level, n in emitted.items() if n != (points + 1) * level + 1}
    check(f"the sampler emits (points + 1)·L + 1 = {points + 1}L + 1 vertices for its {points} "
          f"points, at L = {min(emitted)} to {max(emitted)}", not wrong,
          f"emitted {wrong}" if wrong else "")
    stated = by_level(facts["vertices"])
    wrong = {level: n for level, n in stated.items() if n != emitted.get(level)}
    emitted_there = {level: emitted.get(level) for level in wrong}
    check("curveVertexCount(L) is the vertices the sampler emits", stated.keys() == emitted.keys()
          and not wrong, f"curveVertexCount gives {wrong}, the sampler emits {emitted_there}"
          if wrong else "")
    measured = len(facts["lengths"])
    read = len([name for name in facts if re.fullmatch(r"reads-\d+", name)])
    check(f"curve_data measures and reads the sampler's {segments} segments",
          measured == read == segments, f"{measured} lengths, {read} segments read")


def count(word):
    """A count as the docs write it, in figures or in words, as a number."""
    return WORDS.index(word.lower()) if word.lower() in WORDS else int(word)


# A count in figures or in words: "5", "five", "Five".
COUNT = rf"(\d+|(?i:{'|'.join(WORDS)}))"


def quoted_numbers(facts, counts):
    """What each quote of a number must say, how to show it, and the phrases that quote it:
    each pattern's groups are the number as the docs write it, in figures or (COUNT) words."""
    start = int(facts["start"][0])
    emitted = counts["emitted"]
    width, height = map(int, facts["window"])
    ratio = math.gcd(width, height)
    return {
        "the start-up level": ((start,), "{}", [
            rf"\bstarts at {COUNT}\b", rf"\bLevel {COUNT}:",
            rf"\bfrom {COUNT} samples per segment"]),
        "the vertices at the start-up level": ((emitted[start],), "{}", [
            rf"(?<![+×] )\b{COUNT} (?:curve )?vertices"]),
        "the floor": ((int(facts["floor"][0]),), "{}", [
            rf"never (?:below|under|fewer than|less than) {COUNT}\b", rf"\bdown to {COUNT}\b",
            rf"\bfloor of {COUNT}\b"]),
        "the vertex count": ((counts["segments"], counts["closing"]), "{}L + {}", [
            r"\b(\d+) ?[×·]? ?L ?\+ ?(\d+)"]),
        "the window's size": ((width, height), "{} × {}", [
            # every width by height but the phone screens the web tests use
            r"(?<!screens \()(?<!screens, )(?<!\d and )\b(\d+) (?:×|by) (\d+)\b"]),
        "the canvas's shape": ((width // ratio, height // ratio), "{}:{}", [
            r"always (\d+):(\d+)"]),
        "the points' size": ((int(facts["point-size"][0]),), "{}", [
            r"\b(\d+)-pixel", r"points (\d+) pixels", r"points (\d+) at any"]),
        "the segments": ((counts["segments"],), "{}", [rf"\b{COUNT} segments\b"]),
        "the control points": ((counts["points"],), "{}", [
            # (Not "an average of four control points": that four is the degree's, for any table.)
            rf"(?<!average of )\b{COUNT} (?:fixed )?(?:control )?points\b"]),
    }


# Where each number must be quoted: a page that stops quoting one (a rephrase the patterns no
# longer find) fails, so no quote drops out of the check unseen. Every quote found on any of
# these pages is checked.
QUOTED_IN = {
    "README.md": ["the start-up level", "the vertices at the start-up level", "the floor",
                  "the window's size", "the canvas's shape", "the points' size", "the segments",
                  "the control points"],
    "CONTRIBUTING.md": ["the vertex count", "the window's size"],
    "packaging/bspline_viewer.1": ["the start-up level", "the vertices at the start-up level",
                                   "the floor", "the window's size", "the points' size",
                                   "the segments", "the control points"],
}


def manual_page_text():
    # Unhyphenated (HY=0): a word split at a line's end would hide its quote from the patterns.
    return run("groff", "-man", "-rHY=0", "-Tutf8", "-P-cbou",
               ROOT / "packaging/bspline_viewer.1")


def check_quoted_numbers(facts, counts, texts):
    quotes = quoted_numbers(facts, counts)
    for page, wanted in QUOTED_IN.items():
        flat = joined(texts[page])
        for name, (value, shown, patterns) in quotes.items():
            found = [tuple(map(count, m.groups())) for p in patterns for m in re.finditer(p, flat)]
            if not found and name not in wanted:
                continue
            wrong = [f for f in found if f != value]
            check(f"{page}: {name}, {shown.format(*value)}, each of the {len(found)} times quoted",
                  bool(found) and not wrong, f"quoted as {wrong}" if wrong else "not quoted")


def says_more(words, change):
    """Whether `words` describe a change of `change` in the level: more for +1, fewer for -1,
    and never both."""
    more = re.search(r"\b(more|raises|increases|finer)\b", words, re.I) is not None
    fewer = re.search(r"\b(fewer|less|lowers|decreases|coarser)\b", words, re.I) is not None
    return (change == 1 and more and not fewer) or (change == -1 and fewer and not more)


def check_keys(where, descriptions, facts):
    """Every description of each key at `where` ((key, words) pairs, in order), and at least one
    of each key."""
    start = int(facts["start"][0])
    for key, name, what in ("+", "plus", "more"), ("-", "minus", "fewer"):
        said = [joined(words).strip() for k, words in descriptions if k == key]
        wrong = [words for words in said if not says_more(words, int(facts[name][0]) - start)]
        check(f"{where}: '{key}' gives one sample {what}, each of the {len(said)} times described",
              bool(said) and not wrong, f"described as {wrong}" if wrong else "not found")


def check_key_words(facts, texts):
    # "The key `+` raises L by one and `-` lowers it": each key, the verb after it, and its
    # object.
    check_keys("docs/how-it-works.md", re.findall(r"`([+-])` (\w+(?: L by \w+| it| L)\b)",
                                                  joined(texts["docs/how-it-works.md"])), facts)
    text = texts["packaging/bspline_viewer.1"]
    section = text[text.index("\nKEYS\n"):text.index("\nOPTIONS\n")]
    check_keys("packaging/bspline_viewer.1's KEYS",
               re.findall(r"^ {7}([+-])\s+(.*?)(?=^ {7}\S|\Z)", section, re.M | re.S), facts)
    check_keys("README.md's table of keys",
               re.findall(r"^\| `([+-])` \| (.*) \|$", texts["README.md"], re.M), facts)


# The quotes that follow from the table of points, which --rewrite brings up to date.
FROM_THE_TABLE = ("the vertices at the start-up level", "the vertex count", "the segments",
                  "the control points")


def in_form(value, written):
    """`value` written as `written` was: in figures, or in words with its capital."""
    if written.isdigit() or value >= len(WORDS):
        return str(value)
    word = WORDS[value]
    return word.capitalize() if written[0].isupper() else word


def rewritten(text, quotes):
    """`text` with each quote of a count that follows from the table set to the program's. The
    patterns match the text with its line breaks as single spaces; each match is mapped back
    to the characters it came from, so the page keeps its lines."""
    flat, where = [], []  # the joined text, and each of its characters' place in `text`
    for i, c in enumerate(text):
        if c.isspace() and flat and flat[-1] == " ":
            continue
        flat.append(" " if c.isspace() else c)
        where.append(i)
    flat = "".join(flat)
    changes = []
    for name in FROM_THE_TABLE:
        value, _, patterns = quotes[name]
        for pattern in patterns:
            for m in re.finditer(pattern, flat):
                for k, want in enumerate(value, 1):
                    start, end = where[m.start(k)], where[m.end(k) - 1] + 1
                    changes.append((start, end, in_form(want, text[start:end])))
    for start, end, new in sorted(set(changes), reverse=True):
        text = text[:start] + new + text[end:]
    return text


def rewrite(data):
    """Sets the pages' counts of points, segments and vertices to those of the program whose
    figures' data (facts.txt, viewer-facts.txt) is in `data`: run by scripts/figures.sh after a
    change to the table."""
    facts = facts_of(*(pathlib.Path(data, name).read_text(encoding="utf-8")
                       for name in ("facts.txt", "viewer-facts.txt")))
    quotes = quoted_numbers(facts, curve_counts(facts))
    for page in QUOTED_IN:
        text = read(page)
        new = rewritten(text, quotes)
        if new != text:
            (ROOT / page).write_text(new, encoding="utf-8")
            print(f"rewrote the counts in {page}")
    return 0


def main():
    if sys.argv[1:2] == ["--rewrite"]:
        return rewrite(sys.argv[2])
    curve_data, viewer_facts = sys.argv[1:3]
    facts = facts_of(run(curve_data, "facts"), run(viewer_facts))
    counts = curve_counts(facts)
    check_counts(facts, counts)
    texts = {page: read(page) for page in ("README.md", "CONTRIBUTING.md",
                                           "docs/how-it-works.md")}
    texts["packaging/bspline_viewer.1"] = manual_page_text()
    check_quoted_numbers(facts, counts, texts)
    check_key_words(facts, texts)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
