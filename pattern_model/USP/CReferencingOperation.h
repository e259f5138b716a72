// A reference from one element of a combination to another, by position (an element pointer)
// rather than by object, so that it survives copying and reordering and can be stored ("Child"
// holds the pointer). The plain kind only records the position and gives no value; property,
// width-of and height-of operations derive from it.
//
// A reference read from a file has indices but no root until its owning segment binds it
// (setOwnerElement); the editor keeps it current as elements are added and removed
// (resolveReferenceInformation, resolveReverseReferenceInformation). The resolved element is
// only a cache of the last resolution: it holds no reference, and is used again only while it
// is still part of the tree. Every value is looked up anew through the pointer.
#pragma once

#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/IOperand.h"

namespace USP
{

class CReferencingOperation : public IOperand
{
public:
    CReferencingOperation() = default;
    explicit CReferencingOperation(const CElementPointer& pointer);
    explicit CReferencingOperation(IOperand& other);

    const char* getName() const override { return "ReferencingOperation"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    bool acceptsOperandType(int) const override { return false; }
    int getRequiredOperandCount() const override { return 0; }
    const std::string& getDescription() override;
    // The pointer's target, looked up anew.
    AElementPtr getElement() override;
    CElementPointer& getElementPointer() override { return m_elementPointer; }
    int getOperationType() const override { return OT_REFERENCING; }
    // Whether this reference points into the element at from while its owner at to lies outside
    // it; then result becomes to.
    bool findElementPointer(const CElementPointer& from, const CElementPointer& to,
                            CElementPointer& result) override;
    AElement* getResolvedElement() override { return m_resolvedElement; }
    bool evaluate(double* value) override;
    bool isValid() override;
    IOperandPtr clone() const override;
    bool resolveReferenceInformation(const CElementPointer& from, const CElementPointer& to,
                                     bool added) override;
    bool resolveReverseReferenceInformation() override;
    // Assigns the pointer, then resolves it.
    void setElementPointer(const CElementPointer& pointer) override;
    // Binds the reference to the owner's tree; an empty owner unbinds it.
    void setOwnerElement(AElementPtr owner) override;

    virtual const CElementPointer& getConstElementPointer() const { return m_elementPointer; }
    // Moves the pointer along when a pattern was added at or before the owner's pattern.
    virtual void adjustElementPointer(const CElementPointer& from, const CElementPointer& to,
                                      bool added);

protected:
    // The resolved element when it is still in the pointer's tree; null otherwise.
    AElement* liveResolvedElement() const;
    // resolvedElement from the pointer after adjusting; the kinds add their own step.
    void resolve(const CElementPointer& from, const CElementPointer& to, bool added);
    bool reverseResolve();

    CElementPointer m_elementPointer;
    AElement* m_resolvedElement = nullptr;
};

} // namespace USP
