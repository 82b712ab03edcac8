// GameWindow: the main window of the game.
#pragma once

// Its window procedure and the requests it serves are added by the unit that builds the main
// window; here it is the type of g_GameWindow, which holds no window until the start-up.
class GameWindow {
};

extern GameWindow& g_GameWindow;
