"""Canvas sizes and hit boxes of every character frame.

Panda bodies, the shield and the watermelon are placed by their centre: their boxes are given
as (left, right, bottom, top) in game units around the centre, y pointing up. Enemies are
placed by their top-left corner: their boxes are (left, top, width, height) measured from that
corner, y pointing down, exactly as the enemy code stores them. The preview draws these boxes
over the frames, so the drawings can be checked against what the game tests.
"""

# name: (canvas width, canvas height, frame names)
PANDA_CANVAS = {
    'panclimb': (100, 100),
    'panjump': (100, 100),
    'panfall': (120, 120),
    'panghost': (120, 120),
    'panstorm': (150, 150),
    'pansavage': (160, 210),
    'shield': (160, 160),
}

PANDA_BOXES = {
    'panclimb': (-25.5, 24.5, -7.5, 27.5),
    'panjump': (-31.5, 31.5, -31.5, 31.5),
    'panghost': (-30, 10, -33.5, 36.5),
    'panstorm': (-51, 25, -40, 50),
    'pansavage': (-40, 20, -13, 87),
}

ENEMY_CANVAS = {
    'bird': (90, 80),
    'squirrel': (120, 60),
    'monkey': (80, 80),
    'turtle': (76, 60),
    'kong': (82, 92),
    'bacony': (90, 50),
    'bacony1': (100, 64),
    'bacony2': (100, 68),
    'bacony3': (100, 60),
    'snake': (152, 56),
    'luoi': (150, 62),
    'tacke': (150, 56),
    'watermelon': (36, 36),
}

ENEMY_BOXES = {
    'bird': (10, 35, 60, 25),
    'squirrel': (35, 20, 50, 25),
    'monkey': (20, 10, 30, 55),
    'turtle': (10, 10, 55, 30),
    'kong': (10, 15, 60, 65),
    'bacony': (0, 15, 85, 20),
    'bacony1': (0, 30, 95, 20),
    'bacony2': (0, 35, 95, 20),
    'bacony3': (0, 25, 95, 20),
    'snake': (0, 20, 150, 20),
    'luoi': (0, 25, 145, 20),
    'tacke': (0, 20, 145, 20),
}

# Where things sit in the pictures (the code relies on these points).
STALK_EDGE = 44          # inner edge of a stalk, measured from its screen edge
LEFT_STALK_X = 72        # panda centre on the left stalk
MONKEY_RELEASE = (54, 16)  # melon centre at the throw, from the monkey's top-left corner
FOX_FEET = 48            # the fox stands on the line top at 0.8 x its height
