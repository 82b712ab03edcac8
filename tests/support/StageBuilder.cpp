// cStageFixture: building a small running stage from an ASCII map.
#include "tests/support/StageBuilder.h"

#include "game/flow/CharaList.h"
#include "game/records/GameGlobals.h"

namespace {

// Anything but 'x' comes out as the solid block, so callers must test for '#' or 'x' before they
// ask; '.' would turn solid here.
cEdBlock MapBlock(char c)
{
    cEdBlock block;
    block.m_sGraphic = c == 'x' ? 2 : 1;
    block.m_cBlockType = c == 'x' ? 2 : 1;
    block.m_cInvalidForce = 255;
    return block;
}

cEdBlock EmptyBlock()
{
    cEdBlock block;
    block.m_sGraphic = 0;
    block.m_cBlockType = 0;
    block.m_cInvalidForce = 255;
    return block;
}

} // namespace

cEdChara FixtureChara(int control, int faction)
{
    cEdChara rec;
    rec.m_cOperation = static_cast<uint8_t>(control);
    rec.m_cForce = static_cast<uint8_t>(faction);
    rec.m_sGraphic = 1;
    rec.m_cGiant = 1;
    rec.m_nHP = 100;
    rec.m_nSP = 0;
    rec.m_cInvincible = 0;
    return rec;
}

// InsertFlows works on the character's own m_Rec, so it comes after SetupRecord has been given
// `rec`. The spawn point is read back from m_dX and m_dY and therefore needs PlaceAtCell first;
// the 16 is half of the 32-pixel size, which makes it the middle of the graphic.
void SetupFixtureChara(cCharaBase& chara, const cEdChara& rec, int id, int column, int row)
{
    chara.Setup(id, rec.m_cOperation, rec.m_cPlayerNo, rec.m_cForce, rec.m_sGraphic, nullptr, 0, 0, 0, 32, 32, 32,
                32, 1, rec.m_cFly, 0);
    chara.SetupRecord(&rec, 0, 0, 0);
    chara.InsertFlows(chara.m_Rec.m_vFlows, 1, 0, 0);
    chara.PlaceAtCell(column, row);
    chara.m_SpawnX = chara.m_dX + 16;
    chara.m_SpawnY = chara.m_dY + 16;
    chara.ClampX(2);
    chara.ClampY(2);
    chara.UpdateScreenRect();
}

cStageFixture::cStageFixture(const std::vector<std::string>& rows, int collisionLevel, double gravity)
    : m_pScene(new StageScene), m_nWidth(rows.empty() ? 0 : static_cast<int>(rows[0].size())),
      m_nHeight(static_cast<int>(rows.size()))
{
    g_pStageScene = m_pScene;
    g_StageLoadBuffer.m_dGravity = gravity;
    g_StageLoadBuffer.SetHitLevel(collisionLevel);
    BuildRecord(rows);
    // The extents come before BuildGrid, which takes its cell count, pitch and margin from these
    // two axes.
    m_pScene->m_ScrollX.SetExtent(0, m_nWidth);
    m_pScene->m_ScrollY.SetExtent(1, m_nHeight);
    m_pScene->m_ScrollX.m_dPos = m_pScene->m_ScrollX.m_nStart;
    m_pScene->m_ScrollY.m_dPos = m_pScene->m_ScrollY.m_nStart;
    m_pScene->m_ScrollX.Clamp();
    m_pScene->m_ScrollY.Clamp();
    BuildGrid(rows);
    BuildCharas(rows);
}

cStageFixture::~cStageFixture()
{
    EndStageScene(m_pScene);
}

// `scene` must not be null and is gone afterwards. The fixture's destructor calls this on its own
// scene, so a test must not also end that scene by hand.
void EndStageScene(StageScene* scene)
{
    // Shots first: a shot with a target takes itself out of the target's list when it goes.
    scene->m_Shots.clear();
    g_Charas.clear();
    g_Items.clear();
    Player.clear();
    g_StageBlocks.clear();
    g_pStageScene = nullptr;
    delete scene;
}

// The width is that of the first row and every row is indexed up to it, so a shorter row would be
// read past its end.
void cStageFixture::BuildRecord(const std::vector<std::string>& rows)
{
    cEdStage& stage = g_StageLoadBuffer;
    stage.SetSize(m_nWidth, m_nHeight, 0, 0);
    for (int r = 0; r < m_nHeight; ++r) {
        for (int c = 0; c < m_nWidth; ++c) {
            const char cell = rows[r][c];
            const int index = stage.CellIndex(c, r);
            if (cell == '#' || cell == 'x')
                stage.m_vBlockLayer.At(index) = MapBlock(cell);
            if (cell == 'P' || cell == 'E')
                stage.m_vCharaLayer.At(index) = FixtureChara(cell == 'P' ? 0 : 1, cell == 'P' ? 0 : 1);
        }
    }
}

void cStageFixture::BuildGrid(const std::vector<std::string>& rows)
{
    const ScrollState& h = m_pScene->m_ScrollX;
    const ScrollState& v = m_pScene->m_ScrollY;
    // A grid row takes 2^m_nPitchBits cells, so a shift replaces the multiplication. The map
    // starts m_nMargin cells in from the left and the top: with a margin of 2 and 5 pitch bits,
    // map cell (3, 1) lands at ((1 + 2) << 5) + 3 + 2 = 101.
    g_StageBlocks.assign(static_cast<std::size_t>(v.m_nCells) << h.m_nPitchBits, EmptyBlock());
    for (int r = 0; r < m_nHeight; ++r)
        for (int c = 0; c < m_nWidth; ++c)
            if (rows[r][c] == '#' || rows[r][c] == 'x')
                g_StageBlocks.At(((r + h.m_nMargin) << h.m_nPitchBits) + c + h.m_nMargin) = MapBlock(rows[r][c]);
}

// With several 'P' cells the last one in map order wins, since each sets up Player[0] again. The
// hero is filed in a faction list once, after the loop, because m_nForce is read there.
void cStageFixture::BuildCharas(const std::vector<std::string>& rows)
{
    Player.clear();
    Player.resize(1);
    for (int r = 0; r < m_nHeight; ++r)
        for (int c = 0; c < m_nWidth; ++c)
            if (rows[r][c] == 'P')
                SetupFixtureChara(Player[0], FixtureChara(0, 0), kHeroId, c, r);
    m_pScene->m_FactionCharas[Player[0].m_nForce].push_back(&Player[0]);
    int serial = 0;
    for (int r = 0; r < m_nHeight; ++r) {
        for (int c = 0; c < m_nWidth; ++c) {
            if (rows[r][c] != 'E')
                continue;
            // Appended without clearing first, so Chara(n) is the character with serial n only if
            // g_Charas was empty before, as EndStageScene leaves it.
            g_Charas.emplace_back();
            cCharaObject& chara = g_Charas.back();
            SetupFixtureChara(chara, FixtureChara(1, 1), serial++, c, r);
            m_pScene->m_FactionCharas[chara.m_nForce].push_back(&chara);
        }
    }
}

cCharaObject& cStageFixture::Chara(int n)
{
    return g_Charas.At(n);
}
