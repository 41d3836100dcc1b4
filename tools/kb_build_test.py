#!/usr/bin/env python3
"""kb_build.py never overwrites a method its source does not produce: it
refuses and lists the record, unless --force; a method added to the source
is built in."""

import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, HERE)
import kb_build  # noqa: E402  (found beside this test)

USER_RECORD = b'"benzen","nitrobenzen","woda"\r\n"Metoda, wpisana klawiszem S"\r\n\xdb\r\n'


def read(path):
    with open(path, "rb") as f:
        return f.read()


class KbBuildRefusalTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.source = os.path.join(self.dir, "kb_source")
        self.data = os.path.join(self.dir, "data")
        shutil.copytree(os.path.join(HERE, "kb_source"), self.source)
        os.mkdir(self.data)
        self.base = os.path.join(self.data, "reakcje.txt")
        self.assertEqual(self.run_build(), (0, self.output_of_fresh_build()))
        self.built = read(self.base)
        self.lines = self.built.count(b"\r\n")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def output_of_fresh_build(self):
        files = kb_build.build_files(self.source)
        return "".join(f"written data/{name} ({len(content)} bytes)\n"
                       for name, content in files.items())

    def run_build(self, *args):
        out = io.StringIO()
        cwd = os.getcwd()
        os.chdir(self.dir)
        try:
            with contextlib.redirect_stdout(out):
                status = kb_build.main(["kb_build.py", *args], self.data,
                                       self.source)
        finally:
            os.chdir(cwd)
        return status, out.getvalue()

    def test_refuses_and_lists_what_it_did_not_write(self):
        torn = b'"benzen","fenol"\r\n'
        with open(self.base, "ab") as f:
            f.write(USER_RECORD + torn)
        before = read(self.base)
        status, out = self.run_build()
        self.assertEqual(status, 1)
        self.assertEqual(out, (
            "data/reakcje.txt holds 2 record(s) that tools/kb_source does not "
            "produce; nothing was written:\n"
            f"  data/reakcje.txt:{self.lines + 1}: benzen + woda -> "
            "nitrobenzen | Metoda, wpisana klawiszem S\n"
            f"  data/reakcje.txt:{self.lines + 4}: (tekst po ostatnim pelnym "
            "rekordzie)\n"
            "To keep a method, add it to tools/kb_source/reakcje.txt as one "
            "line 'S1 + S2 -> P | opis' (new names go to "
            "tools/kb_source/substancje.txt) and run again; --force "
            "overwrites data/ and drops them.\n"))
        self.assertEqual(read(self.base), before)

        status, out = self.run_build("--force")
        self.assertEqual(status, 0)
        self.assertEqual(out, "written data/reakcje.txt "
                         f"({len(self.built)} bytes)\n")
        self.assertEqual(read(self.base), self.built)

    def test_method_added_to_the_source_is_built_in(self):
        with open(self.base, "ab") as f:
            f.write(USER_RECORD)
        with open(os.path.join(self.source, "reakcje.txt"), "a") as f:
            f.write("benzen + woda -> nitrobenzen | "
                    "Metoda, wpisana klawiszem S\n")
        status, out = self.run_build()
        self.assertEqual(status, 0, out)
        self.assertEqual(out, "")
        self.assertEqual(read(self.base), self.built + USER_RECORD)


if __name__ == "__main__":
    unittest.main()
