// cWorldMapEditState: the world map editor's state between messages and openings of its window.
#pragma once

class cWorldMapEditState {
public:
    cWorldMapEditState() { Reset(); }
    void Reset() {}
};
