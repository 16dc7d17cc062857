/*
 * Maps run-time error numbers to their Japanese descriptions and builds RuntimeError from them, so
 * the exception's what() text and its description always agree.
 */
#include "platform/runtime/error.h"

namespace platform::runtime {

std::string error_description(int number) {
    switch (number) {
        case err::kInvalidCall:
            return "呼び出しの引数が正しくありません";
        case err::kOverflow:
            return "値が扱える範囲を超えています";
        case err::kOutOfMemory:
            return "メモリが足りません";
        case err::kSubscript:
            return "添字が有効な範囲にありません";
        case err::kDivisionByZero:
            return "0 で割ろうとしました";
        case err::kTypeMismatch:
            return "値の型が合いません";
        case err::kBadFileName:
            return "ファイル名が正しくありません";
        case err::kFileNotFound:
            return "ファイルがありません";
        case err::kFileAlreadyOpen:
            return "ファイルは既に開かれています";
        case err::kDeviceIO:
            return "ファイルの読み書きに失敗しました";
        case err::kDiskFull:
            return "ディスクの空きが足りません";
        case err::kInputPastEnd:
            return "ファイルの終わりを越えて読もうとしました";
        case err::kTooManyFiles:
            return "開いているファイルが多すぎます";
        case err::kPermissionDenied:
            return "ファイルへのアクセスが許可されていません";
        case err::kPathFileAccess:
            return "パスまたはファイルにアクセスできません";
        case err::kPathNotFound:
            return "パスがありません";
        case err::kObjectNotSet:
            return "オブジェクトが設定されていません";
        case err::kInvalidPattern:
            return "パターン文字列が正しくありません";
        case err::kAutomation:
            return "オートメーション エラーです";
        default:
            // Any number not listed above, including one outside err, gets this generic text.
            return "実行時エラーが発生しました";
    }
}

// Delegates with the looked-up description, so an unknown number still gets the generic text.
RuntimeError::RuntimeError(int number) : RuntimeError(number, error_description(number)) {}

// what() carries the number, a colon and the description, for example "13: " followed by the text;
// the description is also kept on its own for display.
RuntimeError::RuntimeError(int number, std::string description)
    : std::runtime_error(std::to_string(number) + ": " + description),
      number_(number),
      description_(std::move(description)) {}

}  // namespace platform::runtime
