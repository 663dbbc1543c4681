#pragma once

// Makes the host bridge answer on the desktop (see DesktopTransport). The desktop program calls
// this once before launching the game.
void installDesktopHost();
