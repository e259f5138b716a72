// Walks a design and the designs chained behind it (a combined design's list). One thread.
#pragma once

#include "embroidery/UEPI/IDesignIterator.h"

namespace UEPExp
{

class CDesign;

class CDesignIterator : public UEPI::IDesignIterator
{
public:
    explicit CDesignIterator(CDesign* start) : m_design(start), m_start(start) {}

    void destroy() override { delete this; }
    int getCount() override;
    UEPI::IDesign* current() override;
    UEPI::IDesign* next() override;

private:
    CDesign* m_design;
    CDesign* m_start;
};

} // namespace UEPExp
