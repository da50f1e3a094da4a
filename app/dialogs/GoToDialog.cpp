#include "app/dialogs/GoToDialog.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <climits>

#include "platform/Grouped.h"
#include "platform/widgets/Dialogs.h"
#include "search/NumberText.h"

namespace zenkora {

std::optional<TileNumber> AskPathNumber(QWidget* parent, TileNumber tiles, TileNumber selected) {
  const QString title = QString::fromUtf8("経路へ移動");
  if (tiles == 0) {
    ShowMessage(parent, title, QString::fromUtf8("シートに経路のタイルがありません。"));
    return std::nullopt;
  }
  const QString label = QString::fromUtf8("経路の番号 (1 から %1):").arg(Grouped(tiles));
  bool ok = false;
  if (tiles > static_cast<TileNumber>(INT_MAX)) {
    // Past a spin box's int, as on a sheet computed when shown: the number
    // as text, digits with or without commas; past the last is the last.
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal,
                                               QString::fromStdString(ToDecimal(std::max<TileNumber>(selected, 1))),
                                               &ok);
    if (!ok) return std::nullopt;
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(','));
    TileNumber number = 0;
    ok = !digits.isEmpty();
    for (const QChar c : digits) {
      if (c < u'0' || c > u'9') {
        ok = false;
        break;
      }
      // Held at tiles + 1 once past it, so that no number of digits overflows.
      number = std::min<TileNumber>(number * 10 + (c.unicode() - u'0'), tiles + 1);
    }
    if (!ok || number == 0) {
      ShowMessage(parent, title, QString::fromUtf8("経路の番号は 1 から %1 の整数です。").arg(Grouped(tiles)));
      return std::nullopt;
    }
    return std::min(number, tiles);
  }
  const int last = static_cast<int>(tiles);
  const int now = static_cast<int>(std::min<TileNumber>(std::max<TileNumber>(selected, 1), last));
  const int number = QInputDialog::getInt(parent, title, label, now, 1, last, 1, &ok);
  if (!ok) return std::nullopt;
  return static_cast<TileNumber>(number);
}

}  // namespace zenkora
