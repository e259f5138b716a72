// The command supplier's switching between its three strategies, and the restart that rebuilds
// the history while the machine stands.
#include "sewing_production/SWC/CSwcCommandSupplier.h"

#include "parameters/PARI/EParameterId.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcCmdSupplierBackSteppingActive.h"
#include "sewing_production/SWC/CSwcCmdSupplierBackSteppingRestoring.h"
#include "sewing_production/SWC/CSwcCmdSupplierRegularSewing.h"

#include <algorithm>
#include <cstdint>

namespace SWC
{

namespace
{

// The supplier's senders leave their channels when it goes at the end of the process: the
// channels must be made first, so that they are destroyed after it.
std::unique_ptr<CSwcCommandSupplier>& supplierSlot()
{
    PARI::CMsgPARChangeParameter::getStaticChannel();
    PARI::CMsgPARParameterChanged::getStaticChannel();
    static std::unique_ptr<CSwcCommandSupplier> instance;
    return instance;
}

// The feed of the stand-in stitch when the processor has no commands for the history.
constexpr double kDefaultFeedY = 2.5;

} // namespace

CSwcCommandSupplier& CSwcCommandSupplier::getInstance()
{
    std::unique_ptr<CSwcCommandSupplier>& slot = supplierSlot();
    if (!slot)
        slot.reset(new CSwcCommandSupplier());
    return *slot;
}

void CSwcCommandSupplier::destroyInstance()
{
    supplierSlot().reset();
    ISwcCmdSupplierStrategy::resetClassWideState();
}

CSwcCommandSupplier::CSwcCommandSupplier()
    : m_regularSewing(std::make_unique<CSwcCmdSupplierRegularSewing>(this, &m_history)),
      m_backSteppingActive(std::make_unique<CSwcCmdSupplierBackSteppingActive>(this, &m_history)),
      m_backSteppingRestoring(
          std::make_unique<CSwcCmdSupplierBackSteppingRestoring>(this, &m_history))
{
    startRegularSewing();
}

CSwcCommandSupplier::~CSwcCommandSupplier() = default;

void CSwcCommandSupplier::publishMode(EMode mode)
{
    m_mode = mode;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_BACK_STEPPING_MODE, new PARI::CVariant(int32_t(mode)))));
}

void CSwcCommandSupplier::requestBackSteppingOff()
{
    // Nobody may own the key at the moment; the request is then simply not taken.
    static_cast<void>(sendBool(PARI::SEW_BACK_STEPPING, false));
}

void CSwcCommandSupplier::startRegularSewing()
{
    requestBackSteppingOff();
    m_current = m_regularSewing.get();
    publishMode(eRegularSewing);
    notifyRegularSewing();
}

void CSwcCommandSupplier::startBackSteppingActive()
{
    ISwcCmdSupplierStrategy::setSteppedBack(false);
    ISwcCmdSupplierStrategy::setFirstStep(true);
    m_current = m_backSteppingActive.get();
    publishMode(eBackSteppingActive);
    notifyBackSteppingActive();
}

void CSwcCommandSupplier::startBackSteppingRestoring()
{
    if (!m_current->isIteratorAtBegin() && ISwcCmdSupplierStrategy::isSteppedBack())
    {
        requestBackSteppingOff();
        m_current = m_backSteppingRestoring.get();
        publishMode(eBackSteppingRestoring);
    }
    else
    {
        m_current->resetIterator();
        m_current = m_regularSewing.get();
        publishMode(eRegularSewing);
    }
}

void CSwcCommandSupplier::setHistoryCapacity(uint32_t count)
{
    ISwcCmdSupplierStrategy::setHistoryCapacity(count);
}

USP::CCommandPtr CSwcCommandSupplier::getNextCommand(USP::CCommandPtr last)
{
    return m_current->getNextCommand(last);
}

USP::CCommandPtr CSwcCommandSupplier::produceNextCommand()
{
    return m_current->produceNextCommand();
}

void CSwcCommandSupplier::getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate,
                                             int parameterId, USP::CCommandPtr command)
{
    m_current->getUpdatedCommands(commands, immediate, parameterId, command);
}

bool CSwcCommandSupplier::hasDualLayeredMoves()
{
    return m_current->hasDualLayeredMoves();
}

void CSwcCommandSupplier::addStitchLength(float length)
{
    m_current->addStitchLength(length);
}

void CSwcCommandSupplier::restart()
{
    startRegularSewing();
    refillHistory();
}

void CSwcCommandSupplier::refillHistory()
{
    m_history.clear();
    m_current->resetIterator();
    ISwcCmdSupplierStrategy::setDualLayeredMoveCount(0);
    const uint32_t capacity = ISwcCmdSupplierStrategy::getHistoryCapacity();
    std::list<USP::CCommandPtr> commands;
    // The processor's list is newest first; an empty list counts as none, since repeating it
    // would never fill the history, and so does a list with a hole.
    const int count = static_cast<int>(std::min<uint32_t>(capacity, INT32_MAX));
    bool ok = getUspProcessor()->getPrecedingCommands(commands, count) && !commands.empty();
    for (const USP::CCommandPtr& command : commands)
        ok = ok && !command.isNull();
    if (ok)
    {
        int64_t remaining = capacity;
        while (remaining > 0)
        {
            for (auto it = commands.rbegin(); it != commands.rend(); ++it)
                m_current->addCommand(*it);
            remaining -= static_cast<int64_t>(commands.size());
        }
    }
    else
    {
        double xMin = -10000.0;
        double xMax = 10000.0;
        CSWCHelper::getMachineRangeX(xMin, xMax);
        const USP::CCommandPtr forward =
            USP::CCommand::create(USP::eSewDualLayered, 0.0, 0.0, kDefaultFeedY, xMin, xMax, 0.0);
        for (uint32_t i = 0; i < capacity; ++i)
            m_current->appendOldest(forward);
    }
    m_current->resetIterator();
}

} // namespace SWC
