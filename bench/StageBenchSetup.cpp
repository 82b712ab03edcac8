// The stage benchmarks' shared set-up: the project's settings, effects and pictures, the layers'
// picture and layers, the pictures and messages shown, the window, the display with the game's
// fonts, the present and the floor of 8 blits + present.
#include "bench/StageBenchSetup.h"

#include "bench/BenchStats.h"
#include "common/BmpImage.h"
#include "game/app/ColourAnimation.h"
#include "game/app/GameStartup.h"
#include "game/flow/CharaBase.h"
#include "game/flow/DisplayObj.h"
#include "game/flow/EffectObj.h"
#include "game/flow/MessageCommand.h"
#include "game/flow/PresentCommands.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/DD7BackEnd.h"
#include "game/platform/DirectDrawFrame.h"
#include "game/platform/Display.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/records/RunTimeTables.h"
#include "game/stage/Hero.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "records/CommandNames.h"
#include "records/Database.h"
#include "records/EdStage.h"
#include "records/PlayState.h"
#include "records/ProjectPaths.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

// Prepares and times stage frames through the game's own globals, so its steps depend on the order
// in which they are called. One part writes a striped bitmap to disk and AddLayerBacks points each
// layer of a stage at that path; another fills g_Database, g_System and the play state.
// OpenBenchDisplay brings up the surfaces and fonts that drawing relies on, and CloseBenchDisplay
// takes them down. In between, RunBenchFrame times whole stage frames and BlitLayersAndPresent
// times bare layer blits, both ending in the same present so that the two figures can be compared.
const char* const kStageBenchLayerPicture = "bmp\\StageFrameLayer.bmp";

namespace {

// The picture entries made: the title's menu words, the symbol strip.
const char* const kPictureFiles[] = {"bmp\\GameMode.bmp", "bmp\\Symbol.bmp"};

// The parameters of the commands as their records store them.
enum PictureParam { P_PICTURE_KIND = 1, P_PICTURE_CELL_X, P_PICTURE_CELL_Y, P_PICTURE_FRONT = 6, P_PICTURE_SCALE,
                    // Counting on from P_PICTURE_FRONT = 6, the scale is parameter 7 and this one
                    // 8. Parameter 0, which has no name here, is the picture's number.
                    P_PICTURE_TIME_KIND };
enum MessageParam {
    P_MESSAGE_POSITION = 0, P_MESSAGE_CELL_X, P_MESSAGE_CELL_Y, P_MESSAGE_TIME_KIND = 6, P_MESSAGE_VARIABLES = 9,
    P_MESSAGE_AUTO_UPDATE = 11, P_MESSAGE_WINDOW = 14, P_MESSAGE_UPDATE_INTERVAL = 16
};

// A file that cannot be opened gives an empty vector, not an error, so the caller has to check the
// contents.
std::vector<uint8_t> ReadWholeFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Red, green and blue of picture pixel (x, y) of a checked 8-, 24- or 32-bit file.
void ColourAt(const std::vector<uint8_t>& file, const BmpInfo& info, int x, int y, uint8_t rgb[3])
{
    // A bottom-up file stores its last row first: with a height of 480, picture row 0 is stored
    // row 479.
    const int stored = info.bottomUp ? info.height - 1 - y : y;
    const uint8_t* row = file.data() + info.pixelOffset + static_cast<size_t>(stored) * info.stride;
    // An 8-bit pixel is an index into the palette, whose entries take 4 bytes each; at 24 or 32
    // bits the pixel holds its colour itself. Both store blue first, hence the swap below.
    const uint8_t* bgr = info.bits == 8 ? file.data() + info.paletteOffset + 4 * size_t(row[x])
                                        : row + x * (info.bits / 8);
    rgb[0] = bgr[2];
    rgb[1] = bgr[1];
    rgb[2] = bgr[0];
}

// Appends the lowest byte first, as BMP headers need: 54 in 4 bytes becomes 54, 0, 0, 0.
void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

// Builds a 24-bit copy of the title picture with part of its pixels replaced by the palette
// picture's top left colour. Both inputs must parse before anything is written, so on that failure
// an earlier output file stays untouched.
bool WriteLayerPicture()
{
    const std::vector<uint8_t> title = ReadWholeFile("bmp\\Title.bmp");
    const std::vector<uint8_t> palette = ReadWholeFile(ImageTable[IMG_PALETTE].szPath);
    BmpInfo titleInfo, paletteInfo;
    if (ParseBmpHeader(title.data(), title.size(), &titleInfo) != kBmpOk ||
        ParseBmpHeader(palette.data(), palette.size(), &paletteInfo) != kBmpOk)
        return false;
    uint8_t key[3];
    ColourAt(palette, paletteInfo, 0, 0, key);
    const int w = titleInfo.width, h = titleInfo.height;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes, stored as
    // 16.
    const uint32_t stride = BmpStride(w, 24);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The pixels start at byte 54, after a file header of 14 bytes and an info header of 40.
    PutLittle(out, 54 + stride * h, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 54, 4);
    // The height is written as a positive number, which marks the file as bottom-up; the row loop
    // below must therefore start from the last row.
    for (uint32_t value : {40u, uint32_t(w), uint32_t(h)})
        PutLittle(out, value, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    // These six zeros complete the 40 bytes of the info header; the first of them declares the
    // pixels uncompressed.
    for (int i = 0; i < 6; ++i)
        PutLittle(out, 0, 4);
    for (int y = h - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < w; ++x) {
            uint8_t rgb[3];
            ColourAt(title, titleInfo, x, y, rgb);
            // Cuts holes of the key colour in runs of 7 pixels, one run in four. In row 0, x 0 to
            // 6 gives 0 and is key, x 7 to 27 gives 1 to 3 and keeps the title, and x 28 gives 4
            // and is key again. Adding y shifts the pattern from row to row.
            const uint8_t* colour = ((y * w + x) / 7 + y) % 4 == 0 ? key : rgb;
            out.insert(out.end(), {colour[2], colour[1], colour[0]});
        }
        out.resize(rowStart + stride, 0);
    }
    std::ofstream file(kStageBenchLayerPicture, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

bool ReadProjectSettings()
{
    return g_System.Load(ProjectPaths[kPathSystem]) &&
           ReadSystemIniOverDefaults("System.ini", g_SystemIni, g_System.m_vIniItems);
}

bool LoadEffectsAndPictures()
{
    // The list must reach past index kStageBenchExplosion, so a database too short to hold that
    // effect counts as a failure.
    if (!LoadDatabaseFile(g_Database.m_vEffects, ProjectPaths[kPathEffectDatabase]) ||
        static_cast<int>(g_Database.m_vEffects.size()) <= kStageBenchExplosion)
        return false;
    BuildEffectPatterns(g_EffectPatterns, g_Database.m_vEffects);
    g_Database.m_vPictures.clear();
    // Entry 0 stays blank, so the files of kPictureFiles become pictures 1 and 2.
    g_Database.m_vPictures.emplace_back();
    for (const char* file : kPictureFiles) {
        cEdPicture picture;
        picture.m_strPath = file;
        g_Database.m_vPictures.push_back(picture);
    }
    return true;
}

void AddLayerBacks(cEdStage& stage, int frontLayers)
{
    stage.m_vBacks.clear();
    for (int i = 0; i < kStageBenchLayers; ++i) {
        cEdStageBack back;
        back.SetDefaults();
        back.m_strFile = kStageBenchLayerPicture;
        // The last frontLayers entries go in front: with 8 layers and 2 in front, those are layers
        // 6 and 7. Odd layers scroll by themselves.
        back.m_bFront = i >= kStageBenchLayers - frontLayers;
        back.m_bAutoScrollX = i % 2;
        stage.m_vBacks.push_back(back);
    }
}

void PlayAsStageFile()
{
    g_nGameMode = kGameStageFile;
    g_nPrevScene = kSceneTitle;
    g_nFadeFrames = 1;
    g_PlayState.m_nStartLives = g_PlayState.m_nLives = cPlayState::kInfiniteLives;
}

// Makes a command with all its parameters zero, so callers set only those that matter. The kind is
// stored before the parameters are counted.
cEdCommand BenchCommand(int kind)
{
    cEdCommand command;
    command.m_cKind = static_cast<uint8_t>(kind);
    command.m_vParams.assign(static_cast<size_t>(command.ParamCount()), 0);
    return command;
}

// Runs the picture command as the hero, so Player must not be empty.
void ShowBenchPicture(int16_t picture, int place, int cellX, int cellY, int front)
{
    cEdCommand command = BenchCommand(CMD_PICTURE);
    command.m_vParams.At(0) = picture;
    command.m_vParams.At(P_PICTURE_KIND) = place;
    command.m_vParams.At(P_PICTURE_CELL_X) = cellX;
    command.m_vParams.At(P_PICTURE_CELL_Y) = cellY;
    command.m_vParams.At(P_PICTURE_FRONT) = front;
    command.m_vParams.At(P_PICTURE_SCALE) = 100;
    command.m_vParams.At(P_PICTURE_TIME_KIND) = PICTURE_UNTIL_STAGE_END;
    ExecPicture(Player[0], command);
}

void ShowBenchMessage(cCharaBase& speaker, bool aboveSpeaker, int cellX, int cellY, const char* text, int window,
                      int variables)
{
    cEdCommand command = BenchCommand(CMD_MESSAGE);
    command.m_strText = text;
    command.m_vParams.At(P_MESSAGE_POSITION) = aboveSpeaker ? POSITION_ABOVE_SELF : POSITION_STAGE;
    command.m_vParams.At(P_MESSAGE_CELL_X) = cellX;
    command.m_vParams.At(P_MESSAGE_CELL_Y) = cellY;
    command.m_vParams.At(P_MESSAGE_TIME_KIND) = TIME_UNTIL_END;
    command.m_vParams.At(P_MESSAGE_WINDOW) = window;
    // One argument fills three parameters: 0 leaves all of them off, while 1 turns on variables
    // and automatic update with an interval of 1.
    command.m_vParams.At(P_MESSAGE_VARIABLES) = variables;
    command.m_vParams.At(P_MESSAGE_AUTO_UPDATE) = variables;
    command.m_vParams.At(P_MESSAGE_UPDATE_INTERVAL) = variables;
    ExecMessage(speaker, command, 0);
}

HWND MakeBenchWindow(const char* name)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
    RECT rect = {0, 0, 640, 480};
    // Grows the rectangle so that the client area, not the whole window, is 640 by 480. Its left
    // and top may turn negative, which is why the size is taken as differences.
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, name, WS_OVERLAPPEDWINDOW, 0, 0,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
}

bool OpenBenchDisplay(int direct3D, HWND window)
{
    if (!DDInit(direct3D, window, 640, 480, 32, 0, 1, 1, 60, 0, g_Surfaces, ImageTable, kImageCount))
        return false;
    if (PrepareBenchDisplay())
        return true;
    // PrepareBenchDisplay has already released the fonts when it fails, so only the display is
    // left to undo.
    DDRelease();
    return false;
}

bool PrepareBenchDisplay()
{
    // The palette, the transparent colour and the links of derived pictures as the game's
    // start-up makes them for palette pictures.
    DDLoadPaletteFromFile(g_DD.palSource, ImageTable[IMG_PALETTE].szPath);
    std::memcpy(g_DD.palDisplay, g_DD.palSource, sizeof g_DD.palDisplay);
    DDSetTransmitFromFile(ImageTable[IMG_PALETTE].szPath);
    if (DDIsD3D())
        LinkImageSurfaces();
    // Making the fonts writes the open back end's cache setting into the table: each display
    // starts from the table as the game has it.
    FillFontTable(FontTable);
    if (!CreateGameFonts()) {
        ReleaseGameFonts();
        return false;
    }
    // The game draws its digit strips at the end of its first frame, the title's, long before a
    // stage. Left undrawn until the stage's frames, they made Wine's Direct3D draw the characters'
    // effects about 2 ms slower a frame in most runs.
    DrawLostDigitStrips();
    return true;
}

void CloseBenchDisplay()
{
    // Undoes the opening in reverse: the fonts go while the display still exists.
    ReleaseGameFonts();
    DDRelease();
}

// The argument must match the one the display was opened with, as each back end has its own
// present call.
void PresentBenchFrame(int direct3D)
{
    if (direct3D)
        DDPresent(60, 0, 0);
    else
        DDPresentBackBuffer(0, 1);
}

double RunBenchFrame(StageScene& scene, int direct3D)
{
    const auto start = std::chrono::steady_clock::now();
    AnimateColours();
    scene.Run();
    PresentBenchFrame(direct3D);
    // The clock stops before the window's messages are handled, so they cost the measured frame
    // nothing, yet the queue is still emptied every frame.
    const std::chrono::duration<double, std::milli> all = std::chrono::steady_clock::now() - start;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    return all.count();
}

double BlitLayersAndPresent(int direct3D)
{
    // Both switches stand outside the timed part. Composed frames are on afterwards whatever they
    // were before.
    SetComposedFrames(false);
    const double ms = BenchOnceMs([&] {
        for (int layer = 0; layer < kStageBenchLayers; ++layer) {
            // The layers are taken from consecutive surface slots as they stand, so call this
            // while the stage's backgrounds are loaded.
            DDSURFACEDATA* image = &g_Surfaces[IMG_BACKGROUND1 + layer];
            // Limits the blit to the screen: a picture 800 wide is drawn 640 wide, a smaller one
            // at its own size.
            DDBlt(&BackBuffer, 0, 0, std::min(image->nWidth, 640), std::min(image->nHeight, 480), image, 0, 0,
                  layer == 0 ? 0 : 1);
        }
        PresentBenchFrame(direct3D);
    });
    SetComposedFrames(true);
    return ms;
}
