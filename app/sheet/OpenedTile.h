// The tile opened large beside the sheet's view (a TileViewer): made when a
// tile is first opened, its arrows step the view's selection, and while it
// is shown it follows the selection. A new run or クリア puts it away.
#pragma once

#include <cstdint>

#include "app/sheet/SheetView.h"
#include "app/sheet/TileViewer.h"
#include "output/PathStore.h"

namespace zenkora {

class OpenedTile {
 public:
  // window is the viewer's parent; view and paths outlive this.
  OpenedTile(QWidget& window, SheetView& view, const PathStore& paths)
      : window_(window), view_(view), paths_(paths) {}

  // Shows path number large, the viewer made on first use.
  void Open(std::uint64_t number);
  // The view has selected path number (0: none): a shown viewer shows it.
  void Follow(std::uint64_t number);
  void Hide();

  // The viewer, once a tile has been opened; else null.
  TileViewer* Viewer() const { return viewer_; }

 private:
  QWidget& window_;
  SheetView& view_;
  const PathStore& paths_;
  TileViewer* viewer_ = nullptr;
};

}  // namespace zenkora
