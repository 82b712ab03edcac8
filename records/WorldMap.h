// The world map of a project (data\WorldMap.dat): chip kinds, the chip grid, placed events and
// the event templates, with resizing, validation and event placement.
#pragma once

#include "records/SerialRecord.h"
#include "records/WorldEvent.h"

#include <cstdint>
#include <string>

// One kind of map chip; its number is its index in cEdWorldMap::m_vChips.
class cEdWorldChip : public cSerialRecord {
public:
    cEdWorldChip();
    void RegisterFields(uint32_t version) override;
    void SetDefaults() { Clear(); }

    int32_t m_nReserved = 0;  // stored and copied, never set
    int32_t m_bBlocked = 0;   // 1: the chip cannot be walked on
    int32_t m_nGraphic = 0;   // cell of bmp\WorldMapChip.bmp: column n % 5, row n / 5
    std::string m_strReserved;
    std::string m_strName;
};

// The map: width × height cells of 32×32 dots. The grid is stored with a row pitch of a power
// of two: cell (x, y) is m_vGrid[(y << m_nShift) + x]; columns from the width up to the pitch
// hold 0 and are never used.
class cEdWorldMap : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    cEdWorldMap();
    void RegisterFields(uint32_t version) override;
    // A 20 × 15 map of chip 0, ten chip kinds, no placed events, one template "デフォルト".
    void SetDefaults();

    // A file whose grid does not fit its size, or whose counts or strings run past its end,
    // gives 0 and leaves the map at its defaults.
    int Load(FILE* file) override;
    int Save(FILE* file) override;

    // Pulls the start position into the map and drops placed events outside it.
    void Validate();
    // Resizes keeping the chips of the cells inside both sizes; the rest become chip 0.
    // 0 (nothing changes) when a size is not a positive number up to kMaxWorldSide.
    int SetSize(int32_t width, int32_t height);
    void ClearGrid();

    bool HasEventAt(int32_t x, int32_t y) const;
    // The first placed event at the cell, or null.
    cEdWorldEvent* FindEventAt(int32_t x, int32_t y);
    // The same for any point type with members x and y (POINT of the editor, for one).
    template <typename Point>
    cEdWorldEvent* FindEventAt(const Point& point)
    {
        return FindEventAt(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y));
    }
    // Removes the placed events at (x, y), moves the given event there and appends a copy.
    void PlaceEvent(cEdWorldEvent& event, int32_t x, int32_t y);
    bool RemoveEventsAt(int32_t x, int32_t y);
    // Removes the placed event with that address; false when it is not one of them.
    bool RemoveEvent(const cEdWorldEvent* event);

    // The smallest world number 1..999 that no world page of a placed event other than
    // `excluded` uses; 0 when all are taken.
    int NextFreeWorldNumber(const cEdWorldEvent* excluded) const;
    // Gives every world page of the event that number.
    void AssignWorldNumbers(cEdWorldEvent& event, const cEdWorldEvent* excluded) const;

    // Largest width or height a map may have; a file claiming more is damaged.
    static constexpr int32_t kMaxWorldSide = 4096;
    // Shift of the row pitch for a width: the smallest power of two not below it.
    static int32_t ShiftForWidth(int32_t width);

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nPitch = 0;
    int32_t m_nShift = 0;
    cCheckedVector<cEdWorldChip> m_vChips;
    cCheckedVector<int32_t> m_vGrid;
    cCheckedVector<cEdWorldEvent> m_vEvents;
    cCheckedVector<cEdWorldEvent> m_vEventPalette;
    int32_t m_nStartX = 0;
    int32_t m_nStartY = 0;
    int32_t m_nBackColor = 0;  // palette index
    int32_t m_bUseBackImage = 0;
    std::string m_strName;
    std::string m_strBackImage;

private:
    int LoadParts(FILE* file);
    // Width, height, pitch and shift agree with each other and with a grid of `count` cells.
    bool GridShapeIsSound(uint32_t count) const;
};
