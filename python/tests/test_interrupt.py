"""Ctrl-C during a long call: a child interpreter sent SIGINT while evaluate,
uncertainty or map works raises KeyboardInterrupt well before the call would
have ended, with the workers stopped and the memory of the results given
back; the interpreter then computes on as before. The same call runs
uninterrupted beside it, so that the comparison holds on a slow or busy
machine too."""

import json
import signal
import subprocess
import sys
import time

import pytest

# Each call takes a few seconds on one thread and some hundred megabytes; its
# inputs are made before it starts.
CALLS = {
    "evaluate": "feedzone.evaluate(N=speeds, threads=THREADS)",
    "uncertainty": "feedzone.uncertainty({'fbc': ('uniform', 0.6, 0.9), 'fs': ('normal', 0.25, 0.03)}, "
    "samples=3_000_000, threads=THREADS)",
    "map": "feedzone.map('N', 10, 120, 2000, 'PR', 1, 1e30, 2000, log2=True, threads=THREADS)",
}

CHILD = """
import gc, json, sys, threading, time, tracemalloc
import numpy as np
import feedzone
THREADS = {threads}
feedzone.evaluate(N=[1.0, 2.0])
speeds = np.linspace(1, 500, 4_000_000)
tracemalloc.start()
before = tracemalloc.get_traced_memory()[0]
print("calling", flush=True)
start = time.monotonic()
try:
    {call}
    outcome = "returned"
except KeyboardInterrupt:
    outcome = "KeyboardInterrupt"
end = time.monotonic()
gc.collect()
held = tracemalloc.get_traced_memory()[0] - before
again = feedzone.evaluate(N=[52.0, 60.0]).Q[:, 0].tolist()
print(json.dumps({{"outcome": outcome, "start": start, "end": end, "held": held,
                   "threads": threading.active_count(), "again": again}}), flush=True)
"""


def start_child(call, threads):
    child = subprocess.Popen(
        [sys.executable, "-c", CHILD.format(call=call, threads=threads)],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
    )
    assert child.stdout.readline() == "calling\n", child.stderr.read()
    return child


def report(child):
    out, err = child.communicate(timeout=600)
    assert child.returncode == 0, err
    return json.loads(out)


@pytest.mark.parametrize("threads", [1, 2])
@pytest.mark.parametrize("name", CALLS)
def test_ctrl_c_stops_a_long_call(name, threads):
    """Two children make the same call side by side, under the same load; one
    is sent SIGINT shortly after it started and must stop long before the
    other ends."""
    children = []
    try:
        children.append(start_child(CALLS[name], threads))
        children.append(start_child(CALLS[name], threads))
        time.sleep(0.3)
        sent = time.monotonic()
        children[1].send_signal(signal.SIGINT)
        whole, stopped = (report(child) for child in children)
    finally:
        for child in children:
            child.kill()
            child.wait()
    assert whole["outcome"] == "returned"
    assert stopped["outcome"] == "KeyboardInterrupt"
    waited = stopped["end"] - sent
    left = whole["end"] - sent
    assert waited < left / 5, f"{waited:.3f} s after SIGINT; the call that ran on ended {left:.3f} s after it"
    assert stopped["threads"] == 1
    assert stopped["held"] < 1_000_000, f"{stopped['held']} bytes still held"
    assert stopped["again"] == whole["again"]
