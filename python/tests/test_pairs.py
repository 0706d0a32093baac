"""typolab.score and typolab.fit against `typolab score` and `typolab fit` on
the same pairs, and their faults."""

import math

import pytest

import typolab
from conftest import run_typolab, typolab_output

PAIRS = [("his", "eiir"), ("vocabulary", "vocabbularry"), ("his", "h1s"), ("The", "teh"),
         ("the", "the"), ("hello", "helo"), ("word", "wrod"), ("a", "zz"), ("coffee", "cofe"),
         ("the", "thre"), ("feel", "frel")]


@pytest.mark.parametrize("keywords,lines", [
    ({}, ""),
    ({"P_swap": 0.05, "layout": "qwerty"}, "P_swap = 0.05\nlayout = qwerty\n"),
    ({"P_undouble": 0.6}, "P_undouble = 0.6\n"),
    ({"P_hit": 0.95, "P_moveOn": 0.95, "P_insert": 0.05, "layout": "qwerty"},
     "P_hit = 0.95\nP_moveOn = 0.95\nP_insert = 0.05\nlayout = qwerty\n"),
    ({"P_hit": 0.95, "P_moveOn": 0.95, "P_undouble": 0.6, "P_insert": 0.05, "layout": "qwerty"},
     "P_hit = 0.95\nP_moveOn = 0.95\nP_undouble = 0.6\nP_insert = 0.05\nlayout = qwerty\n"),
])
def test_score_is_the_command_lines(write_file, keywords, lines):
    path = write_file("p.parameters", lines)
    output = typolab_output(["score", "--parameters", path],
                            "".join(f"{w}\t{t}\n" for w, t in PAIRS).encode())
    parameters = typolab.Parameters(**keywords)
    for (wanted, typed), line in zip(PAIRS, output.decode().splitlines()):
        fields = line.split("\t")
        score = typolab.score(wanted, typed, parameters)
        assert (score.ln_model, score.ln_realised) == (float(fields[2]), float(fields[3])), line
        positions = ",".join(("=" if step.kind == "undouble" else "") + str(step.position) +
                             ("+" if step.kind == "insert" else "")
                             for step in score.alignment) or "-"
        assert positions == fields[4]
        if score.alignment:
            assert "".join(step.typed for step in score.alignment) == fields[1]


def test_the_alignments_steps_say_their_kind():
    score = typolab.score("the", "teh", typolab.Parameters(P_swap=0.1))
    assert [(s.typed, s.position, s.kind) for s in score.alignment] == [
        ("t", 0, "hit"), ("e", 2, "swap"), ("h", 1, "swap")]
    assert [s.kind for s in typolab.score("his", "hjs").alignment] == ["hit", "miss", "hit"]
    dropped = typolab.score("coffee", "cofe", typolab.Parameters(P_undouble=0.6))
    assert [(s.typed, s.position, s.kind) for s in dropped.alignment] == [
        ("c", 0, "hit"), ("o", 1, "hit"), ("f", 2, "hit"), ("", 3, "undouble"),
        ("e", 4, "hit"), ("", 5, "undouble")]
    careful = typolab.Parameters(P_hit=0.95, P_moveOn=0.95, P_insert=0.05, layout="qwerty")
    assert [(s.position, s.kind) for s in typolab.score("the", "thre", careful).alignment] == [
        (0, "hit"), (1, "hit"), (1, "insert"), (2, "hit")]
    both = typolab.Parameters(P_hit=0.95, P_moveOn=0.95, P_undouble=0.6, P_insert=0.05,
                              layout="qwerty")
    assert [(s.typed, s.position, s.kind) for s in typolab.score("feel", "frel", both).alignment] == [
        ("f", 0, "hit"), ("r", 0, "insert"), ("e", 1, "hit"), ("", 2, "undouble"), ("l", 3, "hit")]
    impossible = typolab.score("his", "h1s")
    assert impossible.ln_model == -math.inf and impossible.alignment == []


@pytest.mark.parametrize("wanted,typed", [("", "a"), ("a\tb", "c"), ("x" * 100, "x")])
def test_a_bad_pair_raises_the_command_lines_message(wanted, typed):
    with pytest.raises(typolab.Error) as raised:
        typolab.score(wanted, typed)
    run = run_typolab(["score"], f"{wanted}\t{typed}\n".encode())
    assert run.errors == f"typolab: input line 1: {raised.value}\n"


FIT_PAIRS = [("hello", "helo"), ("world", "wrold"), ("typing", "typign"), ("the", "teh"),
             ("the", "the"), ("model", "modle"), ("words", "wordss"), ("keyboard", "keybaord")] * 3


@pytest.mark.parametrize("keywords,options", [
    ({}, []),
    ({"errors_only": True}, ["--errors-only"]),
    ({"swaps": True, "layout": "qwerty"}, ["--swaps", "--layout", "qwerty"]),
    ({"insertions": True}, ["--insertions"]),
    ({"start": "P_hit = 0.8\nP_swap = 0.02\n"}, ["--parameters"]),
    ({"undouble": True}, ["--undouble"]),
])
def test_fit_is_the_command_lines(write_file, keywords, options):
    if "start" in keywords:
        path = write_file("start.parameters", keywords["start"])
        keywords = {"start": typolab.Parameters(path)}
        options = options + [path]
    pairs_text = "".join(f"{w}\t{t}\n" for w, t in FIT_PAIRS).encode()
    expected = typolab_output(["fit", *options], pairs_text)
    assert str(typolab.fit(FIT_PAIRS, **keywords)) == expected.decode()


def test_fit_learns_the_keys_as_the_command_line_does(tmp_path):
    pairs_text = "".join(f"{w}\t{t}\n" for w, t in FIT_PAIRS).encode()
    command_line_keys = tmp_path / "command-line.keys"
    expected = typolab_output(["fit", "--layout", "qwerty", "--learned-keys",
                               str(command_line_keys)], pairs_text)
    module_keys = tmp_path / "module.keys"
    fitted = typolab.fit(FIT_PAIRS, layout="qwerty", learned_keys=str(module_keys))
    assert module_keys.read_bytes() == command_line_keys.read_bytes()
    assert str(fitted) == expected.decode().replace(str(command_line_keys), str(module_keys))
    with pytest.raises(OSError):
        typolab.fit(FIT_PAIRS, learned_keys=str(tmp_path / "no-such-folder" / "keys"))


@pytest.mark.parametrize("pairs,keywords", [
    ([("hello", "helo"), ("w0rd", "word")], {}),
    ([("the", "the")], {"errors_only": True}),
    ([("ab", "ab"), ("abc", "zzzzzz")], {"start": {"P_hit": 1}}),
])
def test_fit_raises_the_command_lines_message(pairs, keywords):
    options = ["--errors-only"] if keywords.get("errors_only") else []
    if "start" in keywords:
        keywords = {"start": typolab.Parameters(**keywords["start"])}
    with pytest.raises(typolab.Error) as raised:
        typolab.fit(pairs, **keywords)
    if "start" not in keywords:
        run = run_typolab(["fit", *options], "".join(f"{w}\t{t}\n" for w, t in pairs).encode())
        assert f"typolab: {raised.value}\n" in run.errors
