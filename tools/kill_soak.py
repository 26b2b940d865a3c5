#!/usr/bin/env python3
"""Kill soak: the game is killed (SIGKILL) at random moments of play, again and again, on one data
folder. After every kill the store must pass SQLite's integrity check, hold the one table the game
lays out, and keep every value that only grows in play (apples, high score, high stage) at least
where the last check saw it; the next start must not call the store damaged or move it aside.

    tools/kill_soak.py --bin build/release/src/app/spinwood --kills 1000 [--jobs 2] [--seed 1]

Each job plays on its own data folder. Prints the figures at the end; exit 1 on any fault.
"""
import argparse
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# Saved values that a bot's play can only raise.
GROWING = ("Player's Apple", "Player's HighScore", "Player's HighStage")


def read_store(path):
    """(faults, values) of the store at `path`, read the way a restart would see it."""
    if not os.path.exists(path):
        return [], {}
    faults = []
    db = sqlite3.connect(path, timeout=5)
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        if check != "ok":
            faults.append("integrity check: " + check)
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
        version = db.execute("PRAGMA user_version").fetchone()[0]
        if tables and (tables != ["prefs"] or version != 1):
            faults.append("schema: tables %s, version %s" % (tables, version))
        values = {}
        if "prefs" in tables:
            for key, int_value in db.execute("SELECT key, int_value FROM prefs"):
                values[key] = int_value
        return faults, values
    finally:
        db.close()


def soak(args, job, kills, rng, report):
    data = tempfile.mkdtemp(prefix="spinwood-soak-%d-" % job)
    store = os.path.join(data, "prefs.sqlite3")
    seen = {}
    faults = []
    for n in range(kills):
        # Early kills hit the very first start and the store's creation; later ones, play.
        delay = rng.uniform(0.002, 0.15) if n % 10 == 0 else rng.uniform(0.05, args.max_seconds)
        cmd = [args.bin, "--headless", "--scene", "GameScene", "--bot", "smart", "--seed", str(rng.randrange(1 << 30)),
               "--data-dir", data, "--frames", "100000000"]
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(delay)
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
            report["killed"] += 1
        else:
            report["ended"] += 1
        _, err = proc.communicate()
        text = err.decode("utf-8", "replace")
        for line in text.splitlines():
            if "damaged" in line or "Cannot open the preference store" in line or "cannot keep saves" in line:
                faults.append("run %d: %s" % (n, line))
        moved = [f for f in os.listdir(data) if ".corrupt-" in f]
        if moved:
            faults.append("run %d: store moved aside: %s" % (n, moved))
            break
        problems, values = read_store(store)
        faults += ["run %d: %s" % (n, p) for p in problems]
        for key in GROWING:
            if key in values and values[key] is not None:
                if values[key] < seen.get(key, values[key]):
                    faults.append("run %d: %s went back from %d to %d" % (n, key, seen[key], values[key]))
                seen[key] = max(seen.get(key, values[key]), values[key])
        report["checks"] += 1
        if faults:
            break
    report["last"][job] = dict(seen)
    report["faults"] += faults
    subprocess.run(["rm", "-rf", data])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", required=True, help="the game binary")
    ap.add_argument("--kills", type=int, default=1000, help="runs in all (each killed unless it ended first)")
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--max-seconds", type=float, default=2.5, help="latest kill after a start")
    args = ap.parse_args()

    import threading
    report = {"killed": 0, "ended": 0, "checks": 0, "faults": [], "last": {}}
    start = time.time()
    threads = []
    for job in range(args.jobs):
        share = args.kills // args.jobs + (1 if job < args.kills % args.jobs else 0)
        t = threading.Thread(target=soak, args=(args, job, share, random.Random(args.seed * 1000 + job), report))
        t.start()
        threads.append(t)
    for t in threads:
        t.join()
    print("kill soak: %d runs killed, %d ended before their kill, %d store checks, %.0f s" %
          (report["killed"], report["ended"], report["checks"], time.time() - start))
    for job, values in sorted(report["last"].items()):
        print("  data folder %d at the end: %s" % (job, ", ".join("%s %d" % kv for kv in sorted(values.items())) or "no values"))
    for f in report["faults"]:
        print("FAULT " + f)
    return 1 if report["faults"] else 0


if __name__ == "__main__":
    sys.exit(main())
