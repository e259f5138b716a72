#include "io/PDU/PDURegistration.h"

#include "io/PDU/CAdjustmentTable.h"
#include "io/PDU/CStepTable.h"
#include "serialisation/SERI/CGlobalFactory.h"

namespace PDU
{

namespace
{
template <class T> void registerTable()
{
    SERI::CGlobalFactory::registerClass(T::className, &SERI::CGlobalFactory::newInstance<T>);
}
} // namespace

void registerTableCreators()
{
    // Once per process, as the class factory keeps its entries (a second start registers
    // nothing).
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    registerTable<CStepTableRow>();
    registerTable<CStepTable>();
    registerTable<CAdjustmentTableEntry>();
    registerTable<CAdjustmentTable>();
}

} // namespace PDU
