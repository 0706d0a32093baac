#!/usr/bin/env python3
"""Writes English-like text of a given size for typolab's benchmark.

Lines of 5 to 20 words drawn from a fixed vocabulary of common English words
with Zipf-like weights; a sentence starts with a capital and ends with a full
stop, commas now and then. The same size gives the same bytes on every run
(a fixed seed); a larger size is the same text written on past the smaller.

Usage: make_corpus.py OUTPUT_FILE MEGABYTES
"""

import random
import sys

WORDS = """
the of and to a in is it you that he was for on are with as I his they be at
one have this from or had by hot word but what some we can out other were all
there when up use your how said an each she which do their time if will way
about many then them write would like so these her long make thing see him two
has look more day could go come did number sound no most people my over know
water than call first who may down side been now find any new work part take
get place made live where after back little only round man year came show
every good me give our under name very through just form sentence great think
say help low line differ turn cause much mean before move right boy old too
same tell does set three want air well also play small end put home read hand
port large spell add even land here must big high such follow act why ask men
change went light kind off need house picture try us again animal point mother
world near build self earth father head stand own page should country found
answer school grow study still learn plant cover food sun four between state
keep eye never last let thought city tree cross farm hard start might story saw
far sea draw left late run while press close night real life few north open
seem together next white children begin got walk example ease paper group
always music those both mark often letter until mile river car feet care second
book carry took science eat room friend began idea fish mountain stop once base
hear horse cut sure watch color face wood main enough plain girl usual young
ready above ever red list though feel talk bird soon body dog family direct
pose leave song measure door product black short numeral class wind question
happen complete ship area half rock order fire south problem piece told knew
pass since top whole king space heard best hour better true during hundred five
remember step early hold west ground interest reach fast verb sing listen six
table travel less morning ten simple several vowel toward war lay against
pattern slow center love person money serve appear road map rain rule govern
pull cold notice voice unit power town fine certain fly fall lead cry dark
machine note wait plan figure star box noun field rest correct able pound done
beauty drive stood contain front teach week final gave green oh quick develop
ocean warm free minute strong special mind behind clear tail produce fact street
inch multiply nothing course stay wheel full force blue object decide surface
deep moon island foot system busy test record boat common gold possible plane
stead dry wonder laugh thousand ago ran check game shape equate miss brought
heat snow tire bring yes distant fill east paint language among
""".split()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_corpus.py OUTPUT_FILE MEGABYTES")
    target = int(float(sys.argv[2]) * 1000 * 1000)
    rng = random.Random(20261216)
    weights = [1.0 / (rank + 1) for rank in range(len(WORDS))]
    written = 0
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as out:
        while written < target:
            lines = []
            for _ in range(1000):
                words = rng.choices(WORDS, weights, k=rng.randint(5, 20))
                words[0] = words[0].capitalize()
                for i in range(1, len(words) - 1):
                    if rng.random() < 0.08:
                        words[i] += ","
                lines.append(" ".join(words) + ".\n")
            chunk = "".join(lines)
            if written + len(chunk) > target:
                chunk = chunk[: target - written]
                chunk = chunk[: chunk.rfind("\n") + 1] or chunk
            out.write(chunk)
            written += len(chunk)
            if len(chunk) == 0:
                break


if __name__ == "__main__":
    main()
