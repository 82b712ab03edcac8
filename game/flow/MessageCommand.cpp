// The command メッセージ.
#include "game/flow/MessageCommand.h"

#include "game/flow/CharaBase.h"
#include "game/flow/DisplayObj.h"
#include "game/flow/MessageText.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/PauseLoop.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "records/EdCommand.h"

#include <iterator>
#include <list>

namespace {

// The values are positions in the command's m_vParams, so their order must match the stored
// record: P_HAS_ID is 12, P_ERASE 15 and P_UPDATE_INTERVAL 16. Inserting an entry shifts all later
// ones.
enum MessageParam {
    P_POSITION = 0, P_CELL_X, P_CELL_Y, P_OFFSET_X, P_OFFSET_Y, P_AUTO_ADJUST, P_TIME_KIND, P_TIME, P_PAUSE,
    P_VARIABLES, P_FOLLOW_SCREEN, P_AUTO_UPDATE, P_HAS_ID, P_ID, P_WINDOW, P_ERASE, P_UPDATE_INTERVAL,
};
constexpr int kSoundMessageOpen = 11;

using DisplayList = std::list<cDisplayObj>;

DisplayList::iterator FindMessageById(DisplayList& list, int id)
{
    // An object without an id is skipped even if its m_nId equals the wanted one; of several with
    // the same id, the first in list order wins.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->m_bHasId && it->m_nId == id)
            return it;
    return list.end();
}

void RemoveObject(DisplayList& list, DisplayList::iterator it)
{
    // The surface goes first because the call needs the object, which the erase destroys.
    RemoveMessageSurface(*it);
    list.erase(it);
}

// The object that this command shows, if the pause left it in the list.
void RemoveShown(DisplayList& list, const cDisplayObj* shown)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (&*it == shown) {
            // The erase invalidates the iterator, so the search has to end here instead of
            // advancing.
            RemoveObject(list, it);
            return;
        }
}

int OwnerOf(const cCharaBase& chara, int position)
{
    // Both range tests rely on the position constants of one owner being consecutive. Positions
    // outside the two ranges give 0.
    if (position >= POSITION_ABOVE_SELF && position <= POSITION_CENTRE_SELF)
        return chara.m_nId;
    if (position >= POSITION_ABOVE_HERO && position <= POSITION_CENTRE_HERO)
        return kHeroId;
    return 0;
}

DisplayObjParams MessageParams(const cCharaBase& chara, const cEdCommand& command, int chain)
{
    const cCheckedVector<int32_t>& p = command.m_vParams;
    DisplayObjParams v;
    v.nKind = DISPLAY_MESSAGE;
    v.text = command.m_strText.c_str();
    v.nPosKind = p.At(P_POSITION);
    v.nCellX = p.At(P_CELL_X);
    v.nCellY = p.At(P_CELL_Y);
    v.nOffsetX = p.At(P_OFFSET_X);
    v.nOffsetY = p.At(P_OFFSET_Y);
    v.bAutoAdjust = p.At(P_AUTO_ADJUST);
    v.bFollowScreen = p.At(P_FOLLOW_SCREEN);
    v.nTimeKind = p.At(P_TIME_KIND);
    // A stored time of 10 becomes 60 frames; SetPause later passes this same value to the pause.
    v.nFrames = p.At(P_TIME) * 6;
    v.bPause = p.At(P_PAUSE);
    v.nOwnerId = OwnerOf(chara, v.nPosKind);
    v.bChain = chain;
    v.bVariables = p.At(P_VARIABLES);
    v.bAutoUpdate = p.At(P_AUTO_UPDATE);
    v.nUpdateInterval = p.At(P_UPDATE_INTERVAL);
    v.bWindow = p.At(P_WINDOW);
    v.bHasId = p.At(P_HAS_ID);
    v.nId = p.At(P_ID);
    return v;
}

// Shows the message: re-initialised in the place of `found` when the new text has its size, else
// in a new object at found's place (found erased), or appended. Gives the object shown.
cDisplayObj* ShowMessage(DisplayList& list, DisplayList::iterator found, const DisplayObjParams& v)
{
    // The end iterator stands for both "no id" and "id not shown". The returned pointer stays
    // valid while other objects come and go, since list nodes do not move.
    if (found == list.end()) {
        list.emplace_back(v);
        return &list.back();
    }
    // The size must be that of the text as displayed, so the escapes are expanded first, in a
    // copy. "#5C" with variable 5 at 100 is measured as "100".
    std::string text = v.text;
    if (v.bVariables)
        FormatMessageText(text);
    int width = 0, height = 0;
    MeasureText(width, height, text.c_str());
    if (width == found->m_nWidth && height == found->m_nHeight) {
        InitDisplayObjFull(*found, v, 1);
        return &*found;
    }
    // The successor is taken before the erase invalidates found. emplace inserts in front of it,
    // so the new object gets the old slot, or the end of the list if found was last.
    const DisplayList::iterator place = std::next(found);
    RemoveObject(list, found);
    return &*list.emplace(place, v);
}

// Fills the pause request of the message's display time; 0 when the time takes no pause.
int SetPause(StageScene& scene, const DisplayObjParams& v, int chain)
{
    switch (v.nTimeKind) {
    case TIME_UNTIL_KEY:
        scene.m_PauseSeq.Set(PAUSE_MESSAGE, 1, 0, chain);
        if (!chain)
            PlaySystemSound(kSoundMessageOpen);
        return 1;
    case TIME_FRAMES:
        scene.m_PauseSeq.Set(PAUSE_MESSAGE, 0, v.nFrames, chain);
        return 1;
    default:
        return 0;
    }
}

} // namespace

void ExecMessage(cCharaBase& chara, const cEdCommand& command, int chain)
{
    StageScene& scene = *g_pStageScene;
    if (scene.m_bQuit)
        return;
    DisplayList& list = scene.m_DisplayObjs;
    const int erase = command.m_vParams.At(P_ERASE);
    auto found = command.m_vParams.At(P_HAS_ID) ? FindMessageById(list, command.m_vParams.At(P_ID)) : list.end();
    if (erase) {
        // An erase command never shows its text; without an id, or with one that is not shown, it
        // changes nothing.
        if (found != list.end())
            RemoveObject(list, found);
        return;
    }
    const DisplayObjParams v = MessageParams(chara, command, chain);
    cDisplayObj* shown = ShowMessage(list, found, v);
    // SetPause runs only with the pause switch on. If the time kind takes no pause, the message
    // stays in the list and the flow goes on at once.
    if (!v.bPause || !SetPause(scene, v, chain))
        return;
    RunSubLoop(thPause, PauseLoopProc, &scene, 1);
    // The list may have changed during the pause, so the object is searched for again by address.
    RemoveShown(list, shown);
}
