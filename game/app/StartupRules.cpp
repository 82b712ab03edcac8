// The device-free decisions of the game's start-up.
#include "game/app/StartupRules.h"

#include <algorithm>
#include <string_view>

namespace {

// Turns start-up settings into plain results without touching a device, so each function works
// from its arguments and fixed tables alone. DecideDisplay settles vertical sync first, then the
// colour depth, and checks the finished combination last; a refused one still carries its values
// beside the message. The other two functions trim a command line to a path and map an option to a
// volume.
const char* const kWindowDepthError =
    "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
const char* const kModeError = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";

const int kSoundVolumes[] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};

bool FullDepth(int bpp)
{
    return bpp == 16 || bpp == 32;
}

int AutomaticDepth(const DisplayRequest& request, bool windowed)
{
    if (windowed)
        return request.nDesktopBpp;
    if (!request.nDirect3D && request.bPaletteBitmaps)
        return 8;
    return 32;
}

bool ValidCombination(const DisplayRequest& request, bool windowed, int bpp)
{
    if (windowed)
        return FullDepth(bpp) && bpp == request.nDesktopBpp;
    if (FullDepth(bpp))
        return true;
    return !request.nDirect3D && request.bPaletteBitmaps && bpp == 8;
}

} // namespace

DisplayDecision DecideDisplay(const DisplayRequest& request)
{
    DisplayDecision decision;
    const bool windowed = request.nWindowMode != 0;
    decision.bWindowed = windowed;
    decision.nVSync = request.nVSync;
    if (request.nDirect3D) {
        if (decision.nVSync >= 2)
            decision.nVSync = 1;
    } else if (windowed) {
        decision.nVSync = 0;
    } else if (decision.nVSync >= 2) {
        decision.nVSync = request.bVistaOrLater ? 0 : 1;
    }
    // An automatic depth passes the same check as a given one and can be refused too: a window on
    // a 24-bit desktop gets 24 and ends with kModeError.
    decision.nBpp = request.nBpp ? request.nBpp : AutomaticDepth(request, windowed);
    decision.bMaximized = !request.nDirect3D && !windowed;
    if (!ValidCombination(request, windowed, decision.nBpp))
        decision.szError = windowed && FullDepth(decision.nBpp) ? kWindowDepthError : kModeError;
    return decision;
}

bool TakeCommandLineStage(const char* commandLine, std::string& freeStage)
{
    if (!commandLine)
        return false;
    std::string_view line(commandLine);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    // The check above proves that a non-blank character exists, so this search finds one. Two
    // blanks, "a.stg" and one blank give first 2, last 6 and length 5.
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
        line = line.substr(1, line.size() - 2);
    if (line.empty() || line.size() > kMaxStagePathChars)
        return false;
    freeStage.assign(line);
    return true;
}

int SoundEffectVolume(int32_t optionVolume)
{
    const int last = int(sizeof kSoundVolumes / sizeof kSoundVolumes[0]) - 1;
    // An option of 12 is held to 10 and gives 0; -1 is held to 0 and gives -10000.
    return kSoundVolumes[std::clamp(int(optionVolume), 0, last)];
}
