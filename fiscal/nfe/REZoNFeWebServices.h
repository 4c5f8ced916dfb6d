#pragma once
// The NF-e service requests and their holder. TNFeWebService adapts the SOAP
// request base to the NF-e component: address, namespace and action from the
// services table, no SOAP header from layout 4.00, the component's status
// while a request runs. TWebServices owns one request of each kind and the
// compound operations Envia (send a batch and fetch its result) and
// Inutiliza (void a number range).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/dfe/REZoDFeWebService.h"
#include "fiscal/dfe/REZoDFeWebServiceComponente.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnMensagensDFe.h"
#include "fiscal/dfe/pcnRetDFe.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"

namespace quarv {

class TNotasFiscais;
class NotaFiscal;

class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(TREZoNFe& owner);

    void Clear() override;
    std::string NomeClasse() const override { return "TNFeWebService"; }
    // The model of an access key (55/65), the configured one otherwise.
    TpcnModeloDF ModeloDFPorChave(std::string_view chave) const;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void EncerrarServico() override;
    // Within the hour after an address answered 656 (improper use) nothing
    // more is sent to it: the request gets that answer again.
    void EnviarDados() override;
    std::string GerarVersaoDadosSoap() override;
    // The start of every request's Clear: the frame's, then its status,
    // layout and the suffixes of its saved files.
    void Iniciar(TStatusREZoNFe status, TLayOut layout, std::string arqEnv, std::string arqResp);
    // Content of the first of these answer elements (names without case).
    std::string ConteudoResposta(std::initializer_list<std::string_view> nomes) const;
    // The address of a layout for model, state and version; fills URL,
    // Servico, SoapAction and VersaoServico.
    // In contingency (SVC-AN, SVC-RS) their sections, unless told otherwise.
    void LerServico(TpcnModeloDF modelo, std::string_view uf, TpcnTipoAmbiente ambiente, TLayOut layout,
                    TpcnVersaoDF versao, bool contingencia = true);
    // Namespace and action of layout 4.00 where the table gave none.
    void ServicoPadrao(std::string_view nome, std::string_view operacao);
    // Layout 4.00 and later: ServicoPadrao(nome4, operacao4); an earlier
    // layout: the older service, whose action is its name.
    void ServicoPorVersao(std::string_view nome4, std::string_view operacao4, std::string_view nomeAnterior);
    // The version of a note's layout.
    static TpcnVersaoDF VersaoDaNota(double versao);
    // Model and state of a batch (its first note, else the configuration);
    // a note of another environment than the configured one is refused.
    void ModeloEUFDoLote(const TNotasFiscais& notas, TpcnModeloDF& modelo, int& codigoUF);
    // The address of a batch request: the authorisation layout from 3.10
    // (NFC-e 3.10 of state 13 aside), the reception layout before.
    void DefinirURLDoLote(const TNotasFiscais& notas, TpcnVersaoDF versaoDF, TLayOut autorizacao, TLayOut recepcao);
    void ServicoDoLote(TLayOut recepcao, TpcnVersaoDF versaoDF, std::string_view nomeRecepcao,
                       std::string_view nomeAnterior, std::string_view nome4, std::string_view operacao4);
    // The frame's preparation with the batch's layout version.
    void PrepararServicoDoLote(const TNotasFiscais& notas, TpcnVersaoDF& versaoDF);
    // Writes a protocol into its note (digest checked, nfeProc built and
    // saved); false when the digest does not match.
    bool GravarProtocolo(NotaFiscal& nota, const TProtDFeCollectionItem& prot, const std::string& xmlProt,
                         bool nfeProc);

    TREZoNFe& FPNFe;
    TConfiguracoesNFe& FPConfiguracoesNFe;
    TStatusREZoNFe FPStatus = stIdle;
    TLayOut FPLayout = LayNfeStatusServico;

private:
    TSSLType FOldSSLType = LT_TLSv1_2;
    std::string FOldHeaderElement;
};

class TNFeStatusServico : public TNFeWebService, public TDFeCamposStatus {
public:
    using TNFeWebService::TNFeWebService;
    std::string NomeClasse() const override { return "TNFeStatusServico"; }
    void Clear() override;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception&) override;

private:
    TRetConsStatServ FRetorno{""};
};

class TNFeRecepcao : public TNFeWebService {
public:
    TNFeRecepcao(TREZoNFe& owner, TNotasFiscais& notas);
    std::string NomeClasse() const override { return "TNFeRecepcao"; }
    void Clear() override;

    std::string Lote;
    std::string Recibo;
    bool Sincrono = false;
    bool Zipado = false;
    std::string versao;
    TpcnTipoAmbiente TpAmb{};
    std::string verAplic;
    int cStat = 0;
    int cUF = 0;
    std::string xMotivo;
    rtl::TDateTime dhRecbto = 0;
    int TMed = 0;
    std::string Protocolo;
    TpcnVersaoDF VersaoDF = ve400;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarPrefixoArquivo() override;

private:
    TNotasFiscais& FNotasFiscais;
};

// Receipt query: one query (TNFeRecibo) or the polling that writes the
// protocols into the notes (TNFeRetRecepcao).
class TNFeRetRecepcao : public TNFeWebService {
public:
    TNFeRetRecepcao(TREZoNFe& owner, TNotasFiscais& notas, bool gravarNasNotas = true);
    std::string NomeClasse() const override { return FGravar ? "TNFeRetRecepcao" : "TNFeRecibo"; }
    void Clear() override;
    bool Executar() override;

    std::string Recibo;
    std::string versao;
    TpcnTipoAmbiente TpAmb{};
    std::string verAplic;
    int cStat = 0;
    int cUF = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
    std::string Protocolo;
    std::string ChaveNFe;
    TpcnVersaoDF VersaoDF = ve400;
    std::unique_ptr<TRetConsReciDFe> NFeRetorno;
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
    bool ProcessarProtocolos();
    TNotasFiscais& FNotasFiscais;
    bool FGravar;
};

class TNFeConsulta : public TNFeWebService {
public:
    TNFeConsulta(TREZoNFe& owner, TNotasFiscais& notas);
    std::string NomeClasse() const override { return "TNFeConsulta"; }
    void Clear() override;

    const std::string& NFeChave() const { return FNFeChave; }
    void SetNFeChave(std::string_view chave);
    bool ExtrairEventos = false;
    std::string Protocolo;
    rtl::TDateTime DhRecbto = 0;
    std::string XMotivo;
    std::string versao;
    TpcnTipoAmbiente TpAmb{};
    std::string verAplic;
    int cStat = 0;
    int cUF = 0;
    std::unique_ptr<TRetConsSitNFe> Retorno;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarUFSoap() override;
    bool TratarResposta() override;
    std::string GerarPrefixoArquivo() override;

private:
    TNotasFiscais& FNotasFiscais;
    std::string FNFeChave;
};

class TNFeEnvEvento : public TNFeWebService {
public:
    TNFeEnvEvento(TREZoNFe& owner, TEventoNFe& evento);
    std::string NomeClasse() const override { return "TNFeEnvEvento"; }
    void Clear() override;

    int64_t idLote = 0;
    int cStat = 0;
    std::string xMotivo;
    TpcnTipoAmbiente TpAmb{};
    std::unique_ptr<TRetEventoNFe> EventoRetorno;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarPrefixoArquivo() override;

private:
    TEventoNFe& FEvento;
    std::string FCNPJ, FIE;
    std::vector<std::string> FEventosAssinados;   // each evento as signed
};

class TNFeInutilizacao : public TNFeWebService, public TRetornoInutilizacao {
public:
    using TNFeWebService::TNFeWebService;
    std::string NomeClasse() const override { return "TNFeInutilizacao"; }
    void Clear() override;

    std::string CNPJ;
    int Modelo = 55;
    int Serie = 0;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    const std::string& Justificativa() const { return FJustificativa; }
    void SetJustificativa(std::string_view v);
    std::string XML_ProcInutNFe;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarPrefixoArquivo() override;

private:
    std::string FJustificativa;
};

class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(TREZoNFe& owner) : TNFeWebService(owner) {}
    std::string NomeClasse() const override { return "TDistribuicaoDFe"; }
    void Clear() override;

    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;
    std::string chNFe;
    const std::string& NomeArq() const { return FNomeArq; }
    // Full paths of the named documents, in answer order.
    std::vector<std::string> ListaArqs;
    std::unique_ptr<TRetDistDFeInt> retDistDFeInt;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgErro(const std::exception&) override;
    // A query by NSU is the catch-up the authority itself asks for after its
    // 656: it goes out within the hour of the block too.
    void EnviarDados() override;

private:
    std::string FNomeArq;
};

class TNFeConsultaCadastro : public TNFeWebService {
public:
    using TNFeWebService::TNFeWebService;
    std::string NomeClasse() const override { return "TNFeConsultaCadastro"; }
    void Clear() override;

    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    int cUF = 0;
    rtl::TDateTime DhCons = 0;
    std::unique_ptr<TRetConsCad> RetConsCad;

protected:
    void PrepararServico() override;
    void EncerrarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarUFSoap() override;
    bool TratarResposta() override;

private:
    bool CorpoMT() const;
    std::string FOldBodyElement;
};

class TAdministrarCSCNFCe : public TNFeWebService {
public:
    using TNFeWebService::TNFeWebService;
    std::string NomeClasse() const override { return "TAdministrarCSCNFCe"; }
    void Clear() override;

    std::string RaizCNPJ;
    TpcnIndOperacao indOP = ioConsultaCSC;
    int idCsc = 0;
    std::string codigoCsc;
    std::unique_ptr<TRetAdmCSCNFCe> retAdmCSCNFCe;

protected:
    void PrepararServico() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgErro(const std::exception&) override;
};

// Posts a message made by the caller to an address and action of its own
// and gives back the answer's SOAP Body, whatever the envelope's prefix.
class TNFeEnvioWebService : public TNFeWebService {
public:
    using TNFeWebService::TNFeWebService;
    std::string NomeClasse() const override { return "TNFeEnvioWebService"; }
    void Clear() override;

    std::string XMLEnvio;
    std::string URLEnvio;
    std::string SoapActionEnvio;
    const std::string& Versao() const { return FVersao; }

protected:
    void DefinirURL() override { URL = URLEnvio; }
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + FVersao + "</versaoDados>"; }
    bool TratarResposta() override;
    std::string GerarMsgErro(const std::exception&) override;

private:
    std::string FVersao;
};

class TWebServices {
public:
    explicit TWebServices(TREZoNFe& owner);
    ~TWebServices();

    TNFeStatusServico StatusServico;
    TNFeRecepcao Enviar;
    TNFeRetRecepcao Retorno;
    TNFeRetRecepcao Recibo;
    TNFeConsulta Consulta;
    TNFeInutilizacao Inutilizacao;
    TNFeEnvEvento EnvEvento;
    TDistribuicaoDFe DistribuicaoDFe;
    TNFeConsultaCadastro ConsultaCadastro;
    TAdministrarCSCNFCe AdministrarCSCNFCe;
    TNFeEnvioWebService EnvioWebService;

    bool Envia(int64_t lote, bool sincrono = false, bool zipado = false);
    bool Envia(const std::string& lote, bool sincrono = false, bool zipado = false);
    void Inutiliza(const std::string& CNPJ, const std::string& justificativa, int ano, int modelo, int serie,
                   int numeroInicial, int numeroFinal);

private:
    TREZoNFe& FREZoNFe;
};

}  // namespace quarv
