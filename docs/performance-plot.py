#!/usr/bin/env python3
"""Draws docs/performance.svg from the CSV that `volda_bench --csv` writes: seconds against
the KJSNFA rows of the closed year, both axes logarithmic, one line per measurement of the
ledgers with 499 balance rows (one voucher), and the whole run (a) and the balance query (b)
on the ledgers with more, which make several vouchers (each point names its balance rows).
Only the ledgers that hold one year, of many groups and without statistics, are drawn. Needs nothing beyond Python 3.

    python3 docs/performance-plot.py bench.csv docs/performance.svg
"""
import csv
import math
import sys

SERIES = [  # column, label, colour
    ("as_written_s", "balance query as translated (sorts the year)", "#b0b0b0"),
    ("run_s", "(a) volhost run, whole process", "#d62728"),
    ("query_s", "(b) balance query", "#1f77b4"),
    ("set_based_s", "(c) set-based SQL", "#2ca02c"),
    ("floor_s", "plain scan of the year", "#7f7f7f"),
]
# The same measurements on the ledgers with more balance rows than one voucher holds.
MANY_SERIES = [
    ("run_s", "(a) several vouchers (balance rows)", "#d62728"),
    ("query_s", "(b) for several vouchers", "#1f77b4"),
]
ONE_VOUCHER = 499

WIDTH, HEIGHT = 720, 460
LEFT, RIGHT, TOP, BOTTOM = 70, 250, 30, 60


def main(source, target):
    with open(source, newline="") as f:
        every = [
            r
            for r in csv.DictReader(f)
            if r["years"] == "1" and r.get("shape", "many") == "many" and r.get("analyzed", "0") == "0"
        ]
    every.sort(key=lambda r: int(r["rows"]))
    rows = [r for r in every if int(r["balance_rows"]) <= ONE_VOUCHER]
    many = [r for r in every if int(r["balance_rows"]) > ONE_VOUCHER]
    if not rows:
        sys.exit("no one-year ledgers with one voucher in " + source)
    xs = [int(r["rows"]) for r in rows]
    values = [float(r[c]) for r in every for c, _, _ in SERIES if float(r[c]) > 0]
    x0, x1 = math.floor(math.log10(min(xs))), math.ceil(math.log10(max(xs)))
    y0, y1 = math.floor(math.log10(min(values))), math.ceil(math.log10(max(values)))
    if x0 == x1:
        x1 += 1
    if y0 == y1:
        y1 += 1
    plot_w, plot_h = WIDTH - LEFT - RIGHT, HEIGHT - TOP - BOTTOM

    def px(x):
        return LEFT + (math.log10(x) - x0) / (x1 - x0) * plot_w

    def py(y):
        return TOP + plot_h - (math.log10(y) - y0) / (y1 - y0) * plot_h

    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        f'font-family="sans-serif" font-size="12">',
        f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>',
    ]
    for e in range(x0, x1 + 1):
        x = LEFT + (e - x0) / (x1 - x0) * plot_w
        out.append(f'<line x1="{x:.1f}" y1="{TOP}" x2="{x:.1f}" y2="{TOP + plot_h}" stroke="#eee"/>')
        out.append(f'<text x="{x:.1f}" y="{TOP + plot_h + 18}" text-anchor="middle">{10 ** e:,}</text>')
    for e in range(y0, y1 + 1):
        y = TOP + plot_h - (e - y0) / (y1 - y0) * plot_h
        out.append(f'<line x1="{LEFT}" y1="{y:.1f}" x2="{LEFT + plot_w}" y2="{y:.1f}" stroke="#eee"/>')
        label = f"{10.0 ** e:g} s"
        out.append(f'<text x="{LEFT - 6}" y="{y + 4:.1f}" text-anchor="end">{label}</text>')
    out.append(f'<rect x="{LEFT}" y="{TOP}" width="{plot_w}" height="{plot_h}" fill="none" stroke="#333"/>')
    out.append(f'<text x="{LEFT + plot_w / 2}" y="{HEIGHT - 15}" text-anchor="middle">'
               "KJSNFA rows of the closed year (solid: 499 balance rows, one voucher)</text>")
    for i, (column, label, colour) in enumerate(SERIES):
        points = [(px(x), py(float(r[column]))) for x, r in zip(xs, rows) if float(r[column]) > 0]
        if not points:
            continue
        path = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
        out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"/>')
        for x, y in points:
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="3" fill="{colour}"/>')
        ly = TOP + 10 + i * 20
        out.append(f'<line x1="{LEFT + plot_w + 15}" y1="{ly}" x2="{LEFT + plot_w + 35}" y2="{ly}" '
                   f'stroke="{colour}" stroke-width="2"/>')
        out.append(f'<text x="{LEFT + plot_w + 40}" y="{ly + 4}" font-size="11">{label}</text>')
    for j, (column, label, colour) in enumerate(MANY_SERIES):
        points = [(px(int(r["rows"])), py(float(r[column])), r) for r in many
                  if float(r[column]) > 0]
        if not points:
            continue
        path = " ".join(f"{x:.1f},{y:.1f}" for x, y, _ in points)
        out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2" '
                   'stroke-dasharray="6,4"/>')
        for x, y, r in points:
            out.append(f'<rect x="{x - 3:.1f}" y="{y - 3:.1f}" width="6" height="6" '
                       f'fill="{colour}"/>')
            if column == "run_s":
                out.append(f'<text x="{x - 6:.1f}" y="{y - 8:.1f}" text-anchor="end" '
                           f'font-size="10">{int(r["balance_rows"]):,}</text>')
        ly = TOP + 10 + (len(SERIES) + j) * 20
        out.append(f'<line x1="{LEFT + plot_w + 15}" y1="{ly}" x2="{LEFT + plot_w + 35}" y2="{ly}" '
                   f'stroke="{colour}" stroke-width="2" stroke-dasharray="6,4"/>')
        out.append(f'<text x="{LEFT + plot_w + 40}" y="{ly + 4}" font-size="11">{label}</text>')
    out.append("</svg>")
    with open(target, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
