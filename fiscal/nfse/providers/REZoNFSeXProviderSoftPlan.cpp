// SoftPlan: a REST service carrying XML documents of its own
// ("xmlProcessamentoNfpse" in, "xmlNfpse" out, JSON for errors, tokens and
// queries), with an OAuth-style token asked by Basic and sent as Bearer on
// every other call.
//
// No call goes out without a token; the token request's values are
// percent-encoded in its address, and the encoded credentials and the token
// are masked in saved files and the log; the cancellation's values are
// escaped.
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Segredos.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Both the token reader and the query by number use this error for answers that do not open with a
// brace; the token reader adds the raw answer to it, so the operator sees what came instead.
inline constexpr TMensagemErro SemJson{"X212", "Não foi retornado nenhum JSON."};
// The AEDF is kept in the authorization key of the settings, so its absence is reported with the
// shared error for that key and not with one of this provider's own.
inline constexpr TMensagemErro SemAedf = erros::ChaveAutorizacao;
inline constexpr TMensagemErro SemNsu{"X128", "NSU não informado."};
inline constexpr TMensagemErro SemToken{"X999", "Token de acesso não obtido: gere o token (GerarToken) antes desta operação."};

// The value is escaped before it is wrapped, so an ampersand or an angle bracket typed in a
// cancellation reason stays text and cannot break the element around it.
std::string CampoSoftPlan(std::string_view nome, std::string_view valor) {
    return Elemento(nome, xml::EscapeText(valor));
}

// A missing key and a JSON null both give an empty string, which callers read as "not there". A
// string comes back without its quotes and any other value as its JSON text, so the number 123
// gives "123".
std::string TextoJson(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = o.Find(chave);
    if (!v || v->IsNull()) return {};
    return v->IsString() ? v->AsString() : v->ToJSON();
}

}  // namespace

// ---------------------------------------------------------------------------
// The RPS documents

class TNFSeW_SoftPlan : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_SoftPlan"; }

    // Builds one of two documents from the same note. When NfseSubstituida is filled the root
    // becomes the substitute one, and the tax amounts, the dates, the tomador's document and the
    // city fields are left out, while the number of the replaced note goes in. The fields follow
    // the alphabetical order of their names in both shapes, which is why the conditions are
    // scattered instead of grouped.
    bool GerarXml() override {
        Configuracao();
        FAlertas.clear();
        LimparDocumento();
        TNFSe& n = *FNFSe;
        // The RPS number serves as the document's id and goes out as "identificacao". The reader
        // puts that tag back in IdentificacaoRps.Numero, and CarregarNota uses it to match an
        // answer to its note.
        n.InfID.ID = n.IdentificacaoRps.Numero;
        const bool substituta = !n.NfseSubstituida.empty();
        xml::TXmlElementoPtr raiz = CriarElemento(substituta ? "xmlProcessamentoNfpseSubstituta" : "xmlProcessamentoNfpse");
        xml::TXmlElemento& e = *raiz;
        const TDadosTomador& t = n.Tomador;
        const TValores& v = n.Servico.Valores;
        auto texto = [&](std::string_view nome, int min, int max, int ocorrencia, std::string_view valor) {
            e.Adicionar(AdicionarCampo(fkStr, "", nome, min, max, ocorrencia, valor, ""));
        };
        // The parameter is "auto" so that the note's currency amounts and the plain literal 0 of
        // the two substitution fields can pass through the same helper.
        auto valor = [&](std::string_view nome, int ocorrencia, auto x) {
            e.Adicionar(AdicionarCampo(fkDe2, "", nome, 1, 15, ocorrencia, x, ""));
        };
        texto("bairroTomador", 0, 60, 1, t.Endereco.Bairro);
        if (!substituta) {
            valor("baseCalculo", 1, v.BaseCalculo);
            // This field and valorISSQNSubstituicao below get a constant zero; nothing in the note
            // feeds them.
            valor("baseCalculoSubstituicao", 0, 0);
            texto("cfps", 4, 4, 1, n.Servico.CFPS);
            texto("codigoMunicipioTomador", 7, 7, 0, t.Endereco.CodigoMunicipio);
        }
        texto("codigoPostalTomador", 8, 8, 1, t.Endereco.CEP);
        texto("complementoEnderecoTomador", 1, 30, 0, t.Endereco.Complemento);
        texto("dadosAdicionais", 0, 600, 0, n.OutrasInformacoes);
        if (!substituta) e.Adicionar(AdicionarCampo(fkDat, "", "dataEmissao", 1, 10, 1, n.DataEmissao, ""));
        texto("emailTomador", 6, 500, 1, t.Contato.Email);
        texto("identificacao", 1, 10, 1, n.InfID.ID);
        if (!substituta) texto("identificacaoTomador", 0, 20, 1, rtl::SomenteNumeros(t.IdentificacaoTomador.CpfCnpj));
        texto("inscricaoMunicipalTomador", 0, 30, 0, t.IdentificacaoTomador.InscricaoMunicipal);
        e.Adicionar(EscreverItens(substituta));
        texto("logradouroTomador", 0, 60, 1, t.Endereco.Endereco);
        if (!substituta) texto("nomeMunicipioTomador", 0, 60, 0, t.Endereco.xMunicipio);
        e.Adicionar(AdicionarCampo(fkStrOrig, "", "numeroAEDF", 6, 7, 1, ChaveAutoriz, ""));
        texto("numeroEnderecoTomador", 0, 9, 0, t.Endereco.Numero);
        // Carries the number of the note being replaced. Only the substitute document has it, and
        // that document exists only when NfseSubstituida is not empty, so the value is never blank
        // here.
        if (substituta) e.Adicionar(AdicionarCampo(fkInt, "", "nuNotaFiscal", 0, 9, 1, n.NfseSubstituida, ""));
        // A country code of zero means none was given, and the tag is then left out altogether
        // instead of being written as 0.
        if (!substituta && t.Endereco.CodigoPais != 0)
            e.Adicionar(AdicionarCampo(fkInt, "", "paisTomador", 0, 9, 0, t.Endereco.CodigoPais, ""));
        texto("razaoSocialTomador", 0, 80, 1, t.RazaoSocial);
        texto("telefoneTomador", 0, 10, 0, rtl::SomenteNumeros(t.Contato.Telefone));
        if (!substituta) {
            texto("ufTomador", 2, 2, 0, t.Endereco.UF);
            valor("valorISSQN", 1, v.ValorIss);
            valor("valorISSQNSubstituicao", 0, 0);
            valor("valorTotalServicos", 1, v.ValorServicos);
        }
        DefinirDocumento(std::move(raiz));
        return true;
    }

private:
    // In a substitute document each item is reduced to its description; rate, base, cst, CNAE,
    // quantity and values go only in the ordinary one. A note without items still gets an empty
    // itensServico group.
    xml::TXmlElementoPtr EscreverItens(bool substituta) {
        xml::TXmlElementoPtr g = CriarElemento("itensServico");
        for (const TItemServicoCollectionItem& i : FNFSe->Servico.ItemServico) {
            xml::TXmlElementoPtr x = CriarElemento("itemServico");
            if (!substituta) {
                // The note holds the rate as a percentage and the document wants a fraction: a
                // rate of 5 is written as 0.05, which is why the field needs four decimals and not
                // two.
                x->Adicionar(AdicionarCampo(fkDe4, "", "aliquota", 1, 6, 1, i.Aliquota / 100, ""));
                x->Adicionar(AdicionarCampo(fkDe4, "", "baseCalculo", 1, 15, 1, i.BaseCalculo, ""));
                x->Adicionar(AdicionarCampo(fkStr, "", "cst", 1, 5, 1, std::to_string(i.SituacaoTributaria), ""));
            }
            x->Adicionar(AdicionarCampo(fkStr, "", "descricaoServico", 0, 1500, 1, i.Descricao, ""));
            if (!substituta) {
                // The city's own CNAE id wins when the item has one; otherwise the ordinary CNAE
                // code takes its place in the same tag.
                x->Adicionar(AdicionarCampo(fkStr, "", "idCNAE", 0, 5, 1, i.idCNAE.empty() ? i.CodigoCnae : i.idCNAE, ""));
                x->Adicionar(AdicionarCampo(fkDe2, "", "quantidade", 1, 8, 1, i.Quantidade, ""));
                x->Adicionar(AdicionarCampo(fkDe4, "", "valorTotal", 1, 15, 1, i.ValorTotal, ""));
                x->Adicionar(AdicionarCampo(fkDe4, "", "valorUnitario", 1, 15, 1, i.ValorUnitario, ""));
            }
            g->Adicionar(std::move(x));
        }
        return g;
    }
};

// ---------------------------------------------------------------------------
// Reading a note or an RPS

class TNFSeR_SoftPlan : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_SoftPlan"; }

    // Fills the note from either document. Tags that both share are read once below the branch;
    // the verification code, the cancellation, the status and the prestador are read only from an
    // issued note, and so are the totals worked out at the end.
    bool LerXml() override {
        const xml::TXmlDocument d = AbrirDocumento();
        const TNo e = d.Root();
        // The kind is decided by searching the raw text, case included. The RPS root
        // "xmlProcessamentoNfpse" does not match, because there "xml" and "Nfpse" are not
        // adjacent, so the two documents cannot be confused by their roots.
        const bool nfse = Arquivo.find("xmlNfpse") != std::string::npos;
        TNFSe& n = *FNFSe;
        n.tpXML = tpXML = nfse ? txmlNFSe : txmlRPS;
        TDadosTomador& t = n.Tomador;
        TValores& v = n.Servico.Valores;
        if (nfse) {
            n.Numero = Texto(e, "numeroSerie");
            n.CodigoVerificacao = Texto(e, "codigoVerificacao");
            n.DataEmissao = Data(e, "dataEmissao");
            n.NfseCancelamento.DataHora = Data(e, "dataCancelamento");
            n.MotivoCancelamento = Texto(e, "motivoCancelamento");
            n.Situacao = Inteiro(e, "statusNFPSe");
            TDadosPrestador& p = n.Prestador;
            p.IdentificacaoPrestador.CpfCnpj = Texto(e, "cnpjPrestador");
            p.IdentificacaoPrestador.InscricaoMunicipal = Texto(e, "inscricaoMunicipalPrestador");
            p.RazaoSocial = Texto(e, "razaoSocialPrestador");
            p.Endereco.Endereco = Texto(e, "logradouroPrestador");
            p.Endereco.Bairro = Texto(e, "bairroPrestador");
            p.Endereco.xMunicipio = Texto(e, "nomeMunicipioPrestador");
            p.Endereco.CEP = Texto(e, "codigoPostalPrestador");
            p.Endereco.UF = Texto(e, "ufPrestador");
            p.Contato.Email = Texto(e, "emailPrestador");
            p.Contato.Telefone = Texto(e, "telefonePrestador");
            // Only the exact text "true" marks a test note. Any other content, and a missing tag
            // too, makes it a production one.
            n.Producao = Texto(e, "homologacao") == "true" ? snNao : snSim;
        } else {
            n.DataEmissao = Data(e, "dataEmissao");
        }
        n.Servico.CFPS = Texto(e, "cfps");
        v.BaseCalculo = Moeda(e, "baseCalculo");
        v.ValorIss = Moeda(e, "valorISSQN");
        v.ValorServicos = Moeda(e, "valorTotalServicos");
        n.IdentificacaoRps.Numero = Texto(e, "identificacao");
        t.IdentificacaoTomador.CpfCnpj = Texto(e, "identificacaoTomador");
        t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "inscricaoMunicipalTomador");
        t.RazaoSocial = Texto(e, "razaoSocialTomador");
        t.Endereco.Endereco = Texto(e, "logradouroTomador");
        t.Endereco.Numero = Texto(e, "numeroEnderecoTomador");
        t.Endereco.Complemento = Texto(e, "complementoEnderecoTomador");
        t.Endereco.Bairro = Texto(e, "bairroTomador");
        t.Endereco.CodigoMunicipio = Texto(e, "codigoMunicipioTomador");
        t.Endereco.xMunicipio = Texto(e, "nomeMunicipioTomador");
        t.Endereco.CEP = Texto(e, "codigoPostalTomador");
        t.Endereco.UF = Texto(e, "ufTomador");
        t.Endereco.CodigoPais = Inteiro(e, "paisTomador");
        t.Contato.Email = Texto(e, "emailTomador");
        t.Contato.Telefone = Texto(e, "telefoneTomador");
        n.OutrasInformacoes = RestaurarQuebras(Texto(e, "dadosAdicionais"));
        LerItens(e);
        if (nfse) {
            v.ValorIssRetido = v.ValorIss != rtl::Currency(0) ? v.ValorIss : rtl::Currency(0);
            // The net value is the services less the ISS, while the total stays gross: with
            // services of 1000 and ISS of 50, ValorLiquidoNfse is 950 and TotalNota 1000. Both
            // need the amounts read above, so this has to come after them.
            v.ValorLiquidoNfse = v.ValorServicos - v.ValorIssRetido;
            v.TotalNota = v.ValorServicos;
            ObterLink();
        }
        return true;
    }

private:
    using TNo = xml::TXmlNode;
    void LerItens(const TNo& e) {
        const TNo g = e.Child("itensServico");
        // A document without the group leaves the items the note already had. The list is cleared
        // only once the group is found, so reading the same note twice does not double its items.
        if (g.IsNull()) return;
        FNFSe->Servico.ItemServico.Clear();
        for (const TNo& x : g.Children("itemServico")) {
            TItemServicoCollectionItem& i = FNFSe->Servico.ItemServico.New();
            i.Aliquota = Decimal(x, "aliquota");
            i.BaseCalculo = Moeda(x, "baseCalculo");
            // "codigoCNAE" and "idCNAE" are separate tags and are kept in separate fields; the
            // writer prefers the second when it builds an item.
            i.CodigoCnae = Texto(x, "codigoCNAE");
            i.SituacaoTributaria = Inteiro(x, "cst");
            i.idCNAE = Texto(x, "idCNAE");
            i.Quantidade = Decimal(x, "quantidade");
            i.ValorTotal = Moeda(x, "valorTotal");
            i.ValorUnitario = Moeda(x, "valorUnitario");
            // The CNAE is put in front of the service text on a line of its own: code 6201, name
            // "Software" and text "Suporte" give "(6201 - Software)", a line break and "Suporte".
            // The description read is therefore longer than the one in the tag.
            i.Descricao = RestaurarQuebras("(" + Texto(x, "codigoCNAE") + " - " + Texto(x, "descricaoCNAE") + ")" +
                                           SeparadorLinhas + Texto(x, "descricaoServico"));
        }
    }
};

// ---------------------------------------------------------------------------
// The transport

class TREZoNFSeXWebserviceSoftPlan : public TComSegredoDerivado<TREZoNFSeXWebserviceRest> {
public:
    using TComSegredoDerivado::TComSegredoDerivado;

    // The service given at construction picks the scheme. The token request has no token to show
    // yet, so it sends the client pair as Basic and leaves early; the other services send the
    // token held at the moment the headers are set.
    void DefinirCabecalhos(net::THttpHeaders& h) override {
        TComSegredoDerivado::DefinirCabecalhos(h);
        const TEmitenteConfNFSe& e = Configuracoes().Geral().Emitente;
        if (FServico == svGerarToken) {
            h.Set("Authorization", "Basic " + rtl::Base64Encode(e.WSChaveAcesso + ":" + e.WSFraseSecr));
            return;
        }
        h.Set("Authorization", "Bearer " + FREZoNFSe->WebService().GerarToken.Token);
        h.Set("Connection", "keep-alive");
        h.Set("Accept", "*/*");
    }
// The operations share one body, since the address and the HTTP method already tell them apart.
// The header argument is ignored and the message goes out as it is, with no envelope around it.
#define QUARV_SOFTPLAN_OPERACAO(nome) \
    std::string nome(const std::string&, const std::string& m) override { return Executar("", m, {}, {}); }
    QUARV_SOFTPLAN_OPERACAO(GerarToken)
    QUARV_SOFTPLAN_OPERACAO(GerarNFSe)
    QUARV_SOFTPLAN_OPERACAO(CancelarNFSe)
    QUARV_SOFTPLAN_OPERACAO(SubstituirNFSe)
    QUARV_SOFTPLAN_OPERACAO(ConsultarNFSe)
    QUARV_SOFTPLAN_OPERACAO(ConsultarDFe)
#undef QUARV_SOFTPLAN_OPERACAO

    // The token of the token answer is masked in its saved copies.
    void ArquivarRespostaSoap(const std::string& retorno) override {
        // The mask is applied to a copy on the way to the base class, so the saved text changes
        // but the answer that LerRespostaGerarToken parses keeps its token.
        TComSegredoDerivado::ArquivarRespostaSoap(MascararToken(retorno));
    }
    void ArquivarResposta(const std::string& resultado) override {
        TComSegredoDerivado::ArquivarResposta(MascararToken(resultado));
    }

protected:
    // Replaces the quoted value after each access_token key and leaves the rest of the text alone.
    // In {"access_token":"abc"} the key starts at 1, the opening quote is a = 16 and the closing
    // one b = 20, so the three characters from 17 on are replaced. The search resumes after the
    // key just handled, so it moves forward and ends; a value with no closing quote stops it.
    static std::string MascararToken(std::string t) {
        static constexpr std::string_view Chave = "\"access_token\"";
        for (size_t p = t.find(Chave); p != std::string::npos; p = t.find(Chave, p + Chave.size())) {
            const size_t a = t.find('"', t.find(':', p + Chave.size()) + 1);
            const size_t b = a == std::string::npos ? a : t.find('"', a + 1);
            if (b == std::string::npos) break;
            t.replace(a + 1, b - a - 1, rtl::kSegredoMascarado);
        }
        return t;
    }

    // The encoded credentials of the token address, the client's Basic pair and the token.
    std::vector<std::string> SegredosDerivados() const override {
        // The secrets do not travel only in their plain form: percent-encoding and Base64 change
        // their letters, so a search for the plain secret would miss them. The list is built from
        // the settings and the token as they stand at the call, and empty values are left out.
        const TEmitenteConfNFSe& e = Configuracoes().Geral().Emitente;
        std::vector<std::string> s;
        for (const std::string* x : {&e.WSSenha, &e.WSFraseSecr, &e.WSChaveAcesso})
            if (!x->empty()) s.push_back(CodificarParaUrl(*x));
        if (!e.WSChaveAcesso.empty() || !e.WSFraseSecr.empty())
            s.push_back(rtl::Base64Encode(e.WSChaveAcesso + ":" + e.WSFraseSecr));
        const std::string& token = FREZoNFSe->WebService().GerarToken.Token;
        if (!token.empty()) s.push_back(token);
        return s;
    }
};

// ---------------------------------------------------------------------------
// The provider

class TREZoNFSeProviderSoftPlan : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // The token is asked for with the login, the client's identifier and its
    // secret; the note, its replacement and its cancellation carry the AEDF;
    // the other calls only the token.
    unsigned CredenciaisDoPedido(TServicoNFSe servico) const override {
        if (servico == svGerarToken) return crUsuario | crSenha | crChaveDigital | crFraseSecreta;
        return servico == svGerarNFSe || servico == svSubstituirNFSe || servico == svCancelarNFSe
                   ? crChaveAutorizacao
                   : 0u;
    }
    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.ModoEnvio = mdGerarNFSe;
        // The cancellation's own answer is the proof here: LerRespostaCancelaNFSe demands the
        // cancellation date in it, so no query follows.
        g.ConsultaNFSeAposCancelar = false;
        g.Identificador.clear();
        g.DetalharServico = true;
        g.Autenticacao.RequerCertificado = true;
        g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAcesso = g.Autenticacao.RequerChaveAutorizacao = true;
        g.Autenticacao.RequerFraseSecreta = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarUnitario = s.ConsultarNfse = s.CancelarNfse = s.SubstituirNfse = s.GerarToken = s.ConsultarDFe = true;
        g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;
        // The RPS flag is handed to PrepararRps on emission. The cancellation flag is only a
        // starting value, because MontarPedidoCancelaNFSe sets it again on each call.
        FConfigAssinar.CancelarNFSe = FConfigAssinar.RpsGerarNFSe = true;
        TConfigMsgDados& m = FConfigMsgDados;
        // These names must equal the roots the writer and the cancellation request create, since
        // they say which element is the document. The substitute's pair takes the place of XmlRps
        // while such a document is being prepared.
        m.XmlRps.DocElemento = m.XmlRps.InfElemento = "xmlProcessamentoNfpse";
        m.CancelarNFSe.DocElemento = m.CancelarNFSe.InfElemento = "xmlCancelamentoNfpse";
        m.SubstituirNFSe.DocElemento = m.SubstituirNFSe.InfElemento = "xmlProcessamentoNfpseSubstituta";
        SetXmlNameSpace("");
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }

    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_SoftPlan>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_SoftPlan>(*this, nfse);
    }
    // The path, method and content type come from the last Requisicao, so the request has to be
    // assembled before the transport is created. An empty base address is stopped here, as the
    // path alone would not name a server.
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        const std::string url = GetURLServico(servico);
        if (url.empty()) LevantarSemURL(*this);
        return std::make_unique<TREZoNFSeXWebserviceSoftPlan>(&Componente(), FTipo, FMetodo, url + FCaminho, servico);
    }

    // ----- Token
    void MontarPedidoGerarToken(TNFSeGerarTokenResponse& r) override {
        // Each value is percent-encoded because it sits in the query string: a password such as
        // "a&b" goes out as "a%26b", while a bare ampersand would end it and start another
        // parameter. The body stays empty, which is why MontarMensagemGerarToken has nothing to
        // do.
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        Requisicao("/autenticacao/oauth/token?grant_type=password&username=" + CodificarParaUrl(e.WSUser) +
                       "&password=" + CodificarParaUrl(e.WSSenha) + "&client_id=" + CodificarParaUrl(e.WSChaveAcesso) +
                       "&client_secret=" + CodificarParaUrl(e.WSFraseSecr),
                   "POST", "application/x-www-form-urlencoded");
        r.Clear();
        r.ArquivoEnvio.clear();
    }
    void MontarMensagemGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaGerarToken(TNFSeGerarTokenResponse& r) override {
        const std::string t(rtl::Trim(r.ArquivoRetorno));
        // The first character is tested before parsing, so an empty answer or an HTML page is
        // reported as "no JSON" with its text, and not as a parsing failure.
        if (t.empty() || t.front() != '{') {
            r.Erros.Adicionar(SemJson.Codigo, SemJson.Descricao, r.ArquivoRetorno);
            return;
        }
        try {
            const json::TJSONObject o = json::TJSONObject::Parse(t);
            const std::string token = TextoJson(o, "access_token");
            // The stored token is replaced only by a non-empty one. The error key is checked on
            // its own, so an answer carrying both leaves the token and the error in the response.
            if (!token.empty()) r.Token = token;
            const std::string erro = TextoJson(o, "error");
            if (!erro.empty()) r.Erros.Adicionar("X999", erro, TextoJson(o, "error_description"));
        } catch (const std::exception& ex) {
            r.Erros.AdicionarRespostaIlegivel(ex.what());
        }
    }

    // ----- Emission
    void MontarPedidoEmite(TNFSeEmiteResponse& r) override {
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        // "return void(...)" adds the error and leaves in one statement. The same form is used
        // throughout the provider, so the first failed check ends the method with a single error
        // and no request set.
        if (notas.Count() == 0) return void(r.Erros.Adicionar(erros::NenhumRps));
        if (notas.Count() > r.MaxRps)
            return void(r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                                                      " RPS) excedido. Quantidade atual: " + std::to_string(notas.Count())));
        if (!ConferirToken(r)) return;
        TNFSeParamsResponse p;
        r.ArquivoEnvio.clear();
        for (int i = 0; i < notas.Count(); ++i) {
            // PrepararRps receives the response together with the note; when it fails the loop
            // leaves before Requisicao, and the path of an earlier request is not replaced.
            if (!PrepararRps(notas[i], FConfigAssinar.RpsGerarNFSe, p, r)) return;
            r.ArquivoEnvio += notas[i].XmlRps;
        }
        Requisicao("/processamento/notas/processa", "POST", "application/xml");
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override { LerDocumento(r, "numeroSerie"); }

    // ----- Cancellation and substitution
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        // A substitution also passes through the cancellation step, but this service replaces the
        // note in a single call. The step then builds no message and turns its signature off;
        // LerDocumento skips its answer for the same reason.
        if (FAOwner->Status() == sxSubstituicao) {
            FConfigAssinar.CancelarNFSe = false;
            return;
        }
        // Set back to true explicitly, because an earlier substitution on this same provider may
        // have left it false and the cancellation would then go out unsigned.
        FConfigAssinar.CancelarNFSe = true;
        const TInfCancelamento& i = *r.InfCancelamento;
        const std::string& aedf = FAOwner->Configuracoes().Geral().Emitente.WSChaveAutoriz;
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(erros::MotCancelamento));
        if (aedf.empty()) return void(r.Erros.Adicionar(SemAedf));
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.CodVerificacao.empty()) return void(r.Erros.Adicionar(erros::CodVerificacao));
        if (!ConferirToken(r)) return;
        r.ArquivoEnvio = Elemento("xmlCancelamentoNfpse", CampoSoftPlan("motivoCancelamento", i.MotCancelamento) +
                                                             CampoSoftPlan("nuAedf", aedf) +
                                                             CampoSoftPlan("nuNotaFiscal", i.NumeroNFSe) +
                                                             CampoSoftPlan("codigoVerificacao", i.CodVerificacao));
        Requisicao("/cancelamento/notas/cancela", "POST", "application/xml");
    }
    // The date is demanded only when nothing has failed before, so an error the city sent is not
    // followed by a second one about the missing date. In a substitution there is no answer of its
    // own to judge.
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerDocumento(r, "identificacao");
        // (the cancelled note comes back with the day of its cancellation:
        // a note without it was not cancelled)
        if (FAOwner->Status() == sxSubstituicao || !r.Erros.Empty()) return;
        if (r.DataCanc <= 0) r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz a dataCancelamento");
    }

    void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override {
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        if (notas.Count() == 0) return void(r.Erros.Adicionar(erros::NenhumRps));
        // The limit is fixed at one and does not follow MaxRps, because a substitute document
        // names a single replaced note.
        if (notas.Count() > 1)
            return void(r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade "
                                                  "atual: " + std::to_string(notas.Count())));
        if (!ConferirToken(r)) return;
        TNFSeParamsResponse p;
        // The substitute document is signed as itself.
        const TDocElement antes = FConfigMsgDados.XmlRps;
        // PrepararRps takes its element names from XmlRps, so the substitute's names are lent to
        // it for this one call. They match the root the writer creates only when the note has
        // NfseSubstituida filled.
        FConfigMsgDados.XmlRps = FConfigMsgDados.SubstituirNFSe;
        const bool ok = PrepararRps(notas[0], true, p, r);
        // Put back before the result is tested, so that a failed preparation does not leave later
        // emissions with the substitute's names.
        FConfigMsgDados.XmlRps = antes;
        if (!ok) return;
        r.ArquivoEnvio = notas[0].XmlRps;
        Requisicao("/processamento/notas/processa-substituta", "POST", "application/xml");
    }
    // The signed document is already in ArquivoEnvio when MontarPedidoSubstituiNFSe ends, so there
    // is no message left to build.
    void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override { LerDocumento(r, "numeroSerie"); }

    // ----- Queries
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        const std::string& numero = r.InfConsultaNFSe->NumeroIniNFSe;
        if (numero.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (!ConferirToken(r)) return;
        r.Metodo = svConsultarNFSe;
        r.ArquivoEnvio.clear();
        // Only the first number of the range is used. It becomes a segment of the path, hence the
        // encoding: a slash inside it would otherwise split the address.
        Requisicao("/consultas/notas/numero/" + CodificarParaUrl(numero), "GET", FTipo);
    }
    // The query takes two calls. The first answer is JSON with the note's data and its id; the id
    // then serves as the NSU of a second call that brings the XML, and it is that call which loads
    // the note.
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        const std::string t(rtl::Trim(r.ArquivoRetorno));
        if (t.empty()) return void(r.Erros.Adicionar(erros::XmlVazio));
        if (t.front() != '{') return void(r.Erros.Adicionar(SemJson));
        // Declared outside the try because the second call needs it after the parsed object, and
        // the references into it, are gone.
        int64_t id = 0;
        try {
            const json::TJSONObject o = json::TJSONObject::Parse(t);
            const json::TJSONArray* lista = o.GetArray("notas");
            // The note is the first entry of "notas" when that is a non-empty list of objects;
            // otherwise the top-level object is read as the note itself. Further entries are
            // ignored.
            const json::TJSONObject& nota = lista && lista->Count() > 0 && (*lista)[0].IsObject() ? (*lista)[0].AsObject() : o;
            id = nota.GetInt64("id");
            r.CodigoVerificacao = TextoJson(nota, "cdVerificacao");
            r.Data = TNFSeRClass::TextoParaDataHora(TextoJson(nota, "dataEmissao"));
            r.DataCanc = TNFSeRClass::TextoParaDataHora(TextoJson(nota, "dataCancelamento"));
            r.DescSituacao = TextoJson(nota, "motivoCancelamento");
            r.NumeroNota = TextoJson(nota, "numero");
        } catch (const std::exception& ex) {
            return void(r.Erros.AdicionarRespostaIlegivel(ex.what()));
        }
        // The note's XML by its sequence number.
        TNFSeConsultarDFeResponse& d = FAOwner->WebService().ConsultarDFe;
        // This response object is shared by the whole component, so it is emptied first: an NSU or
        // an error from an earlier query must not mix with this one. The number is passed along so
        // that the reader can refuse the XML of another note.
        d.Clear();
        d.NSU = id;
        d.NumeroNota = r.NumeroNota;
        ExecutarConsultarDFe();
        // The JSON is replaced by the XML only when the second call went well; otherwise
        // ArquivoRetorno keeps the first answer. The errors are copied in either case, so a
        // failure in the second call shows in the query the user asked for.
        if (d.Sucesso && d.Erros.Empty()) r.ArquivoRetorno = d.ArquivoRetorno;
        for (const auto& x : d.Erros) r.Erros.Adicionar(x.Codigo, x.Descricao, x.Correcao);
    }

    void MontarPedidoConsultarDFe(TNFSeConsultarDFeResponse& r) override {
        // Only -1 counts as "not informed"; zero passes as a number.
        if (r.NSU == -1) return void(r.Erros.Adicionar(SemNsu));
        if (!ConferirToken(r)) return;
        r.ArquivoEnvio.clear();
        // The address joins the sequence number and the digits of the municipal registration: NSU
        // 15 and "12.345-6" give /consultas/notas/xml/15/123456.
        Requisicao("/consultas/notas/xml/" + std::to_string(r.NSU) + "/" +
                       rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun),
                   "GET", "application/xml");
    }
    void MontarMensagemConsultarDFe(TNFSeConsultarDFeResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultarDFe(TNFSeConsultarDFeResponse& r) override {
        const std::string& t = r.ArquivoRetorno;
        if (t.empty()) return void(r.Erros.Adicionar(erros::XmlVazio));
        if (t.find('<') == std::string::npos || t.find('>') == std::string::npos)
            return void(r.Erros.Adicionar(erros::NenhumaNFSe));
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode m = raiz.Child("message");
            if (!m.IsNull()) return void(r.Erros.Adicionar("", rtl::Trim(m.Text()), ""));
            // Only the city's note (xmlNfpse with its number) is an NFS-e: another
            // document, a page in an envelope, keeps no note; nor one of another
            // number than the note asked for.
            const std::string numero = TNFSeRClass::Texto(raiz, "numeroSerie");
            if (raiz.LocalName() != "xmlNfpse" || numero.empty())
                return void(r.Erros.AdicionarRespostaIlegivel("a resposta não traz a NFS-e (xmlNfpse com numeroSerie)."));
            // The comparison is of text, so "012" and "12" are different notes. It is skipped when
            // the query was made by NSU alone, with no number to compare.
            if (!r.NumeroNota.empty() && numero != r.NumeroNota)
                return void(r.Erros.AdicionarRespostaIlegivel("a resposta traz a NFS-e " + numero + ", não a " +
                                                              r.NumeroNota + " pedida."));
            CarregarNota(raiz, r.NumeroNota);
        });
    }

private:
    // Reads the token kept in the shared GerarToken response, the same one the Bearer header uses.
    // It does not ask for a token itself: callers leave on false, with the error already in their
    // response.
    bool ConferirToken(TNFSeWebserviceResponse& r) {
        if (!FAOwner->WebService().GerarToken.Token.empty()) return true;
        r.Erros.Adicionar(SemToken);
        return false;
    }
    // Stores what NovoWebservice will use for the next call; each request overwrites the three
    // values together. The parameters are copies, so the query by number can pass FTipo itself to
    // keep the current type.
    void Requisicao(std::string caminho, std::string metodo, std::string tipo) {
        FCaminho = std::move(caminho);
        FMetodo = std::move(metodo);
        FTipo = std::move(tipo);
    }

    // The note of the answer: the one of its RPS, else of its number, else a new one.
    void CarregarNota(const xml::TXmlNode& raiz, const std::string& numero) {
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        const std::string rps = TNFSeRClass::Texto(raiz, "identificacao");
        TNotaFiscal* nota = rps.empty() ? nullptr : notas.FindByRps(rps);
        // Searched by number only when the RPS gave nothing and there is a number, as on the first
        // reading of a note it may still be known by its RPS alone.
        if (!nota && !numero.empty()) nota = notas.FindByNFSe(numero);
        nota = CarregarXmlNfse(nota, raiz);
        // The file is saved only when loading gave a note back; a null result ends here without an
        // error.
        if (nota) SalvarXmlNfse(*nota);
    }

    // An XML answer (its "message" the error) or a JSON error object.
    void LerDocumento(TNFSeWebserviceResponse& r, std::string_view chave) {
        // While a substitution is under way, only the substitution's own response is read. The
        // cast tells it from the cancellation step's, which made no call and would otherwise be
        // reported as an empty answer.
        if (FAOwner->Status() == sxSubstituicao && dynamic_cast<TNFSeSubstituiNFSeResponse*>(&r) == nullptr) return;
        const std::string& t = r.ArquivoRetorno;
        if (t.empty()) return void(r.Erros.Adicionar(erros::XmlVazio));
        // Both brackets must be present for the text to be read as XML; anything else goes to the
        // JSON branch below.
        if (t.find('<') != std::string::npos && t.find('>') != std::string::npos) {
            LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
                const xml::TXmlNode m = raiz.Child("message");
                // A "message" element means refusal, so it is tested before the key: the city's
                // text then reaches the user instead of a complaint about a missing number. It
                // comes without a code.
                if (!m.IsNull()) {
                    r.Erros.Adicionar("", rtl::Trim(m.Text()), "");
                    return;
                }
                // The note the answer is about is named by its key: without it nothing is read.
                if (TNFSeRClass::Texto(raiz, chave).empty())
                    return void(r.Erros.AdicionarRespostaIlegivel("a resposta não traz a NFS-e (" + std::string(chave) + ")."));
                r.CodigoVerificacao = TNFSeRClass::Texto(raiz, "codigoVerificacao");
                r.Data = TNFSeRClass::Data(raiz, "dataEmissao");
                r.DataCanc = TNFSeRClass::Data(raiz, "dataCancelamento");
                r.DescSituacao = TNFSeRClass::Texto(raiz, "motivoCancelamento");
                // The key given by the caller decides which tag becomes the number: "numeroSerie"
                // for emission and substitution, "identificacao" for cancellation.
                r.NumeroNota = TNFSeRClass::Texto(raiz, chave);
                CarregarNota(raiz, r.NumeroNota);
            });
            return;
        }
        try {
            const json::TJSONObject o = json::TJSONObject::Parse(t);
            // A JSON object in this place is taken as an error whatever it holds, since success
            // comes as XML. Text that is not JSON either ends in the catch as an unreadable
            // answer.
            r.Erros.Adicionar(TextoJson(o, "error"), TextoJson(o, "error_description"), "");
        } catch (const std::exception& ex) {
            r.Erros.AdicionarRespostaIlegivel(ex.what());
        }
    }

    // The request state written by Requisicao and read by NovoWebservice; the defaults of POST and
    // XML hold until the first request is assembled.
    std::string FCaminho, FMetodo = "POST", FTipo = "application/xml";
};

namespace membros {
// Ties the class to this text, which serves as the key for creating it, so the string has to match
// what the configuration asks for.
void RegistrarSoftPlan() { RegistrarClasseProvedor<TREZoNFSeProviderSoftPlan>("TREZoNFSeProviderSoftPlan"); }
}  // namespace membros

}  // namespace quarv::nfse
