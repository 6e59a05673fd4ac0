#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# Runs the commands that the README's "Making a file talvo reads" gives, each
# in a scratch folder on fixture files made from the worked example's
# readings (a spreadsheet's CSV whose quoted texts hold commas, an Italian
# export, a byte-order mark, missing values, carriage returns alone, a wide
# table), and checks that talvo reads what each writes to the example's
# temperatures: 240 values, mean 15.7454166666667. It also checks what the
# README says of the files as they come: a split at every comma takes wrong
# fields, an Italian export stops talvo or reads wrong.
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
}

PYTHON_CSV = """python3 -c 'import csv, sys
for row in csv.DictReader(open(sys.argv[1], encoding="utf-8-sig", errors="replace")):
    print(row[sys.argv[2]])' data.csv temperatura >column.txt"""
PYTHON_ITALIAN = """python3 -c 'import csv, sys
for row in csv.DictReader(open(sys.argv[1], encoding="utf-8-sig", errors="replace"), delimiter=";"):
    print(row[sys.argv[2]].replace(",", "."))' data.csv temperatura >column.txt"""
# command: (its input file, the fixtures it must work on, the file it writes, the column to bin)
COMMANDS = {
    "sed '1s/^/#/' data.csv > clean.csv": ("data.csv", ["titled", "titled, BOM"], "clean.csv", 3),
    PYTHON_CSV: ("data.csv", ["station", "station, BOM"], "column.txt", 1),
    "mlr --icsv --onidx cut -f temperatura data.csv >column.txt": ("data.csv", ["station", "station, BOM"],
                                                                  "column.txt", 1),
    "awk '{ print $150 }' wide.txt >column.txt": ("wide.txt", ["wide"], "column.txt", 1),
    PYTHON_ITALIAN: ("data.csv", ["station, Italian"], "column.txt", 1),
    """mlr --icsv --ifs ';' --onidx put -q 'print sub($temperatura, ",", ".")' data.csv >column.txt""":
        ("data.csv", ["station, Italian"], "column.txt", 1),
    "tr ';,' ',.' <data.csv >clean.csv": ("data.csv", ["numbers, Italian"], "clean.csv", 3),
    "tr ',' '.' <data.txt >clean.txt": ("data.txt", ["numbers, tabs, decimal commas"], "clean.txt", 3),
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
]

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


def bin_file(folder, name, column):
    answers = f"{name}\nout.txt\n{column}\n4\n2\n26\n99\n".encode("ascii")
    run = subprocess.run([talvo], input=answers, cwd=folder, capture_output=True)
    shown = [line.rstrip() for line in run.stdout.decode("ascii", "replace").replace("\r", "").split("\n")]
    right = " letti          240 dati" in shown and " media:    15.7454166666667" in shown
    return run.returncode, right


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
                status, right = bin_file(folder, made, column)
                if run.returncode != 0 or status != 0 or not right:
                    fail(f"on {kind}: {command}\n  gives a file talvo reads to status {status}, "
                         f"{'the' if right else 'not the'} example's temperatures "
                         f"{run.stderr.decode('utf-8', 'replace')}")
                ran += 1
    for kind, command, column, promise in AS_THEY_COME:
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "data.csv"), "w", encoding="utf-8", newline="") as fixture:
                fixture.write(FIXTURES[kind])
            if command:
                subprocess.run(["bash", "-c", command], cwd=folder, check=True)
            status, right = bin_file(folder, "column.txt" if command else "data.csv", column)
            kept = {"not the column": not right,
                    "reads wrong": status == 0 and not right}.get(promise, status == promise)
            if not kept:
                fail(f"on {kind} {command or 'as it is'}: talvo gives status {status}, "
                     f"{'the' if right else 'not the'} example's temperatures, not {promise}")
    print(f"{ran} runs of {len(COMMANDS) - skipped} commands of the README, {len(AS_THEY_COME)} files as they come")
    sys.exit(1 if failures else 0)


main()
