// Small flows for the flow tests: commands and flows built in memory, a handler table whose
// entries record which command ran on which pass, and a command and an item effect that clear
// the stage.
#pragma once

#include "game/flow/CharaBase.h"
#include "game/flow/ItemEffects.h"
#include "game/stage/StageScene.h"
#include "records/EdFlow.h"

#include <initializer_list>
#include <utility>
#include <vector>

// A command of `kind` lasting `time` tenths of a second.
inline cEdCommand MakeCommand(int kind, int time, bool parallel = false, int anime = 0)
{
    cEdCommand command;
    command.m_cKind = static_cast<uint8_t>(kind);
    command.m_sTime = static_cast<int16_t>(time);
    command.m_bParallel = parallel ? 1 : 0;
    command.m_sAnime = static_cast<int16_t>(anime);
    command.m_vParams.resize(command.ParamCount());
    return command;
}

inline cEdFlow MakeFlow(int trigger, std::initializer_list<cEdCommand> commands, int id = 0, int exclusion = 0)
{
    cEdFlow flow;
    flow.m_cTrigger = static_cast<uint8_t>(trigger);
    flow.m_cId = static_cast<uint8_t>(id);
    flow.m_cGroup = static_cast<uint8_t>(exclusion);
    for (const cEdCommand& command : commands)
        flow.m_vCommands.push_back(command);
    return flow;
}

// Gives the character these flows as its own and builds their instances.
inline void GiveFlows(cCharaBase& chara, std::initializer_list<cEdFlow> flows)
{
    chara.m_Rec.m_vFlows.clear();
    for (const cEdFlow& flow : flows)
        chara.m_Rec.m_vFlows.push_back(flow);
    chara.InsertFlows(chara.m_Rec.m_vFlows, 1, 0, 0);
}

// While alive, the handlers of the given kinds record (pass, kind) into Runs(); the table comes
// back as it was after.
class cRecordingHandlers {
public:
    explicit cRecordingHandlers(std::initializer_list<int> kinds) : m_Kinds(kinds)
    {
        Runs().clear();
        for (int kind : m_Kinds) {
            m_Saved.emplace_back(kind, CommandHandlerTable[kind]);
            CommandHandlerTable[kind] = Record;
        }
    }
    ~cRecordingHandlers()
    {
        for (const auto& saved : m_Saved)
            CommandHandlerTable[saved.first] = saved.second;
    }
    cRecordingHandlers(const cRecordingHandlers&) = delete;
    cRecordingHandlers& operator=(const cRecordingHandlers&) = delete;

    static int& Pass()
    {
        static int pass = 0;
        return pass;
    }
    static std::vector<std::pair<int, int>>& Runs()
    {
        static std::vector<std::pair<int, int>> runs;
        return runs;
    }

private:
    static void Record(cCharaBase&, cCommandInst& inst) { Runs().emplace_back(Pass(), inst.m_pCommand->m_cKind); }

    std::vector<int> m_Kinds;
    std::vector<std::pair<int, CommandHandler>> m_Saved;
};

// While alive, the command of `kind` requests a stage clear of the running stage when it runs;
// the table comes back as it was after.
class cClearingCommand {
public:
    explicit cClearingCommand(int kind) : m_nKind(kind), m_Saved(CommandHandlerTable[kind])
    {
        CommandHandlerTable[kind] = RequestClear;
    }
    ~cClearingCommand() { CommandHandlerTable[m_nKind] = m_Saved; }
    cClearingCommand(const cClearingCommand&) = delete;
    cClearingCommand& operator=(const cClearingCommand&) = delete;

private:
    static void RequestClear(cCharaBase&, cCommandInst&) { g_pStageScene->m_nClearRequest = 1; }

    int m_nKind;
    CommandHandler m_Saved;
};

// While alive, item effect "ステージクリア" (kind 2) ends the taking with 1 and counts the takings;
// the table comes back as it was after.
class cClearingItemEffect {
public:
    cClearingItemEffect() : m_Saved(ItemEffectTable[ITEM_STAGE_CLEAR])
    {
        Count() = 0;
        ItemEffectTable[ITEM_STAGE_CLEAR] = Clear;
    }
    ~cClearingItemEffect() { ItemEffectTable[ITEM_STAGE_CLEAR] = m_Saved; }
    cClearingItemEffect(const cClearingItemEffect&) = delete;
    cClearingItemEffect& operator=(const cClearingItemEffect&) = delete;

    static int& Count()
    {
        static int count = 0;
        return count;
    }

private:
    static int Clear(cHero&, const cEdCommand&)
    {
        ++Count();
        return 1;
    }
    ItemEffect m_Saved;
};
