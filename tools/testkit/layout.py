"""Where the game draws what the tests look for, and in which colours, in a 1280 x 720 window.

The lobby's buttons and the studio's panel keep their places whatever the window's size; the LODS counter,
the close button and the HUD follow its edges, and the tests compute those from the size.
"""

from testkit.images import near

WIDTH, HEIGHT = 1280, 720  # the window's size as the game opens it

# Colours, as the screenshots show them.
BACKDROP = (10, 14, 22)  # the lobby's background
BUTTON_FILL = (22, 30, 46)  # MAP and GUN
OUTFIT_FILL = (28, 36, 54)
DEPLOY_GREEN = (0, 228, 48)  # DEPLOY, and the studio's DONE
BLUE = (102, 191, 255)  # the title, the gun's name, the crosshair
GOLD = (255, 203, 0)  # LODS, the outfit label, the clock, the muzzle flash
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
CLOSE_RED = (230, 41, 55)
STUDIO_PANEL = (14, 18, 28)  # nearly opaque over the scene
STUDIO_ROW = (24, 32, 48)
VERDANT_SKY = (95, 155, 215)  # the background of map row 1, one MAP click from the start
BLOCK_BROWN = (127, 106, 79)  # a cover block's lit face
SKIN = (218, 174, 142)  # the operative's face, arm and bare legs
HAIR = (35, 28, 24)

# The centres of the lobby's buttons and of the studio's DONE.
ON_MAP = (212, 106)
ON_GUN = (212, 159)
ON_OUTFIT = (212, 212)
ON_DEPLOY = (212, 283)
ON_DONE = (630, 428)
# Two rows of the studio's panel, at its middle: a click on a row takes its next choice.
ON_STUDIO_BODY = (630, 164)
ON_STUDIO_LEGS = (630, 260)

# Label areas (x, y, w, h) inside the MAP and GUN buttons: the map's and the gun's names.
MAP_LABEL = (46, 97, 340, 17)
GUN_LABEL = (46, 150, 340, 17)

ON_BACKDROP = (1000, 600)  # a point of the lobby that no button covers
LODS_COUNTER = (WIDTH - 220, 26, 130, 22)  # x, y, w, h of the lobby's "LODS: 250"
DEPLOY_FILL_POINT = (40, 260)  # inside DEPLOY, clear of its label
DEPLOY_RECT_EDGES = (32, 255, 391, 310)  # x0, y0, x1, y1, edges included: DEPLOY's 360 by 56 fill
DEPLOY_AREA = (0, 240, 420, 90)  # x, y, w, h around DEPLOY, in which its fill is looked for
# Areas of the lobby that only the backdrop fills (x, y, w, h).
BACKDROP_AREAS = {"below the buttons": (0, 320, 420, 400), "below the operative": (420, 560, 860, 160)}
IN_STUDIO_PANEL = (425, 90)  # inside the studio's panel, above its title
STUDIO_BOX = (420, 85, 420, 390)  # x, y, w, h of the studio's panel
STUDIO_BODY_ROW = (440, 145, 380, 38)  # x, y, w, h of the studio's first row
STATUS_LINE = (20, 20, 330, 22)  # x, y, w, h of "HP: 100 | KILLS: 0 | LODS: 250"

# Aiming with the mouse in a match (0.0025 rad a pixel).
RECOIL_PIXELS = 22  # the Desert Eagle's recoil, 0.055 rad
TURN_PIXELS = 120  # 0.3 rad a shot, a little less than the aim cone is wide: the sights sweep over every bot
# Within this of STUDIO_PANEL only where the panel shows: the lobby's backdrop, close to it, is 6 away.
STUDIO_PANEL_EXACT = 3
HEAD_BOX = (605, 232, 70, 66)  # x, y, w, h: the lobby operative's head at any turn, above its shoulders


def close_button_point(width):
    """A point of the close button's red fill, clear of its X."""
    return (width - 41, 15)


def in_lobby(image):
    return image.pixel(*DEPLOY_FILL_POINT) == DEPLOY_GREEN


def backdrop_point(width, height):
    """A point of the lobby that nothing covers at any window size: near its bottom-right corner, below the
    operative and the LODS counter."""
    return (width - 20, height - 20)


def lobby_shown(image):
    """The lobby as every edition shows it, at any window size, within the small colour drift of a browser or of
    Wine: the backdrop where nothing is drawn, and DEPLOY's green."""
    return near(image.pixel(*backdrop_point(image.width, image.height)), BACKDROP) and \
        near(image.pixel(*DEPLOY_FILL_POINT), DEPLOY_GREEN)


def studio_shown(image):
    """The studio over the lobby: its panel's colour where the lobby's backdrop, close to it, would be; over a
    match, 95 % opaque over the scene: the panel's dark background fills the strip between its title and its
    first row."""
    if lobby_shown(image):
        return near(image.pixel(*IN_STUDIO_PANEL), STUDIO_PANEL, STUDIO_PANEL_EXACT)
    strip = (STUDIO_BOX[0] + 5, 128, STUDIO_BOX[2] - 10, 12)
    return image.count(STUDIO_PANEL, strip, tolerance=12) > strip[2] * strip[3] * 9 // 10


def hair_below_skin(image, box=HEAD_BOX, tolerance=6):
    """The columns of the head where the hair's colour shows below the face's skin: the hair sphere, a little
    larger than the head and set higher, covers only its upper half, so a clean head has hair above its hairline
    and skin below it in every column."""
    x0, y0, w, h = box
    streaked = []
    for x in range(x0, x0 + w):
        skin_seen = False
        for y in range(y0, y0 + h):
            pixel = image.pixel(x, y)
            if near(pixel, SKIN, tolerance):
                skin_seen = True
            elif skin_seen and near(pixel, HAIR, tolerance):
                streaked.append(x)
                break
    return streaked
