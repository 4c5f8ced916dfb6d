// NFSeBrasil: an RPC-encoded SOAP 1.1 service of its own ("urn:loterpswsdl")
// whose operations take string parameters: the batch travels escaped in
// "xml", the queries and the cancellation carry one bare number, and every
// call ends with the municipality, the provider's CNPJ and its access hash.
// Its answers are an escaped "RespostaLoteRps" document ("status",
// "protocolo", "erros", "avisos", "notas"); its RPS is the ABRASF 1.00 RPS
// with its own service, taker and address groups, and the NFS-e it returns
// uses element names and number formats of its own.
#include <cmath>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Turns RPS notes into SOAP calls and the service's answers back into notes, with a writer, a
// reader, a transport and a provider working together. The provider's Montar methods put a batch
// or a bare number into ArquivoEnvio, and the transport wraps that message in the operation's
// element and adds the identification fields. The provider's Ler methods then take status,
// protocol, messages and notes from the cleaned answer. Notes returned by a query are loaded into
// the component's list, and the reader fills FNFSe from their XML. The response object r carries
// messages and results between these steps.
constexpr std::string_view NsXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view NsXsd = "http://www.w3.org/2001/XMLSchema";
constexpr std::string_view NsCodificacaoSoap = "http://schemas.xmlsoap.org/soap/encoding/";

// The namespace of the city table: the URI alone (the table may follow it
// with a quote and a second declaration, which is declared on its own).
std::string NameSpaceNFSeBrasil(const TConfigWebServices& w, bool homologacao) {
    std::string ns = XmlNameSpaceCidade(w, homologacao);
    // The test for npos is needed because erase with npos as its start throws std::out_of_range,
    // and a table entry without a quote is a normal case.
    const size_t aspas = ns.find('"');
    if (aspas != std::string::npos) ns.erase(aspas);
    return rtl::Trim(ns);
}

// A number of the service: "." as thousands separator, "," as the decimal
// one; the text in the fixed regional format.
std::string TextoNumeroNFSeBrasil(std::string texto) {
    // Dots go first, so a dot never counts as a decimal mark: "1.234,56" becomes "1234,56".
    texto = Substituir(rtl::Trim(texto), ".", "");
    // The position of the last comma is taken after the dots are gone, so it is valid for the text
    // the loop walks.
    const size_t ultima = texto.rfind(',');
    std::string t;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == ',') {
            // Just the last comma survives as the decimal mark; earlier ones are dropped, so
            // "1,234,56" also gives "1234,56".
            if (i == ultima) t += ',';
        } else {
            t += texto[i];
        }
    }
    return t;
}

// The fixed regional format reads "," as the decimal separator; empty is
// 0, a text that does not read is refused naming its field.
double NumeroNFSeBrasil(std::string texto, std::string_view campo) {
    double v = 0;
    const std::string t = rtl::Trim(texto);
    // Blank text skips the conversion and leaves v at 0, so a missing value is not an error. The
    // exception quotes the text as received, before the separators are changed, so that the
    // message shows what the service sent.
    if (!t.empty() && !rtl::TryStrToFloat(TextoNumeroNFSeBrasil(t), v))
        throw ENFSeLeitura("Valor inválido em " + std::string(campo) + ": '" + t + "'");
    return v;
}
// The Currency counterpart of NumeroNFSeBrasil, with the same rules for blank and unreadable text.
// Amounts go through here so that they never pass through a double.
rtl::Currency MoedaNFSeBrasil(std::string texto, std::string_view campo) {
    rtl::Currency v;
    const std::string t = rtl::Trim(texto);
    if (!t.empty() && !rtl::TryStrToCurr(TextoNumeroNFSeBrasil(t), v))
        throw ENFSeLeitura("Valor inválido em " + std::string(campo) + ": '" + t + "'");
    return v;
}

// Needed before amounts are read, since the number helpers do not strip a currency sign. "R$
// 1.234,56" leaves " 1.234,56", whose leading blank the helpers trim.
std::string SemReais(std::string texto) { return Substituir(std::move(texto), "R$", ""); }
// The replacement is not tied to the end of the text, so a "]]" inside a description is affected
// too.
std::string SemColchetesFinais(std::string texto) { return Substituir(std::move(texto), "]]", ""); }

}  // namespace

// ---------------------------------------------------------------------------
// RPS writer

class TNFSeW_NFSeBrasil : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_NFSeBrasil"; }
    // The inherited configuration runs first, so the settings below win over the values it gives
    // to the same members.
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaInscricaoEstadualIdentificacao = 0;
        OcorrenciaComplemento = OcorrenciaTelefone = OcorrenciaEmail = 1;
        OcorrenciaAliquota = OcorrenciaValorDeducoes = OcorrenciaValorPis = OcorrenciaValorCofins = 1;
        OcorrenciaValorInss = OcorrenciaValorIr = OcorrenciaValorCsll = OcorrenciaValorIss = 1;
        OcorrenciaOutrasRetencoes = OcorrenciaDescontoIncondicionado = OcorrenciaDescontoCondicionado = 1;
        OcorrenciaBaseCalculo = OcorrenciaValorLiquidoNfse = OcorrenciaOptanteSimplesNacional = -1;
        OcorrenciaIncentivadorCultural = OcorrenciaValorIssRetido = OcorrenciaValorIssRetido2 = -1;
        OcorrenciaOutrasInformacoes = -1;
    }
    // "Rps" without a namespace declaration; the description as it is.
    bool GerarXml() override {
        // Alerts and document of an earlier run are cleared first, so one writer can generate
        // several times without mixing results.
        FAlertas.clear();
        LimparDocumento();
        TNo raiz = CriarElemento("Rps");
        // The plain pointer is taken before raiz is moved away, because raiz no longer holds the
        // element afterwards. The child is then added to the element that the document now owns.
        xml::TXmlElemento* rps = raiz.get();
        DefinirDocumento(std::move(raiz));
        rps->Adicionar(EscreverInfRps());
        return true;
    }
    // The RPS number as it is identifies the RPS.
    void DefinirIDRps() override { FNFSe->InfID.ID = FNFSe->IdentificacaoRps.Numero; }

    // Builds the whole service group here instead of extending the inherited one, so a field added
    // to the base version does not appear by itself. The order of the Adicionar calls is the order
    // of the elements in the message.
    TNo EscreverServico() override {
        const TDadosServico& s = FNFSe->Servico;
        TNo e = CriarElemento("Servico");
        e->Adicionar(EscreverValores());
        e->Adicionar(AdicionarCampo(fkStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                                    "Codigo de tributação pelo ISSQN do municipio"));
        // Only the digits are sent, which is what makes a formatted code fit the limit of 7:
        // "6201-5/01" becomes "6201501".
        e->Adicionar(AdicionarCampo(fkStr, "#30", "CodigoCnae", 1, 7, 1, rtl::SomenteNumeros(s.CodigoCnae),
                                    "Classificação Nacional de Atividades Econômicas"));
        e->Adicionar(AdicionarCampo(fkStr, "#32", "Discriminacao", 1, 2000, 1, ConverterQuebras(s.Discriminacao),
                                    "Discriminação do Serviço"));
        // The note's OutrasInformacoes travel inside the service group under this name. LerServico
        // in the reader maps "Observacoes" back to the same field, so the two must change
        // together.
        e->Adicionar(AdicionarCampo(fkStr, "#32", "Observacoes", 1, 2000, 0, ConverterQuebras(FNFSe->OutrasInformacoes),
                                    "Observações"));
        e->Adicionar(EscreverMunicipioPrestacao());
        return e;
    }

    // "Email" and "Telefone" directly in "Tomador", always.
    TNo EscreverTomador() override {
        const TDadosTomador& t = FNFSe->Tomador;
        const TIdentificacao& id = t.IdentificacaoTomador;
        // A null result means no taker group at all. The municipal registration is not part of
        // this test, so a taker with nothing but that registration is left out.
        if (id.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() &&
            t.Contato.Email.empty())
            return nullptr;
        TNo e = CriarElemento("Tomador");
        // A taker abroad (UF "EX") gets no identification group even when a document number is
        // filled in. For the others, either the CPF/CNPJ or the municipal registration is enough
        // to write it.
        if (t.Endereco.UF != "EX" && (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty()))
            e->Adicionar(EscreverIdentificacaoTomador());
        e->Adicionar(AdicionarCampo(fkStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome"));
        e->Adicionar(EscreverEnderecoTomador());
        e->Adicionar(AdicionarCampo(fkStr, "#46", "Email", 1, 80, 1, t.Contato.Email, "E-mail"));
        e->Adicionar(AdicionarCampo(fkStr, "#47", "Telefone", 1, 11, 1, rtl::SomenteNumeros(t.Contato.Telefone),
                                    "Telefone"));
        return e;
    }

    TNo EscreverEnderecoTomador() override {
        const TEndereco& a = FNFSe->Tomador.Endereco;
        // Complemento is not tested, so an address that has only a complement counts as empty and
        // gives no group.
        if (a.Endereco.empty() && a.Numero.empty() && a.Bairro.empty() && a.CodigoMunicipio.empty() && a.UF.empty() &&
            a.CEP.empty())
            return nullptr;
        TNo e = CriarElemento("Endereco");
        e->Adicionar(AdicionarCampo(fkStr, "#39", "Endereco", 1, 125, 0, a.Endereco, "Logradouro"));
        e->Adicionar(AdicionarCampo(fkStr, "#40", "Numero", 1, 10, 0, a.Numero, "Número do Logradouro"));
        e->Adicionar(AdicionarCampo(fkStr, "#41", "Complemento", 1, 60, 1, a.Complemento, "Complemento"));
        e->Adicionar(AdicionarCampo(fkStr, "#42", "Bairro", 1, 60, 0, a.Bairro, "Bairro"));
        e->Adicionar(AdicionarCampo(fkStr, "#43", "CodigoMunicipio", 1, 7, 0, a.CodigoMunicipio, "Código IBGE do município"));
        e->Adicionar(AdicionarCampo(fkStr, "#44", "Uf", 1, 2, 0, a.UF, "Sigla da UF"));
        // The limits are 8 and 8, so the hyphen has to go: "01310-100" is sent as "01310100".
        e->Adicionar(AdicionarCampo(fkStr, "#45", "Cep", 8, 8, 0, rtl::SomenteNumeros(a.CEP), "CEP"));
        return e;
    }
};

// ---------------------------------------------------------------------------
// NFS-e reader

class TNFSeR_NFSeBrasil : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeR_NFSeBrasil"; }

    // The note of an answer ("xml" holding "CompNfse") is read from its "CompNfse".
    bool LerXml() override {
        // Narrows the text before the inherited reader sees it. Text without "CompNfse", or text
        // that is already exactly that element, is passed on untouched.
        if (!Arquivo.empty() && Arquivo.find("<CompNfse") != std::string::npos) {
            const std::string comp = ElementoComTags(Arquivo, "CompNfse");
            if (!comp.empty() && comp != Arquivo) {
                Arquivo = comp;
                // Any document parsed from the longer text no longer matches Arquivo, so it is
                // dropped together with the change.
                Documento = nullptr;
            }
        }
        return TNFSeR_ABRASFv1::LerXml();
    }

    // Fills FNFSe from "InfNfse", mixing this service's own element names, read by the private Ler
    // methods below, with the inherited extraction of intermediary, issuing body and construction
    // data. Without "InfNfse" the note stays as it was.
    void ExtrairInfNfse(const TNo& nfse) override {
        const TNo inf = nfse.Child("InfNfse");
        if (inf.IsNull()) return;
        TNFSe& n = *FNFSe;
        IREZoNFSeXProvider& p = *FProvedor;
        bool ok = false;
        n.Numero = Texto(inf, "Numero");
        n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
        n.DataEmissao = DataPorTipo(inf, "DataEmissao", fkDatBR);
        n.NfseSubstituida = Texto(inf, "NfseSubstituida");
        n.IdentificacaoRps.Numero = Texto(inf, "NumeroRps");
        // From the RPS only number and date are read here, so series and type are set to the
        // constant "1".
        n.IdentificacaoRps.Serie = "1";
        n.IdentificacaoRps.Tipo = p.StrToTipoRps(ok, "1");
        n.DataEmissaoRps = DataPorTipo(inf, "DataEmissaoRps", fkDatBR);
        n.NaturezaOperacao = StrToNaturezaOperacao(ok, Texto(inf, "NaturezaOperacao"));
        n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(inf, "RegimeEspecialTributacao"));
        n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
        n.IncentivadorCultural = p.StrToSimNao(ok, Texto(inf, "IncentivadorCultural"));
        n.Competencia = Competencia(Texto(inf, "Competencia"));
        n.OutrasInformacoes = RestaurarQuebras(Texto(inf, "OutrasInformacoes"));
        LerServico(inf.Child("Servico"));
        n.ValorCredito = Moeda(inf, "ValorCredito");
        LerPrestadorServico(inf.Child("PrestadorServico"));
        LerTomadorServico(inf.Child("TomadorServico"));
        ExtrairIntermediarioServico(inf);
        ExtrairOrgaoGerador(inf);
        ExtrairConstrucaoCivil(inf);
    }

private:
    // "yyyymm" as the first day of that month; a text that gives no date
    // leaves the period empty.
    static rtl::TDateTime Competencia(const std::string& t) {
        // substr(0, 4) accepts short and empty text, which then gives year 0 and so no date.
        const int ano = rtl::StrToIntDef(t.substr(0, 4), 0);
        // The length test comes first because substr(4, 2) throws on a text shorter than four
        // characters. "202403" gives year 2024 and month 3, hence 1 March 2024; "2024-03" gives
        // "-0" as the month, which is rejected by the range test below.
        const int mes = t.size() >= 6 ? rtl::StrToIntDef(t.substr(4, 2), 0) : 0;
        rtl::TDateTime d = 0;
        return ano > 0 && mes >= 1 && mes <= 12 && rtl::TryEncodeDate(ano, mes, 1, d) ? d : 0;
    }
    // The element name doubles as the field name in the error, so an unreadable amount raises
    // ENFSeLeitura naming the element it came from.
    static rtl::Currency Valor(const TNo& e, std::string_view nome) {
        return MoedaNFSeBrasil(Texto(e, nome), nome);
    }

    void LerServico(const TNo& s) {
        if (s.IsNull()) return;
        TNFSe& n = *FNFSe;
        TDadosServico& d = n.Servico;
        LerValores(s.Child("Valores"));
        d.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
        // The description found for the normalised item code has priority; the text sent by the
        // service is used only when that lookup gives nothing.
        d.xItemListaServico = ObterDescricaoServico(d.ItemListaServico);
        if (d.xItemListaServico.empty()) d.xItemListaServico = Texto(s, "DescricaoItemListaServico");
        d.CodigoCnae = Texto(s, "CodigoCnae");
        d.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
        // Line breaks are restored before LerItensDiscriminacao receives the text, so the item
        // reading works on the real lines.
        d.Discriminacao = RestaurarQuebras(Texto(s, "Discriminacao"));
        LerItensDiscriminacao(d.Discriminacao);
        n.OutrasInformacoes = RestaurarQuebras(Texto(s, "Observacoes"));
        d.CodigoMunicipio = Texto(s, "CodigoMunicipio");
        const int municipio = Inteiro(s, "MunicipioPrestacaoServico");
        // A missing or non-positive code leaves the municipality name as it is. The state returned
        // by the lookup is not kept.
        if (municipio > 0) {
            std::string uf, nome;
            ObterNomeMunicipio(municipio, uf, nome);
            d.MunicipioPrestacaoServico = nome;
        }
    }

    // Reads the amounts and then derives two totals from them. One unreadable amount throws and
    // ends the reading, so the totals are never computed from a partly read group.
    void LerValores(const TNo& e) {
        if (e.IsNull()) return;
        TValores& v = FNFSe->Servico.Valores;
        bool ok = false;
        v.ValorServicos = Valor(e, "ValorServicos");
        v.ValorDeducoes = Valor(e, "ValorDeducoes");
        v.ValorPis = Valor(e, "ValorPIS");
        v.ValorCofins = Valor(e, "ValorCOFINS");
        v.ValorInss = Valor(e, "ValorINSS");
        v.ValorIr = Valor(e, "ValorIR");
        v.ValorCsll = Valor(e, "ValorCSLL");
        v.IssRetido = FProvedor->StrToIssRetido(ok, rtl::Trim(Texto(e, "ISSRetido")));
        v.ValorIss = Valor(e, "ValorISS");
        v.OutrasRetencoes = Valor(e, "OutrasRetencoes");
        v.BaseCalculo = Valor(e, "BaseCalculo");
        // The rate is kept in the scale of the answer, without dividing by 100: "2,50" becomes
        // 2.5.
        v.Aliquota = NumeroNFSeBrasil(Texto(e, "AliquotaServicos"), "AliquotaServicos");
        const rtl::Currency liquido = MoedaNFSeBrasil(Texto(e, "ValorLiquidoNFSe"), "ValorLiquidoNFSe");
        // A missing or zero net value does not overwrite what ValorLiquidoNfse already holds,
        // unlike the other amounts, which are assigned even when zero.
        if (!liquido.IsZero()) v.ValorLiquidoNfse = liquido;
        v.ValorIssRetido = Valor(e, "ValorISSRetido");
        v.DescontoCondicionado = Valor(e, "ValorDescontoCondicionado");
        v.DescontoIncondicionado = Valor(e, "ValorDescontoIncondicionado");
        // Must follow the five reads it adds up. ISS and OutrasRetencoes are not part of this sum.
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        // Only the two discounts are taken off; deductions and withheld taxes are not. Services of
        // 1.000,00 with discounts of 50,00 and 20,00 give 930,00.
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }

    void LerPrestadorServico(const TNo& e) {
        if (e.IsNull()) return;
        TDadosPrestador& p = FNFSe->Prestador;
        const TNo id = e.Child("IdentificacaoPrestador");
        if (!id.IsNull()) {
            // The provider's number comes in an element named "CNPJ", whereas the taker's is
            // "CpfCnpj", so the two readers cannot share this part.
            p.IdentificacaoPrestador.CpfCnpj = Texto(id, "CNPJ");
            p.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
        }
        p.RazaoSocial = Texto(e, "RazaoSocial");
        p.NomeFantasia = Texto(e, "NomeFantasia");
        ExtrairEnderecoPrestador(e, "Endereco");
        ExtrairContatoPrestador(e);
    }

    void LerTomadorServico(const TNo& e) {
        if (e.IsNull()) return;
        TDadosTomador& t = FNFSe->Tomador;
        const TNo id = e.Child("IdentificacaoTomador");
        // Without the identification group the three numbers keep their previous values, while
        // name, address and contact are still read.
        if (!id.IsNull()) {
            t.IdentificacaoTomador.CpfCnpj = Texto(id, "CpfCnpj");
            t.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
            t.IdentificacaoTomador.InscricaoEstadual = Texto(id, "InscricaoEstadual");
        }
        t.RazaoSocial = Texto(e, "RazaoSocial");
        ExtrairEnderecoTomador(e);
        ExtrairContatoTomador(e);
    }
};

// ---------------------------------------------------------------------------
// Transport

namespace {

// The body element, the parameter and the SOAP action of each operation.
constexpr std::array<TOperacaoMembro, 6> OperacoesNFSeBrasil{{
    {svRecepcionar, "importarLoteRPS", "xml", "importarLoteRPS"},
    {svConsultarLote, "consultarLoteRPS", "protocolo", "consultarLoteRPS"},
    {svConsultarNFSeRps, "consultarRPS", "numeroRPS", "consultarRPS"},
    {svConsultarNFSe, "consultarNFSE", "numeroNFSE", "consultarNFSE"},
    {svCancelarNFSe, "cancelarNFSE", "numeroNFSE", "cancelarNFSE"},
    {svTesteEnvio, "testarLoteRPSRequest", "xml", "testarLoteRPS"},
}};

}  // namespace

// Builds each SOAP call from the operation table and cleans what comes back. A new operation needs
// a row in that table, and its answer elements must be chosen in MontarChamada.
class TREZoNFSeXWebserviceNFSeBrasil : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TesteEnvio(const std::string& cab, const std::string& msg) override {
        TChamadaSoap c;
        // The result needs no test because the table has a row for svTesteEnvio, so the call is
        // always filled in.
        MontarChamada(svTesteEnvio, cab, msg, c);
        DadosMsg = msg;
        return ExecutarCabecalho(c.Acao, c.Corpo, c.Respostas, c.NameSpaces, c.CabecalhoSoap);
    }

    std::string TratarXmlRetornado(const std::string& r) override {
        // The answer is an escaped document, so Entidades stands before the steps that treat
        // declarations, CDATA and prefixes, which appear as markup only once unescaped. SemReais
        // is what lets the reader's number helpers accept amounts sent with a currency sign.
        return TratarRetorno(r, {UTF8, Corpo, Entidades, DeclaracaoTodas, SemCDATA, Espacos, Prefixos, Quebras, SemReais,
                                 EComercial, SemColchetesFinais});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesNFSeBrasil, s);
        // Services without a row, such as the synchronous batch, are reported as false and c is
        // left untouched.
        if (!o) return false;
        const std::string tipo = " xsi:type=\"xsd:string\"";
        // The shared row type is used here with meanings of its own: Acao holds the parameter name
        // and Resposta the end of the SOAP action. The two differ from Elemento in the test row,
        // whose element is "testarLoteRPSRequest" but whose action ends in "testarLoteRPS".
        const std::string parametro(o->Acao);
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        std::string corpo = Elemento(parametro, Carregar(msg, cgEscapado), parametro == "xml" ? tipo : "");
        // The identification fields come after the operation's parameter, and all three carry the
        // string type. Of the parameters, only "xml" does.
        corpo += CamposIdentificacao(tipo);
        c.Corpo = Elemento("urn:tm_lote_rps_service." + std::string(o->Elemento), corpo,
                           " soapenv:encodingStyle=\"" + std::string(NsCodificacaoSoap) + "\"");
        c.Acao = "urn:loterpswsdl#tm_lote_rps_service." + std::string(o->Resposta);
        // All three prefixes are used in the body: "urn" by the operation element, "xsi" and "xsd"
        // by the type attributes. Leaving one out would make the envelope invalid XML with
        // namespaces.
        c.NameSpaces = {DeclaracaoNS("urn", "urn:loterpswsdl"), DeclaracaoNS("xsi", NsXsi), DeclaracaoNS("xsd", NsXsd)};
        // These names must fit the provider's readers. LerRespostaEmite takes "status" and
        // "protocolo" straight from the root, while LerRespostaLote looks for "RespostaLoteRps"
        // below the root, so the batch and RPS queries name only "return".
        if (s == svRecepcionar || s == svTesteEnvio) c.Respostas = {"return", "RespostaLoteRps"};
        else if (s == svConsultarNFSe || s == svCancelarNFSe) c.Respostas = {"return", "ConsultarNfseResposta"};
        else c.Respostas = {"return"};
        return true;
    }

private:
    // The municipality, the provider's CNPJ and its access hash (lower case).
    std::string CamposIdentificacao(const std::string& tipo) const {
        const TGeralConfNFSe& g = Configuracoes().Geral();
        // The key is free text from the configuration, so it is escaped, after being put in lower
        // case; the other two values are a number and a filtered CNPJ.
        return Elemento("codMunicipio", std::to_string(g.CodigoMunicipio()), tipo) +
               Elemento("cnpjPrestador", rtl::CaracteresCPFCNPJ(g.Emitente.CNPJ), tipo) +
               Elemento("hashValidador", xml::EscapeText(rtl::LowerCase(g.Emitente.WSChaveAcesso)), tipo);
    }
};

// ---------------------------------------------------------------------------
// Provider

class TREZoNFSeProviderNFSeBrasil : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.ConsultaSituacaoAposEnvio = false;
        // No certificate is asked for because the access key, sent as "hashValidador" in each
        // call, identifies the provider instead.
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAcesso = true;
        g.ServicosDisponibilizados.ConsultarSituacao = false;
        g.ServicosDisponibilizados.TestarEnvio = true;
        FConfigMsgDados.Prefixo = "xs";
        SetXmlNameSpace(NameSpaceNFSeBrasil(FConfigWebServices, AmbienteHomologacao(*this)));
        FConfigMsgDados.ConsultarNFSe.DocElemento = "ConsultarNfsePorRpsEnvio";
        SetSchemas("rps.xsd");
        // A schema file is named above, but validation is switched off.
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_NFSeBrasil, TNFSeR_NFSeBrasil, TREZoNFSeXWebserviceNFSeBrasil)

    // The batch: no batch number required, no minimum, the test mode offered.
    void MontarPedidoEmite(TNFSeEmiteResponse& r) override {
        const int n = Componente().NotasFiscais().Count();
        // These two modes have no row in the operation table. The error is added without
        // returning, so the caller gets the mode, empty-list and limit errors together.
        if (r.ModoEnvio == mdLoteSincrono || r.ModoEnvio == mdGerarNFSe) r.Erros.Adicionar(erros::ServicoNaoImplementado);
        if (n == 0) r.Erros.Adicionar(erros::NenhumRps);
        // Exactly MaxRps notes are still accepted; one more is refused.
        if (n > r.MaxRps)
            r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                                          " RPS) excedido. Quantidade atual: " + std::to_string(n));
        // Nothing is built once r holds an error, including one that was there before this method
        // ran.
        if (!r.Erros.Empty()) return;
        MontarLoteRps(r, FConfigMsgDados.LoteRps);
    }

    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        const std::string ns = FConfigMsgDados.LoteRps.xmlns;
        const std::string declaracoes =
            ns.empty() ? std::string()
                       : " xmlns:xs=\"" + xml::EscapeAttribute(ns) + "\" xmlns:xsi=\"" + std::string(NsXsi) + "\"";
        // The test message holds the RPS list alone, without batch number, provider or count, so
        // it is finished before those are put together.
        if (r.ModoEnvio == mdTesteEnvio) {
            r.ArquivoEnvio = Elemento("xs:EnviarLoteRpsEnvio", p.Xml, declaracoes);
            return;
        }
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        // The count comes from the component's list, the same one MontarPedidoEmite checks against
        // the limit. The batch number appears twice, as an element and as the Id, and each place
        // needs its own kind of escaping.
        const std::string lote =
            Elemento("NumeroLote", xml::EscapeText(r.NumeroLote)) + Elemento("Cnpj", rtl::CaracteresCPFCNPJ(e.CNPJ)) +
            GetInscMunic(e.InscMun) + Elemento("QuantidadeRps", std::to_string(Componente().NotasFiscais().Count())) +
            Elemento("ListaRps", p.Xml);
        r.ArquivoEnvio = Elemento("EnviarLoteRpsEnvio",
                                  Elemento("LoteRps", lote,
                                           " codMunicipio=\"" + xml::EscapeAttribute(FConfigGeral.CodIBGE) +
                                               "\" versao=\"1\" Id=\"" + xml::EscapeAttribute(r.NumeroLote) + "\""),
                                  declaracoes);
    }

    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagensServico(raiz, r);
            r.Situacao = TNFSeRClass::Texto(raiz, "status");
            r.Protocolo = TNFSeRClass::Texto(raiz, "protocolo");
            // A protocol without a single digit is treated as no protocol, so a text such as "-"
            // is not mistaken for one. The digits serve only as the test: "12-A" is kept whole.
            if (rtl::SomenteNumeros(r.Protocolo).empty()) r.Protocolo.clear();
        });
    }

    // The queries and the cancellation send their one number as it is.
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override { r.ArquivoEnvio = r.Protocolo; }
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override { r.ArquivoEnvio = r.NumeroRps; }
    void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override {
        // Only the first number of the query is sent, since the operation takes a single one.
        r.ArquivoEnvio = r.InfConsultaNFSe->NumeroIniNFSe;
        r.Metodo = svConsultarNFSe;
    }
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override { r.ArquivoEnvio = r.InfCancelamento->NumeroNFSe; }

    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        // This test must precede AjustarRetorno, which would turn an empty answer into a document
        // with a blank error; blank messages are skipped, so the real cause would be lost.
        if (r.ArquivoRetorno.empty()) {
            r.Erros.Adicionar(erros::XmlVazio);
            return;
        }
        // A starting value only: LerRespostaLote replaces it with the answer's "status", and with
        // "4" once a note is loaded. It remains if the answer has no "RespostaLoteRps".
        r.Situacao = "3";
        LerRespostaLote(r, erros::XmlVazio, [](const xml::TXmlNode&, const xml::TXmlNode&) {});
    }

    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        if (r.ArquivoRetorno.empty()) {
            r.Erros.Adicionar(erros::XmlVazio);
            return;
        }
        // The callback runs once for each note, so with several notes r keeps the data of the last
        // one.
        LerRespostaLote(r, erros::ListaNfse, [&](const xml::TXmlNode& resposta, const xml::TXmlNode& inf) {
            r.Protocolo = TNFSeRClass::Texto(resposta, "protocolo");
            r.idNota = rtl::Trim(inf.Attribute("Id"));
            r.NumeroNota = TNFSeRClass::Texto(inf, "Numero");
            r.CodigoVerificacao = TNFSeRClass::Texto(inf, "CodigoVerificacao");
            r.Data = TNFSeRClass::DataPorTipo(inf, "DataEmissao", fkDatBR);
        });
    }

    // The service's messages: the first "erro" of each "erros" is an error,
    // the first "aviso" of each "avisos" an alert, all without codes.
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view,
                           std::string_view) override {
        // The element names passed by the caller are ignored because this service uses fixed ones.
        LerMensagensServico(raiz, r);
    }

private:
    static void LerMensagensServico(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        for (const xml::TXmlNode& e : raiz.Children("erros")) {
            const std::string t = rtl::Trim(TNFSeRClass::Texto(e, "erro"));
            // Blank texts are skipped, so an empty "erros" element does not mark the answer as
            // failed.
            if (!t.empty()) r.Erros.Adicionar("", t, "");
        }
        for (const xml::TXmlNode& e : raiz.Children("avisos")) {
            const std::string t = rtl::Trim(TNFSeRClass::Texto(e, "aviso"));
            if (!t.empty()) r.Alertas.Adicionar("", t, "");
        }
    }

    // An answer that is not the service's document (a plain error text in
    // "return") becomes a document of that one error.
    static std::string AjustarRetorno(const std::string& texto) {
        if (texto.find("RespostaLoteRps") != std::string::npos) return texto;
        std::string conteudo;
        try {
            const xml::TXmlDocument d = xml::TXmlDocument::Parse(texto);
            // When the answer is XML, the root's text is the message; when it does not parse, the
            // handler below takes the whole text.
            conteudo = d.Root().Text();
        } catch (const std::exception&) {
            conteudo = texto;
        }
        // The outer "a" is there because LerRespostaLote looks for "RespostaLoteRps" as a child of
        // the root. Entities are resolved before escaping, so text that arrived escaped is not
        // escaped twice.
        return "<a><RespostaLoteRps><erros><erro>" + xml::EscapeText(Entidades(rtl::Trim(conteudo))) +
               "</erro></erros></RespostaLoteRps></a>";
    }

    // The note list of a batch or RPS query; semResposta when the answer has
    // no "RespostaLoteRps"; ler with the answer and the "InfNfse" of each note
    // before it is loaded.
    template <class R, class F>
    void LerRespostaLote(R& r, const TMensagemErro& semResposta, F&& ler) {
        r.ArquivoRetorno = AjustarRetorno(r.ArquivoRetorno);
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode resposta = raiz.Child("RespostaLoteRps");
            if (resposta.IsNull()) {
                r.Erros.Adicionar(semResposta);
                return;
            }
            // Messages are read before the notes are looked for, so the service's own error comes
            // first. A plain error text therefore gives two errors: that text and then ListaNfse,
            // as its document has no "notas".
            LerMensagensServico(resposta, r);
            r.Situacao = TNFSeRClass::Texto(resposta, "status");
            const xml::TXmlNode notas = resposta.Child("notas");
            if (notas.IsNull()) {
                r.Erros.Adicionar(erros::ListaNfse);
                return;
            }
            const std::vector<xml::TXmlNode> lista = notas.Children("nota");
            if (lista.empty()) r.Erros.Adicionar(erros::NenhumaNFSe);
            for (const xml::TXmlNode& nota : lista) {
                const xml::TXmlNode x = nota.Child("xml");
                // The chain is walked before any null test, so it relies on Child of a null node
                // giving a null node; the check below then covers every level.
                const xml::TXmlNode inf = x.Child("CompNfse").Child("Nfse").Child("InfNfse");
                if (x.IsNull() || inf.IsNull()) {
                    r.Erros.Adicionar(erros::NenhumaNFSe);
                    // One note without its data ends the reading, while the notes handled before
                    // it stay loaded and saved.
                    return;
                }
                ler(resposta, inf);
                const std::string numero = TNFSeRClass::Texto(inf, "Numero");
                // The note is looked up by number, so one already in the list can be reused. The
                // "xml" element is passed on whole, and TNFSeR_NFSeBrasil::LerXml cuts it down to
                // "CompNfse".
                TNotaFiscal* n = CarregarXmlNfse(Componente().NotasFiscais().FindByNFSe(numero), x);
                SalvarXmlNfse(*n);
                r.Situacao = "4";
            }
        });
    }
};

namespace membros {
void RegistrarNFSeBrasil() { RegistrarClasseProvedor<TREZoNFSeProviderNFSeBrasil>("TREZoNFSeProviderNFSeBrasil"); }
}  // namespace membros

}  // namespace quarv::nfse
