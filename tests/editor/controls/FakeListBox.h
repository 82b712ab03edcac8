// A list box without a window for the record list's tests: rows, selection, caret and anchor
// kept as a LISTBOX keeps them, user clicks, and a count of the beeps.
#pragma once

#include "editor/controls/ListBoxView.h"

#include <string>
#include <vector>

class FakeListBox : public cListBoxView {
public:
    explicit FakeListBox(bool multi) : m_bMulti(multi) {}

    int GetCount() override { return int(m_vRows.size()); }
    void ResetContent() override
    {
        m_vRows.clear();
        m_vSel.clear();
        m_nCur = -1;
        m_nCaret = 0;
        m_nAnchor = -1;
        m_nTop = 0;
    }
    void AddString(const std::string& text) override
    {
        m_vRows.push_back(text);
        m_vSel.push_back(0);
    }
    int GetTopIndex() override { return m_nTop; }
    void SetTopIndex(int row) override
    {
        if (InRange(row))
            m_nTop = row;
    }
    int GetCurSel() override { return m_bMulti ? m_nCaret : m_nCur; }
    void SetCurSel(int row) override
    {
        if (m_bMulti)
            return;
        m_nCur = InRange(row) ? row : -1;
        if (InRange(row))
            m_nCaret = row;
    }
    int GetSel(int row) override
    {
        if (!InRange(row))
            return -1;
        return m_bMulti ? m_vSel[std::size_t(row)] : row == m_nCur;
    }
    void SetSel(int row, int select) override
    {
        if (!m_bMulti)
            return;
        if (row == -1)
            for (int& flag : m_vSel)
                flag = select != 0;
        else if (InRange(row))
            m_vSel[std::size_t(row)] = select != 0;
    }
    int GetCaretIndex() override { return m_nCaret; }
    void SetCaretIndex(int row) override
    {
        if (InRange(row))
            m_nCaret = row;
    }
    int GetAnchorIndex() override { return m_nAnchor; }
    void SetAnchorIndex(int row) override
    {
        if (InRange(row))
            m_nAnchor = row;
    }
    void SetRedraw(int on) override { m_bRedraw = on; }
    void Beep() override { ++m_nBeeps; }

    // A plain click: that row alone.
    void Click(int row)
    {
        if (!m_bMulti) {
            SetCurSel(row);
            return;
        }
        for (int& flag : m_vSel)
            flag = 0;
        SetSel(row, 1);
        m_nCaret = m_nAnchor = row;
    }
    // Ctrl+click in a multiple selection: the row is added to the selection.
    void CtrlClick(int row)
    {
        SetSel(row, 1);
        m_nCaret = m_nAnchor = row;
    }
    // The rows the box shows as selected.
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (std::size_t i = 0; i < m_vSel.size(); ++i)
            if (m_bMulti ? m_vSel[i] != 0 : int(i) == m_nCur)
                rows.push_back(int(i));
        return rows;
    }

    bool m_bMulti;
    std::vector<std::string> m_vRows;
    std::vector<int> m_vSel;
    int m_nCur = -1;
    int m_nCaret = 0;
    int m_nAnchor = -1;
    int m_nTop = 0;
    int m_bRedraw = 1;
    int m_nBeeps = 0;

private:
    bool InRange(int row) const { return row >= 0 && row < int(m_vRows.size()); }
};
