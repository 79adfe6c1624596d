#!/usr/bin/env python3
"""One-off converter: register inventories (markdown) -> access/db/*.reg.

Usage: convert.py <inventory-dir> <out-dir> [--overrides overrides.reg]

The build never runs this script; the committed .reg files stand on their own.
Registers given in the overrides file replace the converted ones whole.
"""
import re
import sys
import os
import itertools
from collections import defaultdict, OrderedDict

VARIANTS = ("VK", "ORVEN", "VN")
CPU_PREFIXES = {"A53", "Ftn", "Ftv", "Ftx", "St0", "St1", "Svn", "Svv", "Svx"}
SECTION_SKIP = {"Families", "Registers described but not named",
                "Observations (layout rules implied by the p" "iece)", "Conflicts"}
LOG = []


def log(msg):
    LOG.append(msg)


# ---------------------------------------------------------------- parsing

def source_id(path):
    b = os.path.basename(path)
    m = re.match(r"\D*(\d+)", b)
    return int(m.group(1))


def parse_file(path):
    pid = source_id(path)
    blocks = []
    text = open(path, encoding="utf-8").read().split("\n")
    in_regs = pid == 7  # inventory 7 has no H1 "Registers" section
    cur = None
    key = None
    for line in text:
        if line.startswith("# "):
            t = line[2:].strip()
            in_regs = t.startswith("Registers")
            cur = None
            continue
        if line.startswith("## "):
            name = line[3:].strip()
            cur = None
            if not in_regs and pid != 7:
                continue
            if name in SECTION_SKIP or not re.fullmatch(r"[A-Za-z0-9_]+", name):
                continue
            if name.startswith("mem_"):
                name = name[4:]
            cur = {"name": name, "src": pid, "kind": "", "variants": "",
                   "geometry": "", "fields": [], "notes": ""}
            blocks.append(cur)
            key = None
            continue
        if cur is None:
            continue
        m = re.match(r"^(kind|variants|geometry|fields|notes|parts):\s*(.*)$", line)
        if m:
            key = m.group(1)
            if key in ("kind", "variants", "geometry", "notes"):
                cur[key] = m.group(2)
            continue
        if line.startswith("- ") and key == "fields":
            cur["fields"].append(line[2:])
            continue
        if key == "notes" and line.strip():
            cur["notes"] += " " + line.strip()
    return blocks


# ---------------------------------------------------------------- variants

def variant_tokens(s):
    return [v for v in re.findall(r"\b(VK|ORVEN|VN)\b", s)]


def parse_variants(s, pid):
    """-> (present set, exact flag, absent set)"""
    s = s.strip()
    absent = set()
    m = re.search(r"absent:\s*([A-Z ]+)", s)
    if m:
        absent |= set(variant_tokens(m.group(1)))
    if re.match(r"absent in VK", s) or "absent from the VK database" in s:
        absent.add("VK")
    head = re.split(r"[;(]", s, 1)[0]
    pos = set(variant_tokens(head))
    exact = False
    if "-only" in head or "only" in head:
        exact = True
    if head.strip() == "unknown":
        pos = set()
    # statements made in a variant's own context restrict the set
    # (weakly: a register of the common body keeps its other variants)
    if pos and pos <= {"ORVEN", "VN"} and not exact and not absent:
        exact = "weak" if pid == 7 else True
    if pid == 2 and pos == {"VK", "ORVEN"} and "VN not stated" not in s:
        exact = True
    return pos, exact, absent


# ---------------------------------------------------------------- numbers

def first_int(s):
    m = re.search(r"0x[0-9A-Fa-f]+|\d+", s)
    if not m:
        return None
    return int(m.group(0), 0)


def per_variant_values(s, bounds=None):
    """'4096 (VK, ORVEN); 6144 (VN)' -> {'VK':4096,...}; plain '512' -> {'*':512}.
    Lower bounds ('>=N', '>N') go to bounds instead."""
    out = {}
    s = s.strip()
    if s.startswith("?") or not s:
        return out
    for seg in re.split(r";\s*", s):
        m = re.match(r"\s*(>=|>|<=|<)?\s*(0x[0-9A-Fa-f]+|\d+)(?:\.\.(\d+))?\s*(\(([^)]*)\))?", seg)
        if not m:
            continue
        op, val = m.group(1), int(m.group(2), 0)
        if op in ("<=", "<"):
            continue
        paren = m.group(5) or ""
        vs = variant_tokens(paren)
        if op in (">", ">="):
            if op == ">":
                val += 1
            if bounds is not None:
                bounds["*"] = max(bounds.get("*", 0), val)
            continue
        if vs and "same" not in paren:
            for v in vs:
                out.setdefault(v, val)
        else:
            out.setdefault("*", val)
    return out


def parse_geometry(s):
    g = {}
    for part in re.split(r";\s*(?=(?:entries|inst|tlas|entry_bytes|address)=)", s):
        m = re.match(r"\s*(entries|inst|tlas|entry_bytes|address)=(.*)", part)
        if m:
            lb = {}
            g[m.group(1)] = per_variant_values(m.group(2), lb)
            if lb:
                g[m.group(1) + "_lb"] = lb
    return g


# ---------------------------------------------------------------- fields

def expand_braces(name):
    """'rxCos{0..7}PauseFrames' -> list of (name, family index tuple)."""
    parts = re.split(r"(\{[^}]*\})", name)
    choices = []
    for p in parts:
        if p.startswith("{") and p.endswith("}"):
            body = p[1:-1]
            m = re.fullmatch(r"(\d+)\.\.(\d+)", body)
            if m:
                a, b = m.group(1), m.group(2)
                width = len(a) if a.startswith("0") and len(a) > 1 else 0
                vals = [str(i).zfill(width) for i in range(int(a), int(b) + 1)]
            else:
                vals = [x.strip() for x in body.split(",")]
            choices.append(vals)
        else:
            choices.append([p])
    out = []
    for combo in itertools.product(*choices):
        n = None
        for c, orig in zip(combo, parts):
            if orig.startswith("{") and re.fullmatch(r"\d+", c):
                n = int(c)
        out.append(("".join(combo), n))
    return out


def split_attrs(s):
    attrs = OrderedDict()
    last = None
    for seg in re.split(r";\s*", s):
        m = re.match(r"\s*(width|index|word|bit|flags|min_width|values|note)=(.*)", seg)
        if m:
            last = m.group(1)
            attrs[last] = m.group(2).strip()
        elif last:
            attrs[last] += "; " + seg
    return attrs


def eval_expr(expr, n, k, count):
    """Value of a word/bit/index expression for family member k (index n)."""
    expr = expr.strip()
    if not expr or expr.startswith("?"):
        return None
    if n is not None and re.search(r"\bn\b", expr):
        pw = re.findall(r"(\d+) for n=(\d+)\.\.(\d+)", expr)
        for val, a, b in pw:
            if int(a) <= n <= int(b):
                return int(val)
        if pw:
            return None
        e = expr.split(" (")[0].replace("mod", "%")
        if re.fullmatch(r"[-+*%0-9n() ]+", e):
            try:
                return int(eval(e, {"n": n}))
            except Exception:
                return None
        return None
    rl = re.findall(r"(\d+)\.\.(\d+)", expr)
    if count > 1 and len(rl) == count:
        return int(rl[k][0])
    m = re.match(r"(?:page bits? )?(\d+)\.\.(\d+)", expr)
    if m:
        a, b = int(m.group(1)), int(m.group(2))
        if count > 1 and abs(b - a) + 1 == count:
            return a + k if b >= a else a - k
        return min(a, b)
    m = re.match(r"(?:page bits? )?(\d+)\s*,\s*(\d+)", expr)
    if m and count == 1:
        return int(m.group(2))
    m = re.match(r"(?:page bits? )?(\d+)\b(?!\s*for)", expr)
    if m:
        return int(m.group(1))
    m = re.match(r"([-+*0-9n() ]|mod)+$", expr.split("(")[0] if "(" in expr and "mod" not in expr else expr)
    if m and n is not None:
        try:
            return int(eval(expr.replace("mod", "%"), {"n": n}))
        except Exception:
            return None
    return None


def bit_range_width(expr, count):
    m = re.match(r"(?:page bits? )?(\d+)\.\.(\d+)", (expr or "").strip())
    if m and count == 1:
        return abs(int(m.group(2)) - int(m.group(1))) + 1
    return None


def parse_width(s):
    """-> dict variant->width, plus '*' and a '>=' lower bound marker."""
    if s is None:
        return {}, None
    s = s.strip()
    lb = None
    m = re.match(r"(\d+)\.\.(\d+)", s)
    if m:
        return {"*": int(m.group(2))}, None
    m = re.match(r">=\s*(\d+)", s)
    if m:
        lb = int(m.group(1))
        return {}, lb
    m = re.match(r"<=\s*(\d+)", s)
    if m:
        return {"*": int(m.group(1))}, None
    if s.startswith("?"):
        m2 = re.search(r">=\s*(\d+)", s)
        if m2:
            return {}, int(m2.group(1))
        if "u32" in s:
            return {"*": 32}, None
        if "u8" in s or "1-byte" in s:
            return {"*": 8}, None
        return {}, None
    # '5 | 6' alternatives: keep first
    s = s.split("|")[0]
    return per_variant_values(s), None


class Field:
    def __init__(self, name):
        self.name = name
        self.widths = {}      # variant or '*' -> width
        self.lb = None
        self.index = None
        self.word = None
        self.bit = None
        self.flags = None
        self.only = None      # set of variants or None
        self.sources = []
        self.family = False
        self.small = False


class Reg:
    def __init__(self, name):
        self.name = name
        self.blocks = []
        self.kind = None
        self.fields = OrderedDict()
        self.geo = defaultdict(dict)  # key -> {variant/'*': value}
        self.variants = set(VARIANTS)
        self.comments = []


def flags_of(s, regname, fname):
    s = (s or "").lower()
    if "ro" in re.findall(r"[a-z]+", s) or "read-only" in s or "read only" in s:
        return "RO"
    return None


def parse_field_line(line):
    m = re.match(r"`?([A-Za-z0-9_{}.,]+)`?\s*(\[[^\]]*\])?\s*(?::\s*(.*))?$", line)
    if not m:
        return []
    nm, rest = m.group(1), m.group(3) or ""
    if ".." in nm and "{" not in nm:
        return []
    attrs = split_attrs(rest)
    members = expand_braces(nm)
    out = []
    count = len(members)
    for k, (fname, n) in enumerate(members):
        if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", fname):
            continue
        f = Field(fname)
        w, lb = parse_width(attrs.get("width"))
        f.widths = dict(w)
        f.lb = lb
        if not f.widths and not lb and attrs.get("min_width"):
            f.lb = first_int(attrs["min_width"])
        if "index" in attrs and "name order" in attrs["index"]:
            a = first_int(attrs["index"])
            names = sorted(x for x, _ in members)
            f.index = a + names.index(fname) if a is not None else None
        elif "index" in attrs:
            iv = attrs["index"]
            if re.match(r"\d+\s*\(VN\)", iv) or re.match(r"\d+", iv) or re.match(r"\d+\.\.\d+", iv):
                if " or " not in iv:
                    f.index = eval_expr(iv, n, k, count)
        if "word" in attrs:
            f.word = eval_expr(attrs["word"], n, k, count)
        if "bit" in attrs:
            bexpr = attrs["bit"]
            f.bit = eval_expr(bexpr, n, k, count)
            bw = bit_range_width(bexpr, count)
            if bw and not f.widths and f.bit is not None:
                f.widths = {"*": bw}
        f.flags = flags_of(attrs.get("flags"), "", fname)
        f.family = count > 1
        if "(absent in VN)" in rest or "VK, ORVEN only" in rest or "VN lacks it" in rest \
                or "VK and ORVEN only" in rest:
            f.only = {"VK", "ORVEN"}
        elif "(VN only)" in rest or re.search(r"flags=VN \(VK keeps", rest):
            f.only = {"VN"}
        out.append(f)
    return out


# ---------------------------------------------------------------- merging

def merge(blocks):
    regs = OrderedDict()
    by_name = defaultdict(list)
    for b in blocks:
        by_name[b["name"]].append(b)
    for name in sorted(by_name):
        r = Reg(name)
        r.blocks = by_name[name]
        kinds = {b["kind"].split()[0] if b["kind"] else "" for b in r.blocks}
        r.kind = "memory" if "memory" in kinds else ("register" if "register" in kinds else None)
        # geometry
        for b in r.blocks:
            g = parse_geometry(b["geometry"])
            for key, vals in g.items():
                for v, val in vals.items():
                    if v in r.geo[key] and r.geo[key][v] != val:
                        log(f"{name}: {key} {v} {r.geo[key][v]} vs {val} (source {b['src']})")
                        continue
                    r.geo[key].setdefault(v, val)
        if not r.geo.get("entries") and not r.geo.get("entries_lb"):
            guess = guess_entries(r.blocks)
            if guess:
                r.geo["entries_lb"] = {"*": guess}
        weak = all("Kind by entry count" in b["notes"] or "kind by entry count" in b["notes"]
                   for b in r.blocks if b["kind"].startswith("memory"))
        if r.kind == "memory" and weak and "register" in kinds:
            r.kind = "register"
        # variants
        r.variants = decide_variants(name, r.blocks)
        # fields
        for b in r.blocks:
            bp, bex, _ = parse_variants(b["variants"], b["src"])
            ctx = list(bp)[0] if (b["src"] == 7 and len(bp) == 1 and bp <= {"ORVEN", "VN"}) else None
            for line in b["fields"]:
                for f in parse_field_line(line):
                    f.sources.append(b["src"])
                    if ctx and "*" in f.widths:
                        f.widths = {ctx: f.widths["*"]}
                    merge_field(r, f)
        regs[name] = r
    return regs


ENTRY_HINTS = [
    (r"SLI (?:port|MAC)", 12), (r"\bRACs?\b", 2), (r"visit-table", 16),
    (r"CPU (?:A2P )?queue", 32), (r"\bLED\b", 128), (r"GPIO pin", 72),
    (r"SerDes lane", 16), (r"KVRN MAC port", 12), (r"EPF FIFO context|EPF entry", 61),
    (r"(?:MAC |NIF )?port", 54), (r"every entry|0xFFFF|more than one", 16),
]


def guess_entries(blocks):
    for b in blocks:
        m = re.search(r"entries=([^;]*)", b["geometry"])
        if not m:
            continue
        t = m.group(1)
        if t.strip() in ("?", "? (entry 0)", "? (entry 0 used)", "? (entry 0 read)"):
            continue
        rng = re.findall(r"(\d+)\.\.(\d+)", t)
        if rng:
            return max(int(b_) for _, b_ in rng) + 1
        for pat, n in ENTRY_HINTS:
            if re.search(pat, t):
                return n
    return None


def merge_field(r, f):
    old = r.fields.get(f.name)
    if old is None:
        r.fields[f.name] = f
        return
    for v, w in f.widths.items():
        if v in old.widths and old.widths[v] != w:
            log(f"{r.name}.{f.name}: width {old.widths[v]} vs {w}")
        else:
            old.widths.setdefault(v, w)
    if f.lb and (old.lb or 0) < f.lb:
        old.lb = f.lb
    if old.index is None:
        old.index = f.index
    elif f.index is not None and f.index != old.index:
        log(f"{r.name}.{f.name}: index {old.index} vs {f.index}")
    if old.word is None and old.bit is None:
        old.word, old.bit = f.word, f.bit
    else:
        if f.word is not None and old.word is None:
            old.word = f.word
        if f.bit is not None and old.bit is None:
            old.bit = f.bit
        if (f.word is not None and f.word != old.word) or (f.bit is not None and f.bit != old.bit):
            log(f"{r.name}.{f.name}: pos {old.word}:{old.bit} vs {f.word}:{f.bit}")
    if f.flags == "RO":
        old.flags = "RO"
    if f.only:
        old.only = f.only
    old.sources += f.sources


def decide_variants(name, blocks):
    pos, exact_sets, absent, weak_sets = set(), [], set(), []
    common = False
    for b in blocks:
        p, exact, a = parse_variants(b["variants"], b["src"])
        absent |= a
        if exact is True:
            exact_sets.append(p)
        elif exact == "weak":
            weak_sets.append(p)
        pos |= p
        if b["src"] != 7 or ("VK" in p):
            common = True
    if re.search(r"HalvoVK", name):
        return {"VK"}
    if re.search(r"HalvoOV", name):
        return {"ORVEN"}
    if re.match(r"TrePxc\dLvl\dHalvo", name):
        return {"VN"}
    if not common and weak_sets:
        exact_sets += weak_sets
    if exact_sets:
        s = set().union(*exact_sets)
    elif not common and pos:
        s = set(pos)
    else:
        s = set(VARIANTS)
    pfx = name[:3]
    if pfx == "Slg":
        s &= {"VK"} | (pos - {"VN", "ORVEN"})
        s -= {"ORVEN", "VN"} - pos
    if pfx == "Sli":
        s -= {"ORVEN"} - (pos if exact_sets else set())
        if "VN" not in pos:
            s.discard("VN")
    if pfx == "Nug" and "VN" not in pos:
        s.discard("VN")
    s -= absent
    if not s:
        log(f"{name}: no variant left (pos {pos}, absent {absent})")
    return s


# ---------------------------------------------------------------- layout

COUNTER_RE = re.compile(r"(Cnt|Count|Counter|Stats?|Frames|Bytes|Octets|Pkts|Drops?)\d*$|^(rx|tx)[A-Z]", re.I)
FLAG_RE = re.compile(r"(En|Enable|Valid|Reset|Rst|Done|Busy|Flag|Bypass|Check|Pending)\d*$")


def base_width(f):
    w = f.widths.get("*") or f.widths.get("VK") or (list(f.widths.values())[0] if f.widths else None)
    if w:
        return w
    if f.lb:
        return max(f.lb, 1)
    if f.family or f.small:
        return 1
    if COUNTER_RE.search(f.name):
        return 32
    if FLAG_RE.search(f.name):
        return 1
    return 16


def bits_of(word, bit, width):
    out = []
    k = 0
    first = min(width, 32 - bit)
    for i in range(first):
        out.append((word, bit + i))
    k = first
    w = word - 1
    while k < width:
        n = min(32, width - k)
        for i in range(n):
            out.append((w, i))
        k += n
        w -= 1
    return out


class Layout:
    """Bit occupancy per variant: a field occupies its bits in the variants holding it."""
    def __init__(self):
        self.used = defaultdict(set)
        self.vs = VARIANTS

    def free(self, word, bit, width):
        if bit + min(width, 32 - bit) > 32:
            return False
        bs = bits_of(word, bit, width)
        return all(w >= 0 and all((w, b) not in self.used[v] for v in self.vs) for w, b in bs)

    def take(self, word, bit, width):
        for wb in bits_of(word, bit, width):
            for v in self.vs:
                self.used[v].add(wb)

    def maxword(self, v=None):
        vs = [v] if v else list(self.used)
        return max((w for x in vs for w, _ in self.used[x]), default=0)

    def first_fit(self, width, limit_words, word=None, bit=None):
        words = [word] if word is not None else range(0, 4096)
        for w in words:
            if width > 32 and w < (width - 1) // 32:
                continue
            bits = [bit] if bit is not None else (range(0, 33 - min(width, 32)) if width <= 32 else [0])
            for b in bits:
                if width <= 32 and b + width > 32:
                    continue
                if self.free(w, b, width):
                    return w, b
        return None


def filler_names(prev, target, count, existing):
    """Names that sort after prev and before target (byte order)."""
    for stem in ("reserved", "Reserved", "rsvd", "_reserved", "aReserved", "Areserved"):
        dg = len(str(count - 1))
        names = [f"{stem}{i:0{dg}d}" for i in range(count)]
        if all((prev is None or n > prev) and n < target and n not in existing for n in names):
            return names
    base = (prev or "") + "_rsvd"
    names = [f"{base}{i:02d}" for i in range(count)]
    if all(n < target and n not in existing for n in names):
        return names
    return None


def fix_indexes(r, fields):
    """Insert fillers so fixed indexes hold; returns list of filler names."""
    fixed = sorted([f for f in fields.values() if f.index is not None], key=lambda f: f.name)
    fillers = []
    prev_fixed = None
    for f in fixed:
        names = sorted(list(fields) + fillers)
        cur = names.index(f.name)
        if cur > f.index:
            log(f"{r.name}.{f.name}: index {f.index} cannot hold in name order (is {cur})")
            r.comments.append(f"# {f.name}: field list in name order puts it at {cur}")
            prev_fixed = f.name
            continue
        need = f.index - cur
        if need:
            nm = filler_names(prev_fixed, f.name, need, set(fields) | set(fillers))
            if nm is None:
                log(f"{r.name}.{f.name}: no filler names fit")
            else:
                fillers += nm
        prev_fixed = f.name
    return fillers


def geo_value(r, key, v, default):
    g = r.geo.get(key, {})
    if v in g:
        return g[v]
    if "*" in g:
        return g["*"]
    if "VK" in g and v != "VN":
        return g["VK"]
    lb = r.geo.get(key + "_lb", {}).get("*")
    if lb:
        return lb
    if g:
        return list(g.values())[0]
    return default


def layout(r):
    fields = r.fields
    if not fields:
        if r.name.endswith("Scratch"):
            f = Field("scratch")
            f.widths = {"*": 32}
        else:
            f = Field("data" if r.kind == "memory" else "value")
            f.widths = {"*": 32}
        fields[f.name] = f
    fillers = fix_indexes(r, fields)
    for n in fillers:
        f = Field(n)
        f.widths = {"*": 1}
        fields[n] = f
    lay = Layout()
    placed = {}
    stated_bytes = max([geo_value(r, "entry_bytes", v, 0) or 0 for v in r.variants] + [0])
    limit = max(1, stated_bytes // 4)
    order = sorted(fields.values(), key=lambda f: (f.word is None, f.bit is None,
                                                   -min(64, base_width(f)) if base_width(f) > 32 else 0, f.name))
    if stated_bytes:
        total = sum(max([base_width(f)] + list(f.widths.values())) for f in fields.values())
        if total > stated_bytes * 8:
            for f in fields.values():
                if not f.widths and not f.lb:
                    f.small = True
    one_word = stated_bytes == 4 or (stated_bytes == 0 and r.kind != "memory"
                                     and sum(base_width(f) for f in fields.values()) <= 32)
    for f in order:
        w = max([base_width(f)] + list(f.widths.values()))
        w = min(w, 64)
        word, bit = f.word, f.bit
        if word is None and bit is not None and one_word:
            word = 0
        pos = None
        lay.vs = [v for v in r.variants if f.only is None or v in f.only] or list(r.variants)
        if word is not None and bit is not None:
            if lay.free(word, bit, w):
                pos = (word, bit)
            else:
                log(f"{r.name}.{f.name}: stated position {word}:{bit} w{w} overlaps; placed freely")
        elif word is not None or bit is not None:
            pos = lay.first_fit(w, limit, word, bit)
        if pos is None:
            pos = lay.first_fit(w, limit)
        lay.take(pos[0], pos[1], w)
        placed[f.name] = (pos[0], pos[1], w)
    need = {v: 4 * (lay.maxword(v) + 1) for v in r.variants}
    return placed, need


def flag_of(r, f):
    if f.flags == "RO" or re.search(r"Status\d*$", r.name):
        return "RO"
    if re.search(r"ExceptionInterrupt[A-Z]\d*$", r.name) or re.search(r"ExceptionInterrupt$", r.name):
        return "W1CI"
    return "RW"


def group_of(name):
    if name[:3] in CPU_PREFIXES:
        return "cpu"
    return "main"


def emit_reg(r):
    placed, need = layout(r)
    lines = []
    is_mem = r.kind == "memory" or (r.kind is None and max(
        [geo_value(r, "entries", v, 1) for v in r.variants] + [1]) >= 64)
    lines.append(f"register {r.name}" + (" memory" if is_mem else ""))
    vs = [v for v in VARIANTS if v in r.variants]
    if vs != list(VARIANTS):
        lines.append("  variants " + " ".join(vs))
    lines.extend("  " + c for c in r.comments)
    g = group_of(r.name)
    if g != "main":
        lines.append(f"  group {g}")

    def geo_lines(key, kw, default):
        vals = {v: geo_value(r, key, v, default) for v in vs}
        base = vals.get("VK", vals[vs[0]])
        out = []
        if base != 1:
            out.append(f"  {kw} {base}")
        for v in vs:
            if vals[v] != base:
                out.append(f"  @{v} {kw} {vals[v]}")
        return out

    default_entries = 64 if is_mem else 1
    lines += geo_lines("entries", "entries", default_entries)
    lines += geo_lines("inst", "inst", 1)
    lines += geo_lines("tlas", "tlas", 1)
    bvals = {}
    for v in vs:
        b = geo_value(r, "entry_bytes", v, 0) or 0
        if b and b < need[v]:
            log(f"{r.name}: stated {b} bytes ({v}) do not hold the fields ({need[v]})")
        bvals[v] = max(b, need[v])
        bvals[v] = (bvals[v] + 3) // 4 * 4
    base = bvals.get("VK", bvals[vs[0]])
    lines.append(f"  bytes {base}")
    for v in vs:
        if bvals[v] != base:
            lines.append(f"  @{v} bytes {bvals[v]}")
    for name in sorted(placed):
        f = r.fields[name]
        word, bit, wmax = placed[name]
        fl = flag_of(r, f)
        fvs = [v for v in vs if (f.only is None or v in f.only)]
        if not fvs:
            continue
        per = {}
        for v in fvs:
            per[v] = f.widths.get(v) or base_width(f)
        groups = defaultdict(list)
        for v in fvs:
            groups[min(per[v], 64)].append(v)
        for wdt, gv in sorted(groups.items()):
            only = "" if (len(groups) == 1 and gv == vs) else " only " + ",".join(gv)
            lines.append(f"  field {name} {word} {bit} {wdt} {fl}{only}")
    lines.append("end")
    return lines


def main():
    src, out = sys.argv[1], sys.argv[2]
    overrides = {}
    if len(sys.argv) > 4 and sys.argv[3] == "--overrides":
        overrides = read_overrides(sys.argv[4])
    import glob
    blocks = []
    for f in sorted(glob.glob(os.path.join(src, "*.md"))):
        blocks += parse_file(f)
    regs = merge(blocks)
    files = defaultdict(list)
    for name, r in regs.items():
        if name in overrides:
            files[name[:3]].append(overrides.pop(name))
            continue
        files[name[:3]].append(emit_reg(r))
    for name, body in overrides.items():
        files[name[:3]].append(body)
    for pfx, regl in files.items():
        with open(os.path.join(out, pfx + ".reg"), "w") as fh:
            fh.write(f"# Registers and memories of block {pfx}.\n")
            for body in sorted(regl, key=lambda b: b[0].split()[1]):
                fh.write("\n" + "\n".join(body) + "\n")
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "convert.log"), "w") as fh:
        fh.write("\n".join(LOG) + "\n")
    print(f"{len(regs)} registers, {len(LOG)} log lines")


def read_overrides(path):
    out = {}
    cur = None
    for line in open(path):
        s = line.rstrip("\n")
        m = re.match(r"register\s+(\S+)", s)
        if m:
            cur = m.group(1)
            out[cur] = [s]
            continue
        if cur:
            out[cur].append(s)
            if s.strip() == "end":
                cur = None
    return out


if __name__ == "__main__":
    main()
