// Shared pieces of the pattern model's tests: the operating-system services the pooled
// parameters need, small elements of every level that keep their children like a container,
// a plain operand and a parameter-backed test link, parameters made in one line, and an error
// handler that records what it was told.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IOperand.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USPTest
{

class ModelTest : public ::testing::Test
{
protected:
    ModelTest()
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        OSSWin32::COSServiceMGR::installDefault();
    }
};

// A parameter of the key's own type with the given DEFAULT value and, when given, limits.
inline PARI::CParameterHandle makeParameter(int id, double value)
{
    const int type = PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id));
    return PARI::CParameterHandle(
        new PARI::CParameter(id, new PARI::CVariant(static_cast<float>(value), type)));
}

inline PARI::CParameterHandle makeParameter(int id, double value, double min, double max)
{
    const int type = PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id));
    return PARI::CParameterHandle(
        new PARI::CParameter(id, new PARI::CVariant(static_cast<float>(value), type),
                             new PARI::CVariant(static_cast<float>(min), type),
                             new PARI::CVariant(static_cast<float>(max), type)));
}

// An element of any level that keeps its children in a plain list of handles. Like the real
// containers it sets the parent link of each child it takes and clears it when it lets go.
class CTestElement : public USP::AElement
{
public:
    CTestElement(int type, std::string title, bool* deleted = nullptr)
        : AElement(0.0F, 0.0F), m_type(type), m_title(std::move(title)), m_deleted(deleted)
    {
    }
    ~CTestElement() override
    {
        for (const USP::AElementPtr& child : m_children)
        {
            child->setParent(nullptr);
        }
        m_children.clear();
        if (m_deleted != nullptr)
        {
            *m_deleted = true;
        }
    }

    CTestElement* add(CTestElement* child)
    {
        child->setParent(this);
        m_children.emplace_back(child);
        return child;
    }

    AElement* getChild(int index) override
    {
        return index >= 0 && index < static_cast<int>(m_children.size()) ? m_children[index].get()
                                                                         : nullptr;
    }
    int getChildCount() override { return static_cast<int>(m_children.size()); }
    int getChildIndex(const USP::AElementPtr& element) override
    {
        for (std::size_t i = 0; i < m_children.size(); ++i)
        {
            if (m_children[i].get() == element.get())
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    bool checkChildrenLevelSettings(bool recursive, bool childrenFirst) override
    {
        for (const USP::AElementPtr& child : m_children)
        {
            if (!child->checkTree(recursive, childrenFirst))
            {
                return false;
            }
        }
        return true;
    }
    bool traceChildrenIfInvalid(bool recursive, bool childrenFirst) override
    {
        bool all = true;
        for (const USP::AElementPtr& child : m_children)
        {
            all = child->traceTree(recursive, childrenFirst) && all;
        }
        return all;
    }

    const char* getName() const override { return "TestElement"; }
    void serializeAttributes(SERI::ISerContext&) override {}
    void collectActions(USP::CElementVector&) override {}
    void getEndPoint(USP::CFloatPoint& point) override { point = USP::CFloatPoint(); }
    int getRepeatCount() override { return 0; }
    int getRepeatRemainder() override { return 0; }
    void getStartPoint(USP::CFloatPoint& point) override { point = USP::CFloatPoint(); }
    void getTitle(std::string& title) override { title = m_title; }
    int getType() const override { return m_type; }
    bool getVerticalMirror(bool) override { return false; }
    AElement* makeCopy() override { return new CTestElement(m_type, m_title); }
    void setTitle(const std::string& title) override { m_title = title; }
    bool checkLevelSettings() override
    {
        visits.push_back("check " + m_title);
        return checkResult;
    }
    bool traceIfInvalid() override
    {
        visits.push_back("trace " + m_title);
        return checkResult;
    }
    bool createControlLinks() override { return true; }
    bool removeControlLinks() override { return true; }
    bool initializeCounters() override { return true; }

    bool checkResult = true;
    // Shared by a whole test tree: the order in which the walks visited the elements.
    static std::vector<std::string> visits;

private:
    int m_type;
    std::string m_title;
    bool* m_deleted;
    std::vector<USP::AElementPtr> m_children;
};

inline std::vector<std::string> CTestElement::visits;

// An operation that takes a given number of operands and evaluates to a fixed value.
class CTestOperand : public USP::IOperand
{
public:
    explicit CTestOperand(int required = 2, double value = 0.0, bool resolves = true,
                          bool* deleted = nullptr)
        : m_required(required), m_value(value), m_resolves(resolves), m_deleted(deleted)
    {
    }
    ~CTestOperand() override
    {
        if (m_deleted != nullptr)
        {
            *m_deleted = true;
        }
    }
    const char* getName() const override { return "TestOperation"; }
    void serializeAttributes(SERI::ISerContext&) override {}
    bool acceptsOperandType(int) const override { return true; }
    int getRequiredOperandCount() const override { return m_required; }
    int getOperationType() const override { return USP::OT_SUM; }
    bool evaluate(double* value) override
    {
        *value = m_value;
        return true;
    }
    bool isValid() override { return true; }
    USP::IOperandPtr clone() const override
    {
        return new CTestOperand(m_required, m_value, m_resolves);
    }
    bool resolveReferenceInformation(const USP::CElementPointer& from,
                                     const USP::CElementPointer& to, bool flag) override
    {
        ++resolveCalls;
        return IOperand::resolveReferenceInformation(from, to, flag) && m_resolves;
    }

    int resolveCalls = 0;

private:
    int m_required;
    double m_value;
    bool m_resolves;
    bool* m_deleted;
};

// An operand of the control-link type that only carries a parameter, for the element's own
// link bookkeeping.
class CTestLink : public USP::IOperand
{
public:
    explicit CTestLink(PARI::CParameterHandle parameter) : m_parameter(std::move(parameter)) {}
    const char* getName() const override { return "TestLink"; }
    void serializeAttributes(SERI::ISerContext&) override {}
    bool acceptsOperandType(int) const override { return false; }
    int getRequiredOperandCount() const override { return 0; }
    int getOperationType() const override { return USP::OT_CONTROL_LINK; }
    PARI::CParameterHandle getParameter() const override { return m_parameter; }
    bool evaluate(double* value) override
    {
        *value = 0.0;
        return false;
    }
    bool isValid() override { return !m_parameter.isNull(); }
    USP::IOperandPtr clone() const override { return new CTestLink(m_parameter); }

private:
    PARI::CParameterHandle m_parameter;
};

// Records every report as one line: "error 3 p=12 info=path".
class CRecordingErrorHandler : public USP::IErrorHandler
{
public:
    void error(int id, const char* info) override { add("error", id, -1, info, nullptr); }
    void error(int id, int parameterId, const char* info) override
    {
        add("error", id, parameterId, info, nullptr);
    }
    void error(int id, int parameterId) override
    {
        add("error", id, parameterId, nullptr, nullptr);
    }
    void error(int id, const PARI::CParameterPtr& parameter) override
    {
        add("error", id, -1, nullptr, &parameter);
    }
    void error(int id) override { add("error", id, -1, nullptr, nullptr); }
    void warning(int id, const char* info) override { add("warning", id, -1, info, nullptr); }
    void warning(int id, int parameterId, const char* info) override
    {
        add("warning", id, parameterId, info, nullptr);
    }
    void warning(int id, int parameterId) override
    {
        add("warning", id, parameterId, nullptr, nullptr);
    }
    void warning(int id, const PARI::CParameterPtr& parameter) override
    {
        add("warning", id, -1, nullptr, &parameter);
    }
    void warning(int id) override { add("warning", id, -1, nullptr, nullptr); }

    std::vector<std::string> reports;
    std::vector<PARI::CParameter*> parameters;

private:
    void add(const char* kind, int id, int parameterId, const char* info,
             const PARI::CParameterPtr* parameter)
    {
        std::string line = std::string(kind) + " " + std::to_string(id);
        if (parameterId >= 0)
        {
            line += " p=" + std::to_string(parameterId);
        }
        if (info != nullptr)
        {
            line += std::string(" info=") + info;
        }
        if (parameter != nullptr)
        {
            line += " parameter";
            parameters.push_back(parameter->get());
        }
        reports.push_back(line);
    }
};

} // namespace USPTest
