// Surfaces on every back end: texture sizes, colour-keyed loading, pixel locks, the image table
// load and releasing.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Blit.h"

#include <doctest/doctest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

const uint32_t kMagenta = 0xFF00FF;
// The three channels differ, so a swapped channel order shows. Magenta alone would not reveal red
// and blue exchanged.
const uint32_t kBlue = 0x336699;

void WriteChecker(const char* path, int w = 8, int h = 8)
{
    // Dots whose x + y is odd are magenta: (0, 0) is blue, (1, 0) and (7, 6) are magenta. The
    // tests below rely on this.
    WriteBmp24(path, w, h, [](int x, int y) { return (x + y) % 2 ? kMagenta : kBlue; });
}

// Describes one entry of an image table. All other fields are 0 and the colour key is on; the
// blank sizes matter for an entry named "E", which is made rather than read from a file.
ImageDesc Image(const char* path, int bOptional = 0, int nBlankW = 0, int nBlankH = 0)
{
    ImageDesc image = {};
    std::snprintf(image.szPath, sizeof image.szPath, "%s", path);
    image.bOptional = bOptional;
    image.nBlankWidth = nBlankW;
    image.nBlankHeight = nBlankH;
    image.bColorKey = 1;
    return image;
}

// Opens the back end with a three-entry image table.
bool StartWithTable([[maybe_unused]] DisplayTest& t, TestBackEnd kind, DDSURFACEDATA* table, ImageDesc* images)
{
    // The display goes on using both arrays after the start: a load sees later changes to the
    // descriptions, and DDRelease lets go of the surfaces. They must therefore outlive the
    // display, and each must hold three entries.
    switch (kind) {
#ifdef _WIN32
    // The first argument chooses the back end: 1 for Direct3D, 0 for DirectDraw.
    case TestBackEnd::D3D9: return DDInit(1, t.window.m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, table, images, 3);
    case TestBackEnd::DD7: return DDInit(0, t.window.m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, table, images, 3);
#endif
    default: return DDInitMemory(640, 480, 32, table, images, 3);
    }
}

void LoadImageTable(TestBackEnd kind)
{
    DisplayTest t;
    WriteChecker("sheet.bmp");
    DDSURFACEDATA table[3];
    // One entry of each kind: a blank surface of 32 × 16, a missing file that may be missing, and
    // a file that exists.
    ImageDesc images[3] = {Image("E", 0, 32, 16), Image("gone.bmp", 1), Image("sheet.bmp")};
#ifdef _WIN32
    // Without a 32-bit desktop the DirectDraw variant is passed over rather than failed.
    if (kind == TestBackEnd::DD7 && !t.EnsureDesktopBpp(32))
        return;
#endif
    REQUIRE(StartWithTable(t, kind, table, images));
    const int all[] = {0, 1, 2};
    // The missing optional file in the middle neither fails the load nor keeps the third entry
    // from loading, and no message box appears.
    CHECK(DDLoadImages(table, all, 3));
    CHECK(DDHasSurface(&table[0]));
    CHECK(table[0].nWidth == 32);
    CHECK_FALSE(DDHasSurface(&table[1]));
    CHECK(table[2].nWidth == 8);
    CHECK(ShownBoxes().empty());

    // The same entry now names a missing file that is required. The second load fails there and
    // shows exactly one box with the file's name.
    std::snprintf(images[1].szPath, sizeof images[1].szPath, "%s", "needed.bmp");
    images[1].bOptional = 0;
    CHECK_FALSE(DDLoadImages(table, all, 3));
    REQUIRE(ShownBoxes().size() == 1);
    CHECK(ShownBoxes()[0].text == "needed.bmp の読み込みに失敗！");
    CHECK(ShownBoxes()[0].caption == "エラー");
    CHECK(table[2].nWidth == 8); // the entries after the failure are left as they were
    DDRelease();                  // releases the whole table
    for (const DDSURFACEDATA& sd : table)
        CHECK_FALSE(DDHasPart(&sd));
}

} // namespace

namespace {

void SurfacesOfTheDirectDrawForms(TestBackEnd, DisplayTest&)
{
    // Set before the surface is made, because the blank fill takes its colour from this entry.
    g_DD.palSource[0] = {0x10, 0x20, 0x30, 0};
    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurface(&sd, 20, 10, 0, 1, 0, 0, 0));
    CHECK(sd.nDDMemType == 1);
    // Only the colour bits are compared; the top byte is left out.
    CHECK((ReadPixel(&sd, 19, 9) & 0xFFFFFF) == 0x102030); // filled with colour number 0
    {
        // The inner block ends the lock before the pixel is read back.
        cSurfaceLock lock;
        REQUIRE(lock.Lock(&sd, 32));
        *reinterpret_cast<DWORD*>(lock.PixelAt(3, 4)) = 0x00ABCDEF;
    }
    CHECK((ReadPixel(&sd, 3, 4) & 0xFFFFFF) == 0xABCDEF);
    DDReleaseSurface(&sd);

    WriteChecker("sheet.bmp", 6, 3);
    REQUIRE(DDCreateSurfaceFromFile(&sd, "sheet.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    CHECK(sd.nWidth == 6);
    CHECK(std::string(sd.szFileName) == "sheet.bmp");
    CHECK((ReadPixel(&sd, 0, 0) & 0xFFFFFF) == kBlue);
    CHECK((ReadPixel(&sd, 1, 0) & 0xFFFFFF) == kMagenta);
    // -1 is neither answer, so each check also shows that the call wrote its result.
    int bTooLarge = -1;
    // The return value tells whether the file could be measured, and the output whether it is too
    // large. A width of 6 exceeds 5, which is enough although the height 3 fits in 10.
    CHECK(DDCheckBitmapSize(&bTooLarge, "sheet.bmp", 5, 10));
    CHECK(bTooLarge == 1);
    CHECK(DDCheckBitmapSize(&bTooLarge, "sheet.bmp", 6, 3));
    CHECK(bTooLarge == 0);
    CHECK_FALSE(DDCheckBitmapSize(&bTooLarge, "none.bmp", 6, 3));
    DDReleaseSurface(&sd);
    // A second release of the same record finds nothing to let go, and the record can then be used
    // for another load.
    DDReleaseSurface(&sd);
    CHECK(DDCreateSurfaceFromFile(&sd, "none.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == LOADIMAGE_ERR);

    cSurfaceLock lock;
    CHECK_FALSE(lock.Lock(&sd, 32)); // no back-end part after release
#ifdef _WIN32
    DDSURFACEDESC2 desc = {};
    BYTE* bits = nullptr;
    CHECK_FALSE(DDLock(&sd, desc, &bits, 32));
#endif
}

} // namespace

TEST_CASE("surfaces of the DirectDraw forms: blank fill, lock round trip and bitmap loading")
{
    OnEachStartedBackEnd(DirectDrawFormBackEnds(), SurfacesOfTheDirectDrawForms);
}

// A reload names a surface from its own name field: the source may be the field or a part of it.
TEST_CASE("a surface's name is copied from any text, the field itself or a part of it, cut to fit")
{
    // Longer than the name field, so that the copy has to be cut: 259 letters and the closing zero
    // remain.
    const std::string longText(300, 'a');
    struct Case {
        const char* szName;
        int nFrom; // where in the field "data\\c.bmp" the text starts; -1: szText
        const char* szText;
        std::string strResult;
    };
    const Case cases[] = {
        {"the field itself", 0, nullptr, "data\\c.bmp"},
        {"the field from its second letter on, overlapping where it goes", 1, nullptr, "ata\\c.bmp"},
        {"another text", -1, "new.bmp", "new.bmp"},
        {"no text", -1, nullptr, ""},
        {"a text longer than the field", -1, longText.c_str(), std::string(259, 'a')},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.szName));
        DDSURFACEDATA sd = {};
        // The field is filled afresh for each case, because naming the surface overwrites it.
        std::strcpy(sd.szFileName, "data\\c.bmp");
        // With nFrom 1 the source lies one byte into the target, so the copy moves the text left
        // within itself. A copy that does not allow for overlap could spoil it.
        DDNameSurface(sd.szFileName, c.nFrom >= 0 ? sd.szFileName + c.nFrom : c.szText);
        CHECK(sd.szFileName == c.strResult);
    }
}

TEST_CASE("the image table load passes over optional failures and stops at required ones")
{
    OnEachBackEnd(DrawingBackEnds(), LoadImageTable);
}

#ifdef _WIN32
TEST_CASE("a blank Direct3D surface gets the texture size the device needs")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // Both settings are changed after the start and before the surface is made, since they are
    // read at creation. With powers of two only, 100 × 50 needs a texture of 128 × 64, while the
    // surface keeps its own size.
    g_DD.lpDTCon->bPow2Only = 1;
    g_DD.lpDTCon->dwKeyColor_32 = 0xFF112233;
    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurface(&sd, 100, 50, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    CHECK(sd.nWidth == 100);
    CHECK(sd.nHeight == 50);
    CHECK(sd.nTexWidth == 128);
    CHECK(sd.nTexHeight == 64);
    CHECK(std::string(sd.szSurfaceType) == "OffScreen");
    CHECK(std::string(sd.szFileName) == "E");
    CHECK(sd.lpDT->bRenderTarget == 1);
    CHECK(sd.lpDT->bColorKey == 1);
    CHECK(sd.lpDT->nSerial == 3);
    CHECK(ReadPixel(&sd, 99, 49) == 0xFF112233); // a new render target holds the key colour
    // The newest render target stands last in the restore list. A lost device takes such textures
    // with it, so they have to be known for rebuilding.
    CHECK(DDRestoreList().back() == &sd);

    DDSURFACEDATA deferred;
    // A deferred surface gets its record and sizes but no texture. The texture width stays 100
    // although the power-of-two setting is still on.
    REQUIRE(DDCreateSurface(&deferred, 100, 50, 0, 1, DTMEMORYTYPE_VIDEO_RT, 1, 0));
    CHECK(deferred.nTexWidth == 100); // sizes only
    CHECK(deferred.lpDT->lpTexture == nullptr);

    DDReleaseSurface(&sd);
    DDReleaseSurface(&sd); // the second call finds no back end
    DDReleaseSurface(&deferred);
    CHECK(sd.lpDT == nullptr);
    CHECK(sd.nWidth == 100); // the record keeps its sizes
    // The list holds plain pointers to the records, so a released record that stayed in it would
    // dangle once the record goes.
    for (DDSURFACEDATA* listed : DDRestoreList())
        CHECK(listed != &sd);
}

// A render target makes its texture, its system-memory copy and its quad buffer; a texture in
// system memory its texture and its quad buffer.
TEST_CASE("Direct3D: the device resources a surface makes are counted with their bytes, and held until it is let go")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // nResources counts the device objects, and nTexelCopies how many of them hold the surface's
    // texels. The quad buffer is the one that holds none.
    struct Case {
        const char* name;
        int nMemType;
        long nResources;
        uint64_t nTexelCopies;
    };
    const Case cases[] = {{"render target", DTMEMORYTYPE_VIDEO_RT, 3, 2}, {"system memory", DTMEMORYTYPE_SYSTEM, 2, 1}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The device already has resources of its own, so the test compares differences instead of
        // totals.
        const D3DResourceTally before = D3DResources();
        DDSURFACEDATA sd;
        REQUIRE(DDCreateSurface(&sd, 100, 50, 0, 0, c.nMemType, 0, 0));
        const D3DResourceTally made = D3DResources();
        // Texels are counted by texture size, 4 bytes each, plus four vertices for the quad. If
        // the device rounds 100 × 50 up to 128 × 64, one copy is 32768 bytes and a render target
        // has 65536 and its vertices.
        const uint64_t bytes = c.nTexelCopies * static_cast<uint64_t>(sd.nTexWidth) * sd.nTexHeight * 4 +
                               4 * sizeof(D3DQUADVERTEX);
        CHECK(made.nMade - before.nMade == c.nResources);
        CHECK(made.nMadeBytes - before.nMadeBytes == bytes);
        CHECK(made.nHeld - before.nHeld == c.nResources);
        CHECK(made.nHeldBytes - before.nHeldBytes == bytes);
        DDReleaseSurface(&sd);
        const D3DResourceTally released = D3DResources();
        // The made count only grows; a release lowers what is held and leaves what was made.
        CHECK(released.nMade == made.nMade);
        CHECK(released.nHeld == before.nHeld);
        CHECK(released.nHeldBytes == before.nHeldBytes);
    }
}

TEST_CASE("colour-keyed texels of a loaded bitmap are 0")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    g_DD.lpDTCon->rgbTransmit = {0xFF, 0x00, 0xFF}; // blue, green, red
    WriteChecker("sheet.bmp");
    // The requested type is not what a loaded file ends up with: both video types give a managed
    // texture that is no render target. The third is also noted in the log as unsupported, yet it
    // loads.
    for (int nMemType : {DTMEMORYTYPE_VIDEO_RT, DTMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_NORT}) {
        CAPTURE(nMemType);
        DDSURFACEDATA sd;
        REQUIRE(DDCreateSurfaceFromFile(&sd, "sheet.bmp", 1, 32, 0, nMemType, 0, 0, 0, 0, 0) == 0);
        CHECK(std::string(sd.szSurfaceType) == "OffScreenFromFile");
        CHECK(std::string(sd.szFileName) == "sheet.bmp");
        CHECK(sd.nWidth == 8);
        CHECK(sd.lpDT->bRenderTarget == 0);
        CHECK(sd.lpDT->desc.Pool == (nMemType == DTMEMORYTYPE_SYSTEM ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED));
        // A keyed texel loses its alpha along with its colour, so it is 0 as a whole. Other texels
        // get full alpha.
        CHECK(ReadPixel(&sd, 1, 0) == 0);
        CHECK(ReadPixel(&sd, 0, 0) == (0xFF000000 | kBlue));
        CHECK(ReadPixel(&sd, 7, 6) == 0);
        DDReleaseSurface(&sd);
    }
    CHECK(t.Trace().find("DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。") != std::string::npos);
}

namespace {

// A picture past one band's texels: 1500 × 800 dots make two bands of rows (699 and 101), and
// every dot's colour tells its place.
constexpr int kHugeWidth = 1500, kHugeHeight = 800;

// Red and green carry the low 8 bits of x and y, and blue the high bits, four for each. Dot (1000,
// 700) is 3 × 256 + 232 and 2 × 256 + 188, giving 0xE8BC32. The high parts reach only 5 and 3, so
// no two dots share a colour.
uint32_t HugeDot(int x, int y)
{
    return uint32_t((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x >> 8) << 4 | (y >> 8)));
}

// The stop request of the picture loads, raised from the `raiseAt`th question on (0: never), and
// taken down again with the test.
struct LoadStopScript {
    // The question handed to the loader is a lambda without captures, so its count and limit live
    // in statics that both it and the test can reach.
    static std::atomic<int>& Asked()
    {
        static std::atomic<int> asked{0};
        return asked;
    }
    static int& RaiseAt()
    {
        static int raiseAt = 0;
        return raiseAt;
    }
    explicit LoadStopScript(int raiseAt)
    {
        // Count and limit are set before the question is installed, so nothing left from an
        // earlier script is counted.
        Asked() = 0;
        RaiseAt() = raiseAt;
        // Every question is counted, even when the answer is no. With raiseAt 3 the answers are
        // no, no, yes, and yes from then on; with 0 the second condition keeps it at no.
        SetPictureLoadStop([] { return ++Asked() >= RaiseAt() && RaiseAt() > 0; });
    }
    ~LoadStopScript() { SetPictureLoadStop(nullptr); }
    // A copy's destructor would take down the stop while the original still needs it.
    LoadStopScript(const LoadStopScript&) = delete;
    LoadStopScript& operator=(const LoadStopScript&) = delete;
};

} // namespace

TEST_CASE("a huge picture loaded in bands has every dot at its place, and a close stops it between bands without an error")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    WriteBmp24("huge.bmp", kHugeWidth, kHugeHeight, HugeDot);
    for (int nMemType : {DTMEMORYTYPE_VIDEO_RT, DTMEMORYTYPE_SYSTEM}) {
        CAPTURE(nMemType);
        // This script never stops the load; it is here to count how often the loader asks.
        const LoadStopScript never(0);
        DDSURFACEDATA sd;
        REQUIRE(DDCreateSurfaceFromFile(&sd, "huge.bmp", 0, 32, 0, nMemType, 0, 0, 0, 0, 0) == 0);
        CHECK(sd.nWidth == kHugeWidth);
        CHECK(sd.nHeight == kHugeHeight);
        CHECK(LoadStopScript::Asked() == 3);  // before the load and before each of the two bands
        const std::vector<uint8_t> rgb = SurfaceRGB(&sd, kHugeWidth, kHugeHeight);
        int wrong = 0, firstWrongY = -1;
        for (int y = 0; y < kHugeHeight; ++y)
            for (int x = 0; x < kHugeWidth; ++x) {
                // The picture comes back as three bytes per dot, row after row without padding:
                // red, green, blue.
                const uint8_t* dot = &rgb[(size_t(y) * kHugeWidth + size_t(x)) * 3];
                const uint32_t colour = uint32_t(dot[0] << 16 | dot[1] << 8 | dot[2]);
                // The count goes up only on a mismatch, so the first one alone records its row. A
                // first wrong row of 699 would point at the start of the second band.
                if (colour != HugeDot(x, y) && wrong++ == 0)
                    firstWrongY = y;
            }
        CAPTURE(firstWrongY);
        CHECK(wrong == 0);
        DDReleaseSurface(&sd);
    }

    // Raised at the second band: the load ends there, with no texture, no box and no error line.
    {
        // Question 1 comes before the load, 2 before the first band and 3 before the second, so
        // one band has been done when the stop comes.
        const LoadStopScript atSecondBand(3);
        DDSURFACEDATA sd;
        CHECK(DDCreateSurfaceFromFile(&sd, "huge.bmp", 0, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0) ==
              LOADSTOPPED_ERR);
        CHECK(LoadStopScript::Asked() == 3);
        // The record already has its back-end part although it has no texture, so it still has to
        // be released below.
        REQUIRE(sd.lpDT);
        CHECK(sd.lpDT->lpTexture == nullptr);
        // A stopped load counts as failed for callers that only ask whether a result is good.
        CHECK_FALSE(DDCheckResult(LOADSTOPPED_ERR));
        DDReleaseSurface(&sd);
    }
    // Raised before a table load: no picture is loaded, and no box says that one failed.
    {
        // The very first question is answered with yes.
        const LoadStopScript atOnce(1);
        DDSURFACEDATA table[1];
        ImageDesc images[1] = {Image("huge.bmp")};
        // The image table of the display is replaced by a local one. It has to be put back before
        // this block ends, or the global pointer would outlive the array.
        ImageDesc* const previous = g_DD.lpImageTable;
        g_DD.lpImageTable = images;
        const int first[] = {0};
        CHECK_FALSE(DDLoadImages(table, first, 1));
        CHECK_FALSE(DDHasSurface(&table[0]));
        g_DD.lpImageTable = previous;
    }
    CHECK(ShownBoxes().empty());
    CHECK(t.Log().find("テクスチャの作成に失敗") == std::string::npos);
    CHECK(t.Log().find("Err") == std::string::npos);
}

TEST_CASE("loading a bitmap file frees the bitmap it measured")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    WriteChecker("sheet.bmp");
    DDSURFACEDATA sd;
    // One load happens before counting, so objects that are made once and kept are already in the
    // first number.
    REQUIRE(DDCreateSurfaceFromFile(&sd, "sheet.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 20; ++i) {
        DDReleaseSurface(&sd);
        REQUIRE(DDCreateSurfaceFromFile(&sd, "sheet.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    }
    DWORD after = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // A bitmap left behind by each load would add 20 objects over the loop. The margin of 2 allows
    // for objects that have nothing to do with it.
    CHECK(after <= before + 2);
    DDReleaseSurface(&sd);
}

TEST_CASE("a missing file gives the load error and names it in the log")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSURFACEDATA sd;
    CHECK(DDCreateSurfaceFromFile(&sd, "missing.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == LOADIMAGE_ERR);
    CHECK(t.Log().find("LoadImage Err missing.bmp\n") != std::string::npos);
    // Only the loader's own error codes count as failures. A result of 0 passes, and so does
    // another negative number such as -5, so the sign alone decides nothing.
    CHECK_FALSE(DDCheckResult(LOADIMAGE_ERR));
    CHECK_FALSE(DDCheckResult(CREATESURFACE_ERR));
    CHECK_FALSE(DDCheckResult(SETCOLORKEY_ERR));
    CHECK(DDCheckResult(0));
    CHECK(DDCheckResult(-5));
    DDReleaseSurface(&sd);
}

TEST_CASE("a lock-write-unlock of a render-target texture shows in the next draw")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurface(&sd, 64, 64, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    {
        cSurfaceLock lock;
        REQUIRE(lock.Lock(&sd, 32));
        CHECK(lock.m_nBytes == 4);
        // The pitch is in pixels, not bytes, and may be larger than the width. PixelAt is
        // therefore used to find a dot.
        CHECK(lock.m_nPitch >= 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                *reinterpret_cast<DWORD*>(lock.PixelAt(x, y)) = x < 32 ? 0xFFFF0000 : 0xFF0000FF;
        // The texture has to be unlocked before it is drawn. Unlocking also clears the lock's
        // surface, so a second call has nothing to do and still reports 0.
        CHECK(DDUnlockSurface(lock) == 0);
        CHECK(lock.m_lpSD == nullptr);
        CHECK(DDUnlockSurface(lock) == 0); // nothing held
    }
    // The black ground lets the check at x = 99, one dot left of the blit, show that nothing was
    // drawn outside it.
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF000000);
    DDBlt(&BackBuffer, 100, 200, 64, 64, &sd, 0, 0, 0);
    // Screen dot (110, 210) shows source dot (10, 10) in the red half, and (150, 250) shows (50,
    // 50) in the blue half.
    CHECK((ReadPixel(&BackBuffer, 110, 210) & 0xFFFFFF) == 0xFF0000);
    CHECK((ReadPixel(&BackBuffer, 150, 250) & 0xFFFFFF) == 0x0000FF);
    CHECK((ReadPixel(&BackBuffer, 99, 210) & 0xFFFFFF) == 0);
    CHECK(DDPresent(60, 0, 0) == 1);
    DDReleaseSurface(&sd);
}

// A lock of a device texture waits for every draw queued before it; the device never draws from a
// texture in system memory, so its locks need not reach the device.
TEST_CASE("a texture in system memory is read and written in memory: no lock reaches the device")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSURFACEDATA system;
    REQUIRE(DDCreateSurface(&system, 16, 16, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    // The fill counts too: the lock counter checked at the end covers the fill, the lock, both
    // reads and the blit.
    DDFillRectRGB(&system, 0, 0, 16, 16, 0xFF336699);
    {
        cSurfaceLock lock;
        REQUIRE(lock.Lock(&system, 32));
        *reinterpret_cast<DWORD*>(lock.PixelAt(5, 6)) = 0xFFFF0000;
    }
    CHECK(ReadPixel(&system, 5, 6) == 0xFFFF0000);
    CHECK(ReadPixel(&system, 6, 6) == 0xFF336699);
    // Drawn onto the screen by pixels, from what was written in memory.
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF000000);
    // The blit starts at (100, 100), so the dot written at (5, 6) appears at (105, 106) with its
    // untouched neighbour beside it.
    DDBlt(&BackBuffer, 100, 100, 16, 16, &system, 0, 0, 0);
    CHECK((ReadPixel(&BackBuffer, 105, 106) & 0xFFFFFF) == 0xFF0000);
    CHECK((ReadPixel(&BackBuffer, 106, 106) & 0xFFFFFF) == 0x336699);
    CHECK(system.lpDT->nLocks == 0);
    DDReleaseSurface(&system);
}

TEST_CASE("locking BackBuffer while the virtual back buffer is on locks VirBackBuffer")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDUseVirtualBackBuffer(1);
    cSurfaceLock lock;
    REQUIRE(lock.Lock(&BackBuffer, 32));
    // The lock records the surface it really holds, not the one asked for, so that unlocking
    // reaches the right one.
    CHECK(lock.m_lpSD == &VirBackBuffer);
    // Let go while the virtual buffer is still on, since that is the surface held.
    DDUnlockSurface(lock);
    DDUseVirtualBackBuffer(0);
}

TEST_CASE("a 16-bit texture with rows of 512 bytes has a pitch of 256 pixels")
{
    DisplayTest t;
    // A windowed 16-bit device needs a 16-bit desktop; the texture format alone is what counts.
    REQUIRE(t.Init(1));
    // The device runs in 32 bits; format and depth are overridden before the surface is made, and
    // the lock below asks for 16 bits to match.
    g_DD.lpDTCon->fmtTexture = D3DFMT_A1R5G5B5;
    g_DD.nBpp = 16;
    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurface(&sd, 256, 4, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    cSurfaceLock lock;
    REQUIRE(lock.Lock(&sd, 16));
    CHECK(lock.m_nBytes == 2);
    // 256 dots of 2 bytes make rows of 512 bytes, and 512 / 2 = 256. A pitch left in bytes would
    // be twice as large.
    CHECK(lock.m_nPitch == 256);
    // The lock object lives until the end of the test, so it is unlocked by hand before its
    // surface is released.
    DDUnlockSurface(lock);
    DDReleaseSurface(&sd);
}

TEST_CASE("surfaces added to and removed from containers")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    cCheckedList<DDSURFACEDATA> surfaces;
    cCheckedList<ImageDesc> images;
    // Surface and description are added as a pair, so both lists stay in step: the first pair has
    // the colour key, the second memory type 1.
    REQUIRE(DDAddSurfaceToList(surfaces, images, 16, 16, 1, 0, 0, 0));
    REQUIRE(DDAddSurfaceToList(surfaces, images, 8, 8, 0, 0, 1, 0));
    CHECK(images.back().nMemType == 1);
    CHECK(images.front().bColorKey == 1);

    // A record that is in neither list is refused, and nothing is removed.
    DDSURFACEDATA stranger;
    CHECK_FALSE(DDRemoveSurfaceFromList(surfaces, images, &stranger));
    CHECK(surfaces.size() == 2);
    // The surface is found by its address, and the description at the same place goes with it.
    // What remains is the second pair: width 8 and memory type 1.
    CHECK(DDRemoveSurfaceFromList(surfaces, images, &surfaces.front()));
    CHECK(surfaces.size() == 1);
    CHECK(images.size() == 1);
    CHECK(surfaces.front().nWidth == 8);
    CHECK(images.front().nMemType == 1);
    // Releasing a container lets go of the back-end parts and keeps the entries, which is why the
    // front can still be read afterwards.
    DDReleaseSurfaceList(surfaces);
    CHECK(surfaces.front().lpDT == nullptr);

    cCheckedVector<DDSURFACEDATA> vector;
    cCheckedVector<ImageDesc> vectorImages;
    REQUIRE(DDAddSurface(vector, vectorImages, 4, 4, 0, 0, 0, 0));
    DDReleaseSurfaceVector(vector);
    CHECK(vector.At(0).lpDT == nullptr);
}

TEST_CASE("per-cell mirroring of a loaded sheet under Direct3D")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // Two 4-pixel cells; column x carries the value x in its red channel.
    WriteBmp24("cells.bmp", 8, 2, [](int x, int) { return static_cast<uint32_t>(x * 16) << 16; });
    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurfaceFromFile(&sd, "cells.bmp", 0, 32, 0, 0, 0, 0, 4, 0, 0) == 0);
    CHECK(sd.nMirrorWidth == 4);
    // Each cell is turned within itself and the cells keep their places: column x shows 4 × (x /
    // 4) + 3 - x % 4. Column 5 shows 4 + 3 - 1 = 6.
    const int expected[8] = {3, 2, 1, 0, 7, 6, 5, 4};
    for (int x = 0; x < 8; ++x) {
        CAPTURE(x);
        CHECK(((ReadPixel(&sd, x, 1) >> 16) & 0xFF) == static_cast<uint32_t>(expected[x] * 16));
    }
    DDReleaseSurface(&sd);

    // A cell height without a cell width builds no mirror.
    REQUIRE(DDCreateSurfaceFromFile(&sd, "cells.bmp", 0, 32, 0, 0, 0, 0, 0, 1, 0) == 0);
    // Column 0 still shows the value 0, so the sheet was left as loaded.
    CHECK(((ReadPixel(&sd, 0, 0) >> 16) & 0xFF) == 0);
    DDReleaseSurface(&sd);
}

TEST_CASE("Direct3D: a DirectDraw-only record linked to its base is blitted from the base, mirrored per cell when it is")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // Two 4-pixel cells; column x carries the value x in its red channel.
    WriteBmp24("cells.bmp", 8, 2, [](int x, int) { return static_cast<uint32_t>(x * 16) << 16; });
    DDSURFACEDATA base, mirrored, copy, target;
    REQUIRE(DDCreateSurfaceFromFile(&base, "cells.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurfaceFromFile(&mirrored, "cells.bmp", 0, 32, 0, 0, 1, 0, 4, 0, 0) == 0);
    REQUIRE(DDCreateSurfaceFromFile(&copy, "cells.bmp", 0, 32, 1, 0, 1, 0, 0, 0, 0) == 0);
    // Both records are linked by hand to the loaded base, from which the blits below take their
    // dots.
    mirrored.lpMirror = copy.lpMirror = &base;
    REQUIRE(DDCreateSurface(&target, 8, 2, 0, 0, 0, 0, 0));
    DDBlt(&target, 0, 0, 4, 2, &mirrored, 4, 0, 0);
    DDBlt(&target, 4, 0, 4, 2, &copy, 4, 0, 0);
    // Both blits ask for source columns 4 to 7. The mirrored record gives them turned within the
    // second cell, 7 to 4, and the plain copy gives them in order.
    const int expected[8] = {7, 6, 5, 4, 4, 5, 6, 7};
    for (int x = 0; x < 8; ++x) {
        CAPTURE(x);
        CHECK(((ReadPixel(&target, x, 1) >> 16) & 0xFF) == static_cast<uint32_t>(expected[x] * 16));
    }
    // The base goes last, because two of the other records still point to it.
    for (DDSURFACEDATA* sd : {&target, &copy, &mirrored, &base})
        DDReleaseSurface(sd);
}
#endif
