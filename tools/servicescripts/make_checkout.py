#!/usr/bin/env python3
"""Writes the check-out of the service tests, "checkouttests.xml" of servicescriptsstandard/.

    tools/servicescripts/make_checkout.py data

The check-out runs the drive tests of TESTS one after another, each member of the same archive
included by CCmdFromFile inside a CCmdTryCatch, so a failed test is logged and the next one
still runs. Each test leaves one Info line in the machine's log ("Log" 1), "<name>: passed" or
"<name>: failed", and a failed test sets its own variable "$failed<name>" to 1. The last line
is "Check-out passed" (Info), or "Check-out failed: " and the names of the failed tests
separated by ", " (Error), also in the log. Scripts have no text variables, so that line is
chosen by a tree of conditionals over the tests' variables, one leaf per combination of failed
tests.

The main menu starts the check-out without following it, so the script tells the technician
itself, with the user interface's message boxes (CMsgUICMessageBoxShow, CMsgUICMessageBoxClose):
while a test runs a notice without buttons names it ("Check-out: <name>"); before a test that
turns the main motor the notice asks for the start key ("Check-out: press the start key") and
the check-out waits for the upper shaft security up to KEY_WAIT_MS, the test failing without
it; the verdict ends the check-out as a box with OK that the technician confirms. A notice is
closed by closing every box (BoxId 0): the check-out's boxes are the only ones a technician
meets while it runs.

A test added to TESTS is in the check-out once this has been run again.
"""
import os
import sys

# The drive tests of the check-out, in their order; each needs no answer from the technician.
TESTS = [
    "TestMainMotor",
    "TestSteppingMotorNPX",
    "TestSteppingMotorFFY",
    "TestSteppingMotorTTA",
    "TestSteppingMotorCNS",
    "TestSteppingMotorPFP",
]

ARCHIVE = "servicescriptsstandard.zip"

# The tests that turn the main motor, which moves only after the operator's start key.
NEEDS_START_KEY = {"TestMainMotor"}
# How long the check-out waits for the start key, as the motor test itself does.
KEY_WAIT_MS = 10000


def trace(level, text, indent, log=False):
    pad = " " * indent
    return (f'{pad}<Level>"{level}"</Level>\n'
            f'{pad}<Text>"{text}"</Text>\n'
            + (f'{pad}<Log>1</Log>\n' if log else ''))


def set_variable(name, value, indent):
    pad = " " * indent
    return (f'{pad}<Element TYPE="CCmdSetVariable">\n'
            f'{pad}  <Name>"{name}"</Name>\n'
            f'{pad}  <Value>{value}</Value>\n'
            f'{pad}</Element>\n')


def show_notice(text, indent):
    """A notice without buttons (box type 0); the script goes on at once."""
    pad = " " * indent
    return (f'{pad}<Element TYPE="CCmdMsg">\n'
            f'{pad}  <Message TYPE="CMsgUICMessageBoxShow">\n'
            f'{pad}    <BoxType>0</BoxType>\n'
            f'{pad}    <Text>"{text}"</Text>\n'
            f'{pad}  </Message>\n'
            f'{pad}</Element>\n')


def close_notices(indent):
    pad = " " * indent
    return (f'{pad}<Element TYPE="CCmdMsg">\n'
            f'{pad}  <Message TYPE="CMsgUICMessageBoxClose">\n'
            f'{pad}    <BoxId>0</BoxId>\n'
            f'{pad}  </Message>\n'
            f'{pad}</Element>\n')


def wait_for_start_key(indent):
    pad = " " * indent
    return (f'{pad}<Element TYPE="CCmdUSSCheckState">\n'
            f'{pad}  <TimeoutMs>{KEY_WAIT_MS}</TimeoutMs>\n'
            f'{pad}  <Active>1</Active>\n'
            f'{pad}</Element>\n')


def logged_trace(text, indent):
    pad = " " * indent
    return (f'{pad}<Element TYPE="CCmdTrace">\n'
            + trace("Info", text, indent + 2, True) +
            f'{pad}</Element>\n')


def run_test(name, indent):
    pad = " " * indent
    steps = []
    if name in NEEDS_START_KEY:
        steps.append(show_notice("Check-out: press the start key", indent + 6))
        steps.append(wait_for_start_key(indent + 6))
        steps.append(close_notices(indent + 6))
    steps.append(show_notice(f"Check-out: {name}", indent + 6))
    steps.append(f'{pad}      <Element TYPE="CCmdFromFile">\n'
                 f'{pad}        <FileName>"{ARCHIVE}|{name}.xml"</FileName>\n'
                 f'{pad}      </Element>\n')
    steps.append(close_notices(indent + 6))
    steps.append(logged_trace(f"{name}: passed", indent + 6))
    return (f'{pad}<Element TYPE="CCmdTryCatch">\n'
            f'{pad}  <CommandTry TYPE="CCmdComposite">\n'
            f'{pad}    <Commands SIZE="{len(steps)}">\n'
            + "".join(steps) +
            f'{pad}    </Commands>\n'
            f'{pad}  </CommandTry>\n'
            f'{pad}  <CommandCatch TYPE="CCmdComposite">\n'
            f'{pad}    <Commands SIZE="3">\n'
            + close_notices(indent + 6)
            + logged_trace(f"{name}: failed", indent + 6)
            + set_variable(f"$failed{name}", 1, indent + 6) +
            f'{pad}    </Commands>\n'
            f'{pad}  </CommandCatch>\n'
            f'{pad}</Element>\n')


def verdict(slot, tests, failed, indent):
    """The slot that traces the last line, once every test's outcome is known on this path."""
    pad = " " * indent
    if not tests:
        if failed:
            text = "Check-out failed: " + ", ".join(failed)
            line = trace("Error", text, indent + 6, True)
        else:
            text = "Check-out passed"
            line = trace("Info", text, indent + 6, True)
        # Logged, then shown until the technician confirms it.
        return (f'{pad}<{slot} TYPE="CCmdComposite">\n'
                f'{pad}  <Commands SIZE="2">\n'
                f'{pad}    <Element TYPE="CCmdTrace">\n{line}{pad}    </Element>\n'
                f'{pad}    <Element TYPE="CCmdUICMessageBox">\n'
                f'{pad}      <BoxType>1</BoxType>\n'
                f'{pad}      <Text>"{text}"</Text>\n'
                f'{pad}      <RequestedResult>1</RequestedResult>\n'
                f'{pad}    </Element>\n'
                f'{pad}  </Commands>\n'
                f'{pad}</{slot}>\n')
    name, rest = tests[0], tests[1:]
    return (f'{pad}<{slot} TYPE="CCmdConditional">\n'
            f'{pad}  <CommandCheck TYPE="CCmdCheckVariable">\n'
            f'{pad}    <TimeoutMs>0</TimeoutMs>\n'
            f'{pad}    <Name>"$failed{name}"</Name>\n'
            f'{pad}    <Value>0</Value>\n'
            f'{pad}  </CommandCheck>\n'
            + verdict("CommandSuccessful", rest, failed, indent + 2)
            + verdict("CommandFailed", rest, failed + [name], indent + 2) +
            f'{pad}</{slot}>\n')


def checkout():
    body = "".join(set_variable(f"$failed{name}", 0, 4) for name in TESTS)
    body += "".join(run_test(name, 4) for name in TESTS)
    last = verdict("Element", TESTS, [], 4)
    count = 2 * len(TESTS) + 1
    return ("<!-- Check-out: the drive tests " + ", ".join(TESTS) + " one after another; one\n"
            "     Info line per test in the log and a last line with the verdict. A notice names\n"
            "     the running test; before a test that turns the main motor it asks for the\n"
            "     operator's start key; the verdict is a box the technician confirms.\n"
            "     Written by tools/servicescripts/make_checkout.py. -->\n"
            "<OBJECT>\n"
            '<CCmdComposite ID="0">\n'
            f'  <Commands SIZE="{count}">\n'
            + body + last +
            "  </Commands>\n"
            "</CCmdComposite>\n"
            "</OBJECT>\n")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    path = os.path.join(sys.argv[1], "servicescriptsstandard", "checkouttests.xml")
    with open(path, "w", newline="\n") as out:
        out.write(checkout())


if __name__ == "__main__":
    main()
