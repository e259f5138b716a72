#include "emulator/PFE/CExpressionLoadContext.h"

namespace PFE
{

namespace
{
thread_local CExpressionLoadContext* t_current = nullptr;
}

CExpressionLoadContext::CExpressionLoadContext(std::string file)
    : m_file(std::move(file)), m_previous(t_current)
{
    t_current = this;
}

CExpressionLoadContext::~CExpressionLoadContext()
{
    t_current = m_previous;
}

CExpressionLoadContext* CExpressionLoadContext::current()
{
    return t_current;
}

void CExpressionLoadContext::enterNode(const std::string& key)
{
    m_items.push_back({key, false});
}

void CExpressionLoadContext::enterAttribute(const std::string& key)
{
    m_items.push_back({key, true});
}

void CExpressionLoadContext::leave()
{
    if (!m_items.empty())
    {
        m_items.pop_back();
    }
}

std::string CExpressionLoadContext::getNodeName() const
{
    std::string name;
    for (const CItem& item : m_items)
    {
        if (item.attribute)
        {
            break;
        }
        if (!name.empty())
        {
            name += '.';
        }
        name += item.key;
    }
    return name;
}

std::string CExpressionLoadContext::describeItem() const
{
    if (!m_items.empty() && m_items.back().attribute)
    {
        return "attribute \"" + m_items.back().key + "\"";
    }
    return "node";
}

void CExpressionLoadContext::fail(std::string value, std::string rule)
{
    if (m_error.isSet())
    {
        return;
    }
    m_error = CExpressionError{m_file, getNodeName(), std::move(value), std::move(rule)};
}

void CExpressionLoadContext::failAt(int position)
{
    if (m_error.isSet())
    {
        return;
    }
    m_position = position;
    fail("character " + std::to_string(position), "the file is not a well-formed expression file");
}

} // namespace PFE
