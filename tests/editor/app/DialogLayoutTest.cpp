// The dialog templates of both programs as they come out on this machine's screen: the Japanese
// system faces they name drawn in their designed metrics, every control inside its dialog and
// either inside or outside each group box (never across its frame), every label's text within its
// control, and every dialog and property sheet within a 1024 × 768 screen.
#include "tests/support/DialogHarness.h"
#include "tests/support/ProgramProcess.h"

#include <commctrl.h>
#include <doctest/doctest.h>
#include <prsht.h>

#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A 9-point face on a 96-dpi screen: a 12-pixel em.
constexpr int kNinePointPixels = 12;

// The game's display-mode dialog, in "ＭＳ Ｐゴシック" 9 as every template.
constexpr unsigned kBootDialogId = 103;

// One template of a program's resources.
struct DialogResource {
    std::string program;
    unsigned id;
    const DLGTEMPLATE* data;
    std::size_t size;
};

// A program's executable opened as resources only; its dialog templates in id order.
class ProgramResources {
public:
    ProgramResources(const char* name, const std::string& path)
        : m_name(name), m_module(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
    {
    }
    ~ProgramResources()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

    bool Loaded() const { return m_module != nullptr; }

    std::vector<DialogResource> Dialogs() const
    {
        std::vector<unsigned> ids;
        EnumResourceNamesA(m_module, MAKEINTRESOURCEA(5), CollectId, LONG_PTR(&ids));  // RT_DIALOG
        std::vector<DialogResource> dialogs;
        for (unsigned id : ids) {
            HRSRC found = FindResourceA(m_module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
            HGLOBAL loaded = found ? LoadResource(m_module, found) : nullptr;
            dialogs.push_back({m_name, id, static_cast<const DLGTEMPLATE*>(loaded ? LockResource(loaded) : nullptr),
                               found ? std::size_t(SizeofResource(m_module, found)) : 0});
        }
        return dialogs;
    }

private:
    static BOOL CALLBACK CollectId(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids)
    {
        if (IS_INTRESOURCE(name))
            reinterpret_cast<std::vector<unsigned>*>(ids)->push_back(unsigned(ULONG_PTR(name)));
        return TRUE;
    }

    std::string m_name;
    HMODULE m_module;
};

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The style of a template, plain or extended.
DWORD TemplateStyle(const DLGTEMPLATE* data)
{
    const auto* words = reinterpret_cast<const WORD*>(data);
    if (words[0] == 1 && words[1] == 0xFFFF)
        return reinterpret_cast<const DWORD*>(data)[3];
    return data->style;
}

bool IsPage(const DLGTEMPLATE* data) { return (TemplateStyle(data) & WS_CHILD) != 0; }

bool IsComboBox(const TemplateControl& control)
{
    return control.windowClass == std::u16string{0xFFFF, 0x85} || control.windowClass == u"ComboBox";
}

// A window made from a template for measuring: a page inside a hidden holder, any other dialog
// on its own; hidden once made.
class MeasuredDialog {
public:
    explicit MeasuredDialog(const DLGTEMPLATE* data)
    {
        if (IsPage(data))
            m_holder = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, kScreenWidth, kScreenHeight, nullptr,
                                       nullptr, nullptr, nullptr);
        m_dialog = CreateDialogIndirectParamW(GetModuleHandleA(nullptr), data, m_holder, PlainDialogProc, 0);
        if (!m_dialog)
            return;
        ShowWindow(m_dialog, SW_HIDE);
        m_textDc = CreateCompatibleDC(nullptr);
        m_oldFont = SelectObject(m_textDc, HFONT(SendMessageW(m_dialog, WM_GETFONT, 0, 0)));
    }
    ~MeasuredDialog()
    {
        if (m_textDc) {
            SelectObject(m_textDc, m_oldFont);
            DeleteDC(m_textDc);
        }
        if (m_dialog)
            DestroyWindow(m_dialog);
        if (m_holder)
            DestroyWindow(m_holder);
    }
    MeasuredDialog(const MeasuredDialog&) = delete;
    MeasuredDialog& operator=(const MeasuredDialog&) = delete;

    HWND Window() const { return m_dialog; }
    // A device context with the dialog's font, which all its controls share.
    HDC TextDc() const { return m_textDc; }

    std::vector<HWND> Controls() const
    {
        std::vector<HWND> controls;
        for (HWND child = GetWindow(m_dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            controls.push_back(child);
        return controls;
    }

    // A control's rectangle in the dialog's client coordinates.
    RECT Place(HWND control) const
    {
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

private:
    HWND m_holder = nullptr;
    HWND m_dialog = nullptr;
    HDC m_textDc = nullptr;
    HGDIOBJ m_oldFont = nullptr;
};

std::string WindowClassName(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::wstring WindowTextOf(HWND window)
{
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, &text[0], int(text.size()))));
    return text;
}

std::string Utf8Text(const std::wstring& text)
{
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(size_t(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &out[0], int(out.size()),
                                          nullptr, nullptr)));
    return out;
}

// What the text of a label needs under the dialog's font (selected in `dc`), drawn as its control
// draws it (`format`): a wrapping label breaks its lines within `width` pixels.
SIZE TextNeeds(HDC dc, const std::wstring& text, int width, UINT format)
{
    RECT rect = {0, 0, width, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &rect, format | DT_CALCRECT);
    return {rect.right, rect.bottom};
}

// The room a control gives its text, in pixels (width, height), and how it draws it; false for a
// control that shows no text of its template. `dc` holds the dialog's font.
bool LabelRoom(HWND control, HDC dc, SIZE& room, UINT& format)
{
    RECT client;
    GetClientRect(control, &client);
    room = {client.right, client.bottom};
    const std::string kind = WindowClassName(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    format = DT_EXPANDTABS;
    if (lstrcmpiA(kind.c_str(), "Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
            return false;
        format |= (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP || (style & SS_CENTERIMAGE)) ? DT_SINGLELINE
                                                                                             : DT_WORDBREAK;
        if (style & SS_NOPREFIX)
            format |= DT_NOPREFIX;
        return true;
    }
    if (lstrcmpiA(kind.c_str(), "Button") != 0)
        return false;
    format |= (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    const LONG type = style & BS_TYPEMASK;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
        type == BS_3STATE || type == BS_AUTO3STATE) {
        if (style & BS_PUSHLIKE)
            return true;
        // The box (12 pixels and its frame at 96 dpi), a gap of half the width of "0" and the
        // label's own inset of 2 pixels, as Wine lays a check box out.
        INT zeroWidth = 0;
        GetCharWidth32W(dc, L'0', L'0', &zeroWidth);
        room.cx -= 13 + zeroWidth / 2 + 2;
        return true;
    }
    if (type == BS_GROUPBOX) {
        // The caption sits on the frame between two indents.
        room.cx -= 2 * 8;
        format = DT_SINGLELINE | DT_EXPANDTABS;
        return true;
    }
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
        return false;
    // A push button's text stays clear of its raised edge.
    room.cx -= 2 * 2;
    return true;
}

std::string DescribeControl(const DialogResource& dialog, HWND control)
{
    return dialog.program + " dialog " + std::to_string(dialog.id) + " control " +
           std::to_string(GetDlgCtrlID(control)) + " (" + WindowClassName(control) + " \"" +
           Utf8Text(WindowTextOf(control)) + "\")";
}

// Every dialog template of both programs, with the programs' resources kept open meanwhile.
struct BothPrograms {
    ProgramResources editor{"editor", WindowsPath(KIT_EDITOR_EXE)};
    ProgramResources game{"game", WindowsPath(KIT_GAME_EXE)};

    std::vector<DialogResource> Dialogs() const
    {
        std::vector<DialogResource> all = editor.Dialogs();
        for (const DialogResource& dialog : game.Dialogs())
            all.push_back(dialog);
        return all;
    }
};

// A property sheet of one page made from a template, as the editor's sheets are made; its outer
// size is that of a sheet whose largest page this is.
SIZE SheetSize(const DLGTEMPLATE* page)
{
    PROPSHEETPAGEW sheetPage = {};
    sheetPage.dwSize = sizeof sheetPage;
    sheetPage.dwFlags = PSP_DLGINDIRECT;
    sheetPage.hInstance = GetModuleHandleA(nullptr);
    sheetPage.pResource = page;
    sheetPage.pfnDlgProc = PlainDialogProc;
    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&sheetPage);
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_MODELESS;
    header.hInstance = GetModuleHandleA(nullptr);
    header.pszCaption = L"";
    header.nPages = 1;
    header.phpage = &handle;
    HWND sheet = HWND(PropertySheetW(&header));
    if (!sheet)
        return {0, 0};
    RECT rect;
    GetWindowRect(sheet, &rect);
    DestroyWindow(sheet);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// A control of the template lies within its dialog (in dialog units, as the template places it).
void CheckInside(const DialogResource& dialog, const MeasuredDialog& measured, const DialogTemplateLayout& layout,
                 const TemplateControl& control, HWND window)
{
    if (control.x < 0 || control.y < 0 || control.x + control.cx > layout.width)
        FAIL_CHECK(DescribeControl(dialog, window) << " spans " << control.x << "-" << control.x + control.cx
                                                   << " across a dialog " << layout.width << " units wide");
    if (!IsComboBox(control)) {
        if (control.y + control.cy > layout.height)
            FAIL_CHECK(DescribeControl(dialog, window) << " spans " << control.y << "-" << control.y + control.cy
                                                       << " down a dialog " << layout.height << " units tall");
        return;
    }
    // A combo box's height in its template is that of its open list, which may reach past the
    // dialog; its closed field must not.
    RECT client;
    GetClientRect(measured.Window(), &client);
    const LONG bottom = measured.Place(window).bottom;
    if (bottom > client.bottom)
        FAIL_CHECK(DescribeControl(dialog, window) << " ends at " << bottom << " in a dialog " << client.bottom
                                                   << " pixels tall");
}

// A label's text is drawn whole within its control under the dialog's font.
void CheckLabelFits(const DialogResource& dialog, const MeasuredDialog& measured, HWND window)
{
    SIZE room;
    UINT format = 0;
    const std::wstring text = WindowTextOf(window);
    if (text.empty() || !LabelRoom(window, measured.TextDc(), room, format))
        return;
    const SIZE needs = TextNeeds(measured.TextDc(), text, room.cx, format);
    if (needs.cx > room.cx || needs.cy > room.cy)
        FAIL_CHECK(DescribeControl(dialog, window) << " needs " << needs.cx << "x" << needs.cy
                                                   << " pixels for its text, has " << room.cx << "x" << room.cy);
}

bool IsGroupBox(HWND window)
{
    return lstrcmpiA(WindowClassName(window).c_str(), "Button") == 0 &&
           (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Encloses(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && outer.right >= inner.right && outer.top <= inner.top &&
           outer.bottom >= inner.bottom;
}

// Nothing of the control is on the screen: its template hides it, or it is a picture static
// without a picture.
bool DrawsNothing(HWND control)
{
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (!(style & WS_VISIBLE))
        return true;
    if (lstrcmpiA(WindowClassName(control).c_str(), "Static") != 0)
        return false;
    const LONG type = style & SS_TYPEMASK;
    if (type == SS_BITMAP)
        return !SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0);
    if (type == SS_ICON)
        return !SendMessageW(control, STM_GETIMAGE, IMAGE_ICON, 0);
    return false;
}

// No control crosses the frame of a group box: each lies wholly inside the frame or wholly
// outside it (or holds the whole group box, as an outer group box does). The frame's top line
// runs through the middle of the caption, and the caption's text is part of the frame; a control
// right above the group may reach past the template's top of the group, not past its line. What
// draws nothing crosses nothing.
void CheckGroupFrames(const DialogResource& dialog, const MeasuredDialog& measured, const std::vector<HWND>& windows)
{
    TEXTMETRICW metrics;
    GetTextMetricsW(measured.TextDc(), &metrics);
    for (HWND group : windows) {
        if (!IsGroupBox(group))
            continue;
        const RECT whole = measured.Place(group);
        RECT frame = whole;
        frame.top += metrics.tmHeight / 2;
        const std::wstring caption = WindowTextOf(group);
        RECT captionText = frame;
        if (!caption.empty()) {
            // Drawn from an indent on the line, as Wine draws it, with a blank on either side.
            const SIZE needs = TextNeeds(measured.TextDc(), caption, 0, DT_SINGLELINE | DT_EXPANDTABS);
            captionText = {frame.left + 8, frame.top - metrics.tmHeight / 2, frame.left + 8 + needs.cx + 4,
                           frame.top - metrics.tmHeight / 2 + metrics.tmHeight};
        }
        for (HWND control : windows) {
            if (control == group || DrawsNothing(control))
                continue;
            const RECT place = measured.Place(control);
            if (Encloses(place, whole))
                continue;
            const bool inside = place.left >= frame.left && place.right <= frame.right && place.top >= frame.top &&
                                place.bottom <= frame.bottom;
            const bool crossesCaption = !caption.empty() && Overlap(place, captionText);
            if ((inside || !Overlap(place, frame)) && !crossesCaption)
                continue;
            FAIL_CHECK(DescribeControl(dialog, control)
                       << " at " << place.left << "," << place.top << "-" << place.right << "," << place.bottom
                       << " crosses the frame of " << DescribeControl(dialog, group) << " at " << frame.left << ","
                       << frame.top << "-" << frame.right << "," << frame.bottom);
        }
    }
}

// The dialog, or the sheet a page makes, fits a 1024 x 768 screen.
void CheckOnScreen(const DialogResource& dialog, const MeasuredDialog& measured)
{
    SIZE outer = {0, 0};
    if (IsPage(dialog.data)) {
        outer = SheetSize(dialog.data);
    } else {
        RECT rect;
        GetWindowRect(measured.Window(), &rect);
        outer = {rect.right - rect.left, rect.bottom - rect.top};
    }
    CHECK(outer.cx > 0);
    if (outer.cx > kScreenWidth || outer.cy > kScreenHeight)
        FAIL_CHECK(dialog.program << " dialog " << dialog.id
                                  << std::string(IsPage(dialog.data) ? " (as a sheet's page)" : "") << " is "
                                  << outer.cx << "x" << outer.cy << " pixels on the screen");
}

struct FaceCase {
    const wchar_t* face;
    bool fixedPitch;
};

} // namespace

TEST_CASE("the Japanese system faces the programs name are drawn in their designed metrics")
{
    // Every face, fixed-pitch or not, has full-width glyphs one em wide; the fixed-pitch faces have
    // half-width glyphs half an em wide. The line is the em plus the rounding of ascent and descent.
    const FaceCase faces[] = {
        {L"ＭＳ Ｐゴシック", false}, {L"MS PGothic", false}, {L"MS UI Gothic", false},
        {L"ＭＳ ゴシック", true},    {L"MS Gothic", true},   {L"ＭＳ 明朝", true},
        {L"MS Mincho", true},        {L"ＭＳ Ｐ明朝", false},
    };
    HDC screen = GetDC(nullptr);
    REQUIRE(GetDeviceCaps(screen, LOGPIXELSY) == 96);
    for (const FaceCase& face : faces) {
        CAPTURE(Utf8Text(face.face));
        LOGFONTW request = {};
        request.lfHeight = -kNinePointPixels;
        request.lfCharSet = SHIFTJIS_CHARSET;
        lstrcpyW(request.lfFaceName, face.face);
        HFONT font = CreateFontIndirectW(&request);
        HGDIOBJ old = SelectObject(screen, font);
        TEXTMETRICW metrics;
        GetTextMetricsW(screen, &metrics);
        SIZE fullWidth;
        GetTextExtentPoint32W(screen, L"漢字", 2, &fullWidth);
        SIZE halfWidth;
        GetTextExtentPoint32W(screen, L"Aa", 2, &halfWidth);
        SelectObject(screen, old);
        DeleteObject(font);

        CHECK(fullWidth.cx == 2 * kNinePointPixels);
        CHECK(metrics.tmHeight >= kNinePointPixels);
        CHECK(metrics.tmHeight <= kNinePointPixels + 2);
        if (face.fixedPitch)
            CHECK(halfWidth.cx == kNinePointPixels);
    }
    ReleaseDC(nullptr, screen);

    // The dialog units of a template in "ＭＳ Ｐゴシック" 9: 4 units across are the average of its
    // Latin letters, 7 pixels; 8 units down are its line.
    ProgramResources game("game", WindowsPath(KIT_GAME_EXE));
    REQUIRE(game.Loaded());
    const DLGTEMPLATE* bootDialog = nullptr;
    for (const DialogResource& dialog : game.Dialogs())
        if (dialog.id == kBootDialogId)
            bootDialog = dialog.data;
    REQUIRE(bootDialog);
    MeasuredDialog boot(bootDialog);
    REQUIRE(boot.Window());
    RECT units = {0, 0, 4, 8};
    MapDialogRect(boot.Window(), &units);
    CHECK(units.right == 7);
    CHECK(units.bottom >= kNinePointPixels);
    CHECK(units.bottom <= kNinePointPixels + 1);
}

TEST_CASE("every dialog of both programs: its controls inside it and across no group's frame, their labels whole, "
          "the whole on the screen")
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    BothPrograms programs;
    REQUIRE(programs.editor.Loaded());
    REQUIRE(programs.game.Loaded());
    const std::vector<DialogResource> dialogs = programs.Dialogs();
    REQUIRE(dialogs.size() > 50);

    for (const DialogResource& dialog : dialogs) {
        CAPTURE(dialog.program);
        CAPTURE(dialog.id);
        REQUIRE(dialog.data);
        MeasuredDialog measured(dialog.data);
        REQUIRE(measured.Window());
        DialogTemplateLayout layout;
        REQUIRE(ReadDialogTemplate(dialog.data, dialog.size, layout));
        const std::vector<HWND> windows = measured.Controls();
        REQUIRE(windows.size() == layout.controls.size());

        for (std::size_t i = 0; i < windows.size(); ++i) {
            CheckInside(dialog, measured, layout, layout.controls[i], windows[i]);
            CheckLabelFits(dialog, measured, windows[i]);
        }
        CheckGroupFrames(dialog, measured, windows);
        CheckOnScreen(dialog, measured);
    }
}
