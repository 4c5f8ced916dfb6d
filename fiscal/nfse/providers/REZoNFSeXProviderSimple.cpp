// Simple: SOAP 1.1 with documents of its own layout ("Nota" in "tNota",
// "tCancelamentoNota"), synchronous batches; every call carries the
// registration, login and password inside the body (escaped). No client
// certificate, nothing signed.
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

// Builds one element with its value escaped, so a login of a&b travels as "a&amp;b". Requests here
// are put together as text, and this is the step that keeps a value from breaking the markup
// around it.
std::string CampoSimple(std::string_view nome, std::string_view valor) { return Elemento(nome, xml::EscapeText(valor)); }
// Keeps the date alone and drops the time: 5 March 2024 at 14:30 gives "2024-03-05".
std::string DataSimple(rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); }

// Used in both directions by the provider's TipoTributacaoRPSToStr and StrToTipoTributacaoRPS. The
// writer reaches it through the provider, so a changed code here changes "sTributacao" in the
// note.
const TCodigoMembro TributacaoSimple[] = {
    {ttTribnoMun, "N", ""},     {ttSimplesNacional, "S", ""}, {ttTribnoMunIsento, "I", ""},
    {ttRetidonoMun, "R", ""},   {ttTribforaMun, "P", ""},     {ttExpServicos, "T", ""},
};

}  // namespace

class TNFSeW_Simple : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Simple"; }

    // Builds the whole "Nota" tree for one RPS and hands it to DefinirDocumento. Alerts and any
    // earlier document are cleared first, so a second call does not add to the results of the
    // first. Values out of range raise alerts and do not stop the writing, and the method returns
    // true in every case.
    bool GerarXml() override {
        Configuracao();
        // Set after Configuracao, so that the point holds whatever that call may choose.
        FOpcoes.SeparadorDecimal = ".";
        FAlertas.clear();
        LimparDocumento();
        TNFSe& n = *FNFSe;
        // This changes the note itself and not only the XML: its identifier becomes the RPS
        // number.
        n.InfID.ID = n.IdentificacaoRps.Numero;
        const TValores& v = n.Servico.Valores;
        xml::TXmlElementoPtr raiz = CriarElemento("Nota");
        // Adds a text field with a minimum size of 1. The occurrence is 1 unless the caller says
        // otherwise, and the taker's fields below pass 0. Fields are added in call order, so the
        // order of these calls is the order of the elements.
        auto texto = [&](xml::TXmlElemento& g, std::string_view nome, int max, std::string_view valor, int o = 1) {
            g.Adicionar(AdicionarCampo(fkStr, "", nome, 1, max, o, valor, ""));
        };
        auto valor = [&](xml::TXmlElemento& g, std::string_view nome, rtl::Currency x, std::string_view d = "") {
            g.Adicionar(AdicionarCampo(fkDe2, "", nome, 1, 15, 1, x, d));
        };
        texto(*raiz, "sRetorno", 2000, "");
        texto(*raiz, "sContribuinte", 14, rtl::SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj));
        raiz->Adicionar(AdicionarCampo(fkInt, "", "iRecibo", 1, 8, 1, n.IdentificacaoRps.Numero, ""));
        raiz->Adicionar(AdicionarCampo(fkDat, "", "dDataRecibo", 1, 10, 1, n.DataEmissao, ""));
        // The note number goes as "0" and the verification code further down goes empty. Both are
        // read back from the service's answer by TNFSeR_Simple.
        raiz->Adicionar(AdicionarCampo(fkInt, "", "iNota", 1, 8, 1, "0", ""));
        texto(*raiz, "sSerie", 2, n.IdentificacaoRps.Serie);
        raiz->Adicionar(AdicionarCampo(fkDat, "", "dDataEmissao", 1, 10, 1, n.DataEmissao, ""));
        texto(*raiz, "sCodigoVerificador", 2000, "");
        // Anything other than a cancelled RPS is sent as "N".
        texto(*raiz, "sSituacao", 1, n.StatusRps == srCancelado ? "C" : "N");
        texto(*raiz, "sSt", 1, "N");
        texto(*raiz, "sTributacao", 1, FProvedor->TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
        valor(*raiz, "nValorTotal", v.ValorServicos);
        valor(*raiz, "nValorIss", v.ValorIss);
        valor(*raiz, "nValorBaseCalculo", v.BaseCalculo);
        const TDadosTomador& t = n.Tomador;
        auto tm = CriarElemento("tTomador");
        texto(*tm, "sCPFTomador", 14, rtl::SomenteNumeros(t.IdentificacaoTomador.CpfCnpj), 0);
        texto(*tm, "sNomeTomador", 60, t.RazaoSocial, 0);
        texto(*tm, "sCidadeTomador", 70, t.Endereco.xMunicipio, 0);
        texto(*tm, "sEnderecoTomador", 80, t.Endereco.Endereco, 0);
        texto(*tm, "sEmailTomador", 50, t.Contato.Email, 0);
        texto(*tm, "sUfTomador", 2, t.Endereco.UF, 0);
        // Written only for a taker abroad. The reader follows the same convention: "E" means
        // abroad, and an absent or different value means a taker in the country.
        if (t.TomadorExterior == snSim) texto(*tm, "sTipoTomador", 1, "E");
        // The tree takes ownership of the group, so tm must not be used after this line. The same
        // holds for ti and for each item further down.
        raiz->Adicionar(std::move(tm));
        const TItemServicoCollection& itens = n.Servico.ItemServico;
        // The count comes from the same collection the loop below walks, so it agrees with the
        // number of "Itens" elements written.
        raiz->Adicionar(AdicionarCampo(fkInt, "", "iLinhas", 2, 2, 1, std::to_string(itens.Count()), ""));
        raiz->Adicionar(AdicionarCampo(fkDe2, "", "nIrAliquota", 1, 15, 1, v.AliquotaIr, ""));
        valor(*raiz, "nIrValor", v.ValorIr);
        valor(*raiz, "nPisPasep", v.ValorPis);
        valor(*raiz, "nCofins", v.ValorCofins);
        valor(*raiz, "nInss", v.ValorInss);
        valor(*raiz, "nCsll", v.ValorCsll);
        auto ti = CriarElemento("tItens");
        // The excess only raises an alert: with 100 items all 100 are still written, although
        // "iSequencia" is declared with at most two digits.
        if (itens.Count() > 99) AdicionarAlerta("", "Itens", "", "Número de ocorrências maior que o máximo permitido - Máximo 99");
        for (int i = 0; i < itens.Count(); ++i) {
            const TItemServicoCollectionItem& it = itens[i];
            auto e = CriarElemento("Itens");
            // The sequence starts at 1 while the index starts at 0.
            e->Adicionar(AdicionarCampo(fkInt, "", "iSequencia", 1, 2, 1, std::to_string(i + 1), ""));
            // Only the digits of the service code are sent, so "14.01" goes as "1401". The reader
            // puts the code back into its usual form with NormatizarItemListaServico.
            texto(*e, "iServico", 6, rtl::SomenteNumeros(it.ItemListaServico));
            texto(*e, "sCNAE", 6, it.CodigoCnae);
            // The unit value travels under the name "nValorServico", and the quantity has no
            // element of its own. The reader gets the quantity back by dividing the total by this
            // value, so the two fields must keep these roles.
            valor(*e, "nValorServico", it.ValorUnitario, "Valor da Parcela");
            texto(*e, "sDescricao", 140, it.Descricao);
            e->Adicionar(AdicionarCampo(fkDe2, "", "nAliquota", 1, 15, 1, it.Aliquota, "Valor da Parcela"));
            valor(*e, "nValorIss", it.ValorISS, "Valor da Parcela");
            valor(*e, "nValorTotal", it.ValorTotal, "Valor da Parcela");
            ti->Adicionar(std::move(e));
        }
        raiz->Adicionar(std::move(ti));
        // The additional information in slices of 100 characters, at most ten.
        const std::string& obs = n.OutrasInformacoes;
        // The first slice is written even for an empty text; the others need characters of their
        // own. A text of 250 gives slices of 100, 100 and 50, one of exactly 100 gives a single
        // slice, and what lies beyond 1000 is not sent.
        for (size_t k = 0; k < 10 && (k == 0 || k * 100 < obs.size()); ++k)
            texto(*raiz, "sObservacao" + std::to_string(k + 1), 100, k * 100 < obs.size() ? obs.substr(k * 100, 100) : "");
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

class TNFSeR_Simple : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_Simple"; }

    // Fills the note from the XML, or only marks it as an RPS when the text does not look like a
    // note. Fields missing from the layout are derived from those read, so the order of some lines
    // matters.
    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        const TNo x = doc.Root();
        TNFSe& n = *FNFSe;
        // The kind is decided by a plain text search and not by the root element. Without "Nota"
        // anywhere in the text, no field is read and the method still returns true.
        if (Arquivo.find("Nota") == std::string::npos) {
            n.tpXML = tpXML = txmlRPS;
            return true;
        }
        n.tpXML = tpXML = txmlNFSe;
        TValores& v = n.Servico.Valores;
        n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(x, "sContribuinte");
        n.IdentificacaoRps.Numero = Texto(x, "iRecibo");
        n.dhRecebimento = DataHora(x, "dDataRecibo");
        n.Numero = Texto(x, "iNota");
        n.SeriePrestacao = Texto(x, "sSerie");
        n.DataEmissao = DataHora(x, "dDataEmissao");
        n.CodigoVerificacao = Texto(x, "sCodigoVerificador");
        bool ok = true;
        n.SituacaoNfse = StrToStatusNFSe(ok, Texto(x, "sSituacao"));
        // No competence is read from this layout, so the issue date takes its place. This has to
        // come after DataEmissao is read.
        n.Competencia = n.DataEmissao;
        v.ValorServicos = Moeda(x, "nValorTotal");
        v.ValorIss = Moeda(x, "nValorIss");
        v.BaseCalculo = Moeda(x, "nValorBaseCalculo");
        v.ValorLiquidoNfse = v.ValorServicos;
        // Neither discount is read by this method, so the amounts subtracted are the ones the note
        // already held.
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        // A missing group leaves the taker as it was in the note, where a group that is present
        // overwrites every field listed here.
        if (const TNo t = x.Child("tTomador"); !t.IsNull()) {
            TDadosTomador& d = n.Tomador;
            d.IdentificacaoTomador.CpfCnpj = Texto(t, "sCPFTomador");
            d.RazaoSocial = Texto(t, "sNomeTomador");
            d.Endereco.xMunicipio = Texto(t, "sCidadeTomador");
            d.Endereco.Endereco = Texto(t, "sEnderecoTomador");
            d.Endereco.UF = Texto(t, "sUfTomador");
            d.Contato.Email = Texto(t, "sEmailTomador");
            d.TomadorExterior = Texto(t, "sTipoTomador") == "E" ? snSim : snNao;
        }
        v.AliquotaIr = Decimal(x, "nIrAliquota");
        v.ValorIr = Moeda(x, "nIrValor");
        v.ValorPis = Moeda(x, "nPisPasep");
        v.ValorCofins = Moeda(x, "nCofins");
        v.ValorInss = Moeda(x, "nInss");
        v.ValorCsll = Moeda(x, "nCsll");
        // Must follow the five readings above it, since it adds up what they stored.
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        if (const TNo ti = x.Child("tItens"); !ti.IsNull()) {
            // The list is cleared only when the answer brings its own items. This avoids
            // duplicates when a note that is already loaded is read again, and keeps its items
            // when the group is absent.
            n.Servico.ItemServico.Clear();
            for (const TNo& i : ti.Children("Itens")) {
                TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
                // The code is normalised first because the description on the next line is looked
                // up by the normalised form.
                it.ItemListaServico = NormatizarItemListaServico(Texto(i, "iServico"));
                it.xItemListaServico = ObterDescricaoServico(it.ItemListaServico);
                it.ValorUnitario = Moeda(i, "nValorServico");
                it.Descricao = RestaurarQuebras(Texto(i, "sDescricao"));
                it.Aliquota = Decimal(i, "nAliquota");
                it.ValorISS = Moeda(i, "nValorIss");
                it.ValorTotal = Moeda(i, "nValorTotal");
                // A zero unit value leaves the quantity at zero.
                it.Quantidade = it.ValorUnitario.ToDouble() != 0 ? it.ValorTotal.ToDouble() / it.ValorUnitario.ToDouble() : 0;
                // The note has one CNAE while the layout has one per item, so each pass replaces
                // the last and the final item's code remains.
                n.Servico.CodigoCnae = Texto(i, "sCNAE");
            }
        }
        std::string obs;
        // The slices are joined before the line breaks are restored, because a break mark may have
        // been cut in two at the end of a slice. Reading always tries ten elements, and the ones
        // not sent add nothing.
        for (int k = 1; k <= 10; ++k) obs += Texto(x, "sObservacao" + std::to_string(k));
        n.OutrasInformacoes = RestaurarQuebras(obs);
        ObterLink();
        return true;
    }

private:
    using TNo = xml::TXmlNode;
};

class TREZoNFSeXWebserviceSimple : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

    // The two operations that carry a document, this one and CancelarNota, send it first and the
    // credentials after it. The three queries send the credentials first and their filters after.
    // Chamar keeps the order it is given.
    std::string RecepcionarSincrono(const std::string&, const std::string& m) override {
        return Chamar("LeRPSeGravaNota", m + Credenciais());
    }
    std::string ConsultarNFSeRps(const std::string&, const std::string& m) override {
        return Chamar("ConsultaNotaporRPS", Credenciais() + m);
    }
    std::string ConsultarNFSe(const std::string&, const std::string& m) override {
        return Chamar("ConsultaNota", Credenciais() + m);
    }
    std::string ConsultarNFSePorFaixa(const std::string&, const std::string& m) override {
        return Chamar("ListarNotas", Credenciais() + m);
    }
    std::string CancelarNFSe(const std::string&, const std::string& m) override {
        return Chamar("CancelarNota", m + Credenciais());
    }

    // Cleans the answer in three passes: the shared treatment, the removal of leftover characters,
    // and the removal of prefixes. The reading methods search for elements by bare name and rely
    // on the last pass.
    std::string TratarXmlRetornado(const std::string& r) override {
        std::string t = TratarRetorno(r, {Corpo, EspacosTodos, Quebras});
        // These sequences are deleted and not decoded, so line breaks and tabs inside the texts
        // disappear as well, along with angle brackets that were escaped twice.
        for (const char* s : {"&#xD;", "&#xd;", "&amp;lt;", "&amp;gt;", "&#13;", "\t", "\n", "\r"})
            t = rtl::StringReplace(t, s, "", rtl::rfReplaceAll);
        // Opening and closing tags are handled separately so that they still match: "<ns2:Nota>"
        // and "</ns2:Nota>" become "<Nota>" and "</Nota>". A prefix missing from the list stays in
        // the names, and the elements that have it will not be found.
        for (const char* p : {"ns1:", "ns2:", "ns3:", "ns4:", "ns5:", "tc:", "ii:", "p1:", "nfse:", "m:"}) {
            t = rtl::StringReplace(t, std::string("<") + p, "<", rtl::rfReplaceAll);
            t = rtl::StringReplace(t, std::string("</") + p, "</", rtl::rfReplaceAll);
        }
        return std::string(rtl::Trim(t));
    }

    // Filled by the provider's NovoWebservice before the object is used, and written by Chamar as
    // the namespace of every operation.
    std::string NameSpace;

private:
    // Read from the configuration at each call, so a change of registration or login takes effect
    // in the next request.
    std::string Credenciais() const {
        const TEmitenteConfNFSe& e = Configuracoes().Geral().Emitente;
        return CampoSimple("iCMC", e.InscMun) + CampoSimple("sLogin", e.WSUser) + CampoSimple("sSenha", e.WSSenha);
    }
    // The single path of all five operations: it wraps the content in "tem:<operation>" and
    // expects the answer in "<operation>Result". For ConsultaNota these are "tem:ConsultaNota" and
    // "ConsultaNotaResult". The content must already be escaped, since it is inserted as it comes.
    std::string Chamar(const std::string& operacao, const std::string& conteudo) {
        const std::string corpo = "<tem:" + operacao + " xmlns:tem=\"" + xml::EscapeAttribute(NameSpace) + "\">" +
                                  conteudo + "</tem:" + operacao + ">";
        return Executar("", corpo, {operacao + "Result"}, {});
    }
};

class TREZoNFSeProviderSimple : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdLoteSincrono;
        g.DetalharServico = true;
        g.ConsultaLoteRpsAposEnvio = false;
        g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerLogin = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        // These five correspond one to one to the methods the web-service class overrides. Another
        // service needs an operation there before it is turned on here.
        s.EnviarLoteSincrono = s.ConsultarRps = s.ConsultarNfse = s.ConsultarFaixaNfse = s.CancelarNfse = true;
        g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;
        // Validation is turned off and no schemas are announced as available, so a badly built
        // message shows up only in the service's answer.
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_Simple>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Simple>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        auto w = NovoWebserviceMembro<TREZoNFSeXWebserviceSimple>(*this, servico);
        // The service's namespace: the city's (bare address), else the usual one.
        std::string ns = XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this));
        // The cast depends on the line that creates w with exactly this class; if the type there
        // changes, it must change here too.
        static_cast<TREZoNFSeXWebserviceSimple&>(*w).NameSpace = ns.empty() ? "http://tempuri.org/" : ns;
        return w;
    }

    // The writer calls this for "sTributacao", which is why the codes can live in the provider and
    // not in the writer.
    std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS v) override { return CodigoDoValor(TributacaoSimple, v); }
    TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override {
        return static_cast<TTipoTributacaoRPS>(ValorDoCodigo(TributacaoSimple, s, ttTribnoMun, ok));
    }

    // The note goes into the batch exactly as the writer made it, with its "Nota" root.
    std::string PrepararRpsLote(std::string_view x) override { return std::string(x); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        // Puts the notes under "tNota", the same wrapper LerSimple looks for in the answer.
        r.ArquivoEnvio = Elemento("tNota", p.Xml);
    }
    // Only the return texts are examined here; the data of the notes issued are not loaded from
    // this answer.
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerSimple(r, [&](const xml::TXmlNode& raiz) { ProcessarMensagemErros(raiz, r); });
    }

    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        // Records the error and leaves the method in one statement, with ArquivoEnvio not filled
        // in. The other request builders use the same form.
        if (r.NumeroRps.empty()) return void(r.Erros.Adicionar(erros::NumeroRps));
        // The RPS is searched for by number and taxpayer, and the receipt date is sent as an empty
        // element.
        r.ArquivoEnvio = CampoSimple("iRPS", r.NumeroRps) + Cnpj() + "<dDataRecibo></dDataRecibo>";
    }
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override { LerNotas(r); }

    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        const std::string& numero = r.InfConsultaNFSe->NumeroIniNFSe;
        if (numero.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        // Set only once the number is known to be present. It names the service to be called, in
        // this case the query of a single note; the range query sets its own.
        r.Metodo = svConsultarNFSe;
        r.ArquivoEnvio = CampoSimple("iNota", numero) + Cnpj();
    }
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override { LerNotas(r); }

    void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override {
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        // A date equal to zero counts as not given. The initial date is tested first, so with both
        // missing only that error appears.
        if (i.DataInicial == 0) return void(r.Erros.Adicionar(erros::DataInicial));
        if (i.DataFinal == 0) return void(r.Erros.Adicionar(erros::DataFinal));
        r.Metodo = svConsultarNFSePorFaixa;
        r.ArquivoEnvio = CampoSimple("dDataInicial", DataSimple(i.DataInicial)) +
                         CampoSimple("dDataFinal", DataSimple(i.DataFinal)) + Cnpj();
    }
    void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override { LerNotas(r); }

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        // Number, series and reason are checked in this order, and the first one missing is the
        // only one reported.
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.SerieNFSe.empty()) return void(r.Erros.Adicionar(erros::SerieNFSe));
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(erros::MotCancelamento));
        // "sRetornoCanc" goes empty because the answer uses the same layout and brings the result
        // in that element. The cancellation date is the current date of this machine, and every
        // value passes through CampoSimple.
        r.ArquivoEnvio = "<tCancelamentoNota><CancelamentoNota><sRetornoCanc></sRetornoCanc>" +
                         CampoSimple("sContribuinteCanc", rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.CNPJ)) +
                         CampoSimple("iNotaCanc", i.NumeroNFSe) + CampoSimple("sSerieCanc", i.SerieNFSe) +
                         CampoSimple("dDataCancelamento", DataSimple(rtl::Now())) +
                         CampoSimple("sMotivoCanc", i.MotCancelamento) + "</CancelamentoNota></tCancelamentoNota>";
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerSimple(r, [&](const xml::TXmlNode& raiz) {
            // The errors are collected first because the decisions below depend on whether the
            // list is empty.
            ProcessarMensagemErros(raiz, r);
            // (the service's verdict: its header's Sucesso, "S" or "N", or,
            // without one, a cancellation it answers "Nota Cancelada")
            const std::string sucesso(rtl::Trim(TNFSeRClass::Texto(raiz.Child("Cabecalho"), "Sucesso")));
            // An "S" settles the matter at once, and the texts of the individual cancellations are
            // not consulted.
            if (sucesso == "S") return DefinirSucessoProprio(true);
            // One confirmed cancellation is enough. This test goes further than
            // ProcessarMensagemErros: without a header, "Atualizado OK" raises no error there, but
            // it does not confirm a cancellation either, so the error is added below.
            bool cancelada = false;
            for (const xml::TXmlNode& n : raiz.Children("CancelamentoNota"))
                cancelada = cancelada || rtl::Trim(TNFSeRClass::Texto(n, "sRetornoCanc")) == "Nota Cancelada";
            // The general message is added only if no error is there yet, so a specific text from
            // the service is not followed by a vaguer one.
            if (sucesso == "N" && r.Erros.Empty())
                r.Erros.AdicionarCancelamentoNaoConfirmado("Sucesso=N");
            else if (sucesso != "N" && !cancelada && r.Erros.Empty())
                r.Erros.AdicionarCancelamentoNaoConfirmado(
                    "a resposta não traz o Cabecalho/Sucesso nem o retorno \"Nota Cancelada\" (sRetornoCanc)");
            // Success now means an empty error list. A headerless answer with "Nota Cancelada"
            // adds no error and ends as true; a header with "N" always ends as false.
            DefinirSucessoProprio(r.Erros.Empty());
        });
    }

private:
    // The answer's document: the "tNota" or "tCancelamentoNota" inside the
    // result element, or the text itself.
    static void LerSimple(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&)>& ler) {
        // The wrappers are tried in order, and the first one present is handed to ler, which runs
        // only once. With neither present it gets the root itself, so callers can look for "Nota"
        // directly below the node in both cases.
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            for (const char* nome : {"tNota", "tCancelamentoNota"})
                if (const xml::TXmlNode d = raiz.Child(nome); !d.IsNull()) return ler(d);
            ler(raiz);
        });
    }
    // The issuer's number without punctuation, shared by the three queries.
    std::string Cnpj() const {
        return CampoSimple("sCPFCNPJ", rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.CNPJ));
    }
    // The "sRetorno" (or "sRetornoCanc") of each note or cancellation:
    // anything but "Atualizado OK" and "Nota Cancelada" is an error.
    static void ProcessarMensagemErros(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        auto nos = raiz.Children("Nota");
        // Cancellations are looked at only when the node has no "Nota", so one routine serves both
        // kinds of answer.
        if (nos.empty()) nos = raiz.Children("CancelamentoNota");
        for (const xml::TXmlNode& n : nos) {
            std::string t = TNFSeRClass::Texto(n, "sRetorno");
            if (t.empty()) t = TNFSeRClass::Texto(n, "sRetornoCanc");
            // The comparison is exact, including case. An entry with neither return element has an
            // empty text and is therefore also recorded as an error.
            if (t != "Atualizado OK" && t != "Nota Cancelada") r.Erros.Adicionar("", t, "");
        }
    }
    // Shared by the three queries. An error text in one note does not stop the reading: the errors
    // are recorded and all the notes present are still loaded.
    void LerNotas(TNFSeWebserviceResponse& r) {
        LerSimple(r, [&](const xml::TXmlNode& raiz) {
            ProcessarMensagemErros(raiz, r);
            const auto notas = raiz.Children("Nota");
            if (notas.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            for (const xml::TXmlNode& x : notas) {
                // A note already in the list is looked up by its number, so that it is updated and
                // not added twice. When none is found, CarregarXmlNfse receives null, and the
                // pointer it returns is the one to use from there on.
                TNotaFiscal* nota = FAOwner->NotasFiscais().FindByNFSe(TNFSeRClass::Texto(x, "iNota"));
                nota = CarregarXmlNfse(nota, x);
                // The result may be null, and then there is nothing to save for this note and the
                // loop goes on to the next.
                if (nota) SalvarXmlNfse(*nota);
            }
        });
    }
};

namespace membros {
void RegistrarSimple() { RegistrarClasseProvedor<TREZoNFSeProviderSimple>("TREZoNFSeProviderSimple"); }
}  // namespace membros

}  // namespace quarv::nfse
