// The combo box binding.
#include "editor/controls/ComboCtrl.h"

#include "common/MessageBoxes.h"

#include <algorithm>
#include <string>

namespace {

// Beside its widest text a drop list needs its frame, a scroll bar and the list's own margins.
int DropListExtra() { return 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL) + 4; }

// The widest item of the combo in the combo's own font, in dots.
int WidestItem(HWND combo)
{
    HDC dc = GetDC(combo);
    if (!dc)
        return 0;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0));
    // A new DC holds the system font, so the text would be measured in the wrong one; a combo that
    // reports no font draws in the system font and needs no change.
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    int widest = 0;
    const int items = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < items; ++i) {
        // The length leaves out the terminator that CB_GETLBTEXT writes, hence one more byte; a
        // CB_ERR of -1 counts as 0.
        std::string text(std::size_t(std::max(0, int(SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(i), 0)))) + 1, '\0');
        const int length = int(SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data())));
        SIZE size = {};
        if (length > 0 && GetTextExtentPoint32A(dc, text.c_str(), length, &size))
            widest = std::max(widest, int(size.cx));
    }
    // The DC gets its first font back before it is released.
    if (old)
        SelectObject(dc, old);
    ReleaseDC(combo, dc);
    return widest;
}

// The drop list as wide as its widest item needs, never narrower than the combo: a list narrower
// than a name would cut it off, in the middle of a character as often as not.
void FitDroppedWidth(HWND combo)
{
    RECT rect = {};
    GetWindowRect(combo, &rect);
    // A combo 100 dots wide with a widest text of 120, a 2-dot edge and a 17-dot scroll bar gets
    // 120 + 4 + 17 + 4 = 145.
    const int width = std::max(int(rect.right - rect.left), WidestItem(combo) + DropListExtra());
    SendMessageA(combo, CB_SETDROPPEDWIDTH, WPARAM(width), 0);
}

} // namespace

template <typename T>
void CTRL_COMBO_CLASS<T>::Attach(DLG_CLASS* dialog, const Param& param)
{
    CTRL_CLASS::Attach(dialog, param.m_wId);
    m_pValue = param.m_pValue;
    m_ppItems = param.m_ppItems;
    m_pItems = param.m_pItems;
    // SetItemArray clears m_pItems, so an array given together with a vector hides it for later
    // refills too.
    if (m_ppItems)
        SetItemArray(m_ppItems);
    else if (m_pItems)
        SetItems(m_pItems);
    // Taken after the fill: its Adjust works with the previous attach's minimum (the first
    // DataToCtrl sets the real selection).
    m_nMin = param.m_nMin;
    // Also after the fill, which ends in Adjust: that one reports an error while a table is set.
    m_pTable = param.m_pTable;
}

template <typename T>
void CTRL_COMBO_CLASS<T>::DataToCtrl()
{
    if (m_pValue)
        SetCurData(*m_pValue);
}

template <typename T>
void CTRL_COMBO_CLASS<T>::CtrlToData()
{
    if (!m_pValue || !m_hWnd)
        return;
    int position = int(SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0));
    if (position == CB_ERR)
        return;
    *m_pValue = PosToData(position);
}

template <typename T>
bool CTRL_COMBO_CLASS<T>::ShowsBoundValue()
{
    if (!m_pValue || !m_hWnd)
        return false;
    const int position = int(SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0));
    // A value without a position can also give -1, so an empty selection must be ruled out first
    // or the two would compare equal.
    return position != CB_ERR && position == DataToPos(*m_pValue);
}

template <typename T>
T CTRL_COMBO_CLASS<T>::PosToData(int position)
{
    // No selection skips the table: with m_nMin 1 it reads as 0, which DataToPos turns back into
    // -1 when there is no table.
    if (!m_pTable || position == -1)
        return static_cast<T>(position + m_nMin);
    // The cast makes a negative position a huge number, so one test covers both ends.
    if (unsigned(position) >= m_pTable->size()) {
        DebugErrorBoxF("コンボボックスのPosToDataに失敗！");
        return static_cast<T>(-1);
    }
    return m_pTable->At(position);
}

template <typename T>
int CTRL_COMBO_CLASS<T>::DataToPos(T value)
{
    // Not checked against the items: with m_nMin 1 a value of 5 gives position 4 even in a list of
    // three.
    if (!m_pTable)
        return int(value) - m_nMin;
    // The first match wins, so a value that stands twice in the table selects its earlier item.
    for (std::size_t i = 0; i < m_pTable->size(); ++i)
        if (m_pTable->At(int(i)) == value)
            return int(i);
    return -1;
}

template <typename T>
T CTRL_COMBO_CLASS<T>::GetCurData()
{
    int position = m_hWnd ? int(SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)) : CB_ERR;
    return PosToData(position);
}

template <typename T>
void CTRL_COMBO_CLASS<T>::SetCurData(T value)
{
    if (m_hWnd)
        SendMessageA(m_hWnd, CB_SETCURSEL, WPARAM(DataToPos(value)), 0);
}

template <typename T>
int CTRL_COMBO_CLASS<T>::ItemCount() const
{
    if (m_ppItems) {
        int count = 0;
        while (m_ppItems[count] && m_ppItems[count][0])
            ++count;
        return count;
    }
    return m_pItems ? int(m_pItems->size()) : 0;
}

template <typename T>
void CTRL_COMBO_CLASS<T>::Adjust()
{
    if (m_pTable) {
        DebugErrorBoxF("Adjust Err 変換テーブルポインタには未対応です");
        return;
    }
    // With m_nMin 1 and 4 items the last value is 4. An empty selection reads as m_nMin - 1 and so
    // moves to the first item.
    int last = m_nMin + ItemCount() - 1;
    T current = GetCurData();
    if (current < m_nMin)
        SetCurData(static_cast<T>(m_nMin));
    else if (current > last)
        SetCurData(static_cast<T>(last));
}

template <typename T>
void CTRL_COMBO_CLASS<T>::SetItemArray(const char* const* items)
{
    m_ppItems = items;
    m_pItems = nullptr;
    FillItems();
}

template <typename T>
void CTRL_COMBO_CLASS<T>::SetItems(cCheckedVector<std::string>* items)
{
    m_ppItems = nullptr;
    m_pItems = items;
    FillItems();
}

template <typename T>
void CTRL_COMBO_CLASS<T>::FillItems()
{
    // Read before CB_RESETCONTENT, which drops the selection along with the items.
    T selected = GetCurData();
    if (m_hWnd) {
        SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
        for (int i = 0, items = ItemCount(); i < items; ++i) {
            const char* text = m_ppItems ? m_ppItems[i] : m_pItems->At(i).c_str();
            SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        FitDroppedWidth(m_hWnd);
    }
    // The chosen value stays chosen while it is among the items, else the nearest end is chosen.
    int count = ItemCount();
    // With m_nMin 1 and 3 items, 5 becomes 3 and 0 becomes 1.
    if (!m_pTable && count > 0) {
        if (selected < m_nMin)
            selected = static_cast<T>(m_nMin);
        else if (selected > m_nMin + count - 1)
            selected = static_cast<T>(m_nMin + count - 1);
    }
    SetCurData(selected);
    Adjust();
}

template <typename T>
void CTRL_COMBO_CLASS<T>::SetMin(int minimum)
{
    if (m_pTable) {
        DebugErrorBoxF("SetMin Err 変換テーブルポインタには未対応です");
        return;
    }
    m_nMin = minimum;
    if (m_pValue && *m_pValue < minimum)
        *m_pValue = static_cast<T>(minimum);
    RefillItems();
}

template <typename T>
void CTRL_COMBO_CLASS<T>::RefillItems()
{
    if (m_ppItems)
        SetItemArray(m_ppItems);
    else if (m_pItems)
        SetItems(m_pItems);
}

// The members are defined in this file, so only the types named here link; the header's extern
// declarations must list the same three.
template class CTRL_COMBO_CLASS<char>;
template class CTRL_COMBO_CLASS<short>;
template class CTRL_COMBO_CLASS<int>;
