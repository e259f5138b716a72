#!/usr/bin/env python3
"""Writes the calibration tests of the adjustments pages into servicescriptsstandard/.

    tools/servicescripts/make_calibration_tests.py data

A calibration finds its reference the way the machine's start-up calibration does: the stepper
runs below its light barrier (or switch) until the falling edge and then across it until the
rising edge, so it ends standing on the reference; each move is a line. What the calibration
finds goes out as change requests, which the page's OK applies and saves and its ESC drops.
A move under way stops where it stands when "$abort" is set; between the moves the test looks
at "$abort": set, it prints "Test aborted" (the shared "_aborted.xml") and fails, the stepper
standing.

- CalibrateTTA: the thread tension's barrier ("eDI_CalibrationPosTTS") lies at step 100 of its
  range of 1000 steps, so the range's ends are 0 and 1000 steps from the barrier's foot:
  SRC_TTA_DEVICE_UNIT_RANGE_MIN and ..._MAX.
- CalibrateHookUnlockPosition: the console stepper to its barrier ("eDI_CalibrationPosCNS").
- CalibrationPresserFootHeight: the presser-foot stepper to its reference (the overlift switch)
  with the standard foot, which references the foot's height measurement; the height it then
  measures (TAV_PRESSER_FOOT_POSITION) is printed. It sends nothing: the calibration height
  belongs to the foot's own configuration. The foot is first lowered FOOT_LOWERING_MM (the
  switch lies 3.5 mm below the upper stop, so the foot is below it wherever it stood), then
  raised across the switch.
- CalibrationPresserFootPressure: the foot from its reference onto the special gauge, which
  reads the force on it in mN ("eAI_PresserFootPressureSensor"), then GAUGE_TRAVEL_MM further
  down; the force gained over that travel is the spring rate, TAV_PFP_SPRING_RATE in N/mm. The
  foot goes back up to its reference. A gauge that felt no more force fails the calibration.
- CalibrateStartStopUnit: guides the technician: the slider to its lower end, then to its upper
  end, SLIDER_WAIT_MS each; each end is taken by the foot-control calibration command, which
  asks for the slider's correction of that end.
- AdjustThreadTension: shows the current thread and its lower and higher tension steps and
  sends the two as change requests of the thread's values, so OK keeps them; it runs until it is
  stopped and then passes.
- ZLTFirmwareUpdate: the stitch-regulator foot's firmware replaced with the image its update
  table names, read from the data folder or the stick (CCmdASLFirmwareUpdate). "$abort" is
  looked at before the download only: a download cut short would leave the foot without an
  application. Without a foot or an image, or with an image the trust list does not hold, it
  fails.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_motor_tests import composite_script  # noqa: E402

ARCHIVE = "servicescriptsstandard.zip"
# The presser-foot stepper's steps a millimetre (the steps a move counts).
FOOT_STEPS_PER_MM = 39.5
FOOT_LOWERING_MM = 4
# From the reference (10.5 mm) the foot first lowers onto the gauge (its top at 8 mm), then
# presses it GAUGE_TRAVEL_MM further.
GAUGE_TRAVEL_MM = 4
# How long the foot rests on the gauge before it is read.
GAUGE_READING_MS = 500
# How long the technician has to push the slider to each end.
SLIDER_WAIT_MS = 3000


def element(kind, body, pad):
    return f'{pad}<Element TYPE="{kind}">\n{body}{pad}</Element>\n'


def trace(text, pad):
    return element("CCmdTrace", f'{pad}  <Level>"Info"</Level>\n{pad}  <Text>"{text}"</Text>\n',
                   pad)


def set_variable(name, value, pad):
    return element("CCmdSetVariable", f'{pad}  <Name>"{name}"</Name>\n{pad}  <Value>{value}</Value>\n',
                   pad)


def to_sensor(stepper, steps, edge, sensor, variable, pad):
    return element("CCmdIOPStepperMoveToSensor",
                   f'{pad}  <StepperName>"{stepper}"</StepperName>\n'
                   f'{pad}  <Steps>"{steps}"</Steps>\n'
                   f'{pad}  <EndCondition>"{edge}"</EndCondition>\n'
                   f'{pad}  <DigitalInput>"{sensor}"</DigitalInput>\n'
                   f'{pad}  <RemainingStepsToSensor>"{variable}"</RemainingStepsToSensor>\n', pad)


def move(stepper, steps, pad):
    """A plain move of steps (negative: down), without a sensor."""
    return element("CCmdIOPStepperMove",
                   f'{pad}  <Name>"{stepper}"</Name>\n'
                   f'{pad}  <QuaterSteps>{abs(steps)}</QuaterSteps>\n'
                   f'{pad}  <MotionMode>""</MotionMode>\n'
                   f'{pad}  <Forward>{1 if steps > 0 else 0}</Forward>\n'
                   f'{pad}  <EndCondition>""</EndCondition>\n'
                   f'{pad}  <DigitalInput>""</DigitalInput>\n', pad)


def foot_steps(mm):
    steps = mm * FOOT_STEPS_PER_MM
    assert steps == int(steps), mm
    return int(steps)


def to_parameter(key, variable, pad):
    return element("CCmdPARVariableToParameter",
                   f'{pad}  <ParamName>"{key}"</ParamName>\n{pad}  <Variable>"{variable}"</Variable>\n',
                   pad)


def parameter_to_variable(key, variable, pad):
    return element("CCmdPARParameterToVariable",
                   f'{pad}  <ParamName>"{key}"</ParamName>\n{pad}  <Variable>"{variable}"</Variable>\n',
                   pad)


def trace_variable(text, variable, after, pad):
    return element("CCmdTraceVariable",
                   f'{pad}  <Level>"Info"</Level>\n{pad}  <Text>"{text}"</Text>\n'
                   f'{pad}  <Variable>"{variable}"</Variable>\n{pad}  <TextAfter>"{after}"</TextAfter>\n',
                   pad)


def stop_if_aborted(pad):
    """"$abort" set: "Test aborted" and the failure; otherwise on at once."""
    return read_or_abort(0, pad)


def read_or_abort(ms, pad):
    """Waits ms on "$abort"; set, "Test aborted" and the failure."""
    inner = pad + "    "
    return element("CCmdConditional",
                   f'{pad}  <CommandCheck TYPE="CCmdCheckVariable">\n'
                   f'{pad}    <TimeoutMs>{ms}</TimeoutMs>\n'
                   f'{pad}    <Name>"$abort"</Name>\n'
                   f'{pad}    <Value>1</Value>\n'
                   f'{pad}  </CommandCheck>\n'
                   f'{pad}  <CommandSuccessful TYPE="CCmdFromFile">\n'
                   f'{inner}<FileName>"{ARCHIVE}|_aborted.xml"</FileName>\n'
                   f'{pad}  </CommandSuccessful>\n'
                   f'{pad}  <CommandFailed TYPE="NULL"/>\n', pad)


def script(comment, commands):
    return composite_script("make_calibration_tests.py", comment, commands)


def to_reference(label, stepper, sensor, below, across, pad):
    """Below the reference until its falling edge, then across it until its rising edge."""
    return [trace(f"{label}: below the reference", pad),
            to_sensor(stepper, -below, "NegativeEdge", sensor, "BelowReference", pad),
            stop_if_aborted(pad),
            trace(f"{label}: across the reference", pad),
            to_sensor(stepper, across, "PositiveEdge", sensor, "Overrun", pad),
            stop_if_aborted(pad),
            trace(f"{label}: on the reference", pad)]


def ranges_to_variables(point, low, high, pad):
    return element("CCmdIOPRangesToVariables",
                   f'{pad}  <Name>"{point}"</Name>\n'
                   f'{pad}  <VariableMinRange>"{low}"</VariableMinRange>\n'
                   f'{pad}  <VariableMaxRange>"{high}"</VariableMaxRange>\n', pad)


def calibrate_tta():
    pad = "    "
    return script(
        "Thread tension calibration: the stepper to its light barrier at step 100; the range of\n"
        "     travel the stepper reports, as change requests of its two ends.",
        [set_variable("$abort", 0, pad)] +
        to_reference("Thread tension", "stThreadTension", "eDI_CalibrationPosTTS", 1200, 1200,
                     pad) +
        [ranges_to_variables("stThreadTension", "RangeMin", "RangeMax", pad),
         to_parameter("SRC_TTA_DEVICE_UNIT_RANGE_MIN", "RangeMin", pad),
         to_parameter("SRC_TTA_DEVICE_UNIT_RANGE_MAX", "RangeMax", pad),
         trace_variable("Thread tension: range from", "RangeMin", "steps", pad),
         trace_variable("Thread tension: range to", "RangeMax", "steps", pad)])


def calibrate_console():
    pad = "    "
    return script(
        "Console calibration: the console stepper to its light barrier.",
        [set_variable("$abort", 0, pad)] +
        to_reference("Console stepper", "stConsole", "eDI_CalibrationPosCNS", 1200, 1200, pad))


def measured_height(pad):
    """The height the foot's measurement last published, or that it has published none."""
    inner = pad + "    "
    return element("CCmdConditional",
                   f'{pad}  <CommandCheck TYPE="CCmdPARParameterToVariable">\n'
                   f'{pad}    <ParamName>"TAV_PRESSER_FOOT_POSITION"</ParamName>\n'
                   f'{pad}    <Variable>"Height"</Variable>\n'
                   f'{pad}  </CommandCheck>\n'
                   f'{pad}  <CommandSuccessful TYPE="CCmdTraceVariable">\n'
                   f'{inner}<Level>"Info"</Level>\n{inner}<Text>"Presser foot height"</Text>\n'
                   f'{inner}<Variable>"Height"</Variable>\n{inner}<TextAfter>"mm"</TextAfter>\n'
                   f'{pad}  </CommandSuccessful>\n'
                   f'{pad}  <CommandFailed TYPE="CCmdTrace">\n'
                   f'{inner}<Level>"Info"</Level>\n'
                   f'{inner}<Text>"Presser foot height: no measurement yet"</Text>\n'
                   f'{pad}  </CommandFailed>\n', pad)


def foot_to_reference(pad):
    """Lowered below the overlift switch, then up until its rising edge."""
    return [trace("Presser foot: below the reference", pad),
            move("stPresserFoot", -foot_steps(FOOT_LOWERING_MM), pad),
            stop_if_aborted(pad),
            trace("Presser foot: across the reference", pad),
            to_sensor("stPresserFoot", 800, "PositiveEdge", "diPfpOverlift", "Overrun", pad),
            stop_if_aborted(pad),
            trace("Presser foot: on the reference", pad)]


def calibrate_foot_height():
    pad = "    "
    return script(
        "Presser-foot height calibration with the standard foot: the stepper lowered, then up to\n"
        "     its reference switch; the measured height printed.",
        [set_variable("$abort", 0, pad)] + foot_to_reference(pad) + [measured_height(pad)])


def calculate(result, a, operator, b, pad):
    return element("CCmdCalculateVariable",
                   f'{pad}  <NameResult>"{result}"</NameResult>\n{pad}  <Name1>"{a}"</Name1>\n'
                   f'{pad}  <Calculation>"{operator}"</Calculation>\n{pad}  <Name2>"{b}"</Name2>\n',
                   pad)


def read_gauge(variable, pad):
    return element("CCmdIOPAnalogInputToVariable",
                   f'{pad}  <Name>"eAI_PresserFootPressureSensor"</Name>\n'
                   f'{pad}  <Variable>"{variable}"</Variable>\n', pad)


def fail_unless_gained(pad):
    """The force gained over the travel above 0, or "...the gauge felt nothing" and the failure."""
    inner = pad + "    "
    return element("CCmdConditional",
                   f'{pad}  <CommandCheck TYPE="CCmdCompareVariable">\n'
                   f'{pad}    <TimeoutMs>0</TimeoutMs>\n'
                   f'{pad}    <Name1>"Gained"</Name1>\n'
                   f'{pad}    <Comparison>">"</Comparison>\n'
                   f'{pad}    <Name2>"Zero"</Name2>\n'
                   f'{pad}  </CommandCheck>\n'
                   f'{pad}  <CommandSuccessful TYPE="NULL"/>\n'
                   f'{pad}  <CommandFailed TYPE="CCmdComposite">\n'
                   f'{inner}<Commands SIZE="2">\n'
                   + trace("Presser foot: the gauge felt nothing", inner)
                   + element("CCmdFail", "", inner)
                   + f'{inner}</Commands>\n'
                   f'{pad}  </CommandFailed>\n', pad)


def calibrate_foot_pressure():
    pad = "    "
    onto = foot_steps(FOOT_LOWERING_MM)
    travel = foot_steps(GAUGE_TRAVEL_MM)
    return script(
        f"Presser-foot pressure calibration on the special gauge: the foot from its reference\n"
        f"     onto the gauge, read, {GAUGE_TRAVEL_MM} mm further down, read again; the force "
        f"gained (mN) over\n     the travel is the spring rate in N/mm, sent as a change request; "
        f"the foot back up.",
        [set_variable("$abort", 0, pad)] + foot_to_reference(pad) +
        [trace("Presser foot: onto the gauge", pad),
         move("stPresserFoot", -onto, pad),
         read_or_abort(GAUGE_READING_MS, pad),
         read_gauge("ForceOnto", pad),
         trace("Presser foot: pressing the gauge", pad),
         move("stPresserFoot", -travel, pad),
         read_or_abort(GAUGE_READING_MS, pad),
         read_gauge("ForcePressed", pad),
         trace("Presser foot: off the gauge", pad),
         move("stPresserFoot", onto + travel, pad),
         stop_if_aborted(pad),
         calculate("Gained", "ForcePressed", "-", "ForceOnto", pad),
         set_variable("Zero", 0, pad),
         fail_unless_gained(pad),
         # N/mm: the mN gained over the travel, / 1000 mN a N, / the travel in mm.
         set_variable("TravelScale", GAUGE_TRAVEL_MM * 1000, pad),
         calculate("SpringRate", "Gained", "/", "TravelScale", pad),
         to_parameter("TAV_PFP_SPRING_RATE", "SpringRate", pad),
         trace_variable("Spring rate", "SpringRate", "N/mm", pad)])


def slider_end(upper, pad):
    return element("CCmdMSSCalibrationSlider", f'{pad}  <Upper>{1 if upper else 0}</Upper>\n', pad)


def calibrate_start_stop_unit():
    pad = "    "
    return script(
        "Start-stop unit calibration: the slider to its lower end, then to its upper end; each\n"
        "     end taken as the slider's correction.",
        [set_variable("$abort", 0, pad),
         trace("Push the slider to its lower end", pad),
         read_or_abort(SLIDER_WAIT_MS, pad),
         slider_end(False, pad),
         trace("Push the slider to its upper end", pad),
         read_or_abort(SLIDER_WAIT_MS, pad),
         slider_end(True, pad),
         trace("Start-stop unit calibrated", pad)])


def trace_parameter(text, key, pad):
    return element("CCmdPARTraceParameter",
                   f'{pad}  <Level>"Info"</Level>\n{pad}  <Text1>"{text}"</Text1>\n'
                   f'{pad}  <ParamName1>"{key}"</ParamName1>\n{pad}  <Factor1>1</Factor1>\n'
                   f'{pad}  <Text2>""</Text2>\n{pad}  <ParamName2>"UNDEF"</ParamName2>\n'
                   f'{pad}  <Factor2>1</Factor2>\n', pad)


def adjust_thread_tension():
    pad = "    "
    hold = element("CCmdCheckVariable",
                   f'{pad}  <TimeoutMs>-1</TimeoutMs>\n{pad}  <Name>"$abort"</Name>\n'
                   f'{pad}  <Value>1</Value>\n', pad)
    return script(
        "Thread tension adjustment: the current thread's lower and higher tension steps shown\n"
        "     and sent as change requests; held until stopped, then it passes.",
        [set_variable("$abort", 0, pad),
         trace_parameter("Thread:", "TAV_TTA_CURRENT_THREAD", pad),
         parameter_to_variable("SRC_TTA_LOWER_TENSION_STEPS", "Lower", pad),
         parameter_to_variable("SRC_TTA_HIGHER_TENSION_STEPS", "Higher", pad),
         to_parameter("SRC_TTA_LOWER_TENSION_STEPS", "Lower", pad),
         to_parameter("SRC_TTA_HIGHER_TENSION_STEPS", "Higher", pad),
         trace_variable("Steps lower tension:", "Lower", "", pad),
         trace_variable("Steps higher tension:", "Higher", "", pad),
         hold,
         trace("Thread tension adjusted", pad)])


def zlt_firmware_update():
    pad = "    "
    inner = pad + "    "
    update = element(
        "CCmdConditional",
        f'{pad}  <CommandCheck TYPE="CCmdASLFirmwareUpdate">\n'
        f'{pad}    <TimeoutMs>600000</TimeoutMs>\n'
        f'{pad}  </CommandCheck>\n'
        f'{pad}  <CommandSuccessful TYPE="CCmdTrace">\n'
        f'{inner}<Level>"Info"</Level>\n{inner}<Text>"ZLT foot: firmware updated"</Text>\n'
        f'{pad}  </CommandSuccessful>\n'
        f'{pad}  <CommandFailed TYPE="CCmdComposite">\n'
        f'{inner}<Commands SIZE="2">\n'
        + trace("ZLT foot: firmware update failed", inner)
        + element("CCmdFail", "", inner)
        + f'{inner}</Commands>\n'
        f'{pad}  </CommandFailed>\n', pad)
    return script(
        "Stitch-regulator foot firmware update: the image the update table names for the\n"
        "     attached foot, from the data folder or the stick; not stopped once it has begun.",
        [set_variable("$abort", 0, pad),
         trace("ZLT foot: updating the firmware", pad),
         stop_if_aborted(pad),
         update])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "servicescriptsstandard")
    files = {
        "CalibrateTTA": calibrate_tta(),
        "CalibrateHookUnlockPosition": calibrate_console(),
        "CalibrationPresserFootHeight": calibrate_foot_height(),
        "CalibrationPresserFootPressure": calibrate_foot_pressure(),
        "CalibrateStartStopUnit": calibrate_start_stop_unit(),
        "AdjustThreadTension": adjust_thread_tension(),
        "ZLTFirmwareUpdate": zlt_firmware_update(),
    }
    for name, text in files.items():
        with open(os.path.join(folder, name + ".xml"), "w", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
