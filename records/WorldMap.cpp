// The world map: file layout, grid resizing with remapping, validation and event placement.
#include "records/WorldMap.h"

#include "base/ReportLog.h"

#include <algorithm>
#include <vector>

namespace {

// Holds the world map in memory and moves it to and from its file, keeping size, pitch, shift and
// grid in agreement. SetSize derives pitch and shift from the width and rebuilds the grid;
// LoadParts accepts a stored grid only when GridShapeIsSound finds the same relation. Validate
// runs after a successful load and before each save, and brings the start position and events
// inside the map. Events are placed, found and removed by cell or by address, and world numbers
// are chosen from those the placed events leave free.
constexpr int32_t kDefaultWidth = 20;
constexpr int32_t kDefaultHeight = 15;
constexpr int kDefaultChipKinds = 10;
// Default chips 0..4 block the way, 5..9 let it through.
constexpr int kFirstPassableChip = 5;
constexpr int kMaxWorldNumber = 999;

} // namespace

cEdWorldChip::cEdWorldChip()
{
    SetDefaults();
}

// The reserved fields are registered too, which keeps their place in the stored record.
void cEdWorldChip::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nReserved);
    RegisterInt32(&m_bBlocked);
    RegisterInt32(&m_nGraphic);
    RegisterString(&m_strReserved);
    RegisterString(&m_strName);
}

cEdWorldMap::cEdWorldMap()
{
    SetDefaults();
}

// Only the plain fields are registered here; chips, grid, events and templates follow the body
// through the explicit calls in LoadParts and Save.
void cEdWorldMap::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nWidth);
    RegisterInt32(&m_nHeight);
    RegisterInt32(&m_nPitch);
    RegisterInt32(&m_nShift);
    RegisterInt32(&m_nStartX);
    RegisterInt32(&m_nStartY);
    RegisterInt32(&m_nBackColor);
    RegisterInt32(&m_bUseBackImage);
    RegisterString(&m_strName);
    RegisterString(&m_strBackImage);
}

void cEdWorldMap::SetDefaults()
{
    Clear();
    m_strName = "ワールド";
    m_nStartX = 9;
    m_nStartY = 7;
    m_nBackColor = 16;
    m_bUseBackImage = 0;

    m_vChips.assign(kDefaultChipKinds, cEdWorldChip());
    for (int i = 0; i < kDefaultChipKinds; ++i) {
        cEdWorldChip& chip = m_vChips.At(i);
        const bool blocked = i < kFirstPassableChip;
        chip.m_nGraphic = i;
        chip.m_bBlocked = blocked ? 1 : 0;
        chip.m_strName = blocked ? "通行不可" : "通行可";
    }

    m_vGrid.clear();  // nothing of an earlier map is carried into the new grid
    // Width 20 gives shift 5 and pitch 32, so the default grid has 32 × 15 = 480 cells.
    SetSize(kDefaultWidth, kDefaultHeight);

    m_vEvents.clear();
    m_vEventPalette.assign(1, cEdWorldEvent());
    m_vEventPalette.At(0).m_strName = "デフォルト";
}

// A failure can come after some parts were already replaced, so the whole map goes back to its
// defaults rather than staying half read.
int cEdWorldMap::Load(FILE* file)
{
    if (!LoadParts(file)) {
        ReportLogPrintf("WorldMap : damaged file, defaults used");
        SetDefaults();
        return 0;
    }
    Validate();
    return 1;
}

// Reads the parts in the order Save writes them and stops at the first failure. It does not repair
// the map; Load does that.
int cEdWorldMap::LoadParts(FILE* file)
{
    if (!cSerialRecord::Load(file) || !ReadRecordVector(m_vChips, file))
        return 0;
    // The grid count must match the stored size before anything is allocated for it.
    uint32_t count = 0;
    if (!ReadCount(file, count, sizeof(int32_t)) || !GridShapeIsSound(count))
        return 0;
    m_vGrid.assign(count, 0);
    if (!ReadBytes(file, m_vGrid.data(), count * sizeof(int32_t)))
        return 0;
    return ReadRecordVector(m_vEvents, file) && ReadRecordVector(m_vEventPalette, file);
}

// Validate changes the map in memory too: placed events outside the map are gone after saving, not
// just left out of the file.
int cEdWorldMap::Save(FILE* file)
{
    Validate();
    return cSerialRecord::Save(file) && WriteRecordVector(m_vChips, file) &&
           WriteValueVector(m_vGrid, file) && WriteRecordVector(m_vEvents, file) &&
           WriteRecordVector(m_vEventPalette, file);
}

bool cEdWorldMap::GridShapeIsSound(uint32_t count) const
{
    // This test comes first: it gives ShiftForWidth a positive width and keeps the product below
    // at 4096 × 4096 or less, which fits 32 bits.
    if (m_nWidth <= 0 || m_nWidth > kMaxWorldSide || m_nHeight <= 0 || m_nHeight > kMaxWorldSide)
        return false;
    const int32_t shift = ShiftForWidth(m_nWidth);
    if (m_nShift != shift || m_nPitch != (1 << shift))
        return false;
    // The count includes the unused columns up to the pitch: a 20 × 15 map needs 480 cells, not
    // 300.
    return count == static_cast<uint32_t>(m_nPitch) * static_cast<uint32_t>(m_nHeight);
}

// Negative positions cannot be entered in the editor; a damaged file that holds them is treated
// like one whose positions lie beyond the far edges.
void cEdWorldMap::Validate()
{
    // With a width of 20, a start column of 25 becomes 19 and -3 becomes 0.
    m_nStartX = std::max(0, std::min(m_nStartX, m_nWidth - 1));
    m_nStartY = std::max(0, std::min(m_nStartY, m_nHeight - 1));
    auto outside = [this](const cEdWorldEvent& event) {
        return event.m_nX < 0 || event.m_nY < 0 || event.m_nX >= m_nWidth || event.m_nY >= m_nHeight;
    };
    m_vEvents.erase(std::remove_if(m_vEvents.begin(), m_vEvents.end(), outside), m_vEvents.end());
}

int32_t cEdWorldMap::ShiftForWidth(int32_t width)
{
    int32_t shift = 0;
    // Counts the bits of width - 1, so an exact power of two is not doubled: 16 gives 4, 17 and 20
    // give 5, and 1 gives 0.
    for (uint32_t rest = static_cast<uint32_t>(width - 1); rest != 0; rest >>= 1)
        ++shift;
    return shift;
}

// Start position and placed events are not touched; after shrinking they may lie outside until
// Validate runs.
int cEdWorldMap::SetSize(int32_t width, int32_t height)
{
    if (width == 0 || height == 0) {
        ECLogPrintf("SetSize()で 0 を指定しました！");
        return 0;
    }
    if (width < 0 || width > kMaxWorldSide || height < 0 || height > kMaxWorldSide)
        return 0;

    // The old cells and shape are copied first, because the new shape and the assign below
    // overwrite them.
    const std::vector<int32_t> oldGrid(m_vGrid.begin(), m_vGrid.end());
    const int32_t oldWidth = m_nWidth;
    const int32_t oldHeight = m_nHeight;
    const int32_t oldShift = m_nShift;
    if (!oldGrid.empty())
        ECLogPrintf("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", oldWidth, m_nPitch, oldShift);

    m_nWidth = width;
    m_nHeight = height;
    m_nShift = ShiftForWidth(width);
    m_nPitch = 1 << m_nShift;
    m_vGrid.assign(static_cast<size_t>(m_nPitch) * static_cast<size_t>(height), 0);

    const int32_t keepRows = std::min(oldHeight, height);
    const int32_t keepColumns = std::min(oldWidth, width);
    for (int32_t y = 0; y < keepRows; ++y) {
        for (int32_t x = 0; x < keepColumns; ++x) {
            // Rows are found with the old shift and written with the new one. Going from width 20
            // to 40, cell (3, 2) moves from index (2 << 5) + 3 = 67 to (2 << 6) + 3 = 131.
            const size_t from = (static_cast<size_t>(y) << oldShift) + static_cast<size_t>(x);
            // The old grid can be empty while the old size is not, as when SetDefaults clears it;
            // those cells stay 0.
            if (from < oldGrid.size())
                m_vGrid[(static_cast<size_t>(y) << m_nShift) + static_cast<size_t>(x)] = oldGrid[from];
        }
    }
    return 1;
}

void cEdWorldMap::ClearGrid() { std::fill(m_vGrid.begin(), m_vGrid.end(), 0); }

bool cEdWorldMap::HasEventAt(int32_t x, int32_t y) const
{
    return std::any_of(m_vEvents.begin(), m_vEvents.end(),
                       [x, y](const cEdWorldEvent& event) { return event.m_nX == x && event.m_nY == y; });
}

cEdWorldEvent* cEdWorldMap::FindEventAt(int32_t x, int32_t y)
{
    for (auto& event : m_vEvents)
        if (event.m_nX == x && event.m_nY == y)
            return &event;
    return nullptr;
}

void cEdWorldMap::PlaceEvent(cEdWorldEvent& event, int32_t x, int32_t y)
{
    // Clearing the cell first leaves the new event as the only one there.
    RemoveEventsAt(x, y);
    // The position is written to the caller's event as well, before the copy is appended.
    event.m_nX = x;
    event.m_nY = y;
    m_vEvents.push_back(event);
}

bool cEdWorldMap::RemoveEventsAt(int32_t x, int32_t y)
{
    const size_t before = m_vEvents.size();
    auto at = [x, y](const cEdWorldEvent& event) { return event.m_nX == x && event.m_nY == y; };
    m_vEvents.erase(std::remove_if(m_vEvents.begin(), m_vEvents.end(), at), m_vEvents.end());
    return m_vEvents.size() != before;
}

// Compares addresses, not contents, so a copy of a placed event is not found.
bool cEdWorldMap::RemoveEvent(const cEdWorldEvent* event)
{
    for (size_t i = 0; i < m_vEvents.size(); ++i) {
        if (&m_vEvents[i] == event) {
            m_vEvents.Erase(static_cast<unsigned>(i));
            // Returns at once, since the erase has shifted the later events.
            return true;
        }
    }
    return false;
}

int cEdWorldMap::NextFreeWorldNumber(const cEdWorldEvent* excluded) const
{
    // Indexed by the number itself, so entry 0 is never marked.
    std::vector<bool> used(kMaxWorldNumber + 1, false);
    for (const auto& event : m_vEvents) {
        if (&event == excluded)
            continue;
        // Numbers left on road or wall pages, or outside 1..999, do not count as used.
        for (const auto& page : event.m_vPages)
            if (page.m_nType == kWorldEventWorld && page.m_nWorldNumber >= 1 && page.m_nWorldNumber <= kMaxWorldNumber)
                used[static_cast<size_t>(page.m_nWorldNumber)] = true;
    }
    // With 1, 2 and 4 used, this gives 3.
    for (int number = 1; number <= kMaxWorldNumber; ++number)
        if (!used[static_cast<size_t>(number)])
            return number;
    return 0;
}

void cEdWorldMap::AssignWorldNumbers(cEdWorldEvent& event, const cEdWorldEvent* excluded) const
{
    // Chosen once, so all world pages of the event share it. Passing the event's own placed
    // original as `excluded` lets its present number be chosen again; when none is free the pages
    // get 0.
    const int number = NextFreeWorldNumber(excluded);
    for (auto& page : event.m_vPages)
        if (page.m_nType == kWorldEventWorld)
            page.m_nWorldNumber = number;
}
