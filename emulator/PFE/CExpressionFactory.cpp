#include "emulator/PFE/CExpressionFactory.h"

#include "emulator/PFE/CAEqualBComparsion.h"
#include "emulator/PFE/CAGreaterThanBComparsion.h"
#include "emulator/PFE/CALessThanBComparsion.h"
#include "emulator/PFE/CAddition.h"
#include "emulator/PFE/CAnalogInputPoint.h"
#include "emulator/PFE/CAnalogOutputPoint.h"
#include "emulator/PFE/CAttribute.h"
#include "emulator/PFE/CClonedIOPoint.h"
#include "emulator/PFE/CClutch.h"
#include "emulator/PFE/CCondition.h"
#include "emulator/PFE/CConjunction.h"
#include "emulator/PFE/CConstantExpression.h"
#include "emulator/PFE/CDFlipflop.h"
#include "emulator/PFE/CDerivation.h"
#include "emulator/PFE/CDigitalInputPoint.h"
#include "emulator/PFE/CDigitalInputPointThreadPreload.h"
#include "emulator/PFE/CDigitalOutputPoint.h"
#include "emulator/PFE/CDigitalToFloatingConversion.h"
#include "emulator/PFE/CDisjunction.h"
#include "emulator/PFE/CDivision.h"
#include "emulator/PFE/CEmbroideryModuleKROutputPoint.h"
#include "emulator/PFE/CExpressionLoadContext.h"
#include "emulator/PFE/CExpressionReference.h"
#include "emulator/PFE/CFloatingToABSignalConversion.h"
#include "emulator/PFE/CFloatingToDigitalConversion.h"
#include "emulator/PFE/CInputItem.h"
#include "emulator/PFE/CKrAtmelOutputPoint.h"
#include "emulator/PFE/CMachinePositionInputPoint.h"
#include "emulator/PFE/CMaximum.h"
#include "emulator/PFE/CMinimum.h"
#include "emulator/PFE/CMonoflop.h"
#include "emulator/PFE/CMultiplication.h"
#include "emulator/PFE/CNegation.h"
#include "emulator/PFE/COutputItem.h"
#include "emulator/PFE/CRegisteredPointValue.h"
#include "emulator/PFE/CRotor.h"
#include "emulator/PFE/CSinus.h"
#include "emulator/PFE/CStepperOutputPoint.h"
#include "emulator/PFE/CSubstraction.h"
#include "emulator/PFE/CZltOutputPoint.h"

#include <iterator>
#include <vector>

namespace PFE
{

namespace
{

template <class T> SERI::IComplexType* make()
{
    // Classes with several bases hand out their serialisable part.
    if constexpr (std::is_base_of_v<CExpression, T>)
    {
        return static_cast<CExpression*>(new T());
    }
    else
    {
        return new T();
    }
}

const CExpressionFactory::CEntry s_table[] = {
    {"ExpressionReference", &make<CExpressionReference>},
    {"BinaryOutputItem", &make<CBinaryOutputItem>},
    {"BinaryInputItem", &make<CBinaryInputItem>},
    {"FloatingOutputItem", &make<CFloatingOutputItem>},
    {"FloatingInputItem", &make<CFloatingInputItem>},
    {"RoundOutputItem", &make<CRoundOutputItem>},
    {"RoundInputItem", &make<CRoundInputItem>},
    {"DigitalInputPoint", &make<CDigitalInputPoint>},
    {"DigitalInputPointWithAutoDelete", &make<CDigitalInputPointWithAutoDelete>},
    {"DigitalOutputPoint", &make<CDigitalOutputPoint>},
    {"AnalogInputPoint", &make<CAnalogInputPoint>},
    {"AnalogOutputPoint", &make<CAnalogOutputPoint>},
    {"FloatingToDigitalConversion", &make<CFloatingToDigitalConversion>},
    {"DigitalToFloatingConversion", &make<CDigitalToFloatingConversion>},
    {"ConstantExpression", &make<CConstantExpression>},
    {"Addition", &make<CAddition>},
    {"AEqualBComparsion", &make<CAEqualBComparsion>},
    {"AGreaterThanBComparsion", &make<CAGreaterThanBComparsion>},
    {"ALessThanBComparsion", &make<CALessThanBComparsion>},
    {"Condition", &make<CCondition>},
    {"Conjunction", &make<CConjunction>},
    {"DFlipflop", &make<CDFlipflop>},
    {"Disjunction", &make<CDisjunction>},
    {"Division", &make<CDivision>},
    {"MachinePositionInputPoint", &make<CMachinePositionInputPoint>},
    {"Monoflop", &make<CMonoflop>},
    {"Multiplication", &make<CMultiplication>},
    {"Negation", &make<CNegation>},
    {"Rotor", &make<CRotor>},
    {"Substraction", &make<CSubstraction>},
    {"Attribute", &make<CAttribute>},
    {"FloatingToABSignalConversion", &make<CFloatingToABSignalConversion>},
    {"StepperOutputPoint", &make<CStepperOutputPoint>},
    {"Derivation", &make<CDerivation>},
    {"EmbroideryModuleANSOutputPoint", &make<CEmbroideryModuleANSOutputPoint>},
    {"EmbroideryModuleKROutputPoint", &make<CEmbroideryModuleKROutputPoint>},
    {"ZltOutputPoint", &make<CZltOutputPoint>},
    {"Clutch", &make<CClutch>},
    {"Sinus", &make<CSinus>},
    {"ClonedIOPoint", &make<CClonedIOPoint>},
    {"Maximum", &make<CMaximum>},
    {"Minimum", &make<CMinimum>},
    {"KrAtmelOutputPoint", &make<CKrAtmelOutputPoint>},
    {"DigitalInputPointThreadPreload", &make<CDigitalInputPointThreadPreload>},
    {"RegisteredPointValue", &make<CRegisteredPointValue>},
};

std::vector<CExpressionFactory::CEntry>& testTypes()
{
    static auto* types = new std::vector<CExpressionFactory::CEntry>();
    return *types;
}

} // namespace

void CExpressionFactory::addTestType(const char* typeName, Creator creator)
{
    for (CEntry& entry : testTypes())
    {
        if (std::string(entry.typeName) == typeName)
        {
            entry.creator = creator;
            return;
        }
    }
    testTypes().push_back({typeName, creator});
}

CExpressionFactory& CExpressionFactory::getInstance()
{
    static CExpressionFactory* instance = new CExpressionFactory();
    return *instance;
}

SERI::IComplexType* CExpressionFactory::create(const std::string& typeName)
{
    for (const CEntry& entry : s_table)
    {
        if (typeName == entry.typeName)
        {
            if (entry.creator != nullptr)
            {
                return entry.creator();
            }
            break;
        }
    }
    for (const CEntry& entry : testTypes())
    {
        if (typeName == entry.typeName)
        {
            return entry.creator();
        }
    }
    if (CExpressionLoadContext* context = CExpressionLoadContext::current())
    {
        context->fail("TYPE \"" + typeName + "\"", "names no expression class");
    }
    return nullptr;
}

const CExpressionFactory::CEntry* CExpressionFactory::getTable(std::size_t& count)
{
    count = std::size(s_table);
    return s_table;
}

} // namespace PFE
