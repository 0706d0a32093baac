"""typolab.Parameters: read as the command line reads a parameters file,
from a file or from keyword arguments, with its messages; str() its format."""

import pytest

import typolab
from conftest import run_typolab, typolab_output

TEXT = b"Parameters change how these words come out\n" * 20


@pytest.mark.parametrize("lines,keywords", [
    ("P_hit = 0.9\n", {"P_hit": 0.9}),
    ("P_miss = 0.25\ndeg_kb = 3\nP_moveOn = 0.7\ndeg_sp = 1.5\n",
     {"P_miss": 0.25, "deg_kb": 3, "P_moveOn": 0.7, "deg_sp": 1.5}),
    ("P_swap = 0.1\nlayout = qwerty\n", {"P_swap": 0.1, "layout": "qwerty"}),
    ("P_undouble = 0.2\n", {"P_undouble": 0.2}),
    ("P_insert = 0.1\ninsert_next = 0.2\ninsert_near = 0.3\ninsert_table = 0.5\n"
     "insert_keys = 0.5 0.5" + " 0" * 24 + "\n",
     {"P_insert": 0.1, "insert_next": 0.2, "insert_near": 0.3, "insert_table": 0.5,
      "insert_keys": "0.5 0.5" + " 0" * 24}),
    ("P_hit = 1\nP_miss = 1e-17\n", {"P_hit": 1, "P_miss": 1e-17}),
])
def test_keywords_read_as_the_files_lines(write_file, lines, keywords):
    path = write_file("given.parameters", lines)
    from_file = typolab.Parameters(path)
    from_keywords = typolab.Parameters(**keywords)
    assert str(from_keywords) == str(from_file)
    expected = typolab_output(["type", "--seed", "4", "--parameters", path], TEXT)
    assert typolab.Typist(from_keywords, seed=4).type(TEXT) == expected
    written = write_file("written.parameters", str(from_keywords))
    assert str(typolab.Parameters(written)) == str(from_keywords)


def test_a_layout_file_is_taken_from_the_parameters_files_folder(tmp_path):
    folder = tmp_path / "model"
    folder.mkdir()
    keys = "qwertyuiop", "asdfghjkl", "zxcvbnm"
    (folder / "my.layout").write_text("".join(
        f"{letter} {x + row * 0.5} {row}\n" for row, line in enumerate(keys)
        for x, letter in enumerate(line)))
    (folder / "p.parameters").write_text("layout = my.layout\n")
    parameters = typolab.Parameters(folder / "p.parameters")
    expected = typolab_output(["type", "--seed", "6", "--parameters",
                               str(folder / "p.parameters")], TEXT)
    assert typolab.Typist(parameters, seed=6).type(TEXT) == expected


@pytest.mark.parametrize("lines", [
    "P_hit = 0.5\n\n# a comment\nP_hit = 0.7\n",
    "P_hit = 1.5\n",
    "deg_kb = 0\n",
    "P_hit = 0.5\nP_miss = 0.2\n",
    "speed = 3\n",
    "P_hit 0.5\n",
    "layout = no-such.layout\n",
])
def test_a_bad_file_raises_the_command_lines_message(write_file, lines):
    path = write_file("bad.parameters", lines)
    with pytest.raises(typolab.Error) as raised:
        typolab.Parameters(path)
    assert str(raised.value).startswith(path + ":")
    run = run_typolab(["type", "--seed", "1", "--parameters", path], b"x\n")
    assert (run.status, run.errors) == (2, f"typolab: {raised.value}\n")


@pytest.mark.parametrize("keywords,message", [
    ({"P_hit": 1.5}, "P_hit=1.5: P_hit must be from 0 to 1, not 1.5"),
    ({"deg_sp": "x"}, "deg_sp='x': 'x' is not a number"),
    ({"P_hit": 0.5, "P_miss": 0.2},
     "P_miss=0.2: P_miss = 0.2 disagrees with P_hit = 0.5 (1 - P_hit = 0.5)"),
    ({"speed": 3}, "speed=3: unknown parameter 'speed'"),
    ({"P_hit": float("nan")}, "P_hit=nan: 'nan' is not a number"),
    ({"layout": "no-such.layout"}, None),
])
def test_bad_keywords_raise_naming_the_keyword(keywords, message):
    with pytest.raises(typolab.Error) as raised:
        typolab.Parameters(**keywords)
    if message is not None:
        assert str(raised.value) == message


def test_a_file_and_keywords_together_are_refused(write_file):
    with pytest.raises(TypeError):
        typolab.Parameters(write_file("p", "P_hit = 0.5\n"), P_hit=0.5)
