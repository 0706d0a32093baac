"""The class of error that makes a typing of a word, for bench/evaluate.

A pair (word, typed) is aligned by the optimal string alignment (restricted
Damerau-Levenshtein: substitution, insertion, deletion and the transposition
of two neighbouring letters, each costing 1), backtracking from the end and
preferring at each step a match, then a transposition, then a substitution,
then an insertion, then a deletion. A typing one edit away gets the class of
that edit; two edits away `two edits`, more `3+ edits`.

Deletions: of one letter of a double (the letter beside it in the word is
the same), of a vowel (aeiouy), of another letter. Insertions: one that
doubles a neighbouring letter (a typed letter beside it is the same), one
that is a QWERTY neighbour of a typed letter beside it, a vowel, another
letter. Substitutions: by a QWERTY neighbour, a vowel for a vowel, a
sound-alike pair (c/s, s/z, c/k, k/q, g/j, f/v, t/d, m/n, either way),
another key. Two keys are QWERTY neighbours when their centres on the
built-in layout (layouts/us-qwerty.layout, the same keys as a file) lie
less than 1.3 key widths apart.
"""
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VOWELS = set("aeiouy")
SOUND_ALIKE = {frozenset(pair) for pair in ["cs", "sz", "ck", "kq", "gj", "fv", "td", "mn"]}
NEIGHBOUR_DISTANCE = 1.3

CLASSES = [
    "deletion of a doubled letter",
    "deletion of a vowel",
    "deletion of another letter",
    "insertion doubling a neighbour",
    "insertion of a QWERTY neighbour",
    "insertion of a vowel",
    "insertion of another letter",
    "substitution by a QWERTY neighbour",
    "substitution of a vowel for a vowel",
    "substitution of a sound-alike",
    "substitution by another key",
    "transposition",
    "two edits",
    "3+ edits",
]

# A short label of each class, for the axis of a picture.
LABELS = {
    "deletion of a doubled letter": "del. double",
    "deletion of a vowel": "del. vowel",
    "deletion of another letter": "del. other",
    "insertion doubling a neighbour": "ins. double",
    "insertion of a QWERTY neighbour": "ins. near",
    "insertion of a vowel": "ins. vowel",
    "insertion of another letter": "ins. other",
    "substitution by a QWERTY neighbour": "sub. near",
    "substitution of a vowel for a vowel": "sub. vowel",
    "substitution of a sound-alike": "sub. sound",
    "substitution by another key": "sub. other",
    "transposition": "swap",
    "two edits": "2 edits",
    "3+ edits": "3+ edits",
}


def read_centres(path=os.path.join(ROOT, "layouts", "us-qwerty.layout")):
    """The key centres of a layout file: letter -> (x, y)."""
    centres = {}
    with open(path) as lines:
        for line in lines:
            fields = line.split("#", 1)[0].split()
            if len(fields) == 3:
                centres[fields[0]] = (float(fields[1]), float(fields[2]))
    return centres


CENTRES = read_centres()


def are_neighbours(a, b):
    """Whether the keys of letters a and b (not the same) lie within 1.3."""
    if a == b or a not in CENTRES or b not in CENTRES:
        return False
    (xa, ya), (xb, yb) = CENTRES[a], CENTRES[b]
    return math.hypot(xa - xb, ya - yb) < NEIGHBOUR_DISTANCE


def alignment(word, typed):
    """The edits of an optimal string alignment, from the end backwards:
    ("deletion", i), ("insertion", j), ("substitution", i, j) or
    ("transposition", i), i indexing word and j typed."""
    n, m = len(word), len(typed)
    d = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n + 1):
        d[i][0] = i
    for j in range(m + 1):
        d[0][j] = j
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            cost = 0 if word[i - 1] == typed[j - 1] else 1
            best = min(d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost)
            if (i > 1 and j > 1 and word[i - 1] == typed[j - 2]
                    and word[i - 2] == typed[j - 1]):
                best = min(best, d[i - 2][j - 2] + 1)
            d[i][j] = best
    edits, i, j = [], n, m
    while i > 0 or j > 0:
        here = d[i][j]
        if i > 0 and j > 0 and word[i - 1] == typed[j - 1] and here == d[i - 1][j - 1]:
            i, j = i - 1, j - 1
        elif (i > 1 and j > 1 and word[i - 1] == typed[j - 2] and word[i - 2] == typed[j - 1]
              and here == d[i - 2][j - 2] + 1):
            edits.append(("transposition", i - 2))
            i, j = i - 2, j - 2
        elif i > 0 and j > 0 and here == d[i - 1][j - 1] + 1:
            edits.append(("substitution", i - 1, j - 1))
            i, j = i - 1, j - 1
        elif j > 0 and here == d[i][j - 1] + 1:
            edits.append(("insertion", j - 1))
            j -= 1
        else:
            edits.append(("deletion", i - 1))
            i -= 1
    return edits


def deletion_class(word, i):
    letter = word[i]
    if letter in word[max(i - 1, 0):i] + word[i + 1:i + 2]:
        return "deletion of a doubled letter"
    return "deletion of a vowel" if letter in VOWELS else "deletion of another letter"


def insertion_class(typed, j):
    letter, beside = typed[j], typed[max(j - 1, 0):j] + typed[j + 1:j + 2]
    if letter in beside:
        return "insertion doubling a neighbour"
    if any(are_neighbours(letter, other) for other in beside):
        return "insertion of a QWERTY neighbour"
    return "insertion of a vowel" if letter in VOWELS else "insertion of another letter"


def substitution_class(wanted, got):
    if are_neighbours(wanted, got):
        return "substitution by a QWERTY neighbour"
    if wanted in VOWELS and got in VOWELS:
        return "substitution of a vowel for a vowel"
    if frozenset((wanted, got)) in SOUND_ALIKE:
        return "substitution of a sound-alike"
    return "substitution by another key"


def error_class(word, typed):
    """The class of the error that makes `typed` of `word`; None when equal."""
    edits = alignment(word, typed)
    if not edits:
        return None
    if len(edits) > 2:
        return "3+ edits"
    if len(edits) == 2:
        return "two edits"
    edit = edits[0]
    if edit[0] == "deletion":
        return deletion_class(word, edit[1])
    if edit[0] == "insertion":
        return insertion_class(typed, edit[1])
    if edit[0] == "substitution":
        return substitution_class(word[edit[1]], typed[edit[2]])
    return "transposition"


def class_shares(pairs):
    """The share of each class among the pairs that differ, and their
    number; each distinct pair classified once."""
    counts = {}
    for pair in pairs:
        counts[pair] = counts.get(pair, 0) + 1
    totals = dict.fromkeys(CLASSES, 0)
    for (word, typed), count in counts.items():
        kind = error_class(word, typed)
        if kind:
            totals[kind] += count
    differing = sum(totals.values())
    return {kind: totals[kind] / max(differing, 1) for kind in CLASSES}, differing


def total_variation(shares, others):
    """Half the sum of the absolute differences of two distributions."""
    return 0.5 * sum(abs(shares[kind] - others[kind]) for kind in CLASSES)
