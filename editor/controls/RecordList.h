// cRecordList: the logic of a record list without its window: which record each row shows, the
// single or multiple selection kept across refills, the edit buffer kept on the current record,
// and cut, copy, paste, add, insert, clear, delete and the record count.
#pragma once

#include "base/CheckedVector.h"
#include "common/ValueFormat.h"
#include "editor/controls/ListBoxView.h"
#include "editor/controls/ListCommandIds.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

// Writes the text of the row of record `index` (without its number).
template <typename T>
using RowTextFn = void (*)(std::string& out, int index, T* record);

// The row after the last record: 64 '-'.
constexpr int kBlankRowDashes = 64;

// The number of non-zero flags.
inline int CountSelected(const cCheckedVector<int>& flags)
{
    int count = 0;
    for (int flag : flags)
        count += flag != 0;
    return count;
}

// Makes a record what a new record holds: its SetDefaults when it has one, else a fresh value.
template <typename T>
void ResetRecord(T& record)
{
    if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>)
        record.SetDefaults();
    else
        record = T();
}

// Rows and records: row r shows record `offset + r` of the working vector; after the last record
// comes the blank row when the list has one. The working vector is the page's copy of the bound
// vector (or, without a bound vector, the records edited in place); the edit buffer is the one
// record the page's other controls are bound to, kept equal to the current record. A refusal
// beeps and changes nothing. The page owns the vectors and the edit buffer and keeps them alive
// while the list is bound; the list box view is its own. Dialog thread only.
template <typename T>
class cRecordList {
public:
    struct Param {
        uint16_t m_wId;
        int m_bMulti;                  // extended multiple selection
        cCheckedVector<T>* m_pBound;   // the record data itself; null: none
        cCheckedVector<T>* m_pWork;    // what the list shows and edits
        T* m_pEditBuffer;              // null: none
        int m_bNumbered;
        int m_nMin;                    // record counts, from the offset on
        int m_nMax;
        int m_nOffset;                 // record index of row 0
        int m_bBlankRow;
        int m_bEmptySel;               // the list may be left without a selection
        RowTextFn<T> m_fnRowText;

        Param& Set(uint16_t id, cCheckedVector<T>* bound, cCheckedVector<T>* work, T* editBuffer, int multi,
                   RowTextFn<T> rowText, int numbered, int minimum, int maximum, int offset, int blankRow,
                   int emptySel)
        {
            *this = {id, multi, bound, work, editBuffer, numbered, minimum, maximum, offset, blankRow, emptySel, rowText};
            return *this;
        }
    };

    cRecordList() = default;
    cRecordList(const cRecordList&) = delete;
    cRecordList& operator=(const cRecordList&) = delete;

    // Takes the parameters (the working vector becomes a copy of the bound one), selects row 0
    // when there are records, and fills the box.
    void Bind(const Param& param, cListBoxView* view);
    // The working vector becomes a copy of the bound one and the edit buffer follows the current
    // record (with no record row current, row size - 1 is selected first); then the box is filled.
    void DataToCtrl();
    // The bound vector becomes a copy of the working one.
    void CtrlToData();

    void Refill();
    // Puts the selection back into the box after a refill or a command, so that a list that may
    // not be empty always has a current row; switches drawing on again.
    void RestoreSel();
    void SetCurSel(int row, int load);
    void ResetSelection(int row, int load);
    // The row after the current one becomes the only selection.
    void SelectNext(int load);
    // The current row as the box shows it; -1 for none (in a multiple selection: the caret row
    // when it is selected).
    int GetCurSel();
    // The record index of the current row; -1 for none or the blank row.
    int GetCurIndex();
    int IsBlankRow(int row) const { return m_bBlankRow && row + m_nOffset == Size(); }
    int GetRowCount() { return m_pView ? m_pView->GetCount() : 0; }
    void SetCurSelMsg();
    // The page's answer to LBN_SELCHANGE: reads the selection from the box and loads the edit
    // buffer (a default record for the blank row). 0 when no record row is current.
    int OnSelChange();
    // A right click on a row: a row of a multiple selection that is selected keeps the selection,
    // another row becomes the only selection; it becomes current and is loaded. 0 when the row is
    // not in the box.
    int SelectRow(int row);
    void LoadEditBuffer();
    // The edit buffer goes back into the current record. 0 when no record row is current.
    int StoreEdit();

    int Cut();
    int Copy();
    // Inserts the clipboard's records before the current row (the blank row: at the end), only
    // when they all fit below the maximum.
    int Paste();
    int AddNew();
    int InsertNew();
    int ClearData();
    // The given row (-1: the current one) of a single selection; the selected rows of a multiple
    // selection (only the current one with onlyCurrent), never below the minimum.
    int Delete(int row, int onlyCurrent);
    int SetCount(int count);
    // Runs the operation (ListOp) and gives its result.
    int RunOp(int op);
    // The operation of the first slot whose id (a command id, or with popup a popup id) is `id`;
    // 0 when none matches.
    int RunCommand(uint16_t id, int popup);
    // The operation (ListOp) of the first slot whose id is `id`, as RunCommand finds it; -1 for none.
    int OpOfCommand(uint16_t id, int popup) const;

    void SetCommandIds(uint16_t cut, uint16_t copy, uint16_t paste, uint16_t add, uint16_t insert, uint16_t clear,
                       uint16_t del);
    void SetPopupIds(uint16_t cut, uint16_t copy, uint16_t paste, uint16_t add, uint16_t insert, uint16_t clear,
                     uint16_t del);

    // Lists of texts (file paths): appends the item; with unique only when no listed item equals
    // it (case-sensitive). Then refills.
    void AddItem(const T& item, int unique);
    void AddItems(const cCheckedVector<T>& items, int unique);
    // Removes every record from the offset on.
    void Clear();

    int Size() const { return m_pWork ? static_cast<int>(m_pWork->size()) : 0; }
    // Records from the offset on, plus the blank row.
    int RowsOf() const
    {
        int rows = Size() - m_nOffset + (m_bBlankRow ? 1 : 0);
        return rows > 0 ? rows : 0;
    }
    int IsRecordRow(int row) const { return row >= 0 && row + m_nOffset < Size(); }

    int m_nCurRow = -1;              // single selection: the selected row; multiple: the caret
    int m_nAnchor = -1;
    cCheckedVector<int> m_vSel;      // multiple selection: one flag per row
    int m_nSavedRow = -1;            // what RestoreSel last applied
    cCheckedVector<int> m_vSavedSel;
    int m_nTopIndex = 0;
    int m_bMulti = 0;
    cCheckedVector<T>* m_pBound = nullptr;
    cCheckedVector<T>* m_pWork = nullptr;
    T* m_pEditBuffer = nullptr;
    cCheckedVector<T> m_vClipboard;  // this list's own; kept across refills
    T m_Blank{};                     // what the edit buffer shows for the blank row
    int m_bNumbered = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_bEmptySel = 0;
    int m_nOffset = 0;
    int m_bBlankRow = 0;
    ListIds m_CmdIds = kDefaultCommandIds;
    ListIds m_PopupIds = kDefaultPopupIds;
    int m_nLastOp = -1;              // ListOp of the last operation, for the page to read
    RowTextFn<T> m_fnRowText = nullptr;
    cListBoxView* m_pView = nullptr;

private:
    T& Record(int row) { return m_pWork->At(row + m_nOffset); }
    bool Full() const { return Size() >= m_nOffset + m_nMax; }
    int Refuse()
    {
        if (m_pView)
            m_pView->Beep();
        return 0;
    }
    void Redisplay()
    {
        Refill();
        RestoreSel();
    }
    void ResetEditBuffer()
    {
        if (m_pEditBuffer)
            ResetRecord(*m_pEditBuffer);
    }
    // Only `row` is selected and current (multiple selection: flags sized to the rows).
    void SelectOnly(int row);
    int DeleteSingle(int row);
    int DeleteMulti(int onlyCurrent);
    // Appends to the working vector; with unique only when no record equals the item.
    void Append(const T& item, int unique);
};

template <typename T>
void cRecordList<T>::Bind(const Param& param, cListBoxView* view)
{
    m_pView = view;
    m_pBound = param.m_pBound;
    m_pWork = param.m_pWork;
    if (m_pBound && m_pWork)
        m_pWork->Assign(*m_pBound);
    m_bMulti = param.m_bMulti;
    m_nOffset = param.m_nOffset;
    m_bBlankRow = param.m_bBlankRow;
    if (m_bMulti && RowsOf() > 0)
        m_vSel.Resize(unsigned(RowsOf()), 0);
    m_pEditBuffer = param.m_pEditBuffer;
    m_fnRowText = param.m_fnRowText;
    m_bNumbered = param.m_bNumbered;
    m_nMin = param.m_nMin;
    m_nMax = param.m_nMax;
    m_bEmptySel = param.m_bEmptySel || (m_nMin <= 0 && !m_bBlankRow);
    m_nCurRow = m_nSavedRow = m_nAnchor = -1;
    m_nTopIndex = 0;
    if (Size() > 0)
        SetCurSel(0, 1);
    Redisplay();
}

template <typename T>
void cRecordList<T>::DataToCtrl()
{
    if (m_pBound && m_pWork) {
        m_pWork->Assign(*m_pBound);
        if (m_pEditBuffer) {
            if (unsigned(GetCurIndex()) >= unsigned(Size())) {
                if (m_bMulti)
                    ResetSelection(Size() - 1, 1);
                else
                    SetCurSel(Size() - 1, 1);
            }
            LoadEditBuffer();
        }
    }
    Refill();
}

template <typename T>
void cRecordList<T>::CtrlToData()
{
    if (m_pBound && m_pWork)
        m_pBound->Assign(*m_pWork);
}

template <typename T>
void cRecordList<T>::Refill()
{
    if (!m_pView)
        return;
    m_pView->ResetContent();
    int digits = m_bNumbered ? CountDigits(unsigned(Size() - m_nOffset)) : 0;
    for (int i = m_nOffset; i < Size(); ++i) {
        std::string text;
        if (m_fnRowText)
            m_fnRowText(text, i, &m_pWork->At(i));
        if (m_bNumbered) {
            std::string number;
            FormatIntZeroPad(number, i - m_nOffset + 1, digits);
            text = number + " " + text;
        }
        m_pView->AddString(text);
    }
    if (m_bBlankRow)
        m_pView->AddString(std::string(kBlankRowDashes, '-'));
    m_pView->SetTopIndex(m_nTopIndex);
    if (m_bMulti) {
        for (std::size_t i = 0; i < m_vSel.size(); ++i)
            m_pView->SetSel(int(i), m_vSel[i]);
        m_pView->SetCaretIndex(m_nCurRow);
        m_pView->SetAnchorIndex(m_nAnchor);
    } else {
        m_pView->SetCurSel(m_nCurRow);
    }
}

template <typename T>
void cRecordList<T>::RestoreSel()
{
    if (!m_pView)
        return;
    int rows = m_pView->GetCount();
    if (m_bMulti) {
        if (!m_bEmptySel) {
            if (rows < int(m_vSel.size())) {
                m_vSel.Resize(unsigned(rows), 0);
                if (int(m_vSavedSel.size()) > rows)
                    m_vSavedSel.Resize(unsigned(rows), 0);
                if (CountSelected(m_vSel) == 0 && rows > 0) {
                    m_vSel[0] = 1;
                    m_nCurRow = 0;
                }
            }
            if (CountSelected(m_vSel) == 0) {
                if (m_vSel.size() == m_vSavedSel.size()) {
                    m_vSel = m_vSavedSel;
                    m_nCurRow = m_nSavedRow;
                    if (CountSelected(m_vSel) == 0 && rows > 0) {
                        m_vSel[0] = 1;
                        m_nCurRow = 0;
                    }
                } else {
                    if (m_vSel.empty())
                        m_vSel.Resize(1, 0);
                    m_vSel[0] = 1;
                    m_nCurRow = 0;
                }
                m_nAnchor = m_nCurRow;
            }
        }
        for (std::size_t i = 0; i < m_vSel.size(); ++i)
            m_pView->SetSel(int(i), m_vSel[i]);
        m_pView->SetAnchorIndex(m_nAnchor);
        m_pView->SetCaretIndex(m_nCurRow);
        m_pView->SetTopIndex(m_nTopIndex);
        m_vSavedSel = m_vSel;
    } else {
        if (!m_bEmptySel) {
            if (m_nCurRow == -1)
                m_nCurRow = m_nSavedRow == -1 ? 0 : m_nSavedRow;
            if (m_nCurRow >= rows)
                m_nCurRow = 0;
        }
        m_pView->SetCurSel(m_nCurRow);
        m_pView->SetTopIndex(m_nTopIndex);
    }
    m_nSavedRow = m_nCurRow;
    m_pView->SetRedraw(1);
}

template <typename T>
void cRecordList<T>::SetCurSel(int row, int load)
{
    m_nCurRow = row;
    if (m_nCurRow == -1 && !m_bEmptySel)
        m_nCurRow = 0;
    if (unsigned(m_nCurRow) >= unsigned(RowsOf()))
        m_nCurRow = -1;
    if (load)
        LoadEditBuffer();
    if (!m_pView)
        return;
    if (!m_bMulti) {
        m_pView->SetCurSel(m_nCurRow);
        return;
    }
    // A row past the flags falls back to the last flagged position; no row stays no row.
    if (m_nCurRow != -1) {
        if (m_nCurRow < int(m_vSel.size()))
            m_vSel[std::size_t(m_nCurRow)] = 1;
        else
            m_nCurRow = int(m_vSel.size()) - 1;
    }
    if (m_nCurRow != -1)
        m_pView->SetSel(m_nCurRow, 1);  // row -1 would select every row
    m_pView->SetCaretIndex(m_nCurRow);
    m_nAnchor = m_nCurRow;
    m_pView->SetAnchorIndex(m_nAnchor);
}

template <typename T>
void cRecordList<T>::ResetSelection(int row, int load)
{
    if (m_bMulti) {
        m_nCurRow = m_nAnchor = -1;
        if (m_pView) {
            m_pView->SetCaretIndex(-1);
            m_pView->SetAnchorIndex(-1);
        }
        m_vSel.Fill(0);
        for (std::size_t i = 0; m_pView && i < m_vSel.size(); ++i)
            m_pView->SetSel(int(i), 0);
    }
    SetCurSel(row, load);
}

template <typename T>
void cRecordList<T>::SelectNext(int load)
{
    if (m_bMulti) {
        m_vSel.Fill(0);
        int next = m_nCurRow + 1;
        if (next >= 0 && next < int(m_vSel.size()))
            m_vSel[std::size_t(next)] = 1;
    }
    SetCurSel(m_nCurRow + 1, load);
}

template <typename T>
int cRecordList<T>::GetCurSel()
{
    if (!m_pView || m_pView->GetCount() <= 0)
        return -1;
    if (!m_bMulti)
        return m_pView->GetCurSel();
    int caret = m_pView->GetCaretIndex();
    if (caret >= 0 && caret < int(m_vSel.size()) && m_vSel[std::size_t(caret)])
        return caret;
    return -1;
}

template <typename T>
int cRecordList<T>::GetCurIndex()
{
    int row = GetCurSel();
    if (row == -1 || IsBlankRow(row))
        return -1;
    return row + m_nOffset;
}

template <typename T>
void cRecordList<T>::SetCurSelMsg()
{
    if (m_pView)
        m_pView->SetCurSel(m_nCurRow);
}

template <typename T>
int cRecordList<T>::OnSelChange()
{
    if (!m_pView)
        return 0;
    m_nTopIndex = m_pView->GetTopIndex();
    if (m_bMulti) {
        int rows = m_pView->GetCount();
        m_vSel.Resize(unsigned(rows > 0 ? rows : 0), 0);
        m_vSavedSel.Resize(unsigned(rows > 0 ? rows : 0), 0);
        for (int i = 0; i < rows; ++i)
            m_vSel[std::size_t(i)] = m_pView->GetSel(i) > 0;
        m_nCurRow = m_pView->GetCaretIndex();
        m_nAnchor = m_pView->GetAnchorIndex();
        if (m_pEditBuffer && m_nCurRow >= 0 && m_nCurRow < rows && !m_vSel[std::size_t(m_nCurRow)]) {
            for (int i = 0; i < rows; ++i) {
                if (!m_vSel[std::size_t(i)])
                    continue;
                m_nCurRow = m_nAnchor = i;
                m_pView->SetCaretIndex(i);
                m_pView->SetAnchorIndex(i);
                break;
            }
        }
    } else {
        m_nCurRow = GetCurSel();
    }
    int onRecord = IsRecordRow(m_nCurRow);
    if (m_pEditBuffer)
        *m_pEditBuffer = onRecord ? Record(m_nCurRow) : m_Blank;
    Refill();
    return onRecord;
}

template <typename T>
int cRecordList<T>::SelectRow(int row)
{
    if (!m_pView)
        return 0;
    m_nTopIndex = m_pView->GetTopIndex();
    int rows = m_pView->GetCount();
    if (row < 0 || row >= rows)
        return 0;
    if (m_bMulti) {
        m_pView->SetAnchorIndex(row);
        m_pView->SetCaretIndex(row);
        m_vSel.Resize(unsigned(rows), 0);
        m_vSavedSel.Resize(unsigned(rows), 0);
        if (m_vSel[std::size_t(row)]) {
            m_pView->SetSel(row, 1);
        } else {
            m_vSel.Fill(0);
            m_vSel[std::size_t(row)] = 1;
            for (int i = 0; i < rows; ++i)
                m_pView->SetSel(i, m_vSel[std::size_t(i)]);
        }
        m_nAnchor = row;
    } else {
        m_pView->SetCurSel(row);
    }
    m_nCurRow = row;
    LoadEditBuffer();
    return 1;
}

template <typename T>
void cRecordList<T>::LoadEditBuffer()
{
    if (m_pEditBuffer && IsRecordRow(m_nCurRow))
        *m_pEditBuffer = Record(m_nCurRow);
}

template <typename T>
int cRecordList<T>::StoreEdit()
{
    if (!IsRecordRow(m_nCurRow))
        return 0;
    if (m_pEditBuffer)
        Record(m_nCurRow) = *m_pEditBuffer;
    Redisplay();
    return 1;
}

template <typename T>
int cRecordList<T>::Copy()
{
    m_nLastOp = kListCopy;
    if (!m_bMulti) {
        m_nCurRow = GetCurSel();
        if (!IsRecordRow(m_nCurRow))
            return Refuse();
        m_vClipboard.assign(1, Record(m_nCurRow));
        return 1;
    }
    m_vClipboard.clear();
    for (std::size_t i = 0; i < m_vSel.size(); ++i)
        if (m_vSel[i] && IsRecordRow(int(i)))
            m_vClipboard.push_back(Record(int(i)));
    return 1;
}

template <typename T>
int cRecordList<T>::Cut()
{
    if (!Copy() || !Delete(-1, 0))
        return 0;
    m_nLastOp = kListCut;
    return 1;
}

template <typename T>
int cRecordList<T>::Paste()
{
    m_nLastOp = kListPaste;
    m_nCurRow = GetCurSel();
    if (m_nCurRow == -1 || !m_pWork)
        return Refuse();
    // Every pasted record must fit: a maximum is a limit of the files or of the game.
    int count = int(m_vClipboard.size());
    if (Full() || Size() + count > m_nOffset + m_nMax)
        return Refuse();
    for (int i = 0; i < count; ++i)
        m_pWork->Insert(unsigned(m_nOffset + m_nCurRow + i), m_vClipboard[std::size_t(i)]);
    if (count > 0)
        LoadEditBuffer();
    Redisplay();
    return 1;
}

template <typename T>
void cRecordList<T>::SelectOnly(int row)
{
    m_nCurRow = m_nAnchor = row;
    if (!m_bMulti)
        return;
    m_vSel.assign(std::size_t(RowsOf()), 0);
    if (row >= 0 && row < int(m_vSel.size()))
        m_vSel[std::size_t(row)] = 1;
}

template <typename T>
int cRecordList<T>::AddNew()
{
    m_nLastOp = kListAdd;
    if (!m_pWork || Full())
        return Refuse();
    m_pWork->push_back(T());
    // The new record is the current row alone, also in a multiple selection, so that the row
    // the edit buffer shows is the one that the next command works on.
    SelectOnly(Size() - 1 - m_nOffset);
    LoadEditBuffer();
    Redisplay();
    return 1;
}

template <typename T>
int cRecordList<T>::InsertNew()
{
    m_nLastOp = kListInsert;
    m_nCurRow = GetCurSel();
    if (m_nCurRow == -1)
        m_nCurRow = 0;
    if (!m_pWork || Full())
        return Refuse();
    m_pWork->Insert(unsigned(m_nOffset + m_nCurRow), T());
    LoadEditBuffer();
    if (m_bMulti) {
        m_vSel.push_back(0);
        m_vSavedSel.push_back(0);
    }
    Redisplay();
    return 1;
}

template <typename T>
int cRecordList<T>::ClearData()
{
    m_nLastOp = kListClear;
    if (!m_bMulti) {
        m_nCurRow = GetCurSel();
        if (IsRecordRow(m_nCurRow)) {
            ResetRecord(Record(m_nCurRow));
            LoadEditBuffer();
        }
    } else {
        for (std::size_t i = 0; i < m_vSel.size(); ++i)
            if (m_vSel[i] && IsRecordRow(int(i)))
                ResetRecord(Record(int(i)));
        LoadEditBuffer();
    }
    Redisplay();
    return 1;
}

template <typename T>
int cRecordList<T>::Delete(int row, int onlyCurrent)
{
    m_nLastOp = kListDelete;
    if (!m_pWork)
        return Refuse();
    int result = m_bMulti ? DeleteMulti(onlyCurrent) : DeleteSingle(row);
    if (result)
        Redisplay();
    return result;
}

template <typename T>
int cRecordList<T>::DeleteSingle(int row)
{
    m_nCurRow = row == -1 ? GetCurSel() : row;
    if (!IsRecordRow(m_nCurRow))
        return 1;  // no record row: nothing to erase
    if (Size() <= m_nOffset + m_nMin)
        return Refuse();
    m_pWork->Erase(unsigned(m_nOffset + m_nCurRow));
    if (m_nOffset + m_nCurRow < Size()) {
        LoadEditBuffer();
        return 1;
    }
    // The last record went: the one before it becomes current.
    --m_nCurRow;
    if (m_pView)
        m_pView->SetCurSel(m_nCurRow);
    if (Size() > m_nOffset) {
        LoadEditBuffer();
    } else {
        ResetEditBuffer();
        m_nCurRow = -1;
    }
    return 1;
}

template <typename T>
int cRecordList<T>::DeleteMulti(int onlyCurrent)
{
    if (Size() <= m_nOffset + m_nMin)
        return Refuse();
    int erased = 0;
    int current = m_nCurRow;
    if (onlyCurrent) {
        if (IsRecordRow(current)) {
            m_pWork->Erase(unsigned(m_nOffset + current));
            m_vSel.Erase(unsigned(current));
            erased = 1;
        }
    } else {
        std::size_t i = 0;
        while (i < m_vSel.size() && Size() > m_nOffset + m_nMin) {
            if (!m_vSel[i] || !IsRecordRow(int(i))) {
                ++i;
                continue;
            }
            m_pWork->Erase(unsigned(m_nOffset + int(i)));
            m_vSel.Erase(unsigned(i));
            ++erased;
            if (int(i) < current)
                --current;
        }
    }
    if (!erased)
        return Refuse();
    if (current >= RowsOf())
        current = RowsOf() - 1;
    SelectOnly(current);
    if (IsRecordRow(m_nCurRow)) {
        LoadEditBuffer();
    } else {
        ResetEditBuffer();
        if (Size() <= m_nOffset)
            m_nCurRow = -1;
    }
    return 1;
}

template <typename T>
int cRecordList<T>::SetCount(int count)
{
    if (count < m_nMin || count > m_nMax || !m_pWork)
        return Refuse();
    m_pWork->resize(std::size_t(count + m_nOffset));
    if (m_nCurRow != -1 && !IsRecordRow(m_nCurRow)) {
        // The current record is gone: row 0 takes its place.
        SelectOnly(0);
        if (m_pView && !m_bMulti)
            m_pView->SetCurSel(0);
        if (Size() > m_nOffset) {
            LoadEditBuffer();
        } else {
            ResetEditBuffer();
            m_nCurRow = -1;
        }
    } else {
        LoadEditBuffer();
    }
    Redisplay();
    return 1;
}

template <typename T>
int cRecordList<T>::RunOp(int op)
{
    switch (op) {
    case kListCut: return Cut();
    case kListCopy: return Copy();
    case kListPaste: return Paste();
    case kListAdd: return AddNew();
    case kListInsert: return InsertNew();
    case kListClear: return ClearData();
    case kListDelete: return Delete(-1, 0);
    default: return 0;
    }
}

template <typename T>
int cRecordList<T>::RunCommand(uint16_t id, int popup)
{
    const int op = OpOfCommand(id, popup);
    return op < 0 ? 0 : RunOp(op);
}

template <typename T>
int cRecordList<T>::OpOfCommand(uint16_t id, int popup) const
{
    if (id == 0)
        return -1;
    const ListIds& ids = popup ? m_PopupIds : m_CmdIds;
    for (int op = 0; op < kListOpCount; ++op)
        if (ids.m_wIds[op] == id)
            return op;
    return -1;
}

template <typename T>
void cRecordList<T>::SetCommandIds(uint16_t cut, uint16_t copy, uint16_t paste, uint16_t add, uint16_t insert,
                                   uint16_t clear, uint16_t del)
{
    m_CmdIds = {{cut, copy, paste, add, insert, clear, del}};
}

template <typename T>
void cRecordList<T>::SetPopupIds(uint16_t cut, uint16_t copy, uint16_t paste, uint16_t add, uint16_t insert,
                                 uint16_t clear, uint16_t del)
{
    m_PopupIds = {{cut, copy, paste, add, insert, clear, del}};
}

template <typename T>
void cRecordList<T>::Append(const T& item, int unique)
{
    if (unique && std::find(m_pWork->begin(), m_pWork->end(), item) != m_pWork->end())
        return;
    m_pWork->push_back(item);
}

template <typename T>
void cRecordList<T>::AddItem(const T& item, int unique)
{
    if (!m_pWork)
        return;
    Append(item, unique);
    Redisplay();
}

template <typename T>
void cRecordList<T>::AddItems(const cCheckedVector<T>& items, int unique)
{
    if (!m_pWork)
        return;
    for (const T& item : items)
        Append(item, unique);
    Redisplay();
}

template <typename T>
void cRecordList<T>::Clear()
{
    if (!m_pWork)
        return;
    m_pWork->resize(std::size_t(m_nOffset));
    Redisplay();
}
