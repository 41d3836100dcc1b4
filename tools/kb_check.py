#!/usr/bin/env python3
"""Checks the bundled knowledge base and finds its example routes.

  tools/kb_check.py                 checks source and data/, prints counts
  tools/kb_check.py --routes        also prints the example routes
  tools/kb_check.py --route A B     the shortest route from A to B
  tools/kb_check.py --distances     route lengths between the common starting
                                    materials and targets

Checks (each failure is printed; the exit status is 1 when any failed):
  - every name is plain ASCII without a double quote, at most 35 characters,
    listed once and in alphabetical order (the chooser jumps by first
    letter), and every listed name is used; S1 and P are main substances,
    S2 main or auxiliary;
  - descriptions are plain ASCII without a double quote and end with a full
    stop; no method is given twice, neither as (S1, P, S2, description) nor
    in its exchanged form (S2, P, S1);
  - data/ is what tools/kb_build.py writes, and reading it back item by item
    gives the source again;
  - loading as the program does (insertion, then the reverse augmentation
    that stores each method with a main second substrate a second time with
    the substrates exchanged) gives at least 1000 methods and leaves at
    least half of every cell free for the user's own entries;
  - each example route has 3 to 7 reactions.

Routes are found as the program's shortest-route search finds them: chains
over first substrates (second substrates are taken as available), fewest
reactions first; among equally short chains the reaction that gives the
product decides by the lower first-substrate code, then the reaction one
level deeper, and so on, each reaction being the first method of its cell.
"""

import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kb_build  # noqa: E402

AUX_BASE = 10000
MAX_NAME = 35
GREETING_LIMIT = 1000
MAX_ROUTE = 7

STARTS = ["metan", "etylen", "benzen", "toluen", "etanol"]
TARGETS = ["kwas acetylosalicylowy", "paracetamol", "octan etylu",
           "kwas adypinowy", "heksametylenodiamina", "kaprolaktam",
           "sulfanilamid"]
# The ten example queries of the README (starting material, target).
EXAMPLES = [
    ("metan", "octan etylu"),
    ("metan", "kwas acetylosalicylowy"),
    ("etylen", "heksametylenodiamina"),
    ("etanol", "kwas adypinowy"),
    ("benzen", "paracetamol"),
    ("benzen", "kaprolaktam"),
    ("benzen", "sulfanilamid"),
    ("toluen", "kwas acetylosalicylowy"),
    ("toluen", "heksametylenodiamina"),
    ("toluen", "sulfanilamid"),
]

class Problems:
    def __init__(self):
        self.items = []

    def add(self, text):
        self.items.append(text)


def check_text(kind, text, problems, max_length=None):
    if not text.isascii() or any(ord(c) < 32 for c in text):
        problems.add(f"{kind} not plain ASCII: {text!r}")
    if '"' in text:
        problems.add(f"{kind} holds a double quote: {text!r}")
    if text != text.strip():
        problems.add(f"{kind} has blanks at an end: {text!r}")
    if max_length is not None and len(text) > max_length:
        problems.add(f"{kind} longer than {max_length}: {text!r}")


def check_source(main, aux, records, problems):
    counts = collections.Counter(main + aux)
    for name, n in counts.items():
        check_text("name", name, problems, MAX_NAME)
        if n > 1:
            problems.add(f"name listed {n} times: {name}")
        if name in (kb_build.MAIN_END_MARK, kb_build.AUX_END_MARK):
            problems.add(f"name equals an end mark: {name}")
    main_set, aux_set = set(main), set(aux)
    used = set()
    seen = set()
    triples = {}
    for r in records:
        where = f"reakcje.txt:{r.line}"
        for role, name in (("S1", r.s1), ("P", r.p)):
            if name not in main_set:
                problems.add(f"{where}: {role} not a main substance: {name}")
        if r.s2 not in main_set and r.s2 not in aux_set:
            problems.add(f"{where}: S2 not listed: {r.s2}")
        used.update((r.s1, r.p, r.s2))
        check_text(f"{where}: description", r.description, problems)
        if not r.description.endswith("."):
            problems.add(f"{where}: description does not end with '.'")
        key = (r.s1, r.p, r.s2, r.description)
        if key in seen:
            problems.add(f"{where}: duplicate method {key[:3]}")
        seen.add(key)
        triples.setdefault((r.s1, r.p, r.s2), r.line)
    for (s1, p, s2), line in triples.items():
        if s1 != s2 and (s2, p, s1) in triples and triples[(s2, p, s1)] > line:
            problems.add(f"reakcje.txt:{triples[(s2, p, s1)]}: exchanged form of "
                         f"line {line}: {s2} + {s1} -> {p}")
    for name in main + aux:
        if name not in used:
            problems.add(f"listed but in no method: {name}")
    for kind, names in (("main", main), ("auxiliary", aux)):
        if names != sorted(names, key=str.lower):
            problems.add(f"{kind} names not in alphabetical order")
    if len(main) > kb_build.MAX_MAIN or len(aux) > kb_build.MAX_AUX:
        problems.add("more names than the configured limits")


# --- Reading data/ back with the item syntax of the data files -------------

def items(data):
    """Yields the items of a data file (commas and CR end items; a LF after
    CR is skipped; quoted items run to the next quote)."""
    i, n = 0, len(data)
    while i < n:
        while i < n and data[i] in b" \t":
            i += 1
        if i < n and data[i] == ord('"'):
            j = data.index(b'"', i + 1)
            value = data[i + 1:j]
            i = j + 1
            while i < n and data[i] not in b",\r":
                i += 1
        else:
            j = i
            while j < n and data[j] not in b",\r":
                j += 1
            value = data[i:j].replace(b"\n", b"").rstrip(b" \t")
            i = j
        if i < n and data[i] == ord(","):
            i += 1
        elif i < n and data[i] == ord("\r"):
            i += 1
            if i < n and data[i] == ord("\n"):
                i += 1
        yield value


def check_data_files(main, aux, records, problems):
    built = kb_build.build_files()
    for name, content in built.items():
        path = os.path.join(kb_build.DATA_DIR, name)
        try:
            with open(path, "rb") as f:
                on_disk = f.read()
        except FileNotFoundError:
            on_disk = None
        if on_disk != content:
            problems.add(f"data/{name} differs from tools/kb_build.py output")
    for name, content in built.items():
        if b"\n" in content.replace(b"\r\n", b""):
            problems.add(f"data/{name}: a line end other than CR LF")
    config = [v.decode() for v in items(built["CONFIG.SYN"])]
    if len(config) != 14:
        problems.add("CONFIG.SYN does not hold fourteen items")
    names = [v.decode() for v in items(built[kb_build.SUBSTANCE_LIST_FILE])]
    expected = main + [kb_build.MAIN_END_MARK] + aux + [kb_build.AUX_END_MARK]
    if names != expected:
        problems.add("surowce.txt does not read back as the source lists")
    base = list(items(built[kb_build.REACTION_BASE_FILE]))
    if len(base) != 5 * len(records):
        problems.add("reakcje.txt does not hold five items per record")
    for k, r in enumerate(records):
        got = base[5 * k:5 * k + 5]
        want = [x.encode() for x in (r.s1, r.p, r.s2, r.description)]
        if got[:4] != want or got[4:] != [kb_build.RECORD_SEPARATOR]:
            problems.add(f"reakcje.txt record {k + 1} does not read back")
            break
    return config


# --- Loading as the program does -------------------------------------------

class Base:
    """The reaction table after loading: cells (S1 code, P code) holding
    lists of [S2 code, description number] in slot order."""

    def __init__(self, main, aux, records):
        self.main, self.aux = main, aux
        self.main_code = {n: k + 1 for k, n in enumerate(main)}
        self.aux_code = {n: AUX_BASE + k + 1 for k, n in enumerate(aux)}
        self.descriptions = [""]
        self.cells = collections.defaultdict(list)
        for r in records:
            s2 = self.main_code.get(r.s2) or self.aux_code[r.s2]
            self.insert(self.main_code[r.s1], self.main_code[r.p], s2,
                        r.description)
        self.base_count = len(self.descriptions) - 1
        self.exchange_calls = 0
        self.exchange_added = 0
        for s1 in range(1, len(main) + 1):
            for p in sorted(p for (a, p) in list(self.cells) if a == s1):
                for s2, d in list(self.cells[(s1, p)]):
                    if s2 >= AUX_BASE:
                        continue
                    self.exchange_calls += 1
                    if self.insert(s2, p, s1, None, reuse=d):
                        self.exchange_added += 1

    def insert(self, s1, p, s2, text, reuse=None):
        cell = self.cells[(s1, p)]
        text = self.descriptions[reuse] if reuse else text
        for code, d in cell:
            if code == s2 and self.descriptions[d] == text:
                return False
        if reuse is None:
            self.descriptions.append(text)
            reuse = len(self.descriptions) - 1
        cell.append([s2, reuse])
        return True

    def name(self, code):
        if code >= AUX_BASE:
            return self.aux[code - AUX_BASE - 1]
        return self.main[code - 1]

    def total(self):
        return self.base_count + self.exchange_added

    def route(self, start, target):
        """The chain the shortest-route search shows, as a list of
        (S1 code, S2 code, P code, description) from start to target, or
        None when there is none within MAX_ROUTE reactions."""
        s, t = self.main_code[start], self.main_code[target]
        successors = collections.defaultdict(set)
        column = collections.defaultdict(list)
        for (g, x), pairs in self.cells.items():
            if pairs:
                successors[g].add(x)
                column[x].append(g)
        dist = {s: 0}
        queue = collections.deque([s])
        while queue:
            g = queue.popleft()
            for x in successors[g]:
                if x not in dist:
                    dist[x] = dist[g] + 1
                    queue.append(x)
        if t not in dist or t == s or dist[t] > MAX_ROUTE:
            return None
        length = dist[t]
        steps = []
        x = t
        for level in range(1, length + 1):
            left = length - level
            g = min(g for g in column[x]
                    if (g == s if left == 0 else dist.get(g, 99) <= left))
            s2, d = self.cells[(g, x)][0]
            steps.append((g, s2, x, self.descriptions[d]))
            x = g
        return list(reversed(steps))


def format_route(base, start, target, steps):
    lines = [f"Route: {start} -> {target}, {len(steps)} reactions"]
    for g, s2, x, d in steps:
        lines.append(f"    {base.name(g)} + {base.name(s2)} -> {base.name(x)}"
                     f"  ({d})")
    return "\n".join(lines)


def main(argv):
    problems = Problems()
    main_names, aux_names = kb_build.read_substances()
    records = kb_build.read_records()
    check_source(main_names, aux_names, records, problems)
    check_data_files(main_names, aux_names, records, problems)
    if problems.items:
        for p in problems.items:
            print("PROBLEM:", p)
        return 1
    base = Base(main_names, aux_names, records)
    per_cell = max(len(c) for c in base.cells.values())
    main_s2 = sum(1 for r in records if r.s2 in base.main_code)
    print(f"main substances      {len(main_names)}")
    print(f"auxiliary substances {len(aux_names)}")
    print(f"records              {len(records)} ({main_s2} with a main S2)")
    print(f"reverse pairs added  {base.exchange_added} "
          f"(exchange insertions {base.exchange_calls})")
    print(f"methods in total     {base.total()}")
    print(f"fullest cell         {per_cell} of {kb_build.METHODS_PER_CELL}")
    if base.total() < GREETING_LIMIT:
        problems.add(f"only {base.total()} methods in total")
    if per_cell > kb_build.METHODS_PER_CELL // 2:
        problems.add(f"a cell holds {per_cell} methods")
    if "--route" in argv:
        k = argv.index("--route")
        steps = base.route(argv[k + 1], argv[k + 2])
        print(format_route(base, argv[k + 1], argv[k + 2], steps)
              if steps else "no route within 7 reactions")
    if "--distances" in argv:
        for s in STARTS:
            row = []
            for t in TARGETS:
                steps = base.route(s, t)
                row.append(f"{t}={len(steps) if steps else '-'}")
            print(f"{s:8s} " + " ".join(row))
    for start, target in EXAMPLES:
        steps = base.route(start, target)
        if not steps or not 3 <= len(steps) <= MAX_ROUTE:
            problems.add(f"example {start} -> {target}: "
                         f"{len(steps) if steps else 'no'} reactions")
        elif "--routes" in argv:
            print(format_route(base, start, target, steps))
    for p in problems.items:
        print("PROBLEM:", p)
    return 1 if problems.items else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
