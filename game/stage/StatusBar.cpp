// The status bar of a running stage: layout and drawing of the five status items.
#include "game/stage/StatusBar.h"

#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/DrawSink.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/EdStage.h"
#include "records/PlayState.h"
#include "records/SystemData.h"
#include "records/SystemMenus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kBarWidth = 640, kBarHeight = 20;
constexpr int kTextY = 3, kIconY = 2;

bool IsGauge(int role)
{
    return role == kStatusHp || role == kStatusSp;
}

// Every unit of the caption's size() takes 16 dots, so a caption of size 3 is 48 wide and an empty
// one 0.
int LabelWidth(const cEdSysStatusItem& item)
{
    return item.m_bSymbol ? 16 : static_cast<int>(item.m_strCaption.size()) * 16;
}

// A gauge item ignores m_nDigits: HP with an icon is 16 + 50 = 66 wide. Other items reserve 16
// dots a digit, so a caption of size 3 with 6 digits takes 48 + 96 = 144. The digit count only
// reserves room; NumberText neither pads nor cuts to it.
int ItemWidth(int role, const cEdSysStatusItem& item)
{
    return LabelWidth(item) + (IsGauge(role) ? kStatusGaugeWidth : item.m_nDigits * 16);
}

// HP and SP end in the default, because the bar draws them as gauges that read the hero directly.
int StatusValue(int role)
{
    switch (role) {
    case kStatusWorldScore: return g_PlayState.m_nTotalScore;
    case kStatusScore: return g_PlayState.m_nScore;
    case kStatusLives: return g_PlayState.m_nLives;
    default: return 0;
    }
}

// "%s%d" of a label and a number, or the number alone after an icon; lives of 999999 are "∞".
std::string NumberText(int role, const char* label)
{
    // snprintf cuts longer text to 255 bytes and a terminator, so a long caption cannot overrun
    // the buffer.
    char text[256];
    if (role == kStatusLives && g_PlayState.m_nLives == cPlayState::kInfiniteLives)
        std::snprintf(text, sizeof text, "%s%s", label, "∞");
    else
        std::snprintf(text, sizeof text, "%s%d", label, StatusValue(role));
    return text;
}

void DrawIcon(DDSURFACEDATA* target, int x, int role)
{
    DrawSink().Blt(target, x, kIconY, 16, 16, &g_Surfaces[IMG_ACCESSORY], 16 * role, kStatusIconY, 1);
}

// Reads Player[0], so the caller must first check that Player is not empty.
void DrawGauge(DDSURFACEDATA* target, int x, int role, const cEdSysStatusItem& item)
{
    const cHero& hero = Player[0];
    const int value = role == kStatusHp ? hero.m_nHp : hero.m_nSp;
    const int maximum = role == kStatusHp ? hero.m_Rec.m_nHP : hero.m_Rec.m_nSP;
    const int sourceX = role == kStatusHp ? 0 : 64;
    DDSURFACEDATA* sheet = &g_Surfaces[IMG_ACCESSORY];
    DrawSink().Blt(target, x, kIconY, kStatusGaugeWidth, kStatusGaugeHeight, sheet, sourceX, kStatusGaugeFrameY, 1);
    // Multiplying before dividing keeps the fraction, and long long keeps the product from
    // overflowing: 30 of 80 gives 1500 / 80 = 18 dots. A maximum of 0 or less gives an empty bar
    // instead of a division by zero.
    const long long scaled = maximum > 0 ? static_cast<long long>(value) * kStatusGaugeWidth / maximum : 0;
    // A value above the maximum fills the 50 dots and no more; a negative one draws no bar.
    const int bar = static_cast<int>(std::clamp<long long>(scaled, 0, kStatusGaugeWidth));
    const int row = TestStatusThreshold(g_System, role, value, maximum) ? kStatusGaugeLowY : kStatusGaugeBarY;
    if (bar > 0)
        DrawSink().Blt(target, x, kIconY, bar, kStatusGaugeHeight, sheet, sourceX, row, 1);
    // Drawn last so that the digits lie on top of the bar. They show the value itself, not the
    // clamped one.
    if (!item.m_bShowNumber)
        return;
    const std::string number = std::to_string(value);
    DrawSink().Text(target, g_Fonts[0], x + 2, kIconY + 4, number.c_str());
}

} // namespace

// Works in two passes, since the spacing is known only once the widths of all shown items are
// summed.
std::vector<StatusBarPlace> LayOutStatusBar(cCheckedVector<cEdSysStatusItem>& items)
{
    std::vector<StatusBarPlace> places;
    int total = 0;
    // The index is the role, so a hidden item is skipped without renumbering those after it. Both
    // limits are needed: the list may be shorter or longer than the roles.
    for (int role = 0; role < static_cast<int>(items.size()) && role < kStatusRoleCount; ++role) {
        const cEdSysStatusItem& item = items.At(role);
        if (!item.m_bShow)
            continue;
        places.push_back({role, 0, LabelWidth(item)});
        total += ItemWidth(role, item);
    }
    // n items have n + 1 gaps, which also keeps the divisor above 0 when nothing is shown. Widths
    // 144, 66 and 66 give (638 - 276) / 4 = 90, so the items start at 91, 325 and 481; the 2 dots
    // lost in rounding stay at the right.
    const int spacing = (638 - total) / (static_cast<int>(places.size()) + 1);
    int x = 1 + spacing;
    for (StatusBarPlace& place : places) {
        place.nX = x;
        x += ItemWidth(place.nRole, items.At(place.nRole)) + spacing;
    }
    return places;
}

void StageScene::DrawStatusBar(DDSURFACEDATA* target)
{
    // Leaves before BeginBatch, so that each batch begun here is also ended.
    if (!g_StageLoadBuffer.m_bStatusWindow)
        return;
    DrawSink().BeginBatch();
    DrawSink().Blt(target, 0, 0, kBarWidth, kBarHeight, &g_Surfaces[IMG_STATUS_WINDOW], 0, 0, 0);
    for (const StatusBarPlace& place : LayOutStatusBar(g_System.m_vStatusItems)) {
        const cEdSysStatusItem& item = g_System.m_vStatusItems.At(place.nRole);
        const int role = place.nRole;
        if (item.m_bSymbol)
            DrawIcon(target, place.nX, role);
        if (IsGauge(role)) {
            if (!item.m_bSymbol)
                DrawSink().Text(target, g_Fonts[1], place.nX, kTextY, item.m_strCaption.c_str());
            // Without a hero the label or icon still appears, but there is no gauge to fill.
            if (!Player.empty())
                DrawGauge(target, place.nX + place.nLabelWidth, role, item);
            continue;
        }
        // After an icon the label is empty and the number starts 16 dots further right; otherwise
        // caption and number go out as one string.
        const std::string text = NumberText(role, item.m_bSymbol ? "" : item.m_strCaption.c_str());
        DrawSink().Text(target, g_Fonts[1], item.m_bSymbol ? place.nX + 16 : place.nX, kTextY, text.c_str());
    }
    DrawSink().EndBatch();
}
