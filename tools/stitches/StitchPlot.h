// The needle path of a stitch pattern as the processor generates it, and its picture.
//
// A pattern is sewn once through the stitch processor in single mode, as the sewing controller
// takes it: each command of the sewing walk (the dual-layered sequence) moves the needle to the
// command's absolute X, the needle goes down there (a move command leaves the fabric alone),
// and then the fabric is fed by the command's feed X and Y. The path is the list of those
// needle positions on the fabric: X across the seam, Y along the feed from the first stitch.
// The sewing controller's part that the walk needs is played here too: every stitch's length is
// added to the segment's accumulated length, and the operator ends a segment that waits for the
// segment-change key once it has been sewn for the shown length, or moves on to the next segment
// where the key does not end it.
//
// The picture draws the machine's needle range, the needle's centre, a mark at the feed of every
// stitch, the stitches as lines coloured by segment, the moves dashed and every needle
// penetration as a dot. The same drawing serves a hand-written list of way points, so a path
// worked out by hand and the processor's path give the same picture when they agree.
//
// Used by the plot tool and by the tests on one thread; the stitch-pattern package (its manager
// and processor) must exist.
#pragma once

#include "pattern_model/USP/USPHandles.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace stitchplot
{

// One needle position of the path, in millimetres.
struct SPoint
{
    int segment = 0;    // the segment of the pattern whose stitch this is
    double x = 0.0;     // needle X plus the fabric's feed X so far
    double y = 0.0;     // the fabric's feed Y before the needle goes down
    bool stitch = true; // false: a move, the needle does not go down
};

struct SPath
{
    std::string title;
    double xMin = -4.5; // the machine's needle range
    double xMax = 4.5;
    std::vector<SPoint> points;
};

struct SSewOptions
{
    // The feed after which the operator ends a segment that repeats until told.
    double shownLength = 12.0;
    // A walk that has not ended by then is cut off.
    int maxCommands = 2000;
};

// One entry of an internal stitch folder: its folder, its name and its import file.
struct SEntry
{
    std::string folder;
    std::string name;
    std::string file;
};

// The entries that the internal stitch folders' catalogs of a data folder list, folder by
// folder in the order of the folders' catalog; false with a text naming the catalog that
// cannot be read.
bool shippedEntries(const std::string& dataFolder, std::vector<SEntry>& entries,
                    std::string& error);

// Reads the element tree packer of an import file (the XML object format) into the package's
// packer and hands out its combination; false with a text naming the file otherwise.
bool readImportFile(const std::string& file, USP::AElementPtr& combination, std::string& error);

// Sews pattern `pattern` of the combination once (its pattern repeat count times) through the
// package's processor in single mode and leaves the processor reset. False, with the reason,
// when the processor refuses the combination or the walk yields nothing.
bool sewPattern(const USP::AElementPtr& combination, int pattern, const SSewOptions& options,
                SPath& path, std::string& error);

// Way points as text: "range <min> <max>", then "<segment> <x> <y>" for a stitch and
// "<segment> <x> <y> move" for a move; '#' starts a comment.
bool readPoints(std::istream& in, SPath& path, std::string& error);
void writePoints(std::ostream& out, const SPath& path);

// The picture in RGB565, top row first.
struct SPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
};
SPicture draw(const SPath& path);
bool writePlot(const std::string& file, const SPath& path, std::string& error);

} // namespace stitchplot
