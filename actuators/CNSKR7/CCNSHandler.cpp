#include "actuators/CNSKR7/CCNSHandler.h"

#include "actuators/CNSKR7/CNSKR7TraceZone.h"
#include "io/UHD/CStepperCmdExecutorMove.h"
#include "io/UHD/CStepperCmdMove.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "scripts/CMDI/CMDIVariableOrNumber.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <sstream>
#include <string>

namespace CNSKR7
{

CCNSHandler::CCNSHandler(OMThread* thread)
    : m_thread(thread),
      m_paramSetPacker(std::make_unique<PARI::CPublicParamSetPacker>(PARAMETER_SET)),
      m_moveExecutor(std::make_unique<UHD::CStepperCmdExecutorMove>(STEPPER_NAME)),
      m_calibration(STEPPER_NAME, CALIBRATION_SCRIPT),
      m_runner(std::make_unique<UHD::CStepperCmdRunner>(thread))
{
    m_runner->setCallback(this);
}

CCNSHandler::~CCNSHandler()
{
    // The commands refer to the executors and the position: they go first.
    m_runner.reset();
    // The last report told where this handler's stepper stood; without the handler it stands
    // for nothing, and a handler made later in this process reports afresh.
    CNSI::CMsgCNSStateChanged::resetLastMessage();
}

void CCNSHandler::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "DeviceUnitRangeMin", m_deviceUnitRangeMin);
    SERI::declare(context, "DeviceUnitRangeMax", m_deviceUnitRangeMax);
    SERI::declare(context, "CalibrationSteps", m_calibrationSteps);
    SERI::declare(context, "StepPositionAfterCalibration", m_stepPositionAfterCalibration);
    SERI::declare(context, "StepperRampStrategies", m_stepperRampStrategies);
}

bool CCNSHandler::readConfiguration()
{
    // The set's outcome does not matter here: no operation of the handler reads it.
    static_cast<void>(m_paramSetPacker->initialize());
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // A collection is read into an empty tree only.
    m_stepperRampStrategies.clearChildren();
    if (persistence == nullptr || !persistence->loadObject(this))
    {
        trace(TCSI::eError, std::string(className) + " could not be loaded");
        return false;
    }
    return configure();
}

bool CCNSHandler::configure()
{
    m_defaultStrategy = m_stepperRampStrategies.findByName("Default");
    m_calibrateStrategy = m_stepperRampStrategies.findByName("Calibrate");
    for (const char* name : {"Default", "Calibrate"})
    {
        if (m_stepperRampStrategies.findByName(name).isNull())
        {
            trace(TCSI::eError, std::string(className) +
                                    ": StepperRampStrategies has no strategy \"" + name + "\"");
            return false;
        }
    }
    sendState(PARI::CNullableValue<int32_t>());
    return true;
}

void CCNSHandler::calibrate(SYMI::CStepTokenPtr token)
{
    m_calibration.holdPhase(token);
    calibrate();
}

void CCNSHandler::calibrate()
{
    m_runner->abortAll();
    m_position = m_stepPositionAfterCalibration;
    m_runner->runCmd(m_calibration.makeCommand(m_moveExecutor.get(), m_calibrateStrategy,
                                               &m_position, m_thread));
}

void CCNSHandler::receive(const CNSI::CMsgCNSStepperMoveToPosition& message)
{
    m_target = message.getPositionSteps();
    // The position is the last finished command's: while a move runs, a request back to it
    // must still go behind that move.
    if (m_target == m_position && !m_runner->isBusy())
        return;
    // Behind the running command; merged into a queued move.
    m_runner->runCmd(new UHD::CStepperCmdMove(nullptr, m_moveExecutor.get(), m_defaultStrategy,
                                              m_target, &m_position, nullptr));
}

void CCNSHandler::receive(const CNSI::CMsgCNSCalibrate&)
{
    calibrate();
}

void CCNSHandler::receive(const MSGI::CMsgValue& message)
{
    if (message.getValueName() != OVERRUN_VALUE)
        return;
    int32_t distance = 0;
    const int64_t position = CMDI::truncateToLong(message.getValue(), distance)
                                 ? static_cast<int64_t>(m_stepPositionAfterCalibration) - distance
                                 : static_cast<int64_t>(INT32_MAX) + 1;
    if (position < INT32_MIN || position > INT32_MAX)
    {
        std::ostringstream value;
        value << message.getValue();
        trace(TCSI::eWarning,
              std::string(className) + ": " + OVERRUN_VALUE + " " + value.str() + " ignored");
        return;
    }
    // Made while the calibration ran but delivered after its report (the boot calibration's
    // script sends before messaging has started): the position since stands corrected, at once
    // when the stepper is idle, else when the running move has ended.
    UHD::CStepperScriptCalibration::SLateOverrun late;
    if (!m_calibration.takeLateOverrun(message.getSerialNumber(), static_cast<int32_t>(position),
                                       late))
    {
        m_position = static_cast<int32_t>(position);
        return;
    }
    if (m_runner->isBusy())
        return;
    m_calibration.applyCorrection(m_position);
    sendState(PARI::CNullableValue<int32_t>(m_position));
}

void CCNSHandler::cmdDone(UHD::IStepperCmd* command)
{
    // A command the calibration aborted ends as if it had been dropped.
    if (m_calibration.isSuperseded(command))
        return;
    // Ends an open calibrate phase.
    m_calibration.commandDone(command);
    m_position = command->getTargetPosition();
    m_calibration.applyCorrection(m_position);
    sendState(PARI::CNullableValue<int32_t>(m_position));
}

void CCNSHandler::cmdFailed(UHD::IStepperCmd* command)
{
    if (m_calibration.isSuperseded(command))
        return;
    // During the boot the calibrate phase fails, saying which calibration it was; later the
    // last report stands.
    m_calibration.commandFailed(command);
}

void CCNSHandler::sendState(const PARI::CNullableValue<int32_t>& position)
{
    m_calibration.reportSent(
        m_stateSender.send(position, m_deviceUnitRangeMin, m_deviceUnitRangeMax),
        position.isNull() ? 0 : position.getValue());
}

} // namespace CNSKR7
