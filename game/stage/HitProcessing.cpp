// StageScene: what touched what at the end of an update pass (shots, swords, bodies and items),
// the deaths that follow and the giving of items.
#include "game/flow/CharaList.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/ItemObject.h"
#include "game/flow/ShotObject.h"
#include "game/records/GameGlobals.h"
#include "game/records/ItemEntry.h"
#include "game/stage/Hero.h"
#include "game/stage/HitCells.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"

#include <algorithm>
#include <list>
#include <vector>

namespace {

enum {
    SOUND_HIT = 7,
    SOUND_HERO_DEATH = 8,
    SOUND_ENEMY_DEATH = 9,
};
enum { TAKE_ONCE = 0, TAKE_EVERY_TOUCH = 1, TAKE_NEVER = 2 };
enum { INVINCIBLE_SHOTS_PASS = 2 };
constexpr int kResultState = 4;

// Inclusive rectangles in grid dots.
using HitProcessingRect = HitCellBox;

HitProcessingRect RectOf(const HitBox& box)
{
    return {box.dLeft, box.dTop, box.dRight, box.dBottom};
}

HitProcessingRect BodyOf(const cGameObject& object)
{
    return {object.m_dX, object.m_dY, object.m_dRight, object.m_dBottom};
}

bool HitProcessingOverlap(const HitProcessingRect& a, const HitProcessingRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool HitProcessingSame(const HitProcessingRect& a, const HitProcessingRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The objects of one faction list with the stage cells of their boxes, so that a box is tested
// only against the objects near it, in the list's order. A hit that takes effect may move any
// object (flows, impacts, deaths, summons): the caller marks the cells stale, and they are built
// again from the list as it then is before the next query.
template <typename T>
class HitProcessingNeighbours {
public:
    using Position = typename std::list<T*>::const_iterator;
    using BoxOf = HitProcessingRect (*)(const T&);

    HitProcessingNeighbours(const std::list<T*>& list, BoxOf boxOf) : m_List(list), m_BoxOf(boxOf) {}

    // The positions in the list of the objects whose boxes may overlap box (every one that does),
    // in the list's order.
    const std::vector<Position>& Near(const HitProcessingRect& box)
    {
        if (m_bStale)
            Build();
        m_Cells.Near(box, m_vNumbers);
        m_vNear.clear();
        for (int number : m_vNumbers)
            m_vNear.push_back(m_vPositions[static_cast<std::size_t>(number)]);
        return m_vNear;
    }
    void MarkStale() { m_bStale = true; }

private:
    // Most hits that take effect move nothing of this list (damage, a flow started): the cells
    // depend on the boxes alone, so boxes equal to those of the last build keep them.
    void Build()
    {
        m_vPositions.clear();
        m_vNextBoxes.clear();
        for (Position it = m_List.begin(); it != m_List.end(); ++it) {
            m_vPositions.push_back(it);
            m_vNextBoxes.push_back(m_BoxOf(**it));
        }
        m_bStale = false;
        if (m_bBuilt && std::equal(m_vNextBoxes.begin(), m_vNextBoxes.end(), m_vBoxes.begin(), m_vBoxes.end(),
                                   HitProcessingSame))
            return;
        m_vBoxes.swap(m_vNextBoxes);
        m_Cells.Build(m_vBoxes);
        m_bBuilt = true;
    }

    const std::list<T*>& m_List;
    BoxOf m_BoxOf;
    bool m_bStale = true;
    bool m_bBuilt = false;
    cHitCells m_Cells;
    std::vector<Position> m_vPositions;
    std::vector<HitProcessingRect> m_vBoxes;      // those the cells were built from
    std::vector<HitProcessingRect> m_vNextBoxes;
    std::vector<int> m_vNumbers;
    std::vector<Position> m_vNear;
};

bool InViewOnly()
{
    return g_StageLoadBuffer.m_bNoDamageOffscreen != 0;
}

bool CountsInView(const cGameObject& object)
{
    return !InViewOnly() || object.m_bInView;
}

bool IsComputer(const cCharaBase& chara)
{
    return chara.m_nControl != 0;
}

bool ShotTakesEffect(const cShotObject& shot)
{
    const cEdShot& rec = shot.m_Shot;
    return rec.m_nPower != 0 || rec.m_cImpact != 0 || rec.m_cItemPalette != 0;
}

bool HasHit(const cShotObject& shot, const cCharaBase& chara)
{
    return std::find(shot.m_HitCharas.begin(), shot.m_HitCharas.end(), chara.m_nId) != shot.m_HitCharas.end();
}

bool CanBeShot(const cCharaBase& chara)
{
    return chara.m_bPresent && !chara.m_bDead && chara.m_Rec.m_cInvincible != INVINCIBLE_SHOTS_PASS &&
           CountsInView(chara);
}

bool CanBodyHit(const cCharaBase& chara)
{
    return chara.m_bPresent && !chara.m_bDead && !chara.m_Rec.m_bBlock && CountsInView(chara);
}

bool HasBodyAttack(const cCharaBase& chara)
{
    return chara.m_Rec.m_nTacklePower != 0 || chara.m_Rec.m_cTackleImpact != 0;
}

// The run ends: its results, then the result screen.
void EndRun(StageScene& scene)
{
    scene.FinishRun();
    scene.m_nState = kResultState;
}

// A kill in a hit test ends the pass when it ends the stage (1) or counts as the hero's death (2).
int KillInHit(StageScene& scene, cCharaBase& victim)
{
    if (IsComputer(victim))
        PlaySystemSound(SOUND_ENEMY_DEATH);
    const int result = scene.KillHitObject(victim);
    return result == 1 || result == 2 ? result : 0;
}

HitProcessingRect ShotHitOf(const cCharaBase& chara) { return RectOf(chara.m_ShotHit); }
HitProcessingRect BodyHitOf(const cCharaBase& chara) { return RectOf(chara.m_BodyHit); }
HitProcessingRect ShotBodyOf(const cShotObject& shot) { return BodyOf(shot); }

// Whether shot S meets character K in this pass; the test has no effect of its own.
bool ShotMeetsChara(const cShotObject& shot, const cCharaBase& chara)
{
    return CanBeShot(chara) && HitProcessingOverlap(RectOf(chara.m_ShotHit), RectOf(shot.m_Hit)) &&
           !HasHit(shot, chara);
}

// Shot S against character K. A shot that must stop is marked in stop; it goes once it has met
// every character of the group.
int HitShotOnChara(StageScene& scene, cShotObject& shot, cCharaBase& chara, bool& stop)
{
    if (!ShotMeetsChara(shot, chara))
        return 0;
    chara.StartFlowsByTrigger(TRIGGER_HIT_SHOT);
    if (!ShotTakesEffect(shot) || chara.HasDamageImmunity())
        return 0;
    if (chara.DamageByShot(shot)) {
        if (const int result = KillInHit(scene, chara))
            return result;
    } else {
        PlaySystemSound(SOUND_HIT);
        chara.StartDamageImmunity();
    }
    const cEdShot& rec = shot.m_Shot;
    const bool pierces = shot.m_bSword || (chara.m_Rec.m_bBlock ? rec.m_bPierceBlockCharas : rec.m_bPierceCharas);
    if (pierces)
        shot.m_HitCharas.push_back(chara.m_nId);
    else
        stop = true;
    if (rec.m_cItemPalette == 0 || Player.empty())
        return 0;
    cEdItem* entry = GetItemEntry(rec.m_cItemPalette, rec.m_sItemIndex);
    return entry ? scene.GiveItemFromEntry(*entry, Player.At(0)) : 0;
}

// Shot S against the characters of one list in the list's order. Until a hit takes effect only
// the characters near S can meet it; from the first that does, every later character of the list
// is tested, since the hit's effects may have moved them.
int HitShotOnCharas(StageScene& scene, cShotObject& shot, const std::list<cCharaBase*>& charas,
                    HitProcessingNeighbours<cCharaBase>& neighbours, bool& stop)
{
    for (auto position : neighbours.Near(RectOf(shot.m_Hit))) {
        if (!ShotMeetsChara(shot, **position))
            continue;
        neighbours.MarkStale();
        for (auto it = position; it != charas.end(); ++it)
            if (const int result = HitShotOnChara(scene, shot, **it, stop))
                return result;
        return 0;
    }
    return 0;
}

int HitShotsOnCharas(StageScene& scene)
{
    if (!scene.m_PassMarks.At(scene.m_nPass - 1))
        return 0;
    for (int g = 0; g < kFactionCount; ++g) {
        std::list<cShotObject*>& shots = scene.m_FactionShots[g];
        for (int c = 0; c < kFactionCount; ++c) {
            const std::list<cCharaBase*>& charas = scene.m_FactionCharas[c];
            if (c == g || shots.empty() || charas.empty())
                continue;
            HitProcessingNeighbours<cCharaBase> neighbours(charas, ShotHitOf);
            for (auto it = shots.begin(); it != shots.end();) {
                cShotObject& shot = **it++;
                if (!CountsInView(shot))
                    continue;
                bool stop = false;
                if (const int result = HitShotOnCharas(scene, shot, charas, neighbours, stop))
                    return result;
                if (stop)
                    EraseShotFromStage(shot);
            }
        }
    }
    return 0;
}

// After a body hit that damaged the victim: immunity against the attacker, or its death.
int AfterBodyHit(StageScene& scene, cCharaBase& victim, const cCharaBase& attacker, int died)
{
    if (!died) {
        victim.SetHitImmunity(attacker.m_nId);
        return 0;
    }
    return KillInHit(scene, victim);
}

// Whether the bodies of L and N meet in this pass; the test has no effect of its own.
bool BodiesMeet(const cCharaBase& l, const cCharaBase& n)
{
    return CanBodyHit(l) && CanBodyHit(n) && HitProcessingOverlap(RectOf(l.m_BodyHit), RectOf(n.m_BodyHit));
}

int HitBodies(StageScene& scene, cCharaBase& l, cCharaBase& n)
{
    if (!BodiesMeet(l, n))
        return 0;
    l.StartFlowsByTrigger(TRIGGER_HIT_CHARA);
    n.StartFlowsByTrigger(TRIGGER_HIT_CHARA);
    const bool hitL = HasBodyAttack(n) && !l.IsImmuneTo(n.m_nId);
    const int diedL = hitL ? l.DamageByChara(n) : 0;
    const bool hitN = HasBodyAttack(l) && !n.IsImmuneTo(l.m_nId);
    const int diedN = hitN ? n.DamageByChara(l) : 0;
    if (!hitL && !hitN)
        return 0;
    PlaySystemSound(SOUND_HIT);
    if (hitL)
        if (const int result = AfterBodyHit(scene, l, n, diedL))
            return result;
    return hitN ? AfterBodyHit(scene, n, l, diedN) : 0;
}

// L against the characters of the higher list in its order, near ones only until a hit takes
// effect (as for the shots).
int HitBodiesOf(StageScene& scene, cCharaBase& l, const std::list<cCharaBase*>& second,
                HitProcessingNeighbours<cCharaBase>& neighbours)
{
    if (!CanBodyHit(l))
        return 0;
    for (auto position : neighbours.Near(RectOf(l.m_BodyHit))) {
        if (!BodiesMeet(l, **position))
            continue;
        neighbours.MarkStale();
        for (auto it = position; it != second.end(); ++it)
            if (const int result = HitBodies(scene, l, **it))
                return result;
        return 0;
    }
    return 0;
}

int HitCharasOnCharas(StageScene& scene)
{
    for (int i = 0; i < kFactionCount; ++i) {
        for (int j = i + 1; j < kFactionCount; ++j) {
            const std::list<cCharaBase*>& first = scene.m_FactionCharas[i];
            const std::list<cCharaBase*>& second = scene.m_FactionCharas[j];
            if (first.empty() || second.empty())
                continue;
            HitProcessingNeighbours<cCharaBase> neighbours(second, BodyHitOf);
            for (cCharaBase* l : first)
                if (const int result = HitBodiesOf(scene, *l, second, neighbours))
                    return result;
        }
    }
    return 0;
}

// Q of the lower faction against P: which of the two vanish (the smaller vanish value, both on
// equal values, or the only one that vanishes on shots).
void CancelShots(const cShotObject& q, const cShotObject& p, bool& removeQ, bool& removeP)
{
    const cEdShot &a = q.m_Shot, &b = p.m_Shot;
    removeQ = removeP = false;
    if (a.m_bVanishOnShot && b.m_bVanishOnShot) {
        removeQ = a.m_cVanishValue <= b.m_cVanishValue;
        removeP = b.m_cVanishValue <= a.m_cVanishValue;
        return;
    }
    removeQ = a.m_bVanishOnShot != 0;
    removeP = b.m_bVanishOnShot != 0;
}

void HitShotsOnShots(StageScene& scene)
{
    for (int j = 0; j < kFactionCount; ++j) {
        for (int k = j + 1; k < kFactionCount; ++k) {
            std::list<cShotObject*>& lower = scene.m_FactionShots[j];
            std::list<cShotObject*>& upper = scene.m_FactionShots[k];
            if (lower.empty() || upper.empty())
                continue;
            HitProcessingNeighbours<cShotObject> neighbours(upper, ShotBodyOf);
            for (auto qi = lower.begin(); qi != lower.end();) {
                cShotObject& q = **qi++;
                if (!CountsInView(q))
                    continue;
                bool removeQ = false;
                // A removed P leaves the others' places in the list as they were.
                for (auto pi : neighbours.Near(BodyOf(q))) {
                    cShotObject& p = **pi;
                    if (!CountsInView(p) || !HitProcessingOverlap(BodyOf(q), BodyOf(p)))
                        continue;
                    bool qGoes = false, pGoes = false;
                    CancelShots(q, p, qGoes, pGoes);
                    removeQ = removeQ || qGoes;
                    if (pGoes) {
                        neighbours.MarkStale();
                        EraseShotFromStage(p);
                    }
                }
                if (removeQ)
                    EraseShotFromStage(q);
            }
        }
    }
}

}  // namespace

int StageScene::ProcessHits()
{
    if (const int result = HitShotsOnCharas(*this))
        return result;
    if (const int result = HitCharasOnCharas(*this))
        return result;
    HitShotsOnShots(*this);
    return 0;
}

int StageScene::KillHitObject(cCharaBase& object)
{
    if (object.m_nControl == 0)
        return 2;
    return object.m_bDead ? 0 : object.KillChara();
}

int StageScene::HandleObjectDeath(cCharaBase& object)
{
    const int result = KillHitObject(object);
    if (result == 1) {
        EndRun(*this);
        return 1;
    }
    if (result != 2)
        return result;
    PlaySystemSound(SOUND_HERO_DEATH);
    if (Player.At(0).KillChara() == 1)
        EndRun(*this);
    return 2;
}

int StageScene::CheckHpDeaths()
{
    cHero& hero = Player.At(0);
    if (hero.m_nHp <= 0) {
        PlaySystemSound(SOUND_HERO_DEATH);
        if (hero.KillChara() == 1)
            EndRun(*this);
        return 1;
    }
    for (auto it = g_Charas.begin(); it != g_Charas.end();) {
        cCharaObject& chara = *it;
        if (chara.m_bRemoved) {
            it = EraseChara(it);
            continue;
        }
        // A character already dying keeps its death effect: it is not killed again.
        if (chara.m_bDead || chara.m_nHp > 0) {
            ++it;
            continue;
        }
        const int result = HandleObjectDeath(chara);
        if (!g_System.m_bDeathEffectForStatus || result == 1) {
            it = EraseChara(it);
        } else {
            PlaySystemSound(SOUND_ENEMY_DEATH);
            ++it;
        }
        if (result != 0)
            return 1;
    }
    return 0;
}

int StageScene::PickUpItems(cHero& hero)
{
    const HitProcessingRect itemBox = RectOf(hero.m_ItemHit);
    for (auto it = g_Items.begin(); it != g_Items.end();) {
        cItemObject& item = *it;
        const int kind = item.m_Rec.m_cTakeType;
        if (!item.m_bPresent || item.m_bCarried || kind == TAKE_NEVER) {
            ++it;
            continue;
        }
        if (!HitProcessingOverlap(BodyOf(item), itemBox)) {
            if (kind == TAKE_EVERY_TOUCH)
                hero.ForgetTouch(item.m_nId);
            ++it;
            continue;
        }
        hero.StartFlowsByTrigger(TRIGGER_HIT_ITEM);
        if (kind == TAKE_EVERY_TOUCH) {
            if (!hero.IsNewTouch(item.m_nId)) {
                ++it;
                continue;
            }
            hero.m_TouchedItems.push_back(item.m_nId);
        }
        const int result = GiveItem(&item, hero);
        it = kind == TAKE_ONCE ? g_Items.erase(it) : std::next(it);
        if (result != 0)
            return result;
    }
    return 0;
}

int StageScene::GiveItem(cItemObject* item, cHero& taker)
{
    if (!item || item->m_Rec.m_sGraphic == 0 || item->m_Rec.m_cTakeType == TAKE_NEVER || !item->m_bPresent)
        return 0;
    const cEdItem& rec = item->m_Rec;
    if (rec.m_bShowOverHead)
        taker.ShowTakenItem(rec.m_cGraphicKind, rec.m_sGraphic, rec.m_sFrame);
    PlayUserSound(rec.m_sSound);
    // The effects are the item's own; a copy of the list (shared, not walked) keeps them while
    // an effect changes the stage's lists.
    const cSharedVector<cEdCommand> effects = rec.m_vCommands;
    return taker.TakeItem(effects);
}

int StageScene::GiveItemFromEntry(cEdItem& entry, cHero& taker)
{
    cItemObject item;
    item.Setup(0, &entry, 0);
    item.m_bPresent = 1;
    return GiveItem(&item, taker);
}
