// The project-wide records of the sample.
#include "tools/projectgen/SampleData.h"

#include "records/PaletteNames.h"
#include "records/PlayState.h"
#include "tools/projectgen/Pictures.h"
#include "tools/projectgen/Sounds.h"
#include "tools/projectgen/Sprites.h"
#include "tools/projectgen/Tune.h"

namespace {

// Steps of an animation: frame and display time in 1/10 s.
struct AnimeStep {
    int frame;
    int time;
};

cEdAnime Animation(std::initializer_list<AnimeStep> steps, const std::string& name)
{
    cEdAnime anime;
    anime.m_strName = name;
    anime.m_vPatterns.clear();
    for (const AnimeStep& step : steps) {
        cEdAnimePattern pattern;
        pattern.m_nFrame = step.frame;
        pattern.m_nTime = step.time;
        anime.m_vPatterns.push_back(pattern);
    }
    return anime;
}

// A set keeps the names of its four slots; only the steps change.
void SetSlot(cEdAnimeSet& set, AnimeSetSlot slot, std::initializer_list<AnimeStep> steps)
{
    set.m_vAnimes.At(slot) = Animation(steps, set.m_vAnimes.At(slot).m_strName);
}

// The cell the database window previews an animation with: the character standing.
void SetSample(cEdAnime& anime, CharaGraphic graphic)
{
    anime.m_cSampleKind = GRAPHIC_CHARA;
    anime.m_sSampleNo = int16_t(graphic);
    anime.m_sSampleFrame = kFrameStand;
}

// A set's sample lives in slot 0; every slot carries it, as the editor leaves each slot it edits.
void SetSample(cEdAnimeSet& set, CharaGraphic graphic)
{
    for (int slot = 0; slot < ANIMESET_SLOTS; ++slot)
        SetSample(set.m_vAnimes.At(slot), graphic);
}

cEdAnimeSet HeroAnimeSet()
{
    cEdAnimeSet set;
    set.m_strName = "主人公";
    set.m_nInvincibleShift = kInvincibleShift;
    SetSlot(set, ANIMESET_STAND, {{kFrameStand, 10}});
    SetSlot(set, ANIMESET_STAND_MOVE, {{kFrameWalk1, 1}, {kFrameWalk2, 1}});
    SetSlot(set, ANIMESET_FLY, {{kFrameJump, 10}});
    SetSlot(set, ANIMESET_FLY_MOVE, {{kFrameJump, 10}});
    SetSample(set, kCharaGraphicHero);
    return set;
}

cEdAnimeSet SlimeAnimeSet()
{
    cEdAnimeSet set;
    set.m_strName = "スライム";
    set.m_nInvincibleShift = kInvincibleShift;
    SetSlot(set, ANIMESET_STAND, {{kFrameStand, 4}, {kFrameWalk2, 4}});
    SetSlot(set, ANIMESET_STAND_MOVE, {{kFrameStand, 2}, {kFrameWalk2, 2}});
    SetSlot(set, ANIMESET_FLY, {{kFrameStand, 10}});
    SetSlot(set, ANIMESET_FLY_MOVE, {{kFrameStand, 10}});
    SetSample(set, kCharaGraphicEnemy);
    return set;
}

cEdEffect Explosion()
{
    cEdEffect effect;
    effect.m_strName = "爆発";
    effect.m_strPath = kExplosionPicture;
    for (int frame = 0; frame < 4; ++frame) {
        cEdEffectFrame step;
        step.m_nFrame = frame;
        step.m_nTime = 1;
        effect.m_vFrames.push_back(step);
    }
    return effect;
}

// A kind effect named after its kind, with the parameters the kind's table proposes.
template <typename Effect>
Effect KindEffect(const EffectKindTable& table, int kind)
{
    Effect effect;
    effect.m_strName = table.Name(kind);
    effect.m_nKind = kind;
    for (int j = 0; j < kEffectParamCount; ++j)
        effect.m_nParams[j] = table.Spec(kind, j).defaultValue;
    return effect;
}

} // namespace

const char* const kSystemIniPath = "System.ini";

int SoundEntry(int effect) { return effect + 1; }

void BuildDatabase(cEdDatabase& database)
{
    database.SetDefaults();
    // The nameless set and アクションA the database starts with preview the hero, not the empty
    // cell 0 of the blocks.
    SetSample(database.m_vAnimeSets.At(0), kCharaGraphicHero);
    SetSample(database.m_vAnimes.At(1), kCharaGraphicHero);
    database.m_vAnimeSets.push_back(HeroAnimeSet());
    database.m_vAnimeSets.push_back(SlimeAnimeSet());

    database.m_vEffects.At(kEffectExplosion) = Explosion();
    database.m_vCharaEffects.At(kCharaEffectBurst) = KindEffect<cEdCharaEffect>(CharaEffectKindTable, 1);
    database.m_vCharaEffects.push_back(KindEffect<cEdCharaEffect>(CharaEffectKindTable, 6));
    database.m_vScrEffects.At(1) = KindEffect<cEdScrEffect>(ScrEffectKindTable, 1);

    database.m_vSounds.resize(1);
    for (int effect = 0; effect < kSoundEffectCount; ++effect) {
        cEdSound sound;
        sound.m_strName = SoundEffectAt(SoundEffect(effect)).name;
        sound.m_strPath = SoundEffectAt(SoundEffect(effect)).path;
        database.m_vSounds.push_back(sound);
    }
    database.m_vBgms.resize(1);
    for (int tune = 0; tune < kSampleTuneCount; ++tune) {
        cEdBgm bgm;
        bgm.m_strName = TuneFileAt(SampleTune(tune)).name;
        bgm.m_strPath = TuneFileAt(SampleTune(tune)).path;
        database.m_vBgms.push_back(bgm);
    }
}

void BuildSystem(cEdSystem& system)
{
    system.SetDefaults();
    system.m_strTitle = "サンプルアクション";
    // The title menu as text, in Japanese, rather than the picture strips.
    system.m_bTitlePicture = 0;
    // Challenge mode has the sample's two challenge worlds, c01-1 and c02-1.
    system.m_nWorldCount = 2;
    for (int role = 0; role < kSoundRoleCount; ++role)
        system.m_vSoundFiles.At(role) = SystemSoundPath(role);
    // The title tune plays on every screen outside the stages, which play the stage tune.
    for (int role = 0; role < kBgmRoleCount; ++role)
        system.m_vBgmIndex.At(role) = kBgmTitleTune;
    // A window rather than the whole screen, and no frame counter over the pictures.
    system.m_vIniItems.At(kIniWindowMode).m_nValue = 1;
    system.m_vIniItems.At(kIniShowFps).m_nValue = 0;
}

void BuildProjectOptions(cEdPrjOption& options) { options.SetDefaults(); }

void BuildCommonVariableNames(cCheckedVector<cEdValInfo>& names)
{
    // One per common variable number the game keeps (entry 0 unused); unnamed until the author
    // names them.
    names.assign(cPlayState::kCommonVarCount, cEdValInfo());
}

std::string SystemIniText(const cEdSystem& system)
{
    std::string text;
    for (const cEdSysIniItem& item : system.m_vIniItems) {
        const bool isText = item.m_nKind == cEdSysIniItem::kText;
        text += item.m_strKey + "=" + (isText ? item.m_strValue : std::to_string(item.m_nValue)) + "\r\n";
    }
    return text + "Exit\r\n";
}
