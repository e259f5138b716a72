/*
 * The constructor visits the nodes in list order, and visitFolder reports back through m_found,
 * which ends the walk and decides whether the error answer is still due.
 */
#include "persistence/PLA/CRootNodeSender.h"

#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cctype>

namespace PLA
{

CRootNodeSender::CRootNodeSender(const PCC::IChildNodeFactory::ChildList& nodes,
                                 SDDI::ILogicDeviceClientCB* callback,
                                 const std::string& deviceName)
    : m_deviceName(upperCase(deviceName)), m_callback(callback)
{
    TCSI_ASSERT(callback != nullptr);
    for (const PCC::CCatalogNodeHandle& node : nodes)
    {
        // Stopping here keeps a second folder of the same name from giving the client a second
        // answer.
        if (m_found)
            break;
        node->accept(this);
    }
    if (!m_found)
        m_callback->logicDeviceError();
}

void CRootNodeSender::visitFolder(const PCC::CCatalogFolderHandle& folder)
{
    if (upperCase(folder->getName()) != m_deviceName)
        return;
    m_found = true;
    m_callback->logicDeviceReceiveFolder(folder);
}

std::string CRootNodeSender::upperCase(const std::string& text)
{
    std::string out = text;
    // The cast matters because toupper is undefined for negative char values.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace PLA
