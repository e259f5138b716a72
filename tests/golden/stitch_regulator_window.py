#!/usr/bin/env python3
"""Writes stitch_regulator_window.txt, the stitch-regulator window's tree as the road test dumps
it, from the window's description: every widget of its tables in build order with its class, box,
style word, style class, name, user value, widget id, press mode, look, model, settings and
actions. Rows are numbered in build order; a widget that receives children (and the snapshot box)
carries the flag 0x8000. Run it from this folder; it was written before the window ran."""

SEW = "UICSew::"
UTIL = "UICUtil::"
MIE = "UICUtil::CUIManualIncrementEncoder::CMIEMapAction::"
SAVE = "UICUtil::CUIActionSaveRestoreParams::CActionSave"
RESTORE = "UICUtil::CUIActionSaveRestoreParams::CActionRestore"
MODE = "UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode"
REGISTER = "UICUtil::CUIFavoriteFunction::CActionRegisterWidget"
UNREGISTER = "UICUtil::CUIFavoriteFunction::CActionUnregisterWidget"
CLOCK_WINDOW = "UICKR7::CUIWinClock"
CLOCK = "UICUtil::CUIClock::CUIModelTime"
CATALOG = "UICUtil::CUIStorageDeviceCatalog"
SELECTED = "UICSew::CUICSewStitchSnapshotCombination::CModelSelectedPattern"
FLAG = "UIF::CUIFSelectedValueModel"

# The offset bar and the pressure bar look alike: their fills, (0, 255, 255) and (128, 255, 255),
# are both shown as (160, 240, 245), so the dump names them together.

# Parameter ids.
TENSION, OFFSET, COMBINATION, FOOT_UP, SECURING = 14, 15, 43, 54, 56
NEEDLE, PLATE, AUDIO, BEEP, SHOT = 65, 67, 84, 101, 102
OFFSET_X, SCALE_X, SCALE_Y, NEEDLE_STOP, ZLT_SECURING = 214, 215, 216, 260, 292
PRESSURE, BOBBIN = 316, 337


class W:
    def __init__(self, kind, box, look="Plain", model="own", children=(), style=None, cls=None,
                 name=None, user=None, wid=0, press=None, settings="", actions=(), key=None):
        self.kind, self.box, self.look, self.model = kind, box, look, model
        self.children, self.style, self.cls, self.name = list(children), style, cls, name
        self.user, self.wid, self.press, self.settings = user, wid, press, settings
        self.actions, self.key = list(actions), key


def P(box, look="Plain", **kw):
    return W("Panel", box, look, **kw)


def D(box, look="Plain", **kw):
    return W("Deck", box, look, **kw)


def A(box, look, **kw):
    kw.setdefault("press", 0)
    return W("ActionButton", box, look, **kw)


def V(box, look, **kw):
    kw.setdefault("press", 0)
    return W("ValueButton", box, look, **kw)


# A bar's range is written only where the window sets one in place of its model's limits.
def B(box, look, model, rng=None, **kw):
    return W("Bar", box, look, model, settings=" range " + rng if rng else "", **kw)


def knob(k, pid=None, value=False):
    push = MIE + ("CActionPushValueAction" if value else "CActionPushParamAction")
    return [("show", push)], [("hide", MIE + "CActionPopAction")]


def knobs(*ks):
    shows, hides = [], []
    for k in ks:
        s, h = knob(k)
        shows += s
        hides += h
    return shows + hides


# Page selections refer to decks by key; resolved to row numbers after numbering.
def page(n):
    return ("click", ("select", n, "pages"))


def leave_help():
    return ("click", ("select", 0, "help"))


def dialog_bar(children):
    return P((0, 192, 320, 42), cls="_dialogbar", children=children)


def delimiter():
    return P((0, 0, 320, 1), "Delimiter", cls="_delemiter")


def esc(click, show=()):
    return A((273, 4, 40, 35), "Escape", cls="esc", name="w0266", actions=click + list(show))


def ok():
    return A((223, 4, 40, 35), "OK", cls="ok", actions=[page(0)])


def reset(pid):
    return V((155, 4, 55, 35), "Reset", model=str(pid), cls="reset", name="w4744",
             settings=" reset")


# A list gives its items their models and takes their clicks; it makes its scroll keys its
# controls, which take their clicks.
ITEM = ("click", "UIF::CUIFList::CListItem")
STEP = ("click", "UIF::TUIFStepControl<UIF::CUIFList>")
HISTORY = ("click", "UIF::CUIFHTMLPanel::CScrollHistoryItem")
stitch_items = [A((x, y, 32, 50), "Stitch item", model="by list", user=1, actions=[ITEM])
                for y in (3, 56, 109) for x in (1, 36, 71, 106)]
wide_items = [A((x, y, 65, 50), "Wide item", model="by list", name="w0425", actions=[ITEM])
              for y in (2, 54, 106) for x in (1, 71)]

selection_deck = D((0, 0, 178, 162), model=SEW + "CUICSewControl::CModelPatternSelectionType",
                   children=[
    P((0, 0, 178, 162), user=1, children=[
        W("List", (0, 0, 140, 161), "Plain", CATALOG, cls="list", children=stitch_items),
        A((141, 74, 33, 32), "Scroll up", cls="scroll", name="w0326", press=1, actions=[STEP]),
        A((141, 109, 32, 32), "Scroll down", cls="scroll", name="w0219", press=1, actions=[STEP]),
    ]),
    P((0, 0, 178, 162), user=2, children=[
        A((141, 72, 32, 32), "Scroll up", name="w0326", press=1, actions=[STEP]),
        A((141, 106, 32, 32), "Scroll down", name="w0219", press=1, actions=[STEP]),
        W("List", (0, 0, 136, 156), "Plain", CATALOG, cls="list", children=wide_items),
    ]),
    P((0, 0, 178, 162), user=5, children=[
        P((5, 4, 167, 148), model=SELECTED, style=0x2400, cls="_box", key="box",
          actions=knobs(1, 2)),
    ]),
])

status = P((0, 164, 178, 70), children=[
    A((71, 35, 32, 32), "Security", model=SEW + "CUICSewModelSecuritySelected", name="w0226",
      actions=[page(2)]),
    D((1, 1, 67, 32), model=UTIL + "CUIModelSYMRunMode", children=[
        P((0, 0, 67, 32), user=6, children=[
            D((0, 0, 67, 32), model=UTIL + "CUIModelSYMSubMode", children=[
                P((0, 0, 67, 32), user=6, children=[
                    A((0, 0, 67, 32), "ZLT on", cls="self", name="w4499",
                      actions=[("click", MODE)]),
                ]),
                P((0, 0, 67, 32), user=5, children=[
                    A((0, 0, 67, 32), "ZLT off", name="w4499", actions=[("click", MODE)]),
                ]),
            ]),
        ]),
    ]),
    D((71, 1, 32, 32), model=str(AUDIO), children=[
        P((0, 0, 32, 32)),
        P((0, 0, 32, 32), children=[V((0, 0, 32, 32), "Audio", model=str(BEEP), user=10)]),
    ]),
    D((1, 35, 33, 32), model=UTIL + "CUIModelSYMSubMode", children=[
        P((0, 0, 33, 32), user=6, children=[
            D((0, 0, 33, 32), model=str(SHOT), children=[
                P((0, 0, 33, 32)),
                P((0, 0, 33, 32), children=[
                    V((0, 0, 33, 32), "Securing", model=str(ZLT_SECURING), name="w0229",
                      actions=[("show", REGISTER), ("hide", UNREGISTER)]),
                ]),
            ]),
        ]),
        P((0, 0, 33, 32), user=5, children=[
            V((0, 0, 33, 32), "Securing", model=str(SECURING), name="w0229",
              actions=[("show", REGISTER), ("hide", UNREGISTER)]),
        ]),
    ]),
    A((140, 35, 37, 32), "Clock", model=CLOCK, name="w4571", actions=[("click", CLOCK_WINDOW)]),
    A((36, 35, 32, 32), "Tension button", model=str(TENSION), name="w0230", actions=[page(3)],
      children=[
          B((3, 3, 6, 23), "Small tension bar", str(TENSION)),
          P((10, 3, 21, 10), "Value text", model=str(TENSION)),
          D((12, 15, 18, 15), model=FLAG, children=[
              P((0, 0, 18, 15)),
              P((0, 0, 18, 15), "Offset changed"),
          ]),
      ]),
    A((106, 35, 32, 32), "Pressure button", model=str(PRESSURE), name="w4570",
      actions=[page(4)], children=[P((11, 3, 20, 10), "Value text", model=str(PRESSURE))]),
])

utility = P((142, 0, 178, 234), "Grey panel", cls="_swgutility", children=[
    D((0, 0, 178, 162), "Frame", children=[P((0, 0, 178, 162), children=[selection_deck])]),
    status,
])


def width_card(user, picture_width, look):
    width = SEW + "CUICSewModelStitchWidth"
    return P((0, 0, 99, 28), model=str(SCALE_X), user=user, children=[
        B((27, 15, 65, 6), "Scale bar", width),
        B((27, 21, 65, 3), "Default bar", width),
        P((0, 0, picture_width, 28), look, model=width, cls="self"),
    ])


stitch = P((0, 0, 142, 234), "Yellow panel", cls="_swgwysiwyg", children=[
    V((53, 199, 34, 32), "ZLT1 key", model=str(SHOT), cls="self", name="w4497"),
    V((93, 199, 34, 32), "ZLT2 key", model=str(SHOT), cls="self", name="w4498"),
    A((3, 3, 32, 32), "Bare", cls="self", name="w0239", children=[
        P((2, 1, 22, 30), "Bare", name="w0236", children=[
            D((0, 1, 22, 28), model=str(FOOT_UP), children=[
                P((0, 0, 22, 28), "Foot"),
                P((0, 0, 22, 28), children=[
                    D((0, 0, 22, 28), children=[
                        P((0, 0, 22, 28), "Lower foot", children=[
                            P((0, 1, 20, 20), "Foot inset", wid=1),
                        ]),
                        P((0, 0, 22, 28), "Foot"),
                    ]),
                ]),
            ]),
        ]),
        P((25, 2, 5, 28), "Needle stop", model=str(NEEDLE_STOP), name="w0228"),
    ]),
    A((44, 56, 90, 140), "Stitch display", cls="self", name="w0427", actions=[page(1)],
      children=[
          P((2, 14, 86, 124), model=SELECTED, style=0x0400),
          P((47, 2, 40, 20), "Number", model=str(COMBINATION)),
          D((3, 5, 24, 30), model=FLAG, children=[
              P((0, 0, 24, 30)),
              P((0, 0, 24, 30), children=[
                  D((0, 0, 24, 30), children=[
                      P((0, 0, 24, 30)),
                      P((0, 0, 24, 30), "Bobbin level", model=str(BOBBIN)),
                  ]),
              ]),
          ]),
      ]),
    V((38, 3, 102, 32), "Scale button", model=str(SCALE_X), name="w0260", settings=" reset",
      actions=knobs(1), children=[
          D((2, 2, 99, 28), model=SEW + "CUICSewModelStitchWidth::CModelScaleX", children=[
              width_card(5.5, 99, "Width scale 5"),
              width_card(9, 97, "Width scale 9"),
          ]),
      ]),
    V((3, 37, 32, 89), "Scale button", model=str(SCALE_Y), name="w0257", settings=" reset",
      actions=knobs(2), children=[
          P((1, 2, 30, 86), model=str(SCALE_Y), children=[
              B((18, 19, 6, 60), "Scale bar", str(SCALE_Y)),
              B((24, 19, 3, 60), "Default bar", str(SCALE_Y)),
              P((0, 0, 30, 86), "Length scale", model=SEW + "CUICSewModelStitchLength",
                cls="self", name="w0257"),
          ]),
      ]),
    P((42, 39, 96, 8), "Position strip", cls="self", children=[
        B((1, 0, 92, 8), "Position indicator", str(OFFSET_X)),
    ]),
])

sewing_page = P((0, 0, 320, 234), cls="swgmain", children=[utility, stitch])

settings_page = P((0, 0, 320, 234), "Yellow panel", cls="_dialog", children=[
    A((20, 15, 235, 35), "Save settings",
      actions=[("click", SEW + "CUIActionSewSaveStitchSettings"), page(0)]),
    A((20, 61, 235, 35), "Reset settings",
      actions=[("click", SEW + "CUIActionSewResetStitchSettings"), page(0)]),
    dialog_bar([delimiter(), A((273, 4, 40, 35), "Escape", actions=[page(0)])]),
])


def needle(x, y, look, value):
    return V((x, y, 40, 38), look, model=str(NEEDLE), settings=" fixed %s step 0" % value)


needle_page = P((0, 0, 320, 234), "Yellow panel", cls="_dialog", children=[
    P((0, 0, 320, 173), "Needle limitation", cls="list", children=[
        needle(48, 20, 'Needle text "1.0"', "1.17"),
        needle(92, 20, 'Needle text "1.6"', "1.8"),
        needle(136, 20, 'Needle text "2.0"', "2.25"),
        needle(180, 20, 'Needle text "2.5"', "2.97"),
        needle(48, 61, 'Needle text "3.0"', "3.42"),
        needle(92, 61, 'Needle text "4.0"', "4.41"),
        needle(239, 39, 'Needle text "3.0"', "3.51"),
        needle(136, 111, "Wing needle", "1.98"),
        needle(180, 111, "TWINHO needle", "5.49"),
        P((39, 109, 44, 42), "Green frame", children=[needle(2, 2, "Standard needle", "0")]),
        needle(136, 61, 'Needle text "6.0"', "6.5"),
        needle(180, 61, 'Needle text "8.0"', "9"),
    ]),
    P((2, 199, 30, 30), "Security limitation"),
    A((223, 196, 40, 35), "OK", actions=[page(0)]),
    A((273, 196, 40, 35), "Escape", name="w0266",
      actions=[("click", RESTORE), page(0), ("show", SAVE)]),
    V((97, 173, 59, 58), "Stitch plate 5.5", model=str(PLATE), cls="list", settings=" fixed 5.5"),
    V((34, 173, 59, 58), "Stitch plate 0", model=str(PLATE), cls="list", settings=" fixed 0"),
    V((160, 173, 59, 58), "Stitch plate 9", model=str(PLATE), cls="list", settings=" fixed 9"),
])

tension_page = P((0, 0, 320, 234), "Yellow panel", cls="_dialog", actions=knobs(2), children=[
    P((47, 12, 225, 170), "Box frame", cls="_box", children=[
        P((129, 1, 32, 167), children=[
            B((9, 7, 10, 149), "Tension bar", str(TENSION)),
            B((5, 7, 4, 149), "Tension default bar", str(TENSION)),
            P((11, 0, 18, 160), "Tension scale"),
        ]),
        D((29, 55, 90, 65), model="UICUtil::CUIModelModifiedPercentage",
          children=[P((0, 0, 90, 65), "Tension card %d" % n) for n in range(8, 0, -1)]),
        P((176, 53, 32, 53), "Knob", model=str(TENSION), actions=knobs(1)),
        D((28, 125, 90, 34), model=FLAG, children=[
            P((0, 0, 90, 34)),
            P((0, 0, 90, 34), "Box frame", children=[
                P((2, 1, 33, 32), "Offset icon"),
                P((35, 2, 53, 30), "Offset value", model=str(OFFSET), children=[
                    B((27, 3, 4, 25), "Offset bar = Pressure bar", str(OFFSET)),
                    B((24, 3, 3, 25), "Offset default bar", str(OFFSET)),
                ]),
            ]),
        ]),
    ]),
    dialog_bar([
        P((9, 7, 32, 30), "Tension icon", children=[
            B((12, 2, 6, 23), "Small tension bar", str(TENSION)),
        ]),
        reset(TENSION),
        ok(),
        esc([("click", RESTORE), page(0)], [("show", SAVE)]),
        delimiter(),
    ]),
])

pressure_page = P((0, 0, 320, 234), "Yellow panel", cls="_dialog", actions=knobs(2), children=[
    P((47, 12, 225, 170), "Box frame", cls="_box", children=[
        P((146, 53, 32, 55), "Knob", model=str(PRESSURE), actions=knobs(1)),
        D((85, 2, 54, 165), model=FLAG, children=[
            # The scale 0..1 of the two pressure bars is the pressure's own limits (the
            # sewing controller publishes it so), so no range is written for them.
            P((0, 0, 54, 165), children=[
                B((9, 9, 10, 148), "Offset bar = Pressure bar", str(PRESSURE)),
                B((5, 9, 4, 148), "Pressure default bar", str(PRESSURE)),
                P((11, 0, 30, 161), "Pressure scale"),
            ]),
            P((0, 0, 54, 165), children=[
                P((0, 93, 54, 43), "Fabric thickness"),
                B((12, 50, 35, 49), "Foot indicator", "UIF::CUIFMultipliedValueModel", "0..1"),
            ]),
        ]),
    ]),
    dialog_bar([
        delimiter(),
        esc([("click", RESTORE), page(0)], [("show", SAVE)]),
        ok(),
        reset(PRESSURE),
        P((6, 6, 30, 30), "Pressure icon", model=str(PRESSURE)),
    ]),
])

help_page = P((0, 0, 320, 234), "Yellow panel", cls="_dialog", children=[
    dialog_bar([
        esc([leave_help()]),
        delimiter(),
        P((229, 4, 40, 35), "Knob icon"),
        # The help text makes them its history controls, which take their clicks.
        A((105, 4, 40, 35), "Previous page", cls="scroll", press=1, actions=[HISTORY]),
        A((155, 4, 40, 35), "Next page", cls="scroll", press=1, actions=[HISTORY]),
    ]),
    P((0, 0, 320, 192), children=[
        W("HTMLPanel", (0, 0, 320, 192), "Plain", "own", actions=knobs(1, 2)),
    ]),
])
# The help text's knobs scroll its page: push value actions.
help_page.children[1].children[0].actions = [
    ("show", MIE + "CActionPushValueAction"), ("show", MIE + "CActionPushValueAction"),
    ("hide", MIE + "CActionPopAction"), ("hide", MIE + "CActionPopAction")]

page_deck = D((0, 0, 320, 234), key="pages", children=[
    sewing_page, settings_page, needle_page, tension_page, pressure_page])
help_deck = D((0, 0, 320, 234), model=SEW + "CUICSewControl::CModelTutorialIsActive",
              key="help", children=[P((0, 0, 320, 234), children=[page_deck]), help_page])
root = P((0, 0, 320, 234), cls="default", children=[
    D((0, 0, 320, 234), "Wallpaper", model=UTIL + "CUIModelValue", cls="_wallpaper", children=[
        P((0, 0, 320, 234), children=[help_deck]),
        P((0, 0, 320, 234), "Hourglass", cls="_wallpaper"),
    ]),
])

rows = {}


def number(w, counter=[0]):
    counter[0] += 1
    w.row = counter[0]
    if w.key:
        rows[w.key] = w.row
    for c in w.children:
        number(c)


def number_text(v):
    return ("%g" % v) if isinstance(v, float) else str(v)


def emit(w, depth, out):
    x, y, wd, ht = w.box
    line = "%s#%d %s %d,%d,%d,%d" % ("  " * depth, w.row, w.kind, x, y, wd, ht)
    if w.children or w.style == 0x2400:
        line += " flags 0x8000"
    if w.style:
        line += " style 0x%04X" % w.style
    if w.cls:
        line += ' class "%s"' % w.cls
    if w.name:
        line += ' name "%s"' % w.name
    if w.user:
        line += " user " + number_text(w.user)
    line += " id %d" % w.wid
    if w.press is not None:
        line += " press %d" % w.press
    line += " look %s model %s%s" % (w.look, w.model, w.settings)
    out.append(line)
    indent = "  " * (depth + 1)
    for event in ("click", "show", "hide"):
        for ev, what in w.actions:
            if ev != event:
                continue
            if isinstance(what, tuple):
                out.append("%s%s: select %d of #%d" % (indent, ev, what[1], rows[what[2]]))
            else:
                out.append("%s%s: %s" % (indent, ev, what))
    for c in w.children:
        emit(c, depth + 1, out)


number(root)
lines = []
emit(root, 0, lines)
open("stitch_regulator_window.txt", "w").write("\n".join(lines) + "\n")
