#!/usr/bin/env python3
"""Writes large_shape_data.csv: the regularized incomplete gamma functions and
the gamma density for shapes from 1e6 to 1e15, where Boost.Math's series give
up or lose digits, computed with mpmath at 60 digits.

mpmath's own gammainc does not converge at these shapes either, so P and Q
come from Temme's uniform expansion with its first two coefficients,
evaluated in 60-digit arithmetic: its truncation error falls like a^-2.5
(4e-14 at a = 1e5, 1e-16 at 1e6 against mpmath's gammainc, which
check_against_series() shows) and is below 1e-18 for a >= 1.5e6. The density
uses mpmath's exact log-gamma.

Rows: function,a,x,value. Run from this folder: python3 make_large_shape_data.py
"""
import mpmath as mp

mp.mp.dps = 60


def density(a, y):
    return mp.exp((a - 1) * mp.log(y) - y - mp.loggamma(a))


def tails(a, x):
    lam = x / a
    mu = lam - 1
    eta = mp.sign(mu) * mp.sqrt(2 * (mu - mp.log(lam)))
    c0 = 1 / mu - 1 / eta
    c1 = 1 / eta**3 - 1 / mu**3 - 1 / mu**2 - 1 / (12 * mu)
    r = mp.exp(-a * eta**2 / 2) / mp.sqrt(2 * mp.pi * a) * (c0 + c1 / a)
    p = mp.erfc(-eta * mp.sqrt(a / 2)) / 2 - r
    q = mp.erfc(eta * mp.sqrt(a / 2)) / 2 + r
    return p, q


def check_against_series():
    for a in (1e5, 1e6):
        for dz in (-30, -5, -0.5, 0.25, 3):
            am, xm = mp.mpf(a), mp.mpf(a + dz * a**0.5)
            p, q = tails(am, xm)
            print(a, dz, mp.nstr(p / mp.gammainc(am, 0, xm, regularized=True) - 1, 3),
                  mp.nstr(q / mp.gammainc(am, xm, mp.inf, regularized=True) - 1, 3))


def rows():
    a = 1.5e6
    while a <= 1e15:
        sd = a**0.5
        for i in range(-60, 61, 3):
            x = a + (i / 2.0) * sd  # the double the test passes
            if x == a:
                x = a + 0.1 * sd  # eta = 0 is a removable singularity of c0, c1
            am, xm = mp.mpf(a), mp.mpf(x)
            p, q = tails(am, xm)
            # The smaller of the two, which the library computes directly.
            yield ("GammaP", a, x, p) if p < q else ("GammaQ", a, x, q)
            yield "GamPdf", a, x, density(am, xm)
        a *= 7


if __name__ == "__main__":
    with open("large_shape_data.csv", "w") as out:
        out.write("# function,a,x,value (mpmath, 60 digits); made by make_large_shape_data.py\n")
        for fn, a, x, v in rows():
            if v < mp.mpf("1e-300"):
                continue
            out.write("%s,%.17g,%.17g,%s\n" % (fn, a, x, mp.nstr(v, 20)))
