"""The word lists the benchmarks correct against, read as typolab's lexicon
reads them."""
import re


def letter_words(path):
    """The distinct lines of `path` folded to lower case that are 1 to 99 letters a-z."""
    with open(path, encoding="utf-8", errors="replace") as lines:
        folded = (line.rstrip("\n").lower() for line in lines)
        return sorted({word for word in folded if re.fullmatch(r"[a-z]{1,99}", word)})
