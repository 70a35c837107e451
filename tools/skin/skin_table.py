"""Every skin bitmap of the viewer: what it shows, at which size, in which state.

BUTTONS has one row per skin button, with the states it has; each state is a
bitmap whose name is the row's name plus the state's suffix (see resource_ids.h).
BITMAPS has one row per other bitmap. rows() expands both into one row per
bitmap: (name, size, kind, words, state, options).
"""

from skin_style import GROUP_TITLE, PLATE_TEXT, TEXT

SUFFIX = {"n": ("", "normal"), "p": ("_PRESSED", "pressed"), "d": ("_DISABLED", "disabled"),
          "f": ("_FOCUS", "focus"), "l": ("_LATCHED", "latched")}

MAIN = (60, 44)
TINY = (15, 19)
CP_BIG = (42, 44)
CP_WIDE = (44, 26)
CP_LAMP = (40, 26)
CP_FUNC = (39, 44)
CP_NUM = (21, 22)
CP_CAP = (60, 38)
CP_DIP = (40, 38)
CP_SMALL = (14, 19)
MINI_SMALL = (30, 15)
MINI_HALF = (45, 15)
DIP_MODE = (90, 15)
STEP = (16, 17)

# name, size, words, states, options (colour: text colour; glyph: drawn shape)
BUTTONS = [
    # main window
    ("IDB_MAIN_QUAR", MAIN, "QUARTER\n320×256", "npd", {}),
    ("IDB_MAIN_HALF", MAIN, "HALF\n640×512", "npd", {}),
    ("IDB_MAIN_FULL", MAIN, "FULL\n1280×1024", "npd", {}),
    ("IDB_MAIN_SCREEN", MAIN, "SCREEN\nfull screen", "npd", {}),
    ("IDB_MAIN_QUICK", MAIN, "QUICK\nSAVE", "npd", {}),
    ("IDB_MAIN_AVI", MAIN, "AVI\nRECORD", "npd", {}),
    ("IDB_MAIN_CTRL", MAIN, "CONTROL\nPANEL", "npd", {}),
    ("IDB_MAIN_EXIT", MAIN, "EXIT", "np", {}),
    ("IDB_MAIN_ABOUT", CP_SMALL, "A", "np", {}),
    ("IDB_MAIN_OPTIONS", (45, 15), "OPTION", "np", {}),
    ("IDB_MAIN_MINIMIZE", TINY, "", "np", {"glyph": "minimize"}),
    ("IDB_CLOSE", TINY, "", "np", {"glyph": "close"}),
    # control panel (the Video Panel shares its camera buttons and DIP)
    ("IDB_CP_TELE", CP_BIG, "TELE", "npd", {}),
    ("IDB_CP_WIDE", CP_BIG, "WIDE", "npd", {}),
    ("IDB_CP_IRIS_MINUS", CP_BIG, "IRIS\n-", "npd", {}),
    ("IDB_CP_IRIS_PLUS", CP_BIG, "IRIS\n+", "npd", {}),
    ("IDB_CP_AF", CP_BIG, "AF", "npd", {}),
    ("IDB_CP_AWC", CP_BIG, "AWC", "npd", {}),
    ("IDB_CP_NEAR", CP_WIDE, "NEAR", "npd", {}),
    ("IDB_CP_FAR", CP_WIDE, "FAR", "npd", {}),
    ("IDB_CP_BLUE_MINUS", CP_WIDE, "B -", "npd", {"colour": "blue"}),
    ("IDB_CP_BLUE_PLUS", CP_WIDE, "B +", "npd", {"colour": "blue"}),
    ("IDB_CP_RED_MINUS", CP_WIDE, "R -", "npd", {"colour": "red"}),
    ("IDB_CP_RED_PLUS", CP_WIDE, "R +", "npd", {"colour": "red"}),
    ("IDB_CP_LAMP_UP", CP_LAMP, "UP", "npd", {"colour": "yellow"}),
    ("IDB_CP_LAMP_LOW", CP_LAMP, "LOW", "npd", {"colour": "yellow"}),
    ("IDB_CP_LAMP_OFF", CP_LAMP, "OFF", "npd", {}),
    ("IDB_CP_NEGA", CP_FUNC, "NEGA", "npd", {}),
    ("IDB_CP_APER", CP_FUNC, "APER", "npd", {}),
    ("IDB_CP_FREEZE", CP_FUNC, "FRZ", "npd", {}),
    ("IDB_CP_MODE", CP_FUNC, "MODE", "npd", {}),
    ("IDB_CP_SOURCE", CP_FUNC, "INT\nEXT", "npd", {}),
    ("IDB_CP_ROTATE", CP_FUNC, "ROT", "npd", {}),
    ("IDB_CP_FREE", CP_BIG, "FREE", "npd", {}),
    ("IDB_CP_IMAGE_SAVE", CP_BIG, "SAVE", "npdf", {}),
    ("IDB_CP_RECALL", CP_BIG, "RCAL", "npdf", {}),
    ("IDB_CP_DIV2", CP_BIG, "DIV\n2", "npdf", {}),
    ("IDB_CP_SHIFT", CP_BIG, "SHIFT", "npd", {}),
    ("IDB_CP_DIV9", CP_BIG, "DIV\n9", "npd", {}),
    ("IDB_CP_PRESET_EXE", CP_BIG, "P.EXE", "npdf", {}),
    ("IDB_CP_PRESET_SAVE", CP_BIG, "P.SAV", "npdf", {}),
] + [
    (f"IDB_CP_NUMBER{n}", CP_NUM, str(n), "npd", {}) for n in range(1, 9)
] + [
    ("IDB_CP_CAPTURE", CP_CAP, "CAPTURE", "npd", {}),
    ("IDB_CP_RELEASE", CP_CAP, "RELEASE", "np", {"colour": "amber"}),
    ("IDB_CP_FILE_SAVE", CP_CAP, "SAVE", "npd", {}),
    ("IDB_CP_PRINT", CP_CAP, "PRINT", "npd", {}),
    ("IDB_CP_DIP", CP_DIP, "DIP", "npd", {}),
    ("IDB_CP_FREQ", (24, 15), "Hz", "npd", {}),
    ("IDB_CP_MINI", CP_SMALL, "M", "npd", {}),
    ("IDB_CP_HALF", CP_SMALL, "H", "npd", {}),
    # mini panel
    ("IDB_MINI_WIDE", MINI_SMALL, "WIDE", "npd", {}),
    ("IDB_MINI_TELE", MINI_SMALL, "TELE", "npd", {}),
    ("IDB_MINI_AWC", MINI_SMALL, "AWC", "npd", {}),
    ("IDB_MINI_CAPTURE", (98, 15), "Capture Image", "npd", {}),
    ("IDB_MINI_RELEASE", (98, 15), "Release Image", "np", {"colour": "amber"}),
    ("IDB_MINI_SAVE", MINI_HALF, "Save", "npd", {}),
    ("IDB_MINI_PRINT", MINI_HALF, "Print", "npd", {}),
    ("IDB_MINI_DIP", MINI_HALF, "DIP", "npd", {}),
    ("IDB_MINI_HALF", MINI_HALF, "Half", "npd", {}),
    ("IDB_MINI_CTRL", (13, 16), "", "npd", {"glyph": "up"}),
    # About box and Options
    ("IDB_OK", (60, 26), "OK", "np", {}),
    ("IDB_OPT_CANCEL", (60, 26), "Cancel", "np", {}),
    ("IDB_OPT_CHANGE", (60, 26), "Change...", "np", {}),
    # filter dialog
    ("IDB_DIP_CLOSE", (14, 16), "", "np", {"glyph": "close"}),
    ("IDB_DIP_RESET", (38, 13), "Reset", "np", {}),
    ("IDB_DIP_NORMAL", DIP_MODE, "Normal", "np", {}),
    ("IDB_DIP_BW", DIP_MODE, "B/W", "npl", {}),
    ("IDB_DIP_NEGATIVE", DIP_MODE, "Negative", "npl", {}),
    ("IDB_DIP_BINARIZATION", DIP_MODE, "Binarization", "npl", {}),
    ("IDB_DIP_EDGE", DIP_MODE, "Edge Detect", "npl", {}),
    ("IDB_DIP_EMBOSS", DIP_MODE, "Emboss", "npl", {}),
    ("IDB_DIP_ROTATE", DIP_MODE, "Rotate", "npl", {}),
    ("IDB_DIP_SHARPNESS", DIP_MODE, "Sharpness", "npl", {}),
    # Video Panel
    ("IDB_REC_STEP_DOWN", STEP, "", "npd", {"glyph": "minus"}),
    ("IDB_REC_STEP_UP", STEP, "", "npd", {"glyph": "plus"}),
    ("IDB_REC_RECORD", CP_CAP, "Record", "np", {"glyph": "record"}),
    ("IDB_REC_STOP", CP_CAP, "Stop", "np", {"glyph": "stop"}),
] + [
    # page setup positions, 1 to 9 row by row from the top left
    (f"IDB_PS_POSITION{n}", (30, 30), str(n), "np", {"kind": "position"}) for n in range(1, 10)
]

# ---- panel backgrounds: element lists (see skin_style.PANEL_ELEMENTS) ----

def camera_groups(zoom, iris, auto, lamp):
    """The camera button groups shared by the control panel and the Video Panel."""
    return [
        ("group", (5, 44, 114, 146), zoom),
        ("group", (124, 44, 234, 172), iris),
        ("group", (5, 158, 110, 222), auto),
        ("group", (111, 182, 241, 222), lamp),
    ]


CONTROL_PANEL = [
    ("title", 22, [((33, 1, 153, 20), "Control Panel USB2.0"), ((157, 1, 201, 20), "60 Hz")]),
    *camera_groups("ZOOM / FOCUS", "IRIS / COLOR", "AUTO FUNCTION", "LAMP"),
    ("group", (2, 258, 240, 316), "CONTROL FUNCTION"),
    ("display", (0, 320, 242, 375)),
    ("group", (3, 394, 142, 530), "DIGITAL FUNCTION"),
    ("group", (145, 394, 240, 530), "PRESET"),
    ("caption", (150, 466), "NUMBER", 9),
    ("group", (3, 582, 240, 640), "IMAGE CAPTURE / SAVE / PRINT"),
]

MAIN_WINDOW = [
    ("title", 22, [((24, 1, 630, 20), "ZVP View Panel")]),
    ("well", (45, 46, 684, 557)),
    ("group", (70, 580, 344, 641), "VIEW"),
    ("group", (384, 580, 658, 641), "FUNCTION"),
]

MINI_PANEL = [
    ("title", 19, [((16, 1, 104, 18), "Mini Control")]),
    ("rule", 42, 4, 101),
]

DIP_PANEL = [
    ("title", 20, [((6, 1, 336, 19), "Digital Image Processing")]),
    ("plate", (2, 66, 395, 103)),
    ("label", (31, 78), "Histogram", PLATE_TEXT, 10, "NanumGothicBold.ttf", 53),
    ("label", (106, 88), "Threshold", PLATE_TEXT, 10, "NanumGothicBold.ttf", 50),
    ("label", (202, 88), "Angle", PLATE_TEXT, 10, "NanumGothicBold.ttf", 50),
    ("label", (298, 88), "Level", PLATE_TEXT, 10, "NanumGothicBold.ttf", 50),
]

ABOUT_PANEL = [
    ("plate", (8, 8, 341, 86)),
    ("caption", (12, 100), "USB Document Camera Viewer", 11),
]

SPLASH = [
    ("title", 6, []),
    ("picture", "camera_mark", (34, 46, 194, 206)),
    ("label", (222, 66), "ZVP View Panel", TEXT, 30),
    ("label", (224, 112), "USB Document Camera Viewer", GROUP_TITLE, 15),
    ("label", (224, 160), "카메라를 준비하고 있습니다. 잠시만 기다려 주세요...", TEXT, 13,
     "NanumGothic.ttf", 310),
    ("label", (224, 200), "Version 1.0.2.8", GROUP_TITLE, 11),
]

SAFE_MODE_LABEL = {"en": "Safe Mode (Low-end PC / DVMT type Graphic Card)",
                   "ko": "안전 모드 (저사양 PC / DVMT 방식 그래픽 카드)"}

OPTIONS_WORDS = {
    "en": ["Option", "Current Quick Save Folder Path : (USB2.0 Only)",
           "Auto-Hide Mini Control Delay", "Sec,", "(0 Sec = Disable)",
           "Always Full Resolution Save/Print", "(USB 2.0 Recommended)"],
    "ko": ["옵션", "현재 빠른 저장(Q-Save) 폴더 경로 : (USB2.0 전용)",
           "미니 컨트롤 자동 숨김 지연 시간", "초,", "(0초 = 사용 안 함)",
           "저장/인쇄 시 항상 최대 해상도 사용", "(USB 2.0 권장)"],
}


def options_panel(lang):
    title, folder, delay, sec, zero, full, recommended = OPTIONS_WORDS[lang]
    bold = "NanumGothicBold.ttf"
    return [
        ("title", 22, [((0, 1, 410, 21), title)]),
        ("plate", (6, 28, 403, 322)),
        ("label", (32, 41), folder, PLATE_TEXT, 11, bold, 350),
        ("frame", (30, 59, 383, 116)),
        ("rule", 162, 16, 394),
        ("label", (32, 176), delay, PLATE_TEXT, 11, bold, 350),
        ("label", (318, 207), sec, PLATE_TEXT, 11, bold, 60),
        ("label", (276, 226), zero, PLATE_TEXT, 10, bold, 120),
        ("rule", 248, 16, 394),
        ("label", (37, 261), full, PLATE_TEXT, 11, bold, 300),
        ("label", (37, 277), recommended, PLATE_TEXT, 11, bold, 300),
        ("label", (37, 302), SAFE_MODE_LABEL[lang], PLATE_TEXT, 11, bold, 300),
    ]


RECORDING_WORDS = {
    "en": ["Video Panel", "ZOOM / FOCUS", "IRIS / COLOR", "AUTO FUNCTION", "LAMP",
           "RECORDING SETTINGS", "Frame Rate", "frame/sec", "Capture Time Limits", "Capture Time",
           "Minutes", "Compression", "No Compression", "MPEG-4 (High Quality)",
           "MPEG-4 (Low Quality)", "Text Stamp", "Display Local Time in AVI File",
           "Display User Caption in AVI File", "STATUS", "GENERATE AVI / DIP"],
    "ko": ["비디오 패널", "줌 / 초점", "조리개 / 색상", "자동 기능", "조명",
           "녹화 설정", "프레임 속도", "프레임/초", "녹화 시간 제한", "녹화 시간",
           "분", "압축 방식", "압축 안 함", "MPEG-4 (고화질)",
           "MPEG-4 (저화질)", "문자 표시", "AVI 파일에 현재 시각 표시",
           "AVI 파일에 사용자 문구 표시", "상태", "AVI 생성 / DIP"],
}


def recording_panel(lang):
    (title, zoom, iris, auto, lamp, settings, rate, per_sec, limits, time, minutes, compression,
     none, high, low, stamp, local_time, caption, status, generate) = RECORDING_WORDS[lang]
    bold = "NanumGothicBold.ttf"

    def label(x, y, words, width, px=11):
        return ("label", (x, y), words, PLATE_TEXT, px, bold, width)

    return [
        ("title", 22, [((20, 1, 222, 21), title)]),
        *camera_groups(zoom, iris, auto, lamp),
        ("group", (3, 238, 239, 498), settings),
        ("plate", (6, 246, 236, 495)),
        label(12, 254, rate, 86),
        ("field", (101, 253, 126, 266)),
        label(168, 254, per_sec, 64),
        label(31, 275, limits, 107),
        label(31, 294, time, 68),
        ("field", (101, 293, 126, 306)),
        label(168, 294, minutes, 64),
        ("rule", 332, 10, 232),
        label(12, 336, compression, 200, 10),
        label(31, 353, none, 97),
        label(31, 373, high, 125),
        label(31, 393, low, 115),
        ("rule", 416, 10, 232),
        label(12, 421, stamp, 200, 10),
        label(31, 441, local_time, 155),
        label(31, 461, caption, 166),
        ("group", (3, 508, 239, 572), status),
        ("plate", (22, 524, 114, 552)),
        ("group", (3, 584, 239, 641), generate),
    ]


# name, size, kind, words, state, options
BITMAPS = [
    # backgrounds
    ("IDB_MAIN_SKIN", (728, 650), "panel", MAIN_WINDOW, "normal", {}),
    ("IDB_CP_SKIN", (243, 650), "panel", CONTROL_PANEL, "normal", {}),
    ("IDB_MINI_SKIN", (106, 104), "panel", MINI_PANEL, "normal", {}),
    ("IDB_DIP_SKIN", (398, 105), "panel", DIP_PANEL, "normal", {}),
    ("IDB_ABOUT_SKIN", (350, 126), "panel", ABOUT_PANEL, "normal", {}),
    ("IDB_SPLASH", (550, 250), "panel", SPLASH, "normal", {}),
    ("IDB_OPT_SKIN_KOREAN", (410, 366), "panel", options_panel("ko"), "normal", {}),
    ("IDB_OPT_SKIN_ENGLISH", (410, 366), "panel", options_panel("en"), "normal", {}),
    ("IDB_REC_SKIN_KOREAN", (243, 650), "panel", recording_panel("ko"), "normal", {}),
    ("IDB_REC_SKIN_ENGLISH", (243, 650), "panel", recording_panel("en"), "normal", {}),
    # greyed Safe Mode labels laid over the Options skins
    ("IDB_OPT_SAFE_GREY_KOREAN", (300, 15), "label", SAFE_MODE_LABEL["ko"], "disabled", {}),
    ("IDB_OPT_SAFE_GREY_ENGLISH", (300, 15), "label", SAFE_MODE_LABEL["en"], "disabled", {}),
    # control panel indicators
    ("IDB_CP_APER_ON", (55, 26), "indicator", "APER.", "on", {"colour": "green"}),
    ("IDB_CP_APER_OFF", (55, 26), "indicator", "APER.", "off", {}),
    ("IDB_CP_FREEZE_ON", (50, 26), "indicator", "FREEZE", "on", {"colour": "red"}),
    ("IDB_CP_FREEZE_OFF", (50, 26), "indicator", "FREEZE", "off", {}),
    ("IDB_CP_XGA", (35, 26), "indicator", "XGA", "on", {"colour": "cyan"}),
    ("IDB_CP_SXGA", (35, 26), "indicator", "SXGA", "on", {"colour": "cyan"}),
    ("IDB_CP_SOURCE_INT", (30, 26), "indicator", "INT", "on", {"colour": "green"}),
    ("IDB_CP_SOURCE_EXT1", (30, 26), "indicator", "EXT1", "on", {"colour": "amber"}),
    ("IDB_CP_SOURCE_EXT2", (30, 26), "indicator", "EXT2", "on", {"colour": "amber"}),
    ("IDB_CP_LAMP_UPPER", (73, 26), "indicator", "UPPER ON", "on", {"colour": "yellow"}),
    ("IDB_CP_LAMP_LOWER", (73, 26), "indicator", "LOWER ON", "on", {"colour": "yellow"}),
    ("IDB_CP_LAMP_NONE", (73, 26), "indicator", "LAMP OFF", "on", {"colour": "cyan"}),
    ("IDB_CP_HZ75", (44, 19), "title_overlay", "75 Hz", "normal", {}),
    ("IDB_CP_USB11", (120, 19), "title_overlay", "Control Panel USB1.1", "normal", {}),
    # control panel message strip
    ("IDB_CP_STRIP_EMPTY", (243, 26), "strip", "", "normal", {}),
    ("IDB_CP_ROT90", (243, 26), "strip", "Rotation 90°", "normal", {}),
    ("IDB_CP_ROT180", (243, 26), "strip", "Rotation 180°", "normal", {}),
    ("IDB_CP_ROT270", (243, 26), "strip", "Rotation 270°", "normal", {}),
    ("IDB_CP_RECALLED", (243, 26), "strip", "The Image is recalled from the Memory", "normal",
     {"colour": "cyan"}),
    ("IDB_CP_DIVIDED", (243, 26), "strip", "The Image is divided & recalled", "normal",
     {"colour": "cyan"}),
    ("IDB_CP_HINT_PRESET_EXE", (243, 26), "strip", "Preset EXE, Select Number :", "normal",
     {"colour": "green"}),
    ("IDB_CP_HINT_PRESET_SAVE", (243, 26), "strip", "Preset Save, Select Number :", "normal",
     {"colour": "green"}),
    ("IDB_CP_HINT_IMAGE_RECALL", (243, 26), "strip", "Image Recall, Select Number :", "normal",
     {"colour": "green"}),
    ("IDB_CP_HINT_IMAGE_SAVE", (243, 26), "strip", "Image Save, Select Number :", "normal",
     {"colour": "green"}),
    ("IDB_CP_HINT_IMAGE_DIVIDE", (243, 26), "strip", "Image Divide, Select Number :", "normal",
     {"colour": "green"}),
    # Video Panel AVI disc
    ("IDB_REC_AVI_ICON", (55, 55), "avi_disc", "AVI", "normal", {}),
    ("IDB_REC_AVI_ICON_DISABLED", (55, 55), "avi_disc", "AVI", "disabled", {}),
]


def rows():
    """One row per bitmap: (name, size, kind, words, state, options)."""
    out = []
    for name, size, words, states, options in BUTTONS:
        options = dict(options)
        kind = options.pop("kind", "button")
        for letter in states:
            suffix, state = SUFFIX[letter]
            out.append((name + suffix, size, kind, words, state, options))
    out.extend(BITMAPS)
    return out
