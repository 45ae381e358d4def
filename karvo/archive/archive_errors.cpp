// Messages of the archive exceptions.
#include "karvo/archive/archive_errors.h"

namespace karvo::archive {

// The message names the format and the DLL it needs.
ENoArchiverDLL::ENoArchiverDLL(std::string_view description, std::string_view dll_name)
    : EArchiver(std::string(description) + " を扱うには " + std::string(dll_name) + " が 必要です。") {}

EEntryNotFound::EEntryNotFound(std::string_view module_path, std::string_view entry)
    : EArchiver(std::string(module_path) + " に " + std::string(entry) + " のエントリが見つかりません。") {}

// Uses the private one-argument constructor because no single module path is known, so only the
// entry name appears.
EEntryNotFound EEntryNotFound::InAnyZipDll(std::string_view entry) {
  return EEntryNotFound(std::string(entry) + " のエントリが DLL に見つかりませんでした。");
}

// The message names the source format, the kind of self-extracting archive and the missing file in
// quotes.
ESfxNoRequiredFile::ESfxNoRequiredFile(std::string_view format, std::string_view kind, std::string_view file)
    : EArchiver(std::string(format) + " 書庫からの" + std::string(kind) + "自己解凍書庫の作成には '" +
                std::string(file) + "' ファイルが必要です。") {}

}  // namespace karvo::archive
