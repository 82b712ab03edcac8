// The Wine prefix has the font that window captions draw their buttons with: without it the close,
// minimise and maximise buttons show as the letters r, 0 and 1.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

TEST_CASE("the caption buttons' font, Marlett, is a font of its own and not a substitute")
{
    LOGFONTA wanted = {};
    wanted.lfHeight = -13;
    wanted.lfCharSet = SYMBOL_CHARSET;
    lstrcpyA(wanted.lfFaceName, "Marlett");
    HFONT font = CreateFontIndirectA(&wanted);
    REQUIRE(font);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof face, face);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    CHECK(std::string(face) == "Marlett");
    CHECK(metrics.tmCharSet == SYMBOL_CHARSET);
}
