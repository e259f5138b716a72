// The common base of every node of an operand expression: constants, arithmetic and
// comparison operations, references to element properties and extents, linking operations
// and the control links that tie an element to a parameter that changes while sewing. An
// operand produces one double on demand (evaluate); an operation owns its inputs through the
// operand list ("OPERAND 1" is index 0).
//
// Operands are shared through IOperandPtr (an intrusive 16-bit count; a new operand has count
// 0 until the first handle takes it). The base answers the slots that only some kinds have by
// stopping the program: each kind overrides what callers use on it. One thread at a time.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/EOperandType.h"
#include "pattern_model/USP/USPHandles.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SERI
{
class IComplexTypeFactory;
}

namespace USP
{

class CElementPointer;
class IControlLinkObserver;

class IOperand : public SERI::IComplexType
{
public:
    static constexpr const char* DEFAULT_DESCRIPTION = "...default operand description...";

    IOperand() = default;
    IOperand(const IOperand&) = delete;
    IOperand& operator=(const IOperand&) = delete;
    ~IOperand() override;

    // SERI::IComplexType: read and write keep the streamer defaults; kinds name and declare.
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    virtual void addControlLinkObserver(IControlLinkObserver* observer);
    virtual bool acceptsOperandType(int type) const = 0;
    virtual int getRequiredOperandCount() const = 0;
    virtual const std::string& getDescription();
    virtual AElementPtr getElement();
    virtual CElementPointer& getElementPointer();
    virtual int getOperationType() const = 0;
    virtual PARI::CParameterHandle getParameter() const;
    // The parameter the operand holds itself, without taking a count, for a read on the spot;
    // null where the operand holds none (getParameter may still make one).
    virtual PARI::CParameter* parameterInPlace() const { return nullptr; }
    virtual bool findElementPointer(const CElementPointer& from, const CElementPointer& to,
                                    CElementPointer& result);
    virtual AElement* getResolvedElement();
    // True when a value was produced.
    virtual bool evaluate(double* value) = 0;
    virtual bool isValid() = 0;
    virtual IOperandPtr clone() const = 0;
    virtual void notify();
    virtual void removeAllControlLinkObservers();
    virtual void removeControlLinkObserver(IControlLinkObserver* observer);
    virtual void reset();
    // Passed on to every operand of the list; true when none answered false (all are asked).
    virtual bool resolveReferenceInformation(const CElementPointer& from, const CElementPointer& to,
                                             bool flag);
    virtual bool resolveReverseReferenceInformation();
    virtual void setElementPointer(const CElementPointer& pointer);
    virtual void setOwnerElement(AElementPtr element);
    virtual void setParameter(const PARI::CParameterHandle& parameter);
    virtual void update();

    void addRef();
    // Stops on a count of 0; deletes the operand when the count reaches 0.
    void release();
    uint16_t getRefCount() const { return m_refCount; }

    unsigned getOperandCount() const { return static_cast<unsigned>(m_operands.size()); }
    // Empty beyond the end.
    IOperandPtr getOperand(unsigned index) const;
    // Appends while the list is shorter than the kind takes; an empty handle or a surplus
    // operand is dropped without a word. The operand's type is not checked here.
    void addOperand(const IOperandPtr& operand);
    // Grows the list with empty entries up to the index, then replaces the entry.
    void setOperand(unsigned index, const IOperandPtr& operand);
    int indexOf(const IOperandPtr& operand) const;
    // False without an operand at the index; otherwise true whatever the operand answered
    // (the value is what it wrote).
    bool evaluateOperand(unsigned index, double& value) const;

    void setFactory(SERI::IComplexTypeFactory* factory) { m_factory = factory; }
    SERI::IComplexTypeFactory* getFactory() const { return m_factory; }

protected:
    std::vector<IOperandPtr> m_operands;
    std::string m_description;
    // The "Child" collection while an operation is streamed; not owning.
    std::vector<IOperand*> m_streamedOperands;

private:
    uint16_t m_refCount = 0;
    uint16_t m_objectId = 0;
    SERI::IComplexTypeFactory* m_factory = nullptr;
};

} // namespace USP
