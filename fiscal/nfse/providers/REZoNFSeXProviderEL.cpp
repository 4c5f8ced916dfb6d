// EL: its own layout 1.00 with a session, and 2.04 on the ABRASF 2.0x bases.
//
// 1.00: the RPS is EL's own document ("Rps" with "DadosPrestador",
// "DadosTomador", "Servicos", "Valores"); a batch is sent between the opening
// of a session ("el:autenticarContribuinte", which answers the session hash
// in "return") and its closing ("el:finalizarSessao"); the batch message
// carries the hash and the "LoteRps" in CDATA. Each message is the whole SOAP
// body, with an empty SOAP action, and the answer is the whole body. The EL
// service namespace (prefix "el") is the provider-section key ProNameSpaceEL
// (HomNameSpaceEL for the test environment); the layout namespace is
// ProXMLNameSpace/HomXMLNameSpace. No message is signed. An NFS-e returned
// by a query is assembled from the note's RPS and the answer's ids.
//
#include <cmath>
#include <functional>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_EL204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_EL204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaInformacoesComplementares = 0;
        OcorrenciaCep = 1;
        OcorrenciaCodigoPaisTomador = -1;
        // The customer group is named "TomadorServico" in this version.
        TagTomador = "TomadorServico";
    }
};

class TNFSeR_EL204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceEL204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override {
        // Asks for an ampersand step and the removal of declarations throughout, besides the body
        // and entity steps.
        return TratarRetorno(r, {Corpo, Entidades, EComercial, DeclaracaoTodas});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        const std::string ns = NameSpaceCidade(), op(n.Acao);
        c.Acao = JuntarUrl(ns, "/" + op);
        // Two nested levels: an element named after the action holds one with the same name plus
        // "Request", and that one carries header and message in CDATA. An action X thus gives
        // nfse:X around nfse:XRequest.
        c.Corpo = Elemento("nfse:" + op, CorpoPadraoA("nfse:" + op + "Request", cab, msg, cgCDATA));
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("nfse", ns)};
        return true;
    }
};

class TREZoNFSeProviderEL204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.FaixaExigeNumeroFinal = true;
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = true;
        // Comes after the base configuration so that 2.04 replaces the versions set there.
        DefinirVersoes(*this, "2.04", "2.04", true);
        // Adds the provider's data to the batch message.
        FConfigMsgDados.GerarPrestadorLoteRps = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_EL204, TNFSeR_EL204, TREZoNFSeXWebserviceEL204)
};

// ---------------------------------------------------------------------------
// 1.00

namespace {

// "2" for a CNPJ (more than 11 digits), "1" for a CPF.
std::string IndicacaoCpfCnpj(const std::string& digitos) { return digitos.size() > 11 ? "2" : "1"; }

// The right-most n characters of the text left-padded with "0" to n.
std::string DireitaZeros(const std::string& texto, size_t n) {
    // Putting n zeros in front makes the text at least n long, so the subtraction below cannot go
    // under zero. ("12", 5) gives "0000012" and then "00012"; ("123456", 5) gives "23456", losing
    // its left end.
    const std::string t = std::string(n, '0') + texto;
    return t.substr(t.size() - n);
}

// The first column is the program's value, the second the layout's code, the third the text shown.
// Conversions in both directions use this one table, so a code changed here changes in the writer
// and in the reader.
constexpr TCodigoMembro IssRetidoEL[] = {{stNormal, "1", "Não Retido"}, {stRetencao, "2", "Retido"}};
constexpr TCodigoMembro SituacaoLoteEL[] = {{sLoteNaoProcessado, "1", "Lote Não Processado"},
                                            {sLoteProcessadoErro, "2", "Lote Processado com Erro"},
                                            {sLoteProcessadoAviso, "3", "Lote Processado com Aviso"},
                                            {sLoteProcessadoSucesso, "4", "Lote Processado com Sucesso"}};

// Every "mensagens" under the answer's "return" (or under the root without
// one), each an error with the text of its own "mensagens" child or, without
// one, its whole text.
void LerMensagensEL(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
    const xml::TXmlNode ret = raiz.Child("return");
    // Falls back to the root, so messages are also found in an answer that has no "return".
    const xml::TXmlNode lista = ret.IsNull() ? raiz : ret;
    for (const xml::TXmlNode& m : lista.Children("mensagens")) {
        // The layout uses the same name for the outer element and for the child with the text; the
        // child is tried first and the whole element is the fallback.
        std::string texto = m.ChildText("mensagens");
        if (texto.empty()) texto = m.Text();
        // The errors get an empty code. FecharSessao filters on that code, so a code added here
        // would change what it passes on to the emission.
        r.Erros.Adicionar("", texto);
    }
}

}  // namespace

// Writes the RPS document of layout 1.00. GerarXml fills the root in the order in which the
// elements are to appear, with one private method per group, and codes specific to the layout come
// from the provider's conversion methods. PrepararRpsLote later takes the content of this document
// into the batch, and MontarNfse reuses its groups for the returned note.
class TNFSeW_EL : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_EL"; }

    void Configuracao() override {
        TNFSeWClass::Configuracao();
        const TREZoNFSeXConfigParams& p = FProvedor->ConfigGeral().Params;
        // The mere presence of the parameter counts, not its value: with it the item code gets
        // format 2, without it format 4.
        FormatoItemListaServico = p.TemParametro("NaoFormatarItemServico") ? 2 : 4;
        // Division is the default; the "NaoDividir100" parameter turns it off for cities that take
        // the rate as a percentage.
        DivAliq100 = !p.TemParametro("NaoDividir100");
    }

    bool GerarXml() override {
        TNFSe& n = *FNFSe;
        IREZoNFSeXProvider& p = *FProvedor;
        // The Id joins the digits of the number with the series and is brought to 15 characters.
        // Number "123" and series "A1" give "0000000000123A1". Anything beyond 15 is cut from the
        // left, so the series at the right end is kept.
        n.InfID.ID = DireitaZeros(rtl::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie, 15);
        TNo raiz = CriarElemento("Rps");
        raiz->Adicionar(AdicionarCampo(fkStr, "#1", "Id", 1, 15, 1, n.InfID.ID, ""));
        // "2" tells that the service was provided in the provider's own city and "1" that it was
        // provided elsewhere. The two codes are compared as stored, before the digits are
        // extracted further down, so they have to be in the same form.
        const bool local = n.Prestador.Endereco.CodigoMunicipio == n.Servico.CodigoMunicipio;
        raiz->Adicionar(AdicionarCampo(fkStr, "#2", "LocalPrestacao", 1, 1, 1, local ? "2" : "1", ""));
        // Goes through the provider's conversion, which uses the table of this layout: "1" for not
        // withheld and "2" for withheld.
        raiz->Adicionar(AdicionarCampo(fkStr, "#3", "IssRetido", 1, 1, 1, p.IssRetidoToStr(n.Servico.Valores.IssRetido), ""));
        raiz->Adicionar(AdicionarCampo(fkDatHor, "#4", "DataEmissao", 19, 19, 1, n.DataEmissao, ""));
        TNo id = CriarElemento("IdentificacaoRps");
        id->Adicionar(AdicionarCampo(fkStr, "#5", "Numero", 1, 15, 1, rtl::SomenteNumeros(n.IdentificacaoRps.Numero), ""));
        id->Adicionar(AdicionarCampo(fkStr, "#6", "Serie", 1, 5, 1, n.IdentificacaoRps.Serie, ""));
        id->Adicionar(AdicionarCampo(fkStr, "#7", "Tipo", 1, 1, 1, p.TipoRpsToStr(n.IdentificacaoRps.Tipo), ""));
        raiz->Adicionar(std::move(id));
        raiz->Adicionar(EscreverPrestador());
        raiz->Adicionar(EscreverTomador());
        raiz->Adicionar(EscreverIntermediario());
        raiz->Adicionar(EscreverServicos());
        raiz->Adicionar(EscreverValores());
        // The group is written just when the RPS replaces another one, which is recognised by its
        // number being filled.
        if (!n.RpsSubstituido.Numero.empty()) {
            std::string sub = rtl::Trim(rtl::SomenteNumeros(n.RpsSubstituido.Numero) + n.RpsSubstituido.Serie);
            // Number "45" with series "A" becomes twelve zeros and "45A". A text of 15 or more
            // characters keeps its first 15.
            sub = sub.size() >= 15 ? sub.substr(0, 15) : std::string(15 - sub.size(), '0') + sub;
            TNo e = CriarElemento("RpsSubstituido");
            e->Adicionar(AdicionarCampo(fkStr, "#8", "Id", 1, 15, 1, sub, ""));
            raiz->Adicionar(std::move(e));
        }
        raiz->Adicionar(AdicionarCampo(fkStr, "#9", "Observacao", 1, 255, 0, n.OutrasInformacoes, ""));
        raiz->Adicionar(AdicionarCampo(fkStr, "#10", "Status", 1, 1, 1, p.StatusRPSToStr(n.StatusRps), ""));
        raiz->Adicionar(AdicionarCampo(fkStr, "#11", "CodigoMunicipioPrestacao", 7, 7, 0,
                                       rtl::SomenteNumeros(n.Servico.CodigoMunicipio), ""));
        // Hands the finished tree over to the base; raiz is moved from and must not be used after
        // this.
        DefinirDocumento(std::move(raiz));
        return true;
    }

private:
    using TNo = xml::TXmlElementoPtr;

    // Shared by provider and customer. The document is reduced to digits first because the
    // indicator is chosen by length: punctuation would make a CPF such as 000.000.000-00 longer
    // than 11 and turn its "1" into "2".
    TNo Identificacao(const char* nome, const TIdentificacao& i) {
        const std::string doc = rtl::SomenteNumeros(i.CpfCnpj);
        TNo e = CriarElemento(nome);
        e->Adicionar(AdicionarCampo(fkStr, "#12", "CpfCnpj", 11, 14, 1, doc, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#13", "IndicacaoCpfCnpj", 1, 1, 1, IndicacaoCpfCnpj(doc), ""));
        e->Adicionar(AdicionarCampo(fkStr, "#14", "InscricaoMunicipal", 1, 15, 0, i.InscricaoMunicipal, ""));
        return e;
    }
    // City code and CEP are reduced to digits, so masked values from the note can be given as they
    // are.
    TNo Endereco(const TEndereco& d) {
        TNo e = CriarElemento("Endereco");
        e->Adicionar(AdicionarCampo(fkStr, "#15", "LogradouroTipo", 1, 125, 0, d.TipoLogradouro, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#16", "Logradouro", 1, 125, 0, d.Endereco, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#17", "LogradouroNumero", 1, 10, 0, d.Numero, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#18", "LogradouroComplemento", 1, 60, 0, d.Complemento, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#19", "Bairro", 1, 60, 0, d.Bairro, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#20", "CodigoMunicipio", 7, 7, 0, rtl::SomenteNumeros(d.CodigoMunicipio), ""));
        e->Adicionar(AdicionarCampo(fkStr, "#21", "Municipio", 1, 100, 0, d.xMunicipio, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#22", "Uf", 2, 2, 1, d.UF, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#23", "Cep", 8, 8, 0, rtl::SomenteNumeros(d.CEP), ""));
        return e;
    }
    TNo Contato(const TContato& c) {
        TNo e = CriarElemento("Contato");
        // Punctuation and spaces of the telephone are dropped before the limit of 11 applies.
        e->Adicionar(AdicionarCampo(fkStr, "#24", "Telefone", 1, 11, 0, rtl::SomenteNumeros(c.Telefone), ""));
        e->Adicionar(AdicionarCampo(fkStr, "#25", "Email", 1, 80, 1, c.Email, ""));
        return e;
    }
    TNo EscreverPrestador() {
        TNFSe& n = *FNFSe;
        IREZoNFSeXProvider& p = *FProvedor;
        TNo e = CriarElemento("DadosPrestador");
        e->Adicionar(Identificacao("IdentificacaoPrestador", n.Prestador.IdentificacaoPrestador));
        e->Adicionar(AdicionarCampo(fkStr, "#26", "RazaoSocial", 1, 115, 0, n.Prestador.RazaoSocial, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#27", "NomeFantasia", 1, 115, 0, n.Prestador.NomeFantasia, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#28", "IncentivadorCultural", 1, 1, 1, p.SimNaoToStr(n.IncentivadorCultural), ""));
        e->Adicionar(AdicionarCampo(fkStr, "#29", "OptanteSimplesNacional", 1, 1, 1, p.SimNaoToStr(n.OptanteSimplesNacional), ""));
        e->Adicionar(AdicionarCampo(fkStr, "#30", "NaturezaOperacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao), ""));
        // This code comes from the provider's own override, which writes the number of the
        // enumeration value; the operation nature above uses the shared function instead.
        e->Adicionar(AdicionarCampo(fkStr, "#31", "RegimeEspecialTributacao", 1, 1, 1,
                                    p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao), ""));
        e->Adicionar(Endereco(n.Prestador.Endereco));
        e->Adicionar(Contato(n.Prestador.Contato));
        return e;
    }
    TNo EscreverTomador() {
        TNFSe& n = *FNFSe;
        TNo e = CriarElemento("DadosTomador");
        e->Adicionar(Identificacao("IdentificacaoTomador", n.Tomador.IdentificacaoTomador));
        e->Adicionar(AdicionarCampo(fkStr, "#32", "RazaoSocial", 1, 115, 0, n.Tomador.RazaoSocial, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#33", "NomeFantasia", 1, 115, 0, n.Tomador.NomeFantasia, ""));
        e->Adicionar(Endereco(n.Tomador.Endereco));
        e->Adicionar(Contato(n.Tomador.Contato));
        return e;
    }
    TNo EscreverIntermediario() {
        const TDadosIntermediario& i = FNFSe->Intermediario;
        // Name and document both empty mean there is no intermediary, and a municipal registration
        // alone does not bring the group in. The null pointer goes straight to Adicionar in
        // GerarXml, which therefore has to accept it.
        if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
        const std::string doc = rtl::SomenteNumeros(i.Identificacao.CpfCnpj);
        TNo e = CriarElemento("IntermediarioServico");
        e->Adicionar(AdicionarCampo(fkStr, "#34", "RazaoSocial", 1, 115, 0, i.RazaoSocial, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#35", "CpfCnpj", 14, 14, 1, doc, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#36", "IndicacaoCpfCnpj", 1, 1, 1, IndicacaoCpfCnpj(doc), ""));
        e->Adicionar(AdicionarCampo(fkStr, "#37", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal, ""));
        return e;
    }
    // Writes one "Servico" per item of the note. With no items the "Servicos" element is still
    // created, empty.
    TNo EscreverServicos() {
        const TItemServicoCollection& itens = FNFSe->Servico.ItemServico;
        TNo e = CriarElemento("Servicos");
        for (int k = 0; k < itens.Count(); ++k) {
            const TItemServicoCollectionItem& i = itens[k];
            TNo s = CriarElemento("Servico");
            s->Adicionar(AdicionarCampo(fkStr, "#38", "CodigoCnae", 1, 7, 0, i.CodigoCnae, ""));
            // The format chosen in Configuracao applies here, so the same code comes out
            // differently depending on the city's parameter.
            s->Adicionar(AdicionarCampo(fkStr, "#39", "CodigoServico116", 1, 5, 1,
                                        FormatarItemServico(i.CodLCServ, FormatoItemListaServico), ""));
            s->Adicionar(AdicionarCampo(fkStr, "#40", "CodigoServicoMunicipal", 1, 20, 1, i.CodigoServicoMunicipal, ""));
            s->Adicionar(AdicionarCampo(fkDe2, "#41", "Quantidade", 1, 5, 1, i.Quantidade, ""));
            s->Adicionar(AdicionarCampo(fkStr, "#42", "Unidade", 1, 20, 1, i.Unidade, ""));
            s->Adicionar(AdicionarCampo(fkStr, "#43", "Descricao", 1, 255, 1, i.Descricao, ""));
            // The rate is adjusted according to DivAliq100 before being formatted; both settings
            // have to be in place before the XML is generated.
            s->Adicionar(AdicionarCampo(FormatoAliquota, "#44", "Aliquota", 1, 5, 1,
                                        NormatizarAliquota(i.Aliquota, DivAliq100), ""));
            // "ValorServico" is the price of one unit, not of the line. TNFSeR_EL relies on this
            // and multiplies it by the quantity to get the total.
            s->Adicionar(AdicionarCampo(fkDe4, "#45", "ValorServico", 1, 15, 1, i.ValorUnitario, ""));
            s->Adicionar(AdicionarCampo(fkDe4, "#46", "ValorIssqn", 1, 15, 1, i.ValorISS, ""));
            s->Adicionar(AdicionarCampo(fkDe2, "#47", "ValorDesconto", 1, 15, 0, i.ValorDeducoes, ""));
            e->Adicionar(std::move(s));
        }
        // More than 50 items raise an alert but are not cut: the loop has already written them.
        if (itens.Count() > 50)
            AdicionarAlerta("#38", "Servico", "", "Número de ocorrências maior que o máximo permitido - Máximo 50");
        return e;
    }
    TNo EscreverValores() {
        const TValores& v = FNFSe->Servico.Valores;
        TNo e = CriarElemento("Valores");
        e->Adicionar(AdicionarCampo(fkDe4, "#48", "ValorServicos", 1, 15, 1, v.ValorServicos, ""));
        // Pairs of element name and amount, written in the order listed, so moving an entry moves
        // its element in the document. The entries share one field id, "#49"; an alert about one
        // of them is told apart by its name.
        const std::pair<const char*, rtl::Currency> opcionais[] = {
            {"ValorDeducoes", v.ValorDeducoes}, {"ValorPis", v.ValorPis},
            {"ValorCofins", v.ValorCofins},     {"ValorInss", v.ValorInss},
            {"ValorIr", v.ValorIr},             {"ValorCsll", v.ValorCsll},
            {"ValorIss", v.ValorIss},           {"ValorOutrasRetencoes", v.OutrasRetencoes},
            {"ValorLiquidoNfse", v.ValorLiquidoNfse}, {"ValorIssRetido", v.ValorIssRetido},
            {"OutrosDescontos", v.OutrosDescontos}};
        for (const auto& [nome, valor] : opcionais) e->Adicionar(AdicionarCampo(fkDe4, "#49", nome, 1, 15, 0, valor, ""));
        return e;
    }
};

// Reads both documents of layout 1.00 into the note: the RPS written by TNFSeW_EL and the NFS-e,
// including the one put together by MontarNfse. LerXml chooses between the two, and both paths end
// in LerGrupos for the groups they have in common.
class TNFSeR_EL : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    using TNo = xml::TXmlNode;
    std::string NomeClasse() const override { return "TNFSeR_EL"; }

    bool LerXml() override {
        const xml::TXmlDocument d = AbrirDocumento();
        const TNo raiz = d.Root();
        // Empties the note first, so groups absent from the document do not keep values from an
        // earlier load.
        FNFSe->Clear();
        // The kind is decided by searching the raw text, with case respected. The documents built
        // by MontarNfse hold an "Nfse" element under "notasFiscais" and so take the first path.
        const bool nfse = Arquivo.find("<Nfse") != std::string::npos;
        FNFSe->tpXML = tpXML = nfse ? txmlNFSe : txmlRPS;
        if (nfse) LerNfse(raiz);
        else LerRps(raiz);
        // Done once here, after either path, since both fill the same field.
        FNFSe->OutrasInformacoes = RestaurarQuebras(FNFSe->OutrasInformacoes);
        return true;
    }

private:
    // Reads the note from the most general place to the most specific: numbers beside the note
    // first, then the note's own identification, which replaces them when present.
    void LerNfse(const TNo& raiz) {
        TNFSe& n = *FNFSe;
        TNo notas = raiz.Child("notasFiscais");
        // Either of two group names may carry the numbers; with neither, they are left to
        // "IdentificacaoNfse" below.
        if (notas.IsNull()) notas = raiz.Child("nfeRpsNotaFiscal");
        if (!notas.IsNull()) {
            n.Numero = Texto(notas, "numero");
            n.IdentificacaoRps.Numero = Texto(notas, "rpsNumero");
        }
        TNo e = raiz.Child("Nfse");
        // Without an "Nfse" child the root itself is taken as the note.
        if (e.IsNull()) e = raiz;
        // The note's Id serves as the verification code. In a document from MontarNfse that is the
        // "idNota" of the service's answer.
        n.CodigoVerificacao = Texto(e, "Id");
        // Turns an ampersand that is still escaped in the parsed text back into a plain one, so
        // that the parameters of the link work.
        n.Link = rtl::StringReplace(Texto(e, "Link"), "&amp;", "&", rtl::rfReplaceAll);
        n.DataEmissao = DataHora(e, "DataEmissao");
        n.OutrasInformacoes = Texto(e, "Observacao");
        bool ok = false;
        const std::string status = Texto(e, "Status");
        // A note without a status counts as normal; just a filled status is converted.
        n.SituacaoNfse = status.empty() ? snNormal : StrToStatusNFSe(ok, status);
        // The ok flag is needed by the conversion's signature but is not examined; an unknown code
        // is read as not withheld.
        n.Servico.Valores.IssRetido = FProvedor->StrToIssRetido(ok, Texto(e, "IssRetido"));
        const TNo id = e.Child("IdentificacaoNfse");
        if (!id.IsNull()) {
            // Replaces the numbers read from the outer group, so this identification wins when a
            // document has both.
            n.Numero = Texto(id, "Numero");
            n.InfID.ID = n.Numero;
            n.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
            n.IdentificacaoRps.Serie = Texto(id, "Serie");
            n.IdentificacaoRps.Tipo = FProvedor->StrToTipoRps(ok, Texto(id, "Tipo"));
        }
        LerGrupos(e);
        const TNo obs = e.Child("Observacao");
        // In some answers the remarks sit in a child with the same name as its parent; that inner
        // text replaces the one read above.
        if (!obs.IsNull() && !obs.Child("Observacao").IsNull()) n.OutrasInformacoes = Texto(obs, "Observacao");
    }
    // Same fields as the note, taken directly from the root, with the RPS number under
    // "IdentificacaoRps". There is no separate number of the note to read here.
    void LerRps(const TNo& raiz) {
        TNFSe& n = *FNFSe;
        bool ok = false;
        n.CodigoVerificacao = Texto(raiz, "Id");
        n.DataEmissao = DataHora(raiz, "DataEmissao");
        n.OutrasInformacoes = Texto(raiz, "Observacao");
        n.SituacaoNfse = StrToStatusNFSe(ok, Texto(raiz, "Status"));
        n.Servico.Valores.IssRetido = FProvedor->StrToIssRetido(ok, Texto(raiz, "IssRetido"));
        const TNo id = raiz.Child("IdentificacaoRps");
        if (!id.IsNull()) {
            n.IdentificacaoRps.Numero = Texto(id, "Numero");
            n.IdentificacaoRps.Serie = Texto(id, "Serie");
            n.IdentificacaoRps.Tipo = FProvedor->StrToTipoRps(ok, Texto(id, "Tipo"));
        }
        LerGrupos(raiz);
    }
    // The part shared by RPS and NFS-e. Provider and customer are skipped when absent and so stay
    // as Clear left them, while services and values deal with a missing group themselves.
    void LerGrupos(const TNo& e) {
        TNFSe& n = *FNFSe;
        IREZoNFSeXProvider& p = *FProvedor;
        bool ok = false;
        const TNo pr = e.Child("DadosPrestador");
        if (!pr.IsNull()) {
            n.NaturezaOperacao = StrToNaturezaOperacao(ok, Texto(pr, "NaturezaOperacao"));
            n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(pr, "RegimeEspecialTributacao"));
            n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(pr, "OptanteSimplesNacional"));
            n.IncentivadorCultural = p.StrToSimNao(ok, Texto(pr, "IncentivadorCultural"));
            n.Prestador.RazaoSocial = Texto(pr, "RazaoSocial");
            n.Prestador.NomeFantasia = Texto(pr, "NomeFantasia");
            LerIdentificacao(pr.Child("IdentificacaoPrestador"), n.Prestador.IdentificacaoPrestador);
            LerEndereco(pr.Child("Endereco"), n.Prestador.Endereco);
            LerContato(pr.Child("Contato"), n.Prestador.Contato);
        }
        const TNo to = e.Child("DadosTomador");
        if (!to.IsNull()) {
            n.Tomador.RazaoSocial = Texto(to, "RazaoSocial");
            n.Tomador.NomeFantasia = Texto(to, "NomeFantasia");
            LerIdentificacao(to.Child("IdentificacaoTomador"), n.Tomador.IdentificacaoTomador);
            LerEndereco(to.Child("Endereco"), n.Tomador.Endereco);
            LerContato(to.Child("Contato"), n.Tomador.Contato);
        }
        LerServicos(e);
        LerValores(e.Child("Valores"));
    }
    static void LerIdentificacao(const TNo& e, TIdentificacao& i) {
        // A missing group leaves the target as it is instead of overwriting its fields; the
        // address and contact readers do the same.
        if (e.IsNull()) return;
        i.CpfCnpj = Texto(e, "CpfCnpj");
        i.InscricaoMunicipal = Texto(e, "InscricaoMunicipal");
        i.InscricaoEstadual = Texto(e, "InscricaoEstadual");
    }
    static void LerEndereco(const TNo& e, TEndereco& d) {
        if (e.IsNull()) return;
        d.Endereco = Texto(e, "Logradouro");
        d.Numero = Texto(e, "LogradouroNumero");
        d.Complemento = Texto(e, "LogradouroComplemento");
        d.Bairro = Texto(e, "Bairro");
        d.CodigoMunicipio = Texto(e, "CodigoMunicipio");
        d.UF = Texto(e, "Uf");
        d.CEP = Texto(e, "Cep");
        d.xMunicipio = Texto(e, "Municipio");
    }
    static void LerContato(const TNo& e, TContato& c) {
        if (e.IsNull()) return;
        c.Telefone = Texto(e, "Telefone");
        c.Email = Texto(e, "Email");
    }
    void LerServicos(const TNo& e) {
        TNFSe& n = *FNFSe;
        const TNo grupo = e.Child("Servicos");
        std::vector<TNo> lista = grupo.IsNull() ? std::vector<TNo>() : grupo.Children("Servico");
        // Two shapes are accepted: one "Servicos" holding several "Servico", or several "Servicos"
        // that are the items themselves. The second is tried when the first yields nothing.
        if (lista.empty()) lista = e.Children("Servicos");
        for (const TNo& s : lista) {
            // New adds the item to the note and gives a reference to it, so the assignments below
            // fill the stored item directly.
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.CodLCServ = Texto(s, "CodigoServico116");
            // Item code, description and CNAE also exist once for the whole service. Each pass
            // overwrites them, so with several items the values of the last one remain.
            n.Servico.ItemListaServico = NormatizarItemListaServico(rtl::SomenteNumeros(i.CodLCServ));
            n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
            i.CodigoCnae = Texto(s, "CodigoCnae");
            n.Servico.CodigoCnae = i.CodigoCnae;
            i.CodigoServicoMunicipal = Texto(s, "CodigoServicoMunicipal");
            i.Quantidade = Decimal(s, "Quantidade");
            i.Unidade = Texto(s, "Unidade");
            i.ValorUnitario = Moeda(s, "ValorServico");
            i.Descricao = RestaurarQuebras(Texto(s, "Descricao"));
            i.Aliquota = Decimal(s, "Aliquota");
            i.ValorISS = Moeda(s, "ValorIssqn");
            // The layout has no line total, so it is calculated: 3 units at 10.125 make 30.375,
            // rounded half up to 30.38.
            i.ValorTotal = rtl::RoundCurrHalfUp(i.ValorUnitario * i.Quantidade, 2);
        }
    }
    void LerValores(const TNo& e) {
        // Returning here also skips the calculated totals below, which depend on the amounts of
        // this group.
        if (e.IsNull()) return;
        TValores& v = FNFSe->Servico.Valores;
        v.ValorServicos = Moeda(e, "ValorServicos");
        v.ValorIss = Moeda(e, "ValorIss");
        v.ValorLiquidoNfse = Moeda(e, "ValorLiquidoNfse");
        v.ValorDeducoes = Moeda(e, "ValorDeducoes");
        v.ValorPis = Moeda(e, "ValorPis");
        v.ValorCofins = Moeda(e, "ValorCofins");
        v.ValorInss = Moeda(e, "ValorInss");
        v.ValorIr = Moeda(e, "ValorIr");
        v.ValorCsll = Moeda(e, "ValorCsll");
        // Written from OutrasRetencoes as "ValorOutrasRetencoes": read back into
        // the same field ("OutrasRetencoes" as well, where a city uses it).
        v.OutrasRetencoes = Moeda(e, e.Child("ValorOutrasRetencoes").IsNull() ? "OutrasRetencoes" : "ValorOutrasRetencoes");
        v.ValorIssRetido = Moeda(e, "ValorIssRetido");
        v.OutrosDescontos = Moeda(e, "OutrosDescontos");
        // The three totals are derived, not read, so they must follow the assignments above.
        // Services of 1000.00 with deductions of 100.00 give a base of 900.00; PIS of 6.50 and
        // COFINS of 30.00 alone give federal withholdings of 36.50.
        v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }
};

// Sends messages that are already complete. The provider's Mensagem builds the whole request, so
// nothing is wrapped around it here, and the answer is cleaned in TratarXmlRetornado before the
// provider reads it.
class TREZoNFSeXWebserviceEL : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;
// Each operation is the same call with an empty action and empty lists; the header parameter is
// unnamed because it is not sent. What tells the operations apart is the message itself, whose
// outer element names the operation.
#define QUARV_EL_OPERACAO(nome) \
    std::string nome(const std::string&, const std::string& msg) override { return Executar("", msg, {}, {}); }
    QUARV_EL_OPERACAO(Recepcionar)
    QUARV_EL_OPERACAO(ConsultarLote)
    QUARV_EL_OPERACAO(ConsultarSituacao)
    QUARV_EL_OPERACAO(ConsultarNFSeRps)
    QUARV_EL_OPERACAO(ConsultarNFSe)
    QUARV_EL_OPERACAO(CancelarNFSe)
    QUARV_EL_OPERACAO(AbrirSessao)
    QUARV_EL_OPERACAO(FecharSessao)
#undef QUARV_EL_OPERACAO
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, EComercial, DeclaracaoTodas});
    }
};

// Runs layout 1.00: it builds the requests as text, keeps the session between them, reads the
// answers and converts the layout's codes. LerConfiguracaoCidade supplies the service namespaces
// used by Mensagem, and AbrirSessao supplies the hash used by the batch and by the closing. Query
// answers pass through GuardarNfse, which turns ids into a loaded and saved note.
class TREZoNFSeProviderEL : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // The session hash of the last opening (empty before the first).
    const std::string& HashSessao() const { return FHash; }

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        // Needed with several services per note, which is allowed below: the writer lists the
        // items one by one.
        g.DetalharServico = true;
        g.ModoEnvio = mdLoteAssincrono;
        g.MaxRpsLote = 5;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerLogin = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        // The services are switched on here one by one; the web service class has a matching
        // operation for each, plus the two of the session.
        s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = true;
        s.ConsultarNfse = s.CancelarNfse = true;
        g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;
        // Chosen by environment at the time of configuration, so a change between production and
        // homologation needs this method to run again.
        SetXmlNameSpace(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)));
        SetSchemas("el-nfse.xsd");
        SchemasDisponiveis = false;
        FConfigMsgDados.LoteRps.DocElemento = "LoteRps";
    }
    // Reads the two service namespaces after the base has read the common settings, and describes
    // them so that they can be edited by the user.
    void LerConfiguracaoCidade() override {
        TREZoNFSeProviderProprio::LerConfiguracaoCidade();
        const TGeralConfNFSe& c = FAOwner->Configuracoes().Geral();
        const TIniCidades& ini = c.PIniParams();
        // Looks in the section of the city's code first and in the one named after the provider
        // next, so a city can override the common value. A key that is present but empty counts as
        // not given.
        auto ler = [&](const char* chave) {
            const std::string v = ini.ReadString(std::to_string(c.CodigoMunicipio()), chave, "");
            return v.empty() ? ini.ReadString(c.xProvedor(), chave, "") : v;
        };
        // Index 0 is production and index 1 homologation; NameSpaceEL relies on this order.
        FNameSpaceEL[0] = rtl::Trim(ler("ProNameSpaceEL"));
        FNameSpaceEL[1] = rtl::Trim(ler("HomNameSpaceEL"));
        // The service namespace of the "el" messages, asked for in the window.
        TChavePropria k;
        k.Pro = "ProNameSpaceEL";
        k.Hom = "HomNameSpaceEL";
        k.Rotulo = "Namespace do serviço \"&el\":";
        k.ValorPro = FNameSpaceEL[0];
        k.ValorHom = FNameSpaceEL[1];
        // Assigns the whole list, so reading the configuration again does not add the key twice.
        FConfigWebServices.ChavesProprias = {k};
    }

    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override { return TNFSeWClass::Criar<TNFSeW_EL>(*this, nfse); }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override { return TNFSeRClass::Criar<TNFSeR_EL>(*this, nfse); }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        return NovoWebserviceMembro<TREZoNFSeXWebserviceEL>(*this, servico);
    }

    // ----- Conversions of the layout
    std::string IssRetidoToStr(TIssRetido v) override { return CodigoDoValor(IssRetidoEL, v); }
    // A code not in the table gives stNormal, so a caller that needs to tell "1" from an unknown
    // code has to look at ok.
    TIssRetido StrToIssRetido(bool& ok, std::string_view s) override {
        return static_cast<TIssRetido>(ValorDoCodigo(IssRetidoEL, s, stNormal, ok));
    }
    std::string IssRetidoToDescricao(TIssRetido v) override { return DescricaoDoValor(IssRetidoEL, v); }
    std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override {
        // The code is the position of the value in the enumeration, which makes the order of its
        // members part of the layout. Values after retMicroempresarioEmpresaPP have no code and
        // give an empty text.
        return v <= retMicroempresarioEmpresaPP ? std::to_string(int(v)) : std::string();
    }
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override {
        // Exactly one character from 0 to 6 is accepted: "6" is converted, while "7", "06" and an
        // empty text give retNenhum with ok false.
        ok = s.size() == 1 && s[0] >= '0' && s[0] <= '6';
        return ok ? static_cast<TnfseRegimeEspecialTributacao>(s[0] - '0') : retNenhum;
    }
    std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) override { return CodigoDoValor(SituacaoLoteEL, v); }
    TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override {
        // An unknown code counts as a batch not yet processed.
        return static_cast<TSituacaoLoteRps>(ValorDoCodigo(SituacaoLoteEL, s, sLoteNaoProcessado, ok));
    }
    std::string SituacaoLoteRpsToDescricao(TSituacaoLoteRps v) override { return DescricaoDoValor(SituacaoLoteEL, v); }

    // The password alone opens the session (with the company's CNPJ): no
    // request carries a user.
    unsigned CredenciaisDoPedido(TServicoNFSe /*servico*/) const override { return crSenha; }

    // ----- Emission: a session opened before the batch and closed after it
    void ExecutarEmite() override {
        TNFSeEmiteResponse& r = EmiteResponse();
        // The opening gets a response of its own, so its answer and errors do not mix with those
        // of the emission unless they are copied below.
        TNFSeEmiteResponse sessao;
        if (!AbrirSessao(r.NumeroLote, sessao)) {
            // Without a session the batch is not sent: the opening's errors
            // are the emission's.
            r.LimparResultado();
            for (int i = 0; i < sessao.Erros.Count(); ++i) {
                const TNFSeEventoCollectionItem& e = sessao.Erros.GetItem(i);
                r.Erros.Adicionar(e.Codigo, e.Descricao, e.Correcao);
            }
            DefinirStatus(sxOcioso);
            return;
        }
        // The base does the sending and calls back MontarMensagemEmite and LerRespostaEmite, which
        // find FHash already filled by the opening.
        TREZoNFSeProviderProprio::ExecutarEmite();
        // Runs after a batch refused by the service as well, since errors recorded in r are not
        // tested here.
        FecharSessao(r.NumeroLote, r);
    }

    // Builds the batch around the RPS already generated in p.Xml, then wraps it as text in the
    // request. It has to run after AbrirSessao, whose hash goes into the message.
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        const TEmitenteConfNFSe& em = FAOwner->Configuracoes().Geral().Emitente;
        const std::string cnpj = rtl::SomenteNumeros(em.CNPJ);
        const std::string ns = xml::EscapeAttribute(FConfigMsgDados.LoteRps.xmlns);
        // A number of up to 12 characters is padded to 13: "25" becomes "0000000000025". From 13
        // characters on it goes unchanged, where DireitaZeros would have cut its left end.
        const std::string id = r.NumeroLote.size() <= 12 ? DireitaZeros(r.NumeroLote, 13) : r.NumeroLote;
        // The quantity is the count of loaded notes, so p.Xml has to hold one RPS for each. The
        // RPS list is inserted as it is because it is already XML; batch number and namespace are
        // escaped.
        const std::string lote =
            "<LoteRps xmlns=\"" + ns +
            "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
            " xsi:schemaLocation=\"" + ns + " el-nfse.xsd \">" +
            "<Id>" + xml::EscapeText(id) + "</Id><NumeroLote>" + xml::EscapeText(r.NumeroLote) + "</NumeroLote>" +
            "<QuantidadeRps>" + std::to_string(FAOwner->NotasFiscais().Count()) + "</QuantidadeRps>" +
            "<IdentificacaoPrestador><CpfCnpj>" + cnpj + "</CpfCnpj><IndicacaoCpfCnpj>" +
            (cnpj.size() == 14 ? "2" : "1") + "</IndicacaoCpfCnpj><InscricaoMunicipal>" +
            rtl::SomenteNumeros(em.InscMun) + "</InscricaoMunicipal></IdentificacaoPrestador>" +
            "<ListaRps>" + p.Xml + "</ListaRps></LoteRps>";
        // The batch goes inside CDATA, so for the outer message it is text and its own namespace
        // declarations stay untouched.
        r.ArquivoEnvio = Mensagem("EnviarLoteRpsEnvio", "<identificacaoPrestador>" + cnpj +
                                                            "</identificacaoPrestador><hashIdentificador>" +
                                                            xml::EscapeText(FHash) + "</hashIdentificador><arquivo>" +
                                                            Carregar(lote, cgCDATA) + "</arquivo>");
    }
    // The RPS in the batch: "<Rps>" with the content of its Rps element.
    std::string PrepararRpsLote(std::string_view rps) override {
        const std::string t(rps);
        // The first opening found is the root, as "RpsSubstituido" comes further inside it. The
        // closing is searched from the end with its full name, which "RpsSubstituido" cannot
        // match.
        const size_t a = t.find("<Rps");
        const size_t b = a == std::string::npos ? a : t.find('>', a);
        const size_t c = t.rfind("</Rps>");
        // A text without a complete opening and closing is returned unchanged, which also covers c
        // lying before b.
        if (b == std::string::npos || c == std::string::npos || c < b) return t;
        // Rebuilding the opening drops its attributes, and anything in front of the element is
        // left out too.
        return "<Rps>" + t.substr(b + 1, c - b - 1) + "</Rps>";
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode ret = raiz.Child("return");
            // Without "return" nothing is read, not even messages; the query readers differ, as
            // they read the messages first.
            if (ret.IsNull()) return;
            LerMensagensEL(raiz, r);
            // Receipt date, batch number and protocol come from the answer; the protocol is what
            // the situation and batch queries require later.
            r.Data = TNFSeRClass::DataHora(ret, "dataRecebimento");
            r.NumeroLote = TNFSeRClass::Texto(ret, "numeroLote");
            r.Protocolo = TNFSeRClass::Texto(ret, "numeroProtocolo");
        });
    }

    // ----- Queries and cancellation
    void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override {
        // Without a protocol just the error is recorded and ArquivoEnvio is not filled; the other
        // request builders check their key field in the same way.
        if (r.Protocolo.empty()) return void(r.Erros.Adicionar(erros::Protocolo));
        r.ArquivoEnvio = Mensagem("ConsultarSituacaoLoteRpsEnvio", Prestador() + Campo("numeroProtocolo", r.Protocolo));
    }
    void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagensEL(raiz, r);
            const xml::TXmlNode ret = raiz.Child("return");
            r.NumeroLote = TNFSeRClass::Texto(ret, "numeroLote");
            r.Situacao = TNFSeRClass::Texto(ret, "situacaoLoteRps");
            bool ok = false;
            // The raw code stays in Situacao. ok is not examined, so an unknown or empty code is
            // described as a batch not processed.
            r.DescSituacao = SituacaoLoteRpsToDescricao(StrToSituacaoLoteRps(ok, r.Situacao));
        });
    }
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        if (r.Protocolo.empty()) return void(r.Erros.Adicionar(erros::Protocolo));
        r.ArquivoEnvio = Mensagem("ConsultarLoteRpsEnvio", Prestador() + Campo("numeroProtocolo", r.Protocolo));
    }
    // Handles two shapes of answer: a list of notes, each with its summary, or a single note whose
    // ids sit directly in the node. In both, the loaded notes are completed with the ids through
    // GuardarNfse.
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagensEL(raiz, r);
            const xml::TXmlNode ret = raiz.Child("return");
            // The ids are looked for in "notasFiscais" when it exists and in "return" otherwise.
            const xml::TXmlNode no =
                !ret.IsNull() && !ret.Child("notasFiscais").IsNull() ? ret.Child("notasFiscais") : ret;
            LerIds(no, r);
            r.NumeroRps = TNFSeRClass::Texto(no, "rpsNumero");
            TNotasFiscais& notas = FAOwner->NotasFiscais();
            // With no notes loaded there is no RPS to build an NFS-e from, so the ids read above
            // are the whole result.
            if (notas.Count() == 0) return;
            const std::vector<xml::TXmlNode> lista = no.IsNull() ? std::vector<xml::TXmlNode>() : no.Children("nfeRpsNotaFiscal");
            for (const xml::TXmlNode& x : lista) {
                TNFSeResumoCollectionItem& s = r.Resumos.New();
                s.idNota = TNFSeRClass::Texto(x, "idNota");
                s.idRps = TNFSeRClass::Texto(x, "idRps");
                s.NumeroNota = TNFSeRClass::Texto(x, "numero");
                s.Data = TNFSeRClass::DataHora(x, "dataProcessamento");
                s.Situacao = TNFSeRClass::Texto(x, "situacao");
                s.NumeroRps = TNFSeRClass::Texto(x, "rpsNumero");
                // A number that matches no loaded note gives a null pointer, which GuardarNfse
                // ignores; the summary is kept anyway.
                GuardarNfse(notas.FindByRps(s.NumeroRps), x);
            }
            // A list has been dealt with completely by the loop; what follows is for the
            // single-note shape.
            if (!lista.empty()) return;
            // No list and no number mean that no note was generated.
            if (r.NumeroNota.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            TNFSeResumoCollectionItem& s = r.Resumos.New();
            s.idNota = r.idNota;
            s.idRps = r.idRps;
            s.NumeroNota = r.NumeroNota;
            s.Data = r.Data;
            s.Situacao = r.Situacao;
            s.NumeroRps = r.NumeroRps;
            // The NFS-e number is tried first and the RPS number is the fallback, for a note that
            // does not yet know its NFS-e number.
            TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
            GuardarNfse(nota ? nota : notas.FindByRps(r.NumeroRps), no);
        });
    }
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        if (r.NumeroRps.empty()) return void(r.Erros.Adicionar(erros::NumeroRps));
        // Here the RPS comes before the provider, the reverse of the other requests.
        r.ArquivoEnvio = Mensagem("ConsultarNfseRpsEnvio", Campo("identificacaoRps", r.NumeroRps) + Prestador());
    }
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagensEL(raiz, r);
            const xml::TXmlNode no = NoNota(raiz);
            LerIds(no, r);
            r.NumeroRps = TNFSeRClass::Texto(no, "rpsNumero");
            // The note is completed just when some are loaded; the ids in the response are filled
            // either way.
            if (FAOwner->NotasFiscais().Count() > 0) GuardarNfse(FAOwner->NotasFiscais().FindByRps(r.NumeroRps), no);
        });
    }
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        // The query is for one number: the first of the range is sent and a final one is not used.
        const std::string& numero = r.InfConsultaNFSe->NumeroIniNFSe;
        if (numero.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        r.ArquivoEnvio = Mensagem("ConsultarNfseEnvio", Prestador() + Campo("numeroNfse", numero));
    }
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagensEL(raiz, r);
            const xml::TXmlNode ret = raiz.Child("return");
            // Reads the ids straight from "return", whereas the RPS query goes through NoNota and
            // accepts a nested note.
            LerIds(ret, r);
            r.NumeroRps = TNFSeRClass::Texto(ret, "rpsNumero");
            if (FAOwner->NotasFiscais().Count() > 0) GuardarNfse(FAOwner->NotasFiscais().FindByRps(r.NumeroRps), ret);
        });
    }
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const std::string& numero = r.InfCancelamento->NumeroNFSe;
        if (numero.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        r.ArquivoEnvio = Mensagem("CancelarNfseEnvio", Prestador() + Campo("numeroNfse", numero));
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagensEL(raiz, r);
            // The ids are read before the errors are tested, so the response keeps number and
            // situation even when the service refuses.
            LerIds(NoNota(raiz), r);
            if (!r.Erros.Empty()) return;
            // (the service's verdict is the note asked in the layout's
            // cancelled situation, "2"; the date its processing's)
            const std::string& pedida = r.InfCancelamento->NumeroNFSe;
            bool ok = false;
            // The conversion is on the left of the && and so runs first; ok already holds its
            // result when it is tested. This keeps an unknown code from passing as a cancellation.
            const bool cancelada = StrToStatusNFSe(ok, rtl::Trim(r.Situacao)) == snCancelado && ok;
            // The number is checked before the situation, so a cancelled note other than the one
            // asked for is not taken as confirmation. It is a comparison of texts: "0012" and "12"
            // differ.
            if (rtl::Trim(r.NumeroNota) != pedida)
                r.Erros.AdicionarCancelamentoNaoConfirmado(
                    r.NumeroNota.empty() ? "a resposta não traz o número da NFS-e (numero)"
                                         : "a resposta é da NFS-e " + r.NumeroNota + ", não da " + pedida);
            else if (!cancelada)
                r.Erros.AdicionarCancelamentoNaoConfirmado(
                    r.Situacao.empty() ? "a resposta não traz a situação da NFS-e (situacao)"
                                       : "a NFS-e está na situação \"" + r.Situacao + "\", não cancelada (2)");
            else
                r.RetCancelamento->DataHora = r.Data;
        });
    }

    // The NFS-e document of a note: the parts of its RPS with the ids of the
    // answer's node.
    std::string MontarNfse(const TNotaFiscal& nota, const xml::TXmlNode& no) const {
        // The RPS kept in the note is preferred; a note without one is rebuilt from the XML it
        // has.
        std::string fonte = nota.XmlRps;
        if (fonte.empty()) fonte = GarantirDeclaracaoUTF8(nota.GetXmlNfse());
        std::string rps = ElementoComTags(fonte, "Rps");
        const size_t a = rps.find('>'), b = rps.rfind("</");
        // Takes what is between the outer tags, so the parts below are searched inside the RPS. A
        // source without a usable "Rps" gives an empty text and the parts come out empty.
        rps = a == std::string::npos || b == std::string::npos || b < a ? std::string() : rps.substr(a + 1, b - a - 1);
        // The two helpers differ in escaping: parte copies elements that are already XML, tags
        // included, while texto takes a value out of the answer and has to escape it again.
        auto parte = [&](const char* nome) { return ElementoComTags(rps, nome); };
        auto texto = [&](const char* nome) { return xml::EscapeText(TNFSeRClass::Texto(no, nome)); };
        // The element names have to match what TNFSeR_EL reads: "Id" becomes the verification
        // code, and "Numero" and "NumeroRps" under "IdentificacaoNfse" become the numbers of note
        // and RPS.
        return "<notasFiscais xmlns=\"" + xml::EscapeAttribute(FConfigMsgDados.LoteRps.xmlns) + "\"><Nfse><Id>" +
               texto("idNota") + "</Id>" + parte("LocalPrestacao") + parte("IssRetido") + parte("DataEmissao") +
               "<IdentificacaoNfse><Numero>" + texto("numero") + "</Numero><NumeroRps>" + texto("rpsNumero") +
               "</NumeroRps><Serie>NFS-e</Serie>" + parte("Tipo") + "</IdentificacaoNfse>" + parte("DadosPrestador") +
               parte("DadosTomador") + parte("Servicos") + parte("Valores") + parte("Status") + "</Nfse></notasFiscais>";
    }

private:
    // (in homologation the production value where the test one is not given)
    std::string NameSpaceEL() const {
        // The && binds before the ?:, so the test namespace is used when the environment is
        // homologation and it is filled; otherwise the production one is used.
        return AmbienteHomologacao(*this) && !FNameSpaceEL[1].empty() ? FNameSpaceEL[1] : FNameSpaceEL[0];
    }
    // "<el:nome xmlns:el=...>conteudo</el:nome>".
    std::string Mensagem(const std::string& nome, const std::string& conteudo) const {
        // The content is inserted as it comes, so callers must pass finished XML: Campo and
        // Prestador give escaped values, and MontarMensagemEmite escapes its own.
        return "<el:" + nome + " xmlns:el=\"" + xml::EscapeAttribute(NameSpaceEL()) + "\">" + conteudo + "</el:" + nome +
               ">";
    }
    static std::string Campo(const char* nome, const std::string& valor) {
        return std::string("<") + nome + ">" + xml::EscapeText(valor) + "</" + nome + ">";
    }
    std::string Prestador() const {
        // The company's CNPJ is sent as digits alone, whatever punctuation it has in the settings.
        return Campo("identificacaoPrestador", rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.CNPJ));
    }
    // The answer's "return", or its "nfeRpsNotaFiscal" when it holds one.
    static xml::TXmlNode NoNota(const xml::TXmlNode& raiz) {
        const xml::TXmlNode ret = raiz.Child("return");
        const xml::TXmlNode nota = ret.IsNull() ? ret : ret.Child("nfeRpsNotaFiscal");
        // May still be a null node, when the answer has no "return"; GuardarNfse tests for that.
        return nota.IsNull() ? ret : nota;
    }
    static void LerIds(const xml::TXmlNode& no, TNFSeWebserviceResponse& r) {
        // The five fields are overwritten together, so what an earlier step left in them does not
        // survive this call.
        r.Data = TNFSeRClass::DataHora(no, "dataProcessamento");
        r.idNota = TNFSeRClass::Texto(no, "idNota");
        r.idRps = TNFSeRClass::Texto(no, "idRps");
        r.NumeroNota = TNFSeRClass::Texto(no, "numero");
        r.Situacao = TNFSeRClass::Texto(no, "situacao");
    }
    void GuardarNfse(TNotaFiscal* nota, const xml::TXmlNode& no) {
        // Covers both a number that matches no loaded note and an answer without the node, so
        // callers pass the result of the search without testing it.
        if (!nota || no.IsNull()) return;
        // Loading first puts the assembled document into the note; the save then works on the
        // updated note.
        CarregarXmlNfse(nota, MontarNfse(*nota, no));
        SalvarXmlNfse(*nota);
    }

    // One session call (opening or closing): false, with the errors in r,
    // when no answer came; the answer's root given to ler otherwise.
    bool ChamarSessao(bool abrir, const std::string& lote, const std::string& mensagem, TNFSeWebserviceResponse& r,
                      const std::function<void(const xml::TXmlNode&)>& ler) {
        DefinirStatus(sxTransmissao);
        std::string resposta;
        // Declared outside the try so that the handler can use it to mask the credentials in the
        // error text. It is still null when its creation is what failed, and then the plain text
        // is used.
        std::unique_ptr<TREZoNFSeXWebservice> ws;
        try {
            ws = NovoWebservice(abrir ? svAbrirSessao : svFecharSessao);
            // Set before the call, so the batch number marks the session's messages as well.
            ws->Prefixo = lote;
            resposta = abrir ? ws->AbrirSessao(FConfigMsgDados.DadosCabecalho, mensagem)
                             : ws->FecharSessao(FConfigMsgDados.DadosCabecalho, mensagem);
        } catch (const std::exception& e) {
            const std::string t = ws ? ws->MascararCredenciais(e.what()) : std::string(e.what());
            // An answer that came but cannot be read is recorded apart from a connection failure,
            // which gets the code "X999".
            if (dynamic_cast<const ENFSeRespostaIlegivel*>(&e)) r.Erros.AdicionarRespostaIlegivel(t);
            else r.Erros.Adicionar("X999", "Erro de Conexão: " + t);
            DefinirStatus(sxOcioso);
            return false;
        }
        DefinirStatus(sxTratandoRetorno);
        r.ArquivoRetorno = resposta;
        LerRetornoXml(r, ler);
        DefinirStatus(sxOcioso);
        // True means that an answer came, not that the session call succeeded: errors reported in
        // the answer are in r, and the caller has to look there.
        return true;
    }
    // Checks the data, asks for the session and keeps its hash. True is returned only with no
    // errors in r, and ExecutarEmite does not send the batch otherwise.
    bool AbrirSessao(const std::string& lote, TNFSeWebserviceResponse& r) {
        DefinirStatus(sxAbrirSessao);
        const TEmitenteConfNFSe& em = FAOwner->Configuracoes().Geral().Emitente;
        // The chain stops at the first problem, so one missing item is reported at a time, and the
        // service table is checked when the data is complete.
        if (lote.empty()) r.Erros.Adicionar(erros::NumeroLote);
        else if (em.CNPJ.empty()) r.Erros.Adicionar("X130", "O CNPJ da empresa não foi informado: informe o \"CNPJ / CPF\" em Parâmetros › Dados da empresa.");
        else if (em.WSSenha.empty()) r.Erros.Adicionar(erros::Senha);
        else ConferirTabela(r, svAbrirSessao);
        if (!r.Erros.Empty()) {
            DefinirStatus(sxOcioso);
            return false;
        }
        const std::string m =
            Mensagem("autenticarContribuinte", Campo("identificacaoPrestador", rtl::SomenteNumeros(em.CNPJ)) +
                                                   Campo("senha", em.WSSenha));
        // Tells an answer that was read but brought no hash from one that was not read at all. In
        // the first case FHash is emptied, so a hash from an earlier session is not mistaken for a
        // new one.
        bool lido = false;
        std::string hash;
        ChamarSessao(true, lote, m, r, [&](const xml::TXmlNode& raiz) {
            LerMensagensEL(raiz, r);
            hash = raiz.ChildText("return");
            lido = true;
        });
        if (lido) FHash = hash;
        // An answer with neither errors nor hash would otherwise pass as an open session and the
        // batch would go out with an empty identifier.
        if (r.Erros.Empty() && FHash.empty())
            r.Erros.AdicionarRespostaIlegivel("a sessão não foi aberta: a resposta não traz o hashIdentificador (return).");
        return r.Erros.Empty();
    }
    void FecharSessao(const std::string& lote, TNFSeWebserviceResponse& emissao) {
        DefinirStatus(sxFecharSessao);
        // A response of its own, so that the closing's answer does not replace the file and data
        // of the emission; errors with a code are copied over afterwards.
        TNFSeEmiteResponse r;
        ChamarSessao(false, lote, Mensagem("finalizarSessao", Campo("hashIdentificador", FHash)), r,
                     [&](const xml::TXmlNode& raiz) { LerMensagensEL(raiz, r); });
        // What failed in the closing is told; the emission's result stands.
        for (int i = 0; i < r.Erros.Count(); ++i)
            if (!r.Erros.GetItem(i).Codigo.empty())
                emissao.Erros.Adicionar(r.Erros.GetItem(i).Codigo, r.Erros.GetItem(i).Descricao);
    }

    // Written by AbrirSessao and read by MontarMensagemEmite and FecharSessao. It is not cleared
    // on closing, so outside an emission it holds the last session's hash, not an open one.
    std::string FHash;
    // Production at 0 and homologation at 1, filled by LerConfiguracaoCidade, which therefore has
    // to run before a message is built.
    std::string FNameSpaceEL[2];
};

namespace membros {
// Each protocol is registered under its own name, so a city chooses 1.00 or 2.04 by the provider
// it is given.
void RegistrarEL() {
    RegistrarClasseProvedor<TREZoNFSeProviderEL>("TREZoNFSeProviderEL");
    RegistrarClasseProvedor<TREZoNFSeProviderEL204>("TREZoNFSeProviderEL204");
}
}  // namespace membros

}  // namespace quarv::nfse
