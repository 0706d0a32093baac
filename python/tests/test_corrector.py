"""typolab.Corrector against `typolab correct` on the same lexicon and typed
words, and its faults."""

import warnings

import pytest

import typolab
from conftest import run_typolab, typolab_output

LEXICON = "his\nthis\nHis\nhiss\nhs\nvocabulary\nl'homme\n\nabout\nhello\nhelp\nworld\n"
COUNTED = "his\t1\nhs 50\nHIS\t2\nthis\t7\nabout\t3\n"
TYPED = ["hs", "thsi", "HELO", "abuot", "vocabluary", "x1", "zzzzzzz"]


def corrections(output):
    """The (word, score) lists of `typolab correct`'s lines."""
    listed = []
    for line in output.decode().splitlines():
        fields = line.split("\t")[1:]
        listed.append([(fields[i], float(fields[i + 1])) for i in range(0, len(fields), 2)])
    return listed


@pytest.mark.parametrize("lexicon,counts,top", [(LEXICON, False, 5), (COUNTED, True, 2)])
def test_corrections_are_the_command_lines(write_file, lexicon, counts, top):
    path = write_file("lexicon.txt", lexicon)
    parameters = write_file("p.parameters", "P_hit = 0.8\nlayout = qwerty\n")
    options = ["--counts"] if counts else []
    expected = corrections(typolab_output(
        ["correct", "--lexicon", path, "--top", str(top), "--parameters", parameters, *options],
        "".join(t + "\n" for t in TYPED).encode()))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        corrector = typolab.Corrector(path, counts=counts or None,
                                      parameters=typolab.Parameters(parameters))
    assert [corrector.correct(t, top=top) for t in TYPED] == expected
    lines = [line.replace(" ", "\t").split("\t") for line in lexicon.splitlines()]
    words = [fields[0] for fields in lines]
    counted = [float(fields[1]) for fields in lines] if counts else None
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        from_words = typolab.Corrector(words, counted, typolab.Parameters(parameters))
    assert [from_words.correct(t, top=top) for t in TYPED] == expected


def test_lines_left_out_are_a_warning(write_file):
    path = write_file("lexicon.txt", LEXICON)
    run = run_typolab(["correct", "--lexicon", path], b"hs\n")
    with pytest.warns(UserWarning) as warned:
        typolab.Corrector(path)
    assert run.errors == f"typolab: {warned[0].message}\n"


@pytest.mark.parametrize("lexicon,counts", [("l'homme\n\n", False), ("his\t0\n", True)])
def test_a_lexicon_it_cannot_use_raises_the_command_lines_message(write_file, lexicon, counts):
    path = write_file("lexicon.txt", lexicon)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with pytest.raises(typolab.Error) as raised:
            typolab.Corrector(path, counts=counts)
    run = run_typolab(["correct", "--lexicon", path] + (["--counts"] if counts else []), b"hs\n")
    assert run.status == 2 and f"typolab: {raised.value}\n" in run.errors


def test_wrong_typed_words_and_tops_raise():
    corrector = typolab.Corrector(["his", "this"])
    with pytest.raises(typolab.Error, match="a word of more than 99 characters"):
        corrector.correct("x" * 100)
    with pytest.raises(typolab.Error, match="for --top"):
        corrector.correct("hs", top=0)
    with pytest.raises(typolab.Error, match="fewer counts than words"):
        typolab.Corrector(["his", "this"], [1])
