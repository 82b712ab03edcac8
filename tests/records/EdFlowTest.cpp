// Flows and key conditions: bodies, trigger upgrades, key vectors, equality, copies and the
// removal of test-play flows.
#include "records/EdFlow.h"
#include "records/FlowNames.h"

#include "tests/records/BehaviourFixture.h"

namespace {

cEdFlow FlowWithTrigger(uint8_t trigger, uint8_t group)
{
    cEdFlow flow;
    flow.m_cTrigger = trigger;
    flow.m_cGroup = group;
    return flow;
}

// A flow with one of everything: a condition, a key condition and a shot command.
cEdFlow FullFlow()
{
    cEdFlow flow;
    flow.m_cId = 3;
    flow.m_cTrigger = 4;
    flow.m_vConds.resize(1);
    flow.m_vConds[0].m_cKind = 2;
    flow.m_vConds[0].m_nValue = 40;
    flow.m_vKeyConds.resize(1);
    flow.m_vKeyConds[0].m_vKeys[KEY_BUTTON1] = 1;
    flow.m_vKeyConds[0].m_sHoldMax = 30;
    flow.m_vCommands.resize(1);
    flow.m_vCommands[0].m_cKind = 11;
    // NewShot puts a shot into the command and returns a reference to it, so the power can be set
    // in place. GetShot later hands out a pointer to that shot.
    flow.m_vCommands[0].NewShot().m_nPower = 250;
    return flow;
}

} // namespace

TEST_CASE_FIXTURE(RecordFixture, "a new flow is eight bytes with leniency 3 and three empty lists")
{
    cEdFlow flow;
    Bytes expected;
    PutU32(expected, 8);
    Append(expected, {0, 0, 0, 0, 0, 0, 3, 0});
    PutU32(expected, 0);
    PutU32(expected, 0);
    PutU32(expected, 0);
    PutU32(expected, 0);
    CHECK(SavedBody(flow) == expected);
}

TEST_CASE_FIXTURE(RecordFixture, "a key condition is seven bytes and its 19 key slots")
{
    cEdKeyCond keyCond;
    keyCond.m_bMirror = 1;
    keyCond.m_sHoldMin = 2;
    keyCond.m_sHoldMax = 0x0104;
    keyCond.m_bHoldUnbounded = 1;
    keyCond.m_cCombine = 2;
    keyCond.m_vKeys[KEY_LEFT] = 2;
    keyCond.m_vKeys[18] = 1;
    Bytes expected;
    // Five slots take seven bytes because both hold times are two bytes wide, low byte first:
    // 0x0104 is stored as 4, 1. The key count and the keys come after the zero that follows the
    // slots.
    PutU32(expected, 5);
    Append(expected, {1, 2, 0, 4, 1, 1, 2});
    PutU32(expected, 0);
    PutU32(expected, 19);
    Bytes keys(19, 0);
    keys[1] = 2;
    keys[18] = 1;
    Append(expected, keys);
    CHECK(SavedBody(keyCond) == expected);

    cEdKeyCond loaded;
    REQUIRE(loaded.Load("body.dat"));
    CHECK(Equals(loaded, keyCond));

    SUBCASE("a stored key count other than 19 gives a vector of that length")
    {
        Bytes body;
        PutU32(body, 5);
        Append(body, {0, 0, 0, 0, 0, 0, 0});
        PutU32(body, 0);
        PutU32(body, 3);
        Append(body, {1, 2, 1});
        cEdKeyCond shortKeys;
        REQUIRE(LoadFromBytes(shortKeys, 668, body));
        CHECK(Bytes(shortKeys.m_vKeys.begin(), shortKeys.m_vKeys.end()) == Bytes{1, 2, 1});
        CHECK(NotEquals(shortKeys, keyCond));
    }
}

// The 19 slots of today fit inside the record; a longer list read from a file lives outside it,
// and copies, assignments and saves must carry either kind whole.
TEST_CASE_FIXTURE(RecordFixture, "key lists shorter and longer than the room inside the record")
{
    // Lengths 19 and 20 sit on either side of the room inside the record; 0 checks that an empty
    // list stays empty instead of falling back to 19 slots.
    const std::size_t counts[] = {0, 1, 19, 20, 40};
    for (std::size_t count : counts) {
        CAPTURE(count);
        Bytes keys;
        for (std::size_t i = 0; i < count; ++i)
            keys.push_back(static_cast<uint8_t>(i % 3));
        Bytes body;
        PutU32(body, 5);
        Append(body, {0, 0, 0, 0, 0, 0, 0});
        PutU32(body, 0);
        PutU32(body, static_cast<uint32_t>(count));
        Append(body, keys);

        cEdKeyCond loaded;
        REQUIRE(LoadFromBytes(loaded, 668, body));
        CHECK(Bytes(loaded.m_vKeys.begin(), loaded.m_vKeys.end()) == keys);
        CHECK(SavedBody(loaded) == body);

        // A flow copied and assigned over one that holds a list of the other kind.
        cEdFlow flow;
        flow.m_vKeyConds.push_back(loaded);
        cEdFlow copy(flow);
        cEdFlow assigned;
        assigned.m_vKeyConds.resize(2);
        // The target starts with the other kind of storage: for 19 keys its own list grows to 30,
        // for 20 it shrinks to 2. It also holds two key conditions, so the assignment has to drop
        // one and replace the list of the other.
        assigned.m_vKeyConds[0].m_vKeys.resize(count < 20 ? 30 : 2, 2);
        assigned = flow;
        for (cEdFlow* other : {&copy, &assigned}) {
            REQUIRE(other->m_vKeyConds.size() == 1);
            CHECK(Equals(*other, flow));
            CHECK(SavedBody(other->m_vKeyConds[0]) == body);
        }
    }
}

TEST_CASE_FIXTURE(RecordFixture, "trigger and group upgrades of old flows")
{
    struct Case { uint32_t version; uint8_t trigger, group, wantTrigger, wantGroup; };
    // Below 164 a trigger of at least 5 goes up by 2, and up to 131 an 11 first becomes 12. The
    // order matters: 10 at version 131 gives 12, but with the steps swapped it would pass through
    // 11 or more and end at 13. Triggers are compared as signed, so 0x90 counts as -112; being
    // nonzero, it still loses its group.
    const Case cases[] = {
        {131, 11, 0, 14, 0},   // 11 → 12 (≤ 131) → 14 (< 164)
        {132, 11, 0, 13, 0},
        {131, 10, 0, 12, 0},
        {131, 4, 0, 4, 0},
        {162, 3, 2, 3, 0},     // a trigger other than "常時" loses its group
        {162, 0, 2, 0, 2},
        {163, 3, 2, 3, 2},
        {163, 5, 0, 7, 0},
        {164, 5, 0, 5, 0},
        {100, 0x90, 1, 0x90, 0},  // a negative trigger is below every threshold
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        CAPTURE(int(c.trigger));
        cEdFlow source = FlowWithTrigger(c.trigger, c.group);
        Bytes body = SavedBodyAtVersion(source, c.version);
        cEdFlow loaded;
        REQUIRE(LoadFromBytes(loaded, c.version, body));
        CHECK(int(loaded.m_cTrigger) == c.wantTrigger);
        CHECK(int(loaded.m_cGroup) == c.wantGroup);
    }
}

TEST_CASE_FIXTURE(RecordFixture, "the records inside an old flow upgrade by the file's version too")
{
    // Version 131 lies past 110, so the condition's subject is really in the body and its reset to
    // 0 is the work of the upgrade. The condition and the command can only change if the file's
    // version reaches the nested records as well as the flow.
    cEdFlow source = FlowWithTrigger(11, 0);
    source.m_vConds.resize(1);
    source.m_vConds[0].m_cKind = 5;   // the old distance condition
    source.m_vConds[0].m_cSubject = 1;
    source.m_vCommands.resize(1);
    source.m_vCommands[0].m_cKind = 35;
    source.m_vCommands[0].m_vParams.assign({4, 0});
    Bytes body = SavedBodyAtVersion(source, 131);
    cEdFlow loaded;
    REQUIRE(LoadFromBytes(loaded, 131, body));
    CHECK(loaded.m_cTrigger == 14);
    REQUIRE(loaded.m_vConds.size() == 1);
    CHECK(loaded.m_vConds[0].m_cKind == 7);
    CHECK(loaded.m_vConds[0].m_cSubject == 0);
    REQUIRE(loaded.m_vCommands.size() == 1);
    CHECK(loaded.m_vCommands[0].m_vParams[1] == 1);
}

TEST_CASE_FIXTURE(RecordFixture, "a flow keeps its conditions, key conditions and commands through a file")
{
    cEdFlow flow = FullFlow();
    Bytes body = SavedBody(flow);
    cEdFlow loaded;
    REQUIRE(loaded.Load("body.dat"));
    CHECK(Equals(loaded, flow));
    REQUIRE(loaded.m_vCommands.size() == 1);
    REQUIRE(loaded.m_vCommands[0].GetShot() != nullptr);
    CHECK(loaded.m_vCommands[0].GetShot()->m_nPower == 250);
    CHECK(SavedBody(loaded) == body);
}

TEST_CASE("flows compare their lists element by element and copy them deeply")
{
    cEdFlow a = FullFlow();
    cEdFlow b = a;
    CHECK(Equals(a, b));
    // Different addresses prove that each flow has its own shot; with a shared one, the next
    // change to b would also alter a.
    CHECK(b.m_vCommands[0].GetShot() != a.m_vCommands[0].GetShot());

    b.m_vCommands[0].GetShot()->m_nPower = 1;
    CHECK(a.m_vCommands[0].GetShot()->m_nPower == 250);
    CHECK(NotEquals(a, b));

    // Assigning a again undoes the last edit, including the shot's power, so each following change
    // is the only difference between the two flows.
    b = a;
    CHECK(Equals(a, b));
    b.m_vKeyConds[0].m_vKeys[KEY_UP] = 2;
    CHECK(NotEquals(a, b));

    b = a;
    b.m_vConds.resize(2);
    CHECK(NotEquals(a, b));

    b = a;
    b.m_vConds[0].m_cAxis = 1;
    CHECK(NotEquals(a, b));
}

TEST_CASE("test-play flows are removed, the others keep their order")
{
    struct Case { std::vector<int> testOnly; std::vector<int> wantIds; };
    // The flags stand by position and the ids start at 1. Rows with two flagged neighbours matter,
    // since a loop that steps forward after an erase would skip the second one: {1, 1, 0, 0} would
    // leave 2, 3, 4.
    const Case cases[] = {
        {{1, 0, 1, 0}, {2, 4}},
        {{1, 1, 0, 0}, {3, 4}},
        {{0, 0, 1, 1}, {1, 2}},
        {{1, 1, 1, 1}, {}},
        {{0, 0, 0, 0}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        cCheckedVector<cEdFlow> flows(c.testOnly.size());
        for (size_t i = 0; i < flows.size(); ++i) {
            flows[i].m_cId = static_cast<uint8_t>(i + 1);
            flows[i].m_bTestPlayOnly = static_cast<uint8_t>(c.testOnly[i]);
        }
        RemoveTestPlayOnlyFlows(flows);
        std::vector<int> ids;
        for (cEdFlow& flow : flows)
            ids.push_back(flow.m_cId);
        CHECK(ids == c.wantIds);
        // Removal moves later flows to earlier positions, as when id 2 goes to the front. The
        // slots hold addresses of the flow's own members, so addresses carried over unchanged
        // would make a later save or load use another flow's memory.
        for (cEdFlow& flow : flows)
            CHECK(flow.ValueSlots()[0].member == &flow.m_cId);   // registries follow moved flows
    }
}
