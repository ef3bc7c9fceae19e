"""Runs the examples of one Markdown document and compares what they print.

    run_examples.py DOCUMENT [--cli FEEDZONE_CLI] [--python-path DIR]

A ```console block is a shell session: each line starting with "$ " is a
command (a line ending in a backslash goes on to the next), run by bash in a
temporary folder shared by the whole document, with the built feedzone-cli
first on PATH; the lines up to the next command are what it prints, standard
output and standard error together. A ```pycon block is a Python session, run
as a doctest with the built module; the document's sessions share one
namespace. In both, "..." in the expected text stands for any text, so that
what varies (timings, paths) or what an example leaves out is not compared.

Comments on the line before a block:
    <!-- not run: WHY -->   the block is shown but not run (the window, the page)
    <!-- file: NAME -->     the block's text is written to NAME in the folder
                            before the following blocks run

A prompt ("$ feedzone-cli" or ">>> ") outside such a block is a fault: an
example that is never run could drift unseen. Relative links and images must
name files that exist, and anchors headings that exist.

Exit status 0 when everything matches, 1 otherwise, 77 when the document has
shell sessions and no feedzone-cli was given, or Python sessions and no module
(the test is then skipped; what could run has run).
"""

import argparse
import difflib
import doctest
import os
import re
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

SKIPPED = 77
COMMAND_SECONDS = 300
FENCE = re.compile(r"^( *)(```+)\s*([^\s`]*)")
MARKER = re.compile(r"^<!--\s*(not run|file):\s*(.*?)\s*-->\s*$")
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")


@dataclass
class Block:
    language: str
    text: str
    line: int  # of the block's first content line, 1-based
    marker: tuple[str, str] | None


def parse(document_text):
    """Splits a document into its fenced blocks and the prose between them."""
    blocks = []
    prose = []
    lines = document_text.split("\n")
    index = 0
    while index < len(lines):
        opening = FENCE.match(lines[index])
        if not opening:
            prose.append((index + 1, lines[index]))
            index += 1
            continue
        indent, fence, language = opening.group(1), opening.group(2), opening.group(3)
        marker = None
        previous = index - 1
        if previous >= 0:
            found = MARKER.match(lines[previous].strip())
            if found:
                marker = (found.group(1), found.group(2))
        start = index + 1
        index = start
        while index < len(lines) and not lines[index].startswith(indent + fence):
            index += 1
        if index == len(lines):
            raise SystemExit(f"line {start}: a ``` block is not closed")
        text = "\n".join(line[len(indent):] if line.startswith(indent) else line for line in lines[start:index])
        blocks.append(Block(language, text, start + 1, marker))
        index += 1
    return blocks, prose


def matches(expected, actual):
    """Whether actual is expected with every "..." standing for any text."""
    pieces = expected.split("...")
    pattern = ".*?".join(re.escape(piece) for piece in pieces)
    return re.fullmatch(pattern, actual, re.DOTALL) is not None


def tidy(text):
    lines = [line.rstrip() for line in text.replace("\r\n", "\n").split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    return "\n".join(lines)


def console_steps(block):
    """The block's commands, each with its first line number and expected output."""
    steps = []
    lines = block.text.split("\n")
    index = 0
    while index < len(lines):
        line = lines[index]
        if not line.startswith("$ "):
            raise SystemExit(f"line {block.line + index}: a console block must start with a '$ ' command")
        number = block.line + index
        command = line[2:]
        while command.endswith("\\") and index + 1 < len(lines):
            index += 1
            command += "\n" + lines[index]
        index += 1
        output = []
        while index < len(lines) and not lines[index].startswith("$ "):
            output.append(lines[index])
            index += 1
        steps.append((number, command, "\n".join(output)))
    return steps


def run_console(block, folder, environment, document):
    faults = []
    for number, command, expected in console_steps(block):
        try:
            finished = subprocess.run(["bash", "-c", command], cwd=folder, env=environment,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                      timeout=COMMAND_SECONDS)
            actual = tidy(finished.stdout.decode("utf-8", "replace"))
        except subprocess.TimeoutExpired:
            actual = f"(no end within {COMMAND_SECONDS} s)"
        expected = tidy(expected)
        if not matches(expected, actual):
            difference = "\n".join(difflib.unified_diff(expected.split("\n"), actual.split("\n"),
                                                        "the document", "the program", lineterm=""))
            faults.append(f"{document}:{number}: $ {command}\n{difference}")
    return faults


class Session:
    """The document's Python sessions: one namespace, run as doctests."""

    def __init__(self, document):
        self.document = document
        self.namespace = {"__name__": "__docs__"}
        self.parser = doctest.DocTestParser()
        self.runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS, verbose=False)

    def run(self, block):
        test = self.parser.get_doctest(block.text, self.namespace, f"{self.document}:{block.line}",
                                       str(self.document), block.line - 1)
        if not test.examples:
            return [f"{self.document}:{block.line}: a pycon block without any '>>> ' example"]
        output = []
        result = self.runner.run(test, out=output.append, clear_globs=False)
        self.namespace = test.globs  # a doctest works on a copy of the namespace it is given
        return ["".join(output)] if result.failed else []


def link_faults(document, prose):
    """Relative links whose file or heading does not exist."""
    faults = []
    for number, line in prose:
        for target in LINK.findall(line):
            if re.match(r"^[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            linked = (document.parent / path).resolve() if path else document
            if not linked.exists():
                faults.append(f"{document}:{number}: the link {target} names no file")
            elif anchor and linked.suffix == ".md" and anchor not in heading_anchors(linked):
                faults.append(f"{document}:{number}: the link {target} names no heading of {linked.name}")
    return faults


def heading_anchors(document):
    """The anchors a Markdown viewer gives the document's headings."""
    _, prose = parse(document.read_text(encoding="utf-8"))
    anchors = set()
    for _, line in prose:
        heading = re.match(r"^#+\s+(.*)$", line)
        if heading:
            text = re.sub(r"[`*_]", "", heading.group(1).strip()).lower()
            text = re.sub(r"[^\w\- ]", "", text)
            anchors.add(text.replace(" ", "-"))
    return anchors


def main():
    arguments = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    arguments.add_argument("document", type=Path)
    arguments.add_argument("--cli", type=Path, help="the built feedzone-cli")
    arguments.add_argument("--python-path", type=Path, help="the folder that holds the built package feedzone")
    options = arguments.parse_args()

    document = options.document.resolve()
    blocks, prose = parse(document.read_text(encoding="utf-8"))
    faults = link_faults(document, prose)
    for number, line in prose:
        if re.match(r"^\s*(\$ feedzone-cli|>>> )", line):
            faults.append(f"{document}:{number}: an example outside a console or pycon block is never run")
    for block in blocks:
        if block.language not in ("console", "pycon") and block.marker is None:
            for offset, line in enumerate(block.text.split("\n")):
                if re.match(r"^\s*(\$ feedzone-cli|>>> )", line):
                    faults.append(f"{document}:{block.line + offset}: an example in a '{block.language}' block "
                                  "is never run: make it a console or pycon block")

    # What the examples see: the built programs, a pinned locale, no display.
    environment = {key: value for key, value in os.environ.items() if not key.startswith("LC_")}
    environment.update(LC_ALL="C.UTF-8", LANG="C.UTF-8", QT_QPA_PLATFORM="offscreen")
    if options.cli:
        environment["PATH"] = f"{options.cli.resolve().parent}{os.pathsep}{environment.get('PATH', '/usr/bin:/bin')}"
    if options.python_path:
        environment["PYTHONPATH"] = str(options.python_path.resolve())
        sys.path.insert(0, str(options.python_path.resolve()))
    os.environ.clear()
    os.environ.update(environment)

    counts = {"console": 0, "pycon": 0, "not run": 0, "file": 0}
    missing = set()
    with tempfile.TemporaryDirectory(prefix="feedzone-docs-") as folder:
        os.chdir(folder)
        session = Session(document)
        for block in blocks:
            kind = block.marker[0] if block.marker else None
            if kind == "not run":
                counts["not run"] += 1
                print(f"{document.name}:{block.line}: not run: {block.marker[1]}")
            elif kind == "file":
                Path(folder, block.marker[1]).write_text(block.text + "\n", encoding="utf-8")
                counts["file"] += 1
            elif block.language == "console":
                if options.cli is None:
                    missing.add("the shell sessions need feedzone-cli (FEEDZONE_BUILD_CLI)")
                    continue
                faults += run_console(block, folder, environment, document)
                counts["console"] += 1
            elif block.language == "pycon":
                if options.python_path is None:
                    missing.add("the Python sessions need the module (FEEDZONE_BUILD_PYTHON)")
                    continue
                faults += session.run(block)
                counts["pycon"] += 1
        os.chdir("/")

    print(f"{document.name}: {counts['console']} shell sessions, {counts['pycon']} Python sessions, "
          f"{counts['file']} files, {counts['not run']} blocks not run")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    for reason in sorted(missing):
        print(f"{document.name}: {reason}", file=sys.stderr)
    return SKIPPED if missing else 0


if __name__ == "__main__":
    sys.exit(main())
