// Sigep200 (version text "1.01"): user, password and private key in a
// "credenciais" element put into each request after signing, the
// cancellation and RPS query in its own shape, and its own codes of the RPS
// type ("R1".."R3") and status ("CO", "CA").
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {
// Each row pairs a value with its code and an empty description. TipoRpsToStr reads the table from
// value to code and StrToTipoRps from code to value, so one edit here changes both directions:
// trCupom is written as "R3" and "R3" reads back as trCupom.
constexpr TCodigoMembro CodigosTipoRps[] = {{trRPS, "R1", ""}, {trNFConjugada, "R2", ""}, {trCupom, "R3", ""}};
// Serves StatusRPSToStr and StrToStatusRPS alike, so the two codes must stay distinct or reading
// back becomes ambiguous.
constexpr TCodigoMembro CodigosStatus[] = {{srNormal, "CO", ""}, {srCancelado, "CA", ""}};
}  // namespace

class TNFSeW_Sigep200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Sigep200"; }
    // The base configuration runs first, and the assignments after it replace whatever it put in
    // the same fields. Called last, it could undo them.
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = fkDatHor;
        FormatoItemListaServico = 2;
        TamMinExigibilidadeISS = TamMaxExigibilidadeISS = 2;
        for (int* o : {&OcorrenciaTipoLogradouro, &OcorrenciaLogradouro, &OcorrenciaDdd, &OcorrenciaTipoTelefone,
                       &OcorrenciaInscricaoEstadualIdentificacao})
            *o = 0;
        for (int* o : {&OcorrenciaCompetencia, &OcorrenciaEndereco, &OcorrenciaSerie, &OcorrenciaValorIss,
                       &OcorrenciaIssRetido, &OcorrenciaResponsavelRetencao, &OcorrenciaCodigoPaisServico,
                       &OcorrenciaCodigoPaisTomador, &OcorrenciaMunicipioIncidencia,
                       &OcorrenciaRegimeEspecialTributacao, &OcorrenciaOptanteSimplesNacional,
                       &OcorrenciaIncentivoFiscal})
            *o = -1;
    }
};

class TNFSeR_Sigep200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSigep200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Colchetes, Declaracao, Espacos, Quebras, Prefixos});
    }

protected:
    // Fills the call from four names chosen by service: the operation, the root of the request
    // document and two accepted names for the answer. The header parameter is unnamed because this
    // service's body has no use for it. A service without a case returns false before anything is
    // written to c.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view o, d, r1, r2;
        switch (s) {
            case svRecepcionarSincrono:
                o = "ws:enviarLoteRpsSincrono", d = "EnviarLoteRpsSincronoEnvio";
                r1 = r2 = "EnviarLoteRpsSincronoResposta";
                break;
            case svGerarNFSe: o = "ws:gerarNfse", d = "GerarNfseEnvio", r1 = "GerarNfseRetorno", r2 = "GerarNfseResposta"; break;
            // The answer to a batch query is accepted under its own root or under that of the
            // synchronous sending, so both names are needed here. Services with a single answer
            // name put the same name in r1 and r2.
            case svConsultarLote:
                o = "ws:consultarLoteRps", d = "ConsultarLoteRpsEnvio", r1 = "ConsultarLoteRpsResposta";
                r2 = "EnviarLoteRpsSincronoResposta";
                break;
            case svConsultarNFSeRps: o = "ws:consultarNfseRps", d = "ConsultarNfseRpsEnvio", r1 = r2 = "ConsultarNfseRpsResposta"; break;
            case svCancelarNFSe: o = "ws:cancelarNfse", d = "CancelarNfseEnvio", r1 = r2 = "CancelarNfseResposta"; break;
            default: return false;
        }
        c.Corpo = CorpoPadraoB(o, d, msg, cgEscapado);
        c.Respostas = {std::string(r1), std::string(r2)};
        // The "ws" declared here is the prefix written in each operation name above; the two must
        // change together.
        c.NameSpaces = {DeclaracaoNS("ws", JuntarUrl(NameSpaceCidade(), "/"))};
        return true;
    }
};

class TREZoNFSeProviderSigep200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        // The batch, the declarations and the cancellation carry an Id, so
        // that each signature refers to what it signs: a declaration is no
        // document root, and a signature of the whole document (URI="")
        // made on an RPS does not verify inside the batch.
        g.ConsultaNFSeAposCancelar = false;
        // FinalizarMensagem relies on both values: it renames the element of the reason, and it
        // uses the start of the verification code as the point where its cut ends.
        g.CancelamentoExigeMotivo = g.CancelamentoExigeCodVerificacao = true;
        // These settings correspond to WSUser, WSSenha and WSChaveAcesso, which FinalizarMensagem
        // writes into the credentials element.
        g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAcesso = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        // These five services have no case in MontarChamada. Turning one on here also needs an
        // operation there, otherwise the call cannot be built.
        s.EnviarLoteAssincrono = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = false;
        s.ConsultarServicoTomado = s.SubstituirNfse = false;
        DefinirVersoes(*this, "1.01", "1.01", false);
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        a.IdAtrib = false;
        // The range, provided-service, taken-service and substitution requests get "***" in place
        // of a schema name, in step with the same four services switched off above.
        FConfigSchemas.ConsultarNFSePorFaixa = FConfigSchemas.ConsultarNFSeServicoPrestado = "***";
        FConfigSchemas.ConsultarNFSeServicoTomado = FConfigSchemas.SubstituirNFSe = "***";
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Sigep200, TNFSeR_Sigep200, TREZoNFSeXWebserviceSigep200)

    // The credentials (their values escaped) and Sigep's own element names
    // go in before the message is signed, so that its signature covers the
    // text sent.
    void FinalizarMensagem(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        // The first missing value ends the method, so one error is reported at a time and the
        // message stays as it came, without credentials.
        if (e.WSUser.empty()) {
            r.Erros.Adicionar(erros::Usuario);
            return;
        }
        if (e.WSSenha.empty()) {
            r.Erros.Adicionar(erros::Senha);
            return;
        }
        const std::string credenciais = "<credenciais><usuario>" + xml::EscapeText(e.WSUser) + "</usuario><senha>" +
                                        xml::EscapeText(e.WSSenha) + "</senha><chavePrivada>" +
                                        xml::EscapeText(e.WSChaveAcesso) + "</chavePrivada></credenciais>";
        // Stays empty for a service without a case below, and the message is then left untouched.
        std::string_view raiz;
        switch (servico) {
            case svConsultarLote: raiz = "ConsultarLoteRpsEnvio"; break;
            case svConsultarNFSeRps: raiz = "ConsultarNfseRpsEnvio"; break;
            case svCancelarNFSe: raiz = "CancelarNfseEnvio"; break;
            case svGerarNFSe: raiz = "GerarNfseEnvio"; break;
            case svRecepcionarSincrono: raiz = "EnviarLoteRpsSincronoEnvio"; break;
            default: break;
        }
        if (!raiz.empty()) {
            std::string& envio = r.ArquivoEnvio;
            // The start tag is looked for as exact text, with the namespace as its sole attribute
            // and no prefix. If the way the root is written changes, this text has to change with
            // it, or the search finds nothing and no credentials go in.
            const std::string s = "<" + std::string(raiz) + " xmlns=\"" + std::string(NameSpaceABRASFv2) + "\">";
            const std::string fim = "</" + std::string(raiz) + ">";
            const size_t a = envio.find(s);
            // When the start tag is missing, b takes the same npos as a, so the single test below
            // covers both failures. Otherwise the search for the end tag begins just past the
            // start tag.
            const size_t b = a == std::string::npos ? a : envio.find(fim, a + s.size());
            if (b != std::string::npos) {
                // The length is what lies between the two tags. With a = 0, a start tag of 60
                // characters and the end tag found at 200, it takes 140 characters from position
                // 60.
                std::string conteudo = envio.substr(a + s.size(), b - a - s.size());
                // The RPS query goes without the series:
                // "<Numero>7</Numero><Serie>A</Serie><Tipo>R1</Tipo>" becomes
                // "<Numero>7</Numero><Tipo>R1</Tipo>".
                if (servico == svConsultarNFSeRps) Cortar(conteudo, "<Serie>", "<Tipo>");
                if (servico == svCancelarNFSe) {
                    // The opening and the closing tag are renamed separately, because Substituir
                    // works on plain text and knows nothing of elements. Both replacements are
                    // needed to keep the message well formed.
                    conteudo = Substituir(Substituir(std::move(conteudo), "<MotivoCancelamento>", "<DescricaoCancelamento>"),
                                          "</MotivoCancelamento>", "</DescricaoCancelamento>");
                    // Everything from the municipality code up to the verification code goes,
                    // including any element that stands between them. The order of these elements
                    // in the message therefore matters.
                    Cortar(conteudo, "<CodigoMunicipio>", "<CodigoVerificacao>");
                }
                // The message is rebuilt from the root alone, with the credentials as its first
                // child. Text that stood before the start tag or after the end tag is not carried
                // over.
                envio = s + credenciais + conteudo + fim;
            }
        }
    }

    std::string TipoRpsToStr(TTipoRps v) override { return CodigoDoValor(CodigosTipoRps, v); }
    TTipoRps StrToTipoRps(bool& ok, std::string_view s) override {
        // An absent type is a valid reading and gives trNenhum with ok true. It must be caught
        // before the table is searched, since no row has an empty code. The status below has no
        // such case and goes straight to its table.
        if (s.empty()) {
            ok = true;
            return trNenhum;
        }
        return static_cast<TTipoRps>(ValorDoCodigo(CodigosTipoRps, s, trRPS, ok));
    }
    std::string StatusRPSToStr(TStatusRPS v) override { return CodigoDoValor(CodigosStatus, v); }
    TStatusRPS StrToStatusRPS(bool& ok, std::string_view s) override {
        return static_cast<TStatusRPS>(ValorDoCodigo(CodigosStatus, s, srNormal, ok));
    }

private:
    // The text from the first de up to the first ate (not included) removed.
    static void Cortar(std::string& texto, std::string_view de, std::string_view ate) {
        // Both marks must be present, in this order, for anything to be removed; otherwise the
        // text stays as it is. The second search starts at a, so an earlier occurrence of the end
        // mark is ignored.
        const size_t a = texto.find(de);
        if (a == std::string::npos) return;
        const size_t b = texto.find(ate, a);
        if (b == std::string::npos) return;
        texto.erase(a, b - a);
    }
};

namespace membros {
void RegistrarSigep() { RegistrarClasseProvedor<TREZoNFSeProviderSigep200>("TREZoNFSeProviderSigep200"); }
}  // namespace membros

}  // namespace quarv::nfse
