#!/usr/bin/env python3
"""Builds the bundled knowledge base in data/ from its reviewable source.

Source (tools/kb_source/):
  substancje.txt  the substance list: a [glowne] section (main substances)
                  and a [pomocnicze] section (auxiliary reagents), one name
                  per line, in the order of their codes;
  reakcje.txt     the reaction base: one method per line,
                  "S1 + S2 -> P | description", in file order.
Lines starting with '#' and empty lines are skipped in both.

Output (data/), byte for byte, every line ended by CR LF:
  CONFIG.SYN      seven label,value pairs;
  surowce.txt     the main names, "koniecsurowcowglownych", the auxiliary
                  names, "koniecpomocniczych" (a name holding a comma is
                  quoted);
  reakcje.txt     one three-line record per method: "S1","P","S2" / the
                  quoted description / the single byte 0xDB.

  tools/kb_build.py          writes the three files
  tools/kb_build.py --check  only compares them with what would be written
                             (exit status 1 when any differs)
"""

import os
import re
import sys
from dataclasses import dataclass

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIR = os.path.join(ROOT, "tools", "kb_source")
DATA_DIR = os.path.join(ROOT, "data")

SUBSTANCE_LIST_FILE = "surowce.txt"
REACTION_BASE_FILE = "reakcje.txt"
MAIN_END_MARK = "koniecsurowcowglownych"
AUX_END_MARK = "koniecpomocniczych"
RECORD_SEPARATOR = b"\xdb"
CRLF = b"\r\n"

# Limits leave room for the user's own substances and methods.
MAX_MAIN = 1000
MAX_AUX = 150
MAX_DESCRIPTIONS = 4000
METHODS_PER_CELL = 20
LISTING_SWITCH = "T"

CONFIGURATION = [
    ("Maksymalna liczba surowcow glownych/produktow", str(MAX_MAIN)),
    ("Maksymalna liczba surowcow pomocniczych", str(MAX_AUX)),
    ("Maksymalna liczba opisow reakcji w bazie", str(MAX_DESCRIPTIONS)),
    ("Maksymalna liczba metod syntezy S1+S2=P1", str(METHODS_PER_CELL)),
    ("Baza danych reakcji", REACTION_BASE_FILE),
    ("Baza danych z surowcami", SUBSTANCE_LIST_FILE),
    ("Listing szczegolowy (T/N)", LISTING_SWITCH),
]

RECORD_LINE = re.compile(r"(.+?) \+ (.+?) -> (.+?) \| (.+)")


class SourceError(Exception):
    pass


@dataclass(frozen=True)
class Record:
    s1: str
    s2: str
    p: str
    description: str
    line: int  # line number in reakcje.txt


def _content_lines(path):
    with open(path, encoding="ascii") as f:
        for number, raw in enumerate(f, start=1):
            text = raw.rstrip("\n")
            if text.strip() and not text.startswith("#"):
                yield number, text


def read_substances(path=os.path.join(SOURCE_DIR, "substancje.txt")):
    """Returns (main names, auxiliary names) in code order."""
    sections = {"[glowne]": [], "[pomocnicze]": []}
    current = None
    for number, text in _content_lines(path):
        if text in sections:
            current = sections[text]
        elif current is None:
            raise SourceError(f"{path}:{number}: name before a section")
        else:
            current.append(text)
    return sections["[glowne]"], sections["[pomocnicze]"]


def read_records(path=os.path.join(SOURCE_DIR, "reakcje.txt")):
    records = []
    for number, text in _content_lines(path):
        m = RECORD_LINE.fullmatch(text)
        if not m:
            raise SourceError(f"{path}:{number}: not 'S1 + S2 -> P | opis'")
        s1, s2, p, description = (part.strip() for part in m.groups())
        records.append(Record(s1, s2, p, description, number))
    return records


def _quoted_if_needed(name):
    return f'"{name}"' if "," in name else name


def _lines(lines):
    return b"".join(line.encode("ascii") + CRLF for line in lines)


def configuration_bytes():
    return _lines(f"{label},{value}" for label, value in CONFIGURATION)


def substance_list_bytes(main, aux):
    lines = [_quoted_if_needed(n) for n in main] + [MAIN_END_MARK]
    lines += [_quoted_if_needed(n) for n in aux] + [AUX_END_MARK]
    return _lines(lines)


def reaction_base_bytes(records):
    out = bytearray()
    for r in records:
        out += f'"{r.s1}","{r.p}","{r.s2}"'.encode("ascii") + CRLF
        out += f'"{r.description}"'.encode("ascii") + CRLF
        out += RECORD_SEPARATOR + CRLF
    return bytes(out)


def build_files():
    """The three data files as {file name: bytes}."""
    main, aux = read_substances()
    records = read_records()
    return {
        "CONFIG.SYN": configuration_bytes(),
        SUBSTANCE_LIST_FILE: substance_list_bytes(main, aux),
        REACTION_BASE_FILE: reaction_base_bytes(records),
    }


def main(argv):
    check_only = "--check" in argv[1:]
    stale = []
    for name, content in build_files().items():
        path = os.path.join(DATA_DIR, name)
        try:
            with open(path, "rb") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current == content:
            continue
        if check_only:
            stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(content)
            print(f"written data/{name} ({len(content)} bytes)")
    if stale:
        print("out of date: " + ", ".join(f"data/{n}" for n in stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
