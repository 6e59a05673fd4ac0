#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Runs a program on a pseudo-terminal of its own, as a person at a terminal
would: the terminal is the program's controlling one, and it is typed at
following a script read from standard input, one step a line:

    wait TEXT     until the terminal has shown TEXT (at most a minute)
    type TEXT     TEXT and the Enter key (with no TEXT, the Enter key alone;
                  a carriage return in TEXT is an Enter typed in the same go)
    interrupt     the terminal's interrupt character (control-C)
    running       the program has not ended two seconds later: it waits

Then waits for the program to end, writes everything the terminal showed to
TRANSCRIPT, and prints the exit status as a shell gives it (128 + the
signal's number for a program that a signal ended).

    usage: at_terminal.py [--keep-cr] TRANSCRIPT PROGRAM [ARGUMENTS...] < SCRIPT

The Enter key sends a carriage return, which the terminal hands on as a line
feed, as terminals do; with --keep-cr it hands it on as it is, as Wine's
console wants it (a line feed is control-J there). The terminal echoes
nothing, so the transcript holds the program's own output alone. A step that waits in
vain ends the run with status 2 and the transcript so far on standard error;
a program that has ended at a running step ends it with status 3.
"""
import io
import os
import pty
import select
import signal
import sys
import termios
import time

arguments = sys.argv[1:]
keep_cr = arguments[0] == "--keep-cr"
if keep_cr:
    arguments = arguments[1:]
transcript_name, program = arguments[0], arguments[1:]
# Only a line feed ends a step: a carriage return in TEXT is kept.
script = io.TextIOWrapper(sys.stdin.buffer, newline="\n")
steps = [line.rstrip("\n").split(" ", 1) + [""] for line in script if line.strip()]

pid, terminal = pty.fork()
if pid == 0:
    modes = termios.tcgetattr(0)
    if keep_cr:
        modes[0] &= ~termios.ICRNL
    modes[3] &= ~termios.ECHO
    termios.tcsetattr(0, termios.TCSANOW, modes)
    # Whatever this script was started with, control-C stops the program.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    signal.signal(signal.SIGQUIT, signal.SIG_DFL)
    os.execvp(program[0], program)

shown = b""


def read_some(timeout):
    """Adds what the terminal shows within timeout; False once it is closed."""
    global shown
    ready, _, _ = select.select([terminal], [], [], timeout)
    if not ready:
        return True
    try:
        data = os.read(terminal, 4096)
    except OSError:  # the program has ended: the terminal has no other side
        return False
    shown += data
    return bool(data)


for step in steps:
    if step[0] == "wait":
        deadline = time.monotonic() + 60
        while step[1].encode() not in shown and time.monotonic() < deadline and read_some(0.1):
            pass
        if step[1].encode() not in shown:
            sys.stderr.write("no %r on the terminal: %r\n" % (step[1], shown))
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            sys.exit(2)
    elif step[0] == "type":
        os.write(terminal, step[1].encode() + b"\r")
    elif step[0] == "interrupt":
        os.write(terminal, termios.tcgetattr(terminal)[6][termios.VINTR])
    elif step[0] == "running":
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline and read_some(0.1):
            pass
        if time.monotonic() < deadline or os.waitpid(pid, os.WNOHANG)[0] != 0:
            sys.stderr.write("the program ended instead of waiting: %r\n" % shown)
            sys.exit(3)
deadline = time.monotonic() + 60
while time.monotonic() < deadline and read_some(0.1):
    pass
ended, status = os.waitpid(pid, os.WNOHANG)
if ended == 0:
    os.kill(pid, signal.SIGKILL)  # still running after a minute: shows as 137
    _, status = os.waitpid(pid, 0)
with open(transcript_name, "wb") as transcript:
    transcript.write(shown)
print(128 + os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status))
