// A Vox.dll of another make for the tests: CreateVox and the players' slot layout, but no
// VoxStopTellsFeedEnd, and a Stop that gives 0 whatever happened. It plays nothing; each call is
// appended as "<player>.<call>" to StandInCalls.txt in the current folder.
#include "vox/VoxPlayer.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

int g_nNextPlayer = 0;

class cStandInPlayer final : public cVoxPlayer {
public:
    cStandInPlayer() : m_nId(g_nNextPlayer++) {}

    bool VOXCALL Open(const char* path) override { return Note("Open(" + std::string(path) + ")"); }
    bool VOXCALL Play() override { return Note("Play"); }
    // Its make says nothing of what Stop gives: this one gives 0 after a stop that went well.
    bool VOXCALL Stop() override
    {
        Note("Stop");
        return false;
    }
    bool VOXCALL Close() override { return Note("Close"); }
    bool VOXCALL SetLoop(int repeats) override { return Note("SetLoop(" + std::to_string(repeats) + ")"); }
    bool VOXCALL Reserved5() override { return Note("slot5"); }
    bool VOXCALL Reserved6() override { return Note("slot6"); }
    bool VOXCALL Reserved7() override { return Note("slot7"); }
    bool VOXCALL Reserved8() override { return Note("slot8"); }
    bool VOXCALL Release() override
    {
        Note("Release");
        delete this;
        return true;
    }

private:
    bool Note(const std::string& call) const
    {
        FILE* file = std::fopen("StandInCalls.txt", "a");
        if (!file)
            return true;
        std::fprintf(file, "%d.%s\n", m_nId, call.c_str());
        std::fclose(file);
        return true;
    }

    int m_nId;
};

}  // namespace

extern "C" __declspec(dllexport) cVoxPlayer* CreateVox()
{
    return new (std::nothrow) cStandInPlayer();
}
