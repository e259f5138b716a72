/*
 * Hands out the package's single element factory and makes every object a stored pattern tree can
 * name. Creating the instance also publishes it to the element base and the element vector.
 * Reading then comes back to it through the string version of create, which passes the element
 * classes on to the typed create methods and builds parameter sets and operand maps itself. The
 * error handler and operand factory set here are forwarded to the element base, and destroy
 * withdraws them there.
 */
#include "pattern_model/USP/CElementFactory.h"

#include "parameters/PARI/CRwParamSet.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CElementVector.h"
#include "pattern_model/USP/COperandMap.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CPatternReference.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IOperandFactory.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <new>

namespace USP
{

CElementFactory* CElementFactory::s_instance = nullptr;

void CElementFactory::create()
{
    if (s_instance != nullptr)
    {
        return;
    }
    s_instance = new (std::nothrow) CElementFactory();
    TCSI_ASSERT(s_instance != nullptr);
    AElement::setElementFactory(s_instance);
    CElementVector::setFactory(s_instance);
}

CElementFactory* CElementFactory::getInstance()
{
    // Wiring runs only while no instance exists. The create call after it does nothing if the
    // wiring has already made the instance, and makes it otherwise.
    if (s_instance == nullptr)
    {
        CUspManager::wirePackage();
    }
    create();
    return s_instance;
}

void CElementFactory::destroy()
{
    if (s_instance == nullptr)
    {
        return;
    }
    delete s_instance;
    s_instance = nullptr;
    // The handler and the operand factory are only unhooked from the element base, not deleted,
    // since this class merely borrows them.
    AElement::setElementFactory(nullptr);
    AElement::setErrorHandler(nullptr);
    AElement::setOperandFactory(nullptr);
}

SERI::IComplexType* CElementFactory::create(const std::string& className)
{
    // The element cases go through the singleton, whichever object was asked.
    IElementFactory* factory = s_instance != nullptr ? s_instance : this;
    if (className == "Action")
    {
        return factory->createAction();
    }
    if (className == "Segment")
    {
        return factory->createSegment();
    }
    if (className == "Pattern")
    {
        return factory->createPattern();
    }
    if (className == "Combination")
    {
        return factory->createCombination();
    }
    if (className == "PatternReference")
    {
        return factory->createPatternReference();
    }
    if (className == "ParameterSet")
    {
        return new PARI::CRwParamSet();
    }
    if (className == "OperandMap")
    {
        // The map receives the operand factory this object holds at this moment, which is null
        // until setOperandFactory has run, so set it before maps are created.
        auto* map = new COperandMap();
        map->setFactory(m_operandFactory);
        return map;
    }
    // An unknown class name is answered with null and reported nowhere here.
    return nullptr;
}

AElement* CElementFactory::createAction()
{
    return new CAction(0.0F, 0.0F, false);
}

AElement* CElementFactory::createCombination()
{
    return new CCombination(0.0F, 0.0F);
}

AElement* CElementFactory::createPattern()
{
    return new CPattern(0.0F, 0.0F);
}

CPatternReference* CElementFactory::createPatternReference()
{
    auto* reference = new (std::nothrow) CPatternReference();
    TCSI_ASSERT(reference != nullptr);
    reference->setFactory(getInstance());
    return reference;
}

AElement* CElementFactory::createSegment()
{
    return new CSegment(0.0F, 0.0F);
}

void CElementFactory::setErrorHandler(IErrorHandler* handler)
{
    m_errorHandler = handler;
    AElement::setErrorHandler(handler);
}

void CElementFactory::setOperandFactory(IOperandFactory* factory)
{
    m_operandFactory = factory;
    AElement::setOperandFactory(factory);
}

} // namespace USP
