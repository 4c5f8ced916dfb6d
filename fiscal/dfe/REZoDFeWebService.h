#pragma once
// TDFeWebService: the base of every request a fiscal-document component sends
// to a tax authority's SOAP service. Executar runs one exchange in a fixed
// order (prepare, message, envelope, save, send, interpret, save, finish);
// the concrete requests override the steps. The envelope is written as one
// text; the send goes through the owner's OnTransmit event, its fiscal
// integrator or its signing and HTTP layer (TDFeSSL), with the retry that
// OnTransmitError asks for bounded by WebServices.Tentativas.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoException.h"

namespace quarv {

class TREZoDFe;
class TConfiguracoes;
class TGeradorOpcoes;

class TDFeWebService {
public:
    explicit TDFeWebService(TREZoDFe& owner);
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;
    virtual ~TDFeWebService() = default;

    virtual void Clear();
    // One exchange; the result TratarResposta gave, or false after an error
    // that the log handler marked handled.
    virtual bool Executar();

    // The name of the request class, used in the messages.
    virtual std::string NomeClasse() const { return "TDFeWebService"; }

    // Copies the configuration's writing options (alert format, accents,
    // spaces, indentation, line-break replacement and time zone) into a
    // generator's options.
    void ConfigurarOpcoesGerador(TGeradorOpcoes& opcoes) const;

    TREZoDFe& DFeOwner() const { return FPDFeOwner; }
    TConfiguracoes& Configuracoes() const { return FPConfiguracoes; }

    // Properties (the fields of the same names).
    std::string SoapVersion = "soap12";
    std::string SoapEnvelopeAtributtes =
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
    std::string HeaderElement = "nfeCabecMsg";
    std::string BodyElement = "nfeDadosMsg";
    std::string CabMsg;
    std::string DadosMsg;
    std::string EnvelopeSoap;
    std::string RetornoWS;
    std::string RetWS;
    std::string Msg;
    std::string URL;
    std::string VersaoServico;
    std::string ArqEnv;
    std::string ArqResp;
    std::string Servico;
    std::string SoapAction;
    std::string MimeType;
    std::string AuthorizationHeader;
    bool ValidateReturnCode = true;
    // The integrator method of the request (the requests that support the
    // fiscal integrator set it).
    std::string MetodoIntegrador;

    // HTTP result and internal error code of the last send.
    int HTTPResultCode() const { return FHTTPResultCode; }
    int InternalErrorCode() const { return FInternalErrorCode; }

protected:
    virtual void FazerLog(std::string_view msg, bool exibir);
    virtual void GerarException(std::string_view msg, const std::exception* e = nullptr);
    virtual void PrepararServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirParametrosIntegrador();
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void EncerrarServico() {}
    virtual void VerificarResposta();
    // An answer that came but cannot be read (a code that reads as none, a
    // group missing): the text received goes to the log and the request is
    // refused as "Resposta ilegível do webservice: falta <falta>", never
    // taken as an answer.
    [[noreturn]] void RespostaIlegivel(std::string_view falta);
    virtual std::string GerarNameSpaceWSDL() const;
    // Signs ConteudoXML (the element infElement inside docElement) into
    // DadosMsg; a failure goes to GerarException with MsgErro before the
    // error's text.
    virtual void AssinarDadosMsg(std::string_view conteudoXML, std::string_view docElement,
                                 std::string_view infElement, std::string_view msgErro = {},
                                 std::string_view signatureNode = {},
                                 std::string_view selectionNamespaces = {},
                                 std::string_view idSignature = {});
    virtual std::string GerarMsgLog() { return {}; }
    virtual std::string GerarMsgErro(const std::exception& /*e*/) { return {}; }
    virtual std::string GerarCabecalhoSoap();
    virtual std::string GerarVersaoDadosSoap();
    virtual std::string GerarUFSoap();
    virtual std::string GerarPrefixoArquivo();
    // The prefix with the exchange's sequence ("-2", "-3" ...) taken so that
    // no saved file of an earlier exchange is written over.
    // The trimmed content of the first of the answer's elements that has any.
    std::string ConteudoResposta(std::initializer_list<std::string_view> nomes) const;
    // The service name (namespace + "/wsdl/" + service word) and its action.
    void ServicoEAcao(std::string_view palavra, std::string_view acao);
    // The receipt polling: waits AguardarConsultaRet, runs the request, and
    // runs it again while it answers true (still processing), at most
    // Tentativas more times, IntervaloTentativas (1 s at least) apart.
    // `aguardar` waits (null: sleeps).
    void ExecutarEnquantoProcessa(const std::function<void(unsigned ms)>& aguardar);
    // Whether an answer's digest refuses the document named chave: both are
    // known and differ (Base64: an exact comparison) while ValidarDigest is
    // on. With ValidarDigest off the difference is only logged.
    bool DigestRecusado(std::string_view recebido, std::string_view documento, std::string_view chave);
    // A query's answer naming another key than the one asked (the answer's
    // own or its protocol's; an absent one names none) says nothing of the
    // document asked: refused, logged with the answer, before anything of it
    // is written into the document.
    void RecusarOutraChave(std::string_view pedida, std::initializer_list<std::string_view> chaves);
    std::string PrefixoLivre(const std::string& prefixo, const std::string& arquivo);
    void VerificarValidadeCertificado();

    // The step the base does not implement: raised with the class name.
    void NaoImplementado(std::string_view passo);

    TREZoDFe& FPDFeOwner;
    TConfiguracoes& FPConfiguracoes;
    int FHTTPResultCode = 0;
    int FInternalErrorCode = 0;
    std::string FSufixoArquivo;
};

}  // namespace quarv
