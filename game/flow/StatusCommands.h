// The status and item commands of a flow: "ステータスの操作", "ステータスの操作2" with its state
// switches, and "アイテムの取得".
#pragma once

class cCharaBase;
class cCommandInst;
class cEdCommand;

// "ステータスの操作2" parameter 0.
enum StatusOp2Subject {
    STATE_SUBJECT_SELF = 0,    // "自分"
    STATE_SUBJECT_TARGET = 1,  // "ターゲット": nothing without a target
    STATE_SUBJECT_SYSTEM = 2,  // "システム"
};

// Parameter 1 for a character subject.
enum CharaStateSwitch {
    STATE_VANISH = 0,       // "消滅"
    STATE_TRANSPARENT = 1,  // "透明"
    STATE_FIXED_FACING = 2, // "向き固定"
    STATE_FLYING = 3,       // "飛行": the hero only
    STATE_INVINCIBLE = 4,   // "無敵"
    STATE_GIANT = 5,        // "巨大化": size factor 1..10
    STATE_SCROLL_SYNC = 6,  // "オートスクロールとシンクロ"
};

// Parameter 1 for the system subject.
enum SystemStateSwitch {
    STATE_SCROLL_X = 0,  // "横スクロール"
    STATE_SCROLL_Y = 1,  // "縦スクロール"
};

// The handler entry of "ステータスの操作": ApplyStatusOperation on the instance's command.
void ExecStatusOp(cCharaBase& chara, cCommandInst& inst);

// "ステータスの操作2": the state named by parameter 1 of the subject of parameter 0 becomes
// parameter 2. 消滅 gives a player-controlled subject 0 HP and marks a computer-controlled one
// removed; when the subject is not the character whose flows run, the stage's death check is
// requested so that it goes in this pass. 飛行 changes hero 1 and only when the subject is
// player-controlled. 巨大化 rescales the subject from its old factor (and rebuilds hero 1's
// shown boxes for a player-controlled subject). The system's 横/縦スクロール switch the stage's
// automatic scroll of that axis at the stage's own speed. Unknown values do nothing.
void ExecStatusOp2(cCharaBase& chara, const cEdCommand& command);

// "アイテムの取得": item entry parameter 1 of the common palette (parameter 0 = 0) or of the
// running stage's palette (1) is taken by hero 1, whoever runs the command; another palette
// number does nothing. A stage clear (1) or the taker's death (2) becomes the stage's clear
// request; an item that gives 0 leaves a request set earlier in the frame as it is.
void ExecGetItem(cCharaBase& chara, const cEdCommand& command);
