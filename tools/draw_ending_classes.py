#!/usr/bin/env python3
"""Draws the letter tree of a few words of one length and its ending
classes, as docs/corrector.md shows them, into an SVG file.

Usage: tools/draw_ending_classes.py [OUTPUT]   (default docs/ending_classes.svg)

The classes are worked out here from the words as the lexicon builds them:
nodes whose words have the same set of endings (their letters from the
node's depth on) share a class, and each class has one edge per letter that
starts one of its endings, leading to the class of what follows.
"""
import sys
from html import escape

WORDS = ["bat", "cat", "cut", "hat", "hut"]
PALETTE = ["#f4d35e", "#9bc1bc", "#ed6a5a", "#b8b8ff", "#c5e99b"]

NODE_GAP = 64  # between leaves of the tree
LEVEL_GAP = 82  # between the tree's levels and the classes' positions
TOP = 70
TREE_LEFT = 40
CLASS_LEFT = 430
WIDTH = 820


def endings_below(prefix):
    """The endings of the words below the node of `prefix`."""
    return frozenset(w[len(prefix):] for w in WORDS if w.startswith(prefix))


def tree_nodes():
    """Every prefix of the words, level by level, alphabetical in a level."""
    length = len(WORDS[0])
    return [sorted({w[:d] for w in WORDS}) for d in range(length + 1)]


def class_names(levels):
    """Names E0, E1, ... for the distinct ending sets, the empty ending
    first and every class after the classes its edges lead to."""
    names = {}
    for level in reversed(levels):
        for prefix in level:
            endings = endings_below(prefix)
            if endings not in names:
                names[endings] = "E%d" % len(names)
    return names


def class_edges(endings):
    """The edges of a class: each first letter with the class that follows."""
    letters = sorted({e[0] for e in endings if e})
    return [(c, frozenset(e[1:] for e in endings if e.startswith(c))) for c in letters]


def text(x, y, content, size=14, anchor="middle", weight="normal", colour="#222"):
    return ('<text x="%g" y="%g" font-family="sans-serif" font-size="%d" text-anchor="%s" '
            'font-weight="%s" fill="%s">%s</text>' % (x, y, size, anchor, weight, colour,
                                                     escape(content)))


def line(x1, y1, x2, y2, colour="#555", dashed=False, arrow=False):
    extra = ' stroke-dasharray="4 3"' if dashed else ""
    extra += ' marker-end="url(#arrow)"' if arrow else ""
    return ('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="1.5"%s/>'
            % (x1, y1, x2, y2, colour, extra))


def draw_tree(levels, names, colours):
    """The letter tree: each node labelled with its prefix and its class."""
    parts = [text(TREE_LEFT + 150, 30, "the letter tree of 3-letter words", 15, weight="bold")]
    leaves = levels[-1]
    x_of = {w: TREE_LEFT + 20 + i * NODE_GAP for i, w in enumerate(leaves)}
    for level in reversed(levels[:-1]):
        for prefix in level:
            below = [x_of[p] for p in x_of if p.startswith(prefix) and len(p) == len(prefix) + 1]
            x_of[prefix] = sum(below) / len(below)
    y_of = {p: TOP + len(p) * LEVEL_GAP for level in levels for p in level}
    for level in levels[1:]:
        for prefix in level:
            parent = prefix[:-1]
            parts.append(line(x_of[parent], y_of[parent] + 16, x_of[prefix], y_of[prefix] - 16))
            parts.append(text((x_of[parent] + x_of[prefix]) / 2 - 8,
                              (y_of[parent] + y_of[prefix]) / 2 + 4, prefix[-1], 13,
                              weight="bold", colour="#444"))
    for level in levels:
        for prefix in level:
            name = names[endings_below(prefix)]
            x, y = x_of[prefix], y_of[prefix]
            parts.append('<rect x="%g" y="%g" width="50" height="32" rx="6" fill="%s" '
                         'stroke="#333"/>' % (x - 25, y - 16, colours[name]))
            parts.append(text(x, y - 1, prefix or "root", 12))
            parts.append(text(x, y + 12, name, 10, colour="#333"))
    return parts


def draw_classes(levels, names, colours):
    """The classes by position, each with its endings and its edges."""
    parts = [text(CLASS_LEFT + 160, 30, "its ending classes", 15, weight="bold")]
    length = len(WORDS[0])
    by_position = {}
    for endings, name in names.items():
        position = length - len(next(iter(endings)))
        by_position.setdefault(position, []).append((name, endings))
    box = {}
    for position, classes in by_position.items():
        classes.sort(key=lambda c: int(c[0][1:]))
        for k, (name, endings) in enumerate(classes):
            x = CLASS_LEFT + 40 + k * 170
            y = TOP + position * LEVEL_GAP
            box[name] = (x, y)
            shown = ", ".join(sorted(e or "the empty ending" for e in endings))
            parts.append('<rect x="%g" y="%g" width="150" height="40" rx="6" fill="%s" '
                         'stroke="#333"/>' % (x, y - 20, colours[name]))
            parts.append(text(x + 75, y - 4, "%s  position %d" % (name, position), 12,
                              weight="bold"))
            parts.append(text(x + 75, y + 12, shown, 11))
    for endings, name in names.items():
        x, y = box[name]
        edges = class_edges(endings)
        for k, (letter, target) in enumerate(edges):
            tx, ty = box[names[target]]
            start = x + 75 + (k - (len(edges) - 1) / 2) * 30
            parts.append(line(start, y + 20, tx + 75, ty - 22, arrow=True))
            # The label a third of the way down, beside the arrow.
            lx = start + (tx + 75 - start) / 3
            ly = y + 20 + (ty - 42 - y) / 3
            side = -9 if tx + 75 < start else 9
            parts.append(text(lx + side, ly + 4, letter, 13, weight="bold", colour="#444"))
    return parts


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "docs/ending_classes.svg"
    levels = tree_nodes()
    names = class_names(levels)
    colours = {name: PALETTE[i % len(PALETTE)] for i, name in enumerate(sorted(names.values()))}
    height = TOP + len(levels) * LEVEL_GAP
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
             'viewBox="0 0 %d %d">' % (WIDTH, height, WIDTH, height),
             '<defs><marker id="arrow" markerWidth="8" markerHeight="8" refX="7" refY="4" '
             'orient="auto"><path d="M0,0 L8,4 L0,8 z" fill="#555"/></marker></defs>',
             '<rect width="100%" height="100%" fill="white"/>']
    parts += draw_tree(levels, names, colours)
    parts += draw_classes(levels, names, colours)
    parts.append(text(WIDTH / 2, height - 14, "words: " + ", ".join(WORDS) +
                      "; a node's colour is its class's", 12, colour="#555"))
    parts.append("</svg>")
    with open(output, "w") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
