#!/usr/bin/env python3
"""Writes the signal tests of the service pages 4c, 4d, 4f, 4j and 4k into servicescriptsstandard/.

    tools/servicescripts/make_signal_tests.py data

The watching tests (start-stop unit, foot control, upper thread) read their inputs every 20 ms
and print each new reading as an output line until they are stopped ("$abort" 1); then they
print that they stopped and pass, so that OK can confirm them. The first reading is always
printed. The start-stop unit's test watches the slider (TAV_SSU_SLIDER_POS) and what the foot
control announces for the start/stop key (the State of its set messages: 2 started by the key,
0 stopped); the foot control's watches the pedal (SRC_FOOT_CONTROL_POSITION, -1 kicked back)
and prints the kick-back as a line of its own; the upper thread's reads the sensor
"eDI_UpperThreadObserver" and also sends each reading as a change request of
SRC_UPPER_THREAD_DETECTED, which the page shows. The foot control reads and publishes the slider
and the pedal only while the upper shaft control has switched it on, and in Service none runs:
so the start-stop unit's and the foot control's tests play that part for their run, switching
it on (result 7) at the start and off (5) at the end, and answering each stop it announces with
"stopped" (0).

The magnet test switches the basting magnet on and off every second until it is stopped, then
off, and passes. The USB host test copies the script archive to the card "PC_CARD" (as
"ServiceUSBTest.bin"), reads it back and compares it with the archive (CCmdCompareFiles): it
passes when both are equal and fails when the card cannot be written or the copy differs; either
way it removes its file from the card again (CCmdDeleteFile).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_motor_tests import ARCHIVE, composite, element, trace, composite_script  # noqa: E402
from make_sensor_tests import (POLL_MS, check_abort, conditional, fail,  # noqa: E402
                               repeat_until_failure, set_variable, slot_of,
                               stopped_or_failed_slot, try_catch, fail_on_abort,
                               when_changed)

# Script, what its lines call the test, and what it watches: (what, kind, label, request) with
# kind "parameter" (a parameter's value), "digital" (an input point), "variable" (a session
# variable that a message keeps), "below" (1 while the reading of the input before it is
# negative, else 0); request names the parameter a reading is sent to, if any; and whether the
# test switches the foot control on for its run (its slider and pedal are read only then).
WATCHERS = [
    ("SensorStartStopUnit", "Start-stop unit",
     [("TAV_SSU_SLIDER_POS", "parameter", "Slider", None),
      ("$keyState", "variable", "Start/stop key", None)], True),
    ("SensorFootControl", "Foot control",
     [("SRC_FOOT_CONTROL_POSITION", "parameter", "Pedal", None),
      ("", "below", "Kick-back", None)], True),
    ("SensorUpperThread", "Upper thread sensor",
     [("eDI_UpperThreadObserver", "digital", "Upper thread", "SRC_UPPER_THREAD_DETECTED")],
     False),
]
# The results by which the upper shaft control switches the foot control on (as the sewing
# controls do, the start/stop key working also while a pedal is plugged in) and off.
SWITCH_ON = 7
SWITCH_OFF = 5
# No announcement waits for an answer.
NOTHING_TO_ANSWER = -1

# A reading no input gives (the pedal reads -1 when kicked back), so that the first one prints.
NEVER = -1000000
MAGNET_MS = 1000
# The file the USB host test writes to the card.
USB_FILE = "PC_CARD\\ServiceUSBTest.bin"


def script(comment, commands):
    return composite_script("make_signal_tests.py", comment, commands)


def xml_text(text):
    """A string as the object format writes it: backslashes and quotes escaped."""
    return text.replace("\\", "\\\\").replace('"', '\\"')


def read(what, kind, variable, previous, pad):
    """The commands that put the input's reading into the variable."""
    if kind == "parameter":
        return [element("CCmdPARParameterToVariable",
                        f'{pad}  <ParamName>"{what}"</ParamName>\n'
                        f'{pad}  <Variable>"{variable}"</Variable>\n', pad)]
    if kind == "digital":
        return [element("CCmdIOPDigitalInputToVariable",
                        f'{pad}  <Name>"{what}"</Name>\n{pad}  <Variable>"{variable}"</Variable>\n',
                        pad)]
    if kind == "variable":
        return [copy(what, variable, pad)]
    # "below": 1 while the previous reading is negative.
    check = (f'{pad}  <CommandCheck TYPE="CCmdCompareVariable">\n'
             f"{pad}    <TimeoutMs>0</TimeoutMs>\n"
             f'{pad}    <Name1>"$zero"</Name1>\n'
             f'{pad}    <Comparison>">"</Comparison>\n'
             f'{pad}    <Name2>"{previous}"</Name2>\n'
             f"{pad}  </CommandCheck>\n")
    below = slot_of("CommandSuccessful", [set_variable(variable, 1, pad + "    ")], pad + "  ")
    not_below = slot_of("CommandFailed", [set_variable(variable, 0, pad + "    ")], pad + "  ")
    return [conditional(check, below, not_below, pad)]


def copy(source, target, pad):
    return element("CCmdCalculateVariable",
                   f'{pad}  <NameResult>"{target}"</NameResult>\n'
                   f'{pad}  <Name1>"{source}"</Name1>\n{pad}  <Calculation>"+"</Calculation>\n'
                   f'{pad}  <Name2>"$zero"</Name2>\n', pad)


def watch_round(inputs, pad):
    """One round: each input read and, when it changed, printed (and sent); then a wait on
    "$abort" that fails the round once it is set."""
    commands = []
    for index, (what, kind, label, request) in enumerate(inputs):
        value, last = f"$value{index}", f"$last{index}"
        commands += read(what, kind, value, f"$value{index - 1}", pad)
        inner = pad + "    "
        changed = []
        if request:
            changed.append(element("CCmdPARVariableToParameter",
                                   f'{inner}  <ParamName>"{request}"</ParamName>\n'
                                   f'{inner}  <Variable>"{value}"</Variable>\n', inner))
        changed.append(element("CCmdTraceVariable",
                               f'{inner}  <Level>"Info"</Level>\n{inner}  <Text>"{label}:"</Text>\n'
                               f'{inner}  <Variable>"{value}"</Variable>\n'
                               f'{inner}  <TextAfter>""</TextAfter>\n', inner))
        changed.append(copy(value, last, inner))
        commands.append(when_changed(value, last, changed, pad))
    commands.append(fail_on_abort(pad))
    return commands


def watcher(name, label, inputs, foot_control):
    pad = "    "
    start = [set_variable("$abort", 0, pad), set_variable("$zero", 0, pad)]
    start += [set_variable(f"$last{i}", NEVER, pad) for i in range(len(inputs))]
    if any(kind == "variable" for _, kind, _, _ in inputs):
        # The foot control's announcements from now on keep "$keyState"; none yet counts as 0.
        start.append(set_variable("$keyState", 0, pad))
        start.append(element("CCmdReceiveMsgToVariable",
                             f'{pad}  <Message TYPE="CMsgMSSSet">\n'
                             f'{pad}    <State ALIAS="$keyState"/>\n'
                             f"{pad}    <Value>0</Value>\n"
                             f"{pad}  </Message>\n", pad))
    if foot_control:
        start += switch_foot_control_on(pad)
    start.append(trace(f"{label}: watching", pad))
    round_ = watch_round(inputs, pad + "      ")
    if foot_control:
        round_ = answer_stop(pad + "      ") + round_
    loop = repeat_until_failure("CommandTry", round_, pad + "  ")
    body = try_catch("Element", loop, stopped_or_failed_slot(label, pad + "  "), pad)
    end = [mss_result(SWITCH_OFF, pad)] if foot_control else []
    watched = ", ".join(f'"{what}"' for what, kind, _, _ in inputs if what and kind != "variable")
    return script(f"{label} test: prints each new reading of {watched} until stopped.",
                  start + [body] + end)


def mss_result(state, pad):
    return element("CCmdMSSResult", f"{pad}  <State>{state}</State>\n", pad)


def switch_foot_control_on(pad):
    """In Service no upper shaft control runs, so the test plays its part: it switches the foot
    control on (its inputs are read and published from then on) and keeps the State of every
    announcement in "$toAnswer" so that each stop can be answered; the first round answers at
    once, which tells the foot control that the machine stands."""
    return [set_variable("$toAnswer", 0, pad),
            element("CCmdReceiveMsgToVariable",
                    f'{pad}  <Message TYPE="CMsgMSSSet">\n'
                    f'{pad}    <State ALIAS="$toAnswer"/>\n'
                    f"{pad}    <Value>0</Value>\n"
                    f"{pad}  </Message>\n", pad),
            mss_result(SWITCH_ON, pad)]


def answer_stop(pad):
    """A stop the foot control announced is answered "stopped", as the upper shaft control
    answers it once the machine stands; each announcement is answered once."""
    check = (f'{pad}  <CommandCheck TYPE="CCmdCompareVariable">\n'
             f"{pad}    <TimeoutMs>0</TimeoutMs>\n"
             f'{pad}    <Name1>"$toAnswer"</Name1>\n'
             f'{pad}    <Comparison>"=="</Comparison>\n'
             f'{pad}    <Name2>"$zero"</Name2>\n'
             f"{pad}  </CommandCheck>\n")
    inner = pad + "    "
    answered = [mss_result(0, inner), set_variable("$toAnswer", NOTHING_TO_ANSWER, inner)]
    return [conditional(check, slot_of("CommandSuccessful", answered, pad + "  "),
                        slot_of("CommandFailed", [], pad + "  "), pad)]


def magnet(on, pad):
    return element("CCmdMsg",
                   f'{pad}  <Message TYPE="CMsgNBCSetBastingMagnet">\n'
                   f"{pad}    <BastingMagnetOn>{1 if on else 0}</BastingMagnetOn>\n"
                   f"{pad}  </Message>\n", pad)


def magnet_test():
    pad = "    "
    inner = pad + "      "
    rounds = []
    for on in (True, False):
        rounds.append(magnet(on, inner))
        rounds.append(trace("Basting magnet on" if on else "Basting magnet off", inner))
        rounds.append(conditional(check_abort(MAGNET_MS, "CommandCheck", inner + "  "),
                                  slot_of("CommandSuccessful", [fail(inner + "    ")],
                                          inner + "  "),
                                  slot_of("CommandFailed", [], inner + "  "), inner))
    loop = repeat_until_failure("CommandTry", rounds, pad + "  ")
    catch = (f'{pad}  <CommandCatch TYPE="CCmdConditional">\n' +
             check_abort(0, "CommandCheck", pad + "    ") +
             slot_of("CommandSuccessful", [trace("Basting magnet: stopped", pad + "      ")],
                     pad + "    ") +
             slot_of("CommandFailed", [fail(pad + "      ")], pad + "    ") +
             f"{pad}  </CommandCatch>\n")
    return script(f"Basting magnet test: the magnet on and off every {MAGNET_MS} ms until stopped, "
                  "then off.",
                  [set_variable("$abort", 0, pad), try_catch("Element", loop, catch, pad),
                   magnet(False, pad)])


def usb_test():
    pad = "    "
    inner = pad + "      "
    card_file = xml_text(USB_FILE)

    def remove(at):
        return element("CCmdDeleteFile", f'{at}  <FileName>"{card_file}"</FileName>\n', at)

    write_and_compare = composite("CommandTry", [
        element("CCmdCopyFile", f'{inner}  <SourcePath>"{ARCHIVE}"</SourcePath>\n'
                                f'{inner}  <DestinationPath>"{card_file}"</DestinationPath>\n',
                inner),
        trace("USB host: reading back", inner),
        element("CCmdCompareFiles", f'{inner}  <FirstPath>"{ARCHIVE}"</FirstPath>\n'
                                    f'{inner}  <SecondPath>"{card_file}"</SecondPath>\n', inner),
        trace("USB host: the file read back is equal", inner)],
        pad + "  ")
    # The card is the customer's: the test file goes whether the test passes or fails.
    removed_and_failed = composite("CommandCatch", [remove(inner), fail(inner)], pad + "  ")
    return script(
        f"USB host test: writes the script archive to the card as {USB_FILE}, reads it back,\n"
        "     compares it with the archive and removes it from the card, also when it fails.",
        [trace("USB host: writing to the card", pad),
         try_catch("Element", write_and_compare, removed_and_failed, pad),
         remove(pad)])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "servicescriptsstandard")
    files = {name: watcher(name, label, inputs, foot) for name, label, inputs, foot in WATCHERS}
    files["TestBastingSolenoid"] = magnet_test()
    files["InterfaceUSBHost"] = usb_test()
    for name, text in files.items():
        with open(os.path.join(folder, name + ".xml"), "w", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
