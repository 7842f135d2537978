#!/usr/bin/env python3
"""Runs our benchmarks beside their LÖVE peers and prints one table.

Each pair runs ours, then the peer (alternated, pinned to the same cores, on
the display given by DISPLAY): sprites as wall time per frame after warm-up
frames, the start as the time to the first presented frame (the first-swap
shim, for both), memory as peak resident size over the same seconds (ours at
the main menu, the peer's empty game). The table holds the medians, the
ratio ours/peer (median of the pairs' ratios) and the spread of those ratios.
Then the video and audio benchmarks and the rest, once each, as rows.

Usage: bench_pairs.py BUILD_DIR PEERS_DIR [--pairs N] [--cpus LIST] [--only KINDS] [--cases PATTERN]
"""
import argparse
import glob
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MOTIONS = [
    # (row words, benchmark suffix, the peer's MOTION): as in bench/quad_bench.cpp
    ("whole pixels", "", ""),
    ("half pixels", "Half", "half"),
    ("turned and scaled", "Turn", "turn"),
    ("tinted", "Tint", "tint"),
]
SPRITE_CASES = [
    # (row, benchmark, sprites, grouped, motion, warm frames, timed frames): as in bench/quad_bench.cpp
    (f"{count:,} sprites, {order}, {words} (ms a frame)", f"BM_Sprites{count}{order.capitalize()}{suffix}",
     count, order == "grouped", motion, warm, frames)
    for count, warm, frames in [(10000, 5, 20), (1000, 20, 100), (100, 50, 300)]
    for order in ["interleaved", "grouped"]
    for words, suffix, motion in MOTIONS
] + [("one sprite (ms a frame)", "BM_OneSprite", 1, False, "", 50, 500)]
MEMORY_SECONDS = 12


def run(cmd, env=None, timeout=600):
    return subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=timeout)


class Pairs:
    def __init__(self, args):
        self.build = os.path.abspath(args.build)
        self.peers = os.path.abspath(args.peers)
        self.pairs = args.pairs
        self.pin = ["taskset", "-c", args.cpus] if args.cpus and shutil.which("taskset") else []
        self.love = shutil.which("love")
        self.shim = os.path.join(self.build, "bench", "first_swap.so")
        self.game = os.path.join(self.build, "game", "larkspur")
        self.home = tempfile.mkdtemp(prefix="larkspur-bench-")
        self.rows = []
        self.why = ""
        self.cases = args.cases

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items() if not k.startswith("LARKSPUR_")}
        env["XDG_DATA_HOME"] = self.home
        env.update({k: str(v) for k, v in extra.items()})
        return env

    # --- one measurement of each kind; None when it failed ---
    def ours_sprites(self, bench):
        r = run(self.pin + [os.path.join(self.build, "bench", "quad_bench"), f"--benchmark_filter=^{bench}/",
                            "--benchmark_format=json"], env=self.env())
        try:
            b = json.loads(r.stdout)["benchmarks"][0]
            return None if b.get("error_occurred") else b["real_time"]
        except (ValueError, KeyError, IndexError):
            return None

    def peer_sprites(self, sprites, grouped, motion, warm, frames):
        extra = dict(SPRITES=sprites, FRAMES=warm + frames, WARM=warm)
        if grouped:
            extra["GROUPED"] = 1
        if motion:
            extra["MOTION"] = motion
        r = run(self.pin + [self.love, os.path.join(self.peers, "love-sprites")], env=self.env(**extra))
        m = re.search(r"steady_ms_per_frame=([0-9.]+)", r.stdout)
        return float(m.group(1)) if m else None

    def first_swap(self, cmd, **extra):
        out = os.path.join(self.home, "first_swap.txt")
        if os.path.exists(out):
            os.remove(out)
        env = self.env(LD_PRELOAD=self.shim, FIRST_SWAP_OUT=out, FIRST_SWAP_EXIT=1, **extra)
        env["FIRST_SWAP_T0_NS"] = str(time.monotonic_ns())
        run(self.pin + cmd, env=env)
        try:
            return float(open(out).read().split()[0])
        except (OSError, IndexError, ValueError):
            return None

    def game_log(self):
        try:
            return open(os.path.join(self.home, "Tarsel", "Larkspur", "game.log"), errors="replace").read()
        except OSError:
            return ""

    def ours_start(self):
        ms = self.first_swap([self.game], LARKSPUR_QUIT_AFTER=20)
        if "\nSplash " in self.game_log():
            return ms
        self.why = "the log does not show the splash screen: " + self.game_log()[-300:]
        return None

    def peer_start(self):
        return self.first_swap([self.love, os.path.join(self.peers, "love-empty")], PEER_SECONDS=20)

    def peak_rss(self, cmd, env):
        r = run(["/usr/bin/time", "-v"] + self.pin + cmd, env=env)
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr)
        return int(m.group(1)) / 1024.0 if m else None

    def ours_memory(self):
        mb = self.peak_rss([self.game], self.env(LARKSPUR_QUIT_AFTER=MEMORY_SECONDS))
        if "g_main_screen" in self.game_log():
            return mb
        self.why = "the log does not show the main menu: " + self.game_log()[-300:]
        return None

    def peer_memory(self):
        return self.peak_rss([self.love, os.path.join(self.peers, "love-empty")],
                             self.env(PEER_SECONDS=MEMORY_SECONDS))

    # --- pairs ---
    def pair_row(self, name, ours, peer, unit):
        o, p, ratios = [], [], []
        for _ in range(self.pairs):
            a = ours()
            b = peer() if self.love else None
            if a is not None:
                o.append(a)
            if b is not None:
                p.append(b)
            if a is not None and b is not None and b > 0:
                ratios.append(a / b)
        row = {"name": name, "unit": unit, "ours": o, "peer": p, "ratios": ratios}
        if not self.love:
            row["note"] = "LÖVE (love) is not installed: no peer"
        elif not p:
            row["note"] = "the peer did not run"
        if not o:
            row["note"] = "ours did not run: " + self.why
        self.rows.append(row)
        print(f"  {name}: ours {fmt_list(o)}  peer {fmt_list(p)}", file=sys.stderr, flush=True)

    def measure(self, kinds):
        for name, bench, sprites, grouped, motion, warm, frames in SPRITE_CASES:
            if "sprites" not in kinds:
                break
            if self.cases and not re.search(self.cases, bench):
                continue
            self.pair_row(name, lambda: self.ours_sprites(bench),
                          lambda: self.peer_sprites(sprites, grouped, motion, warm, frames), "ms")
        if "start" in kinds:
            self.start_rows()
        if "memory" in kinds:
            self.pair_row(f"peak resident memory over {MEMORY_SECONDS} s (MB; ours: main menu, LÖVE: empty game)",
                          self.ours_memory, self.peer_memory, "MB")

    def start_rows(self):
        # One run first makes the player folder, so the timed ones start as a player's later starts do.
        self.ours_start()
        self.pair_row("start to the first frame (ms; ours: the splash, LÖVE: empty game)",
                      self.ours_start, self.peer_start, "ms")

    def other_benchmarks(self, extra_args):
        for path in sorted(glob.glob(os.path.join(self.build, "bench", "*_bench"))):
            name = os.path.basename(path)
            if name == "quad_bench":
                continue
            r = run(self.pin + [path, "--benchmark_format=json"] + extra_args, env=self.env(), timeout=1800)
            try:
                data = json.loads(r.stdout)
            except ValueError:
                self.rows.append({"name": name, "note": "failed: " + r.stderr.strip()[-200:]})
                continue
            benches = {b["name"]: b for b in data.get("benchmarks", [])}
            for b in data.get("benchmarks", []):
                if b.get("error_occurred"):
                    self.rows.append({"name": b["name"], "note": "skipped: " + b.get("error_message", "")})
                    continue
                if name == "video_bench" and "FfmpegDecodeToBgra" in b["name"]:
                    continue
                row = {"name": b["name"], "unit": b["time_unit"], "ours": [b["real_time"]], "peer": [],
                       "ratios": [], "counters": counters(b)}
                if name == "video_bench" and "DecodeAndConvert" in b["name"]:
                    ff = next((x for x in benches.values() if "FfmpegDecodeToBgra" in x["name"]), None)
                    if ff and not ff.get("error_occurred") and b.get("frames_per_second"):
                        # Time a frame, ours and ffmpeg's (one thread, to BGRA).
                        row = {"name": "video decoding, 640x480 Theora (ms a frame; peer: ffmpeg)", "unit": "ms",
                               "ours": [1000.0 / b["frames_per_second"]],
                               "peer": [1000.0 / ff["frames_per_second"]],
                               "ratios": [ff["frames_per_second"] / b["frames_per_second"]]}
                    else:
                        row["note"] = "ffmpeg is not installed: no peer"
                if b.get("replicgen_ms") and b.get("soxi_ms"):
                    row = {"name": "replicgen, voice-line lengths (ms a file; peer: soxi)", "unit": "ms",
                           "ours": [b["replicgen_ms"]], "peer": [b["soxi_ms"]],
                           "ratios": [b["replicgen_ms"] / b["soxi_ms"]]}
                self.rows.append(row)


def counters(b):
    skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
            "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
            "aggregate_name", "aggregate_unit", "error_occurred", "error_message"}
    return ", ".join(f"{k}={v:g}" if isinstance(v, float) else f"{k}={v}" for k, v in b.items() if k not in skip)


def fmt(v):
    return "-" if v is None else (f"{v:.3g}" if v < 100 else f"{v:.0f}")


def fmt_list(values):
    return "[" + " ".join(fmt(v) for v in values) + "]"


def print_table(rows, pairs):
    head = ("work", "LÖVE", "ours", "ours/LÖVE", f"ratio spread (min-max of {pairs} pairs)", "notes")
    lines = []
    for r in rows:
        if "ours" not in r:
            lines.append((r["name"], "", "", "", "", r.get("note", "")))
            continue
        med = lambda v: statistics.median(v) if v else None
        ratio = med(r["ratios"])
        spread = f"{min(r['ratios']):.2f}-{max(r['ratios']):.2f}" if len(r["ratios"]) > 1 else ""
        note = r.get("note", "") or r.get("counters", "")
        lines.append((r["name"], fmt(med(r["peer"])), fmt(med(r["ours"])) + " " + r["unit"],
                      f"{ratio:.2f}" if ratio is not None else "", spread, note))
    widths = [max(len(x[i]) for x in lines + [head]) for i in range(len(head))]
    out = "| " + " | ".join(h.ljust(w) for h, w in zip(head, widths)) + " |\n"
    out += "|" + "|".join("-" * (w + 2) for w in widths) + "|\n"
    for x in lines:
        out += "| " + " | ".join(c.ljust(w) for c, w in zip(x, widths)) + " |\n"
    print(out, end="")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("peers")
    ap.add_argument("--pairs", type=int, default=5)
    ap.add_argument("--cpus", default="")
    ap.add_argument("--only", default="", help="comma-separated pair kinds (sprites,start,memory), no other benchmarks")
    ap.add_argument("--cases", default="", help="a pattern: only the sprite benchmarks whose names it finds")
    args, rest = ap.parse_known_args()
    args.rest = [a for a in rest if a != "--"]
    p = Pairs(args)
    try:
        p.measure(args.only.split(",") if args.only else ["sprites", "start", "memory"])
        if not args.only:
            p.other_benchmarks(args.rest)
    finally:
        shutil.rmtree(p.home, ignore_errors=True)
    print_table(p.rows, args.pairs)


if __name__ == "__main__":
    main()
