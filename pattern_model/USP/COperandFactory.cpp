/*
 * Turns a class name from a stored tree into a new, default-constructed object. A constant table
 * pairs each operand name with a creating function, and create scans it from the top until a name
 * matches. The element pointer is handled ahead of the table. Each operand gets this factory
 * before it is returned, so nested operands can be made the same way. The instance is made on
 * first use, after the package has been wired.
 */
#include "pattern_model/USP/COperandFactory.h"

#include "pattern_model/USP/CBiggerOperation.h"
#include "pattern_model/USP/CBiggerOrEqualOperation.h"
#include "pattern_model/USP/CConditionalOperation.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CDifferenceOperation.h"
#include "pattern_model/USP/CDivisionOperation.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/CEqualOperation.h"
#include "pattern_model/USP/CHeightOfOperation.h"
#include "pattern_model/USP/CMachineControlLink.h"
#include "pattern_model/USP/CNegativeOperation.h"
#include "pattern_model/USP/CProductOperation.h"
#include "pattern_model/USP/CPropertyOperation.h"
#include "pattern_model/USP/CReferencingOperation.h"
#include "pattern_model/USP/CSmallerOperation.h"
#include "pattern_model/USP/CSmallerOrEqualOperation.h"
#include "pattern_model/USP/CSumOperation.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/CWidthOfOperation.h"

namespace USP
{

namespace
{

// Gives every kind a function of the same signature, so the table can hold plain function
// pointers. A kind listed there needs a default constructor and must derive from IOperand.
template <class T> IOperand* make()
{
    return new T();
}

struct SCreatorRow
{
    // The stored name, which can differ from the C++ class: CMachineControlLink is found as
    // "MachineControlOperation", the text its getName returns.
    const char* name;
    IOperand* (*create)();
};

// In the order names are compared.
constexpr SCreatorRow kOperands[] = {
    {"ConstantOperation", &make<CConstantOperation>},
    {"ControlOperation", &make<CControlLink>},
    {"MachineControlOperation", &make<CMachineControlLink>},
    {"ReferencingOperation", &make<CReferencingOperation>},
    {"PropertyOperation", &make<CPropertyOperation>},
    {"HeightOfOperation", &make<CHeightOfOperation>},
    {"WidthOfOperation", &make<CWidthOfOperation>},
    {"SumOperation", &make<CSumOperation>},
    {"DifferenceOperation", &make<CDifferenceOperation>},
    {"ProductOperation", &make<CProductOperation>},
    {"DivisionOperation", &make<CDivisionOperation>},
    {"NegativeOperation", &make<CNegativeOperation>},
    {"ConditionalOperation", &make<CConditionalOperation>},
    {"BiggerOrEqualOperation", &make<CBiggerOrEqualOperation>},
    {"BiggerOperation", &make<CBiggerOperation>},
    {"EqualOperation", &make<CEqualOperation>},
    {"SmallerOperation", &make<CSmallerOperation>},
    {"SmallerOrEqualOperation", &make<CSmallerOrEqualOperation>},
};

} // namespace

COperandFactory* COperandFactory::s_instance = nullptr;

void COperandFactory::createInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new COperandFactory();
    }
}

COperandFactory* COperandFactory::getInstance()
{
    if (s_instance == nullptr)
    {
        // Wiring may create the factory itself; createInstance then only fills the gap if it did
        // not.
        CUspManager::wirePackage();
    }
    createInstance();
    return s_instance;
}

void COperandFactory::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

SERI::IComplexType* COperandFactory::create(const std::string& className)
{
    // Kept out of the table because it is returned without the setFactory call that the table's
    // operands get.
    if (className == "ElementPointer")
    {
        return new CElementPointer();
    }
    for (const SCreatorRow& row : kOperands)
    {
        // Whole strings are compared, so "BiggerOperation" cannot match the
        // "BiggerOrEqualOperation" row above it.
        if (className == row.name)
        {
            IOperand* operand = row.create();
            // Must happen before the caller reads the operand's content, since its children are
            // created through this factory.
            operand->setFactory(this);
            return operand;
        }
    }
    return nullptr;
}

} // namespace USP
