// The value edit and its spin.
#include "common/ValueEdit.h"

#include <commctrl.h>
#include <imm.h>

#include <climits>
#include <string>
#include <type_traits>

namespace {
// Ties an EDIT window to a number: the window's text is parsed, clamped and formatted by m_Text
// and written back, while the bound field changes only in CtrlToData. Attach sets range and step,
// hooks up the optional spin and subclasses the EDIT; from then on WndProc filters typed
// characters, and OnChange, OnKillFocus and OnNotify rework the text. Parsing also updates the
// empty flag and the pending text in m_Text, on which the next showing depends. A window property
// leads from the window back to its object until the window is destroyed.
const char kValueEditProperty[] = "CTRL_EDITVAL_CLASS";
constexpr int kTextBufferSize = 1024;

template <typename T>
bool IsNegative(T value)
{
    if constexpr (std::is_signed_v<T>)
        return value < T(0);
    (void)value;
    return false;
}

// The up-down range is of ints: decimals are cut toward zero, and held inside int first.
template <typename T>
int SpinBound(T value)
{
    if constexpr (std::is_floating_point_v<T>) {
        // Converting a double outside int's range is undefined, so both ends are caught first: 3e9
        // gives INT_MAX, while 99.9 passes and becomes 99. The negated test also sends a NaN here.
        if (!(value > double(INT_MIN)))
            return INT_MIN;
        if (!(value < double(INT_MAX)))
            return INT_MAX;
    }
    return static_cast<int>(value);
}
}

template <typename T>
void CTRL_SPIN_CLASS<T>::Attach(DLG_CLASS* dialog, const Param& param)
{
    CTRL_CLASS::Attach(dialog, param.m_wId);
    m_hBuddy = param.m_hBuddy;
    m_pValue = param.m_pValue;
    m_Step = param.m_Step;
    SetRange(param.m_Min, param.m_Max);
}

template <typename T>
void CTRL_SPIN_CLASS<T>::SetRange(T minimum, T maximum)
{
    m_Min = minimum;
    m_Max = maximum;
    m_bMinNegative = IsNegative(minimum);
    if (m_hWnd)
        SendMessageA(m_hWnd, UDM_SETRANGE32, WPARAM(SpinBound(minimum)), LPARAM(SpinBound(maximum)));
}

template <typename T>
CTRL_EDITVAL_CLASS<T>::~CTRL_EDITVAL_CLASS()
{
    Unsubclass();
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::Attach(DLG_CLASS* dialog, const Param& param)
{
    m_nEditKind = kEditKindValue;
    CTRL_CLASS::Attach(dialog, param.m_wId);
    // ES_NUMBER would refuse '-' and '.'; WndProc does the filtering instead.
    RemoveStyle(ES_NUMBER);
    m_pValue = param.m_pValue;
    // Range and step must be in place before SetValue below, which clamps by the one and takes its
    // decimals from the other.
    m_Text.SetRange(param.m_Min, param.m_Max);
    m_Text.SetStep(param.m_Step);
    if (param.m_wSpinId) {
        m_Spin.Attach(dialog, {param.m_wSpinId, m_hWnd, param.m_pValue, param.m_Step, param.m_Min, param.m_Max,
                               int(IsNegative(param.m_Min))});
        // With this style the up-down would write its own whole-number position into the EDIT,
        // over the text that OnNotify builds.
        m_Spin.RemoveStyle(UDS_SETBUDDYINT);
    }
    Subclass();
    if (m_pValue)
        SetValue(*m_pValue);
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::Enable(int flag)
{
    CTRL_CLASS::Enable(flag);
    m_Spin.Enable(flag);
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::DataToCtrl()
{
    if (!m_pValue)
        return;
    // A pending "-" or "-0" stays while the field holds what it stands for (the page showing
    // back what it stored); a value from elsewhere (another record loaded) replaces it.
    if (!m_Text.m_strPending.empty() && !(m_Text.Clamp(ParseText()) == *m_pValue))
        m_Text.m_strPending.clear();
    SetValue(*m_pValue);
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::CtrlToData()
{
    if (m_pValue)
        *m_pValue = m_Text.Clamp(ParseText());
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::OnChange()
{
    if (m_bInChange)
        return;
    // SetWindowTextA on the EDIT raises EN_UPDATE again; the flag makes that nested call return at
    // once.
    m_bInChange = 1;
    DWORD start = 0, end = 0;
    SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    T value = ParseText();
    if (!m_Text.m_bEmpty)
        Show(value, 0);
    // Replacing the text moves the caret to the start, so the selection read above is put back.
    // Otherwise the next typed digit would land in front.
    SendMessageA(m_hWnd, EM_SETSEL, WPARAM(start), LPARAM(end));
    m_bInChange = 0;
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::OnKillFocus()
{
    if (m_bInChange)
        return;
    m_bInChange = 1;
    T value = ParseText();
    // An edit left blank gets a number here: 5 for a range of 5 to 99, 0 for a range of -5 to 99.
    if (m_Text.m_bEmpty) {
        m_Text.m_bEmpty = 0;
        m_Text.m_strPending.clear();
        value = m_Text.EmptyValue();
    }
    SetValue(value);
    m_bInChange = 0;
}

template <typename T>
int CTRL_EDITVAL_CLASS<T>::OnNotify(WPARAM, LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || !m_Spin.m_wId || header->idFrom != m_Spin.m_wId || header->code != UINT(UDN_DELTAPOS))
        return 0;
    const auto* updown = reinterpret_cast<const NMUPDOWN*>(lParam);
    T value = ParseText();
    m_Text.m_bEmpty = 0;
    // A pending "-" would be shown in place of the stepped number, so it is dropped once the text
    // has been parsed.
    m_Text.m_strPending.clear();
    SetValue(m_Text.StepFrom(value, updown->iDelta));
    return 1;
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::SetValue(T value)
{
    // Show writes nothing while the empty flag is set. Pending text is not cleared here and, for
    // whole types, still wins over value; callers bringing a new number clear it first.
    m_Text.m_bEmpty = 0;
    Show(value, 1);
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::Show(T value, int force)
{
    std::string text;
    if (m_hWnd && m_Text.Show(value, force, text))
        SetWindowTextA(m_hWnd, text.c_str());
}

template <typename T>
T CTRL_EDITVAL_CLASS<T>::ParseText()
{
    // Without a window the buffer stays "", which parses as an emptied edit. Longer text is cut to
    // 1023 characters.
    char text[kTextBufferSize] = "";
    if (m_hWnd)
        GetWindowTextA(m_hWnd, text, sizeof text);
    return m_Text.Parse(text);
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::SetRange(T minimum, T maximum)
{
    // Neither the text nor the bound field changes here; the new limits take effect at the next
    // Show or CtrlToData.
    m_Text.SetRange(minimum, maximum);
    if (m_Spin.m_hWnd)
        m_Spin.SetRange(minimum, maximum);
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::Subclass()
{
    // Subclassing twice would store WndProc as its own predecessor and make it call itself without
    // end.
    if (!m_hWnd || m_lpOldProc)
        return;
    // Set before the procedure is swapped, because WndProc finds its object through this property.
    SetPropA(m_hWnd, kValueEditProperty, this);
    m_lpOldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WndProc)));
}

// Also run when the window is destroyed, so that a later attach to a new window subclasses it.
template <typename T>
void CTRL_EDITVAL_CLASS<T>::Unsubclass()
{
    if (!m_lpOldProc)
        return;
    // The window may be gone, or its property may name another object; then only the stored
    // procedure is forgotten.
    if (IsWindow(m_hWnd) && GetPropA(m_hWnd, kValueEditProperty) == this) {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_lpOldProc));
        RemovePropA(m_hWnd, kValueEditProperty);
    }
    m_lpOldProc = nullptr;
}

template <typename T>
void CTRL_EDITVAL_CLASS<T>::TakeImeResult()
{
    HIMC context = ImmGetContext(m_hWnd);
    if (!context)
        return;
    char result[kTextBufferSize];
    // The result is a byte count with no terminator, hence the explicit length below. Zero means
    // no text, and a negative value is an error.
    LONG length = ImmGetCompositionStringA(context, GCS_RESULTSTR, result, sizeof result - 1);
    ImmReleaseContext(m_hWnd, context);
    if (length <= 0)
        return;
    // Each converted character is sent as if typed, so it passes the WM_CHAR filter and replaces
    // the selection.
    for (char c : ImeResultToValueChars(std::string(result, std::size_t(length))))
        SendMessageA(m_hWnd, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0);
}

template <typename T>
LRESULT CALLBACK CTRL_EDITVAL_CLASS<T>::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CTRL_EDITVAL_CLASS*>(GetPropA(hwnd, kValueEditProperty));
    if (!self)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Read before the switch, since Unsubclass clears m_lpOldProc and WM_DESTROY must still reach
    // the old procedure.
    WNDPROC old = self->m_lpOldProc;
    switch (msg) {
    case WM_DESTROY:
        self->Unsubclass();
        break;
    case WM_CHAR:
        if (!IsValueEditChar(unsigned(wParam)))
            return 0;
        break;
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR) {
            self->TakeImeResult();
            // Not passed on, or the EDIT would insert the full-width characters as well.
            return 0;
        }
        break;
    default:
        break;
    }
    return CallWindowProcA(old, hwnd, msg, wParam, lParam);
}

// The member definitions live in this file, so a further T needs a line here and a matching extern
// line in the header.
template class CTRL_SPIN_CLASS<char>;
template class CTRL_SPIN_CLASS<unsigned char>;
template class CTRL_SPIN_CLASS<short>;
template class CTRL_SPIN_CLASS<int>;
template class CTRL_SPIN_CLASS<double>;
template class CTRL_EDITVAL_CLASS<char>;
template class CTRL_EDITVAL_CLASS<unsigned char>;
template class CTRL_EDITVAL_CLASS<short>;
template class CTRL_EDITVAL_CLASS<int>;
template class CTRL_EDITVAL_CLASS<double>;
