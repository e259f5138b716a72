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
        model="own", acts=()):
    text = f"{cls} {x},{y},{w},{h}"
    if container:
        text += " flags 0x8000"
    if style:
        text += f' class "{style}"'
    if name:
        text += f' name "{name}"'
    if user:
        text += f" user {user}"
    text += " id 0"
    if word:
        text += f" style {word}"
    if cls in ("CUIFActionButton", "CUIFValueButton"):
        text += f" press {press(acts)}"
    text += f" model {model}"
    if model == ITEM:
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

out = sys.stdout
for number, (depth, text, acts) in enumerate(rows, 1):
    out.write("  " * depth + f"#{number} {text}\n")
    for a in acts:
        out.write("  " * (depth + 1) + a + "\n")
