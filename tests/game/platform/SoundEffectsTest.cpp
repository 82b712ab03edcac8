// Sound effects on real DirectSound (the null sound sink here): round-robin duplicates, volume
// clamping, refused files, and the silent start when DirectSound cannot be created.
#include "game/platform/SoundEffects.h"

#include "base/ReportLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFile.h"

#include <dsound.h>

#include <doctest/doctest.h>

#include <cmath>
#include <string>

namespace {

// A hidden window, DirectSound started on it, and a working folder with the tone.
struct SoundFixture {
    // The folder member is built before this body runs, so the files written here have their
    // place. DS_Init is left to each test, because one of them must install a failing creator
    // before it.
    SoundFixture()
    {
        ReportLogInit("report.txt");
        ECLogInit(1, "ec.txt");
        // Emptying the log after ECLogInit lets a test compare the whole file with the lines it
        // expects.
        WriteFileBytes("ec.txt", Bytes{});  // the log appends after its first run
        WriteFileBytes("tone.wav", ToneWave(2.0));
        window = CreateWindowA("STATIC", "sound", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    ~SoundFixture()
    {
        // The sound module is released first, while the window given to DS_Init still exists.
        // Clearing the creator afterwards keeps a failing one from reaching the next test.
        DS_Release();
        SetDirectSoundCreate(nullptr);
        ECLogInit(0, "ec.txt");
        DestroyWindow(window);
    }
    TempDir dir;
    HWND window = nullptr;
    // The sound module keeps a pointer to the loaded set until DS_Release, which the destructor
    // runs before these members go.
    cCheckedVector<DSSOUNDDATA> sounds;
    cCheckedVector<DSSOUNDDESC> descs;
};

// Gives the play cursor as a byte offset into the buffer. The write cursor is fetched only because
// the call takes both, and a call that fails leaves the result at 0.
DWORD Position(DSSOUNDDATA& sound, int index)
{
    DWORD play = 0;
    DWORD write = 0;
    sound.lpBuffer[index]->GetCurrentPosition(&play, &write);
    return play;
}

bool Playing(DSSOUNDDATA& sound, int index)
{
    DWORD status = 0;
    sound.lpBuffer[index]->GetStatus(&status);
    return (status & DSBSTATUS_PLAYING) != 0;
}

// The mixer of a loaded machine may fall behind the wall clock: wait for the play cursor itself,
// within the tone's two seconds.
DWORD WaitForPosition(DSSOUNDDATA& sound, int index, DWORD minimum)
{
    // At most 150 sleeps of 10 ms. The position is returned even when the minimum was not reached,
    // so the caller has to check it.
    for (int waited = 0; waited < 1500 && Position(sound, index) <= minimum; waited += 10)
        Sleep(10);
    return Position(sound, index);
}

// Stands in for the creation of DirectSound on a machine with no driver: no object and a failure
// code.
HRESULT FailingCreate(IDirectSound** out)
{
    *out = nullptr;
    return DSERR_NODRIVER;
}

}  // namespace

TEST_CASE("a sound with three buffers overlaps itself and the fourth play restarts the first")
{
    SoundFixture f;
    REQUIRE(DS_Init(f.window, 22050, 8, 1));
    DSSOUNDDATA sound = {};
    REQUIRE(DS_CreateSound(&sound, "tone.wav", 3, 0));
    REQUIRE(sound.nBuffer == 3);
    CHECK(std::string(sound.szFileName) == "tone.wav");
    // nNext runs 1, 2, 0 over the three plays. The pause of 150 ms staggers the starts, so that
    // the three cursors stand at different places.
    for (int i = 0; i < 3; ++i) {
        DS_Play(&sound, 0);
        CHECK(sound.nNext == (i + 1) % 3);
        Sleep(150);
    }
    // The three starts take about half a second, well inside the two-second tone, so the first
    // buffer has not run out yet.
    CHECK((Playing(sound, 0) && Playing(sound, 1) && Playing(sound, 2)));
    // Buffer 0 has to be well past its start, or its restart could not be told from a cursor that
    // has hardly moved.
    DWORD firstBefore = WaitForPosition(sound, 0, 4000);
    // nNext has wrapped to 0, so this play takes buffer 0 although it still sounds, and its cursor
    // falls back.
    DS_Play(&sound, 0);
    CHECK(sound.nNext == 1);
    DWORD firstAfter = Position(sound, 0);
    CHECK(firstBefore > 4000);
    CHECK(firstAfter < firstBefore);
    // Buffer 1 was not touched by the fourth play and is therefore ahead of the restarted buffer
    // 0.
    CHECK(Position(sound, 1) > firstAfter);
    DS_FreeSound(&sound);
    CHECK(sound.lpBuffer == nullptr);
}

TEST_CASE("volumes are clamped to -10000..0, absolute or relative")
{
    SoundFixture f;
    REQUIRE(DS_Init(f.window, 22050, 8, 1));
    DSSOUNDDATA sound = {};
    REQUIRE(DS_CreateSound(&sound, "tone.wav", 2, -3000));
    CHECK(DS_GetVolume(&sound, 0) == -3000);
    CHECK(DS_GetVolume(&sound, 1) == -3000);
    // A relative volume is added to the start before clamping: -200 + 500 = 300 becomes 0, -9000 -
    // 2000 = -11000 becomes -10000, and -200 - 300 stays -500. The absolute -300 ignores the
    // start.
    struct Case { int start; int volume; int relative; int set; };
    const Case cases[] = {
        {0, -12000, 0, -10000}, {0, 500, 0, 0}, {-200, 500, 1, 0}, {-9000, -2000, 1, -10000}, {-200, -300, 1, -500},
        {-200, -300, 0, -300},
    };
    for (const Case& c : cases) {
        CAPTURE(c.volume);
        // Each row sets its own start, so the result of the row before has no influence.
        DS_SetVolume(&sound, 1, c.start, 0);
        CHECK(DS_SetVolume(&sound, 1, c.volume, c.relative) == c.set);
        CHECK(DS_GetVolume(&sound, 1) == c.set);
    }
    // The sound has buffers 0 and 1, so index 2 is one past the end: both calls answer 0.
    CHECK(DS_SetVolume(&sound, 2, -100, 0) == 0);
    CHECK(DS_GetVolume(&sound, 2) == 0);
    DS_FreeSound(&sound);
}

TEST_CASE("loading a set of sounds: refused files stay silent, loaded ones are kept")
{
    SoundFixture f;
    WriteFileBytes("adpcm.wav", ToneWave(0.2, 2));
    WriteFileBytes("text.wav", Bytes{'n', 'o', 't', ' ', 'w', 'a', 'v', 'e'});
    REQUIRE(DS_Init(f.window, 22050, 8, 1));
    auto& sounds = f.sounds;
    auto& descs = f.descs;
    sounds.assign(4, DSSOUNDDATA{});
    descs.assign(4, DSSOUNDDESC{});
    const char* names[] = {"tone.wav", "adpcm.wav", "missing.wav", "text.wav"};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(descs[i].szFileName, 260, "%s", names[i]);
        descs[i].nBuffer = 1;
        descs[i].nVolume = -100;
    }
    // The result is 1 although three of the four entries fail: a refused file does not end the
    // load.
    CHECK(DS_LoadSounds(&sounds, &descs, 0) == 1);
    REQUIRE(sounds[0].lpBuffer != nullptr);
    CHECK(sounds[0].lpBuffer[0] != nullptr);
    CHECK(DS_GetVolume(&sounds[0], 0) == -100);
    for (int i = 1; i < 4; ++i) {
        CAPTURE(names[i]);
        CHECK((sounds[i].lpBuffer == nullptr || sounds[i].lpBuffer[0] == nullptr));
        DS_Play(&sounds[i], 0);  // nothing to play: no effect
    }
    // The whole log is compared, which also fixes the order of the table and one line per refused
    // file.
    CHECK(ReadTextFile("ec.txt") == "adpcm.wav読み込み失敗！\nmissing.wav読み込み失敗！\ntext.wav読み込み失敗！\n");
    IDirectSoundBuffer* kept = sounds[0].lpBuffer[0];
    DS_LoadSounds(&sounds, &descs, -500);  // loaded sounds are not loaded again
    CHECK(sounds[0].lpBuffer[0] == kept);
}

TEST_CASE("the cursor sound plays once per moved axis")
{
    SoundFixture f;
    REQUIRE(DS_Init(f.window, 22050, 8, 1));
    auto& sounds = f.sounds;
    auto& descs = f.descs;
    sounds.assign(1, DSSOUNDDATA{});
    descs.assign(1, DSSOUNDDESC{});
    std::snprintf(descs[0].szFileName, 260, "tone.wav");
    descs[0].nBuffer = 4;
    DS_LoadSounds(&sounds, &descs, 0);
    // Bits 1 and 4 together give two plays when both axes are asked for (3) and one for either
    // axis alone. Bit 8 does not count for axis 1, nor bit 2 for axis 2.
    struct Case { uint16_t bits; int axes; int plays; };
    const Case cases[] = {{1 | 4, 3, 2}, {1 | 4, 1, 1}, {1 | 4, 2, 1}, {8, 1, 0}, {2, 2, 0}, {0, 3, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.bits);
        CAPTURE(c.axes);
        int before = sounds[0].nNext;
        PlayCursorSound(c.bits, c.axes, 0);
        // nNext counts plays modulo the four buffers: from 3 to 1 is (1 - 3 + 4) % 4 = 2. No row
        // plays more than twice, so the count is unambiguous.
        CHECK((sounds[0].nNext - before + 4) % 4 == c.plays);
    }
}

TEST_CASE("without DirectSound the game starts silently and every sound call does nothing")
{
    SoundFixture f;
    // The creator must be in place before DS_Init, which calls it.
    SetDirectSoundCreate(FailingCreate);
    CHECK_FALSE(DS_Init(f.window, 22050, 8, 1));
    CHECK_FALSE(DS_SoundOn());
    CHECK(ReadTextFile("report.txt") == "DIRECTSOUNDCREATE_ERR!\n");
    DSSOUNDDATA sound = {};
    // Creating a sound reports success even when there is no DirectSound, so callers carry on;
    // only the missing buffers show the difference.
    CHECK(DS_CreateSound(&sound, "tone.wav", 3, -100));
    CHECK(sound.lpBuffer == nullptr);
    DS_Play(&sound, 0);
    CHECK(DS_SetVolume(&sound, 0, -100, 0) == 0);
    CHECK(DS_GetVolume(&sound, 0) == 0);
    auto& sounds = f.sounds;
    auto& descs = f.descs;
    sounds.assign(1, DSSOUNDDATA{});
    descs.assign(1, DSSOUNDDESC{});
    CHECK(DS_LoadSounds(&sounds, &descs, 0) == 1);
    PlayCursorSound(15, 3, 0);
    // The fixture's destructor releases once more, so a release with nothing started has to be
    // harmless.
    DS_Release();
}
