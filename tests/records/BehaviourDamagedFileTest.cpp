// Damaged files of behaviour records: truncations, flipped bytes and noise fail or load without
// reading outside the file, closing the program or allocating what a count claims.
#include "records/EdFlow.h"
#include "records/FlowNames.h"

#include "tests/records/BehaviourFixture.h"

#include <cstdlib>

namespace {

// A flow with every nested part: conditions, key conditions, a shot, a movement and an item
// command with a flow of its own.
cEdFlow RichFlow()
{
    cEdFlow flow;
    flow.m_cTrigger = 7;
    flow.m_vConds.resize(2);
    flow.m_vConds[1].m_cKind = 4;
    flow.m_vKeyConds.resize(1);
    flow.m_vKeyConds[0].m_vKeys[KEY_BUTTON1 + 2] = 2;
    flow.m_vCommands.resize(4);
    flow.m_vCommands[0].m_cKind = 11;
    flow.m_vCommands[0].NewShot().m_nPower = 10;
    flow.m_vCommands[1].m_cKind = 2;
    flow.m_vCommands[1].NewMove();
    flow.m_vCommands[2].m_cKind = 19;
    flow.m_vCommands[2].m_strText = "text";
    flow.m_vCommands[3].m_cFamily = 1;
    flow.m_vCommands[3].m_cKind = 1;
    // The nested flow makes saving and loading recurse, so damage can also hit the counts and
    // flags one level down.
    flow.m_vCommands[3].m_vFlows.resize(1);
    flow.m_vCommands[3].m_vFlows[0].m_vCommands.resize(1);
    flow.m_vCommands[3].m_vFlows[0].m_vCommands[0].m_cKind = 22;
    return flow;
}

// A load that succeeded gives a record that saves stably.
void CheckStableIfLoaded(int loaded, cEdFlow& flow)
{
    if (!loaded)
        return;
    // SavedBody leaves its output in body.dat, which the next Load reads back. The bytes are held
    // in memory because the second SavedBody overwrites that file.
    Bytes first = SavedBody(flow);
    cEdFlow again;
    REQUIRE(again.Load("body.dat"));
    CHECK(SavedBody(again) == first);
}

} // namespace

TEST_CASE_FIXTURE(RecordFixture, "every truncation of a flow file fails its load")
{
    cEdFlow flow = RichFlow();
    REQUIRE(flow.Save("good.dat"));
    Bytes bytes = ReadFileBytes("good.dat");
    // Length 4 keeps the version word and no body, and the longest cut lacks just the last byte.
    // The full length is left out because that file is whole.
    for (size_t length = 4; length < bytes.size(); ++length) {
        CAPTURE(length);
        WriteFileBytes("cut.dat", Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)));
        cEdFlow loaded;
        CHECK(loaded.Load("cut.dat") == 0);
    }
}

TEST_CASE_FIXTURE(RecordFixture, "huge counts in a command fail instead of allocating")
{
    cEdCommand command;
    command.m_cKind = 9;
    REQUIRE(command.Save("good.dat"));
    Bytes bytes = ReadFileBytes("good.dat");
    // version, body (4 + 12 + 4 + 4), move flag, shot flag, flow count, parameter count
    const size_t flowCount = 4 + 24 + 8;
    // The flow count sits at 4 + 24 + 8 = 36 and the parameter count at 40. They are adjacent
    // because this command has no flows; a stored flow would lie between them and shift the second
    // offset.
    const size_t paramCount = flowCount + 4;
    for (size_t at : {flowCount, paramCount}) {
        // 0x40000000 elements of four bytes make 2^32 bytes, which wraps to 0 in 32 bits.
        // 0xFFFFFFFF is -1 when read as signed, and 1000 is modest but still more than this short
        // file holds.
        for (uint32_t count : {0x40000000u, 0xFFFFFFFFu, 1000u}) {
            CAPTURE(at);
            CAPTURE(count);
            Bytes damaged = bytes;
            for (int i = 0; i < 4; ++i)
                damaged[at + static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
            WriteFileBytes("bad.dat", damaged);
            cEdCommand loaded;
            CHECK(loaded.Load("bad.dat") == 0);
        }
    }
}

TEST_CASE_FIXTURE(RecordFixture, "flipped bytes and noise never read outside the file")
{
    cEdFlow flow = RichFlow();
    REQUIRE(flow.Save("good.dat"));
    const Bytes bytes = ReadFileBytes("good.dat");
    std::srand(4);
    for (int round = 0; round < 400; ++round) {
        Bytes damaged = bytes;
        int flips = 1 + std::rand() % 4;
        for (int i = 0; i < flips; ++i) {
            // Offsets run from 4 to size - 1, past the version word. Two flips may hit one place
            // or write the value already there, so a round can leave the file intact.
            size_t at = 4 + static_cast<size_t>(std::rand()) % (damaged.size() - 4);
            damaged[at] = static_cast<uint8_t>(std::rand());
        }
        WriteFileBytes("flipped.dat", damaged);
        cEdFlow loaded;
        CheckStableIfLoaded(loaded.Load("flipped.dat"), loaded);
    }
    for (int round = 0; round < 200; ++round) {
        Bytes noise;
        // Versions run from 0 to 699, so the noise is read as older files and also under numbers
        // above 668.
        PutU32(noise, static_cast<uint32_t>(std::rand() % 700));
        size_t length = static_cast<size_t>(std::rand() % 200);
        for (size_t i = 0; i < length; ++i)
            noise.push_back(static_cast<uint8_t>(std::rand() % 4 == 0 ? std::rand() : 0));
        WriteFileBytes("noise.dat", noise);
        cEdFlow loaded;
        CheckStableIfLoaded(loaded.Load("noise.dat"), loaded);
        cEdCommand command;
        // The result is ignored: a command may accept or refuse the noise, as long as the call
        // returns.
        command.Load("noise.dat");
    }
}
