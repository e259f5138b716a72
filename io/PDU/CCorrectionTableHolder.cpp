/*
 * Picks two neighbouring pairs for a value and runs a straight line through their settings. The
 * table object stays even when loading fails, so isLoaded asks its flag as well as the pointer.
 */
#include "io/PDU/CCorrectionTableHolder.h"

#include "io/PDU/CCorrectionTable.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PDU
{

CCorrectionTableHolder::CCorrectionTableHolder() = default;

CCorrectionTableHolder::CCorrectionTableHolder(const std::string& className, uint16_t objectId)
{
    TCSI_ASSERT(objectId != 0);
    m_table = std::make_unique<CCorrectionTable>(className, objectId);
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    TCSI_ASSERT(persistence != nullptr);
    // Whether data was read shows in the table's loaded flag.
    static_cast<void>(persistence->loadObject(m_table.get()));
}

CCorrectionTableHolder::~CCorrectionTableHolder() = default;

bool CCorrectionTableHolder::isLoaded() const
{
    return m_table != nullptr && m_table->isLoaded();
}

double CCorrectionTableHolder::interpolate(double value) const
{
    // A loaded table holds at least two pairs in ascending order of set point.
    if (!isLoaded() || m_table->getSize() < 2)
        return 0.0;
    const int n = m_table->getSize();
    const int i = m_table->findIndex(value);
    // Pair lower + 1 must exist, so the ends are pulled inward: with three pairs, -1 and 0 give 0,
    // while 1 and 2 give 1.
    int lower = i;
    if (i <= 0)
        lower = 0;
    else if (i >= n - 1)
        lower = n - 2;
    const CCorrectionTable::CKeyValuePair* l = m_table->getPair(lower);
    const CCorrectionTable::CKeyValuePair* u = m_table->getPair(lower + 1);
    const double yl = l->getSetting();
    const double yu = u->getSetting();
    // A flat segment answers exactly, also for an infinite value, where 0 times infinity would be
    // NaN.
    if (yl == yu)
        return yl;
    // Pairs (10, 1) and (20, 3) with value 25: d is 15, p 30, q 10, r 3, and the result 4.
    const double d = value - l->getSetPoint();
    const double p = (yu - yl) * d;
    const double q = u->getSetPoint() - l->getSetPoint();
    const double r = p / q;
    return yl + r;
}

} // namespace PDU
