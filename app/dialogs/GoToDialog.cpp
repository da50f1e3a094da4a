#include "app/dialogs/GoToDialog.h"

#include <QInputDialog>
#include <QString>

#include <algorithm>
#include <climits>

#include "platform/Grouped.h"
#include "platform/widgets/Dialogs.h"

namespace zenkora {

std::optional<std::uint64_t> AskPathNumber(QWidget* parent, std::uint64_t tiles,
                                           std::uint64_t selected) {
  const QString title = QString::fromUtf8("経路へ移動");
  if (tiles == 0) {
    ShowMessage(parent, title, QString::fromUtf8("シートに経路のタイルがありません。"));
    return std::nullopt;
  }
  // A spin box counts in int; no grid keeps that many paths in its memory
  // allowance.
  const int last = static_cast<int>(std::min<std::uint64_t>(tiles, INT_MAX));
  const int now = static_cast<int>(std::min<std::uint64_t>(std::max<std::uint64_t>(selected, 1), last));
  bool ok = false;
  const int number = QInputDialog::getInt(
      parent, title, QString::fromUtf8("経路の番号 (1 から %1):").arg(Grouped(tiles)), now, 1, last,
      1, &ok);
  if (!ok) return std::nullopt;
  return static_cast<std::uint64_t>(number);
}

}  // namespace zenkora
