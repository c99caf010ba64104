#!/usr/bin/env python3
"""Lists the tests that skipped, each with its reason, from CTest's JUnit files.

Usage: python3 tools/list-skips.py LABEL=FILE...

Each FILE is what "ctest --output-junit FILE" wrote for one build, LABEL that build's name
(a preset). A file that is missing or cannot be read (a stage that stopped before its
tests ran) is passed over. Only CTest's skips count: a test that ended with its
SKIP_RETURN_CODE or whose output matched its SKIP_REGULAR_EXPRESSION (GoogleTest's
GTEST_SKIP()). A test that did not run for another reason (its program missing) is among
CTest's failures already.

The reason is read from the test's output: for GoogleTest, the message that follows
"Skipped" (GTEST_SKIP() << "..."), without the "Google Test trace:" lines of SCOPED_TRACE
after it; for a script, its lines that begin with "SKIP: "; failing both, the output's
last line, or CTest's own word for the skip. A folder of a test's own under a temporary
directory (/tmp/zel-test-4711-2, made afresh in every run) is shown as <tmp>, so that the
same skip in several builds reads alike. Each test is listed once, with the builds it
skipped in; one whose reason differs from build to build has each reason with its builds.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

GTEST_SKIPPED = re.compile(r"(^|: )Skipped$")
GTEST_END = re.compile(r"^\[  SKIPPED \]")
GTEST_TRACE = "Google Test trace:"


def temporary_folder():
    """The first folder of a path under a temporary directory, whatever its name."""
    roots = {"/tmp", "/var/tmp", "/dev/shm"}
    tmpdir = os.environ.get("TMPDIR", "").rstrip("/")
    if tmpdir.startswith("/"):
        roots.add(tmpdir)
    # The longest first: a TMPDIR inside /tmp is a root of its own.
    alternatives = "|".join(re.escape(root) for root in sorted(roots, key=len, reverse=True))
    return re.compile(r"(?<![\w./-])(?:" + alternatives + r")/[^/\s:;,'\"()<>]+")


TEMPORARY_FOLDER = temporary_folder()


def reason_of(output, message):
    lines = [line.rstrip() for line in output.splitlines()]
    for i, line in enumerate(lines):
        if GTEST_SKIPPED.search(line):
            words = []
            for text in lines[i + 1:]:
                if GTEST_END.match(text) or text.strip() == GTEST_TRACE:
                    break
                if text.strip():
                    words.append(text.strip())
            return " ".join(words) or "(GTEST_SKIP() gave no reason)"
    said = [line[len("SKIP: "):].strip() for line in lines if line.startswith("SKIP: ")]
    if said:
        return "; ".join(said)
    shown = [line.strip() for line in lines if line.strip()]
    if shown:
        return shown[-1]
    return message or "(no reason given)"


def skips_of(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return []
    found = []
    for case in root.iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None:
            continue
        message = skipped.get("message", "")
        if not message.startswith("SKIP_"):
            continue
        output = case.findtext("system-out") or ""
        reason = TEMPORARY_FOLDER.sub("<tmp>", reason_of(output, message))
        found.append((case.get("name", "?"), reason))
    return found


def main(args):
    if not args or any("=" not in arg for arg in args):
        print("Usage: python3 tools/list-skips.py LABEL=FILE...", file=sys.stderr)
        return 2
    # Each test, in the order first seen: the builds it skipped in, and its reasons in the
    # order first seen, each with its builds.
    tests = {}
    for arg in args:
        label, path = arg.split("=", 1)
        for name, reason in skips_of(path):
            labels, reasons = tests.setdefault(name, ([], {}))
            labels.append(label)
            reasons.setdefault(reason, []).append(label)
    if not tests:
        print("Skipped tests: none.")
        return 0
    print(f"Skipped tests ({len(tests)}), with their reasons:")
    for name, (labels, reasons) in tests.items():
        if len(reasons) == 1:
            said = next(iter(reasons))
        else:
            said = "; ".join(f"in {', '.join(builds)}: {reason}" for reason, builds in reasons.items())
        print(f"  {name} ({', '.join(labels)}): {said}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
