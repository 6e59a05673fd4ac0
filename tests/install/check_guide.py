#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# Checks the Windows guide that a .zip ships, README-Windows.txt, as a Windows
# user meets it: a text for Notepad (printable ASCII, CR LF line ends); every
# file it names is in the .zip, or is one of the reader's own that its
# examples make up (READERS_FILES); every row of its table of statuses shows
# 0xC0000000 plus the report's number as cmd shows it, a negative number.
#
# With --run WINE it also runs, in a copy of the unpacked folder, every
# command it gives for the Command Prompt, the lines that open with a prompt
# such as C:\talvo> or C:\talvo\examples>, C:\talvo standing for the folder:
# each group of such lines (one indented block of the guide) in one Wine cmd,
# from the prompt's folder, as typed there. What the guide shows under a
# command is what the command must show (a line "..." stands for any lines;
# nothing shown, nothing shown), and the prompt after a command must be the
# folder the commands went to. Every command must be one of COMMANDS, which
# give the fixture files it works on and what it promises besides, and every
# one of COMMANDS must be in the guide. gnuplot is no command of Wine's: its
# lines are run by the gnuplot of this machine, in the same folder, and
# skipped without it.
#   usage: check_guide.py GUIDE UNPACKED_FOLDER PACKAGE_NAME [--run WINE]
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

# The files the guide's examples make up for the reader, and the device names
# of its table: no file of the .zip is named so.
READERS_FILES = {
    "data.txt", "hist.txt", "h.txt", "readings.csv", "readings-data.csv", "station.csv", "column.txt",
    "clean.txt", "old.txt", "wide.txt", "my-answers.txt", "my-histogram.txt", "console-now.txt",
    "histogram.txt.png", "histogram.svg", "nul.txt", "con.txt", "aux.dat", "aux-data.dat", "run.bat",
}
FILE_NAME = re.compile(r"(?<![\w.$-])((?:[\w.-]+[\\/])*[\w.$-]*\w\.(?:txt|csv|gp|exe|png|svg|log|md|sh|dat|zip|in|py|"
                       r"cmake|bat|cmd|ps1|json|html|pdf))(?![\w])")
FOLDER_NAME = re.compile(r"(?<![\w.$-])([a-z][\w.-]*)[\\/](?![\w.-]*\.\w)")
DRIVE_PATH = re.compile(r'"[A-Z]:\\[^"]*"|\b[A-Z]:\\\S*')

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


# The example's data, for the fixtures: day, hour, temperature, humidity.
def example_rows(folder):
    with open(os.path.join(folder, "examples", "temperature.txt"), encoding="ascii") as data:
        return [line.replace(",", " ").split() for line in data if not line.startswith("#")]


def readings_csv(folder, mark):
    lines = ["giorno,ora,temperatura,umidita"] + [",".join(row) for row in example_rows(folder)]
    return mark + "\r\n".join(lines).encode("ascii") + b"\r\n"


# The fixture files, each in the forms a command must work on: a spreadsheet's
# CSV of the example's readings under a line of titles, without and with the
# byte-order mark of "CSV UTF-8".
FIXTURES = {
    "readings.csv": [lambda folder: readings_csv(folder, b""),
                     lambda folder: readings_csv(folder, b"\xef\xbb\xbf")],
}
# What talvo shows for the example's temperatures, whichever file holds them.
TEMPERATURES = [" letti          240 dati", " media:    15.7454166666667"]

# Each command of the guide, with what it promises besides what the guide
# shows under it: files of the folder that come out as the .zip ships them,
# its output as a file of the .zip, a file talvo reads (name, column) to the
# example's temperatures, a file gnuplot draws.
COMMANDS = {
    r"talvo.exe --help": {},
    r"cd examples": {},
    r"..\talvo.exe < answers.txt": {"shows": "examples/console.txt",
                                    "as shipped": ["examples/histogram.txt", "examples/talvo.log"]},
    r"echo %ERRORLEVEL%": {},
    r'set /p "=#" < nul > readings-data.csv': {},
    r"type readings.csv >> readings-data.csv": {"talvo reads": ("readings-data.csv", 3)},
    r"talvo.exe < nul": {},
    r"if errorlevel 1 echo talvo failed": {},
    r"if %ERRORLEVEL% neq 0 echo talvo failed": {},
    r"""gnuplot -e "file='histogram.txt'" ..\plot-histogram.gp""": {"draws": ("histogram.txt.png", b"\x89PNG")},
    r"""gnuplot -e "file='histogram.txt'; out='histogram.svg'" ..\plot-histogram.gp""":
        {"draws": ("histogram.svg", b"<?xml")},
}
PROMPT = re.compile(r"    C:\\talvo((?:\\[\w.-]+)*)>(.*)")


def check_text(guide_bytes):
    if re.search(rb"[^\r\n\x20-\x7e]", guide_bytes):
        fail("the guide holds more than printable ASCII and line ends")
    if guide_bytes.count(b"\r") != guide_bytes.count(b"\n") or guide_bytes.count(b"\r\n") != guide_bytes.count(b"\n"):
        fail("the guide has a line end other than CR LF")
    if not guide_bytes.endswith(b"\r\n"):
        fail("the guide's last line has no line end")


def check_names(text, shipped, package):
    text = DRIVE_PATH.sub(" ", text)
    files = {name.lower() for name in shipped}
    basenames = {os.path.basename(name) for name in files}
    folders = {os.path.dirname(name).lower() for name in shipped} - {""}
    for name in sorted(set(FILE_NAME.findall(text))):
        path = name.replace("\\", "/")
        while path.startswith(("./", "../")):
            path = path.split("/", 1)[1]
        if path.lower() in files or ("/" not in path and path.lower() in basenames):
            continue
        if path in READERS_FILES or re.fullmatch(r"talvo-[\d.]+-windows-x86(_64)?\.zip", path):
            continue
        fail(f"the guide names {name}, which {package} does not hold")
    for folder in sorted(set(FOLDER_NAME.findall(text))):
        if folder.lower() not in folders:
            fail(f"the guide names the folder {folder}, which {package} does not hold")


def check_statuses(text):
    rows = re.findall(r"^  (-?\d+) +(0x[0-9A-F]{8}) +(.*?)(?: \((\d+)\))?$", text, re.M)
    if len(rows) < 15:
        fail(f"the table of statuses was not found: {len(rows)} rows with a code")
    for shown, code, what, number in rows:
        if int(code, 16) - 2**32 != int(shown):
            fail(f"statuses: {code} is {int(code, 16) - 2**32} in cmd, not {shown} ({what})")
        if number and int(code, 16) != 0xC0000000 + int(number):
            fail(f"statuses: the code of {what} ({number}) is {0xC0000000 + int(number):#010X}, not {code}")


# The guide's indented blocks of cmd lines: [(folder, command, lines shown)].
def command_blocks(lines):
    blocks, block = [], None
    for line in lines:
        prompt = PROMPT.fullmatch(line)
        if prompt:
            if block is None:
                block = []
                blocks.append(block)
            block.append((prompt[1].lstrip("\\").replace("\\", "/"), prompt[2], []))
        elif block is not None and line.startswith("    "):
            block[-1][2].append(line[4:])
        else:
            block = None
    return blocks


def shows(expected, got):
    pattern = "".join(r"(?:[^\n]*\n)*" if line == "..." else re.escape(line.rstrip()) + r"\n" for line in expected)
    return re.fullmatch(pattern, "".join(line.rstrip() + "\n" for line in got)) is not None


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def talvo_reads(wine, talvo, folder, name, column):
    answers = f"{name}\r\nout.txt\r\n{column}\r\n4\r\n2\r\n26\r\n99\r\n".encode("ascii")
    run = subprocess.run([wine, talvo], input=answers, cwd=folder, capture_output=True)
    shown = run.stdout.decode("ascii", "replace").replace("\r", "").split("\n")
    return run.returncode == 0 and all(line in [s.rstrip() for s in shown] for line in TEMPERATURES)


def run_block(wine, shipped_folder, block, fixtures):
    with tempfile.TemporaryDirectory() as scratch:
        folder = os.path.join(scratch, "talvo")
        shutil.copytree(shipped_folder, folder)
        for name, make in fixtures.items():
            with open(os.path.join(folder, name), "wb") as fixture:
                fixture.write(make(shipped_folder))
        where = block[0][0]
        script = [f"cd /d {windows_path(os.path.join(folder, where))}"]
        for number, (prompt, command, _) in enumerate(block):
            if prompt != where:
                fail(f"{command}: the prompt shows the folder {prompt or '.'}, the commands before went to {where}")
            cd = re.fullmatch(r"cd ([\w.-]+)", command)
            if cd:
                where = os.path.normpath(os.path.join(where, cd[1])).replace(os.sep, "/").removeprefix(".")
            if not command.startswith("gnuplot "):
                script += [f"echo ::guide {number}::", command]
        outputs = {}
        if len(script) > 1:
            # Wine's cmd reads typed lines from a file; from a pipe it reads none.
            typed = os.path.join(scratch, "typed.txt")
            with open(typed, "w", encoding="ascii", newline="\r\n") as lines:
                lines.write("\n".join(script + ["exit"]) + "\n")
            with open(typed, "rb") as lines:
                run = subprocess.run([wine, "cmd", "/q"], stdin=lines, cwd=folder, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT)
            text = run.stdout.decode("ascii", "replace").replace("\r", "")
            for part in re.split(r"^::guide ", text, flags=re.M)[1:]:
                number, output = part.split("::\n", 1)
                outputs[int(number)] = output.rstrip("\n").split("\n") if output.strip("\n") else []
        for number, (prompt, command, expected) in enumerate(block):
            promise = COMMANDS[command]
            here = os.path.join(folder, prompt)
            if command.startswith("gnuplot "):
                if shutil.which("gnuplot") is None:
                    print(f"skipped, no gnuplot here: {command}")
                    continue
                arguments = shlex.split(command.replace("\\", "/"))
                run = subprocess.run(arguments, cwd=here, capture_output=True)
                got = (run.stdout + run.stderr).decode("utf-8", "replace").splitlines()
            else:
                got = outputs.get(number, ["(the command did not run)"])
            if not shows(expected, got):
                fail(f"{command} shows\n" + "\n".join(got) + "\n  and the guide says\n" + "\n".join(expected))
            if "shows" in promise:
                with open(os.path.join(shipped_folder, promise["shows"]), encoding="ascii") as shipped:
                    if [line.rstrip() for line in shipped.read().replace("\r", "").split("\n")[:-1]] != \
                            [line.rstrip() for line in got]:
                        fail(f"{command} does not show {promise['shows']}")
            for name in promise.get("as shipped", []):
                with open(os.path.join(folder, name), "rb") as made, \
                        open(os.path.join(shipped_folder, name), "rb") as kept:
                    if made.read() != kept.read():
                        fail(f"{command}: {name} is not the one shipped")
            if "talvo reads" in promise and not talvo_reads(wine, os.path.join(folder, "talvo.exe"), here,
                                                                *promise["talvo reads"]):
                fail(f"{command}: talvo does not read {promise['talvo reads'][0]} to the example's temperatures"
                     f" (fixtures: {sorted(fixtures)})")
            if "draws" in promise and shutil.which("gnuplot"):
                name, start = promise["draws"]
                path = os.path.join(here, name)
                if not os.path.exists(path) or not open(path, "rb").read(len(start)) == start:
                    fail(f"{command} does not draw {name}")


def run_commands(wine, lines, shipped_folder):
    blocks = command_blocks(lines)
    given = {command for block in blocks for _, command, _ in block}
    for command in sorted(given - set(COMMANDS)):
        fail(f"the guide gives a command this check does not know: {command}")
    for command in sorted(set(COMMANDS) - given):
        fail(f"the guide no longer gives {command}: take it out of COMMANDS")
    count = 0
    for block in blocks:
        if any(command not in COMMANDS for _, command, _ in block):
            continue
        named = [name for name in FIXTURES if any(name in command for _, command, _ in block)]
        variants = [{}]
        for name in named:
            variants = [dict(variant, **{name: make}) for variant in variants for make in FIXTURES[name]]
        for fixtures in variants:
            run_block(wine, shipped_folder, block, fixtures)
            count += len(block)
    print(f"ran {len(given)} commands of the guide, {count} runs in all")


def main():
    arguments = sys.argv[1:]
    wine = None
    if "--run" in arguments:
        at = arguments.index("--run")
        wine = arguments[at + 1]
        del arguments[at:at + 2]
    guide, folder, package = arguments
    with open(guide, "rb") as source:
        guide_bytes = source.read()
    check_text(guide_bytes)
    text = guide_bytes.decode("ascii", "replace").replace("\r\n", "\n")
    shipped = [os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
               for root, _, names in os.walk(folder) for name in names]
    check_names(text, shipped, package)
    check_statuses(text)
    if wine:
        run_commands(wine, text.split("\n"), folder)
    sys.exit(1 if failures else 0)


main()
