// Scene: the base of the game's screens, which the scene manager runs one frame at a time.
#pragma once

// A scene runs one state handler per frame. The scene manager (game/app) creates the scene of
// the requested type and deletes it when another takes over; the handlers run on the frame-loop
// thread only.
class Scene {
public:
    using StateHandler = int (Scene::*)();
    static constexpr int kStateCount = 8;

    Scene() = default;
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // One frame; false closes the game. The base does nothing.
    virtual int Run() { return 1; }
    virtual int Init() { return 1; }
    virtual int FadeIn() { return 1; }
    virtual int Exit() { return 1; }

    int m_nState = -1;       // −1 before Init
    int m_nStateFrame = 0;   // frames in the current state
    StateHandler m_Handlers[kStateCount] = {};
};
