// A cache of parameter adapters: one per parameter id, made on first use and shared by every
// widget of the cache's owner (a window adapter, a sub-application, a model or a popup) that
// binds the id. It holds no reference on its adapters: the widgets do, and the last release
// deletes an adapter, which takes itself out of its cache. When the cache goes first, its
// adapters are detached and live on with their last parameter.
//
// The cache receives the parameter-changed notifications of its adapters' ids and passes on
// only those that change what an adapter shows (value, default, maximum or minimum, compared by
// the key's type), so widgets are not redrawn for a republished but unchanged parameter. It
// sends its adapters' change requests, and makes, on first request, the actions that ask the
// parameter sets to save their settings or to drop their TEMP layer.
//
// Window thread: the receiver delivers, and the senders send, on the thread that made the cache.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARClearParameterLayer.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "ui_utilities/UICI/IUIAction.h"

#include <cstddef>
#include <map>

namespace UICI
{

class CUIParamAdapter;

class CUIParameters : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    // Sends a save request to the parameter sets; the argument is not read.
    class CActionSaveSettings
        : public IUIAction,
          public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender
    {
    public:
        void doExecute(int argument) override;
    };

    // Asks the parameter sets to clear their TEMP layer; the argument is not read.
    class CActionClearSettings
        : public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender,
          public IUIAction
    {
    public:
        void doExecute(int argument) override;
    };

    // No adapters, no actions, subscribed to no id.
    CUIParameters();
    // Detaches every adapter, then releases the save and the clear action.
    ~CUIParameters() override;
    CUIParameters(const CUIParameters&) = delete;
    CUIParameters& operator=(const CUIParameters&) = delete;

    // The adapter of the id, made on first use (count 0: the caller takes the first
    // reference), subscribed and given the last published parameter; never null.
    CUIParamAdapter* getParamAdapter(int id);
    // Forgets the adapter and unsubscribes its id; the adapter's destructor calls it.
    void removeParamAdapter(CUIParamAdapter* adapter);
    // The last published parameter of the id (empty when none was).
    PARI::CParameterPtr getParameter(int id) const;

    void receive(const PARI::CMsgPARParameterChanged& message) override;
    // The change filter: hands the parameter to its adapter unless it shows the same.
    void onParameterChanged(PARI::CParameterPtr parameter);

    // Made on the first call, with one reference of the cache; a caller that keeps the action
    // takes its own.
    IUIAction* getClearSettingsAction();
    IUIAction* getSaveSettingsAction();

    std::size_t getAdapterCount() const { return m_adapters.size(); }

private:
    std::map<int, CUIParamAdapter*> m_adapters;
    CActionClearSettings* m_clearSettingsAction = nullptr;
    CActionSaveSettings* m_saveSettingsAction = nullptr;
};

} // namespace UICI
