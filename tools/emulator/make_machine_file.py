#!/usr/bin/env python3
"""Writes the emulator's expression file of the simulated machine, data/V/PFE/Machine1.xml.

The file is the object format's XML of an "ExpressionNamespace": top-level nodes by name, each
with its attributes and nested nodes. The model below is the machine's main drive and shaft;
later parts of the machine add their points here. Run it from anywhere:

    python3 tools/emulator/make_machine_file.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "data", "V", "PFE", "Machine1.xml")


def attr(name, kind, value):
    return (name, kind, str(value))


def node(type_name, attrs=(), nested=()):
    return (type_name, list(attrs), list(nested))


def ref(name):
    return node("ExpressionReference", [attr("ReferencedExpression", "Reference", name)])


def const(value):
    return node("ConstantExpression", [attr("Value", "Float", value)])


def op(type_name, **roles):
    return node(type_name, [], sorted(roles.items()))


def point_attrs(point_id, description, range_max, range_min=0):
    return [attr("PointId", "String", point_id), attr("Description", "String", description),
            attr("RangeMin", "UnsignedInteger", range_min),
            attr("RangeMax", "UnsignedInteger", range_max)]


def output_point(type_name, point_id, description, range_max, initial):
    return node(type_name, point_attrs(point_id, description, range_max)
                + [attr("InitialValue", "Float", initial)])


def input_point(type_name, point_id, description, range_max, value):
    return node(type_name, point_attrs(point_id, description, range_max), [("Value", value)])


def output_item(type_name, item_id, description, value, range_max, unit, range_min=0, factor=1):
    return node(type_name, [attr("ItemId", "String", item_id),
                            attr("Description", "String", description),
                            attr("Factor", "Float", factor), attr("RangeMin", "Float", range_min),
                            attr("RangeMax", "Float", range_max), attr("Unit", "String", unit)],
                [("Value", value)])


def input_item(type_name, item_id, initial):
    return node(type_name, [attr("ItemId", "String", item_id),
                            attr("InitialValue", "Float", initial)])


def stepper(point_id, description, reduction, min_value, max_value, initial, device_range=None):
    """device_range: the stepper's range of travel as its point reports it, (min, max) in its
    unit; without one the point reports 0..65535."""
    low, high = device_range if device_range is not None else (0, 65535)
    return node("StepperOutputPoint", point_attrs(point_id, description, high, low) + [
        attr("SynchStep", "UnsignedInteger", 0), attr("Reduction", "Float", repr(reduction)),
        attr("InitialValue", "Float", initial), attr("MinValue", "Float", min_value),
        attr("MaxValue", "Float", max_value)])


def track_item(item_id, description, source, device_min, device_max, track_min, track_max):
    """A value track's item: the source's device range mapped linearly onto the track's."""
    scale = (track_max - track_min) / (device_max - device_min)
    value = op("Addition",
               SummandA=op("Multiplication",
                           FactorA=op("Substraction", Minuend=ref(source),
                                      Subtrahend=const(device_min)),
                           FactorB=const(scale)),
               SummandB=const(track_min))
    return output_item("FloatingOutputItem", item_id, description, value, track_max, "",
                       range_min=track_min)


def settable(nodes, kind, item_id, description, initial, range_max, unit, factor=1):
    """A panel item the user sets: an input item and the output item that shows it."""
    nodes[item_id + "In"] = input_item(kind + "InputItem", item_id, initial)
    nodes[item_id] = output_item(kind + "OutputItem", item_id, description,
                                 ref(item_id + "In"), range_max, unit, factor=factor)


def machine():
    n = {}
    # The drive's outputs, written by the main shaft drive.
    n["aoMainMotor"] = output_point("AnalogOutputPoint", "aoMainMotor", "main motor speed", 65535, 0)
    n["doMainMotorDirection"] = output_point("DigitalOutputPoint", "doMainMotorDirection",
                                             "main motor direction, 1 forward", 1, 1)
    n["doMainMotorBrake"] = output_point("DigitalOutputPoint", "doMainMotorBrake",
                                         "main motor brake", 1, 0)
    n["doMainMotorSpeedLow"] = output_point("DigitalOutputPoint", "doMainMotorSpeedLow",
                                            "main motor low-speed range", 1, 0)
    n["doLowSpeedHighCurrent"] = output_point("DigitalOutputPoint", "doLowSpeedHighCurrent",
                                              "main motor low-speed range, high current", 1, 0)
    n["doRotaryHookSelect"] = output_point("DigitalOutputPoint", "doRotaryHookSelect",
                                           "rotary hook select", 1, 0)
    # The needle bar clutch's magnet: on, the needle bar is uncoupled from the shaft.
    n["doNbcMagnet"] = output_point("DigitalOutputPoint", "doNbcMagnet", "needle bar clutch magnet",
                                    1, 0)

    # Panel items.
    settable(n, "Binary", "ShaftHeld", "shaft held by hand", 0, 1, "")
    settable(n, "Floating", "MotorLoad", "extra motor current", 0, 5000, "mA")
    # The pedal's travel, 0 at rest to 1 fully pressed; the panel shows it in percent.
    settable(n, "Floating", "FootControlSensor", "foot control pedal", 0, 1, "%", factor=100)
    settable(n, "Binary", "FootControlConnected", "foot control connected", 1, 1, "")
    settable(n, "Round", "SsuSlider", "start/stop slider", 185, 185, "")
    settable(n, "Binary", "BobbinCaseCover", "bobbin case cover closed", 1, 1, "")
    settable(n, "Binary", "HookSwingPosition", "hook swing position", 0, 1, "")
    settable(n, "Round", "LowerThreadCounter", "lower thread counter", 0, 255, "")
    settable(n, "Binary", "LowerThreadSignal", "lower thread signal", 0, 1, "")
    settable(n, "Floating", "HookAngle", "hook swivel angle (below 40 turned out)", 90, 180, "deg")
    # The length measurement's front end: the two channels' sensitivities, the filter circuit
    # and the up/down counter, whose count is the panel item "LmsCounter".
    settable(n, "Round", "LmsCounter", "length measurement counter", 0, 65535, "")
    n["aoLmsChannelA"] = output_point("AnalogOutputPoint", "aoLmsChannelA",
                                      "length measurement channel A sensitivity", 255, 0)
    n["aoLmsChannelB"] = output_point("AnalogOutputPoint", "aoLmsChannelB",
                                      "length measurement channel B sensitivity", 255, 0)
    n["doLmsFilter"] = output_point("DigitalOutputPoint", "doLmsFilter",
                                    "length measurement filter circuit", 1, 0)
    # The sensor sees the fabric the feed moves: 40 counts a millimetre (the configured
    # resolution, 25 um a count), counted while both channels are at least as sensitive as the
    # sensor needs (channel A from 85, B from 95; the buttonhole calibration finds these). The
    # clutch holds the count while a channel is too dull, so a channel coming back never jumps;
    # the panel's "LmsCounter" adds to the count. The counter wraps at 16 bits.
    n["LmsChannelsCount"] = op(
        "Conjunction",
        InputA=op("AGreaterThanBComparsion", AValue=ref("aoLmsChannelA"), BValue=const(84.5)),
        InputB=op("AGreaterThanBComparsion", AValue=ref("aoLmsChannelB"), BValue=const(94.5)))
    n["LmsFeedCount"] = node(
        "Clutch", [attr("InitialValue", "Float", 0), attr("MinValue", "Float", 0),
                   attr("MaxValue", "Float", 0)],
        [("InputDeclutch", op("Negation", Input=ref("LmsChannelsCount"))),
         ("InputValue", op("Division",
                           Dividend=op("Multiplication", FactorA=ref("stFabricFeedY"),
                                       FactorB=const(40)),
                           Divisor=const(65536)))])
    n["diLmsAbCounter"] = input_point(
        "DigitalInputPoint", "diLmsAbCounter", "length measurement up/down counter", 65535,
        op("FloatingToDigitalConversion",
           FloatingValue=op("Addition", SummandA=ref("LmsFeedCount"),
                            SummandB=op("Division", Dividend=ref("LmsCounterIn"),
                                        Divisor=const(65536))),
           Denominator=const(65536)))
    # The same sensor reads the attached presser foot's 4-bit optical code "PresserFootCode"
    # (0: no coded foot), which the foot mounted on the panel carries: the 5 mm foot (type 0) and
    # the stitch-regulator foot (3, known by its own link) none, the 9 mm foot (1) code 5 and the
    # foot "9XZ" (2) code 8, the codes of their sets in the recognition's name table. Each
    # lighting shows one bit as light on both channels (3): both selects off bit 8, the CD select
    # alone bit 4, both selects bit 1, the LED2 select alone bit 2. With both selects off, ambient
    # light ("LmsAmbientA", "LmsAmbientB") lights channel A (1) or B (2) on its own.
    def foot_is(kind):
        return op("AEqualBComparsion", AValue=ref("AttachedPresserFootTypeIn"),
                  BValue=const(kind))

    n["FootCode"] = op("Condition", Condition=foot_is(1), TrueValue=const(5),
                       FalseValue=op("Condition", Condition=foot_is(2), TrueValue=const(8),
                                     FalseValue=const(0)))
    n["PresserFootCode"] = output_item("RoundOutputItem", "PresserFootCode",
                                       "presser foot optical code", ref("FootCode"), 15, "")
    settable(n, "Binary", "LmsAmbientA", "ambient light on sensor channel A", 0, 1, "")
    settable(n, "Binary", "LmsAmbientB", "ambient light on sensor channel B", 0, 1, "")
    n["doLmsCdSignalSelect"] = output_point("DigitalOutputPoint", "doLmsCdSignalSelect",
                                            "optical sensor CD select", 1, 0)
    n["doLmsLed2Select"] = output_point("DigitalOutputPoint", "doLmsLed2Select",
                                        "optical sensor LED2 select", 1, 0)

    def bit_of(value, weight):
        return op("AGreaterThanBComparsion", AValue=value, BValue=const(weight - 0.5))

    def less(value, weight, bit):
        return op("Substraction", Minuend=value,
                  Subtrahend=op("Multiplication", FactorA=bit, FactorB=const(weight)))

    code = ref("FootCode")
    n["FootCodeBit8"] = bit_of(code, 8)
    n["FootCodeRest8"] = less(code, 8, ref("FootCodeBit8"))
    n["FootCodeBit4"] = bit_of(ref("FootCodeRest8"), 4)
    n["FootCodeRest4"] = less(ref("FootCodeRest8"), 4, ref("FootCodeBit4"))
    n["FootCodeBit2"] = bit_of(ref("FootCodeRest4"), 2)
    n["FootCodeBit1"] = bit_of(less(ref("FootCodeRest4"), 2, ref("FootCodeBit2")), 1)
    lit = op("Condition", Condition=ref("doLmsCdSignalSelect"),
             TrueValue=op("Condition", Condition=ref("doLmsLed2Select"),
                          TrueValue=ref("FootCodeBit1"), FalseValue=ref("FootCodeBit4")),
             FalseValue=op("Condition", Condition=ref("doLmsLed2Select"),
                           TrueValue=ref("FootCodeBit2"), FalseValue=ref("FootCodeBit8")))
    ambient = op("Condition",
                 Condition=op("Disjunction", InputA=ref("doLmsCdSignalSelect"),
                              InputB=ref("doLmsLed2Select")),
                 TrueValue=const(0),
                 FalseValue=op("Addition", SummandA=ref("LmsAmbientAIn"),
                               SummandB=op("Multiplication", FactorA=ref("LmsAmbientBIn"),
                                           FactorB=const(2))))
    n["diLmsAbSignal"] = input_point(
        "DigitalInputPoint", "diLmsAbSignal", "optical sensor channels A (1) and B (2)", 3,
        op("Maximum", InputA=op("Multiplication", FactorA=lit, FactorB=const(3)),
           InputB=ambient))

    # The main motor's safety circuit. The panel sets "SCKeySenseActive" while one of the keys
    # that may start the machine is down, and a pedal off its rest band activates as well,
    # whichever pedal: the wired one, or the wireless one whose receiver the machine software
    # registers as "aiWirelessFootControl" on the wired pedal's scale (read every tick, 0 while
    # no receiver is set up).
    # Arming takes a rising edge on the monoflop clock and then one on the flip-flop clock; the
    # retriggerable monoflop holds for 1 s (its resolution) after each rising edge, and its fall
    # resets the flip-flop, so a circuit that fell needs the whole arming again. The motor's stop
    # control "diScActivationMainMotor" is on while both hold; the motor turns only then.
    settable(n, "Binary", "SCKeySenseActive", "a start key is sensed", 0, 1, "")
    n["diScActivationKey"] = input_point("DigitalInputPoint", "diScActivationKey",
                                         "safety circuit: key sense", 1, ref("SCKeySenseActiveIn"))
    n["WirelessPedal"] = node("RegisteredPointValue",
                              [attr("PointId", "String", "aiWirelessFootControl")])
    n["diScActivationFootControl"] = input_point(
        "DigitalInputPoint", "diScActivationFootControl", "safety circuit: foot control active", 1,
        op("Negation", Input=op("ALessThanBComparsion",
                                AValue=op("Maximum", InputA=ref("aiFootControl"),
                                          InputB=ref("WirelessPedal")),
                                BValue=const(5))))
    n["doScFlipflopClock"] = output_point("DigitalOutputPoint", "doScFlipflopClock",
                                          "safety circuit: flip-flop clock", 1, 0)
    n["doScMonoflopClock"] = output_point("DigitalOutputPoint", "doScMonoflopClock",
                                          "safety circuit: monoflop clock", 1, 0)
    n["ScMonoflop"] = node("Monoflop", [attr("Time", "UnsignedInteger", 1)],
                           [("InputB", ref("doScMonoflopClock")), ("InputNotA", const(0)),
                            ("InputNotReset", const(1))])
    n["ScFlipflop"] = op("DFlipflop", InputClock=ref("doScFlipflopClock"), InputData=const(1),
                         InputNotReset=ref("ScMonoflop"), InputNotSet=const(1))
    n["diScActivationMainMotor"] = input_point(
        "DigitalInputPoint", "diScActivationMainMotor", "safety circuit: motor stop control", 1,
        op("Conjunction", InputA=ref("ScMonoflop"), InputB=ref("ScFlipflop")))

    # The motor: the inverse of the drive's speed characteristic with the factory calibration
    # (factor 525, divisor 10, offset 55000, 3070 at 55 rpm; 1630 rpm x 100 per step below
    # 100 rpm), 0 while braked, held or not released by the safety circuit, never negative,
    # signed by the direction.
    high = op("Addition",
              SummandA=op("Division",
                          Dividend=op("Substraction",
                                      Minuend=op("Multiplication", FactorA=ref("aoMainMotor"),
                                                 FactorB=const(10)),
                                      Subtrahend=const(55000)),
                          Divisor=const(525)),
              SummandB=const(100))
    low = op("Addition",
             SummandA=op("Multiplication",
                         FactorA=op("Substraction", Minuend=ref("aoMainMotor"),
                                    Subtrahend=const(3070)),
                         FactorB=const(16.3)),
             SummandB=const(55))
    n["MotorRpm"] = op("Condition",
                       Condition=op("Disjunction",
                                    InputA=op("Disjunction", InputA=ref("doMainMotorBrake"),
                                              InputB=ref("ShaftHeldIn")),
                                    InputB=op("Disjunction",
                                              InputA=op("AEqualBComparsion",
                                                        AValue=ref("aoMainMotor"),
                                                        BValue=const(0)),
                                              InputB=op("Negation",
                                                        Input=ref("diScActivationMainMotor")))),
                       TrueValue=const(0),
                       FalseValue=op("Maximum", InputA=const(0),
                                     InputB=op("Condition",
                                               Condition=op("Disjunction",
                                                            InputA=ref("doMainMotorSpeedLow"),
                                                            InputB=ref("doLowSpeedHighCurrent")),
                                               TrueValue=low, FalseValue=high)))
    n["MotorSpeed"] = op("Condition", Condition=ref("doMainMotorDirection"),
                         TrueValue=ref("MotorRpm"),
                         FalseValue=op("Substraction", Minuend=const(0),
                                       Subtrahend=ref("MotorRpm")))
    # The shaft in revolutions, turned every tick by the speed in revolutions per second.
    n["Shaft"] = node("Rotor", [attr("InitialValue", "Float", 0)],
                      [("Input", op("Division", Dividend=ref("MotorSpeed"), Divisor=const(60)))])

    # What the drive reads.
    n["MachinePosition"] = node(
        "MachinePositionInputPoint",
        [attr("Description", "String", "main shaft encoder"),
         attr("RangeMin", "UnsignedInteger", 0), attr("RangeMax", "UnsignedInteger", 143)],
        [("Value", op("FloatingToDigitalConversion", FloatingValue=ref("Shaft"),
                      Denominator=const(144)))])
    n["eDI_AbsoluteMachinePosition"] = input_point(
        "DigitalInputPoint", "eDI_AbsoluteMachinePosition", "absolute shaft position", 143,
        ref("MachinePosition"))
    n["diUmsAbDirection"] = input_point("DigitalInputPoint", "diUmsAbDirection",
                                        "shaft direction, 1 forward", 1,
                                        ref("doMainMotorDirection"))
    # The speed sensor's pulse period: 214566 / rpm, and 0 (standing) without speed; the
    # condition reads only the branch it selects, so the division never sees 0.
    n["diUmsSpeed"] = input_point(
        "DigitalInputPoint", "diUmsSpeed", "shaft pulse period", 214566,
        op("Condition", Condition=op("AGreaterThanBComparsion", AValue=ref("MotorRpm"),
                                     BValue=const(0)),
           TrueValue=op("Division", Dividend=const(214566), Divisor=ref("MotorRpm")),
           FalseValue=const(0)))
    # The motor current: about 300 mA plus the panel's load, as the current observer converts
    # it (mA = -3746 x mV / 1000 + 8802, 3300 mV at 4095).
    n["aiMainMotorCurrent"] = input_point(
        "AnalogInputPoint", "aiMainMotorCurrent", "main motor current", 4095,
        op("Multiplication",
           FactorA=op("Substraction", Minuend=const(8502), Subtrahend=ref("MotorLoadIn")),
           FactorB=const(0.3312622)))
    # The foot control reads the pedal on the 0..185 scale of its bands (below 5 at rest,
    # forward from 80), and the slider on the same scale.
    n["aiFootControl"] = input_point("AnalogInputPoint", "aiFootControl", "foot control pedal",
                                     185, op("Multiplication", FactorA=ref("FootControlSensorIn"),
                                             FactorB=const(185)))
    n["aiSsuSlider"] = input_point("AnalogInputPoint", "aiSsuSlider", "start/stop slider", 185,
                                   ref("SsuSliderIn"))
    n["diFootControlConnection"] = input_point("DigitalInputPoint", "diFootControlConnection",
                                               "foot control connected", 1,
                                               ref("FootControlConnectedIn"))
    # The wireless foot control's radio receiver: a program on the same PC speaks its byte
    # protocol over the host channel, which is registered before the emulator.
    n["ioWirelessData"] = node("ClonedIOPoint", [attr("PointId", "String", "ioWirelessData"),
                                                 attr("CloneOf", "String", "comHostViaTcpIp")])
    # The hook position sensor: the sector of the panel's hook angle, 2 below 40 degrees (the
    # hook turned out), 0 up to 133, 1 up to 177, 3 above.
    n["diHookPosition"] = input_point(
        "DigitalInputPoint", "diHookPosition",
        "hook sector: 2 below 40 degrees, 0 up to 133, 1 up to 177, 3 above", 3,
        op("Condition",
           Condition=op("ALessThanBComparsion", AValue=ref("HookAngleIn"), BValue=const(40)),
           TrueValue=const(2),
           FalseValue=op("Condition",
                         Condition=op("AGreaterThanBComparsion", AValue=ref("HookAngleIn"),
                                      BValue=const(177)),
                         TrueValue=const(3),
                         FalseValue=op("Condition",
                                       Condition=op("AGreaterThanBComparsion",
                                                    AValue=ref("HookAngleIn"), BValue=const(133)),
                                       TrueValue=const(1), FalseValue=const(0)))))
    n["LowerThreadObserver"] = node(
        "KrAtmelOutputPoint",
        [attr("PointId", "String", "LowerThreadObserver"),
         attr("Description", "String", "lower thread observer")],
        [("BobbinCaseCover", ref("BobbinCaseCoverIn")),
         ("HookSwingPosition", ref("HookSwingPositionIn")),
         ("LtoAbCounter", ref("LowerThreadCounterIn")),
         ("LtoCSignal", ref("LowerThreadSignalIn"))])

    # The steppers the actuators open. Their positions are in the unit of the actuator (mm for
    # needle position, feed and presser foot, steps for thread tension and console); Reduction
    # is quarter steps per unit / 16; MinValue and MaxValue are the mechanical stops beyond the
    # actuators' ranges, against which a stepper loses whole cycles.
    # Needle position: 64 steps per mm in half steps (2 quarter steps a step), the device range
    # -3.5..3.5 mm inside the stops at -3.75 and 3.75 mm; the calibration runs into the lower one.
    n["stNeedlePositionX"] = stepper("stNeedlePositionX", "needle position", 64 * 2 // 16, -3.75,
                                     3.75, 0)
    # Fabric feed: 80 steps per mm in half steps, the device range -5..5 mm and the feed-dog
    # balance's shift of up to 0.5 mm inside the stops at -6 and 6 mm; the calibration runs into
    # the lower one.
    n["stFabricFeedY"] = stepper("stFabricFeedY", "fabric feed", 80 * 2 // 16, -6, 6, 0)
    n["stPresserFoot"] = stepper("stPresserFoot", "presser foot height", 39.5 / 16, -1, 14, 0)
    # The presser foot: its height is the stepper's, unless the fabric under it holds it higher.
    # The encoder counts -0.14 mm per count on an 8-bit counter (the offset before the cut is a
    # whole number of counter turns, so heights down to below 0 count without a sign); the
    # overlift switch closes above 10.5 mm. The switch reads the counter, so the counter is
    # current when the switch's change is reported.
    settable(n, "Floating", "FabricThickness", "fabric thickness under the presser foot", 0, 20,
             "mm")
    n["PresserFootHeight"] = op("Maximum", InputA=ref("stPresserFoot"),
                                InputB=ref("FabricThicknessIn"))
    turns = 4 * 256 * 0.14
    n["diPfpAbCounter"] = input_point(
        "DigitalInputPoint", "diPfpAbCounter", "presser foot position counter, -0.14 mm a count",
        255,
        op("FloatingToDigitalConversion",
           FloatingValue=op("Division",
                            Dividend=op("Substraction", Minuend=const(turns),
                                        Subtrahend=ref("PresserFootHeight")),
                            Divisor=const(256 * 0.14)),
           Denominator=const(256)))
    n["diPfpOverlift"] = input_point(
        "DigitalInputPoint", "diPfpOverlift", "presser foot lifted above 10.5 mm", 1,
        op("Maximum",
           InputA=op("AGreaterThanBComparsion", AValue=ref("PresserFootHeight"),
                     BValue=const(10.5)),
           InputB=op("Multiplication", FactorA=ref("diPfpAbCounter"), FactorB=const(0))))
    # The special gauge of the pressure calibration, under the presser foot, its top at 8 mm: it
    # reads the force of the foot's spring in mN (3 N preload, 0.64 N/mm) while the actuator
    # stands below its top and the spring is compressed by the difference; nothing above it.
    gauge_top = 8.0
    n["eAI_PresserFootPressureSensor"] = input_point(
        "AnalogInputPoint", "eAI_PresserFootPressureSensor",
        "pressure gauge under the presser foot, mN", 65535,
        op("Condition",
           Condition=op("ALessThanBComparsion", AValue=ref("stPresserFoot"),
                        BValue=const(gauge_top)),
           TrueValue=op("Addition", SummandA=const(3000),
                        SummandB=op("Multiplication", FactorA=const(640),
                                    FactorB=op("Substraction", Minuend=const(gauge_top),
                                               Subtrahend=ref("stPresserFoot")))),
           FalseValue=const(0)))
    # Thread tension and console: one unit is one of their steps, a half step (2 quarter steps);
    # their ranges lie inside the stops at -50 and 1050.
    # The tension stepper reports its travel, 0..900 steps, which its calibration takes as the
    # range.
    n["stThreadTension"] = stepper("stThreadTension", "thread tension", 2 / 16, -50, 1050, 0,
                                   device_range=(0, 900))
    n["stConsole"] = stepper("stConsole", "console", 2 / 16, -50, 1050, 0)
    # The thread tension's home sensor: on from step 100 up, the calibration's
    # StepPositionAfterCalibration, so its rising edge lies there.
    n["eDI_CalibrationPosTTS"] = input_point(
        "DigitalInputPoint", "eDI_CalibrationPosTTS", "thread tension home sensor", 1,
        op("AGreaterThanBComparsion", AValue=ref("stThreadTension"), BValue=const(99.5)))
    # The console's home sensor: the same, on from step 100 up.
    n["eDI_CalibrationPosCNS"] = input_point(
        "DigitalInputPoint", "eDI_CalibrationPosCNS", "console home sensor", 1,
        op("AGreaterThanBComparsion", AValue=ref("stConsole"), BValue=const(99.5)))

    # The serial peers: the stitch-regulator foot on "uartZlt" over the fabric position, and an
    # embroidery module on the line the service mode's UART adapter opens. The foot is
    # connected while "ZltConnected" says so or while the panel's presser-foot choice is the
    # stitch-regulator foot (3): mounting it plugs it in.
    settable(n, "Binary", "ZltConnected", "stitch-regulator foot connected", 0, 1, "")
    settable(n, "Floating", "FabricPositionX", "fabric position X", 0, 1000, "mm")
    settable(n, "Floating", "FabricPositionY", "fabric position Y", 0, 1000, "mm")
    settable(n, "Floating", "ZltResolutionX", "foot resolution X", 1000, 5000, "")
    settable(n, "Floating", "ZltResolutionY", "foot resolution Y", 1000, 5000, "")
    settable(n, "Round", "ZltBehavior", "foot behaviour", 0, 10, "")
    n["uartZlt"] = node("ZltOutputPoint", point_attrs("uartZlt", "stitch-regulator foot", 255),
                        [("Connected", op("Disjunction", InputA=ref("ZltConnectedIn"),
                                          InputB=op("AEqualBComparsion",
                                                    AValue=ref("AttachedPresserFootTypeIn"),
                                                    BValue=const(3)))),
                         ("PositionX", ref("FabricPositionXIn")),
                         ("PositionY", ref("FabricPositionYIn")),
                         ("ResolutionX", ref("ZltResolutionXIn")),
                         ("ResolutionY", ref("ZltResolutionYIn")),
                         ("Behavior", ref("ZltBehaviorIn"))])
    settable(n, "Binary", "EmbroideryConnected", "embroidery module connected", 0, 1, "")
    settable(n, "Round", "HoopType", "hoop type", 13, 15, "")
    settable(n, "Binary", "EFControl", "embroidery module moving", 0, 1, "")
    n["eUART_Embroidery"] = node(
        "EmbroideryModuleKROutputPoint", point_attrs("eUART_Embroidery", "embroidery module", 255),
        [("Connected", ref("EmbroideryConnectedIn")), ("HoopType", ref("HoopTypeIn")),
         ("EFControl", ref("EFControlIn"))])

    # The simulator panel's own items: the presser foot mounted (0 the 5 mm foot, 1 the 9 mm,
    # 2 the foot "9XZ", 3 the stitch-regulator foot), the stitch-regulator foot's light, the
    # bobbin on the winder (0 none, up to 1 full) and what the panel shows of the machine: the
    # winder's motor, the presser foot's height and whether an embroidery module is connected.
    settable(n, "Round", "AttachedPresserFootType", "presser foot attached", 0, 3, "")
    settable(n, "Binary", "ZltPresserFootLight", "stitch-regulator foot light", 0, 1, "")
    settable(n, "Floating", "BobbinWinderFillLevel", "bobbin winder fill level", 0, 1, "")
    # The bobbin winder's switch, pushed over to wind: the panel's switch button sets it.
    settable(n, "Binary", "BobbinWinderSwitch", "bobbin winder switch on", 0, 1, "")
    n["eDI_BobbinWinderSwitch"] = input_point("DigitalInputPoint", "eDI_BobbinWinderSwitch",
                                              "bobbin winder switch", 1,
                                              ref("BobbinWinderSwitchIn"))
    # The sensors the service pages test that no subsystem reads: the hook swing and bobbin case
    # cover switches over the items the lower-thread link reads too, the winder's fill-level sensor
    # (0..100 %; its switch is the panel's, above), the lower swivel, knee lever
    # and thread-preload switches over panel items of their own. The thread preload is read as
    # its kind reads: the level in bit 0 and what happened since the last read above it.
    n["eDI_HookSwingPosition"] = input_point("DigitalInputPoint", "eDI_HookSwingPosition",
                                             "hook swing position", 1, ref("HookSwingPositionIn"))
    n["eDI_BobbinCaseSwivel"] = input_point("DigitalInputPoint", "eDI_BobbinCaseSwivel",
                                            "bobbin case cover closed", 1, ref("BobbinCaseCoverIn"))
    n["aiBobbinWinderFillLevel"] = input_point(
        "AnalogInputPoint", "aiBobbinWinderFillLevel", "bobbin winder fill level, percent", 100,
        op("Multiplication", FactorA=ref("BobbinWinderFillLevelIn"), FactorB=const(100)))
    settable(n, "Binary", "LowerSwivelSensor", "lower swivel in position", 0, 1, "")
    n["eDI_LowerSwivelSensor"] = input_point("DigitalInputPoint", "eDI_LowerSwivelSensor",
                                             "lower swivel sensor", 1, ref("LowerSwivelSensorIn"))
    settable(n, "Binary", "KneeLever", "knee lever pressed", 0, 1, "")
    n["diKneeLever"] = input_point("DigitalInputPoint", "diKneeLever", "knee lever switch", 1,
                                   ref("KneeLeverIn"))
    settable(n, "Binary", "ThreadPreload", "thread preload sensed", 0, 1, "")
    n["diThreadPreload"] = input_point("DigitalInputPointThreadPreload", "diThreadPreload",
                                       "thread preload sensor", 31, ref("ThreadPreloadIn"))
    # The upper-thread sensor: on while it sees a thread.
    settable(n, "Binary", "UpperThread", "upper thread sensed", 0, 1, "")
    n["eDI_UpperThreadObserver"] = input_point("DigitalInputPoint", "eDI_UpperThreadObserver",
                                               "upper thread sensor", 1, ref("UpperThreadIn"))
    n["aoBobbinWinder"] = output_point("AnalogOutputPoint", "aoBobbinWinder",
                                       "bobbin winder motor", 255, 0)
    n["BobbinWinderMotor"] = output_item("FloatingOutputItem", "BobbinWinderMotor",
                                         "bobbin winder motor", ref("aoBobbinWinder"), 255, "")
    n["PresserFootPosition"] = output_item("FloatingOutputItem", "PresserFootPosition",
                                           "presser foot height", ref("stPresserFoot"), 14, "mm",
                                           range_min=-1)
    n["EmbroideryModule"] = output_item("BinaryOutputItem", "EmbroideryModule",
                                        "embroidery module connected",
                                        ref("EmbroideryConnectedIn"), 1, "")

    # What the panel watches.
    n["NeedleBar"] = output_item("FloatingOutputItem", "NeedleBar", "needle bar height",
                                 op("Addition", SummandA=const(0.5),
                                    SummandB=op("Sinus", Input=ref("Shaft"))), 1, "")
    n["NeedleBarClutchMagnet"] = output_item("BinaryOutputItem", "NeedleBarClutchMagnet",
                                             "needle bar clutch magnet on (needle bar uncoupled)",
                                             ref("doNbcMagnet"), 1, "")
    n["MainMotorSpeed"] = output_item("FloatingOutputItem", "MainMotorSpeed", "main motor speed",
                                      ref("MotorSpeed"), 1500, "rpm", range_min=-1500)

    # The fabric under the needle, as the panel's fabric window follows it (mm). The needle is in
    # the fabric while the needle bar is at most 0.5, in the second half of each turn; the feed
    # dog stands above the plate (height 0 or more) in the first half. It pushes the fabric
    # forward by the feed stepper's stitch length in the middle third of that half and returns
    # in the middle third of the other, so each turn feeds one stitch and no edge of a half
    # falls into a move: with S = Sinus(Shaft + 0.25) = cos(2 pi turn) / 2 the stroke is
    # 0.5 - 2 S held to 0..1. There is no sideways feed: its travel stays 0.
    n["NeedlePosition"] = output_item("FloatingOutputItem", "NeedlePosition",
                                      "needle offset from its centre", ref("stNeedlePositionX"),
                                      3.75, "mm", range_min=-3.75)
    n["FeedDogXPosition"] = output_item("FloatingOutputItem", "FeedDogXPosition",
                                        "feed dog travel sideways", const(0), 6, "mm",
                                        range_min=-6)
    stroke = op("Minimum", InputA=const(1),
                InputB=op("Maximum", InputA=const(0),
                          InputB=op("Substraction", Minuend=const(0.5),
                                    Subtrahend=op("Multiplication", FactorA=const(2),
                                                  FactorB=op("Sinus", Input=op(
                                                      "Addition", SummandA=ref("Shaft"),
                                                      SummandB=const(0.25)))))))
    n["FeedDogYPosition"] = output_item("FloatingOutputItem", "FeedDogYPosition",
                                        "feed dog travel along the seam",
                                        op("Multiplication", FactorA=ref("stFabricFeedY"),
                                           FactorB=stroke), 6, "mm", range_min=-6)
    n["FeedDogZPosition"] = output_item("FloatingOutputItem", "FeedDogZPosition",
                                        "feed dog height above the plate",
                                        op("Multiplication", FactorA=const(2),
                                           FactorB=op("Sinus", Input=ref("Shaft"))), 1, "mm",
                                        range_min=-1)

    # The value tracks' items. The shaft in turns; the steppers' device ranges mapped onto the
    # ranges the tracks plot, so each curve fills its track; the outputs as they are.
    n["Handwheel"] = output_item("FloatingOutputItem", "Handwheel",
                                 "hand wheel, a fraction of a turn", ref("Shaft"), 1, "turn")
    n["CNSWheel"] = track_item("CNSWheel", "console stepper", "stConsole", 0, 1000, -1, 1)
    n["TTAMotorAxis"] = track_item("TTAMotorAxis", "thread tension stepper", "stThreadTension", 0,
                                   1000, -32 / 9, 101 / 12)
    n["NPXMotorAxis"] = track_item("NPXMotorAxis", "needle position stepper", "stNeedlePositionX",
                                   -3.5, 3.5, -25 / 96, 25 / 96)
    n["FFYMotorAxis"] = track_item("FFYMotorAxis", "fabric feed stepper", "stFabricFeedY", -5, 5,
                                   -0.3125, 0.3125)
    # Item ids that are also point names: the item nodes take another key.
    n["doMainMotorBrakeItem"] = output_item("BinaryOutputItem", "doMainMotorBrake",
                                            "main motor brake", ref("doMainMotorBrake"), 1, "")
    n["doNbcMagnetItem"] = output_item("BinaryOutputItem", "doNbcMagnet",
                                       "needle bar clutch magnet", ref("doNbcMagnet"), 1, "")
    n["MainDriveSpeed"] = output_item("FloatingOutputItem", "MainDriveSpeed", "main drive speed",
                                      ref("MotorSpeed"), 1500, "rpm", range_min=-1500)
    # The real-time clock, set by the user interface's clock: hour and minute as two decimal
    # digits, units in bits 0-3 and tens from bit 4 (2 bits for the hour, 3 for the minute).
    n["doRtcHour"] = output_point("DigitalOutputPoint", "doRtcHour", "real-time clock hour, BCD",
                                  0x3F, 0)
    n["doRtcMinute"] = output_point("DigitalOutputPoint", "doRtcMinute",
                                    "real-time clock minute, BCD", 0x7F, 0)
    return n


def write_node(out, key, item, indent):
    type_name, attrs, nested = item
    pad = " " * indent
    out.append(f'{pad}<Key>"{key}"</Key><Value TYPE="{type_name}">')
    out.append(f'{pad}  <Attributes SIZE="{len(attrs)}">')
    for name, kind, value in sorted(attrs):
        out.append(f'{pad}    <Key>"{name}"</Key><Value TYPE="Attribute"><Type>"{kind}"</Type>'
                   f'<Value>"{value}"</Value></Value>')
    out.append(f"{pad}  </Attributes>")
    out.append(f'{pad}  <Expressions SIZE="{len(nested)}">')
    for role, child in sorted(nested):
        write_node(out, role, child, indent + 4)
    out.append(f"{pad}  </Expressions>")
    out.append(f"{pad}</Value>")


def main():
    nodes = machine()
    out = ['<?xml version="1.0"?>', "<OBJECT>", '<ExpressionNamespace ID="1" VERSION="0">',
           f'<Expressions SIZE="{len(nodes)}">']
    for key in sorted(nodes):
        write_node(out, key, nodes[key], 0)
    out += ["</Expressions>", "</ExpressionNamespace>", "</OBJECT>", ""]
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="ascii") as f:
        f.write("\n".join(line for line in out if line != ""))
        f.write("\n")


if __name__ == "__main__":
    main()
