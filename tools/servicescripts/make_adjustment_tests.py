#!/usr/bin/env python3
"""Writes the thread-cutter and start-stop unit tests of the adjustments pages into
servicescriptsstandard/.

    tools/servicescripts/make_adjustment_tests.py data

Both wait for the operator's keys in steps of 100 ms and look at "$abort" between them, so a
stop ends them at once; a key that does not come within KEY_WAIT_MS fails the test with a line
saying so. Stopped, a test stops what it moved, prints "Test aborted" (the shared
"_aborted.xml") and fails.

- TestThreadCutting: the operator's start key arms the upper shaft security, and the needle goes
  to its top stop ("USC_NeedleStopTop"), where a cut begins. Then the cut runs in the steps of
  CUT_STEPS. Before each the test reports Stepping (CMsgSRCTestResponse 2, which the page shows
  as "Press Thread Cutter for next Step"), publishes the step's instruction as
  TAV_FEATURE_STRING_VALUE (the page's message field) and waits for the thread-cutter key
  (THREAD_CUTTER_KEY) to be pressed and let go, so each press runs one step; then it reports
  Running, moves the console stepper to the step's position
  and prints it. It passes after the last step. However it ends (passed, failed or stopped), it
  clears TAV_FEATURE_STRING_VALUE again, which the other service pages show too.
- TestStartStopUnit: waits for the start key (which arms the upper shaft security), then runs
  the main motor at the speed the start-stop unit's slider sets (the window "TAV_SSU_SLIDER_POS"
  of CCmdUMSStartMoveToWindow: 100 rpm at the slider's lower end up to MAX_RPM at its upper end),
  printing the motor's power and speed every RUN_STEP_MS, for as long as the key is held. The
  key's release stops the motor and the test passes.

Key codes are the simulator panel's (tools/keymap/make_key_code_map.py): 6 is the start key; the
thread cutter is the head key 8, which the key code map leaves to the service tests.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_motor_tests import composite_script  # noqa: E402

ARCHIVE = "servicescriptsstandard.zip"
START_KEY = 6
THREAD_CUTTER_KEY = 8
KEY_WAIT_MS = 30000
# The main motor's speed at the slider's upper end, and how often the running test prints.
MAX_RPM = 1000
RUN_STEP_MS = 500
# How long the start-stop unit test runs at most while the key is held.
MAX_RUN_MS = 120000
# The cut: each step's instruction and the console stepper's position (steps) it moves to.
CUT_STEPS = [
    ("Press Thread Cutter: the console catches the thread", 600),
    ("Press Thread Cutter: the console cuts the thread", 300),
    ("Press Thread Cutter: the console returns", 100),
]


def element(kind, body, pad):
    return f'{pad}<Element TYPE="{kind}">\n{body}{pad}</Element>\n'


def slot(name, kind, body, pad):
    return f'{pad}<{name} TYPE="{kind}">\n{body}{pad}</{name}>\n'


def composite(commands, pad):
    return (f'{pad}  <Commands SIZE="{len(commands)}">\n' + "".join(commands) +
            f'{pad}  </Commands>\n')


def trace(text, pad, level="Info"):
    return element("CCmdTrace", f'{pad}  <Level>"{level}"</Level>\n{pad}  <Text>"{text}"</Text>\n',
                   pad)


def set_abort(pad):
    return element("CCmdSetVariable", f'{pad}  <Name>"$abort"</Name>\n{pad}  <Value>0</Value>\n',
                   pad)


def fail(pad):
    return element("CCmdFail", "", pad)


def check_abort(name, pad):
    return slot(name, "CCmdCheckVariable",
                f'{pad}  <TimeoutMs>0</TimeoutMs>\n{pad}  <Name>"$abort"</Name>\n'
                f'{pad}  <Value>1</Value>\n', pad)


def aborted(name, pad, before=()):
    """The slot of a stopped test: the commands before, then the shared "Test aborted" end."""
    inner = pad + "  "
    return slot(name, "CCmdComposite", composite(
        [c(inner + "  ") for c in before] +
        [element("CCmdFromFile", f'{inner}    <FileName>"{ARCHIVE}|_aborted.xml"</FileName>\n',
                 inner + "  ")], inner[:-2]), pad)


def failing(name, text, pad):
    return slot(name, "CCmdComposite",
                composite([trace(text, pad + "    ", "Error"), fail(pad + "    ")], pad), pad)


def response(value, pad):
    """The test's state as the service window shows it: 1 Running, 2 Stepping."""
    return element("CCmdMsg",
                   f'{pad}  <Message TYPE="CMsgSRCTestResponse">\n'
                   f'{pad}    <Response>{value}</Response>\n'
                   f'{pad}  </Message>\n', pad)


def instruction(text, pad):
    """The page's message field: TAV_FEATURE_STRING_VALUE published with the text."""
    return element("CCmdPARParameterChanged",
                   f'{pad}  <ParamName>"TAV_FEATURE_STRING_VALUE"</ParamName>\n'
                   f'{pad}  <ParamValue TYPE="VARIANT"><VARIANT_TYPE>4</VARIANT_TYPE>'
                   f'<VARIANT_VALUE>"{text}"</VARIANT_VALUE></ParamValue>\n'
                   f'{pad}  <ParamMinValue TYPE="VARIANT"><VARIANT_TYPE>0</VARIANT_TYPE>'
                   f'</ParamMinValue>\n'
                   f'{pad}  <ParamMaxValue TYPE="VARIANT"><VARIANT_TYPE>0</VARIANT_TYPE>'
                   f'</ParamMaxValue>\n', pad)


def wait_for(check, missing, pad, before_abort=()):
    """Waits for check (a CommandCheck of 100 ms) in steps, watching "$abort" between them.

    The loop ends by failing, on purpose, when the check holds or "$abort" is set; it ends well
    only when the wait ran out. What ended it is told apart by "$abort" afterwards.
    """
    p2, p3 = pad + "  ", pad + "      "
    fail_slot = slot("CommandSuccessful", "CCmdFail", "", p3 + "    ")
    none = f'{p3}    <CommandFailed TYPE="NULL"/>\n'
    body = [element("CCmdConditional", check_abort("CommandCheck", p3 + "    ") + fail_slot + none,
                    p3 + "  "),
            element("CCmdConditional", check(p3 + "    ") + fail_slot + none, p3 + "  ")]
    loop = slot("CommandCheck", "CCmdRepeat",
                f'{p2}  <RepeatCount>{KEY_WAIT_MS // 100}</RepeatCount>\n'
                f'{p2}  <AbortOnFailure>1</AbortOnFailure>\n' +
                slot("CommandRepeat", "CCmdComposite", composite(body, p2 + "  "), p2 + "  "), p2)
    ended = slot("CommandFailed", "CCmdConditional",
                 check_abort("CommandCheck", p2 + "  ") +
                 aborted("CommandSuccessful", p2 + "  ", before_abort) +
                 f'{p2}  <CommandFailed TYPE="NULL"/>\n', p2)
    return element("CCmdConditional", loop + failing("CommandSuccessful", missing, p2) + ended,
                   pad)


def security_armed(pad):
    return slot("CommandCheck", "CCmdUSSCheckState",
                f'{pad}  <TimeoutMs>100</TimeoutMs>\n{pad}  <Active>1</Active>\n', pad)


def key_state(code, pressed, timeout_ms):
    return lambda pad: slot("CommandCheck", "CCmdKICCheckKeyState",
                            f'{pad}  <TimeoutMs>{timeout_ms}</TimeoutMs>\n'
                            f'{pad}  <KeyCode>{code}</KeyCode>\n'
                            f'{pad}  <KeyPressed>{1 if pressed else 0}</KeyPressed>\n', pad)


def shaft_to(window, speed, pad):
    return element("CCmdUMSMoveToWindow",
                   f'{pad}  <WindowName>"{window}"</WindowName>\n{pad}  <SoftStop>0</SoftStop>\n'
                   f'{pad}  <Direction>1</Direction>\n{pad}  <Rotations>0</Rotations>\n'
                   f'{pad}  <Speed>{speed}</Speed>\n{pad}  <TimeoutMs>5000</TimeoutMs>\n', pad)


def motor_at_slider(pad):
    return element("CCmdUMSStartMoveToWindow",
                   f'{pad}  <WindowName>"TAV_SSU_SLIDER_POS"</WindowName>\n'
                   f'{pad}  <SoftStop>0</SoftStop>\n{pad}  <Direction>1</Direction>\n'
                   f'{pad}  <Rotations>0</Rotations>\n{pad}  <Speed>{MAX_RPM}</Speed>\n'
                   f'{pad}  <TimeoutMs>1000</TimeoutMs>\n', pad)


def motor_stop(pad):
    return shaft_to("STOP", 0, pad)


def console_to(steps, pad):
    return element("CCmdCNSStepperMoveToPosition",
                   f'{pad}  <PositionSteps>{steps}</PositionSteps>\n', pad)


def script(comment, commands):
    return composite_script("make_adjustment_tests.py", comment, commands)


def thread_cutting_test():
    top = "    "
    # The steps run inside a try, so that whatever ends the test clears the instruction: the
    # message field is the service pages' shared one, and a later page would show it still.
    pad = top + "      "
    commands = [set_abort(pad),
                instruction("Press the start key", pad),
                trace("Thread cutter: press the start key", pad),
                wait_for(security_armed, "Thread cutter: the start key was not pressed", pad),
                shaft_to("USC_NeedleStopTop", 60, pad),
                trace("Thread cutter: main shaft at the needle's top stop", pad)]
    for number, (text, steps) in enumerate(CUT_STEPS, 1):
        commands += [response(2, pad),
                     instruction(text, pad),
                     trace(f"Thread cutter step {number}: {text}", pad),
                     wait_for(key_state(THREAD_CUTTER_KEY, True, 100),
                              "Thread cutter: the thread cutter key was not pressed", pad),
                     # One step a press: the key is let go before the step runs.
                     wait_for(key_state(THREAD_CUTTER_KEY, False, 100),
                              "Thread cutter: the thread cutter key was not let go", pad),
                     response(1, pad),
                     console_to(steps, pad),
                     trace(f"Thread cutter step {number}: console at {steps} steps", pad)]
    commands += [trace("Thread cutter test done", pad)]
    cleared_and_failed = slot("CommandCatch", "CCmdComposite",
                              composite([instruction("", pad), fail(pad)], top + "  "), top + "  ")
    steps = slot("CommandTry", "CCmdComposite", composite(commands, top + "  "), top + "  ")
    return script(
        "Thread cutter test: after the start key the needle goes to its top stop; then each step\n"
        "     of the cut waits for the thread cutter key and moves the console stepper. The\n"
        "     instruction is cleared when the test ends, passed, failed or stopped.",
        [element("CCmdTryCatch", steps + cleared_and_failed, top), instruction("", top)])


def start_stop_unit_test():
    pad = "    "
    p2, p3 = pad + "  ", pad + "      "
    fail_slot = slot("CommandSuccessful", "CCmdFail", "", p3 + "    ")
    none = f'{p3}    <CommandFailed TYPE="NULL"/>\n'
    power = element("CCmdPARTraceParameter",
                    f'{p3}    <Level>"Info"</Level>\n'
                    f'{p3}    <Text1>"Start-stop unit: power"</Text1>\n'
                    f'{p3}    <ParamName1>"SRC_MAIN_MOTOR_POWER"</ParamName1>\n'
                    f'{p3}    <Factor1>1</Factor1>\n'
                    f'{p3}    <Text2>"W, speed"</Text2>\n'
                    f'{p3}    <ParamName2>"TAV_CURRENT_SPEED"</ParamName2>\n'
                    f'{p3}    <Factor2>1</Factor2>\n', p3 + "  ")
    # One round: the motor at the slider's speed, a line, then RUN_STEP_MS for the release; the
    # release or "$abort" ends the loop by failing it.
    body = [motor_at_slider(p3 + "  "), power,
            element("CCmdConditional", check_abort("CommandCheck", p3 + "    ") + fail_slot + none,
                    p3 + "  "),
            element("CCmdConditional",
                    key_state(START_KEY, False, RUN_STEP_MS)(p3 + "    ") + fail_slot + none,
                    p3 + "  ")]
    loop = slot("CommandCheck", "CCmdRepeat",
                f'{p2}  <RepeatCount>{MAX_RUN_MS // RUN_STEP_MS}</RepeatCount>\n'
                f'{p2}  <AbortOnFailure>1</AbortOnFailure>\n' +
                slot("CommandRepeat", "CCmdComposite", composite(body, p2 + "  "), p2 + "  "), p2)
    ended = slot("CommandFailed", "CCmdConditional",
                 check_abort("CommandCheck", p2 + "  ") +
                 aborted("CommandSuccessful", p2 + "  ", [motor_stop]) +
                 f'{p2}  <CommandFailed TYPE="NULL"/>\n', p2)
    run = element("CCmdConditional",
                  loop + slot("CommandSuccessful", "CCmdComposite",
                              composite([motor_stop(p2 + "    "),
                                         trace("Start-stop unit: the key was held too long",
                                               p2 + "    ", "Error"),
                                         fail(p2 + "    ")], p2), p2) + ended, pad)
    return script(
        "Start-stop unit test: after the start key the main motor runs at the slider's speed,\n"
        "     its power and speed printed, until the key is released; then it stops and passes.",
        [set_abort(pad),
         trace("Start-stop unit: press the start key and move the slider", pad),
         wait_for(security_armed, "Start-stop unit: the start key was not pressed", pad),
         trace("Start-stop unit: running at the slider's speed", pad),
         run,
         motor_stop(pad),
         trace("Start-stop unit: stopped", pad)])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "servicescriptsstandard")
    files = {
        "TestThreadCutting": thread_cutting_test(),
        "TestStartStopUnit": start_stop_unit_test(),
    }
    for name, text in files.items():
        with open(os.path.join(folder, name + ".xml"), "w", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
