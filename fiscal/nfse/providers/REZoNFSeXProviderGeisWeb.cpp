// GeisWeb: documents of its own layout ("Rps", "EnviaLoteRps" and the
// queries), each RPS signed before it enters the synchronous batch, in one
// provider namespace; SOAP 1.1 in RPC-encoded style, each request carried
// escaped as the string part of its operation. Answers carry "Msg" messages
// and "Nfse" (or "Rps") notes.
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The SOAP 1.1 encoding namespace, written as the encodingStyle of each operation.
constexpr std::string_view NsCodificacaoSoap = "http://schemas.xmlsoap.org/soap/encoding/";

// Value, code on the wire and description. The three regime conversions of the provider all read
// this table, so writer and reader agree: retImune goes out as "4", and "4" is read back as
// retImune. The codes are not consecutive, so they cannot be worked out from a position.
const TCodigoMembro RegimeGeisWeb[] = {
    {retSimplesNacional, "1", "1 - Simples Nacional"},
    {retMicroempresarioIndividual, "2", "2 - Microempresário Individual (MEI)"},
    {retImune, "4", "4 - Imune"},
    {retOutros, "6", "6 - Outros/Sem Vinculo"},
};

// An empty element such as "<DtFinal/>", for query fields that must be present but have no value.
std::string ElementoCurto(std::string_view nome) { return "<" + std::string(nome) + "/>"; }

// The provider's namespace: the city table's XML namespace, else the one
// under the host of the service address.
std::string NameSpaceGeisWeb(const TREZoNFSeXProvider& p, const std::string& url) {
    // Trimmed, so that a table entry of blanks counts as none. The const_cast is there because p
    // is const while the configuration is reached through a non-const reference.
    std::string ns = rtl::Trim(XmlNameSpaceCidade(const_cast<TREZoNFSeXProvider&>(p).ConfigWebServices(),
                                                  AmbienteHomologacao(p)));
    if (!ns.empty()) return ns;
    // When no host can be had from the address, "localhost" takes its place, so the function never
    // returns an empty namespace.
    const std::string host = HostDaUrl(url);
    return "https://" + (host.empty() ? std::string("localhost") : host) + "/xsd/envio_lote_rps.xsd";
}

}  // namespace

// Builds the whole "Rps" tree from FNFSe by hand. The order of the statements is the order of the
// elements in the document, so moving a line changes the layout that is sent.
class TNFSeW_GeisWeb : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_GeisWeb"; }

    bool GerarXml() override {
        // Runs before the two options below, so that the point as decimal separator and the kept
        // decimals stand whatever it sets.
        Configuracao();
        FOpcoes.SeparadorDecimal = ".";
        FOpcoes.SuprimirDecimais = false;
        // Alerts and the previous document are dropped first, so a second call does not mix its
        // result with that of the first.
        FAlertas.clear();
        LimparDocumento();
        TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        xml::TXmlElementoPtr raiz = CriarElemento("Rps");
        // The same configured namespace that PrepararRpsLote writes on the entry in the batch. The
        // RPS is signed in between, so the two must stay equal.
        const std::string& ns = FProvedor->ConfigMsgDados().XmlRps.xmlns;
        if (!ns.empty()) raiz->DeclararNamespace(ns);
        // The length limit is the only setting that differs between the text fields; the others
        // are fixed here.
        auto texto = [&](xml::TXmlElemento& g, std::string_view nome, int max, std::string_view valor) {
            g.Adicionar(AdicionarCampo(fkStr, "#1", nome, 1, max, 1, valor, ""));
        };
        auto valor = [&](xml::TXmlElemento& g, std::string_view nome, rtl::Currency x) {
            g.Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, 13, 1, x, ""));
        };
        // Appends a group to pai and returns a reference for filling it. The reference is taken
        // before the move, as e is empty afterwards; the move hands over the pointer and leaves
        // the element in place, so the reference stays good while the tree lives.
        auto grupo = [&](xml::TXmlElemento& pai, std::string_view nome) -> xml::TXmlElemento& {
            auto e = CriarElemento(nome);
            xml::TXmlElemento& r = *e;
            pai.Adicionar(std::move(e));
            return r;
        };
        xml::TXmlElemento& id = grupo(*raiz, "IdentificacaoRps");
        id.Adicionar(AdicionarCampo(fkInt, "#1", "NumeroRps", 1, 8, 1, n.IdentificacaoRps.Numero, ""));
        raiz->Adicionar(AdicionarCampo(fkDatBR, "#1", "DataEmissao", 1, 10, 1, n.DataEmissao, ""));

        xml::TXmlElemento& s = grupo(*raiz, "Servico");
        xml::TXmlElemento& vl = grupo(s, "Valores");
        valor(vl, "ValorServicos", v.ValorServicos);
        valor(vl, "BaseCalculo", v.BaseCalculo);
        vl.Adicionar(AdicionarCampo(fkDe2, "#1", "Aliquota", 1, 13, 1, v.Aliquota, ""));
        // Only the digits go out, at most four: "14.01" becomes "1401".
        texto(s, "CodigoServico", 4, rtl::SomenteNumeros(n.Servico.ItemListaServico));
        texto(s, "TipoLancamento", 1, TipoLancamentoToStr(n.Servico.TipoLancamento));
        texto(s, "Discriminacao", 1500, n.Servico.Discriminacao);
        texto(s, "MunicipioPrestacaoServico", 100, n.Servico.MunicipioPrestacaoServico);

        xml::TXmlElemento& ip = grupo(grupo(*raiz, "PrestadorServico"), "IdentificacaoPrestador");
        texto(ip, "CnpjCpf", 14, n.Prestador.IdentificacaoPrestador.CpfCnpj);
        texto(ip, "InscricaoMunicipal", 16, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
        // The regime sits with the provider's identification and is written as a code of
        // RegimeGeisWeb, "1" for retSimplesNacional.
        texto(ip, "Regime", 1, FProvedor->RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));

        const TDadosTomador& t = n.Tomador;
        xml::TXmlElemento& tm = grupo(*raiz, "TomadorServico");
        texto(grupo(tm, "IdentificacaoTomador"), "CnpjCpf", 14, t.IdentificacaoTomador.CpfCnpj);
        texto(tm, "RazaoSocial", 100, t.RazaoSocial);
        xml::TXmlElemento& en = grupo(tm, "Endereco");
        texto(en, "Rua", 60, t.Endereco.Endereco);
        texto(en, "Numero", 10, t.Endereco.Numero);
        texto(en, "Bairro", 50, t.Endereco.Bairro);
        // "Cidade" carries the municipality code of the customer, not the name of the city;
        // LerEndereco keeps only the digits when it reads the field back.
        texto(en, "Cidade", 40, t.Endereco.CodigoMunicipio);
        texto(en, "Estado", 2, t.Endereco.UF);
        texto(en, "Cep", 11, t.Endereco.CEP);

        xml::TXmlElemento& og = grupo(*raiz, "OrgaoGerador");
        // Taken from the provider's address. The note's own OrgaoGerador, which the reader fills,
        // is not used for writing.
        texto(og, "CodigoMunicipio", 10, n.Prestador.Endereco.CodigoMunicipio);
        texto(og, "Uf", 2, n.Prestador.Endereco.UF);

        xml::TXmlElemento& oi = grupo(*raiz, "OutrosImpostos");
        valor(oi, "Pis", v.ValorPis);
        valor(oi, "Cofins", v.ValorCofins);
        valor(oi, "Csll", v.ValorCsll);
        valor(oi, "Irrf", v.ValorIr);
        valor(oi, "Inss", v.ValorInss);
        // Must come last: raiz is given away here, and every group above was filled through a
        // reference into its tree.
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

// Reads both kinds of document into FNFSe. What the two share is in LerGrupos; LerNfse adds the
// number, verification code, dates, regime and link that only a note has.
class TNFSeR_GeisWeb : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_GeisWeb"; }

    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        const TNo x = doc.Root();
        TNFSe& n = *FNFSe;
        // Any text that names "Nfse" is a note.
        if (Arquivo.find("Nfse") != std::string::npos) {
            // The kind is recorded in the note and in the reader alike.
            n.tpXML = tpXML = txmlNFSe;
            LerNfse(x);
        } else {
            n.tpXML = tpXML = txmlRPS;
            LerRps(x);
        }
        return true;
    }

private:
    using TNo = xml::TXmlNode;
    static constexpr uint8_t Br = fkDatBR;

    // Leaves the number alone when the group is absent, which LerNfse relies on: it may already
    // have taken the number from "IdentificacaoNfse".
    void LerIdentificacaoRps(const TNo& x) {
        if (const TNo i = x.Child("IdentificacaoRps"); !i.IsNull()) FNFSe->IdentificacaoRps.Numero = Texto(i, "NumeroRps");
    }
    void LerNfse(const TNo& x) {
        TNFSe& n = *FNFSe;
        if (const TNo i = x.Child("IdentificacaoNfse"); !i.IsNull()) {
            n.Numero = Texto(i, "Numero");
            // The number may come as "Numero" or as "NumeroNfse"; the second is read only when the
            // first is empty. LerRespostaCancelaNFSe looks for it in the same order.
            if (n.Numero.empty()) n.Numero = Texto(i, "NumeroNfse");
            n.CodigoVerificacao = Texto(i, "CodigoVerificacao");
            n.IdentificacaoRps.Numero = Texto(i, "NumeroRps");
        }
        // Comes after the block above, so an "IdentificacaoRps" group, where there is one, has the
        // last word on the RPS number.
        LerIdentificacaoRps(x);
        n.DataEmissao = DataPorTipo(x, "DataEmissao", Br);
        n.dhRecebimento = DataPorTipo(x, "DataLancamento", Br);
        n.Competencia = DataPorTipo(x, "Competencia", Br);
        bool ok = true;
        // Read directly under the root of the note, whereas the writer puts it inside
        // "IdentificacaoPrestador".
        n.RegimeEspecialTributacao = FProvedor->StrToRegimeEspecialTributacao(ok, Texto(x, "Regime"));
        LerGrupos(x);
        // The XML reader has undone one level of escaping; an "&amp;" still in the text was
        // escaped twice. "a=1&amp;b=2" becomes "a=1&b=2", which a browser can follow.
        n.Link = rtl::StringReplace(Texto(x, "LinkConsulta"), "&amp;", "&", rtl::rfReplaceAll);
    }
    void LerRps(const TNo& x) {
        FNFSe->DataEmissao = DataPorTipo(x, "DataEmissao", Br);
        LerIdentificacaoRps(x);
        LerGrupos(x);
    }
    // Every group is optional: one that is absent leaves the fields of the note as they were, so
    // what the note held before is kept.
    void LerGrupos(const TNo& x) {
        TNFSe& n = *FNFSe;
        TDadosServico& s = n.Servico;
        TValores& v = s.Valores;
        if (const TNo g = x.Child("Servico"); !g.IsNull()) {
            if (const TNo vl = g.Child("Valores"); !vl.IsNull()) {
                v.ValorServicos = Moeda(vl, "ValorServicos");
                v.BaseCalculo = Moeda(vl, "BaseCalculo");
                v.Aliquota = Decimal(vl, "Aliquota");
                v.ValorIss = Moeda(vl, "IssDevido");
                v.ValorIssRetido = Moeda(vl, "IssRetido");
                // The INSS as the note holds it at this point (the document's
                // own comes with "OutrosImpostos", read later).
                v.ValorLiquidoNfse = v.ValorServicos - v.ValorInss - v.ValorIssRetido;
                // This reader does not take the discounts from the document; they are those the
                // note already holds. With services of 1000.00 and both discounts zero, the total
                // is 1000.00.
                v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
            }
            s.ItemListaServico = Texto(g, "CodigoServico");
            // The description is looked up by the code read just above, and both are copied
            // further down as the municipal tax code and its description.
            s.DescricaoAtividade = ObterDescricaoServico(s.ItemListaServico);
            // Line breaks are restored before the text is split into items, so that
            // LerItensDiscriminacao works on the description with its breaks in place.
            s.Discriminacao = RestaurarQuebras(Texto(g, "Discriminacao"));
            LerItensDiscriminacao(s.Discriminacao);
            s.CodigoMunicipio = Texto(g, "MunicipioPrestacaoServico");
            s.CodigoTributacaoMunicipio = s.ItemListaServico;
            s.DescricaoTributacaoMunicipio = s.DescricaoAtividade;
            bool ok = true;
            s.TipoLancamento = StrToTipoLancamento(ok, Texto(g, "TipoLancamento"));
            // tlC alone marks the note as cancelled; any other type makes it normal, also when the
            // note was held as cancelled before.
            n.SituacaoNfse = s.TipoLancamento == tlC ? snCancelado : snNormal;
        }
        if (const TNo g = x.Child("PrestadorServico"); !g.IsNull()) {
            TDadosPrestador& p = n.Prestador;
            if (const TNo i = g.Child("IdentificacaoPrestador"); !i.IsNull()) {
                p.IdentificacaoPrestador.CpfCnpj = Texto(i, "CnpjCpf");
                p.IdentificacaoPrestador.InscricaoMunicipal = Texto(i, "InscricaoMunicipal");
            }
            p.RazaoSocial = Texto(g, "RazaoSocial");
            // The provider's city is kept as written; for the customer, further down, the flag is
            // true and only the digits stay.
            if (const TNo e = g.Child("Endereco"); !e.IsNull()) LerEndereco(e, p.Endereco, false);
            if (const TNo c = g.Child("Contato"); !c.IsNull()) {
                p.Contato.Telefone = Texto(c, "Telefone");
                p.Contato.Email = Texto(c, "Email");
            }
        }
        if (const TNo g = x.Child("TomadorServico"); !g.IsNull()) {
            TDadosTomador& t = n.Tomador;
            if (const TNo i = g.Child("IdentificacaoTomador"); !i.IsNull())
                t.IdentificacaoTomador.CpfCnpj = Texto(i, "CnpjCpf");
            t.RazaoSocial = Texto(g, "RazaoSocial");
            if (const TNo e = g.Child("Endereco"); !e.IsNull()) LerEndereco(e, t.Endereco, true);
        }
        if (const TNo g = x.Child("OrgaoGerador"); !g.IsNull()) {
            n.OrgaoGerador.CodigoMunicipio = Texto(g, "CodigoMunicipio");
            n.OrgaoGerador.Uf = Texto(g, "Uf");
        }
        if (const TNo g = x.Child("OutrosImpostos"); !g.IsNull()) {
            v.ValorPis = Moeda(g, "Pis");
            v.ValorCofins = Moeda(g, "Cofins");
            v.ValorCsll = Moeda(g, "Csll");
            v.ValorIr = Moeda(g, "Irrf");
            v.ValorInss = Moeda(g, "Inss");
            // Summed only when the group is present. For example 6.50 + 30.00 + 10.00 + 15.00 +
            // 0.00 gives 61.50.
            v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorIr + v.ValorInss;
        }
    }
    // With somenteDigitos, "Cidade" is reduced to its digits, so "123-4" gives "1234" and a name
    // without digits gives an empty text.
    void LerEndereco(const TNo& e, TEndereco& d, bool somenteDigitos) {
        d.Endereco = Texto(e, "Rua");
        d.Numero = Texto(e, "Numero");
        d.Bairro = Texto(e, "Bairro");
        d.xMunicipio = somenteDigitos ? rtl::SomenteNumeros(Texto(e, "Cidade")) : Texto(e, "Cidade");
        d.UF = Texto(e, "Estado");
        d.CEP = Texto(e, "Cep");
    }
};

// The same operation name n runs through the whole call: SOAP action, operation element, string
// part and answer. A new service therefore needs only a case in the switch, as long as it follows
// that pattern.
class TREZoNFSeXWebserviceGeisWeb : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    // The production path carries the city's alias ("AliasCidade").
    std::string Alias;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {UTF8, Corpo, Entidades, EspacosTodos, Quebras, EComercial, Aparar});
    }

protected:
    bool MontarChamada(TServicoNFSe servico, const std::string&, const std::string& mensagem,
                       TChamadaSoap& c) override {
        std::string n;
        switch (servico) {
            case svRecepcionarSincrono: n = "EnviaLoteRps"; break;
            case svConsultarLote: n = "ConsultaLoteRps"; break;
            case svConsultarNFSe: n = "ConsultaNfse"; break;
            case svConsultarLinkNFSe: n = "GeraPDFNFSe"; break;
            case svCancelarNFSe: n = "CancelaNfse"; break;
            // A service without an operation here is refused before anything is written to c.
            default: return false;
        }
        // Only production uses the alias: "abc" gives "producao/abc", while the test path is the
        // same for every city. The alias must be set before the call, which NovoWebservice does.
        const std::string caminho = Homologacao() ? std::string("homologacao/modelo") : "producao/" + Alias;
        // This text is both the start of the SOAP action and the namespace of the "geis" prefix.
        // It takes only the host from the configured address; the path is built here.
        const std::string urn = "urn:https://" + HostDaUrl(URL) + "/" + caminho + "/webservice/GeisWebServiceImpl.php";
        c.Acao = urn + "#" + n;
        // The request is the text of the string part: "&" escaped too, so
        // that the document the service reads is the one that was signed.
        c.Corpo = "<geis:" + n + " soapenv:encodingStyle=\"" + std::string(NsCodificacaoSoap) + "\"><" + n +
                  " xsi:type=\"xsd:string\">" + Carregar(mensagem, cgEscapado) + "</" + n + "></geis:" + n + ">";
        // The same name stands twice on purpose of the list's two places: for a batch both are
        // "EnviaLoteRpsResposta".
        c.Respostas = {n + "Resposta", n + "Resposta"};
        // The body writes xsi:type="xsd:string" and a "geis:" element, so all three prefixes have
        // to be declared or the request is not well-formed under XML namespaces.
        c.NameSpaces = {DeclaracaoNS("xsi", "http://www.w3.org/2001/XMLSchema-instance"),
                        DeclaracaoNS("xsd", "http://www.w3.org/2001/XMLSchema"), DeclaracaoNS("geis", urn)};
        return true;
    }
};

// Each service is a pair: a MontarPedido method writes the request text into r.ArquivoEnvio, or
// records an error and leaves it unwritten, and a LerResposta method reads the answer. The readers
// share Mensagens for the service's messages, and all but the batch sending and the link query
// load their notes through Carregar.
class TREZoNFSeProviderGeisWeb : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador.clear();
        g.ModoEnvio = mdLoteSincrono;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarNfse = s.CancelarNfse = true;
        s.ConsultarLinkNfse = true;
        FConfigAssinar.Rps = true;
        // The address of the batch service supplies the host for the namespace when the city table
        // has none. The result reaches the RPS writer and the batch through the xmlns fields of
        // FConfigMsgDados.
        SetXmlNameSpace(NameSpaceGeisWeb(*this, GetURLServico(svRecepcionarSincrono)));
        FConfigMsgDados.XmlRps.InfElemento = "Rps";
        FConfigMsgDados.XmlRps.DocElemento = "Rps";
        SetSchemas("***");
        TConfigSchemas& c = FConfigSchemas;
        // The file names follow SetSchemas, so that the general setting does not replace them.
        c.RecepcionarSincrono = "envio_lote_rps.xsd";
        c.ConsultarLote = "consulta_lote_rps.xsd";
        c.ConsultarNFSe = "consulta_nfse.xsd";
        c.CancelarNFSe = "cancela_nfse.xsd";
        c.ConsultarLinkNFSe = "baixa_nfse_pdf.xsd";
        // The installation does not carry the service's schemas.
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_GeisWeb>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_GeisWeb>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        auto w = NovoWebserviceMembro<TREZoNFSeXWebserviceGeisWeb>(*this, servico);
        // The cast holds because the line above asks for exactly this class. The alias is handed
        // over here and nowhere else in the provider.
        static_cast<TREZoNFSeXWebserviceGeisWeb&>(*w).Alias = FConfigGeral.Params.ValorParametro("AliasCidade");
        return w;
    }

    std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override {
        return CodigoDoValor(RegimeGeisWeb, v);
    }
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override {
        return static_cast<TnfseRegimeEspecialTributacao>(ValorDoCodigo(RegimeGeisWeb, s, retSimplesNacional, ok));
    }
    std::string RegimeEspecialTributacaoToDescricao(TnfseRegimeEspecialTributacao v) override {
        return DescricaoDoValor(RegimeGeisWeb, v);
    }

    // ----- Batch
    std::string PrepararRpsLote(std::string_view x) override {
        // The root tag is written anew with the namespace as its only attribute, and the content
        // of the element goes in as it is. Other attributes of the old root are lost.
        return "<Rps xmlns=\"" + xml::EscapeAttribute(FConfigMsgDados.XmlRps.xmlns) + "\">" +
               ConteudoDoElemento(x, "Rps") + "</Rps>";
    }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        // p.Xml holds the RPS entries; line breaks are removed from them, while the number and the
        // CNPJ are escaped as plain values. Unlike the queries below, the batch root declares a
        // namespace.
        r.ArquivoEnvio = "<EnviaLoteRps xmlns=\"" + xml::EscapeAttribute(FConfigMsgDados.LoteRps.xmlns) + "\">" +
                         ElementoEscapado("CnpjCpf", Cnpj()) + ElementoEscapado("NumeroLote", r.NumeroLote) + RemoverQuebrasLinha(p.Xml) +
                         "</EnviaLoteRps>";
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            // The service's messages are recorded first, so when no note comes back the reason it
            // gave stands before the general NenhumaNFSe error.
            Mensagens(raiz, r);
            const auto notas = raiz.Children("Nfse");
            if (notas.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            for (const xml::TXmlNode& x : notas) {
                // Each note overwrites the fields of r, so with several notes the response ends up
                // with the values of the last one.
                r.Data = TNFSeRClass::DataPorTipo(x, "DataLancamento", fkDatBR);
                r.Link = rtl::StringReplace(TNFSeRClass::Texto(x, "LinkConsulta"), "&amp;", "&", rtl::rfReplaceAll);
                const xml::TXmlNode id = x.Child("IdentificacaoNfse");
                // A note without identification is skipped, though its date and link have already
                // gone into r.
                if (id.IsNull()) continue;
                r.NumeroNota = TNFSeRClass::Texto(id, "NumeroNfse");
                r.CodigoVerificacao = TNFSeRClass::Texto(id, "CodigoVerificacao");
                TNotaFiscal* nota = FAOwner->NotasFiscais().FindByRps(TNFSeRClass::Texto(id, "NumeroRps"));
                // The search may find no note for the RPS; what counts from here on is the pointer
                // CarregarXmlNfse returns, and a null one means there is nothing to save.
                nota = CarregarXmlNfse(nota, x);
                if (!nota) continue;
                // Number and code are set before the save, so that the note has them when
                // SalvarXmlNfse runs.
                nota->NFSe().Numero = r.NumeroNota;
                nota->NFSe().CodigoVerificacao = r.CodigoVerificacao;
                SalvarXmlNfse(*nota);
            }
        });
    }

    // ----- Batch query
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        // Without a batch number no request is written; the error is the whole outcome.
        if (r.NumeroLote.empty()) return void(r.Erros.Adicionar(erros::NumeroLote));
        // The CNPJ goes in twice, as the one who asks and as the provider asked about; here both
        // are the issuer.
        r.ArquivoEnvio = "<ConsultaLoteRps>" + ElementoEscapado("CnpjCpf", Cnpj()) + "<Consulta>" +
                         ElementoEscapado("CnpjCpfPrestador", Cnpj()) + ElementoEscapado("NumeroLote", r.NumeroLote) +
                         "</Consulta></ConsultaLoteRps>";
    }
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r);
            // This answer carries its notes as "Rps" elements, where the other answers use "Nfse".
            const auto notas = raiz.Children("Rps");
            if (notas.empty()) return void(r.Erros.Adicionar(erros::NenhumRpsRetornado));
            for (const xml::TXmlNode& x : notas) {
                // The RPS number is taken from the note's identification, and from that of the RPS
                // only when the first is empty.
                std::string rps = TNFSeRClass::Texto(x.Child("IdentificacaoNfse"), "NumeroRps");
                if (rps.empty()) rps = TNFSeRClass::Texto(x.Child("IdentificacaoRps"), "NumeroRps");
                Carregar(rps, x);
            }
        });
    }

    // ----- NFS-e query (by number, range or period, page by page)
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        if (i.NumeroIniNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        // MontarChamada knows svConsultarNFSe and not the separate queries by number or range, so
        // the method is set to it here.
        r.Metodo = svConsultarNFSe;
        // A range whose ends have the same digits is a single note: "12" to "12" drops the end and
        // is asked by "NumeroNfse". This changes the caller's query data, not a copy.
        if (rtl::SomenteNumeros(i.NumeroIniNFSe) == rtl::SomenteNumeros(i.NumeroFinNFSe)) i.NumeroFinNFSe.clear();
        const std::string ini = rtl::SomenteNumeros(i.NumeroIniNFSe), fim = rtl::SomenteNumeros(i.NumeroFinNFSe);
        // A date of zero means that none was given.
        const bool semDatas = i.DataInicial == 0 && i.DataFinal == 0;
        std::string selecao;
        // The service gets all five fields, the unused ones empty. From "10" to "15", "NumeroNfse"
        // and both dates are empty, with "NumeroInicial" 10 and "NumeroFinal" 15.
        if (!ini.empty() && fim.empty() && semDatas)
            selecao = ElementoEscapado("NumeroNfse", ini) + ElementoCurto("DtInicial") + ElementoCurto("DtFinal") + ElementoCurto("NumeroInicial") +
                      ElementoCurto("NumeroFinal");
        else if (!ini.empty() && !fim.empty() && semDatas)
            selecao = ElementoCurto("NumeroNfse") + ElementoCurto("DtInicial") + ElementoCurto("DtFinal") + ElementoEscapado("NumeroInicial", ini) +
                      ElementoEscapado("NumeroFinal", fim);
        else if (ini.empty() && fim.empty() && i.DataInicial > 0 && i.DataFinal > 0)
            selecao = ElementoCurto("NumeroNfse") + ElementoEscapado("DtInicial", rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial)) +
                      ElementoEscapado("DtFinal", rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal)) + ElementoCurto("NumeroInicial") +
                      ElementoCurto("NumeroFinal");
        // One request brings one page; i.Pagina says which, and the next page takes another call.
        r.ArquivoEnvio = "<ConsultaNfse>" + ElementoEscapado("CnpjCpf", Cnpj()) + "<Consulta>" +
                         ElementoEscapado("CnpjCpfPrestador", Cnpj()) + selecao + ElementoEscapado("Pagina", std::to_string(i.Pagina)) +
                         "</Consulta></ConsultaNfse>";
    }
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override { LerNotas(r); }

    // ----- Link query
    void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        const TInfConsultaLinkNFSe& i = *r.InfConsultaLinkNFSe;
        // The checks stop at the first failure, so one call reports at most one of the three
        // errors.
        const std::string& cnpj = FAOwner->Configuracoes().Geral().Emitente.CNPJ;
        if (cnpj.empty()) return void(r.Erros.Adicionar(erros::CNPJEmitente));
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.CNPJCPFTomador.empty()) return void(r.Erros.Adicionar(erros::CNPJTomador));
        // The CNPJ as configured, punctuation included.
        r.ArquivoEnvio = "<GeraPDFNFSe>" + ElementoEscapado("CnpjCpf", cnpj) + "<Baixa>" + ElementoEscapado("NumeroNfse", i.NumeroNFSe) +
                         ElementoEscapado("Tomador", i.CNPJCPFTomador) + "</Baixa></GeraPDFNFSe>";
    }
    void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r);
            // Number and link stand directly under the root of this answer, and no note is loaded
            // or saved.
            r.NumeroNota = TNFSeRClass::Texto(raiz, "NumeroNfse");
            r.Link = TNFSeRClass::Texto(raiz, "Link");
        });
    }

    // ----- Cancellation
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        r.ArquivoEnvio = "<CancelaNfse>" + ElementoEscapado("CnpjCpf", Cnpj()) + "<Cancela>" +
                         ElementoEscapado("CnpjCpfPrestador", Cnpj()) + ElementoEscapado("NumeroNfse", i.NumeroNFSe) +
                         "</Cancela></CancelaNfse>";
    }
    // Cancellation counts as done only when the answer gives back the requested note with type
    // "C". Messages from the service, an answer without notes and a note not shown as cancelled
    // each end in an error.
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r);
            r.NumeroLote = TNFSeRClass::Texto(raiz, "NumeroLote");
            // (the service's verdict is the note asked given back as a
            // cancelled entry, its "TipoLancamento" "C"; nothing else is taken)
            const auto notas = raiz.Children("Nfse");
            // (a refusal is the service's own messages: "X203" only where it gave none)
            if (!r.Erros.Empty()) {
                // Notes that come along with a refusal are still loaded and saved. The test for an
                // empty list keeps LerNfses from adding its own error to those of the service.
                if (!notas.empty()) LerNfses(raiz, r);
                return;
            }
            // Neither message nor note: LerNfses records NenhumaNFSe, so silence is not taken for
            // success.
            if (notas.empty()) return LerNfses(raiz, r);
            const std::string& pedida = r.InfCancelamento->NumeroNFSe;
            std::string lancamento;
            bool achada = false;
            for (const xml::TXmlNode& x : notas) {
                const xml::TXmlNode id = x.Child("IdentificacaoNfse");
                std::string numero = TNFSeRClass::Texto(id, "Numero");
                if (numero.empty()) numero = TNFSeRClass::Texto(id, "NumeroNfse");
                // Compared as text, with blanks trimmed only on the answer's side: "0012" is not
                // "12".
                if (rtl::Trim(numero) != pedida) continue;
                achada = true;
                // A matching entry that is not cancelled does not end the search, as a later entry
                // for the same note may be the cancelled one. lancamento keeps the last type seen,
                // for the error text.
                lancamento = rtl::Trim(TNFSeRClass::Texto(x.Child("Servico"), "TipoLancamento"));
                // The case of the letter does not matter. Once confirmed, all the notes of the
                // answer are loaded, not just the requested one.
                if (rtl::SameText(lancamento, "C")) return LerNfses(raiz, r);
            }
            // Reached only when no entry confirmed the cancellation. The text tells three cases
            // apart: the note is not in the answer, it has no type, or it has another one, which
            // is quoted.
            r.Erros.AdicionarCancelamentoNaoConfirmado(
                !achada ? "a resposta não traz a NFS-e " + pedida
                        : lancamento.empty() ? "a NFS-e " + pedida + " volta sem o TipoLancamento"
                                             : "a NFS-e " + pedida + " volta com o TipoLancamento \"" + lancamento +
                                                   "\", não cancelada (C)");
        });
    }

private:
    // Digits only: "12.345.678/0001-90" becomes "12345678000190". The link query does not go
    // through here.
    std::string Cnpj() const { return rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.CNPJ); }
    // One error for each "Msg": "Erro" the code, "Status" the text.
    static void Mensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        // Every "Msg" is recorded as an error whatever its code, and LerRespostaCancelaNFSe relies
        // on that to recognise a refusal.
        for (const xml::TXmlNode& m : raiz.Children("Msg"))
            r.Erros.Adicionar(TNFSeRClass::Texto(m, "Erro"), TNFSeRClass::Texto(m, "Status"), "");
    }
    // The common path for a returned note: find it by its RPS number, load the XML into it and
    // save it, unless loading gives back no note.
    void Carregar(const std::string& rps, const xml::TXmlNode& x) {
        TNotaFiscal* nota = FAOwner->NotasFiscais().FindByRps(rps);
        nota = CarregarXmlNfse(nota, x);
        if (nota) SalvarXmlNfse(*nota);
    }
    void LerNfses(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        const auto notas = raiz.Children("Nfse");
        // An answer without notes is an error here, added after any messages the caller has
        // already recorded.
        if (notas.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
        for (const xml::TXmlNode& x : notas) Carregar(TNFSeRClass::Texto(x.Child("IdentificacaoNfse"), "NumeroRps"), x);
    }
    void LerNotas(TNFSeWebserviceResponse& r) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r);
            LerNfses(raiz, r);
        });
    }
};

namespace membros {
void RegistrarGeisWeb() { RegistrarClasseProvedor<TREZoNFSeProviderGeisWeb>("TREZoNFSeProviderGeisWeb"); }
}  // namespace membros

}  // namespace quarv::nfse
