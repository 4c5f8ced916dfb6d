// The ISSDSF layout: the RPS writer and reader, the provider with its six
// requests, and the transports of ISSDSF, Siat and Campinas.
#include "fiscal/nfse/providers/REZoNFSeXProviderISSDSF.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXCamposProprios.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

using proprio::Centavos;
using proprio::Direita;
using proprio::Tag;
using proprio::Zeros;

// An amount with two decimals and "." (no grouping), its first ".00" removed.
std::string Total(rtl::Currency v) {
    // Valor2 writes a "." and two decimals, so a ".00" can stand only at the end: "150.00" becomes
    // "150", while "150.50" keeps both decimals. MontarPedidoEmite() uses this for the two totals
    // of the batch header.
    std::string t = proprio::Valor2(v);
    const size_t z = t.find(".00");
    if (z != std::string::npos) t.erase(z, 3);
    return t;
}

// Area code and number of a telephone: 11 digits give 3 and the last 8, 10
// digits 2 and the last 8, any other count no area code.
void TelefoneDSF(std::string_view telefone, std::string& ddd, std::string& numero) {
    // Punctuation is dropped before the digits are counted: "(19) 3333-4444" gives 1933334444, ten
    // digits, so the area code is "19" and the number "33334444". A text with eight digits or
    // fewer passes whole as the number. Both outputs are assigned on every call.
    const std::string d = rtl::SomenteNumeros(telefone);
    ddd = d.size() == 11 ? d.substr(0, 3) : d.size() == 10 ? d.substr(0, 2) : std::string();
    numero = d.size() > 8 ? d.substr(d.size() - 8) : d;
}

// The texts of the deduction kinds, as written and as read ("Sub-empreitada"
// is read with its hyphen only).
constexpr std::pair<TTipoDeducao, std::string_view> TiposDeducaoEscrita[] = {
    {tdMateriais, "Despesas com Materiais"},
    {tdSubEmpreitada, "Despesas com Subempreitada"},
    {tdEquipamentos, "Deducao de Valor"},
    {tdVeiculacao, "Servicos de Veiculacao e Divulgacao"}};
// Reading has its own table because the subcontracting text differs from the written one. A new
// kind needs a row in both tables, or it will be written without being recognised, or the other
// way round.
constexpr std::pair<TTipoDeducao, std::string_view> TiposDeducaoLeitura[] = {
    {tdMateriais, "Despesas com Materiais"},
    {tdSubEmpreitada, "Despesas com Sub-empreitada"},
    {tdEquipamentos, "Deducao de Valor"},
    {tdVeiculacao, "Servicos de Veiculacao e Divulgacao"}};

// Looks the kind up in the writing table. A kind with no row, tdNenhum among them, gives an empty
// text, so GerarDeducoes() passes an empty TipoDeducao.
std::string TextoTipoDeducao(TTipoDeducao t) {
    for (const auto& [v, s] : TiposDeducaoEscrita)
        if (v == t) return std::string(s);
    return {};
}

// The comparison goes through SameText against the whole text, not a prefix. A text with no row
// gives tdNenhum and raises no error.
TTipoDeducao LerTipoDeducao(std::string_view s) {
    for (const auto& [v, t] : TiposDeducaoLeitura)
        if (rtl::SameText(t, s)) return v;
    return tdNenhum;
}

}  // namespace

// ---------------------------------------------------------------------------
// The RPS element

std::string TNFSeW_ISSDSF::TextoAssinatura() const {
    // Builds the text that GerarXml() hashes into the Assinatura tag. The pieces run together
    // without separators, so their order and widths are the only structure: moving a piece or
    // changing a width changes the hash of every RPS. This text is separate from
    // TextoAssinaturaRps(), which takes other fields and amounts.
    const TNFSe& n = *FNFSe;
    const TValores& v = n.Servico.Valores;
    std::string s = Zeros(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 11);
    // Without series of its own the provider signs the fixed "NF", the same value that GerarXml()
    // then writes in SerieRPS.
    s += Direita(FSeriesProprias ? n.IdentificacaoRps.Serie : std::string("NF"), 5);
    s += Zeros(n.IdentificacaoRps.Numero, 12);
    s += rtl::FormatDateTime("yyyymmdd", n.DataEmissaoRps);
    // The blank after the taxation code is part of the signed text and fills a position of its
    // own.
    s += FProvedor->TributacaoToStr(n.Servico.Tributacao) + " ";
    s += n.StatusRps == srCancelado ? "C" : "N";
    s += v.IssRetido == stRetencao ? "S" : "N";
    // The first amount is net of deductions and the second is the deductions themselves: services
    // of 100.00 with deductions of 20.00 sign 80.00 and then 20.00, each in a field of 15.
    s += Zeros(Centavos(v.ValorServicos - v.ValorDeducoes), 15);
    s += Zeros(Centavos(v.ValorDeducoes), 15);
    // The code first goes through the same Direita call that fills CodigoAtividade in GerarXml(),
    // then is reduced to digits and put in a field of 10. Changing one of the two calls alone
    // would make the hash disagree with the tag.
    s += Zeros(rtl::SomenteNumeros(Direita(n.Servico.CodigoCnae, 9, '0')), 10);
    s += Zeros(rtl::SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj), 14);
    return s;
}

// Builds the whole RPS element from the note and hands it over with DefinirDocumento(). The plain
// fields come first, then the deductions and the items. Alerts collected on the way do not stop
// the writing: the method returns true in any case.
bool TNFSeW_ISSDSF::GerarXml() {
    Configuracao();
    // These two options are set after Configuracao() so that they win over whatever values it
    // leaves in FOpcoes.
    FOpcoes.SeparadorDecimal = ".";
    FOpcoes.SuprimirDecimais = true;
    // Alerts and document are emptied here so that a second run on the same writer does not add to
    // the results of the first.
    FAlertas.clear();
    LimparDocumento();
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    n.InfID.ID = "Rps_" + n.IdentificacaoRps.Numero;
    // Situation and collection kind are worked out once, before the element is built. "R" stands
    // for withheld ISS and "A" for every other case; LerXmlNfse() and LerXmlRps() turn the letter
    // back into IssRetido.
    FSituacao = n.StatusRps == srCancelado ? "C" : "N";
    FRecolhimento = n.Servico.Valores.IssRetido == stRetencao ? "R" : "A";
    const TValores& v = n.Servico.Valores;
    const TDadosServico& s = n.Servico;
    const TDadosTomador& t = n.Tomador;

    TNo raiz = CriarElemento("RPS");
    // The attribute name comes from the configuration, with "Id" as the fallback.
    // MontarPedidoEmite() applies the same rule to the batch element, so both carry the same
    // attribute name.
    raiz->SetAtributo(p.ConfigGeral().Identificador.empty() ? "Id" : p.ConfigGeral().Identificador, n.InfID.ID);
    xml::TXmlElemento& e = *raiz;
    // Each call builds one tag and appends it to the RPS at once, so the order of the calls below
    // is the order of the tags in the XML. Insert a new tag at the place where the layout expects
    // it, not at the end.
    auto campo = [&](TTipoCampoNFSe tipo, std::string_view nome, int min, int max, int oc, const auto& valor,
                     std::string_view descricao = {}) { e.Adicionar(AdicionarCampo(tipo, "#1", nome, min, max, oc, valor, descricao)); };
    // Only the hexadecimal SHA-1 of the text is written, not the text. A change to any field used
    // by TextoAssinatura() must therefore be made before this call.
    campo(fkStr, "Assinatura", 1, 2000, 1, rtl::SHA1Hex(TextoAssinatura()), "Assinatura");
    campo(fkStr, "InscricaoMunicipalPrestador", 1, 11, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal,
          "Inscrição Municipal do Prestador");
    campo(fkStr, "RazaoSocialPrestador", 1, 120, 1, n.Prestador.RazaoSocial, "Razão Social do Prestador");
    campo(fkStr, "TipoRPS", 1, 3, 1, std::string("RPS"), "Tipo do RPS");
    // The series of the RPS is used only where the provider keeps its own series and the note has
    // one; otherwise the tag carries "NF".
    const std::string serie = FSeriesProprias && !n.IdentificacaoRps.Serie.empty() ? n.IdentificacaoRps.Serie : "NF";
    campo(fkStr, "SerieRPS", 1, 2, 1, serie, "Série do RPS");
    campo(fkStr, "NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero, "Número do RPS");
    campo(fkDatHor, "DataEmissaoRPS", 1, 21, 1, n.DataEmissaoRps, "Data de Emissão do RPS");
    campo(fkStr, "SituacaoRPS", 1, 1, 1, FSituacao, "Situação do RPS");
    // The number of the replaced RPS decides the whole group: while it is empty, neither its
    // series nor the number of the replaced NFS-e is written.
    if (!n.RpsSubstituido.Numero.empty()) {
        campo(fkStr, "SerieRPSSubstituido", 0, 2, 1,
              n.RpsSubstituido.Serie.empty() ? std::string("NF") : n.RpsSubstituido.Serie, "Série do RPS Substituído");
        campo(fkStr, "NumeroNFSeSubstituida", 0, 12, 1, n.NfseSubstituida, "Número da NFS-e Substituída");
        campo(fkStr, "NumeroRPSSubstituido", 0, 12, 1, n.RpsSubstituido.Numero, "Número do RPS Substituído");
    }
    // Without own series, the real series travels here, because SerieRPS holds the fixed "NF": a
    // note of series "1" writes SerieRPS "NF" and SeriePrestacao "1". With own series, the series
    // is already in SerieRPS, and this tag takes SeriePrestacao, or "99" when that is empty. Both
    // readers undo the same swap.
    std::string prestacao = n.IdentificacaoRps.Serie;
    if (FSeriesProprias) prestacao = n.SeriePrestacao.empty() ? "99" : n.SeriePrestacao;
    campo(fkStr, "SeriePrestacao", 1, 2, 1, prestacao, "Série da Prestação");
    campo(fkStr, "InscricaoMunicipalTomador", 1, 11, 1, t.IdentificacaoTomador.InscricaoMunicipal,
          "Inscrição Municipal do Tomador");
    campo(fkStr, "CPFCNPJTomador", 1, 14, 1, rtl::SomenteNumeros(t.IdentificacaoTomador.CpfCnpj), "CPF/CNPJ do Tomador");
    campo(fkStr, "RazaoSocialTomador", 1, 120, 1, t.RazaoSocial, "Razão Social do Tomador");
    campo(fkStr, "DocTomadorEstrangeiro", 0, 20, 0, t.IdentificacaoTomador.DocEstrangeiro,
          "Documento do Tomador Estrangeiro");
    campo(fkStr, "TipoLogradouroTomador", 0, 10, 1, t.Endereco.TipoLogradouro, "Tipo do Logradouro do Tomador");
    campo(fkStr, "LogradouroTomador", 1, 50, 1, t.Endereco.Endereco, "Logradouro do Tomador");
    campo(fkStr, "NumeroEnderecoTomador", 1, 9, 1, t.Endereco.Numero, "Número do Endereço do Tomador");
    campo(fkStr, "ComplementoEnderecoTomador", 1, 30, 0, t.Endereco.Complemento, "Complemento do Tomador");
    campo(fkStr, "TipoBairroTomador", 0, 10, 1, t.Endereco.TipoBairro, "Tipo do Bairro do Tomador");
    campo(fkStr, "BairroTomador", 1, 50, 1, t.Endereco.Bairro, "Bairro do Tomador");
    // The note keeps IBGE codes while the layout wants TOM codes, so every city code is converted
    // on writing and converted back on reading. An empty or non-numeric code enters the conversion
    // as 0.
    campo(fkStr, "CidadeTomador", 1, 10, 0, ConverterCodigoIBGEParaTOM(rtl::StrToIntDef(t.Endereco.CodigoMunicipio, 0)),
          "Cidade do Tomador");
    campo(fkStr, "CidadeTomadorDescricao", 1, 50, 1, t.Endereco.xMunicipio, "Descrição da Cidade do Tomador");
    campo(fkStr, "CEPTomador", 1, 8, 1, rtl::SomenteNumeros(t.Endereco.CEP), "CEP do Tomador");
    campo(fkStr, "EmailTomador", 1, 60, 1, t.Contato.Email, "E-mail do Tomador");
    campo(fkStr, "InscricaoMunicipalObra", 1, 11, 0, n.ConstrucaoCivil.Endereco.CodigoMunicipio,
          "Inscrição Municipal da Obra");
    campo(fkStr, "ServicoObra", 1, 2, 0, n.ConstrucaoCivil.CodigoObra, "Serviço da Obra");
    campo(fkStr, "CodigoAtividade", 1, 9, 1, Direita(s.CodigoCnae, 9, '0'), "Código da Atividade");
    // The service code belongs to version 1.01 of the layout; for other versions the tag is left
    // out altogether.
    if (Versao == ve101)
        campo(fkStr, "CodigoServico", 4, 5, 0, rtl::SomenteNumeros(s.ItemListaServico), "Código do Serviço");
    // Rates are written with the four-decimal type and amounts with the two-decimal type.
    campo(fkDe4, "AliquotaAtividade", 1, 11, 1, v.Aliquota, "Alíquota da Atividade");
    campo(fkStr, "TipoRecolhimento", 1, 1, 1, FRecolhimento, "Tipo de Recolhimento");
    campo(fkStr, "MunicipioPrestacao", 1, 10, 1, ConverterCodigoIBGEParaTOM(rtl::StrToIntDef(s.CodigoMunicipio, 0)),
          "Município da Prestação");
    campo(fkStr, "MunicipioPrestacaoDescricao", 1, 30, 1, n.Prestador.Endereco.xMunicipio,
          "Descrição do Município da Prestação");
    campo(fkStr, "Operacao", 1, 1, 1, OperacaoNFSeToStr(s.Operacao), "Operação");
    campo(fkStr, "Tributacao", 1, 1, 1, p.TributacaoToStr(s.Tributacao), "Tributação");
    campo(fkDe2, "ValorPIS", 1, 15, 1, v.ValorPis, "Valor do PIS");
    campo(fkDe2, "ValorCOFINS", 1, 15, 1, v.ValorCofins, "Valor do COFINS");
    campo(fkDe2, "ValorINSS", 1, 15, 1, v.ValorInss, "Valor do INSS");
    campo(fkDe2, "ValorIR", 1, 15, 1, v.ValorIr, "Valor do IR");
    campo(fkDe2, "ValorCSLL", 1, 15, 1, v.ValorCsll, "Valor do CSLL");
    campo(fkDe4, "AliquotaPIS", 1, 6, 1, v.AliquotaPis, "Alíquota do PIS");
    campo(fkDe4, "AliquotaCOFINS", 1, 6, 1, v.AliquotaCofins, "Alíquota do COFINS");
    campo(fkDe4, "AliquotaINSS", 1, 6, 1, v.AliquotaInss, "Alíquota do INSS");
    campo(fkDe4, "AliquotaIR", 1, 6, 1, v.AliquotaIr, "Alíquota do IR");
    campo(fkDe4, "AliquotaCSLL", 1, 6, 1, v.AliquotaCsll, "Alíquota do CSLL");
    // Line breaks are converted for the XML here and brought back by RestaurarQuebras() in the
    // readers. The item descriptions take the same way.
    campo(fkStr, "DescricaoRPS", 1, 1500, 1, ConverterQuebras(n.OutrasInformacoes), "Descrição do RPS");
    // The two strings serve first the provider and then the customer. That works because
    // TelefoneDSF() overwrites both, so a customer without an area code does not inherit the
    // provider's.
    std::string ddd, numero;
    TelefoneDSF(n.Prestador.Contato.Telefone, ddd, numero);
    campo(fkStr, "DDDPrestador", 0, 3, 1, ddd, "DDD do Prestador");
    campo(fkStr, "TelefonePrestador", 0, 8, 1, numero, "Telefone do Prestador");
    TelefoneDSF(t.Contato.Telefone, ddd, numero);
    campo(fkStr, "DDDTomador", 0, 3, 1, ddd, "DDD do Tomador");
    campo(fkStr, "TelefoneTomador", 0, 8, 1, numero, "Telefone do Tomador");
    // A cancelled RPS declares the reason as a required field with at least one character. In any
    // other situation the same tag is declared optional.
    if (n.StatusRps == srCancelado)
        campo(fkStr, "MotCancelamento", 1, 80, 1, n.MotivoCancelamento, "Motivo do Cancelamento");
    else
        campo(fkStr, "MotCancelamento", 0, 80, 0, n.MotivoCancelamento, "Motivo do Cancelamento");
    campo(fkStr, "CPFCNPJIntermediario", 0, 14, 0, rtl::SomenteNumeros(n.Intermediario.Identificacao.CpfCnpj),
          "CPF/CNPJ do Intermediário");
    // Both groups are appended through the reference to the root, so they must be added before
    // DefinirDocumento() takes the root away. The reference must not be used after that move.
    GerarDeducoes(e);
    GerarItens(e);
    DefinirDocumento(std::move(raiz));
    return true;
}

// Adds one Deducoes group with a Deducao for each entry of the note. The group is assembled apart
// and joined to the RPS at the end.
void TNFSeW_ISSDSF::GerarDeducoes(xml::TXmlElemento& rps) {
    const TDeducaoCollection& lista = FNFSe->Servico.Deducao;
    // A note without deductions gets no Deducoes element at all, not an empty one.
    if (lista.Count() == 0) return;
    IREZoNFSeXProvider& p = *FProvedor;
    TNo grupo = CriarElemento("Deducoes");
    for (int i = 0; i < lista.Count(); ++i) {
        const TDeducaoCollectionItem& d = lista[i];
        TNo e = CriarElemento("Deducao");
        e->Adicionar(AdicionarCampo(fkStr, "#1", "DeducaoPor", 1, 20, 1, p.DeducaoPorToStr(d.DeducaoPor), "Dedução Por"));
        e->Adicionar(AdicionarCampo(fkStr, "#1", "TipoDeducao", 0, 30, 1, TextoTipoDeducao(d.TipoDeducao),
                                    "Tipo de Dedução"));
        e->Adicionar(AdicionarCampo(fkStr, "#1", "CPFCNPJReferencia", 0, 14, 0, rtl::SomenteNumeros(d.CpfCnpjReferencia),
                                    "CPF/CNPJ de Referência"));
        e->Adicionar(AdicionarCampo(fkStr, "#1", "NumeroNFReferencia", 0, 10, 0, d.NumeroNFReferencia,
                                    "Número da NF de Referência"));
        e->Adicionar(AdicionarCampo(fkDe2, "#1", "ValorTotalReferencia", 0, 18, 0, d.ValorTotalReferencia,
                                    "Valor Total de Referência"));
        e->Adicionar(AdicionarCampo(fkDe2, "#1", "PercentualDeduzir", 0, 18, 1, d.PercentualDeduzir,
                                    "Percentual a Deduzir"));
        e->Adicionar(AdicionarCampo(fkDe2, "#1", "ValorDeduzir", 0, 18, 1, d.ValorDeduzir, "Valor a Deduzir"));
        grupo->Adicionar(std::move(e));
    }
    // More than ten entries raise an alert and nothing else: with eleven deductions, all eleven
    // are still written.
    if (lista.Count() > 10)
        AdicionarAlerta("#", "Deducao", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
    rps.Adicionar(std::move(grupo));
}

// Works as GerarDeducoes() does, for the service items: no element when the list is empty, and an
// alert but no cut above ten items.
void TNFSeW_ISSDSF::GerarItens(xml::TXmlElemento& rps) {
    const TItemServicoCollection& lista = FNFSe->Servico.ItemServico;
    if (lista.Count() == 0) return;
    TNo grupo = CriarElemento("Itens");
    for (int i = 0; i < lista.Count(); ++i) {
        const TItemServicoCollectionItem& it = lista[i];
        TNo e = CriarElemento("Item");
        e->Adicionar(AdicionarCampo(fkStr, "#1", "DiscriminacaoServico", 1, 80, 1, ConverterQuebras(it.Descricao),
                                    "Discriminação do Serviço"));
        e->Adicionar(AdicionarCampo(fkDe4, "#1", "Quantidade", 1, 15, 1, it.Quantidade, "Quantidade"));
        e->Adicionar(AdicionarCampo(fkDe4, "#1", "ValorUnitario", 1, 20, 1, it.ValorUnitario, "Valor Unitário"));
        e->Adicionar(AdicionarCampo(fkDe2, "#1", "ValorTotal", 1, 18, 1, it.ValorTotal, "Valor Total"));
        // Any value other than snSim is written as "N", and LerItens() likewise takes anything but
        // "S" as snNao.
        e->Adicionar(AdicionarCampo(fkStr, "#1", "Tributavel", 1, 1, 0,
                                    std::string(it.Tributavel == snSim ? "S" : "N"), "Tributável"));
        grupo->Adicionar(std::move(e));
    }
    if (lista.Count() > 10)
        AdicionarAlerta("#", "Item", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
    rps.Adicionar(std::move(grupo));
}

// ---------------------------------------------------------------------------
// Reading an RPS or a returned NFS-e

bool TNFSeR_ISSDSF::LerXml() {
    // The separator is copied from the provider before anything is read, because the descriptions
    // are restored further down with RestaurarQuebras().
    SeparadorLinhas = FProvedor->ConfigGeral().SeparadorLinhas;
    // An empty text is refused before the parser sees it, and a text that yields no root element
    // is refused after parsing; the two messages tell the cases apart.
    if (Arquivo.empty()) throw EREZoDFeException("Arquivo xml não carregado.");
    CarregarTabServicos();
    // The normalised text replaces the original in Arquivo, so the parser and the search for the
    // note number below work on the same text.
    Arquivo = NormatizarXml(Arquivo);
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(Arquivo);
    const TNo raiz = d.Root();
    if (raiz.IsNull()) throw EREZoDFeException("Arquivo xml vazio.");
    // The kind of document is decided by searching the whole text for either name of the note
    // number. An RPS may hold NumeroNFSeSubstituida and NumeroNFReferencia, but neither contains
    // "NumeroNota" or "NumeroNFe", so those tags do not turn an RPS into an NFS-e. Keep this in
    // mind before adding or shortening a search name.
    const bool nfse = Arquivo.find("NumeroNota") != std::string::npos || Arquivo.find("NumeroNFe") != std::string::npos;
    tpXML = nfse ? txmlNFSe : txmlRPS;
    FNFSe->tpXML = tpXML;
    if (nfse)
        LerXmlNfse(raiz);
    else
        LerXmlRps(raiz);
    return true;
}

// Fills the note from a returned NFS-e. Several groups are guarded by one leading tag, so data
// already in the note survives where the city leaves that group out. The deductions and items are
// read before the derived amounts, which depend on their sums.
void TNFSeR_ISSDSF::LerXmlNfse(const TNo& raiz) {
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = true;
    n.Numero = Texto(raiz, "NumeroNota");
    // Two names are accepted for the number, and below two spellings for the verification code;
    // the second is tried only when the first is empty.
    if (n.Numero.empty()) n.Numero = Texto(raiz, "NumeroNFe");
    n.NumeroLote = Texto(raiz, "NumeroLote");
    n.CodigoVerificacao = Texto(raiz, "CodigoVerificacao");
    if (n.CodigoVerificacao.empty()) n.CodigoVerificacao = Texto(raiz, "CodigoVerificao");
    n.DataEmissaoRps = Data(raiz, "DataEmissaoRPS");
    n.DataEmissao = DataHora(raiz, "DataProcessamento");
    // A document without a processing date takes the emission date of the RPS, so DataEmissao
    // stays 0 only when both dates are missing.
    if (n.DataEmissao == 0) n.DataEmissao = n.DataEmissaoRps;
    n.Competencia = n.DataEmissaoRps;
    const std::string situacao = Texto(raiz, "SituacaoRPS");
    // An absent situation leaves the status as it was; a present one is cancelled for "C" and
    // normal for anything else. LerXmlRps() tests the other way round, for "N".
    if (!situacao.empty()) n.StatusRps = situacao == "C" ? srCancelado : srNormal;

    TDadosPrestador& pr = n.Prestador;
    // The legal name decides whether the provider's data are taken. Without it, the name,
    // municipal registration and telephone already in the note remain.
    if (!Texto(raiz, "RazaoSocialPrestador").empty()) {
        pr.RazaoSocial = Texto(raiz, "RazaoSocialPrestador");
        pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(raiz, "InscricaoMunicipalPrestador");
        pr.Contato.Telefone = Texto(raiz, "DDDPrestador") + Texto(raiz, "TelefonePrestador");
    }
    n.IdentificacaoRps.Numero = Texto(raiz, "NumeroRPS");
    n.IdentificacaoRps.Serie = Texto(raiz, "SerieRPS");
    n.IdentificacaoRps.Tipo = trRPS;
    // An identifier already set is kept; otherwise the digits of the RPS number serve as one.
    if (n.InfID.ID.empty()) n.InfID.ID = rtl::SomenteNumeros(n.IdentificacaoRps.Numero);
    const std::string prestacao = Texto(raiz, "SeriePrestacao");
    // The conditional picks the field to assign to. Without own series, the RPS series read a few
    // lines above, which the writer fills with "NF", is replaced by the real one from
    // SeriePrestacao.
    if (!prestacao.empty()) (FSeriesProprias ? n.SeriePrestacao : n.IdentificacaoRps.Serie) = prestacao;

    TDadosTomador& t = n.Tomador;
    // As with the provider, the customer's data are taken as a block only when the legal name is
    // present. Inside the block an empty tag does empty its field, except for the district, the
    // city and the state.
    if (!Texto(raiz, "RazaoSocialTomador").empty()) {
        t.RazaoSocial = Texto(raiz, "RazaoSocialTomador");
        t.IdentificacaoTomador.InscricaoMunicipal = Texto(raiz, "InscricaoMunicipalTomador");
        t.IdentificacaoTomador.CpfCnpj = Texto(raiz, "CPFCNPJTomador");
        t.Endereco.TipoLogradouro = Texto(raiz, "TipoLogradouroTomador");
        t.Endereco.Endereco = Texto(raiz, "LogradouroTomador");
        t.Endereco.Numero = Texto(raiz, "NumeroEnderecoTomador");
        t.Endereco.Complemento = Texto(raiz, "ComplementoEnderecoTomador");
        t.Endereco.TipoBairro = Texto(raiz, "TipoBairroTomador");
        if (!Texto(raiz, "BairroTomador").empty()) t.Endereco.Bairro = Texto(raiz, "BairroTomador");
        t.Endereco.CEP = Texto(raiz, "CEPTomador");
        const std::string cidade = Texto(raiz, "CidadeTomador");
        if (!cidade.empty()) {
            // The TOM code is turned back into the IBGE code first, because the name and state are
            // then looked up by IBGE code. The state found fills only an empty UF, while the city
            // name is replaced.
            t.Endereco.CodigoMunicipio = ConverterCodigoTOMParaIBGE(cidade);
            std::string uf, nome;
            ObterNomeMunicipio(rtl::StrToIntDef(t.Endereco.CodigoMunicipio, 0), uf, nome);
            t.Endereco.xMunicipio = nome;
            if (t.Endereco.UF.empty()) t.Endereco.UF = uf;
        }
        t.Contato.Telefone = Texto(raiz, "DDDTomador") + Texto(raiz, "TelefoneTomador");
        t.Contato.Email = Texto(raiz, "EmailTomador");
    }
    // Put in upper case once, so that the comparison with "R" below also accepts a lower-case
    // letter.
    n.TipoRecolhimento = rtl::UpperCase(Texto(raiz, "TipoRecolhimento"));

    TDadosServico& s = n.Servico;
    TValores& v = s.Valores;
    const std::string atividade = Texto(raiz, "CodigoAtividade");
    // The activity code guards the place of the service, the rates, the taxes, the operation and
    // the taxation. Without it, all of these keep the values the note already had.
    if (!atividade.empty()) {
        s.CodigoCnae = s.CodigoTributacaoMunicipio = atividade;
        const std::string municipio = Texto(raiz, "MunicipioPrestacao");
        if (!municipio.empty()) s.CodigoMunicipio = ConverterCodigoTOMParaIBGE(municipio);
        // Rounded to three decimals: 3.1256 becomes 3125.6, then 3126, then 3.126. The federal
        // rates below keep two decimals, so 0.654 becomes 0.65. LerXmlRps() takes the same rates
        // without rounding.
        v.Aliquota = std::round(Decimal(raiz, "AliquotaAtividade") * 1000) / 1000;
        v.ValorPis = Moeda(raiz, "ValorPIS");
        v.ValorCofins = Moeda(raiz, "ValorCOFINS");
        v.ValorInss = Moeda(raiz, "ValorINSS");
        v.ValorIr = Moeda(raiz, "ValorIR");
        v.ValorCsll = Moeda(raiz, "ValorCSLL");
        v.AliquotaPis = std::round(Decimal(raiz, "AliquotaPIS") * 100) / 100;
        v.AliquotaCofins = std::round(Decimal(raiz, "AliquotaCOFINS") * 100) / 100;
        v.AliquotaInss = std::round(Decimal(raiz, "AliquotaINSS") * 100) / 100;
        v.AliquotaIr = std::round(Decimal(raiz, "AliquotaIR") * 100) / 100;
        v.AliquotaCsll = std::round(Decimal(raiz, "AliquotaCSLL") * 100) / 100;
        v.IssRetido = n.TipoRecolhimento == "R" ? stRetencao : stNormal;
        // The five federal taxes are added here because the net value further down subtracts them
        // as one sum.
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        // The place of service and incidence follow the service city only for providers without
        // own series, and only if the city was given.
        if (!municipio.empty() && !FSeriesProprias) {
            s.MunicipioPrestacaoServico = s.CodigoMunicipio;
            s.MunicipioIncidencia = rtl::StrToIntDef(s.CodigoMunicipio, 0);
            s.OutroMunicipio = Texto(raiz, "MunicipioPrestacaoDescricao");
        }
        const std::string operacao = Texto(raiz, "Operacao");
        s.Operacao = StrToOperacaoNFSe(ok, operacao);
        n.DeducaoMateriais = operacao == "B" ? snSim : snNao;
        const std::string tributacao = Texto(raiz, "Tributacao");
        s.Tributacao = p.StrToTributacao(ok, tributacao);
        // This nature holds only while none of the cases further down applies: they test the
        // operation and assign NaturezaOperacao again.
        if (tributacao == "K") n.NaturezaOperacao = no5;
        n.OptanteSimplesNacional = tributacao == "H" ? snSim : snNao;
        n.RegimeEspecialTributacao = tributacao == "M" ? retMicroempresarioIndividual : retNenhum;
    }
    const std::string descricao = Texto(raiz, "DescricaoRPS");
    if (!descricao.empty()) n.OutrasInformacoes = RestaurarQuebras(descricao);
    if (!Texto(raiz, "MotCancelamento").empty()) n.MotivoCancelamento = Texto(raiz, "MotCancelamento");
    if (!Texto(raiz, "CPFCNPJIntermediario").empty())
        n.Intermediario.Identificacao.CpfCnpj = Texto(raiz, "CPFCNPJIntermediario");
    // The text may still hold "&amp;" after parsing, so it is turned into "&" to give a usable
    // address. The batch answer treats its URLNotaFiscal in the same way.
    n.Link = rtl::StringReplace(Texto(raiz, "URLNotaFiscal"), "&amp;", "&", rtl::rfReplaceAll);
    // These two calls must come before the calculations below: the first sets ValorDeducoes and
    // the second ValorServicos, each as the sum of its entries. Moved further down, the tax, net
    // value and base would be calculated from the old amounts.
    LerDeducoes(raiz);
    LerItens(raiz);

    // Nature of the operation from the values read.
    if (s.Operacao == opSemDeducao || s.Operacao == opComDeducaoMateriais)
        n.NaturezaOperacao = s.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio ? no1 : no2;
    else if (s.Operacao == opImuneIsenta && s.Tributacao == ttIsentaISS)
        n.NaturezaOperacao = no3;
    else if (s.Operacao == opImuneIsenta && s.Tributacao == ttImune)
        n.NaturezaOperacao = no4;

    // The ISS is calculated when either of the two amounts is missing and there is a rate. A note
    // without withholding has a zero ValorIssRetido, so its ValorIss is calculated again even if
    // it was already set. The calculation starts from the full services, before deductions.
    if ((v.ValorIssRetido == 0 || v.ValorIss == 0) && v.Aliquota > 0) {
        const rtl::Currency iss = ValorNaAliquota(v.ValorServicos, v.Aliquota);
        if (v.IssRetido == stRetencao) v.ValorIssRetido = iss;
        v.ValorIss = iss;
    }
    // The net value loses only the ISS that was withheld, not ValorIss. With services of 1000.00,
    // federal taxes of 50.00, deductions of 100.00, withheld ISS of 25.00 and no discounts, it is
    // 825.00.
    v.ValorLiquidoNfse = v.ValorServicos - (v.SomaRetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado +
                                            v.DescontoIncondicionado + v.ValorIssRetido);
    // The base leaves out deductions and the unconditional discount, but not the conditional one.
    // In the same example it is 900.00, and the total of the note stays at 1000.00 because
    // deductions do not lower it.
    v.BaseCalculo = v.ValorServicos - (v.ValorDeducoes + v.DescontoIncondicionado);
    v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

// Reads an RPS in the form GerarXml() writes. Unlike LerXmlNfse(), it assigns most fields without
// asking whether the tag exists, so a missing tag empties the field. It does not calculate tax,
// net value or base; the only amounts derived here are the sums made by LerDeducoes() and
// LerItens().
void TNFSeR_ISSDSF::LerXmlRps(const TNo& raiz) {
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = true;
    n.Prestador.RazaoSocial = Texto(raiz, "RazaoSocialPrestador");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(raiz, "InscricaoMunicipalPrestador");
    n.Prestador.Contato.Telefone = Texto(raiz, "DDDPrestador") + Texto(raiz, "TelefonePrestador");
    n.IdentificacaoRps.Serie = Texto(raiz, "SerieRPS");
    n.IdentificacaoRps.Numero = Texto(raiz, "NumeroRPS");
    n.IdentificacaoRps.Tipo = trRPS;
    n.DataEmissaoRps = DataHora(raiz, "DataEmissaoRPS");
    // Only "N" counts as normal; any other text, or no text, makes the RPS cancelled.
    n.StatusRps = Texto(raiz, "SituacaoRPS") == "N" ? srNormal : srCancelado;
    n.RpsSubstituido.Serie = Texto(raiz, "SerieRPSSubstituido");
    n.RpsSubstituido.Numero = Texto(raiz, "NumeroRPSSubstituido");
    n.NfseSubstituida = Texto(raiz, "NumeroNFSeSubstituida");
    const std::string prestacao = Texto(raiz, "SeriePrestacao");
    // The reverse of the choice in GerarXml(). Without own series, a filled SeriePrestacao
    // replaces the series just read from SerieRPS: "NF" gives way to "1". If it is empty, the
    // series from SerieRPS remains.
    if (FSeriesProprias)
        n.SeriePrestacao = prestacao;
    else if (!prestacao.empty())
        n.IdentificacaoRps.Serie = prestacao;

    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(raiz, "InscricaoMunicipalTomador");
    t.IdentificacaoTomador.CpfCnpj = Texto(raiz, "CPFCNPJTomador");
    t.IdentificacaoTomador.DocEstrangeiro = Texto(raiz, "DocTomadorEstrangeiro");
    t.RazaoSocial = Texto(raiz, "RazaoSocialTomador");
    t.Endereco.TipoLogradouro = Texto(raiz, "TipoLogradouroTomador");
    t.Endereco.Endereco = Texto(raiz, "LogradouroTomador");
    t.Endereco.Numero = Texto(raiz, "NumeroEnderecoTomador");
    t.Endereco.Complemento = Texto(raiz, "ComplementoEnderecoTomador");
    t.Endereco.TipoBairro = Texto(raiz, "TipoBairroTomador");
    t.Endereco.Bairro = Texto(raiz, "BairroTomador");
    const std::string cidade = Texto(raiz, "CidadeTomador");
    // Without a city tag, the code already in the note is kept, and the lookup below then runs
    // with that code, or with 0 when there is none.
    if (!cidade.empty()) t.Endereco.CodigoMunicipio = ConverterCodigoTOMParaIBGE(cidade);
    std::string uf, nome;
    ObterNomeMunicipio(rtl::StrToIntDef(t.Endereco.CodigoMunicipio, 0), uf, nome);
    t.Endereco.xMunicipio = nome;
    if (t.Endereco.UF.empty()) t.Endereco.UF = uf;
    t.Endereco.CEP = Texto(raiz, "CEPTomador");
    t.Contato.Email = Texto(raiz, "EmailTomador");
    t.Contato.Telefone = Texto(raiz, "DDDTomador") + Texto(raiz, "TelefoneTomador");

    n.TipoRecolhimento = rtl::UpperCase(Texto(raiz, "TipoRecolhimento"));
    // GerarXml() fills this tag from the same field, so the value survives writing and reading.
    // Change both sides together.
    n.ConstrucaoCivil.Endereco.CodigoMunicipio = Texto(raiz, "InscricaoMunicipalObra");
    TDadosServico& s = n.Servico;
    s.CodigoCnae = Texto(raiz, "CodigoAtividade");
    const std::string municipio = Texto(raiz, "MunicipioPrestacao");
    if (!municipio.empty()) s.CodigoMunicipio = ConverterCodigoTOMParaIBGE(municipio);
    s.Operacao = StrToOperacaoNFSe(ok, Texto(raiz, "Operacao"));
    s.Tributacao = p.StrToTributacao(ok, Texto(raiz, "Tributacao"));
    TValores& v = s.Valores;
    v.Aliquota = Decimal(raiz, "AliquotaAtividade");
    // Here "A" is the test and everything else counts as withheld, while LerXmlNfse() tests for
    // "R" and takes everything else as normal.
    v.IssRetido = n.TipoRecolhimento == "A" ? stNormal : stRetencao;
    v.ValorPis = Moeda(raiz, "ValorPIS");
    v.ValorCofins = Moeda(raiz, "ValorCOFINS");
    v.ValorInss = Moeda(raiz, "ValorINSS");
    v.ValorIr = Moeda(raiz, "ValorIR");
    v.ValorCsll = Moeda(raiz, "ValorCSLL");
    v.AliquotaPis = Decimal(raiz, "AliquotaPIS");
    v.AliquotaCofins = Decimal(raiz, "AliquotaCOFINS");
    v.AliquotaInss = Decimal(raiz, "AliquotaINSS");
    v.AliquotaIr = Decimal(raiz, "AliquotaIR");
    v.AliquotaCsll = Decimal(raiz, "AliquotaCSLL");
    n.OutrasInformacoes = RestaurarQuebras(Texto(raiz, "DescricaoRPS"));
    n.MotivoCancelamento = Texto(raiz, "MotCancelamento");
    n.Intermediario.Identificacao.CpfCnpj = Texto(raiz, "CPFCNPJIntermediario");
    // Besides the lists, these calls set ValorDeducoes and ValorServicos, for which the RPS has no
    // tags of its own in this reader.
    LerDeducoes(raiz);
    LerItens(raiz);
}

// Replaces the deductions of the note with those of the document and adds up their values. Both
// readers use it.
void TNFSeR_ISSDSF::LerDeducoes(const TNo& raiz) {
    const std::vector<TNo> itens = raiz.Child("Deducoes").Children("Deducao");
    // Without any Deducao, the list and the total already in the note are left alone. Clearing
    // happens only below this line, once there is something to put in their place.
    if (itens.empty()) return;
    TDadosServico& s = FNFSe->Servico;
    s.Deducao.Clear();
    s.Valores.ValorDeducoes = 0;
    bool ok = true;
    for (const TNo& e : itens) {
        // The entry is created inside the list and filled through the reference, which is not used
        // again after the next New().
        TDeducaoCollectionItem& d = s.Deducao.New();
        d.DeducaoPor = FProvedor->StrToDeducaoPor(ok, Texto(e, "DeducaoPor"));
        d.TipoDeducao = LerTipoDeducao(Texto(e, "TipoDeducao"));
        d.CpfCnpjReferencia = Texto(e, "CPFCNPJReferencia");
        d.NumeroNFReferencia = Texto(e, "NumeroNFReferencia");
        d.ValorTotalReferencia = Moeda(e, "ValorTotalReferencia");
        d.PercentualDeduzir = Decimal(e, "PercentualDeduzir");
        d.ValorDeduzir = Moeda(e, "ValorDeduzir");
        // The total comes from the entries: 50.00 and 20.00 give 70.00. It had to be set to 0
        // before the loop, or a second reading would add to the first.
        s.Valores.ValorDeducoes += d.ValorDeduzir;
    }
}

// The counterpart of LerDeducoes() for the service items: it keeps the old list when the document
// has none, and otherwise replaces it and sums ValorServicos.
void TNFSeR_ISSDSF::LerItens(const TNo& raiz) {
    const std::vector<TNo> itens = raiz.Child("Itens").Children("Item");
    if (itens.empty()) return;
    TDadosServico& s = FNFSe->Servico;
    s.ItemServico.Clear();
    s.Valores.ValorServicos = 0;
    for (const TNo& e : itens) {
        TItemServicoCollectionItem& it = s.ItemServico.New();
        it.Descricao = RestaurarQuebras(Texto(e, "DiscriminacaoServico"));
        // The quantity is kept with two decimals, so 1.234 becomes 1.23. The unit price is rounded
        // half up to two decimals as well, so 10.005 becomes 10.01.
        it.Quantidade = std::round(Decimal(e, "Quantidade") * 100) / 100;
        it.ValorUnitario = rtl::RoundCurrHalfUp(Moeda(e, "ValorUnitario"), 2);
        // The total of the item is taken as the document states it and not multiplied again from
        // quantity and price. The roundings above therefore do not reach ValorServicos.
        it.ValorTotal = Moeda(e, "ValorTotal");
        it.Tributavel = Texto(e, "Tributavel") == "S" ? snSim : snNao;
        s.Valores.ValorServicos += it.ValorTotal;
    }
}

// ---------------------------------------------------------------------------
// The transports

namespace {

// One operation: the message inside "mensagemXml" of "lot:<elemento>".
struct TOperacaoDSF {
    // These are views, not copies, so the text they point to must live until Chamar() has
    // finished. The literals used by the operations below do.
    std::string_view Elemento;
    // The element names under which the answer may come. They are handed to Executar() in the
    // order given here.
    std::vector<std::string_view> Respostas;
};

// Carries the ISSDSF messages over SOAP 1.1. Each operation ignores its first argument and differs
// from the others only in the element that wraps the message and in the names of its answer;
// Chamar() does the rest. Siat derives from it to change the operations, the way the message is
// packed and the treatment of the answer.
class TREZoNFSeXWebserviceISSDSF : public TREZoNFSeXWebserviceSoap11 {
public:
    // The message goes as CDATA unless the caller asks for another packing, as the Siat provider
    // does. The namespace is a constructor argument because it depends on the environment chosen
    // in NovoWebservice().
    TREZoNFSeXWebserviceISSDSF(TREZoNFSeX* c, std::string mime, std::string metodo, std::string url, TServicoNFSe s,
                               std::string nameSpace, TCarga carga = cgCDATA)
        : TREZoNFSeXWebserviceSoap11(c, std::move(mime), std::move(metodo), std::move(url), s),
          FNameSpace(std::move(nameSpace)), FCarga(carga) {}

    // The list names the treatments to apply to the answer. Removing the prefixes matters to the
    // provider, whose reading methods look for names such as "RetornoConsultaLote" without a
    // prefix.
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Espacos, Quebras, Prefixos, EComercial, Aparar});
    }
    std::string Recepcionar(const std::string&, const std::string& m) override {
        // The three sending operations share the second answer name, since they return the same
        // kind of document under different wrappers.
        return Chamar({"enviar", {"enviarReturn", "RetornoEnvioLoteRPS"}}, m);
    }
    std::string RecepcionarSincrono(const std::string&, const std::string& m) override {
        return Chamar({"enviarSincrono", {"enviarSincronoReturn", "RetornoEnvioLoteRPS"}}, m);
    }
    std::string TesteEnvio(const std::string&, const std::string& m) override {
        return Chamar({"testeEnviar", {"testeEnviarReturn", "RetornoEnvioLoteRPS"}}, m);
    }
    std::string ConsultarLote(const std::string&, const std::string& m) override {
        return Chamar({"consultarLote", {"consultarLoteReturn"}}, m);
    }
    std::string ConsultarNFSeRps(const std::string&, const std::string& m) override {
        return Chamar({"consultarNFSeRps", {"consultarNFSeRpsReturn"}}, m);
    }
    std::string ConsultarNFSe(const std::string&, const std::string& m) override {
        return Chamar({"consultarNota", {"consultarNotaReturn"}}, m);
    }
    std::string CancelarNFSe(const std::string&, const std::string& m) override {
        return Chamar({"cancelar", {"cancelarReturn"}}, m);
    }
    std::string ConsultarSeqRps(const std::string&, const std::string& m) override {
        return Chamar({"consultarSequencialRps", {"consultarSequencialRpsReturn"}}, m);
    }

protected:
    // Packs the message according to FCarga, puts it in "mensagemXml" and wraps that in the
    // element of the operation. For "enviar" the outer element is "lot:enviar", and the "lot"
    // prefix is declared with FNameSpace in the same call. Without that declaration the prefix
    // would be unbound and the envelope not well formed as namespaced XML.
    std::string Chamar(const TOperacaoDSF& o, const std::string& mensagem) {
        // The unwrapped message is kept in DadosMsg before it is packed.
        DadosMsg = mensagem;
        const std::string e = "lot:" + std::string(o.Elemento);
        const std::string corpo = Elemento(e, Elemento("mensagemXml", Carregar(mensagem, FCarga)));
        TListaNomes respostas(o.Respostas.begin(), o.Respostas.end());
        return Executar("", corpo, respostas, {DeclaracaoNS("lot", FNameSpace)});
    }

    std::string FNameSpace;
    TCarga FCarga;
};

// Siat: the message escaped, four operations, the answer's prefixes kept.
class TREZoNFSeXWebserviceSiat : public TREZoNFSeXWebserviceISSDSF {
public:
    using TREZoNFSeXWebserviceISSDSF::TREZoNFSeXWebserviceISSDSF;

    // Leaves out the prefix and trimming steps of the ISSDSF list; the other treatments are the
    // same.
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Espacos, Quebras, EComercial});
    }
    // The call names the base class outright, so it passes over the ISSDSF operation of the same
    // name. Without this override, Siat would inherit "enviarSincrono" and send a request for it.
    // The test, the query by RPS and the sequence query are turned back in the same way.
    std::string RecepcionarSincrono(const std::string& c, const std::string& m) override {
        return TREZoNFSeXWebservice::RecepcionarSincrono(c, m);
    }
    std::string TesteEnvio(const std::string& c, const std::string& m) override {
        return TREZoNFSeXWebservice::TesteEnvio(c, m);
    }
    // The operation element is the same as for ISSDSF, but the answer may also come under the name
    // of the returned document. The note query and the cancellation add a second name for the same
    // purpose.
    std::string ConsultarLote(const std::string&, const std::string& m) override {
        return Chamar({"consultarLote", {"consultarLoteReturn", "RetornoConsultaLote"}}, m);
    }
    std::string ConsultarNFSeRps(const std::string& c, const std::string& m) override {
        return TREZoNFSeXWebservice::ConsultarNFSeRps(c, m);
    }
    std::string ConsultarNFSe(const std::string&, const std::string& m) override {
        return Chamar({"consultarNota", {"consultarNotaReturn", "RetornoConsultaNotas"}}, m);
    }
    std::string CancelarNFSe(const std::string&, const std::string& m) override {
        return Chamar({"cancelar", {"cancelarReturn", "RetornoCancelamentoNFSe"}}, m);
    }
    std::string ConsultarSeqRps(const std::string& c, const std::string& m) override {
        return TREZoNFSeXWebservice::ConsultarSeqRps(c, m);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The provider

void TREZoNFSeProviderISSDSF::Configuracao() {
    // The base settings are loaded first, because everything after this line overwrites part of
    // them. A derived provider follows the same order, as Siat does.
    TREZoNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.SeparadorLinhas = "<br >";
    g.ModoEnvio = mdLoteSincrono;
    g.DetalharServico = true;
    g.CancelamentoExigeMotivo = true;
    g.ConsultaPorNumeroNoPeriodo = true;
    // Declares which services the component may offer. Each has a message element and a schema
    // below, and an operation in the transport, so a new service needs all of these.
    TServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = true;
    s.CancelarNfse = s.ConsultarSeqRps = s.TestarEnvio = true;
    g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;

    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "1.00";
    SetXmlNameSpace(NameSpaceLote());
    TConfigMsgDados& m = FConfigMsgDados;
    // The batch and the types have a namespace each. Mensagem() reads both back from
    // FConfigMsgDados when it opens the root element.
    m.XmlRps.xmlns = NameSpaceTipos();
    m.Prefixo = "ns1";
    m.PrefixoTS = "tipos";
    // Both send modes use the same elements. MontarPedidoEmite() and AssinarPedidoEmite() depend
    // on this, because they read only the LoteRps entry whatever the mode.
    for (TDocElement* e : {&m.LoteRps, &m.LoteRpsSincrono}) {
        e->InfElemento = "Lote";
        e->DocElemento = "ReqEnvioLoteRPS";
    }
    // The batch query has no inner element, which matches its request:
    // MontarPedidoConsultaLoteRps() passes a header and no body.
    m.ConsultarLote.InfElemento.clear();
    m.ConsultarLote.DocElemento = "ReqConsultaLote";
    m.ConsultarNFSeRps.InfElemento = "Lote";
    m.ConsultarNFSeRps.DocElemento = "ReqConsultaNFSeRPS";
    // The period query has no "Lote": the whole request is signed.
    m.ConsultarNFSe.InfElemento.clear();
    m.ConsultarNFSe.DocElemento = "ReqConsultaNotas";
    m.CancelarNFSe.InfElemento = "Lote";
    m.CancelarNFSe.DocElemento = "ReqCancelamentoNFSe";
    m.ConsultarSeqRps.InfElemento.clear();
    m.ConsultarSeqRps.DocElemento = "ConsultaSeqRps";
    // The batch query after an emission names the batch the city gave.
    m.UsarNumLoteConsLote = true;

    TConfigAssinar& a = FConfigAssinar;
    // The batch query is expressly left unsigned, unlike sending, the two note queries and
    // cancellation.
    a.LoteRps = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;
    a.ConsultarLote = false;

    SetSchemas("***");
    TConfigSchemas& c = FConfigSchemas;
    // Asynchronous, synchronous and test sending share one schema, as they send the same document.
    c.Recepcionar = c.RecepcionarSincrono = c.Teste = "ReqEnvioLoteRPS.xsd";
    c.ConsultarLote = "ReqConsultaLote.xsd";
    c.ConsultarNFSeRps = "ReqConsultaNFSeRPS.xsd";
    c.ConsultarNFSe = "ReqConsultaNotas.xsd";
    c.CancelarNFSe = "ReqCancelamentoNFSe.xsd";
    c.ConsultarSeqRps = "ConsultaSeqRps.xsd";
    // Every message is validated against DSF's published schemas, installed
    // beside the programs. Campinas writes its own RPS series where DSF's
    // schema allows only "NF": its messages are not validated.
    SchemasDisponiveis = !FSeriesProprias;
}

std::string TREZoNFSeProviderISSDSF::HostNameSpaces() const { return proprio::HostNameSpace(*this); }

// The writer is bound to this provider and to the note passed in. Siat and Campinas replace this
// method and the next to supply their own classes.
std::unique_ptr<TNFSeWClass> TREZoNFSeProviderISSDSF::NovoEscritorXml(TNFSe& nfse) {
    return TNFSeWClass::Criar<TNFSeW_ISSDSF>(*this, nfse);
}

std::unique_ptr<TNFSeRClass> TREZoNFSeProviderISSDSF::NovoLeitorXml(TNFSe& nfse) {
    return TNFSeRClass::Criar<TNFSeR_ISSDSF>(*this, nfse);
}

std::unique_ptr<TREZoNFSeXWebservice> TREZoNFSeProviderISSDSF::NovoWebservice(TServicoNFSe servico) {
    const std::string url = GetURLServico(servico);
    // An empty address is dealt with before the transport is created, so that a service missing
    // from the city's configuration does not end in a call to nowhere.
    if (url.empty()) LevantarSemURL(*this);
    // The namespace of the "lot" prefix is taken from the settings of the active environment, test
    // or production.
    const TWebserviceInfo& i = AmbienteHomologacao(*this) ? FConfigWebServices.Homologacao : FConfigWebServices.Producao;
    return std::make_unique<TREZoNFSeXWebserviceISSDSF>(&Componente(), "text/xml", "POST", url, servico, i.NameSpace);
}

// ----- The signed text of a note

std::string TREZoNFSeProviderISSDSF::TextoAssinaturaRps(const TNFSe& n) const {
    // Builds the text whose hash GerarAssinaturaRps() stores in the note. As in the writer's text,
    // position is the only structure. It differs from that text in several fields: it uses
    // DataEmissao, TipoTributacaoRPS and SituacaoNfse, and adds a digit for the kind of customer
    // document.
    const TValores& v = n.Servico.Valores;
    std::string s = Zeros(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 11);
    s += Direita(FSeriesProprias ? n.IdentificacaoRps.Serie : std::string("NF"), 5);
    s += Zeros(n.IdentificacaoRps.Numero, 12);
    s += rtl::FormatDateTime("yyyymmdd", n.DataEmissao);
    // The cast drops const so that the converter can be called from this const method. The code is
    // then set in a field of two.
    s += Direita(const_cast<TREZoNFSeProviderISSDSF*>(this)->TipoTributacaoRPSToStr(n.TipoTributacaoRPS), 2);
    s += n.SituacaoNfse == snNormal ? "N" : n.SituacaoNfse == snCancelado ? "C" : "";
    s += v.IssRetido == stRetencao ? "S" : "N";
    // The services go in full here, not net of deductions as in TNFSeW_ISSDSF::TextoAssinatura():
    // 100.00 with deductions of 20.00 gives 100.00 and then 20.00.
    s += Zeros(Centavos(v.ValorServicos), 15);
    s += Zeros(Centavos(v.ValorDeducoes), 15);
    s += Zeros(rtl::SomenteNumeros(n.Servico.CodigoCnae), 10);
    const std::string tomador = rtl::SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj);
    // The digit follows the length of the document alone: 11 digits (CPF) give "1", 14 (CNPJ) give
    // "2", and any other length, an empty one included, gives "3".
    s += tomador.size() == 11 ? "1" : tomador.size() == 14 ? "2" : "3";
    s += Zeros(tomador, 14);
    return s;
}

// Runs for the notes of a batch through the callback that MontarPedidoEmite() hands to
// PrepararLoteAssinado(). The writer does not read this value: GerarXml() calculates the hash of
// its own tag.
void TREZoNFSeProviderISSDSF::GerarAssinaturaRps(TNFSe& nfse) {
    nfse.Assinatura = rtl::Trim(FAOwner->SSL().CalcHash(TextoAssinaturaRps(nfse), dgstSHA1, true));
}

// ----- Requests

std::string TREZoNFSeProviderISSDSF::Mensagem(const TDocElement& e, std::string_view schema,
                                              const std::string& cabecalho, const std::string& corpo) const {
    // Puts the shared frame around every request: root element, namespaces, schema location,
    // Cabecalho, then the body. Header and body are inserted as they stand, so callers must pass
    // finished XML. With the prefixes set in Configuracao(), a batch opens as
    // "ns1:ReqEnvioLoteRPS" and the same name closes it.
    const TConfigMsgDados& m = FConfigMsgDados;
    const std::string& L = m.LoteRps.xmlns;
    const std::string& T = m.XmlRps.xmlns;
    std::string nome = e.DocElemento, atributos;
    if (!L.empty()) {
        // With a prefix, the root name takes it and the namespace is bound to it; without one, the
        // batch namespace becomes the default. In both cases the child elements are written
        // without a prefix.
        if (!m.Prefixo.empty()) {
            atributos += " xmlns:" + m.Prefixo + "=\"" + xml::EscapeAttribute(L) + "\"";
            nome = m.Prefixo + ":" + nome;
        } else {
            atributos += " xmlns=\"" + xml::EscapeAttribute(L) + "\"";
        }
    }
    // The namespace of the types is declared only if it exists and differs from that of the batch,
    // so the same one is not declared twice.
    if (!T.empty() && T != L)
        atributos += (m.PrefixoTS.empty() ? std::string(" xmlns") : " xmlns:" + m.PrefixoTS) + "=\"" +
                     xml::EscapeAttribute(T) + "\"";
    // The location pairs the batch namespace with the schema's address. The ".xsd" is added here,
    // so callers pass the bare name, unlike the file names in Configuracao().
    atributos += " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" +
                 xml::EscapeAttribute(NameSpaceLote() + " " + JuntarUrl(HostNameSpaces(), "/WsNFe2/xsd/" + std::string(schema)) +
                                      ".xsd") +
                 "\"";
    return "<" + nome + atributos + "><Cabecalho>" + cabecalho + "</Cabecalho>" + corpo + "</" + nome + ">";
}

// The city and CNPJ of the sender, the opening of most request headers. The tag name of the city
// is a parameter, and its IBGE code is converted to TOM as in the RPS.
std::string TREZoNFSeProviderISSDSF::Remetente(std::string_view codCidade) const {
    const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
    return Tag(codCidade, ConverterCodigoIBGEParaTOM(g.CodigoMunicipio())) +
           Tag("CPFCNPJRemetente", rtl::SomenteNumeros(g.Emitente.CNPJ));
}

// Builds the batch request. PrepararLoteAssinado() goes through the notes and calls back for
// signing and collecting; the header is then written from what was collected. Signing the batch is
// a later step, in AssinarPedidoEmite().
void TREZoNFSeProviderISSDSF::MontarPedidoEmite(TNFSeEmiteResponse& r) {
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    const int n = notas.Count();
    rtl::Currency servicos, deducoes;
    std::string lista;
    TPeriodoLote periodo;
    // Called back for a note of the batch: it adds the note's items to the two totals and its RPS
    // to the list. The XML declaration is removed because the RPS becomes an inner element, where
    // a declaration is not allowed.
    auto juntar = [&](TNotaFiscal& nota) {
        const TItemServicoCollection& itens = nota.NFSe().Servico.ItemServico;
        for (int k = 0; k < itens.Count(); ++k) {
            servicos += itens[k].ValorTotal;
            deducoes += itens[k].ValorDeducoes;
        }
        lista += RemoverDeclaracaoXml(nota.XmlRps);
    };
    // Totals, list and period are filled while this call runs, so nothing may read them earlier.
    // On false the method ends without a request in ArquivoEnvio.
    if (!PrepararLoteAssinado(r, [this](TNFSe& nfse) { GerarAssinaturaRps(nfse); }, juntar, periodo)) return;
    const rtl::TDateTime inicio = periodo.Inicio, fim = periodo.Fim;
    // Done here and not later, because AssinarPedidoEmite() signs the text produced by this
    // method; a change after signing would invalidate the signature.
    lista = RemoverQuebrasLinha(lista);
    const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
    std::string razao = rtl::RemoveAccents(rtl::Trim(g.Emitente.RazSocial));
    // What is left after the accents are removed is reduced to printable ASCII: control characters
    // other than backspace, line feed and carriage return, and all bytes above 126, become blanks.
    // The cast makes the range test independent of whether char is signed. The length does not
    // change.
    for (char& c : razao)
        if ((static_cast<unsigned char>(c) < 32 && c != '\b' && c != '\n' && c != '\r') ||
            static_cast<unsigned char>(c) > 126)
            c = ' ';
    // The header repeats what the batch contains: the period, the number of RPS and both totals. A
    // total of 150.00 appears as "150" and one of 150.50 as "150.50".
    const std::string cabecalho =
        Remetente() + Tag("RazaoSocialRemetente", razao) + Tag("transacao", notas.Transacao ? "true" : "false") +
        Tag("dtInicio", rtl::FormatDateTime("yyyy-mm-dd", inicio)) +
        Tag("dtFim", rtl::FormatDateTime("yyyy-mm-dd", fim)) + Tag("QtdRPS", std::to_string(n)) +
        Tag("ValorTotalServicos", Total(servicos)) + Tag("ValorTotalDeducoes", Total(deducoes)) +
        "<Versao>1</Versao><MetodoEnvio>WS</MetodoEnvio>";
    const std::string id = FConfigGeral.Identificador.empty() ? std::string("Id") : FConfigGeral.Identificador;
    // The batch carries its own identifier, "Lote_" and its number, beside the "Rps_" identifiers
    // of the notes inside it.
    const std::string lote = "<Lote " + id + "=\"Lote_" + xml::EscapeAttribute(r.NumeroLote) + "\">" + lista + "</Lote>";
    r.ArquivoEnvio = Mensagem(FConfigMsgDados.LoteRps, "ReqEnvioLoteRPS", cabecalho, lote);
}

void TREZoNFSeProviderISSDSF::AssinarPedidoEmite(TNFSeEmiteResponse& r) {
    // The batch element is unprefixed in every send mode.
    AssinarPedido(r, FConfigAssinar.LoteRps, FConfigMsgDados.LoteRps);
}

void TREZoNFSeProviderISSDSF::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    // On a missing number the error is recorded and ArquivoEnvio is left untouched. The other
    // request builders end in the same way.
    if (r.NumeroLote.empty()) {
        r.Erros.Adicionar(erros::NumeroLote);
        return;
    }
    // The NumeroLote tag carries Protocolo, the field in which LerRespostaEmite() keeps the batch
    // number given by the city, and not the number used when sending.
    r.ArquivoEnvio = Mensagem(FConfigMsgDados.ConsultarLote, "ReqConsultaLote",
                              Remetente() + "<Versao>1</Versao>" + Tag("NumeroLote", r.Protocolo));
}

// Checks number and series in turn and stops at the first one missing, so one call reports a
// single error.
void TREZoNFSeProviderISSDSF::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    if (r.NumeroRps.empty()) {
        r.Erros.Adicionar(erros::NumeroRps);
        return;
    }
    if (r.SerieRps.empty()) {
        r.Erros.Adicionar(erros::SerieRps);
        return;
    }
    const std::string im = rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun);
    // The series asked for goes in SeriePrestacao, which is where GerarXml() writes the real
    // series when SerieRPS holds the fixed "NF".
    r.ArquivoEnvio = Mensagem(FConfigMsgDados.ConsultarNFSeRps, "ReqConsultaNFSeRPS",
                              Remetente() + "<transacao>false</transacao><Versao>1</Versao>",
                              "<Lote><RPSConsulta><RPS>" + Tag("InscricaoMunicipalPrestador", im) +
                                  Tag("NumeroRPS", r.NumeroRps) + Tag("SeriePrestacao", r.SerieRps) +
                                  "</RPS></RPSConsulta></Lote>");
}

// In spite of its name this query asks by period, so both dates are required and the number is not
// sent. LerRespostaConsultaNFSePorNumero() picks out the wanted note from the answer.
void TREZoNFSeProviderISSDSF::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
    const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
    if (i.DataInicial == 0) {
        r.Erros.Adicionar(erros::DataInicial);
        return;
    }
    if (i.DataFinal == 0) {
        r.Erros.Adicionar(erros::DataFinal);
        return;
    }
    // Fixes the service to be called, whichever way the query came in.
    r.Metodo = svConsultarNFSe;
    const std::string im = rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun);
    r.ArquivoEnvio = Mensagem(FConfigMsgDados.ConsultarNFSe, "ReqConsultaNotas",
                              Remetente() + Tag("InscricaoMunicipalPrestador", im) +
                                  Tag("dtInicio", rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial)) +
                                  Tag("dtFim", rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal)) +
                                  "<Versao>1</Versao>");
}

// Number, verification code and reason are all required and checked in that order, with a return
// at the first one missing. The reason matches CancelamentoExigeMotivo in Configuracao().
void TREZoNFSeProviderISSDSF::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    const TInfCancelamento& i = *r.InfCancelamento;
    if (i.NumeroNFSe.empty()) {
        r.Erros.Adicionar(erros::NumeroNFSe);
        return;
    }
    if (i.CodVerificacao.empty()) {
        r.Erros.Adicionar(erros::CodVerificacao);
        return;
    }
    if (i.MotCancelamento.empty()) {
        r.Erros.Adicionar(erros::MotCancelamento);
        return;
    }
    const std::string im = rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun);
    r.ArquivoEnvio = Mensagem(FConfigMsgDados.CancelarNFSe, "ReqCancelamentoNFSe",
                              Remetente() + "<transacao>false</transacao><Versao>1</Versao>",
                              "<Lote><Nota>" + Tag("InscricaoMunicipalPrestador", im) +
                                  Tag("NumeroNota", i.NumeroNFSe) + Tag("CodigoVerificacao", i.CodVerificacao) +
                                  Tag("MotivoCancelamento", i.MotCancelamento) + "</Nota></Lote>");
}

void TREZoNFSeProviderISSDSF::MontarPedidoConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) {
    const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
    // The "else" lets only the first missing item be reported. The test on Erros below also stops
    // the request if an error was there before this method ran.
    if (g.Emitente.InscMun.empty()) r.Erros.Adicionar("X129", "A inscrição municipal da empresa não foi informada: informe a \"Insc. municipal\" em Parâmetros › Dados da empresa.");
    else if (g.Emitente.CNPJ.empty()) r.Erros.Adicionar("X130", "O CNPJ da empresa não foi informado: informe o \"CNPJ / CPF\" em Parâmetros › Dados da empresa.");
    if (!r.Erros.Empty()) return;
    // This message names the city "CodCid" and puts the provider's registration between city and
    // CNPJ, so it writes its tags one by one instead of calling Remetente(). Everything goes in
    // the header; there is no body.
    r.ArquivoEnvio = Mensagem(FConfigMsgDados.ConsultarSeqRps, "ConsultaSeqRps",
                              Tag("CodCid", ConverterCodigoIBGEParaTOM(g.CodigoMunicipio())) +
                                  Tag("IMPrestador", g.Emitente.InscMun) +
                                  Tag("CPFCNPJRemetente", rtl::SomenteNumeros(g.Emitente.CNPJ)) +
                                  "<Versao>1</Versao>");
}

// ----- Answers

void TREZoNFSeProviderISSDSF::LerListaMensagens(const xml::TXmlNode& no, TNFSeWebserviceResponse& r,
                                                std::string_view elementoMensagem, std::string_view elementoLista) {
    // One reader serves errors and alerts. It looks for the list element and, where the city
    // leaves that out, for messages directly under the node. Messages are added to the
    // destination, not substituted, so a node can be read after another.
    auto ler = [&](std::string_view lista, std::string_view mensagem, TNFSeEventoCollection& destino, bool correcao) {
        xml::TXmlNode grupo = no.Child(lista);
        if (grupo.IsNull()) grupo = no;
        for (const xml::TXmlNode& m : grupo.Children(mensagem)) {
            const std::string codigo = TNFSeRClass::Texto(m, "Codigo");
            std::string descricao = TNFSeRClass::Texto(m, "Descricao");
            // An entry with neither code nor description is skipped. If only the description is
            // missing, the whole text of the element stands in for it.
            if (codigo.empty() && descricao.empty()) continue;
            if (descricao.empty()) descricao = rtl::Trim(m.Text());
            std::string k;
            const xml::TXmlNode chave = m.Child("ChaveRPS");
            // Only errors name the RPS they refer to, for example "RPS 123"; for alerts the last
            // argument stays empty.
            if (correcao && !chave.IsNull()) k = "RPS " + TNFSeRClass::Texto(chave, "NumeroRPS");
            destino.Adicionar(codigo, descricao, k);
        }
    };
    ler(elementoLista, elementoMensagem, r.Erros, true);
    ler("Alertas", "Alerta", r.Alertas, false);
}

// Collects messages from the node and from its header, then sets Sucesso. Alerts alone are enough
// to make it false. A method that adds an error after this call must set Sucesso to false itself,
// because the flag is not worked out again.
void TREZoNFSeProviderISSDSF::LerMensagens(const xml::TXmlNode& no, TNFSeWebserviceResponse& r) {
    LerListaMensagens(no, r, "Erro", "Erros");
    const xml::TXmlNode cab = no.Child("Cabecalho");
    if (!cab.IsNull()) LerListaMensagens(cab, r, "Erro", "Erros");
    r.Sucesso = r.Erros.Empty() && r.Alertas.Empty();
}

// The expected element may be the root or a direct child of it. If it is neither, the result is a
// null node, which the callers test before reading on.
xml::TXmlNode TREZoNFSeProviderISSDSF::NoResposta(const xml::TXmlNode& raiz, std::string_view nome) {
    return raiz.LocalName() == nome ? raiz : raiz.Child(nome);
}

// The common frame of all answers: it goes through LerRetornoXml() and calls the specific reader
// only if the root has some content.
void TREZoNFSeProviderISSDSF::LerRetorno(TNFSeWebserviceResponse& r,
                                         const std::function<void(const xml::TXmlNode&)>& ler) {
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        // The operation's answer element alone: the city returned no document.
        if (raiz.FirstChild().IsNull() && rtl::Trim(raiz.Text()).empty()) {
            r.Erros.Adicionar(erros::XmlVazio);
            return;
        }
        ler(raiz);
    });
}

// Reads the answer to a sent batch. Messages and batch number are taken first, so they are
// available even when the answer has no keys.
void TREZoNFSeProviderISSDSF::LerRespostaEmite(TNFSeEmiteResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        LerMensagens(raiz, r);
        const xml::TXmlNode cab = raiz.Child("Cabecalho");
        // The city's own batch number becomes the protocol, which the batch query later sends as
        // NumeroLote.
        if (!cab.IsNull()) r.Protocolo = TNFSeRClass::Texto(cab, "NumeroLote");
        // Only the first key is read, so for a batch of several notes these fields describe the
        // first one; the rest come from the batch query.
        const xml::TXmlNode chave = raiz.Child("ChavesNFSeRPS").Child("ChaveNFSeRPS");
        if (chave.IsNull()) return;
        const xml::TXmlNode rps = chave.Child("ChaveRPS");
        r.SerieRps = TNFSeRClass::Texto(rps, "SerieRPS");
        r.NumeroRps = TNFSeRClass::Texto(rps, "NumeroRPS");
        const xml::TXmlNode nfe = chave.Child("ChaveNFe");
        r.NumeroNota = TNFSeRClass::Texto(nfe, "NumeroNFe");
        r.CodigoVerificacao = TNFSeRClass::Texto(nfe, "CodigoVerificacao");
    });
}

// Reads the batch query into summaries and does not load any note into the component, unlike the
// two note queries.
void TREZoNFSeProviderISSDSF::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        const xml::TXmlNode no = NoResposta(raiz, "RetornoConsultaLote");
        if (no.IsNull()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        LerMensagens(no, r);
        const xml::TXmlNode cab = no.Child("Cabecalho");
        if (!cab.IsNull()) {
            r.Protocolo = TNFSeRClass::Texto(cab, "NumeroLote");
            r.Data = TNFSeRClass::DataHora(cab, "DataEnvioLote");
        }
        const xml::TXmlNode lista = no.Child("ListaNFSe");
        // No list at all leaves the result as LerMensagens() set it; a list without notes is an
        // error of its own, and Sucesso has to be corrected by hand.
        if (lista.IsNull()) return;
        const std::vector<xml::TXmlNode> notas = lista.Children("ConsultaNFSe");
        if (notas.empty()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            r.Sucesso = false;
            return;
        }
        for (const xml::TXmlNode& c : notas) {
            TNFSeResumoCollectionItem& i = r.Resumos.New();
            i.NumeroNota = TNFSeRClass::Texto(c, "NumeroNFe");
            i.CodigoVerificacao = TNFSeRClass::Texto(c, "CodigoVerificacao");
            i.NumeroRps = TNFSeRClass::Texto(c, "NumeroRPS");
            i.SerieRps = TNFSeRClass::Texto(c, "SerieRPS");
            i.Link = rtl::StringReplace(TNFSeRClass::Texto(c, "URLNotaFiscal"), "&amp;", "&", rtl::rfReplaceAll);
            // The response's own fields are overwritten in each turn and end with the last note of
            // the list: of three notes, they show the third. Resumos keeps all of them.
            r.NumeroNota = i.NumeroNota;
            r.CodigoVerificacao = i.CodigoVerificacao;
            r.NumeroRps = i.NumeroRps;
            r.SerieRps = i.SerieRps;
        }
    });
}

// Matches each returned note with one already in the component, or passes null when there is none,
// then loads and saves it. The two note queries and the cancellation share it; the flags choose
// where the matching keys are looked for.
void TREZoNFSeProviderISSDSF::CarregarNotas(TNFSeWebserviceResponse& r, const xml::TXmlNode& lista, bool porRps,
                                            bool cancelamento, const std::string& SoONumero) {
    // No list is no error here; a list that is present but has no Nota is.
    if (lista.IsNull()) return;
    const std::vector<xml::TXmlNode> notas = lista.Children("Nota");
    if (notas.empty()) {
        r.Erros.Adicionar(erros::NenhumaNFSe);
        r.Sucesso = false;
        return;
    }
    TNotasFiscais& lista2 = FAOwner->NotasFiscais();
    for (const xml::TXmlNode& e : notas) {
        // An empty SoONumero lets every note through; otherwise the rest are neither loaded nor
        // saved.
        if (!SoONumero.empty() && rtl::Trim(TNFSeRClass::Texto(e, "NumeroNota")) != SoONumero) continue;
        TNotaFiscal* nota = nullptr;
        // A cancelled note holds its number directly, so that is the key; if the element is
        // absent, the RPS number is used instead.
        if (cancelamento) {
            if (!e.Child("NumeroNota").IsNull())
                nota = lista2.FindByNFSe(TNFSeRClass::Texto(e, "NumeroNota"));
            else
                nota = lista2.FindByRps(TNFSeRClass::Texto(e, "NumeroRPS"));
        } else {
            // In a query the numbers are first sought inside ChaveRPS and ChaveNFe. The query by
            // RPS also accepts them directly under the note.
            std::string rps = TNFSeRClass::Texto(e.Child("ChaveRPS"), "NumeroRPS");
            std::string numero = TNFSeRClass::Texto(e.Child("ChaveNFe"), "NumeroNFe");
            if (porRps && rps.empty()) rps = TNFSeRClass::Texto(e, "NumeroRPS");
            if (porRps && numero.empty()) numero = TNFSeRClass::Texto(e, "NumeroNota");
            // The RPS number has priority and the NFS-e number is the second attempt, as a note
            // just sent may be known here by its RPS alone.
            nota = rps.empty() ? nullptr : lista2.FindByRps(rps);
            if (!nota && !numero.empty()) nota = lista2.FindByNFSe(numero);
        }
        // The pointer passed may be null when nothing matched. The one returned is dereferenced on
        // the next line, so CarregarXmlNfse() has to give back a note in either case.
        nota = CarregarXmlNfse(nota, e);
        SalvarXmlNfse(*nota);
    }
}

// The true argument makes CarregarNotas() accept the numbers directly under each note as well.
void TREZoNFSeProviderISSDSF::LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        const xml::TXmlNode no = NoResposta(raiz, "RetornoConsultaNFSeRPS");
        if (no.IsNull()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        LerMensagens(no, r);
        CarregarNotas(r, no.Child("NotasConsultadas"), true, false);
    });
}

void TREZoNFSeProviderISSDSF::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        const xml::TXmlNode no = NoResposta(raiz, "RetornoConsultaNotas");
        if (no.IsNull()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        LerMensagens(no, r);
        // (the city lists the notes of the period: where one number is asked
        // for, as its first and its last, the note asked is the one of the
        // number, and the others are not taken)
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        // A single note is asked for only if first and last number are equal: "15" and "15" give
        // "15", while "15" and "20" give an empty text, which means no filter. Two empty numbers
        // also end up without a filter.
        const std::string numero =
            rtl::Trim(i.NumeroIniNFSe) == rtl::Trim(i.NumeroFinNFSe) ? rtl::Trim(i.NumeroIniNFSe) : std::string();
        const xml::TXmlNode notas = no.Child("Notas");
        const std::vector<xml::TXmlNode> listadas = notas.IsNull() ? std::vector<xml::TXmlNode>() : notas.Children("Nota");
        // This error is for a list that has notes but not the one asked for. An empty list is left
        // to CarregarNotas(), which reports that no note was found.
        if (!numero.empty() && !listadas.empty() &&
            std::none_of(listadas.begin(), listadas.end(), [&](const xml::TXmlNode& e) {
                return rtl::Trim(TNFSeRClass::Texto(e, "NumeroNota")) == numero;
            })) {
            r.Erros.Adicionar("X222", "A NFS-e " + numero + " não está entre as notas que a prefeitura listou de " +
                                          rtl::FormatDateTime("dd/mm/yyyy", i.DataInicial) + ".");
            r.Sucesso = false;
            return;
        }
        CarregarNotas(r, notas, false, false, numero);
    });
}

// Accepts a cancellation only on positive proof in the answer. The checks run in order: the
// element, the city's errors, the Sucesso field, the list of cancelled notes. The notes are
// updated only after all of them.
void TREZoNFSeProviderISSDSF::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        const xml::TXmlNode no = NoResposta(raiz, "RetornoCancelamentoNFSe");
        if (no.IsNull()) {
            r.Sucesso = false;
            return;
        }
        LerMensagens(no, r);
        // (the city's verdict: its header's Sucesso true and the note asked
        // among the cancelled ones, by its number, or by its code where the
        // city leaves the number out; a refusal is its own messages)
        if (!r.Erros.Empty()) return;
        const std::string sucesso(rtl::Trim(TNFSeRClass::Texto(no.Child("Cabecalho"), "Sucesso")));
        const xml::TXmlNode lista = no.Child("NotasCanceladas");
        const TInfCancelamento& i = *r.InfCancelamento;
        bool achada = false;
        // One match is enough. The number is compared where the entry has one, and the
        // verification code only where the number element is absent.
        for (const xml::TXmlNode& e : lista.IsNull() ? std::vector<xml::TXmlNode>() : lista.Children("Nota"))
            achada = achada || (e.Child("NumeroNota").IsNull()
                                    ? rtl::Trim(TNFSeRClass::Texto(e, "CodigoVerificacao")) == rtl::Trim(i.CodVerificacao)
                                    : rtl::Trim(TNFSeRClass::Texto(e, "NumeroNota")) == rtl::Trim(i.NumeroNFSe));
        // An empty motivo means confirmed; otherwise it keeps the first reason found. A list
        // without any Nota passes this chain, but CarregarNotas() then records an error and sets
        // Sucesso to false, so it does not count as confirmed either.
        std::string motivo;
        if (sucesso != "true" && sucesso != "1")
            motivo = sucesso.empty() ? "a resposta não traz o campo Cabecalho/Sucesso" : "Sucesso=" + sucesso;
        else if (lista.IsNull())
            motivo = "a resposta não traz o grupo NotasCanceladas";
        else if (!lista.Children("Nota").empty() && !achada)
            motivo = "a resposta não traz a NFS-e " + i.NumeroNFSe + " entre as NotasCanceladas";
        if (!motivo.empty()) {
            r.Erros.AdicionarCancelamentoNaoConfirmado(motivo);
            r.Sucesso = false;
            return;
        }
        // The last argument selects the matching for cancelled notes, by their own number or else
        // by RPS.
        CarregarNotas(r, lista, false, true);
    });
}

// Reads the last RPS number the city knows. All the values are in the header; without one the
// fields keep what they had.
void TREZoNFSeProviderISSDSF::LerRespostaConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        const xml::TXmlNode no = NoResposta(raiz, "RetornoConsultaSeqRps");
        if (no.IsNull()) {
            r.Sucesso = false;
            return;
        }
        LerMensagens(no, r);
        const xml::TXmlNode cab = no.Child("Cabecalho");
        if (cab.IsNull()) return;
        r.CodCid = TNFSeRClass::Texto(cab, "CodCid");
        r.CPFCNPJRemetente = TNFSeRClass::Texto(cab, "CPFCNPJRemetente");
        r.IMPrestador = TNFSeRClass::Texto(cab, "IMPrestador");
        // Reduced to digits before conversion; a missing or empty number gives 0.
        r.NroUltimoRps = rtl::StrToIntDef(rtl::SomenteNumeros(TNFSeRClass::Texto(cab, "NroUltimoRps")), 0);
    });
}

// ---------------------------------------------------------------------------
// Siat and Campinas

void TREZoNFSeProviderSiat::Configuracao() {
    // Must come first: it sets the synchronous mode and the schema flag that the following lines
    // replace.
    TREZoNFSeProviderISSDSF::Configuracao();
    FConfigGeral.ModoEnvio = mdLoteAssincrono;
    // Its cities publish no schema of their own: nothing is validated.
    SchemasDisponiveis = false;
}

std::unique_ptr<TNFSeWClass> TREZoNFSeProviderSiat::NovoEscritorXml(TNFSe& nfse) {
    return TNFSeWClass::Criar<TNFSeW_Siat>(*this, nfse);
}

std::unique_ptr<TNFSeRClass> TREZoNFSeProviderSiat::NovoLeitorXml(TNFSe& nfse) {
    return TNFSeRClass::Criar<TNFSeR_Siat>(*this, nfse);
}

std::unique_ptr<TREZoNFSeXWebservice> TREZoNFSeProviderSiat::NovoWebservice(TServicoNFSe servico) {
    const std::string url = GetURLServico(servico);
    // The same steps as in ISSDSF, with two differences in the object created: its class, which
    // limits the operations, and the packing of the message.
    if (url.empty()) LevantarSemURL(*this);
    const TWebserviceInfo& i = AmbienteHomologacao(*this) ? FConfigWebServices.Homologacao : FConfigWebServices.Producao;
    // Escaped whole ("&" too), so that the city reads the message as written.
    return std::make_unique<TREZoNFSeXWebserviceSiat>(&Componente(), "text/xml", "POST", url, servico, i.NameSpace,
                                                      cgEscapado);
}

// Campinas supplies its own writer and reader here; no transport of its own is defined, so it uses
// that of ISSDSF.
std::unique_ptr<TNFSeWClass> TREZoNFSeProviderISSCampinas::NovoEscritorXml(TNFSe& nfse) {
    return TNFSeWClass::Criar<TNFSeW_ISSCampinas>(*this, nfse);
}

std::unique_ptr<TNFSeRClass> TREZoNFSeProviderISSCampinas::NovoLeitorXml(TNFSe& nfse) {
    return TNFSeRClass::Criar<TNFSeR_ISSCampinas>(*this, nfse);
}

namespace membros {
// Makes the three classes known under the names given as text. Those names are separate from the
// C++ identifiers, so renaming a class does not rename its registration.
void RegistrarISSDSF() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSDSF>("TREZoNFSeProviderISSDSF");
    RegistrarClasseProvedor<TREZoNFSeProviderSiat>("TREZoNFSeProviderSiat");
    RegistrarClasseProvedor<TREZoNFSeProviderISSCampinas>("TREZoNFSeProviderISSCampinas");
}
}  // namespace membros

}  // namespace quarv::nfse
