// Test support of the command dialog tests: a command of a kind with its parameters, the block a
// command list hands to the palette and the kind dialogs, and the texts of the error boxes.
#pragma once

#include "editor/flow/CmdDialogs.h"
#include "tests/support/MessageBoxHook.h"

#include <string>
#include <vector>

inline cEdCommand Command(int kind, std::vector<int32_t> params = {})
{
    cEdCommand c;
    c.m_cKind = uint8_t(kind);
    for (int32_t p : params)
        c.m_vParams.push_back(p);
    return c;
}

inline CommandEditBlock Block(cEdCommand& command, int isNew)
{
    CommandEditBlock block;
    block.m_pCommand = &command;
    block.m_bNew = isNew;
    return block;
}

// The texts of the error boxes among the answered dialogs.
inline std::vector<std::string> ErrorTexts(const std::vector<AnsweredBox>& boxes)
{
    std::vector<std::string> texts;
    for (const AnsweredBox& box : boxes)
        if (box.caption == "エラー")
            texts.push_back(box.text);
    return texts;
}
