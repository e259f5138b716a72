#!/usr/bin/env python3
"""Writes the stepping-motor tests of the service pages 5a to 5i into servicescriptsstandard/.

    tools/servicescripts/make_motor_tests.py data

Each stepper test moves its stepper (CCmdIOPStepperMove on the stepper's point) a stated number
of quarter steps forward, twice that back and the same forward again, so it ends where it began
and has stood on both sides of its start; it prints each position as an output line and waits
half a second on each, watching "$abort". Stopped, it moves back to its start, prints "Test
aborted" (the shared "_aborted.xml") and fails; it passes when every move reported done. The
steps keep each stepper inside its range from where the machine leaves it after calibration.
The pinning test moves all five steppers by the steps PINNING states (their pinning positions
from where calibration leaves them), says so and holds them there until it is stopped; then it
moves them back and passes. The tests of motors this machine does not have print so and fail.
"""
import os
import sys

ARCHIVE = "servicescriptsstandard.zip"

# Script, stepper point, what the lines call it, quarter steps each way.
STEPPERS = [
    ("TestSteppingMotorNPX", "stNeedlePositionX", "Stitch width stepper", 128),
    ("TestSteppingMotorFFY", "stFabricFeedY", "Stitch length stepper", 128),
    ("TestSteppingMotorTTA", "stThreadTension", "Thread tension stepper", 200),
    ("TestSteppingMotorCNS", "stConsole", "Console stepper", 100),
    ("TestSteppingMotorPFP", "stPresserFoot", "Presser foot stepper", 32),
]

# The pinning positions: each stepper's point and its quarter steps from where it stands.
PINNING = [
    ("stNeedlePositionX", 64),
    ("stFabricFeedY", -64),
    ("stThreadTension", 100),
    ("stConsole", 50),
    ("stPresserFoot", -16),
]

# Script and the motor it would test.
MISSING = [
    ("TestSteppingMotorUFY", "dual feed stepping motor"),
    ("TestSteppingMotorFFX", "sideways motion stepping motor"),
]

WAIT_MS = 500


def element(kind, body, pad):
    return f'{pad}<Element TYPE="{kind}">\n{body}{pad}</Element>\n'


def trace(text, pad, level="Info"):
    return element("CCmdTrace", f'{pad}  <Level>"{level}"</Level>\n{pad}  <Text>"{text}"</Text>\n',
                   pad)


def move(point, steps, pad):
    return element("CCmdIOPStepperMove",
                   f'{pad}  <Name>"{point}"</Name>\n'
                   f'{pad}  <QuaterSteps>{abs(steps)}</QuaterSteps>\n'
                   f'{pad}  <MotionMode>""</MotionMode>\n'
                   f'{pad}  <Forward>{1 if steps > 0 else 0}</Forward>\n'
                   f'{pad}  <EndCondition>""</EndCondition>\n'
                   f'{pad}  <DigitalInput>""</DigitalInput>\n', pad)


def composite(slot, commands, pad):
    body = "".join(commands)
    return (f'{pad}<{slot} TYPE="CCmdComposite">\n'
            f'{pad}  <Commands SIZE="{len(commands)}">\n{body}'
            f'{pad}  </Commands>\n{pad}</{slot}>\n')


def wait_or_abort(point, offset, pad):
    """Waits on "$abort"; set, the stepper makes the move offset back to its start and fails."""
    inner = pad + "    "
    back = [move(point, offset, inner)] if offset else []
    aborted = back + [element("CCmdFromFile",
                              f'{inner}  <FileName>"{ARCHIVE}|_aborted.xml"</FileName>\n', inner)]
    return element("CCmdConditional",
                   f'{pad}  <CommandCheck TYPE="CCmdCheckVariable">\n'
                   f'{pad}    <TimeoutMs>{WAIT_MS}</TimeoutMs>\n'
                   f'{pad}    <Name>"$abort"</Name>\n'
                   f'{pad}    <Value>1</Value>\n'
                   f'{pad}  </CommandCheck>\n'
                   + composite("CommandSuccessful", aborted, pad + "  ") +
                   f'{pad}  <CommandFailed TYPE="NULL"/>\n', pad)


def script(comment, commands):
    body = "".join(commands)
    return (f"<!-- {comment}\n     Written by tools/servicescripts/make_motor_tests.py. -->\n"
            "<OBJECT>\n"
            '<CCmdComposite ID="0">\n'
            f'  <Commands SIZE="{len(commands)}">\n{body}'
            "  </Commands>\n"
            "</CCmdComposite>\n"
            "</OBJECT>\n")


def set_abort(pad):
    return element("CCmdSetVariable", f'{pad}  <Name>"$abort"</Name>\n{pad}  <Value>0</Value>\n', pad)


def stepper_test(point, label, steps):
    pad = "    "
    return script(
        f"{label} test: {steps} quarter steps forward, {2 * steps} back, {steps} forward again, "
        f"a line and\n     a wait of {WAIT_MS} ms at each position; stopped, back to the start.",
        [
            set_abort(pad),
            trace(f"{label}: at the start", pad),
            wait_or_abort(point, 0, pad),
            move(point, steps, pad),
            trace(f"{label}: {steps} steps forward", pad),
            wait_or_abort(point, -steps, pad),
            move(point, -2 * steps, pad),
            trace(f"{label}: {steps} steps back", pad),
            wait_or_abort(point, steps, pad),
            move(point, steps, pad),
            trace(f"{label}: back at the start", pad),
        ])


def pinning_test():
    pad = "    "
    to_pins = [move(point, steps, pad) for point, steps in PINNING]
    back = [move(point, -steps, pad) for point, steps in PINNING]
    hold = element("CCmdCheckVariable",
                   f'{pad}  <TimeoutMs>-1</TimeoutMs>\n'
                   f'{pad}  <Name>"$abort"</Name>\n'
                   f'{pad}  <Value>1</Value>\n', pad)
    return script(
        "Pinning test: all five steppers to their pinning positions, held there until the test\n"
        "     is stopped, then back to where they stood; it passes.",
        [set_abort(pad), trace("All steppers: to the pinning positions", pad)] + to_pins +
        [trace("All steppers in pinning position", pad), hold] + back +
        [trace("All steppers: back at the start", pad)])


def missing_test(motor):
    pad = "    "
    return script(f"This machine has no {motor}: the test says so and fails.",
                  [trace(f"This machine has no {motor}", pad),
                   element("CCmdFail", "", pad)])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "servicescriptsstandard")
    files = {name: stepper_test(point, label, steps) for name, point, label, steps in STEPPERS}
    files.update({name: missing_test(motor) for name, motor in MISSING})
    files["TestSteppingMotorAllPinningPosition"] = pinning_test()
    for name, text in files.items():
        with open(os.path.join(folder, name + ".xml"), "w", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
