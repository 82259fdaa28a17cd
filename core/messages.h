#pragma once
// Every message text of the program, in one place, so commands, tests and the
// help document use the same words.

#include <string>
#include <string_view>

#include "core/language.h"

namespace velmora::msg {

// Matrix text readers
inline constexpr const char* kEnlargeA = "行列 A のメモリを拡張してください。";
inline constexpr const char* kEnlargeB = "行列 B のメモリを拡張してください。";
inline constexpr const char* kEnlargeC = "行列 C のメモリを拡張してください。";

// Errors caught at the dispatch boundary
inline constexpr const char* kNonFinite = "計算結果が数値の範囲を超えました。";
inline constexpr const char* kStoreTooSmall =
    "行列のメモリが足りません。「メモリの設定」で拡張してください。";
inline constexpr const char* kOutOfMemory = "メモリを確保できません。";
inline constexpr const char* kInternal = "内部エラーのため、この操作を中止しました。";

// Shared by several commands
inline constexpr const char* kShapeInvalid = "行列の形が不正です。";
inline constexpr const char* kMatrixAInvalid = "行列 A が不正です。";
inline constexpr const char* kNotSquare = "正方行列ではありません。";

// C window
inline constexpr const char* kShapeBC = "行列 BC の形が一致しません。";

// Linear algebra
inline constexpr const char* kGaussNoData = "行列データが不正です。";        // GaussA itself
inline constexpr const char* kGaussCmdNoData = "行列のデータが不正です。";   // Gauss-Jordan command
inline constexpr const char* kNoInverse = "この行列の逆行列は存在しません。";
inline constexpr const char* kAxbNoInverse = "この行列 A の逆行列は存在しません。";
inline constexpr const char* kAxbUndefined = "行列方程式が定義できません。";
inline constexpr const char* kAxbNoSolution = "この方程式は確定解を持ちません。";
inline constexpr const char* kAbaNoInverse = "行列 A は逆行列を持ちません。";
inline constexpr const char* kSumUndefined = "行列の和が定義できません。";
inline constexpr const char* kDiffUndefined = "行列の差が定義できません。";
inline constexpr const char* kProductUndefined = "行列の積が定義されません。";
inline constexpr const char* kPowerBadN = "N の値が不正です。";
inline constexpr const char* kPowerBadA = "行列 A の 入力が不正です。";
inline constexpr const char* kPowerNotSquare = "行列の N 乗が計算できません。";
inline constexpr const char* kHermiteShape = "行列の形が不適です。";
inline constexpr const char* kGramUndefined = "グラム行列式が定義できません。";
inline constexpr const char* kZeroVector = "0 ベクトルが含まれています。";

// Statistics
inline constexpr const char* kStatNoProduct = "積が定義できません。";
inline constexpr const char* kStatNoVariation = "変動しない確率変数があります。";
inline constexpr const char* kStatEnterValues = "行列の値を入力してください。";
inline constexpr const char* kZeroSpectrum = "0 スペクトルが出現しました。対数が定義できません。";
inline constexpr const char* kFlucTooFew = "ゆらぎの計算には 4 個以上の値が必要です。";
inline constexpr const char* kFlucFlat = "スペクトルの傾きが 0 のため、ゆらぎが定義できません。";

// Polynomial roots and eigenproblems
inline constexpr const char* kPolyEquationInvalid = "方程式の入力が不正です。";
inline constexpr const char* kPolyNoConvergence = "Bairstow 法が収束しませんでした。";
inline constexpr const char* kPolyZeroDenominator =
    "Bairstow 法の計算で分母が 0 になり続けたため、根を求められませんでした。";
inline constexpr const char* kPolyEquationInput = "方程式の入力に誤りがあります。";
inline constexpr const char* kEigenNoEquation = "固有方程式の係数を決定できませんでした。";

// "固有値 " + the eigenvalue + this tail
inline constexpr const char* kEigenPoorTail = " における近似が不良です。";

// Graphs
inline constexpr const char* kGraphSize = "このサイズのデータはグラフが描けません。";
inline constexpr const char* kGraphSizeA = "A のサイズのデータはグラフが描けません。";
inline constexpr const char* kGraphSizeB = "B のサイズのデータはグラフが描けません。";
inline constexpr const char* kGraphSizeAB = "ABのデータサイズが一致しません。";
inline constexpr const char* kGraphNoVarianceA = "A のデータは分散が 0 でグラフを表示できません。";
inline constexpr const char* kGraphNoVarianceB = "B のデータは分散が 0 でグラフを表示できません。";
inline constexpr const char* kGraphSaveFailed = "グラフの画像を保存できませんでした。";

// Matrix files: one message per failed step, under the title of the operation
inline constexpr const char* kFileError = "ファイルエラー";
inline constexpr const char* kLoadTitle = "ファイル読み込み";
inline constexpr const char* kSaveTitle = "行列保存";
// The second line of a file error names the file and, after ": ", one of these reasons
inline constexpr const char* kReasonNotSelected = "ファイルが選ばれていません";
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
inline constexpr const char* kNameHasFolder = "ファイル名に / は使えません。フォルダーは一覧で選んでください。";

// Memory size dialogs
inline constexpr const char* kMemBadSize =
    "行列のタテとヨコには 0 以上 2147483647 以下の数を入力してください。メモリの設定は変わっていません。";
inline constexpr const char* kMemNoRoom =
    "この大きさの行列のメモリは確保できません。メモリの設定は変わっていません。";

// The size label when the typed size is beyond what can be computed
inline constexpr const char* kMemSizeOutOfRange = "範囲外";

// velmora-cli command mode: each "{}" is filled in order by the caller
inline constexpr const char* kCliUsageHint = "使い方は velmora-cli --help を参照してください。";
inline constexpr const char* kCliBadCommandLine = "コマンド行が正しくありません ({})。";
inline constexpr const char* kCliNoCommand = "コマンドを指定してください。";
inline constexpr const char* kCliUnknownCommand = "不明なコマンドです: {}";
inline constexpr const char* kCliDidYouMean = " (もしかして: {})";
inline constexpr const char* kCliStdinTwice = "標準入力 (-) から読めるのは一つの入力だけです: {} と {}";
inline constexpr const char* kCliCannotRead = "{}: 読み込めません ({})";
inline constexpr const char* kCliPipeNoWriter = "{}: 名前付きパイプに {} 秒待っても書き込むプログラムが現れませんでした。";
inline constexpr const char* kCliNotRegular = "{}: 通常のファイルではありません。";
inline constexpr const char* kCliTooLarge = "{}: ファイルが大きすぎます (上限 1 GB)。";
inline constexpr const char* kCliBinary = "{}: バイナリファイルのようです (NUL バイトを含みます)。";
inline constexpr const char* kCliBadSep = "--sep には tab, space, comma, semicolon, auto のどれかを指定してください: {}";
inline constexpr const char* kCliBadDecimal = "--decimal には point か comma を指定してください: {}";
inline constexpr const char* kCliCommaTwice =
    "--sep comma と --decimal comma は一緒に使えません。値の区切りがセミコロンなら --sep semicolon を指定してください。";
inline constexpr const char* kCliMissingInput = "行列 {} のファイルを {} で指定してください (- は標準入力)。";
inline constexpr const char* kCliInnerBom =
    "{}: {} 行目にバイト順マーク (BOM) があります。ファイルの先頭以外の BOM は取り除いてください。";
inline constexpr const char* kCliBadEol = "--eol には lf か crlf を指定してください: {}";
inline constexpr const char* kCliBadFormat = "--format には text, json, csv, fraction, latex, markdown のどれかを指定してください: {}";
inline constexpr const char* kCliBadPrint = "--print には A, B, C をコンマで区切って指定してください: {}";
inline constexpr const char* kCliBadCapacity = "--capacity には 行数x列数 (例: 500x500) を 1 以上の整数で指定してください: {}";
inline constexpr const char* kCliNoRoom = "行列のメモリ {} を確保できません。";
inline constexpr const char* kCliNoData = "{}: データの行がありません。";
inline constexpr const char* kCliRagged = "{}: {} 行目の値は {} 個で、最初の行の {} 個と合いません。";
inline constexpr const char* kCliNotNumber = "{}: {} 行 {} 列目「{}」は数値ではありません。";
inline constexpr const char* kCliHeaderHint = "見出しの行なら --header を付けてください。";
inline constexpr const char* kCliRowNamesHint = "1 列目が行の名前なら --row-names を付けてください。";
inline constexpr const char* kCliDecimalHint = "小数点がコンマなら --decimal comma を付けてください。";
inline constexpr const char* kCliMixedDecimal = "{}: {} 行 {} 列目「{}」は小数点のコンマと点が混ざっています。";
inline constexpr const char* kCliEmptyLabel = "{}: {} 行目の行の名前 (1 列目) が空です。";
inline constexpr const char* kCliRowNamesSkipped = "{}: 見出しの行の形から 1 列目を行の名前と判断し、読み飛ばしました。";
inline constexpr const char* kCliEmptyValue = "{}: {} 行 {} 列目の値が空です。";
inline constexpr const char* kCliValueRange = "{}: {} 行 {} 列目「{}」は数値の範囲を超えています。";
inline constexpr const char* kCliOpenQuote = "{}: {} 行目の引用符が閉じていません。";
inline constexpr const char* kCliWarnJoined =
    "警告: {} の {} 行 {} 列目「{}」は{}を含み、一つの値として読みました。--sep {} で読めます。";
inline constexpr const char* kCliBlank = "空白";
inline constexpr const char* kCliComma = "コンマ";
inline constexpr const char* kCliSemicolon = "セミコロン";
inline constexpr const char* kCliWarnNotNumber =
    "警告: {} の {} 行 {} 列目「{}」は数値ではなく、0 (または先頭の数字) として読みました。";
inline constexpr const char* kCliDecimalChosen = " (小数点はコンマ)";
inline constexpr const char* kCliFullWidth = "全角文字";
inline constexpr const char* kCliAutoSep = "{}: 区切りを {} と判断しました。";
inline constexpr const char* kCliAutoHeader = "{}: 区切りを {} と判断し、1 行目を見出しとして読み飛ばしました。";
inline constexpr const char* kCliNeedsB = "eigvec には固有値の一覧を -b で与えてください (例: velmora-cli eig -a A.mat | velmora-cli eigvec -a A.mat -b -)。";
inline constexpr const char* kCliGraphHint = "グラフは --image FILE.svg で画像として書き出せます。";
inline constexpr const char* kCliImageNotGraph = "--image はグラフのコマンド (graph, graphab, graphc) にだけ使えます。";
inline constexpr const char* kCliImageType = "--image のファイル名は .svg か .png で終わるようにしてください: {}";
inline constexpr const char* kCliPngNeedsQt =
    "PNG の画像にはアプリケーションの Qt の描画 (velmora-graph-png) が必要ですが、見つかりません。--image FILE.svg を使ってください。";
inline constexpr const char* kCliPngFailed = "{}: PNG の画像を書けませんでした。";
inline constexpr const char* kCliCannotWrite = "{}: 書き込めません ({})";
inline constexpr const char* kCliOutEol = "--out のファイルは保存と同じく行末が CR LF になるため、--eol lf とは一緒に使えません。";
inline constexpr const char* kCliCapacityHint = "--capacity 行数x列数 でメモリを大きくできます。";
inline constexpr const char* kCliNotWritten = "結果がないため {} は書きませんでした。";
inline constexpr const char* kCliFormatNotFor = "--format {} は {} の結果には使えません。";
inline constexpr const char* kCliStdoutFailed = "標準出力に書き込めません ({})";
inline constexpr const char* kCliOutEmpty = "--out にはファイル名を指定してください (標準出力は -)。";
inline constexpr const char* kCliOutFolder = "{}: フォルダーです。--out にはファイル名を指定してください。";
inline constexpr const char* kCliNoRoomNeeded =
    "行列 {} に要るメモリ {} を確保できません (--capacity {} に当たる大きさです)。";
inline constexpr const char* kCliCapacityNoRoom = "--capacity {} のメモリを A, B, C に確保できません。";

// Numerical checks: a specified result replaced by the sound one, and the
// warning for an ill-conditioned matrix (head, the estimate, tail)
inline constexpr const char* kCheckEigenQr =
    "固有方程式の標本化では精度が足りないため、固有値は QR 法で求めました。";
inline constexpr const char* kCheckBairstow =
    "Bairstow 法では精度が足りないため、根はコンパニオン行列の固有値として求めました。";
inline constexpr const char* kCheckEigenvectorSvd =
    "消去法では精度が足りないため、固有ベクトルは特異値分解で求めました。";
inline constexpr const char* kCheckPivoting =
    "ピボット選択なしの消去では精度が足りないため、部分ピボット選択で計算し直しました。";
inline constexpr const char* kCheckScaled = "要素の大きさが極端なため、行と列の尺度をそろえて計算し直しました。";
// The C text of the eigenvalue command when the equation cannot be expanded
inline constexpr const char* kEigenEquationTooLarge = "固有方程式の係数が数値の範囲を超えるため、表示できません。";
inline constexpr const char* kIllConditionedHead = "行列の条件数が非常に大きいため (約 ";
inline constexpr const char* kIllConditionedTail = ")、結果の精度は保証できません。";

// Files dropped on the main window
inline constexpr const char* kDropOneFile = "ファイルは 1 つずつドロップしてください。";
inline constexpr const char* kDropFolder = "フォルダーは読み込めません。.mat ファイルをドロップしてください。";
inline constexpr const char* kDropNotMat = "ドロップで読み込めるのは .mat ファイルだけです。";
// A command that runs long: the progress dialog (the command's name goes
// between head and tail), its button, and velmora-cli stopped by Ctrl+C
inline constexpr const char* kProgressHead = "「";
inline constexpr const char* kProgressTail = "」を実行しています…";
inline constexpr const char* kProgressCancel = "中止";
inline constexpr const char* kCliInterrupted = "中断しました。結果は書きませんでした。";

// Fractions, copies in report formats and step lists
inline constexpr const char* kMenuFractions = "分数で表示";
inline constexpr const char* kMenuCopyLatex = "LaTeX としてコピー";
inline constexpr const char* kMenuCopyMarkdown = "Markdown の表としてコピー";
inline constexpr const char* kMenuCopyCsv = "CSV としてコピー";
inline constexpr const char* kMenuSteps = "手順を表示";
inline constexpr const char* kReportEmpty = "行列のデータがありません。";

// head + "200 行 × 200 列" + tail
inline constexpr const char* kReportTooLargeHead = "この行列は大きすぎて表示できません (";
inline constexpr const char* kReportTooLargeTail = " まで)。";
inline constexpr const char* kReportUnknownFormat = "この出力形式は使えません。";
inline constexpr const char* kReportTextCells =
    "数値として読めない値があります。それらはそのままの文字で示しています (計算ではその値は 0 と読まれます)。";
inline constexpr const char* kStepsNone =
    "手順は Gauss-Jordan法、逆行列の計算、AX=B の解の結果についてだけ表示できます。";
inline constexpr const char* kStepsChanged =
    "注意: この欄の今の内容は、今の A (と B) から計算した結果と一致しません。計算のあとで行列が変更されています。";

// The main window's status line: what the last command's readers found
// ("A: 3 行 × 3 列"), and a value whose blanks, comma or full-width
// characters the reader joined or stopped at: "注意: A の「1 2 3」は空白を含み、123 と読みました。"
inline constexpr const char* kStatusRows = " 行 × ";
inline constexpr const char* kStatusCols = " 列";
inline constexpr const char* kStatusValueHead = "注意: ";
inline constexpr const char* kStatusValueOf = " の「";
inline constexpr const char* kStatusValueHolds = "」は";
inline constexpr const char* kStatusValueRead = "を含み、";
inline constexpr const char* kStatusValueEnd = " と読みました。";

// The program's name: the main window's caption and the title of its message boxes
inline constexpr const char* kTitle = "Velmora";

// What a text of the catalogue is to the user.
enum class Kind {
    Error,  // the command produced no result: a refusal, a failure
    Note,   // a result was produced, and the note replaces or qualifies it
    Text,   // no message of its own: a title, a caption, a hint, a piece of a message
};

struct Entry {
    const char* name;  // the constant's name above
    Kind kind;
    const char* text;     // Japanese, the program's own language
    const char* english;  // the same message for a user who chose English
};

// The whole catalogue, every text above once with its name and kind, for the
// checks that the help document explains them all and for the surfaces that
// show a note differently from an error. A new text goes into this table too.
inline constexpr Entry kCatalogue[] = {
    {"kEnlargeA", Kind::Error, kEnlargeA, ""},
    {"kEnlargeB", Kind::Error, kEnlargeB, ""},
    {"kEnlargeC", Kind::Error, kEnlargeC, ""},
    {"kNonFinite", Kind::Error, kNonFinite, ""},
    {"kStoreTooSmall", Kind::Error, kStoreTooSmall, ""},
    {"kOutOfMemory", Kind::Error, kOutOfMemory, ""},
    {"kInternal", Kind::Error, kInternal, ""},
    {"kShapeInvalid", Kind::Error, kShapeInvalid, ""},
    {"kMatrixAInvalid", Kind::Error, kMatrixAInvalid, ""},
    {"kNotSquare", Kind::Error, kNotSquare, ""},
    {"kShapeBC", Kind::Error, kShapeBC, ""},
    {"kGaussNoData", Kind::Error, kGaussNoData, ""},
    {"kGaussCmdNoData", Kind::Error, kGaussCmdNoData, ""},
    {"kNoInverse", Kind::Error, kNoInverse, ""},
    {"kAxbNoInverse", Kind::Error, kAxbNoInverse, ""},
    {"kAxbUndefined", Kind::Error, kAxbUndefined, ""},
    {"kAxbNoSolution", Kind::Error, kAxbNoSolution, ""},
    {"kAbaNoInverse", Kind::Error, kAbaNoInverse, ""},
    {"kSumUndefined", Kind::Error, kSumUndefined, ""},
    {"kDiffUndefined", Kind::Error, kDiffUndefined, ""},
    {"kProductUndefined", Kind::Error, kProductUndefined, ""},
    {"kPowerBadN", Kind::Error, kPowerBadN, ""},
    {"kPowerBadA", Kind::Error, kPowerBadA, ""},
    {"kPowerNotSquare", Kind::Error, kPowerNotSquare, ""},
    {"kHermiteShape", Kind::Error, kHermiteShape, ""},
    {"kGramUndefined", Kind::Error, kGramUndefined, ""},
    {"kZeroVector", Kind::Error, kZeroVector, ""},
    {"kStatNoProduct", Kind::Error, kStatNoProduct, ""},
    {"kStatNoVariation", Kind::Error, kStatNoVariation, ""},
    {"kStatEnterValues", Kind::Error, kStatEnterValues, ""},
    {"kZeroSpectrum", Kind::Error, kZeroSpectrum, ""},
    {"kFlucTooFew", Kind::Error, kFlucTooFew, ""},
    {"kFlucFlat", Kind::Error, kFlucFlat, ""},
    {"kPolyEquationInvalid", Kind::Error, kPolyEquationInvalid, ""},
    {"kPolyNoConvergence", Kind::Error, kPolyNoConvergence, ""},
    {"kPolyZeroDenominator", Kind::Error, kPolyZeroDenominator, ""},
    {"kPolyEquationInput", Kind::Error, kPolyEquationInput, ""},
    {"kEigenNoEquation", Kind::Error, kEigenNoEquation, ""},
    {"kEigenPoorTail", Kind::Text, kEigenPoorTail, ""},
    {"kGraphSize", Kind::Error, kGraphSize, ""},
    {"kGraphSizeA", Kind::Error, kGraphSizeA, ""},
    {"kGraphSizeB", Kind::Error, kGraphSizeB, ""},
    {"kGraphSizeAB", Kind::Error, kGraphSizeAB, ""},
    {"kGraphNoVarianceA", Kind::Error, kGraphNoVarianceA, ""},
    {"kGraphNoVarianceB", Kind::Error, kGraphNoVarianceB, ""},
    {"kGraphSaveFailed", Kind::Error, kGraphSaveFailed, ""},
    {"kFileError", Kind::Error, kFileError, ""},
    {"kLoadTitle", Kind::Text, kLoadTitle, ""},
    {"kSaveTitle", Kind::Text, kSaveTitle, ""},
    {"kReasonNotSelected", Kind::Text, kReasonNotSelected, ""},
    {"kReasonNoFile", Kind::Text, kReasonNoFile, ""},
    {"kReasonNoFolder", Kind::Text, kReasonNoFolder, ""},
    {"kReasonIsFolder", Kind::Text, kReasonIsFolder, ""},
    {"kReasonNotRegular", Kind::Text, kReasonNotRegular, ""},
    {"kReasonNoPermission", Kind::Text, kReasonNoPermission, ""},
    {"kReasonEmpty", Kind::Text, kReasonEmpty, ""},
    {"kReasonDiskFull", Kind::Text, kReasonDiskFull, ""},
    {"kReasonReadOnly", Kind::Text, kReasonReadOnly, ""},
    {"kReasonTooLarge", Kind::Text, kReasonTooLarge, ""},
    {"kReasonFailed", Kind::Text, kReasonFailed, ""},
    {"kOverwriteQuestion", Kind::Text, kOverwriteQuestion, ""},
    {"kNameHasFolder", Kind::Error, kNameHasFolder, ""},
    {"kMemBadSize", Kind::Error, kMemBadSize, ""},
    {"kMemNoRoom", Kind::Error, kMemNoRoom, ""},
    {"kMemSizeOutOfRange", Kind::Text, kMemSizeOutOfRange, ""},
    {"kCliUsageHint", Kind::Text, kCliUsageHint, ""},
    {"kCliBadCommandLine", Kind::Error, kCliBadCommandLine, ""},
    {"kCliNoCommand", Kind::Error, kCliNoCommand, ""},
    {"kCliUnknownCommand", Kind::Error, kCliUnknownCommand, ""},
    {"kCliDidYouMean", Kind::Text, kCliDidYouMean, ""},
    {"kCliStdinTwice", Kind::Error, kCliStdinTwice, ""},
    {"kCliCannotRead", Kind::Error, kCliCannotRead, ""},
    {"kCliPipeNoWriter", Kind::Error, kCliPipeNoWriter, ""},
    {"kCliNotRegular", Kind::Error, kCliNotRegular, ""},
    {"kCliTooLarge", Kind::Error, kCliTooLarge, ""},
    {"kCliBinary", Kind::Error, kCliBinary, ""},
    {"kCliBadSep", Kind::Error, kCliBadSep, ""},
    {"kCliBadDecimal", Kind::Error, kCliBadDecimal, ""},
    {"kCliCommaTwice", Kind::Error, kCliCommaTwice, ""},
    {"kCliMissingInput", Kind::Error, kCliMissingInput, ""},
    {"kCliInnerBom", Kind::Error, kCliInnerBom, ""},
    {"kCliBadEol", Kind::Error, kCliBadEol, ""},
    {"kCliBadFormat", Kind::Error, kCliBadFormat, ""},
    {"kCliBadPrint", Kind::Error, kCliBadPrint, ""},
    {"kCliBadCapacity", Kind::Error, kCliBadCapacity, ""},
    {"kCliNoRoom", Kind::Error, kCliNoRoom, ""},
    {"kCliNoData", Kind::Error, kCliNoData, ""},
    {"kCliRagged", Kind::Error, kCliRagged, ""},
    {"kCliNotNumber", Kind::Error, kCliNotNumber, ""},
    {"kCliHeaderHint", Kind::Text, kCliHeaderHint, ""},
    {"kCliRowNamesHint", Kind::Text, kCliRowNamesHint, ""},
    {"kCliDecimalHint", Kind::Text, kCliDecimalHint, ""},
    {"kCliMixedDecimal", Kind::Error, kCliMixedDecimal, ""},
    {"kCliEmptyLabel", Kind::Error, kCliEmptyLabel, ""},
    {"kCliRowNamesSkipped", Kind::Note, kCliRowNamesSkipped, ""},
    {"kCliEmptyValue", Kind::Error, kCliEmptyValue, ""},
    {"kCliValueRange", Kind::Error, kCliValueRange, ""},
    {"kCliOpenQuote", Kind::Error, kCliOpenQuote, ""},
    {"kCliWarnJoined", Kind::Note, kCliWarnJoined, ""},
    {"kCliBlank", Kind::Text, kCliBlank, ""},
    {"kCliComma", Kind::Text, kCliComma, ""},
    {"kCliSemicolon", Kind::Text, kCliSemicolon, ""},
    {"kCliWarnNotNumber", Kind::Note, kCliWarnNotNumber, ""},
    {"kCliDecimalChosen", Kind::Text, kCliDecimalChosen, ""},
    {"kCliFullWidth", Kind::Text, kCliFullWidth, ""},
    {"kCliAutoSep", Kind::Note, kCliAutoSep, ""},
    {"kCliAutoHeader", Kind::Note, kCliAutoHeader, ""},
    {"kCliNeedsB", Kind::Error, kCliNeedsB, ""},
    {"kCliGraphHint", Kind::Text, kCliGraphHint, ""},
    {"kCliImageNotGraph", Kind::Error, kCliImageNotGraph, ""},
    {"kCliImageType", Kind::Error, kCliImageType, ""},
    {"kCliPngNeedsQt", Kind::Error, kCliPngNeedsQt, ""},
    {"kCliPngFailed", Kind::Error, kCliPngFailed, ""},
    {"kCliCannotWrite", Kind::Error, kCliCannotWrite, ""},
    {"kCliOutEol", Kind::Error, kCliOutEol, ""},
    {"kCliCapacityHint", Kind::Text, kCliCapacityHint, ""},
    {"kCliNotWritten", Kind::Error, kCliNotWritten, ""},
    {"kCliFormatNotFor", Kind::Error, kCliFormatNotFor, ""},
    {"kCliStdoutFailed", Kind::Error, kCliStdoutFailed, ""},
    {"kCliOutEmpty", Kind::Error, kCliOutEmpty, ""},
    {"kCliOutFolder", Kind::Error, kCliOutFolder, ""},
    {"kCliNoRoomNeeded", Kind::Error, kCliNoRoomNeeded, ""},
    {"kCliCapacityNoRoom", Kind::Error, kCliCapacityNoRoom, ""},
    {"kCheckEigenQr", Kind::Note, kCheckEigenQr, ""},
    {"kCheckBairstow", Kind::Note, kCheckBairstow, ""},
    {"kCheckEigenvectorSvd", Kind::Note, kCheckEigenvectorSvd, ""},
    {"kCheckPivoting", Kind::Note, kCheckPivoting, ""},
    {"kCheckScaled", Kind::Note, kCheckScaled, ""},
    {"kEigenEquationTooLarge", Kind::Note, kEigenEquationTooLarge, ""},
    {"kIllConditionedHead", Kind::Note, kIllConditionedHead, ""},
    {"kIllConditionedTail", Kind::Text, kIllConditionedTail, ""},
    {"kDropOneFile", Kind::Error, kDropOneFile, ""},
    {"kDropFolder", Kind::Error, kDropFolder, ""},
    {"kDropNotMat", Kind::Error, kDropNotMat, ""},
    {"kProgressHead", Kind::Text, kProgressHead, ""},
    {"kProgressTail", Kind::Text, kProgressTail, ""},
    {"kProgressCancel", Kind::Text, kProgressCancel, ""},
    {"kCliInterrupted", Kind::Error, kCliInterrupted, ""},
    {"kMenuFractions", Kind::Text, kMenuFractions, ""},
    {"kMenuCopyLatex", Kind::Text, kMenuCopyLatex, ""},
    {"kMenuCopyMarkdown", Kind::Text, kMenuCopyMarkdown, ""},
    {"kMenuCopyCsv", Kind::Text, kMenuCopyCsv, ""},
    {"kMenuSteps", Kind::Text, kMenuSteps, ""},
    {"kReportEmpty", Kind::Error, kReportEmpty, ""},
    {"kReportTooLargeHead", Kind::Text, kReportTooLargeHead, ""},
    {"kReportTooLargeTail", Kind::Text, kReportTooLargeTail, ""},
    {"kReportUnknownFormat", Kind::Error, kReportUnknownFormat, ""},
    {"kReportTextCells", Kind::Note, kReportTextCells, ""},
    {"kStepsNone", Kind::Error, kStepsNone, ""},
    {"kStepsChanged", Kind::Note, kStepsChanged, ""},
    {"kStatusRows", Kind::Text, kStatusRows, ""},
    {"kStatusCols", Kind::Text, kStatusCols, ""},
    {"kStatusValueHead", Kind::Text, kStatusValueHead, ""},
    {"kStatusValueOf", Kind::Text, kStatusValueOf, ""},
    {"kStatusValueHolds", Kind::Text, kStatusValueHolds, ""},
    {"kStatusValueRead", Kind::Text, kStatusValueRead, ""},
    {"kStatusValueEnd", Kind::Text, kStatusValueEnd, ""},
    {"kTitle", Kind::Text, kTitle, ""},
};

// The kind of a message as shown: a text of the catalogue, or one that begins
// with a note's text (the condition warning: head, estimate, tail). Anything
// else is an error.
Kind kindOf(std::string_view text);

// A message as shown (a catalogue text, or one built from catalogue pieces and
// values) in the given language. Japanese returns the text as it is.
std::string localize(std::string_view text, Language language);

}  // namespace velmora::msg
