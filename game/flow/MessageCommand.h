// The command メッセージ: shows, replaces or erases a message window of the running stage, and
// holds the stage in a pause sequence while a message with the pause switch shows.
#pragma once

class cCharaBase;
class cEdCommand;

// Stage thread only. chain: the flow's (or the item's) message chain, which spares a message that
// follows another the key delay, the opening box and the opening sound. With an id (parameters 12
// and 13) the first shown message of that id is erased (parameter 15) or replaced in its place in
// the drawing order. With the pause switch (parameter 8) the game thread waits on thPause until
// the advance key or the time ends the sequence, then the message is removed. Nothing once the
// stage's quit flag is set.
void ExecMessage(cCharaBase& chara, const cEdCommand& command, int chain);
