// The GUI test harness of the dialogs.
#include "tests/support/DialogHarness.h"

#include "tests/support/BmpFile.h"

#include <commctrl.h>
#include <doctest/doctest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {
// Reads a dialog template resource; any read past its end marks it damaged.
class TemplateReader {
public:
    // The reader borrows the bytes, which must outlive it. Once a read passes the end, m_ok stays
    // false and later reads give 0, so a parser can run on and ask Ok() at the end.
    TemplateReader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    uint16_t U16()
    {
        // Low byte first: 34 12 reads as 0x1234. The position moves on even when the read fails.
        uint16_t v = 0;
        if (Need(2))
            v = uint16_t(m_data[m_pos] | m_data[m_pos + 1] << 8);
        m_pos += 2;
        return v;
    }
    uint32_t U32()
    {
        // The low word is read in its own statement because the operands of | have no fixed order
        // of evaluation, and both reads move the position.
        uint32_t low = U16();
        return low | uint32_t(U16()) << 16;
    }
    void Skip(std::size_t n)
    {
        Need(n);
        m_pos += n;
    }
    // A zero-ended UTF-16 text.
    void SkipText()
    {
        // Damaged data ends the loop too, since a failed read gives 0.
        while (m_ok && U16() != 0) {
        }
    }
    // A text, an ordinal (0xFFFF and a word) or nothing (0).
    void SkipTextOrOrdinal() { TextOrOrdinal(); }
    // A text, an ordinal (0xFFFF and a word: given as 0xFFFF followed by the word) or nothing (0).
    std::u16string TextOrOrdinal()
    {
        std::u16string text;
        for (uint16_t c = U16(); m_ok && c != 0; c = U16()) {
            text.push_back(char16_t(c));
            // 0xFFFF marks an ordinal only as the first word. FFFF 0080 gives a text of two units,
            // and no closing zero is read after it.
            if (c == 0xFFFF && text.size() == 1) {
                text.push_back(char16_t(U16()));
                break;
            }
        }
        return text;
    }
    // Rounds up to a multiple of 4 counted from the template's start: 13 becomes 16, and 16 stays.
    void AlignDword() { m_pos = (m_pos + 3) & ~std::size_t(3); }
    bool Ok() const { return m_ok; }

private:
    bool Need(std::size_t n)
    {
        if (m_pos + n > m_size)
            m_ok = false;
        return m_ok;
    }

    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// DLGTEMPLATEEX when it starts with version 1 and 0xFFFF, else DLGTEMPLATE.
bool ParseTemplate(const uint8_t* data, std::size_t size, DialogTemplateLayout& layout)
{
    TemplateReader r(data, size);
    // The size is tested first so that a shorter block is never indexed.
    bool extended = size >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0xFF && data[3] == 0xFF;
    uint32_t style = 0;
    // The two forms order these fields differently: the extended one has the style after 12 bytes,
    // the plain one starts with it.
    if (extended) {
        r.Skip(4 + 4 + 4);  // version and signature, help id, extended style
        style = r.U32();
    } else {
        style = r.U32();
        r.Skip(4);  // extended style
    }
    unsigned count = r.U16();
    r.Skip(4);  // x, y
    layout.width = int16_t(r.U16());
    layout.height = int16_t(r.U16());
    r.SkipTextOrOrdinal();  // menu
    r.SkipTextOrOrdinal();  // class
    r.SkipText();           // title
    // The font fields are present only with this style bit. Reading them without it, or skipping
    // them with it, would shift every control that follows.
    if (style & DS_SETFONT) {
        r.Skip(extended ? 6 : 2);  // point size (and weight, italic, character set)
        r.SkipText();
    }
    layout.controls.clear();
    // The Ok() test stops a damaged template from running through its whole claimed count. The
    // control being read when the data ended is still appended, so the layout is complete only
    // when the result is true.
    for (unsigned i = 0; i < count && r.Ok(); ++i) {
        // Each control entry starts on a 4-byte boundary, while the texts and creation data before
        // it can end anywhere.
        r.AlignDword();
        TemplateControl control;
        r.Skip(extended ? 8 : 0);  // help id, extended style
        control.style = r.U32();
        r.Skip(extended ? 0 : 4);  // extended style
        control.x = int16_t(r.U16());
        control.y = int16_t(r.U16());
        control.cx = int16_t(r.U16());
        control.cy = int16_t(r.U16());
        // An id of -1 therefore reads as 0xFFFFFFFF from an extended template and as 0xFFFF from a
        // plain one.
        control.id = extended ? r.U32() : r.U16();
        if (!extended)
            control.id = uint16_t(control.id);
        control.windowClass = r.TextOrOrdinal();
        r.SkipTextOrOrdinal();  // title
        r.Skip(r.U16());        // creation data
        layout.controls.push_back(control);
    }
    return r.Ok();
}

std::string WindowClass(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Window class names ignore case, so the comparison does as well.
bool IsClass(HWND window, const char* name) { return lstrcmpiA(WindowClass(window).c_str(), name) == 0; }
}

std::vector<unsigned> DialogTemplateIds(unsigned dialogId)
{
    // A null name gives the module of the running executable, so the dialog has to be linked into
    // the test program itself.
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(dialogId), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!resource)
        return {};
    HGLOBAL loaded = LoadResource(module, resource);
    const auto* data = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    if (!data)
        return {};
    DialogTemplateLayout layout;
    // A damaged template gives no ids at all rather than the ones read before the damage.
    if (!ParseTemplate(data, SizeofResource(module, resource), layout))
        return {};
    std::vector<unsigned> ids;
    for (const TemplateControl& control : layout.controls)
        ids.push_back(control.id);
    return ids;
}

bool ReadDialogTemplate(const void* data, std::size_t size, DialogTemplateLayout& layout)
{
    return ParseTemplate(static_cast<const uint8_t*>(data), size, layout);
}

// Compares each bound id with the ids of the template, without opening a window. A missing
// template is reported once but counts every entry as missing, and a template without controls
// takes the same path. An id bound twice is looked up and reported for each binding.
int CheckBoundIds(unsigned dialogId, const BoundIds& ids)
{
    std::vector<unsigned> present = DialogTemplateIds(dialogId);
    if (present.empty()) {
        FAIL_CHECK("dialog " << dialogId << " has no template (or a damaged one) in the test's resources");
        return int(ids.Entries().size());
    }
    int missing = 0;
    for (const BoundIds::Entry& entry : ids.Entries()) {
        bool found = false;
        for (unsigned id : present)
            found = found || id == entry.id;
        if (found)
            continue;
        ++missing;
        FAIL_CHECK("dialog " << dialogId << ": " << entry.what << " binds control id " << entry.id
                             << ", which its template lacks");
    }
    return missing;
}

// FAIL_CHECK records the failure and lets the test go on, so callers must cope with a null handle.
HWND DialogDriver::Item(unsigned id) const
{
    HWND item = m_Dialog.m_hWnd ? GetDlgItem(m_Dialog.m_hWnd, int(id)) : nullptr;
    if (!item)
        FAIL_CHECK("dialog " << m_Dialog.m_wResId << " has no control " << id);
    return item;
}

void DialogDriver::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The key is posted, not sent, because IsDialogMessage sees only messages taken from the queue;
// PumpDialog then handles both before this returns.
void DialogDriver::PressKey(unsigned key)
{
    HWND dialog = m_Dialog.m_hWnd;
    HWND focus = GetFocus();
    HWND target = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
    // Bits 16 to 23 of lParam carry the scan code and the low word the repeat count. The release
    // also sets the top two bits, for a key that was down and is going up. Escape, scan code 1,
    // gives 0x00010001 and then 0xC0010001.
    const LPARAM scan = LPARAM(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageA(target, WM_KEYDOWN, key, scan | 1);
    PostMessageA(target, WM_KEYUP, key, scan | 1 | LPARAM(0xC0000000));
    PumpDialog(dialog);
}

void DialogDriver::PumpDialog(HWND dialog)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Checked for every message, since an earlier one may have destroyed the dialog. What is
        // left in the queue is then dispatched plainly.
        if (IsWindow(dialog) && IsDialogMessageA(dialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Sends what a control sends its parent: id in the low word, code in the high word, the control's
// handle in lParam. The dialog has handled it by the time this returns.
void DialogDriver::Notify(unsigned id, unsigned code)
{
    SendMessageA(m_Dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
}

void DialogDriver::Click(unsigned id)
{
    if (HWND button = Item(id))
        SendMessageA(button, BM_CLICK, 0, 0);
    // BM_CLICK is handled at once; the pump then runs whatever the click handler posted.
    Pump();
}

void DialogDriver::SetText(unsigned id, const std::string& text)
{
    HWND edit = Item(id);
    if (!edit)
        return;
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The same order as in an edit control: EN_UPDATE before the new text is drawn, EN_CHANGE
    // after.
    Notify(id, EN_UPDATE);
    Notify(id, EN_CHANGE);
}

void DialogDriver::TypeChars(unsigned id, const std::string& chars)
{
    HWND edit = Item(id);
    // The cast keeps bytes from 0x80 up positive. A signed char of 0x82 would otherwise be
    // sign-extended into a huge WPARAM.
    for (char c : chars)
        if (edit)
            SendMessageA(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
}

void DialogDriver::LeaveEdit(unsigned id) { Notify(id, EN_KILLFOCUS); }

// Setting the selection by message raises no notification, so the dialog is told separately. Any
// control that is not a list box is treated as a combo box. An index of -1 clears the selection.
void DialogDriver::Select(unsigned id, int index)
{
    HWND control = Item(id);
    if (!control)
        return;
    if (IsClass(control, "ListBox")) {
        SendMessageA(control, LB_SETCURSEL, WPARAM(index), 0);
        Notify(id, LBN_SELCHANGE);
        return;
    }
    SendMessageA(control, CB_SETCURSEL, WPARAM(index), 0);
    Notify(id, CBN_SELCHANGE);
}

// Only the notification is sent; the up-down control itself is not moved and the dialog's answer
// is dropped. With the control at 5 and a delta of 1, the dialog gets iPos 5 and iDelta 1, so iPos
// is the position before the change.
void DialogDriver::Spin(unsigned spinId, int delta)
{
    HWND spin = Item(spinId);
    if (!spin)
        return;
    NMUPDOWN change = {};
    change.hdr.hwndFrom = spin;
    change.hdr.idFrom = spinId;
    change.hdr.code = UINT(UDN_DELTAPOS);
    change.iPos = int(SendMessageA(spin, UDM_GETPOS32, 0, 0));
    change.iDelta = delta;
    SendMessageA(m_Dialog.m_hWnd, WM_NOTIFY, WPARAM(spinId), reinterpret_cast<LPARAM>(&change));
}

void DialogDriver::Slide(unsigned id, int position)
{
    HWND trackbar = Item(id);
    if (!trackbar)
        return;
    SendMessageA(trackbar, TBM_SETPOS, TRUE, position);
    // A trackbar reports through the scroll message of its own direction, and TBM_SETPOS alone
    // reports nothing, so the dialog would miss the move without this message.
    UINT message = (GetWindowLongA(trackbar, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(m_Dialog.m_hWnd, message, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(trackbar));
}

std::string DialogDriver::Text(unsigned id) const
{
    // Longer texts are cut to 4095 bytes; a missing control gives an empty text.
    char text[4096] = "";
    if (HWND control = Item(id))
        GetWindowTextA(control, text, sizeof text);
    return text;
}

// -1 stands for no selection as well as for a missing control, since LB_ERR and CB_ERR are both
// -1.
int DialogDriver::Selection(unsigned id) const
{
    HWND control = Item(id);
    if (!control)
        return -1;
    return int(SendMessageA(control, IsClass(control, "ListBox") ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
}

std::vector<std::string> DialogDriver::Items(unsigned id) const
{
    std::vector<std::string> items;
    HWND control = Item(id);
    if (!control)
        return items;
    bool list = IsClass(control, "ListBox");
    int count = int(SendMessageA(control, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        int length = int(SendMessageA(control, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, WPARAM(i), 0));
        // The control writes a closing zero after the text, hence one byte more than the length;
        // the resize below takes it off. An error length of -1 counts as 0 and leaves an empty
        // text.
        std::string text(std::size_t(length > 0 ? length : 0) + 1, '\0');
        SendMessageA(control, list ? LB_GETTEXT : CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(std::size_t(length > 0 ? length : 0));
        items.push_back(text);
    }
    return items;
}

int DialogDriver::CheckState(unsigned id) const
{
    HWND box = Item(id);
    return box ? int(SendMessageA(box, BM_GETCHECK, 0, 0)) : -1;
}

int DialogDriver::SliderPos(unsigned id) const
{
    HWND trackbar = Item(id);
    return trackbar ? int(SendMessageA(trackbar, TBM_GETPOS, 0, 0)) : -1;
}

bool DialogDriver::Enabled(unsigned id) const
{
    HWND control = Item(id);
    return control && IsWindowEnabled(control);
}

// Copies what the display shows of the dialog; a failure only loses the picture.
void DialogDriver::Screenshot(const std::string& name)
{
    HWND window = m_Dialog.m_hWnd;
    if (!window)
        return;
    // The picture is copied from the screen, so the window has to be visible, on top and fully
    // painted first. It is raised without being activated, which leaves the focus where the test
    // put it.
    ShowWindow(window, SW_SHOWNA);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    RECT rect;
    GetWindowRect(window, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    // The negative height makes the rows run top-down, and 32 bits per pixel leave no padding, so
    // pixel (x, y) is at y * width + x.
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a device context.
        SelectObject(memory, old);
        const char* folder = std::getenv("KIT_SCREENSHOT_DIR");
        std::string directory = folder && *folder ? folder : "screenshots";
        CreateDirectoryA(directory.c_str(), nullptr);
        const auto* pixels = static_cast<const uint32_t*>(bits);
        // The mask drops the unused high byte; the rest is already 0xRRGGBB, as WriteBmp24 wants
        // it.
        WriteBmp24(directory + "\\" + name + ".bmp", width, height,
                   [&](int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xFFFFFF; });
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

namespace {
std::string ObjectName(HANDLE object)
{
    char name[256] = "";
    if (!object || !GetUserObjectInformationA(object, UOI_NAME, name, sizeof name, nullptr))
        return "(none)";
    return name;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}
}

std::string WindowingState(unsigned long error)
{
    HWND desktopWindow = GetDesktopWindow();
    std::ostringstream state;
    state << "GetLastError " << error << "; window station " << ObjectName(GetProcessWindowStation())
          << ", desktop " << ObjectName(GetThreadDesktop(GetCurrentThreadId())) << ", desktop window "
          << desktopWindow << (IsWindow(desktopWindow) ? "" : " (gone)") << "; DISPLAY " << Environment("DISPLAY")
          << ", WINEPREFIX " << Environment("WINEPREFIX");
    return state.str();
}

OpenDialog::OpenDialog(DLG_CLASS& dialog) : m_Driver(dialog)
{
    dialog.Create(0, 1);
    // REQUIRE ends the test by an exception. The constructor has not finished then, so the
    // destructor does not run.
    REQUIRE_MESSAGE(dialog.m_hWnd, "dialog " << dialog.m_wResId << " could not be created: " << WindowingState(GetLastError()));
    DialogDriver::Pump();
}

OpenDialog::~OpenDialog()
{
    DLG_CLASS& dialog = m_Driver.m_Dialog;
    // A dialog with a window manager is taken down through Destroy, one without by its bare
    // window. A dialog the test has already closed has no handle and is left alone.
    if (dialog.m_lpWndManager)
        dialog.Destroy();
    else if (dialog.m_hWnd)
        DestroyWindow(dialog.m_hWnd);
    DialogDriver::Pump();
    cHook::Unhook();
}

BindingTestPage::BindingTestPage(WORD resourceId, cWndManager* manager, std::function<void(DLG_CLASS&)> attach)
    : cRoutedDialog(10, 10, resourceId, nullptr, 0, manager), m_Attach(std::move(attach))
{
}

// The controls must be attached before DataToCtrlAll, which fills them from their bound data. The
// page counts as initialized only after that.
void BindingTestPage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (m_Attach)
        m_Attach(*this);
    DataToCtrlAll();
    m_bInitialized = 1;
}

namespace {
// Both pointers are borrowed from the arguments of RunModal and hold only while it runs. A timer
// callback takes no user data, so they reach it through the one global, which allows a single
// modal run at a time.
struct ModalRun {
    DLG_CLASS* dialog = nullptr;
    const std::function<void(DialogDriver&)>* drive = nullptr;
};
ModalRun g_run;

void CALLBACK DriveModal(HWND, UINT, UINT_PTR timer, DWORD)
{
    DLG_CLASS* dialog = g_run.dialog;
    // The timer may fire before the window exists; it is left running and tries again at the next
    // tick.
    if (!dialog || !dialog->m_hWnd)
        return;
    // Stopped and cleared before the drive runs: the drive pumps messages, and another tick would
    // otherwise start it a second time.
    KillTimer(nullptr, timer);
    g_run.dialog = nullptr;
    // Kept apart because the drive may end the dialog, and the check after it needs the handle.
    HWND window = dialog->m_hWnd;
    ShowWindow(window, SW_SHOW);  // a modal dialog shows only once its loop first idles
    DialogDriver driver(*dialog);
    (*g_run.drive)(driver);
    // EndDialog hides the dialog: one still visible was not ended by the drive.
    if (IsWindow(window) && IsWindowVisible(window))
        dialog->End(0);
}
}

int RunModal(DLG_CLASS& dialog, const std::function<void(DialogDriver&)>& drive, int flags)
{
    g_run = {&dialog, &drive};
    // DoModal blocks, so the drive has to be started from inside its message loop. A timer without
    // a window is dispatched there, and SetTimer returns the id it chose.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, DriveModal);
    int result = dialog.DoModal(flags);
    if (result == -1)
        FAIL_CHECK("dialog " << dialog.m_wResId << " did not open: " << WindowingState(GetLastError()));
    // Needed when the dialog never opened and DriveModal did not stop the timer.
    KillTimer(nullptr, timer);
    g_run = ModalRun();
    cHook::Unhook();
    return result;
}
