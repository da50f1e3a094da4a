#include "app/dialogs/AboutBox.h"

#include <QString>
#include <QtGlobal>

#include "platform/widgets/Dialogs.h"

namespace zenkora {

void ShowAbout(QWidget* parent) {
  ShowMessage(parent, QString::fromUtf8("Zenkora について"),
              QString::fromUtf8("Zenkora %1\n\n"
                                "グリッドの左上から右下まで、すべてのマスを一度ずつ通る経路 "
                                "(両辺が偶数のときは一マスを除くすべて) を探し、一つずつタイルに描き、"
                                "印刷します。\n\n"
                                "Qt %2 (ビルド時 %3)")
                  .arg(QStringLiteral(ZENKORA_VERSION), QString::fromLatin1(qVersion()),
                       QStringLiteral(QT_VERSION_STR)));
}

}  // namespace zenkora
