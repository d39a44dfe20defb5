#!/usr/bin/env python3
"""Writes default.skinsrc, the launcher's main skin, from the layout below.

The skin repeats itself a lot (six icon slots per row, the quick buttons on
the lock screen and in the list, a dozen menu rows), so it is described
here once and written out; run this script after changing it and commit
both files. The pictures are drawn in art-src/ (see README.md).

Sizes are in skin points: one pixel on an ordinary screen, two on a
high-density one, where the engine doubles every point and picture.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Colours of the dark theme.
BACKGROUND = "#0E1117"
BAR = "#161B24"
HAIRLINE = "#232A37"
TEXT = "#E9EDF4"
TEXT_SOFT = "#C9D1DE"
MUTED = "#8B95A7"
FAINT = "#586175"
ACCENT = "#3D8BFF"
ACCENT_LIGHT = "#6AA6FF"
DANGER = "#FF5C63"
CHARGE = "#43D17A"

FACE = "DejaVu Sans"
LIGHT_FACE = "DejaVu Sans Light"


def font(points, bold=False, face=FACE):
    return ("font", f'"{points} {1 if bold else 0} 0 0 {face}"')


def string(text):
    return ("string", '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"')


def integer(value):
    return ("integer", str(value))


def point(x, y):
    return ("point", f"{x} {y}")


def color(rgb):
    return ("color", rgb)


def picture(name, x0, y0, x3, y3, inner=None):
    text = f'"{name}" {x0} {y0} {x3} {y3}'
    if inner:
        text += " inner " + " ".join(str(v) for v in inner)
    return ("picture", text)


class El:
    """One element: a kind, an id, attributes in order and children in drawing order."""

    def __init__(self, kind, name=None, children=(), **attrs):
        self.kind = kind
        self.name = name
        self.attrs = attrs
        self.children = [c for c in children if c is not None]

    def lines(self, depth, head):
        pad = "    " * depth
        out = [pad + head + " {"]
        for key, (kind, value) in self.attrs.items():
            out.append(f"{pad}    {key} = {kind} {value}")
        for child in self.children:
            label = "child " + child.kind
            if child.name is not None:
                label += " " + bare_or_quoted(child.name)
            out += child.lines(depth + 1, label)
        out.append(pad + "}")
        return out


def bare_or_quoted(name):
    if name and (name[0].isalpha() or name[0] == "_") and all(c.isalnum() or c == "_" for c in name):
        return name
    return '"' + name + '"'


def node(name, *children, **attrs):
    return El("node", name, children, **attrs)


# Anchors and borders ------------------------------------------------------

def at(x=None, y=None):
    """Anchor words per axis."""
    out = {}
    if x:
        out["anchor_x"] = string(x)
    if y:
        out["anchor_y"] = string(y)
    return out


def size(w, h):
    return {"design_size": point(w, h)}


def near(x=0, y=0):
    return {"border_min": point(x, y)}


def far(x=0, y=0):
    return {"border_max": point(x, y)}


def box(x0, y0, x1, y1):
    return {"border_min": point(x0, y0), "border_max": point(x1, y1)}


# Building blocks ----------------------------------------------------------

def fill(name, rgb, **attrs):
    return El("color", name, color=color(rgb), **attrs)


def image(name, pic, alpha=128, **attrs):
    """A picture; alpha 128 draws the art's translucent pixels at half strength
    (the art converter's default coding), 0 only keys out the transparent ones."""
    return El("image", name, src=pic, alpha=integer(alpha), **attrs)


def text(name, content=None, points=9, bold=False, rgb=TEXT, face=FACE, **attrs):
    if content is not None:
        attrs["text"] = string(content)
    return El("text", name, font=font(points, bold, face), color=color(rgb), **attrs)


def hairline(name="rule", side="MAX_SIDE", inset=0, rgb=HAIRLINE):
    return fill(name, rgb, **at(y=side), **size(0, 1), **box(inset, 0, inset, 0))


def highlight(name="#pressed", **attrs):
    return image(name, picture("default/hl", 0, 0, 16, 16, (6, 6, 10, 10)), **attrs)


GLYPHS = {"up": 0, "down": 16, "back": 32, "menu": 48, "check": 64, "search": 80, "close": 96}


def glyph(name, which, **attrs):
    x = GLYPHS[which]
    placed = {**at("CENTER", "CENTER"), **size(16, 16), **attrs}
    return image(name, picture("default/glyphs", x, 0, x + 16, 16), **placed)


PROFILES = ["ring", "vibrate", "silent"]


def profile_icon(name, index, **attrs):
    y = 20 * index
    return image(name, picture("default/profiles", 0, y, 20, y + 20), **size(20, 20), **attrs)


# The top bar --------------------------------------------------------------

TOP_BAR = 36


def signal_gauge():
    return node("signal_cell",
                El("progress", "signal_strength", [
                    image("dim", picture("default/signal", 0, 0, 18, 14), alpha=0),
                    El("clip", "#line", [
                        image("lit", picture("default/signal", 0, 14, 18, 28), alpha=0,
                              **at("MIN_SIDE_NO_SIZE"), **size(18, 14)),
                    ], **at("RATIO")),
                ], **at("CENTER", "CENTER"), **size(18, 14)),
                **size(24, 0))


def profiles_button():
    states = []
    for i, _ in enumerate(PROFILES):
        states.append(El("button", f"#state_{i}", [
            highlight(**box(1, 4, 1, 4)),
            profile_icon("icon", i, **at("CENTER", "CENTER")),
        ]))
    return El("checkbox", "btnProfiles", states, states=integer(3), **size(30, 0))


def battery_button():
    return El("button", "btnBattery", [
        highlight(**box(1, 4, 1, 4)),
        El("progress", "battery", [
            image("outline", picture("default/battery", 0, 0, 26, 14)),
            fill("#line", CHARGE, **at("RATIO"), **box(2, 3, 5, 3)),
        ], **at("CENTER", "CENTER"), **size(26, 14)),
    ], **size(34, 0))


def jump_buttons():
    # Hidden while the list is (on the lock screen, the buttons are disabled).
    def jump(name, side, which):
        return El("button", name, [
            node("#normal", glyph("arrow", which)),
            node("#pressed", highlight("lit", **box(1, 1, 1, 1)), glyph("arrow", which)),
            node("#disabled"),
        ], **at(y=side), **size(0, TOP_BAR // 2))
    return node("jump", jump("btnListUp", "MIN_SIDE", "up"), jump("btnListDown", "MAX_SIDE", "down"),
                **size(24, 0))


def top_bar():
    return node("topbar",
                fill("bar", BAR),
                hairline(),
                El("htable", "top_buttons", [
                    signal_gauge(),
                    El("button", "operator", [
                        highlight(**box(0, 4, 0, 4)),
                        text("#text", points=8, rgb=TEXT_SOFT, halign=string("LEFT"), ellipsis=integer(1),
                             **near(6, 0)),
                    ], **size(40, 0), table_ratio=integer(1)),
                    El("button", "btnSearch", [
                        highlight(**box(1, 4, 1, 4)),
                        glyph("lens", "search"),
                    ], **size(30, 0)),
                    profiles_button(),
                    battery_button(),
                    El("button", "time2", [
                        highlight(**box(1, 4, 1, 4)),
                        text("#text", points=10, bold=True),
                    ], **size(74, 0)),  # "12:59 PM" in bold 10 points
                    jump_buttons(),
                ], **box(2, 0, 2, 1)),
                **at(y="MIN_SIDE"), **size(0, TOP_BAR))


# Quick buttons --------------------------------------------------------------

QUICK = [("QuickMessages", 0), ("QuickTasks", 44), ("QuickMail", 88), ("QuickCalls", 132)]
QUICK_CELL = 64
QUICK_HEIGHT = 76


def counter(name):
    """A count in a pill at the top right of a tile: unread messages on the
    quick buttons, a program's own count on its icon."""
    return node(name,
                image("pill", picture("default/badge", 0, 0, 18, 18, (8, 0, 10, 18))),
                text("text", "", points=7, bold=True, rgb="#FFFFFF", grow=integer(1), **box(5, 0, 5, 0)),
                **at("MAX_SIDE", "MIN_SIDE"), **size(18, 18), **far(-7, 0), **near(0, -6))


def quick_button(i, label_rgb):
    label, y = QUICK[i]
    return El("button", f"button{i}", [
        node("tile",
             image("face", picture("default/quick", 0, y, 44, y + 44), alpha=0),
             image("#pressed", picture("default/qpress", 0, 0, 32, 32, (14, 14, 18, 18))),
             counter("indicator"),
             **at("CENTER", "MIN_SIDE"), **size(44, 44), **near(0, 8)),
        text("label", label, points=7, rgb=label_rgb, **at(y="MIN_SIDE"), **size(0, 14), **box(0, 56, 0, 0)),
    ], **size(QUICK_CELL - 8, QUICK_HEIGHT), table_ratio=integer(1))


def quick_block(name, label_rgb, **attrs):
    return El("htable", name, [quick_button(i, label_rgb) for i in range(4)], **attrs)


# The lock screen ------------------------------------------------------------

CLOCK = 124
SLIDER = 80


def lock_layout(name, clock, middle, slider):
    """The same column for "locked" and "locking", so that their parts line up."""
    return El("vtable", name, [
        clock,
        node("gap_top", table_ratio=integer(1)),
        middle,
        node("gap_bottom", table_ratio=integer(1)),
        slider,
    ])


def locked_panel():
    return node("locked",
                lock_layout("lock_column",
                            node("clock_space", **size(0, CLOCK)),
                            quick_block("lock_buttons", TEXT_SOFT, **at("CENTER"), **size(4 * QUICK_CELL, QUICK_HEIGHT)),
                            node("slider_space", **size(0, SLIDER))))


def locking_panel():
    clock = node("clock",
                 fill("backdrop", BACKGROUND),
                 text("time", "", points=30, face=LIGHT_FACE, valign=string("BOTTOM"),
                      **at(y="MIN_SIDE"), **size(0, 62), **box(8, 8, 8, 0)),
                 text("date", "", points=9, rgb=ACCENT_LIGHT, valign=string("TOP"),
                      **at(y="MIN_SIDE"), **size(0, 20), **box(8, 74, 8, 0)),
                 **size(0, CLOCK))
    knob = El("unlock_button", "btnLock", [
        image("#normal", picture("default/knob", 0, 0, 44, 44), alpha=0, **box(4, 4, 4, 4)),
        image("#pressed", picture("default/knob", 0, 44, 44, 88), alpha=0, **box(4, 4, 4, 4)),
    ], **at("MIN_SIDE"), **size(52, 52))
    track = node("track",
                 image("groove", picture("default/track", 0, 0, 60, 52, (26, 0, 34, 52)), alpha=0),
                 text("hint", "SlideToUnlock", points=9, rgb=MUTED, **near(48, 0)),
                 knob,
                 **at("CENTER", "CENTER"), **size(296, 52), **box(12, 0, 12, 0))
    # Without touch the knob slides by holding its key; the launcher names the key here.
    key_hint = text("unlock_key_hint", "", points=7, rgb=FAINT, **at(y="MAX_SIDE"), **size(0, 14))
    slider = node("slider", fill("backdrop", BACKGROUND), track, key_hint, **size(0, SLIDER))
    return node("locking",
                lock_layout("locking_column", clock, node("buttons_space", **size(0, QUICK_HEIGHT)), slider),
                visibility_animation=string("top"))


# The main screen ------------------------------------------------------------

def main_screen():
    return El("node", None, [
        fill("background", BACKGROUND),
        node("content",
             node("unlocked",
                  El("vlist", "listApps", scroll_border_min=point(0, 4), scroll_border_max=point(0, 12))),
             locked_panel(),
             locking_panel(),
             **near(0, TOP_BAR)),
        top_bar(),
    ], visibility_animation=string("scale"))


# Rows of the program list -----------------------------------------------------

SLOT = 58
ICON = 48
ROW = 90
GRID = 6 * SLOT  # rows and section titles line up on this width, centred


def mark(name, x, **attrs):
    return image(name, picture("default/marks", x, 0, x + 16, 16), **size(16, 16), **attrs)


def starting_dots():
    def dot(d):
        return node(f"dot{d}",
                    image("unlit", picture("default/dots", 0, 0, 10, 10), alpha=0),
                    image("red", picture("default/dots", 0, 10, 10, 20), alpha=0),
                    **at("MIN_SIDE"), **size(10, 10), **near(12 * d, 0))
    return node("starting", *[dot(d) for d in range(3)], **at("CENTER", "MAX_SIDE"), **size(34, 10), **far(0, 8))


def icon_slot(i):
    mask_inner = (10, 10, 14, 14)
    return El("button", f"icon{i}", [
        node("tile",
             image("image", picture("default/appicon", 0, 0, ICON, ICON), alpha=0),
             image("mask", picture("default/iconmask", 0, 0, 24, 24, mask_inner), alpha=0),
             image("#pressed", picture("default/tilepress", 0, 0, 24, 24, mask_inner)),
             El("progress", "long_wait", [
                 fill("#line", ACCENT, **at("RATIO")),
             ], **at(y="MAX_SIDE"), **size(0, 4), **box(6, 0, 6, 5)),
             mark("favorite", 0, **at("MAX_SIDE", "MIN_SIDE"), **far(-5, 0), **near(0, -5)),
             mark("setting", 16, **at("MIN_SIDE", "MIN_SIDE"), **near(-5, -5)),
             mark("uninstallable", 32, **at("MIN_SIDE", "MAX_SIDE"), **near(-5, 0), **far(0, -5)),
             # Over the favourite mark: the count is the news.
             counter("badge"),
             # While its program starts: dots lit one after the other.
             starting_dots(),
             **at("CENTER", "MIN_SIDE"), **size(ICON, ICON), **near(0, 6)),
        fill("running", ACCENT, **at("CENTER", "MIN_SIDE"), **size(16, 3), **near(0, ICON + 9)),
        text("text", "", points=7, rgb=TEXT_SOFT, wrap=integer(1), valign=string("TOP"), ellipsis=integer(1),
             **at(y="MIN_SIDE"), **size(0, 26), **box(1, ICON + 15, 1, 0)),
    ], **at("MIN_SIDE"), **size(SLOT, 0), **near(SLOT * i, 0))


def icons_row():
    # Slots keep their places on the grid whether or not they are shown, so
    # that a short last row lines up with the rows above it: the launcher
    # fits (width - 8) / 58 of them in a row, and the grid is centred when
    # all six fit.
    return El("node", None, [
        node("slots", *[icon_slot(i) for i in range(6)], **at("CENTER"), **size(GRID, 0), **box(4, 0, 4, 0)),
    ], **size(0, ROW))


def buttons_row():
    return El("node", None, [
        quick_block("buttons", TEXT_SOFT, **at("CENTER"), **size(GRID, 0), **box(4, 4, 4, 4)),
    ], **size(0, QUICK_HEIGHT + 10))


def separator_row(title):
    return El("node", None, [
        node("band",
             text("title", title, points=7, bold=True, rgb=ACCENT_LIGHT, halign=string("LEFT"), valign=string("BOTTOM"),
                  **box(6, 0, 6, 7)),
             hairline(inset=4),
             **at("CENTER"), **size(GRID, 0), **box(4, 0, 4, 0)),
    ], **size(0, 32))


def search_row():
    """Above what a search finds: the text typed (a field that brings up the
    input panel when tapped), "nothing found", and a button that ends it."""
    return El("node", None, [
        node("band",
             image("field", picture("default/hl", 0, 0, 16, 16, (6, 6, 10, 10)), **box(0, 8, 0, 8)),
             glyph("lens", "search", **at("MIN_SIDE", "CENTER"), **near(12, 0)),
             El("edit", "query", font=font(10), color=color(TEXT), halign=string("LEFT"), valign=string("CENTER"),
                **box(36, 10, 48, 10)),
             text("nothing", "SearchNothing", points=8, rgb=MUTED, halign=string("RIGHT"), **box(36, 10, 48, 10)),
             El("button", "btnSearchClose", [
                 highlight(**box(4, 10, 4, 10)),
                 glyph("cross", "close"),
             ], **at("MAX_SIDE"), **size(44, 0)),
             **at("CENTER"), **size(GRID, 0), **box(4, 0, 4, 0)),
    ], **size(0, 56))


def about_row():
    return El("node", None, [
        El("button", "btnMenu", [
            image("#normal", picture("default/menubutton", 0, 0, 40, 40, (19, 0, 21, 40)), alpha=0),
            image("#pressed", picture("default/menubutton", 0, 40, 40, 80, (19, 40, 21, 80)), alpha=0),
            glyph("dots", "menu", **at("MIN_SIDE", "CENTER"), **near(16, 0)),
            text("#text", points=9, bold=True, **box(28, 0, 8, 0)),
        ], text=string("MainMenu"), **at("CENTER", "CENTER"), **size(140, 40)),
    ], **size(0, 72))


# Menus ------------------------------------------------------------------------

MENU_ROW = 44


def menu_panel():
    return El("node", None, [
        node("panel",
             image("frame", picture("default/panel", 0, 0, 32, 32, (12, 12, 20, 20)), alpha=0),
             El("vtable", "column", [
                 text("caption", "", points=10, bold=True, halign=string("LEFT"), ellipsis=integer(1),
                      **size(0, 38), **box(14, 0, 14, 0)),
                 hairline(inset=8),
                 El("vlist", "vlist", grow=integer(1), scroll_border_min=point(0, 4), scroll_border_max=point(0, 4)),
             ], **box(0, 4, 0, 6)),
             **at("CENTER", "CENTER"), **size(300, 0), **box(12, 12, 12, 12),
             visibility_animation=string("pop")),
    ])


def menu_row(name, label_rgb, bold=False, halign="LEFT", icon=None, pressable=True, top_rule=False):
    text_left = 16 if icon is None else 46
    children = []
    if top_rule:
        children.append(hairline("rule", "MIN_SIDE", inset=12))
    if pressable:
        children.append(highlight("#vlist_pressed", **box(6, 2, 6, 2)))
    if icon is not None:
        children.append(profile_icon("icon", icon, **at("MIN_SIDE", "CENTER"), **near(18, 0)))
    children += [
        text("#text", "", points=9, bold=bold, rgb=label_rgb, halign=string(halign), ellipsis=integer(1),
             **box(text_left, 0, 40, 0)),
        glyph("checked", "check", **at("MAX_SIDE", "CENTER"), **far(16, 0)),
        hairline("separator", inset=14),
    ]
    return El("node", name, children, **size(0, MENU_ROW))


def menu_rows():
    rows = [
        ("MenuElement", dict(label_rgb=TEXT)),
        ("MenuElementCancel", dict(label_rgb=MUTED, halign="CENTER", top_rule=True)),
        ("MenuElementRed", dict(label_rgb=DANGER, bold=True)),
    ] + [(f"MenuElement{p.capitalize()}", dict(label_rgb=TEXT, icon=i)) for i, p in enumerate(PROFILES)]
    out = []
    for name, style in rows:
        out.append(menu_row(name, **style))
        disabled = dict(style, label_rgb=FAINT, pressable=False, bold=False)
        out.append(menu_row(name + "Disabled", **disabled))
    return out


# The key focus ------------------------------------------------------------------

def focus_ring():
    """Laid over whatever the arrow keys have reached: a list icon, a menu
    entry, a button of the top bar."""
    return El("node", None, [
        image("ring", picture("default/focus", 0, 0, 24, 24, (10, 10, 14, 14)), alpha=0, **box(1, 1, 1, 1)),
    ])


# Waiters and the about screen ----------------------------------------------

def dots():
    def dot(i):
        return node(f"dot{i}",
                    image("unlit", picture("default/dots", 0, 0, 10, 10), alpha=0, **at("CENTER", "CENTER"), **size(10, 10)),
                    image("red", picture("default/dots", 0, 10, 10, 20), alpha=0, **at("CENTER", "CENTER"), **size(10, 10)),
                    **size(18, 0))
    return El("htable", "dots", [dot(i) for i in range(3)], **at("CENTER"), **size(54, 26))


def panel_button(name, label, label_rgb, **attrs):
    return El("button", name, [
        image("#normal", picture("default/button", 0, 0, 32, 40, (12, 0, 20, 40)), alpha=0),
        image("#pressed", picture("default/button", 0, 40, 32, 80, (12, 40, 20, 80)), alpha=0),
        text("#text", points=9, bold=True, rgb=label_rgb),
    ], text=string(label), table_ratio=integer(1), **size(80, 40), **attrs)


def waiter(label, buttons):
    column = [
        text("label", label, points=8, rgb=MUTED, **size(0, 18)),
        text("caption", "", points=11, bold=True, ellipsis=integer(1), **size(0, 26)),
        dots(),
    ]
    if buttons:
        column += [
            node("gap", **size(0, 10)),
            El("htable", "buttons", [
                panel_button("btnTerminate", "Terminate", DANGER),
                node("between", **size(10, 0)),
                panel_button("btnCancel", "Cancel", TEXT, bind_key=string("Backspace")),
            ]),
        ]
    return El("node", None, [
        node("card",
             image("frame", picture("default/panel", 0, 0, 32, 32, (12, 12, 20, 20)), alpha=0),
             El("vtable", "column", column, **box(16, 14, 16, 16)),
             **at("CENTER", "CENTER"), **size(272, 0), **box(12, 12, 12, 12)),
    ], visibility_animation=string("scale"))


def page_header(title):
    """The bar over a full-screen page: "back" at the left, the title centred."""
    return node("header",
                fill("bar", BAR),
                hairline(),
                El("button", "back", [
                    highlight(**box(2, 4, 2, 4)),
                    glyph("arrow", "back", **at("MIN_SIDE", "CENTER"), **near(8, 0)),
                    text("#text", points=9, halign=string("LEFT"), **near(28, 0)),
                ], text=string("Back"), bind_key=string("Backspace"), **at("MIN_SIDE"), **size(96, 0)),
                text("title", title, points=10, bold=True, **box(96, 0, 96, 0)),
                **at(y="MIN_SIDE"), **size(0, 44))


def about_screen():
    header = page_header("About")
    content = El("vtable", "content", [
        image("logo", picture("splash/logo", 0, 0, 64, 64), alpha=0, **at("CENTER"), **size(64, 64)),
        text("name", "AppName", points=15, bold=True, **size(0, 34)),
        text("version", "AboutVersion", points=8, rgb=MUTED, **size(0, 16)),
        node("gap", **size(0, 14)),
        text("description", "AboutDescription", points=8, rgb=TEXT_SOFT, wrap=integer(1), grow=integer(1),
             halign=string("CENTER")),
        node("gap2", **size(0, 10)),
        text("hint", "AboutHint", points=7, rgb=MUTED, wrap=integer(1), grow=integer(1)),
    ], **at(y="MIN_SIDE_NO_SIZE"), **box(16, 20, 16, 0))  # too tall for a small screen: cut by the list
    panel = node("about_panel",
                 image("frame", picture("default/card", 0, 0, 32, 32, (12, 12, 20, 20)), alpha=0),
                 El("vlist", "list", [content]),
                 **at("CENTER"), **size(420, 0), **box(12, 56, 12, 12))
    return El("node", None, [fill("background", BACKGROUND), panel, header],
              visibility_animation=string("right"))


def help_screen():
    # The help page's text when the desktop has nothing that opens HTML: one
    # text that scrolls when dragged, on the card of the about screen.
    panel = node("help_panel",
                 image("frame", picture("default/card", 0, 0, 32, 32, (12, 12, 20, 20)), alpha=0),
                 text("text", "", points=8, rgb=TEXT_SOFT, wrap=integer(1), halign=string("LEFT"),
                      valign=string("TOP"), **box(16, 14, 16, 14)),
                 **at("CENTER"), **size(420, 0), **box(12, 56, 12, 12))
    return El("node", None, [fill("background", BACKGROUND), panel, page_header("Help")],
              visibility_animation=string("right"))


# Output -----------------------------------------------------------------------

HEADER = """\
// The launcher's main skin: a dark theme with an azure accent. Written by
// make_skin.py; change that script and run it again rather than editing here.
// Pictures are under default/ (drawn from art-src/*.svg by vantoro-art).
"""


def main():
    nodes = [
        ("Main", main_screen()),
        ("Element4Buttons", buttons_row()),
        ("ElementSeparatorFavs", separator_row("SectionFavorites")),
        ("ElementSeparatorApps", separator_row("SectionApps")),
        ("ElementSeparatorSettings", separator_row("SectionSettings")),
        ("Element4Icons", icons_row()),
        ("ElementAbout", about_row()),
        ("ElementSearch", search_row()),
        ("Menu", menu_panel()),
        ("Focus", focus_ring()),
    ]
    nodes += [(row.name, row) for row in menu_rows()]
    nodes += [
        ("About", about_screen()),
        ("Help", help_screen()),
        ("CloseWaiter", waiter("WaiterClosing", buttons=True)),
        ("UninstallWaiter", waiter("WaiterUninstalling", buttons=False)),
    ]
    lines = [HEADER]
    for name, element in nodes:
        lines += element.lines(0, "node " + bare_or_quoted(name))
        lines.append("")
    with open(os.path.join(HERE, "default.skinsrc"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
