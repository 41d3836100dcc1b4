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
  tools/kb_build.py --force  writes them even when data/reakcje.txt holds
                             methods the source does not produce

Before it writes, the tool reads data/reakcje.txt as the program does and
refuses (exit status 1) when the file holds records that the source does not
produce, such as methods added with `kompendium --base data` or by hand:
it lists each with its file and line and says how to add it to the source.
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


def build_files(source_dir=SOURCE_DIR):
    """The three data files as {file name: bytes}."""
    main, aux = read_substances(os.path.join(source_dir, "substancje.txt"))
    records = read_records(os.path.join(source_dir, "reakcje.txt"))
    return {
        "CONFIG.SYN": configuration_bytes(),
        SUBSTANCE_LIST_FILE: substance_list_bytes(main, aux),
        REACTION_BASE_FILE: reaction_base_bytes(records),
    }


def read_items(data):
    """The items of a data file with their line numbers (from 1), as the
    program reads them: separated by commas and line ends (CR LF, lone CR,
    lone LF), blanks in front skipped, a quoted item running to the next
    quote, trailing blanks of an unquoted item dropped, byte 26 ending the
    data."""
    end_mark = data.find(b"\x1a")
    if end_mark >= 0:
        data = data[:end_mark]
    text = data.decode("latin-1")
    items = []
    pos, line, n = 0, 1, len(text)

    def skip_line_end(p, ln):
        if p < n and text[p] == "\r":
            return (p + 2 if p + 1 < n and text[p + 1] == "\n" else p + 1), ln + 1
        if p < n and text[p] == "\n":
            return p + 1, ln + 1
        return p, ln

    while pos < n:
        while pos < n and text[pos] in " \t":
            pos += 1
        start_line = line
        if pos < n and text[pos] == '"':
            close = text.find('"', pos + 1)
            if close < 0:
                close = n
            value = text[pos + 1:close]
            line += value.count("\n") + value.count("\r") - value.count("\r\n")
            pos = min(close + 1, n)
            while pos < n and text[pos] in " \t":
                pos += 1
            if pos < n and text[pos] == ",":
                pos += 1
            else:
                pos, line = skip_line_end(pos, line)
        else:
            start = pos
            while pos < n and text[pos] not in ",\r\n":
                pos += 1
            value = text[start:pos].rstrip(" ")
            if pos < n and text[pos] == ",":
                pos += 1
            else:
                pos, line = skip_line_end(pos, line)
        items.append((value, start_line))
    return items


def file_records(data):
    """(s1, p, s2, description, line) of every whole record of a reaction
    base, and the line of whatever follows the last one (None when
    nothing)."""
    items = read_items(data)
    records = []
    for i in range(0, len(items) - len(items) % 5, 5):
        (s1, line), (p, _), (s2, _), (d, _), (sep, _) = items[i:i + 5]
        if sep not in ("", "\xdb", "\xe2\x96\x88"):
            return records, line
        records.append((s1, p, s2, d, line))
    rest = len(items) % 5
    return records, (items[-rest][1] if rest else None)


def foreign_records(current, records):
    """The records of the file `current` (bytes) that the source's records
    do not produce, each (line, text)."""
    produced = {(r.s1, r.p, r.s2, r.description) for r in records}
    found, tail_line = file_records(current)
    foreign = [(line, f"{s1} + {s2} -> {p} | {d}")
               for s1, p, s2, d, line in found
               if (s1, p, s2, d) not in produced]
    if tail_line is not None:
        foreign.append((tail_line, "(tekst po ostatnim pelnym rekordzie)"))
    return foreign


def main(argv, data_dir=DATA_DIR, source_dir=SOURCE_DIR):
    check_only = "--check" in argv[1:]
    force = "--force" in argv[1:]
    files = build_files(source_dir)
    base_path = os.path.join(data_dir, REACTION_BASE_FILE)
    if not check_only and not force and os.path.exists(base_path):
        with open(base_path, "rb") as f:
            current = f.read()
        foreign = foreign_records(
            current, read_records(os.path.join(source_dir, "reakcje.txt")))
        if foreign:
            shown = os.path.relpath(base_path)
            print(f"{shown} holds {len(foreign)} record(s) that "
                  "tools/kb_source does not produce; nothing was written:")
            for line, text in foreign:
                print(f"  {shown}:{line}: {text}")
            print("To keep a method, add it to tools/kb_source/reakcje.txt as "
                  "one line 'S1 + S2 -> P | opis' (new names go to "
                  "tools/kb_source/substancje.txt) and run again; "
                  "--force overwrites data/ and drops them.")
            return 1
    stale = []
    for name, content in files.items():
        path = os.path.join(data_dir, name)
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
