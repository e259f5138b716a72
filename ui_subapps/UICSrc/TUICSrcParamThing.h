// The shape of the service screen's models over one parameter: a thing of the service
// sub-application that, from createThings to terminate, holds a reference on itself and on the
// parameter adapter of its key (from the sub-application's parameter cache) and observes the
// adapter; every change of the adapter is passed on to the model's own observers. Model is the
// framework model the screen binds (a value model or a presentation model). Window thread.
//
//     class CUICSrcModelFootControlPosition
//         : public TUICSrcParamThing<UIF::CUIFValueModel>
//     {
//     public:
//         explicit CUICSrcModelFootControlPosition(UICI::CUIParameters* parameters)
//             : TUICSrcParamThing(parameters, PARI::SRC_FOOT_CONTROL_POSITION) {}
//         float getValue() override;   // reads getAdapter()
//     };
#pragma once

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICSrc
{

template <class Model>
class TUICSrcParamThing : public UICI::IUIThing, public Model, public UIF::CUIFModelCB
{
public:
    // A null parameter cache is a broken invariant.
    TUICSrcParamThing(UICI::CUIParameters* parameters, int id) : m_parameters(parameters), m_id(id)
    {
        TCSI_ASSERT_TEXT(parameters != nullptr, "a service parameter model needs the parameters");
    }
    ~TUICSrcParamThing() override { unbind(); }

    bool createThings() override
    {
        Model::addRef();
        m_adapter = m_parameters->getParamAdapter(m_id);
        m_adapter->addRef();
        m_adapter->addObserver(this);
        return true;
    }
    void terminate() override
    {
        unbind();
        // Last: the self reference may be the only one.
        Model::release();
    }

    void modelChanged(UIF::CUIFModel*) override { Model::notifyObservers(); }

    // Null outside createThings .. terminate.
    UICI::CUIParamAdapter* getAdapter() const { return m_adapter; }
    UICI::CUIParameters* getParameters() const { return m_parameters; }

private:
    void unbind()
    {
        if (m_adapter == nullptr)
            return;
        m_adapter->removeObserver(this);
        m_adapter->release();
        m_adapter = nullptr;
    }

    UICI::CUIParameters* m_parameters;
    int m_id;
    UICI::CUIParamAdapter* m_adapter = nullptr;
};

} // namespace UICSrc
