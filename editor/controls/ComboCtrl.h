// CTRL_COMBO_CLASS: a drop-down combo box bound to one choice field of type T (char, short or
// int): the field holds the chosen item's position plus a minimum, or the entry of a conversion
// table at that position.
#pragma once

#include "base/CheckedVector.h"
#include "common/Ctrl.h"
#include "common/CtrlBinding.h"
#include "editor/controls/NumberedNames.h"

#include <windows.h>

#include <string>

// The items come from a name table (an array of texts ending with its first empty text) or from
// a vector of texts that the page builds; the array wins when both are given. The page owns
// both, and the table, for as long as the control is attached. Dialog thread only.
template <typename T>
class CTRL_COMBO_CLASS : public CTRL_CLASS {
public:
    struct Param {
        WORD m_wId;
        T* m_pValue;
        const char* const* m_ppItems;
        cCheckedVector<std::string>* m_pItems;
        int m_nMin;                       // the value of the first item
        cCheckedVector<T>* m_pTable;      // position -> value; null: none
        // Items from a name table.
        Param& Set(WORD id, T* value, const char* const* items, int minimum)
        {
            *this = {id, value, items, nullptr, minimum, nullptr};
            return *this;
        }
        // Items from a vector of texts.
        Param& SetList(WORD id, T* value, cCheckedVector<std::string>* items, int minimum)
        {
            *this = {id, value, nullptr, items, minimum, nullptr};
            return *this;
        }
        // Items from a name table, each standing for its entry of the table.
        Param& SetConverted(WORD id, T* value, const char* const* items, int minimum, cCheckedVector<T>* table)
        {
            *this = {id, value, items, nullptr, minimum, table};
            return *this;
        }
    };

    CTRL_COMBO_CLASS() { m_nType = kCtrlCombo; }

    // Selects the item of the field's value.
    void DataToCtrl() override;
    // The field becomes the value of the selected item; with no item selected it keeps its value.
    void CtrlToData() override;
    // The selected item is the field's value: a choice made again, or a Down on the last item of
    // the dropped list, changed nothing.
    bool ShowsBoundValue() override;

    // Fills the items; the minimum and the table are taken only after the first fill.
    void Attach(DLG_CLASS* dialog, const Param& param);
    // Position + minimum, or the table's entry (-1, all bits set, past its end: reported through
    // the debug error box). No selection (-1) reads as minimum - 1.
    T PosToData(int position);
    // Value - minimum, or the table position of the value (-1 when it has none).
    int DataToPos(T value);
    T GetCurData();
    void SetCurData(T value);
    // Moves a selection below the first or past the last item onto that item (not with a table).
    void Adjust();
    // Refill the items; the selected value stays selected, or the nearest end of the new items.
    // Every fill makes the drop list as wide as its widest item needs in the combo's font (never
    // narrower than the combo), so that a list shows each name whole.
    void SetItemArray(const char* const* items);
    void SetItems(cCheckedVector<std::string>* items);
    // A new first value: a field below it is raised to it, and the items are refilled (not with
    // a table).
    void SetMin(int minimum);
    // Refill from the name table, else from the vector; nothing without items.
    void RefillItems();

    T* m_pValue = nullptr;
    const char* const* m_ppItems = nullptr;
    cCheckedVector<std::string>* m_pItems = nullptr;
    int m_nMin = 0;
    cCheckedVector<T>* m_pTable = nullptr;

private:
    int ItemCount() const;
    void FillItems();
};

extern template class CTRL_COMBO_CLASS<char>;
extern template class CTRL_COMBO_CLASS<short>;
extern template class CTRL_COMBO_CLASS<int>;

// Rebuilds the rows with BuildNumberedNames from the records and refills the short combo of that
// id with them, keeping its value; an id no binding holds is reported and fills nothing.
template <typename T>
void SetComboItems(cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>>& combos, WORD id,
                   cCheckedVector<std::string>& rows, const cCheckedVector<T>& records)
{
    BuildNumberedNames(rows, records);
    if (CTRL_COMBO_CLASS<short>* combo = FindCtrl(combos, id))
        combo->SetItems(&rows);
}
