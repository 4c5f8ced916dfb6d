#pragma once
// The CT-e service requests and their holder. TCTeWebService is the
// component's frame of requests: the header "cteCabecMsg" below layout 4.00
// only, the body "cteDadosMsg". TWebServices owns one request of each kind
// and the sending operations Envia (with the receipt query of a batch) and
// EnviaSemRetorno.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/pcteConsSitCTe.h"
#include "fiscal/dfe/REZoDFeWebServiceComponente.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnMensagensDFe.h"
#include "fiscal/dfe/pcnRetDFe.h"

namespace quarv::cte {

class TConhecimentos;
class Conhecimento;

struct TServicosCTe {
    using Componente = TREZoCTe;
    using Configuracoes = TConfiguracoesCTe;
    using Status = TStatusREZoCTe;
    using Servico = TServicoCTe;
    static constexpr Status Ocioso = stCTeIdle;
    static constexpr Servico Inicial = svStatusServico;
    static constexpr const char* Cabecalho = "cteCabecMsg";
    static constexpr const char* Corpo = "cteDadosMsg";
};

class TCTeWebService : public TDFeWebServiceDe<TServicosCTe> {
public:
    using TDFeWebServiceDe::TDFeWebServiceDe;
    std::string NomeClasse() const override { return "TCTeWebService"; }

protected:
    // The header only below layout 4.00.
    void CabecalhoAte300();
    // The sending road's address: model, state and environment of the first
    // document (a document of another environment is refused).
    void DefinirURLDoEnvio(const TConhecimentos& lista, TVersaoCTe versao);
    // Writes a protocol into its document (digest checked, cteProc built and
    // saved).
    void GravarProtocolo(Conhecimento& doc, const TProtDFeCollectionItem& prot, const std::string& xmlProt,
                         bool processar);
    // A caller-made request's address that is not the authority's.
    [[noreturn]] void EnderecoRecusado(const std::string& url) const;

    // The component and its configuration, as the requests name them.
    TREZoCTe& FPCTe = FPComponente;
    TConfiguracoesCTe& FPConfiguracoesCTe = FPConfiguracoesComponente;
};

class TCTeStatusServico : public TCTeWebService, public TDFeCamposStatus {
public:
    using TCTeWebService::TCTeWebService;
    std::string NomeClasse() const override { return "TCTeStatusServico"; }
    void Clear() override;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception&) override;

private:
    TRetConsStatServ FRetorno{"CTe"};
};

class TCTeRecepcao : public TCTeWebService, public TDFeCamposEnvio {
public:
    TCTeRecepcao(TREZoCTe& owner, TConhecimentos& lista);
    std::string NomeClasse() const override { return "TCTeRecepcao"; }
    void Clear() override;

    bool Sincrono = false;
    TVersaoCTe VersaoDF = ve400;
    std::unique_ptr<TretEnvDFe> CTeRetorno;
    std::unique_ptr<TRetConsSitCTe> CTeRetornoSincrono;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarPrefixoArquivo() override;

private:
    TModeloCTe Modelo() const;
    TConhecimentos& FConhecimentos;
};

// The receipt query: the polling that writes the protocols into the
// documents (TCTeRetRecepcao) or one query that leaves them alone (TCTeRecibo).
class TCTeRetRecepcao : public TCTeWebService, public TDFeCamposRecibo {
public:
    TCTeRetRecepcao(TREZoCTe& owner, TConhecimentos& lista, bool gravarNosDocumentos = true);
    std::string NomeClasse() const override { return FGravar ? "TCTeRetRecepcao" : "TCTeRecibo"; }
    void Clear() override;
    bool Executar() override;

    std::string ChaveCTe;
    TVersaoCTe VersaoDF = ve400;
    std::unique_ptr<TRetConsReciDFe> CTeRetorno;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void EncerrarServico() override;
    std::string GerarPrefixoArquivo() override;

private:
    bool TratarRespostaFinal();
    TConhecimentos& FConhecimentos;
    bool FGravar;
};

class TCTeConsulta : public TCTeWebService, public TDFeCamposConsulta {
public:
    TCTeConsulta(TREZoCTe& owner, TConhecimentos& lista);
    std::string NomeClasse() const override { return "TCTeConsulta"; }
    void Clear() override;

    const std::string& CTeChave() const { return FCTeChave; }
    // Raises for a key that is not a valid access key.
    void SetCTeChave(std::string_view chave);
    // The document and its events, when the answer brought events.
    std::string RetCTeDFe;
    std::unique_ptr<TRetConsSitCTe> CTeRetorno;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarUFSoap() override;
    bool TratarResposta() override;
    std::string GerarPrefixoArquivo() override;

private:
    TConhecimentos& FConhecimentos;
    std::string FCTeChave;
};

class TCTeEnvEvento : public TCTeWebService {
public:
    TCTeEnvEvento(TREZoCTe& owner, TEventoCTe& evento);
    std::string NomeClasse() const override { return "TCTeEnvEvento"; }
    void Clear() override;

    int64_t idLote = 0;
    int cStat = 0;
    std::string xMotivo;
    TpcnTipoAmbiente TpAmb{};
    std::unique_ptr<TRetEventoCTe> EventoRetorno;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirEnvelopeSoap() override;
    bool TratarResposta() override;
    std::string GerarPrefixoArquivo() override;

private:
    TEventoCTe& FEvento;
    std::string FEventoAssinado;
};

// Voiding a range of numbers (layouts below 4.00; 4.00 raises before
// anything is looked up or sent).
class TCTeInutilizacao : public TCTeWebService, public TRetornoInutilizacao {
public:
    using TCTeWebService::TCTeWebService;
    std::string NomeClasse() const override { return "TCTeInutilizacao"; }
    void Clear() override;

    std::string CNPJ;
    int Modelo = 57;
    int Serie = 0;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    std::string Justificativa;
    std::string XML_ProcInutCTe;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarPrefixoArquivo() override;
};

// The taxpayer-register query, in the NF-e register layout.
class TCTeConsultaCadastro : public TCTeWebService {
public:
    using TCTeWebService::TCTeWebService;
    std::string NomeClasse() const override { return "TCTeConsultaCadastro"; }
    void Clear() override;

    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string UF, IE, CNPJ, CPF;
    int cUF = 0;
    rtl::TDateTime DhCons = 0;
    std::unique_ptr<TRetConsCad> RetConsCad = std::make_unique<TRetConsCad>();

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarUFSoap() override;
    bool TratarResposta() override;
};

// The documents and events addressed to an interested party, each saved
// under a name made of its key or event identifier.
class TDistribuicaoDFe : public TCTeWebService {
public:
    using TCTeWebService::TCTeWebService;
    std::string NomeClasse() const override { return "TDistribuicaoDFe"; }
    void Clear() override;

    int cUFAutor = 0;
    std::string CNPJCPF, ultNSU, NSU, chCTe;
    std::string NomeArq;
    std::vector<std::string> ListaArqs;
    std::unique_ptr<TRetDistDFeInt> retDistDFeInt = std::make_unique<TRetDistDFeInt>("CTe");

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgErro(const std::exception&) override;
};

// A caller-made request; its version is the message's own.
class TCTeEnvioWebService : public TDFeEnvioWebServiceDe<TCTeWebService> {
public:
    explicit TCTeEnvioWebService(TREZoCTe& owner);
    std::string NomeClasse() const override { return "TCTeEnvioWebService"; }
    void Clear() override;

protected:
    void DefinirDadosMsg() override;
};

class TWebServices {
public:
    explicit TWebServices(TREZoCTe& owner);
    ~TWebServices();

    TCTeStatusServico StatusServico;
    TCTeRecepcao Enviar;
    TCTeRetRecepcao Retorno;
    TCTeRetRecepcao Recibo;
    TCTeConsulta Consulta;
    TCTeEnvEvento EnvEvento;
    TCTeInutilizacao Inutilizacao;
    TCTeConsultaCadastro ConsultaCadastro;
    TDistribuicaoDFe DistribuicaoDFe;
    TCTeEnvioWebService EnvioWebService;

    // Sends the list (one document, or a 3.00 batch when asked) and, for a
    // batch received (103), fetches its result. False after a failure that
    // the log handler marked handled.
    bool Envia(const std::string& lote, bool sincrono = false);
    bool Envia(int64_t lote, bool sincrono = false) { return Envia(std::to_string(lote), sincrono); }
    bool EnviaSemRetorno(const std::string& lote);
    bool EnviaSemRetorno(int64_t lote) { return EnviaSemRetorno(std::to_string(lote)); }
};

}  // namespace quarv::cte
