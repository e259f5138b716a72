// A control link: the operand whose value is a parameter that the machine or the user may
// change while sewing, and the list of observers (elements, the processor) to tell when the
// processor has changed it. The parameter object is shared with every other holder. Links are
// made at run time and never stored: declaring their attributes for writing is a programming
// error, and a stored tree that names one is refused as bad data when read.
//
// notify runs the observers synchronously on the caller's thread, in registration order. An
// observer may unregister itself or others from inside controlLinkChanged: the walk goes over
// the list as it was when notify started and skips whoever was removed meanwhile.
#pragma once

#include "pattern_model/USP/IOperand.h"

#include <vector>

namespace USP
{

class CControlLink : public IOperand
{
public:
    CControlLink() = default;
    explicit CControlLink(const PARI::CParameterHandle& parameter);
    ~CControlLink() override;

    // Sets the stream's format error instead of reading: a link has no stored form.
    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return "ControlOperation"; }
    // A programming error: links are never written.
    void serializeAttributes(SERI::ISerContext& context) override;

    // A registered observer moves to the end; nobody is in the list twice.
    void addControlLinkObserver(IControlLinkObserver* observer) override;
    bool acceptsOperandType(int type) const override;
    int getRequiredOperandCount() const override { return 0; }
    int getOperationType() const override { return OT_CONTROL_LINK; }
    PARI::CParameterHandle getParameter() const override { return m_parameter; }
    PARI::CParameter* parameterInPlace() const override { return m_parameter.get(); }
    // The effective value (TEMP, else USER, else DEFAULT) as double, a float cut to 5 decimals;
    // false with 0.0 without a parameter or value.
    bool evaluate(double* value) override;
    bool isValid() override { return !m_parameter.isNull(); }
    // On the same parameter, without observers.
    IOperandPtr clone() const override;
    void notify() override;
    void removeAllControlLinkObservers() override;
    void removeControlLinkObserver(IControlLinkObserver* observer) override;
    void setParameter(const PARI::CParameterHandle& parameter) override;

    const std::vector<IControlLinkObserver*>& getObservers() const { return m_observers; }

private:
    PARI::CParameterHandle m_parameter;
    std::vector<IControlLinkObserver*> m_observers;
};

} // namespace USP
