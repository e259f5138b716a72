// A small tree of the real container base for the tests: a test container of any upper level
// and a test leaf (an action), both recording what the walks asked them, in one shared log.
#pragma once

#include "pattern_model/USP/AAdvancedElement.h"
#include "pattern_model/tests/USPTestSupport.h"

#include <memory>
#include <random>

namespace USPTest
{

inline std::vector<std::string>& walkLog()
{
    static std::vector<std::string> log;
    return log;
}

// What a test element answers in the steps the walks ask it for; all true by default.
struct SAnswers
{
    bool validate = true;
    bool prepare = true;
    bool removeLinks = true;
    bool counters = true;
};

class CTestContainer : public USP::AAdvancedElement
{
public:
    CTestContainer(int type, const std::string& title)
        : AAdvancedElement(0.0F, 0.0F, title), m_type(type)
    {
    }

    const char* getName() const override { return "TestContainer"; }
    void serializeAttributes(SERI::ISerContext&) override {}
    int getRepeatCount() override { return 0; }
    int getRepeatRemainder() override { return 0; }
    int getType() const override { return m_type; }
    bool getVerticalMirror(bool) override { return false; }
    AElement* makeCopy() override { return new CTestContainer(m_type, m_title); }
    bool checkLevelSettings() override { return log("check"); }
    bool traceIfInvalid() override { return log("trace"); }
    bool createControlLinks() override
    {
        log("create");
        return answers.validate;
    }
    bool removeControlLinks() override
    {
        log("remove");
        removeMaxSpeedKeys();
        return answers.removeLinks;
    }
    bool initializeCounters() override
    {
        log("counters");
        return answers.counters;
    }
    bool prepareStitches() override
    {
        log("prepare");
        return answers.prepare;
    }
    bool prepareForProcessing() override
    {
        log("ready");
        return true;
    }

    CTestContainer* container(int type, const std::string& title)
    {
        auto* child = new CTestContainer(type, title);
        addChild(child);
        return child;
    }
    USP::AElement* leaf(const std::string& title);

    // A combination keeps the machine keys; the other levels ask their root.
    void getMachineControlInputKeys(PARI::CParameterIdSet& keys) override
    {
        m_type == TYPE_COMBINATION ? void(keys = machineInputs)
                                   : AAdvancedElement::getMachineControlInputKeys(keys);
    }
    void getMachineStateOutputKeys(PARI::CParameterIdSet& keys) override
    {
        m_type == TYPE_COMBINATION ? void(keys = machineOutputs)
                                   : AAdvancedElement::getMachineStateOutputKeys(keys);
    }
    void findCoordinateExtremaX(double& e1, double& e2, double& e3, double& e4, int, int) override
    {
        e1 = extrema[0];
        e2 = extrema[1];
        e3 = extrema[2];
        e4 = extrema[3];
    }

    // Segments measure themselves; the test ones answer what the test set.
    bool getWidth(double& value) override
    {
        value = width;
        return true;
    }
    bool getHeight(double& value) override
    {
        value = height;
        return true;
    }

    void setEndPointY(float y) { m_endPoint.y = y; }
    void setScalerY(const USP::IOperandPtr& scaler) { m_scalerY = scaler; }

    SAnswers answers;
    PARI::CParameterIdSet machineInputs;
    PARI::CParameterIdSet machineOutputs;
    double extrema[4] = {0.0, 0.0, 0.0, 0.0};
    double width = 0.0;
    double height = 0.0;

private:
    bool log(const char* what)
    {
        walkLog().push_back(std::string(what) + " " + m_title);
        return true;
    }

    int m_type;
};

class CTestLeaf : public USP::AElement
{
public:
    explicit CTestLeaf(const std::string& title, bool* deleted = nullptr)
        : AElement(0.0F, 0.0F), m_title(title), m_deleted(deleted)
    {
    }
    ~CTestLeaf() override
    {
        if (m_deleted != nullptr)
        {
            *m_deleted = true;
        }
    }

    const char* getName() const override { return "TestLeaf"; }
    void serializeAttributes(SERI::ISerContext&) override {}
    void collectActions(USP::CElementVector& actions) override { actions.add(this); }
    void getEndPoint(USP::CFloatPoint& point) override { point = USP::CFloatPoint(); }
    int getRepeatCount() override { return 0; }
    int getRepeatRemainder() override { return 0; }
    void getStartPoint(USP::CFloatPoint& point) override { point = USP::CFloatPoint(); }
    void getTitle(std::string& title) override { title = m_title; }
    int getType() const override { return TYPE_ACTION; }
    bool getVerticalMirror(bool) override { return false; }
    AElement* makeCopy() override { return new CTestLeaf(m_title); }
    void setTitle(const std::string& title) override { m_title = title; }
    bool checkLevelSettings() override { return true; }
    bool traceIfInvalid() override { return true; }
    bool createControlLinks() override
    {
        walkLog().push_back("create " + m_title);
        return true;
    }
    bool removeControlLinks() override
    {
        walkLog().push_back("remove " + m_title);
        return true;
    }
    bool initializeCounters() override
    {
        walkLog().push_back("counters " + m_title);
        return true;
    }
    bool prepareStitches() override
    {
        walkLog().push_back("prepare " + m_title);
        return true;
    }
    bool prepareForProcessing() override
    {
        walkLog().push_back("ready " + m_title);
        return true;
    }
    void controlLinkChanged(int id) override
    {
        walkLog().push_back("changed " + m_title + " " + std::to_string(id));
    }

private:
    std::string m_title;
    bool* m_deleted;
};

inline USP::AElement* CTestContainer::leaf(const std::string& title)
{
    auto* child = new CTestLeaf(title);
    addChild(child);
    return child;
}

// A combination of random shape: up to 4 patterns of up to 4 segments of up to 4 actions,
// empty patterns and segments included.
inline USP::AElementPtr randomTree(std::mt19937& random, int& elementCount)
{
    std::uniform_int_distribution<int> count(0, 4);
    auto* combination = new CTestContainer(1, "C");
    USP::AElementPtr root(combination);
    elementCount = 1;
    const int patterns = count(random);
    for (int p = 0; p < patterns; ++p)
    {
        CTestContainer* pattern = combination->container(2, "P" + std::to_string(p));
        ++elementCount;
        const int segments = count(random);
        for (int s = 0; s < segments; ++s)
        {
            CTestContainer* segment =
                pattern->container(3, "S" + std::to_string(p) + std::to_string(s));
            ++elementCount;
            const int actions = count(random);
            for (int a = 0; a < actions; ++a)
            {
                segment->leaf("A" + std::to_string(p) + std::to_string(s) + std::to_string(a));
                ++elementCount;
            }
        }
    }
    return root;
}

} // namespace USPTest
