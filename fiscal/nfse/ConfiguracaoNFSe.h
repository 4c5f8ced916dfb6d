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

// The component's city table from the folder of the setting
// "nfse.path_config" (written with "{app}\NFSe" when missing, on the
// connection given or the main one): its "REZoNFSeXServicos.ini" when the
// folder holds one, else the built-in table. Returns the setting as stored.
std::string UsarTabelaCidadesNFSe(nfse::TREZoNFSeX& nfse, db::TIBDatabase* bd = nullptr);

}  // namespace quarv
