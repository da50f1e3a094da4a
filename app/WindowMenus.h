// The window's menus above its stored layout, in one table: where each item
// goes, its text, its keys and the tip that the status bar shows for it.
// TForm1 has the items (it is a WindowMenus) and connects them to its
// handlers.
#pragma once

class QAction;
class QMenuBar;

namespace zenkora {

struct WindowMenus {
  // ファイル
  QAction* SaveSheetItem = nullptr;
  QAction* ExportPdfItem = nullptr;
  QAction* QuitItem = nullptr;
  // 編集
  QAction* CopySeedItem = nullptr;
  // 計算
  QAction* CountItem = nullptr;
  QAction* FastSearchItem = nullptr;
  QAction* SampleItem = nullptr;
  // 表示
  QAction* FirstItem = nullptr;
  QAction* LastItem = nullptr;
  QAction* GoToItem = nullptr;
  QAction* ZoomInItem = nullptr;
  QAction* ZoomOutItem = nullptr;
  QAction* ActualSizeItem = nullptr;
  // ヘルプ
  QAction* AboutItem = nullptr;
};

// Puts the menus ファイル, 編集, 計算, 表示 and ヘルプ on bar and their
// items into items.
void MakeMenus(QMenuBar& bar, WindowMenus& items);

}  // namespace zenkora
