"""typolab.Corrector against `typolab correct` on the same lexicon, counts,
prior and typed words, and its faults."""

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
        from_words = typolab.Corrector(words, counted, parameters=typolab.Parameters(parameters))
    assert [from_words.correct(t, top=top) for t in TYPED] == expected


PRIOR = "his\t40\nthis 300\nzebra\t0.5\nHis\t60\nl'homme\t9\nhiss\t3\nhelp\t12\n"
PRIOR_MAPPING = {"his": 100, "this": 300.0, "zebra": 0.5, "hiss": 3, "help": 12}


@pytest.mark.parametrize("weight", [None, 0, 1, 2.5, 1000000])
def test_priors_and_weights_are_the_command_lines(write_file, weight):
    lexicon = write_file("lexicon.txt", LEXICON)
    prior = write_file("prior.tsv", PRIOR)
    counted = write_file("counted.txt", COUNTED)
    weighing = [] if weight is None else ["--prior-weight", str(weight)]
    typed = "".join(t + "\n" for t in TYPED).encode()
    by_prior = corrections(typolab_output(
        ["correct", "--lexicon", lexicon, "--prior", prior, *weighing], typed))
    by_counts = corrections(typolab_output(
        ["correct", "--lexicon", counted, "--counts", *weighing], typed))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        from_file = typolab.Corrector(lexicon, prior=prior, prior_weight=weight)
        from_mapping = typolab.Corrector(LEXICON.splitlines(), prior=PRIOR_MAPPING,
                                         prior_weight=weight)
        counting = typolab.Corrector(counted, counts=True, prior_weight=weight)
    assert [from_file.correct(t) for t in TYPED] == by_prior
    assert [from_mapping.correct(t) for t in TYPED] == by_prior
    assert [counting.correct(t) for t in TYPED] == by_counts


@pytest.mark.parametrize("arguments,options", [
    ({"counts": True, "prior": "@prior"}, ["--counts", "--prior", "@prior"]),
    ({"prior_weight": 1}, ["--prior-weight", "1"]),
    ({"prior": "@prior", "prior_weight": -1}, ["--prior", "@prior", "--prior-weight", "-1"]),
    ({"prior": "@prior", "prior_weight": float("nan")},
     ["--prior", "@prior", "--prior-weight", "nan"]),
    ({"prior": "@prior", "prior_weight": 1000001},
     ["--prior", "@prior", "--prior-weight", "1000001"]),
    ({"prior": "@wrong"}, ["--prior", "@wrong"]),
    ({"prior": "@empty"}, ["--prior", "@empty"]),
])
def test_wrong_priors_and_weights_raise_the_command_lines_message(write_file, arguments, options):
    files = {"@prior": write_file("prior.tsv", PRIOR), "@wrong": write_file("wrong.tsv", "his\t1\nhs\n"),
             "@empty": write_file("empty.tsv", "")}
    lexicon = write_file("lexicon.txt", "his\t1\n")
    arguments = {k: files.get(v, v) for k, v in arguments.items()}
    options = [files.get(o, o) for o in options]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with pytest.raises(typolab.Error) as raised:
            typolab.Corrector(lexicon, **arguments)
    run = run_typolab(["correct", "--lexicon", lexicon, *options], b"hs\n")
    assert run.status == 2 and run.output == b"", run
    assert run.errors.splitlines()[-2 if "Try" in run.errors else -1] == f"typolab: {raised.value}"


def test_a_prior_mapping_is_read_as_lines_of_a_file():
    with pytest.raises(typolab.Error, match="^prior:2: not 'word<TAB>count' with a positive count$"):
        typolab.Corrector(["his"], prior={"his": 1, "this": 0})
    with pytest.raises(TypeError):
        typolab.Corrector(["his"], prior=["his"])
    with pytest.raises(TypeError):
        typolab.Corrector(["his"], prior={"his": 1}, prior_weight="1")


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
