// Row texts of commands: the line of every kind from a tiny project, the estimated times, and
// lines that must render whatever a damaged or odd command holds.
#include "editor/flow/CommandTexts.h"

#include "records/CommandNames.h"
#include "records/Database.h"
#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Replaces the list with one default-constructed entry per name, so a name's position in the
// braces is the index that commands and palettes use for it. Fields other than the name keep their
// defaults until the caller sets them.
template <typename T>
void AddNamed(cCheckedVector<T>& list, std::vector<std::string> names)
{
    list.clear();
    for (const std::string& name : names) {
        list.emplace_back();
        list.back().m_strName = name;
    }
}

// Two entries in every list that a line names (entry 0 the none entry), times to sum.
struct Project {
    // The lists are owned here by value, while names only points at them. A copied Project would
    // go on rendering from the lists of its source, so the tests build one in place and pass it by
    // reference.
    cEdDatabase db;
    cCheckedVector<cEdBlock> blocks;
    cCheckedVector<cEdChara> charas;
    cCheckedVector<cEdItem> items;
    cCheckedVector<cEdItem> stageItems;
    cCheckedVector<cEdValInfo> common;
    cCheckedVector<cEdValInfo> stage;
    CommandTextNames names;

    Project()
    {
        // Anime sets and sword types have no none entry: index 0 is already a real name. That is
        // why the sword case, which sets no type, still reads 剣.
        AddNamed(db.m_vAnimeSets, {"基本", "セット2"});
        AddNamed(db.m_vAnimes, {"なし", "歩き"});
        // The three patterns last 5, 6 and 7, which makes the 18 that the line of anime 1 has to
        // show.
        db.m_vAnimes[1].m_vPatterns.resize(3);
        for (int i = 0; i < 3; ++i)
            db.m_vAnimes[1].m_vPatterns[i].m_nTime = 5 + i;
        AddNamed(db.m_vSwordTypes, {"剣"});
        AddNamed(db.m_vEffects, {"なし", "爆発"});
        // Two frames of 3 and 4 give effect 1 its expected time of 7.
        db.m_vEffects[1].m_vFrames.resize(2);
        db.m_vEffects[1].m_vFrames[0].m_nTime = 3;
        db.m_vEffects[1].m_vFrames[1].m_nTime = 4;
        AddNamed(db.m_vCharaEffects, {"なし", "点滅"});
        // Parameter 0 is the length of one pass. The round trip case doubles it, 12 to 24, and the
        // loop flag beside it adds nothing to the time.
        db.m_vCharaEffects[1].m_nParams[0] = 12;
        AddNamed(db.m_vScrEffects, {"なし", "揺れ"});
        AddNamed(db.m_vPictures, {"なし", "絵"});
        AddNamed(db.m_vSounds, {"なし", "音"});
        AddNamed(db.m_vBgms, {"なし", "曲"});
        AddNamed(blocks, {"", "ブロックA"});
        AddNamed(charas, {"", "キャラA"});
        AddNamed(items, {"", "コイン"});
        AddNamed(stageItems, {"", "鍵"});
        AddNamed(common, {"", "所持金"});
        AddNamed(stage, {"", "スイッチ"});
        names.m_pDatabase = &db;
        names.m_commonPalette = {&blocks, &charas, &items};
        // The stage palette has no block or chara list, only items. "鍵" is in no other list, so a
        // line that shows it must have followed the command's palette choice.
        names.m_stagePalette = {nullptr, nullptr, &stageItems};
        names.m_pCommonVars = &common;
        names.m_pStageVars = &stage;
    }
};

// Builds a command from its kind and raw parameters, with neither a move nor a shot sub-record.
// Parameters left out stay missing and are not padded with zeros; the tests of damaged commands
// depend on that.
cEdCommand TextCommand(int kind, std::vector<int32_t> params = {})
{
    cEdCommand c;
    c.m_cKind = uint8_t(kind);
    for (int32_t p : params)
        c.m_vParams.push_back(p);
    return c;
}

// NewMove gives the command its move sub-record and the callback changes fields in it, so a case
// spells out only what differs from the defaults. The circle by time case, for instance, sets no
// timing and is still read as timed.
cEdCommand MoveCommand(int kind, const std::function<void(cEdMove&)>& set)
{
    cEdCommand c = TextCommand(kind);
    set(c.NewMove());
    return c;
}

// Does for the shot sub-record what MoveCommand does for the move one. Shots, swords and the three
// summons all keep their settings there.
cEdCommand ShotCommand(int kind, const std::function<void(cEdShot&)>& set)
{
    cEdCommand c = TextCommand(kind);
    set(c.NewShot());
    return c;
}

// Takes and returns a copy, so it can wrap another builder inside a table row. The flag asks for
// the "P-" prefix, but the kind has the last word: a message waiting for a key drops it, and the
// erase commands show it without the flag.
cEdCommand Parallel(cEdCommand c)
{
    c.m_bParallel = 1;
    return c;
}

// The time is narrowed to 16 bits, so it has to fit int16_t. It is stored in the command itself
// and not in the move or shot sub-record, which is why it wraps the finished command.
cEdCommand Timed(cEdCommand c, int time)
{
    c.m_sTime = int16_t(time);
    return c;
}

// Renders with the project's names into a fresh string and returns the whole line, so the
// comparisons also cover the time prefix, the separators and trailing spaces.
std::string Line(const cEdCommand& c, const Project& p)
{
    std::string text;
    RenderCommandText(text, c, p.names);
    return text;
}

// One table row: name identifies the case in a failure message, cmd is rendered, and text is the
// complete expected line.
struct CommandTextsCase {
    const char* name;
    cEdCommand cmd;
    const char* text;
};

// Pads the list to 18 zeros, so a case gives only the leading parameters. Counting from 0, the
// random percent case has 1 at 4 (HP), 1 at 5 (＋), 1 at 6 (a random range), 1 and 6 at 8 and 9
// (its bounds) and 1 at 14 (percent), which reads "HP を ＋ 1～6%".
cEdCommand StatusOp(std::vector<int32_t> params)
{
    params.resize(18);
    return TextCommand(CMD_STATUS, params);
}
}

TEST_CASE("command lines of every kind")
{
    Project p;
    // A trailing "?" marks an estimated time: 4 units of 16 dots at speed 10 are 64 / 6 = 10.67,
    // shown as "10.7?". A bare "?" stands where no time can be told, as for jumps. With the flash
    // flag set, the screen colour's time 3 is multiplied by its count 4 to give 12; the restoring
    // case has the flag off and stays at 3.
    const std::vector<CommandTextsCase> cases = {
        {"parallel wait", Timed(Parallel(TextCommand(CMD_WAIT)), 10), "P-10 ◆ ウエイト ◆"},
        {"straight move at speed 10 over 4 hbl",
         MoveCommand(CMD_MOVE_STRAIGHT, [](cEdMove& m) { m.m_cTiming = 2; m.m_sSpeed = 10; m.m_sDistance = 4; }),
         "10.7? ◆ 直線移動 ◆ 前 速10 距4"},
        {"straight move at speed 0",
         MoveCommand(CMD_MOVE_STRAIGHT, [](cEdMove& m) { m.m_cTiming = 2; m.m_sSpeed = 0; m.m_sDistance = 4; }),
         "0.0? ◆ 直線移動 ◆ 前 速0 距4"},
        {"straight move at speed 5 in dots",
         MoveCommand(CMD_MOVE_STRAIGHT, [](cEdMove& m) { m.m_cTiming = 2; m.m_sSpeed = 5; m.m_sDistance = 12; m.m_cLengthUnit = 1; }),
         "4.0? ◆ 直線移動 ◆ 前 速5 距12dot"},
        {"straight move by direction and angle",
         Timed(MoveCommand(CMD_MOVE_STRAIGHT, [](cEdMove& m) { m.m_cDirection = 2; m.m_sAngle = 45; m.m_sSpeed = 20; }), 30),
         "30 ◆ 直線移動 ◆ 左45 時30 速20"},
        {"straight move to X only",
         Timed(MoveCommand(CMD_MOVE_STRAIGHT, [](cEdMove& m) { m.m_cTargetSpec = 1; m.m_bTargetX = 1; m.m_bTargetY = 0; m.m_sTargetX = 7; m.m_cTiming = 1; m.m_sDistance = 3; }), 5),
         "5 ◆ 直線移動 ◆ 目標(7,-) 時5 距3"},
        {"straight move to no axis",
         MoveCommand(CMD_MOVE_STRAIGHT, [](cEdMove& m) { m.m_cTargetSpec = 1; m.m_bTargetX = 0; m.m_bTargetY = 0; m.m_cTiming = 3; }), "0 ◆ 直線移動 ◆ 目標(-,-)"},
        {"avoiding move always shows both axes",
         MoveCommand(CMD_MOVE_AVOID, [](cEdMove& m) { m.m_cTargetSpec = 1; m.m_sTargetX = 1; m.m_sTargetY = 2; m.m_cTiming = 3; }),
         "0 ◆ 画面外回避移動 ◆ 目標(1,2)"},
        {"circle by speed",
         MoveCommand(CMD_MOVE_CIRCLE, [](cEdMove& m) { m.m_cTiming = 1; m.m_sSpeed = 5; m.m_sAngle = 0; m.m_sDistance = 90; }),
         "30.0? ◆ 円移動 ◆ 速5 角0～90"},
        {"circle by time", Timed(MoveCommand(CMD_MOVE_CIRCLE, [](cEdMove& m) { m.m_sDistance = 360; }), 20),
         "20 ◆ 円移動 ◆ 時20 角0～360"},
        {"facing", TextCommand(CMD_FACING, {2}), "0 ◆ 向き変更 ◆ ターゲットがいる方を向く"},
        {"parallel jump", Parallel(TextCommand(CMD_JUMP, {0, 0, 40, 0, 0})), "P-? ◆ ジャンプ ◆ 高さ40"},
        {"jump between heights", TextCommand(CMD_JUMP, {2, 0, 40, 0, 10}), "? ◆ ジャンプ ◆ 高さ10～40"},
        {"shot",
         Timed(ShotCommand(CMD_SHOT, [](cEdShot& s) { s.m_cFormation = 2; s.m_cCount = 3; s.m_cClones = 1; s.m_cDirection = 3;
                   s.m_sAngle = -10; s.m_sSpeed = 40; s.m_nPower = 5; s.m_cTrajectory = 1; }), 2),
         "2 ◆ ショット ◆ 拡散 数3(1) 右-10 速40 威5 主人公を狙う"},
        {"sword", ShotCommand(CMD_SWORD, [](cEdShot& s) { s.m_nPower = 9; }), "0 ◆ ソード ◆ 剣 威9"},
        {"block summon from the common palette", ShotCommand(CMD_SUMMON_BLOCK, [](cEdShot& s) { s.m_sSummonIndex = 1; }),
         "0 ◆ ブロック召喚 ◆ 「001 ブロックA」"},
        {"block removal", ShotCommand(CMD_SUMMON_BLOCK, [](cEdShot& s) { s.m_cBlockSummonMode = 1; }),
         "0 ◆ ブロック召喚 ◆ ブロックを消す"},
        {"chara summon beyond the palette", ShotCommand(CMD_SUMMON_CHARA, [](cEdShot& s) { s.m_sSummonIndex = 12; }),
         "0 ◆ キャラ召喚 ◆ 「012 」"},
        {"item summon from the stage palette",
         ShotCommand(CMD_SUMMON_ITEM, [](cEdShot& s) { s.m_cSummonPalette = 1; s.m_sSummonIndex = 1; }),
         "0 ◆ アイテム召喚 ◆ 「001 鍵」"},
        {"flow operation by ID", TextCommand(CMD_FLOW_OP, {1, 2, 3}), "0 ◆ フローの操作 ◆ 終了 IDで指定(C)"},
        {"stage clear", TextCommand(CMD_STAGE_CLEAR, {0, 0, 0, 0, 0}), "0 ◆ ステージクリア ◆"},
        {"game wait", TextCommand(CMD_GAME_WAIT, {25}), "25 ◆ ゲームウエイト ◆"},
        {"message until a key, parallel", Parallel(TextCommand(CMD_MESSAGE, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
         "? ◆ メッセージ ◆ "},
        {"message erase", TextCommand(CMD_MESSAGE, {0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0}),
         "P-0 ◆ メッセージ ◆ メッセージの消去"},
        {"warp by coordinates",
         MoveCommand(CMD_WARP, [](cEdMove& m) { m.m_cTargetSpec = 2; m.m_cCoordKind = 1; m.m_sTargetX = 3; m.m_sTargetY = -4; }),
         "0 ◆ ワープ ◆ 目標座標で指定 絶対座標 (3,-4)"},
        {"target", TextCommand(CMD_TARGET, {3}), "0 ◆ ターゲットの設定 ◆ キャラ(キャラIDで指定)"},
        {"status operation by random percent", StatusOp({0, 0, 0, 0, 1, 1, 1, 0, 1, 6, 0, 0, 0, 0, 1}),
         "0 ◆ ステータスの操作 ◆ 自分 の HP を ＋ 1～6%"},
        {"variable from a character variable", StatusOp({1, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 3, 1, 0, 0}),
         "0 ◆ ステータスの操作 ◆ 「001 所持金」を ＝ ターゲット の 「3 キャラ変数-3」"},
        {"character variable from a stage variable", StatusOp({0, 0, 2, 1, 0, 3, 3, 0, 0, 0, 1, 1, 0, 0, 0}),
         "0 ◆ ステータスの操作 ◆ ターゲット の 「2 キャラ変数-2」を × 「001 スイッチ」"},
        {"system status from a constant", StatusOp({0, 0, 0, 2, 3, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0}),
         "0 ◆ ステータスの操作 ◆ スコア を ＝ 100"},
        {"giant size", TextCommand(CMD_STATUS2, {0, 5, 3}), "0 ◆ ステータスの操作2 ◆ 自分 の 巨大化 を ×9 にする"},
        {"scroll", TextCommand(CMD_STATUS2, {2, 1, 1}), "0 ◆ ステータスの操作2 ◆ 縦スクロール を オートスクロール にする"},
        {"item from the stage palette", Timed(TextCommand(CMD_GET_ITEM, {1, 1}), 4), "4 ◆ アイテムの取得 ◆ 「001 鍵」"},
        {"anime set", TextCommand(CMD_ANIMESET, {1}), "0 ◆ 基本アニメセットの変更 ◆ セット2"},
        {"anime with its summed time", TextCommand(CMD_ANIME, {1}), "18 ◆ アニメの実行 ◆ 歩き"},
        {"effect with its summed time", TextCommand(CMD_EFFECT, {1, 0, 0, 0, 0, 0, 0, 0}), "7 ◆ エフェクトの実行 ◆ 爆発"},
        {"effect erase", TextCommand(CMD_EFFECT, {0, 0, 0, 0, 0, 0, 0, 0}), "P-0 ◆ エフェクトの実行 ◆ エフェクトの消去"},
        {"chara effect round trip looped", TextCommand(CMD_CHARA_EFFECT, {1, 2, 1}),
         "24 ◆ キャラエフェクトの実行 ◆ 点滅 往復実行 ループ実行"},
        {"chara effect none", TextCommand(CMD_CHARA_EFFECT, {0, 2, 1}), "0 ◆ キャラエフェクトの実行 ◆ なし"},
        {"picture for a time", Parallel(TextCommand(CMD_PICTURE, {1, 0, 0, 0, 0, 0, 0, 0, 2, 15, 0, 0, 0, 0})),
         "P-15 ◆ ピクチャーの表示 ◆ 絵"},
        {"picture erase", TextCommand(CMD_PICTURE, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}),
         "P-0 ◆ ピクチャーの表示 ◆ ピクチャーの消去"},
        {"screen colour flashed", TextCommand(CMD_SCREEN_COLOR, {255, 0, 10, 50, 0, 3, 1, 4}),
         "12 ◆ 画面の色を変更 ◆ R255 G0 B10 50% 瞬間表示 × 4"},
        {"screen colour restored", TextCommand(CMD_SCREEN_COLOR, {255, 0, 10, 50, 1, 3, 0, 4}), "3 ◆ 画面の色を変更 ◆ 元に戻す"},
        {"background", TextCommand(CMD_BACKGROUND, {2, 2}), "0 ◆ 背景の変更 ◆ 2番 を 反転(表示⇔非表示)"},
        {"sound", TextCommand(CMD_SOUND, {1}), "0 ◆ 効果音の再生 ◆ 音"},
        {"music", TextCommand(CMD_BGM, {1, 0}), "0 ◆ BGMの再生 ◆ 曲"},
    };
    for (const CommandTextsCase& c : cases) {
        // The rows share one CHECK, so the captured name is what tells them apart when one fails.
        CAPTURE(c.name);
        // The expected text is turned into a string so that contents are compared. A trailing
        // space counts: the waiting message ends in "◆ " while the stage clear ends in "◆".
        CHECK(Line(c.cmd, p) == std::string(c.text));
    }
}

TEST_CASE("item commands read as their command kinds")
{
    Project p;
    cEdCommand gameWait = TextCommand(CMD_GAME_WAIT, {25});
    // The item copy keeps the parameter 25 and changes only family and kind. Kind 3 of family 1
    // must therefore be read as the game wait, both for its name and for where its time comes
    // from.
    cEdCommand itemWait = gameWait;
    itemWait.m_cFamily = 1;
    itemWait.m_cKind = 3;
    CHECK(Line(itemWait, p) == Line(gameWait, p));
    // The family has to be set as well, because the kind number alone does not say which family's
    // table it belongs to.
    cEdCommand flowChange = TextCommand(ITEMCMD_FLOW_CHANGE, {0, 0});
    flowChange.m_cFamily = 1;
    CHECK(Line(flowChange, p) == "0 ◆ フローの変更 ◆");
    cEdCommand code = TextCommand(22);
    code.m_cFamily = 1;
    code.m_cKind = 21;
    // The code is held in the command's own string and not in its parameters, and it appears
    // unchanged after the second separator.
    code.m_strText = "C1 = 2";
    CHECK(Line(code, p) == "0 ◆ コードの実行 ◆ C1 = 2");
}

TEST_CASE("command lines of values that no list or table holds")
{
    Project p;
    // Names that no project has filled in. Assigning them to empty cuts the renderer off from the
    // lists that the Project constructor built, although those lists still exist.
    CommandTextNames none;
    Project empty;
    empty.names = none;
    // The fallbacks differ by what is wrong. An unknown kind gives an empty line and a bad table
    // value gives "？". A palette entry that cannot be found keeps its number with a blank name, as
    // in 「001 」. A variable scope of 7 leaves the variable out altogether. Missing parameters read
    // as 0, and missing sub-records read as default settings.
    const std::vector<CommandTextsCase> cases = {
        {"kind outside the table", TextCommand(37), ""},
        {"kind 0", TextCommand(0), ""},
        {"facing outside its table", TextCommand(CMD_FACING, {40}), "0 ◆ 向き変更 ◆ ？"},
        {"parameters missing", TextCommand(CMD_STATUS), "0 ◆ ステータスの操作 ◆ 自分 の 「？」を ＝ 0"},
        {"variable beyond its list", StatusOp({1, 1, 200, 0, 0, 0, 0, 5}), "0 ◆ ステータスの操作 ◆ 「200 ？」を ＝ 5"},
        {"variable scope outside", StatusOp({1, 7, 1, 0, 0, 0, 0, 5}), "0 ◆ ステータスの操作 ◆ ＝ 5"},
        {"status outside its table", StatusOp({0, 0, 0, 0, 40, 9, 0, 5}), "0 ◆ ステータスの操作 ◆ 自分 の ？ を ？ 5"},
        {"state flag value outside", TextCommand(CMD_STATUS2, {1, 5, 0}), "0 ◆ ステータスの操作2 ◆ ターゲット の 巨大化 を ？ にする"},
        {"anime beyond the database", TextCommand(CMD_ANIME, {9}), "0 ◆ アニメの実行 ◆ ？"},
        {"sound below the database", TextCommand(CMD_SOUND, {-1}), "0 ◆ 効果音の再生 ◆ ？"},
        {"item palette choice outside", TextCommand(CMD_GET_ITEM, {5, 1}), "0 ◆ アイテムの取得 ◆ 「001 」"},
        {"move without its sub-record", TextCommand(CMD_MOVE_STRAIGHT), "0 ◆ 直線移動 ◆ 前 時0 速10"},
        {"warp without its sub-record", TextCommand(CMD_WARP), "0 ◆ ワープ ◆ 方向と距離で指定 前 距0"},
        {"shot without its sub-record", TextCommand(CMD_SHOT), "0 ◆ ショット ◆ 直進A 数1(0) 前 速0 威0 直進"},
        {"summon without its sub-record", TextCommand(CMD_SUMMON_CHARA), "0 ◆ キャラ召喚 ◆ 「000 」"},
    };
    for (const CommandTextsCase& c : cases) {
        CAPTURE(c.name);
        CHECK(Line(c.cmd, p) == std::string(c.text));
    }
    // The same anime reads 歩き with the full project. Without a database both its name and its
    // summed time are gone, leaving "？" and 0.
    CHECK(Line(TextCommand(CMD_ANIME, {1}), empty) == "0 ◆ アニメの実行 ◆ ？");
    // With no chara palette to look in, the entry reads just as index 0 of an existing palette
    // does: the number and a blank name.
    CHECK(Line(TextCommand(CMD_SUMMON_CHARA), empty) == "0 ◆ キャラ召喚 ◆ 「000 」");
}

TEST_CASE("summed and multiplied times stop at 9999")
{
    Project p;
    // 40 patterns of 1000 sum to 40000, well over the cap. The loop sets all 40, including the
    // three that the constructor had timed.
    p.db.m_vAnimes[1].m_vPatterns.resize(40);
    for (cEdAnimePattern& pattern : p.db.m_vAnimes[1].m_vPatterns)
        pattern.m_nTime = 1000;
    p.db.m_vEffects[1].m_vFrames.resize(40);
    for (cEdEffectFrame& frame : p.db.m_vEffects[1].m_vFrames)
        frame.m_nTime = 1000;
    // One pass of 30000 is over the cap already, and the round trip would make it 60000; the line
    // must still show 9999.
    p.db.m_vCharaEffects[1].m_nParams[0] = 30000;
    CHECK(Line(TextCommand(CMD_ANIME, {1}), p) == "9999 ◆ アニメの実行 ◆ 歩き");
    CHECK(Line(TextCommand(CMD_EFFECT, {1, 0, 0, 0, 0, 0, 0, 0}), p) == "9999 ◆ エフェクトの実行 ◆ 爆発");
    CHECK(Line(TextCommand(CMD_CHARA_EFFECT, {1, 2, 0}), p) == "9999 ◆ キャラエフェクトの実行 ◆ 点滅 往復実行");
    // The product here is 300 × 200 = 60000. rfind with position 0 can match only at the start, so
    // this checks the time and leaves the rest of the line open.
    CHECK(Line(TextCommand(CMD_SCREEN_COLOR, {0, 0, 0, 0, 0, 300, 1, 200}), p).rfind("9999 ◆", 0) == 0);
}

TEST_CASE("estimated move times in floating point")
{
    struct Estimate {
        int speed, distance, unit;
        double time;
    };
    // The expected values follow dots / (speed / 10) / 6, where unit 0 counts 16 dots per step and
    // unit 1 counts single dots. Speed 9 over 3 steps is 48 / 0.9 / 6 = 8.89. Speed 0 must give 0
    // and not a division by zero.
    const Estimate cases[] = {{10, 4, 0, 64.0 / 6}, {0, 4, 0, 0}, {5, 12, 1, 4}, {1, 1, 1, 10.0 / 6}, {9, 3, 0, 48 / 0.9 / 6}};
    for (const Estimate& e : cases)
        CHECK(StraightMoveTime(e.speed, e.distance, e.unit) == doctest::Approx(e.time));
    // Takes the start angle, the angle to cover and the speed. 90 degrees at speed 5 give 90 / 0.5
    // / 6 = 30, matching the circle row in the table of lines.
    CHECK(CircleMoveTime(0, 90, 5) == doctest::Approx(30));
    // Nothing to cover at speed 0 would be 0 / 0, so the exact 0 shows that the zero speed is
    // caught first.
    CHECK(CircleMoveTime(90, 0, 0) == 0);
}
