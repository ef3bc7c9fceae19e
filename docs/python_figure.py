"""Draws docs/python_speed_fbc.png, the figure of docs/python.md, from the
module: the outputs of the four cases against the screw speed and against the
circumferential barrel friction f_bc, with the stretches outside the physical
range shaded and those where Case 1 faults hatched. Run with the interpreter
the module was built for, from the build tree (scripts/figures.sh does):

    PYTHONPATH=build/default/python /usr/bin/python3 docs/python_figure.py [OUTPUT]
"""

import pathlib
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.patches as patches  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import feedzone  # noqa: E402



def stretches(mask, x):
    """The [start, end] of each run of True in mask, reaching halfway to the neighbours."""
    edges = np.diff(np.concatenate(([0], mask.astype(np.int8), [0])))
    middles = np.concatenate(([x[0]], (x[1:] + x[:-1]) / 2, [x[-1]]))
    return [(middles[start], middles[end]) for start, end in zip(np.flatnonzero(edges == 1), np.flatnonzero(edges == -1))]


def panel(axes, x, result, label):
    for start, end in stretches(~result.valid, x):
        axes.axvspan(start, end, color="0.9", zorder=0)
    for start, end in stretches(result.case_status[:, 0] != "ok", x):
        axes.axvspan(start, end, facecolor="none", edgecolor="0.6", hatch="///", linewidth=0, zorder=0)
    for case, name in enumerate(feedzone.CASE_NAMES):
        Q = result.Q[:, case]
        # Outside the physical range the numbers describe nothing: a faint line, broken where it jumps.
        outside = np.where(result.valid, np.nan, Q)
        outside[1:][np.abs(np.diff(Q)) > 100] = np.nan
        line = axes.plot(x, np.where(result.valid, Q, np.nan), label=name, linewidth=1.4)[0]
        axes.plot(x, outside, color=line.get_color(), linewidth=0.8, alpha=0.4)
    axes.set_xlabel(label)
    axes.grid(True, color="0.85", linewidth=0.5)


def main():
    output = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).with_name("python_speed_fbc.png"))
    speeds = np.linspace(1, 150, 300)
    frictions = np.linspace(0.1, 1.0, 1801)
    by_speed = feedzone.evaluate(N=speeds)
    by_friction = feedzone.evaluate(fbc=frictions)

    figure, (left, right) = plt.subplots(1, 2, figsize=(10, 4.2), sharey=True, layout="constrained")
    panel(left, speeds, by_speed, "screw speed N (rpm)")
    panel(right, frictions, by_friction, "barrel friction f_bc, circumferential (-)")
    left.set_ylabel("output Q (cm³/s)")
    right.set_ylim(-50, 300)
    handles = right.get_legend_handles_labels()[0] + [
        patches.Patch(color="0.9", label="outside the physical range"),
        patches.Patch(facecolor="none", edgecolor="0.6", hatch="///", linewidth=0, label="Case 1 faults"),
    ]
    right.legend(handles=handles, loc="lower right", fontsize=8)
    figure.suptitle("feedzone.evaluate: the four cases, all else default", fontsize=11)
    figure.savefig(output, dpi=110)
    print(f"{output}: {len(speeds)} speeds and {len(frictions)} frictions")


if __name__ == "__main__":
    main()
