// List blocks and arenas: lists cut from an arena keep their elements for as long as they live,
// on any thread, and each chunk goes back exactly when its arena has left it and its last block
// is freed; blocks that do not fit and lists made outside an arena cost no chunk.
#include "base/CheckedVector.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lists = std::vector<cCheckedVector<std::string>>;

// Long enough that a lost or stale element shows, and that the sanitizers see its own block.
std::string Text(int list, int element)
{
    return "list " + std::to_string(list) + " element " + std::to_string(element) + " beyond any short string";
}

// `count` lists of a few strings each, made where the caller's arena (if any) serves.
void Fill(Lists& lists, int count)
{
    for (int list = 0; list < count; ++list) {
        cCheckedVector<std::string> strings;
        for (int element = 0; element < 3 + list % 4; ++element)
            strings.push_back(Text(list, element));
        lists.push_back(std::move(strings));
    }
}

bool Intact(const Lists& lists)
{
    for (std::size_t list = 0; list < lists.size(); ++list)
        for (std::size_t element = 0; element < lists[list].size(); ++element)
            if (lists[list][element] != Text(static_cast<int>(list), static_cast<int>(element)))
                return false;
    return true;
}

} // namespace

TEST_CASE("lists cut from an arena outlive it, and each chunk goes back with its last block")
{
    // Who frees the lists, and when: the chunks must stay while any list lives and go once none
    // does, wherever the last one is freed.
    enum class Freed { InsideArena, AfterArena, OnAnotherThread, HalfInsideHalfAfter };
    struct Case {
        const char* what;
        Freed freed;
    };
    const Case cases[] = {
        {"all freed while the arena still fills", Freed::InsideArena},
        {"all freed after the arena ended", Freed::AfterArena},
        {"all freed on another thread", Freed::OnAnotherThread},
        {"half freed inside, the rest after", Freed::HalfInsideHalfAfter},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const std::size_t before = cListArena::LiveChunks();
        auto lists = std::make_unique<Lists>();
        // Room for a few lists per chunk: the lists span many chunks.
        constexpr int kLists = 2000;
        {
            cListArena arena(cListArena::kMinChunkBytes);
            REQUIRE(cListArena::Current() == &arena);
            lists->reserve(kLists);
            Fill(*lists, kLists);
            CHECK(cListArena::LiveChunks() > before);
            if (c.freed == Freed::InsideArena) {
                lists->clear();
                // The arena goes on cutting after every block of its chunk was freed.
                Fill(*lists, 10);
                CHECK(Intact(*lists));
                lists->clear();
            } else if (c.freed == Freed::HalfInsideHalfAfter) {
                lists->erase(lists->begin() + kLists / 2, lists->end());
            }
        }
        CHECK(cListArena::Current() == nullptr);
        CHECK(Intact(*lists));
        if (c.freed == Freed::InsideArena) {
            CHECK(cListArena::LiveChunks() == before);
            continue;
        }
        CHECK(cListArena::LiveChunks() > before);
        if (c.freed == Freed::OnAnotherThread)
            std::thread([&lists] { lists.reset(); }).join();
        else
            lists.reset();
        CHECK(cListArena::LiveChunks() == before);
    }
}

TEST_CASE("blocks an arena does not take, and lists outside any arena, cost no chunk")
{
    const std::size_t before = cListArena::LiveChunks();
    {
        cCheckedVector<int32_t> outside(1000, 7);
        CHECK(cListArena::LiveChunks() == before);
        cListArena arena(cListArena::kMinChunkBytes);
        // More than a sixteenth of the chunk: a block of its own.
        cCheckedVector<int32_t> large(cListArena::kMinChunkBytes / 16 / sizeof(int32_t) + 1, 9);
        CHECK(cListArena::LiveChunks() == before);
        // Swapped into a list made outside: its chunk goes only when that list does, after the arena.
        cCheckedVector<int32_t> small(5, 3);
        CHECK(cListArena::LiveChunks() == before + 1);
        outside.swap(small);
        CHECK(outside == cCheckedVector<int32_t>(5, 3));
    }
    CHECK(cListArena::LiveChunks() == before);
}

TEST_CASE("arenas nest: the innermost serves, and the outer again once it ends")
{
    const std::size_t before = cListArena::LiveChunks();
    cListArena outer(cListArena::kMinChunkBytes);
    cCheckedVector<double> first(3, 1.5);
    {
        cListArena inner(cListArena::kMinChunkBytes);
        CHECK(cListArena::Current() == &inner);
        cCheckedVector<double> second(3, 2.5);
        CHECK(cListArena::LiveChunks() == before + 2);
    }
    CHECK(cListArena::Current() == &outer);
    // The inner chunk went with its only list; the outer one still holds `first`.
    CHECK(cListArena::LiveChunks() == before + 1);
    cCheckedVector<double> third(3, 3.5);
    CHECK(cListArena::LiveChunks() == before + 1);
    CHECK(first == cCheckedVector<double>(3, 1.5));
}

TEST_CASE("every list block is aligned as operator new aligns, in an arena or not")
{
    auto aligned = [](const void* block) {
        return reinterpret_cast<std::uintptr_t>(block) % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0;
    };
    for (bool inArena : {false, true}) {
        CAPTURE(inArena);
        std::unique_ptr<cListArena> arena;
        if (inArena)
            arena = std::make_unique<cListArena>(cListArena::kMinChunkBytes);
        std::vector<cCheckedVector<char>> lists;
        for (std::size_t bytes = 1; bytes < 100; ++bytes) {
            lists.emplace_back(bytes, 'x');
            CHECK(aligned(lists.back().data()));
        }
    }
}

TEST_CASE("chunks emptied while an arena serves are cut again by it, and go back when it ends")
{
    // Lists of an earlier read, freed while a new read's arena serves: the chunks it may keep are
    // those of its own size emptied on its own thread; the others go back at once.
    struct Case {
        const char* what;
        std::size_t arenaBytes;
        bool onAnotherThread;
        bool kept;
    };
    const Case cases[] = {
        {"emptied on the arena's thread, chunks of its size", cListArena::kMinChunkBytes, false, true},
        {"emptied on another thread", cListArena::kMinChunkBytes, true, false},
        {"chunks of another size", 2 * cListArena::kMinChunkBytes, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const std::size_t before = cListArena::LiveChunks();
        constexpr int kLists = 600;
        Lists earlier;
        {
            cListArena arena(cListArena::kMinChunkBytes);
            Fill(earlier, kLists);
        }
        // The first list stays: its chunk is not empty and must not be cut again.
        Lists kept(earlier.begin(), earlier.begin() + 1);
        kept.front().swap(earlier.front());
        const std::size_t earlierChunks = cListArena::LiveChunks() - before;
        REQUIRE(earlierChunks > 2);
        auto later = std::make_unique<Lists>();
        {
            cListArena arena(c.arenaBytes);
            if (c.onAnotherThread)
                std::thread([&earlier] { Lists().swap(earlier); }).join();
            else
                Lists().swap(earlier);
            CHECK(cListArena::LiveChunks() - before == (c.kept ? earlierChunks : 1));
            Fill(*later, kLists);
            // As many chunks as the first fill took: all but one of them are the kept ones.
            if (c.kept)
                CHECK(cListArena::LiveChunks() - before <= earlierChunks + 1);
            CHECK(Intact(*later));
            CHECK(Intact(kept));
        }
        CHECK(Intact(*later));
        later.reset();
        kept.clear();
        CHECK(cListArena::LiveChunks() == before);
    }
}

TEST_CASE("an arena serves only the thread that opened it, also while that thread holds it alone")
{
    // Lists made on other threads while an arena serves, outside any arena of their own, are
    // blocks of their own: no chunk stays for them once the arena's lists are gone.
    const std::size_t before = cListArena::LiveChunks();
    Lists mine;
    Lists others;
    {
        cListArena outer(cListArena::kMinChunkBytes);
        cListArena inner(cListArena::kMinChunkBytes);
        Fill(mine, 5);
        std::thread([&others] { Fill(others, 5); }).join();
        Fill(mine, 5);
        CHECK(cListArena::Current() == &inner);
        std::thread([] { CHECK(cListArena::Current() == nullptr); }).join();
    }
    mine.clear();
    CHECK(cListArena::LiveChunks() == before);
    CHECK(Intact(others));
}
