// The needle bar clutch as its manager hands it out. It has no operations: every command to the
// clutch and every report from it is a message (NBCI messages).
#pragma once

namespace NBCI
{

class INeedleBarClutch
{
public:
    virtual ~INeedleBarClutch() = default;
};

} // namespace NBCI
