#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIParameters.h"

namespace UICUtil
{

CUIActionSaveRestoreParams::CActionSave::CActionSave(CUIActionSaveRestoreParams* owner,
                                                     std::vector<int> ids)
    : m_owner(owner), m_ids(std::move(ids))
{
    TCSI_ASSERT(owner != nullptr);
}

void CUIActionSaveRestoreParams::CActionSave::doExecute(int)
{
    m_owner->save(m_ids);
}

CUIActionSaveRestoreParams::CActionRestore::CActionRestore(CUIActionSaveRestoreParams* owner)
    : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
}

void CUIActionSaveRestoreParams::CActionRestore::doExecute(int)
{
    m_owner->restore();
}

CUIActionSaveRestoreParams::CUIActionSaveRestoreParams(UICI::CUIParameters* parameters)
    : m_parameters(parameters)
{
    TCSI_ASSERT(parameters != nullptr);
}

CUIActionSaveRestoreParams::CActionSave*
CUIActionSaveRestoreParams::createSaveAction(int id1, int id2, int id3)
{
    std::vector<int> ids;
    for (int id : {id1, id2, id3})
        if (id != -1)
            ids.push_back(id);
    return new CActionSave(this, std::move(ids));
}

CUIActionSaveRestoreParams::CActionRestore* CUIActionSaveRestoreParams::createRestoreAction()
{
    return new CActionRestore(this);
}

void CUIActionSaveRestoreParams::save(const std::vector<int>& ids)
{
    m_snapshot.clear();
    for (int id : ids)
        m_snapshot.push_back(m_parameters->getParameter(id));
}

void CUIActionSaveRestoreParams::restore()
{
    for (const PARI::CParameterPtr& parameter : m_snapshot)
        if (!parameter.isNull())
            (void)send(parameter);
}

void CUIActionSaveRestoreParams::terminate()
{
    m_snapshot.clear();
    delete this;
}

} // namespace UICUtil
