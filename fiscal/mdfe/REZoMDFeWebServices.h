#pragma once
// The MDF-e service requests and their holder. TMDFeWebService is the
// component's frame of requests: the header "mdfeCabecMsg" and the body
// "mdfeDadosMsg". TWebServices owns one request of each kind and the sending
// operation Envia.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/dfe/REZoDFeWebServiceComponente.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnMensagensDFe.h"
#include "fiscal/dfe/pcnRetDFe.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/pmdfeConsSitMDFe.h"

namespace quarv::mdfe {

class TManifestos;
class Manifesto;

struct TServicosMDFe {
    using Componente = TREZoMDFe;
    using Configuracoes = TConfiguracoesMDFe;
    using Status = TStatusREZoMDFe;
    using Servico = TServicoMDFe;
    static constexpr Status Ocioso = stMDFeIdle;
    static constexpr Servico Inicial = svStatusServico;
    static constexpr const char* Cabecalho = "mdfeCabecMsg";
    static constexpr const char* Corpo = "mdfeDadosMsg";
};

class TMDFeWebService : public TDFeWebServiceDe<TServicosMDFe> {
public:
    using TDFeWebServiceDe::TDFeWebServiceDe;
    std::string NomeClasse() const override { return "TMDFeWebService"; }

protected:
    // The address of a service for a state and environment.
    void DefinirURLDe(int cUF, TpcnTipoAmbiente ambiente, TServicoMDFe layout, TVersaoMDFe versao);
    // The sending road's state: the first document's (a document of another
    // environment is refused).
    int UFDoEnvio(const TManifestos& lista) const;
    // Writes a protocol into its document (digest checked, mdfeProc built
    // and saved).
    void GravarProtocolo(Manifesto& doc, const TProtDFeCollectionItem& prot, const std::string& xmlProt,
                         bool processar);
    void GravarDocumento(Manifesto& doc);
    // A caller-made request's address that is not the authority's.
    [[noreturn]] void EnderecoRecusado(const std::string& url) const;

    // The component and its configuration, as the requests name them.
    TREZoMDFe& FPMDFe = FPComponente;
    TConfiguracoesMDFe& FPConfiguracoesMDFe = FPConfiguracoesComponente;
};

class TMDFeStatusServico : public TMDFeWebService, public TDFeCamposStatus {
public:
    using TMDFeWebService::TMDFeWebService;
    std::string NomeClasse() const override { return "TMDFeStatusServico"; }
    void Clear() override;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception&) override;

private:
    TRetConsStatServ FRetorno{"MDFe"};
};

class TMDFeRecepcao : public TMDFeWebService, public TDFeCamposEnvio {
public:
    TMDFeRecepcao(TREZoMDFe& owner, TManifestos& lista);
    std::string NomeClasse() const override { return "TMDFeRecepcao"; }
    void Clear() override;

    TVersaoMDFe VersaoDF = ve300;
    bool Sincrono = true;
    std::unique_ptr<TRetConsSitMDFe> MDFeRetornoSincrono;
    std::unique_ptr<TretEnvDFe> MDFeRetorno;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override;

private:
    TManifestos& FManifestos;
};

// The receipt query: the polling that writes the protocols into the
// documents (TMDFeRetRecepcao) or one query that leaves them alone
// (TMDFeRecibo).
class TMDFeRetRecepcao : public TMDFeWebService, public TDFeCamposRecibo {
public:
    TMDFeRetRecepcao(TREZoMDFe& owner, TManifestos& lista, bool gravarNosDocumentos = true);
    std::string NomeClasse() const override { return FGravar ? "TMDFeRetRecepcao" : "TMDFeRecibo"; }
    void Clear() override;
    bool Executar() override;

    std::string ChaveMDFe;
    TVersaoMDFe VersaoDF = ve300;
    std::unique_ptr<TRetConsReciDFe> MDFeRetorno;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void EncerrarServico() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override;

private:
    bool TratarRespostaFinal();
    TManifestos& FManifestos;
    bool FGravar;
};

class TMDFeConsulta : public TMDFeWebService, public TDFeCamposConsulta {
public:
    TMDFeConsulta(TREZoMDFe& owner, TManifestos& lista);
    std::string NomeClasse() const override { return "TMDFeConsulta"; }
    void Clear() override;

    const std::string& MDFeChave() const { return FMDFeChave; }
    // Raises for a key that is not a valid access key.
    void SetMDFeChave(std::string_view chave);
    std::string RetMDFeDFe;
    std::unique_ptr<TRetConsSitMDFe> MDFeRetorno;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarUFSoap() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override;

private:
    void SalvarEventos(const std::string& eventos);
    TManifestos& FManifestos;
    std::string FMDFeChave;
};

class TMDFeEnvEvento : public TMDFeWebService {
public:
    TMDFeEnvEvento(TREZoMDFe& owner, TEventoMDFe& evento);
    std::string NomeClasse() const override { return "TMDFeEnvEvento"; }
    void Clear() override;

    int64_t idLote = 0;
    int cStat = 0;
    std::string xMotivo;
    TpcnTipoAmbiente TpAmb{};
    std::string CNPJ;
    std::unique_ptr<TRetEventoMDFe> EventoRetorno;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override;

private:
    TEventoMDFe& FEvento;
};

class TMDFeConsultaMDFeNaoEnc : public TMDFeWebService {
public:
    using TMDFeWebService::TMDFeWebService;
    std::string NomeClasse() const override { return "TMDFeConsultaMDFeNaoEnc"; }
    void Clear() override;

    std::string CNPJCPF;
    std::string versao;
    TpcnTipoAmbiente TpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::unique_ptr<TRetInfMDFeCollection> InfMDFe = std::make_unique<TRetInfMDFeCollection>();
    std::unique_ptr<TRetConsMDFeNaoEnc> RetConsMDFeNaoEnc = std::make_unique<TRetConsMDFeNaoEnc>();

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception&) override;
};

class TDistribuicaoDFe : public TMDFeWebService {
public:
    using TMDFeWebService::TMDFeWebService;
    std::string NomeClasse() const override { return "TDistribuicaoDFe"; }
    void Clear() override;

    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;
    std::string chMDFe;
    std::string NomeArq;
    std::vector<std::string> ListaArqs;
    std::unique_ptr<TRetDistDFeInt> retDistDFeInt = std::make_unique<TRetDistDFeInt>("MDFe");

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception&) override;
};

// A caller-made request; its version is the one the caller gives.
class TMDFeEnvioWebService : public TDFeEnvioWebServiceDe<TMDFeWebService> {
public:
    explicit TMDFeEnvioWebService(TREZoMDFe& owner);
    std::string NomeClasse() const override { return "TMDFeEnvioWebService"; }
    void Clear() override;

protected:
    void DefinirDadosMsg() override;
};

class TWebServices {
public:
    explicit TWebServices(TREZoMDFe& owner);
    ~TWebServices();

    TMDFeStatusServico StatusServico;
    TMDFeRecepcao Enviar;
    TMDFeRetRecepcao Retorno;
    TMDFeRetRecepcao Recibo;
    TMDFeConsulta Consulta;
    TMDFeEnvEvento EnvEvento;
    TMDFeConsultaMDFeNaoEnc ConsMDFeNaoEnc;
    TDistribuicaoDFe DistribuicaoDFe;
    TMDFeEnvioWebService EnvioWebService;

    // Sends the one document of the list (always synchronously); a receipt
    // is queried only when the authority answered 103 with one. False after
    // a failure that the log handler marked handled.
    bool Envia(const std::string& lote, bool sincrono = true);
    bool Envia(int64_t lote, bool sincrono = true) { return Envia(std::to_string(lote), sincrono); }
};

}  // namespace quarv::mdfe
