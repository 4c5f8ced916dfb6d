/*
 * Fills the note of the reader's TNFSe from an NFS-e or RPS text in the ABRASF version 1 layout.
 * LerXml prepares and parses the text, clears the note and hands the root to ExtrairNfse or
 * ExtrairInfRps. Both go down the tree through shared Extrair methods, which write straight into
 * FNFSe instead of returning values. An absent group is skipped and its fields stay as Clear left
 * them, while a malformed number or date raises from the reading helpers and stops the reading
 * partway.
 */
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

// For texts escaped twice at the source: "A &amp;amp; B" in the document is still "A &amp; B" once
// parsed, and becomes "A & B" here. No other entity is touched.
std::string EComercial1(const std::string& s) { return rtl::StringReplace(s, "&amp;", "&", rtl::rfReplaceAll); }

// Lenient where TNFSeRClass::Inteiro raises: an empty or non-numeric text gives 0, so an odd
// municipality code costs only the name lookup and not the whole note.
int Inteiro1(std::string_view s) { return rtl::StrToIntDef(rtl::Trim(s), 0); }

}  // namespace

// Brings a CNPJ to 14 digits. Up to 11 characters the text is returned as it came, since it may be
// a CPF; 12 or 13 are padded with zeros on the left, so "1234567000195" gives "01234567000195";
// beyond 14 the tail is cut.
std::string TNFSeR_ABRASFv1::AjustarCnpj(std::string valor) {
    if (valor.size() <= 11) return valor;
    valor = rtl::Trim(valor);
    if (valor.size() > 14) return valor.substr(0, 14);
    return std::string(14 - valor.size(), '0') + valor;
}

// Cpf wins when both are there; with neither, the result is empty, because AjustarCnpj does not
// pad short texts.
std::string TNFSeR_ABRASFv1::LerCpfCnpj(const TNo& e) {
    const TNo c = e.Child("CpfCnpj");
    std::string r = Texto(c, "Cpf");
    if (r.empty()) r = Texto(c, "Cnpj");
    return AjustarCnpj(r);
}

// ---------------------------------------------------------------------------
// The date readers

rtl::TDateTime TNFSeR_ABRASFv1::ExtrairDataHoraConfirmacao(const TNo& e) {
    // The first name that gives a date wins, 0 standing for none. A date that is there but
    // malformed raises at its own name, and the later names are not tried.
    rtl::TDateTime d = DataHora(e, "DataHoraCancelamento");
    if (d == 0) d = DataHora(e, "DataHora");
    if (d == 0) d = DataHora(e, "Datahora");
    return d;
}
rtl::TDateTime TNFSeR_ABRASFv1::ExtrairDataHoraCancelamento(const TNo& e) { return DataHora(e, "DataHora"); }
rtl::TDateTime TNFSeR_ABRASFv1::ExtrairDataEmissao(const TNo& e) { return DataHora(e, "DataEmissao"); }
rtl::TDateTime TNFSeR_ABRASFv1::ExtrairDataEmissaoRps(const TNo& e) { return DataHora(e, "DataEmissaoRps"); }
rtl::TDateTime TNFSeR_ABRASFv1::ExtrairCompetencia(const TNo& e) { return Data(e, "Competencia"); }

// ---------------------------------------------------------------------------
// Documents

bool TNFSeR_ABRASFv1::LerXml() {
    // Must be set before any extraction: RestaurarQuebras uses it to turn the provider's
    // line-break text into real line breaks.
    SeparadorLinhas = FProvedor->ConfigGeral().SeparadorLinhas;
    if (Arquivo.empty()) throw EREZoDFeException("Arquivo xml não carregado.");
    // Comes before the extraction because ExtrairServico asks for the service description by its
    // code.
    CarregarTabServicos();
    // Kept to find out whether the normalisation changed the text. Documento was parsed by the
    // caller from the text as it was, so it may stand in for a new parse only if both are equal.
    const std::string antes = Arquivo;
    Arquivo = NormatizarXml(Arquivo);
    // Decided on the normalised text, and before the tree is walked: the answer picks the
    // extraction and the kind recorded in the note.
    const bool nfse = EhNFSe(Arquivo);
    // The element the text was made from, when the normalisation left the text as it was.
    xml::TXmlDocument d;
    TNo raiz;
    if (Documento && Arquivo == antes) {
        raiz = *Documento;
    } else {
        // The document is held in a variable of the whole method, so that it is still alive while
        // the extraction walks its nodes.
        d = xml::TXmlDocument::Parse(Arquivo);
        raiz = d.Root();
    }
    if (raiz.IsNull()) throw EREZoDFeException("Arquivo xml vazio.");
    // Cleared only once there is a root, so a text that fails earlier leaves the previous note
    // intact. It can't be dropped: the extraction skips absent groups, and a reused TNFSe would
    // keep their old values.
    FNFSe->Clear();
    FNFSe->tpXML = nfse ? txmlNFSe : txmlRPS;
    tpXML = FNFSe->tpXML;
    return nfse ? ExtrairNfse(raiz) : ExtrairInfRps(raiz);
}

bool TNFSeR_ABRASFv1::ExtrairNfse(const TNo& raiz) {
    const TNo comp = raiz.Child("tcCompNfse");
    // Three shapes are accepted: a root holding tcCompNfse, a root holding Nfse itself, and a root
    // that is already the element around InfNfse. The cancellation and the substitution are
    // siblings of Nfse, hence read from grupo and not from nfse.
    const TNo grupo = comp.IsNull() ? raiz : comp;
    const TNo nfse = grupo.Child("Nfse");
    ExtrairInfNfse(nfse.IsNull() ? raiz : nfse);
    ExtrairNfseCancelamento(grupo);
    ExtrairNfseSubstituicao(grupo);
    // Left for last, when the note's fields have been read.
    ObterLink();
    return true;
}

void TNFSeR_ABRASFv1::ExtrairInfNfse(const TNo& e) {
    const TNo inf = e.Child("InfNfse");
    // Not an error: the note stays without these data and ExtrairNfse still returns true.
    if (inf.IsNull()) return;
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = false;
    // The identifier is an attribute of InfNfse, and its name comes from the provider's
    // configuration.
    n.infNFSe.ID = rtl::Trim(inf.Attribute(p.ConfigGeral().Identificador));
    n.Numero = Texto(inf, "Numero");
    n.Link = Texto(inf, "LinkVisualizacaoNfse");
    if (n.Link.empty()) n.Link = Texto(inf, "LinkPdf");
    // A link with several query parameters has "&" between them; one left as "&amp;" would break
    // the address.
    n.Link = EComercial1(n.Link);
    n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    n.DataEmissao = ExtrairDataEmissao(inf);
    n.NfseSubstituida = Texto(inf, "NfseSubstituida");
    ExtrairIdentificacaoRps(inf);
    n.DataEmissaoRps = ExtrairDataEmissaoRps(inf);
    n.NaturezaOperacao = StrToNaturezaOperacao(ok, Texto(inf, "NaturezaOperacao"));
    n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(inf, "RegimeEspecialTributacao"));
    n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
    n.IncentivadorCultural = p.StrToSimNao(ok, Texto(inf, "IncentivadorCultural"));
    n.Competencia = ExtrairCompetencia(inf);
    n.OutrasInformacoes = RestaurarQuebras(Texto(inf, "OutrasInformacoes"));
    ExtrairServico(inf);
    n.ValorCredito = Moeda(inf, "ValorCredito");
    ExtrairPrestadorServico(inf);
    ExtrairTomador(inf);
    ExtrairIntermediarioServico(inf);
    ExtrairOrgaoGerador(inf);
    ExtrairConstrucaoCivil(inf);
}

bool TNFSeR_ABRASFv1::ExtrairInfRps(const TNo& raiz) {
    const TNo inf = raiz.Child("InfRps");
    // True here does not mean that data were found: a root without InfRps gives a note with
    // nothing but its kind.
    if (inf.IsNull()) return true;
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = false;
    ExtrairIdentificacaoRps(inf);
    n.DataEmissao = ExtrairDataEmissao(inf);
    n.NaturezaOperacao = StrToNaturezaOperacao(ok, Texto(inf, "NaturezaOperacao"));
    n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(inf, "RegimeEspecialTributacao"));
    n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
    n.IncentivadorCultural = p.StrToSimNao(ok, Texto(inf, "IncentivadorCultural"));
    n.StatusRps = p.StrToStatusRPS(ok, Texto(inf, "Status"));
    ExtrairRpsSubstituido(inf);
    ExtrairServico(inf);
    // An RPS carries only the provider's identification, so name, address and contact are not read
    // as ExtrairPrestadorServico does for an NFS-e.
    ExtrairPrestador(inf);
    ExtrairTomador(inf);
    ExtrairIntermediarioServico(inf);
    ExtrairConstrucaoCivil(inf);
    return true;
}

namespace {

void LerIdentificacao1(const xml::TXmlNode& g, IREZoNFSeXProvider& p, TIdentificacaoRps& r) {
    // An absent group leaves the target as it was. The same reading serves the note's own RPS and
    // the one it replaces.
    if (g.IsNull()) return;
    bool ok = false;
    r.Numero = TNFSeRClass::Texto(g, "Numero");
    r.Serie = TNFSeRClass::Texto(g, "Serie");
    r.Tipo = p.StrToTipoRps(ok, TNFSeRClass::Texto(g, "Tipo"));
}

}  // namespace

void TNFSeR_ABRASFv1::ExtrairIdentificacaoRps(const TNo& e) {
    LerIdentificacao1(e.Child("IdentificacaoRps"), *FProvedor, FNFSe->IdentificacaoRps);
}

void TNFSeR_ABRASFv1::ExtrairRpsSubstituido(const TNo& e) {
    LerIdentificacao1(e.Child("RpsSubstituido"), *FProvedor, FNFSe->RpsSubstituido);
}

// ---------------------------------------------------------------------------
// The service

void TNFSeR_ABRASFv1::ExtrairServico(const TNo& e) {
    const TNo s = e.Child("Servico");
    if (s.IsNull()) return;
    TNFSe& n = *FNFSe;
    TDadosServico& sv = n.Servico;
    ExtrairValores(s);
    sv.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
    // Looked up by the normalised code, not by the text of the document, so the line above has to
    // come first.
    sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
    sv.CodigoCnae = Texto(s, "CodigoCnae");
    sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    sv.Discriminacao = RestaurarQuebras(Texto(s, "Discriminacao"));
    // Works on the text with its line breaks already restored, the same that is stored in the
    // note.
    LerItensDiscriminacao(sv.Discriminacao);
    sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
    if (sv.CodigoMunicipio.empty()) sv.CodigoMunicipio = Texto(s, "MunicipioPrestacaoServico");
    // The place of incidence is taken from the code of the place of service; the layout's reading
    // has no separate field for it. An unreadable code gives 0 and the names below stay empty.
    sv.MunicipioIncidencia = Inteiro1(sv.CodigoMunicipio);
    sv.MunicipioPrestacaoServico.clear();
    sv.NomeMunicipioIncidencia.clear();
    if (sv.MunicipioIncidencia > 0) {
        std::string uf, nome;
        ObterNomeMunicipio(sv.MunicipioIncidencia, uf, nome);
        // Both names get the same "name/state" text: code 3550308 gives "São Paulo/SP".
        sv.MunicipioPrestacaoServico = sv.NomeMunicipioIncidencia = nome + "/" + uf;
    }
    n.InformacoesComplementares = RestaurarQuebras(Texto(s, "InformacoesComplementares"));
    ExtrairItensServico(s);
}

void TNFSeR_ABRASFv1::ExtrairItensServico(const TNo& s) {
    TItemServicoCollection& itens = FNFSe->Servico.ItemServico;
    int posicao = 0;
    // The items are repeated ItensServico elements directly under Servico, with no list element
    // around them, and are taken in document order.
    for (const TNo& g : s.Children("ItensServico")) {
        itens.New();
        TItemServicoCollectionItem& item = itens[posicao++];
        item.Descricao = Texto(g, "Descricao");
        item.Quantidade = Decimal(g, "Quantidade");
        item.ValorUnitario = Moeda(g, "ValorUnitario");
    }
}

void TNFSeR_ABRASFv1::ExtrairValores(const TNo& servico) {
    const TNo g = servico.Child("Valores");
    if (g.IsNull()) return;
    TNFSe& n = *FNFSe;
    TValores& v = n.Servico.Valores;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = false;
    v.ValorServicos = Moeda(g, "ValorServicos");
    v.ValorDeducoes = Moeda(g, "ValorDeducoes");
    v.ValorPis = Moeda(g, "ValorPis");
    v.ValorCofins = Moeda(g, "ValorCofins");
    v.ValorInss = Moeda(g, "ValorInss");
    v.ValorIr = Moeda(g, "ValorIr");
    v.ValorCsll = Moeda(g, "ValorCsll");
    v.IssRetido = p.StrToIssRetido(ok, Texto(g, "IssRetido"));
    v.ValorIss = Moeda(g, "ValorIss");
    v.OutrasRetencoes = Moeda(g, "OutrasRetencoes");
    v.BaseCalculo = Moeda(g, "BaseCalculo");
    v.Aliquota = NormatizarAliquota(Decimal(g, "Aliquota"));
    v.ValorLiquidoNfse = Moeda(g, "ValorLiquidoNfse");
    v.ValorIssRetido = Moeda(g, "ValorIssRetido");
    v.DescontoCondicionado = Moeda(g, "DescontoCondicionado");
    v.DescontoIncondicionado = Moeda(g, "DescontoIncondicionado");

    // Adds up the five federal withholdings; OutrasRetencoes stays out and is subtracted on its
    // own below.
    v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // Some documents only flag the ISS as withheld without giving the amount; ValorIss then
    // serves. It has to be settled before the net value, which subtracts it. An amount given in
    // the document is kept whatever the flag says.
    if (v.ValorIssRetido == 0) v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : rtl::Currency();
    // The net value kept is this one, not the one read. Services of 1000.00 with PIS 6.50, COFINS
    // 30.00, IR 15.00, CSLL 10.00 and a withheld ISS of 50.00 give 1000.00 - 61.50 - 50.00 =
    // 888.50. ValorDeducoes takes no part.
    v.ValorLiquidoNfse = v.ValorServicos - v.SomaRetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
    // Only discounts lower the total, not withholdings: 1000.00 with a discount of 20.00 gives
    // 980.00.
    v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    n.TipoRecolhimento = p.IssRetidoToDescricao(v.IssRetido);
}

// ---------------------------------------------------------------------------
// Parties

void TNFSeR_ABRASFv1::ExtrairPrestadorServico(const TNo& e) {
    const TNo g = e.Child("PrestadorServico");
    if (g.IsNull()) return;
    TDadosPrestador& pr = FNFSe->Prestador;
    ExtrairIdentificacaoPrestador(g);
    pr.RazaoSocial = EComercial1(Texto(g, "RazaoSocial"));
    pr.NomeFantasia = Texto(g, "NomeFantasia");
    ExtrairEnderecoPrestador(g, "Endereco");
    ExtrairContatoPrestador(g);
}

void TNFSeR_ABRASFv1::ExtrairPrestador(const TNo& e) {
    const TNo g = e.Child("Prestador");
    if (!g.IsNull()) ExtrairIdentificacaoPrestador(g);
}

void TNFSeR_ABRASFv1::ExtrairIdentificacaoPrestador(const TNo& e) {
    const TNo g = e.Child("IdentificacaoPrestador");
    // The fields may sit in IdentificacaoPrestador or directly in the provider's element, as in
    // the Prestador of an RPS; both go through the same lines.
    const TNo fonte = g.IsNull() ? e : g;
    TIdentificacao& id = FNFSe->Prestador.IdentificacaoPrestador;
    id.CpfCnpj = Texto(fonte, "Cnpj");
    // A Cnpj directly in the element wins over the CpfCnpj group. Either way the value goes
    // through AjustarCnpj once, inside LerCpfCnpj in the second case.
    id.CpfCnpj = id.CpfCnpj.empty() ? LerCpfCnpj(fonte) : AjustarCnpj(id.CpfCnpj);
    id.InscricaoMunicipal = Texto(fonte, "InscricaoMunicipal");
}

namespace {

// The address group of an NFS-e (provider or taker).
void LerEndereco1(const TNFSeRClass& leitor, const xml::TXmlNode& g, TEndereco& a, bool comPais) {
    a.Endereco = TNFSeRClass::Texto(g, "Endereco");
    if (a.Endereco.empty()) a.Endereco = TNFSeRClass::Texto(g, "EnderecoDescricao");
    a.Numero = TNFSeRClass::Texto(g, "Numero");
    a.Complemento = TNFSeRClass::Texto(g, "Complemento");
    a.Bairro = TNFSeRClass::Texto(g, "Bairro");
    a.CodigoMunicipio = TNFSeRClass::Texto(g, "CodigoMunicipio");
    if (a.CodigoMunicipio.empty()) a.CodigoMunicipio = TNFSeRClass::Texto(g, "Cidade");
    a.UF = TNFSeRClass::Texto(g, "Uf");
    if (a.UF.empty()) a.UF = TNFSeRClass::Texto(g, "Estado");
    std::string uf;
    // The state found by the lookup goes to a local first, so that the one written in the document
    // prevails and the lookup only fills a gap. The municipality's name comes from the lookup
    // alone.
    leitor.ObterNomeMunicipio(Inteiro1(a.CodigoMunicipio), uf, a.xMunicipio);
    if (a.UF.empty()) a.UF = uf;
    // Asked for the provider only; a taker's CodigoPais is not read, so a malformed one there
    // cannot raise.
    if (comPais) a.CodigoPais = TNFSeRClass::Inteiro(g, "CodigoPais");
    a.CEP = TNFSeRClass::Texto(g, "Cep");
}

void LerContato1(const xml::TXmlNode& e, TContato& c) {
    // Takes the parent and finds the group itself, unlike LerEndereco1, which gets the address
    // group already found.
    const xml::TXmlNode g = e.Child("Contato");
    if (g.IsNull()) return;
    c.Telefone = TNFSeRClass::Texto(g, "Telefone");
    c.Email = TNFSeRClass::Texto(g, "Email");
}

}  // namespace

void TNFSeR_ABRASFv1::ExtrairEnderecoPrestador(const TNo& e, std::string_view nome) {
    const TNo g = e.Child(nome);
    if (!g.IsNull()) LerEndereco1(*this, g, FNFSe->Prestador.Endereco, true);
}

void TNFSeR_ABRASFv1::ExtrairContatoPrestador(const TNo& e) { LerContato1(e, FNFSe->Prestador.Contato); }

void TNFSeR_ABRASFv1::ExtrairTomador(const TNo& e) {
    TNo g = e.Child("TomadorServico");
    // One method serves both documents, whichever of the two names the taker's group has.
    if (g.IsNull()) g = e.Child("Tomador");
    if (g.IsNull()) return;
    ExtrairIdentificacaoTomador(g);
    FNFSe->Tomador.RazaoSocial = EComercial1(Texto(g, "RazaoSocial"));
    ExtrairEnderecoTomador(g);
    ExtrairContatoTomador(g);
}

void TNFSeR_ABRASFv1::ExtrairIdentificacaoTomador(const TNo& e) {
    const TNo g = e.Child("IdentificacaoTomador");
    // Without an identification only the document and the registrations are missing;
    // ExtrairTomador goes on to name, address and contact.
    if (g.IsNull()) return;
    TIdentificacao& id = FNFSe->Tomador.IdentificacaoTomador;
    id.CpfCnpj = LerCpfCnpj(g);
    id.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
    id.InscricaoEstadual = Texto(g, "InscricaoEstadual");
}

void TNFSeR_ABRASFv1::ExtrairEnderecoTomador(const TNo& e) {
    const TNo g = e.Child("Endereco");
    if (!g.IsNull()) LerEndereco1(*this, g, FNFSe->Tomador.Endereco, false);
}

void TNFSeR_ABRASFv1::ExtrairContatoTomador(const TNo& e) { LerContato1(e, FNFSe->Tomador.Contato); }

void TNFSeR_ABRASFv1::ExtrairIntermediarioServico(const TNo& e) {
    const TNo g = e.Child("IntermediarioServico");
    if (g.IsNull()) return;
    TDadosIntermediario& i = FNFSe->Intermediario;
    i.RazaoSocial = Texto(g, "RazaoSocial");
    // The intermediary's document and registration are read directly from its group, with no
    // identification element between.
    i.Identificacao.CpfCnpj = LerCpfCnpj(g);
    i.Identificacao.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
}

void TNFSeR_ABRASFv1::ExtrairOrgaoGerador(const TNo& e) {
    const TNo g = e.Child("OrgaoGerador");
    if (g.IsNull()) return;
    FNFSe->OrgaoGerador.CodigoMunicipio = Texto(g, "CodigoMunicipio");
    FNFSe->OrgaoGerador.Uf = Texto(g, "Uf");
}

void TNFSeR_ABRASFv1::ExtrairConstrucaoCivil(const TNo& e) {
    // The group's name is held in NomeConstrucaoCivil and not written here, so a change of it
    // redirects this reading.
    const TNo g = e.Child(NomeConstrucaoCivil);
    if (g.IsNull()) return;
    FNFSe->ConstrucaoCivil.CodigoObra = Texto(g, "CodigoObra");
    FNFSe->ConstrucaoCivil.Art = Texto(g, "Art");
}

// ---------------------------------------------------------------------------
// Cancellation and substitution

void TNFSeR_ABRASFv1::ExtrairNfseCancelamento(const TNo& grupo) {
    TNo g = grupo.Child("NfseCancelamento");
    if (g.IsNull()) g = grupo.Child("CancelamentoNfse");
    if (!g.IsNull()) ExtrairConfirmacao(g);
}

void TNFSeR_ABRASFv1::ExtrairConfirmacao(const TNo& e) {
    TNo c = e.Child("Confirmacao");
    if (c.IsNull()) c = e.Child("ConfirmacaoCancelamento");
    if (c.IsNull()) return;
    TNFSe& n = *FNFSe;
    ExtrairPedido(c);
    // Must run before the test below: it resets the situation to normal and may set the date. Only
    // when it finds none is the date looked for in the confirmation element itself.
    ExtrairInfConfirmacaoCancelamento(c);
    if (n.NfseCancelamento.DataHora == 0) {
        n.NfseCancelamento.DataHora = ExtrairDataHoraConfirmacao(c);
        // A date is what marks the note as cancelled, in both places where one may be found.
        if (n.NfseCancelamento.DataHora > 0) n.SituacaoNfse = snCancelado;
    }
}

void TNFSeR_ABRASFv1::ExtrairPedido(const TNo& c) {
    // One test covers both levels: the chain counts on a child of a null node being null too.
    const TNo inf = c.Child("Pedido").Child("InfPedidoCancelamento");
    if (inf.IsNull()) return;
    TPedidoCancelamento& p = FNFSe->NfseCancelamento.Pedido;
    const TNo id = inf.Child("IdentificacaoNfse");
    if (!id.IsNull()) {
        p.IdentificacaoNfse.Numero = Texto(id, "Numero");
        p.IdentificacaoNfse.Cnpj = Texto(id, "Cnpj");
        p.IdentificacaoNfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
        p.IdentificacaoNfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
    }
    p.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
}

void TNFSeR_ABRASFv1::ExtrairInfConfirmacaoCancelamento(const TNo& c) {
    TNFSe& n = *FNFSe;
    // Set before the group is looked for, so a confirmation without a date ends as a normal note.
    n.SituacaoNfse = snNormal;
    const TNo g = c.Child("InfConfirmacaoCancelamento");
    if (g.IsNull()) return;
    // Recorded only: the situation below follows the date, not this flag.
    n.NfseCancelamento.Sucesso = Logico(g, "Sucesso");
    n.NfseCancelamento.DataHora = ExtrairDataHoraCancelamento(g);
    if (n.NfseCancelamento.DataHora > 0) n.SituacaoNfse = snCancelado;
}

void TNFSeR_ABRASFv1::ExtrairNfseSubstituicao(const TNo& grupo) {
    const TNo g = grupo.Child("NfseSubstituicao").Child("SubstituicaoNfse");
    // Read beside the note, in the group that holds it, whereas NfseSubstituida comes from inside
    // InfNfse.
    if (!g.IsNull()) FNFSe->NfseSubstituidora = Texto(g, "NfseSubstituidora");
}

}  // namespace quarv::nfse
