// Vox.dll as the music front end uses it: the export, the slot layout with one-byte results, and
// playing a file through the binding.
#include "common/Vox.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <cstdlib>
#include <string>

namespace {

std::string Fixture(const char* name)
{
    const char* root = std::getenv("KIT_SOURCE_DIR");
    return std::string(root ? root : ".") + "\\tests\\vox\\" + name;
}

// Slot n of a player's table called as its users do, the object passed first.
using OpenSlot = unsigned char(VOXCALL*)(void* self, const char* path);
using VoidSlot = unsigned char(VOXCALL*)(void* self);

void** Table(cVoxPlayer* player) { return *reinterpret_cast<void***>(player); }

}  // namespace

TEST_CASE("CreateVox makes players whose table answers in slot order with one-byte results")
{
    HMODULE dll = LoadLibraryA("Vox.dll");
    REQUIRE(dll != nullptr);
    FARPROC address = GetProcAddress(dll, "CreateVox");
    REQUIRE(reinterpret_cast<void*>(address) != nullptr);
    auto create = reinterpret_cast<CreateVoxFn>(reinterpret_cast<void*>(address));
    cVoxPlayer* player = create();
    REQUIRE(player != nullptr);
    void** table = Table(player);
    auto open = reinterpret_cast<OpenSlot>(table[0]);
    CHECK(open(player, "missing.ogg") == 0);
    CHECK(open(player, Fixture("VoxTest.cpp").c_str()) == 0);  // not an Ogg file
    CHECK(open(player, Fixture("tone.ogg").c_str()) == 1);
    reinterpret_cast<VoidSlot>(table[3])(player);  // Close
    reinterpret_cast<VoidSlot>(table[9])(player);  // Release
    CHECK(FreeLibrary(dll));
}

TEST_CASE("the binding loads Vox.dll and plays an Ogg file, looping until stopped")
{
    cVox vox;
    REQUIRE(vox.Init());
    REQUIRE(vox.Create(2));
    CHECK_FALSE(vox.Play(0, "missing.ogg", 1));
    CHECK(vox.Current() == -1);
    REQUIRE(vox.Play(1, Fixture("tone.ogg").c_str(), 1));
    CHECK(vox.Current() == 1);
    const char* listen = std::getenv("KIT_VOX_LISTEN_MS");
    Sleep(listen ? DWORD(std::atoi(listen)) : 1200);
    vox.Stop();
    CHECK(vox.Current() == -1);
    REQUIRE(vox.Play(0, Fixture("tone.ogg").c_str(), 0));  // once: ends by itself
    Sleep(800);
    CHECK(vox.Release());
}
