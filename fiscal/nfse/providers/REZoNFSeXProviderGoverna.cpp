// Governa: documents of its own layout ("tc" groups, "ts" values, decimals
// with a comma), every request opened by the registration, the file version
// and the access key; SOAP 1.1 with each request escaped in
// "tem:pArquivoXML". The batch, the query by RPS and the cancellation answer
// with their per-note results, so nothing is polled. Nothing signed, no
// client certificate.
#include <functional>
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

// Writes the RPS document, wraps it in requests, posts them and turns the answers into notes,
// summaries and errors. The provider creates the writer, the reader and the transport, and gives
// the transport its namespace. Configuracao runs before a request is built, since Cabecalho sends
// the VersaoArquivo stored there. An answer passes through LerGoverna, which stops at an empty
// one, then Mensagens, which collects refusals, then the operation's own lambda. Writer and reader
// share the RPS element names, so a name changed in one has to change in the other.
constexpr std::string_view NsGoverna = "http://tempuri.org/";


// The text of the named child, or the whole text of the element when it is
// empty.
std::string TextoOuTudo(const xml::TXmlNode& e, std::string_view nome) {
    // The child is tried first and then the element's own text, so a message sent as bare text
    // inside the element still gives a description instead of an empty one.
    std::string d = TNFSeRClass::Texto(e, nome);
    return d.empty() ? std::string(rtl::Trim(e.Text())) : d;
}

}  // namespace

// Writer of the RPS. The order of the calls in GerarXml is the order of the elements in the
// document, so a moved line changes the layout.
class TNFSeW_Governa : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Governa"; }

    // The result is true whatever the note holds: too many items, for one, leave an alert and not
    // a failure, so a caller has to look at the alerts as well.
    bool GerarXml() override {
        Configuracao();
        FAlertas.clear();
        // Set after Configuracao, so whatever it puts in the options these two values hold for the
        // fields below; the comma has to be in place before the first decimal field is built.
        FOpcoes.SeparadorDecimal = ",";
        FOpcoes.SuprimirDecimais = false;
        LimparDocumento();
        TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        const TDadosTomador& t = n.Tomador;
        xml::TXmlElementoPtr raiz = CriarElemento("tcRps");
        const std::string& ns = FProvedor->ConfigMsgDados().XmlRps.xmlns;
        if (!ns.empty()) raiz->DeclararNamespace(ns);
        auto inf = CriarElemento("tcInfRps");
        xml::TXmlElemento& e = *inf;
        auto texto = [&](xml::TXmlElemento& g, std::string_view nome, int min, int max, std::string_view valor,
                         std::string_view descricao = "") {
            g.Adicionar(AdicionarCampo(fkStr, "#1", nome, min, max, 1, valor, descricao));
        };
        auto valor = [&](std::string_view nome, rtl::Currency x) {
            e.Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, 16, 1, x, ""));
        };
        texto(e, "tsNumRps", 1, 10, n.IdentificacaoRps.Numero, "Numero do RPS");
        texto(e, "tsCodVer", 1, 10, n.CodigoVerificacao);
        texto(e, "tsVrsImp", 1, 1, FProvedor->ConfigGeral().Params.ValorParametro("VersaoImpressao"));
        texto(e, "tsNumDocTmd", 11, 14, t.IdentificacaoTomador.CpfCnpj);
        texto(e, "tsInsEstTmd", 1, 20, t.IdentificacaoTomador.InscricaoEstadual);
        texto(e, "tsTlfTmd", 1, 11, t.Contato.Telefone);
        texto(e, "tsInsMunTmd", 1, 20, t.IdentificacaoTomador.InscricaoMunicipal);
        texto(e, "tsNomTmd", 5, 100, t.RazaoSocial);
        texto(e, "tsDesEndTmd", 5, 100, t.Endereco.Endereco);
        texto(e, "tsNomBaiTmd", 1, 60, t.Endereco.Bairro);
        texto(e, "tsNomCidTmd", 1, 60, t.Endereco.xMunicipio);
        texto(e, "tsCodEstTmd", 2, 2, t.Endereco.UF);
        texto(e, "tsCEPTmd", 8, 8, t.Endereco.CEP);
        texto(e, "tsEmlTmd", 1, 50, t.Contato.Email);
        texto(e, "tsCodAti", 4, 10, n.Servico.CodigoTributacaoMunicipio);
        e.Adicionar(AdicionarCampo(fkDe2, "#1", "tsPerAlq", 1, 15, 1, v.Aliquota, ""));
        // An empty text for RegRec chooses the shape of the document. With a regime come tsRegRec,
        // tsFrmRec, the dates and the place of service; without one come tsFrmTrb and tsTipRec.
        // The same test is repeated after the amounts, because the place of service stands behind
        // them.
        const std::string regime = RegRecToStr(n.RegRec);
        if (!regime.empty()) {
            texto(e, "tsRegRec", 1, 2, regime);
            texto(e, "tsFrmRec", 1, 2, FrmRecToStr(n.FrmRec));
            const std::string mes = rtl::FormatDateTime("mm", n.Competencia), ano = rtl::FormatDateTime("yyyy", n.Competencia);
            const std::string data = rtl::FormatDateTime("yyyymmdd", n.DataEmissao);
            const TVersaoNFSe versao = FProvedor->ConfigGeral().Versao;
            // Both versions carry the same month, year and date, in another order and under other
            // names. For competence March 2024 and issue on the 5th, ve101 gives tsMesCmp 03,
            // tsAnoCmp 2024, tsDatEmsRps 20240305; ve100 gives tsDatEmsRps 20240305, tsAnoCpt
            // 2024, tsMesCpt 03. Another version gets none of the three.
            if (versao == ve101) {
                texto(e, "tsMesCmp", 1, 4, mes);
                texto(e, "tsAnoCmp", 1, 4, ano);
                texto(e, "tsDatEmsRps", 8, 8, data);
            } else if (versao == ve100) {
                texto(e, "tsDatEmsRps", 8, 8, data);
                texto(e, "tsAnoCpt", 1, 4, ano);
                texto(e, "tsMesCpt", 1, 4, mes);
            }
        } else {
            texto(e, "tsFrmTrb", 1, 2, "11");
            texto(e, "tsTipRec", 1, 1, n.TipoRecolhimento);
        }
        valor("tsVlrRep", v.ValorRepasse);
        valor("tsVlrDed", v.ValorDeducoes);
        valor("tsVlrDsc", v.DescontoIncondicionado);
        valor("tsVlrPIS", v.ValorPis);
        valor("tsVlrCOFINS", v.ValorCofins);
        valor("tsVlrINSS", v.ValorInss);
        valor("tsVlrIR", v.ValorIr);
        valor("tsVlrCSLL", v.ValorCsll);
        valor("tsVlrOtrRtn", v.ValorOutrasRetencoes);
        if (!regime.empty()) {
            // Place of service: the note's own state and municipality when given, otherwise those
            // of the taker's address. The two fall back separately, so a note with just the state
            // filled takes the municipality from the taker.
            texto(e, "tsEstServ", 2, 2, n.Servico.UFPrestacao.empty() ? t.Endereco.UF : n.Servico.UFPrestacao);
            texto(e, "tsMunSvc", 1, 7,
                  n.Servico.CodigoMunicipio.empty() ? t.Endereco.CodigoMunicipio : n.Servico.CodigoMunicipio);
            texto(e, "tsDesOtrRtn", 1, 1000, v.DescricaoOutrasRetencoes);
        }
        texto(e, "tsObs", 1, 1000, n.OutrasInformacoes);
        auto itens = CriarElemento("tcItensRps");
        const TItemServicoCollection& l = n.Servico.ItemServico;
        // The limit gives one alert and cuts nothing: with 25 items the document still gets 25
        // tcItemRps groups.
        if (l.Count() > 20)
            AdicionarAlerta("#54", "tcItemRps", "", "Número de ocorrências maior que o máximo permitido - Máximo 20");
        for (int i = 0; i < l.Count(); ++i) {
            auto it = CriarElemento("tcItemRps");
            it->Adicionar(AdicionarCampo(fkInt, "#1", "tsSeqItem", 1, 2, 1, std::to_string(i + 1), ""));
            it->Adicionar(AdicionarCampo(fkStr, "#1", "tsDesSvc", 1, 100, 1, l[i].Descricao, ""));
            it->Adicionar(AdicionarCampo(fkDe2, "#1", "tsVlrUnt", 1, 16, 1, l[i].ValorUnitario, ""));
            itens->Adicionar(std::move(it));
        }
        e.Adicionar(std::move(itens));
        raiz->Adicionar(std::move(inf));
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

// Reader for two kinds of document, the RPS this provider writes ("ts" names) and the NFS-e of the
// service (names without that prefix). Both fill the same note object.
class TNFSeR_Governa : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_Governa"; }

    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        const TNo x = doc.Root();
        // The kind is decided by the text tcRps anywhere in the file, not by the root, so an RPS
        // wrapped in another element is recognised too. A document without it is read as an NFS-e.
        if (Arquivo.find("tcRps") != std::string::npos) {
            FNFSe->tpXML = tpXML = txmlRPS;
            LerRps(x);
        } else {
            FNFSe->tpXML = tpXML = txmlNFSe;
            LerNFSe(x);
        }
        // True does not mean that a note was found: both readers return early when their group is
        // missing and leave the fields of the note as they were, apart from tpXML.
        return true;
    }

private:
    using TNo = xml::TXmlNode;

    // The k-th item of the list, after one more was appended.
    TItemServicoCollectionItem& Item(int k) {
        TItemServicoCollection& l = FNFSe->Servico.ItemServico;
        // New appends at the end while k picks by position, so k has to be the length of the list
        // before the call. The two loops count from 0 and thus expect a list that is still empty.
        l.New();
        return l[k];
    }
    static rtl::TDateTime DataDigitos(const TNo& x, std::string_view nome) {
        const std::string t = Texto(x, nome);
        // Reads back the yyyymmdd form that the writer gives: "20240305" becomes 2024, 3 and 5.
        // The digits test keeps std::stoi away from text it would throw on; a value of another
        // form goes to Data.
        if (t.size() == 8 && rtl::SomenteNumeros(t) == t)
            return rtl::EncodeDate(std::stoi(t.substr(0, 4)), std::stoi(t.substr(4, 2)), std::stoi(t.substr(6, 2)));
        return Data(x, nome);
    }

    void LerRps(const TNo& raiz) {
        // tcInfRps may stand inside a tcRps child of the root, or directly under the root. When it
        // is found in neither place the note is left alone.
        TNo x = raiz.Child("tcRps");
        x = x.IsNull() ? raiz.Child("tcInfRps") : x.Child("tcInfRps");
        if (x.IsNull() && raiz.LocalName() == "tcRps") x = raiz.Child("tcInfRps");
        if (x.IsNull()) return;
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        TDadosTomador& t = n.Tomador;
        n.IdentificacaoRps.Numero = Texto(x, "tsNumRps");
        n.CodigoVerificacao = Texto(x, "tsCodVer");
        t.IdentificacaoTomador.CpfCnpj = Texto(x, "tsNumDocTmd");
        t.IdentificacaoTomador.InscricaoEstadual = Texto(x, "tsInsEstTmd");
        t.IdentificacaoTomador.InscricaoMunicipal = Texto(x, "tsInsMunTmd");
        t.RazaoSocial = Texto(x, "tsNomTmd");
        t.Endereco.Endereco = Texto(x, "tsDesEndTmd");
        t.Endereco.Bairro = Texto(x, "tsNomBaiTmd");
        t.Endereco.xMunicipio = Texto(x, "tsNomCidTmd");
        t.Endereco.UF = Texto(x, "tsCodEstTmd");
        t.Endereco.CEP = Texto(x, "tsCEPTmd");
        t.Contato.Email = Texto(x, "tsEmlTmd");
        n.Servico.CodigoTributacaoMunicipio = Texto(x, "tsCodAti");
        v.Aliquota = Decimal(x, "tsPerAlq");
        v.ValorRepasse = Moeda(x, "tsVlrRep");
        v.ValorDeducoes = Moeda(x, "tsVlrDed");
        v.DescontoIncondicionado = Moeda(x, "tsVlrDsc");
        v.ValorPis = Moeda(x, "tsVlrPIS");
        v.ValorCofins = Moeda(x, "tsVlrCOFINS");
        v.ValorInss = Moeda(x, "tsVlrINSS");
        v.ValorIr = Moeda(x, "tsVlrIR");
        v.ValorCsll = Moeda(x, "tsVlrCSLL");
        v.ValorOutrasRetencoes = Moeda(x, "tsVlrOtrRtn");
        v.DescricaoOutrasRetencoes = Texto(x, "tsDesOtrRtn");
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        n.Servico.UFPrestacao = Texto(x, "tsEstServ");
        n.Servico.CodigoMunicipio = Texto(x, "tsMunSvc");
        bool ok = true;
        n.RegRec = StrToRegRec(ok, Texto(x, "tsRegRec"));
        n.FrmRec = StrToFrmRec(ok, Texto(x, "tsFrmRec"));
        n.DataEmissao = DataDigitos(x, "tsDatEmsRps");
        n.TipoRecolhimento = Texto(x, "tsTipRec");
        n.OutrasInformacoes = RestaurarQuebras(Texto(x, "tsObs"));
        if (const TNo l = x.Child("tcItensRps"); !l.IsNull()) {
            rtl::Currency soma;
            int k = 0;
            for (const TNo& i : l.Children("tcItemRps")) {
                TItemServicoCollectionItem& it = Item(k++);
                it.Descricao = RestaurarQuebras(Texto(i, "tsDesSvc"));
                it.ValorUnitario = Moeda(i, "tsVlrUnt");
                it.Quantidade = 1;
                it.ValorTotal = it.ValorUnitario;
                soma = soma + it.ValorUnitario;
            }
            // Items of 100,00 and 50,00 with a discount of 10,00 give services of 150,00 and a
            // base of 140,00, and the ISS is taken from that base at the rate read above. The net
            // value set here is replaced further down.
            v.ValorServicos = v.ValorLiquidoNfse = soma;
            v.BaseCalculo = soma - v.DescontoIncondicionado;
            v.ValorIss = ValorNaAliquota(v.BaseCalculo, v.Aliquota);
        }
        // Withheld at source means that the whole ISS is withheld. The step needs FrmRec and the
        // ValorIss computed from the items, so it cannot move up.
        if (n.FrmRec == frmRetidoNaFonte) {
            v.IssRetido = stRetencao;
            v.ValorIssRetido = v.ValorIss;
        }
        // Final net value, once the withheld ISS is known. In the example above, with 6,00 of
        // federal retentions, no others and 7,00 of withheld ISS: 150 - 10 - 6 - 0 - 7 = 127,00,
        // while TotalNota, which leaves the retentions in, is 140,00.
        v.ValorLiquidoNfse = v.ValorServicos - v.DescontoIncondicionado - v.SomaRetencoesFederais -
                             v.ValorOutrasRetencoes - v.ValorIssRetido;
        v.TotalNota = v.ValorServicos - v.DescontoIncondicionado;
    }

    void LerNFSe(const TNo& raiz) {
        // The root may be Nfse itself or hold it as a child; with neither the note keeps its
        // values.
        TNo x = raiz.Child("Nfse");
        if (x.IsNull() && raiz.LocalName() == "Nfse") x = raiz;
        if (x.IsNull()) return;
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        n.Numero = Texto(x, "NumNot");
        n.CodigoVerificacao = Texto(x, "CodVer");
        n.DataEmissao = n.Competencia = Data(x, "DtemiNfse");
        n.TipoRecolhimento = Texto(x, "TipRec");
        n.OutrasInformacoes = RestaurarQuebras(Texto(x, "Obs"));
        n.IdentificacaoRps.Numero = Texto(x, "NumRps");
        TDadosPrestador& p = n.Prestador;
        p.RazaoSocial = Texto(x, "RzSocialPr");
        p.IdentificacaoPrestador.CpfCnpj = Texto(x, "CNPJPr");
        p.IdentificacaoPrestador.InscricaoEstadual = Texto(x, "IEPr");
        p.IdentificacaoPrestador.InscricaoMunicipal = Texto(x, "CodCadBic");
        p.Endereco.Endereco = Texto(x, "EndLogradouroPr");
        p.Endereco.Numero = Texto(x, "EndNumeroPr");
        p.Endereco.Bairro = Texto(x, "EndBairroPr");
        p.Endereco.Complemento = Texto(x, "EndComplPr");
        p.Endereco.xMunicipio = Texto(x, "EndCidadePr");
        p.Endereco.CEP = Texto(x, "EndCEPPr");
        p.Endereco.UF = Texto(x, "EndUFPr");
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = Texto(x, "NomTmd");
        t.IdentificacaoTomador.CpfCnpj = Texto(x, "NumDocTmd");
        t.IdentificacaoTomador.InscricaoEstadual = Texto(x, "InscricaoEstadual");
        t.Endereco.Endereco = Texto(x, "DesEndTmd");
        t.Endereco.Bairro = Texto(x, "NomBaiTmd");
        t.Endereco.xMunicipio = Texto(x, "NomCidTmd");
        t.Endereco.CEP = Texto(x, "CEPTmd");
        t.Endereco.UF = Texto(x, "CodEstTmd");
        n.Servico.CodigoCnae = Texto(x, "CodAti");
        n.Servico.Discriminacao = RestaurarQuebras(Texto(x, "DesSvc"));
        n.Servico.DescricaoServico = RestaurarQuebras(Texto(x, "DescricaoServ"));
        v.ValorServicos = Moeda(x, "VlrUnt");
        v.ValorPis = Moeda(x, "VlrPIS");
        v.ValorCofins = Moeda(x, "VlrCofins");
        v.ValorInss = Moeda(x, "VlrINSS");
        v.ValorIr = Moeda(x, "VlrIR");
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        // Cleared first because the loop adds to it: 2 units of 50,00 and 1 unit of 30,00 give
        // 130,00.
        v.ValorLiquidoNfse = rtl::Currency();
        int k = 0;
        for (const TNo& i : x.Children("ItemNfse")) {
            TItemServicoCollectionItem& it = Item(k++);
            it.Descricao = RestaurarQuebras(Texto(i, "DesSvc"));
            it.Quantidade = Decimal(i, "QdeSvc");
            it.ValorUnitario = Moeda(i, "VlrUnt");
            it.ValorTotal = it.ValorUnitario * it.Quantidade;
            v.ValorLiquidoNfse = v.ValorLiquidoNfse + it.ValorTotal;
        }
        ObterLink();
    }
};

// Transport. The operations differ in the name of the method and of the document in the answer;
// Chamar does the rest. Their first argument is not used.
class TREZoNFSeXWebserviceGoverna : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

    // Given by the provider's NovoWebservice after construction and needed before the first call.
    // It has to end in a slash, since Chamar joins the operation name straight to it.
    std::string NameSpace;

    std::string Recepcionar(const std::string&, const std::string& m) override {
        return Chamar("RecepcionarLoteRps", "tcRetornoLoteRps", m);
    }
    std::string ConsultarNFSeRps(const std::string&, const std::string& m) override {
        return Chamar("RecepcionarConsultaRPS", "tcRetornoConsultaRPS", m);
    }
    std::string CancelarNFSe(const std::string&, const std::string& m) override {
        return Chamar("RecepcionarLoteNotasCanceladas", "tcRetornoLoteCancelamento", m);
    }
    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo, Entidades}); }

private:
    // Posts m to the operation. For RecepcionarLoteRps the action is the namespace followed by
    // that name, and the answer is looked up under RecepcionarLoteRpsResult and then
    // tcRetornoLoteRps.
    std::string Chamar(const std::string& operacao, const std::string& documento, const std::string& m) {
        DadosMsg = m;
        // The request escaped whole ("&" too), so that the service reads the
        // document that was built.
        const std::string corpo = "<tem:" + operacao + "><tem:pArquivoXML>" + Carregar(m, cgEscapado) +
                                  "</tem:pArquivoXML></tem:" + operacao + ">";
        return Executar(NameSpace + operacao, corpo, {operacao + "Result", documento}, {DeclaracaoNS("tem", NameSpace)});
    }
};

// The methods that build a request either add an error and leave ArquivoEnvio unset, or fill it
// with the complete document; the methods that read an answer fill the response with values,
// summaries and errors.
class TREZoNFSeProviderGoverna : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // The city's file version ("VersaoArquivo"), sent in every request.
    std::string VersaoArquivo;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        VersaoArquivo = g.Params.ValorParametro("VersaoArquivo");
        g.ExigeCodigoTributacaoMunicipio = true;   // "tsCodAti", required
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdLoteAssincrono;
        g.ConsultaLoteRpsAposEnvio = false;
        g.ConsultaNFSeAposCancelar = false;
        g.DetalharServico = true;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAcesso = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.ConsultarRps = s.CancelarNfse = true;
        g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;
        SetXmlNameSpace(NameSpace());
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_Governa>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Governa>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        auto w = NovoWebserviceMembro<TREZoNFSeXWebserviceGoverna>(*this, servico);
        // The cast holds because the line above creates exactly this class; the namespace is set
        // here, once the object exists, and not through the constructor.
        static_cast<TREZoNFSeXWebserviceGoverna&>(*w).NameSpace = NameSpace();
        return w;
    }

    // ----- Batch
    std::string PrepararRpsLote(std::string_view x) override {
        // The batch holds the content of tcRps under a bare tag, so attributes of the root, such
        // as the namespace GerarXml may declare, do not go into it.
        return "<tcRps>" + ConteudoDoElemento(x, "tcRps") + "</tcRps>";
    }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        r.ArquivoEnvio = "<tcLoteRps>" + Cabecalho() + RemoverQuebrasLinha(p.Xml) + "</tcLoteRps>";
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerGoverna(r, [&](const xml::TXmlNode& raiz) {
            // Messages are read first, since they may come with no result group at all. A missing
            // tcRetRps then ends the reading, and whatever errors the messages left stand.
            Mensagens(raiz, r, "tcValidaLoteRps");
            const xml::TXmlNode ret = raiz.Child("tcRetRps");
            if (ret.IsNull()) return;
            const auto itens = ret.Children("tcInfRetRps");
            if (itens.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            for (const xml::TXmlNode& i : itens) {
                const std::string flag = TNFSeRClass::Texto(i, "tsFlgRet");
                // A refused note adds an error and still gets its summary below. With RPS 11
                // flagged V and RPS 12 flagged otherwise there are two summaries and one error,
                // with that flag as its code.
                if (flag != "V") r.Erros.Adicionar(flag, TextoOuTudo(i, "tsDesOco"), "");
                TNFSeResumoCollectionItem& s = r.Resumos.New();
                // The fields of r are overwritten on each pass and end with the last note; the
                // complete list is in Resumos.
                s.NumeroRps = r.NumeroRps = TNFSeRClass::Texto(i, "tsNumRps");
                s.NumeroNota = r.NumeroNota = TNFSeRClass::Texto(i, "tsNumNot");
                s.CodigoVerificacao = r.CodigoVerificacao = TNFSeRClass::Texto(i, "tsCodVer");
                s.Situacao = r.Situacao = flag;
                s.Descricao = r.DescSituacao = TNFSeRClass::Texto(i, "tsDesOco");
            }
        });
    }

    // ----- Query by RPS (with its verification code)
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        if (r.NumeroRps.empty()) return void(r.Erros.Adicionar(erros::NumeroRps));
        if (r.CodigoVerificacao.empty()) return void(r.Erros.Adicionar(erros::CodVerificacao));
        // The request spells tsNumRPS and the answer tsNumRps. XML names are case-sensitive, so
        // the two are not interchangeable.
        r.ArquivoEnvio = "<tcConsultaRPS>" + Cabecalho() + "<tcInfConsultaRPS>" + ElementoEscapado("tsNumRPS", r.NumeroRps) +
                         ElementoEscapado("tsCodVer", r.CodigoVerificacao) + "</tcInfConsultaRPS></tcConsultaRPS>";
    }
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        LerGoverna(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r, "tcValidaConsultaRPS");
            // Relies on Child of a null node giving a null node, so one test covers a missing
            // outer group as well as a missing inner one.
            const xml::TXmlNode i = raiz.Child("tcRetConsultaRPS").Child("tcInfRetConsultaRPS");
            if (i.IsNull()) return;
            r.NumeroRps = TNFSeRClass::Texto(i, "tsNumRps");
            r.NumeroNota = TNFSeRClass::Texto(i, "tsNumNot");
            r.CodigoVerificacao = TNFSeRClass::Texto(i, "tsCodVer");
            r.Situacao = TNFSeRClass::Texto(i, "tsFlgRet");
            r.DescSituacao = TNFSeRClass::Texto(i, "tsDesOco");
        });
    }

    // ----- Cancellation
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.CodVerificacao.empty()) return void(r.Erros.Adicionar(erros::CodVerificacao));
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(erros::MotCancelamento));
        r.ArquivoEnvio = "<tcLoteCancelamento>" + Cabecalho() + "<tcNotCan><tcInfNotCan>" +
                         ElementoEscapado("tsNumNot", i.NumeroNFSe) + ElementoEscapado("tsCodVer", i.CodVerificacao) +
                         ElementoEscapado("tsDesMotCan", i.MotCancelamento) + "</tcInfNotCan></tcNotCan></tcLoteCancelamento>";
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerGoverna(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r, "tcValidaLoteCancelamento");
            const xml::TXmlNode ret = raiz.Child("tcRetNotCan");
            // (the service's verdict is the note asked among its results,
            // flagged valid, "V"; another flag is its refusal)
            if (ret.IsNull()) {
                // The unconfirmed-cancellation error is added when the messages brought none,
                // which keeps the service's own reason as the one shown.
                if (r.Erros.Empty())
                    r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz o resultado da nota (tcRetNotCan)");
                return;
            }
            const auto itens = ret.Children("tcInfRetNotCan");
            if (itens.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            const std::string& pedida = r.InfCancelamento->NumeroNFSe;
            bool confirmada = false, achada = false;
            for (const xml::TXmlNode& i : itens) {
                TNFSeResumoCollectionItem& s = r.Resumos.New();
                s.NumeroNota = r.NumeroNota = TNFSeRClass::Texto(i, "tsNumNot");
                s.CodigoVerificacao = r.CodigoVerificacao = TNFSeRClass::Texto(i, "tsCodVer");
                s.Situacao = r.Situacao = TNFSeRClass::Texto(i, "tsFlgRet");
                s.Descricao = r.DescSituacao = TNFSeRClass::Texto(i, "tsDesOco");
                // Other notes in the answer get a summary but have no say in the verdict. The
                // fields of r, as in the batch, keep the last one read.
                if (rtl::Trim(s.NumeroNota) != pedida) continue;
                achada = true;
                if (rtl::Trim(s.Situacao) == "V") confirmada = true;
                else if (!rtl::Trim(s.Situacao).empty()) r.Erros.Adicionar(s.Situacao, TextoOuTudo(i, "tsDesOco"), "");
            }
            // For note 15: back with V, it is confirmed; back with a blank flag, it gets the first
            // message; with just note 16 back, the second. Back with another flag, that flag is
            // already an error and nothing is added here.
            if (!confirmada && r.Erros.Empty())
                r.Erros.AdicionarCancelamentoNaoConfirmado(achada ? "a nota " + pedida + " volta sem a marca de válida (tsFlgRet)"
                                                                  : "a resposta não traz a nota " + pedida + " (tsNumNot)");
        });
    }

private:
    // The answer's document; a result element with nothing in it is an
    // empty answer ("X201").
    static void LerGoverna(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&)>& ler) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            // ler is not called for such an answer, so the operations' readers can count on a root
            // with some content.
            if (raiz.Children().empty() && rtl::Trim(raiz.Text()).empty()) return void(r.Erros.Adicionar(erros::XmlVazio));
            ler(raiz);
        });
    }
    // The service namespace: the city table's, else the placeholder one.
    std::string NameSpace() const {
        // Trim comes before the test, so a table entry of blanks counts as absent and NsGoverna is
        // used. That also makes ns non-empty for the back() below.
        std::string ns = rtl::Trim(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)));
        if (ns.empty()) ns = std::string(NsGoverna);
        if (ns.back() != '/') ns += '/';
        return ns;
    }
    // Registration digits, file version and access key, each escaped.
    std::string Cabecalho() const {
        // The order is part of the request: registration, version, key. A registration kept as
        // 12.345-6 is sent as 123456.
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        return ElementoEscapado("tsCodCadBic", rtl::SomenteNumeros(e.InscMun)) + ElementoEscapado("tsVrsArq", VersaoArquivo) +
               ElementoEscapado("tsChvAcs", e.WSChaveAcesso);
    }
    // Every message element whose "tsFlgEtt" is not "V" is an error.
    static void Mensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view elemento) {
        for (const xml::TXmlNode& m : raiz.Children(elemento)) {
            // A message without the flag gives an empty text, which is not V, and so counts as an
            // error with an empty code.
            const std::string flag = TNFSeRClass::Texto(m, "tsFlgEtt");
            if (flag != "V") r.Erros.Adicionar(flag, TextoOuTudo(m, "tsDesOco"), "");
        }
    }
};

namespace membros {
void RegistrarGoverna() { RegistrarClasseProvedor<TREZoNFSeProviderGoverna>("TREZoNFSeProviderGoverna"); }
}  // namespace membros

}  // namespace quarv::nfse
