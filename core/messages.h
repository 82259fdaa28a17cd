/*
 * Holds every user-facing text of the program as a Japanese constexpr string, and kCatalogue,
 * which pairs each text with its constant's name, a Kind (error, note or plain text) and an
 * English rendering. Many texts are pieces rather than whole messages. Some have "{}" slots that
 * the caller fills in order, and others are heads, tails or hints glued around a value or another
 * text, so each English rendering keeps the same slots and gluing. kindOf sorts a message as shown
 * by matching it against the catalogue. localize maps a shown message, whole or built from pieces,
 * to the chosen language and leaves Japanese unchanged.
 */
#pragma once
// Every message text of the program, in one place, so commands, tests and the
// help document use the same words.

#include <string>
#include <string_view>

#include "core/language.h"

namespace velmora::msg {

// Matrix text readers
inline constexpr const char* kEnlargeA = "行列 A のメモリを拡張してください。";
// Each of the three kEnlarge texts names one matrix, A, B or C, and all three are catalogued as
// Kind::Error. A caller picks the text for the matrix whose memory ran short.
inline constexpr const char* kEnlargeB = "行列 B のメモリを拡張してください。";
inline constexpr const char* kEnlargeC = "行列 C のメモリを拡張してください。";

// Errors caught at the dispatch boundary
inline constexpr const char* kNonFinite = "計算結果が数値の範囲を超えました。";
// Unlike the per-matrix kEnlarge texts, this one names no matrix. It points the user to the memory
// settings instead, and its English row keeps that pointer.
inline constexpr const char* kStoreTooSmall =
    "行列のメモリが足りません。「メモリの設定」で拡張してください。";
// Catalogued as Kind::Error, like every text in this group, so kindOf reports it as an error when
// it is shown unchanged.
inline constexpr const char* kOutOfMemory = "メモリを確保できません。";
inline constexpr const char* kInternal = "内部エラーのため、この操作を中止しました。";

// Shared by several commands
inline constexpr const char* kShapeInvalid = "行列の形が不正です。";
inline constexpr const char* kMatrixAInvalid = "行列 A が不正です。";
// kNotSquare and kPowerNotSquare are separate rows with different wording. kindOf and localize
// tell messages apart only by their exact text.
inline constexpr const char* kNotSquare = "正方行列ではありません。";

// C window
inline constexpr const char* kShapeBC = "行列 BC の形が一致しません。";

// Linear algebra
inline constexpr const char* kGaussNoData = "行列データが不正です。";        // GaussA itself
// kGaussNoData and kGaussCmdNoData differ by one particle in Japanese and by word order in
// English. If their Japanese ever became identical, one shown text would match two rows with
// different English.
inline constexpr const char* kGaussCmdNoData = "行列のデータが不正です。";   // Gauss-Jordan command
inline constexpr const char* kNoInverse = "この行列の逆行列は存在しません。";
// kAxbNoInverse and kAbaNoInverse have close but distinct Japanese. Each keeps its own row and its
// own English, so neither may be reworded to match the other.
inline constexpr const char* kAxbNoInverse = "この行列 A の逆行列は存在しません。";
inline constexpr const char* kAxbUndefined = "行列方程式が定義できません。";
inline constexpr const char* kAxbNoSolution = "この方程式は確定解を持ちません。";
inline constexpr const char* kAbaNoInverse = "行列 A は逆行列を持ちません。";
inline constexpr const char* kSumUndefined = "行列の和が定義できません。";
inline constexpr const char* kDiffUndefined = "行列の差が定義できません。";
inline constexpr const char* kProductUndefined = "行列の積が定義されません。";
// kPowerBadN, kPowerBadA and kPowerNotSquare are the three refusals of the N-th power: a bad
// exponent, a bad input A, and a power that cannot be computed.
inline constexpr const char* kPowerBadN = "N の値が不正です。";
inline constexpr const char* kPowerBadA = "行列 A の 入力が不正です。";
inline constexpr const char* kPowerNotSquare = "行列の N 乗が計算できません。";
inline constexpr const char* kHermiteShape = "行列の形が不適です。";
inline constexpr const char* kGramUndefined = "グラム行列式が定義できません。";
inline constexpr const char* kZeroVector = "0 ベクトルが含まれています。";

// Statistics
inline constexpr const char* kStatNoProduct = "積が定義できません。";
// Catalogued as an error: the statistic is refused, not shown with a value of zero.
inline constexpr const char* kStatNoVariation = "変動しない確率変数があります。";
inline constexpr const char* kStatEnterValues = "行列の値を入力してください。";
inline constexpr const char* kZeroSpectrum = "0 スペクトルが出現しました。対数が定義できません。";
// The minimum of 4 values is written into both the Japanese and the English text, and neither has
// a "{}" slot. Changing the minimum therefore means editing both.
inline constexpr const char* kFlucTooFew = "ゆらぎの計算には 4 個以上の値が必要です。";
// A zero slope is refused as an error rather than reported as a fluctuation.
inline constexpr const char* kFlucFlat = "スペクトルの傾きが 0 のため、ゆらぎが定義できません。";

// Polynomial roots and eigenproblems
inline constexpr const char* kPolyEquationInvalid = "方程式の入力が不正です。";
// Both Bairstow failures are errors. kCheckBairstow, further down, is the separate note for roots
// found instead as eigenvalues of the companion matrix.
inline constexpr const char* kPolyNoConvergence = "Bairstow 法が収束しませんでした。";
inline constexpr const char* kPolyZeroDenominator =
    "Bairstow 法の計算で分母が 0 になり続けたため、根を求められませんでした。";
// Distinct from kPolyEquationInvalid in both languages, so each keeps its own catalogue row.
inline constexpr const char* kPolyEquationInput = "方程式の入力に誤りがあります。";
inline constexpr const char* kEigenNoEquation = "固有方程式の係数を決定できませんでした。";

// kEigenPoorHead + the eigenvalue + kEigenPoorTail
inline constexpr const char* kEigenPoorHead = "固有値 ";
// Both pieces are Kind::Text. The English head ends with a blank and the tail begins with one, so
// the glued text reads "The approximation at the eigenvalue 2.5 is poor."
inline constexpr const char* kEigenPoorTail = " における近似が不良です。";

// Graphs
inline constexpr const char* kGraphSize = "このサイズのデータはグラフが描けません。";
inline constexpr const char* kGraphSizeA = "A のサイズのデータはグラフが描けません。";
inline constexpr const char* kGraphSizeB = "B のサイズのデータはグラフが描けません。";
// Refuses a pair of A and B data sets of unequal size. kGraphSizeA and kGraphSizeB refuse a size
// that one matrix alone cannot be drawn at.
inline constexpr const char* kGraphSizeAB = "ABのデータサイズが一致しません。";
// kGraphNoVarianceA and kGraphNoVarianceB are errors: no graph is drawn when the data of that
// matrix do not vary.
inline constexpr const char* kGraphNoVarianceA = "A のデータは分散が 0 でグラフを表示できません。";
inline constexpr const char* kGraphNoVarianceB = "B のデータは分散が 0 でグラフを表示できません。";
inline constexpr const char* kGraphSaveFailed = "グラフの画像を保存できませんでした。";

// Matrix files: one message per failed step, under the title of the operation
inline constexpr const char* kFileError = "ファイルエラー";
// kLoadTitle and kSaveTitle are Kind::Text because they head a box rather than being a message.
// kFileError, by contrast, is catalogued as an error.
inline constexpr const char* kLoadTitle = "ファイル読み込み";
inline constexpr const char* kSaveTitle = "行列保存";
// The second line of a file error names the file and, after ": ", one of these reasons
inline constexpr const char* kReasonNotSelected = "ファイルが選ばれていません";
// Each reason follows a file name and ": " on a message's second line. That is why every English
// reason starts in lower case and has no full stop, e.g. "data.mat: the file does not exist".
inline constexpr const char* kReasonNoFile = "ファイルがありません";
inline constexpr const char* kReasonNoFolder = "フォルダーがありません";
inline constexpr const char* kReasonIsFolder = "ファイルではなくフォルダーです";
inline constexpr const char* kReasonNotRegular = "普通のファイルではありません";
inline constexpr const char* kReasonNoPermission = "権限がありません";
inline constexpr const char* kReasonEmpty = "ファイルが空です";
inline constexpr const char* kReasonDiskFull = "ディスクに空きがありません";
inline constexpr const char* kReasonReadOnly = "読み取り専用の場所です";
inline constexpr const char* kReasonTooLarge = "ファイルが大きすぎます";
inline constexpr const char* kReasonFailed = "読み書きに失敗しました";
// Saving over a file that exists (はい / いいえ); the file's name follows on a second line
inline constexpr const char* kOverwriteQuestion = "同じ名前のファイルがすでにあります。上書きしますか?";
// The English row keeps the slash as is. Both versions send the user to pick the folder in the
// list instead of typing it into the name.
inline constexpr const char* kNameHasFolder = "ファイル名に / は使えません。フォルダーは一覧で選んでください。";

// Memory size dialogs
inline constexpr const char* kMemBadSize =
    "行列のタテとヨコには 0 以上 2147483647 以下の数を入力してください。メモリの設定は変わっていません。";
// Both memory-dialog errors tell the user the settings stayed as they were. A caller that changed
// the settings before showing either one would make the text untrue.
inline constexpr const char* kMemNoRoom =
    "この大きさの行列のメモリは確保できません。メモリの設定は変わっていません。";

// The size label when the typed size is beyond what can be computed
inline constexpr const char* kMemSizeOutOfRange = "範囲外";

// velmora-cli command mode: each "{}" is filled in order by the caller
inline constexpr const char* kCliUsageHint = "使い方は velmora-cli --help を参照してください。";
// The single slot holds the detail in parentheses. kCliUsageHint is catalogued as Text and has a
// leading blank in English only, because it is glued after an error such as this one; Japanese
// sentences need no blank between them.
inline constexpr const char* kCliBadCommandLine = "コマンド行が正しくありません ({})。";
inline constexpr const char* kCliNoCommand = "コマンドを指定してください。";
// kCliDidYouMean is glued after this text. Its leading blank keeps the suggestion apart from the
// unknown name: "Unknown command: X (did you mean Y?)".
inline constexpr const char* kCliUnknownCommand = "不明なコマンドです: {}";
inline constexpr const char* kCliDidYouMean = " (もしかして: {})";
// The two slots take the two inputs that were both given as "-", since standard input can be
// consumed only once.
inline constexpr const char* kCliStdinTwice = "標準入力 (-) から読めるのは一つの入力だけです: {} と {}";
// The first slot is the file name, or kCliStdinName for "-", and the second is the reason for the
// failure.
inline constexpr const char* kCliCannotRead = "{}: 読み込めません ({})";
// The second slot carries the wait in seconds. The text holds no number of its own, so it always
// shows whatever the caller passes.
inline constexpr const char* kCliPipeNoWriter = "{}: 名前付きパイプに {} 秒待っても書き込むプログラムが現れませんでした。";
inline constexpr const char* kCliNotRegular = "{}: 通常のファイルではありません。";
// The 1 GB limit is written into both languages with no slot, so changing the limit means editing
// both the Japanese and the English.
inline constexpr const char* kCliTooLarge = "{}: ファイルが大きすぎます (上限 1 GB)。";
// A file holding a NUL byte is refused as binary rather than parsed as text.
inline constexpr const char* kCliBinary = "{}: バイナリファイルのようです (NUL バイトを含みます)。";
// The choices are spelled out in both languages, so adding a separator means editing both rows.
// The same holds for kCliBadFormat and kCliBadEol.
inline constexpr const char* kCliBadSep = "--sep には tab, space, comma, semicolon, auto のどれかを指定してください: {}";
inline constexpr const char* kCliBadDecimal = "--decimal には point か comma を指定してください: {}";
// One comma cannot be both the separator and the decimal mark. With both, "1,5,2,5" could be two
// values or four, so the pair is refused.
inline constexpr const char* kCliCommaTwice =
    "--sep comma と --decimal comma は一緒に使えません。値の区切りがセミコロンなら --sep semicolon を指定してください。";
// The first slot is the matrix letter and the second is the option that names its file, as -a or
// -b in the kCliNeedsB example.
inline constexpr const char* kCliMissingInput = "行列 {} のファイルを {} で指定してください (- は標準入力)。";
// Only a byte order mark at the very start of a file is accepted. One on any later line is an
// error naming that line.
inline constexpr const char* kCliInnerBom =
    "{}: {} 行目にバイト順マーク (BOM) があります。ファイルの先頭以外の BOM は取り除いてください。";
inline constexpr const char* kCliBadEol = "--eol には lf か crlf を指定してください: {}";
inline constexpr const char* kCliBadFormat = "--format には text, json, csv, fraction, latex, markdown のどれかを指定してください: {}";
inline constexpr const char* kCliBadPrint = "--print には A, B, C をコンマで区切って指定してください: {}";
// Capacity takes whole numbers from 1. This differs from the memory dialog, whose kMemBadSize
// allows 0.
inline constexpr const char* kCliBadCapacity = "--capacity には 行数x列数 (例: 500x500) を 1 以上の整数で指定してください: {}";
inline constexpr const char* kCliNoRoom = "行列のメモリ {} を確保できません。";
inline constexpr const char* kCliNoData = "{}: データの行がありません。";
inline constexpr const char* kCliRagged = "{}: {} 行目の値は {} 個で、最初の行の {} 個と合いません。";
inline constexpr const char* kCliNotNumber = "{}: {} 行 {} 列目「{}」は数値ではありません。";
// The three hints are Text with a leading blank in English, for gluing after an error such as
// kCliNotNumber: "... is not a number. If it is a header line, add --header."
inline constexpr const char* kCliHeaderHint = "見出しの行なら --header を付けてください。";
inline constexpr const char* kCliRowNamesHint = "1 列目が行の名前なら --row-names を付けてください。";
inline constexpr const char* kCliDecimalHint = "小数点がコンマなら --decimal comma を付けてください。";
// A value that holds both a comma and a point as decimal marks is refused, not read as a number.
inline constexpr const char* kCliMixedDecimal = "{}: {} 行 {} 列目「{}」は小数点のコンマと点が混ざっています。";
inline constexpr const char* kCliEmptyLabel = "{}: {} 行目の行の名前 (1 列目) が空です。";
// A Note, not an error: the input was still read, with the first column dropped.
inline constexpr const char* kCliRowNamesSkipped = "{}: 見出しの行の形から 1 列目を行の名前と判断し、読み飛ばしました。";
inline constexpr const char* kCliEmptyValue = "{}: {} 行 {} 列目の値が空です。";
inline constexpr const char* kCliValueRange = "{}: {} 行 {} 列目「{}」は数値の範囲を超えています。";
inline constexpr const char* kCliOpenQuote = "{}: {} 行目の引用符が閉じていません。";
// Six slots: the source, row, column, value, what the value contains, and the --sep choice.
// Example: "Warning: A.mat, row 2, column 1: "1 2" contains blanks and was read as one value.
// --sep space reads it as separate values."
inline constexpr const char* kCliWarnJoined =
    "警告: {} の {} 行 {} 列目「{}」は{}を含み、一つの値として読みました。--sep {} で読めます。";
// kCliBlank, kCliComma and kCliSemicolon fill the fifth slot of kCliWarnJoined. Their English
// forms carry their own article ("a comma") because they drop straight in after "contains".
inline constexpr const char* kCliBlank = "空白";
inline constexpr const char* kCliComma = "コンマ";
inline constexpr const char* kCliSemicolon = "セミコロン";
// A Note: the value still counted, as 0 or as its leading digits, so a result was produced.
inline constexpr const char* kCliWarnNotNumber =
    "警告: {} の {} 行 {} 列目「{}」は数値ではなく、0 (または先頭の数字) として読みました。";
// Starts with a blank in both languages, so it can be glued straight after another text.
inline constexpr const char* kCliDecimalChosen = " (小数点はコンマ)";
inline constexpr const char* kCliFullWidth = "全角文字";
// kCliAutoSep and kCliAutoHeader are notes whose second slot takes the separator name that auto
// detection chose.
inline constexpr const char* kCliAutoSep = "{}: 区切りを {} と判断しました。";
inline constexpr const char* kCliAutoHeader = "{}: 区切りを {} と判断し、1 行目を見出しとして読み飛ばしました。";
// The example pipes the list written by eig into eigvec, whose -b reads it from standard input
// through "-".
inline constexpr const char* kCliNeedsB = "eigvec には固有値の一覧を -b で与えてください (例: velmora-cli eig -a A.mat | velmora-cli eigvec -a A.mat -b -)。";
inline constexpr const char* kCliGraphHint = "グラフは --image FILE.svg で画像として書き出せます。";
inline constexpr const char* kCliImageNotGraph = "--image はグラフのコマンド (graph, graphab, graphc) にだけ使えます。";
// A file name ending in neither .svg nor .png is refused here, before any image is drawn.
inline constexpr const char* kCliImageType = "--image のファイル名は .svg か .png で終わるようにしてください: {}";
// Only a PNG request depends on the separate renderer, which is why the text points to SVG as the
// way out.
inline constexpr const char* kCliPngNeedsQt =
    "PNG の画像にはアプリケーションの Qt の描画 (velmora-graph-png) が必要ですが、見つかりません。--image FILE.svg を使ってください。";
inline constexpr const char* kCliPngFailed = "{}: PNG の画像を書けませんでした。";
inline constexpr const char* kCliCannotWrite = "{}: 書き込めません ({})";
// A file written with --out always has CR LF line ends, like a saved file. --eol lf therefore
// conflicts with it, while --eol crlf does not.
inline constexpr const char* kCliOutEol = "--out のファイルは保存と同じく行末が CR LF になるため、--eol lf とは一緒に使えません。";
inline constexpr const char* kCliCapacityHint = "--capacity 行数x列数 でメモリを大きくできます。";
// An error, although nothing failed to write: the file named in the slot is left unwritten because
// there is no result.
inline constexpr const char* kCliNotWritten = "結果がないため {} は書きませんでした。";
// The first slot is the format and the second the command whose result cannot take it.
inline constexpr const char* kCliFormatNotFor = "--format {} は {} の結果には使えません。";
inline constexpr const char* kCliStdoutFailed = "標準出力に書き込めません ({})";
// An empty --out is refused. "-" is the way to send the result to standard output.
inline constexpr const char* kCliOutEmpty = "--out にはファイル名を指定してください (標準出力は -)。";
inline constexpr const char* kCliOutFolder = "{}: フォルダーです。--out にはファイル名を指定してください。";
// The name of standard input in place of a file name
inline constexpr const char* kCliStdinName = "標準入力";
// The language of the messages and of --help: a bad --lang, a bad VELMORA_LANG
inline constexpr const char* kCliBadLang = "--lang には ja か en を指定してください: {}";
// A Note, unlike kCliBadLang: a bad environment value does not stop the run, which goes on in
// Japanese. A bad --lang is an error.
inline constexpr const char* kCliBadLangVariable =
    "環境変数 VELMORA_LANG の値「{}」は言語の名前ではないため、日本語で表示します (ja か en を指定できます)。";
// Three slots: the matrix letter, the memory it needs, and the --capacity value that would give
// that size.
inline constexpr const char* kCliNoRoomNeeded =
    "行列 {} に要るメモリ {} を確保できません (--capacity {} に当たる大きさです)。";
// The one slot is the --capacity value that was given, whose memory could not be found for all
// three matrices.
inline constexpr const char* kCliCapacityNoRoom = "--capacity {} のメモリを A, B, C に確保できません。";

// Numerical checks: a specified result replaced by the sound one, and the
// warning for an ill-conditioned matrix (head, the estimate, tail)
inline constexpr const char* kCheckEigenQr =
    "固有方程式の標本化では精度が足りないため、固有値は QR 法で求めました。";
// Each check text is a Note: a result is still shown, computed by the sounder method the text
// names instead of the specified one.
inline constexpr const char* kCheckBairstow =
    "Bairstow 法では精度が足りないため、根はコンパニオン行列の固有値として求めました。";
inline constexpr const char* kCheckEigenvectorSvd =
    "消去法では精度が足りないため、固有ベクトルは特異値分解で求めました。";
inline constexpr const char* kCheckPivoting =
    "ピボット選択なしの消去では精度が足りないため、部分ピボット選択で計算し直しました。";
// Also a Note: the result shown comes from the rescaled computation.
inline constexpr const char* kCheckScaled = "要素の大きさが極端なため、行と列の尺度をそろえて計算し直しました。";
// The C text of the eigenvalue command when the equation cannot be expanded
inline constexpr const char* kEigenEquationTooLarge = "固有方程式の係数が数値の範囲を超えるため、表示できません。";
// The head is a Note while the tail is Text, because kindOf recognizes this warning by the head at
// the start of a shown text. Example: "The condition number of the matrix is very large (about
// 1e+17), so the accuracy of the result cannot be guaranteed."
inline constexpr const char* kIllConditionedHead = "行列の条件数が非常に大きいため (約 ";
inline constexpr const char* kIllConditionedTail = ")、結果の精度は保証できません。";

// Files dropped on the main window
inline constexpr const char* kDropOneFile = "ファイルは 1 つずつドロップしてください。";
// kDropOneFile, kDropFolder and kDropNotMat are errors: nothing is loaded from such a drop.
inline constexpr const char* kDropFolder = "フォルダーは読み込めません。.mat ファイルをドロップしてください。";
inline constexpr const char* kDropNotMat = "ドロップで読み込めるのは .mat ファイルだけです。";
// A command that runs long: the progress dialog (the command's name goes
// between head and tail), its button, and velmora-cli stopped by Ctrl+C
inline constexpr const char* kProgressHead = "「";
// Japanese corner brackets become curly quotes in English, so the glued line reads "Running “X”…"
// with the command's name as X.
inline constexpr const char* kProgressTail = "」を実行しています…";
inline constexpr const char* kProgressCancel = "中止";
// An error, not a note: after an interrupt no result is written.
inline constexpr const char* kCliInterrupted = "中断しました。結果は書きませんでした。";

// Fractions, copies in report formats and step lists
inline constexpr const char* kMenuFractions = "分数で表示";
// The menu labels are Text; kindOf never reports them as errors or notes.
inline constexpr const char* kMenuCopyLatex = "LaTeX としてコピー";
inline constexpr const char* kMenuCopyMarkdown = "Markdown の表としてコピー";
inline constexpr const char* kMenuCopyCsv = "CSV としてコピー";
inline constexpr const char* kMenuSteps = "手順を表示";
// An error: with no data there is nothing to report.
inline constexpr const char* kReportEmpty = "行列のデータがありません。";

// head + "200 行 × 200 列" + tail
inline constexpr const char* kReportTooLargeHead = "この行列は大きすぎて表示できません (";
// The middle piece matches what kStatusRows and kStatusCols build. In English that gives "This
// matrix is too large to show (the largest shown is a 200 × 200 matrix)."
inline constexpr const char* kReportTooLargeTail = " まで)。";
inline constexpr const char* kReportUnknownFormat = "この出力形式は使えません。";
// A Note: the report is still produced, with such cells shown as typed while computations read
// them as 0.
inline constexpr const char* kReportTextCells =
    "数値として読めない値があります。それらはそのままの文字で示しています (計算ではその値は 0 と読まれます)。";
// An error for any area whose content is not one of the three results named in the text.
inline constexpr const char* kStepsNone =
    "手順は Gauss-Jordan法、逆行列の計算、AX=B の解の結果についてだけ表示できます。";
// A Note: the steps are still shown, with this warning that they no longer match the present
// matrices.
inline constexpr const char* kStepsChanged =
    "注意: この欄の今の内容は、今の A (と B) から計算した結果と一致しません。計算のあとで行列が変更されています。";

// The main window's status line: what the last command's readers found
// ("A: 3 行 × 3 列", the sizes of A and B joined by the separator), and a
// value whose blanks, comma or full-width characters the reader joined or
// stopped at: "注意: A の「1 2 3」は空白を含み、123 と読みました。" The head is
// also what velmora-cli writes before a note. In English the size reads
// "A: 3 × 3 matrix".
inline constexpr const char* kStatusRows = " 行 × ";
// Glued as "A: " + rows + kStatusRows + columns + kStatusCols. That gives "A: 3 行 × 3 列" in
// Japanese and, with the English pieces " × " and " matrix", "A: 3 × 3 matrix".
inline constexpr const char* kStatusCols = " 列";
// Joins the sizes of A and B: "A: 3 行 × 3 列、B: 3 行 × 1 列" in Japanese, "A: 3 × 3 matrix, B: 3 × 1
// matrix" in English.
inline constexpr const char* kStatusSizesSeparator = "、";
inline constexpr const char* kStatusValueHead = "注意: ";
// The value note is glued as head, matrix, kStatusValueOf, value, kStatusValueHolds, what it holds
// (such as kCliBlank), kStatusValueRead, the number read, and kStatusValueEnd. In English that
// gives "Note: A has the value “1 2 3”, which contains blanks and was read as 123."
inline constexpr const char* kStatusValueOf = " の「";
inline constexpr const char* kStatusValueHolds = "」は";
inline constexpr const char* kStatusValueRead = "を含み、";
// The English end is only the full stop, because "was read as" already sits in kStatusValueRead,
// which precedes the number.
inline constexpr const char* kStatusValueEnd = " と読みました。";

// The program's name: the main window's caption and the title of its message boxes
inline constexpr const char* kTitle = "Velmora";

// What a text of the catalogue is to the user.
enum class Kind {
    // kindOf returns Error for any text it cannot match, so a message not found in the catalogue
    // counts as an error.
    Error,  // the command produced no result: a refusal, a failure
    // A shown text starting with kIllConditionedHead is a Note even though the estimate and tail
    // follow it.
    Note,   // a result was produced, and the note replaces or qualifies it
    // Most pieces are Text, so a piece shown alone is not taken for an error or a note.
    Text,   // no message of its own: a title, a caption, a hint, a piece of a message
};

// One row of kCatalogue. Every field is a pointer to a string literal or an enum value, which lets
// the whole table be constexpr.
struct Entry {
    // Spelled exactly like the constant, including its k prefix, in every row.
    const char* name;  // the constant's name above
    // Decides whether a shown text counts as an error, a note or plain text. Splitting a warning
    // into pieces needs a kind for each piece, as with the head and tail of the condition warning.
    Kind kind;
    // Each row uses the constant itself here rather than a copy of its words, so the catalogue's
    // Japanese cannot drift from the constant.
    const char* text;     // Japanese, the program's own language
    // The same message for a user who chose English: the same "{}" in the
    // same order, and a piece that is glued to values or to other pieces
    // (heads, tails, hints) reads right when glued, leading blank included.
    const char* english;
};

// The whole catalogue, every text above once with its name and kind, for the
// checks that the help document explains them all and for the surfaces that
// show a note differently from an error. A new text goes into this table too.
inline constexpr Entry kCatalogue[] = {
    {"kEnlargeA", Kind::Error, kEnlargeA, "Enlarge the memory of matrix A."},
    {"kEnlargeB", Kind::Error, kEnlargeB, "Enlarge the memory of matrix B."},
    {"kEnlargeC", Kind::Error, kEnlargeC, "Enlarge the memory of matrix C."},
    {"kNonFinite", Kind::Error, kNonFinite, "The result of the computation is beyond the range of numbers."},
    {"kStoreTooSmall", Kind::Error, kStoreTooSmall, "The matrix memory is too small. Enlarge it in the memory settings."},
    {"kOutOfMemory", Kind::Error, kOutOfMemory, "Memory cannot be allocated."},
    {"kInternal", Kind::Error, kInternal, "The operation was stopped because of an internal error."},
    {"kShapeInvalid", Kind::Error, kShapeInvalid, "The shape of the matrix is invalid."},
    {"kMatrixAInvalid", Kind::Error, kMatrixAInvalid, "Matrix A is invalid."},
    {"kNotSquare", Kind::Error, kNotSquare, "The matrix is not square."},
    {"kShapeBC", Kind::Error, kShapeBC, "Matrices B and C do not have the same shape."},
    {"kGaussNoData", Kind::Error, kGaussNoData, "The matrix data are invalid."},
    {"kGaussCmdNoData", Kind::Error, kGaussCmdNoData, "The data of the matrix are invalid."},
    {"kNoInverse", Kind::Error, kNoInverse, "The matrix has no inverse."},
    {"kAxbNoInverse", Kind::Error, kAxbNoInverse, "Matrix A has no inverse."},
    {"kAxbUndefined", Kind::Error, kAxbUndefined, "The matrix equation is not defined."},
    {"kAxbNoSolution", Kind::Error, kAxbNoSolution, "The equation has no unique solution."},
    {"kAbaNoInverse", Kind::Error, kAbaNoInverse, "Matrix A is not invertible."},
    {"kSumUndefined", Kind::Error, kSumUndefined, "The sum of the matrices is not defined."},
    {"kDiffUndefined", Kind::Error, kDiffUndefined, "The difference of the matrices is not defined."},
    {"kProductUndefined", Kind::Error, kProductUndefined, "The product of the matrices is not defined."},
    {"kPowerBadN", Kind::Error, kPowerBadN, "The value of N is invalid."},
    {"kPowerBadA", Kind::Error, kPowerBadA, "The input of matrix A is invalid."},
    {"kPowerNotSquare", Kind::Error, kPowerNotSquare, "The N-th power of the matrix cannot be computed."},
    {"kHermiteShape", Kind::Error, kHermiteShape, "The shape of the matrices is not suitable."},
    {"kGramUndefined", Kind::Error, kGramUndefined, "The Gram determinant is not defined."},
    {"kZeroVector", Kind::Error, kZeroVector, "The vectors include the zero vector."},
    {"kStatNoProduct", Kind::Error, kStatNoProduct, "The product is not defined."},
    {"kStatNoVariation", Kind::Error, kStatNoVariation, "A random variable has zero variance."},
    {"kStatEnterValues", Kind::Error, kStatEnterValues, "Enter the values of the matrix."},
    {"kZeroSpectrum", Kind::Error, kZeroSpectrum, "A spectrum value is 0, so its logarithm is not defined."},
    {"kFlucTooFew", Kind::Error, kFlucTooFew, "The fluctuation needs at least 4 values."},
    {"kFlucFlat", Kind::Error, kFlucFlat, "The slope of the spectrum is 0, so the fluctuation is not defined."},
    {"kPolyEquationInvalid", Kind::Error, kPolyEquationInvalid, "The input of the equation is invalid."},
    {"kPolyNoConvergence", Kind::Error, kPolyNoConvergence, "Bairstow's method did not converge."},
    {"kPolyZeroDenominator", Kind::Error, kPolyZeroDenominator, "The roots could not be found because a denominator in Bairstow's method kept being 0."},
    {"kPolyEquationInput", Kind::Error, kPolyEquationInput, "The input of the equation contains an error."},
    {"kEigenNoEquation", Kind::Error, kEigenNoEquation, "The coefficients of the characteristic equation could not be determined."},
    {"kEigenPoorHead", Kind::Text, kEigenPoorHead, "The approximation at the eigenvalue "},
    {"kEigenPoorTail", Kind::Text, kEigenPoorTail, " is poor."},
    {"kGraphSize", Kind::Error, kGraphSize, "Data of this size cannot be drawn as a graph."},
    {"kGraphSizeA", Kind::Error, kGraphSizeA, "The data of A have a size that cannot be drawn as a graph."},
    {"kGraphSizeB", Kind::Error, kGraphSizeB, "The data of B have a size that cannot be drawn as a graph."},
    {"kGraphSizeAB", Kind::Error, kGraphSizeAB, "The data of A and B differ in size."},
    {"kGraphNoVarianceA", Kind::Error, kGraphNoVarianceA, "The data of A have zero variance, so the graph cannot be drawn."},
    {"kGraphNoVarianceB", Kind::Error, kGraphNoVarianceB, "The data of B have zero variance, so the graph cannot be drawn."},
    {"kGraphSaveFailed", Kind::Error, kGraphSaveFailed, "The graph image could not be saved."},
    {"kFileError", Kind::Error, kFileError, "File error"},
    {"kLoadTitle", Kind::Text, kLoadTitle, "Load File"},
    {"kSaveTitle", Kind::Text, kSaveTitle, "Save Matrix"},
    {"kReasonNotSelected", Kind::Text, kReasonNotSelected, "no file is selected"},
    {"kReasonNoFile", Kind::Text, kReasonNoFile, "the file does not exist"},
    {"kReasonNoFolder", Kind::Text, kReasonNoFolder, "the folder does not exist"},
    {"kReasonIsFolder", Kind::Text, kReasonIsFolder, "this is a folder, not a file"},
    {"kReasonNotRegular", Kind::Text, kReasonNotRegular, "this is not a regular file"},
    {"kReasonNoPermission", Kind::Text, kReasonNoPermission, "permission denied"},
    {"kReasonEmpty", Kind::Text, kReasonEmpty, "the file is empty"},
    {"kReasonDiskFull", Kind::Text, kReasonDiskFull, "no space left on the disk"},
    {"kReasonReadOnly", Kind::Text, kReasonReadOnly, "the location is read-only"},
    {"kReasonTooLarge", Kind::Text, kReasonTooLarge, "the file is too large"},
    {"kReasonFailed", Kind::Text, kReasonFailed, "reading or writing failed"},
    {"kOverwriteQuestion", Kind::Text, kOverwriteQuestion, "A file with the same name already exists. Overwrite it?"},
    {"kNameHasFolder", Kind::Error, kNameHasFolder, "A file name cannot contain /. Choose the folder in the list."},
    {"kMemBadSize", Kind::Error, kMemBadSize, "Enter whole numbers from 0 to 2147483647 for the rows and the columns of the matrices. The memory settings were not changed."},
    {"kMemNoRoom", Kind::Error, kMemNoRoom, "Memory for matrices of this size cannot be allocated. The memory settings were not changed."},
    {"kMemSizeOutOfRange", Kind::Text, kMemSizeOutOfRange, "Out of range"},
    {"kCliUsageHint", Kind::Text, kCliUsageHint, " See velmora-cli --help for the usage."},
    {"kCliBadCommandLine", Kind::Error, kCliBadCommandLine, "The command line is not valid ({})."},
    {"kCliNoCommand", Kind::Error, kCliNoCommand, "Give a command."},
    {"kCliUnknownCommand", Kind::Error, kCliUnknownCommand, "Unknown command: {}"},
    {"kCliDidYouMean", Kind::Text, kCliDidYouMean, " (did you mean {}?)"},
    {"kCliStdinTwice", Kind::Error, kCliStdinTwice, "Only one input can be read from standard input (-): {} and {}"},
    {"kCliCannotRead", Kind::Error, kCliCannotRead, "{}: cannot read ({})"},
    {"kCliPipeNoWriter", Kind::Error, kCliPipeNoWriter, "{}: no program wrote into the named pipe within {} seconds."},
    {"kCliNotRegular", Kind::Error, kCliNotRegular, "{}: not a regular file."},
    {"kCliTooLarge", Kind::Error, kCliTooLarge, "{}: the file is too large (the limit is 1 GB)."},
    {"kCliBinary", Kind::Error, kCliBinary, "{}: this looks like a binary file (it contains NUL bytes)."},
    {"kCliBadSep", Kind::Error, kCliBadSep, "--sep takes one of tab, space, comma, semicolon, auto: {}"},
    {"kCliBadDecimal", Kind::Error, kCliBadDecimal, "--decimal takes point or comma: {}"},
    {"kCliCommaTwice", Kind::Error, kCliCommaTwice, "--sep comma and --decimal comma cannot be used together. If the values are separated by semicolons, use --sep semicolon."},
    {"kCliMissingInput", Kind::Error, kCliMissingInput, "Give the file of matrix {} with {} (- reads standard input)."},
    {"kCliInnerBom", Kind::Error, kCliInnerBom, "{}: line {} holds a byte order mark (BOM). Remove every BOM that is not at the start of the file."},
    {"kCliBadEol", Kind::Error, kCliBadEol, "--eol takes lf or crlf: {}"},
    {"kCliBadFormat", Kind::Error, kCliBadFormat, "--format takes one of text, json, csv, fraction, latex, markdown: {}"},
    {"kCliBadPrint", Kind::Error, kCliBadPrint, "--print takes A, B, C separated by commas: {}"},
    {"kCliBadCapacity", Kind::Error, kCliBadCapacity, "--capacity takes ROWSxCOLS (e.g. 500x500) with whole numbers from 1: {}"},
    {"kCliNoRoom", Kind::Error, kCliNoRoom, "Matrix memory of {} cannot be allocated."},
    {"kCliNoData", Kind::Error, kCliNoData, "{}: there are no lines of data."},
    {"kCliRagged", Kind::Error, kCliRagged, "{}: line {} has {} values, but the first line has {}."},
    {"kCliNotNumber", Kind::Error, kCliNotNumber, "{}: row {}, column {}: \"{}\" is not a number."},
    {"kCliHeaderHint", Kind::Text, kCliHeaderHint, " If it is a header line, add --header."},
    {"kCliRowNamesHint", Kind::Text, kCliRowNamesHint, " If the first column holds row names, add --row-names."},
    {"kCliDecimalHint", Kind::Text, kCliDecimalHint, " If the decimal mark is a comma, add --decimal comma."},
    {"kCliMixedDecimal", Kind::Error, kCliMixedDecimal, "{}: row {}, column {}: \"{}\" mixes a decimal comma and a decimal point."},
    {"kCliEmptyLabel", Kind::Error, kCliEmptyLabel, "{}: line {}: the row name (first column) is empty."},
    {"kCliRowNamesSkipped", Kind::Note, kCliRowNamesSkipped, "{}: the shape of the header line shows that the first column holds row names; it was skipped."},
    {"kCliEmptyValue", Kind::Error, kCliEmptyValue, "{}: row {}, column {}: the value is empty."},
    {"kCliValueRange", Kind::Error, kCliValueRange, "{}: row {}, column {}: \"{}\" is beyond the range of numbers."},
    {"kCliOpenQuote", Kind::Error, kCliOpenQuote, "{}: line {}: a quotation mark is not closed."},
    {"kCliWarnJoined", Kind::Note, kCliWarnJoined, "Warning: {}, row {}, column {}: \"{}\" contains {} and was read as one value. --sep {} reads it as separate values."},
    {"kCliBlank", Kind::Text, kCliBlank, "blanks"},
    {"kCliComma", Kind::Text, kCliComma, "a comma"},
    {"kCliSemicolon", Kind::Text, kCliSemicolon, "a semicolon"},
    {"kCliWarnNotNumber", Kind::Note, kCliWarnNotNumber, "Warning: {}, row {}, column {}: \"{}\" is not a number and was read as 0 (or as its leading digits)."},
    {"kCliDecimalChosen", Kind::Text, kCliDecimalChosen, " (decimal comma)"},
    {"kCliFullWidth", Kind::Text, kCliFullWidth, "full-width characters"},
    {"kCliAutoSep", Kind::Note, kCliAutoSep, "{}: the separator was taken to be {}."},
    {"kCliAutoHeader", Kind::Note, kCliAutoHeader, "{}: the separator was taken to be {}, and line 1 was skipped as a header."},
    {"kCliNeedsB", Kind::Error, kCliNeedsB, "eigvec needs the list of eigenvalues with -b (e.g. velmora-cli eig -a A.mat | velmora-cli eigvec -a A.mat -b -)."},
    {"kCliGraphHint", Kind::Text, kCliGraphHint, "Graphs can be written as images with --image FILE.svg."},
    {"kCliImageNotGraph", Kind::Error, kCliImageNotGraph, "--image can be used only with the graph commands (graph, graphab, graphc)."},
    {"kCliImageType", Kind::Error, kCliImageType, "The file name of --image must end in .svg or .png: {}"},
    {"kCliPngNeedsQt", Kind::Error, kCliPngNeedsQt, "PNG images need the application's Qt renderer (velmora-graph-png), which was not found. Use --image FILE.svg."},
    {"kCliPngFailed", Kind::Error, kCliPngFailed, "{}: the PNG image could not be written."},
    {"kCliCannotWrite", Kind::Error, kCliCannotWrite, "{}: cannot write ({})"},
    {"kCliOutEol", Kind::Error, kCliOutEol, "A file written with --out has CR LF line ends, as saved files do, so --eol lf cannot be used with it."},
    {"kCliCapacityHint", Kind::Text, kCliCapacityHint, "--capacity ROWSxCOLS enlarges the memory."},
    {"kCliNotWritten", Kind::Error, kCliNotWritten, "There is no result, so {} was not written."},
    {"kCliFormatNotFor", Kind::Error, kCliFormatNotFor, "--format {} cannot be used for the result of {}."},
    {"kCliStdoutFailed", Kind::Error, kCliStdoutFailed, "Cannot write to standard output ({})"},
    {"kCliOutEmpty", Kind::Error, kCliOutEmpty, "--out needs a file name (- for standard output)."},
    {"kCliOutFolder", Kind::Error, kCliOutFolder, "{}: this is a folder. --out needs a file name."},
    {"kCliStdinName", Kind::Text, kCliStdinName, "standard input"},
    {"kCliBadLang", Kind::Error, kCliBadLang, "--lang takes ja or en: {}"},
    {"kCliBadLangVariable", Kind::Note, kCliBadLangVariable, "VELMORA_LANG is \"{}\", which names no language of this program; Japanese is used (the choices are ja and en)."},
    {"kCliNoRoomNeeded", Kind::Error, kCliNoRoomNeeded, "Matrix {} needs memory of {}, which cannot be allocated (the size that --capacity {} gives)."},
    {"kCliCapacityNoRoom", Kind::Error, kCliCapacityNoRoom, "The memory of --capacity {} cannot be allocated for A, B and C."},
    {"kCheckEigenQr", Kind::Note, kCheckEigenQr, "Eigenvalues were computed by the QR method because sampling the characteristic polynomial was not accurate enough."},
    {"kCheckBairstow", Kind::Note, kCheckBairstow, "The roots were computed as the eigenvalues of the companion matrix because Bairstow's method was not accurate enough."},
    {"kCheckEigenvectorSvd", Kind::Note, kCheckEigenvectorSvd, "Eigenvectors were computed by singular value decomposition because elimination was not accurate enough."},
    {"kCheckPivoting", Kind::Note, kCheckPivoting, "The computation was redone with partial pivoting because elimination without pivoting was not accurate enough."},
    {"kCheckScaled", Kind::Note, kCheckScaled, "The computation was redone with the rows and columns scaled because the entries differ extremely in magnitude."},
    {"kEigenEquationTooLarge", Kind::Note, kEigenEquationTooLarge, "The coefficients of the characteristic equation are beyond the range of numbers and cannot be shown."},
    {"kIllConditionedHead", Kind::Note, kIllConditionedHead, "The condition number of the matrix is very large (about "},
    {"kIllConditionedTail", Kind::Text, kIllConditionedTail, "), so the accuracy of the result cannot be guaranteed."},
    {"kDropOneFile", Kind::Error, kDropOneFile, "Drop one file at a time."},
    {"kDropFolder", Kind::Error, kDropFolder, "A folder cannot be loaded. Drop a .mat file."},
    {"kDropNotMat", Kind::Error, kDropNotMat, "Only .mat files can be loaded by dropping."},
    {"kProgressHead", Kind::Text, kProgressHead, "Running “"},
    {"kProgressTail", Kind::Text, kProgressTail, "”…"},
    {"kProgressCancel", Kind::Text, kProgressCancel, "Cancel"},
    {"kCliInterrupted", Kind::Error, kCliInterrupted, "Interrupted. No result was written."},
    {"kMenuFractions", Kind::Text, kMenuFractions, "Show as Fractions"},
    {"kMenuCopyLatex", Kind::Text, kMenuCopyLatex, "Copy as LaTeX"},
    {"kMenuCopyMarkdown", Kind::Text, kMenuCopyMarkdown, "Copy as Markdown Table"},
    {"kMenuCopyCsv", Kind::Text, kMenuCopyCsv, "Copy as CSV"},
    {"kMenuSteps", Kind::Text, kMenuSteps, "Show Steps"},
    {"kReportEmpty", Kind::Error, kReportEmpty, "The matrix has no data."},
    {"kReportTooLargeHead", Kind::Text, kReportTooLargeHead, "This matrix is too large to show (the largest shown is a "},
    {"kReportTooLargeTail", Kind::Text, kReportTooLargeTail, ")."},
    {"kReportUnknownFormat", Kind::Error, kReportUnknownFormat, "This output format is not available."},
    {"kReportTextCells", Kind::Note, kReportTextCells, "Some values cannot be read as numbers. They are shown as typed (computations read them as 0)."},
    {"kStepsNone", Kind::Error, kStepsNone, "Steps can be shown only for the results of Gauss-Jordan, the inverse and the solution of AX=B."},
    {"kStepsChanged", Kind::Note, kStepsChanged, "Note: the present content of this area does not match the result computed from the present A (and B). The matrices were changed after the computation."},
    {"kStatusRows", Kind::Text, kStatusRows, " × "},
    {"kStatusCols", Kind::Text, kStatusCols, " matrix"},
    {"kStatusSizesSeparator", Kind::Text, kStatusSizesSeparator, ", "},
    {"kStatusValueHead", Kind::Text, kStatusValueHead, "Note: "},
    {"kStatusValueOf", Kind::Text, kStatusValueOf, " has the value “"},
    {"kStatusValueHolds", Kind::Text, kStatusValueHolds, "”, which contains "},
    {"kStatusValueRead", Kind::Text, kStatusValueRead, " and was read as "},
    {"kStatusValueEnd", Kind::Text, kStatusValueEnd, "."},
    {"kTitle", Kind::Text, kTitle, "Velmora"},
};

// The kind of a message as shown: a text of the catalogue, or one that begins
// with a note's text (the condition warning: head, estimate, tail). Anything
// else is an error.
Kind kindOf(std::string_view text);

// A message as shown (a catalogue text, or one built from catalogue pieces and
// values) in the given language. Japanese returns the text as it is.
std::string localize(std::string_view text, Language language);

}  // namespace velmora::msg
