// São Paulo: the RPS writer and reader, the provider and its transport.
#include "fiscal/nfse/providers/REZoNFSeXProviderISSSaoPaulo.h"

#include <cmath>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXCamposProprios.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

using proprio::Centavos;
using proprio::Tag;
using proprio::Valor2;
using proprio::Zeros;

// The kind indicator of a document's digits: 1 CPF, 2 CNPJ, 3 other.
char Indicador(const std::string& digitos) { return digitos.size() == 11 ? '1' : digitos.size() == 14 ? '2' : '3'; }

// Covers just the taxed, exempt and immune kinds inside the city. GerarXml leaves out
// MunicipioPrestacao for these three; the suspended kind, ttTribnoMunSuspensa, is not among them,
// so LerXmlNfse has to add it by hand when it picks the municipality of incidence.
bool TributadoNoMunicipio(TTipoTributacaoRPS t) {
    return t == ttTribnoMun || t == ttTribnoMunIsento || t == ttTribnoMunImune;
}

// The signature string's letter of retained ISS.
std::string IssRetidoLetra(TIssRetido v) { return v == stRetencao ? "S" : v == stNormal ? "N" : ""; }
// The XML field takes words where the signature string takes letters, so the same retention is
// "true" here and "S" in IssRetidoLetra. A value that is neither stRetencao nor stNormal gives
// empty text in both.
std::string IssRetidoLogico(TIssRetido v) { return v == stRetencao ? "true" : v == stNormal ? "false" : ""; }

// "CNPJ" for 14 digits, "CPF" otherwise.
std::string CpfCnpjTag(const std::string& digitos) { return Tag(digitos.size() == 14 ? "CNPJ" : "CPF", digitos); }

}  // namespace

// ---------------------------------------------------------------------------
// The RPS document

bool TNFSeW_ISSSaoPaulo::GerarXml() {
    // Runs before the two assignments below, so the decimal options set here win over whatever the
    // general configuration chose.
    Configuracao();
    FOpcoes.SuprimirDecimais = true;
    FOpcoes.SeparadorDecimal = ".";
    FAlertas.clear();
    LimparDocumento();
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    // The identifier is the bare RPS number. LerChaveRPS, which fills an empty identifier when
    // reading, appends the series to it instead.
    n.InfID.ID = n.IdentificacaoRps.Numero;
    const TValores& v = n.Servico.Valores;

    TNo raiz = CriarElemento("RPS");
    // The namespace comes from the batch message's configuration. MontarPedidoEmite later strips
    // this opening tag and puts the content under an RPS with an empty namespace, so the
    // declaration serves the standalone document.
    const std::string& ns = p.ConfigMsgDados().LoteRps.xmlns;
    if (!ns.empty()) raiz->DeclararNamespace(ns);
    xml::TXmlElemento& e = *raiz;
    // Nothing here computes the signature: GerarAssinaturaRps must have stored it in the note
    // before the XML is generated, and a note changed after that carries a signature of its old
    // values.
    e.Adicionar(AdicionarCampo(fkStr, "#1", "Assinatura", 1, 2000, 1, n.Assinatura, "Assinatura Digital do RPS"));
    e.Adicionar(GerarChaveRPS());
    e.Adicionar(AdicionarCampo(fkStr, "#5", "TipoRPS", 1, 5, 1, p.TipoRpsToStr(n.IdentificacaoRps.Tipo), "Tipo do RPS"));
    e.Adicionar(AdicionarCampo(fkDat, "#6", "DataEmissao", 1, 10, 1, n.DataEmissao, "Data de Emissão do RPS"));
    e.Adicionar(AdicionarCampo(fkStr, "#7", "StatusRPS", 1, 1, 1, p.StatusRPSToStr(n.StatusRps), "Status do RPS"));
    e.Adicionar(AdicionarCampo(fkStr, "#8", "TributacaoRPS", 1, 1, 1, p.TipoTributacaoRPSToStr(n.TipoTributacaoRPS),
                               "Tributação do RPS"));
    e.Adicionar(AdicionarCampo(fkDe2, "#9", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor dos Serviços"));
    e.Adicionar(AdicionarCampo(fkDe2, "#10", "ValorDeducoes", 1, 15, 1, v.ValorDeducoes, "Valor das Deduções"));
    e.Adicionar(AdicionarCampo(fkDe2, "#11", "ValorPIS", 1, 15, 0, v.ValorPis, "Valor do PIS"));
    e.Adicionar(AdicionarCampo(fkDe2, "#12", "ValorCOFINS", 1, 15, 0, v.ValorCofins, "Valor do COFINS"));
    e.Adicionar(AdicionarCampo(fkDe2, "#13", "ValorINSS", 1, 15, 0, v.ValorInss, "Valor do INSS"));
    e.Adicionar(AdicionarCampo(fkDe2, "#14", "ValorIR", 1, 15, 0, v.ValorIr, "Valor do IR"));
    e.Adicionar(AdicionarCampo(fkDe2, "#15", "ValorCSLL", 1, 15, 0, v.ValorCsll, "Valor do CSLL"));
    e.Adicionar(AdicionarCampo(fkStr, "#16", "CodigoServico", 1, 5, 1, rtl::SomenteNumeros(n.Servico.ItemListaServico),
                               "Código do Serviço"));
    // The rate as a fraction: 5 (%) is 0.05, 2.5 is 0.025.
    std::string aliquota = "0";
    // A rate of zero or less keeps the plain "0" and skips the formatting altogether.
    if (v.Aliquota > 0) {
        // Format may write the decimal separator of the locale, so a comma is turned into the
        // point the XML needs. Four decimals of the fraction mean two decimals of the percentage:
        // 2.75 (%) becomes "0.0275".
        aliquota = rtl::StringReplace(rtl::Format("%.4f", {v.Aliquota / 100}), ",", ".", rtl::rfReplaceAll);
        // Drops trailing zeros but always leaves two decimals. For 5 the text goes "0.0500",
        // "0.050", "0.05" and stops at four characters; for 10 it stops at "0.10"; for 2.5 it
        // stops at "0.025" because the last digit is no zero.
        while (aliquota.size() > 4 && aliquota.back() == '0' && aliquota.find('.') + 3 < aliquota.size())
            aliquota.pop_back();
    }
    e.Adicionar(AdicionarCampo(fkStr, "#17", "AliquotaServicos", 1, 6, 1, aliquota, "Aliquota dos Serviços"));
    e.Adicionar(AdicionarCampo(fkStr, "#18", "ISSRetido", 1, 5, 1, IssRetidoLogico(v.IssRetido), "ISS Retido"));

    const TDadosTomador& t = n.Tomador;
    e.Adicionar(GerarCPFCNPJ("CPFCNPJTomador", t.IdentificacaoTomador.CpfCnpj));
    e.Adicionar(AdicionarCampo(fkStr, "#21", "InscricaoMunicipalTomador", 1, 8, 0,
                               rtl::SomenteNumeros(t.IdentificacaoTomador.InscricaoMunicipal),
                               "Inscrição Municipal do Tomador"));
    e.Adicionar(AdicionarCampo(fkStr, "#22", "InscricaoEstadualTomador", 1, 19, 0,
                               rtl::SomenteNumeros(t.IdentificacaoTomador.InscricaoEstadual),
                               "Inscrição Estadual do Tomador"));
    e.Adicionar(AdicionarCampo(fkStr, "#23", "RazaoSocialTomador", 1, 75, 0, t.RazaoSocial, "Razão Social do Tomador"));
    e.Adicionar(GerarEnderecoTomador());
    e.Adicionar(AdicionarCampo(fkStr, "#33", "EmailTomador", 1, 75, 0, t.Contato.Email, "E-mail do Tomador"));

    const TDadosIntermediario& i = n.Intermediario;
    // The whole intermediary block hangs on its document number. Without this test every RPS would
    // carry ISSRetidoIntermediario, because that value is "true" or "false" and never empty.
    if (!rtl::SomenteNumeros(i.Identificacao.CpfCnpj).empty()) {
        e.Adicionar(GerarCPFCNPJ("CPFCNPJIntermediario", i.Identificacao.CpfCnpj));
        e.Adicionar(AdicionarCampo(fkStr, "#36", "InscricaoMunicipalIntermediario", 1, 8, 0,
                                   rtl::SomenteNumeros(i.Identificacao.InscricaoMunicipal),
                                   "Inscrição Municipal do Intermediário"));
        e.Adicionar(AdicionarCampo(fkStr, "#37", "ISSRetidoIntermediario", 1, 5, 0,
                                   i.IssRetido == snSim ? "true" : "false", "ISS Retido pelo Intermediário"));
        e.Adicionar(AdicionarCampo(fkStr, "#38", "EmailIntermediario", 1, 75, 0, i.Contato.Email,
                                   "E-mail do Intermediário"));
    }
    const TDadosServico& s = n.Servico;
    // ConverterQuebras treats the line breaks of the description on the way out; LerDiscriminacao
    // does the reverse step, from "|" to line breaks, on the way in.
    e.Adicionar(AdicionarCampo(fkStr, "#39", "Discriminacao", 1, 2000, 1, ConverterQuebras(s.Discriminacao),
                               "Discriminação do Serviço"));
    e.Adicionar(AdicionarCampo(fkDe2, "#40", "ValorCargaTributaria", 1, 15, 0, s.ValorCargaTributaria,
                               "Valor da Carga Tributária"));
    e.Adicionar(AdicionarCampo(fkDe4, "#41", "PercentualCargaTributaria", 1, 5, 0, s.PercentualCargaTributaria,
                               "Percentual da Carga Tributária"));
    e.Adicionar(AdicionarCampo(fkStr, "#42", "FonteCargaTributaria", 1, 10, 0, s.FonteCargaTributaria,
                               "Fonte da Carga Tributária"));
    e.Adicionar(AdicionarCampo(fkStr, "#43", "CodigoCEI", 1, 12, 0, n.ConstrucaoCivil.NumeroCei, "Código do CEI"));
    e.Adicionar(AdicionarCampo(fkStr, "#44", "MatriculaObra", 1, 12, 0, n.ConstrucaoCivil.NumeroMatricula,
                               "Matrícula da Obra"));
    // The place of service is named only when the tax is not plainly the city's own: outside the
    // city, on exports, or when suspended. With ttTribnoMun the element is left out, with
    // ttTribforaMun it is written.
    if (!TributadoNoMunicipio(n.TipoTributacaoRPS))
        e.Adicionar(AdicionarCampo(fkStr, "#45", "MunicipioPrestacao", 1, 7, 0, s.CodigoMunicipio,
                                   "Município da Prestação"));
    e.Adicionar(AdicionarCampo(fkStr, "#46", "NumeroEncapsulamento", 1, 12, 0, n.ConstrucaoCivil.NumeroEncapsulamento,
                               "Número do Encapsulamento"));
    e.Adicionar(AdicionarCampo(fkDe2, "#47", "ValorTotalRecebido", 1, 15, 0, s.ValorTotalRecebido,
                               "Valor Total Recebido"));
    // Ownership of the tree passes on here, so every field has to be added before this line; raiz
    // is empty afterwards.
    DefinirDocumento(std::move(raiz));
    // The result is true on every path that gets this far. An invalid CPF or CNPJ shows up as an
    // alert, not as a false result, so callers have to look at the alerts.
    return true;
}

// Builds the key that identifies an RPS: the provider's municipal registration, the series and the
// number. LerChaveRPS reads the same three fields back, and the query by RPS sends the same group.
TNFSeW_ISSSaoPaulo::TNo TNFSeW_ISSSaoPaulo::GerarChaveRPS() {
    const TNFSe& n = *FNFSe;
    TNo e = CriarElemento("ChaveRPS");
    e->Adicionar(AdicionarCampo(fkStr, "#2", "InscricaoPrestador", 1, 11, 1,
                                n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "Inscrição Municipal"));
    e->Adicionar(AdicionarCampo(fkStr, "#3", "SerieRPS", 1, 5, 1, n.IdentificacaoRps.Serie, "Serie do RPS"));
    e->Adicionar(AdicionarCampo(fkStr, "#4", "NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero, "Numero do RPS"));
    return e;
}

// Strips the punctuation, then chooses the kind by length: up to 11 digits is a CPF, anything
// longer a CNPJ. The number is padded with zeros on the left, so one that lost its leading zeros
// is restored: 13 digits become a CNPJ of 14.
TNFSeW_ISSSaoPaulo::TNo TNFSeW_ISSSaoPaulo::GerarCPFCNPJ(std::string_view grupo, std::string_view documento) {
    const std::string d = rtl::SomenteNumeros(documento);
    // No digits means no group at all, and the caller gets a null element rather than an empty
    // CPFCNPJTomador or CPFCNPJIntermediario.
    if (d.empty()) return nullptr;
    TNo e = CriarElemento(std::string(grupo));
    const bool cpf = d.size() <= 11;
    const std::string valor = Zeros(d, cpf ? 11 : 14);
    e->Adicionar(AdicionarCampo(fkStr, "#19", cpf ? "CPF" : "CNPJ", cpf ? 11 : 14, cpf ? 11 : 14, 1, valor,
                                cpf ? "CPF" : "CNPJ"));
    // The check digits are tested on the padded value. A failure only records an alert; the
    // element has already been added and stays in the document.
    if (!(cpf ? rtl::ValidarCPF(valor) : rtl::ValidarCNPJ(valor)))
        AdicionarAlerta("#19", cpf ? "CPF" : "CNPJ", cpf ? "CPF" : "CNPJ", "Conteúdo inválido");
    return e;
}

// Cidade carries the municipality code and not the name. LerEndereco relies on that when it looks
// the name up again from the code.
TNFSeW_ISSSaoPaulo::TNo TNFSeW_ISSSaoPaulo::GerarEnderecoTomador() {
    const TEndereco& d = FNFSe->Tomador.Endereco;
    TNo e = CriarElemento("EnderecoTomador");
    e->Adicionar(AdicionarCampo(fkStr, "#25", "TipoLogradouro", 1, 10, 0, d.TipoLogradouro, "Tipo do Logradouro"));
    e->Adicionar(AdicionarCampo(fkStr, "#26", "Logradouro", 1, 50, 0, d.Endereco, "Logradouro"));
    e->Adicionar(AdicionarCampo(fkStr, "#27", "NumeroEndereco", 1, 9, 0, d.Numero, "Número do Endereço"));
    e->Adicionar(AdicionarCampo(fkStr, "#28", "ComplementoEndereco", 1, 30, 0, d.Complemento, "Complemento"));
    e->Adicionar(AdicionarCampo(fkStr, "#29", "Bairro", 1, 50, 0, d.Bairro, "Bairro"));
    e->Adicionar(AdicionarCampo(fkStr, "#30", "Cidade", 1, 10, 0, d.CodigoMunicipio, "Cidade"));
    e->Adicionar(AdicionarCampo(fkStr, "#31", "UF", 1, 2, 0, d.UF, "UF"));
    e->Adicionar(AdicionarCampo(fkStr, "#32", "CEP", 1, 8, 0, rtl::SomenteNumeros(d.CEP), "CEP"));
    return e;
}

// ---------------------------------------------------------------------------
// Reading an RPS or an NFS-e of the city

bool TNFSeR_ISSSaoPaulo::LerXml() {
    // The line separator is the provider's choice, so it is copied from the configuration before
    // any text of the document is read.
    SeparadorLinhas = FProvedor->ConfigGeral().SeparadorLinhas;
    if (Arquivo.empty()) throw EREZoDFeException("Arquivo xml não carregado.");
    CarregarTabServicos();
    // The text is normalised once and kept in Arquivo, so the parser and the search for "NFe"
    // below work on the same content.
    Arquivo = NormatizarXml(Arquivo);
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(Arquivo);
    // Tells a note from an RPS by the text alone, with case respected. A note has names such as
    // ChaveNFe, NumeroNFe and StatusNFe, while no element name that GerarXml writes contains
    // "NFe". A new RPS field with those letters in its name would send the document to the wrong
    // reader.
    const bool nfse = Arquivo.find("NFe") != std::string::npos;
    tpXML = nfse ? txmlNFSe : txmlRPS;
    FNFSe->tpXML = tpXML;
    const TNo raiz = d.Root();
    // Both readers below start from the root, so a document without one is rejected here with a
    // message.
    if (raiz.IsNull()) throw EREZoDFeException("Arquivo xml vazio.");
    if (nfse)
        LerXmlNfse(raiz);
    else
        LerXmlRps(raiz);
    return true;
}

// Looks for a CNPJ first and falls back to a CPF. A missing group gives empty text, which lets the
// callers pass the result of Child straight in without testing it.
std::string TNFSeR_ISSSaoPaulo::LerCPFCNPJ(const TNo& grupo) {
    if (grupo.IsNull()) return {};
    std::string r = Texto(grupo, "CNPJ");
    if (r.empty()) r = Texto(grupo, "CPF");
    return r;
}

// Fills an address for both the provider and the customer. If the group is missing, the address
// keeps whatever it held before.
void TNFSeR_ISSSaoPaulo::LerEndereco(const TNo& g, TEndereco& e) {
    if (g.IsNull()) return;
    e.TipoLogradouro = Texto(g, "TipoLogradouro");
    e.Endereco = Texto(g, "Logradouro");
    e.Numero = Texto(g, "NumeroEndereco");
    e.Complemento = Texto(g, "ComplementoEndereco");
    e.Bairro = Texto(g, "Bairro");
    e.CodigoMunicipio = Texto(g, "Cidade");
    e.UF = Texto(g, "UF");
    e.CEP = Texto(g, "CEP");
    // The layout has the municipality code but no name, so the name is looked up by code. A code
    // that is not a number is looked up as 0.
    std::string uf, nome;
    ObterNomeMunicipio(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf, nome);
    e.xMunicipio = nome;
    // The state written in the XML has priority; the one found through the municipality code only
    // fills a gap.
    if (e.UF.empty()) e.UF = uf;
}

// Used by both readers. Without a ChaveRPS group, as in a note that came from no RPS, it returns
// before touching the note, so the registration, number, series and type stay as they were.
void TNFSeR_ISSSaoPaulo::LerChaveRPS(const TNo& raiz) {
    const TNo c = raiz.Child("ChaveRPS");
    if (c.IsNull()) return;
    TNFSe& n = *FNFSe;
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(c, "InscricaoPrestador");
    n.IdentificacaoRps.Numero = Texto(c, "NumeroRPS");
    n.IdentificacaoRps.Serie = Texto(c, "SerieRPS");
    n.IdentificacaoRps.Tipo = trRPS;
    // An identifier already set is left alone. Otherwise the digits of the number are joined to
    // the series: number 123 of series "A" gives "123A".
    if (n.InfID.ID.empty()) n.InfID.ID = rtl::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
}

// The "|" is replaced before LerItensDiscriminacao runs, so the items are split from text with
// real line breaks: "a|b" reaches it as two lines. The character is fixed here and must match
// SeparadorLinhas in the provider's Configuracao.
void TNFSeR_ISSSaoPaulo::LerDiscriminacao(const TNo& raiz) {
    TNFSe& n = *FNFSe;
    n.Servico.Discriminacao = rtl::StringReplace(Texto(raiz, "Discriminacao"), "|", "\r\n", rtl::rfReplaceAll);
    LerItensDiscriminacao(n.Servico.Discriminacao);
}

// Reads an issued note. The order matters in several places: the amounts come before the totals
// computed from them, and both addresses come before the municipalities of service and incidence,
// which are taken from them when needed.
void TNFSeR_ISSSaoPaulo::LerXmlNfse(const TNo& raiz) {
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    // Needed only as an output argument. This provider's StrToTipoTributacaoRPS sets it to true
    // for any text, so it is not tested.
    bool ok = true;
    n.dhRecebimento = rtl::Now();
    // The note counts as normal unless StatusNFe is exactly "C"; the cancellation date is read
    // only in that case.
    n.SituacaoNfse = snNormal;
    n.NumeroLote = Texto(raiz, "NumeroLote");
    n.DataEmissao = DataHora(raiz, "DataEmissaoNFe");
    // The accrual period is taken from the issue date and time of the note, which is why
    // DataEmissao has to be read first.
    n.Competencia = n.DataEmissao;
    n.DataEmissaoRps = Data(raiz, "DataEmissaoRPS");
    if (Texto(raiz, "StatusNFe") == "C") {
        n.SituacaoNfse = snCancelado;
        n.NfseCancelamento.DataHora = Data(raiz, "DataCancelamento");
    }
    n.TipoTributacaoRPS = p.StrToTipoTributacaoRPS(ok, Texto(raiz, "TributacaoNFe"));
    // Only the text "0" reads as not opting for the Simples regime. Every other code reads as
    // snSim.
    n.OptanteSimplesNacional = Texto(raiz, "OpcaoSimples") == "0" ? snNao : snSim;
    TDadosServico& s = n.Servico;
    // The description is looked up with the normalised code, and the leading "0" is put on only
    // afterwards. Swapping these steps would look the description up under a different key.
    s.ItemListaServico = NormatizarItemListaServico(Texto(raiz, "CodigoServico"));
    s.DescricaoAtividade = ObterDescricaoServico(s.ItemListaServico);
    s.ItemListaServico = "0" + s.ItemListaServico;
    LerDiscriminacao(raiz);
    TValores& v = s.Valores;
    v.ValorServicos = Moeda(raiz, "ValorServicos");
    v.BaseCalculo = v.ValorServicos;
    // The city sends a fraction and the note holds a percentage: 0.05 becomes 5. GerarXml divides
    // by 100 on the way out, so the two have to change together.
    v.Aliquota = Decimal(raiz, "AliquotaServicos") * 100;
    v.ValorIss = Moeda(raiz, "ValorISS");
    v.ValorPis = Moeda(raiz, "ValorPIS");
    v.ValorCofins = Moeda(raiz, "ValorCOFINS");
    v.ValorInss = Moeda(raiz, "ValorINSS");
    v.ValorIr = Moeda(raiz, "ValorIR");
    v.ValorCsll = Moeda(raiz, "ValorCSLL");
    // Only "false" reads as not retained. LerXmlRps tests for "true" instead, so a text that is
    // neither falls on opposite sides in the two readers.
    v.IssRetido = Texto(raiz, "ISSRetido") == "false" ? stNormal : stRetencao;
    // Sums the five federal withholdings. With PIS 6.50, COFINS 30.00, INSS 0, IR 15.00 and CSLL
    // 10.00 the sum is 61.50.
    v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // The net amount takes off the federal withholdings, deductions, retained ISS and both
    // discounts. A service of 1000.00 with 61.50 withheld and nothing else to subtract leaves
    // 938.50.
    v.ValorLiquidoNfse = v.ValorServicos - (v.SomaRetencoesFederais + v.ValorDeducoes + v.ValorIssRetido +
                                            v.DescontoCondicionado + v.DescontoIncondicionado);
    // The note's total subtracts the discounts alone: withholdings change what is paid, not what
    // the note is worth. In the example above it stays 1000.00.
    v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    // The note keeps a second set of totals, copied from the service values. The copy must come
    // after the calculation, or it would hold the earlier amounts.
    n.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
    n.ValoresNfse.BaseCalculo = v.BaseCalculo;
    n.ValoresNfse.Aliquota = v.Aliquota;
    n.ValoresNfse.ValorIss = v.ValorIss;

    n.Prestador.RazaoSocial = Texto(raiz, "RazaoSocialPrestador");
    n.Prestador.Contato.Email = Texto(raiz, "EmailPrestador");
    n.Tomador.RazaoSocial = Texto(raiz, "RazaoSocialTomador");
    n.Tomador.Contato.Email = Texto(raiz, "EmailTomador");
    // The key of the note gives its number and verification code. The registration read here is
    // replaced by the one in ChaveRPS when LerChaveRPS finds that group right after.
    const TNo chave = raiz.Child("ChaveNFe");
    if (!chave.IsNull()) {
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(chave, "InscricaoPrestador");
        n.Numero = Texto(chave, "NumeroNFe");
        n.CodigoVerificacao = Texto(chave, "CodigoVerificacao");
    }
    LerChaveRPS(raiz);
    n.Prestador.IdentificacaoPrestador.CpfCnpj = LerCPFCNPJ(raiz.Child("CPFCNPJPrestador"));
    LerEndereco(raiz.Child("EnderecoPrestador"), n.Prestador.Endereco);
    n.Tomador.IdentificacaoTomador.CpfCnpj = LerCPFCNPJ(raiz.Child("CPFCNPJTomador"));
    LerEndereco(raiz.Child("EnderecoTomador"), n.Tomador.Endereco);
    // When the note does not name a place of service, the provider's municipality is used, so the
    // provider's address has to be read already.
    s.CodigoMunicipio = Texto(raiz, "MunicipioPrestacao");
    if (s.CodigoMunicipio.empty()) s.CodigoMunicipio = n.Prestador.Endereco.CodigoMunicipio;
    n.ConstrucaoCivil.NumeroEncapsulamento = Texto(raiz, "NumeroEncapsulamento");
    s.ValorTotalRecebido = Moeda(raiz, "ValorTotalRecebido");
    // Here a suspended tax still belongs to the city, so ttTribnoMunSuspensa is added to the three
    // kinds of TributadoNoMunicipio. All four point to the provider's municipality; the remaining
    // kinds, exports included, point to the customer's. A code that is not a number gives 0.
    const bool noMunicipio = TributadoNoMunicipio(n.TipoTributacaoRPS) || n.TipoTributacaoRPS == ttTribnoMunSuspensa;
    s.MunicipioIncidencia = rtl::StrToIntDef(
        noMunicipio ? n.Prestador.Endereco.CodigoMunicipio : n.Tomador.Endereco.CodigoMunicipio, 0);
    // Runs last, when the number, verification code and registration it may draw on are already in
    // the note.
    ObterLink();
}

// Reads the document that GerarXml writes. Unlike LerXmlNfse it derives no totals: it only copies
// and converts what the RPS states.
void TNFSeR_ISSSaoPaulo::LerXmlRps(const TNo& raiz) {
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = true;
    n.Assinatura = Texto(raiz, "Assinatura");
    n.DataEmissao = Data(raiz, "DataEmissao");
    // Only "N" reads as normal; any other text, not just "C", marks the RPS as cancelled.
    n.StatusRps = Texto(raiz, "StatusRPS") == "N" ? srNormal : srCancelado;
    n.TipoTributacaoRPS = p.StrToTipoTributacaoRPS(ok, Texto(raiz, "TributacaoRPS"));
    LerChaveRPS(raiz);
    TDadosServico& s = n.Servico;
    // The service code is kept exactly as written. The normalising, the description and the extra
    // leading zero of LerXmlNfse are not applied to an RPS.
    s.ItemListaServico = Texto(raiz, "CodigoServico");
    LerDiscriminacao(raiz);
    n.ValorCargaTributaria = Moeda(raiz, "ValorCargaTributaria");
    n.PercentualCargaTributaria = Decimal(raiz, "PercentualCargaTributaria");
    s.FonteCargaTributaria = Texto(raiz, "FonteCargaTributaria");
    s.MunicipioIncidencia = Inteiro(raiz, "MunicipioPrestacao");
    s.ValorTotalRecebido = Moeda(raiz, "ValorTotalRecebido");
    TValores& v = s.Valores;
    v.ValorServicos = Moeda(raiz, "ValorServicos");
    v.ValorDeducoes = Moeda(raiz, "ValorDeducoes");
    v.ValorPis = Moeda(raiz, "ValorPIS");
    v.ValorCofins = Moeda(raiz, "ValorCOFINS");
    v.ValorInss = Moeda(raiz, "ValorINSS");
    v.ValorIr = Moeda(raiz, "ValorIR");
    v.ValorCsll = Moeda(raiz, "ValorCSLL");
    // Turns the fraction back into a percentage, undoing the division in GerarXml: "0.025" becomes
    // 2.5.
    v.Aliquota = Decimal(raiz, "AliquotaServicos") * 100;
    v.IssRetido = Texto(raiz, "ISSRetido") == "true" ? stRetencao : stNormal;
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = LerCPFCNPJ(raiz.Child("CPFCNPJTomador"));
    t.RazaoSocial = Texto(raiz, "RazaoSocialTomador");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(raiz, "InscricaoMunicipalTomador");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(raiz, "InscricaoEstadualTomador");
    t.Contato.Email = Texto(raiz, "EmailTomador");
    LerEndereco(raiz.Child("EnderecoTomador"), t.Endereco);
    TDadosIntermediario& i = n.Intermediario;
    i.Identificacao.CpfCnpj = LerCPFCNPJ(raiz.Child("CPFCNPJIntermediario"));
    i.Identificacao.InscricaoMunicipal = Texto(raiz, "InscricaoMunicipalIntermediario");
    i.Contato.Email = Texto(raiz, "EmailIntermediario");
    // Reads as not retained unless the text is "true", so an RPS without an intermediary, for
    // which GerarXml omits the field, gives snNao.
    i.IssRetido = Texto(raiz, "ISSRetidoIntermediario") == "true" ? snSim : snNao;
    n.ConstrucaoCivil.NumeroCei = Texto(raiz, "CodigoCEI");
    n.ConstrucaoCivil.NumeroMatricula = Texto(raiz, "MatriculaObra");
    n.ConstrucaoCivil.NumeroEncapsulamento = Texto(raiz, "NumeroEncapsulamento");
}

// ---------------------------------------------------------------------------
// The transport: the request escaped inside "MensagemXML", the answer read
// out of "RetornoXML".

namespace {

// Each service below is one call to Chamar with three names: the request element, the path of the
// operation and the element expected inside the answer. Chamar does everything else, so a new
// service needs only its own line of names.
class TREZoNFSeXWebserviceISSSaoPaulo : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao});
    }

    std::string Recepcionar(const std::string& c, const std::string& m) override {
        return Chamar("EnvioLoteRPSRequest", "/ws/envioLoteRPS", "RetornoEnvioLoteRPS", c, m);
    }
    std::string GerarNFSe(const std::string& c, const std::string& m) override {
        return Chamar("EnvioRPSRequest", "/ws/envioRPS", "RetornoEnvioRPS", c, m);
    }
    // The test has its own request and path but answers with the same element as the real batch,
    // so both go through the same reading.
    std::string TesteEnvio(const std::string& c, const std::string& m) override {
        return Chamar("TesteEnvioLoteRPSRequest", "/ws/testeenvio", "RetornoEnvioLoteRPS", c, m);
    }
    std::string ConsultarSituacao(const std::string& c, const std::string& m) override {
        return Chamar("ConsultaInformacoesLoteRequest", "/ws/consultaInformacoesLote", "RetornoInformacoesLote", c, m);
    }
    std::string ConsultarLote(const std::string& c, const std::string& m) override {
        return Chamar("ConsultaLoteRequest", "/ws/consultaLote", "RetornoConsulta", c, m);
    }
    // The query by RPS and the query by note number use the same operation. What separates them is
    // the Detalhe built by the provider: a ChaveRPS in one, a ChaveNFe in the other.
    std::string ConsultarNFSeRps(const std::string& c, const std::string& m) override {
        return Chamar("ConsultaNFeRequest", "/ws/consultaNFe", "RetornoConsulta", c, m);
    }
    std::string ConsultarNFSe(const std::string& c, const std::string& m) override {
        return Chamar("ConsultaNFeRequest", "/ws/consultaNFe", "RetornoConsulta", c, m);
    }
    // Notes issued and notes received have separate operations, although both send the same
    // PedidoConsultaNFePeriodo document.
    std::string ConsultarNFSeServicoPrestado(const std::string& c, const std::string& m) override {
        return Chamar("ConsultaNFeEmitidasRequest", "/ws/consultaNFeEmitidas", "RetornoConsulta", c, m);
    }
    std::string ConsultarNFSeServicoTomado(const std::string& c, const std::string& m) override {
        return Chamar("ConsultaNFeRecebidasRequest", "/ws/consultaNFeRecebidas", "RetornoConsulta", c, m);
    }
    std::string CancelarNFSe(const std::string& c, const std::string& m) override {
        return Chamar("CancelamentoNFeRequest", "/ws/cancelamentoNFe", "RetornoCancelamentoNFe", c, m);
    }

private:
    // Wraps the signed document in the service's request element and sends it. Header and message
    // both travel as escaped text inside their elements, not as child XML.
    std::string Chamar(const std::string& pedido, std::string_view caminho, const std::string& retorno,
                       const std::string& cabecalho, const std::string& mensagem) {
        // Keeps the message as it was before escaping, so the stored copy is the readable document
        // and not the text inside the envelope.
        DadosMsg = mensagem;
        const std::string ns(NameSpaceISSSaoPaulo);
        // The whole document escaped (an "&" of a text too), so that the city
        // reads back the document as it was written.
        const std::string corpo = "<nfe:" + pedido + "><nfe:VersaoSchema>" + xml::EscapeText(cabecalho) +
                                  "</nfe:VersaoSchema><nfe:MensagemXML>" + Carregar(mensagem, cgEscapado) +
                                  "</nfe:MensagemXML></nfe:" + pedido + ">";
        // The path is joined to the namespace as it stands, so every path passed in has to bring
        // its own leading slash. The list then names the elements of the answer, from the outer
        // RetornoXML to the one of this service.
        return Executar(ns + std::string(caminho), corpo, {"RetornoXML", retorno}, {DeclaracaoNS("nfe", ns)});
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The provider

void TREZoNFSeProviderISSSaoPaulo::Configuracao() {
    // The general configuration comes first, because everything below overrides parts of it.
    TREZoNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    // LerDiscriminacao replaces a literal "|" and does not read this setting, so changing the
    // separator means changing both.
    g.SeparadorLinhas = "|";
    // The asynchronous batch is the default. MontarPedidoEmite refuses mdLoteSincrono, and the
    // list of available services does not include it either.
    g.ModoEnvio = mdLoteAssincrono;
    TServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarUnitario = s.TestarEnvio = s.ConsultarSituacao = s.ConsultarLote = true;
    s.ConsultarRps = s.ConsultarNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.CancelarNfse = true;

    TConfigAssinar& a = FConfigAssinar;
    // A single RPS gets no XML signature. It carries the signature string made by
    // GerarAssinaturaRps in its Assinatura field instead, and the XML signature goes on the
    // request as a whole.
    a.Rps = a.RpsGerarNFSe = false;
    a.LoteRps = a.LoteGerarNFSe = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = true;
    a.ConsultarNFSe = a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
    a.IncluirURI = false;

    SetXmlNameSpace(NameSpaceISSSaoPaulo);
    TConfigMsgDados& m = FConfigMsgDados;
    m.LoteRps.InfElemento = "RPS";
    m.LoteRps.DocElemento = "PedidoEnvioLoteRPS";
    m.GerarNFSe.InfElemento.clear();
    m.GerarNFSe.DocElemento = "PedidoEnvioRPS";
    m.ConsultarSituacao.DocElemento = "PedidoInformacoesLote";
    m.ConsultarLote.DocElemento = "PedidoConsultaLote";
    // One document serves the queries by RPS and by number, and likewise one serves both period
    // queries below. The pairs must stay in step with the shared schemas further down.
    m.ConsultarNFSeRps.DocElemento = m.ConsultarNFSe.DocElemento = "PedidoConsultaNFe";
    m.ConsultarNFSeServicoPrestado.DocElemento = m.ConsultarNFSeServicoTomado.DocElemento = "PedidoConsultaNFePeriodo";
    m.CancelarNFSe.DocElemento = "PedidoCancelamentoNFe";
    // Together with GerarNFSe, cleared above, this leaves LoteRps as the only one of these
    // messages with an inner element name.
    for (TDocElement* e : {&m.ConsultarSituacao, &m.ConsultarLote, &m.ConsultarNFSeRps, &m.ConsultarNFSe,
                           &m.ConsultarNFSeServicoPrestado, &m.ConsultarNFSeServicoTomado, &m.CancelarNFSe})
        e->InfElemento.clear();
    // The Cabecalho method writes Versao="1" as its own literal and does not read this value.
    m.DadosCabecalho = "1";
    // The batch query after an emission names the batch the city gave.
    m.UsarNumLoteConsLote = true;

    SetSchemas("***");
    TConfigSchemas& c = FConfigSchemas;
    // The test sends the same PedidoEnvioLoteRPS as the real batch, so it is checked against the
    // same schema.
    c.Recepcionar = c.Teste = "PedidoEnvioLoteRPS_v01.xsd";
    c.ConsultarSituacao = "PedidoInformacoesLote_v01.xsd";
    c.ConsultarLote = "PedidoConsultaLote_v01.xsd";
    c.ConsultarNFSeRps = c.ConsultarNFSe = "PedidoConsultaNFe_v01.xsd";
    c.ConsultarNFSeServicoPrestado = c.ConsultarNFSeServicoTomado = "PedidoConsultaNFePeriodo_v01.xsd";
    c.CancelarNFSe = "PedidoCancelamentoNFe_v01.xsd";
    c.GerarNFSe = "PedidoEnvioRPS_v01.xsd";
    // The installation carries the published schemas: every message is
    // validated against its own before it is sent.
    SchemasDisponiveis = true;
}

// The writer is tied to this provider as well as to the note, since it asks the provider for the
// code letters and the namespace while it builds the XML.
std::unique_ptr<TNFSeWClass> TREZoNFSeProviderISSSaoPaulo::NovoEscritorXml(TNFSe& nfse) {
    return TNFSeWClass::Criar<TNFSeW_ISSSaoPaulo>(*this, nfse);
}

// The reader gets the provider for the same reason: it turns the city's tax letters back into
// values through StrToTipoTributacaoRPS.
std::unique_ptr<TNFSeRClass> TREZoNFSeProviderISSSaoPaulo::NovoLeitorXml(TNFSe& nfse) {
    return TNFSeRClass::Criar<TNFSeR_ISSSaoPaulo>(*this, nfse);
}

std::unique_ptr<TREZoNFSeXWebservice> TREZoNFSeProviderISSSaoPaulo::NovoWebservice(TServicoNFSe servico) {
    return NovoWebserviceMembro<TREZoNFSeXWebserviceISSSaoPaulo>(*this, servico);
}

// ----- Codes

std::string TREZoNFSeProviderISSSaoPaulo::SituacaoLoteRpsToStr(TSituacaoLoteRps v) {
    // The city reports a batch through the text of Cabecalho/Sucesso, so the situation codes are
    // the words "true" and "false". Any other situation has no text.
    return v == sLoteProcessadoSucesso ? "true" : v == sLoteProcessadoErro ? "false" : "";
}

// Only "false", in any case, means an error. All other text, empty included, counts as success,
// and ok never reports an unknown code.
TSituacaoLoteRps TREZoNFSeProviderISSSaoPaulo::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
    ok = true;
    return rtl::SameText(s, "false") ? sLoteProcessadoErro : sLoteProcessadoSucesso;
}

std::string TREZoNFSeProviderISSSaoPaulo::SituacaoLoteRpsToDescricao(TSituacaoLoteRps v) {
    return v == sLoteProcessadoSucesso ? "Lote Processado com Sucesso"
           : v == sLoteProcessadoErro  ? "Lote Processado com Erro"
                                       : "";
}

namespace {
// Single table for both directions, used by the XML and by the signature string, so a letter
// changed here changes in both at once. Each kind and each letter must appear once, because the
// searches return the first match.
constexpr std::pair<TTipoTributacaoRPS, std::string_view> Tributacoes[] = {
    {ttTribnoMun, "T"},         {ttTribforaMun, "F"},         {ttTribnoMunIsento, "A"},
    {ttTribforaMunIsento, "B"}, {ttTribnoMunImune, "M"},      {ttTribforaMunImune, "N"},
    {ttTribnoMunSuspensa, "X"}, {ttTribforaMunSuspensa, "V"}, {ttExpServicos, "P"}};
}  // namespace

std::string TREZoNFSeProviderISSSaoPaulo::TipoTributacaoRPSToStr(TTipoTributacaoRPS v) {
    for (const auto& [t, c] : Tributacoes)
        if (t == v) return std::string(c);
    // A kind that is not in the table gives empty text. In TextoAssinaturaRps that would leave the
    // string one character short and shift every field after it, so a new kind needs its letter in
    // the table.
    return {};
}

TTipoTributacaoRPS TREZoNFSeProviderISSSaoPaulo::StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
    ok = true;
    for (const auto& [t, c] : Tributacoes)
        if (rtl::SameText(c, s)) return t;
    // An unknown or missing letter falls back to ordinary taxation in the city, and ok still says
    // true. A caller that must notice unknown letters has to test the text itself.
    return ttTribnoMun;
}

// The three types the city tells apart: the plain RPS, the one of a mixed invoice and the one of a
// receipt. Any other type gives empty text.
std::string TREZoNFSeProviderISSSaoPaulo::TipoRpsToStr(TTipoRps v) {
    return v == trRPS ? "RPS" : v == trNFConjugada ? "RPS-M" : v == trCupom ? "RPS-C" : "";
}

std::string TREZoNFSeProviderISSSaoPaulo::StatusRPSToStr(TStatusRPS v) { return v == srCancelado ? "C" : "N"; }

// ----- Signature strings

std::string TREZoNFSeProviderISSSaoPaulo::TextoAssinaturaRps(const TNFSe& n) {
    // Builds the text that is signed for an RPS. It has no separators: the position of each field
    // is its only mark, so every field must fill its exact width. Up to the customer's document it
    // is 8 + 5 + 12 + 8 + 1 + 1 + 1 + 15 + 15 + 5 + 1 + 14 = 86 characters.
    const TValores& v = n.Servico.Valores;
    // The cut to five comes first because the padding below subtracts the size from 5 without a
    // sign; a longer series would wrap to an enormous count. Series "A" becomes "A" and four
    // spaces.
    std::string serie = n.IdentificacaoRps.Serie.substr(0, 5);
    serie.append(5 - serie.size(), ' ');
    // Numbers are filled with zeros on the left and the series with spaces on the right: RPS 123
    // goes in as "000000000123". The date is eight digits without separators.
    std::string s = Zeros(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 8) + serie +
                    Zeros(n.IdentificacaoRps.Numero, 12) + rtl::FormatDateTime("yyyymmdd", n.DataEmissao) +
                    TipoTributacaoRPSToStr(n.TipoTributacaoRPS);
    // This letter comes from SituacaoNfse, while the StatusRPS field of the XML comes from
    // StatusRps, a separate field of the note. A situation other than these two adds no character.
    s += n.SituacaoNfse == snNormal ? "N" : n.SituacaoNfse == snCancelado ? "C" : "";
    s += IssRetidoLetra(v.IssRetido);
    // Amounts go in as whole cents in 15 digits: 1500.00 becomes "000000000150000". The service
    // code is reduced to its digits and filled to five, so "7498" becomes "07498".
    s += Zeros(Centavos(v.ValorServicos), 15) + Zeros(Centavos(v.ValorDeducoes), 15) +
         Zeros(rtl::SomenteNumeros(n.Servico.ItemListaServico), 5);
    // The customer is always present in the string. Without a document the indicator is "3" and
    // the number is fourteen zeros, which keeps the width.
    const std::string tomador = rtl::SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj);
    s += Indicador(tomador) + Zeros(tomador, 14);
    const std::string inter = rtl::SomenteNumeros(n.Intermediario.Identificacao.CpfCnpj);
    // The intermediary adds 16 characters, one indicator, 14 digits and the retention letter, and
    // only when its document has 11 or 14 digits. The string therefore ends at 86 characters
    // without one and at 102 with one.
    if (Indicador(inter) != '3')
        s += Indicador(inter) + Zeros(inter, 14) + (n.Intermediario.IssRetido == snSim ? "S" : "N");
    return s;
}

// Signs the text over its SHA-1 digest with the owner's SSL component. Trim takes off white space
// at the ends, such as a closing line break, before the result goes into an XML field.
std::string TREZoNFSeProviderISSSaoPaulo::AssinarTexto(const std::string& texto) {
    return rtl::Trim(FAOwner->SSL().CalcHash(texto, dgstSHA1, true));
}

// Stores the signature in the note, where GerarXml picks it up. MontarPedidoEmite hands this to
// PrepararLoteAssinado to be applied to the notes of the batch.
void TREZoNFSeProviderISSSaoPaulo::GerarAssinaturaRps(TNFSe& nfse) { nfse.Assinatura = AssinarTexto(TextoAssinaturaRps(nfse)); }

// The text signed for a cancellation is 20 characters: the company's registration in 8 digits and
// the note number in 12. Note 70001 goes in as "000000070001".
std::string TREZoNFSeProviderISSSaoPaulo::TextoAssinaturaCancelamento(std::string_view numero) {
    return Zeros(rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun), 8) +
           Zeros(rtl::SomenteNumeros(numero), 12);
}

// ----- Requests

std::string TREZoNFSeProviderISSSaoPaulo::Cabecalho(const std::string& resto) {
    // The sender is the company of the configuration, not the provider named in a note. The empty
    // xmlns takes the header out of the default namespace that Documento puts on the root. The
    // extra content goes in unescaped, so callers must pass finished elements.
    const std::string cnpj = rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.CNPJ);
    return "<Cabecalho xmlns=\"\" Versao=\"1\"><CPFCNPJRemetente>" + CpfCnpjTag(cnpj) + "</CPFCNPJRemetente>" + resto +
           "</Cabecalho>";
}

// Puts the root element around a request. The namespace is escaped as an attribute, but the
// content is inserted as it is and must already be well-formed XML. An empty namespace leaves the
// attribute out.
std::string TREZoNFSeProviderISSSaoPaulo::Documento(const TDocElement& e, const std::string& conteudo) {
    const std::string ns = e.xmlns.empty() ? std::string() : " xmlns=\"" + xml::EscapeAttribute(e.xmlns) + "\"";
    return "<" + e.DocElemento + ns + ">" + conteudo + "</" + e.DocElemento + ">";
}

void TREZoNFSeProviderISSSaoPaulo::MontarPedidoEmite(TNFSeEmiteResponse& r) {
    // Refused before any note is touched or signed, since the city's services here have no
    // synchronous batch.
    if (r.ModoEnvio == mdLoteSincrono) {
        r.Erros.Adicionar(erros::ServicoNaoImplementado);
        return;
    }
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    const int n = notas.Count();
    const bool unitario = r.ModoEnvio == mdGerarNFSe;
    // These totals, the list and the period are filled by the calls to juntar, so nothing may use
    // them before PrepararLoteAssinado has returned.
    rtl::Currency servicos, deducoes;
    std::string lista;
    TPeriodoLote periodo;
    auto juntar = [&](TNotaFiscal& nota) {
        const TValores& v = nota.NFSe().Servico.Valores;
        servicos += v.ValorServicos;
        deducoes += v.ValorDeducoes;
        // The RPS in the batch: its content under an "RPS" of an empty
        // default namespace.
        const std::string rps = ElementoComTags(RemoverDeclaracaoXml(nota.XmlRps), "RPS");
        // Takes what lies between the end of the opening tag and the last closing tag, dropping
        // the old RPS tag with its namespace: from an RPS holding one field, only that field's
        // element is kept and then wrapped again.
        const size_t a = rps.find('>'), b = rps.rfind("</");
        if (a == std::string::npos || b == std::string::npos || b < a) return;
        lista += "<RPS xmlns=\"\">" + rps.substr(a + 1, b - a - 1) + "</RPS>";
    };
    // Signs the notes, passes them to juntar and works out the period. If it returns false, the
    // method stops and no request is built.
    if (!PrepararLoteAssinado(r, [this](TNFSe& nfse) { GerarAssinaturaRps(nfse); }, juntar, periodo)) return;
    const rtl::TDateTime inicio = periodo.Inicio, fim = periodo.Fim;
    // Done before the document is assembled, so the request is signed in the form in which it is
    // sent. Removing line breaks after signing would change the signed content.
    lista = RemoverQuebrasLinha(lista);
    // Drops the decimals of a whole amount and keeps the others: "1500.00" becomes "1500", "0.00"
    // becomes "0" and "1500.50" stays. With two decimals, ".00" can only be found at the end.
    auto total = [](rtl::Currency v) {
        std::string t = Valor2(v);
        const size_t z = t.find(".00");
        if (z != std::string::npos) t.erase(z, 3);
        return t;
    };
    std::string cabecalho;
    // The batch header adds the transaction flag, the period, the number of RPS and the totals;
    // the single RPS sends the sender alone. This can only be built now, when the totals and the
    // period are complete.
    if (!unitario)
        cabecalho = Cabecalho(Tag("transacao", notas.Transacao ? "true" : "false") +
                              Tag("dtInicio", rtl::FormatDateTime("yyyy-mm-dd", inicio)) +
                              Tag("dtFim", rtl::FormatDateTime("yyyy-mm-dd", fim)) + Tag("QtdRPS", std::to_string(n)) +
                              Tag("ValorTotalServicos", total(servicos)) + Tag("ValorTotalDeducoes", total(deducoes)));
    else
        cabecalho = Cabecalho();
    r.ArquivoEnvio = Documento(unitario ? FConfigMsgDados.GerarNFSe : FConfigMsgDados.LoteRps, cabecalho + lista);
}

void TREZoNFSeProviderISSSaoPaulo::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    // The batch number is the only thing the caller must supply; the registration comes from the
    // configuration. Without it an error is recorded and no request is built.
    if (r.NumeroLote.empty()) {
        r.Erros.Adicionar(erros::NumeroLote);
        return;
    }
    const std::string im = rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun);
    r.ArquivoEnvio = Documento(FConfigMsgDados.ConsultarSituacao,
                               Cabecalho(Tag("NumeroLote", r.NumeroLote) + Tag("InscricaoPrestador", im)));
}

// Asks with the batch number alone, without the registration that the situation query adds to its
// header.
void TREZoNFSeProviderISSSaoPaulo::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    if (r.NumeroLote.empty()) {
        r.Erros.Adicionar(erros::NumeroLote);
        return;
    }
    r.ArquivoEnvio = Documento(FConfigMsgDados.ConsultarLote, Cabecalho(Tag("NumeroLote", r.NumeroLote)));
}

void TREZoNFSeProviderISSSaoPaulo::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    // Number and series are both required, since together with the registration they make up the
    // key of the RPS. The first one missing ends the method with its own error.
    if (r.NumeroRps.empty()) {
        r.Erros.Adicionar(erros::NumeroRps);
        return;
    }
    if (r.SerieRps.empty()) {
        r.Erros.Adicionar(erros::SerieRps);
        return;
    }
    const std::string im = rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun);
    r.ArquivoEnvio = Documento(FConfigMsgDados.ConsultarNFSeRps,
                               Cabecalho() + "<Detalhe xmlns=\"\"><ChaveRPS>" + Tag("InscricaoPrestador", im) +
                                   Tag("SerieRPS", r.SerieRps) + Tag("NumeroRPS", r.NumeroRps) +
                                   "</ChaveRPS></Detalhe>");
}

// Splits the queries in two: by period for notes provided or taken, and by number for every other
// kind. The method set in the response has to match the document built, because the two use
// different operations.
void TREZoNFSeProviderISSSaoPaulo::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
    const bool periodo = i.tpConsulta == tcServicoPrestado || i.tpConsulta == tcServicoTomado;
    if (periodo) {
        r.Metodo = i.tpConsulta == tcServicoPrestado ? svConsultarNFSeServicoPrestado : svConsultarNFSeServicoTomado;
        // Both period queries take the document from CNPJCPFTomador, also the one for notes the
        // company issued, so the caller fills that field in either case.
        const std::string cnpj = rtl::SomenteNumeros(i.CNPJCPFTomador);
        if (cnpj.empty()) {
            r.Erros.Adicionar(erros::CNPJTomador);
            return;
        }
        // A date of zero means not informed. Only the presence of the two dates is tested, not
        // their order.
        if (i.DataInicial == 0) {
            r.Erros.Adicionar(erros::DataInicial);
            return;
        }
        if (i.DataFinal == 0) {
            r.Erros.Adicionar(erros::DataFinal);
            return;
        }
        const TDocElement& e = i.tpConsulta == tcServicoPrestado ? FConfigMsgDados.ConsultarNFSeServicoPrestado
                                                                 : FConfigMsgDados.ConsultarNFSeServicoTomado;
        r.ArquivoEnvio = Documento(
            e, Cabecalho("<CPFCNPJ>" + CpfCnpjTag(cnpj) + "</CPFCNPJ>" +
                         Tag("dtInicio", rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial)) +
                         Tag("dtFim", rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal)) +
                         Tag("NumeroPagina", std::to_string(i.Pagina))));
        return;
    }
    // Reached by every kind of query that is not by period, whatever it is called; all of them
    // need the first note number and ask for that one note.
    r.Metodo = svConsultarNFSe;
    if (i.NumeroIniNFSe.empty()) {
        r.Erros.Adicionar(erros::NumeroNFSe);
        return;
    }
    const std::string im = rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun);
    r.ArquivoEnvio = Documento(FConfigMsgDados.ConsultarNFSe,
                               Cabecalho() + "<Detalhe xmlns=\"\"><ChaveNFe>" + Tag("InscricaoPrestador", im) +
                                   Tag("NumeroNFe", i.NumeroIniNFSe) + "</ChaveNFe></Detalhe>");
}

// The three kinds listed first are signed by the common provider, called by its qualified name so
// that this override does not call itself. Range, period and key pass through without a signature
// or an error, and any other kind is refused.
void TREZoNFSeProviderISSSaoPaulo::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    switch (r.InfConsultaNFSe->tpConsulta) {
        case tcPorNumero:
        case tcServicoPrestado:
        case tcServicoTomado: TREZoNFSeXProvider::AssinarPedidoConsultaNFSe(r); break;
        case tcPorFaixa:
        case tcPorPeriodo:
        case tcPorChave: break;
        default: r.Erros.Adicionar(erros::ServicoNaoImplementado); break;
    }
}

void TREZoNFSeProviderISSSaoPaulo::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    const TInfCancelamento& i = *r.InfCancelamento;
    if (i.NumeroNFSe.empty()) {
        r.Erros.Adicionar(erros::NumeroNFSe);
        return;
    }
    // The signature is made before the request. If signing throws, for example because the
    // certificate cannot be used, the exception becomes error X801 in the response and nothing is
    // built.
    std::string assinatura;
    try {
        assinatura = AssinarTexto(TextoAssinaturaCancelamento(i.NumeroNFSe));
    } catch (const std::exception& e) {
        r.Erros.Adicionar("X801", std::string("Erro ao Assinar: ") + e.what());
        return;
    }
    const std::string im = rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun);
    // The number is reduced to its digits here just as in the signed text, so both name the same
    // note; only the signed one is filled to 12 digits.
    r.ArquivoEnvio = Documento(FConfigMsgDados.CancelarNFSe,
                               Cabecalho("<transacao>false</transacao>") + "<Detalhe xmlns=\"\"><ChaveNFe>" +
                                   Tag("InscricaoPrestador", im) +
                                   Tag("NumeroNFe", rtl::SomenteNumeros(i.NumeroNFSe)) + "</ChaveNFe>" +
                                   Tag("AssinaturaCancelamento", assinatura) + "</Detalhe>");
}

// ----- Answers

void TREZoNFSeProviderISSSaoPaulo::LerRetorno(TNFSeWebserviceResponse& r,
                                              const std::function<void(const xml::TXmlNode&)>& ler) {
    // Common start of every answer: messages first, then success and situation, then the part of
    // each service. The readers passed in as ler may therefore rely on Erros and Situacao being
    // filled.
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        // "RetornoXML" itself: the city returned no document.
        if (raiz.LocalName() == "RetornoXML" && raiz.FirstChild().IsNull()) {
            r.Erros.Adicionar(erros::XmlVazio);
            return;
        }
        // Turns one Erro or Alerta into an item of the list. When the message names an RPS, its
        // number and series go into the correction text, as in "Numero/Série Rps: 12/A", so the
        // user can tell which RPS of a batch it is about.
        auto mensagem = [](const xml::TXmlNode& m, TNFSeEventoCollection& lista) {
            TNFSeEventoCollectionItem& item = lista.Adicionar(TNFSeRClass::Texto(m, "Codigo"),
                                                              TNFSeRClass::Texto(m, "Descricao"));
            const xml::TXmlNode chave = m.Child("ChaveRPS");
            if (!chave.IsNull())
                item.Correcao = "Numero/Série Rps: " + TNFSeRClass::Texto(chave, "NumeroRPS") + "/" +
                                TNFSeRClass::Texto(chave, "SerieRPS");
        };
        // An Erro is always recorded, even without a description, while an Alerta with an empty
        // description is dropped.
        for (const xml::TXmlNode& e : raiz.Children("Erro")) mensagem(e, r.Erros);
        for (const xml::TXmlNode& a : raiz.Children("Alerta"))
            if (!TNFSeRClass::Texto(a, "Descricao").empty()) mensagem(a, r.Alertas);
        // Set from the errors read so far. An error that ler adds afterwards does not pass through
        // this line again.
        r.Sucesso = r.Erros.Empty();
        const xml::TXmlNode cab = raiz.Child("Cabecalho");
        // Kept as the raw text of the city, and left unchanged if there is no Cabecalho. The
        // situation and cancellation readers interpret it themselves.
        if (!cab.IsNull()) r.Situacao = TNFSeRClass::Texto(cab, "Sucesso");
        // Runs even when the answer brought errors, so a reader that must not act on a failed
        // answer has to test r.Erros.
        if (ler) ler(raiz);
    });
}

void TREZoNFSeProviderISSSaoPaulo::LerRespostaEmite(TNFSeEmiteResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        // A batch answer brings its number in the header, and a single RPS brings the key of the
        // note it became. Each part is read only if present, so one method serves both modes.
        const xml::TXmlNode info = raiz.Child("Cabecalho").Child("InformacoesLote");
        if (!info.IsNull()) r.NumeroLote = TNFSeRClass::Texto(info, "NumeroLote");
        const xml::TXmlNode chave = raiz.Child("ChaveNFeRPS");
        if (chave.IsNull()) return;
        const xml::TXmlNode rps = chave.Child("ChaveRPS");
        r.SerieRps = TNFSeRClass::Texto(rps, "SerieRPS");
        r.NumeroRps = TNFSeRClass::Texto(rps, "NumeroRPS");
        const xml::TXmlNode nfe = chave.Child("ChaveNFe");
        r.NumeroNota = TNFSeRClass::Texto(nfe, "NumeroNFe");
        r.CodigoVerificacao = TNFSeRClass::Texto(nfe, "CodigoVerificacao");
    });
}

void TREZoNFSeProviderISSSaoPaulo::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        bool ok = true;
        // Relies on LerRetorno having stored Cabecalho/Sucesso in r.Situacao. Only "false" leads
        // to the error description.
        r.DescSituacao = SituacaoLoteRpsToDescricao(StrToSituacaoLoteRps(ok, r.Situacao));
        const xml::TXmlNode info = raiz.Child("Cabecalho").Child("InformacoesLote");
        if (!info.IsNull()) r.NumeroLote = TNFSeRClass::Texto(info, "NumeroLote");
    });
}

namespace {

// A number of the layout (tpNumero, a long) as its value: "0070001" is 70001.
std::string SemZerosAEsquerda(const std::string& t) {
    // The spaces go first, or a leading one would hide the zeros behind it. A number of zeros only
    // becomes "0", while empty text stays empty, so a missing number never equals a number of
    // zero.
    const std::string s = rtl::Trim(t);
    const size_t p = s.find_first_not_of('0');
    return p == std::string::npos ? (s.empty() ? s : std::string("0")) : s.substr(p);
}

}  // namespace

// Works in two passes: the first checks every note of the answer, the second stores them. An
// answer with one wrong note thus changes nothing. An empty numeroPedido or rpsPedido switches
// that check off.
void TREZoNFSeProviderISSSaoPaulo::CarregarNotas(TNFSeWebserviceResponse& r, const xml::TXmlNode& raiz,
                                                 bool buscarRpsVazio, bool daEmpresa, const std::string& numeroPedido,
                                                 const std::string& rpsPedido) {
    const std::vector<xml::TXmlNode> nfes = raiz.Children("NFe");
    if (nfes.empty()) {
        r.Erros.Adicionar(erros::NenhumaNFSe);
        return;
    }
    // (every note held before any is taken: the company's, each number
    // once, the one asked)
    ConferirNotasDaResposta(nfes, daEmpresa);
    for (const xml::TXmlNode& nfe : nfes) {
        const std::string numero = rtl::Trim(TNFSeRClass::Texto(nfe.Child("ChaveNFe"), "NumeroNFe"));
        const std::string rps = rtl::Trim(TNFSeRClass::Texto(nfe.Child("ChaveRPS"), "NumeroRPS"));
        // Compared by value, so a note sent as "0070001" satisfies a query for "70001". A mismatch
        // throws before the storing loop begins.
        if (!numeroPedido.empty() && SemZerosAEsquerda(numero) != SemZerosAEsquerda(numeroPedido))
            throw EREZoDFeException("a resposta traz a NFS-e " + numero + " (ChaveNFe/NumeroNFe), não a NFS-e " +
                                    numeroPedido + " consultada; nada foi guardado.");
        // A note without an RPS also fails this test when one was asked for, and the message then
        // shows "(nenhum)" as its RPS.
        if (!rpsPedido.empty() && SemZerosAEsquerda(rps) != SemZerosAEsquerda(rpsPedido))
            throw EREZoDFeException("a NFS-e " + numero + " na resposta é do RPS " +
                                    (rps.empty() ? std::string("(nenhum)") : rps) + " (ChaveRPS/NumeroRPS), não do RPS " +
                                    rpsPedido + " consultado; nada foi guardado.");
    }
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    for (const xml::TXmlNode& nfe : nfes) {
        const std::string rps = TNFSeRClass::Texto(nfe.Child("ChaveRPS"), "NumeroRPS");
        const std::string numero = TNFSeRClass::Texto(nfe.Child("ChaveNFe"), "NumeroNFe");
        // Looks for a note already loaded by its RPS, then by its own number. With buscarRpsVazio
        // the first search runs even for an empty RPS number; without it such a note is matched by
        // its own number only.
        TNotaFiscal* nota = (buscarRpsVazio || !rps.empty()) ? notas.FindByRps(rps) : nullptr;
        if (!nota) nota = notas.FindByNFSe(numero);
        // The pointer is null here when neither search found a note. The returned one is the note
        // that holds the data, and the next line dereferences it, so it must replace the old
        // pointer.
        nota = CarregarXmlNfse(nota, nfe);
        SalvarXmlNfse(*nota);
    }
}

void TREZoNFSeProviderISSSaoPaulo::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) { CarregarNotas(r, raiz, true); });
}

// Passes the RPS number of the request, so an answer about another RPS is rejected. The note
// number is left empty because the caller does not know it yet.
void TREZoNFSeProviderISSSaoPaulo::LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) { CarregarNotas(r, raiz, true, true, {}, r.NumeroRps); });
}

void TREZoNFSeProviderISSSaoPaulo::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        // (the notes the company took are other providers'; a query by
        // number asks for one note)
        const TInfConsultaNFSe* i = r.InfConsultaNFSe.get();
        // For notes taken, the check that they belong to the company is switched off. A missing
        // InfConsultaNFSe is treated as a query for the company's own notes, without a number to
        // compare.
        const bool tomadas = i && i->tpConsulta == tcServicoTomado;
        const bool porNumero = i && i->tpConsulta != tcServicoPrestado && !tomadas;
        CarregarNotas(r, raiz, false, !tomadas, porNumero ? i->NumeroIniNFSe : std::string());
    });
}

void TREZoNFSeProviderISSSaoPaulo::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode&) {
        // Its answer's Cabecalho/Sucesso is the city's verdict: anything but
        // "true", an Erro or not, confirms no cancellation.
        if (!r.Erros.Empty() || rtl::SameText(rtl::Trim(r.Situacao), "true")) return;
        r.Erros.Adicionar("X204", "O provedor não confirmou o cancelamento: " +
                                      (rtl::Trim(r.Situacao).empty() ? std::string("a resposta não traz o campo Cabecalho/Sucesso")
                                                                     : "Sucesso=" + rtl::Trim(r.Situacao)) +
                                      "; a NFS-e continua autorizada.");
    });
}

namespace membros {
// Makes the provider available under its class name. The text has to stay the same as the name by
// which the configuration of a city asks for it.
void RegistrarISSSaoPaulo() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSSaoPaulo>("TREZoNFSeProviderISSSaoPaulo");
}
}  // namespace membros

}  // namespace quarv::nfse
