"""The look of the viewer's skin: colours, fonts and the painters of each kind
of bitmap (buttons in their states, indicators, strips, panel backgrounds).

Every bitmap is drawn by one of the painters here from its row in
skin_table.py, so a change of style is a change in this file only.
"""

from functools import lru_cache

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/nanum/"
BOLD = "NanumGothicBold.ttf"
REGULAR = "NanumGothic.ttf"
MIN_FONT_PX = 8  # below this the words are no longer legible on screen

# A dark camera-panel look with high-contrast labels.
PANEL = (34, 39, 46)
PANEL_DARK = (22, 26, 31)
FRAME_LIGHT = (84, 95, 108)
FRAME_DARK = (10, 12, 15)
GROUP_LINE = (74, 86, 100)
GROUP_TITLE = (132, 206, 250)
TITLE_STRIP = (20, 24, 29)
TITLE_TEXT = (232, 238, 244)
ACCENT = (255, 168, 36)
TEXT = (240, 244, 248)
# Light plates lie where the system itself draws (static texts, check boxes,
# sliders): their colour is the 0xEEEEEE the windows paint those controls with.
PLATE = (238, 238, 238)
PLATE_TEXT = (24, 30, 36)
PLATE_EDGE = (150, 158, 166)
FIELD = (255, 255, 255)
WELL = (0, 0, 0)

BUTTON_TOP, BUTTON_BOTTOM = (92, 104, 118), (50, 58, 68)
PRESSED_TOP, PRESSED_BOTTOM = (22, 26, 30), (44, 50, 58)
DISABLED_FACE, DISABLED_TEXT = (52, 56, 61), (112, 117, 123)
FOCUS_RING = ACCENT
LATCH_TOP, LATCH_BOTTOM, LATCH_TEXT = (255, 206, 84), (236, 140, 24), (30, 20, 6)
LCD, LCD_EDGE = (6, 10, 8), (58, 66, 74)
LCD_DIM = (46, 58, 50)

TEXT_COLOURS = {
    None: TEXT,
    "blue": (110, 170, 255),
    "red": (255, 110, 100),
    "green": (110, 250, 140),
    "amber": (255, 190, 60),
    "cyan": (110, 230, 250),
    "yellow": (255, 236, 90),
    "dark": PLATE_TEXT,
}


@lru_cache(maxsize=None)
def font(px, face=BOLD):
    return ImageFont.truetype(FONT_DIR + face, px)


class FitError(Exception):
    pass


def line_metrics(fnt):
    """Cap height, depth of descenders and line pitch, all from the baseline."""
    _, cap_top, _, _ = fnt.getbbox("H", anchor="ls")
    _, _, _, descent = fnt.getbbox("gy", anchor="ls")
    pitch = fnt.size + max(1, fnt.size // 6)
    return -cap_top, descent, pitch


def text_block_size(lines, fnt):
    """Width of the widest line; height from the first cap line to the last descender."""
    cap, descent, pitch = line_metrics(fnt)
    width = max(fnt.getbbox(line or " ", anchor="ls")[2] - fnt.getbbox(line or " ", anchor="ls")[0]
                for line in lines)
    return width, (len(lines) - 1) * pitch + cap + descent


def fit_font(words, box_w, box_h, largest, face=BOLD):
    """The largest font (at most `largest` px) that fits the words in the box."""
    lines = words.split("\n")
    for px in range(largest, MIN_FONT_PX - 1, -1):
        fnt = font(px, face)
        w, h = text_block_size(lines, fnt)
        if w <= box_w and h <= box_h + 1:
            return fnt
    raise FitError(f"{words!r} does not fit {box_w}x{box_h} at {MIN_FONT_PX} px")


def draw_text(draw, box, words, colour, largest, face=BOLD, align="center", offset=(0, 0)):
    """Words (lines split at \\n) fitted into box = (x0, y0, x1, y1), centred on their
    capitals so that short words sit in the middle of small buttons."""
    x0, y0, x1, y1 = box
    fnt = fit_font(words, x1 - x0, y1 - y0, largest, face)
    lines = words.split("\n")
    cap, _, pitch = line_metrics(fnt)
    ink = (len(lines) - 1) * pitch + cap
    baseline = y0 + (y1 - y0 - ink + 1) // 2 + cap + offset[1]
    for line in lines:
        left, _, right, _ = fnt.getbbox(line or " ", anchor="ls")
        if align == "center":
            x = x0 + (x1 - x0 - (right - left)) // 2 - left
        else:
            x = x0 - left
        draw.text((x + offset[0], baseline), line, font=fnt, fill=colour, anchor="ls")
        baseline += pitch
    return fnt


def gradient(img, box, top, bottom):
    x0, y0, x1, y1 = box
    draw = ImageDraw.Draw(img)
    span = max(1, y1 - y0 - 1)
    for y in range(y0, y1):
        t = (y - y0) / span
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(x0, y), (x1 - 1, y)], fill=colour)


def bevel(draw, box, light, dark):
    x0, y0, x1, y1 = box
    draw.line([(x0, y0), (x1 - 1, y0)], fill=light)
    draw.line([(x0, y0), (x0, y1 - 1)], fill=light)
    draw.line([(x0, y1 - 1), (x1 - 1, y1 - 1)], fill=dark)
    draw.line([(x1 - 1, y0), (x1 - 1, y1 - 1)], fill=dark)


# ---- glyphs drawn instead of (or beside) words ----

def glyph(draw, kind, box, colour):
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    r = min(x1 - x0, y1 - y0) / 2
    if kind == "close":
        d = r * 0.55
        draw.line([(cx - d, cy - d), (cx + d, cy + d)], fill=colour, width=2)
        draw.line([(cx - d, cy + d), (cx + d, cy - d)], fill=colour, width=2)
    elif kind == "minimize":
        d = r * 0.6
        draw.rectangle([cx - d, cy + d * 0.5, cx + d, cy + d * 0.5 + 1], fill=colour)
    elif kind == "up":
        d = r * 0.65
        draw.polygon([(cx, cy - d), (cx + d, cy + d * 0.7), (cx - d, cy + d * 0.7)], fill=colour)
    elif kind == "record":
        draw.ellipse([cx - r * 0.6, cy - r * 0.6, cx + r * 0.6, cy + r * 0.6], fill=(235, 50, 45))
    elif kind == "stop":
        draw.rectangle([cx - r * 0.5, cy - r * 0.5, cx + r * 0.5, cy + r * 0.5], fill=colour)
    elif kind == "minus":
        draw.rectangle([cx - r * 0.5, cy - 1, cx + r * 0.5, cy], fill=colour)
    elif kind == "plus":
        draw.rectangle([cx - r * 0.5, cy - 1, cx + r * 0.5, cy], fill=colour)
        draw.rectangle([cx - 1, cy - r * 0.5, cx, cy + r * 0.5], fill=colour)
    else:
        raise ValueError(f"unknown glyph {kind}")


# ---- painters, one per kind of bitmap ----

def paint_button(size, words, state, colour=None, glyph_kind=None):
    """A skin button: normal raised, pressed inset, disabled greyed, focus ringed, latched lit."""
    w, h = size
    img = Image.new("RGB", size, PANEL)
    draw = ImageDraw.Draw(img)
    face = (1, 1, w - 1, h - 1)
    text_colour = TEXT_COLOURS[colour]
    offset = (0, 0)
    if state in ("normal", "focus"):
        gradient(img, face, BUTTON_TOP, BUTTON_BOTTOM)
        bevel(draw, face, (150, 162, 176), (30, 35, 41))
    elif state == "pressed":
        gradient(img, face, PRESSED_TOP, PRESSED_BOTTOM)
        bevel(draw, face, (8, 9, 11), (70, 80, 92))
        draw.line([(2, 2), (w - 3, 2)], fill=(14, 16, 19))
        draw.line([(2, 2), (2, h - 3)], fill=(14, 16, 19))
        offset = (1, 1)
    elif state == "disabled":
        draw.rectangle([1, 1, w - 2, h - 2], fill=DISABLED_FACE)
        bevel(draw, face, (70, 75, 81), (40, 44, 49))
        text_colour = DISABLED_TEXT
    elif state == "latched":
        gradient(img, face, LATCH_TOP, LATCH_BOTTOM)
        bevel(draw, face, (255, 236, 170), (150, 80, 10))
        text_colour = LATCH_TEXT
    else:
        raise ValueError(f"unknown state {state}")
    draw.rectangle([0, 0, w - 1, h - 1], outline=FRAME_DARK)
    if state == "focus":
        draw.rectangle([2, 2, w - 3, h - 3], outline=FOCUS_RING)
        draw.rectangle([3, 3, w - 4, h - 4], outline=(140, 96, 30))
    inner = (3, 2, w - 3, h - 2) if min(w, h) > 16 else (2, 1, w - 2, h - 1)
    if glyph_kind and not words:
        gx0, gy0, gx1, gy1 = inner
        glyph(draw, glyph_kind, (gx0 + offset[0], gy0 + offset[1], gx1 + offset[0], gy1 + offset[1]),
              text_colour)
    elif glyph_kind:
        # Glyph on the left, words beside it.
        gsize = min(h - 8, 14)
        gx = 6 + offset[0]
        gy = (h - gsize) // 2 + offset[1]
        glyph(draw, glyph_kind, (gx, gy, gx + gsize, gy + gsize), text_colour)
        draw_text(draw, (gx + gsize + 3, inner[1], inner[2], inner[3]), words, text_colour,
                  largest=min(13, h - 6), offset=(0, offset[1]))
    if words and not glyph_kind:
        largest = 13 if h >= 26 else max(MIN_FONT_PX, h - 4)
        draw_text(draw, inner, words, text_colour, largest, offset=offset)
    return img


def paint_indicator(size, words, state, colour="green"):
    """An indicator lamp: lit words on a dark display, or the same words greyed."""
    w, h = size
    img = Image.new("RGB", size, PANEL_DARK)
    draw = ImageDraw.Draw(img)
    draw.rectangle([1, 2, w - 2, h - 3], fill=LCD, outline=LCD_EDGE)
    text_colour = TEXT_COLOURS[colour] if state == "on" else LCD_DIM
    draw_text(draw, (3, 3, w - 3, h - 3), words, text_colour, largest=12)
    return img


def paint_strip(size, words, state, colour="amber"):
    """The control panel's message strip: a display bar with one message."""
    w, h = size
    img = Image.new("RGB", size, PANEL_DARK)
    draw = ImageDraw.Draw(img)
    draw.rectangle([1, 2, w - 2, h - 3], fill=LCD, outline=LCD_EDGE)
    if words:
        draw_text(draw, (6, 3, w - 6, h - 3), words, TEXT_COLOURS[colour], largest=12)
    return img


def title_text(draw, box, words, colour=TITLE_TEXT):
    """Words in the title strip; the overlays that cover skin words use it too."""
    draw_text(draw, box, words, colour, largest=12)


def paint_title_overlay(size, words, state):
    """A piece of title strip with other words, laid over the skin's own."""
    img = Image.new("RGB", size, TITLE_STRIP)
    title_text(ImageDraw.Draw(img), (0, 0) + size, words)
    return img


def paint_label(size, words, state):
    """A plate label greyed out, laid over the same label of a skin (same font and place)."""
    img = Image.new("RGB", size, PLATE)
    draw_text(ImageDraw.Draw(img), (0, 0) + size, words, (160, 164, 168), largest=11,
              align="left")
    return img


def paint_position(size, words, state):
    """A page-position button of the print page setup: a page with the picture in one cell."""
    cell = int(words) - 1
    w, h = size
    face = (240, 240, 240) if state == "normal" else (196, 200, 206)
    img = Image.new("RGB", size, face)
    draw = ImageDraw.Draw(img)
    if state == "normal":
        bevel(draw, (0, 0, w, h), (255, 255, 255), (120, 120, 120))
    else:
        bevel(draw, (0, 0, w, h), (100, 100, 100), (250, 250, 250))
    shift = 1 if state == "pressed" else 0
    px0, py0, px1, py1 = 6 + shift, 4 + shift, w - 7 + shift, h - 5 + shift
    draw.rectangle([px0, py0, px1, py1], fill=(255, 255, 255), outline=(70, 70, 70))
    col, row = cell % 3, cell // 3
    cw, ch = (px1 - px0 - 2) / 3, (py1 - py0 - 2) / 3
    x, y = px0 + 1 + col * cw, py0 + 1 + row * ch
    draw.rectangle([round(x), round(y), round(x + cw) - 1, round(y + ch) - 1],
                   fill=(30, 110, 200) if state == "normal" else (200, 110, 20))
    return img


def paint_avi_disc(size, words, state):
    """The Video Panel's AVI icon: a disc marked AVI, greyed while it blinks off."""
    w, h = size
    img = Image.new("RGB", size, PANEL)
    draw = ImageDraw.Draw(img)
    on = state == "normal"
    rim = (210, 216, 224) if on else (70, 74, 80)
    body = (60, 120, 200) if on else (50, 54, 60)
    draw.ellipse([2, 2, w - 3, h - 3], fill=body, outline=rim, width=2)
    draw.ellipse([w / 2 - 6, h / 2 - 6, w / 2 + 5, h / 2 + 5], fill=PANEL, outline=rim)
    draw_text(draw, (8, 6, w - 8, 20), "AVI", (255, 255, 255) if on else DISABLED_TEXT, largest=12)
    return img


# ---- panel backgrounds: a list of elements drawn in order ----

def paint_panel(size, elements, state):
    w, h = size
    img = Image.new("RGB", size, PANEL)
    draw = ImageDraw.Draw(img)
    for element in elements:
        kind, args = element[0], element[1:]
        PANEL_ELEMENTS[kind](img, draw, *args)
    bevel(draw, (0, 0, w, h), FRAME_LIGHT, FRAME_DARK)
    return img


def _title(img, draw, height, words_boxes):
    w = img.width
    draw.rectangle([0, 0, w - 1, height - 1], fill=TITLE_STRIP)
    draw.line([(0, height - 1), (w - 1, height - 1)], fill=ACCENT)
    for box, words in words_boxes:
        title_text(draw, box, words)


def _group(img, draw, box, title, colour=GROUP_TITLE):
    x0, y0, x1, y1 = box
    draw.rounded_rectangle([x0, y0, x1, y1], radius=4, outline=GROUP_LINE)
    fnt = font(10)
    left, _, right, _ = fnt.getbbox(title)
    draw.rectangle([x0 + 6, y0 - 6, x0 + 12 + right - left, y0 + 6], fill=PANEL)
    draw.text((x0 + 9 - left, y0 - 6), title, font=fnt, fill=colour, anchor="la")


def _plate(img, draw, box):
    x0, y0, x1, y1 = box
    draw.rectangle([x0, y0, x1, y1], fill=PLATE)
    bevel(draw, (x0, y0, x1 + 1, y1 + 1), (20, 24, 28), (110, 120, 130))


def _field(img, draw, box):
    x0, y0, x1, y1 = box
    draw.rectangle([x0, y0, x1, y1], fill=FIELD, outline=PLATE_EDGE)


def _frame(img, draw, box):
    draw.rectangle(list(box), outline=PLATE_EDGE)


def _well(img, draw, box):
    x0, y0, x1, y1 = box
    draw.rectangle([x0 - 4, y0 - 4, x1 + 4, y1 + 4], fill=PANEL_DARK)
    bevel(draw, (x0 - 4, y0 - 4, x1 + 5, y1 + 5), FRAME_DARK, FRAME_LIGHT)
    draw.rectangle([x0, y0, x1, y1], fill=WELL)


def _display(img, draw, box):
    x0, y0, x1, y1 = box
    draw.rectangle([x0, y0, x1, y1], fill=PANEL_DARK)


def _label(img, draw, xy, words, colour=PLATE_TEXT, px=11, face=BOLD, width=None):
    x, y = xy
    if width is None:
        fnt = font(px, face)
        draw.text((x, y), words, font=fnt, fill=colour, anchor="la")
        return
    draw_text(draw, (x, y, x + width, y + max(15, px + 4)), words, colour, px, face=face,
              align="left")


def _panel_label(img, draw, xy, words, px=11):
    _label(img, draw, xy, words, TEXT, px)


def _caption(img, draw, xy, words, px=10):
    _label(img, draw, xy, words, GROUP_TITLE, px)


def _rule(img, draw, y, x0, x1):
    draw.line([(x0, y), (x1, y)], fill=PLATE_EDGE)


def _picture(img, draw, name, box):
    PICTURES[name](img, draw, box)


PANEL_ELEMENTS = {
    "title": _title,
    "group": _group,
    "plate": _plate,
    "field": _field,
    "frame": _frame,
    "well": _well,
    "display": _display,
    "label": _label,
    "panel_label": _panel_label,
    "caption": _caption,
    "rule": _rule,
    "picture": _picture,
}


# ---- pictures: the splash artwork and the program icon ----

def _camera_mark(img, draw, box):
    """The program's mark: a page under a camera head on its arm."""
    x0, y0, x1, y1 = box
    s = (x1 - x0) / 256
    def p(x, y):
        return (x0 + x * s, y0 + y * s)
    draw.rounded_rectangle([p(8, 8), p(248, 248)], radius=40 * s, fill=(30, 36, 44),
                           outline=(90, 104, 120), width=max(1, round(6 * s)))
    draw.polygon([p(52, 150), p(204, 150), p(226, 222), p(30, 222)], fill=(245, 245, 240))
    for i, y in enumerate((170, 186, 202)):
        draw.line([p(70 + i * 4, y), p(186 - i * 6, y)], fill=(120, 130, 140),
                  width=max(1, round(5 * s)))
    draw.rectangle([p(186, 60), p(200, 150)], fill=(150, 160, 172))
    draw.rounded_rectangle([p(74, 40), p(206, 92)], radius=14 * s, fill=(255, 168, 36))
    draw.ellipse([p(96, 70), p(136, 110)], fill=(20, 24, 28), outline=(255, 220, 140),
                 width=max(1, round(5 * s)))


PICTURES = {"camera_mark": _camera_mark}


def paint_icon_image(px):
    big = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    _camera_mark(big, ImageDraw.Draw(big), (0, 0, 256, 256))
    return big.resize((px, px), Image.LANCZOS)


PAINTERS = {
    "button": paint_button,
    "indicator": paint_indicator,
    "strip": paint_strip,
    "title_overlay": paint_title_overlay,
    "label": paint_label,
    "position": paint_position,
    "avi_disc": paint_avi_disc,
    "panel": paint_panel,
}
