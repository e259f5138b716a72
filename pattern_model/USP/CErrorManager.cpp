/*
 * Holds the single manager and relays reports to a handler and text look-ups to a table, both raw
 * pointers that may be null. getInstance wires the package on first use, then falls back on
 * create, so callers get an instance either way. Each report overload tests the handler and calls
 * the handler's overload of the same form.
 */
#include "pattern_model/USP/CErrorManager.h"

#include "pattern_model/USP/CDefaultErrorTable.h"
#include "pattern_model/USP/CUspManager.h"

namespace USP
{

CErrorManager* CErrorManager::s_instance = nullptr;

void CErrorManager::create()
{
    if (s_instance == nullptr)
    {
        s_instance = new CErrorManager();
    }
}

CErrorManager* CErrorManager::getInstance()
{
    if (s_instance == nullptr)
    {
        // Wiring comes first because it may itself set up the manager; create then finds an
        // instance and does nothing, or makes one with neither handler nor table.
        CUspManager::wirePackage();
    }
    create();
    return s_instance;
}

void CErrorManager::destroy()
{
    // Deleting null is harmless, so a second call does nothing. Handler and table are not deleted
    // here, and clearing the pointer lets getInstance build a new manager later.
    delete s_instance;
    s_instance = nullptr;
}

void CErrorManager::error(int id, const char* info)
{
    if (m_handler != nullptr)
    {
        m_handler->error(id, info);
    }
}

void CErrorManager::error(int id, int parameterId, const char* info)
{
    if (m_handler != nullptr)
    {
        m_handler->error(id, parameterId, info);
    }
}

void CErrorManager::error(int id, int parameterId)
{
    if (m_handler != nullptr)
    {
        m_handler->error(id, parameterId);
    }
}

void CErrorManager::error(int id, const PARI::CParameterPtr& parameter)
{
    if (m_handler != nullptr)
    {
        m_handler->error(id, parameter);
    }
}

void CErrorManager::error(int id)
{
    if (m_handler != nullptr)
    {
        m_handler->error(id);
    }
}

void CErrorManager::warning(int id, const char* info)
{
    if (m_handler != nullptr)
    {
        m_handler->warning(id, info);
    }
}

void CErrorManager::warning(int id, int parameterId, const char* info)
{
    if (m_handler != nullptr)
    {
        m_handler->warning(id, parameterId, info);
    }
}

void CErrorManager::warning(int id, int parameterId)
{
    if (m_handler != nullptr)
    {
        m_handler->warning(id, parameterId);
    }
}

void CErrorManager::warning(int id, const PARI::CParameterPtr& parameter)
{
    if (m_handler != nullptr)
    {
        m_handler->warning(id, parameter);
    }
}

void CErrorManager::warning(int id)
{
    if (m_handler != nullptr)
    {
        m_handler->warning(id);
    }
}

const std::string& CErrorManager::getErrorText(int id)
{
    // Returned by reference, so the fallback is a text that CDefaultErrorTable supplies, not a
    // temporary made here.
    return m_table != nullptr ? m_table->getErrorText(id) : CDefaultErrorTable::unknownErrorText();
}

const std::string& CErrorManager::getWarningText(int id)
{
    return m_table != nullptr ? m_table->getWarningText(id)
                              : CDefaultErrorTable::unknownWarningText();
}

} // namespace USP
