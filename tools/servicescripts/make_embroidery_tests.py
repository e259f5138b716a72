#!/usr/bin/env python3
"""Writes the embroidery module's service tests of pages 7a to 7o into servicescriptsstandard/.

    tools/servicescripts/make_embroidery_tests.py data

Every test first asks the module for its state (CCmdEMMCheckModuleCalibratedState); without an
answer of a calibrated module in time it prints "<test>: no module" and fails. The interface test
(7a) passes then. The others drive the module with its move commands, print each step as an
output line and watch "$abort" between the moves:

- the axis checks (7c, 7d) move the hoop along their axis in steps of SENSOR_STEP until the
  module's hoop status reports that axis' sensor OK, and pass; after SENSOR_STEPS steps without
  it they fail;
- the motor tests (7e to 7g) move through the corners of the field, or along one axis and back,
  to the reference point, and pass when the module still reports itself calibrated there;
- the belt tests (7n, 7o) move back and forth along their axis by BELT_TRAVEL with the guidance
  printed, until stopped; stopped, they go back to the reference point and pass;
- the position tests (7l, 7m) move to each of POSITIONS along their axis and back to the
  reference point, comparing each position the module reports with the one asked for.

A test stopped otherwise goes back to the reference point, prints "Test aborted" (the shared
"_aborted.xml") and fails. Positions are the module's, in 1/10 mm from its reference point.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_motor_tests import ARCHIVE, composite, element, trace, composite_script  # noqa: E402
from make_sensor_tests import (check_abort, conditional, fail, repeat_until_failure,  # noqa: E402
                               set_variable, slot_of, try_catch)

WAIT_MS = 300
SENSOR_STEP = 50
SENSOR_STEPS = 40
BELT_TRAVEL = 600
FIELD = (600, 1000)
POSITIONS = [100, 250, 500, -100, -250, -500]


def script(comment, commands):
    return composite_script("make_embroidery_tests.py", comment, commands)


def move_to(x, y, pad):
    return element("CCmdEMMMoveEbyModule",
                   f"{pad}  <PositionX>{x}</PositionX>\n{pad}  <PositionY>{y}</PositionY>\n"
                   f"{pad}  <MoveIsInHoopCoordinates>0</MoveIsInHoopCoordinates>\n", pad)


def move_by(dx, dy, pad):
    return element("CCmdEMMMoveEbyModuleRelative",
                   f"{pad}  <RelativeMoveX>{dx}</RelativeMoveX>\n"
                   f"{pad}  <RelativeMoveY>{dy}</RelativeMoveY>\n", pad)


def aborted_end(pad):
    return element("CCmdFromFile", f'{pad}  <FileName>"{ARCHIVE}|_aborted.xml"</FileName>\n', pad)


def failing(text, pad):
    return [trace(text, pad, "Error"), fail(pad)]


def module_check(label, pad):
    """The module's state: calibrated, or "<label>: no module" and the test fails."""
    check = (f'{pad}  <CommandCheck TYPE="CCmdEMMCheckModuleCalibratedState">\n'
             f"{pad}  </CommandCheck>\n")
    return conditional(check, slot_of("CommandSuccessful", [], pad + "  "),
                       slot_of("CommandFailed", failing(f"{label}: no module", pad + "    "),
                               pad + "  "), pad)


def watch_hoop_status(pad):
    """The module's hoop status into "$posX", "$posY", "$xSensor" and "$ySensor"."""
    p = pad + "    "
    fields = (f"{p}<HoopType>0</HoopType>\n{p}<MovingStatus>0</MovingStatus>\n"
              f'{p}<PosInHoopX ALIAS="$posX"/>\n{p}<PosInHoopY ALIAS="$posY"/>\n'
              f'{p}<XSensorIsOk ALIAS="$xSensor"/>\n{p}<YSensorIsOk ALIAS="$ySensor"/>\n'
              f"{p}<ErrorCode>0</ErrorCode>\n{p}<MsgId>0</MsgId>\n")
    return [set_variable(name, 0, pad) for name in ("$posX", "$posY", "$xSensor", "$ySensor")] + [
        element("CCmdReceiveMsgToVariable",
                f'{pad}  <Message TYPE="CMsgEMMEbyHoopStatus">\n{fields}{pad}  </Message>\n', pad)]


def watch_moves(pad):
    """The positions the module reports after each move into "$movedX" and "$movedY"."""
    p = pad + "    "
    fields = (f"{p}<CmdDone>0</CmdDone>\n"
              f'{p}<HoopPositionX ALIAS="$movedX"/>\n{p}<HoopPositionY ALIAS="$movedY"/>\n'
              f"{p}<Index>0</Index>\n{p}<IsTriggered>0</IsTriggered>\n"
              f"{p}<ErrorCode>0</ErrorCode>\n{p}<MsgId>0</MsgId>\n")
    return [set_variable("$movedX", 0, pad), set_variable("$movedY", 0, pad),
            element("CCmdReceiveMsgToVariable",
                    f'{pad}  <Message TYPE="CMsgEMMEbyModuleMoved">\n{fields}{pad}  </Message>\n',
                    pad)]


def wait_or_stop(pad, before_abort):
    """A wait of WAIT_MS on "$abort"; set, the commands before, then "Test aborted"."""
    inner = pad + "    "
    stopped = [c(inner) for c in before_abort] + [aborted_end(inner)]
    return conditional(check_abort(WAIT_MS, "CommandCheck", pad + "  "),
                       composite("CommandSuccessful", stopped, pad + "  "),
                       f'{pad}  <CommandFailed TYPE="NULL"/>\n', pad)


def home(pad):
    return move_to(0, 0, pad)


def start(label, pad):
    return [set_variable("$abort", 0, pad), trace(f"{label}: asking the embroidery module", pad),
            module_check(label, pad)]


def interface_test():
    pad = "    "
    label = "Embroidery interface"
    return script(
        "Embroidery interface test: asks the module for its state; it passes when a calibrated\n"
        "     module answers in time.",
        start(label, pad) + [trace(f"{label}: the module answered", pad)])


def sensor_test(axis):
    pad = "    "
    label = f"{axis}-axis sensor"
    sensor = "$xSensor" if axis == "X" else "$ySensor"
    dx, dy = (SENSOR_STEP, 0) if axis == "X" else (0, SENSOR_STEP)
    inner = pad + "      "
    found = (f'{inner}  <CommandCheck TYPE="CCmdCheckVariable">\n'
             f"{inner}    <TimeoutMs>100</TimeoutMs>\n"
             f'{inner}    <Name>"{sensor}"</Name>\n{inner}    <Value>1</Value>\n'
             f"{inner}  </CommandCheck>\n")
    step = [
        conditional(check_abort(0, "CommandCheck", inner + "  "),
                    slot_of("CommandSuccessful", [fail(inner + "    ")], inner + "  "),
                    f'{inner}  <CommandFailed TYPE="NULL"/>\n', inner),
        move_by(dx, dy, inner),
        conditional(found,
                    slot_of("CommandSuccessful",
                            [set_variable("$found", 1, inner + "    "), fail(inner + "    ")],
                            inner + "  "),
                    f'{inner}  <CommandFailed TYPE="NULL"/>\n', inner),
    ]
    search = (f'{pad}  <CommandCheck TYPE="CCmdRepeat">\n'
              f"{pad}    <RepeatCount>{SENSOR_STEPS}</RepeatCount>\n"
              f"{pad}    <AbortOnFailure>1</AbortOnFailure>\n"
              + composite("CommandRepeat", step, pad + "    ") +
              f"{pad}  </CommandCheck>\n")
    p2 = pad + "    "
    ended = (f'{pad}  <CommandFailed TYPE="CCmdConditional">\n'
             f'{p2}<CommandCheck TYPE="CCmdCheckVariable">\n'
             f"{p2}  <TimeoutMs>0</TimeoutMs>\n{p2}  <Name>\"$found\"</Name>\n"
             f"{p2}  <Value>1</Value>\n{p2}</CommandCheck>\n"
             + slot_of("CommandSuccessful", [trace(f"{label}: OK", p2 + "  ")], p2)
             + f'{p2}<CommandFailed TYPE="CCmdConditional">\n'
             + check_abort(0, "CommandCheck", p2 + "  ")
             + slot_of("CommandSuccessful", [home(p2 + "    "), aborted_end(p2 + "    ")],
                       p2 + "  ")
             + slot_of("CommandFailed", failing(f"{label}: the module did not move", p2 + "    "),
                       p2 + "  ")
             + f"{p2}</CommandFailed>\n{pad}  </CommandFailed>\n")
    not_found = slot_of("CommandSuccessful",
                        failing(f"{label}: not reported after {SENSOR_STEPS} steps", pad + "    "),
                        pad + "  ")
    return script(
        f"{label} check: moves the hoop along {axis} in steps of {SENSOR_STEP} until the module\n"
        f"     reports the {axis}-axis sensor OK, at most {SENSOR_STEPS} steps.",
        start(label, pad) + watch_hoop_status(pad) + [
            set_variable("$found", 0, pad),
            home(pad),
            trace(f"{label}: moving the hoop along {axis}", pad),
            element("CCmdConditional", search + not_found + ended, pad)])


def tour(label, points, pad):
    """To each point with a line and a wait; stopped on the way, back to the reference."""
    commands = []
    for x, y in points:
        commands += [move_to(x, y, pad), trace(f"{label}: at {x}, {y}", pad),
                     wait_or_stop(pad, [home])]
    return commands


def motor_test(label, points):
    pad = "    "
    calibrated = (f'{pad}  <CommandCheck TYPE="CCmdEMMCheckModuleCalibratedState">\n'
                  f"{pad}  </CommandCheck>\n")
    return script(
        f"{label} test: moves the module to " + ", ".join(f"({x}, {y})" for x, y in points) +
        ",\n     then back to the reference point, where the module must still be calibrated.",
        start(label, pad) + tour(label, points, pad) + [
            home(pad), trace(f"{label}: back at the reference point", pad),
            conditional(calibrated, slot_of("CommandSuccessful", [], pad + "  "),
                        slot_of("CommandFailed",
                                failing(f"{label}: the module lost its calibration", pad + "    "),
                                pad + "  "), pad)])


def belt_test(axis):
    pad = "    "
    label = f"Belt-{axis} tension"
    there = (BELT_TRAVEL, 0) if axis == "X" else (0, BELT_TRAVEL)
    inner = pad + "      "
    rounds = []
    for x, y in (there, (0, 0)):
        rounds += [move_to(x, y, inner),
                   conditional(check_abort(WAIT_MS, "CommandCheck", inner + "  "),
                               slot_of("CommandSuccessful", [fail(inner + "    ")], inner + "  "),
                               f'{inner}  <CommandFailed TYPE="NULL"/>\n', inner)]
    loop = repeat_until_failure("CommandTry", rounds, pad + "  ")
    p2 = pad + "    "
    catch = (f'{pad}  <CommandCatch TYPE="CCmdConditional">\n'
             + check_abort(0, "CommandCheck", p2)
             + slot_of("CommandSuccessful",
                       [home(p2 + "  "), trace(f"{label}: stopped at the reference point",
                                               p2 + "  ")], p2)
             + slot_of("CommandFailed", failing(f"{label}: the module did not move", p2 + "  "),
                       p2)
             + f"{pad}  </CommandCatch>\n")
    return script(
        f"{label} adjustment: moves the hoop back and forth by {BELT_TRAVEL} along {axis} until\n"
        "     stopped, then back to the reference point; it passes.",
        start(label, pad) + [
            trace(f"{label}: adjust the {axis} belt while the hoop moves, then stop the test",
                  pad),
            try_catch("Element", loop, catch, pad)])


def position_test(axis):
    pad = "    "
    label = f"Position test {axis}"
    reported = "$movedX" if axis == "X" else "$movedY"
    commands = start(label, pad) + watch_moves(pad) + [home(pad)]
    for position in POSITIONS + [0]:
        x, y = (position, 0) if axis == "X" else (0, position)
        compare = (f'{pad}  <CommandCheck TYPE="CCmdCompareVariable">\n'
                   f"{pad}    <TimeoutMs>100</TimeoutMs>\n"
                   f'{pad}    <Name1>"{reported}"</Name1>\n'
                   f'{pad}    <Comparison>"=="</Comparison>\n'
                   f'{pad}    <Name2>"$expected"</Name2>\n'
                   f"{pad}  </CommandCheck>\n")
        commands += [
            set_variable("$expected", position, pad),
            move_to(x, y, pad),
            conditional(compare, slot_of("CommandSuccessful", [], pad + "  "),
                        slot_of("CommandFailed",
                                failing(f"{label}: the module reports another position than "
                                        f"{position}", pad + "    "), pad + "  "), pad),
            trace(f"{label}: at {position}", pad),
            wait_or_stop(pad, [home])]
    return script(
        f"{label}: moves to " + ", ".join(str(p) for p in POSITIONS) +
        f" along {axis} and back to the\n     reference point, comparing each position the "
        "module reports with the one asked for.", commands)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "servicescriptsstandard")
    width, height = FIELD
    files = {
        "InterfaceEmbroidery": interface_test(),
        "SensorEbyXAxis": sensor_test("X"),
        "SensorEbyYAxis": sensor_test("Y"),
        "TestEbyStepperMotors": motor_test(
            "Embroidery motors",
            [(-width, -height), (width, -height), (width, height), (-width, height)]),
        "TestEbyStepperMotorX": motor_test("Embroidery motor X", [(width, 0), (-width, 0)]),
        "TestEbyStepperMotorY": motor_test("Embroidery motor Y", [(0, height), (0, -height)]),
        "EbyAdjustBeltXTension": belt_test("X"),
        "EbyAdjustBeltYTension": belt_test("Y"),
        "EbyPositionTestX": position_test("X"),
        "EbyPositionTestY": position_test("Y"),
    }
    for name, text in files.items():
        with open(os.path.join(folder, name + ".xml"), "w", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
