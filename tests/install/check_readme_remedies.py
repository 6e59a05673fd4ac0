#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# Runs the commands that the README's "Making a file talvo reads" gives, each
# in a scratch folder on fixture files made from the worked example's
# readings (a spreadsheet's CSV whose quoted texts hold commas, an Italian
# export, a byte-order mark, missing values, carriage returns alone, a wide
# table), and on amounts with thousands separators, English and Italian,
# after a column of dates; and checks that talvo reads what each writes to
# the statistics of the right values: the example's temperatures (240
# values, mean 15.7454166666667), or the amounts as plain numbers. It also
# checks what the README says of the files as they come: a split at every
# comma takes wrong fields, an Italian export stops talvo or reads wrong, a
# date or a thousands separator does what it says; and that the symptoms
# it quotes (a run that reads no value, bins that cannot be) are what talvo
# shows.
# Every command of the section (a code block, or a code span with a
# redirection) must be one of COMMANDS, and every one of COMMANDS in the
# section; Miller's are skipped where mlr is not installed.
#   usage: check_readme_remedies.py TALVO README EXAMPLE_DATA
import os
import re
import shutil
import subprocess
import sys
import tempfile

talvo, readme, example = (os.path.abspath(argument) for argument in sys.argv[1:])
with open(example, encoding="ascii") as data:
    ROWS = [line.replace(",", " ").split() for line in data if not line.startswith("#")]
TITLES = ["giorno", "ora", "temperatura", "umidita"]
BOM = "\ufeff"


def joined(rows, separator, decimal="."):
    return "".join(separator.join(field.replace(".", decimal) for field in row) + "\r\n" for row in rows)


def station(separator, decimal, places):
    # A text column as a spreadsheet writes it: quoted where it holds the separator or a quote.
    rows = [[row[0], row[1], places[number % len(places)], row[2].replace(".", decimal), row[3].replace(".", decimal)]
            for number, row in enumerate(ROWS)]
    return separator.join(["giorno", "ora", "stazione", "temperatura", "umidita"]) + "\r\n" + joined(rows, separator)


def wide():
    # The temperature as field 150 of 200, past the first 1024 characters.
    return "".join(" ".join(f"{column:7d}" for column in range(149)) + f" {row[2]} " +
                   " ".join(["1.0"] * 50) + "\n" for row in ROWS)


def amounts():
    # An amount in cents for each reading: 5,308.63 to 3,160,491.52, with one
    # thousands separator or two.
    return [round(float(row[2]) * 10) * 1234567 for row in ROWS]


def plain(cents):
    return f"{cents // 100}.{cents % 100:02d}"


def english(cents):
    return f"{cents // 100:,}.{cents % 100:02d}"


def italian(cents):
    return english(cents).translate(str.maketrans(",.", ".,"))


def dated(separator, amount, date):
    # The amounts as a spreadsheet exports them in a column titled
    # temperatura, after a date: quoted where they hold the separator.
    def cell(text):
        return f'"{text}"' if separator in text else text
    rows = [[date(int(row[0])), row[1], cell("Milano, Centro" if number % 3 else "Torino"), cell(amount(cents))]
            for number, (row, cents) in enumerate(zip(ROWS, amounts()))]
    return separator.join(["data", "ora", "stazione", "temperatura"]) + "\r\n" + joined(rows, separator)


def numbers(separator, amount):
    return "".join(separator.join([row[0], row[1], amount(cents)]) + "\r\n" for row, cents in zip(ROWS, amounts()))


FIXTURES = {
    "titled": ",".join(TITLES) + "\r\n" + joined(ROWS, ","),
    "titled, BOM": BOM + ",".join(TITLES) + "\r\n" + joined(ROWS, ","),
    "commented after a BOM": BOM + "#" + ",".join(TITLES) + "\r\n" + joined(ROWS, ","),
    "station": station(",", ".", ['"Milano, Centro"', "Torino", '"Roma ""Nord"""', "Napoli"]),
    "station, BOM": BOM + station(",", ".", ['"Milano, Centro"', "Torino"]),
    "station, Italian": station(";", ",", ['"Milano; Centro"', "Roma, Nord", "Torino"]),
    "numbers, Italian": joined(ROWS, ";", ","),
    "numbers, tabs, decimal commas": joined(ROWS, "\t", ","),
    "numbers, BOM": BOM + joined(ROWS, ","),
    "column, NA": "".join(f"{row[2]}\r\n" + ("NA\r\n" if number % 7 == 0 else "NaN\r\n" if number % 11 == 0 else "")
                          for number, row in enumerate(ROWS)),
    "carriage returns alone": "# " + " ".join(TITLES) + "\r" + joined(ROWS, " ").replace("\r\n", "\r"),
    "wide": wide(),
    "dated, thousands": dated(",", english, lambda day: f"3/{12 + day}/2026"),
    "dated, thousands, Italian": dated(";", italian, lambda day: f"{12 + day:02d}/03/2026"),
    # As they come to talvo once the line of titles is a comment.
    "dated, titles commented": "#" + dated(",", english, lambda day: f"3/{12 + day}/2026"),
    "dated ISO, titles commented": "#" + dated(",", english, lambda day: f"2026-03-{12 + day:02d}"),
    "dated with points, titles commented": "#" + dated(";", italian, lambda day: f"{12 + day:02d}.03.2026"
                                                     ).replace(";", "\t"),
    "numbers, tabs, thousands": numbers("\t", english),
    "thousands, quoted": numbers(",", lambda cents: f'"{english(cents)}"'),
    "numbers, Italian, thousands": numbers(";", italian),
    "numbers, tabs, Italian thousands": numbers("\t", italian),
    "column, Italian thousands made points": "".join(italian(cents).replace(",", ".") + "\r\n" for cents in amounts()),
}
# The values each fixture's chosen column holds, where they are not the
# example's temperatures.
AMOUNTS = [plain(cents) for cents in amounts()]
VALUES = {kind: AMOUNTS for kind in FIXTURES if "thousands" in kind or "dated" in kind}

PYTHON_CSV = """python3 -c 'import csv, sys
for row in csv.DictReader(open(sys.argv[1], encoding="utf-8-sig", errors="replace")):
    print(row[sys.argv[2]].replace(",", ""))' data.csv temperatura >column.txt"""
PYTHON_ITALIAN = """python3 -c 'import csv, sys
for row in csv.DictReader(open(sys.argv[1], encoding="utf-8-sig", errors="replace"), delimiter=";"):
    print(row[sys.argv[2]].replace(".", "").replace(",", "."))' data.csv temperatura >column.txt"""
# command: (its input file, the fixtures it must work on, the file it writes, the column to bin)
COMMANDS = {
    "sed '1s/^/#/' data.csv > clean.csv": ("data.csv", ["titled", "titled, BOM"], "clean.csv", 3),
    PYTHON_CSV: ("data.csv", ["station", "station, BOM", "dated, thousands"], "column.txt", 1),
    """mlr -S --icsv --onidx put -q 'print gsub($temperatura, ",", "")' data.csv >column.txt""":
        ("data.csv", ["station", "station, BOM", "dated, thousands"], "column.txt", 1),
    "awk '{ print $150 }' wide.txt >column.txt": ("wide.txt", ["wide"], "column.txt", 1),
    PYTHON_ITALIAN: ("data.csv", ["station, Italian", "dated, thousands, Italian"], "column.txt", 1),
    """mlr -S --icsv --ifs ';' --onidx put -q 'print sub(gsub($temperatura, "\\.", ""), ",", ".")' data.csv """
    """>column.txt""": ("data.csv", ["station, Italian", "dated, thousands, Italian"], "column.txt", 1),
    "tr -d . <data.csv | tr ';,' ',.' >clean.csv": ("data.csv", ["numbers, Italian", "numbers, Italian, thousands"],
                                                    "clean.csv", 3),
    "tr -d . <data.txt | tr ',' '.' >clean.txt": ("data.txt", ["numbers, tabs, decimal commas",
                                                               "numbers, tabs, Italian thousands"], "clean.txt", 3),
    "tr -d , <data.txt >clean.txt": ("data.txt", ["numbers, tabs, thousands"], "clean.txt", 3),
    r"sed '1s/^\xEF\xBB\xBF//' data.csv >clean.csv": ("data.csv", ["numbers, BOM"], "clean.csv", 3),
    "grep -vwE 'NA|NaN' column.txt >clean.txt": ("column.txt", ["column, NA"], "clean.txt", 1),
    r"tr '\r' '\n' <old.txt >data.txt": ("old.txt", ["carriage returns alone"], "data.txt", 3),
}
# What the README says of a file as it comes, or split at every comma:
# (fixture, the split, column, what talvo does: a status, values other than
# the example's with status 0, or anything but the example's values).
AS_THEY_COME = [
    ("station", "awk -F, '{ print $4 }' data.csv >column.txt", 1, "not the column"),
    ("station", "cut -d, -f4 data.csv >column.txt", 1, "not the column"),
    ("station, Italian", "", 4, 59),
    ("numbers, Italian", "", 3, 59),
    ("numbers, tabs, decimal commas", "", 3, "reads wrong"),
    ("numbers, BOM", "", 3, 59),
    ("commented after a BOM", "", 3, 59),
    ("dated, titles commented", "", 4, "every value 0"),
    ("dated ISO, titles commented", "", 4, 64),
    ("dated with points, titles commented", "", 4, 59),
    ("thousands, quoted", "", 3, 64),
    ("numbers, tabs, thousands", "", 3, "reads wrong"),
    ("numbers, tabs, Italian thousands", "", 3, 59),  # 31.604.915,20 among them
    ("column, Italian thousands made points", "", 1, 59),
]
# Runs that end with status 0 and a symptom the README names: (data, the
# answers from the column on, a line the console shows, whether the README
# quotes it, the histogram's lines).
SYMPTOMS = [
    ("", "1\n0\n1\n5\n99\n", "  range:    100000000.000000       -100000000.000000", True, 7),
    ("# giorno ora temperatura umidita\r1 0 14.2 68.6\r", "3\n0\n1\n5\n99\n", " media:  NaN", True, 7),
    ("3/13/2026,1.5\n3/14/2026,2.5\n", "2\n0\n1\n5\n99\n",
     "  range:   0.000000000000000E+000  0.000000000000000E+000", True, 7),
    ("1.5\n2.5\n", "1\n0\n0\n5\n99\n", "  N. di intervalli:  -2147483648", True, 2),
    ("1.5\n2.5\n", "1\n0\nFALSE\n5\n99\n", "  N. di intervalli:  -2147483648", True, 2),
    ("1.5\n2.5\n", "1\n5\n1\n0\n99\n", "  N. di intervalli:           -5", False, 2),
    ("1.5\n2.5\n", "1\n0\n-1\n5\n99\n", "  N. di intervalli:           -5", False, 2),
    ("1.5\n2.5\n", "1\n0\nT\n5\n99\n", "  N. di intervalli:           -5", False, 2),
    ("1.5\n2.5\n", "1\n0\n2,5\n5\n99\n", "  N. di intervalli:            2", False, 4),
]

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


def shown_lines(folder, answers):
    run = subprocess.run([talvo], input=answers.encode("ascii"), cwd=folder, capture_output=True)
    return run.returncode, [line.rstrip() for line in run.stdout.decode("ascii", "replace").replace("\r", "").split("\n")]


def statistics(folder, name, column):
    status, shown = shown_lines(folder, f"{name}\nout.txt\n{column}\n4\n2\n26\n99\n")
    return status, [line for line in shown if line.startswith((" letti", "  range:", " media:", " varianza:"))]


# What talvo shows for the right values of a fixture's column: the example's
# temperatures, or the values that VALUES gives, one a line.
def right_statistics(kind, cache={}):
    values = tuple(VALUES.get(kind, [row[2] for row in ROWS]))
    if values not in cache:
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "right.txt"), "w", encoding="ascii") as right:
                right.write("".join(value + "\n" for value in values))
            cache[values] = statistics(folder, "right.txt", 1)[1]
    return cache[values]


def bin_file(folder, name, column, kind):
    status, shown = statistics(folder, name, column)
    return status, shown == right_statistics(kind)


def section_commands():
    with open(readme, encoding="utf-8") as source:
        text = source.read()
    section = re.search(r"^## Making a file talvo reads\n(.*?)^## ", text, re.S | re.M)[1]
    blocks = re.findall(r"(?:^    .*\n)+", section, re.M)
    commands = {"\n".join(line[4:] for line in block.rstrip("\n").split("\n")) for block in blocks}
    for span in re.findall(r"`([^`]+)`", re.sub(r"(?:^    .*\n)+", "", section, flags=re.M)):
        if "<" in span or ">" in span:
            commands.add(re.sub(r"\s*\n\s*", " ", span))
    return commands


def main():
    given = section_commands()
    for command in sorted(given - set(COMMANDS)):
        fail(f"the README gives a command this check does not know: {command}")
    for command in sorted(set(COMMANDS) - given):
        fail(f"the README no longer gives: {command}")
    ran = skipped = 0
    for command, (source, kinds, made, column) in COMMANDS.items():
        if command.startswith("mlr ") and shutil.which("mlr") is None:
            print(f"skipped, no Miller here (Debian package miller): {command}")
            skipped += 1
            continue
        for kind in kinds:
            with tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, source), "w", encoding="utf-8", newline="") as fixture:
                    fixture.write(FIXTURES[kind])
                run = subprocess.run(["bash", "-c", command], cwd=folder, capture_output=True)
                status, right = bin_file(folder, made, column, kind)
                if run.returncode != 0 or status != 0 or not right:
                    fail(f"on {kind}: {command}\n  gives a file talvo reads to status {status}, "
                         f"{'the' if right else 'not the'} right values' statistics "
                         f"{run.stderr.decode('utf-8', 'replace')}")
                ran += 1
    for kind, command, column, promise in AS_THEY_COME:
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "data.csv"), "w", encoding="utf-8", newline="") as fixture:
                fixture.write(FIXTURES[kind])
            if command:
                subprocess.run(["bash", "-c", command], cwd=folder, check=True)
            status, shown = statistics(folder, "column.txt" if command else "data.csv", column)
            right = shown == right_statistics(kind)
            kept = {"not the column": not right,
                    "reads wrong": status == 0 and not right,
                    "every value 0": status == 0 and SYMPTOMS[2][2] in shown}.get(promise, status == promise)
            if not kept:
                fail(f"on {kind} {command or 'as it is'}: talvo gives status {status}, "
                     f"{'the' if right else 'not the'} right values' statistics, not {promise}")
    said = " ".join(open(readme, encoding="utf-8").read().split())
    for data, answers, line, quoted, histogram_lines in SYMPTOMS:
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "data.txt"), "w", encoding="ascii", newline="") as fixture:
                fixture.write(data)
            status, shown = shown_lines(folder, "data.txt\nout.txt\n" + answers)
            with open(os.path.join(folder, "out.txt"), "rb") as histogram:
                written = histogram.read().count(b"\n")
            if status != 0 or line not in shown or written != histogram_lines:
                fail(f"on {data!r} with {answers!r}: status {status}, {written} histogram lines, and no {line!r}")
            if quoted and " ".join(line.split()) not in said:
                fail(f"the README does not quote {line.strip()!r}")
    print(f"{ran} runs of {len(COMMANDS) - skipped} commands of the README, {len(AS_THEY_COME)} files as they come, "
          f"{len(SYMPTOMS)} symptoms")
    sys.exit(1 if failures else 0)


main()
