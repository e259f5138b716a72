#include "emulator/PFE/CExpressionNamespace.h"

#include "emulator/PFE/CExpressionLoadContext.h"
#include "emulator/PFE/TExpressionMapAttribute.h"
#include "io/IOPI/IIOPointMGR.h"
#include "platform/win/WinFiles.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace PFE
{

CExpressionNamespace::CExpressionNamespace() = default;

CExpressionNamespace::~CExpressionNamespace()
{
    unregisterPoints();
}

void CExpressionNamespace::registerPoint(const std::string& name, IOPI::IIOPoint* point,
                                         const CExpression& owner)
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    if (registry == nullptr)
    {
        return;
    }
    if (registry->hasIOPoint(name))
    {
        const auto found = m_registeredPoints.find(name);
        CExpressionError::raise(owner.getQualifiedName(), "point name \"" + name + "\"",
                                found == m_registeredPoints.end()
                                    ? "is registered already by another provider"
                                    : "is registered already by node " + found->second);
    }
    registry->registerIOPoint(name.c_str(), point);
    m_registeredPoints.emplace(name, owner.getQualifiedName());
}

void CExpressionNamespace::unregisterPoints()
{
    if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance())
    {
        for (const auto& [name, node] : m_registeredPoints)
        {
            (void)registry->unregisterIOPoint(name.c_str());
        }
    }
    m_registeredPoints.clear();
}

void CExpressionNamespace::serializeAttributes(SERI::ISerContext& context)
{
    TExpressionMapAttribute<CExpression> expressions("Expressions", m_expressions);
    context.serialize(expressions);
}

bool CExpressionNamespace::load(const std::string& fileName, const std::string& folder)
{
    m_fileName = fileName;
    m_folder = folder;
    m_error = CExpressionError();
    unregisterPoints();
    m_expressions.clear();
    const std::string file =
        folder.empty() ? fileName : folder + (folder.back() == '\\' ? "" : "\\") + fileName;
    CExpressionLoadContext context(file);
    {
        SERI::CTextFileInput input(fileName, folder, SERI::CTextFileOutput::eFromName, false);
        if (!input.isOk() && input.getState() != SERI::IStreamer::eBadFormat)
        {
            context.fail("\"" + file + "\"", "the expression file cannot be opened");
        }
        else
        {
            if (input.isOk())
            {
                input.readComplexType(*this);
            }
            if (!input.isOk())
            {
                context.failAt(input.getCurrentPos());
            }
        }
    }
    if (!context.hasFailed())
    {
        return true;
    }
    m_error = context.getError();
    if (context.getFailedPosition() >= 0)
    {
        const int line = lineOf(context.getFailedPosition());
        if (line > 0)
        {
            m_error.value = "line " + std::to_string(line);
        }
    }
    m_expressions.clear();
    return false;
}

int CExpressionNamespace::lineOf(int position) const
{
    const std::string path = m_folder.empty() ? m_fileName : m_folder + "\\" + m_fileName;
    FILE* in = WinFiles::openStream(path, "rb");
    if (in == nullptr)
    {
        return 0;
    }
    int line = 1;
    for (int i = 0; i < position; ++i)
    {
        const int c = std::fgetc(in);
        if (c == EOF)
        {
            break;
        }
        if (c == '\n')
        {
            ++line;
        }
    }
    std::fclose(in);
    return line;
}

bool CExpressionNamespace::setUp()
{
    const std::string file = m_folder.empty() ? m_fileName : m_folder + "\\" + m_fileName;
    CExpressionSetUpScope scope;
    try
    {
        for (auto& [name, expression] : m_expressions)
        {
            expression->setQualifiedName(name);
        }
        for (auto& [name, expression] : m_expressions)
        {
            expression->bindNamespace(this);
        }
        for (auto& [name, expression] : m_expressions)
        {
            expression->connectOperands();
        }
        checkForCycles();
        for (auto& [name, expression] : m_expressions)
        {
            expression->linkForwarding();
        }
        for (auto& [name, expression] : m_expressions)
        {
            expression->initializeValue();
        }
        for (auto& [name, expression] : m_expressions)
        {
            if (expression->getCloneOf().empty())
            {
                expression->registerIOPoint();
            }
        }
        for (auto& [name, expression] : m_expressions)
        {
            if (!expression->getCloneOf().empty())
            {
                expression->registerIOPoint();
            }
        }
    }
    catch (CExpressionError& error)
    {
        m_error = std::move(error);
        m_error.file = file;
        return false;
    }
    return true;
}

void CExpressionNamespace::checkForCycles()
{
    // Depth first along the operands, without recursion: a node met again while it is still
    // on the path closes a loop.
    enum EMark : unsigned char
    {
        eUnseen,
        eOnPath,
        eDone
    };
    std::unordered_map<const CExpression*, EMark> marks;
    struct CStep
    {
        CExpression* node;
        std::size_t next;
    };
    std::vector<CStep> path;
    std::vector<CExpression*> roots;
    for (auto& [name, expression] : m_expressions)
    {
        roots.push_back(expression.get());
    }
    // Nested nodes are reached as operands or as roots of their own.
    for (std::size_t i = 0; i < roots.size(); ++i)
    {
        for (auto& [key, nested] : roots[i]->getExpressions())
        {
            roots.push_back(nested.get());
        }
    }
    for (CExpression* root : roots)
    {
        if (marks[root] != eUnseen)
        {
            continue;
        }
        marks[root] = eOnPath;
        path.push_back({root, 0});
        while (!path.empty())
        {
            CStep& step = path.back();
            const auto& operands = step.node->getOperands();
            if (step.next == operands.size())
            {
                marks[step.node] = eDone;
                path.pop_back();
                continue;
            }
            CExpression* operand = operands[step.next++];
            EMark& mark = marks[operand];
            if (mark == eOnPath)
            {
                std::string loop;
                bool inLoop = false;
                for (const CStep& onPath : path)
                {
                    inLoop = inLoop || onPath.node == operand;
                    if (inLoop)
                    {
                        loop += onPath.node->getQualifiedName() + " -> ";
                    }
                }
                loop += operand->getQualifiedName();
                CExpressionError::raise(operand->getQualifiedName(), "loop " + loop,
                                        "a node may not depend on itself");
            }
            if (mark == eUnseen)
            {
                mark = eOnPath;
                path.push_back({operand, 0});
            }
        }
    }
}

CExpression* CExpressionNamespace::findNode(const std::string& name) const
{
    const auto found = m_expressions.find(name);
    return found == m_expressions.end() ? nullptr : found->second.get();
}

CExpression& CExpressionNamespace::findExpression(const std::string& name)
{
    CExpression* found = findNode(name);
    if (found == nullptr)
    {
        CExpressionError::raise(std::string(), "name \"" + name + "\"", "names no top-level node");
    }
    if (!found->getCloneOf().empty())
    {
        CExpressionError::raise(std::string(), "name \"" + name + "\"",
                                "names a cloned point, which is no operand");
    }
    return *found;
}

std::string CExpressionNamespace::getFirstAnnouncedItemId() const
{
    for (const auto& [name, output] : m_expressions)
    {
        const std::string itemId = output->getItemId();
        if (!itemId.empty() && !output->isInput())
            return itemId;
    }
    return std::string();
}

void CExpressionNamespace::initializeItems(SYMI::CStepTokenPtr token)
{
    for (auto& [name, output] : m_expressions)
    {
        const std::string itemId = output->getItemId();
        if (itemId.empty() || output->isInput())
        {
            continue;
        }
        output->initializeItem(token);
        for (auto& [inputName, input] : m_expressions)
        {
            if (input->isInput() && input->getItemId() == itemId)
            {
                input->initializeItem(token);
            }
        }
    }
}

} // namespace PFE
