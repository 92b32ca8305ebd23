"""Opens an export with an independent reader and compares it with the rows the test wrote.

readexport.py <kind> <export> <expected>
kind: txt (csv with the separator 0x01), dbf (the dbf module), htm (html.parser).
expected: GBK-free UTF-8 text, one row a line, the cells separated by a tab, the names first.
Cells are compared trimmed; two cells that both read as numbers are compared as numbers.
"""
import csv
import html.parser
import sys


def rows_of_text(path):
    with open(path, encoding="gbk", newline="") as f:
        return [row for row in csv.reader(f, delimiter="\x01", quoting=csv.QUOTE_NONE)]


def rows_of_dbf(path):
    import dbf
    import shutil
    import tempfile
    # The reader takes a table by its ".dbf" name; a FoxPro table under ".xls" is copied to one.
    copy = tempfile.mkdtemp() + "/t.dbf"
    shutil.copy(path, copy)
    table = dbf.Table(copy, codepage="cp936")
    table.open(dbf.READ_ONLY)
    names = [n.lower() for n in table.field_names]
    rows = [names]
    for record in table:
        cells = []
        for value in record:
            cells.append("" if value is None else str(value).strip())
        rows.append(cells)
    table.close()
    return rows


class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def rows_of_html(path):
    parser = Cells()
    with open(path, encoding="gbk") as f:
        parser.feed(f.read())
    return [[c.replace("\u3000", "") for c in row] for row in parser.rows]


def same(a, b):
    a, b = a.strip(), b.strip()
    if a == b:
        return True
    try:
        return abs(float(a) - float(b)) < 1e-9
    except ValueError:
        return a.lower() == b.lower() and a.isidentifier()


def main():
    kind, path, expected_path = sys.argv[1:4]
    read = {"txt": rows_of_text, "dbf": rows_of_dbf, "htm": rows_of_html}[kind](path)
    with open(expected_path, encoding="utf-8") as f:
        expected = [line.rstrip("\n").split("\t") for line in f if line.strip("\n")]
    if len(read) != len(expected):
        print(f"{len(read)} rows read, {len(expected)} expected")
        return 1
    for r, (got, want) in enumerate(zip(read, expected)):
        if len(got) != len(want) or not all(same(g, w) for g, w in zip(got, want)):
            print(f"row {r}: read {got!r}, expected {want!r}")
            return 1
    return 0


sys.exit(main())
