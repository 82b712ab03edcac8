// The floor of the game's Direct3D start-up, launched by bench_startup as it launches game.exe: a
// window of the game's size, a Direct3D 9 device made with the game's windowed parameters, one
// texture and one textured frame presented. Its window counts its frames in its user data as the
// game's main window counts its input reads (1 when the frame begins, 2 once it has been shown), so
// the benchmark sees the frame shown with the test it uses for the game's title. Shown means the
// device has carried out the present: Wine queues the device's work to a thread of its own, and the
// game's title counts as shown only after its digit strips, whose glyph page lock waits for that
// queue. It then waits, serving its window, until it is ended.
#include <windows.h>

#include <d3d9.h>

#include <initializer_list>

namespace {

constexpr char kFloorWindowClass[] = "BenchStartupFloor";
constexpr int kClientWidth = 640, kClientHeight = 480;
constexpr int kTextureSize = 256;
constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct QuadVertex {
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
};

HWND CreateFloorWindow(HINSTANCE instance)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = kFloorWindowClass;
    if (!RegisterClassExA(&windowClass))
        return nullptr;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowExA(0, kFloorWindowClass, "", style, 100, 100, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (window)
        ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

// The game's windowed Direct3D parameters with vertical sync (its setting under Direct3D unless
// System.ini turns it off): the desktop asked for 60 Hz first, a lockable 32-bit back buffer.
D3DPRESENT_PARAMETERS GamePresentParameters(IDirect3D9* d3d)
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_DISPLAYFREQUENCY;
    mode.dmDisplayFrequency = 60;
    if (ChangeDisplaySettingsA(&mode, CDS_TEST) == DISP_CHANGE_SUCCESSFUL)
        ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
    D3DCAPS9 caps = {};
    d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    pp.SwapEffect = (caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) ? D3DSWAPEFFECT_DISCARD : D3DSWAPEFFECT_COPY;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.AutoDepthStencilFormat = D3DFMT_X8R8G8B8;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return pp;
}

IDirect3DDevice9* CreateGameDevice(IDirect3D9* d3d, HWND window)
{
    const D3DPRESENT_PARAMETERS parameters = GamePresentParameters(d3d);
    IDirect3DDevice9* device = nullptr;
    for (DWORD processing : {DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING), DWORD(D3DCREATE_SOFTWARE_VERTEXPROCESSING)}) {
        D3DPRESENT_PARAMETERS pp = parameters;
        if (SUCCEEDED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, processing, &pp, &device)))
            return device;
    }
    return nullptr;
}

// A managed 32-bit texture of opaque stripes, written through a lock as the game's pictures are.
IDirect3DTexture9* CreateStripedTexture(IDirect3DDevice9* device)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                     nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked = {};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        texture->Release();
        return nullptr;
    }
    for (int y = 0; y < kTextureSize; ++y) {
        auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < kTextureSize; ++x)
            row[x] = ((x / 16 + y / 16) & 1) ? 0xFF2040C0u : 0xFFE0E0E0u;
    }
    texture->UnlockRect(0);
    return texture;
}

// The texture stretched over the back buffer in one alpha-blended quad, as the game's blits draw.
void DrawTexturedFrame(IDirect3DDevice9* device, IDirect3DTexture9* texture)
{
    const float w = float(kClientWidth), h = float(kClientHeight);
    const QuadVertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                {w, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                {0, h, 0, 1, 0xFFFFFFFF, 0, 1},
                                {w, h, 0, 1, 0xFFFFFFFF, 1, 1}};
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetFVF(kQuadFvf);
    device->SetTexture(0, texture);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]);
    device->EndScene();
}

// Waits until the device has carried out everything issued before (the present included).
void WaitForDevice(IDirect3DDevice9* device)
{
    IDirect3DQuery9* query = nullptr;
    if (FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &query)))
        return;
    query->Issue(D3DISSUE_END);
    while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE)
        Sleep(0);
    query->Release();
}

void ServeMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

int main()
{
    HWND window = CreateFloorWindow(GetModuleHandleA(nullptr));
    if (!window)
        return 1;
    ServeMessages();
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = d3d ? CreateGameDevice(d3d, window) : nullptr;
    IDirect3DTexture9* texture = device ? CreateStripedTexture(device) : nullptr;
    if (!texture)
        return 1;
    SetWindowLongPtrA(window, GWLP_USERDATA, 1);
    DrawTexturedFrame(device, texture);
    if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr)))
        return 1;
    WaitForDevice(device);
    SetWindowLongPtrA(window, GWLP_USERDATA, 2);
    for (;;) {
        ServeMessages();
        Sleep(1);
    }
}
