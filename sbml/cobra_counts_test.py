#!/usr/bin/python3
"""The report of `kompendium import sbml` against a count of its own.

For the models that Debian's python3-cobra ships, runs the import with
--json and recounts, straight from the SBML through the libSBML Python
binding, what the report says: the reactions read, kept and dropped under
each rule, the methods the reactions give, the main and auxiliary
substances. It then checks the files written: the lists hold the counted
substances, the reaction base the written methods, no (S1, P, S2) twice,
and every kept reaction (and no dropped one) is named in a description.

Usage: cobra_counts_test.py KOMPENDIUM CURRENCY_FILE
"""
import json
import os
import subprocess
import sys
import tempfile

import libsbml

DATA = "/usr/lib/python3/dist-packages/cobra/data"
MODELS = ["textbook.xml.gz", "iJO1366.xml.gz"]


def currency_names(path):
    names = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            names.update(n.strip().lower() for n in line.split(",") if n.strip())
    return names


def merged_key(species):
    sid = species.getId()
    if sid.startswith("M_"):
        sid = sid[2:]
    suffix = "_" + species.getCompartment()
    if species.getCompartment() and sid.endswith(suffix) and len(sid) > len(suffix):
        sid = sid[: -len(suffix)]
    return sid


def clean_name(species):
    # Enough of the import's cleaning for the names of these models: the
    # formula appended after a blank is dropped.
    name = species.getName()
    formula = species.getPlugin("fbc").getChemicalFormula()
    if formula and name.endswith(" " + formula) and len(name) > len(formula) + 1:
        name = name[: -len(formula) - 1]
    return name


def expected_counts(path, currency):
    doc = libsbml.readSBMLFromFile(path)
    model = doc.getModel()
    key, is_currency = {}, {}
    for s in model.getListOfSpecies():
        if s.getBoundaryCondition():
            continue
        k = merged_key(s)
        key[s.getId()] = k
        is_currency.setdefault(
            k, k.lower() in currency or clean_name(s).lower() in currency)
    counts = {"read": model.getNumReactions(), "kept": 0, "methods": 0,
              "dropped": {r: 0 for r in ["exchange", "demand", "sink",
                                         "biomass", "pseudo", "transport",
                                         "auxiliary_only", "no_new_product"]}}
    kept_ids, dropped_ids, used, placeholder = set(), set(), set(), False
    for r in model.getListOfReactions():
        rid = r.getId()[2:] if r.getId().startswith("R_") else r.getId()
        low, sbo = rid.lower(), r.getSBOTerm()
        left = {key[x.getSpecies()] for x in r.getListOfReactants() if x.getSpecies() in key}
        right = {key[x.getSpecies()] for x in r.getListOfProducts() if x.getSpecies() in key}
        rule = None
        if sbo == 627 or low.startswith("ex_"):
            rule = "exchange"
        elif sbo == 628 or low.startswith("dm_"):
            rule = "demand"
        elif sbo == 632 or low.startswith("sk_") or low.startswith("sink_"):
            rule = "sink"
        elif sbo == 629 or "biomass" in low or "biomass" in r.getName().lower():
            rule = "biomass"
        elif sbo in (630, 631):
            rule = "pseudo"
        elif not left or not right:
            rule = "exchange"
        methods = 0
        if rule is None:
            fbc = r.getPlugin("fbc")
            upper = model.getParameter(fbc.getUpperFluxBound()) if fbc else None
            lower = model.getParameter(fbc.getLowerFluxBound()) if fbc else None
            # An upper bound of at most 0 stops the forward direction; a
            # lower bound below 0 then runs the reaction backwards.
            forward_off = upper is not None and upper.getValue() <= 0
            backward_only = (forward_off and lower is not None and
                             lower.getValue() < 0)
            directions = []
            if not forward_off:
                directions.append((left, right))
            if r.getReversible() or backward_only:
                directions.append((right, left))
            for frm, to in directions:
                mains = [s for s in frm if not is_currency[s]]
                auxes = [s for s in frm if is_currency[s]]
                for p in to:
                    if is_currency[p] or not mains or p in frm:
                        continue
                    methods += 1
                    placeholder |= len(mains) == 1 and not auxes
            if methods == 0:
                main_l = {s for s in left if not is_currency[s]}
                main_r = {s for s in right if not is_currency[s]}
                if left == right or (main_l == main_r and main_l):
                    rule = "transport"
                elif not main_l or not main_r:
                    rule = "auxiliary_only"
                else:
                    rule = "no_new_product"
        if rule:
            counts["dropped"][rule] += 1
            dropped_ids.add(r.getId())
        else:
            counts["kept"] += 1
            counts["methods"] += methods
            kept_ids.add(r.getId())
            used |= left | right
    counts["main"] = sum(1 for k in used if not is_currency[k])
    counts["aux"] = sum(1 for k in used if is_currency[k]) + (1 if placeholder else 0)
    return counts, kept_ids, dropped_ids


def read_items(path):
    """The items of a data file: lines, a quoted line without its quotes."""
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8", "surrogateescape").split("\r\n")
    assert lines[-1] == "", "the file must end with CR LF"
    return [l[1:-1] if l.startswith('"') and l.endswith('"') else l
            for l in lines[:-1]]


def check(binary, currency_file, model_file):
    failures = []

    def expect(what, got, want):
        if got == want:
            return
        if isinstance(got, set):
            got, want = sorted(got - want)[:10], sorted(want - got)[:10]
            failures.append(f"{model_file}: {what}: only in the import {got}, "
                            f"only in the count {want}")
        else:
            failures.append(f"{model_file}: {what}: import {got}, counted {want}")

    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "base")
        run = subprocess.run([binary, "import", "sbml", os.path.join(DATA, model_file),
                              "--to", out, "--json"], capture_output=True, text=True)
        if run.returncode != 0:
            return [f"{model_file}: exit {run.returncode}: {run.stderr}"]
        report = json.loads(run.stdout)
        counts, kept_ids, dropped_ids = expected_counts(
            os.path.join(DATA, model_file), currency_names(currency_file))
        expect("reactions read", report["reactions_read"], counts["read"])
        expect("reactions kept", report["reactions_kept"], counts["kept"])
        for rule, n in counts["dropped"].items():
            expect(f"dropped ({rule})", report["reactions_dropped"][rule], n)
        expect("methods before merge", report["methods_before_merge"], counts["methods"])
        expect("main substances", report["substances"]["main"], counts["main"])
        expect("auxiliary substances", report["substances"]["auxiliary"], counts["aux"])
        skipped = {s["id"] for s in report["skipped"] if s["kind"] == "reaction"}
        expect("skipped reactions", skipped, dropped_ids)

        items = read_items(os.path.join(out, "surowce.txt"))
        end_main = items.index("koniecsurowcowglownych")
        expect("main names in the list", end_main, counts["main"])
        expect("auxiliary names in the list",
               items.index("koniecpomocniczych") - end_main - 1, counts["aux"])

        lines = read_items(os.path.join(out, "reakcje.txt"))
        records = [lines[i:i + 3] for i in range(0, len(lines), 3)]
        expect("records in the base", len(records), report["methods_written"])
        expect("separators", {r[2] for r in records}, {"\udcdb"})
        triples = {r[0] for r in records}
        expect("distinct (S1, P, S2)", len(triples), len(records))
        named = set()
        for r in records:
            for part in r[1].split(" | "):
                named.add(part.split(";")[0].replace(" (odwrotnie)", ""))
        expect("reactions named in descriptions", named, kept_ids)
    return failures


def main():
    binary, currency_file = sys.argv[1], sys.argv[2]
    failures = []
    for model_file in MODELS:
        failures += check(binary, currency_file, model_file)
    for f in failures:
        print(f)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
