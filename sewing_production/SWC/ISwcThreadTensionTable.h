// A thread-tension table with two keys, stitch width and stitch length in mm: the regular
// practical stitch-pattern strategy asks its active one for the pattern's default tension.
// Sewing controller thread.
#pragma once

namespace SWC
{

class ISwcThreadTensionTable
{
public:
    virtual ~ISwcThreadTensionTable() = default;
    // False, and aValue untouched, when the table has nothing to say.
    virtual bool getCorrespondingThreadTensionValue(double /*aKey1*/, double /*aKey2*/,
                                                    double& /*aValue*/)
    {
        return false;
    }
};

} // namespace SWC
