// Sewing a pattern through the processor into its needle path, and drawing the path. See the
// header for what the path and the picture hold.
#include "tools/stitches/StitchPlot.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/IOperand.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "pattern_processor/USP/CProcessor.h"
#include "pattern_processor/USP/IProcessorObserver.h"
#include "platform/win/WinPng.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

namespace stitchplot
{

namespace
{

// Both marks include the CRLF pair, so readImportFile compares 10 bytes at the front and 11 at the
// back, and a file with bare line feeds does not match.
constexpr const char* kObjectStart = "<OBJECT>\r\n";
constexpr const char* kObjectEnd = "</OBJECT>\r\n";

// The plain commands the walk hands the processor's observers: how many patterns began and
// where the last action command stood.
class CWalkRecorder : public USP::IProcessorObserver
{
public:
    explicit CWalkRecorder(USP::CProcessor& processor) : m_processor(processor) {}

    // The command is asked only for its kind; where it stands comes from the processor's iterator
    // at the moment of delivery. Origins raise counters at most. Only another command with a
    // segment of 0 or more moves lastSegment, so it stays -1 until the first of those.
    void commandDelivered(const USP::CCommandPtr& command) override
    {
        if (command.isNull())
        {
            return;
        }
        int pattern = -1;
        int segment = -1;
        int action = -1;
        m_processor.getIterator()->getPosition(pattern, segment, action);
        switch (command->getKind())
        {
        case USP::ePatternOrigin:
            ++patternStarts;
            break;
        case USP::eSegmentOrigin:
            ++segmentStarts;
            break;
        case USP::eCombinationOrigin:
            break;
        default:
            if (segment >= 0)
            {
                lastSegment = segment;
            }
            break;
        }
    }
    void processed(const bool&) override {}
    void resetDone() override {}
    void rewound(const bool&) override {}
    void started() override {}

    int patternStarts = 0;
    int segmentStarts = 0;
    int lastSegment = -1;

private:
    USP::CProcessor& m_processor;
};

// A null element gives false and leaves value as it was, so sewPattern presets each value before
// it asks.
bool ownLong(USP::AElement* element, int id, int32_t& value)
{
    return element != nullptr && element->getOwnLong(id, value);
}

bool hasControlInput(USP::AElement* element, int id)
{
    USP::IOperandPtr link;
    element->getControlInputOperand(link, id);
    return !link.isNull();
}

// What the sewing controller does with every stitch it hands out: the stitch's length is added
// to the segment's accumulated length.
void addStitchLength(USP::CProcessor& processor, double length)
{
    // The running sum lives in the processor and is replaced by a new parameter for each stitch:
    // with 3.5 stored and 0.5 fed, 4.0 is set, narrowed to float. While no value is stored there,
    // nothing is set.
    PARI::CParameterPtr accumulated =
        processor.getControlLinkParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
    if (!PARI::CParameter::hasValue(accumulated, PARI::TEMP, true))
    {
        return;
    }
    const double sum = accumulated->getValue(PARI::TEMP, true)->getDouble() + length;
    PARI::CParameterPtr next(new PARI::CParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH,
                                                  new PARI::CVariant(static_cast<float>(sum))));
    processor.setControlLinkValue(next, true, true, false, PARI::TEMP);
}

// The operator's segment-change key for one segment.
bool pressSegmentChange(USP::CProcessor& processor, int pattern, int segment)
{
    PARI::CParameterPtr change(
        new PARI::CParameter(PARI::SEW_SEGMENT_CHANGE, new PARI::CVariant(true)));
    return processor.setElementControlLinkValue(change, pattern, segment, -1, false, PARI::TEMP);
}

// Binary mode keeps the CRLF pairs that readImportFile compares. A file that does not open gives
// ok false; an empty one gives ok true with empty text, so the catalog reader tests both.
std::string wholeFile(const std::string& file, bool& ok)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ok = static_cast<bool>(in) || in.eof();
    return text.str();
}

// The text between `open` and `close` after position at; empty and npos when there is none.
std::string between(const std::string& text, const std::string& open, const std::string& close,
                    size_t& at)
{
    // With "[" and "]" as marks, "a[bc]d" searched from 0 gives "bc" and leaves at on 5, the d. A
    // start of npos finds nothing and stays npos, so several calls can follow each other and be
    // checked once at the end.
    const size_t start = text.find(open, at);
    const size_t end = start == std::string::npos ? start : text.find(close, start + open.size());
    if (end == std::string::npos)
    {
        at = std::string::npos;
        return std::string();
    }
    at = end + close.size();
    return text.substr(start + open.size(), end - start - open.size());
}

} // namespace

bool shippedEntries(const std::string& dataFolder, std::vector<SEntry>& entries, std::string& error)
{
    // The list is emptied at once; when a later catalog fails, the entries gathered up to then
    // stay in it.
    entries.clear();
    const std::string catalogs = dataFolder + "/V/INTERN_SEW_STITCHES";
    bool ok = false;
    const std::string folders = wholeFile(catalogs + "2.xml", ok);
    if (!ok || folders.empty())
    {
        error = catalogs + "2.xml: the folders' catalog cannot be read";
        return false;
    }
    // Each folder: its name, then its id, whose catalog lists its entries (a folder without a
    // catalog file has none).
    for (size_t at = folders.find("TYPE=\"CatalogFolder\""); at != std::string::npos;
         at = folders.find("TYPE=\"CatalogFolder\"", at))
    {
        // Each call moves at forward, so the name has to stand before the id in the catalog, and
        // the loop's next search goes on behind the id.
        const std::string folder = between(folders, "<Name>\"", "\"</Name>", at);
        const std::string id = between(folders, "<FolderId>", "</FolderId>", at);
        if (at == std::string::npos || folder.empty() || id.empty())
        {
            error = catalogs + "2.xml: a folder without name or id";
            return false;
        }
        // Going through a number normalises the id: "012" opens the catalog ending in 12.xml, and
        // text that does not begin with a number opens the one ending in 0.xml.
        const std::string catalog = catalogs + std::to_string(std::atoi(id.c_str())) + ".xml";
        const std::string listed = wholeFile(catalog, ok);
        if (!ok || listed.empty())
        {
            continue;
        }
        for (size_t e = listed.find("TYPE=\"CatalogEntry\""); e != std::string::npos;
             e = listed.find("TYPE=\"CatalogEntry\"", e))
        {
            // This also carries e past the entry's name, without which the loop would find the
            // same entry again.
            const std::string name = between(listed, "<Name>\"", "\"</Name>", e);
            if (e == std::string::npos || name.empty())
            {
                error = catalog + ": an entry without name";
                return false;
            }
            entries.push_back(
                {folder, name,
                 dataFolder + "/V/SEW_DATA/INTERN_SEW_STITCHES/" + folder + "/" + name});
        }
    }
    return true;
}

bool readImportFile(const std::string& file, USP::AElementPtr& combination, std::string& error)
{
    combination = USP::AElementPtr();
    bool ok = false;
    const std::string whole = wholeFile(file, ok);
    const std::string start = kObjectStart;
    const std::string end = kObjectEnd;
    if (!ok)
    {
        error = file + ": cannot be read";
        return false;
    }
    // The length test has to come first: it keeps the unsigned subtraction in the last comparison
    // from wrapping and the two marks from overlapping. The shortest file accepted has 21 bytes,
    // with an empty body.
    if (whole.size() < start.size() + end.size() || whole.compare(0, start.size(), start) != 0 ||
        whole.compare(whole.size() - end.size(), end.size(), end) != 0)
    {
        error = file + ": not an object file";
        return false;
    }
    const std::string body = whole.substr(start.size(), whole.size() - start.size() - end.size());
    // The packer is one shared instance, so it is reset before the reading and again on each way
    // out after it.
    USP::CElementTreePacker* packer = USP::CElementTreePacker::getInstance();
    packer->reset();
    // The reader is given a pointer into body, which is declared before it and therefore outlives
    // it.
    SERI::CStringBufferReader reader(body.data(), static_cast<int>(body.size()));
    std::vector<SERI::IReference*> references;
    SERI::CXML2ObjStreamer streamer(&reader, &references);
    streamer.stream(*packer);
    if (streamer.getState() != SERI::IStreamer::eOk)
    {
        error = file + ": the element tree cannot be read";
        packer->reset();
        return false;
    }
    // The combination has to be taken over before the reset that follows.
    packer->getCombination(combination);
    packer->reset();
    if (combination.isNull())
    {
        error = file + ": holds no combination";
        return false;
    }
    return true;
}

bool sewPattern(const USP::AElementPtr& combination, int pattern, const SSewOptions& options,
                SPath& path, std::string& error)
{
    path.points.clear();
    if (combination.isNull() || pattern < 0 || pattern >= combination->getChildCount())
    {
        error = "no pattern " + std::to_string(pattern);
        return false;
    }
    USP::AElement* sewn = combination->getChild(pattern);
    sewn->getTitle(path.title);
    int32_t passes = 1;
    // A repeat count of 0 or less is sewn as a single pass, since the end test in the loop needs
    // at least one.
    if (ownLong(sewn, PARI::SEW_PATTERN_REPEAT_COUNT, passes) && passes < 1)
    {
        passes = 1;
    }
    int32_t mode = 0;
    ownLong(combination.get(), PARI::SEW_LENGTH_CONTROL_MODE, mode);
    // Recording and manual modes wait for the operator's key where a segment has one.
    const bool keyEnds = mode == 2 || mode == 4 || mode == 5 || mode == 6;

    USP::CProcessor* processor = USP::CProcessor::getInstance();
    // From here on the shared processor is in use, so each return below is preceded by a reset.
    processor->start(false);
    if (!processor->setCombination(combination) || !processor->process(false))
    {
        error = path.title + ": the processor does not take the combination";
        processor->reset();
        return false;
    }
    if (pattern > 0 && !processor->rewind(pattern, -1, -1))
    {
        error = path.title + ": the processor cannot go to the pattern";
        processor->reset();
        return false;
    }
    // The machine's range replaces the default of -4.5 to 4.5 in the path, so draw shows the range
    // that belongs to this walk.
    processor->getMachineXRange(path.xMin, path.xMax);

    // The recorder is registered only after process and rewind, so its counts cover the walk
    // alone. It is a local object that the processor refers to, so the loop must be left without
    // returning, to reach the removal below.
    CWalkRecorder walk(*processor);
    processor->addProcessorObserver(&walk);
    double feedX = 0.0;
    double feedY = 0.0;
    // The operator's view of the segment being sewn: how far it came, when its key was
    // pressed, and how long the last segment was that the key ended (the next one is ended at
    // that length, so a buttonhole's beads match).
    int segment = -1;
    double segmentLength = 0.0;
    int pressedAtStart = -1;
    double keyedLength = options.shownLength;
    bool ended = false;
    for (int n = 0; n < options.maxCommands && !ended; ++n)
    {
        // Taken before the next command is computed, because that call can already report the next
        // segment. If the recorder goes from 0 to 1 during the call, the point still belongs to
        // segment 0. Only while nothing has been recorded does the point take the segment seen
        // after the call, or 0.
        const int tag = walk.lastSegment;
        USP::CCommandPtr command = processor->computeNextSewCommand(false);
        if (command.isNull())
        {
            ended = true;
            break;
        }
        SPoint point;
        point.segment = tag >= 0 ? tag : std::max(walk.lastSegment, 0);
        // The needle goes down before the fabric is fed, so a point uses the feed of the earlier
        // commands only. Commands at X 2.0 and X -2.0, each feeding 0.5 in Y, give the points
        // (2.0, 0.0) and (-2.0, 0.5).
        point.x = command->getMyAbsX() + feedX;
        point.y = feedY;
        point.stitch = command->getKind() != USP::eMoveDualLayered;
        path.points.push_back(point);
        feedX += command->getMyFFX();
        feedY += command->getMyFFY();
        addStitchLength(*processor, command->getMyFFY());

        // One pass ends where the next one begins: its pattern origin is folded into the
        // stitch that sews the last point of the pass.
        if (walk.patternStarts > passes)
        {
            ended = true;
            break;
        }
        // A new segment restarts the measuring. If the key was pressed in the old one, its whole
        // length, including what was sewn after the press, becomes the mark for the next: pressed
        // at 12.0 and left at 13.5, the next key press waits for 13.5.
        if (walk.lastSegment != segment)
        {
            if (pressedAtStart >= 0)
            {
                keyedLength = segmentLength;
            }
            segment = walk.lastSegment;
            segmentLength = 0.0;
            pressedAtStart = -1;
        }
        // The magnitude counts, so fabric fed backwards lengthens the segment too: 2.0 followed by
        // -1.0 makes 3.0. The command that brought a new segment already counts towards that
        // segment.
        segmentLength += std::fabs(command->getMyFFY());
        USP::AElement* current = segment >= 0 ? sewn->getChild(segment) : nullptr;
        if (current == nullptr)
        {
            continue;
        }
        int32_t count = -1;
        // Endless means that the segment itself holds a repeat count of 0 and has no input for the
        // key. With such an input it is left to the key branches below.
        const bool endless = ownLong(current, PARI::SEW_SEGMENT_REPEAT_COUNT, count) &&
                             count == 0 && !hasControlInput(current, PARI::SEW_SEGMENT_CHANGE);
        const bool waits = keyEnds && hasControlInput(current, PARI::SEW_SEGMENT_CHANGE);
        // This ends the whole walk, not just the segment, so segments behind an endless one do not
        // appear. With 2.5 fed per stitch and 12.0 to show, the fifth stitch ends it at 12.5.
        if (endless && segmentLength >= options.shownLength)
        {
            // An endless run is shown for the shown length.
            ended = true;
        }
        else if (waits && pressedAtStart < 0 && segmentLength >= keyedLength)
        {
            // The key is pressed once per segment. The stored count of segment starts is 0 or
            // more, so it also serves as the mark that the press has happened; -1 means not yet.
            pressSegmentChange(*processor, pattern, segment);
            pressedAtStart = walk.segmentStarts;
        }
        else if (waits && pressedAtStart >= 0 && walk.segmentStarts >= pressedAtStart + 2)
        {
            // The key does not end this segment (a manual bead observes nothing): the
            // operator goes on with the next segment.
            ended = segment + 1 >= sewn->getChildCount();
            if (!ended)
            {
                // The bookkeeping of a segment change is done by hand here. When the recorder then
                // reports this same segment, the change branch above stays quiet and the new
                // length is not restarted.
                processor->rewind(pattern, segment + 1, -1);
                keyedLength = segmentLength;
                segment = segment + 1;
                segmentLength = 0.0;
                pressedAtStart = -1;
            }
        }
    }
    // The observer goes before the reset, and before walk itself is destroyed at the end of the
    // function.
    processor->removeProcessorObserver(&walk);
    processor->reset();
    if (path.points.empty())
    {
        error = path.title + ": the walk yields no stitch";
        return false;
    }
    // Only the command limit leads here. A walk that ends on the very last permitted command has
    // set ended and counts as complete. The points gathered so far stay in the path.
    if (!ended)
    {
        error = path.title + ": the walk does not end within " +
                std::to_string(options.maxCommands) + " stitches";
        return false;
    }
    return true;
}

bool readPoints(std::istream& in, SPath& path, std::string& error)
{
    // Only the points are cleared; without a range or title line the path keeps the values it came
    // with.
    path.points.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        // Without a '#' find gives npos and the whole line is kept. Blank lines and pure comments
        // yield no first word and are skipped, yet they are counted, so the numbers in the errors
        // match the text file.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string first;
        if (!(fields >> first))
        {
            continue;
        }
        if (first == "range")
        {
            // Minimum and maximum must differ and be in order: "range 2 2" is refused.
            if (!(fields >> path.xMin >> path.xMax) || path.xMin >= path.xMax)
            {
                error = "line " + std::to_string(number) + ": a range needs min and max";
                return false;
            }
            continue;
        }
        if (first == "title")
        {
            std::getline(fields >> std::ws, path.title);
            continue;
        }
        SPoint point;
        char* rest = nullptr;
        const long segment = std::strtol(first.c_str(), &rest, 10);
        std::string move;
        // The segment has to be a whole number of 0 or more with nothing attached, so "3x" and
        // "-1" are refused. The coordinates must be finite because draw turns them into integer
        // pixels.
        if (rest == nullptr || *rest != '\0' || segment < 0 || !(fields >> point.x >> point.y) ||
            !std::isfinite(point.x) || !std::isfinite(point.y))
        {
            error = "line " + std::to_string(number) + ": expected <segment> <x> <y> [move]";
            return false;
        }
        point.segment = static_cast<int>(segment);
        if (fields >> move)
        {
            if (move != "move")
            {
                error = "line " + std::to_string(number) + ": unknown word " + move;
                return false;
            }
            point.stitch = false;
        }
        path.points.push_back(point);
    }
    return true;
}

void writePoints(std::ostream& out, const SPath& path)
{
    char text[96];
    if (!path.title.empty())
    {
        out << "title " << path.title << '\n';
    }
    std::snprintf(text, sizeof text, "range %.3f %.3f\n", path.xMin, path.xMax);
    out << text;
    for (const SPoint& point : path.points)
    {
        // Three decimals as the commands carry them, without a sign on zero.
        const double x = std::fabs(point.x) < 0.0005 ? 0.0 : point.x;
        // Without this, -0.0004 would be printed as "-0.000", and two paths that agree to three
        // decimals could differ as text.
        const double y = std::fabs(point.y) < 0.0005 ? 0.0 : point.y;
        std::snprintf(text, sizeof text, "%d %.3f %.3f%s\n", point.segment, x, y,
                      point.stitch ? "" : " move");
        out << text;
    }
}

namespace
{

constexpr int kScale = 20;  // pixels per millimetre
constexpr int kMargin = 24; // pixels around the drawing
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kRange = 0x8410;
constexpr uint16_t kCentre = 0xC618;
constexpr uint16_t kFeed = 0x52AA;
constexpr uint16_t kPenetration = 0x0000;
// Segments beyond the last colour start over: segment 6 is drawn like segment 0. The values are
// RGB565, so 0xA800 is red 21 of 31 without green or blue.
constexpr uint16_t kSegmentColours[] = {0x0013, 0xA800, 0x0400, 0x8010, 0x0412, 0x8A00};

// Millimetres to pixels, from the value as the commands carry it (three decimals).
int pixels(double mm)
{
    // Rounding to thousandths first puts a computed path and the same path read back from its text
    // on the same pixels. 0.0249996 becomes 25 thousandths, then 0.5 and pixel 1; directly it
    // would be 0.49999 and pixel 0. The 4.5 of the default range gives 90.
    return static_cast<int>(std::lround(std::round(mm * 1000.0) * kScale / 1000.0));
}

// Draws into a picture it only refers to, so the picture must outlive it and have its size and
// pixels set before the first call.
class CCanvas
{
public:
    CCanvas(SPicture& picture) : m_picture(picture) {}

    // Points outside the picture are dropped, so lines and dots need no clipping of their own.
    void set(int x, int y, uint16_t colour)
    {
        if (x >= 0 && y >= 0 && x < m_picture.width && y < m_picture.height)
        {
            m_picture.pixels[static_cast<size_t>(y) * m_picture.width + x] = colour;
        }
    }
    // A line of one pixel, drawn (dashOn pixels on, dashOff off) from its first end.
    void line(int x0, int y0, int x1, int y1, uint16_t colour, int dashOn = 0, int dashOff = 0)
    {
        // Bresenham's algorithm in integers: error holds the deviation from the ideal line, and
        // each round steps in x, in y or in both until the end point is drawn. From (0,0) to (3,1)
        // it sets (0,0), (1,0), (2,1) and (3,1).
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (int step = 0;; ++step)
        {
            // The first test makes a solid line and also keeps the modulo from dividing by zero.
            // With 4 on and 3 off, steps 0 to 3 are drawn, 4 to 6 left out, and 7 is drawn again.
            if (dashOn == 0 || step % (dashOn + dashOff) < dashOn)
            {
                set(x0, y0, colour);
            }
            if (x0 == x1 && y0 == y1)
            {
                break;
            }
            // Taken once before either step, because the first step changes error and both
            // decisions must rest on the same value.
            const int twice = 2 * error;
            if (twice >= dy)
            {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx)
            {
                error += dx;
                y0 += sy;
            }
        }
    }
    void dot(int x, int y, uint16_t colour)
    {
        for (int j = -1; j <= 1; ++j)
        {
            for (int i = -1; i <= 1; ++i)
            {
                set(x + i, y + j, colour);
            }
        }
    }

private:
    SPicture& m_picture;
};

} // namespace

SPicture draw(const SPath& path)
{
    // Starting at zero keeps the beginning of the feed in the picture, and starting from the
    // needle range keeps both range lines in it even when the path is narrower or empty.
    double yMin = 0.0;
    double yMax = 0.0;
    double xMin = path.xMin;
    double xMax = path.xMax;
    for (const SPoint& point : path.points)
    {
        yMin = std::min(yMin, point.y);
        yMax = std::max(yMax, point.y);
        xMin = std::min(xMin, point.x);
        xMax = std::max(xMax, point.x);
    }
    SPicture picture;
    const int left = pixels(xMin);
    const int top = pixels(yMin);
    // The 1 counts the last pixel itself. A range of -4.5 to 4.5 gives 180 + 48 + 1 = 229 columns,
    // and a feed from 0 to 12 gives 240 + 48 + 1 = 289 rows.
    picture.width = pixels(xMax) - left + 2 * kMargin + 1;
    picture.height = pixels(yMax) - top + 2 * kMargin + 1;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, kWhite);
    CCanvas canvas(picture);
    // Both ends are converted to pixels before they are subtracted, the same way as for the size,
    // so the outermost points land exactly kMargin from the edge.
    const auto column = [left](double x) { return pixels(x) - left + kMargin; };
    const auto row = [top](double y) { return pixels(y) - top + kMargin; };

    // The needle range and the needle's centre over the whole height.
    for (double x : {path.xMin, path.xMax})
    {
        canvas.line(column(x), 0, column(x), picture.height - 1, kRange);
    }
    // A hand-written range need not contain 0; the centre line may then fall outside the picture,
    // where set drops it.
    canvas.line(column(0.0), 0, column(0.0), picture.height - 1, kCentre, 2, 4);
    // The feed: a mark left of the range at the feed of every stitch.
    const int mark = column(path.xMin) - 6;
    for (const SPoint& point : path.points)
    {
        canvas.line(mark - 8, row(point.y), mark, row(point.y), kFeed);
    }
    // The stitches and moves, then the penetrations on top.
    for (size_t i = 1; i < path.points.size(); ++i)
    {
        const SPoint& from = path.points[i - 1];
        const SPoint& to = path.points[i];
        const uint16_t colour =
            kSegmentColours[static_cast<size_t>(to.segment) % std::size(kSegmentColours)];
        // A line is solid only between two stitches; a move at either end dashes it. Its colour is
        // that of the segment it leads to.
        const bool move = !from.stitch || !to.stitch;
        canvas.line(column(from.x), row(from.y), column(to.x), row(to.y), colour, move ? 4 : 0,
                    move ? 3 : 0);
    }
    for (const SPoint& point : path.points)
    {
        if (point.stitch)
        {
            canvas.dot(column(point.x), row(point.y), kPenetration);
        }
    }
    return picture;
}

bool writePlot(const std::string& file, const SPath& path, std::string& error)
{
    const SPicture picture = draw(path);
    return WinPng::writeRgb565(file, picture.pixels.data(), picture.width, picture.width,
                               picture.height, path.title, &error);
}

} // namespace stitchplot
