/*
 * Builds the --help text of velmora-cli as one string: in Japanese through helpText and in English
 * through englishHelpText. Both write the same sections in turn: usage lines carrying the given
 * program name, the input and output options, the input formats, the command list, examples and
 * exit statuses. The command list is drawn from the registry by listCommands. Each builder passes
 * it its own rule for choosing an entry's summary, so the list follows whatever the registry
 * holds. Nothing is printed here; the caller writes the returned text.
 */
#include "cli/command_mode.h"

#include <functional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "commands/english_summaries.h"

namespace velmora::cli {

namespace {

// The commands of --help: each with its aliases, and under it its summary
// when there is one.
void listCommands(std::ostream& h, const Registry& registry,
                  const std::function<std::string_view(const Entry&)>& summary) {
    // Entries appear in the registry's own order. Each listed entry gets a line with its short
    // control name and its aliases, and may get a further-indented summary line below it.
    for (const auto& e : registry.entries()) {
        // An entry without aliases is left out of the list entirely, even when it has a summary,
        // so only commands that can be named by an alias appear.
        if (e.aliases.empty()) continue;
        // The form part up to and including the first dot is cut off, so "frmMain.cmdInverse"
        // gives "cmdInverse". With no dot, find returns npos and npos + 1 wraps to 0, so the whole
        // control name is kept.
        std::string names = e.control.substr(e.control.find('.') + 1);
        for (const auto& a : e.aliases) names += ", " + a;
        // Two spaces indent the names and six the summary, so each summary sits visibly under the
        // names it belongs to.
        h << "  " << names << "\n";
        // The summary callback is asked once per listed entry. An empty view means no summary line
        // at all, not a blank line.
        if (const std::string_view text = summary(e); !text.empty()) h << "      " << text << "\n";
    }
}

}  // namespace

// With englishSummaries set, the Japanese text carries English command summaries wherever one
// exists, while every other section stays Japanese.
std::string helpText(const Registry& registry, const std::string& program, bool englishSummaries) {
    std::ostringstream h;
    // P is only a short alias for the program name. It is used in the usage lines and in every
    // example, so they show whatever name the caller passes.
    const std::string& P = program;
    // The usage, option and input-format sections are fixed text in which only the program name
    // varies. The command heading comes last in this chain, so the registry list follows directly
    // under it.
    h << "使い方: " << P << " コマンド [-a FILE] [-b FILE] [-c FILE] [-n N] [-t T] [オプション]\n"
      << "        " << P << " session [FILE]\n"
      << "        " << P << " --help | --version\n\n"
      << "Velmora の行列計算をウィンドウなしで実行します。行列 A, B, C をファイルか標準入力から読み、\n"
      << "コマンドを一つ実行して、その結果を標準出力に書きます。メッセージは標準エラー出力に書きます。\n"
      << "session は JSON のイベント列を実行し、プログラムの状態を JSON で書きます。\n\n"
      << "入力:\n"
      << "  -a FILE               行列 A のファイル (- は標準入力。- は一つの入力にだけ使えます。\n"
      << "                        省略すると、標準入力がパイプかファイルならそこから読みます)\n"
      << "  -b FILE               行列 B のファイル\n"
      << "  -c FILE               行列 C のファイル\n"
      << "  -n N                  N 乗の N\n"
      << "  -t T                  ホモトピー A=tB+(1-t)C の t\n"
      << "  --sep tab|space|comma|semicolon|auto\n"
      << "                        値の区切り (既定: tab)\n"
      << "  --decimal point|comma 小数点 (既定: point。comma は 1,5 を 1.5 と読む)\n"
      << "  --header              最初の行を見出しとして読み飛ばす\n"
      << "  --row-names           1 列目を行の名前として読み飛ばす\n"
      << "  --capacity ROWSxCOLS  A, B, C のメモリの行数と列数 (既定: 入力とコマンドに合わせて)\n\n"
      << "出力:\n"
      << "  --print A,B,C         書き出すテキストとその順 (既定: コマンドの主な結果。eig は固有値の一覧)\n"
      << "  --format text|json|csv|fraction|latex|markdown\n"
      << "                        出力の形式 (既定: text)。json は {\"command\", \"texts\", \"matrix\", \"result\",\n"
      << "                        \"messages\"} で、result に結果を構造で書きます。csv は表の結果だけ。json と csv の\n"
      << "                        数は同じ倍精度に読み戻せる最短の形 (0.5 のように 0 を付けて) で書きます。\n"
      << "                        fraction は分数で列をそろえた表、latex は bmatrix、markdown は表\n"
      << "  --steps               gauss, inv, axb の消去の手順 (行の基本変形の一覧) を結果の代わりに書きます\n"
      << "  --strict              注意のメッセージでも終了コードを 1 にします\n"
      << "  --eol lf|crlf         行末 (既定: lf。最後の行にも付けます)\n"
      << "  --out FILE            結果を標準出力ではなく FILE に保存します。アプリケーションの保存と同じく、\n"
      << "                        書き終えてから置き換えます (行末は CR LF)。- は標準出力。/dev/stdout、\n"
      << "                        /dev/fd/N、/dev/null などのデバイスや名前付きパイプには、そのまま書きます\n"
      << "  --image FILE.svg|FILE.png\n"
      << "                        graph, graphab, graphc のグラフを画像に書きます。PNG はアプリケーションの\n"
      << "                        描画 (velmora-graph-png。Qt つきで作ったときだけあります) で書きます\n"
      << "  --lang ja|en          メッセージと --help の言語 (既定: ja。なければ環境変数 VELMORA_LANG)\n"
      << "  --version             版を表示します\n"
      << "  -h, --help            この説明を表示します\n\n"
      << "入力の形式:\n"
      << "  tab (既定) はアプリケーションと同じ読み方です。値は TAB で区切り、1 行が行列の 1 行です。\n"
      << "  値の中の空白は読み飛ばされるため「1 2 3」は 123 と読まれます。空白、コンマ、全角文字を\n"
      << "  含む値があると、最初の場所と読めるはずの --sep を標準エラー出力に警告します。space は空白と\n"
      << "  TAB の並びを一つの区切りとし、comma は CSV (引用符で囲んだ値も可) を読みます。space と comma\n"
      << "  は全角の数字と空白も読み、列数がそろわない行や数値でない値は誤りとします。semicolon は\n"
      << "  ; で区切った CSV (R の write.csv2、表計算ソフトの ; の書き出し) です。auto はファイル\n"
      << "  ごとに最初の行から形式 (TAB、;、コンマ、空白の順)、小数点、見出しの有無を一度だけ決め、\n"
      << "  決めた形式を標準エラー出力に書きます。見出しの最初のセルが空の (pandas の to_csv、R の\n"
      << "  write.csv) ときは、1 列目を行の名前として読み飛ばします。先頭の BOM は読み飛ばします。\n\n"
      << "コマンド (コントロール名か別名。大文字と小文字は区別しません):\n";
    // With englishSummaries the English summary is taken, but an entry whose English summary is
    // empty falls back to its own summary, so no command loses its summary line for want of a
    // translation.
    listCommands(h, registry, [&](const Entry& e) {
        const std::string_view english = englishSummaries ? englishSummary(e.control) : std::string_view{};
        // The returned view points into the entry's summary or into what englishSummary returned.
        // listCommands uses it at once inside its loop, while the entry is still in hand.
        return english.empty() ? std::string_view(e.summary) : english;
    });
    // The examples and exit statuses follow the command list, so a registry with more entries only
    // lengthens the middle of the text.
    h << "\n例:\n"
      << "  " << P << " inv -a a.mat\n"
      << "  " << P << " eig -a a.mat | " << P << " eigvec -a a.mat -b -\n"
      << "  " << P << " mean --sep comma --header -a data.csv --format json\n"
      << "  " << P << " mean --sep auto -a pandas.csv          (to_csv の index の列は読み飛ばす)\n"
      << "  " << P << " mean --sep semicolon --decimal comma --header --row-names -a r.csv   (R の write.csv2)\n"
      << "  python3 gen.py | " << P << " det\n"
      << "  " << P << " graphab -a x.txt -b y.txt --image graph.svg\n\n"
      << "終了コード:\n"
      << "  0  完了 (結果を置き換えたり補ったりする注意は「注意: 」を付けて標準エラー出力)\n"
      << "  1  コマンドが結果を出せなかった (エラーのメッセージは標準エラー出力)。--strict では注意のときも 1\n"
      << "  2  使い方の誤り、またはファイルの誤り (理由を標準エラー出力に 1 行)\n"
      << "  130  Ctrl+C でコマンドを中断した (結果は書かない)\n";
    // Each call builds its own stream, so the two builders share no state and can be called in
    // either order or repeatedly.
    return h.str();
}

// Writes the same sections as helpText in English, plus one more example that selects English with
// --lang en. The command summaries are chosen differently from helpText.
std::string englishHelpText(const Registry& registry, const std::string& program) {
    std::ostringstream h;
    const std::string& P = program;
    h << "Usage: " << P << " COMMAND [-a FILE] [-b FILE] [-c FILE] [-n N] [-t T] [OPTIONS]\n"
      << "       " << P << " session [FILE]\n"
      << "       " << P << " --help | --version\n\n"
      << "Runs Velmora's matrix computations without a window. Reads the matrices A, B and C from files or\n"
      << "standard input, runs one command and writes its result to standard output. Messages go to\n"
      << "standard error.\n"
      << "session runs a JSON list of events and writes the program's state as JSON (always in Japanese).\n\n"
      << "Input:\n"
      << "  -a FILE               the file of matrix A (- is standard input, for one input only;\n"
      << "                        without -a, A is read from standard input when that is a pipe or a file)\n"
      << "  -b FILE               the file of matrix B\n"
      << "  -c FILE               the file of matrix C\n"
      << "  -n N                  the N of the N-th power\n"
      << "  -t T                  the t of the homotopy A=tB+(1-t)C\n"
      << "  --sep tab|space|comma|semicolon|auto\n"
      << "                        how values are separated (default: tab)\n"
      << "  --decimal point|comma the decimal mark (default: point; comma reads 1,5 as 1.5)\n"
      << "  --header              skip the first line as a header\n"
      << "  --row-names           skip the first column as row names\n"
      << "  --capacity ROWSxCOLS  rows and columns of the memory of A, B and C (default: fitted to the\n"
      << "                        input, at least 200x200)\n\n"
      << "Output:\n"
      << "  --print A,B,C         the texts to write, in this order (default: the command's main result;\n"
      << "                        for eig the list of eigenvalues)\n"
      << "  --format text|json|csv|fraction|latex|markdown\n"
      << "                        the output format (default: text). json is {\"command\", \"texts\", \"matrix\",\n"
      << "                        \"result\", \"messages\"} with the result in structure in \"result\"; csv is for\n"
      << "                        tables only. json and csv write each number in the shortest form that reads\n"
      << "                        back as the same double (with a 0 before the point, as in 0.5). fraction is\n"
      << "                        a table of fractions in aligned columns, latex a bmatrix, markdown a table\n"
      << "  --steps               for gauss, inv and axb: write the steps of the elimination (the elementary\n"
      << "                        row operations) instead of the result\n"
      << "  --strict              exit with 1 for a note as well\n"
      << "  --eol lf|crlf         line ends (default: lf, after the last line too)\n"
      << "  --out FILE            save the result to FILE instead of standard output. As the application\n"
      << "                        saves, the file is replaced once it is complete (line ends CR LF). - is\n"
      << "                        standard output. Devices such as /dev/stdout, /dev/fd/N and /dev/null, and\n"
      << "                        named pipes, are written to directly\n"
      << "  --image FILE.svg|FILE.png\n"
      << "                        draw the graph of graph, graphab or graphc into an image. PNG is drawn by the\n"
      << "                        application's renderer (velmora-graph-png, present in builds with Qt)\n"
      << "  --lang ja|en          the language of messages and of --help (default: ja; without --lang, the\n"
      << "                        environment variable VELMORA_LANG)\n"
      << "  --version             print the version\n"
      << "  -h, --help            print this help\n\n"
      << "Input format:\n"
      << "  tab (the default) reads as the application does: values separated by TAB, one line per matrix\n"
      << "  row. Blanks inside a value are skipped, so \"1 2 3\" is read as 123. When a value holds blanks,\n"
      << "  commas or full-width characters, a warning on standard error names the first place and the --sep\n"
      << "  that would read it. space takes any run of blanks and TABs as one separator, and comma reads CSV\n"
      << "  (quoted values allowed). space and comma also read full-width digits and blanks, and refuse rows\n"
      << "  with another number of values and values that are not numbers. semicolon is CSV with ; between\n"
      << "  values (R's write.csv2, spreadsheets saving with ;). auto decides once for each file, from its\n"
      << "  first lines, the layout (TAB, ;, comma, blanks, in this order), the decimal mark and whether\n"
      << "  there is a header, and says on standard error what it decided. When the first cell of the header\n"
      << "  is empty (pandas' to_csv, R's write.csv), the first column is skipped as row names. A byte order\n"
      << "  mark at the start is skipped.\n\n"
      << "Commands (control name or alias; case does not matter):\n";
    // Only englishSummary is consulted here, with no fallback, so an entry without an English
    // summary is listed by its names alone.
    listCommands(h, registry, [](const Entry& e) { return englishSummary(e.control); });
    h << "\nExamples:\n"
      << "  " << P << " inv -a a.mat\n"
      << "  " << P << " eig -a a.mat | " << P << " eigvec -a a.mat -b -\n"
      << "  " << P << " mean --sep comma --header -a data.csv --format json\n"
      << "  " << P << " mean --sep auto -a pandas.csv          (skips the index column of to_csv)\n"
      << "  " << P << " mean --sep semicolon --decimal comma --header --row-names -a r.csv   (R's write.csv2)\n"
      << "  python3 gen.py | " << P << " det\n"
      << "  " << P << " graphab -a x.txt -b y.txt --image graph.svg\n"
      << "  " << P << " --lang en inv -a a.mat\n\n"
      << "Exit status:\n"
      << "  0  done (notes that replace or qualify the result go to standard error after \"Note: \")\n"
      << "  1  the command produced no result (the error message goes to standard error); with --strict\n"
      << "     also for a note\n"
      << "  2  usage error or file error (the reason in one line on standard error)\n"
      << "  130  the command was interrupted by Ctrl+C (nothing is written)\n";
    return h.str();
}

}  // namespace velmora::cli
