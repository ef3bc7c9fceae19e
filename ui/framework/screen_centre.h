// Centring of a top-level window on its screen by its outer frame, title bar and
// borders included, which the window manager adds only after the window is shown.
#pragma once

class QWidget;

// Centres the window's frame on the available area of the primary screen now, by
// the frame size known so far, and once more as soon as the window manager has
// framed the window and the frame's margins are known.
void CentreOnScreen(QWidget& window);
