#pragma once
// Every message text of the program, in one place, so commands, tests and the
// help document use the same words.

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

// C window
inline constexpr const char* kShapeBC = "行列 BC の形が一致しません。";

}  // namespace velmora::msg
