// Graphic cells: draw frames of the five graphic kinds, the work surfaces and small cells.
#include "game/flow/GraphicCells.h"

#include "game/records/GameGlobals.h"
#include "game/stage/DrawSink.h"
#include "game/stage/GameObject.h"

namespace {

// Turns a graphic's kind, number and frame into a source surface and a dot position on it.
// SelectGraphicFrame stores these in a cDrawFrame for its caller to draw from, then picks the
// video or system pair through UseVideoCopies. DrawGraphicCell uses similar arithmetic but blits
// at once at 16 × 16. SelectCharaSurfaces keeps its choice in globals, so SetVideoStretch has to
// come before it, whereas SelectGraphicFrame asks afresh on each call.
constexpr int kGraphicCellsCell = 32;
constexpr int kSmallCell = 16;
constexpr int kRowsPerColumn = 15;     // block, character, item and mark sheets
constexpr int kShotRows = 30;
constexpr int kCharaSheets = 8;
constexpr int kMirrorColumn = 20;      // display objects: columns 20.. come from the mirrored sheet
constexpr int kCharaExcColumns = 16;
constexpr int kMaxGiantFactor = 16;

int g_bVideoStretch = 0;

DDSURFACEDATA* Surface(int entry)
{
    return &g_Surfaces[entry];
}

// Character sheet 0..7, as drawn or mirrored, in video or in system memory.
DDSURFACEDATA* CharaSheet(int sheet, int mirrored, int system)
{
    // Drawn and mirrored copies lie side by side, so sheet 3 mirrored is 2 * 3 + 1 = 7 places
    // after the first. The image numbers must keep that order in both groups.
    return Surface((system ? IMG_SYSTEM_COPIES : IMG_CHARACTER1) + 2 * sheet + mirrored);
}

// Place 0..3 of the group of Bmp_CharaExc entry `number`: drawn video, mirrored video, drawn
// system, mirrored system.
DDSURFACEDATA* CharaExcSurface(int number, int place)
{
    return &g_CharaExcSurfaces.At(4 * (number - 1) + place);
}

// The cell of frame `cell` of Bmp_CharaExc entry `number`: 16 cells of 32 dots a row, or 16 / g
// cells of 32·g dots for a giant entry of factor g. Gives g (1 for an ordinary entry).
int CharaExcCell(int number, int cell, int& srcX, int& srcY)
{
    const cEdBmpCharaExc& entry = g_Database.m_vBmpCharaExcs.At(number);
    int factor = 1;
    // The clamp keeps perRow at 1 or more, so the divisions below cannot be by zero. Factor 3
    // gives 5 cells a row of 96 dots each; cell 7 is then column 2 of row 1, at (192, 96).
    if (entry.m_bGiant)
        factor = entry.m_nGiantScale < 1 ? 1 : entry.m_nGiantScale > kMaxGiantFactor ? kMaxGiantFactor : entry.m_nGiantScale;
    const int perRow = kCharaExcColumns / factor;
    srcX = cell % perRow * kGraphicCellsCell * factor;
    srcY = cell / perRow * kGraphicCellsCell * factor;
    return factor;
}

int Facing(const cGameObject* obj)
{
    return obj && obj->m_bRight ? 1 : 0;
}

} // namespace

DDSURFACEDATA* g_MarkSheet = nullptr;
DDSURFACEDATA* g_EffectWork = nullptr;
DDSURFACEDATA* g_FilterWork = nullptr;
DDCOLORBLOCK g_InvincibleTints[kInvincibleTintCount] = {};

void SetVideoStretch(int on)
{
    g_bVideoStretch = on ? 1 : 0;
}

int UseVideoCopies()
{
    // Direct3D overrides the switch: the system copies are chosen there even with stretching on.
    return !DDIsD3D() && g_bVideoStretch;
}

void cDrawFrame::SelectGraphicFrame(int use, int kind, int number, int frame, const cGameObject* obj, int animeFrame)
{
    // Reset first, because a cDrawFrame may be filled again after a giant cell and only one case
    // below sets these.
    m_bGiantSheet = 0;
    m_cSheetFactor = 1;
    const int f = Facing(obj);
    switch (kind) {
    case GRAPHIC_BLOCK:
        m_pVideo = m_pVideoMirror = Surface(IMG_BLOCK);
        m_pSystem = m_pSystemMirror = Surface(IMG_BLOCK_SYSTEM);
        // Numbers run down a column of 15 rows: block 17 is column 1, row 2, at (32, 64).
        m_nSrcX = number / kRowsPerColumn * kGraphicCellsCell;
        m_nSrcY = number % kRowsPerColumn * kGraphicCellsCell;
        break;
    case GRAPHIC_CHARA: {
        const int sheet = number / kRowsPerColumn;
        const bool sheetExists = sheet >= 0 && sheet < kCharaSheets;
        if (sheetExists && use == GRAPHIC_USE_CHARA) {
            m_pVideo = CharaSheet(sheet, f, 0);
            m_pSystem = CharaSheet(sheet, f, 1);
            m_pVideoMirror = CharaSheet(sheet, 1 - f, 0);
            m_pSystemMirror = CharaSheet(sheet, 1 - f, 1);
            m_nSrcX = (frame + animeFrame) * kGraphicCellsCell;
        } else if (sheetExists) {
            // Without a character the frame itself names the mirrored sheet: frame 23 is column 3
            // there. The mirror pointers are not set on this path and keep what they held, null in
            // a fresh cDrawFrame.
            const int mirrored = frame >= kMirrorColumn;
            m_pVideo = CharaSheet(sheet, mirrored, 0);
            m_pSystem = CharaSheet(sheet, mirrored, 1);
            m_nSrcX = (mirrored ? frame - kMirrorColumn : frame) * kGraphicCellsCell;
        }
        m_nSrcY = number % kRowsPerColumn * kGraphicCellsCell;
        const DDSURFACEDATA* drawn = sheetExists ? CharaSheet(sheet, 0, 0) : nullptr;
        // The null test must come first: a missing sheet has no size to read, and m_nSrcX was not
        // set for it.
        if (!drawn || m_nSrcY >= drawn->nHeight || m_nSrcX >= drawn->nWidth) {
            m_pVideo = m_pVideoMirror = CharaSheet(0, 0, 0);
            m_pSystem = m_pSystemMirror = CharaSheet(0, 0, 1);
            m_nSrcX = m_nSrcY = 0;
        }
        break;
    }
    case GRAPHIC_ITEM:
        m_pVideo = m_pVideoMirror = Surface(IMG_ITEM);
        m_pSystem = m_pSystemMirror = Surface(IMG_ITEM_SYSTEM);
        // Items are two columns apart, so item 16 starts at (64, 32) and its animation frame 1 is
        // at x 96.
        m_nSrcX = number / kRowsPerColumn * 2 * kGraphicCellsCell + (use == GRAPHIC_USE_ITEM ? animeFrame * kGraphicCellsCell : 0);
        m_nSrcY = number % kRowsPerColumn * kGraphicCellsCell;
        break;
    case GRAPHIC_SHOT:
        if (use == GRAPHIC_USE_CHARA) {
            // Video and system are the same sheet, so the choice at the end makes no difference
            // for shots.
            m_pVideo = m_pSystem = Surface(f ? IMG_SHOT_SHEET_MIRRORED : IMG_SHOT_SHEET);
            m_pVideoMirror = m_pSystemMirror = Surface(f ? IMG_SHOT_SHEET : IMG_SHOT_SHEET_MIRRORED);
        } else {
            m_pVideo = m_pSystem = Surface(IMG_SHOT_SHEET);
        }
        m_nSrcX = number / kShotRows * 2 * kGraphicCellsCell;
        m_nSrcY = number % kShotRows * kGraphicCellsCell;
        break;
    case GRAPHIC_CHARA_EXC: {
        int cell = frame;
        if (use == GRAPHIC_USE_CHARA) {
            m_pVideo = CharaExcSurface(number, f);
            // Places 0 and 1 are video, 2 and 3 system: facing right takes 1 and 3 and leaves 0
            // and 2 as mirrors.
            m_pSystem = CharaExcSurface(number, 2 + f);
            m_pVideoMirror = CharaExcSurface(number, 1 - f);
            m_pSystemMirror = CharaExcSurface(number, 3 - f);
            cell += animeFrame;
        } else {
            m_pVideo = CharaExcSurface(number, 0);
            m_pSystem = CharaExcSurface(number, 2);
        }
        const int factor = CharaExcCell(number, cell, m_nSrcX, m_nSrcY);
        if (g_Database.m_vBmpCharaExcs.At(number).m_bGiant) {
            m_bGiantSheet = 1;
            m_cSheetFactor = static_cast<uint8_t>(factor);
        }
        break;
    }
    default:
        return;
    }
    const int video = UseVideoCopies();
    m_pChosen = video ? m_pVideo : m_pSystem;
    m_pChosenMirror = video ? m_pVideoMirror : m_pSystemMirror;
}

void SelectCharaSurfaces()
{
    const int video = UseVideoCopies();
    g_MarkSheet = Surface(video ? IMG_MARK : IMG_MARK_SYSTEM);
    g_EffectWork = Surface(video ? IMG_WORK_VIDEO : IMG_WORK_SYSTEM);
    // Depends on Direct3D alone, so with DirectDraw stretching it differs from g_EffectWork.
    g_FilterWork = Surface(DDIsD3D() ? IMG_WORK_LARGE_SYSTEM : IMG_WORK_SYSTEM);
}

void DrawGraphicCell(DDSURFACEDATA* dst, int x, int y, int kind, int number, int frame)
{
    cDrawSink& sink = DrawSink();
    switch (kind) {
    case GRAPHIC_BLOCK:
        sink.BltEx(dst, x, y, kSmallCell, kSmallCell, Surface(IMG_BLOCK_SYSTEM), number / kRowsPerColumn * kGraphicCellsCell,
                   number % kRowsPerColumn * kGraphicCellsCell, kGraphicCellsCell, kGraphicCellsCell, 1);
        break;
    case GRAPHIC_CHARA: {
        const int sheet = number / kRowsPerColumn;
        // Draws nothing for a sheet out of range, where SelectGraphicFrame falls back to the first
        // sheet.
        if (sheet < 0 || sheet >= kCharaSheets)
            return;
        sink.BltEx(dst, x, y, kSmallCell, kSmallCell, CharaSheet(sheet, 0, 1), frame * kGraphicCellsCell,
                   number % kRowsPerColumn * kGraphicCellsCell, kGraphicCellsCell, kGraphicCellsCell, 1);
        break;
    }
    case GRAPHIC_ITEM:
        // Columns are 32 dots apart but rows 16, so item 16 is read at (32, 16).
        sink.Blt(dst, x, y, kSmallCell, kSmallCell, Surface(IMG_ITEM_MINI), number / kRowsPerColumn * kGraphicCellsCell,
                 number % kRowsPerColumn * kSmallCell, 1);
        break;
    case GRAPHIC_SHOT:
        sink.BltEx(dst, x, y, kSmallCell, kSmallCell, Surface(IMG_SHOT_SHEET), number / kShotRows * 2 * kGraphicCellsCell,
                   number % kShotRows * kGraphicCellsCell, kGraphicCellsCell, kGraphicCellsCell, 1);
        break;
    case GRAPHIC_CHARA_EXC: {
        int srcX, srcY;
        // The source square grows with the giant factor: factor 2 shrinks 64 × 64 dots to 16 × 16.
        const int size = kGraphicCellsCell * CharaExcCell(number, frame, srcX, srcY);
        sink.BltEx(dst, x, y, kSmallCell, kSmallCell, CharaExcSurface(number, 2), srcX, srcY, size, size, 1);
        break;
    }
    default:
        break;
    }
}
