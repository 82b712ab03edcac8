// The presentation commands of a flow: how a character or the stage looks and sounds (graphic,
// animations, effects, pictures, screen colour, backgrounds, sound and music), and where an
// effect or a picture is placed.
#pragma once

class cCharaBase;
class cEdCommand;

// "表示位置" of エフェクトの実行 and ピクチャーの表示.
enum EffectPositionKind {
    EFFECT_AT_SCREEN_CENTRE = 0,  // "画面中央に表示"
    EFFECT_AT_CHARA = 1,          // "キャラの中心に表示"
    EFFECT_AT_HERO = 2,           // "主人公の中心に表示"
    EFFECT_AT_SCREEN_CELL = 3,    // "画面座標で指定"
    EFFECT_AT_STAGE_CELL = 4,     // "ステージ座標で指定"
};

// The top-left corner, in grid dots of the running stage, of an effect or picture of
// width × height centred on the screen, on the character or on hero 1, or put at a cell of the
// screen or of the stage, then moved by the offset (dots). The place is taken at the moment of
// the call: the object then stays at that stage place while the view scrolls. Another kind
// leaves x and y as they are.
void CalcEffectPosition(double& x, double& y, int width, int height, const cCharaBase& chara, int kind, int cellX,
                        int cellY, int offsetX, int offsetY);

// Every command takes the character that runs it (the taker of an item for an item effect) and
// the command record, and acts once. They run on the stage thread; the effect and the picture
// with "一時停止" block it while the pause thread shows the frozen stage.
// "グラフィックの変更": graphic source, number and frame shift of the record copy.
void ExecChangeGraphic(cCharaBase& chara, const cEdCommand& command);
// "基本アニメセットの変更".
void ExecChangeAnimeSet(cCharaBase& chara, const cEdCommand& command);
// "アニメの実行": the Anime entry in front of the character's queue, for the running flow.
void ExecAnime(cCharaBase& chara, const cEdCommand& command);
// "エフェクトの実行": effect 0 empties the stage's effect list; another is placed at its size
// in percent, and with "一時停止" the stage pauses for the effect's whole length.
void ExecEffect(cCharaBase& chara, const cEdCommand& command);
// "キャラエフェクトの実行" and "画面エフェクトの実行": start the effect (run type, loop).
void ExecCharaEffect(cCharaBase& chara, const cEdCommand& command);
void ExecScreenEffect(cCharaBase& chara, const cEdCommand& command);
// "ピクチャーの表示": picture 0 erases every picture (or the one with the id); another picture
// is loaded into a surface of its own and placed, replacing the picture with the same id at its
// place in the drawing order. The picture, its surface and its descriptor stand at the same
// index of the stage's picture list, g_PictureSurfaces and g_PictureImages; a picture that
// cannot be loaded adds nothing to any of them, shows "%s 読み込み失敗！" and closes the game.
// With "一時停止" the stage pauses until the advance key ("進行キーが押されるまで表示") or for
// the time ("時間で指定"), and the picture is removed after.
void ExecPicture(cCharaBase& chara, const cEdCommand& command);
// "画面の色を変更": the stage's screen colour change.
void ExecScreenColor(cCharaBase& chara, const cEdCommand& command);
// "背景の変更": background 1..8 shown, hidden or flipped; another number or choice does nothing.
void ExecChangeBackground(cCharaBase& chara, const cEdCommand& command);
// "効果音の再生": nothing when "キャラが画面外なら再生しない" is set and the character is out of
// view; else the Sound entry through the main window.
void ExecPlaySound(const cEdCommand& command, cCharaBase& chara);
// "BGMの再生": the Bgm entry as the stage music, with "ループ再生".
void ExecPlayBgm(const cEdCommand& command);
