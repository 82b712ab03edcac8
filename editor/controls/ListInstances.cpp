// Fixed parameters of the sword-type, sword-position and file lists.
#include "editor/controls/ListInstances.h"

void BindSwordTypeList(CtrlBinding<CTRL_LIST_CLASS<cEdSwordType>>& list, cCheckedVector<cEdSwordType>& database,
                       cCheckedVector<cEdSwordType>& working, cEdSwordType& editBuffer)
{
    // Padding comes before the copy, so an empty database leaves both vectors with one default
    // record, the list's minimum.
    PadRecords(database, 1);
    working.Assign(database);
    list.m_Param.Set(kSwordTypeListId, &database, &working, &editBuffer, 1, SwordTypeRowText, 1, 1, 99, 0, 1, 0);
}

void BindSwordPosList(CtrlBinding<CTRL_LIST_CLASS<cEdSwordPos>>& list, cEdSwordType& editBuffer)
{
    // With a null bound vector, Bind copies nothing and CtrlToData does nothing.
    list.m_Param.Set(kSwordPosListId, nullptr, &editBuffer.m_vPositions, nullptr, 1, SwordPosRowText, 0, 1, 99, 0, 1, 0);
}

void BindFileList(CtrlBinding<CTRL_LIST_CLASS<std::string>>& list, cCheckedVector<std::string>& files)
{
    // Minimum 0 allows deleting the last path; the blank row then remains to be selected.
    list.m_Param.Set(kConverterFileListId, nullptr, &files, nullptr, 0, PathRowText, 0, 0, 1000, 0, 1, 0);
}
