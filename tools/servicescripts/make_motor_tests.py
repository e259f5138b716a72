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

The bobbin winder test checks the winder switch ("eDI_BobbinWinderSwitch") and fails when it is
off; then it waits, up to WINDER_WAIT_MS, for the operator's start key that arms the upper shaft
security, runs the main motor at the winding speed for three seconds with the measured speed as
a line each second, stops it and passes. Stopped, it stops the motor, prints "Test aborted" and
fails.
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

# The bobbin winder test: the main motor's winding speed (rpm), how long the motor runs and how
# long the test waits for the start key.
WINDING_RPM = 700
WINDING_SECONDS = 3
WINDER_WAIT_MS = 10000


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


def composite_script(tool, comment, commands):
    """A service script of one composite command, with the comment that names its tool."""
    body = "".join(commands)
    return (f"<!-- {comment}\n     Written by tools/servicescripts/{tool}. -->\n"
            "<OBJECT>\n"
            '<CCmdComposite ID="0">\n'
            f'  <Commands SIZE="{len(commands)}">\n{body}'
            "  </Commands>\n"
            "</CCmdComposite>\n"
            "</OBJECT>\n")


def script(comment, commands):
    return composite_script("make_motor_tests.py", comment, commands)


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


def fail(pad):
    return element("CCmdFail", "", pad)


def failing(text, pad):
    """A line saying what failed, then the failure."""
    return composite("CommandSuccessful", [trace(text, pad + "    ", "Error"), fail(pad + "    ")],
                     pad)


def aborted(pad, before=()):
    """What a stopped test does: the commands before, then the shared "Test aborted" end."""
    inner = pad + "    "
    return composite("CommandSuccessful", [c(inner) for c in before] + [
        element("CCmdFromFile", f'{inner}  <FileName>"{ARCHIVE}|_aborted.xml"</FileName>\n',
                inner)], pad)


def conditional(check, successful, pad, failed=None):
    failed = failed or f'{pad}  <CommandFailed TYPE="NULL"/>\n'
    return element("CCmdConditional", check + successful + failed, pad)


def check_abort(slot, timeout_ms, pad):
    return (f'{pad}<{slot} TYPE="CCmdCheckVariable">\n'
            f'{pad}  <TimeoutMs>{timeout_ms}</TimeoutMs>\n'
            f'{pad}  <Name>"$abort"</Name>\n'
            f'{pad}  <Value>1</Value>\n'
            f'{pad}</{slot}>\n')


def motor_start(rpm, pad):
    return element("CCmdUMSStartMoveToWindow",
                   f'{pad}  <WindowName>""</WindowName>\n{pad}  <SoftStop>0</SoftStop>\n'
                   f'{pad}  <Direction>1</Direction>\n{pad}  <Rotations>0</Rotations>\n'
                   f'{pad}  <Speed>{rpm}</Speed>\n{pad}  <TimeoutMs>1000</TimeoutMs>\n', pad)


def motor_stop(pad):
    return element("CCmdUMSMoveToWindow",
                   f'{pad}  <WindowName>"STOP"</WindowName>\n{pad}  <SoftStop>0</SoftStop>\n'
                   f'{pad}  <Direction>1</Direction>\n{pad}  <Rotations>0</Rotations>\n'
                   f'{pad}  <Speed>0</Speed>\n{pad}  <TimeoutMs>1000</TimeoutMs>\n', pad)


def trace_speed(pad):
    return element("CCmdPARTraceParameter",
                   f'{pad}  <Level>"Info"</Level>\n'
                   f'{pad}  <Text1>"Bobbin winder: main motor at"</Text1>\n'
                   f'{pad}  <ParamName1>"TAV_CURRENT_SPEED"</ParamName1>\n'
                   f'{pad}  <Factor1>1</Factor1>\n'
                   f'{pad}  <Text2>"rpm"</Text2>\n'
                   f'{pad}  <ParamName2>"UNDEF"</ParamName2>\n'
                   f'{pad}  <Factor2>1</Factor2>\n', pad)


def wait_for_start_key(pad):
    """Waits for the armed security in steps of 100 ms, watching "$abort" between them.

    The loop ends by failing, on purpose, when the security is armed or "$abort" is set; it
    ends well only when the wait ran out. What ended it is told apart by "$abort" afterwards.
    """
    steps = WINDER_WAIT_MS // 100
    p2, p3, p4 = pad + "  ", pad + "      ", pad + "        "
    armed = (f'{p3}  <CommandCheck TYPE="CCmdUSSCheckState">\n'
             f'{p3}    <TimeoutMs>100</TimeoutMs>\n{p3}    <Active>1</Active>\n'
             f'{p3}  </CommandCheck>\n')
    fail_slot = lambda p: f'{p}  <CommandSuccessful TYPE="CCmdFail">\n{p}  </CommandSuccessful>\n'
    body = [conditional(check_abort("CommandCheck", 0, p3 + "  "), fail_slot(p3), p3),
            conditional(armed, fail_slot(p3), p3)]
    loop = (f'{p2}<CommandCheck TYPE="CCmdRepeat">\n'
            f'{p2}  <RepeatCount>{steps}</RepeatCount>\n'
            f'{p2}  <AbortOnFailure>1</AbortOnFailure>\n'
            + composite("CommandRepeat", body, p2 + "  ") +
            f'{p2}</CommandCheck>\n')
    timed_out = failing("Bobbin winder: the start key was not pressed", p2)
    ended = (f'{p2}<CommandFailed TYPE="CCmdConditional">\n'
             + check_abort("CommandCheck", 0, p2 + "  ")
             + aborted(p2 + "  ") +
             f'{p2}  <CommandFailed TYPE="NULL"/>\n{p2}</CommandFailed>\n')
    return element("CCmdConditional", loop + timed_out + ended, pad)


def bobbin_winder_test():
    pad = "    "
    switch = (f'{pad}  <CommandCheck TYPE="CCmdIOPDigitalInputCheckValue">\n'
              f'{pad}    <TimeoutMs>0</TimeoutMs>\n'
              f'{pad}    <Name>"eDI_BobbinWinderSwitch"</Name>\n'
              f'{pad}    <Value>1</Value>\n'
              f'{pad}    <PollingTimeMs>0</PollingTimeMs>\n'
              f'{pad}  </CommandCheck>\n')
    switch_off = (f'{pad}  <CommandSuccessful TYPE="NULL"/>\n'
                  + composite("CommandFailed",
                              [trace("Bobbin winder: the winder switch is off", pad + "    ",
                                     "Error"), fail(pad + "    ")], pad + "  "))
    run = []
    for _ in range(WINDING_SECONDS):
        run += [conditional(check_abort("CommandCheck", 1000, pad + "  "),
                            aborted(pad + "  ", [motor_stop]), pad),
                trace_speed(pad)]
    return script(
        f"Bobbin winder test: the winder switch must be on; after the start key the main motor\n"
        f"     runs at the winding speed of {WINDING_RPM} rpm for {WINDING_SECONDS} s with its "
        f"speed as a line each second.\n     Stopped, the motor stops and the test fails.",
        [set_abort(pad), trace("Bobbin winder: checking the winder switch", pad),
         element("CCmdConditional", switch + switch_off, pad),
         trace("Bobbin winder: press the start key", pad),
         wait_for_start_key(pad),
         motor_start(WINDING_RPM, pad),
         trace(f"Bobbin winder: winding at {WINDING_RPM} rpm", pad)] + run +
        [motor_stop(pad), trace("Bobbin winder: main motor stopped", pad)])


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
    files["TestBobbinWinderMotor"] = bobbin_winder_test()
    for name, text in files.items():
        with open(os.path.join(folder, name + ".xml"), "w", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
