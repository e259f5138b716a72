#!/usr/bin/env python3
"""Writes the check-out of the service tests, "checkouttests.xml" of servicescriptsstandard/.

    tools/servicescripts/make_checkout.py data

The check-out runs the drive tests of TESTS one after another, each member of the same archive
included by CCmdFromFile inside a CCmdTryCatch, so a failed test is logged and the next one
still runs. Each test leaves one Info line, "<name>: passed" or "<name>: failed", and a failed
test sets its own variable "$failed<name>" to 1. The last line is "Check-out passed" (Info), or
"Check-out failed: " and the names of the failed tests separated by ", " (Error); both go into
the machine's log ("Log" 1), so the log page shows the verdict either way. Scripts have no
text variables, so that line is chosen by a tree of conditionals over the tests' variables, one
leaf per combination of failed tests.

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


def run_test(name, indent):
    pad = " " * indent
    return (f'{pad}<Element TYPE="CCmdTryCatch">\n'
            f'{pad}  <CommandTry TYPE="CCmdComposite">\n'
            f'{pad}    <Commands SIZE="2">\n'
            f'{pad}      <Element TYPE="CCmdFromFile">\n'
            f'{pad}        <FileName>"{ARCHIVE}|{name}.xml"</FileName>\n'
            f'{pad}      </Element>\n'
            f'{pad}      <Element TYPE="CCmdTrace">\n'
            + trace("Info", f"{name}: passed", indent + 8) +
            f'{pad}      </Element>\n'
            f'{pad}    </Commands>\n'
            f'{pad}  </CommandTry>\n'
            f'{pad}  <CommandCatch TYPE="CCmdComposite">\n'
            f'{pad}    <Commands SIZE="2">\n'
            f'{pad}      <Element TYPE="CCmdTrace">\n'
            + trace("Info", f"{name}: failed", indent + 8) +
            f'{pad}      </Element>\n'
            + set_variable(f"$failed{name}", 1, indent + 6) +
            f'{pad}    </Commands>\n'
            f'{pad}  </CommandCatch>\n'
            f'{pad}</Element>\n')


def verdict(slot, tests, failed, indent):
    """The slot that traces the last line, once every test's outcome is known on this path."""
    pad = " " * indent
    if not tests:
        if failed:
            line = trace("Error", "Check-out failed: " + ", ".join(failed), indent + 2, True)
        else:
            line = trace("Info", "Check-out passed", indent + 2, True)
        return f'{pad}<{slot} TYPE="CCmdTrace">\n{line}{pad}</{slot}>\n'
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
    return ("<!-- Check-out: the drive tests " + ", ".join(TESTS) + " one after another, with no\n"
            "     answer asked of the technician; one Info line per test and a last line with the\n"
            "     verdict. A test that turns the main motor waits for the operator's start key.\n"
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
