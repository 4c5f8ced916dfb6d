#pragma once
// The CT-e service requests and their holder. TCTeWebService adapts the SOAP
// request base to the CT-e component: the header "cteCabecMsg" below layout
// 4.00 only, the body "cteDadosMsg", the address and version from the
// services table, the component's status while a request runs. TWebServices
// owns one request of each kind and the sending operations Envia (with the
// receipt query of a batch) and EnviaSemRetorno.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/pcteConsSitCTe.h"
#include "fiscal/dfe/REZoDFeWebService.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnMensagensDFe.h"
#include "fiscal/dfe/pcnRetDFe.h"

namespace quarv::cte {

class TConhecimentos;
class Conhecimento;

class TCTeWebService : public TDFeWebService {
public:
    explicit TCTeWebService(TREZoCTe& owner);
    std::string NomeClasse() const override { return "TCTeWebService"; }
    void Clear() override;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void EncerrarServico() override;
    std::string GerarVersaoDadosSoap() override;
    // The start of every request's Clear.
    void Iniciar(TStatusREZoCTe status, TServicoCTe layout, std::string arqEnv, std::string arqResp);
    // The header only below layout 4.00.
    void CabecalhoAte300();
    // The sending road's address: model, state and environment of the first
    // document (a document of another environment is refused).
    void DefinirURLDoEnvio(const TConhecimentos& lista, TVersaoCTe versao);
    // Writes a protocol into its document (digest checked, cteProc built and
    // saved).
    void GravarProtocolo(Conhecimento& doc, const TProtDFeCollectionItem& prot, const std::string& xmlProt,
                         bool processar);

    TREZoCTe& FPCTe;
    TConfiguracoesCTe& FPConfiguracoesCTe;
    TStatusREZoCTe FPStatus = stCTeIdle;
    TServicoCTe FPLayout = svStatusServico;
};

class TCTeStatusServico : public TCTeWebService {
public:
    using TCTeWebService::TCTeWebService;
    std::string NomeClasse() const override { return "TCTeStatusServico"; }
    void Clear() override;

    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    rtl::TDateTime dhRecbto = 0;
    int TMed = 0;
    rtl::TDateTime dhRetorno = 0;
    std::string xObs;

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

class TCTeRecepcao : public TCTeWebService {
public:
    TCTeRecepcao(TREZoCTe& owner, TConhecimentos& lista);
    std::string NomeClasse() const override { return "TCTeRecepcao"; }
    void Clear() override;

    std::string Lote;
    std::string Recibo;
    bool Sincrono = false;
    std::string versao;
    TpcnTipoAmbiente TpAmb{};
    std::string verAplic;
    int cStat = 0;
    int cUF = 0;
    std::string xMotivo;
    rtl::TDateTime dhRecbto = 0;
    int TMed = 0;
    std::string Protocolo;
    TVersaoCTe VersaoDF = ve400;
    std::string MsgUnZip;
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
class TCTeRetRecepcao : public TCTeWebService {
public:
    TCTeRetRecepcao(TREZoCTe& owner, TConhecimentos& lista, bool gravarNosDocumentos = true);
    std::string NomeClasse() const override { return FGravar ? "TCTeRetRecepcao" : "TCTeRecibo"; }
    void Clear() override;
    bool Executar() override;

    std::string Recibo;
    std::string Protocolo;
    std::string ChaveCTe;
    std::string versao;
    TpcnTipoAmbiente TpAmb{};
    std::string verAplic;
    int cStat = 0;
    int cUF = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
    TVersaoCTe VersaoDF = ve400;
    std::unique_ptr<TRetConsReciDFe> CTeRetorno;
    // Waits between queries (milliseconds); tests make it return at once.
    std::function<void(unsigned ms)> Aguardar;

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

class TCTeConsulta : public TCTeWebService {
public:
    TCTeConsulta(TREZoCTe& owner, TConhecimentos& lista);
    std::string NomeClasse() const override { return "TCTeConsulta"; }
    void Clear() override;

    const std::string& CTeChave() const { return FCTeChave; }
    // Raises for a key that is not a valid access key.
    void SetCTeChave(std::string_view chave);
    bool ExtrairEventos = false;
    std::string Protocolo;
    rtl::TDateTime DhRecbto = 0;
    std::string XMotivo;
    std::string versao;
    TpcnTipoAmbiente TpAmb{};
    std::string verAplic;
    int cStat = 0;
    int cUF = 0;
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

// A caller-made request. Its address must be one of the services table's
// hosts: a message is sent only to the authority.
class TCTeEnvioWebService : public TCTeWebService {
public:
    explicit TCTeEnvioWebService(TREZoCTe& owner);
    std::string NomeClasse() const override { return "TCTeEnvioWebService"; }
    void Clear() override;

    std::string XMLEnvio;
    std::string URLEnvio;
    std::string Versao;
    std::string SoapActionEnvio;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarVersaoDadosSoap() override;
    bool TratarResposta() override;
    std::string GerarMsgErro(const std::exception&) override;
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
