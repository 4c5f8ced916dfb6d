#pragma once
// The one place that gives an NFS-e component its city table: the note
// module and the parameters window's NFS-e lists read the same one.
#include <string>

namespace db {
class TIBDatabase;
}

namespace quarv {
namespace nfse {
class TREZoNFSeX;
}

// The component's city table: the built-in one, under the table delivered
// with the programs ("REZoNFSeXServicos.ini" of "{app}\NFSe", read only),
// under the user's file (IniServicos, where the user's rows are saved): that
// of the folder of the setting "nfse.path_config" where an administrator
// named another folder than "{app}\NFSe" (the default, written when missing,
// on the connection given or the main one), else "NFSe" in the program's
// folder of the user's data folder. Returns the setting as stored.
std::string UsarTabelaCidadesNFSe(nfse::TREZoNFSeX& nfse, db::TIBDatabase* bd = nullptr);

}  // namespace quarv
