// The MCI preview player: extensions, failed opens, pause and resume of a WAVE file, and the
// failures reported while disabled.
#include "common/Mci.h"

#include "base/ReportLog.h"
#include "tests/common/MidiSmf.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFile.h"

#include <doctest/doctest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Asks the device itself and not cMci's own bookkeeping, so the two can be checked against each
// other. A refused query, as for a slot without a device, gives "?".
std::string Mode(cMci& mci, int slot)
{
    MCI_STATUS_PARMS status = {};
    status.dwItem = MCI_STATUS_MODE;
    if (mciSendCommandA(mci.DeviceOf(slot), MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&status)))
        return "?";
    switch (status.dwReturn) {
    case MCI_MODE_PLAY: return "play";
    case MCI_MODE_PAUSE: return "pause";
    case MCI_MODE_STOP: return "stop";
    default: return "other";
    }
}

struct MciFixture {
    MciFixture()
    {
        ReportLogInit("report.txt");
        ECLogInit(1, "ec.txt");
        WriteFileBytes("ec.txt", Bytes{});  // the log appends after its first run
        WriteFileBytes("tone.wav", ToneWave(2.0));
    }
    ~MciFixture() { ECLogInit(0, "ec.txt"); }
    // As a member, the directory exists before the constructor body writes the files and goes only
    // after the destructor body has switched the log off.
    TempDir dir;
};

}  // namespace

TEST_CASE("while disabled every operation fails and nothing opens")
{
    MciFixture f;
    cMci mci;
    // The list has no count. The null pointer at its end marks where it stops.
    const char* files[] = {"tone.wav", nullptr};
    CHECK_FALSE(mci.Open("waveaudio", files));
    char path[260] = "tone.wav";
    CHECK_FALSE(mci.PlayFile(nullptr, 0, path, 0));
    CHECK_FALSE(mci.ChangeSound(0, "waveaudio", "tone.wav"));
    // Init followed by Uninit must lead back to the disabled state, so the same call is refused
    // again.
    mci.Init();
    mci.Uninit();
    CHECK_FALSE(mci.PlayFile(nullptr, 0, path, 0));
}

TEST_CASE("PlayFile accepts only wav/WAV and mid/MID")
{
    MciFixture f;
    cMci mci;
    mci.Init();
    const char* files[] = {"tone.wav", nullptr};
    REQUIRE(mci.Open("waveaudio", files));
    // Mixed case, no extension, a foreign extension, and a name whose only dot belongs to its
    // directory.
    const char* refused[] = {"tone.Wav", "tone", "tone.ogg", "dir.v\\tone"};
    for (const char* name : refused) {
        CAPTURE(name);
        char path[260];
        std::strcpy(path, name);
        CHECK_FALSE(mci.PlayFile(nullptr, 0, path, 0));
    }
    CHECK(mci.PlayingSlot() == -1);
    mci.Uninit();
}

TEST_CASE("a missing file leaves its slot cleared; Open still succeeds")
{
    MciFixture f;
    cMci mci;
    mci.Init();
    const char* files[] = {"missing.wav", "tone.wav", nullptr};
    CHECK(mci.Open("waveaudio", files));
    // Slots follow the positions in the list, so the missing first file leaves slot 0 empty and
    // does not move "tone.wav" down into it.
    CHECK(mci.DeviceOf(0) == 0);
    CHECK(mci.DeviceOf(1) != 0);
    CHECK_FALSE(mci.ChangeSound(0, "waveaudio", "missing.wav"));
    // The fixture has emptied the log, so this comparison also shows that the failed open of slot
    // 0 wrote nothing there. Only ChangeSound did.
    CHECK(ReadTextFile("ec.txt") == "ChangeSound失敗！ missing.wav\n");
    mci.Uninit();
}

TEST_CASE("a WAVE file plays, pauses, resumes from where it stood and stops rewound")
{
    MciFixture f;
    cMci mci;
    mci.Init();
    const char* files[] = {"tone.wav", nullptr};
    REQUIRE(mci.Open("waveaudio", files));
    char path[260] = "tone.wav";
    REQUIRE(mci.PlayFile(nullptr, 0, path, 0));
    CHECK(mci.PlayingSlot() == 0);
    CHECK(Mode(mci, 0) == "play");
    // Lets the position move away from the start. Otherwise the 0 expected after the stop would
    // prove no rewinding.
    Sleep(200);
    // Stop(1) pauses and Stop(0) stops and rewinds. After a pause no slot counts as playing,
    // although the device keeps its position.
    mci.Stop(1);
    CHECK(mci.PlayingSlot() == -1);
    CHECK(Mode(mci, 0) == "pause");
    mci.Play(nullptr, 0, 0, 1, 0);
    CHECK(Mode(mci, 0) == "play");
    mci.Stop(0);
    CHECK(Mode(mci, 0) == "stop");
    MCI_STATUS_PARMS status = {};
    status.dwItem = MCI_STATUS_POSITION;
    mciSendCommandA(mci.DeviceOf(0), MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&status));
    CHECK(status.dwReturn == 0);
    CHECK(ReadTextFile("ec.txt") == "Stop成功！ mr =        0 stop =0\n");  // the pause logs nothing
    mci.Uninit();
}

TEST_CASE("a MIDI preview opens the sequencer with the extension mid in the caller's buffer")
{
    MciFixture f;
    WriteFileBytes("song.mid", OneNoteSmf(0x60));
    cMci mci;
    mci.Init();
    const char* files[] = {"tone.wav", nullptr};
    REQUIRE(mci.Open("waveaudio", files));
    // A writable buffer, because PlayFile changes the extension in place: "song.MID" comes back as
    // "song.mid".
    char path[260] = "song.MID";
    REQUIRE(mci.PlayFile(nullptr, 0, path, 0));
    CHECK(std::string(path) == "song.mid");
    CHECK(mci.PlayingSlot() == 0);
    mci.Uninit();
}

TEST_CASE("a MIDI preview closes every slot's device; a WAVE preview then reopens its slot only")
{
    MciFixture f;
    WriteFileBytes("song.mid", OneNoteSmf(0x60));
    cMci mci;
    mci.Init();
    WriteFileBytes("tone2.wav", ToneWave(0.5));
    const char* files[] = {"tone.wav", "tone2.wav", nullptr};
    REQUIRE(mci.Open("waveaudio", files));
    REQUIRE(mci.DeviceOf(1) != 0);
    char song[260] = "song.mid";
    REQUIRE(mci.PlayFile(nullptr, 0, song, 0));
    // The song plays in slot 0, yet slot 1 has lost its device as well.
    CHECK(mci.DeviceOf(1) == 0);
    char wave[260] = "tone.wav";
    // The wave file needs its device again, so slot 0 is reopened. Slot 1 stays closed until
    // something asks for it.
    REQUIRE(mci.PlayFile(nullptr, 0, wave, 0));
    CHECK(mci.DeviceOf(0) != 0);
    CHECK(mci.DeviceOf(1) == 0);
    // Slots that are already closed must not be closed a second time, which would leave a failure
    // line in the log.
    CHECK(ReadTextFile("ec.txt").find("MCI_CLOSE失敗") == std::string::npos);
    mci.Uninit();
}
