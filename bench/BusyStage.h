// The stage frame benchmark's busy stage beyond its characters and shots: coins and hearts in the
// stage's item layer, explosions placed by the game's effect command, message windows by its
// message command (and a counter without a window that writes itself anew), the rising marks of
// taken items, pictures by its picture command, all kept in number frame by frame; and where each
// object of the stage must show on the screen.
#pragma once

#include "bench/FrameDraws.h"

#include <vector>

class cEdStage;
class cGameObject;

// Where an object of the stage must be drawn: its graphic's place in the stage less the scroll.
ScreenRect PlaceOnScreen(const cGameObject& object);

// What the busy stage holds beside its characters and shots. Stage thread; the effect and
// picture tables are the game's globals.
class cBusyStage {
public:
    static constexpr int kItems = 50, kEffects = 30, kMessages = 4;

    // kItems coins and hearts in the stage's item layer, on cells that no character and not the
    // hero's reach take, each shown over the taker's head when taken.
    static void PlaceItems(cEdStage& stage);

    // Once the stage plays: the pictures (one behind the characters, one in front of them), the
    // message windows (two above characters, one at a cell of the stage), each text told to the
    // sink as the window's surface holds it, and after them the counter without a window.
    void Show(cFrameDraws& sink);
    // Before each frame: the counter's variable set to the frame's number, explosions placed on
    // characters up to kEffects, and an item taken over the hero's head every kMarkEvery frames (a
    // mark that rises for its 30 frames).
    void TopUp();
    // Where the items, effect objects, display objects and pictures of the frame drawn last must
    // show, by kind.
    static void ObjectsToShow(std::vector<ScreenRect> (&objects)[kObjectKinds]);

private:
    static constexpr int kMarkEvery = 6;

    int m_nEffectSerial = 0;
    int m_nFrame = 0;
};
