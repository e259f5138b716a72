#!/usr/bin/env python3
"""Writes the sensor tests of the service pages 3a to 3l into servicescriptsstandard/.

    tools/servicescripts/make_sensor_tests.py data

Each sensor test mirrors its sensor until it is stopped: every 20 ms it reads the input and, when
the reading differs from the last one sent, sends it as a change request of its parameter (the
service value SRC_VALUE, or the winder's switch and fill level) and prints it as an output line.
The first reading is always sent. Stopped ("$abort" 1), it prints that it stopped and passes, so
that OK can confirm it; an input it cannot read ends it with a failure.

The light-barrier tests of the thread tension and the console move their stepper slowly across
the barrier and back while they mirror it: from where it stands in hops back past the barrier
and forward again (MOVERS), a pause of HOP_MS between hops. Stopped between two hops, the
stepper goes back to where it began. The console's test first brings its stepper onto the
barrier's edge (REFERENCES), since nothing else may have moved it there.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_motor_tests import composite, element, move, trace, composite_script  # noqa: E402
from make_calibration_tests import to_reference  # noqa: E402

# Script, what its lines call the sensor, and what it mirrors: (point, kind, parameter) with kind
# "digital", "analog" or "preload" (a thread-preload input whose level is bit 0).
SENSORS = [
    ("SensorPFPOverlift", "Overlift switch", [("diPfpOverlift", "digital", "SRC_VALUE")]),
    ("SensorTTAPosition", "Thread tension light barrier",
     [("eDI_CalibrationPosTTS", "digital", "SRC_VALUE")]),
    ("SensorCNSPosition", "Console light barrier",
     [("eDI_CalibrationPosCNS", "digital", "SRC_VALUE")]),
    ("SensorLowerSwivelPosition", "Lower swivel",
     [("eDI_LowerSwivelSensor", "digital", "SRC_VALUE")]),
    ("SensorHookSwingPosition", "Hook swing position",
     [("eDI_HookSwingPosition", "digital", "SRC_VALUE")]),
    ("SensorBobbinCaseCoverPosition", "Bobbin case cover",
     [("eDI_BobbinCaseSwivel", "digital", "SRC_VALUE")]),
    ("SensorThreadPreload", "Thread preload", [("diThreadPreload", "preload", "SRC_VALUE")]),
    ("SensorKneeLever", "Knee lever", [("diKneeLever", "digital", "SRC_VALUE")]),
    ("SensorBobbinWinderFillLevel", "Bobbin winder",
     [("eDI_BobbinWinderSwitch", "digital", "TAV_BOBBIN_WINDER_IS_ACTIVATED"),
      ("aiBobbinWinderFillLevel", "analog", "TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR")]),
    ("SensorLowerBobbin", "Lower thread counter", [("diLtoAbCounter", "digital", "SRC_VALUE")]),
]

# The light-barrier tests' steppers, how far each sweeps back and its hop, in steps: the console
# stands on its barrier's edge after calibration; the tension stepper at the thread's tension,
# some 375 steps above its barrier, and sweeps down past it in larger hops.
MOVERS = {
    "SensorTTAPosition": ("stThreadTension", 400, 20),
    "SensorCNSPosition": ("stConsole", 40, 5),
}

# Where a light-barrier test first brings its stepper, as its calibration does, so that the sweep
# crosses the barrier wherever the stepper stood (a machine started in Service has not moved its
# console): below the barrier until its falling edge, then up to its rising edge; the steps of
# each move at most. An abort on the way ends the test as aborted.
REFERENCES = {
    "SensorCNSPosition": ("eDI_CalibrationPosCNS", 1200, 1200),
}

POLL_MS = 20
HOP_MS = 100
# A reading no input gives, so that the first one is sent.
NEVER = -1


def script(comment, commands):
    return composite_script("make_sensor_tests.py", comment, commands)


def set_variable(name, value, pad):
    return element("CCmdSetVariable", f'{pad}  <Name>"{name}"</Name>\n{pad}  <Value>{value}</Value>\n',
                   pad)


def read(point, kind, variable, pad):
    command = ("CCmdIOPAnalogInputToVariable" if kind == "analog"
               else "CCmdIOPDigitalInputToVariable")
    return element(command,
                   f'{pad}  <Name>"{point}"</Name>\n{pad}  <Variable>"{variable}"</Variable>\n', pad)


def level_mapping(pad):
    """The thread-preload reading's flags to its level: bit 0 of every reading 0..31."""
    pairs = "".join(f"{pad}  <Key>{key}</Key><Value>{key % 2}</Value>\n" for key in range(32))
    return element("CCmdValueMapping",
                   f'{pad}  <Name>"PreloadLevel"</Name>\n{pad}  <Type>0</Type>\n'
                   f"{pad}  <Size>32</Size>\n{pairs}", pad)


def map_level(raw, value, pad):
    return element("CCmdMapVariableValues",
                   f'{pad}  <MappingName>"PreloadLevel"</MappingName>\n'
                   f'{pad}  <Variable1>"{raw}"</Variable1>\n{pad}  <Variable2>"{value}"</Variable2>\n',
                   pad)


def conditional(check, successful, failed, pad):
    return element("CCmdConditional", check + successful + failed, pad)


def check_abort(timeout_ms, slot, pad):
    return (f'{pad}<{slot} TYPE="CCmdCheckVariable">\n'
            f"{pad}  <TimeoutMs>{timeout_ms}</TimeoutMs>\n"
            f'{pad}  <Name>"$abort"</Name>\n'
            f"{pad}  <Value>1</Value>\n"
            f"{pad}</{slot}>\n")


def slot_of(slot, commands, pad):
    """A command slot: nothing, one command or a composite of several."""
    if not commands:
        return f'{pad}<{slot} TYPE="NULL"/>\n'
    return composite(slot, commands, pad)


def fail(pad):
    return element("CCmdFail", "", pad)


def try_catch(slot, try_command_slot, catch_command, pad):
    return (f'{pad}<{slot} TYPE="CCmdTryCatch">\n' + try_command_slot + catch_command +
            f"{pad}</{slot}>\n")


def repeat_until_failure(slot, commands, pad):
    return (f'{pad}<{slot} TYPE="CCmdRepeat">\n'
            f"{pad}  <RepeatCount>0</RepeatCount>\n"
            f"{pad}  <AbortOnFailure>1</AbortOnFailure>\n" +
            composite("CommandRepeat", commands, pad + "  ") +
            f"{pad}</{slot}>\n")

def when_changed(value, last, commands, pad):
    """Runs the commands when the variable differs from its last copy."""
    check = (f'{pad}  <CommandCheck TYPE="CCmdCompareVariable">\n'
             f"{pad}    <TimeoutMs>0</TimeoutMs>\n"
             f'{pad}    <Name1>"{value}"</Name1>\n'
             f'{pad}    <Comparison>"!="</Comparison>\n'
             f'{pad}    <Name2>"{last}"</Name2>\n'
             f"{pad}  </CommandCheck>\n")
    return conditional(check, slot_of("CommandSuccessful", commands, pad + "  "),
                       slot_of("CommandFailed", [], pad + "  "), pad)


def fail_on_abort(pad):
    """Fails the round once "$abort" is set."""
    return conditional(check_abort(POLL_MS, "CommandCheck", pad + "  "),
                       slot_of("CommandSuccessful", [fail(pad + "    ")], pad + "  "),
                       slot_of("CommandFailed", [], pad + "  "), pad)



def mirror_round(label, inputs, pad):
    """One round: each input read and, when it changed, sent and printed; then a wait on
    "$abort" that fails the round once it is set."""
    commands = []
    for index, (point, kind, parameter) in enumerate(inputs):
        value, last = f"$value{index}", f"$last{index}"
        if kind == "preload":
            commands.append(read(point, kind, "$raw", pad))
            commands.append(map_level("$raw", value, pad))
        else:
            commands.append(read(point, kind, value, pad))
        inner = pad + "    "
        name = parameter if len(inputs) > 1 else label
        send = [
            element("CCmdPARVariableToParameter",
                    f'{inner}  <ParamName>"{parameter}"</ParamName>\n'
                    f'{inner}  <Variable>"{value}"</Variable>\n', inner),
            element("CCmdTraceVariable",
                    f'{inner}  <Level>"Info"</Level>\n{inner}  <Text>"{name}:"</Text>\n'
                    f'{inner}  <Variable>"{value}"</Variable>\n{inner}  <TextAfter>""</TextAfter>\n',
                    inner),
            element("CCmdCalculateVariable",
                    f'{inner}  <NameResult>"{last}"</NameResult>\n'
                    f'{inner}  <Name1>"{value}"</Name1>\n{inner}  <Calculation>"+"</Calculation>\n'
                    f'{inner}  <Name2>"$zero"</Name2>\n', inner),
        ]
        commands.append(when_changed(value, last, send, pad))
    commands.append(fail_on_abort(pad))
    return commands


def mirror(label, inputs, slot, pad):
    """Mirrors the inputs until "$abort"; passes when stopped, fails when an input fails."""
    loop = repeat_until_failure("CommandTry", mirror_round(label, inputs, pad + "      "), pad + "  ")
    return try_catch(slot, loop, stopped_or_failed_slot(label, pad + "  "), pad)


def stopped_or_failed_slot(label, pad):
    inner = pad + "  "
    return (f'{pad}<CommandCatch TYPE="CCmdConditional">\n' + check_abort(0, "CommandCheck", inner) +
            slot_of("CommandSuccessful", [trace(f"{label}: stopped", inner + "  ")], inner) +
            slot_of("CommandFailed", [fail(inner + "  ")], inner) + f"{pad}</CommandCatch>\n")


def sweep(point, distance, hop, slot, pad):
    """The stepper in hops back by distance steps and forward again, over and over until
    "$abort"; stopped, it goes back to where it began and the sweep passes."""
    hops = distance // hop
    inner = pad + "      "
    commands = []
    offset = 0  # in steps from the start, after each hop
    for direction in (-1, 1):
        for _ in range(hops):
            commands.append(move(point, 2 * hop * direction, inner))
            offset += hop * direction
            back = [move(point, -2 * offset, inner + "    ")] if offset else []
            commands.append(conditional(check_abort(HOP_MS, "CommandCheck", inner + "  "),
                                        slot_of("CommandSuccessful", back + [fail(inner + "    ")],
                                                inner + "  "),
                                        slot_of("CommandFailed", [], inner + "  "), inner))
    loop = repeat_until_failure("CommandTry", commands, pad + "  ")
    catch = (f'{pad}  <CommandCatch TYPE="CCmdConditional">\n' +
             check_abort(0, "CommandCheck", pad + "    ") +
             slot_of("CommandSuccessful", [], pad + "    ") +
             slot_of("CommandFailed", [fail(pad + "      ")], pad + "    ") +
             f"{pad}  </CommandCatch>\n")
    return try_catch(slot, loop, catch, pad)


def sensor_test(name, label, inputs):
    pad = "    "
    start = [set_variable("$abort", 0, pad), set_variable("$zero", 0, pad)]
    start += [set_variable(f"$last{i}", NEVER, pad) for i in range(len(inputs))]
    if any(kind == "preload" for _, kind, _ in inputs):
        start.append(level_mapping(pad))
    if name in REFERENCES:
        sensor, below, across = REFERENCES[name]
        start += to_reference(label, MOVERS[name][0], sensor, below, across, pad)
    start.append(trace(f"{label}: watching", pad))
    points = ", ".join(f'"{point}"' for point, _, _ in inputs)
    if name in MOVERS:
        stepper, distance, hop = MOVERS[name]
        both = (f'{pad}<Element TYPE="CCmdParallel">\n' +
                mirror(label, inputs, "Command1", pad + "  ") +
                sweep(stepper, distance, hop, "Command2", pad + "  ") + f"{pad}</Element>\n")
        return script(
            f"{label} test: mirrors {points} until stopped while the stepper \"{stepper}\" moves\n"
            f"     {distance} steps back across the barrier and forward again in hops of {hop}.",
            start + [both])
    return script(f"{label} test: mirrors {points} until stopped.",
                  start + [mirror(label, inputs, "Element", pad)])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "servicescriptsstandard")
    for name, label, inputs in SENSORS:
        with open(os.path.join(folder, name + ".xml"), "w", newline="\n") as out:
            out.write(sensor_test(name, label, inputs))


if __name__ == "__main__":
    main()
