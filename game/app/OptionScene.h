// OptionScene: the player's options (palette number, music switch, sound-effect volume, ranking
// registration mode and name). The palette and the volume take effect at once; the music switch
// takes effect and the options are saved when the scene is left.
#pragma once

#include "game/app/MenuScene.h"

#include <cstdint>
#include <string>
#include <vector>

struct DDSURFACEDATA;
class cOption;

// The range of the value of option action 0..3 (palette number, music switch, volume level,
// registration mode); {0, 0} for the others, which have no value to step.
struct OptionRange {
    int32_t nMin;
    int32_t nMax;
};
OptionRange OptionRangeOf(int action);
// The option member of action 0..3; null for the others.
int32_t* OptionValue(cOption& option, int action);
// One step of a value: +1 or -1, wrapping past either end to the other end; a value outside the
// range (an older file) comes back into it the same way.
int32_t StepOptionValue(int32_t value, int step, OptionRange range);
// The value text of an item: the number, "ON"/"OFF", the registration mode's name or the name.
std::string OptionValueText(const cOption& option, int action);

// Stops the music front end and starts it again when the option's music switch is on (nothing is
// played: the next music request plays). Defined with the start-up, which owns the path tables.
void RestartMusicFrontEnd(int on);

// Scene type 5. States: 1 the items (sub-states 0 entering, 1 choosing an item, 2 changing its
// value), 2 the exit, which applies the music switch and saves user_data\Option.dat.
class OptionScene : public MenuScene {
public:
    OptionScene();
    ~OptionScene() override;

    int Exit() override;
    int StateMenu();
    static void ApplyBgmSwitch();

    const std::vector<int>& Actions() const { return m_vActions; }

protected:
    void InitScene() override;
    void DrawFrame() override;
    void RenderOffScreen() override;

private:
    void BuildSurface();
    void Draw(DDSURFACEDATA* target);
    void Present();
    void ChooseItem();
    void ChangeValue();
    void Apply(int action);
    void EditName();

    std::vector<int> m_vActions;
    int m_nAction = 0;
    int32_t* m_pValue = nullptr;
    OptionRange m_Range{0, 0};
    int32_t m_nStartValue = 0;
};
