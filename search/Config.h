// The numbers that several rooms share, written once.
#pragma once

namespace zenkora {

// The largest side of a grid. The size boxes yield sides of 1 to 16, so the
// arrays hold a 16 x 16 grid and every size they offer runs as written.
constexpr int kMaxSide = 16;
constexpr int kMaxPoints = kMaxSide * kMaxSide;

// The size boxes list the sides 2 to 15 and an empty last item. Item n is
// the side n + 2, so no selection (-1) gives 1 and the empty item 16.
constexpr int kFirstListedSide = 2;
constexpr int kLastListedSide = 15;
constexpr int SideOfItemIndex(int itemIndex) { return itemIndex + 2; }
constexpr int ItemIndexOfSide(int side) { return side - 2; }

// The result sheet's bitmap, in sheet units (pixels).
constexpr int SheetWidth = 900;
constexpr int SheetHeight = 250000;

// A path's cells lie CellPitch sheet units apart, and a tile is one pitch
// longer than its cells on each side: the gap to the next tile.
constexpr int CellPitch = 20;
constexpr int TileSizeOf(int cells) { return cells * CellPitch + CellPitch; }

// Grids whose narrower side is at most this have their paths counted in a
// fraction of a second (13 x 13: 0.2 s), so a run may count them before it
// starts, to measure its progress against the total.
constexpr int kQuickCountSide = 13;

// The print job's pixels per inch where none is asked for: the window's
// PDF export and zenkora-cli --pdf.
constexpr int kDefaultPdfDpi = 1200;

}  // namespace zenkora
