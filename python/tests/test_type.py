"""Typist.type and type_batch against `typolab type` on the same text, byte
for byte, with every option; threads; and wrong arguments."""

import concurrent.futures

import pytest

import typolab
from conftest import run_typolab, typolab_output

TEXT = ("The quick brown fox jumps over the lazy dog.\r\n"
        "\n"
        "Mail me at someone@example.com or see https://example.com/Page <b>now</b>\n"
        "Caf\u00e9 na\u00efve \u00fcber ALL CAPITALS and MiXeD case, 2024 words\n"
        "no final newline")
TABLE = "id\ttext\tnote\n1\tHello there world\tkeep me\n2\tshort\n3\t\tempty field\n"
JSON = ('{"id": 1, "text": "Typing \\"quoted\\" words \\u00e9t\\u00e9"}\n'
        '{"text": 5}\n'
        '{"other": "no key"}\n')

# (module keyword arguments, the command line's options, text)
CASES = [
    ({}, [], TEXT),
    ({"field": 2}, ["--field", "2"], TABLE),
    ({"json_key": "text"}, ["--json-key", "text"], JSON),
    ({"word_rate": 0.5}, ["--word-rate", "0.5"], TEXT),
    ({"keep": ["[A-Z][a-z]+", "ALL"]}, ["--keep", "[A-Z][a-z]+", "--keep", "ALL"], TEXT),
    ({"type_everything": True}, ["--type-everything"], TEXT),
    ({}, [], ""),
    ({}, [], "\n\n"),
]


@pytest.mark.parametrize("keywords,options,text", CASES)
def test_type_is_the_command_lines_typing(keywords, options, text):
    typist = typolab.Typist(seed=11)
    expected = typolab_output(["type", "--seed", "11", *options], text.encode())
    assert typist.type(text, **keywords) == expected.decode()
    assert typist.type(text.encode(), **keywords) == expected


def test_parameters_and_threads_give_the_command_lines_bytes(write_file):
    parameters_file = write_file("swaps.parameters", "P_hit = 0.7\nP_swap = 0.05\nlayout = qwerty\n")
    expected = typolab_output(["type", "--seed", "3", "--parameters", parameters_file,
                               "--threads", "1"], TEXT.encode() * 50)
    for threads in (1, 2, 3):
        typist = typolab.Typist(typolab.Parameters(parameters_file), seed=3, threads=threads)
        assert typist.type(TEXT * 50) == expected.decode(), threads


def test_copy_c_is_the_command_lines_copy_c():
    lines = ["one line of words", "another LINE", ""]
    output = typolab_output(["type", "--seed", "5", "--copies", "3"],
                            "\n".join(lines).encode() + b"\n").decode().split("\n")
    typist = typolab.Typist(seed=5)
    for copy in (1, 2, 3):
        expected = [output[3 * i + copy - 1] for i in range(len(lines))]
        assert typist.type("\n".join(lines) + "\n", copy=copy) == "\n".join(expected) + "\n"


def test_trace_and_first_line_are_the_command_lines(write_file):
    trace_path = write_file("trace.jsonl", b"")
    expected = typolab_output(["type", "--seed", "8", "--first-line", "41", "--word-rate", "0.7",
                               "--trace", trace_path], TEXT.encode())
    with open(trace_path, "rb") as trace_file:
        expected_trace = trace_file.read()
    typed, trace = typolab.Typist(seed=8).type(TEXT, word_rate=0.7, first_line=41, trace=True)
    assert (typed, trace) == (expected.decode(), expected_trace.decode())
    assert trace.startswith('{"line":41,')


def test_bytes_that_are_not_utf8_pass_through_both_kinds():
    text = b"caf\xe9 \xff\xfe words\r\nmore words\n"
    expected = typolab_output(["type", "--seed", "2"], text)
    typist = typolab.Typist(seed=2)
    assert typist.type(text) == expected
    as_str = text.decode("utf-8", "surrogateescape")
    assert typist.type(as_str).encode("utf-8", "surrogateescape") == expected


def long_line_texts():
    long_line = ("word " * 300000).strip()  # 1.5 MB: typed in pieces
    return ["First text\nwith two lines\n", "", "\n", "no newline", "crlf line\r\n",
            long_line, long_line + "\n" + "after it", "\u00e9t\u00e9 ALL caps"]


def test_type_batch_types_each_text_as_the_command_line():
    texts = long_line_texts()
    typist = typolab.Typist(seed=21, threads=2)
    typed = typist.type_batch(texts)
    assert len(typed) == len(texts)
    for text, result in zip(texts, typed):
        assert result == typolab_output(["type", "--seed", "21"], text.encode()).decode()
    assert typist.type_batch([t.encode() for t in texts]) == [t.encode() for t in typed]
    assert typist.type_batch(texts, copy=2, word_rate=0.3) == [
        typist.type(t, copy=2, word_rate=0.3) for t in texts]


def test_python_threads_typing_at_once_get_the_same_bytes():
    typist = typolab.Typist(seed=13, threads=2)
    texts = [TEXT * (10 + i) for i in range(8)]
    alone = [typist.type(text) for text in texts]
    batch_alone = typist.type_batch(texts)
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        typed = list(pool.map(typist.type, texts * 3))
        batches = list(pool.map(typist.type_batch, [texts] * 4))
    assert typed == alone * 3
    assert batches == [batch_alone] * 4
    assert batch_alone == alone


def test_a_seed_from_the_clock_is_readable():
    typist = typolab.Typist()
    assert typolab.Typist(seed=typist.seed).type(TEXT) == typist.type(TEXT)


@pytest.mark.parametrize("keywords,options", [
    ({"copy": 0}, None),
    ({"field": 0}, ["--field", "0"]),
    ({"word_rate": 1.5}, ["--word-rate", "1.5"]),
    ({"field": 2, "json_key": "text"}, ["--field", "2", "--json-key", "text"]),
    ({"keep": ["(unclosed"]}, ["--keep", "(unclosed"]),
    ({"first_line": 0}, ["--first-line", "0"]),
    ({"json_key": "text"}, ["--json-key", "text"]),
])
def test_wrong_options_raise_the_command_lines_message(keywords, options):
    with pytest.raises(typolab.Error) as raised:
        typolab.Typist(seed=1).type("[1]\n", **keywords)
    if options is not None:
        run = run_typolab(["type", "--seed", "1", *options], b"[1]\n")
        assert run.status != 0
        assert f"typolab: {raised.value}\n" in run.errors


def test_wrong_arguments_raise():
    with pytest.raises(typolab.Error, match="for --seed"):
        typolab.Typist(seed=-1)
    with pytest.raises(typolab.Error, match="for --threads"):
        typolab.Typist(seed=1, threads=0)
    with pytest.raises(TypeError):
        typolab.Typist(seed=1).type(5)
    with pytest.raises(TypeError):
        typolab.Typist(typolab.Parameters(), 5)
    with pytest.raises(typolab.Error, match=r"^texts\[1\]: line 2 is not a JSON object$"):
        typolab.Typist(seed=1).type_batch(['{"text": "a"}', '{"text": "b"}\nnot json'],
                                          json_key="text")
