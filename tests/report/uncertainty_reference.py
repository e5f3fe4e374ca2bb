#!/usr/bin/env python3
"""An independent reference for korvenal-report's STEM-uncertainty.csv.

Usage: uncertainty_reference.py FOLDER

Works out u of every cell from the definitions alone, in double precision,
for a folder of the example's layout (KORVENAL.inp, the comma-separated data
files with the rising branch marked "up" and a "Moment Error (emu)" column,
the mass in the data file), and prints the largest relative difference from
FOLDER/KORVENAL-uncertainty.csv.
"""
import csv
import math
import os
import statistics
import sys


def read_run(folder):
    lines = [l.strip() for l in open(os.path.join(folder, 'KORVENAL.inp'), newline='').read().splitlines()]
    lines = [l for l in lines if l]
    fields = [float(x) for x in lines[2].split()]
    isotherms, mass = [], None
    for i in range(3, len(lines), 2):
        nominal, name = float(lines[i]), lines[i + 1]
        rows = [r.split(',') for r in open(os.path.join(folder, name), newline='').read().splitlines()]
        start = next(k for k, r in enumerate(rows) if r[0] == 'Comment')
        mass = float(next(r for r in rows if r[:2] == ['INFO', 'MASS(mg)'])[2]) / 1000.0
        points = []
        for r in rows[start + 1:]:
            if len(r) < 10 or r[9] != 'up' or abs(float(r[2]) - nominal) > 0.25:
                continue
            oersted = float(r[3])
            zeroed = abs(oersted) < 100.0  # korvenal zeroes a field below 0.01 T, and its moment
            points.append({'H': 0.0 if zeroed else oersted * 1e-4, 'm': 0.0 if zeroed else float(r[6]),
                           'T': float(r[2]), 'err': float(r[7]), 'zeroed': zeroed})
        isotherms.append((nominal, points))
    return fields, mass, isotherms


def weights(H, B):
    """The integral of the unit vector at each point: trapezoids, a whole step while the next point lies within
    B + 0.01 T, the partial last step on the line through its two points."""
    c = [0.0] * len(H)
    for k in range(len(H) - 1):
        a, b = H[k], H[k + 1]
        if B + 0.01 < b:
            c[k] += (B - a) / 2 * (1 + (b - B) / (b - a))
            c[k + 1] += (B - a) / 2 * (B - a) / (b - a)
            return c
        c[k] += (b - a) / 2
        c[k + 1] += (b - a) / 2
    return c


def scatter(points):
    top = max(abs(p['H']) for p in points)
    scaled = []
    for k in range(1, len(points) - 1):
        before, at, after = points[k - 1], points[k], points[k + 1]
        if before['zeroed'] or at['zeroed'] or after['zeroed'] or abs(at['H']) < top / 2:
            continue
        a = (after['H'] - at['H']) / (after['H'] - before['H'])
        b = 1 - a
        r = at['m'] - (a * before['m'] + b * after['m'])
        scaled.append(abs(r) / math.sqrt(1 + a * a + b * b))
    return 1.4826 * statistics.median(scaled) if scaled else 0.0


def main(folder):
    fields, mass, isotherms = read_run(folder)
    terms = []
    for nominal, points in isotherms:
        sigma = scatter(points)
        u = [0.0 if p['zeroed'] else max(p['err'], sigma) for p in points]
        u_t = statistics.stdev([p['T'] for p in points]) / math.sqrt(len(points))
        c = [weights([p['H'] for p in points], B) for B in fields]
        a = [sum(w * p['m'] for w, p in zip(cf, points)) for cf in c]
        terms.append((nominal, u_t, u, c, a))
    written = list(csv.reader(open(os.path.join(folder, 'KORVENAL-uncertainty.csv'), newline='')))[1:]
    worst = 0.0
    for j in range(len(terms) - 1):
        (t1, ut1, u1, c1, a1), (t2, ut2, u2, c2, a2) = terms[j], terms[j + 1]
        step = t2 - t1
        for f in range(len(fields)):
            s = -(a2[f] - a1[f]) / (mass * step)
            moments = sum((w * x) ** 2 for w, x in zip(c1[f], u1)) + sum((w * x) ** 2 for w, x in zip(c2[f], u2))
            expected = math.sqrt(moments / (mass * step) ** 2 + s * s * (ut1 ** 2 + ut2 ** 2) / step ** 2)
            worst = max(worst, abs(float(written[j][f + 1]) - expected) / expected)
    print('%d cells, largest relative difference %.3g' % ((len(terms) - 1) * len(fields), worst))


if __name__ == '__main__':
    main(sys.argv[1])
