// The record lists of the database pages (character effects, screen effects, pictures, sounds,
// sword types and their positions) and the bitmap converter's file list, bound with their fixed
// parameters.
#pragma once

#include "common/CtrlBinding.h"
#include "editor/controls/ListCtrl.h"
#include "editor/controls/ListRowTexts.h"
#include "records/SwordRecords.h"

#include <string>

// The list box ids of the pages that own these lists.
enum : WORD {
    kCharaEffectListId = 1157,  // dialog 210 "キャラエフェクト"
    kScrEffectListId = 1224,    // dialog 235 "画面エフェクト"
    kPictureListId = 1232,      // dialog 237 "ピクチャー"
    kSoundListId = 1057,        // dialog 199 "効果音"
    kSwordTypeListId = 1207,    // dialog 222 "ソードタイプ"
    kSwordPosListId = 1215,     // dialog 222, group "ソードの位置"
    kConverterFileListId = 1328,
};

// Appends default records until the vector holds `count`.
template <typename T>
void PadRecords(cCheckedVector<T>& records, std::size_t count)
{
    while (records.size() < count)
        records.push_back(T());
}

// The entry list of a database whose record 0 stands for none (character effects, screen
// effects, pictures, sounds): multiple selection, numbered rows of the records' names from
// record 1 on, 1 to 999 records, the blank row. The database is first made two records long, so
// that one record row always shows, and the working vector becomes its copy. Menus: SetMenus
// with kEntryListMenus (add and clear, table 105 and menu 112).
template <typename T>
void BindDatabaseList(CtrlBinding<CTRL_LIST_CLASS<T>>& list, WORD id, cCheckedVector<T>& database,
                      cCheckedVector<T>& working, T& editBuffer)
{
    PadRecords(database, 2);
    working.Assign(database);
    list.m_Param.Set(id, &database, &working, &editBuffer, 1, &NameRowText<T>, 1, 1, 999, 1, 1, 0);
}

// The sword types (list 1207): every record from record 0 on, numbered, 1 to 99 records; the
// database is first given one record when it has none. Menus: kEntryListMenus.
void BindSwordTypeList(CtrlBinding<CTRL_LIST_CLASS<cEdSwordType>>& list, cCheckedVector<cEdSwordType>& database,
                       cCheckedVector<cEdSwordType>& working, cEdSwordType& editBuffer);

// The positions of the sword type in the sword-type list's edit buffer (list 1215), edited in
// place: no bound vector and no edit buffer of its own, rows not numbered, 1 to 99 positions.
// The page stores them with the sword-type list's StoreEdit. Menus: kItemListMenus (insert and
// delete, table 108 and menu 115).
void BindSwordPosList(CtrlBinding<CTRL_LIST_CLASS<cEdSwordPos>>& list, cEdSwordType& editBuffer);

// The bitmap converter's input files (list 1328), shown and edited in place: single selection,
// one path a row, at most 1000, the blank row. Its keys keep the list's default ids.
void BindFileList(CtrlBinding<CTRL_LIST_CLASS<std::string>>& list, cCheckedVector<std::string>& files);
