// New records made as copies of one record in its defaults: the same record as one that sets its
// defaults itself, under the system's own data version and under an old one.
#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"
#include "records/EdMove.h"
#include "records/EdShot.h"
#include "tests/records/BehaviourFixture.h"

#include <doctest/doctest.h>

TEST_CASE_TEMPLATE("a new record is the record that sets its own defaults, in its bytes and its fields' version", T,
                   cEdBlock, cEdChara, cEdItem, cEdMove, cEdShot)
{
    RecordFixture fixture;
    // 150 registers fewer fields than today for characters, moves and shots: a copy of the record
    // made under today's version would keep today's fields.
    for (uint32_t version : {kDataVersion, 150u}) {
        CAPTURE(version);
        SetDataVersion(version, 0);
        T made;
        T own{SetsDefaults{}};
        CHECK(made.ValueSlots().size() == own.ValueSlots().size());
        CHECK(made.StringSlots().size() == own.StringSlots().size());
        CHECK(SavedBody(made) == SavedBody(own));
    }
}
