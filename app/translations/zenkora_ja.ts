<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Messages</name>
    <message>
        <source>Not enough memory.</source>
        <translation>メモリが足りません。</translation>
    </message>
    <message>
        <source>Not enough memory while %1.</source>
        <translation>%1の途中でメモリが足りなくなりました。</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>予期しないエラーが起きました。</translation>
    </message>
    <message>
        <source>An unexpected error occurred while %1.</source>
        <translation>%1の途中で予期しないエラーが起きました。</translation>
    </message>
    <message>
        <source>Grid size %1 x %2 is outside 1 x 1 to %3 x %3.</source>
        <translation>グリッドの大きさ %1 × %2 は 1 × 1 から %3 × %3 の範囲にありません。</translation>
    </message>
    <message>
        <source>The paths of the %1 x %2 grid could not be counted.</source>
        <translation>%1 × %2 のグリッドの経路を数えられませんでした。</translation>
    </message>
    <message>
        <source>No counter is available.</source>
        <translation>経路を数える手段がありません。</translation>
    </message>
    <message>
        <source>Counting %1 needs at least %2 of memory (two layers of %3 frontier states), but only %4 is available.</source>
        <translation>%1 を数えるには少なくとも %2 のメモリ (フロンティアの状態 %3 個の層二つ分) が要りますが、使えるのは %4 だけです。</translation>
    </message>
    <message>
        <source>Counting %1 ran out of memory: it needs about %2 or more (two layers of %3 frontier states).</source>
        <translation>%1 を数える途中でメモリが足りなくなりました: およそ %2 以上 (フロンティアの状態 %3 個の層二つ分) が要ります。</translation>
    </message>
    <message>
        <source>Counting %1 ran out of memory.</source>
        <translation>%1 を数える途中でメモリが足りなくなりました。</translation>
    </message>
    <message>
        <source>Drawing random paths of %1 needs at least %2 of memory for the weights of %3 frontier states a cell, but only %4 is available.</source>
        <translation>%1 のランダムな経路を引くには、一マスあたりフロンティアの状態 %3 個の重みのために少なくとも %2 のメモリが要りますが、使えるのは %4 だけです。</translation>
    </message>
    <message>
        <source>Drawing random paths of %1 ran out of memory while weighing the frontier states.</source>
        <translation>%1 のランダムな経路のためにフロンティアの状態を重み付けする途中でメモリが足りなくなりました。</translation>
    </message>
    <message>
        <source>Drawing a random path of %1 ran out of memory.</source>
        <translation>%1 のランダムな経路を引く途中でメモリが足りなくなりました。</translation>
    </message>
    <message>
        <source>Grid size %1 x %2 cannot be counted: each side must be at least 1, the narrower at most %3 and the longer at most %4.</source>
        <translation>グリッドの大きさ %1 × %2 は数えられません: 各辺は 1 以上、短い辺は %3 以下、長い辺は %4 以下です。</translation>
    </message>
    <message>
        <source>The number of paths of %1 exceeds 128 bits: %2.</source>
        <translation>%1 の経路の数は 128 ビットを超えます: %2。</translation>
    </message>
    <message>
        <source>Numbering the paths of %1 ran out of memory.</source>
        <translation>%1 の経路に番号を付ける途中でメモリが足りなくなりました。</translation>
    </message>
    <message>
        <source>There is no path %1 of %2: it has no paths.</source>
        <translation>%2 に経路 %1 はありません: 経路が一つもありません。</translation>
    </message>
    <message>
        <source>There is no path %1 of %2: its paths are numbered 1 to %3.</source>
        <translation>%2 に経路 %1 はありません: 経路の番号は 1 から %3 までです。</translation>
    </message>
    <message>
        <source>The letters are no path: move %1 is &apos;%2&apos;, not R, D, L or U.</source>
        <translation>文字列は経路ではありません: %1 手目が「%2」で、R・D・L・U のどれでもありません。</translation>
    </message>
    <message>
        <source>The letters are no path of %1: move %2 (%3) leaves the grid.</source>
        <translation>文字列は %1 の経路ではありません: %2 手目 (%3) でグリッドの外に出ます。</translation>
    </message>
    <message>
        <source>The letters are no path of %1: move %2 (%3) enters a cell the path has already taken.</source>
        <translation>文字列は %1 の経路ではありません: %2 手目 (%3) で既に通ったマスに入ります。</translation>
    </message>
    <message>
        <source>The letters are no path of %1: they make %2 moves, and its paths make %3.</source>
        <translation>文字列は %1 の経路ではありません: 手数が %2 ですが、経路の手数は %3 です。</translation>
    </message>
    <message>
        <source>The letters are no path of %1: they end in cell (%2, %3), not in the bottom-right corner.</source>
        <translation>文字列は %1 の経路ではありません: マス (%2, %3) で終わり、右下の隅で終わりません。</translation>
    </message>
    <message>
        <source>The listing cannot start there: it is no path of the %1 x %2 grid.</source>
        <translation>そこから列挙を始められません: %1 × %2 のグリッドの経路ではありません。</translation>
    </message>
    <message>
        <source>There are no residues to combine.</source>
        <translation>組み合わせる剰余がありません。</translation>
    </message>
    <message>
        <source>Two residues modulo %1 disagree: %2 and %3.</source>
        <translation>法 %1 の二つの剰余が食い違います: %2 と %3。</translation>
    </message>
    <message>
        <source>The residues %1 modulo %2 and %3 modulo %4 disagree modulo %5, the factor their moduli share.</source>
        <translation>法 %2 の剰余 %1 と法 %4 の剰余 %3 が、法どうしの公約数 %5 を法として食い違います。</translation>
    </message>
    <message>
        <source>The residue %1 modulo %2 disagrees with the count the other residues fix.</source>
        <translation>法 %2 の剰余 %1 が、ほかの剰余が決める数と食い違います。</translation>
    </message>
    <message>
        <source>The residues cannot fix the count of %1 yet: their moduli&apos;s product, %2, is below 2^%3, the bound 2^%4 on the count with %5 bits to check it; of the moduli zenkora-cli %6 %7 --moduli proposes, these have no residue: %8.</source>
        <translation>剰余からはまだ %1 の数を決められません: 法の積 %2 が、数の上限 2^%4 に確かめの %5 ビットを足した 2^%3 に届きません。zenkora-cli %6 %7 --moduli が挙げる法のうち、剰余のないものは %8 です。</translation>
    </message>
    <message>
        <source>The residues of %1 join into a number past the bound 2^%2 on its count: a residue is wrong, or the count needs more moduli than zenkora-cli %3 %4 --moduli proposes.</source>
        <translation>%1 の剰余を組み合わせた数が、数の上限 2^%2 を超えます: 剰余のどれかが誤っているか、zenkora-cli %3 %4 --moduli が挙げるより多くの法が要ります。</translation>
    </message>
    <message>
        <source>cannot write the checkpoint %1: %2</source>
        <translation>チェックポイント %1 を書き込めません: %2</translation>
    </message>
    <message>
        <source>cannot read the checkpoint %1: %2</source>
        <translation>チェックポイント %1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>cannot remove the checkpoint %1: %2</source>
        <translation>チェックポイント %1 を削除できません: %2</translation>
    </message>
    <message>
        <source>%1 is not a count checkpoint.</source>
        <translation>%1 は数え上げのチェックポイントではありません。</translation>
    </message>
    <message>
        <source>%1 is the checkpoint of another count (%2), not of %3.</source>
        <translation>%1 は %3 ではなく、別の数え上げ (%2) のチェックポイントです。</translation>
    </message>
    <message>
        <source>%1 is damaged: its layer is cut short.</source>
        <translation>%1 は壊れています: 層のデータが途中で切れています。</translation>
    </message>
    <message>
        <source>%1 is damaged: its layer does not match its checksum.</source>
        <translation>%1 は壊れています: 層のデータがチェックサムと合いません。</translation>
    </message>
    <message>
        <source>cannot make a bitmap of %1 x %2 pixels</source>
        <translation>%1 × %2 ピクセルのビットマップを作れません</translation>
    </message>
    <message>
        <source>cannot make a bitmap band of %1 x %2 pixels</source>
        <translation>%1 × %2 ピクセルのビットマップの帯を作れません</translation>
    </message>
    <message>
        <source>cannot make a scratch image for a line</source>
        <translation>線を描くための作業用の画像を作れません</translation>
    </message>
    <message>
        <source>cannot write %1: the image would be %2 x %3 pixels</source>
        <translation>%1 に書き込めません: 画像が %2 × %3 ピクセルになります</translation>
    </message>
    <message>
        <source>cannot write %1: it exists and is not a regular file</source>
        <translation>%1 に書き込めません: 通常のファイルではないものがすでにあります</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 に書き込めません: %2</translation>
    </message>
    <message>
        <source>cannot write %1: the settings could not be saved</source>
        <translation>%1 に書き込めません: 設定を保存できませんでした</translation>
    </message>
    <message>
        <source>the file was already given up</source>
        <translation>ファイルはすでに破棄されています</translation>
    </message>
    <message>
        <source>There is no run whose tiles could be written to a PDF file.</source>
        <translation>PDF ファイルに書き出せる実行のタイルがありません。</translation>
    </message>
    <message>
        <source>The last run found %1 paths, more than can be kept for printing (%2).</source>
        <translation>直前の実行で見つかった経路は %1 本で、印刷のために保持できる数 (%2 本) を超えています。</translation>
    </message>
    <message>
        <source>Not even one tile fits the page: at %1 dpi a %2 x %3 tile needs %4 x %5 printer pixels, and the page prints %6 x %7.</source>
        <translation>ページにタイルが一つも収まりません: %1 dpi では %2 × %3 のタイルに %4 × %5 プリンターピクセルが要りますが、ページに印刷できるのは %6 × %7 です。</translation>
    </message>
    <message>
        <source>No printer was given.</source>
        <translation>プリンターが指定されていません。</translation>
    </message>
    <message>
        <source>The printer has no document open to draw on.</source>
        <translation>プリンターに描く先の文書が開かれていません。</translation>
    </message>
    <message>
        <source>The printer has no document open.</source>
        <translation>プリンターに開いている文書がありません。</translation>
    </message>
    <message>
        <source>The printer could not start a new page.</source>
        <translation>プリンターが新しいページを始められませんでした。</translation>
    </message>
    <message>
        <source>Cannot start the document &quot;%1&quot;.</source>
        <translation>文書「%1」を始められません。</translation>
    </message>
    <message>
        <source>The document &quot;%1&quot; could not be finished.</source>
        <translation>文書「%1」を終えられませんでした。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 に書き込めません: %2</translation>
    </message>
    <message>
        <source>the print job&apos;s temporary file %1</source>
        <translation>印刷ジョブの一時ファイル %1</translation>
    </message>
    <message>
        <source>Cannot create a temporary file for the print job: %1</source>
        <translation>印刷ジョブの一時ファイルを作れません: %1</translation>
    </message>
    <message>
        <source>Cannot read the print job&apos;s temporary file %1: %2</source>
        <translation>印刷ジョブの一時ファイル %1 を読めません: %2</translation>
    </message>
    <message>
        <source>Cannot read the print job&apos;s temporary file %1.</source>
        <translation>印刷ジョブの一時ファイル %1 を読めません。</translation>
    </message>
    <message>
        <source>Printing needs the application object, and none exists yet.</source>
        <translation>印刷にはアプリケーションのオブジェクトが要りますが、まだありません。</translation>
    </message>
    <message>
        <source>Printing needs the CUPS library %1, which cannot be loaded: %2</source>
        <translation>印刷には CUPS のライブラリ %1 が要りますが、読み込めません: %2</translation>
    </message>
    <message>
        <source>The CUPS library %1 lacks %2, which printing needs.</source>
        <translation>CUPS のライブラリ %1 には印刷に要る %2 がありません。</translation>
    </message>
    <message>
        <source>CUPS at %1</source>
        <translation>CUPS (%1)</translation>
    </message>
    <message>
        <source>No print server can be reached (%1: %2).</source>
        <translation>印刷サーバーに接続できません (%1: %2)。</translation>
    </message>
    <message>
        <source>The print server went away (%1: %2).</source>
        <translation>印刷サーバーとの接続が切れました (%1: %2)。</translation>
    </message>
    <message>
        <source>The print server did not answer within %1 seconds (%2).</source>
        <translation>印刷サーバーが %1 秒以内に応答しませんでした (%2)。</translation>
    </message>
    <message>
        <source>The print server&apos;s answer could not be read (%1).</source>
        <translation>印刷サーバーの応答を読めませんでした (%1)。</translation>
    </message>
    <message>
        <source>The print server closed the connection without answering (%1).</source>
        <translation>印刷サーバーが応答せずに接続を閉じました (%1)。</translation>
    </message>
    <message>
        <source>Printing was stopped while waiting for the print server; nothing was sent.</source>
        <translation>印刷サーバーを待つ間に印刷が中止されました。何も送っていません。</translation>
    </message>
    <message>
        <source>Printing was stopped while waiting for the print server, but the job it had begun (%1-%2) could not be cancelled: %3</source>
        <translation>印刷サーバーを待つ間に印刷が中止されましたが、始めていたジョブ (%1-%2) を取り消せませんでした: %3</translation>
    </message>
    <message>
        <source>No printer is available: CUPS has no default printer (%1).</source>
        <translation>使えるプリンターがありません: CUPS に既定のプリンターがありません (%1)。</translation>
    </message>
    <message>
        <source>CUPS could not name its default printer: %1</source>
        <translation>CUPS が既定のプリンターを示せませんでした: %1</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; refused the print job &quot;%2&quot;: %3</source>
        <translation>プリンター「%1」が印刷ジョブ「%2」を受け付けませんでした: %3</translation>
    </message>
    <message>
        <source>No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).</source>
        <translation>ディスプレイがありません (DISPLAY も WAYLAND_DISPLAY も設定されていません)。</translation>
    </message>
    <message>
        <source>counting the paths of the %1 x %2 grid</source>
        <translation>%1 × %2 のグリッドの経路の数え上げ</translation>
    </message>
    <message>
        <source>writing the sheet to %1</source>
        <translation>%1 へのシートの書き出し</translation>
    </message>
    <message>
        <source>writing the tiles to %1</source>
        <translation>%1 へのタイルの書き出し</translation>
    </message>
    <message>
        <source>starting the window</source>
        <translation>ウィンドウの起動</translation>
    </message>
    <message>
        <source>On %1 x %2, %3 takes about %4.</source>
        <translation>%3 で %1 × %2 は約 %4かかります。</translation>
    </message>
    <message>
        <source>On %1 x %2, %3 takes about %4; %5 lists the same paths in %6.</source>
        <translation>%3 で %1 × %2 は約 %4かかります。同じ経路を %5 なら %6で列挙します。</translation>
    </message>
    <message>
        <source>the counter search</source>
        <translation>４進数</translation>
    </message>
    <message>
        <source>the recursive search</source>
        <translation>再帰関数</translation>
    </message>
    <message>
        <source>the fast search</source>
        <translation>高速列挙</translation>
    </message>
    <message>
        <source>the fast search (Ctrl+F)</source>
        <translation>高速列挙 (Ctrl+F)</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 分</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 時間</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 日</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 年</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>そのようなファイルやフォルダはありません</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>権限がありません</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>デバイスに空き領域がありません</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>ファイルが大きすぎます</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>読み込み専用のファイルシステムです</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>フォルダです</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>フォルダではありません</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>ディスクの使用量の上限を超えました</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>入出力エラー</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>ファイル名が長すぎます</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>シンボリックリンクの段数が多すぎます</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>接続を拒否されました</translation>
    </message>
    <message>
        <source>Connection reset by peer</source>
        <translation>接続が相手にリセットされました</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>接続がタイムアウトしました</translation>
    </message>
    <message>
        <source>Host is down</source>
        <translation>ホストが停止しています</translation>
    </message>
    <message>
        <source>Broken pipe</source>
        <translation>パイプが切れました</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>不明なエラー</translation>
    </message>
    <message>
        <source>running the counter search on the %1 x %2 grid</source>
        <translation>%1 × %2 のグリッドでの４進数の探索</translation>
    </message>
    <message>
        <source>running the recursive search on the %1 x %2 grid</source>
        <translation>%1 × %2 のグリッドでの再帰関数の探索</translation>
    </message>
    <message>
        <source>running the fast search on the %1 x %2 grid</source>
        <translation>%1 × %2 のグリッドでの高速列挙</translation>
    </message>
    <message>
        <source>drawing random paths on the %1 x %2 grid</source>
        <translation>%1 × %2 のグリッドでのランダムな経路の抽選</translation>
    </message>
    <message>
        <source>replays</source>
        <translation>試行</translation>
    </message>
    <message>
        <source>levels</source>
        <translation>呼び出し</translation>
    </message>
    <message>
        <source>nodes</source>
        <translation>延長</translation>
    </message>
    <message>
        <source>draws</source>
        <translation>抽選</translation>
    </message>
    <message>
        <source>There is no run whose tiles could be printed.</source>
        <translation>印刷できる実行のタイルがありません。</translation>
    </message>
    <message>
        <source>Not even one numbered tile fits the page: at %1 dpi a %2 x %3 tile with its number needs %4 x %5 printer pixels inside the margins, and the page prints %6 x %7.</source>
        <translation>ページに番号付きのタイルが一つも収まりません: %1 dpi では %2 × %3 のタイルと番号に余白の内側で %4 × %5 プリンターピクセルが要りますが、ページに印刷できるのは %6 × %7 です。</translation>
    </message>
    <message>
        <source>CUPS has no printer &quot;%1&quot; (%2).</source>
        <translation>CUPS にプリンター「%1」がありません (%2)。</translation>
    </message>
    <message>
        <source>CUPS could not find the printer &quot;%1&quot;: %2</source>
        <translation>CUPS がプリンター「%1」を見つけられませんでした: %2</translation>
    </message>
    <message>
        <source>printing the tiles</source>
        <translation>タイルの印刷</translation>
    </message>
    <message>
        <source>printing the tiles to %1</source>
        <translation>%1 へのタイルの印刷</translation>
    </message>
    <message>
        <source>drawing the print preview</source>
        <translation>印刷プレビューの描画</translation>
    </message>
</context>
</TS>
