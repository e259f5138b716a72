// The length-measurement updater: its chart and the recording step. Sewing controller thread.
#include "sewing_production/SWC/CSwcLMSUpdater.h"

#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IElementPosition.h"
#include "pattern_processor/USP/IProcessor.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/SWC/SWCEvents.h"

#include <atomic>

namespace SWC
{

namespace
{

std::atomic<CSwcLMSUpdater*> s_updater{nullptr};
// Belongs to the class, not to the updater, so it can be read and set with no updater present.
// createInstance puts it back to 1 when it makes one; another value has to be set after that.
std::atomic<int> s_segmentChangeDelay{1};

} // namespace

void CSwcLMSUpdater::createInstance(OMThread* thread)
{
    if (s_updater.load() != nullptr)
        return;
    s_segmentChangeDelay.store(1);
    auto* updater = new CSwcLMSUpdater(thread);
    // Published before the chart starts, so code reached from startBehavior already finds the
    // updater through getInstance.
    s_updater.store(updater);
    const bool started = updater->startBehavior();
    TCSI_ASSERT(started);
}

CSwcLMSUpdater& CSwcLMSUpdater::getInstance()
{
    CSwcLMSUpdater* updater = s_updater.load();
    TCSI_ASSERT(updater != nullptr);
    return *updater;
}

bool CSwcLMSUpdater::exists()
{
    return s_updater.load() != nullptr;
}

void CSwcLMSUpdater::deleteInstance()
{
    // The pointer is emptied before the destructor runs, so exists() answers false from then on,
    // and a second call deletes null, which does nothing.
    delete s_updater.exchange(nullptr);
}

int CSwcLMSUpdater::getSegmentChangeDelay()
{
    return s_segmentChangeDelay.load();
}

void CSwcLMSUpdater::setSegmentChangeDelay(int delay)
{
    s_segmentChangeDelay.store(delay);
}

CSwcLMSUpdater::CSwcLMSUpdater(OMThread* thread)
{
    setShouldDelete(false);
    setThread(thread);
    buildStatechart();
}

void CSwcLMSUpdater::buildStatechart()
{
    OMLeafState& inactive = root().leaf("inactiveLMS");
    OMOrState& active = root().orState("activeLMS");
    OMOrState& nonRecordable = active.orState("nonRecordableSegment");
    OMLeafState& idle = nonRecordable.leaf("idle");
    OMLeafState& consumed = nonRecordable.leaf("lastLMSValueConsumed");
    OMLeafState& waiting = active.leaf("waitingOnFirstLMSValue");
    OMLeafState& additional = active.leaf("additionalLMSValue");

    inactive.on<evSwcActivateLMS>(active);
    // Handled on the outer state, so it ends the measuring from whichever inner state is current.
    // The indices stay as they are; the next activation begins in idle, which forgets them when a
    // segment is entered.
    active.on<evSwcDeactivateLMS>(inactive);

    idle.on<evSwcEnterRecordableSegment>(waiting, [this] {
        m_patternIndex = -1;
        m_segmentIndex = -1;
    });
    // The update before the entry: the last increment of the segment just left counts there.
    consumed.on<evSwcUpdateLMSValue>(
        idle, [this](evSwcUpdateLMSValue& event) { updateLMSValue(event.parameter); });
    // No action here, so known indices survive and the next update is still added to the segment
    // just left.
    consumed.on<evSwcEnterRecordableSegment>(waiting);
    waiting.on<evSwcUpdateLMSValue>(
        additional, [this](evSwcUpdateLMSValue& event) { updateLMSValue(event.parameter); });
    additional.on<evSwcUpdateLMSValue>([this](evSwcUpdateLMSValue& event) {
        updateLMSValue(event.parameter);
        return true;
    });
    additional.on<evSwcExitRecordableSegment>(consumed);
}

void CSwcLMSUpdater::post(OMEvent* event)
{
    const bool sent = sendKept(event);
    TCSI_ASSERT(sent);
}

void CSwcLMSUpdater::receiveEvSwcActivateLMS()
{
    post(new evSwcActivateLMS());
}

void CSwcLMSUpdater::receiveEvSwcDeactivateLMS()
{
    post(new evSwcDeactivateLMS());
}

void CSwcLMSUpdater::receiveEvSwcEnterRecordableSegment()
{
    post(new evSwcEnterRecordableSegment());
}

void CSwcLMSUpdater::receiveEvSwcExitRecordableSegment()
{
    post(new evSwcExitRecordableSegment());
}

void CSwcLMSUpdater::receiveEvSwcUpdateLMSValue(const PARI::CParameterPtr& increment)
{
    post(new evSwcUpdateLMSValue(increment));
}

// The child of the element at the index; none for no element or an index outside its
// children (the pattern just read may hold fewer segments than the one recorded).
USP::AElement* CSwcLMSUpdater::childAt(USP::AElement* element, int index)
{
    if (element == nullptr || index < 0 || index >= element->getChildCount())
        return nullptr;
    return element->getChild(index);
}

// Example from idle with the delay at 1 and the sewing in pattern 0, segment 3: the first update
// stores pattern 0 and lowers the delay to 0, the second stores segment 3 and sets the delay back
// to 1, and the third is the first whose increment is added to segment 3.
void CSwcLMSUpdater::updateLMSValue(const PARI::CParameterPtr& increment)
{
    USP::IProcessor* processor = getUspProcessor();
    // Works with the position stored by earlier updates, so it has to run before the position is
    // refreshed below.
    if (m_patternIndex >= 0 && m_segmentIndex >= 0 && !increment.isNull())
    {
        const int id = increment->getId();
        PARI::CParameterPtr link =
            processor->getControlLinkParameterAt(id, m_patternIndex, m_segmentIndex, -1);
        if (!link.isNull())
        {
            TCSI_ASSERT(link->getId() == id);
            PARI::CParameterHandle sum = CSWCHelper::relative2Absolut(link, increment, false);
            // The result is dropped on purpose: a refused write does not keep the position below
            // from being refreshed.
            static_cast<void>(processor->setElementControlLinkValue(PARI::CParameterPtr(sum.get()),
                                                                    m_patternIndex, m_segmentIndex,
                                                                    -1, false, PARI::TEMP));
        }
    }

    // Without an iterator these stay -1; the pattern index then becomes -1 and the next update
    // adds nothing.
    int pattern = -1;
    int segment = -1;
    int action = -1;
    if (USP::IElementPosition* position = processor->getIterator())
        position->getPosition(pattern, segment, action);
    m_patternIndex = pattern;
    if (segment == m_segmentIndex)
        return;
    // Example for a change from segment 3 to 4 with the delay at 1: the update that first sees 4
    // still adds to 3 and lowers the delay to 0; the next one also adds to 3, then ends its
    // recording and takes over 4. A delay of 0 takes the change over at once.
    const int delay = s_segmentChangeDelay.load();
    if (delay > 0)
    {
        s_segmentChangeDelay.store(delay - 1);
        return;
    }
    // The sewing has moved on to another segment: the one whose length was recorded completes
    // its recording (a segment not in the measured recording mode does nothing).
    if (USP::AElement* recorded =
            childAt(childAt(processor->getCombination().get(), pattern), m_segmentIndex))
        recorded->finishLmsRecording();
    m_segmentIndex = segment;
    s_segmentChangeDelay.store(1);
}

} // namespace SWC
