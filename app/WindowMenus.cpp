/*
 * Builds the menu bar from one table and hands the actions back through the fields of WindowMenus.
 * MakeMenus first adds the menus, then walks the table, making an action for each row and storing
 * it in the field the row names. Nothing is connected here, so the actions do nothing until a
 * caller connects them.
 */
#include "app/WindowMenus.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>

namespace zenkora {

void MakeMenus(QMenuBar& bar, WindowMenus& items) {
  QMenu* file = bar.addMenu(QString::fromUtf8("ファイル(&F)"));
  QMenu* edit = bar.addMenu(QString::fromUtf8("編集(&E)"));
  QMenu* compute = bar.addMenu(QString::fromUtf8("計算(&C)"));
  QMenu* view = bar.addMenu(QString::fromUtf8("表示(&V)"));
  QMenu* help = bar.addMenu(QString::fromUtf8("ヘルプ(&H)"));
  // The order of rows is the order of items within a menu, so moving a row moves its item.
  const struct {
    // A pointer to member: it names the field to fill without needing a WindowMenus object yet.
    QAction* WindowMenus::*item;
    QMenu* menu;
    const char* text;
    // The first key is the primary one, which the menu shows; the others work as well.
    QList<QKeySequence> keys;
    const char* tip;
  } menus[] = {
      {&WindowMenus::SaveSheetItem, file, "シートを画像で保存…", {QKeySequence(Qt::CTRL | Qt::Key_S)},
       "表示中のシートを PNG 画像として保存します"},
      {&WindowMenus::ExportPdfItem, file, "PDF に書き出す…", {QKeySequence(Qt::CTRL | Qt::Key_E)},
       "直前の実行のすべてのタイルを印刷のページとして PDF に書き出します"},
      {&WindowMenus::QuitItem, file, "終了", {QKeySequence(Qt::CTRL | Qt::Key_Q)},
       "Zenkora を終了します (実行中なら止めてから)"},
      {&WindowMenus::CopySeedItem, edit, "シードをコピー", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
       "直前のランダムな経路のシードをクリップボードにコピーします"},
      {&WindowMenus::CountItem, compute, "経路の数を数える", {QKeySequence(Qt::CTRL | Qt::Key_N)},
       "縦と横の大きさのグリッドにある経路の正確な数を数えます"},
      {&WindowMenus::FastSearchItem, compute, "高速列挙", {QKeySequence(Qt::CTRL | Qt::Key_F)},
       "速い探索で経路を再帰関数と同じ順に列挙します"},
      {&WindowMenus::SampleItem, compute, "ランダムな経路…", {QKeySequence(Qt::CTRL | Qt::Key_R)},
       "一様にランダムな経路を指定した数だけ描きます"},
      {&WindowMenus::FirstItem, view, "先頭へ", {QKeySequence(Qt::CTRL | Qt::Key_Home)},
       "最初の経路のタイルを選び、シートの先頭を表示します"},
      {&WindowMenus::LastItem, view, "末尾へ", {QKeySequence(Qt::CTRL | Qt::Key_End)},
       "最後の経路のタイルを選び、シートの末尾を表示します"},
      {&WindowMenus::GoToItem, view, "経路へ移動…", {QKeySequence(Qt::CTRL | Qt::Key_G)},
       "番号で指定した経路のタイルを選んで表示します"},
      // Ctrl+= too: on many keyboards + is a shifted =.
      {&WindowMenus::ZoomInItem, view, "拡大", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
       "シートを拡大します (最大 400 %)"},
      {&WindowMenus::ZoomOutItem, view, "縮小", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
       "シートを縮小します (最小 25 %)。100 % 未満ではタイルを幅いっぱいに並べます"},
      {&WindowMenus::ActualSizeItem, view, "実寸", {QKeySequence(Qt::CTRL | Qt::Key_0)},
       "シートを 100 % で表示します"},
      {&WindowMenus::AboutItem, help, "Zenkora について", {QKeySequence(Qt::Key_F1)},
       "版、できること、Qt の版を表示します"},
  };
  for (const auto& m : menus) {
    // Sets quitting apart from the file commands, and the zoom items apart from those that move to
    // a path.
    if (m.item == &WindowMenus::QuitItem || m.item == &WindowMenus::ZoomInItem)
      m.menu->addSeparator();
    QAction* action = m.menu->addAction(QString::fromUtf8(m.text));
    action->setShortcuts(m.keys);
    action->setStatusTip(QString::fromUtf8(m.tip));
    // Fills the field the row points to in the caller's object; the menu, as parent, owns the
    // action.
    items.*m.item = action;
  }
}

}  // namespace zenkora
