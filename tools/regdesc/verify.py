#!/usr/bin/env python3
"""Checks access/db/*.reg against the inventories: field indexes, positions,
widths, entry counts; and the description's own consistency per variant."""
import re, sys, glob, os
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert as c

V = c.VARIANTS


def read_db(d):
    regs = {}
    for fn in sorted(glob.glob(os.path.join(d, "*.reg"))):
        cur = None
        for ln, line in enumerate(open(fn), 1):
            s = line.split("#")[0].split()
            if not s:
                continue
            if s[0] == "register":
                cur = {"name": s[1], "mem": len(s) > 2, "vars": list(V), "geo": {}, "over": {},
                       "fields": [], "where": f"{fn}:{ln}"}
                continue
            k = s[0]
            if k == "variants":
                cur["vars"] = s[1:]
            elif k in ("entries", "inst", "tlas", "bytes", "base", "group"):
                cur["geo"][k] = s[1] if k == "group" else int(s[1], 0)
            elif k.startswith("@"):
                cur["over"].setdefault(k[1:], {})[s[1]] = s[2] if s[1] == "group" else int(s[2], 0)
            elif k == "field":
                only = s[7].split(",") if len(s) > 7 and s[6] == "only" else None
                cur["fields"].append((s[1], int(s[2]), int(s[3]), int(s[4]), s[5], only))
            elif k == "end":
                regs[cur["name"]] = cur
                cur = None
    return regs


def geo(r, v, k, d):
    return r["over"].get(v, {}).get(k, r["geo"].get(k, d))


def check_self(regs):
    bad = 0
    for r in regs.values():
        names = sorted({f[0] for f in r["fields"]})
        for v in r["vars"]:
            b = geo(r, v, "bytes", 4)
            words = b // 4
            used = {}
            seen = set()
            for (n, w, bit, wd, fl, only) in r["fields"]:
                if only and v not in only:
                    continue
                if n in seen:
                    print(f"{r['where']}: {r['name']} dup field {n} in {v}")
                    bad += 1
                seen.add(n)
                for (ww, bb) in c.bits_of(w, bit, wd):
                    if ww < 0 or ww >= words:
                        print(f"{r['where']}: {r['name']}.{n} outside entry in {v}")
                        bad += 1
                        break
                    if (ww, bb) in used:
                        print(f"{r['where']}: {r['name']}.{n} overlaps {used[(ww, bb)]} in {v}")
                        bad += 1
                        break
                    used[(ww, bb)] = n
    return bad


def check_facts(regs, src):
    blocks = []
    for f in sorted(glob.glob(os.path.join(src, "*.md"))):
        blocks += c.parse_file(f)
    names = {b["name"] for b in blocks}
    missing = names - set(regs)
    for m in sorted(missing):
        print("missing register", m)
    bad = len(missing)
    for b in blocks:
        r = regs.get(b["name"])
        if not r:
            continue
        order = sorted({f[0] for f in r["fields"]})
        fmap = {}
        for f in r["fields"]:
            fmap.setdefault(f[0], []).append(f)
        for line in b["fields"]:
            for f in c.parse_field_line(line):
                if f.name not in fmap:
                    print(f"{r['name']}: field {f.name} missing (source {b['src']})")
                    bad += 1
                    continue
                if f.index is not None and order.index(f.name) != f.index:
                    print(f"{r['name']}.{f.name}: index {order.index(f.name)} != {f.index} (source {b['src']})")
                    bad += 1
                recs = fmap[f.name]
                ws = {x[3] for x in recs}
                for v, w in f.widths.items():
                    if w not in ws:
                        print(f"{r['name']}.{f.name}: width {sorted(ws)} != {w} ({v}, source {b['src']})")
                        bad += 1
                if f.word is not None and all(x[1] != f.word for x in recs):
                    print(f"{r['name']}.{f.name}: word {recs[0][1]} != {f.word} (source {b['src']})")
                    bad += 1
                if f.bit is not None and all(x[2] != f.bit for x in recs):
                    print(f"{r['name']}.{f.name}: bit {recs[0][2]} != {f.bit} (source {b['src']})")
                    bad += 1
        g = c.parse_geometry(b["geometry"])
        for key, k2 in (("entries", "entries"), ("inst", "inst"), ("tlas", "tlas"), ("entry_bytes", "bytes")):
            for v, val in g.get(key, {}).items():
                vs = [v] if v in V else r["vars"]
                for vv in vs:
                    if vv not in r["vars"]:
                        continue
                    have = geo(r, vv, k2, 1 if k2 != "bytes" else 4)
                    if have != val:
                        print(f"{r['name']}: {k2} {have} != {val} ({vv}, source {b['src']})")
                        bad += 1
    return bad


if __name__ == "__main__":
    regs = read_db(sys.argv[1])
    n = check_self(regs)
    if len(sys.argv) > 2:
        n += check_facts(regs, sys.argv[2])
    print(f"{len(regs)} registers, {n} problems")
