#include "service_mode/SRC/CMainMode.h"

#include "serialisation/SERI/Declare.h"

#include <cstring>

namespace SRC
{

void CMainMode::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ModeName", m_modeName);
    SERI::declare(context, "TestSchritte", m_steps, this);
}

void CMainMode::read(SERI::IInputStreamer& streamer)
{
    SERI::AComplexType::read(streamer);
    m_current = m_steps.size();
}

SERI::IComplexType* CMainMode::create(const std::string& className)
{
    return new CSubMode(className);
}

SYMI::ESYMISubModes CMainMode::getSubMode() const
{
    return findSubModeByName(std::string_view(m_modeName));
}

void CMainMode::selectStep(const char* name)
{
    if (name == nullptr)
        return;
    for (size_t index = 0; index < m_steps.size(); ++index)
    {
        if (std::strcmp(m_steps[index]->getName(), name) == 0)
        {
            m_current = index;
            return;
        }
    }
}

bool CMainMode::rewind()
{
    m_current = 0;
    return !m_steps.empty();
}

bool CMainMode::next()
{
    if (m_current < m_steps.size())
        ++m_current;
    return m_current < m_steps.size();
}

SYMI::ESYMISubModes CMainMode::getCurrentStep(bool& enabled, int32_t& result) const
{
    if (m_current >= m_steps.size())
    {
        enabled = false;
        return SYMI::Default;
    }
    const CSubMode& step = *m_steps[m_current];
    enabled = step.isEnabled();
    result = step.getResult();
    return step.getSubMode();
}

const char* CMainMode::getCurrentStepName() const
{
    return m_current < m_steps.size() ? m_steps[m_current]->getName() : nullptr;
}

void CMainMode::setCurrentResult(bool passed)
{
    if (m_current < m_steps.size())
        m_steps[m_current]->setResult(passed ? CSubMode::ePassed : CSubMode::eFailed);
}

} // namespace SRC
