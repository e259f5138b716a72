#!/usr/bin/env python3
# Writes sewing_main_page.txt: the main sewing page's tree as the window dump prints it, widget
# and action lines only (the looks have tests of their own), each model by its class without its
# value and range. Transcribed by hand from the page's description: the page and utility area,
# the utility deck on the manual-segment model, the pattern-selection deck on the selection type
# with its seven cards in card order (stitch grid, folder grid, alphabet, number entry,
# combination view, wide list, history), each row with its place, style class, help name, user
# value, style word and press mode as listed there. Widgets that receive children carry 0x8000.
# A list wires its own click into each cell and its step into each scroll button (the
# framework's classes). A list's cells show the model of the node the list hands them, which follows the machine's state:
# their models read "(item)".
# Then the utility deck's cards 1 and 2 and the function bar, with each button's enable model
# after its model and its actions by event; a parameter setting names the first widget that
# shows that parameter.
# Run: python3 sewing_main_page.py > sewing_main_page.txt
import sys

rows = []  # (depth, text)
actions = {}  # row index -> list of action lines

CAT = "UICUtil::CUIStorageDeviceCatalog"
COMBI = "UICSew::CUICSewStitchSnapshotCombination"
SELECTED = "UICSew::CUICSewStitchSnapshotCombination::CModelSelectedPattern"
LOWER = "UICUtil::CUIStorageDeviceCatalog::CModelFilterResult"
MODE = "parameter 81"
ITEM = "(item)"
LIST_ITEM = "UIF::CUIFList::CListItem"
STEP = "UIF::TUIFStepControl<UIF::CUIFList>"  # SEW_MODE_IS_COMBINATION


def add(depth, cls, x, y, w, h, *, container=False, style=None, name=None, user=None, word=None,
        model="own", acts=(), ident=0):
    text = f"{cls} {x},{y},{w},{h}"
    if container:
        text += " flags 0x8000"
    if style:
        text += f' class "{style}"'
    if name:
        text += f' name "{name}"'
    if user:
        text += f" user {user}"
    text += f" id {ident}"
    if word:
        text += f" style {word}"
    if cls in ("CUIFActionButton", "CUIFValueButton"):
        text += f" press {press(acts)}"
    text += f" model {model}"
    if model.startswith(ITEM):
        acts = list(acts) + [f"click: {LIST_ITEM}"]
    rows.append((depth, text, [a for a in acts if not a.startswith("press")]))
    return len(rows)


def press(acts):
    for a in acts:
        if a.startswith("press"):
            return a.split()[1]
    return "0"


def mode_button(depth, name=None):
    add(depth, "CUIFValueButton", 141, 3, 32, 68, name=name, model=MODE)


def scroll(depth, y, up):
    add(depth, "CUIFActionButton", 141, y, 32, 32, style="scroll",
        name="w0326" if up else "w0219", acts=["press 1", f"click: {STEP}"])


def cells(depth, xs, ys, w, h, **kw):
    for y in ys:
        for x in xs:
            add(depth, "CUIFActionButton", x, y, w, h, model=ITEM, **kw)


# The page, the utility area, the utility deck, the selection holder, the selection deck.
add(0, "CUIFPanel", 0, 0, 320, 234, container=True, style="swgmain")
add(1, "CUIFPanel", 142, 0, 178, 234, container=True, style="_swgutility")
add(2, "CUIFCardDeck", 0, 0, 178, 162, container=True,
    model="UICSew::CUICSewModelIsManualSegmentFeatureActive")
add(3, "CUIFPanel", 0, 0, 178, 162, container=True)
add(4, "CUIFCardDeck", 0, 0, 178, 162, container=True,
    model="UICSew::CUICSewControl::CModelPatternSelectionType")

# Card 0: stitch grid.
add(5, "CUIFPanel", 0, 0, 178, 162, container=True, user=1)
add(6, "CUIFList", 0, 2, 140, 160, container=True, style="list", model=CAT)
cells(7, [1, 36, 71, 106], [1, 54, 107], 32, 50, user=1)
scroll(6, 74, True)
scroll(6, 109, False)
mode_button(6, "w4588")

# Card 1: folder grid.
add(5, "CUIFPanel", 0, 0, 178, 162, container=True, user=2)
scroll(6, 74, True)
scroll(6, 109, False)
add(6, "CUIFList", 0, 2, 140, 159, container=True, style="list", model=CAT)
cells(7, [1, 71], [1, 54, 107], 67, 50, name="w0425")
mode_button(6)

# Card 2: alphabet.
FILTER = "UICUtil::CUIStorageDeviceCatalog::CActionSetFilterProperty"
add(5, "CUIFPanel", 0, 0, 178, 162, container=True, user=3)
for layer in (1, 2):
    if layer == 1:
        add(6, "CUIFPanel", 0, 0, 178, 162, container=True)
    else:
        add(6, "CUIFPanel", 0, 0, 178, 162, container=True, model=LOWER)
    add(7, "CUIFList", 0, 30, 140, 132 if layer == 1 else 130, container=True, style="list",
        model=CAT)
    for y in (0, 42, 84):
        for x in (1, 36, 71, 106):
            if layer == 2 and (x, y) == (106, 84):
                continue
            add(8, "CUIFActionButton", x, y, 32, 40, user=1, model=ITEM)
    scroll(7, 74, True)
    scroll(7, 114, False)
    add(7, "CUIFCardDeck", 2, 1, 136, 28, container=True, model=MODE)
    add(8, "CUIFPanel", 0, 0, 136, 28, word="0x8000", model=SELECTED)
    add(8, "CUIFPanel", 0, 0, 136, 28, container=True)
    add(9, "CUIFList", 0, 0, 136, 28, container=True, style="list", word="0x4000", model=COMBI)
    for x in (1, 27, 53, 79, 105):
        add(10, "CUIFActionButton", x, 0, 26, 28, word="0x8000", model=ITEM)
    if layer == 2:
        add(7, "CUIFPanel", 106, 114, 32, 40, container=True)
        deck = add(8, "CUIFCardDeck", 0, 0, 32, 40, container=True,
                   model="UIF::CUIFDefaultValueModel", acts=[f"hide: {FILTER}"])
        add(9, "CUIFPanel", 0, 0, 32, 40, container=True)
        add(10, "CUIFActionButton", 0, 0, 32, 40, name="w0423", model=LOWER,
            acts=[f"click: select 1 of #{deck}", f"show: {FILTER}"])
        add(9, "CUIFPanel", 0, 0, 32, 40, container=True)
        add(10, "CUIFActionButton", 0, 0, 32, 40, name="w0423", model=LOWER,
            acts=[f"click: select 0 of #{deck}", f"show: {FILTER}"])
    mode_button(7)

# Card 3: number entry.
TEXT = "UICUtil::CUIModelText"
add(5, "CUIFPanel", 0, 0, 178, 162, container=True, style="_box", user=4)
add(6, "CUIFActionButton", 1, 3, 88, 32, style="list", model=TEXT,
    acts=[f"click: {TEXT}::CActionClear", f"show: {TEXT}::CActionClear"])
add(6, "CUIFActionButton", 95, 3, 40, 32, style="list",
    acts=["press 1", f"click: {TEXT}::CActionBackSpace"])
for i in range(10):
    add(6, "CUIFActionButton", [1, 36, 71, 106, 141][i % 5], 42 if i < 5 else 80, 32, 32,
        style="list", acts=[f"click: {TEXT}::CActionAddText"])
add(6, "CUIFActionButton", 45, 119, 40, 35, style="ok", acts=[f"click: {TEXT}::CActionFinished"])
# The type model is first shown by the selection deck (#5).
add(6, "CUIFActionButton", 88, 119, 40, 35, style="esc", acts=["click: select 0 of #5"])
add(6, "CUIFPanel", 141, 3, 32, 32)

# Card 4: combination view.
MIE = "UICUtil::CUIManualIncrementEncoder::CMIEMapAction"
add(5, "CUIFPanel", 0, 0, 178, 162, container=True, user=5)
add(6, "CUIFPanel", 4, 3, 170, 149, container=True, style="_box", word="0x2400", model=SELECTED,
    acts=[f"show: {MIE}::CActionPushParamAction", f"hide: {MIE}::CActionPopAction"])
add(7, "CUIFPanel", 72, 117, 30, 30, model="parameter 107")
add(7, "CUIFPanel", 72, 117, 30, 30, model="parameter 106")

# Card 5: wide list.
add(5, "CUIFPanel", 0, 0, 178, 162, container=True, user=6)
add(6, "CUIFList", 1, 3, 139, 158, container=True, style="list", model=CAT)
cells(7, [0], [0, 54, 108], 137, 50, user=1)
scroll(6, 75, True)
scroll(6, 111, False)
mode_button(6)

# Card 6: history.
add(5, "CUIFPanel", 0, 0, 178, 162, container=True, user=7)
add(6, "CUIFList", 1, 3, 139, 159, container=True, style="list",
    model="UICSew::CUICSewModelHistory")
cells(7, [0, 35, 70, 105], [0, 53, 106], 32, 50, user=1)
scroll(6, 74, True)
scroll(6, 109, False)
mode_button(6)

# The utility deck's card 1: manual segments. Segment cells are the list's items and take the
# selection type as enable model; the escape button is transparent although it has no children.
SELTYPE = "UICSew::CUICSewControl::CModelPatternSelectionType"
ENABLE = f" enable {SELTYPE}"
SET = "UIF::CUIFActionSelectValue"
add(3, "CUIFPanel", 0, 0, 178, 162, container=True, style="_dialogbar")
add(4, "CUIFList", 1, 0, 176, 162, container=True, style="_box", word="0x4000", model=SELECTED)
for i, (x, y) in enumerate([(0, 3), (43, 3), (86, 3), (129, 3), (0, 80), (43, 80), (86, 80)]):
    add(5, "CUIFActionButton", x, y, 39 if i == 4 else 40, 74, style="list", user=1,
        model=ITEM + ENABLE)
add(4, "CUIFActionButton", 130, 99, 40, 35, container=True, style="esc", name="w0321",
    acts=["click: select 0 of {owner:parameter 61}"])

# Card 2: tapering. Position is parameter 302, angle 303; each preset's pair of actions sets the
# position, then the angle; the tapering deck's switches come after them. The navigation deck's
# card for any other setting comes first (the deck shows its first card when none matches).
POS, ANG = "{owner:parameter 302}", "{owner:parameter 303}"
SUM = "UIF::CUIFIncrementedValueModel"
add(3, "CUIFPanel", 0, 0, 178, 162, container=True)
add(4, "CUIFList", 1, 3, 33, 158, container=True, style="list", word="0x4000", model=SELECTED)
for i in range(3):
    add(5, "CUIFActionButton", 0, 53 * i, 32, 50, name=f"w462{i}", user=1, model=ITEM + ENABLE)
taper = add(4, "CUIFCardDeck", 35, 2, 142, 160, container=True, model="UIF::CUIFDefaultValueModel")
view = add(5, "CUIFPanel", 0, 0, 142, 160, container=True, style="_box")
add(6, "CUIFCardDeck", 1, 1, 140, 121, container=True, model=SUM)
for user in (45, 44, 46, 59):
    add(7, "CUIFPanel", 0, 0, 140, 121, style="_3d", user=user)
add(6, "CUIFActionButton", 106, 126, 32, 32, name="w0266", acts=["click: select 0 of #3"])
add(6, "CUIFCardDeck", 36, 126, 67, 32, container=True, model=SUM)


def pair(position, angle):
    return [f"click: select {position} of {POS}", f"click: select {angle} of {ANG}"]


def nav(depth, x, acts, name=None):
    add(depth, "CUIFActionButton", x, 0, 32, 32, style="scroll", name=name,
        acts=["press 1"] + acts)


add(7, "CUIFPanel", 0, 0, 67, 32, container=True)
nav(8, 0, pair(-1, 60) + [f"click: select 0 of #{taper}"])
nav(8, 35, [f"click: select 1 of #{taper}"])
add(7, "CUIFPanel", 0, 0, 67, 32, container=True, user=45)
nav(8, 35, pair(-1, 45), name="w4618")
add(8, "CUIFPanel", 0, 0, 32, 32, name="w4619")
add(7, "CUIFPanel", 0, 0, 67, 32, container=True, user=44)
nav(8, 0, pair(0, 45))
nav(8, 35, pair(1, 45))
add(7, "CUIFPanel", 0, 0, 67, 32, container=True, user=46)
nav(8, 0, pair(-1, 45))
nav(8, 35, pair(-1, 60))
add(7, "CUIFPanel", 0, 0, 67, 32, container=True, user=59)
nav(8, 0, pair(1, 45))
nav(8, 35, [f"click: select 1 of #{taper}"])
FROM = "click: UIF::CUIFActionSelectValueFromModel"
add(5, "CUIFPanel", 0, 0, 142, 160, container=True, style="_box")
add(6, "CUIFActionButton", 36, 126, 32, 32, style="scroll",
    acts=["press 1"] + pair(-1, 60) + [f"click: select 0 of #{taper}"])
add(6, "CUIFActionButton", 106, 126, 32, 32, name="w0266", acts=["click: select 0 of #3"])
for x, y in ((36, 19), (106, 19), (36, 76), (106, 76)):
    add(6, "CUIFActionButton", x, y, 32, 32, acts=["press 1", FROM])
add(6, "CUIFPanel", 68, 35, 38, 59)
add(6, "CUIFValueButton", 71, 3, 32, 32, style="self", model="parameter 302")
add(6, "CUIFValueButton", 72, 94, 32, 32, style="self", model="parameter 303")

# The function bar on SEW_MODE_IS_COMBINATION (81), the utility panel's second child. Favourite
# numbers: 9 balance, 10 securing pattern, 11 end counters, 13 selection by number; each
# registers when shown and unregisters when hidden. Opening a page (after the tree): balance 1,
# security 4, tension 6, memory 7, pressure 9 of the page stack, outside this page.
FAV = ["show: UICUtil::CUIFavoriteFunction::CActionRegisterWidget",
       "hide: UICUtil::CUIFavoriteFunction::CActionUnregisterWidget"]
SECURITY = "UICSew::CUICSewModelSecuritySelected"
BALANCE = "UICSew::CUICSewModelBalanceFFYFFXUFY"
CLOCK = "UICUtil::CUIClock::CUIModelTime"
CLOCK_ACTION = "click: UICKR7::CUIWinClock"
HIGHLIGHT = "UIF::CUIFSelectedValueModel"
bar = add(2, "CUIFCardDeck", 0, 164, 178, 70, container=True, model="parameter 81")


def security(depth):
    add(depth, "CUIFActionButton", 71, 35, 32, 32, name="w0226", model=SECURITY + ENABLE,
        acts=["click: select 4"])


def end_counter(depth, count, remainder):
    add(depth, "CUIFValueButton", 36, 35, 32, 32, container=True, name="w0200",
        model=f"parameter {count}{ENABLE}", acts=["press 2"] + FAV)
    add(depth + 1, "CUIFPanel", 10, 9, 15, 13, model=f"parameter {remainder}")


def balance(depth):
    add(depth, "CUIFActionButton", 1, 0, 32, 32, name="w0227", model=BALANCE,
        acts=["click: select 1"] + FAV)


def tension(depth):
    add(depth, "CUIFActionButton", 36, 0, 32, 32, container=True, name="w0230",
        model="parameter 14", acts=["click: select 6"])
    add(depth + 1, "CUIFBarGraph", 3, 3, 6, 23, model="parameter 14")
    add(depth + 1, "CUIFPanel", 10, 3, 21, 10, model="parameter 14")
    add(depth + 1, "CUIFCardDeck", 12, 15, 18, 15, container=True, model=HIGHLIGHT)
    add(depth + 2, "CUIFPanel", 0, 0, 18, 15)
    add(depth + 2, "CUIFPanel", 0, 0, 18, 15)


def pressure(depth):
    add(depth, "CUIFActionButton", 71, 0, 32, 32, container=True, name="w4570",
        model="parameter 316", acts=["click: select 9"])
    add(depth + 1, "CUIFPanel", 11, 3, 20, 10, model="parameter 316")


def clock(depth):
    add(depth, "CUIFActionButton", 141, 35, 37, 32, name="w4571", model=CLOCK,
        acts=[CLOCK_ACTION])


def feed_dog(depth):
    add(depth, "CUIFCardDeck", 106, 0, 32, 32, container=True, model="parameter 55")
    add(depth + 1, "CUIFPanel", 0, 0, 32, 32, container=True)
    add(depth + 2, "CUIFValueButton", 0, 0, 32, 32, style="self", name="w4604",
        model="parameter 55" + ENABLE)
    add(depth + 1, "CUIFPanel", 0, 0, 32, 32, container=True)
    add(depth + 2, "CUIFActionButton", 0, 0, 32, 32, name="w4604", model="own" + ENABLE,
        acts=["click: select 0 of {owner:parameter 55}"])


# Card 0: single pattern.
add(3, "CUIFPanel", 0, 0, 178, 70, container=True)
add(4, "CUIFValueButton", 106, 35, 32, 32, name="w0234", model=SELTYPE, acts=FAV)
security(4)
end_counter(4, 23, 26)
balance(4)
tension(4)
add(4, "CUIFCardDeck", 106, 35, 32, 32, container=True, model="parameter 61")
add(5, "CUIFPanel", 0, 0, 32, 32, container=True)
add(6, "CUIFValueButton", 0, 0, 32, 32, name="w0234", model=SELTYPE, acts=FAV)
add(5, "CUIFPanel", 0, 0, 32, 32)
pressure(4)
clock(4)
feed_dog(4)
add(4, "CUIFCardDeck", 1, 35, 32, 32, container=True, model=HIGHLIGHT)
for _ in range(2):
    add(5, "CUIFPanel", 0, 0, 32, 32, container=True)
    add(6, "CUIFValueButton", 0, 0, 32, 32, name="w0229", model="parameter 56")

# Card 1: combination.
add(3, "CUIFPanel", 0, 0, 178, 70, container=True)
security(4)
add(4, "CUIFActionButton", 141, 0, 32, 32, container=True, name="w0344", model="own" + ENABLE,
    acts=["click: select 7"])
add(5, "CUIFCardDeck", 3, 2, 28, 28, container=True,
    model="UICSew::CUICSewControl::CModelIsCombiModified")
add(6, "CUIFPanel", 0, 0, 28, 28)
add(6, "CUIFPanel", 0, 0, 28, 28, container=True)
add(7, "CUIFCardDeck", 0, 0, 28, 28, container=True, model="UIF::CUIFDefaultValueModel")
add(8, "CUIFPanel", 0, 0, 28, 28)
add(8, "CUIFPanel", 0, 0, 28, 28)
balance(4)
add(4, "CUIFValueButton", 106, 35, 32, 32, name="w0234", model=SELTYPE + ENABLE, acts=FAV)
end_counter(4, 22, 25)
ICON = "show: UICSew::CUICSewStitchSnapshot::CActionSetPatternTypeIcon"
add(4, "CUIFActionButton", 1, 35, 32, 32, name="w0229", model="own" + ENABLE,
    acts=["click: UICSew::CUICSewControl::CActionSelectUtilityPattern", FAV[0], ICON, ICON,
          FAV[1]])
clock(4)
feed_dog(4)
tension(4)
pressure(4)


# The stitch view, the page's second child: the bare length scale, the bare width scales on the
# width class (user values 5.5 and 9), the pattern function buttons, the pattern area deck, the
# width and length buttons (reset to default; knobs 1 and 2 pushed on show, popped on hide), the
# presser-foot indicator and the needle position bar. Parameters: SEW_MODE_IS_COMBINATION 81,
# SEW_PATTERN_HAS_SIDEWAY_MOTION 120, SEW_COMBINATION_NUMBER 43, SEW_PERMANENT_REVERSE_Y 226,
# TAV_LOWER_BOBBIN_FILL_LEVEL 337, SEW_BACK_STEPPING_MODE 347, SEW_SEGMENT_CHANGE 20,
# TAV_PRESSER_FOOT_RECOMMENDATION 217, TAV_THREADLESS_STITCHING 440, SEW_LENGTH_CONTROL_MODE 82,
# SEW_SCALE_X 215, SEW_SCALE_Y 216, SEW_OFFSET_X 214. Page switches come after the tree: pattern
# areas 5, combination overview 2, subdivider 0, length measurement 8, tapering 10, darning 16,
# cutting space width 15, presser-foot indicator 14.
OWN_DECK = "UIF::CUIFDefaultValueModel"
FEATURE = "UICSew::CUICSewModelHasLengthControlFeature"
WIDTH = "UICSew::CUICSewModelStitchWidth"
# The decks read the width class through a model that keeps the last class with a scale at 11.
WIDTH_CLASS = "UICKR7::SewPage::CModelMatchedWidthClass"
LENGTH = "UICSew::CUICSewModelStitchLength"
POSITION = "UICSew::CUICSewStitchSnapshotCombination::CModelPatternPosition"
BEGIN = "UICSew::CUICSewModelPositionAtCombiBegin"
PUSH = [f"show: {MIE}::CActionPushParamAction", f"hide: {MIE}::CActionPopAction"]
view = add(1, "CUIFPanel", 0, 0, 142, 234, container=True, style="_swgwysiwyg")
add(2, "CUIFPanel", 4, 39, 30, 86, style="self")
add(2, "CUIFCardDeck", 40, 5, 99, 28, container=True, model=WIDTH_CLASS)
for user in ("5.5", "9"):
    add(3, "CUIFPanel", 0, 0, 99, 28, container=True, user=user)
    add(4, "CUIFPanel", 0, 0, 78, 22, style="self")

# The pattern function buttons (child 3) on SEW_MODE_IS_COMBINATION, then the length-control
# feature. Favourites: 1 long stitch, 2 left-right mirror, 3 up-down mirror, 4 elongation.
# Parameters: SEW_ELONGATION_FACTOR 183, mirrors 34 and 37, SEW_SKIP_STITCHES_COUNT 213,
# SEW_STITCH_COUNTER_IS_ACTIVE 123, SEW_STITCH_COUNTER_AMOUNT 63, SEW_PATTERN_FAMILY_INDEX 203,
# SEW_PATTERN_CUTTING_SPACE_LENGTH 167, SEW_LMS_IS_ACTIVE 122, SEW_MM_COUNTER_IS_ACTIVE 314,
# SEW_PATTERN_CUTTING_SPACE_WIDTH 128, SEW_PATTERN_TAPERING_LENGTH 304,
# SEW_PATTERN_DARNING_LENGTH 395, SEW_MANUAL_IS_ACTIVE 61.
REWIND = "click: UICSew::CUIActionSewRewindToStart"


def fbutton(depth, x, y, name, param, acts=(), enable=True, cls="CUIFValueButton",
            container=False):
    model = param if param.startswith(("own", "U")) else f"parameter {param}"
    add(depth, cls, x, y, 32, 32, container=container, name=name,
        model=model + (ENABLE if enable else ""), acts=acts)


def common_front(depth, long_stitch_container=False):
    fbutton(depth, 3, 35, "w0241", "183", acts=["press 2"] + FAV)
    fbutton(depth, 38, 70, "w0239", "34", acts=FAV)
    fbutton(depth, 73, 70, "w0238", "37", acts=FAV)
    fbutton(depth, 3, 0, "w0240", "213", acts=["press 2"] + FAV)


def begin(depth):
    fbutton(depth, 3, 70, "w0245", BEGIN, acts=[REWIND], cls="CUIFActionButton")


def family(depth):
    fbutton(depth, 3, 0, "w0316", "203", acts=["press 2"], container=True)
    add(depth + 1, "CUIFCardDeck", 1, 1, 30, 30, container=True, model="UIF::CUIFMaxValueModel")
    for icons in (2, 3):
        add(depth + 2, "CUIFPanel", 0, 0, 30, 30, container=True)
        add(depth + 3, "CUIFCardDeck", 0, 0, 30, 30, container=True, model="parameter 203")
        for _ in range(icons):
            add(depth + 4, "CUIFPanel", 0, 0, 30, 30)


add(2, "CUIFCardDeck", 0, 129, 142, 105, container=True, model="parameter 81")
add(3, "CUIFPanel", 0, 0, 142, 105, container=True)
add(4, "CUIFCardDeck", 0, 0, 142, 105, container=True, model=FEATURE)
# Plain card.
add(5, "CUIFPanel", 0, 0, 142, 105, container=True)
common_front(6)
fbutton(6, 108, 70, "w0232", "123", container=True)
add(7, "CUIFPanel", 2, 15, 30, 16, model="parameter 63")
begin(6)
family(6)
# Length card.
add(5, "CUIFPanel", 0, 0, 142, 105, container=True)
fbutton(6, 73, 70, "w0286", "167", cls="CUIFActionButton", acts=["click: select 8"])
fbutton(6, 3, 35, "w0426", "122")
fbutton(6, 3, 0, "w0240", "213", acts=["press 2"] + FAV)
fbutton(6, 108, 70, "w0232", "123", enable=False)
begin(6)
fbutton(6, 108, 70, "w4593", "314")
fbutton(6, 3, 0, "w4605", "128", cls="CUIFActionButton", enable=False, acts=["click: select 15"])
fbutton(6, 73, 70, "w4592", "304", cls="CUIFActionButton", acts=["click: select 10"])
fbutton(6, 73, 70, "w4594", "395", cls="CUIFActionButton", acts=["click: select 16"])
add(6, "CUIFCardDeck", 38, 70, 32, 32, container=True,
    model="UICSew::CUICSewModelIsManualSegmentFeatureActive")
for name in ("w0321", "w0321", "w4784"):
    add(7, "CUIFPanel", 0, 0, 32, 32, container=True)
    fbutton(8, 0, 0, name, "61", container=True)
# Combination card, its one-card deck and the buttons card.
add(3, "CUIFPanel", 0, 0, 142, 105, container=True)
add(4, "CUIFCardDeck", 0, 0, 142, 105, container=True, model=OWN_DECK)
add(5, "CUIFPanel", 0, 0, 142, 105, container=True)
common_front(6)
fbutton(6, 108, 70, "w0453", "own", cls="CUIFActionButton",
        acts=["click: UICSew::CUICSewControl::CActionSelectUtilityPattern", "click: select 0",
              ICON])
begin(6)
family(6)

# The pattern area deck (child 4): single view, length-control view, combination view.
LOW = "UIF::CUIFSelectedValueModel"


def icon_deck(depth, x, y, w, h, param, icons):
    add(depth, "CUIFCardDeck", x, y, w, h, container=True, model=f"parameter {param}")
    for _ in range(icons + 1):
        add(depth + 1, "CUIFPanel", 0, 0, w, h)


def sideways(depth):
    icon_deck(depth, 5, 4, 20, 19, 120, 1)


def number(depth, x, y, w):
    add(depth, "CUIFPanel", x, y, w, 20, model="parameter 43")


def reverse(depth):
    icon_deck(depth, 26, 2, 24, 24, 226, 1)


def bobbin(depth, x, y, h):
    add(depth, "CUIFCardDeck", x, y, 24, h, container=True, model=LOW)
    add(depth + 1, "CUIFPanel", 0, 0, 24, h)
    add(depth + 1, "CUIFPanel", 0, 0, 24, h, container=True)
    add(depth + 2, "CUIFCardDeck", 0, 0, 24, h, container=True, model=OWN_DECK)
    add(depth + 3, "CUIFPanel", 0, 0, 24, h)
    add(depth + 3, "CUIFPanel", 0, 0, 24, h, model="parameter 337")


def back_stepping(depth, x, y):
    icon_deck(depth, x, y, 24, 24, 347, 2)


def quick_reverse(depth):
    add(depth, "CUIFCardDeck", 2, 2, 24, 24, container=True, model="parameter 20")
    add(depth + 1, "CUIFPanel", 0, 0, 24, 24, container=True)
    add(depth + 2, "CUIFCardDeck", 0, 0, 24, 24, container=True, model=OWN_DECK)
    add(depth + 3, "CUIFPanel", 0, 0, 24, 24)
    add(depth + 3, "CUIFPanel", 0, 0, 24, 24)
    add(depth + 1, "CUIFPanel", 0, 0, 24, 24, user=1)


def recommendation(depth, x, y, w):
    add(depth, "CUIFPanel", x, y, w, 23, model="parameter 217")


add(2, "CUIFCardDeck", 38, 56, 103, 140, container=True, model="parameter 81")
add(3, "CUIFPanel", 0, 0, 103, 140, container=True)
add(4, "CUIFCardDeck", 0, 0, 103, 140, container=True, style="self", model=FEATURE)
# Single view.
add(5, "CUIFPanel", 0, 0, 103, 140, container=True)
add(6, "CUIFActionButton", 6, 0, 90, 140, container=True, style="self", name="w0427",
    acts=["click: select 5"])
add(7, "CUIFPanel", 1, 14, 87, 126, word="0x0440", model=SELECTED)
sideways(7)
number(7, 49, 1, 39)
reverse(7)
bobbin(7, 3, 28, 30)
back_stepping(7, 2, 2)
quick_reverse(7)
recommendation(7, 61, 19, 27)
add(7, "CUIFPanel", 36, 44, 53, 60, model="parameter 440")
# Length-control view: the mode strip (user values 4, 1, 5, 3, 2, 6, 7), then the pattern area.
add(5, "CUIFPanel", 0, 0, 103, 140, container=True)
add(6, "CUIFCardDeck", 0, 108, 103, 25, container=True, model="parameter 82")
for user in (4, 1, 5, 3, 2, 6, 7):
    add(7, "CUIFPanel", 0, 0, 103, 25, user=user)
add(6, "CUIFActionButton", 6, 0, 90, 105, container=True, style="self", name="w0427",
    acts=["click: select 5"])
back_stepping(7, 2, 2)
number(7, 47, 2, 40)
add(7, "CUIFPanel", 0, 14, 90, 85, word="0x0440", model=SELECTED)
quick_reverse(7)
reverse(7)
bobbin(7, 3, 28, 30)
recommendation(7, 62, 19, 27)
# Combination view: the list of four cells (the first with the foot recommendation), the
# overview, delete and cursor buttons, the bobbin and back-stepping decks.
add(3, "CUIFPanel", 0, 0, 103, 140, container=True)
add(4, "CUIFCardDeck", 0, 0, 103, 140, container=True, model=OWN_DECK)
add(5, "CUIFPanel", 0, 0, 103, 140, container=True)
add(6, "CUIFList", 0, 0, 68, 140, container=True, style="list", word="0x4000", model=COMBI)
for y in (3, 38, 73, 108):
    add(7, "CUIFActionButton", 0, y, 67, 32, container=(y == 3), name="w0428", word="0x2100",
        model=ITEM + ENABLE)
    if y == 3:
        recommendation(8, 44, 5, 22)
add(6, "CUIFActionButton", 70, 73, 32, 32, name="w0376", model="own" + ENABLE,
    acts=["press 1", "click: select 2"])
add(6, "CUIFActionButton", 70, 108, 32, 32, name="w0251", model="own" + ENABLE,
    acts=["press 1", "click: UICSew::CUIActionSewRemovePattern"])
add(6, "CUIFValueButton", 70, 3, 32, 32, name="w4590", model=POSITION + ENABLE, acts=["press 1"])
add(6, "CUIFValueButton", 70, 38, 32, 32, name="w4589", model=POSITION + ENABLE, acts=["press 1"])
bobbin(6, 4, 3, 32)
back_stepping(6, 2, 7)

# The width button (child 5) with its bar deck on the width class; the length button (child 6).
add(2, "CUIFValueButton", 38, 3, 102, 32, container=True, name="w0260", model="parameter 215",
    acts=PUSH)
add(3, "CUIFCardDeck", 2, 2, 99, 28, container=True, model=WIDTH_CLASS)
for user, w in (("5.5", 99), ("9", 97)):
    add(4, "CUIFPanel", 0, 0, 99, 28, container=True, user=user, model="parameter 215")
    add(5, "CUIFBarGraph", 27, 15, 65, 6, model=WIDTH)
    add(5, "CUIFBarGraph", 27, 21, 65, 3, model=WIDTH)
    add(5, "CUIFPanel", 0, 0, w, 28, style="self", model=WIDTH)
add(2, "CUIFValueButton", 3, 37, 32, 89, container=True, name="w0257", model="parameter 216",
    acts=PUSH)
add(3, "CUIFPanel", 1, 2, 30, 86, container=True, model="parameter 216")
add(4, "CUIFBarGraph", 18, 19, 6, 60, model="parameter 216")
add(4, "CUIFBarGraph", 24, 19, 3, 60, model="parameter 216")
add(4, "CUIFPanel", 0, 0, 30, 86, style="self", model=LENGTH)

# The presser-foot indicator (child 7): TAV_PRESSER_FOOT_IS_UP 54, TAV_PRESSER_FOOT_RECOGNIZED
# 369, TAV_PRESSER_FOOT_NAME 350, TAV_FEED_DOG_IS_UP 55, SEW_NEEDLE_STOP_POSITION_IS_UP 39; the
# four small foot icons have the id 1.
add(2, "CUIFActionButton", 3, 3, 32, 32, container=True, style="self", name="w0239",
    acts=["click: select 14"])
add(3, "CUIFPanel", 2, 1, 22, 30, container=True, name="w0236")
add(4, "CUIFCardDeck", 0, 0, 22, 26, container=True, model="parameter 54")
add(5, "CUIFPanel", 0, 0, 22, 26, container=True)
add(6, "CUIFCardDeck", 0, 0, 22, 26, container=True, model="parameter 369")
add(7, "CUIFPanel", 0, 0, 22, 26)
add(7, "CUIFPanel", 0, 0, 22, 26, container=True, model="parameter 350")
add(8, "CUIFPanel", 0, 13, 22, 12)
add(5, "CUIFPanel", 0, 0, 22, 26, container=True)
add(6, "CUIFCardDeck", 0, 0, 22, 26, container=True, model="parameter 369")
add(7, "CUIFPanel", 0, 0, 22, 26, container=True)
add(8, "CUIFCardDeck", 0, 0, 22, 26, container=True, model=OWN_DECK)
add(9, "CUIFPanel", 0, 0, 22, 26, container=True)
add(10, "CUIFPanel", 0, 1, 16, 20, ident=1)
add(9, "CUIFPanel", 0, 0, 22, 26, container=True)
add(10, "CUIFPanel", 0, 6, 16, 20, ident=1)
add(7, "CUIFPanel", 0, 0, 22, 26, container=True, model="parameter 350")
add(8, "CUIFCardDeck", 0, 13, 22, 12, container=True, model=OWN_DECK)
add(9, "CUIFPanel", 0, 0, 22, 12, container=True)
add(10, "CUIFPanel", 0, 0, 22, 8, ident=1)
add(9, "CUIFPanel", 0, 0, 22, 12, container=True)
add(10, "CUIFPanel", 0, 0, 22, 12, ident=1)
add(4, "CUIFCardDeck", 0, 25, 22, 5, container=True, model="parameter 55")
add(5, "CUIFPanel", 0, 0, 22, 5, container=True)
add(6, "CUIFCardDeck", 0, 0, 22, 5, container=True, model=OWN_DECK)
add(7, "CUIFPanel", 0, 0, 22, 5)
add(7, "CUIFPanel", 0, 0, 22, 5)
add(5, "CUIFPanel", 0, 0, 22, 5)
add(3, "CUIFPanel", 25, 2, 5, 28, name="w0228", model="parameter 39")

# The needle position frame (child 8) and its bar on SEW_OFFSET_X.
add(2, "CUIFPanel", 42, 39, 96, 8, container=True, style="self", name="w0336")
add(3, "CUIFBarGraph", 1, 0, 92, 8, model="parameter 214")


def owner(model):
    for number, (_, text, _) in enumerate(rows, 1):
        if text.split(" model ", 1)[1].split(" enable ")[0] == model:
            return f"#{number}"
    raise SystemExit(f"no widget shows {model}")


out = sys.stdout
for number, (depth, text, acts) in enumerate(rows, 1):
    out.write("  " * depth + f"#{number} {text}\n")
    # Actions by event, as the dump lists them: clicks, shows, hides.
    for event in ("click:", "show:", "hide:"):
        for a in acts:
            if a.startswith(event):
                while "{owner:" in a:
                    start = a.index("{owner:")
                    end = a.index("}", start)
                    a = a[:start] + owner(a[start + 7:end]) + a[end + 1:]
                out.write("  " * (depth + 1) + a + "\n")
