// The package's element factory: a singleton that makes actions, segments, patterns and
// combinations from their class pools, pattern references, and the parameter sets and operand
// maps an element holds, each by its stored class name (matched case-sensitively).
//
// Creating the singleton publishes it as the element base's and the element vector's factory;
// its setters publish the error handler and the operand factory to the element base as well.
// Used on the thread of the package manager's callers; no locks (the pools have their own).
#pragma once

#include "pattern_model/USP/IElementFactory.h"

#include <string>

namespace USP
{

class IErrorHandler;

class CElementFactory : public IElementFactory
{
public:
    static void create();
    static CElementFactory* getInstance();
    static void destroy();

    SERI::IComplexType* create(const std::string& className) override;
    AElement* createAction() override;
    AElement* createCombination() override;
    AElement* createPattern() override;
    CPatternReference* createPatternReference() override;
    AElement* createSegment() override;
    IOperandFactory* getOperandFactory() override { return m_operandFactory; }

    void setErrorHandler(IErrorHandler* handler);
    void setOperandFactory(IOperandFactory* factory);
    IErrorHandler* getErrorHandler() const { return m_errorHandler; }

private:
    CElementFactory() = default;

    IErrorHandler* m_errorHandler = nullptr;
    IOperandFactory* m_operandFactory = nullptr;

    static CElementFactory* s_instance;
};

} // namespace USP
