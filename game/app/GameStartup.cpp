// InitGame and UnInitGame: the start-up steps in their order and their undoing.
#include "game/app/GameStartup.h"
#include "game/app/OptionScene.h"

#include "base/ReportLog.h"
#include "common/ErrorReports.h"
#include "common/FileDialogs.h"
#include "common/FrameClock.h"
#include "common/Hook.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "common/SoundErrors.h"
#include "common/SystemInfo.h"
#include "common/TimerResolution.h"
#include "common/WndClass.h"
#include "game/app/ColourAnimation.h"
#include "game/app/DatabaseStartup.h"
#include "game/app/DisplayModeDialog.h"
#include "game/app/GameWindow.h"
#include "game/app/SceneManager.h"
#include "game/app/StartupRules.h"
#include "game/app/TitleScene.h"
#include "game/flow/GraphicCells.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/DirectDrawFrame.h"
#include "game/platform/Display.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/DisplayDriver.h"
#include "game/platform/DisplayHooks.h"
#include "game/platform/DisplayPalette.h"
#include "game/platform/DisplayReport.h"
#include "game/platform/KeyConfig.h"
#include "game/platform/SoundEffects.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/GameRecordForm.h"
#include "game/records/Option.h"
#include "game/stage/DeviceDrawSink.h"
#include "game/stage/PauseLoop.h"
#include "game/stage/StageReplay.h"
#include "game/stage/SceneValues.h"
#include "records/DefaultData.h"
#include "records/ProjectPaths.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

// InitGame brings the game up step by step: callbacks, project data, back end and display mode,
// palette, fonts, input, options, sound, world map and, if one is named, a stage to play at once.
// A step that gives false ends the start, and nothing is undone there: the caller runs UnInitGame,
// which therefore has to cope with a start that stopped halfway. Settings travel through
// g_SystemIni, which the display steps overwrite with what was really decided, so later steps must
// read it after them. The two values below carry the decided window mode and depth to the later
// steps.
int32_t g_bWindowed = 0;
int32_t g_nScreenBpp = 0;

namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 480;
constexpr int kMusicSlots = 5;
constexpr int kSoundRate = 22050, kSoundBits = 8, kSoundChannels = 1;
constexpr int kRepeatDelay = 18, kRepeatInterval = 6;
// Index into g_Fonts; ReportGlyphCaches labels the same entry Font16.
constexpr int kNormalFont = 1;
constexpr int kDebugImage[] = {IMG_DEBUG};

// Slot numbers are shared with s_midiPaths: the same index names the same tune in both lists, so
// they must be changed together.
cBgm::OggPath s_oggPaths[kMusicSlots] = {"bgm\\Title.ogg", "bgm\\WorldMap.ogg", "bgm\\Challenge.ogg",
                                         "bgm\\Option.ogg", "bgm\\Stage.ogg"};
cBgm::MidiPath s_midiPaths[kMusicSlots] = {"bgm\\Title.mid", "bgm\\WorldMap.mid", "bgm\\Challenge.mid",
                                           "bgm\\Option.mid", "bgm\\Stage.mid"};

// Owned here once SetWindowLooks has extracted it; UnInitGame destroys it.
HICON s_hIcon = nullptr;
// Remembers that the raise succeeded, so that UnInitGame restores the resolution only then and
// only once.
bool s_bTimerRaised = false;

// The default-data question and error at start-up, owned by the game window. It remembers a
// No: the player chose to end the game, which is no broken default folder.
class cGameDefaultDataBoxes : public cDefaultDataDialogs {
public:
    // Every answer but Yes counts as a No. LoadProjectData reads Declined afterwards to end
    // without a second box.
    bool AskYesNo(const char* text, const char* caption) override
    {
        m_bDeclined = MesBox(g_GameWindow.m_hWnd, text, caption, MB_YESNO) != IDYES;
        return !m_bDeclined;
    }
    void ShowError(const char* text) override { MesBox(g_GameWindow.m_hWnd, text, "エラー", MB_OK); }
    bool Declined() const { return m_bDeclined; }

private:
    bool m_bDeclined = false;
};

// Boxes of the sound units may come from any thread: over a full-screen display they need its
// dialog mode.
void SoundErrorShown(const char* text)
{
    DDMesBox(text, "エラー", MB_OK);
}

int FullScreenBox(const char* text, const char* caption, UINT type)
{
    return DDMesBox(text, caption, type);
}

// True only for 8-bit DirectDraw in full screen, where the display palette decides the colours a
// dialog appears in. On other displays both dialog hooks do nothing.
bool PalettedFullScreen()
{
    return DDIsDirectDraw() && g_DD.nBpp == 8 && !g_DD.nWindowMode;
}

// Changes entry 0 alone, to black, while a dialog is up; AfterDialog then writes all 256 entries
// from g_DD.palDisplay.
void BeforeDialog()
{
    if (!PalettedFullScreen())
        return;
    const PALENTRY black = {0, 0, 0, 0};
    DDSetDisplayPaletteEntries(0, 1, &black);
}

void AfterDialog()
{
    if (PalettedFullScreen())
        DDSetDisplayPaletteEntries(0, 256, g_DD.palDisplay);
}

bool HasDirect3D()
{
    return DDIsD3D();
}

void DrawStatsText(DDSURFACEDATA* sheet, int x, int y, int cellWidth, int cellHeight, const char* text)
{
    DDDrawBitmapText(&BackBuffer, x, y, cellWidth, cellHeight, sheet, text);
}

// The pacing of the Direct3D presentation, with its statistics in the debug picture when asked.
bool FrameDueSmoothed(int rate, int show, int)
{
    // The statistics need the letter sheet IMG_DEBUG, which InitGame loads ahead of the fonts;
    // with show at 0 a null sheet is passed.
    return IsFrameDueSmoothed(rate, show, show ? &g_Surfaces[IMG_DEBUG] : nullptr);
}

int AppIsActive()
{
    return g_bAppActive != 0;
}

int RestoreForSubLoop()
{
    return RestoreLostSurfaces() ? 1 : 0;
}

// The frame services of the pause and ranking loops; the replay keys join when they are built.
const SubLoopServices kSubLoopServices = {AppIsActive, SceneManager::WaitFrame, RestoreForSubLoop,
                                          SceneManager::ReadInput, HandleReplayKeys, PresentFrame, ReadSystemMilliseconds};

// Runs before the first step that may show a box or load data, and needs the window to exist
// already. UnInitGame takes back the picture stop and the driver version source.
void InstallSeams()
{
    SetMainWindow(g_GameWindow.m_hWnd);
    SetSoundErrorHandlers(SoundErrorShown, OutOfMemory);
    DialogDisplayHooks hooks;
    hooks.pfnBeforeDialog = BeforeDialog;
    hooks.pfnAfterDialog = AfterDialog;
    hooks.pfnDirect3DInUse = HasDirect3D;
    hooks.bEmptyHook = IsWindowsVersionAtLeast(6, 0);
    SetDialogDisplayHooks(hooks);
    // HasDirect3D is passed as a function because the display is not open yet: the answer is known
    // only later and may change if OpenDisplay falls back to DirectDraw.
    TheFrameClock().SetDisplay(FrameStatsDisplay{HasDirect3D, DrawStatsText});
    SetFrameDueTest(FrameDueSmoothed);
    SetSubLoopServices(&kSubLoopServices);
    SetPictureLoadStop(GameCloseUnderWay);
    // The Direct3D start checks the driver's version from the same texts the report shows later.
    SetDisplayDDIVersion(PrefetchedDisplayDDIVersion);
}

// Called before DDInit, so it measures the desktop's colour depth and not that of the game's own
// display mode.
int DesktopBpp()
{
    HDC dc = GetDC(g_GameWindow.m_hWnd);
    const int bpp = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(g_GameWindow.m_hWnd, dc);
    return bpp;
}

// The order matters: the default data must exist before the databases are read, and System.ini is
// read last because its defaults come from the System record's m_vIniItems.
bool LoadProjectData()
{
    cGameDefaultDataBoxes boxes;
    if (!CreateDefaultData(boxes)) {
        // The player's own No ends the start quietly; only a real failure gets the box about the
        // folders.
        if (boxes.Declined())
            return false;
        ReportErrorBox("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。");
        return false;
    }
    CreateProjectFolders(false);
    if (!LoadGameDatabases())
        return false;
    const char* systemPath = ProjectPaths[kPathSystem];
    if (!g_System.Load(systemPath)) {
        ReportErrorBox("%s の読み込みに失敗…", systemPath);
        return false;
    }
    ApplyTestPlayFlowRule(g_bStartedByEditor);
    // Unlike the files above, a failed System.ini is reported but does not stop the start.
    if (!ReadSystemIniOverDefaults("System.ini", g_SystemIni, g_System.m_vIniItems))
        ReportErrorBox("System.ini の読み込みに失敗しました！");
    return true;
}

// Steps 9 to 16: the back end, window mode, depth and vertical sync; the window shown.
bool DecideAndShowDisplay(const char* commandLine, int showCommand)
{
    // An ini value of 2 or more leaves the choice to Boot.dat or the dialog, and the answer is
    // stored back, so a setting of 2 becomes 0 or 1 for the later steps. False means the player
    // stopped the game, so no error is shown.
    int direct3D = g_SystemIni.m_nDirect3D;
    if (!ChooseDrawBackEnd(g_SystemIni.m_nDirect3D, &g_GameWindow, &g_WndManager, g_BootData,
                           g_System.m_strTitle.c_str(), direct3D))
        return false;
    g_SystemIni.m_nDirect3D = direct3D;
    // A command line that names no usable stage is only logged, quoted up to 259 characters.
    // Clearing the name makes PrepareFreeStage fall through to the normal start.
    if (commandLine && *commandLine && !TakeCommandLineStage(commandLine, g_SystemIni.m_strFreeStage)) {
        ReportLogPrintfEC("「%.259s」の読み込みに失敗しました！", commandLine);
        g_SystemIni.m_strFreeStage.clear();
    }
    g_nFrameRate = 60;
    // GameLoop derives its number of opening frames from this when its thread starts, so it must
    // be set before InitGame returns.
    g_nFadeFrames = kGameFadeStep;
    for (cInput& input : g_Input)
        input.SetRepeat(kRepeatDelay, kRepeatInterval);
    DisplayRequest request;
    request.nDirect3D = direct3D;
    request.nWindowMode = g_SystemIni.m_nWindowMode;
    request.nBpp = g_SystemIni.m_nBpp;
    request.nVSync = g_SystemIni.m_nVSync;
    request.bPaletteBitmaps = g_System.m_nColourDepth == 0;
    request.nDesktopBpp = DesktopBpp();
    request.bVistaOrLater = IsWindowsVersionAtLeast(6, 0);
    const DisplayDecision decision = DecideDisplay(request);
    // The decided values replace the requested ones, because OpenDisplay and DecideBltPresent read
    // them from g_SystemIni and the globals.
    g_SystemIni.m_nVSync = decision.nVSync;
    g_SystemIni.m_nBpp = decision.nBpp;
    g_bWindowed = decision.bWindowed;
    g_nScreenBpp = decision.nBpp;
    if (decision.szError) {
        ErrorBoxF("%s", decision.szError);
        return false;
    }
    ShowWindow(g_GameWindow.m_hWnd, decision.bMaximized ? SW_SHOWMAXIMIZED : showCommand);
    InitCommonControls();
    return true;
}

void SetWindowLooks()
{
    g_GameWindow.Init(0, nullptr, &g_WndManager);
    SetMainWindow(g_GameWindow.m_hWnd);
    SetWindowTextA(g_GameWindow.m_hWnd, g_System.m_strTitle.c_str());
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), program, 0);
    // ExtractIconA gives null when there is no icon and 1 when the file is of the wrong kind; only
    // larger values are handles.
    if (reinterpret_cast<UINT_PTR>(icon) > 1) {
        s_hIcon = icon;
        SendMessageA(g_GameWindow.m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        SendMessageA(g_GameWindow.m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
}

bool OpenDisplay(int showCommand)
{
    // Must precede CreateGameFonts, whose ApplyDrawSettings passes this setting on: at 8 bits
    // stretching is off whatever the ini says.
    if (g_nScreenBpp == 8)
        g_SystemIni.m_nDDVideoStretch = 0;
    const int vsync = g_SystemIni.m_nVSync != 0;
    bool opened = DDInit(g_SystemIni.m_nDirect3D, g_GameWindow.m_hWnd, kScreenWidth, kScreenHeight, g_nScreenBpp,
                         vsync, g_bWindowed, 1, 60, vsync, g_Surfaces, ImageTable, kImageCount);
    // A failed Direct3D start is released and tried once more with DirectDraw. The setting is
    // changed to 0 as well, and the window is shown again in the decided mode before the second
    // DDInit.
    if (!opened && g_SystemIni.m_nDirect3D) {
        DDRelease();
        g_SystemIni.m_nDirect3D = 0;
        ShowWindow(g_GameWindow.m_hWnd, g_bWindowed ? showCommand : SW_SHOWMAXIMIZED);
        opened = DDInit(0, g_GameWindow.m_hWnd, kScreenWidth, kScreenHeight, g_nScreenBpp, vsync, g_bWindowed, 1, 60,
                        vsync, g_Surfaces, ImageTable, kImageCount);
    }
    if (!opened) {
        ECLogWrite("DDInit失敗");
        return false;
    }
    if (DDIsD3D()) {
        DDSetTextureErrorText(
            "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
            "System.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。");
        LinkImageSurfaces();
    }
    // Stage drawing goes through the draw sink: from now on it reaches the display.
    static cDeviceDrawSink deviceSink;
    // The sink is a function-local static, so the pointer stays valid after the return, until
    // UnInitGame takes it back.
    SetDrawSink(&deviceSink);
    if (!g_bWindowed)
        SetFullScreenMesBox(FullScreenBox);
    DisplayInfoDump(1);
    ECLogWrite("DDInit成功");
    return true;
}

bool SetPaletteAndTransparency()
{
    // Every display needs the palette, not only a paletted one: colour numbers of fills and fonts
    // index it on 16- and 32-bit screens too.
    if (!DDLoadPaletteFromFile(g_DD.palSource, ImageTable[IMG_PALETTE].szPath)) {
        ECLogWrite("DDLoadPaletteFromFile失敗");
        return false;
    }
    // AfterDialog sends palDisplay to an 8-bit screen, so it must hold real colours before any
    // dialog opens there.
    std::memcpy(g_DD.palDisplay, g_DD.palSource, sizeof g_DD.palDisplay);
    const bool paletteBitmaps = g_System.m_nColourDepth == 0;
    // Three cases: with m_nColourDepth 0 the transparent colour comes from the palette file alone;
    // with another depth setting on a 16-bit screen the file must load too, but the System
    // record's RGB is set after it; on a 32-bit screen only that RGB is used.
    if (paletteBitmaps || g_DD.nBpp == 16) {
        if (!DDSetTransmitFromFile(ImageTable[IMG_PALETTE].szPath)) {
            ECLogWrite("DDSetTransmit失敗");
            return false;
        }
        if (!paletteBitmaps)
            DDSetTransmit(g_System.m_cTransR, g_System.m_cTransG, g_System.m_cTransB);
    } else {
        DDSetTransmit(g_System.m_cTransR, g_System.m_cTransG, g_System.m_cTransB);
    }
    ECLogWrite("1");
    return true;
}

// Leaves g_bBltPresent alone under Direct3D. It needs the opened display and the frame rate set
// earlier.
void DecideBltPresent()
{
    if (!DDIsDirectDraw())
        return;
    if (g_bWindowed || !g_SystemIni.m_nVSync) {
        g_bBltPresent = 1;
        return;
    }
    // Full screen with vertical sync presents by blit only when the monitor is slower than the
    // game: at a rate of 60, a 56 Hz monitor gives 1 and a 60 Hz one gives 0.
    g_bBltPresent = DDMonitorFrequency() < g_nFrameRate;
}

void StartInputAndOptions()
{
    for (cInput& input : g_Input)
        input.InitButtonMasks();
    // A key file that cannot be loaded is no error: the default keys take its place.
    if (!LoadKeyConfig(ProjectPaths[kPathKeyConfig], &g_KeyConfig))
        SetDefaultKeyConfig(&g_KeyConfig);
    // Has to come before StartSound, which reads the music switch and effect volume, and before
    // the 8-bit palette load, which reads the brightness.
    LoadOptionFile(g_Option);
}

// The sound table: the 17 system sounds, then the Sound database's entries from 1 on.
void FillSoundTable()
{
    const size_t entries = g_Database.m_vSounds.size();
    // Database entry 0 gets no slot, hence 16 and not 17: with 21 entries there are 37 slots, 0 to
    // 16 for the system sounds and 17 to 36 for entries 1 to 20.
    const size_t count = entries + 16;
    g_Sounds.assign(count, DSSOUNDDATA());
    g_SoundDescs.assign(count, DSSOUNDDESC());
    for (size_t slot = 0; slot < count; ++slot) {
        const std::string& name =
            slot < 17 ? g_System.m_vSoundFiles.At(int(slot)) : g_Database.m_vSounds.At(int(slot - 16)).m_strPath;
        DSSOUNDDESC& desc = g_SoundDescs[slot];
        std::snprintf(desc.szFileName, sizeof desc.szFileName, "%s", name.c_str());
        desc.nBuffer = 1;
        desc.nVolume = 0;
        desc.nReserved = 1;
    }
}

} // namespace

// Releases first in either case, so 0 simply switches the music off and 1 starts it afresh from
// the five slots.
void RestartMusicFrontEnd(int on)
{
    g_Bgm.Release();
    if (on)
        g_Bgm.Init(1, s_oggPaths, s_midiPaths, kMusicSlots);
}

namespace {

void StartSound()
{
    if (g_Option.m_bBgm)
        RestartMusicFrontEnd(1);
    // Filled before the device is opened, so both tables have their full size even when DS_Init
    // fails and no sound is loaded.
    FillSoundTable();
    // A machine without an output device plays on silently.
    if (!DS_Init(g_GameWindow.m_hWnd, kSoundRate, kSoundBits, kSoundChannels)) {
        ECLogWrite("DS_Init失敗！");
        ReportLogPrintf("DS_Init失敗！ 効果音なしで続けます。");
        return;
    }
    DS_LoadSounds(&g_Sounds, &g_SoundDescs, SoundEffectVolume(g_Option.m_nSeVolume));
}

// Both files are required: the first one that fails is named in a box and stops the start.
bool LoadMapAndPalette()
{
    const char* mapPath = ProjectPaths[kPathWorldMap];
    if (!g_WorldMap.Load(mapPath)) {
        ReportErrorBox("%s のロードに失敗！", mapPath);
        return false;
    }
    const char* palettePath = ProjectPaths[kPathCommonPalette];
    if (!g_CommonPalette.Load(palettePath)) {
        ReportErrorBox("%s のロードに失敗！", palettePath);
        return false;
    }
    ECLogWrite("4");
    return true;
}

// Step 35: the stage named at start-up, played at once.
bool PrepareFreeStage()
{
    // A reference, so the name found or cleared below is also what g_SystemIni keeps.
    std::string& stage = g_SystemIni.m_strFreeStage;
    if (stage.empty())
        return true;
    stage = NewestStageFile(stage);
    // A missing file is logged and forgotten, and the game starts normally; a file that exists but
    // fails to load ends the start.
    if (GetFileAttributesA(stage.c_str()) == INVALID_FILE_ATTRIBUTES) {
        ReportLogPrintfEC("「%s」の読み込みに失敗しました！", stage.c_str());
        stage.clear();
        return true;
    }
    g_bTestPlay = 1;
    if (!LoadStageDirect(stage.c_str(), 1))
        return false;
    // Mode and scene requests are set only after the load has succeeded, so the first scene to run
    // is the stage, with the title as the scene before it.
    g_PlayState.m_bNumbered = 0;
    g_nRuleMode = kModeFree;
    g_bRankingOn = 1;
    g_nGameMode = kGameStageFile;
    g_nSceneRequest = kSceneStage;
    g_nPrevScene = kSceneTitle;
    return true;
}

} // namespace

void ApplyDrawSettings()
{
    SetVideoStretch(g_SystemIni.m_nDDVideoStretch);
    // The letter picture is cut in cells of the normal font's size: the other fonts never use it.
    for (int i = 0; i < kFontCount; ++i)
        g_Fonts[i].m_bLetter = 0;
    cFont& normal = g_Fonts[kNormalFont];
    // Needs both the System setting and a letter surface, so the fonts must have been created
    // before this is called.
    normal.m_bLetter = g_System.m_bSymbolImages && normal.m_lpLetterSD;
    normal.m_bCenter = g_System.m_bEvenPitch != 0;
}

// Needs the opened display, because the cache choice depends on the back end really in use. What a
// failure leaves behind is freed by ReleaseGameFonts.
bool CreateGameFonts()
{
    for (FONTDESC& font : FontTable) {
        const int face = g_System.m_nFont;
        // A negative number or an empty name keeps the face already in FontTable.
        if (face >= 0 && FontFaceNames[face][0])
            std::snprintf(font.szFace, sizeof font.szFace, "%s", FontFaceNames[face]);
        // A 2 stands for the ini's cache setting of the current back end. It is replaced in the
        // table itself, so CreateFonts sees the final value.
        if (font.nFastFont == 2)
            font.nFastFont = DDIsD3D() ? g_SystemIni.m_nD3DFontCache : g_SystemIni.m_nDDFontCache;
    }
    if (!CreateFonts(g_Fonts, FontTable, kFontCount, g_Surfaces))
        return false;
    ApplyDrawSettings();
    if (!CreateDigitSurfaces(g_DigitSurfaces, DigitImageTable, kFontCount, FontTable))
        return false;
    ECLogWrite("2");
    return true;
}

void DrawLostDigitStrips()
{
    for (int i = 0; i < kFontCount; ++i) {
        DDSURFACEDATA& digits = g_DigitSurfaces[i];
        // Strips without a surface are skipped with their flag unchanged; a redrawn one has it
        // cleared, so the next call passes over it.
        if (!digits.bLost || !DDHasPart(&digits))
            continue;
        DrawDigits(&digits, g_Fonts[i]);
        digits.bLost = 0;
    }
}

void ReleaseGameFonts()
{
    for (int i = 0; i < kFontCount; ++i) {
        g_Fonts[i].Release();
        DDReleaseSurface(&g_DigitSurfaces[i]);
    }
}

std::string NewestStageFile(const std::string& path)
{
    char found[kMaxPath] = "";
    // A path too long for the buffer, or one for which no numbered file is found, is given back as
    // it came, so the caller must still check that the file exists.
    if (path.size() >= kMaxPath || !FindLastNumberedFile(found, path.c_str(), "stg4"))
        return path;
    return found;
}

bool InitGame(const char* commandLine, int showCommand)
{
    // The result is kept so that UnInitGame can balance it.
    s_bTimerRaised = RaiseTimerResolution() != 0;
    EnterGameRecordForm();
    InstallSeams();
    if (!LoadProjectData())
        return false;
    // The diagnostics provider takes seconds: it reads while the window and the display open.
    // DirectDraw's report needs none of it.
    if (g_SystemIni.m_nDirect3D)
        StartDxDiagPrefetch();
    // The prefetch above also starts for a setting of 2, since the back end is chosen only in this
    // step.
    if (!DecideAndShowDisplay(commandLine, showCommand))
        return false;
    SetWindowLooks();
    g_SceneManager.m_nShowFps = g_SystemIni.m_nShowFps;
    // DDInit has to succeed first: the palette and the transparent colour are set on the display
    // it opened.
    if (!OpenDisplay(showCommand) || !SetPaletteAndTransparency())
        return false;
    DecideBltPresent();
    if (!DDLoadImages(g_Surfaces, kDebugImage, 1) || !CreateGameFonts())
        return false;
    StartInputAndOptions();
    // Only an 8-bit screen needs this palette, and the brightness comes from the options just
    // loaded.
    if (g_nScreenBpp == 8 && !LoadHbtPalette(g_Option.m_nBrightness))
        return false;
    StartSound();
    if (!LoadMapAndPalette())
        return false;
    // Last, because a stage named at start-up is loaded with the databases, display, sound and
    // world map already in place.
    return PrepareFreeStage();
}

namespace {

// The characters the full-width glyph caches of the 10- and 16-dot fonts came to hold, for the
// report log; a font without caches reports nothing.
void ReportGlyphCaches()
{
    // Without an initialised display there are no font caches to read.
    if (!g_DD.bInitialised)
        return;
    const struct {
        int nFont;
        const char* szFormat;
    } caches[] = {{0, "Font10 : %d"}, {1, "Font16 : %d"}};
    for (const auto& cache : caches) {
        const cFont& font = g_Fonts[cache.nFont];
        if (font.m_lpFastFont_FullAdd)
            ReportLogPrintf(cache.szFormat, font.m_lpFastFont_FullAdd->m_Index.m_nUsed);
    }
}

} // namespace

// Also runs after a failed InitGame, so each step must bear that its counterpart was never
// reached. The glyph report comes first because it reads the fonts released further down.
void UnInitGame()
{
    ReportGlyphCaches();
    if (s_bTimerRaised) {
        RestoreTimerResolution();
        s_bTimerRaised = false;
    }
    DS_Release();
    g_Bgm.Release();
    // Scenes release surfaces, so they must go before DDRelease closes the display; the same holds
    // for the fonts and digit strips.
    g_SceneManager.DeleteScenes();
    ReleaseGameFonts();
    // The callbacks are withdrawn while the display is still open, so no later box or drawing call
    // is led to a released one.
    SetFullScreenMesBox(nullptr);
    SetDrawSink(nullptr);
    SetPictureLoadStop(nullptr);
    EndDxDiagPrefetch();
    SetDisplayDDIVersion(nullptr);
    DDRelease();
    cHook::Unhook();
    if (s_hIcon) {
        DestroyIcon(s_hIcon);
        s_hIcon = nullptr;
    }
}
