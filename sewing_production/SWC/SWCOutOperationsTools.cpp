// The procedures of the tools, speed and tension out-operations. Each runs inside the
// processor's notification on the sewing controller thread. Tool lists are reduced to the
// entries that occur among the available presser-foot names (a plain substring test, as the
// helper does it).
#include "sewing_production/SWC/SWCOutOperationsTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <algorithm>
#include <string>

namespace SWC
{

namespace toolsout
{
// The text of the last published value of the id; fallback when never published or not text.
std::string lastText(int parameterId, const std::string& fallback, bool* found = nullptr)
{
    // The text is read through the TEMP layer, as textOf does it too. A value that is missing or
    // not text gives the fallback.
    const PARI::CParameterPtr last = PARI::CMsgPARParameterChanged::getLastParameter(parameterId);
    const PARI::CVariant* value = last.isNull() ? nullptr : last->getValue(PARI::TEMP, true);
    const bool text = value != nullptr && value->isString();
    // found tells a published text, even an empty one, from the fallback; recommendPresserFoot
    // needs that to know whether a sideways-motion foot was ever named.
    if (found != nullptr)
        *found = text;
    return text ? value->getString() : fallback;
}

// A null parameter, a missing value and a value that is not text all read as an empty string, so
// callers need no null test of their own.
std::string textOf(const PARI::CParameterPtr& parameter)
{
    const PARI::CVariant* value =
        parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
    return value != nullptr && value->isString() ? value->getString() : std::string();
}

// The available names are read anew on each call. A change of them therefore takes effect with the
// next notification and does not touch lists already published.
std::string availableEntries(const std::string& list)
{
    std::string result;
    CSWCHelper::filterList(list, lastText(PARI::TAV_PRESSER_FOOT_AVAILABLE_NAMES, ""), result);
    return result;
}

void publishText(ISewingController* controller, int parameterId, const std::string& text)
{
    // A new parameter carries the text, so the processor's own parameter with the unreduced list
    // stays as it is.
    controller->publishParameter(
        PARI::CParameterPtr(new PARI::CParameter(parameterId, new PARI::CVariant(text))));
}

bool longOf(const PARI::CVariant* value, int32_t& out)
{
    // On false, out keeps what the caller put there; adjustParameter therefore goes by the
    // returned flag and not by the number.
    if (value == nullptr || !value->isNumeric())
        return false;
    // A value that is not a long loses its fraction towards zero: 850.9 becomes 850.
    out = value->isLong() ? value->getLong() : static_cast<int32_t>(value->getDouble());
    return true;
}

// May be null: adjustParameter and applyDefaultTension both test the result before they use it.
const CSwcConfiguration* configurationOf(ISewingController* controller)
{
    return controller->getConfiguration();
}
} // namespace toolsout

// ---- tool lists and the presser foot ----

void COutOpSewingToolNotification::recommendPresserFoot(ISewingController* controller)
{
    // The recommendation is read from the processor and not handed in, so the static method can be
    // called at other times than a notification. Without the link the last published foot stays.
    const PARI::CParameterPtr recommendation =
        getUspProcessor()->getControlLinkParameter(PARI::TAV_PRESSER_FOOT_RECOMMENDATION);
    if (recommendation.isNull())
        return;
    TCSI_ASSERT(recommendation->getId() == PARI::TAV_PRESSER_FOOT_RECOMMENDATION);
    const std::string standardSingle =
        toolsout::lastText(PARI::SEW_PRESSER_FOOT_STANDARD_NAME_SINGLE_MODE, "1");
    const std::string standardCombination =
        toolsout::lastText(PARI::SEW_PRESSER_FOOT_STANDARD_NAME_COMBINATION_MODE, "1");
    // Unlike the two standard names, this one has no usable default. The flag keeps the first
    // branch below closed until a name has been published.
    bool hasSidewayFoot = false;
    const std::string sidewayFoot = toolsout::lastText(
        PARI::SEW_PRESSER_FOOT_SIDEWAY_MOTION_NAME_COMBINATION_MODE, "", &hasSidewayFoot);

    std::string name;
    std::string common;
    // The order of the branches is the order of precedence: sideways motion beats a common
    // recommendation, and that beats the pattern's own. The argument is true outside combination
    // mode and false in it.
    if (hasSidewayFoot && controller->hasSidewayMotion(!controller->isCombinationMode()))
    {
        name = toolsout::availableEntries(sidewayFoot);
    }
    else if (controller->getCommonPresserFootRecommendation(common))
    {
        // common was filled by the call in the condition, so it is valid in this branch only.
        name = toolsout::availableEntries(common);
    }
    else
    {
        // In single mode the pattern's own list counts and the standard foot steps in only when no
        // entry of it is available. In combination mode this result is replaced: without a common
        // recommendation the standard combination foot is taken, whatever this pattern recommends.
        // The standard names are not passed through availableEntries.
        name = toolsout::availableEntries(toolsout::textOf(recommendation));
        if (controller->isCombinationMode())
            name = standardCombination;
        else if (name.empty())
            name = standardSingle;
    }
    // Both ids get the same text, so a reader of the recommendation sees the foot chosen here and
    // not the pattern's raw list.
    toolsout::publishText(controller, PARI::TAV_CURRENT_PRESSER_FOOT_NAME, name);
    toolsout::publishText(controller, PARI::TAV_PRESSER_FOOT_RECOMMENDATION, name);
}

void COutOpSewingToolNotification::onCLChangeRange(int) {}

void COutOpSewingToolNotification::onCLChangeScope(int parameterId)
{
    // Only the recommendation is handled on the control-link side; other ids are ignored here and
    // reach the publisher through the state-output notifications.
    if (parameterId == PARI::TAV_PRESSER_FOOT_RECOMMENDATION)
        recommendPresserFoot(getController());
}

void COutOpSewingToolNotification::onCLChangeValue(int parameterId)
{
    // A new value, a changed scope and an entered scope can share one path, because
    // recommendPresserFoot reads the link afresh and needs nothing but the id.
    onCLChangeScope(parameterId);
}

void COutOpSewingToolNotification::onCLEnterScope(int parameterId)
{
    onCLChangeScope(parameterId);
}

void COutOpSewingToolNotification::onSOChangeRange(int) {}

void COutOpSewingToolNotification::publishAvailable(int parameterId)
{
    // The processor must know a state output for the id that it has just notified; a null or a
    // foreign parameter breaks that assumption.
    const PARI::CParameterPtr list = getUspProcessor()->getStateOutputParameter(parameterId);
    TCSI_ASSERT(!list.isNull() && list->getId() == parameterId);
    // recommendPresserFoot publishes this id with the chosen foot. Publishing the reduced list
    // here as well would overwrite that choice.
    if (parameterId == PARI::TAV_PRESSER_FOOT_RECOMMENDATION)
        return;
    toolsout::publishText(getController(), parameterId,
                          toolsout::availableEntries(toolsout::textOf(list)));
}

void COutOpSewingToolNotification::onSOChangeScope(int parameterId)
{
    // The three state-output notifications do the same work, since the list is fetched again from
    // the processor each time.
    publishAvailable(parameterId);
}

void COutOpSewingToolNotification::onSOChangeValue(int parameterId)
{
    publishAvailable(parameterId);
}

void COutOpSewingToolNotification::onSOEnterScope(int parameterId)
{
    publishAvailable(parameterId);
}

// ---- speed ----

void COutOpSewingSpeed::adjustParameter(PARI::CParameterPtr& parameter)
{
    // Works out one limit from the parameter's value and its maximum and passes it on only when it
    // differs from the last one. Paths without a limit go through resetOutput, which also clears
    // the remembered speed.
    ISewingController* controller = getController();
    const CSwcConfiguration* configuration = toolsout::configurationOf(controller);
    if (configuration != nullptr && configuration->getIgnoreSpeedRestrictions())
    {
        // A plain return would leave a restriction in force that was set before the configuration
        // was told to ignore them.
        resetOutput();
        return;
    }
    int32_t value = 0;
    int32_t maximum = 0;
    // The null test comes first in both conditions, so parameter is not dereferenced when it is
    // null; longOf deals with a missing value or maximum.
    const bool hasValue =
        !parameter.isNull() && toolsout::longOf(parameter->getValue(PARI::TEMP, true), value);
    const bool hasMaximum = !parameter.isNull() && toolsout::longOf(parameter->getMax(), maximum);
    // Pattern data may give only one of the two: that one limits; neither limits nothing.
    if (!hasValue && !hasMaximum)
    {
        resetOutput();
        return;
    }
    // The lower one wins when both are given: value 800 with maximum 600 gives 600. With the value
    // alone the limit is 800, with the maximum alone 600.
    const int32_t speed =
        hasValue && hasMaximum ? std::min(value, maximum) : (hasValue ? value : maximum);
    // Repeated notifications with an unchanged result stop here and do not reach the controller
    // again.
    if (speed == m_lastApplied)
        return;
    m_lastApplied = speed;
    controller->setSpeedRestriction(speed);
}

void COutOpSewingSpeed::resetOutput()
{
    // Called by adjustParameter too, so it has to work when no restriction is set at the moment.
    getController()->revokeSpeedRestriction();
    // The limit is lifted: the next publish must apply its speed even when it is the same.
    m_lastApplied = 0;
}

// ---- presser-foot pressure ----

void COutOpPresserFootPressure::onCLChangeRange(int parameterId)
{
    // The base handler runs first in all four notifications, so the recompute comes after whatever
    // it has done. A changed range counts as well as a changed value.
    COutOperation::onCLChangeRange(parameterId);
    getController()->updatePresserFootPressure();
}

void COutOpPresserFootPressure::onCLChangeScope(int parameterId)
{
    COutOperation::onCLChangeScope(parameterId);
    getController()->updatePresserFootPressure();
}

void COutOpPresserFootPressure::onCLChangeValue(int parameterId)
{
    COutOperation::onCLChangeValue(parameterId);
    getController()->updatePresserFootPressure();
}

void COutOpPresserFootPressure::onCLEnterScope(int parameterId)
{
    COutOperation::onCLEnterScope(parameterId);
    getController()->updatePresserFootPressure();
}

// ---- thread tension ----

void COutOpThreadTension::applyDefaultTension(int parameterId)
{
    // Replaces the default of the tension control link with the configured one, kept within the
    // link's limits. It does nothing for another id, without a configuration, or when the
    // configuration does not ask for it.
    const CSwcConfiguration* configuration = toolsout::configurationOf(getController());
    if (parameterId != PARI::SEW_THREAD_TENSION || configuration == nullptr ||
        !configuration->getUseDefaultThreadTension())
        return;
    USP::IProcessor* processor = getUspProcessor();
    const PARI::CParameterPtr link = processor->getControlLinkParameter(PARI::SEW_THREAD_TENSION);
    if (link.isNull())
        return;
    const PARI::CVariant* min = link->getMin();
    const PARI::CVariant* max = link->getMax();
    // Forced past the processor's own check, so the default is kept within the link's limits
    // here: a tension beyond them would reach the axis as the pattern never allows.
    float value = configuration->getDefaultThreadTension();
    // Either limit may be missing and then does not bind. A default of 5 with limits 1 to 4
    // becomes 4. The minimum is applied last, so it has the final word.
    if (max != nullptr && value > max->getFloat())
        value = max->getFloat();
    if (min != nullptr && value < min->getFloat())
        value = min->getFloat();
    // The limits are copied into new variants because min and max still belong to the link; a
    // missing limit stays missing in the new parameter.
    const PARI::CParameterPtr tension(
        new PARI::CParameter(PARI::SEW_THREAD_TENSION, new PARI::CVariant(value),
                             min != nullptr ? new PARI::CVariant(*min) : nullptr,
                             max != nullptr ? new PARI::CVariant(*max) : nullptr));
    static_cast<void>(processor->setControlLinkValue(tension, true, true, true, PARI::DEFAULT));
}

void COutOpThreadTension::recompute(int parameterId)
{
    // The filter matches the one in applyDefaultTension: other ids do not trigger a recompute.
    if (parameterId == PARI::SEW_THREAD_TENSION)
        getController()->updateThreadTension();
}

void COutOpThreadTension::onCLChangeRange(int parameterId)
{
    // Neither a range change nor a value change puts the configured default back; that happens
    // only when the scope changes or is entered.
    COutOperation::onCLChangeRange(parameterId);
    recompute(parameterId);
}

void COutOpThreadTension::onCLChangeScope(int parameterId)
{
    // The default goes in before the base handler and the recompute, so that both already find the
    // replaced tension in the control link. With the order turned round the axis would be computed
    // from the pattern's own default.
    applyDefaultTension(parameterId);
    COutOperation::onCLChangeScope(parameterId);
    recompute(parameterId);
}

void COutOpThreadTension::onCLChangeValue(int parameterId)
{
    COutOperation::onCLChangeValue(parameterId);
    recompute(parameterId);
}

void COutOpThreadTension::onCLEnterScope(int parameterId)
{
    // Same order as in onCLChangeScope, for the same reason.
    applyDefaultTension(parameterId);
    COutOperation::onCLEnterScope(parameterId);
    recompute(parameterId);
}

// ---- strategies ----

namespace toolsout
{
PARI::CParameterPtr stateOutput(int parameterId)
{
    // Reads the processor's present state output; the result may be null, and each caller decides
    // what that means.
    return getUspProcessor()->getStateOutputParameter(parameterId);
}
} // namespace toolsout

void COutOpThreadTensionStrategy::onSOChangeScope(int parameterId)
{
    // The parameter is passed on without a test for a value, so the controller also gets a null or
    // an empty one. The base handler follows after the strategy is set.
    getController()->setThreadTensionStrategy(toolsout::stateOutput(parameterId));
    COutOperation::onSOChangeScope(parameterId);
}

void COutOpThreadTensionStrategy::onSOChangeValue(int parameterId)
{
    getController()->setThreadTensionStrategy(toolsout::stateOutput(parameterId));
    COutOperation::onSOChangeValue(parameterId);
}

void COutOpThreadTensionStrategy::onSOEnterScope(int parameterId)
{
    getController()->setThreadTensionStrategy(toolsout::stateOutput(parameterId));
    COutOperation::onSOEnterScope(parameterId);
}

void COutOpThreadTensionStrategy::onSOExitScope(int parameterId)
{
    // Leaving the scope forces no particular strategy: the controller gets what the processor
    // reports for the id at this moment.
    getController()->setThreadTensionStrategy(toolsout::stateOutput(parameterId));
    COutOperation::onSOExitScope(parameterId);
}

void COutOpThreadTensionStrategyDirectionalSewing::onSOChangeScope(int parameterId)
{
    // Works like COutOpThreadTensionStrategy but sets the separate directional-sewing strategy, so
    // the two selections do not overwrite each other here.
    getController()->setThreadTensionStrategyDirectionalSewing(toolsout::stateOutput(parameterId));
    COutOperation::onSOChangeScope(parameterId);
}

void COutOpThreadTensionStrategyDirectionalSewing::onSOChangeValue(int parameterId)
{
    getController()->setThreadTensionStrategyDirectionalSewing(toolsout::stateOutput(parameterId));
    COutOperation::onSOChangeValue(parameterId);
}

void COutOpThreadTensionStrategyDirectionalSewing::onSOEnterScope(int parameterId)
{
    getController()->setThreadTensionStrategyDirectionalSewing(toolsout::stateOutput(parameterId));
    COutOperation::onSOEnterScope(parameterId);
}

void COutOpThreadTensionStrategyDirectionalSewing::onSOExitScope(int parameterId)
{
    getController()->setThreadTensionStrategyDirectionalSewing(toolsout::stateOutput(parameterId));
    COutOperation::onSOExitScope(parameterId);
}

void COutOpTieUpStrategy::onSOChangeValue(int parameterId)
{
    const PARI::CParameterPtr strategy = toolsout::stateOutput(parameterId);
    // Without a value the strategy set before stays; only onSOExitScope takes it back.
    if (PARI::CParameter::hasValue(strategy, PARI::TEMP, true))
        getController()->setTieUpStrategy(strategy);
    COutOperation::onSOChangeValue(parameterId);
}

void COutOpTieUpStrategy::onSOEnterScope(int parameterId)
{
    const PARI::CParameterPtr strategy = toolsout::stateOutput(parameterId);
    if (PARI::CParameter::hasValue(strategy, PARI::TEMP, true))
        getController()->setTieUpStrategy(strategy);
    COutOperation::onSOEnterScope(parameterId);
}

void COutOpTieUpStrategy::onSOExitScope(int parameterId)
{
    // The null pointer is the reset, so the state output is not read here.
    getController()->setTieUpStrategy(PARI::CParameterPtr());
    COutOperation::onSOExitScope(parameterId);
}

// ---- feed dog ----

void COutOpPatternNeedsFeedDogInactive::requestFeedDogUp(bool up)
{
    // The wish goes out as a parameter-change message and not through the controller, unlike the
    // other operations here.
    static_cast<void>(CMsgPARChangeParameterSender::send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_FEED_DOG_IS_UP, new PARI::CVariant(up)))));
}

void COutOpPatternNeedsFeedDogInactive::requestFeedDogFromPattern(int parameterId)
{
    const PARI::CParameterPtr needsInactive = toolsout::stateOutput(parameterId);
    // Without a value no request is sent and the feed dog stays as last requested.
    if (!PARI::CParameter::hasValue(needsInactive, PARI::TEMP, true))
        return;
    const PARI::CVariant* value = needsInactive->getValue(PARI::TEMP, true);
    // A number serves as a flag too: 0 means the feed dog may work, any other number that it must
    // be inactive. The request is the inverse, so a value of 1 sends up = false.
    const bool inactive = value->isBool() ? value->getBool() : value->getDouble() != 0.0;
    requestFeedDogUp(!inactive);
}

void COutOpPatternNeedsFeedDogInactive::onSOChangeScope(int parameterId)
{
    // The base handler runs before the request in each of these notifications.
    COutOperation::onSOChangeScope(parameterId);
    requestFeedDogFromPattern(parameterId);
}

void COutOpPatternNeedsFeedDogInactive::onSOChangeValue(int parameterId)
{
    COutOperation::onSOChangeValue(parameterId);
    requestFeedDogFromPattern(parameterId);
}

void COutOpPatternNeedsFeedDogInactive::onSOEnterScope(int parameterId)
{
    COutOperation::onSOEnterScope(parameterId);
    requestFeedDogFromPattern(parameterId);
}

void COutOpPatternNeedsFeedDogInactive::onSOExitScope(int parameterId)
{
    COutOperation::onSOExitScope(parameterId);
    // Up is requested whatever the state output says now, so the lowered state does not outlast
    // the pattern that needed it.
    requestFeedDogUp(true);
}

} // namespace SWC
