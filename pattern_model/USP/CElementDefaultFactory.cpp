// The default sets are built from row tables in the order of their levels. The feature
// documentation is built from a description of each feature block (heading, activating
// properties, control links, state outputs) rendered in the one block layout with CR LF line
// ends, so the shared blocks (presser foot, needle and stitch plate information, the user-defined
// length measurements) are the same text wherever they stand.
#include "pattern_model/USP/CElementDefaultFactory.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CDefaultPropertyDescriptionTable.h"
#include "pattern_model/USP/CUspManager.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdint>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace USP
{

namespace
{

// Selects the CVariant constructor in makeVariant. The four number kinds take their values from
// the doubles of a row; TEXT takes them from its three strings.
enum EValueKind
{
    INT,
    UINT,
    REAL,
    BOOL,
    TEXT
};

// One default property: DEFAULT value, minimum and maximum, numeric or as texts.
struct SDefaultRow
{
    // Must fit into int16_t, because copyOf looks parameters up by a 16-bit id and answers an
    // empty handle outside that range.
    int id;
    EValueKind kind;
    // A double holds each 32-bit integer exactly, so 2147483647 reaches the int32_t variant
    // unchanged. TEXT rows put 0 into all three numbers, and makeVariant ignores them.
    double value;
    double min;
    double max;
    // Null in the number rows, which leave the texts out. A TEXT row has to give all three, since
    // the minimum and maximum are built as text variants too.
    const char* text = nullptr;
    const char* minText = nullptr;
    const char* maxText = nullptr;
};

// Combination: 15
constexpr SDefaultRow kCombinationDefaults[] = {
    {PARI::SEW_COMBINATION_REPEAT_COUNT, INT, 0, 0, 10},
    {PARI::SEW_MAX_SPEED, INT, 2147483647, 100, 2147483647},
    {PARI::SEW_BALANCE_X, REAL, 0, -0.5, 0.5},
    {PARI::SEW_BALANCE_Y, REAL, 0, -0.5, 0.5},
    {PARI::SEW_BALANCE_UPPER_Y, REAL, 0, -0.5, 0.5},
    {PARI::SEW_THREAD_TENSION, REAL, 0.5, 0, 1},
    {PARI::SEW_THREAD_TENSION_STRATEGY, INT, 0, 0, 99},
    {PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, INT, 0, 0, 99},
    {PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, BOOL, 0, 0, 1},
    {PARI::SEW_COMBINATION_MIRROR_VERTICAL, BOOL, 0, 0, 1},
    {PARI::SEW_DESIGN_VERSION, INT, 0, 0, 99999},
    {PARI::SEW_DESIGN_AUTHOR, TEXT, 0, 0, 0, "(nameless author)", "(nameless author)",
     "(nameless author)"},
    {PARI::SEW_LENGTH_CONTROL_MODE, INT, 0, 0, 7},
    {PARI::SEW_COMBINATION_NUMBER, INT, 99, 0, 99999},
    {PARI::SEW_COMBINATION_ORIENTATION_ANGLE, REAL, 0, 0, 360},
};

// Pattern: 66
constexpr SDefaultRow kPatternDefaults[] = {
    {PARI::SEW_CHANGE_PATTERN_OFFSET_X, INT, 0, -1000000, 1000000},
    {PARI::SEW_CHANGE_PATTERN_OFFSET_Y, INT, 0, -1000000, 1000000},
    {PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, INT, 0, -1000000, 1000000},
    {PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, INT, 0, -1000000, 1000000},
    {PARI::SEW_BASELINE_POSITION, REAL, 2.2, -100, 100},
    {PARI::SEW_PATTERN_OFFSET_X, REAL, 0, -1, 1},
    {PARI::SEW_PATTERN_SCALE_X, REAL, 1, 0, 100},
    {PARI::SEW_PATTERN_SCALE_Y, REAL, 1, 0, 100},
    {PARI::SEW_PATTERN_EXTREMA_X, REAL, 9, 0, 1000},
    {PARI::SEW_PATTERN_EXTREMA_Y, REAL, 3, 0, 1000},
    {PARI::SEW_PATTERN_REPEAT_COUNT, INT, 0, 0, 10},
    {PARI::SEW_BREAK_AT_END, INT, 1, 0, 3},
    {PARI::SEW_MAX_SPEED, INT, 2147483647, 100, 2147483647},
    {PARI::SEW_BALANCE_X, REAL, 0, -0.5, 0.5},
    {PARI::SEW_BALANCE_Y, REAL, 0, -0.5, 0.5},
    {PARI::SEW_BALANCE_UPPER_Y, REAL, 0, -0.5, 0.5},
    {PARI::SEW_THREAD_TENSION, REAL, 0.5, 0, 1},
    {PARI::SEW_THREAD_TENSION_STRATEGY, INT, 0, 0, 99},
    {PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, INT, 0, 0, 99},
    {PARI::SEW_PATTERN_TIE_UP_STRATEGY, INT, 0, 0, 99},
    {PARI::SEW_SCALE_X_RESTRICTION, REAL, 1, 0, 100},
    {PARI::SEW_SCALE_Y_RESTRICTION, REAL, 1, 0, 100},
    {PARI::SEW_PATTERN_MIRROR_HORIZONTAL, BOOL, 0, 0, 1},
    {PARI::SEW_PATTERN_MIRROR_VERTICAL, BOOL, 0, 0, 1},
    {PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, BOOL, 0, 0, 1},
    {PARI::SEW_PATTERN_IS_ALPHABET_TYPE, BOOL, 0, 0, 1},
    {PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE, BOOL, 0, 0, 1},
    {PARI::SEW_INSERT_SECURING_STITCHES, BOOL, 0, 0, 1},
    {PARI::ZLT_INSERT_SECURING_STITCHES, BOOL, 0, 0, 1},
    {PARI::SEW_ELONGATION_FACTOR, INT, 1, 1, 5},
    {PARI::SEW_DESIGN_VERSION, INT, 0, 0, 99999},
    {PARI::SEW_DESIGN_AUTHOR, TEXT, 0, 0, 0, "(ToDo: description for nameless author)",
     "(ToDo: description for nameless author)", "(ToDo: description for nameless author)"},
    {PARI::SEW_FINALIZE_PATTERN, BOOL, 0, 0, 1},
    {PARI::SEW_PATTERN_ASCII_VALUE, INT, 0, 0, 99999},
    {PARI::SEW_PATTERN_FAMILY, TEXT, 0, 0, 0, "(ToDo: description for pattern family)",
     "(ToDo: description for pattern family)", "(ToDo: description for pattern family)"},
    {PARI::SEW_PATTERN_FAMILY_INDEX, INT, 0, 0, 99999},
    {PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, REAL, 10, 4, 100},
    {PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, REAL, 0.37, 0, 10},
    {PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT, BOOL, 0, 0, 1},
    {PARI::SEW_PATTERN_SHOW_PENETRATION_POINT, BOOL, 0, 0, 1},
    {PARI::TAV_PRESSER_FOOT_RECOMMENDATION, TEXT, 0, 0, 0, "(...)", "", ""},
    {PARI::TAV_PRESSER_FOOT_ALTERNATIVES, TEXT, 0, 0, 0, "(...)", "", ""},
    {PARI::TAV_PRESSER_FOOT_ACCESSORIES, TEXT, 0, 0, 0, "(...)", "", ""},
    {PARI::TAV_NEEDLE_RECOMMENDATION, TEXT, 0, 0, 0, "(...)", "", ""},
    {PARI::TAV_NEEDLE_ALTERNATIVES, TEXT, 0, 0, 0, "(...)", "", ""},
    {PARI::TAV_NEEDLE_ACCESSORIES, TEXT, 0, 0, 0, "(...)", "", ""},
    {PARI::TAV_STITCH_PLATE_RECOMMENDATION, TEXT, 0, 0, 0, "(...)", "", ""},
    {PARI::TAV_STITCH_PLATE_ALTERNATIVES, TEXT, 0, 0, 0, "(...)", "", ""},
    {PARI::TAV_STITCH_PLATE_ACCESSORIES, TEXT, 0, 0, 0, "(...)", "", ""},
    {PARI::SEW_PATTERN_TYPE, UINT, 0, 0, 100},
    {PARI::SEW_PATTERN_INITIAL_WIDTH, REAL, 4, 0, 100},
    {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH, REAL, 10, 0, 100},
    {PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, BOOL, 0, 0, 1},
    {PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, BOOL, 0, 0, 1},
    {PARI::SEW_LMS_IS_ACTIVE, BOOL, 0, 0, 1},
    {PARI::SEW_STITCH_COUNTER_IS_ACTIVE, BOOL, 0, 0, 1},
    {PARI::SEW_MM_COUNTER_IS_ACTIVE, BOOL, 0, 0, 1},
    {PARI::SEW_MANUAL_IS_ACTIVE, BOOL, 0, 0, 1},
    {PARI::SEW_TAPERING_IS_ACTIVE, BOOL, 0, 0, 1},
    {PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, REAL, -1, -1, 1},
    {PARI::SEW_PATTERN_TAPERING_ANGLE, REAL, 45, 0, 90},
    {PARI::SEW_PATTERN_TAPERING_LENGTH, REAL, 40, -10000, 10000},
    {PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, BOOL, 1, 1, 1},
    {PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, BOOL, 0, 0, 1},
    {PARI::SEW_PATTERN_ORIENTATION_ANGLE, REAL, 0, 0, 360},
    {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED, BOOL, 0, 0, 1},
};

// Segment: 31
constexpr SDefaultRow kSegmentDefaults[] = {
    {PARI::SEW_SEGMENT_OFFSET_X, REAL, 0, -1, 1},
    {PARI::SEW_SEGMENT_SCALE_X, REAL, 1, 0, 1},
    {PARI::SEW_SEGMENT_SCALE_Y, REAL, 1, 0, 1},
    {PARI::SEW_SEGMENT_REPEAT_COUNT, INT, 0, 0, 10},
    {PARI::SEW_SEGMENT_CHANGE, BOOL, 0, 0, 1},
    {PARI::SEW_STITCH_COUNTER_AMOUNT, INT, 5, 0, 10000},
    {PARI::SEW_MM_COUNTER_AMOUNT, REAL, 40, 0, 100000},
    {PARI::SEW_BREAK_AT_END, INT, 1, 0, 3},
    {PARI::SEW_MAX_SPEED, INT, 2147483647, 100, 2147483647},
    {PARI::SEW_BALANCE_X, REAL, 0, -0.5, 0.5},
    {PARI::SEW_BALANCE_Y, REAL, 0, -0.5, 0.5},
    {PARI::SEW_BALANCE_UPPER_Y, REAL, 0, -0.5, 0.5},
    {PARI::SEW_THREAD_TENSION, REAL, 0.5, 0, 1},
    {PARI::SEW_THREAD_TENSION_STRATEGY, INT, 0, 0, 99},
    {PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, INT, 0, 0, 99},
    {PARI::SEW_SCALE_X_RESTRICTION, REAL, 1, 0, 100},
    {PARI::SEW_SCALE_Y_RESTRICTION, REAL, 1, 0, 100},
    {PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, BOOL, 0, 0, 1},
    {PARI::SEW_SEGMENT_MIRROR_VERTICAL, BOOL, 0, 0, 1},
    {PARI::SEW_ELONGATION_STYLE, INT, 2, 1, 2},
    {PARI::SEW_SKIP_STITCHES_COUNT, INT, 0, 0, 99999},
    {PARI::SEW_LMS_CURRENT_LENGTH, REAL, 0, -10000000, 10000000},
    {PARI::SEW_DYNAMIC_FEED_RANGE, REAL, 0.2, 0.2, 2},
    {PARI::SEW_SEGMENT_SUPPRESS_LOCAL_SCALE_Y, BOOL, 1, 1, 1},
    {PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, REAL, -1, -1, 1},
    {PARI::SEW_SEGMENT_TAPERING_ANGLE, REAL, 45, 0, 90},
    {PARI::SEW_SEGMENT_LENGTH, REAL, 9, -10000, 10000},
    {PARI::SEW_UPPER_FEED_Y_FACTOR, REAL, 1, 0, 2},
    {PARI::SEW_UPPER_FEED_Y_OFFSET, REAL, 0, -6, 6},
    {PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X, BOOL, 1, 1, 1},
    {PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y, BOOL, 1, 1, 1},
};

// Action: 12
constexpr SDefaultRow kActionDefaults[] = {
    {PARI::SEW_BREAK_AT_END, INT, 1, 0, 3},
    {PARI::SEW_MAX_SPEED, INT, 2147483647, 100, 2147483647},
    {PARI::SEW_BALANCE_X, REAL, 0, -0.5, 0.5},
    {PARI::SEW_BALANCE_Y, REAL, 0, -0.5, 0.5},
    {PARI::SEW_BALANCE_UPPER_Y, REAL, 0, -0.5, 0.5},
    {PARI::SEW_THREAD_TENSION, REAL, 0.5, 0, 1},
    {PARI::SEW_THREAD_TENSION_STRATEGY, INT, 0, 0, 99},
    {PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, INT, 0, 0, 99},
    {PARI::SEW_ACTION_ALLOW_ADJUST_Y, BOOL, 0, 0, 1},
    {PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED, BOOL, 1, 1, 1},
    {PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED, BOOL, 1, 1, 1},
    {PARI::SEW_ACTION_SKIP, BOOL, 1, 1, 1},
};

// Builds one new variant from either the value or the text, depending on the kind of the row; the
// other argument is ignored. fill calls it three times per row, so the default, the minimum and
// the maximum have the same type.
PARI::CVariant* makeVariant(const SDefaultRow& row, double value, const char* text)
{
    switch (row.kind)
    {
    case INT:
        // The cast picks the constructor as well as the type: passing the double itself would not
        // say which kind of variant is wanted.
        return new PARI::CVariant(static_cast<int32_t>(value));
    case UINT:
        return new PARI::CVariant(static_cast<uint32_t>(value));
    case REAL:
        // Stored as float, so a default such as 0.37 becomes the nearest float and should not be
        // compared with the double 0.37.
        return new PARI::CVariant(static_cast<float>(value));
    case BOOL:
        // 0 becomes false and anything else true. A row with 1, 1, 1 therefore has true as its
        // default, minimum and maximum.
        return new PARI::CVariant(value != 0.0);
    case TEXT:
        // Leaves the switch for the return below it, so the function ends in a return whatever the
        // kind.
        break;
    }
    return new PARI::CVariant(text);
}

// N is deduced from the array, so a row added to a table is picked up without a count to maintain.
// The set is not cleared here; initializeDefaults does that beforehand.
template <std::size_t N> void fill(PARI::CReadParamSet& set, const SDefaultRow (&rows)[N])
{
    for (const SDefaultRow& row : rows)
    {
        // Each of the three values gets its own variant. The row for SEW_DYNAMIC_FEED_RANGE, for
        // example, gives the float 0.2 as default and again as minimum, and 2 as maximum.
        set.addParameter(new PARI::CParameter(row.id, makeVariant(row, row.value, row.text),
                                              makeVariant(row, row.min, row.minText),
                                              makeVariant(row, row.max, row.maxText)));
    }
}

// Looks an id up in one level's set and hands out a clone, so a caller receives a parameter object
// of its own and not the one that serves as the default.
PARI::CParameterHandle copyOf(const PARI::CReadParamSet& set, int id)
{
    // Checked before the cast below. Without it an id such as 65546 would wrap to 10 and could
    // find a parameter that was not asked for.
    if (id < INT16_MIN || id > INT16_MAX)
    {
        return {};
    }
    const PARI::CParameter* found = set.findParameter(static_cast<int16_t>(id));
    // An id the level has no default for answers an empty handle, the same as an id out of range,
    // so callers have to test the handle.
    return found != nullptr ? PARI::CParameterHandle(PARI::CParameter::clone(found))
                            : PARI::CParameterHandle();
}

// The ids are collected into a set returned by value, so it stays as it is when setDefaultSets
// replaces the defaults later.
PARI::CParameterIdSet idsOf(const PARI::CReadParamSet& set)
{
    PARI::CParameterIdSet ids;
    ids.assignFromParameterSet(set);
    return ids;
}

// One feature block of the documentation. A section given as nullopt is left out; an empty
// section reads "(none)".
struct SFeatureBlock
{
    // Printed as it stands, and also the source of the level unless lineLevel is given. It then
    // has to end in "(on level X)", because levelOf cuts the level out of that text.
    std::string heading;
    std::vector<std::pair<std::string, bool>> activation; // key, required
    // Whether the optional is set decides if the section is printed at all; whether the vector is
    // empty decides between key lines and "(none)".
    std::optional<std::vector<std::string>> controlLinks;
    std::optional<std::vector<std::string>> stateOutputs;
    // The level the property lines name; the heading's level unless given.
    std::string lineLevel;
    // A "(none)" line right after the activation lines.
    bool noneAfterActivation = false;
};

using Keys = std::vector<std::string>;

// Returns the text between the last "(on level " and the final character of the heading, so
// "manual mode (on level Pattern)" gives "Pattern".
std::string levelOf(const std::string& heading)
{
    static const std::string marker = "(on level ";
    // Searched from the end, so an earlier occurrence of the marker within the description does
    // not count.
    const std::size_t at = heading.rfind(marker);
    // A heading without the marker is a programming error: npos plus the marker's 10 characters
    // would wrap round to 9 and cut from an unrelated place.
    TCSI_ASSERT(at != std::string::npos);
    // The last 1 drops the closing parenthesis, so nothing may follow it. For "x (on level
    // Action)" the size is 19 and the marker is at 2: the cut starts at 12 and takes 19 - 2 - 10 -
    // 1 = 6 characters, "Action".
    return heading.substr(at + marker.size(), heading.size() - at - marker.size() - 1);
}

// The common shape: the key activates (required), is the control link, no state output.
SFeatureBlock plain(const std::string& heading, const std::string& key)
{
    // The empty Keys is a section that is present without entries, so "State outputs:" is printed
    // with "(none)". The empty braces after it leave the level to the heading.
    return {heading, {{key, true}}, Keys{key}, Keys{}, {}, false};
}

// Activated and reported by the key, no control link.
SFeatureBlock output(const std::string& heading, const std::string& key, bool required)
{
    // The reverse of plain: "Control links:" reads "(none)" and the key stands under "State
    // outputs:". The flag changes just the "(required)" or "(optional)" label of the activation
    // line.
    return {heading, {{key, required}}, Keys{}, Keys{key}, {}, false};
}

// The informational features: every key activates (optional) and is reported.
SFeatureBlock info(const std::string& heading, const Keys& keys)
{
    // Activation starts empty and is filled by the loop below, in the order of the keys, so the
    // activation lines and the state output lines list them alike.
    SFeatureBlock block{heading, {}, Keys{}, keys, {}, false};
    for (const std::string& key : keys)
    {
        block.activation.emplace_back(key, false);
    }
    return block;
}

// Works on its own copy of the block and returns it, so it can be wrapped round another builder
// such as plain.
SFeatureBlock withOutputs(SFeatureBlock block, const Keys& outputs)
{
    // Replaces the list and does not add to it. After plain this turns the "(none)" under "State
    // outputs:" into the given keys.
    block.stateOutputs = outputs;
    return block;
}

// Relabels the activation lines as "(optional)" and leaves the sections alone. It serves keys that
// plain would mark as required although they are also control links.
SFeatureBlock optionalActivation(SFeatureBlock block)
{
    for (auto& activation : block.activation)
    {
        activation.second = false;
    }
    return block;
}

// The user-defined length measurements: the measuring key and the segment change.
SFeatureBlock measuring(const std::string& heading, const std::string& key)
{
    // Both keys are required and both appear as control links, in the same order; the state
    // outputs read "(none)".
    return {heading,
            {{key, true}, {"SEW_SEGMENT_CHANGE", true}},
            Keys{key, "SEW_SEGMENT_CHANGE"},
            Keys{},
            {},
            false};
}

// Offsets and scales: linked through the level-free key, reported as the row's own key.
SFeatureBlock geometry(const std::string& heading, const std::string& key,
                       const std::string& linkKey)
{
    // Two different keys are needed here. For a pattern's x-offset, SEW_PATTERN_OFFSET_X activates
    // the feature and is reported, while the control link line names SEW_OFFSET_X.
    return {heading, {{key, true}}, Keys{linkKey}, Keys{key}, {}, false};
}

// Gives one of two shapes. When reported, the activation line is followed by a "State outputs:"
// section with "(none)"; otherwise a bare "(none)" follows the activation line and no section is
// printed. The control links are left out in both.
SFeatureBlock tensionStrategy(const std::string& heading, bool reported)
{
    // The level is given outright, so the property line names Combination and levelOf is not
    // called for these blocks.
    SFeatureBlock block{heading,       {{"SEW_THREAD_TENSION_STRATEGY", false}},
                        std::nullopt,  std::nullopt,
                        "Combination", !reported};
    if (reported)
    {
        // Assigning an empty list sets the optional, which makes render print the section; left at
        // nullopt it would be skipped.
        block.stateOutputs = Keys{};
    }
    return block;
}

// Adds a blank line, the title, another blank line and one indented line per key, for example "
// SEW_OFFSET_X on level Pattern". The titles passed in bring their own two-space indent.
void appendSection(std::string& text, const char* title, const Keys& keys, const std::string& level)
{
    text += "\r\n";
    text += title;
    text += "\r\n\r\n";
    // Needs no else, because the loop below has nothing to do for an empty list.
    if (keys.empty())
    {
        text += "    (none)\r\n";
    }
    for (const std::string& key : keys)
    {
        text += "    " + key + " on level " + level + "\r\n";
    }
}

// Turns the blocks into one text, in the order given. Each block has a rule of 50 equals signs,
// its heading, the activation lines, then the control links and the state outputs as far as they
// are set, and a blank line at the end.
std::string render(std::initializer_list<SFeatureBlock> blocks)
{
    std::string text;
    for (const SFeatureBlock& block : blocks)
    {
        // levelOf is asked only when no level is given, so its requirement on the heading applies
        // to just those blocks.
        const std::string level =
            block.lineLevel.empty() ? levelOf(block.heading) : block.lineLevel;
        // The parentheses matter: with braces the string would be made of two characters, the one
        // with code 50 and the equals sign.
        text += std::string(50, '=') + "\r\n";
        text += block.heading + "\r\n";
        text += "\r\n  Activation:\r\n\r\n";
        for (const auto& [key, required] : block.activation)
        {
            text += "    " + key + (required ? " (required)" : " (optional)") + " on level " +
                    level + "\r\n";
        }
        // Stands directly under the activation lines without a title of its own, unlike the
        // "(none)" that appendSection writes.
        if (block.noneAfterActivation)
        {
            text += "    (none)\r\n";
        }
        // Tests whether the section is set, not whether it has keys: an empty list still counts as
        // set and prints its title with "(none)".
        if (block.controlLinks)
        {
            appendSection(text, "  Control links:", *block.controlLinks, level);
        }
        if (block.stateOutputs)
        {
            appendSection(text, "  State outputs:", *block.stateOutputs, level);
        }
        // Closes each block, the last one included, so a text ends with an empty line.
        text += "\r\n";
    }
    return text;
}

} // namespace

// Null before the first create and again after destroy; create and getInstance both decide by it.
CElementDefaultFactory* CElementDefaultFactory::s_instance = nullptr;

void CElementDefaultFactory::create()
{
    // An existing factory is left as it is, so calling create again does not undo sets that
    // setDefaultSets has put in place.
    if (s_instance != nullptr)
    {
        return;
    }
    s_instance = new (std::nothrow) CElementDefaultFactory();
    // The nothrow form answers null when there is no memory for the object, and this turns that
    // into an assertion before the pointer is used.
    TCSI_ASSERT(s_instance != nullptr);
    // The constructor leaves the four sets empty, so a new factory answers nothing useful until
    // both of these calls have run. The texts do not read the sets, so the two calls do not depend
    // on each other.
    s_instance->initializeDefaults();
    s_instance->addFeatureDocumentation();
}

IElementDefaultFactory* CElementDefaultFactory::getInstance()
{
    if (s_instance == nullptr)
    {
        // Runs before create so that the package is wired before the factory is handed out. If the
        // wiring has made the factory already, the create below returns at once.
        CUspManager::wirePackage();
    }
    create();
    return s_instance;
}

void CElementDefaultFactory::destroy()
{
    // Takes the sets and the description texts with it, so references from getDescription end
    // here. With the pointer back at null, the next getInstance starts over with the built-in
    // defaults.
    delete s_instance;
    s_instance = nullptr;
}

// Makes the description table up front, because getDescription and addDescription assert that it
// is there.
CElementDefaultFactory::CElementDefaultFactory()
    : m_descriptions(std::make_unique<CDefaultPropertyDescriptionTable>())
{
}

// Defined here because this is where the description table's full type is known, which deleting it
// requires.
CElementDefaultFactory::~CElementDefaultFactory() = default;

// An id without a text answers the table's default text, not an empty string. The reference points
// into the table, so a later addDescription for the same id changes what it shows.
const std::string& CElementDefaultFactory::getDescription(int id) const
{
    TCSI_ASSERT(m_descriptions != nullptr);
    return m_descriptions->getDescription(id);
}

// Each level asks its own set, with no fallback to another level. SEW_BREAK_AT_END has a built-in
// row here, for patterns and for segments.
PARI::CParameterHandle CElementDefaultFactory::getActionDefault(int id) const
{
    return copyOf(m_actionDefaults, id);
}

PARI::CParameterHandle CElementDefaultFactory::getCombinationDefault(int id) const
{
    // The same id may be missing here although other levels have it: with the built-in rows,
    // SEW_BREAK_AT_END answers an empty handle for a combination.
    return copyOf(m_combinationDefaults, id);
}

PARI::CParameterHandle CElementDefaultFactory::getPatternDefault(int id) const
{
    // Values may differ between levels for one id: the built-in SEW_DESIGN_AUTHOR text of a
    // pattern is not the one of a combination.
    return copyOf(m_patternDefaults, id);
}

PARI::CParameterHandle CElementDefaultFactory::getSegmentDefault(int id) const
{
    return copyOf(m_segmentDefaults, id);
}

PARI::CParameterIdSet CElementDefaultFactory::getActionDefaultIds() const
{
    // An id from this set finds its default through getActionDefault as long as the sets are not
    // replaced in between; the other three levels pair up in the same way.
    return idsOf(m_actionDefaults);
}

PARI::CParameterIdSet CElementDefaultFactory::getCombinationDefaultIds() const
{
    return idsOf(m_combinationDefaults);
}

PARI::CParameterIdSet CElementDefaultFactory::getPatternDefaultIds() const
{
    return idsOf(m_patternDefaults);
}

PARI::CParameterIdSet CElementDefaultFactory::getSegmentDefaultIds() const
{
    return idsOf(m_segmentDefaults);
}

// Empties all four levels but keeps the description texts, which belong to ids and not to a level.
void CElementDefaultFactory::clearSets()
{
    m_actionDefaults.clear();
    m_combinationDefaults.clear();
    m_patternDefaults.clear();
    m_segmentDefaults.clear();
}

// Replaces the defaults of all levels in one go. The arguments share one type, so the compiler
// cannot notice a swap: segment comes before pattern here.
void CElementDefaultFactory::setDefaultSets(const PARI::IParameterSet* combination,
                                            const PARI::IParameterSet* segment,
                                            const PARI::IParameterSet* pattern,
                                            const PARI::IParameterSet* action)
{
    // Comes first so that a null argument leaves its level empty instead of keeping the previous
    // defaults.
    clearSets();
    if (combination != nullptr)
    {
        m_combinationDefaults = *combination;
    }
    if (segment != nullptr)
    {
        m_segmentDefaults = *segment;
    }
    if (pattern != nullptr)
    {
        m_patternDefaults = *pattern;
    }
    if (action != nullptr)
    {
        m_actionDefaults = *action;
    }
}

// Brings back the built-in rows, also after setDefaultSets has put others in place.
void CElementDefaultFactory::initializeDefaults()
{
    // fill only adds, so anything not in the row tables has to be removed before it runs.
    clearSets();
    fill(m_combinationDefaults, kCombinationDefaults);
    fill(m_patternDefaults, kPatternDefaults);
    fill(m_segmentDefaults, kSegmentDefaults);
    fill(m_actionDefaults, kActionDefaults);
}

void CElementDefaultFactory::addDescription(int id, const char* text)
{
    TCSI_ASSERT(m_descriptions != nullptr);
    // The text is copied, a later one for the same id replaces it, and a null text is stored as an
    // empty one.
    m_descriptions->setDescription(id, text);
}

// Renders one text per parameter id and stores it in the description table. Since a second text
// for an id replaces the first, all blocks of an id have to be in a single add call. The key names
// are plain strings next to the PARI ids, so renaming an id means changing its strings here by
// hand.
void CElementDefaultFactory::addFeatureDocumentation()
{
    const auto add = [this](int id, std::initializer_list<SFeatureBlock> blocks) {
        // The rendered string is a temporary that lives until this call returns, which is enough
        // because the table makes its own copy.
        addDescription(id, render(blocks).c_str());
    };
    // These three lists feed the INF-0200 to INF-0220 blocks near the end, where they give both
    // the activation lines and the state outputs.
    const Keys presserFoot{"TAV_PRESSER_FOOT_RECOMMENDATION", "TAV_PRESSER_FOOT_ALTERNATIVES",
                           "TAV_PRESSER_FOOT_ACCESSORIES"};
    const Keys needle{"TAV_NEEDLE_RECOMMENDATION", "TAV_NEEDLE_ALTERNATIVES",
                      "TAV_NEEDLE_ACCESSORIES"};
    const Keys stitchPlate{"TAV_STITCH_PLATE_RECOMMENDATION", "TAV_STITCH_PLATE_ALTERNATIVES",
                           "TAV_STITCH_PLATE_ACCESSORIES"};
    // Built once because it appears under two ids, SEW_SEGMENT_CHANGE and SEW_LMS_CURRENT_LENGTH,
    // so a change here reaches both texts.
    const SFeatureBlock lmsUserLength = measuring(
        "MSR-0310: prepare a segment for user-defined length measurement with LMS (on level "
        "Segment)",
        "SEW_LMS_CURRENT_LENGTH");
    // Shared in the same way by SEW_SEGMENT_CHANGE and SEW_STITCH_COUNTER_AMOUNT.
    const SFeatureBlock counterUserLength =
        measuring("MSR-0360: prepare a segment for user-defined length measurement with "
                  "stitch-counting (on level Segment)",
                  "SEW_STITCH_COUNTER_AMOUNT");

    const char* breakAtEnd = "SEW_BREAK_AT_END";
    // One key can be set on several levels, so its text has a block for each. They are rendered in
    // the order listed, the action's FAB-0230 first, with no sorting by number.
    add(PARI::SEW_BREAK_AT_END,
        {plain("FAB-0230: automatic fade and break for an action (on level Action)", breakAtEnd),
         plain("FAB-0200: automatic fade and break for the combination (on level Combination)",
               breakAtEnd),
         plain("FAB-0210: automatic fade and break for a pattern (on level Pattern)", breakAtEnd),
         plain("FAB-0220: automatic fade and break for a segment (on level Segment)", breakAtEnd)});
    // The count is what activates the feature and what the control link changes; the state output
    // is a different key, the remainder. The pattern and segment repeats below have the same
    // shape.
    add(PARI::SEW_COMBINATION_REPEAT_COUNT,
        {withOutputs(plain("RPT-0100: counted repetition of the combination (on level "
                           "Combination)",
                           "SEW_COMBINATION_REPEAT_COUNT"),
                     {"SEW_COMBINATION_REPEAT_REMAINDER"})});
    add(PARI::SEW_PATTERN_REPEAT_COUNT,
        {withOutputs(plain("RPT-0110: counted repetition of a pattern (on level Pattern)",
                           "SEW_PATTERN_REPEAT_COUNT"),
                     {"SEW_PATTERN_REPEAT_REMAINDER"})});
    add(PARI::SEW_SEGMENT_REPEAT_COUNT,
        {withOutputs(plain("RPT-0120: counted repetition of a segment (on level Segment)",
                           "SEW_SEGMENT_REPEAT_COUNT"),
                     {"SEW_SEGMENT_REPEAT_REMAINDER"})});
    // Three features involve this key: the endless repeat itself, and the two measurements in
    // which it is the second required key.
    add(PARI::SEW_SEGMENT_CHANGE,
        {plain("RPT-0200: endless repetition of a segment until user triggers (on level Segment)",
               "SEW_SEGMENT_CHANGE"),
         lmsUserLength, counterUserLength});
    add(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
        {plain("OFG-0100: mirror horizontal of the combination (on level Combination)",
               "SEW_COMBINATION_MIRROR_HORIZONTAL")});
    add(PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
        {plain("OFG-0110: mirror horizontal of a pattern (on level Pattern)",
               "SEW_PATTERN_MIRROR_HORIZONTAL")});
    add(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL,
        {plain("OFG-0120: mirror horizontal of a segment (on level Segment)",
               "SEW_SEGMENT_MIRROR_HORIZONTAL")});
    // The last argument is the name without a level. SEW_OFFSET_X returns for the segment's
    // offset, and the scales share SEW_SCALE_X and SEW_SCALE_Y likewise.
    add(PARI::SEW_PATTERN_OFFSET_X, {geometry("OFG-0210: x-offset for a pattern (on level Pattern)",
                                              "SEW_PATTERN_OFFSET_X", "SEW_OFFSET_X")});
    add(PARI::SEW_PATTERN_SCALE_X, {geometry("OFG-0220: x-scale for a pattern (on level Pattern)",
                                             "SEW_PATTERN_SCALE_X", "SEW_SCALE_X")});
    add(PARI::SEW_PATTERN_SCALE_Y, {geometry("OFG-0230: y-scale for a pattern (on level Pattern)",
                                             "SEW_PATTERN_SCALE_Y", "SEW_SCALE_Y")});
    add(PARI::SEW_SEGMENT_OFFSET_X, {geometry("OFG-0310: x-offset for a segment (on level Segment)",
                                              "SEW_SEGMENT_OFFSET_X", "SEW_OFFSET_X")});
    add(PARI::SEW_SEGMENT_SCALE_X, {geometry("OFG-0320: x-scale for a segment (on level Segment)",
                                             "SEW_SEGMENT_SCALE_X", "SEW_SCALE_X")});
    add(PARI::SEW_SEGMENT_SCALE_Y, {geometry("OFG-0330: y-scale for a segment (on level Segment)",
                                             "SEW_SEGMENT_SCALE_Y", "SEW_SCALE_Y")});
    // Restrictions are shown as optional and as state outputs without a control link, on pattern
    // and on segment level.
    add(PARI::SEW_SCALE_X_RESTRICTION,
        {output("OFG-0700: restrict scaling in X-direction for a pattern (on level Pattern)",
                "SEW_SCALE_X_RESTRICTION", false),
         output("OFG-0710: restrict scaling in X-direction for a segment (on level Segment)",
                "SEW_SCALE_X_RESTRICTION", false)});
    add(PARI::SEW_SCALE_Y_RESTRICTION,
        {output("OFG-0750: restrict scaling in Y-direction for a pattern (on level Pattern)",
                "SEW_SCALE_Y_RESTRICTION", false),
         output("OFG-0760: restrict scaling in Y-direction for a segment (on level Segment)",
                "SEW_SCALE_Y_RESTRICTION", false)});
    // Marked optional, yet still listed as a control link, which output and info would not do.
    add(PARI::SEW_SKIP_STITCHES_COUNT,
        {optionalActivation(plain("OFG-0800: insert skip-stitches for a segment - _lorvantis_ "
                                  "(on level Segment)",
                                  "SEW_SKIP_STITCHES_COUNT"))});
    const char* elongation = "SEW_ELONGATION_FACTOR";
    add(PARI::SEW_ELONGATION_FACTOR,
        {plain("OFS-0100: elongate the combination (on level Combination)", elongation),
         plain("OFS-0110: elongate a pattern (on level Pattern)", elongation),
         plain("OFS-0120: elongate a segment (on level Segment)", elongation)});
    const char* style = "SEW_ELONGATION_STYLE";
    // Unlike the factor above, the style is shown as a state output without a control link, and as
    // required on all three levels.
    add(PARI::SEW_ELONGATION_STYLE,
        {output("OFS-0200: set the elongation-style of the combination (on level Combination)",
                style, true),
         output("OFS-0210: set the elongation-style of a pattern (on level Pattern)", style, true),
         output("OFS-0220: set the elongation-style of a segment (on level Segment)", style,
                true)});
    add(PARI::SEW_COMBINATION_MIRROR_VERTICAL,
        {plain("OFS-0300: mirror vertical of the combination (on level Combination)",
               "SEW_COMBINATION_MIRROR_VERTICAL")});
    add(PARI::SEW_PATTERN_MIRROR_VERTICAL,
        {plain("OFS-0310: mirror vertical of a pattern (on level Pattern)",
               "SEW_PATTERN_MIRROR_VERTICAL")});
    add(PARI::SEW_SEGMENT_MIRROR_VERTICAL,
        {plain("OFS-0320: mirror vertical of a segment (on level Segment)",
               "SEW_SEGMENT_MIRROR_VERTICAL")});
    add(PARI::SEW_INSERT_SECURING_STITCHES,
        {plain("OFS-0410: insert securing stitches at the end of a pattern (on level Pattern)",
               "SEW_INSERT_SECURING_STITCHES")});
    add(PARI::ZLT_INSERT_SECURING_STITCHES,
        {plain("OFS-0410: insert ZLT securing stitches immediately on active Stitch (on level "
               "Pattern)",
               "ZLT_INSERT_SECURING_STITCHES")});
    // Required for activation, and reported as a state output with no control link, unlike the
    // securing stitches above.
    add(PARI::SEW_FINALIZE_PATTERN,
        {output("OFS-0500: concatenation stitches between patterns (on level Pattern)",
                "SEW_FINALIZE_PATTERN", true)});
    const char* speed = "SEW_MAX_SPEED";
    // Speed, the two balances and the thread tension all come in four blocks, from combination
    // down to action, each with the same key.
    add(PARI::SEW_MAX_SPEED,
        {plain("OFI-0110: limitation of speed for the combination (on level Combination)", speed),
         plain("OFI-0120: limitation of speed for a pattern (on level Pattern)", speed),
         plain("OFI-0130: limitation of speed for a segment (on level Segment)", speed),
         plain("OFI-0140: limitation of speed for an action (on level Action)", speed)});
    const char* balanceX = "SEW_BALANCE_X";
    add(PARI::SEW_BALANCE_X,
        {plain("OFI-0210: balance in x-direction for the combination (on level Combination)",
               balanceX),
         plain("OFI-0220: balance in x-direction for a pattern (on level Pattern)", balanceX),
         plain("OFI-0230: balance in x-direction for a segment (on level Segment)", balanceX),
         plain("OFI-0240: balance in x-direction for an action (on level Action)", balanceX)});
    const char* balanceY = "SEW_BALANCE_Y";
    add(PARI::SEW_BALANCE_Y,
        {plain("OFI-0310: balance in y-direction for the combination (on level Combination)",
               balanceY),
         plain("OFI-0320: balance in y-direction for a pattern (on level Pattern)", balanceY),
         plain("OFI-0330: balance in y-direction for a segment (on level Segment)", balanceY),
         plain("OFI-0340: balance in y-direction for an action (on level Action)", balanceY)});
    const char* tension = "SEW_THREAD_TENSION";
    add(PARI::SEW_THREAD_TENSION,
        {plain("OFI-0510: set thread-tension for the combination (on level Combination)", tension),
         plain("OFI-0520: set thread-tension for a pattern (on level Pattern)", tension),
         plain("OFI-0530: set thread-tension for a segment (on level Segment)", tension),
         plain("OFI-0540: set thread-tension for an action (on level Action)", tension)});
    // The flag splits the levels: combination and pattern print a "State outputs:" section with
    // "(none)", segment and action a bare "(none)" instead. The level in the headings does not
    // reach the property lines.
    add(PARI::SEW_THREAD_TENSION_STRATEGY,
        {tensionStrategy("OFI-0510: set thread-tension strategy for the combination (on level "
                         "Combination)",
                         true),
         tensionStrategy("OFI-0520: set thread-tension strategy for a pattern (on level Pattern)",
                         true),
         tensionStrategy("OFI-0530: set thread-tension strategy for a segment (on level Segment)",
                         false),
         tensionStrategy("OFI-0540: set thread-tension for an action (on level Action)", false)});
    add(PARI::SEW_LENGTH_CONTROL_MODE,
        {plain("MSR-0100: prepare a combination for buttonhole mode (on level Combination)",
               "SEW_LENGTH_CONTROL_MODE")});
    add(PARI::SEW_LMS_IS_ACTIVE,
        {plain("MSR-0200: prepare a pattern for length measurement with LMS (on level Pattern)",
               "SEW_LMS_IS_ACTIVE")});
    add(PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
        {plain("MSR-0210: prepare a pattern for length measurement with stitch-counting (on "
               "level Pattern)",
               "SEW_STITCH_COUNTER_IS_ACTIVE")});
    add(PARI::SEW_MANUAL_IS_ACTIVE,
        {plain("MSR-0220: prepare a pattern for manual mode (on level Pattern)",
               "SEW_MANUAL_IS_ACTIVE")});
    // The plain block needs the length key alone; the shared block after it describes the
    // user-defined variant, which requires SEW_SEGMENT_CHANGE as well.
    add(PARI::SEW_LMS_CURRENT_LENGTH,
        {plain("MSR-0300: prepare a segment for length measurement with LMS (on level Segment)",
               "SEW_LMS_CURRENT_LENGTH"),
         lmsUserLength});
    // Built like the LMS entry above, with the stitch counter's key and its own shared block.
    add(PARI::SEW_STITCH_COUNTER_AMOUNT,
        {plain("MSR-0350: prepare a segment for length measurement with stitch-counting (on "
               "level Segment)",
               "SEW_STITCH_COUNTER_AMOUNT"),
         counterUserLength});
    add(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
        {plain("MSR-0400: enable user-defined length-control for a pattern in LMS mode (on level "
               "Pattern)",
               "SEW_PATTERN_CUTTING_SPACE_LENGTH")});
    add(PARI::SEW_ACTION_ALLOW_ADJUST_Y,
        {plain("MSR-0500: enable fill-y for an action in LMS mode (on level Action)",
               "SEW_ACTION_ALLOW_ADJUST_Y")});
    add(PARI::SEW_DYNAMIC_FEED_RANGE,
        {plain("MSR-0510: enable dynamic scale y for a segment in LMS mode (on level Segment)",
               "SEW_DYNAMIC_FEED_RANGE")});

    // One block covers three keys, so its text lists the recommendation, the alternatives and the
    // accessories together, each optional and each a state output.
    const SFeatureBlock presserFootInfo =
        info("INF-0200: assign presser foot information (on level Combination)", presserFoot);
    const SFeatureBlock needleInfo =
        info("INF-0210: assign needle information (on level Combination)", needle);
    const SFeatureBlock stitchPlateInfo =
        info("INF-0220: assign stitch plate information (on level Combination)", stitchPlate);
    // All three ids get the identical text, so whichever is looked up shows the whole group. The
    // needle and stitch plate loops do the same.
    for (int id : {PARI::TAV_PRESSER_FOOT_RECOMMENDATION, PARI::TAV_PRESSER_FOOT_ALTERNATIVES,
                   PARI::TAV_PRESSER_FOOT_ACCESSORIES})
    {
        add(id, {presserFootInfo});
    }
    for (int id : {PARI::TAV_NEEDLE_RECOMMENDATION, PARI::TAV_NEEDLE_ALTERNATIVES,
                   PARI::TAV_NEEDLE_ACCESSORIES})
    {
        add(id, {needleInfo});
    }
    for (int id : {PARI::TAV_STITCH_PLATE_RECOMMENDATION, PARI::TAV_STITCH_PLATE_ALTERNATIVES,
                   PARI::TAV_STITCH_PLATE_ACCESSORIES})
    {
        add(id, {stitchPlateInfo});
    }
    // Two blocks because the key has a default on both levels, combination and pattern; the author
    // below is treated alike.
    add(PARI::SEW_DESIGN_VERSION,
        {info("INF-0300: assign design version to a combination (on level Combination)",
              {"SEW_DESIGN_VERSION"}),
         info("INF-0310: assign design version to a pattern (on level Pattern)",
              {"SEW_DESIGN_VERSION"})});
    add(PARI::SEW_DESIGN_AUTHOR,
        {info("INF-0350: assign author information to a combination (on level Combination)",
              {"SEW_DESIGN_AUTHOR"}),
         info("INF-0360: assign author information to a pattern (on level Pattern)",
              {"SEW_DESIGN_AUTHOR"})});
    // From here to SEW_PATTERN_SHOW_PENETRATION_POINT the entries are informational and on pattern
    // level: optional, reported as state output, with "(none)" under the control links.
    add(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE,
        {info("INF-0400: enable use of a pattern inside a combination (on level Pattern)",
              {"SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE"})});
    add(PARI::SEW_PATTERN_IS_ALPHABET_TYPE,
        {info("INF-0410: assign _alphabet type_ information to a pattern (on level Pattern)",
              {"SEW_PATTERN_IS_ALPHABET_TYPE"})});
    add(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE,
        {info("INF-0420: tell, whether a pattern is of type _alphabet_ and already has a shifted "
              "baseline (on level Pattern)",
              {"SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE"})});
    add(PARI::SEW_PATTERN_ASCII_VALUE,
        {info("INF-0430: assign the _ascii-value_ to a pattern (on level Pattern)",
              {"SEW_PATTERN_ASCII_VALUE"})});
    add(PARI::SEW_PATTERN_FAMILY,
        {info("INF-0440: assign _pattern family_ information to a pattern (on level Pattern)",
              {"SEW_PATTERN_FAMILY"})});
    add(PARI::SEW_PATTERN_FAMILY_INDEX,
        {info("INF-0450: assign _pattern family index_ information to a pattern (on level "
              "Pattern)",
              {"SEW_PATTERN_FAMILY_INDEX"})});
    add(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT,
        {info("INF-0460: to show / hide the penetration points in the SAA (on level Pattern)",
              {"SEW_PATTERN_SHOW_PENETRATION_POINT"})});
    // Starts from plain, so the key is a control link and no state output, in contrast to the info
    // entries before it; the wrapper makes its activation optional.
    add(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH,
        {optionalActivation(plain("??todo??: to define the pattern length for the SAA in manual "
                                  "mode (on level Pattern)",
                                  "SEW_SNAPSHOT_SEGMENT_LENGTH"))});
}

} // namespace USP
