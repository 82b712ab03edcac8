// The owner of the game's global objects builds them in the order of the construction table and
// destroys them in the exact reverse order.
#include "game/app/GameObjects.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// A named namespace: the logged rows become fields of cGameObjectsT, which has linkage, so their
// type must have it too.
namespace game_objects_test {

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// A row that notes its construction ("+" and its type) and its destruction ("-").
template <typename T>
struct Logged : T {
    Logged() { Events().push_back(std::string("+") + typeid(T).name()); }
    ~Logged() { Events().push_back(std::string("-") + typeid(T).name()); }
};

template <typename T, std::size_t N>
struct Logged<T[N]> {
    Logged() { Events().push_back(std::string("+") + typeid(T[N]).name()); }
    ~Logged() { Events().push_back(std::string("-") + typeid(T[N]).name()); }
    T items[N];
};

template <typename... T>
std::vector<std::string> Names()
{
    return {typeid(T).name()...};
}

} // namespace game_objects_test

TEST_CASE("the global objects are built in table order and destroyed in reverse")
{
    using SurfaceVector = cCheckedVector<DDSURFACEDATA>;
    using ImageVector = cCheckedVector<ImageDesc>;
    using SurfaceList = cCheckedList<DDSURFACEDATA>;
    using ImageList = cCheckedList<ImageDesc>;
    using namespace game_objects_test;
    const std::vector<std::string> table = Names<
        cWndManager, GameWindow, cThread, cThread, cThread, cThread, cStateStack, cCheckedVector<cInput>,
        SurfaceVector, ImageVector, SurfaceVector, ImageVector, SurfaceVector, ImageVector, SurfaceVector,
        ImageVector, SurfaceList, ImageList, SurfaceList, ImageList, DDSURFACEDATA[71], cFont[3],
        DDSURFACEDATA[3], ImageDesc[71], FONTDESC[3], ImageDesc[3], cCheckedVector<DSSOUNDDATA>,
        cCheckedVector<DSSOUNDDESC>, cBgm, cEdPalette, cEdSystem, cEdDatabase, cCheckedVector<AnimePatternSet>,
        cCheckedVector<AnimePatternSet>, cCheckedVector<cCharaEffectInst>, cCheckedVector<cScrEffectInst>,
        cCheckedVector<cCharaEffectInst>, cCheckedVector<cScrEffectInst>, cReplay, cReplay,
        cCheckedVector<cHero>, cCheckedVector<cEdBlock>, cCheckedList<cCharaObject>, cCheckedList<cItemObject>,
        cEdStage, cEdStage, cEdWorldMap, cPlayState, cPlayState, cPlayState, cOption,
        cCheckedVector<cSaveSlotInfo>, cRanking, cSystemIni, cBootData, SceneManager>();

    Events().clear();
    auto objects = std::make_unique<cGameObjectsT<Logged>>();
    objects.reset();

    const std::vector<std::string>& events = Events();
    REQUIRE(events.size() == 2 * table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        CAPTURE(i);
        CHECK(events[i] == "+" + table[i]);
        CHECK(events[events.size() - 1 - i] == "-" + table[i]);
    }
}
