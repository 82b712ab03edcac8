// The game's display and adapter report and the display queries behind it.
#include "game/platform/DisplayReport.h"

#include "base/ReportLog.h"
#include "common/Thread.h"
#include "game/platform/D3D9BackEnd.h"
#include "game/platform/DD7BackEnd.h"
#include "game/platform/DisplayDriver.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Writes the display mode, video memory and, under Direct3D, the adapter's data and capabilities
// to the report log, starting from DisplayInfoDump. The diagnostics provider's texts come from
// ReadDxDiagReportTexts, which StartDxDiagPrefetch can run ahead on a worker thread. One
// cDxDiagPrefetch holds them for both the report and PrefetchedDisplayDDIVersion, and waits for
// the worker before handing them out. The adapter report drops the texts once written, so a
// version query after it reads the provider again.
const char* FormatCell(HRESULT hr)
{
    if (SUCCEEDED(hr)) return "○ ";
    if (hr == D3DERR_NOTAVAILABLE) return "× ";
    if (hr == D3DERR_INVALIDCALL) return "？ ";
    return "－ ";
}

void WriteFormatTable()
{
    struct Usage { const char* name; DWORD usage; };
    static const Usage kUsages[] = {
        {"AU", D3DUSAGE_AUTOGENMIPMAP}, {"DE", D3DUSAGE_DEPTHSTENCIL}, {"DM", D3DUSAGE_DMAP},
        {"DO", D3DUSAGE_DONOTCLIP}, {"DY", D3DUSAGE_DYNAMIC}, {"NP", D3DUSAGE_NPATCHES},
        {"PO", D3DUSAGE_POINTS}, {"RT", D3DUSAGE_RTPATCHES}, {"RE", D3DUSAGE_RENDERTARGET},
        {"SO", D3DUSAGE_SOFTWAREPROCESSING}, {"WR", D3DUSAGE_WRITEONLY},
    };
    D3DFORMAT fmt = g_DD.lpDTCon->fmtDisplay;
    for (const Usage& u : kUsages) {
        // The display format is passed both as the adapter's format and as the format to check, so
        // the table speaks of that one format only. D3DOK_NOAUTOGEN counts as a success code, so
        // the AU texture cell shows ○ for it too.
        HRESULT su = g_DD.lpD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, fmt, u.usage, D3DRTYPE_SURFACE, fmt);
        HRESULT te = g_DD.lpD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, fmt, u.usage, D3DRTYPE_TEXTURE, fmt);
        // Each cell ends in a space that parts the columns: a render target possible as a surface
        // but not as a texture gives "RE-SU○ RE-TE× ".
        ReportLogPrintf("%s-SU%s%s-TE%s", u.name, FormatCell(su), u.name, FormatCell(te));
    }
}

// The capability record in field order, a few values per line.
void WriteCaps(const D3DCAPS9& c)
{
    // The casts matter because the arguments are variadic: DWORD is unsigned long, while %u and
    // %08x take an unsigned int.
    ReportLogPrintf("%08x %u %u %08x %08x %08x %08x", c.DeviceType, c.AdapterOrdinal, static_cast<unsigned>(c.Caps),
                    static_cast<unsigned>(c.Caps2), static_cast<unsigned>(c.Caps3),
                    static_cast<unsigned>(c.PresentationIntervals), static_cast<unsigned>(c.CursorCaps));
    ReportLogPrintf("%08x %08x %08x %08x %08x %08x %08x", static_cast<unsigned>(c.DevCaps),
                    static_cast<unsigned>(c.PrimitiveMiscCaps), static_cast<unsigned>(c.RasterCaps),
                    static_cast<unsigned>(c.ZCmpCaps), static_cast<unsigned>(c.SrcBlendCaps),
                    static_cast<unsigned>(c.DestBlendCaps), static_cast<unsigned>(c.AlphaCmpCaps));
    ReportLogPrintf("%08x %08x %08x %08x %08x %08x %08x", static_cast<unsigned>(c.ShadeCaps),
                    static_cast<unsigned>(c.TextureCaps), static_cast<unsigned>(c.TextureFilterCaps),
                    static_cast<unsigned>(c.CubeTextureFilterCaps), static_cast<unsigned>(c.VolumeTextureFilterCaps),
                    static_cast<unsigned>(c.TextureAddressCaps), static_cast<unsigned>(c.VolumeTextureAddressCaps));
    ReportLogPrintf("%08x %u %u %u %u %u %u", static_cast<unsigned>(c.LineCaps),
                    static_cast<unsigned>(c.MaxTextureWidth), static_cast<unsigned>(c.MaxTextureHeight),
                    static_cast<unsigned>(c.MaxVolumeExtent), static_cast<unsigned>(c.MaxTextureRepeat),
                    static_cast<unsigned>(c.MaxTextureAspectRatio), static_cast<unsigned>(c.MaxAnisotropy));
    ReportLogPrintf("%f %f %f %f %f %f", c.MaxVertexW, c.GuardBandLeft, c.GuardBandTop, c.GuardBandRight,
                    c.GuardBandBottom, c.ExtentsAdjust);
    ReportLogPrintf("%08x %08x %u %u %08x %u %u", static_cast<unsigned>(c.StencilCaps),
                    static_cast<unsigned>(c.FVFCaps), static_cast<unsigned>(c.TextureOpCaps),
                    static_cast<unsigned>(c.MaxTextureBlendStages), static_cast<unsigned>(c.MaxSimultaneousTextures),
                    static_cast<unsigned>(c.VertexProcessingCaps), static_cast<unsigned>(c.MaxActiveLights));
    ReportLogPrintf("%u %u %u %u %f %u %u", static_cast<unsigned>(c.MaxUserClipPlanes),
                    static_cast<unsigned>(c.MaxVertexBlendMatrices), static_cast<unsigned>(c.MaxVertexBlendMatrixIndex),
                    static_cast<unsigned>(c.MaxStreams), c.MaxPointSize, static_cast<unsigned>(c.MaxPrimitiveCount),
                    static_cast<unsigned>(c.MaxVertexIndex));
    ReportLogPrintf("%u %u %08x %u %08x %f %08x", static_cast<unsigned>(c.MaxStreamStride),
                    static_cast<unsigned>(c.VertexShaderVersion), static_cast<unsigned>(c.MaxVertexShaderConst),
                    static_cast<unsigned>(c.PixelShaderVersion), static_cast<unsigned>(c.DevCaps2),
                    c.PixelShader1xMaxValue, static_cast<unsigned>(c.MaxNpatchTessellationLevel));
    ReportLogPrintf("%u %u %u %u %08x %u", static_cast<unsigned>(c.MasterAdapterOrdinal),
                    static_cast<unsigned>(c.AdapterOrdinalInGroup), static_cast<unsigned>(c.NumberOfAdaptersInGroup),
                    static_cast<unsigned>(c.DeclTypes), static_cast<unsigned>(c.NumSimultaneousRTs),
                    static_cast<unsigned>(c.StretchRectFilterCaps));
    // The constant 0 fills the place of an instruction slot count, which VS20Caps does not have,
    // so the vertex and pixel shader groups both print five values.
    ReportLogPrintf("%08x %d %d %d %d %08x %d %d %d %d", static_cast<unsigned>(c.VS20Caps.Caps),
                    c.VS20Caps.DynamicFlowControlDepth, c.VS20Caps.NumTemps, c.VS20Caps.StaticFlowControlDepth,
                    0, static_cast<unsigned>(c.PS20Caps.Caps), c.PS20Caps.DynamicFlowControlDepth,
                    c.PS20Caps.NumTemps, c.PS20Caps.StaticFlowControlDepth, c.PS20Caps.NumInstructionSlots);
    ReportLogPrintf("%08x %u %u %u %u", static_cast<unsigned>(c.VertexTextureFilterCaps),
                    static_cast<unsigned>(c.MaxVShaderInstructionsExecuted),
                    static_cast<unsigned>(c.MaxPShaderInstructionsExecuted),
                    static_cast<unsigned>(c.MaxVertexShader30InstructionSlots),
                    static_cast<unsigned>(c.MaxPixelShader30InstructionSlots));
}

// Needs lpD3D and lpDTCon, which DisplayInfoDump checks before this path is taken. An empty text
// means the provider gave none, and its line is left out.
void WriteDeviceReport(const DxDiagReportTexts::Device& device, int i, int bDetail)
{
    ReportLogPrintf("---デバイス%d", i);
    if (!device.strChip.empty())
        ReportLogPrintf("Destination : %s", device.strChip.c_str());
    if (!device.strMemory.empty())
        ReportLogPrintf("VRAM : %s", device.strMemory.c_str());
    D3DADAPTER_IDENTIFIER9 id = {};
    if (SUCCEEDED(g_DD.lpD3D->GetAdapterIdentifier(0, 0, &id))) {
        // The version is four 16-bit words, high part first: HighPart 0x0006000E and LowPart
        // 0x000A0064 print as 6.14.0010.0100.
        DWORD hi = id.DriverVersion.HighPart, lo = id.DriverVersion.LowPart;
        ReportLogPrintf("Driver : %s %1d.%02d.%04d.%04d", id.Driver, static_cast<int>(HIWORD(hi)),
                        static_cast<int>(LOWORD(hi)), static_cast<int>(HIWORD(lo)), static_cast<int>(LOWORD(lo)));
    }
    if (!device.strDDI.empty())
        ReportLogPrintf("DDI : %s", device.strDDI.c_str());
    const D3DCAPS9& caps = g_DD.lpDTCon->caps;
    ReportLogPrintf("TextureMaxSize : (%d,%d)", static_cast<int>(caps.MaxTextureWidth),
                    static_cast<int>(caps.MaxTextureHeight));
    ReportLogPrintf("TextureMaxBlend : (%d,%d)", static_cast<int>(caps.MaxTextureBlendStages),
                    static_cast<int>(caps.MaxSimultaneousTextures));
    if (bDetail)
        WriteCaps(caps);
    if (caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD)
        ReportLogPrintf("D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD");
    if (caps.TextureCaps & D3DPTEXTURECAPS_POW2)
        ReportLogPrintf("D3DPTEXTURECAPS_POW2");
    if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY)
        ReportLogPrintf("D3DPTEXTURECAPS_SQUAREONLY");
    if (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES)
        ReportLogPrintf("D3DCAPS2_DYNAMICTEXTURES");
    if (bDetail)
        WriteFormatTable();
    const struct {
        int nValue;
        const char* szLabel;
    } flags[] = {{device.nDDAcceleration, "DirectDraw"}, {device.n3DAcceleration, "Direct3D"}, {device.nAGP, "AGP"}};
    for (const auto& f : flags) {
        // ReadDxDiagBool gives -1 for a property that could not be read as a boolean; such a line
        // is left out, so × stands only for a real "no".
        if (f.nValue >= 0)
            ReportLogPrintf("%s : %s", f.szLabel, f.nValue ? "○" : "×");
    }
}

// The provider's texts from their reading (on the worker or in place) to the report. The worker
// writes only m_Texts, and only while m_Thread runs; the main thread reads them after Wait.
class cDxDiagPrefetch {
public:
    // The texts, waiting for the worker or reading them in place when none ran.
    const DxDiagReportTexts& Texts()
    {
        // The wait must come before m_Texts is touched: m_bHeld is already true while the worker
        // is still filling it.
        if (m_Thread.HasThread())
            m_Thread.Wait();
        // Reached when Start was not called or its thread could not be started; the reader then
        // runs on the calling thread.
        if (!m_bHeld)
            m_Texts = m_pfnRead();
        m_bHeld = true;
        return m_Texts;
    }
    void Start(DxDiagTextsReader read)
    {
        // A second Start changes nothing: the reader and the texts of the first stay until End.
        if (m_Thread.HasThread() || m_bHeld)
            return;
        // Set before the thread starts, because ReadOnWorker calls it. It also stays set when the
        // start fails, so Texts uses the same reader in place.
        m_pfnRead = read;
        m_bHeld = m_Thread.Start(ReadOnWorker, this) != 0;
    }
    // Waits for the worker and forgets the texts; the next Texts reads them with the provider.
    void End()
    {
        // Without this wait the worker could write m_Texts while it is being emptied below.
        if (m_Thread.HasThread())
            m_Thread.Wait();
        m_Texts = DxDiagReportTexts();
        m_bHeld = false;
        m_pfnRead = ReadDxDiagReportTexts;
    }

private:
    // Thread entry: lpArg is the prefetch object, which must outlive the thread. It leaves m_bHeld
    // alone, so that flag belongs to the calling side and needs no lock.
    static unsigned __stdcall ReadOnWorker(void* lpArg)
    {
        auto* self = static_cast<cDxDiagPrefetch*>(lpArg);
        self->m_Texts = self->m_pfnRead();
        return 0;
    }

    cThread m_Thread;
    DxDiagTextsReader m_pfnRead = ReadDxDiagReportTexts;
    DxDiagReportTexts m_Texts;
    bool m_bHeld = false; // m_Texts are read, or being read by the worker
};

cDxDiagPrefetch& TheDxDiagPrefetch()
{
    // Built at the first call and kept until the program exits, so the pointer handed to the
    // worker stays valid while the game runs.
    static cDxDiagPrefetch prefetch;
    return prefetch;
}

void WriteAdapterReport(int bDetail)
{
    const DxDiagReportTexts& texts = TheDxDiagPrefetch().Texts();
    if (!texts.strDirectXVersion.empty())
        ReportLogPrintf("%s", texts.strDirectXVersion.c_str());
    // Bytes to whole megabytes: 268435456 gives 256. The device answers with a 32-bit count, so
    // the line cannot show more than 4095MB.
    if (g_DD.lpDevice)
        ReportLogPrintf("TextureMem : %dMB", static_cast<int>(g_DD.lpDevice->GetAvailableTextureMem() / 1048576));
    for (size_t i = 0; i < texts.vDevices.size(); ++i)
        WriteDeviceReport(texts.vDevices[i], static_cast<int>(i), bDetail);
    // texts refers into the prefetch object, which End empties, so this call has to stay after the
    // last use of it.
    TheDxDiagPrefetch().End();
}

std::string ReadDxDiagString(IDxDiagContainer* container, const wchar_t* name)
{
    // Room for 100 bytes and the terminating zero. A longer text fails in ReadDxDiagText and comes
    // back empty, not cut short; the buffer is read only on success.
    char text[101];
    return ReadDxDiagText(container, name, text, sizeof text) ? text : "";
}

// Only reads the container; the caller still owns and releases it. Missing texts become empty
// strings and missing booleans -1, which WriteDeviceReport leaves out.
DxDiagReportTexts::Device ReadDxDiagDeviceTexts(IDxDiagContainer* device)
{
    DxDiagReportTexts::Device texts;
    texts.strChip = ReadDxDiagString(device, L"szChipType");
    texts.strMemory = ReadDxDiagString(device, L"szDisplayMemoryEnglish");
    texts.strDDI = ReadDxDiagString(device, L"szDDIVersionEnglish");
    texts.nDDAcceleration = ReadDxDiagBool(device, L"bDDAccelerationEnabled");
    texts.n3DAcceleration = ReadDxDiagBool(device, L"b3DAccelerationEnabled");
    texts.nAGP = ReadDxDiagBool(device, L"bAGPEnabled");
    return texts;
}

} // namespace

void GetVideoMemoryMB(int* lpnTotal, int* lpnFree)
{
    // Both values stay 0 without DirectDraw or when the query fails, and either pointer may be
    // null. The division rounds down: 134217727 bytes, one short of 128MB, gives 127.
    int total = 0, free = 0;
    if (g_DD.lpDirectDraw) {
        DDSCAPS2 caps = {};
        caps.dwCaps = DDSCAPS_VIDEOMEMORY;
        DWORD t = 0, f = 0;
        if (SUCCEEDED(g_DD.lpDirectDraw->GetAvailableVidMem(&caps, &t, &f))) {
            total = static_cast<int>(t / 1048576);
            free = static_cast<int>(f / 1048576);
        }
    }
    if (lpnTotal) *lpnTotal = total;
    if (lpnFree) *lpnFree = free;
}

// Touches no shared state and returns its result by value, so it can run on the worker. cDxDiag
// initialises COM for whichever thread calls it and undoes that on return.
DxDiagReportTexts ReadDxDiagReportTexts()
{
    DxDiagReportTexts texts;
    cDxDiag diag;
    // Kept apart from the texts so that PrefetchedDisplayDDIVersion can tell missing COM (0) from
    // an unknown version (99999).
    texts.bCom = diag.m_bCom;
    if (IDxDiagContainer* system = diag.Child(L"DxDiag_SystemInfo")) {
        texts.strDirectXVersion = ReadDxDiagString(system, L"szDirectXVersionLongEnglish");
        system->Release();
    }
    IDxDiagContainer* devices = diag.Child(L"DxDiag_DisplayDevices");
    if (!devices)
        return texts;
    // Stays 0 when the count cannot be read, which leaves the device list empty.
    DWORD count = 0;
    devices->GetNumberOfChildContainers(&count);
    for (DWORD i = 0; i < count; ++i) {
        IDxDiagContainer* device = DxDiagDisplayDevice(devices, i);
        // Stopping here, not skipping, keeps vDevices[i] the provider's device i, on which the
        // printed device number and the version query of device 0 rely.
        if (!device)
            break;
        texts.vDevices.push_back(ReadDxDiagDeviceTexts(device));
        device->Release();
    }
    // The list has to be released before diag goes out of scope and closes COM.
    devices->Release();
    return texts;
}

void StartDxDiagPrefetch(DxDiagTextsReader read)
{
    TheDxDiagPrefetch().Start(read ? read : ReadDxDiagReportTexts);
}

void EndDxDiagPrefetch()
{
    TheDxDiagPrefetch().End();
}

int PrefetchedDisplayDDIVersion()
{
    // Leaves the texts held, so a report written afterwards can use them without a second reading.
    const DxDiagReportTexts& texts = TheDxDiagPrefetch().Texts();
    if (!texts.bCom)
        return 0;
    // Follows the rule of GetDisplayDDIVersion: "9Ex" gives 9, while an empty device list or a
    // text without a leading number gives 0 and so 99999.
    const int value = texts.vDevices.empty() ? 0 : std::atoi(texts.vDevices[0].strDDI.c_str());
    return value > 0 ? value : 99999;
}

int DisplayInfoDump(int bDetail)
{
    // The first line also tests the log: when ReportLogPrintf returns 0, nothing is queried and
    // the caller gets 0.
    if (!ReportLogPrintf("%s", g_DD.nWindowMode == 1 ? "Mode : Window" : "Mode : Fullscreen"))
        return 0;
    ReportLogPrintf("Bpp : %d", g_DD.nBpp);
    if (g_DD.lpDirectDraw) {
        DDSCAPS2 caps = {};
        caps.dwCaps = DDSCAPS_VIDEOMEMORY;
        // Starts at 0 because the results of the queries are not checked: a failed one prints
        // 0.000MB. Otherwise fractions are kept, so 1572864 bytes print as 1.500MB.
        DWORD t = 0, f = 0;
        g_DD.lpDirectDraw->GetAvailableVidMem(&caps, &t, &f);
        ReportLogPrintf("VRAM Total : %.3fMB", t / 1048576.0);
        ReportLogPrintf("VRAM Free : %.3fMB", f / 1048576.0);
        DWORD rate = 0;
        g_DD.lpDirectDraw->GetMonitorFrequency(&rate);
        ReportLogPrintf("RR : %u", static_cast<unsigned>(rate));
    }
    // WriteAdapterReport uses both pointers unchecked. It is also the step that ends the prefetch;
    // when it is skipped, the texts stay held until EndDxDiagPrefetch.
    if (g_DD.lpDTCon && g_DD.lpD3D)
        WriteAdapterReport(bDetail);
    return 1;
}
