#!/usr/bin/env python3
"""Writes ncx2_far_tail_data.csv: the noncentral chi-square distribution
function far below its mean, its tail far above it, and normal areas of
intervals far from 0, computed with mpmath at 50 digits.

These are the regions where the incomplete gamma value at the Poisson mode
underflows although the mixture itself does not: the terms that matter lie
far from the mode.

The mixture is summed over every index that can matter, j = 0 to
m + 40 sqrt(m) + 200; the normal areas come from erfc, independently of the
mixture. Rows: group,function,a,b,c,value, with c unused (0) for the two-
argument normal areas. Run from this folder:
python3 make_ncx2_far_tail_data.py
"""
import mpmath as mp

mp.mp.dps = 50


def mixture(df, lam, x, upper):
    h, m, y = mp.mpf(df) / 2, mp.mpf(lam) / 2, mp.mpf(x) / 2
    top = int(m + 40 * mp.sqrt(m) + 200)
    total = mp.mpf(0)
    for j in range(top + 1):
        w = mp.exp(-m + j * mp.log(m) - mp.loggamma(j + 1))
        if upper:
            g = mp.gammainc(h + j, y, mp.inf, regularized=True)
        else:
            g = mp.gammainc(h + j, 0, y, regularized=True)
        total += w * g
    return total


def lower(z):  # P(Z <= z), free of cancellation for z << 0
    return mp.erfc(-mp.mpf(z) / mp.sqrt(2)) / 2


def upper(z):  # P(Z >= z), free of cancellation for z >> 0
    return mp.erfc(mp.mpf(z) / mp.sqrt(2)) / 2


def area(a, b):  # P(a <= Z <= b), taken in the tail the interval lies in
    return upper(a) - upper(b) if a >= 0 else lower(b) - lower(a)


def rows():
    # The distribution function far below the mean, where GammaP at the
    # Poisson mode underflows; df 0 to 10, x from near 0 to a few units.
    for df in (1, 4, 10):
        for lam in (400, 600, 1000):
            for x in (0.01, 1, 10):
                yield "far below the mean", "NCX2Cdf", df, lam, x, mixture(df, lam, x, False)
    # The tail far above the mean, where GammaQ at the mode underflows.
    for df, lam, x in ((1, 100, 2000), (1, 4, 1500), (5, 400, 3000), (10, 1000, 4000),
                       (3, 50, 1300)):
        yield "far above the mean", "NCX2Tail", df, lam, x, mixture(df, lam, x, True)
    # Normal areas of short intervals far out: a one-degree law with a large
    # noncentrality and a small x, in either tail.
    for a, b in ((20, 21), (-30, -25), (-21, -20), (15, 15.001), (-37, -36.5), (8, 30)):
        yield "interval far from 0", "NormalArea", a, b, 0, area(a, b)
    # The complement of a long interval off centre: a large x above a large
    # noncentrality.
    for a, b in ((-36, 100), (-100, 35), (-30, 60)):
        yield "long interval off centre", "NormalAreaC", a, b, 0, lower(a) + upper(b)


if __name__ == "__main__":
    with open("ncx2_far_tail_data.csv", "w") as out:
        out.write("# group,function,a,b,c,value (mpmath, 50 digits); made by "
                  "make_ncx2_far_tail_data.py\n")
        for group, fn, a, b, c, v in rows():
            if v < mp.mpf("1e-300"):
                continue
            out.write("%s,%s,%.17g,%.17g,%.17g,%s\n" % (group, fn, a, b, c, mp.nstr(v, 20)))
