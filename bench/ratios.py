#!/usr/bin/env python3
"""Prints the benchmark ratios from a Google Benchmark JSON file made with repetitions.

Every figure is a median over the repetitions; cases are compared only within one run, since
absolute times on a shared machine drift from run to run.
"""
import json
import sys


def medians(path):
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            out[b["run_name"]] = b
    return data.get("context", {}), out


def main():
    context, m = medians(sys.argv[1])

    def t(name):
        return m[name]["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[m[name]["time_unit"]]

    def ns_per_vertex(name):
        return 1e9 / m[name]["items_per_second"]

    levels = [20, 1000, 100000]

    print(f"machine: {context.get('num_cpus', '?')} cores,"
          " software rendering (Mesa llvmpipe under Xvfb)")
    print("medians over", m["BM_Sampler/20"].get("repetitions", "?"), "repetitions\n")

    print("Sampler alone, vertices stored (goal: de Boor / sampler >= 3)")
    print(f"{'L':>8} {'sampler ns/v':>13} {'de Boor ns/v':>13} {'de Boor/sampler':>16}")
    for L in levels:
        s, d = ns_per_vertex(f"BM_Sampler/{L}"), ns_per_vertex(f"BM_DeBoor/{L}")
        print(f"{L:>8} {s:>13.2f} {d:>13.2f} {d / s:>15.2f}x")

    print("\nSampler beside its arithmetic written inline (goal: sampler / inline <= 1.10)")
    print(f"{'L':>8} {'sampler ns/v':>13} {'inline ns/v':>13} {'sampler/inline':>16}")
    for L in levels:
        s, i = ns_per_vertex(f"BM_Sampler/{L}"), ns_per_vertex(f"BM_InlineReference/{L}")
        print(f"{L:>8} {s:>13.2f} {i:>13.2f} {s / i:>15.2f}x")

    fixed = t("BM_DrawOneLine")
    print("\nDrawing the curve, glFinish included (goals: a/b <= 1.15 at L >= 1000; c/a >= 1.3)")
    print(f"fixed cost of any drawing (one line + glFinish): {fixed / 1e3:.1f} us")
    print(f"{'L':>8} {'draws':>6} {'a us':>10} {'b us':>10} {'c us':>10} {'a/b':>7} {'c/a':>7}"
          f" {'c/a less fixed':>15}")
    for L, draws in [(20, 1), (1000, 1), (100000, 1), (20, 100)]:
        a = t(f"BM_DrawCurve_Sampler/{L}/{draws}")
        b = t(f"BM_DrawCurve_Precomputed/{L}/{draws}")
        c = t(f"BM_DrawCurve_GluNurbs/{L}/{draws}")
        # The fixed cost is paid once per glFinish, whatever was drawn before it.
        print(f"{L:>8} {draws:>6} {a / 1e3:>10.1f} {b / 1e3:>10.1f} {c / 1e3:>10.1f} {a / b:>7.3f}"
              f" {c / a:>7.2f} {(c - fixed) / (a - fixed):>15.2f}")
    print("  a: sampler into glVertex3f  b: precomputed vertices  c: GLU NURBS renderer")
    print("  draws: curves drawn per glFinish (1 is a frame's; 100 spreads the fixed cost)")

    frame, bare = t("BM_Frame"), t("BM_FrameWithoutCurve")
    print(f"\nWhole frame at L = 20 (swap included): {frame / 1e3:.1f} us; without the curve "
          f"{bare / 1e3:.1f} us; the curve's share {100 * (frame - bare) / frame:.1f}%")

    # A frame at level L costs the frame at 20 plus the extra vertices at the drawing slope
    # measured between L = 1000 and L = 100000.
    a1, a2 = t("BM_DrawCurve_Sampler/1000/1"), t("BM_DrawCurve_Sampler/100000/1")
    v1, v2 = (m[f"BM_DrawCurve_Sampler/{L}/1"]["vertices"] for L in (1000, 100000))
    slope = (a2 - a1) / (v2 - v1)  # ns per extra vertex
    budget = 1e9 / 60
    segments = 5  # each level more adds one vertex to each segment
    largest = int((budget - frame) / slope / segments) + 20
    print(f"drawing slope {slope:.1f} ns per vertex:"
          f" about L = {largest} still draws at 60 frames a second")


if __name__ == "__main__":
    main()
