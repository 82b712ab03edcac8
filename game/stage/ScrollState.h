// ScrollState: one scroll axis of a running stage, in grid dots of the padded stage.
#pragma once

// Every position of a running stage is in grid dots: the stage is surrounded by a margin of 10
// cells (320 dots) on every side, so stage cell (c, r) is grid cell (c + 10, r + 10). One record
// per axis, owned by the stage scene and used on the frame-loop thread only.
struct ScrollState {
    static constexpr int kMarginCells = 10;
    static constexpr int kCellDots = 32;

    // Fills the extent members of an axis (0 horizontal, 1 vertical) of a stage of `cells`
    // stage cells; the scroll range becomes the whole stage extent and nothing scrolls.
    void SetExtent(int axis, int cells);

    // Keeps m_dPos inside [m_nMin, m_nMax − view size]; a range narrower than the view pins the
    // view to m_nMin. Sets m_bAtEdge when an end of the range was met.
    void Clamp();
    // One update pass of automatic scrolling: m_dPos += m_dSpeed, then Clamp.
    void Step();
    // speed in tenths of a dot per frame; off (on = 0) stops automatic scrolling on the axis.
    // Reads the running stage's pass count (g_StageLoadBuffer).
    void SetSpeed(int on, int speed);
    // Cells count from the stage's first column (row); an unused end takes the stage extent's.
    void SetRange(int firstCell, int lastCell, int useFirst, int useLast);
    // The axis moves by itself this pass: automatic speed not 0 and not held at an end.
    bool IsScrolling() const { return m_dSpeed != 0 && !m_bAtEdge; }

    double m_dPos = 0;      // grid dot of the view's left (top) edge
    int m_bAtEdge = 0;      // the last Clamp met an end of the scroll range
    int m_nAxis = 0;        // 0 horizontal, 1 vertical
    int m_nViewSize = 640;  // dots
    int m_nMin = 0;         // scroll range [min, max)
    int m_nMax = 0;
    int m_nStart = 0;       // stage extent [start, end): the stage without its margins
    int m_nEnd = 0;
    int m_nMargin = kMarginCells;
    int m_nPaddedSize = 0;  // grid size in dots
    int m_nCells = 0;       // grid cells along the axis
    int m_nPitch = 0;       // cells per grid row
    int m_nPitchBits = 0;   // shift of the row index in a cell index (horizontal axis only)
    double m_dSpeed = 0;    // automatic scroll per update pass, dots
    int m_bAuto = 0;
};
