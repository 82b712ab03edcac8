// Ending a window subclass as its window goes.
#include "common/WndSubclass.h"

void EndSubclass(HWND hwnd, WNDPROC old, std::initializer_list<const char*> properties)
{
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    for (const char* property : properties)
        RemovePropA(hwnd, property);
}
