#include "fiscal/nfse/ConfiguracaoNFSe.h"

#include "common/Parametro.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "platform/rtl/Files.h"

namespace quarv {

std::string UsarTabelaCidadesNFSe(nfse::TREZoNFSeX& nfse, db::TIBDatabase* bd) {
    std::string pasta;
    LerConfiguracao("nfse.path_config", "{app}\\NFSe", true, pasta, bd);
    nfse::TConfiguracoesNFSe& cfg = nfse.Configuracoes();
    cfg.Arquivos().SetIniServicos(rtl::IncludeTrailingPathDelimiter(ExpandirCaminho(pasta)) +
                                  cfg.WebServices().ResourceName + ".ini");
    return pasta;
}

}  // namespace quarv
