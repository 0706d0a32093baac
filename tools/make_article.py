#!/usr/bin/env python3
"""Writes the largest article that typeArticle takes whole.

The vocabulary buffer keeps each word followed by one NUL in at most 19998
characters, so this article's words plus one character each add up to
exactly 19998. It holds ordinary words, sentences starting with a capital,
wrapped at about 70 columns, and ends right after its last word (white space
there would make one more, empty, word that no longer fits). The text is the
same on every run.

Usage: make_article.py OUTPUT_FILE
"""

import random
import sys

CAPACITY = 19998  # vocabularyBufferSize - 1, from simulation/article_corruption.h

WORDS = """
a an the of to in is it we be at on by or as so no up us do go if my
and for are but not you all can had her was one our out day get has him his
how man new now old see two way who boy did its let put say she too use
that with have this will your from they know want been good much some time
very when come here just like long make many more only over such take than
them well were town road home work life warm safe open late park view
about after again below could every first found great house large learn
never other place plant point right small sound spell still study their
there these thing think three water where which world would write year
people should school market family nobody little before
between library workshop children neighbour together tomorrow summer
winter evening morning community festival transport building harbour
""".split()


def shortest_word_of_length(length, rng):
    """A word of exactly `length` letters from the list, or one made up."""
    fitting = [w for w in WORDS if len(w) == length]
    if fitting:
        return rng.choice(fitting)
    return "".join(rng.choice("etaoinshrdlu") for _ in range(length))


def article_words(rng):
    """Words whose lengths plus one NUL each total exactly CAPACITY."""
    words = []
    left = CAPACITY
    while left > 0:
        if left <= 12:
            words.append(shortest_word_of_length(left - 1, rng))
            break
        word = rng.choice([w for w in WORDS if len(w) + 1 <= left - 2])
        words.append(word)
        left -= len(word) + 1
    return words


def article_text(words, rng):
    """The words as sentences of 6 to 14 words, wrapped at about 70 columns."""
    lines, line = [], ""
    sentence_left = 0
    for word in words:
        if sentence_left == 0:
            word = word.capitalize()
            sentence_left = rng.randint(6, 14)
        sentence_left -= 1
        if line and len(line) + 1 + len(word) > 70:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    lines.append(line)
    return "\n".join(lines)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_article.py OUTPUT_FILE")
    rng = random.Random(20000)
    words = article_words(rng)
    assert sum(len(w) + 1 for w in words) == CAPACITY
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as out:
        out.write(article_text(words, rng))
    print(f"{len(words)} words, {CAPACITY} characters with their NULs")


if __name__ == "__main__":
    main()
