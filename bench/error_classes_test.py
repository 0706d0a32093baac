"""The error classes of bench/evaluate on pairs whose class is known by hand,
the alignment's preferences where two edits tie among them, and the
distance against a brute force over short words."""
import itertools
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import error_classes  # noqa: E402

CASES = [
    # (word, typed, class)
    ("letter", "leter", "deletion of a doubled letter"),
    ("address", "adress", "deletion of a doubled letter"),
    ("house", "hose", "deletion of a vowel"),
    ("rhythm", "rhthm", "deletion of a vowel"),  # y is a vowel here
    ("world", "wold", "deletion of another letter"),
    ("hello", "helo", "deletion of a doubled letter"),
    ("help", "hellp", "insertion doubling a neighbour"),
    ("help", "hrelp", "insertion of a QWERTY neighbour"),  # r beside e
    ("cat", "caet", "insertion of a vowel"),  # e is no neighbour of a or t
    ("cat", "cxat", "insertion of a QWERTY neighbour"),  # x beside c
    ("cat", "cpat", "insertion of another letter"),
    ("the", "thr", "substitution by a QWERTY neighbour"),
    ("receive", "recieve", "transposition"),
    ("separate", "seperate", "substitution of a vowel for a vowel"),
    ("yes", "yez", "substitution by a QWERTY neighbour"),  # s/z sound alike, but neighbours first
    ("cat", "kat", "substitution of a sound-alike"),
    ("dog", "dop", "substitution by another key"),
    ("the", "teh", "transposition"),
    ("the", "hte", "transposition"),
    ("the", "tje", "substitution by a QWERTY neighbour"),
    ("the", "ht", "two edits"),
    ("word", "wrod", "transposition"),
    ("word", "wodr", "transposition"),
    ("word", "xyz", "3+ edits"),
    ("abc", "abc", None),
]


def brute_distance(a, b):
    """The optimal string alignment distance by plain recursion."""
    if not a or not b:
        return len(a) + len(b)
    best = min(brute_distance(a[1:], b) + 1, brute_distance(a, b[1:]) + 1,
               brute_distance(a[1:], b[1:]) + (a[0] != b[0]))
    if len(a) > 1 and len(b) > 1 and a[0] == b[1] and a[1] == b[0]:
        best = min(best, brute_distance(a[2:], b[2:]) + 1)
    return best


class ErrorClassesTest(unittest.TestCase):
    def test_pairs_get_their_class(self):
        for word, typed, kind in CASES:
            with self.subTest(word=word, typed=typed):
                self.assertEqual(error_classes.error_class(word, typed), kind)

    def test_neighbours_are_keys_within_1_3(self):
        self.assertTrue(error_classes.are_neighbours("q", "w"))
        self.assertTrue(error_classes.are_neighbours("s", "z"))
        self.assertTrue(error_classes.are_neighbours("g", "b"))
        self.assertFalse(error_classes.are_neighbours("q", "e"))
        self.assertFalse(error_classes.are_neighbours("a", "a"))
        self.assertFalse(error_classes.are_neighbours("c", "s"))

    def test_the_alignment_has_the_optimal_number_of_edits(self):
        words = ["".join(p) for n in range(4) for p in itertools.product("ab", repeat=n)]
        for word in words:
            for typed in words:
                with self.subTest(word=word, typed=typed):
                    self.assertEqual(len(error_classes.alignment(word, typed)),
                                     brute_distance(word, typed))

    def test_shares_count_differing_pairs_and_their_distance(self):
        pairs = [("the", "teh"), ("the", "teh"), ("the", "the"), ("cat", "kat")]
        shares, differing = error_classes.class_shares(pairs)
        self.assertEqual(differing, 3)
        self.assertAlmostEqual(shares["transposition"], 2 / 3)
        self.assertAlmostEqual(shares["substitution of a sound-alike"], 1 / 3)
        self.assertAlmostEqual(sum(shares.values()), 1.0)
        other = dict.fromkeys(error_classes.CLASSES, 0.0)
        other["transposition"] = 1.0
        self.assertAlmostEqual(error_classes.total_variation(shares, other), 1 / 3)


if __name__ == "__main__":
    unittest.main()
