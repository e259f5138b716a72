#include "pattern_model/USP/CAction.h"

#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CElementVector.h"
#include "pattern_model/USP/IElementFactory.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"

#include <cmath>

namespace USP
{

CSMALLOBJECTPOOL_DEFINE(CAction)

CAction::CAction(float x, float y, bool inserted) : AElement(x, y), m_inserted(inserted) {}

void CAction::read(SERI::IInputStreamer& streamer)
{
    SERI::ISerContext& context = streamer.getContext();
    serializeAttributes(context);
    streamer.releaseContext();
    if (!std::isfinite(m_x) || !std::isfinite(m_y) || !std::isfinite(m_ffx))
    {
        markBadFormat(streamer);
    }
    applyPatternChanges();
}

void CAction::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "X", m_x);
    SERI::declare(context, "Y", m_y);
    declareProperty(context);
    SERI::declareOptional(context, "FFX", m_ffx, 0.0F);
}

void CAction::collectActions(CElementVector& actions)
{
    actions.add(this);
}

bool CAction::getVerticalMirror(bool inherit)
{
    return inherit && getParent() != nullptr && getParent()->getVerticalMirror(true);
}

bool CAction::hasReferenceX()
{
    return getParent() != nullptr && getParent()->hasReferenceX();
}

AElement* CAction::makeCopy()
{
    auto* copy = static_cast<CAction*>(getElementFactory()->createAction());
    if (m_propertySet != nullptr)
    {
        copy->copyPropertiesFrom(*m_propertySet);
    }
    copy->m_x = m_x;
    copy->m_ffx = m_ffx;
    copy->m_y = m_y;
    return copy;
}

void CAction::setTitle(const std::string&)
{
    unsupported();
}

bool CAction::traceIfInvalid()
{
    if (!m_controlLinksValid)
    {
        getErrorHandler().error(34, "Action");
        return false;
    }
    return true;
}

bool CAction::createControlLinks()
{
    return checkLevelSettings() && createBreakAtEndControlLink() &&
           createBalanceRequestControlLinks() && computeScopes();
}

bool CAction::removeControlLinks()
{
    const bool breakAtEnd = removeBreakAtEndKeys();
    const bool balance = removeBalanceRequestKeys();
    const bool scopes = clearScopeSets();
    return breakAtEnd && balance && scopes;
}

bool CAction::createBalanceRequestControlLinks()
{
    for (int id : {PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED, PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED})
    {
        PARI::CParameterHandle property;
        getOwnProperty(property, id);
        if (!property.isNull())
        {
            addStateOutputLink(id, IOperandPtr(new CControlLink(property)));
        }
    }
    return true;
}

bool CAction::removeBalanceRequestKeys()
{
    removeStateOutputLink(PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED);
    removeStateOutputLink(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED);
    return true;
}

} // namespace USP
