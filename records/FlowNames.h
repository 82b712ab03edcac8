// Name tables of flows and key conditions: triggers, key states and combinations, flow IDs and
// groups, and the operations of the flow-operation command.
#pragma once

#include "records/NameLookup.h"

// FlowTrigger codes 0..19; 19 = started only by a flow-operation command.
extern const char* const TriggerNames[21];
extern const char* const KeyCombineNames[4];
extern const char* const KeyStateNames[4];
// Short names of the key slots in a key condition's row text, in KeySlot order.
extern const char* const KeySlotRowNames[20];
// The sign between two keys of a row text, by KeyCombine: "+", "･" (one byte), "/".
extern const char* const KeyJoinSigns[4];
// Flow ID 0 "-", 1..26 "A".."Z"; group 0 "-", 1..26 "a".."z".
extern const char* const FlowIdLetters[28];
extern const char* const FlowGroupLetters[28];
extern const char* const FlowOpNames[7];
extern const char* const FlowTargetNames[4];

// Key slots of a key condition (index into cEdKeyCond::m_vKeys).
enum KeySlot {
    KEY_DIR_NEUTRAL = 0,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_UP,
    KEY_DOWN,
    KEY_LEFT_UP,
    KEY_LEFT_DOWN,
    KEY_RIGHT_UP,
    KEY_RIGHT_DOWN,
    KEY_ANY_DIR,
    KEY_ACTION_NEUTRAL,
    KEY_BUTTON1,   // buttons 1..8 are slots 11..18
    KEY_SLOT_COUNT = 19
};
