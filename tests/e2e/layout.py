"""Where the game draws what the tests look for, and in which colours, in a 1280 x 720 window.

The lobby's buttons and the studio's panel keep their places whatever the window's size; the LODS counter,
the close button and the HUD follow its edges, and the tests compute those from the size.
"""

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

# The centres of the lobby's buttons and of the studio's DONE.
ON_MAP = (212, 106)
ON_GUN = (212, 159)
ON_OUTFIT = (212, 212)
ON_DEPLOY = (212, 283)
ON_DONE = (630, 428)

DEPLOY_FILL_POINT = (40, 260)  # inside DEPLOY, clear of its label
DEPLOY_RECT_EDGES = (32, 255, 391, 310)  # x0, y0, x1, y1, edges included: DEPLOY's 360 by 56 fill
IN_STUDIO_PANEL = (425, 90)  # inside the studio's panel, above its title
STATUS_LINE = (20, 20, 330, 22)  # x, y, w, h of "HP: 100 | KILLS: 0 | LODS: 250"


def close_button_point(width):
    """A point of the close button's red fill, clear of its X."""
    return (width - 41, 15)


def in_lobby(image):
    return image.pixel(*DEPLOY_FILL_POINT) == DEPLOY_GREEN
