"""typolab from Python: the typing model of typosim, and typolab's type,
score, fit and correct over the same library as the command line.

    import typolab
    typist = typolab.Typist(typolab.Parameters(P_hit=0.9), seed=7)
    typist.type("The quick brown fox\\n")          # as `typolab type --seed 7`
    typolab.score("hello", "helo").ln_model         # as `typolab score`
    typolab.Corrector(["hello", "help"]).correct("helo")

typolab.dask types a large file on a Dask cluster.
"""

from collections import namedtuple

from typolab._native import Corrector, Error, Parameters, Typist, fit
from typolab._native import score as _score

__all__ = ["Corrector", "Error", "Parameters", "Score", "Step", "Typist", "fit", "score"]

Score = namedtuple("Score", ["ln_model", "ln_realised", "alignment"])
Score.__doc__ = """A typing's score: ln P(typed | wanted) in the model's tables and in the
realised tables, and its most likely alignment, a list of Step."""

Step = namedtuple("Step", ["typed", "position", "kind"])
Step.__doc__ = """One typed character of an alignment: the character, the position (from 0)
of the wanted letter it was an attempt at, and the kind of step as a string
("hit", "miss", "swap", or a kind a later model adds); or a dropped double:
"", the position of the letter typed once for two, "undouble"."""


def score(wanted, typed, parameters=None):
    ln_model, ln_realised, steps = _score(wanted, typed, parameters)
    return Score(ln_model, ln_realised, [Step(*step) for step in steps])


score.__doc__ = _score.__doc__
