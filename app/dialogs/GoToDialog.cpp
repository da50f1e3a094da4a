#include "app/dialogs/GoToDialog.h"

#include <QInputDialog>
#include <QLineEdit>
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
  const QString label = QString::fromUtf8("経路の番号 (1 から %1):").arg(Grouped(tiles));
  bool ok = false;
  if (tiles > static_cast<std::uint64_t>(INT_MAX)) {
    // Past a spin box's int, as on a sheet computed when shown: the number
    // as text, digits with or without commas; past the last is the last.
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal,
                                               QString::number(std::max<std::uint64_t>(selected, 1)), &ok);
    if (!ok) return std::nullopt;
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(','));
    const qulonglong number = digits.toULongLong(&ok);
    if (!ok || number == 0) {
      ShowMessage(parent, title, QString::fromUtf8("経路の番号は 1 から %1 の整数です。").arg(Grouped(tiles)));
      return std::nullopt;
    }
    return std::min<std::uint64_t>(number, tiles);
  }
  const int last = static_cast<int>(tiles);
  const int now = static_cast<int>(std::min<std::uint64_t>(std::max<std::uint64_t>(selected, 1), last));
  const int number = QInputDialog::getInt(parent, title, label, now, 1, last, 1, &ok);
  if (!ok) return std::nullopt;
  return static_cast<std::uint64_t>(number);
}

}  // namespace zenkora
