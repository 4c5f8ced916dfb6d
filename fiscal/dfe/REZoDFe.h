#pragma once
// TREZoDFe: the base of every fiscal-document component (NF-e/NFC-e, NFS-e,
// CT-e, MDF-e). It owns the configuration, the signing and transport layer and
// an in-memory copy of the services INI; it answers service lookups, finds
// schema files and their versions, saves XML files, sends e-mail through a
// linked mail component and is where the fiscal-document layers log and raise
// their errors.
//
// Services INI (one per document kind; its text is WebServices.Params):
//   [<model>_<state or authority>_<P|H>]      e.g. [NFe_SP_P], [NFe_SVRS_H]
//   <Service>_<version with 2 decimals>=URL    NfeAutorizacao_4.00=https://...
//   <Service>=URL                               fallback without version
//   Usar=<section>                              use another section instead
//   WSDL=<section>       section holding the service name (namespace) per service key
//   SoapAction=<section> section holding the SOAP action per service key ("*": none)
// Plain page addresses (QR-code and consultation pages) live in the same
// sections under keys of the same form.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnConversao.h"
#include "platform/rtl/StringList.h"

namespace rtl {
class TMemIniFile;
}

namespace quarv {

class IREZoIntegrador;

// The mail component a fiscal-document component sends through.
class IREZoMail {
public:
    virtual ~IREZoMail() = default;
    virtual void Clear() = 0;
    virtual void AddAddress(std::string_view endereco, std::string_view nome = {}) = 0;
    virtual void SetSubject(std::string_view assunto) = 0;
    virtual void SetBody(std::string_view corpo) = 0;
    virtual void SetAltBody(std::string_view corpo) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(std::string_view dados, std::string_view nome) = 0;
    virtual void AddAttachmentFile(std::string_view arquivo) = 0;
    virtual void AddCC(std::string_view endereco) = 0;
    virtual void AddBCC(std::string_view endereco) = 0;
    virtual void AddReplyTo(std::string_view endereco) = 0;
    virtual void Send() = 0;
};

// Events.
using TREZoGravarLog = std::function<void(const std::string& linha, bool& tratado)>;
using TREZoDFeOnTransmit =
    std::function<void(const std::string& dados, const std::string& url,
                       const std::string& soapAction, const std::string& mimeType,
                       std::string& resposta, int& httpResultCode, int& internalErrorCode)>;
using TREZoDFeOnTransmitError =
    std::function<void(int httpError, int internalError, const std::string& url,
                       const std::string& dadosEnviados, const std::string& soapAction,
                       bool& retentar, bool& tratado)>;

class TREZoDFe {
public:
    using FabricaConfiguracoes = std::function<std::unique_ptr<TConfiguracoes>(TREZoDFe*)>;

    // A document component passes the factory of its own configuration class.
    explicit TREZoDFe(const FabricaConfiguracoes& fabrica = {});
    TREZoDFe(const TREZoDFe&) = delete;
    TREZoDFe& operator=(const TREZoDFe&) = delete;
    virtual ~TREZoDFe();

    TConfiguracoes& Configuracoes() const { return *FPConfiguracoes; }
    TDFeSSL& SSL();

    IREZoMail* MAIL() const { return FMAIL; }
    void SetMAIL(IREZoMail* mail) { FMAIL = mail; }
    // The fiscal integrator the requests send through, when one is linked.
    IREZoIntegrador* Integrador() const { return FIntegrador; }
    void SetIntegrador(IREZoIntegrador* integrador) { FIntegrador = integrador; }
    // Shows a request's log text to the user (WebServices.Visualizar); the
    // base shows nothing: a component with a user interface overrides it.
    virtual void ExibirMensagem(std::string_view /*msg*/) {}

    TREZoGravarLog OnGerarLog;
    TREZoDFeOnTransmit OnTransmit;
    TREZoDFeOnTransmitError OnTransmitError;
    std::function<void()> OnStatusChange;

    // Overridden by each document component.
    virtual std::string GetNomeModeloDFe() const { return {}; }
    virtual std::string GetNameSpaceURI() const { return {}; }
    virtual std::string ObterNomeSchema(std::string_view /*servico*/) const { return {}; }

    // Saving, mail, logging and errors. A file that holds an authorised
    // document is not replaced by a text without one (false, logged).
    bool Gravar(std::string_view nomeArquivo, std::string_view conteudoXML,
                std::string_view aPath = {}, bool conteudoEhUTF8 = true);
    // The root of the authorised document a text holds (an nfeProc, cteProc,
    // mdfeProc or procNFe with a protocol number), "" for none.
    static std::string DocumentoProcessado(std::string_view conteudo);
    virtual void EnviarEmail(std::string_view sPara, std::string_view sAssunto,
                             const rtl::TStringList& sMensagem,
                             const rtl::TStringList* sCC = nullptr,
                             const rtl::TStringList* anexos = nullptr,
                             const std::string* streamNFe = nullptr,
                             std::string_view nomeArq = {},
                             const rtl::TStringList* sReplyTo = nullptr,
                             const rtl::TStringList* sBCC = nullptr);
    void FazerLog(std::string_view msg, bool& tratado);
    // Logs "ERRO: " + text and raises EREZoDFeException with the text unless
    // the log handler marks it handled.
    void GerarException(std::string_view msg, const std::exception* e = nullptr);

    // Services lookup.
    void LerServicoDeParams(std::string_view modeloDFe, std::string_view uf,
                            TpcnTipoAmbiente tipoAmbiente, std::string_view nomeServico,
                            double& versao, std::string& url, std::string& servico,
                            std::string& soapAction);
    void LerServicoDeParams(std::string_view modeloDFe, std::string_view uf,
                            TpcnTipoAmbiente tipoAmbiente, std::string_view nomeServico,
                            double& versao, std::string& url);
    virtual double LerVersaoDeParams(std::string_view modeloDFe, std::string_view uf,
                                     TpcnTipoAmbiente tipoAmbiente,
                                     std::string_view nomeServico, double versaoBase);
    virtual std::string LerURLDeParams(std::string_view modeloDFe, std::string_view uf,
                                       TpcnTipoAmbiente tipoAmbiente,
                                       std::string_view nomeServico, double versaoBase);
    // Whether an address is an HTTPS address on a host of the services
    // table (what a caller-made request may reach).
    bool EnderecoDosServicos(std::string_view url);
    void LerServicoChaveDeParams(std::string_view nomeSessao, std::string_view nomeServico,
                                 double& versao, std::string& url);
    void LerDeParams(std::string_view nomeSessao, std::string_view nomeServico, double& versao,
                     std::string& servico);
    virtual void CarregarIniServicos(bool apenasSeNecessario = true);

    // Schemas and versions.
    virtual std::string LerVersoesSchemas(std::string_view nomeSchema, double& versao);
    virtual std::string ExtrairVersaoSchema(std::string_view nomeArquivo) const;
    virtual std::string FormatarVersao(double versao) const;
    virtual double StrParaVersao(std::string_view texto) const;

protected:
    std::unique_ptr<TConfiguracoes> FPConfiguracoes;
    TDFeSSL FSSL;
    std::unique_ptr<rtl::TMemIniFile> FPIniParams;
    bool FPIniParamsCarregado = false;
    rtl::TStringList FListaDeSchemas;
    std::string FPathSchemas;
    std::string FPSeparadorVersaoSchema = "_v";
    IREZoMail* FMAIL = nullptr;
    IREZoIntegrador* FIntegrador = nullptr;
};

}  // namespace quarv
