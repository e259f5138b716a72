// The enumerators of the registry's typed lookups: value k names the k-th point of its group
// in the registry's table of legacy point names. Only the keys under which a provider may have
// registered a point; nothing is made for them.
#pragma once

namespace IOPI
{

enum EAnalogInput
{
    eAI_FootControl,
    eAI_SsuSlider,
    eAI_MainMotorSpeed,
    eAI_MainMotorCurrent,
    eAI_Temperature,
    eAI_PresserFootPressureSensor,
    eAI_TouchX,
    eAI_TouchY,
    eAI_Count
};

enum EAnalogOutput
{
    eAO_MainMotorSpeed,
    eAO_BobbinWinder,
    eAO_BacklightBrightness,
    eAO_DisplayContrast,
    eAO_LengthMeasurementSystemChannelA,
    eAO_LengthMeasurementSystemChannelB,
    eAO_Count
};

enum EAsyncSerialInputOutput
{
    eASIO_Monitor,
    eASIO_EmbroideryModule,
    eASIO_Count
};

enum EDigitalInput
{
    eDI_AbsoluteMaschinePosition,
    eDI_MaschinePositionABSignals,
    eDI_SecurityCircuit,
    eDI_PresserFootLowering,
    eDI_FeedDogLowering,
    eDI_FootControlSensorConnected,
    eDI_UpperThreadObserver,
    eDI_ManualIncrementEncoderStitchWidth,
    eDI_ManualIncrementEncoderStitchLength,
    eDI_StartStopBotton,
    eDI_BobbinWinderSwitch,
    eDI_KeyInput,
    eDI_TouchPressed,
    eDI_LengthMeasurementSystem,
    eDI_PcCardDetect,
    eDI_LengthMeasurementSignalAB,
    eDI_NeedleThreaderSensor,
    eDI_SCMotorStopCtrl,
    eDI_SCFootControlActive,
    eDI_SCKeySenseActive,
    eDI_QD6Detect,
    eDI_MainDriveSpeed,
    eDI_MainDriveDirection,
    eDI_PowerDownDetection,
    eDI_DriveSpeedTimeout,
    eDI_LowerThreadObserverCounter,
    eDI_LowerThreadObserverSignal,
    eDI_KeyInput2,
    eDI_PresserFootPositionEncoder,
    eDI_PresserFoot10_5mm,
    eDI_CalibrationPosTTS,
    eDI_ThreadTakingSignal,
    eDI_CalibrationPosCNS,
    eDI_HookSwingPosition,
    eDI_BobbinCaseSwivel,
    eDI_UpperThreadObserverCounter,
    eDI_UpperThreadObserverCounterMin,
    eDI_UpperThreadObserverCounterMax,
    eDI_PresserFootPositionCounter,
    eDI_LowerSwivelSensor,
    eDI_Count
};

enum EDigitalOutput
{
    eDO_FfyStepper,
    eDO_NpxStepper,
    eDO_TTAStepper,
    eDO_FlipFlop,
    eDO_Brake,
    eDO_LcdOn,
    eDO_TouchControls,
    eDO_SewingLightOn,
    eDO_BeeperOn,
    eDO_SCFlipFlop,
    eDO_SCMonoFlop,
    eDO_NpxCurrent,
    eDO_MainMachineDirection,
    eDO_UpperThreadClamp,
    eDO_TestPoint9,
    eDO_TestPoint14,
    eDO_TestPoint15,
    eDO_NbcPower,
    eDO_NbcDirection,
    eDO_NbcCurrent,
    eDO_LengthMeasurementFilter,
    eDO_USBSlaveDetect,
    eDO_RotaryHookSelect,
    eDO_SecurityCircuitActivate,
    eDO_UpperThreadObserverEncoderReset,
    eDO_EFControlEnable,
    eDO_EFControlREPosition,
    eDO_EFControlFEPosition,
    eDO_Count
};

enum EHardwareTimer
{
    eHT_FfyStepper,
    eHT_NpxStepper,
    eHT_Count
};

// The registry's stepper group holds three further names ("eST_PresserFoot", "eST_Console",
// "eST_FabricFeedX") that no enumerator reaches: the handlers find those steppers by name.
enum EStepper
{
    eST_FabricFeedY,
    eST_NeedlePositionX,
    eST_ThreadTension,
    eST_Count
};

enum EUartDevice
{
    eUART_Embroidery,
    eUART_StitchRegulator,
    eUART_Monitor,
    eUART_HID,
    eUART_Count
};

} // namespace IOPI
