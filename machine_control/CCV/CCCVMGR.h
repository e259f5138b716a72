// The condition manager ("CCV", priority 20): reads the condition set configuration at boot
// and refuses to boot on one it cannot use, then answers the requests to check and watch
// condition sets (CCCVMsgHandler), decides the condition items it owns itself
// (CCVCommonConditionServer) and keeps the sewing-tool ranges (CCCVSewingToolHandler). Its
// parts are made in the create phase and go in the terminate phase, both on the manager's own
// "CCV" thread, where all of them run.
#pragma once

#include "machine_control/CCVI/ICCVMGR.h"

#include <memory>

namespace CCV
{

class CCVCommonConditionServer;
class CConditionSetDescriptorList;
class CCCVMsgHandler;
class CCCVSewingToolHandler;

class CCCVMGR : public CCVI::ICCVMGR
{
public:
    static constexpr unsigned PRIORITY = 20;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();

    CCCVMGR();
    ~CCCVMGR() override;

    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override;
    // Asks for the persistence manager, which so boots first: the configuration is read there.
    bool doResolveRelations() override;
    // Loads "CCV_ConditionSets" and validates it; false when either fails.
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr) override {}
    void doTerminate() override;

    CConditionSetDescriptorList* getConditionSetDescriptorList() const
    {
        return m_configuration.get();
    }
    CCCVMsgHandler* getMsgHandler() const { return m_handler.get(); }

private:
    void release();

    std::unique_ptr<CCVCommonConditionServer> m_servers;
    std::unique_ptr<CConditionSetDescriptorList> m_configuration;
    std::unique_ptr<CCCVMsgHandler> m_handler;
    std::unique_ptr<CCCVSewingToolHandler> m_sewingTools;
};

} // namespace CCV
