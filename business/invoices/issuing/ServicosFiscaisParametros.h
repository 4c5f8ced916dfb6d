#pragma once
// The fiscal services the parameters window checks: the status request of
// the NF-e web service of the chosen state, with the certificate, TLS
// choice and environment on screen and the station's NF-e settings (layout
// version, schema folder, time-out); the NFS-e code texts of the provider
// of a city (the city's last provider kept). The CT-e web services are not
// built yet: that check answers "not available".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fiscal/nfe/CertificadoEmpresa.h"
#include "registers/parameters/ParametrosDados.h"

namespace db {
class TIBDatabase;
}

namespace quarv {
namespace nfse {
class IREZoNFSeXProvider;
class TREZoNFSeX;
}  // namespace nfse

class TConfiguracoesNFe;
class TConfiguracoesCTe;
enum TSSLType : uint8_t;

class TServicosFiscaisParametros : public IServicosFiscaisParametros {
public:
    // Settings read on the connection given (the main one when null).
    explicit TServicosFiscaisParametros(db::TIBDatabase* bd = nullptr);
    ~TServicosFiscaisParametros() override;

    std::string ConsultarServicoNFe(const TConfiguracaoConsultaServico& c) override;
    std::string ConsultarServicoCTe(const TConfiguracaoConsultaServico& c) override;
    // The provider's description of the code, else its code text; a city
    // without provider raises.
    std::string DescricaoRegimeEspecialNFSe(int IBGE, int Codigo) override;
    // The provider's description, else the standard text of the code.
    std::string DescricaoNaturezaOperacaoNFSe(int IBGE, int Codigo) override;
    // "Provedor: <name> <version> (tabela do programa)", or "(tabela do
    // usuário)" when the user's table file of "nfse.path_config" gave the
    // city's row; where the tables name none, that the shop chooses it in
    // "Endereços..."; the selection's error for a city of no table.
    std::string ProvedorNFSe(int IBGE) override;
    // The city's production and homologation addresses (Recepcionar) and
    // the namespaces and SOAP action base its member cannot do without, from
    // the note module's table; their save goes to the user's table file of
    // "nfse.path_config" (the namespaces and the action for both
    // environments).
    TEnderecosNFSe EnderecosNFSe(int IBGE) override;
    TEnderecosNFSe EnderecosNFSe(int IBGE, const std::string& Provedor, const std::string& Versao) override;
    void GravarEnderecosNFSe(int IBGE, const TEnderecosNFSe& Enderecos) override;

    // Called on the component's settings just before the request, after
    // those of the screen and the station (a station's own services table
    // or authority file).
    std::function<void(TConfiguracoesNFe&)> AntesDeConsultar;
    std::function<void(TConfiguracoesCTe&)> AntesDeConsultarCTe;

private:
    // The city's provider, or that of the member and version given in place
    // of its table's (none: the table's).
    nfse::IREZoNFSeXProvider* provedorNFSe(int IBGE, const std::string& Provedor = {},
                                           const std::string& Versao = {});
    TEscolhaProvedorNFSe escolha(int IBGE);
    db::TIBDatabase* FBancoDados;
    std::unique_ptr<nfse::TREZoNFSeX> FNFSe;
    int FIBGENFSe = 0;
    std::string FEscolhaNFSe;   // "provider|version" the component was made for ("" the table's)
};

// Registers the one instance with the parameters window (start-up).
void RegistrarServicosFiscaisDosParametros();

}  // namespace quarv
