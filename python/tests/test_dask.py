"""typolab.dask on a local cluster of two worker processes: 10 MB of text and
a file of awkward lines, each at two block sizes, against one `typolab type`
over the whole file, byte for byte, traces included."""

import os
import pickle

import pytest

import typolab
import typolab.dask
from conftest import SOURCE_DIR, typolab_output

distributed = pytest.importorskip("distributed")

# The bound on each typing on the cluster, and on starting and stopping it.
TIMEOUT_SECONDS = 120


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None, silence_logs=40,
                                       timeout=TIMEOUT_SECONDS)
    try:
        with distributed.Client(cluster, timeout=TIMEOUT_SECONDS) as connected:
            yield connected
    finally:
        cluster.close(timeout=TIMEOUT_SECONDS)


def ten_megabytes(path):
    with open(os.path.join(SOURCE_DIR, "sample", "TalvoVision.txt"), "rb") as sample:
        article = sample.read()
    with open(path, "wb") as out:
        for _ in range(10_000_000 // len(article) + 1):
            out.write(article)


def awkward_lines(path):
    long_line = b"Long line of typed words " * 50_000  # 1.25 MB
    with open(path, "wb") as out:
        out.write(b"\n\nFirst words after empty lines\r\nCR before LF\r\n\r\n"
                  + long_line + b"\n" + "\u00e9t\u00e9 na\u00efve caf\u00e9 UTF-8\n".encode()
                  + b"\n".join(b"line %d of short words" % i for i in range(200))
                  + b"\n" + long_line + b" and no final newline")


@pytest.mark.parametrize("make,block_sizes", [
    (ten_megabytes, (1 << 20, 3_000_000)),
    (awkward_lines, (1, 2000)),
])
def test_the_cluster_types_as_one_typolab_type(client, tmp_path, make, block_sizes):
    source = str(tmp_path / "input.txt")
    make(source)
    parameters_file = tmp_path / "p.parameters"
    parameters_file.write_text("P_hit = 0.8\nP_swap = 0.02\n")
    whole_trace = str(tmp_path / "whole.trace")
    expected = typolab_output(["type", "--seed", "31", "--parameters", str(parameters_file),
                               "--word-rate", "0.9", "--trace", whole_trace, source])
    with open(whole_trace, "rb") as trace_file:
        expected_trace = trace_file.read()
    parameters = typolab.Parameters(parameters_file)
    for block_size in block_sizes:
        assert len(typolab.dask.block_bounds(source, block_size)) > 2
        output, trace = str(tmp_path / "typed.txt"), str(tmp_path / "typed.trace")
        typolab.dask.type_file(client, source, output, seed=31, parameters=parameters,
                               trace=trace, block_size=block_size, word_rate=0.9,
                               timeout=TIMEOUT_SECONDS)
        with open(output, "rb") as typed, open(trace, "rb") as typed_trace:
            assert typed.read() == expected, block_size
            assert typed_trace.read() == expected_trace, block_size


def test_a_bad_line_raises_its_number_in_the_whole_file(client, tmp_path):
    source = tmp_path / "input.jsonl"
    source.write_bytes(b'{"text": "fine"}\n' * 300 + b"not json\n")
    with pytest.raises(typolab.Error, match="^line 301 is not a JSON object$"):
        typolab.dask.type_file(client, str(source), str(tmp_path / "out"), seed=1,
                               block_size=1000, json_key="text", timeout=TIMEOUT_SECONDS)
    assert sorted(os.listdir(tmp_path)) == ["input.jsonl"]


def test_blocks_end_after_newlines_and_count_lines(tmp_path):
    source = tmp_path / "input.txt"
    source.write_bytes(b"ab\ncd\n\nefgh\nij")
    assert typolab.dask.block_bounds(str(source), 1) == [
        (0, 3, 1), (3, 6, 2), (6, 7, 3), (7, 12, 4), (12, 14, 5)]
    assert typolab.dask.block_bounds(str(source), 5) == [(0, 6, 1), (6, 12, 3), (12, 14, 5)]
    assert typolab.dask.block_bounds(str(source), 100) == [(0, 14, 1)]


def test_typists_and_parameters_pickle_as_themselves():
    typist = typolab.Typist(typolab.Parameters(P_hit=0.7, layout="qwerty"), seed=5, threads=1)
    copy = pickle.loads(pickle.dumps(typist))
    assert (copy.seed, copy.threads, str(copy.parameters)) == (5, 1, str(typist.parameters))
    assert copy.type("Some words to type\n") == typist.type("Some words to type\n")
