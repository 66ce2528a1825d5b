// The texts of --help and --version.

#include "app/command_line.h"

namespace app {

QString HelpText() {
    return QStringLiteral(
        "使い方:\n"
        "  recorder [Qt の引数...]       ウィンドウを開きます (-platform, -style など)\n"
        "  recorder --headless --port NAME --out FILE [設定...]\n"
        "                                ウィンドウなしで記録します\n"
        "  recorder --to-csv IN.dat OUT.csv\n"
        "                                データファイルを CSV に書き出します\n"
        "  recorder --store-status URL   ストアにあるベンチごとの最後のサンプルの時刻と数を\n"
        "                                表示します\n"
        "  recorder --help               この説明を表示します\n"
        "  recorder --version            版を表示します\n"
        "\n"
        "ウィンドウなしの記録の設定 (かっこ内は省略したときの値、ウィンドウの初期値):\n"
        "  --port NAME                   計器のポート (必須)\n"
        "  --out FILE                    記録を保存するデータファイル (必須)\n"
        "  --baud N                      BaudRate (1200)\n"
        "  --byte-size N                 ByteSize (7)\n"
        "  --parity N                    Parity (0)\n"
        "  --stop-bits N                 StopBits (2)\n"
        "  --query TEXT                  計器に送る問い合わせ (D)\n"
        "  --terminator Return|NewLine|None\n"
        "                                問い合わせの終端文字 (None)\n"
        "  --range MV                    Full Range、mV (10)\n"
        "  --span 30m|1h|2h|10h|24h      時間幅 (1h)\n"
        "  --overwrite on|off            Over Write (on)\n"
        "  --notes TEXT                  記録の見出しに書くメモ (X axsis:10^-3 sec. と\n"
        "                                Sample&Condition の 2 行)\n"
        "  --verbose                     Qt 自身のメッセージも標準エラー出力に書きます\n"
        "\n"
        "ラボのストア (PostgreSQL) にもサンプルを送るとき:\n"
        "  --store URL                   ストアの URL "
        "(postgresql://ユーザー@ホスト/データベース)。\n"
        "                                パスワードは URL に書かず ~/.pgpass か PGPASSFILE に\n"
        "  --bench NAME                  このベンチの名前 (ホスト名)\n"
        "サンプルはまず送信待ちファイルに書き、ストアへは別に送ります。ストアにつながらない\n"
        "間も記録は続き、つながり次第送ります。終わるときは最大 10 秒送り、残りは次の起動で\n"
        "送ります。\n"
        "\n"
        "記録は時間幅の終わりまで続き、終わりの印を書いて保存し、終了コード 0 で終わります。\n"
        "SIGINT (Ctrl-C) または SIGTERM を受けると「記録・停止」を押したときと同じく止めて\n"
        "保存し、0 で終わります。記録中も 1 分ごとに FILE へ保存し、進み具合を 10 秒ごとに\n"
        "標準エラー出力へ書きます。FILE に書き込めないとき、また別の記録が同じ FILE に\n"
        "記録中のときは、始める前に 1 で終わります。\n"
        "\n"
        "CSV の列:\n"
        "  record                        記録の番号 1, 2, …。記録の外のサンプル行は空\n"
        "  start                         記録の見出しの時刻\n"
        "  elapsed_s                     記録の始めからの経過時間 (秒)\n"
        "  time_of_day                   start + elapsed_s。一時停止して再開した記録の\n"
        "                                経過時間には停止していた時間が入りません (ログに\n"
        "                                その跡は残りません)。再開の後の time_of_day は、\n"
        "                                止めていた時間だけ実際の時刻より前になります\n"
        "  reading                       ログの読み値。数値でなく = + - @ タブ CR で始まる\n"
        "                                ものには、表計算が式としないよう ' を前に付けます\n"
        "  percent                       読み値の、その記録の Full Range に対する %\n"
        "IN.dat と OUT.csv が同じファイルのときは何も書かずに 2 で終わります。\n"
        "\n"
        "終了コード: 0 正常、1 ポートを開けない・ファイルを読み書きできない・FILE を別の記録が\n"
        "使っている・画面がない、2 引数の誤り\n");
}

QString VersionText() {
    return QStringLiteral("recorder " RECORDER_VERSION "\n");
}

}  // namespace app
