#include "fiscal/nfse/ConfiguracaoNFSe.h"

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "platform/rtl/Files.h"

namespace quarv {

namespace {
const char* const PastaConfigPadrao = "{app}\\NFSe";
}

std::string UsarTabelaCidadesNFSe(nfse::TREZoNFSeX& nfse, db::TIBDatabase* bd) {
    std::string pasta;
    LerConfiguracao("nfse.path_config", PastaConfigPadrao, true, pasta, bd);
    nfse::TConfiguracoesNFSe& cfg = nfse.Configuracoes();
    const std::string nome = cfg.WebServices().ResourceName + ".ini";
    // The table delivered with the programs, in the program folder, which no
    // user writes; the user's rows go to the user's data folder unless an
    // administrator named another folder.
    const std::string entregue = rtl::IncludeTrailingPathDelimiter(ExpandirCaminho(PastaConfigPadrao)) + nome;
    std::string usuario = rtl::IncludeTrailingPathDelimiter(ExpandirCaminho(pasta)) + nome;
    if (usuario == entregue) usuario = PastaDados() + "NFSe" + rtl::PathDelim + nome;
    cfg.Arquivos().IniServicosPrograma = entregue;
    cfg.Arquivos().SetIniServicos(usuario);
    return pasta;
}

}  // namespace quarv
