# The bitmap font "pandafont": Comfortaa Bold, the rounded face used for all lettering in the
# art. It is rendered large, so that labels shown at about half scale (0.45-0.55) stay crisp.
# chars.txt lists the glyphs: every character counts, the space too; line breaks do not.
# Beside ASCII it carries the accented Latin letters and the Cyrillic alphabet the text tables
# of assets/src/lang letter with the font (a test checks that none is missing).
set(PANDAFONT_TTF "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf")
set(PANDAFONT_TTF_PACKAGE "fonts-comfortaa")
set(PANDAFONT_SIZE 64)
set(PANDAFONT_CHARS "${CMAKE_CURRENT_LIST_DIR}/chars.txt")
