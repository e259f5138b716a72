#include "emulator/PFE/CExpressionError.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace PFE
{

namespace
{
thread_local int t_setUpDepth = 0;
}

std::string CExpressionError::toText() const
{
    std::string text = file;
    const auto add = [&text](const std::string& part) {
        if (part.empty())
        {
            return;
        }
        if (!text.empty())
        {
            text += ": ";
        }
        text += part;
    };
    add(node.empty() ? std::string() : "node " + node);
    add(value);
    add(rule);
    return text;
}

void CExpressionError::raise(std::string node, std::string value, std::string rule)
{
    CExpressionError error{std::string(), std::move(node), std::move(value), std::move(rule)};
    if (CExpressionSetUpScope::isActive())
    {
        throw error;
    }
    const std::string text = error.toText();
    TCSI_FAIL(text.c_str());
}

CExpressionSetUpScope::CExpressionSetUpScope()
{
    ++t_setUpDepth;
}

CExpressionSetUpScope::~CExpressionSetUpScope()
{
    --t_setUpDepth;
}

bool CExpressionSetUpScope::isActive()
{
    return t_setUpDepth > 0;
}

} // namespace PFE
