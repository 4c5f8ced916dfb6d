#pragma once
// TREZoNFSeX: the NFS-e component, the only public entry point of the NFS-e
// framework. It owns the configuration (TConfiguracoesNFSe), the note list
// (TNotasFiscais), one response object per operation (TWebServices) and the
// provider of the selected municipality (created by the provider manager each
// time the municipality is set).
//
// Every operation checks that a provider is present ("Nenhum provedor
// selecionado" otherwise, before touching a response), clears the
// operation's response, writes the request values into it and runs the
// provider's executor; the caller reads the outcome from the same response.
// Errors of the provider and of the web service are not raised: they are
// items of the response's Erros.
#include <functional>
#include <memory>
#include <string>

#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/REZoNFSeXWebservicesResponse.h"
#include "platform/net/Http.h"

namespace xml {
class TCertificado;
}

namespace quarv::nfse {

class TREZoNFSeXDANFSeClass;

class EREZoNFSeException : public EREZoDFeException {
public:
    using EREZoDFeException::EREZoDFeException;
};

class TREZoNFSeX : public TREZoDFe {
public:
    TREZoNFSeX();
    ~TREZoNFSeX() override;

    TConfiguracoesNFSe& Configuracoes() const { return static_cast<TConfiguracoesNFSe&>(TREZoDFe::Configuracoes()); }
    TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
    TWebServices& WebService() { return FWebService; }
    // The provider of the selected municipality, or null.
    IREZoNFSeXProvider* Provider() const { return FProvider.get(); }
    TStatusNFSeX Status() const { return FStatus; }
    // Stores a new status and fires OnStatusChange; an unchanged one fires nothing.
    void SetStatus(TStatusNFSeX status);

    TREZoNFSeXDANFSeClass* DANFSE() const { return FDANFSE; }
    void SetDANFSE(TREZoNFSeXDANFSeClass* danfse);

    std::string GetNomeModeloDFe() const override { return "NFSe"; }
    std::string GetNameSpaceURI() const override { return {}; }

    // The city table loaded once (from WebServices.Params, read from the file
    // or the built-in table when empty).
    void GarantirIniServicos();
    // Drops the provider and asks the manager for the one of Provedor and
    // Versao; copies its authentication, services and particularities flags
    // into the configuration.
    void AtualizarProvedor();

    // How the component waits between the queries that follow an emission
    // (milliseconds); the thread sleeps unless a test injects its own clock.
    std::function<void(unsigned)> Aguardar;

    // ----- Operations
    void EmitirLote(const std::string& numeroLote, TModoEnvio modo = mdAutomatico, bool imprimir = false);
    // The batch built, signed and validated, saved as a file, not sent.
    void GerarLote(const std::string& numeroLote, TModoEnvio modo = mdAutomatico);
    void ConsultarSituacao(const std::string& protocolo, const std::string& numeroLote = {});
    void ConsultarLoteRps(const std::string& protocolo, const std::string& numeroLote = {});
    void ConsultarPorRps(const std::string& numeroRps, const std::string& serie, const std::string& tipo,
                         const std::string& codigoVerificacao = {}, const std::string& cadEconomico = {});
    // The NFS-e query on what the caller wrote into WebService().ConsultaNFSe.InfConsultaNFSe.
    void ConsultarComFiltro();
    // `emissao`: the note's issue date, the period a member whose layout
    // asks by period is asked for (ConsultaPorNumeroNoPeriodo).
    void ConsultarPorNumero(const std::string& numero, int pagina = 1, rtl::TDateTime emissao = 0);
    void SolicitarCancelamento(TInfCancelamento& info);
    // Substitution of an NFS-e by the (one) RPS of the note list.
    void SubstituirNFSe(const TInfCancelamento& info);
    // The event of WebService().EnviarEvento.InfEvento, filled by the caller.
    void EnviarEvento();
    void ConsultarEvento(const std::string& chaveNFSe, TTipoEventoNFSe tipo = tevNenhum, int nSeqEvento = 0);
    void ConsultarDFe(int64_t nsu);
    void ConsultarDFe(const std::string& chaveNFSe);
    void ConsultarParam(TParametroMunicipal tipo, int codigoMunicipio, const std::string& codigoServico = {},
                        rtl::TDateTime competencia = 0, const std::string& numeroBeneficio = {});
    std::string ObterLinkNFSe(const std::string& numeroNFSe, const std::string& codigoVerificacao,
                              const std::string& chaveAcesso, const std::string& valorServico,
                              const std::string& id = {});
    // SHA-512 (lower-case hex) of the printable characters ("!" to "~") of the
    // text followed by the issuer's WSChaveAcesso.
    std::string CalcularIntegridade(std::string_view texto);
    // The identifier of a note in its file names.
    std::string ObterIdArquivo(const TNFSe* nfse);
    void EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                     const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                     const std::string* streamNFe = nullptr, std::string_view nomeArq = {},
                     const rtl::TStringList* sReplyTo = nullptr, const rtl::TStringList* sBCC = nullptr) override;

    // ----- The signing and HTTP layer as the framework uses it
    // The enveloped XML signature of infElemento placed in docElemento
    // (prefixes dropped); idAssinatura is the Signature's Id attribute text
    // (' Id="..."', empty for none). Raises on failure.
    std::string AssinarXml(std::string_view xml, std::string_view docElemento, std::string_view infElemento,
                           std::string_view idAssinatura);
    // The validator's error text ("" when valid). Raises "Arquivo de Schema
    // não especificado" for an empty name and "Arquivo\r\n<name>\r\nNão
    // encontrado" for a missing file.
    std::string ValidarXml(std::string_view xml, const std::string& arquivoSchema);

private:
    // The login token of a member whose operations ride on it, asked for
    // when there is none or it has expired; false, with the city's messages
    // in r, when none was given.
    // `novo`: whether the token was asked for now.
    bool ObterToken(TNFSeWebserviceResponse& r, bool* novo = nullptr);
    // A kept token the city refused (HTTP 401 to the operation): dropped, so
    // that the operation is sent once more with a new one.
    bool TokenRecusado(const TNFSeWebserviceResponse& r, bool novo);

    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    TWebServices FWebService;
    TProvedorNFSePtr FProvider;
    TStatusNFSeX FStatus = sxOcioso;
    TREZoNFSeXDANFSeClass* FDANFSE = nullptr;

    void ExigirProvedor() const;
    void Esperar(unsigned ms);
};

}  // namespace quarv::nfse
