"""What the tests of the typolab module share: the built command line, run
on the same inputs as the module, with a bounded time."""

import os
import subprocess

import pytest

TYPOLAB = os.environ.get("TYPOLAB_BINARY", "typolab")
SOURCE_DIR = os.environ.get(
    "TYPOSIM_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


class Run:
    """How a run of the command line ended: status, standard output and error."""

    def __init__(self, completed):
        self.status = completed.returncode
        self.output = completed.stdout
        self.errors = completed.stderr.decode("utf-8", "replace")

    def __repr__(self):
        return f"status {self.status}, stderr {self.errors!r}, stdout {self.output[:200]!r}"


def run_typolab(args, stdin=b"", timeout=120):
    """Runs typolab with args, stdin as its standard input (bytes)."""
    completed = subprocess.run([TYPOLAB, *args], input=stdin, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=timeout, check=False)
    return Run(completed)


def typolab_output(args, stdin=b""):
    """typolab's standard output, after checking that it succeeded."""
    run = run_typolab(args, stdin)
    assert run.status == 0, run
    return run.output


@pytest.fixture
def write_file(tmp_path):
    """Writes bytes or text to a file of the test's own folder; its path."""
    def write(name, content):
        path = tmp_path / name
        path.write_bytes(content if isinstance(content, bytes) else content.encode())
        return str(path)
    return write
