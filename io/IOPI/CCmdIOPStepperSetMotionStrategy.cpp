#include "io/IOPI/CCmdIOPStepperSetMotionStrategy.h"

#include "io/IOPI/CStepperRampStrategyRoot.h"
#include "io/IOPI/IStepper.h"
#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPStepperSetMotionStrategy::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "StepperName", m_stepperName);
    SERI::declare(context, "FileName", m_fileName);
    SERI::declare(context, "StrategyName", m_strategyName);
}

bool CCmdIOPStepperSetMotionStrategy::isRelativeBelowDrive(const std::string& fileName)
{
    if (fileName.empty() || fileName.find(':') != std::string::npos || fileName.front() == '\\' ||
        fileName.front() == '/' || fileName.find('|') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= fileName.size())
    {
        const size_t end = fileName.find_first_of("\\/", start);
        const std::string part =
            fileName.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

void CCmdIOPStepperSetMotionStrategy::doPrepare()
{
    if (m_stepper == nullptr)
        m_stepper = lookUp<IStepper>(m_stepperName);
}

void CCmdIOPStepperSetMotionStrategy::doExecute()
{
    if (m_stepper == nullptr)
    {
        fail("Invalid Stepper " + m_stepperName, TCSI::eError);
        return;
    }
    auto* root = new CStepperRampStrategyRoot();
    IStepperRampStrategyPtr tree(root);
    if (!isRelativeBelowDrive(m_fileName) || !root->loadFromFile(m_fileName))
    {
        fail("Invalid Stepper StrategyFile " + m_fileName, TCSI::eError);
        return;
    }
    IStepperRampStrategyPtr strategy = root->findByName(m_strategyName);
    if (strategy.isNull())
    {
        fail("Invalid Stepper Strategy " + m_strategyName, TCSI::eError);
        return;
    }
    m_stepper->setRampStrategy(strategy);
    notifySuccessful();
}

} // namespace IOPI
