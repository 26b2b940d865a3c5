#!/usr/bin/env python3
"""Gaps between presents from a trace of bench/FirstPresentProbe.c (int64 ns per present):
p50, p99, max and how many exceed a budget.  present_gaps.py TRACE [--skip N] [--budget-ms 12.5]"""
import argparse
import struct

ap = argparse.ArgumentParser()
ap.add_argument("trace")
ap.add_argument("--skip", type=int, default=80, help="presents to skip at the start (scene start)")
ap.add_argument("--budget-ms", type=float, default=12.5)
a = ap.parse_args()
data = open(a.trace, "rb").read()
t = [v[0] for v in struct.iter_unpack("<q", data[: len(data) // 8 * 8])][a.skip:]
gaps = sorted((b - x) / 1e6 for x, b in zip(t, t[1:]))
if not gaps:
    raise SystemExit("no presents")
q = lambda f: gaps[min(len(gaps) - 1, int(f * len(gaps)))]
print(f"presents {len(t)}, fps {(len(t) - 1) / ((t[-1] - t[0]) / 1e9):.2f}, gap p50 {q(0.5):.2f} ms, "
      f"p99 {q(0.99):.2f} ms, max {gaps[-1]:.2f} ms, over {a.budget_ms} ms: {sum(g > a.budget_ms + 0.05 for g in gaps)}")
