"""The README's table of what each browser engine checks, against the browser tests as pytest
collects them: each test names what it checks by its markers (tests/pytest.ini registers them),
and runs in the engines whose fixtures it uses (conftest.py's engines_of). Fails when the README
gives an engine a check that no test runs there, leaves out one that a test runs, lists a check
that is not registered or misses one that is, or when a browser test names no check.

Run by scripts/test_web.sh with pytest."""
import configparser
import json
import pathlib
import re
import subprocess
import sys

import pytest

TESTS = pathlib.Path(__file__).resolve().parent
README = TESTS.parent / "README.md"
HEADER = "| check (its pytest marker) |"
RUNS = "✓"  # the README's cell for a check an engine runs


def registered():
    """The checks tests/pytest.ini registers as markers."""
    ini = configparser.ConfigParser()
    ini.read(TESTS / "pytest.ini")
    return [line.split(":")[0].strip() for line in ini["pytest"]["markers"].strip().splitlines()]


def readme_table():
    """The README's table: its checks in order, and the (check, engine) pairs it marks."""
    lines = README.read_text().splitlines()
    starts = [i for i, line in enumerate(lines) if line.startswith(HEADER)]
    assert len(starts) == 1, f"the README has no one table headed {HEADER!r}"
    engines = [cell.strip() for cell in lines[starts[0]].strip(" |").split("|")[1:]]
    checks, pairs = [], set()
    for line in lines[starts[0] + 2:]:
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip(" |").split("|")]
        named = re.match(r"`(\w+)`", cells[0])
        assert named, f"a row of the README's table names no marker: {line}"
        checks.append(named.group(1))
        pairs |= {(named.group(1), engine) for engine, cell in zip(engines, cells[1:])
                  if cell == RUNS}
    return checks, pairs


@pytest.fixture(scope="module")
def collected(tmp_path_factory):
    """Every test under tests/ as pytest collects it: its id, its engines and its markers."""
    found = tmp_path_factory.mktemp("collected") / "tests.json"
    result = subprocess.run(
        [sys.executable, "-m", "pytest", "--collect-only", "-qq", "-p", "no:cacheprovider",
         f"--what-is-tested={found}", str(TESTS)],
        capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stdout + result.stderr
    return json.loads(found.read_text())


def test_the_readme_lists_each_registered_check_once():
    checks, _ = readme_table()
    assert sorted(checks) == sorted(set(registered())), \
        f"the README's checks {checks}; tests/pytest.ini's {registered()}"


def test_every_browser_test_names_what_it_checks(collected):
    unnamed = [test["test"] for test in collected
               if test["engines"] and not set(test["markers"]) & set(registered())]
    assert unnamed == [], "these run in a browser but name no check"


def test_the_readme_gives_each_engine_the_checks_its_tests_run(collected):
    run = {(check, engine) for test in collected for engine in test["engines"]
           for check in set(test["markers"]) & set(registered())}
    _, claimed = readme_table()
    assert sorted(claimed - run) == [], "the README says these are checked; no test runs them"
    assert sorted(run - claimed) == [], "tests run these; the README leaves them out"
