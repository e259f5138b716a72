// Finds a device's root folder in the list of the catalog that holds it and answers the
// client: the first folder whose name equals the device name in any letter case goes to
// logicDeviceReceiveFolder, and when there is none the answer is logicDeviceError. Does its
// whole work in its constructor, on the device's thread.
#pragma once

#include "persistence/PCC/ICatalogVisitor.h"
#include "persistence/PCC/IChildNodeFactory.h"

#include <string>

namespace SDDI
{
class ILogicDeviceClientCB;
}

namespace PLA
{

class CRootNodeSender : public PCC::ICatalogVisitor
{
public:
    // callback must not be null.
    CRootNodeSender(const PCC::IChildNodeFactory::ChildList& nodes,
                    SDDI::ILogicDeviceClientCB* callback, const std::string& deviceName);

    void visitEntry(const PCC::CCatalogEntryHandle&) override {}
    void visitFolder(const PCC::CCatalogFolderHandle& folder) override;

private:
    static std::string upperCase(const std::string& text);

    bool m_found = false;
    std::string m_deviceName;
    SDDI::ILogicDeviceClientCB* m_callback;
};

} // namespace PLA
