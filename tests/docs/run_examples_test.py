"""The documents' example runner against small documents whose outcome is known.

    run_examples_test.py FEEDZONE_CLI
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

RUNNER = Path(__file__).with_name("run_examples.py")
CLI = None

FENCE = "```"

# (name, document, expected exit status, a text the runner's report must hold)
CASES = [
    ("output as shown",
     f"{FENCE}console\n$ feedzone-cli report -H 1.4x\nfeedzone-cli: input rejected: -H: '1.4x' ...\n{FENCE}\n",
     0, "1 shell sessions"),
    ("output that differs",
     f"{FENCE}console\n$ feedzone-cli limits | head -n 1\nB          0.2\n{FENCE}\n",
     1, "+B          0.190844"),
    ("an ellipsis that does not cover a line the program adds",
     f"{FENCE}console\n$ printf 'a\\nb\\nc\\n'\na\n...b\n{FENCE}\n",
     1, "+c"),
    ("a continued command",
     f"{FENCE}console\n$ feedzone-cli limits \\\n    --LD 0.74 | grep '^run'\nrun        case 1 negative\n{FENCE}\n",
     0, ""),
    ("a block marked not run",
     f"<!-- not run: needs a display -->\n{FENCE}console\n$ feedzone-cli nothing\nanything\n{FENCE}\n",
     0, "not run: needs a display"),
    ("a file written for later blocks",
     f"<!-- file: in.csv -->\n{FENCE}csv\nLD\n8\n{FENCE}\n\n"
     f"{FENCE}console\n$ feedzone-cli batch in.csv | cut -d, -f3\nLD\n8\n{FENCE}\n",
     0, "1 files"),
    ("an example in a block that is never run",
     f"{FENCE}sh\n$ feedzone-cli limits\n{FENCE}\n",
     1, "is never run"),
    ("an example in the prose",
     "    >>> 1 + 1\n    2\n",
     1, "outside a console or pycon block"),
    ("a console block without a command first",
     f"{FENCE}console\nfeedzone-cli limits\n{FENCE}\n",
     1, "must start with a '$ ' command"),
    ("a link to a missing file",
     "See [the guide](missing.md).\n",
     1, "names no file"),
    ("a link to a missing heading",
     "# Title\n\nSee [above](#title) and [below](#nowhere).\n",
     1, "#nowhere names no heading"),
    ("a Python session without the module's folder",
     f"{FENCE}pycon\n>>> 1 + 1\n2\n{FENCE}\n",
     77, "need the module"),
]

PYTHON_CASES = [
    ("a Python session as shown, sharing names with the next",
     f"{FENCE}pycon\n>>> x = [1, 2, 3]\n{FENCE}\n\n{FENCE}pycon\n>>> sum(x), '...'\n(6, ...)\n{FENCE}\n",
     0, "2 Python sessions"),
    ("a Python session that differs",
     f"{FENCE}pycon\n>>> 1 + 1\n3\n{FENCE}\n",
     1, "Expected:\n    3\nGot:\n    2"),
]


def run(document_text, *options):
    with tempfile.TemporaryDirectory() as folder:
        document = Path(folder, "example.md")
        document.write_text(document_text, encoding="utf-8")
        finished = subprocess.run([sys.executable, str(RUNNER), str(document), *options],
                                  capture_output=True, text=True, timeout=120)
        return finished.returncode, finished.stdout + finished.stderr


class RunExamplesTest(unittest.TestCase):
    def check(self, cases, *options):
        for name, document, status, report in cases:
            with self.subTest(name):
                returned, output = run(document, *options)
                self.assertEqual(returned, status, output)
                self.assertIn(report, output)

    def test_documents(self):
        self.check(CASES, "--cli", CLI)

    def test_python_sessions(self):
        with tempfile.TemporaryDirectory() as empty:
            self.check(PYTHON_CASES, "--cli", CLI, "--python-path", empty)

    def test_shell_sessions_without_the_program(self):
        session = f"{FENCE}console\n$ feedzone-cli limits\nwrong\n{FENCE}\n"
        self.check([("skipped", session, 77, "need feedzone-cli"),
                    ("a broken link found all the same", session + "\nSee [nothing](missing.md).\n", 1,
                     "names no file")])


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main()
