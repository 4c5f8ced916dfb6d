/*
 * Reads an XML document into the single TNFSe behind FNFSe, taking either an issued note or an
 * RPS. LerXml normalises and parses the text, clears FNFSe and hands the root to ExtrairNfse or
 * ExtrairRpsDocumento. Both routes meet in ExtrairInfDeclaracaoPrestacaoServico, but a note has
 * its InfNfse read first, so several fields are visited twice. A zero, an empty text or stNenhum
 * marks a guarded field as still open, and the first source that fills it wins, which makes the
 * order of the calls part of the result. The group readers receive the parent node, look for their
 * own child and mostly leave FNFSe as it is when that child is absent.
 */
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

// Undoes an ampersand that is still escaped in the text read: "A &amp; B" becomes "A & B", and
// text without that sequence stays the same.
std::string CorrigirEComercial(const std::string& s) { return rtl::StringReplace(s, "&amp;", "&", rtl::rfReplaceAll); }

// Blank or non-numeric text gives 0 instead of an exception, so a missing city code reaches the
// city lookup as 0.
int InteiroDe(std::string_view s) { return rtl::StrToIntDef(rtl::Trim(s), 0); }

}  // namespace

// ---------------------------------------------------------------------------
// Shared treatments

std::string TNFSeR_ABRASFv2::NomeUfMunicipio(std::string_view codigo) const {
    // The result is "name/UF". It is empty only when the lookup yields neither part; with just the
    // UF known the slash stays, as in "/SP".
    std::string uf, nome;
    ObterNomeMunicipio(InteiroDe(codigo), uf, nome);
    if (nome.empty() && uf.empty()) return {};
    return nome + "/" + uf;
}

// With cnpjPrimeiro a Cnpj placed directly under e wins. Without it, or when that element is
// empty, the CpfCnpj child is read, Cpf before Cnpj. The result is empty when none of them has
// text.
std::string TNFSeR_ABRASFv2::LerCpfCnpj(const TNo& e, bool cnpjPrimeiro) {
    std::string r = cnpjPrimeiro ? Texto(e, "Cnpj") : std::string();
    if (r.empty()) {
        const TNo c = e.Child("CpfCnpj");
        if (!c.IsNull()) {
            r = Texto(c, "Cpf");
            if (r.empty()) r = Texto(c, "Cnpj");
        }
    }
    return r;
}

// Works only on values already in Servico.Valores, so the amounts and IssRetido must be read
// before the call. Example: services 1000.00, PIS 6.50, COFINS 30.00 and a withheld ISS of 50.00,
// the rest zero, give federal withholdings of 36.50, a net value of 913.50 and a total of 1000.00.
void TNFSeR_ABRASFv2::CalcularDerivados(bool comTaxaTurismo, bool zerarIssRetido) {
    TValores& v = FNFSe->Servico.Valores;
    if (v.IssRetido == stRetencao) {
        v.ValorIssRetido = v.ValorIss;
        // The ISS may be zeroed only after it was copied to ValorIssRetido, otherwise the withheld
        // amount would be lost for the net value below.
        if (zerarIssRetido) v.ValorIss = 0;
    } else {
        // Any status other than stRetencao clears the withheld amount, including one left by an
        // earlier call, so it cannot reduce the net value.
        v.ValorIssRetido = 0;
    }
    v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCpp;
    const rtl::Currency liquido = v.ValorServicos - v.SomaRetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                           v.DescontoIncondicionado - v.DescontoCondicionado;
    // The net value the document gives stands; it is worked out only where
    // the document has none.
    if (v.ValorLiquidoNfse == 0) v.ValorLiquidoNfse = liquido;
    // The total takes off the two discounts but no withholdings: 1000.00 with a discount of 100.00
    // gives 900.00, whatever tax was withheld. The tourism tax enters the total only, not the net
    // value.
    v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    if (comTaxaTurismo) v.TotalNota += v.ValorTaxaTurismo;
}

// ---------------------------------------------------------------------------
// The single values

rtl::TDateTime TNFSeR_ABRASFv2::ExtrairDataHoraConfirmacao(const TNo& e) { return DataHora(e, "DataHora"); }
// Same element name as for the confirmation date, but on another node: here e is
// InfConfirmacaoCancelamento, there it is Confirmacao itself.
rtl::TDateTime TNFSeR_ABRASFv2::ExtrairDataHoraCancelamento(const TNo& e) { return DataHora(e, "DataHora"); }
rtl::TDateTime TNFSeR_ABRASFv2::ExtrairDataEmissao(const TNo& e) { return DataHora(e, "DataEmissao"); }
rtl::TDateTime TNFSeR_ABRASFv2::ExtrairDataEmissaoRps(const TNo& e) { return DataHora(e, "DataEmissao"); }
rtl::TDateTime TNFSeR_ABRASFv2::ExtrairCompetencia(const TNo& e) { return Data(e, "Competencia"); }
int TNFSeR_ABRASFv2::ExtrairCodigoPaisServico(const TNo& e) { return Inteiro(e, "CodigoPais"); }
int TNFSeR_ABRASFv2::ExtrairCodigoPaisTomador(const TNo& e) { return Inteiro(e, "CodigoPais"); }

// ---------------------------------------------------------------------------
// Documents

bool TNFSeR_ABRASFv2::LerXml() {
    // Needed before any extraction, because the free texts of the declaration get this separator
    // in place of their escaped br tags.
    SeparadorLinhas = FProvedor->ConfigGeral().SeparadorLinhas;
    if (Arquivo.empty()) throw EREZoDFeException("Arquivo xml não carregado.");
    CarregarTabServicos();
    // The normalised text replaces Arquivo, so the test for the document kind and the parser both
    // see the same text.
    Arquivo = NormatizarXml(Arquivo);
    const bool nfse = EhNFSe(Arquivo);
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(Arquivo);
    const TNo raiz = d.Root();
    if (raiz.IsNull()) throw EREZoDFeException("Arquivo xml vazio.");
    // Must come before the kind is set and before any reader runs. Many readers keep a value that
    // is already filled, so data left from a previous document would win over the new one. Both
    // checks above throw before this point, with FNFSe not yet cleared.
    FNFSe->Clear();
    FNFSe->tpXML = nfse ? txmlNFSe : txmlRPS;
    tpXML = FNFSe->tpXML;
    return nfse ? ExtrairNfse(raiz) : ExtrairRpsDocumento(raiz);
}

// Nfse is looked for under tcCompNfse, or under the root when there is no such wrapper. If Nfse is
// missing too, the root itself is taken as the parent of InfNfse. The result is true even when no
// group was found.
bool TNFSeR_ABRASFv2::ExtrairNfse(const TNo& raiz) {
    const TNo comp = raiz.Child("tcCompNfse");
    const TNo nfse = (comp.IsNull() ? raiz : comp).Child("Nfse");
    ExtrairInfNfse(nfse.IsNull() ? raiz : nfse);
    // Runs after the note's own data, since ExtrairConfirmacao consults the StatusRps that the
    // declaration supplies and settles SituacaoNfse last.
    ExtrairNfseCancelamento(raiz);
    ExtrairNfseSubstituicao(raiz);
    ObterLink();
    return true;
}

bool TNFSeR_ABRASFv2::ExtrairRpsDocumento(const TNo& raiz) {
    // No InfNfse is read on this route, so the "not read yet" mark is set here. ExtrairValores and
    // ExtrairServico look for IssRetido only while it is stNenhum.
    FNFSe->Servico.Valores.IssRetido = stNenhum;
    ExtrairInfDeclaracaoPrestacaoServico(raiz);
    return true;
}

void TNFSeR_ABRASFv2::ExtrairInfNfse(const TNo& e) {
    if (e.IsNull()) return;
    const TNo inf = e.Child("InfNfse");
    if (inf.IsNull()) return;
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    // The name of the id attribute comes from the provider's configuration and is not fixed to one
    // spelling.
    n.infNFSe.ID = inf.Attribute(p.ConfigGeral().Identificador);
    n.Numero = Texto(inf, "Numero");
    n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    n.DataEmissao = ExtrairDataEmissao(inf);
    n.NfseSubstituida = Texto(inf, "NfseSubstituida");
    n.OutrasInformacoes = RestaurarQuebras(Texto(inf, "OutrasInformacoes"));
    n.InformacoesComplementares = RestaurarQuebras(Texto(inf, "InformacoesComplementares"));
    n.Link = Texto(inf, "UrlNfse");
    n.Competencia = ExtrairCompetencia(inf);
    bool ok = false;
    const TNo iss = inf.Child("IssRetido");
    // An absent element leaves stNenhum, which lets the Valores group and then the Servico group
    // supply the status later.
    n.Servico.Valores.IssRetido = iss.IsNull() ? stNenhum : p.StrToIssRetido(ok, Texto(inf, "IssRetido"));
    if (n.Link.empty()) n.Link = Texto(inf, "LinkNota");
    // A link often carries several parameters: "a=1&amp;b=2" has to become "a=1&b=2" to work as an
    // address.
    n.Link = CorrigirEComercial(n.Link);
    // Must precede ExtrairServico and the declaration: amounts found here are not zero any more,
    // so ExtrairValores keeps them.
    ExtrairValoresNfse(inf);
    n.DescricaoCodigoTributacaoMunicipio = Texto(inf, "DescricaoCodigoTributacaoMunicípio");
    n.ValorCredito = Moeda(inf, "ValorCredito");
    ExtrairIdentificacaoRps(inf);
    ExtrairServico(inf);
    ExtrairTomador(inf);
    ExtrairPrestadorServico(inf);
    ExtrairEnderecoPrestador(inf, "EnderecoPrestadorServico");
    ExtrairOrgaoGerador(inf);
    // Read after the note's own groups. Where the declaration repeats a service or party group,
    // its plain assignments replace the earlier values, while the guarded fields keep theirs.
    ExtrairDeclaracaoPrestacaoServico(inf);
    n.ChaveAcesso = Texto(inf, "ChaveAcesso");
    // Last resort for the RPS number, used only when neither InfNfse nor the declaration gave one
    // through IdentificacaoRps.
    if (n.IdentificacaoRps.Numero.empty()) n.IdentificacaoRps.Numero = Texto(inf, "NumeroRps");
}

// Stores the note's calculated values twice, in ValoresNfse and in Servico.Valores. ExtrairValores
// tests one copy or the other to decide whether the service group may still fill a field.
void TNFSeR_ABRASFv2::ExtrairValoresNfse(const TNo& infNfse) {
    const TNo g = infNfse.Child("ValoresNfse");
    if (g.IsNull()) return;
    TValoresNfse& vn = FNFSe->ValoresNfse;
    TValores& v = FNFSe->Servico.Valores;
    vn.BaseCalculo = Moeda(g, "BaseCalculo");
    vn.Aliquota = NormatizarAliquota(Decimal(g, "Aliquota"));
    vn.ValorIss = Moeda(g, "ValorIss");
    vn.ValorLiquidoNfse = Moeda(g, "ValorLiquidoNfse");
    v.AliquotaIr = Decimal(g, "AliquotaIr");
    v.AliquotaInss = Decimal(g, "AliquotaInss");
    v.AliquotaPis = Decimal(g, "AliquotaPis");
    v.AliquotaCofins = Decimal(g, "AliquotaCofins");
    v.AliquotaCsll = Decimal(g, "AliquotaCsll");
    v.AliquotaCpp = Decimal(g, "AliquotaCpp");
    v.ValorIr = Moeda(g, "ValorIr");
    v.ValorInss = Moeda(g, "ValorInss");
    v.ValorPis = Moeda(g, "ValorPis");
    v.ValorCofins = Moeda(g, "ValorCofins");
    v.ValorCsll = Moeda(g, "ValorCsll");
    v.ValorCpp = Moeda(g, "ValorCpp");
    // With ValorIss 50.00 copied here, a ValorIss in the service's Valores group is ignored; with
    // 0 it is read there. A net value other than zero likewise keeps CalcularDerivados from
    // working one out.
    v.BaseCalculo = vn.BaseCalculo;
    v.Aliquota = vn.Aliquota;
    v.ValorIss = vn.ValorIss;
    v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
}

void TNFSeR_ABRASFv2::ExtrairDeclaracaoPrestacaoServico(const TNo& e) {
    // The declaration may come under either name; Rps is tried only when
    // DeclaracaoPrestacaoServico is absent.
    TNo d = e.Child("DeclaracaoPrestacaoServico");
    if (d.IsNull()) d = e.Child("Rps");
    if (!d.IsNull()) ExtrairInfDeclaracaoPrestacaoServico(d);
}

void TNFSeR_ABRASFv2::ExtrairInfDeclaracaoPrestacaoServico(const TNo& e) {
    if (e.IsNull()) return;
    // The caller may pass the wrapper or the group itself. Without the inner element the fields
    // are read straight from e.
    const TNo filho = e.Child("InfDeclaracaoPrestacaoServico");
    const TNo inf = filho.IsNull() ? e : filho;
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = false;
    ExtrairRps(inf);
    // The month from InfNfse stands; the declaration fills it only for an RPS or a note that had
    // none.
    if (n.Competencia == 0) n.Competencia = ExtrairCompetencia(inf);
    // The list goes before the single Servico because both write the same service fields. When
    // both groups are present, the plain assignments of ExtrairServico have the last word.
    ExtrairListaServicos(inf);
    ExtrairServico(inf);
    ExtrairPrestador(inf);
    ExtrairTomador(inf);
    ExtrairIntermediario(inf);
    ExtrairConstrucaoCivil(inf);
    n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(inf, "RegimeEspecialTributacao"));
    const std::string natureza = Texto(inf, "NaturezaOperacao");
    // An absent element becomes noNenhum here, so the converter never receives an empty text.
    n.NaturezaOperacao = natureza.empty() ? noNenhum : StrToNaturezaOperacao(ok, natureza);
    n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
    n.IncentivadorCultural = p.StrToSimNao(ok, Texto(inf, "IncentivoFiscal"));
    n.DataPagamento = Data(inf, "DataPagamento");
    // Keeps a text already taken from InfNfse. Otherwise a line break written as an escaped br tag
    // becomes SeparadorLinhas first, and RestaurarQuebras then works on the result.
    auto lerTextoLivre = [&](std::string& campo, std::string_view nome) {
        if (!campo.empty()) return;
        campo = RestaurarQuebras(rtl::StringReplace(Texto(inf, nome), "&lt;br&gt;", SeparadorLinhas, rtl::rfReplaceAll));
    };
    lerTextoLivre(n.InformacoesComplementares, "InformacoesComplementares");
    lerTextoLivre(n.OutrasInformacoes, "OutrasInformacoes");
}

void TNFSeR_ABRASFv2::ExtrairRps(const TNo& e) {
    // The identification, date and status may sit in an Rps child or directly in e; both layouts
    // go through the same reads.
    const TNo filho = e.Child("Rps");
    const TNo rps = filho.IsNull() ? e : filho;
    TNFSe& n = *FNFSe;
    bool ok = false;
    ExtrairIdentificacaoRps(rps);
    n.DataEmissaoRps = ExtrairDataEmissaoRps(rps);
    n.StatusRps = FProvedor->StrToStatusRPS(ok, Texto(rps, "Status"));
    // A cancelled RPS marks the whole note as cancelled. StatusRps is kept as well, because
    // ExtrairConfirmacao needs it to set this state again after a reset.
    if (n.StatusRps == srCancelado) n.SituacaoNfse = snCancelado;
    ExtrairRpsSubstituido(rps);
}

// Serves both the RPS and the one it replaces. A missing group leaves r untouched, so an
// identification read from InfNfse survives a declaration without one.
void TNFSeR_ABRASFv2::LerIdentificacaoRps(const TNo& e, std::string_view nome, TIdentificacaoRps& r) {
    const TNo g = e.Child(nome);
    if (g.IsNull()) return;
    bool ok = false;
    r.Numero = Texto(g, "Numero");
    r.Serie = Texto(g, "Serie");
    r.Tipo = FProvedor->StrToTipoRps(ok, Texto(g, "Tipo"));
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoRps(const TNo& e) {
    LerIdentificacaoRps(e, "IdentificacaoRps", FNFSe->IdentificacaoRps);
}

void TNFSeR_ABRASFv2::ExtrairRpsSubstituido(const TNo& e) {
    LerIdentificacaoRps(e, "RpsSubstituido", FNFSe->RpsSubstituido);
}

// ---------------------------------------------------------------------------
// Service

void TNFSeR_ABRASFv2::ExtrairServico(const TNo& e) {
    TNo s = e.Child("Servico");
    if (s.IsNull()) return;
    const TNo dados = s.Child("tcDadosServico");
    // From here s points to the inner element, so every later read works the same with or without
    // the wrapper.
    if (!dados.IsNull()) s = dados;
    TNFSe& n = *FNFSe;
    TDadosServico& sv = n.Servico;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = false;
    // Goes first: the IssRetido test further down and CalcularDerivados both depend on what this
    // call reads.
    ExtrairValores(s);
    std::string item = Texto(s, "ItemListaServico");
    // Without an explicit list item the digits of the municipal taxation code stand in for it.
    if (item.empty()) item = rtl::SomenteNumeros(Texto(s, "CodigoTributacaoMunicipio"));
    const std::string responsavel = Texto(s, "ResponsavelRetencao");
    sv.ResponsavelRetencao = responsavel.empty() ? rtNenhum : p.StrToResponsavelRetencao(ok, responsavel);
    sv.ItemListaServico = NormatizarItemListaServico(item);
    // Looks up the normalised code, so it has to follow the assignment above.
    sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
    sv.CodigoCnae = Texto(s, "CodigoCnae");
    sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    sv.CodigoNBS = Texto(s, "CodigoNbs");
    sv.Discriminacao = RestaurarQuebras(Texto(s, "Discriminacao"));
    // Works on the text after its line breaks were restored, hence the order of these two lines.
    LerItensDiscriminacao(sv.Discriminacao);
    sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
    // The second element is read as a city code too, and the name is then looked up from whichever
    // code was found.
    if (sv.CodigoMunicipio.empty()) sv.CodigoMunicipio = Texto(s, "MunicipioPrestacaoServico");
    sv.MunicipioPrestacaoServico = sv.CodigoMunicipio.empty() ? std::string() : NomeUfMunicipio(sv.CodigoMunicipio);
    sv.CodigoPais = ExtrairCodigoPaisServico(s);
    sv.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
    sv.IdentifNaoExigibilidade = Texto(s, "IdentifNaoExigibilidade");
    sv.MunicipioIncidencia = Inteiro(s, "MunicipioIncidencia");
    // A code of 0 means no city was given, so no lookup is made and the name stays empty.
    sv.NomeMunicipioIncidencia =
        sv.MunicipioIncidencia > 0 ? NomeUfMunicipio(std::to_string(sv.MunicipioIncidencia)) : std::string();
    sv.NumeroProcesso = Texto(s, "NumeroProcesso");
    // Third and last place for this status, after InfNfse and Valores. It must be settled before
    // CalcularDerivados, which takes the withheld ISS from it.
    if (sv.Valores.IssRetido == stNenhum) sv.Valores.IssRetido = p.StrToIssRetido(ok, Texto(s, "IssRetido"));
    CalcularDerivados(true);
    n.TipoRecolhimento = p.IssRetidoToDescricao(sv.Valores.IssRetido);
}

void TNFSeR_ABRASFv2::ExtrairValores(const TNo& servico) {
    const TNo g = servico.Child("Valores");
    if (g.IsNull()) return;
    TNFSe& n = *FNFSe;
    TValores& v = n.Servico.Valores;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = false;
    // Fills a field only while it is zero: a PIS of 6.50 from ValoresNfse stays, a 0 is replaced
    // by the value in this group. The type of the field selects the reader, Moeda for Currency and
    // Decimal for the rates.
    auto seZero = [&](auto& campo, std::string_view nome) {
        if (campo != 0) return;
        if constexpr (std::is_same_v<std::decay_t<decltype(campo)>, rtl::Currency>) campo = Moeda(g, nome);
        else campo = Decimal(g, nome);
    };
    auto retido = [&](TnfseSimNao& campo, std::string_view nome) { campo = p.StrToSimNao(ok, Texto(g, nome)); };
    // The service value is the document's own: never another value in its place.
    v.ValorServicos = Moeda(g, "ValorServicos");
    v.ValorDeducoes = Moeda(g, "ValorDeducoes");
    seZero(v.AliquotaPis, "AliquotaPis");
    retido(v.RetidoPis, "RetidoPis");
    seZero(v.ValorPis, "ValorPis");
    seZero(v.AliquotaCofins, "AliquotaCofins");
    retido(v.RetidoCofins, "RetidoCofins");
    seZero(v.ValorCofins, "ValorCofins");
    seZero(v.AliquotaInss, "AliquotaInss");
    retido(v.RetidoInss, "RetidoInss");
    seZero(v.ValorInss, "ValorInss");
    seZero(v.AliquotaIr, "AliquotaIr");
    retido(v.RetidoIr, "RetidoIr");
    seZero(v.ValorIr, "ValorIr");
    seZero(v.AliquotaCsll, "AliquotaCsll");
    retido(v.RetidoCsll, "RetidoCsll");
    seZero(v.ValorCsll, "ValorCsll");
    seZero(v.ValorIss, "ValorIss");
    seZero(v.AliquotaCpp, "AliquotaCpp");
    retido(v.RetidoCpp, "RetidoCpp");
    seZero(v.ValorCpp, "ValorCpp");
    v.OutrasRetencoes = Moeda(g, "OutrasRetencoes");
    v.ValorTotalTributos = Moeda(g, "ValorTotTributos");
    // The test is on the note's copy, and both copies are set together. A base of 800.00 from
    // ValoresNfse, or from an earlier pass through this method, is therefore not replaced.
    if (n.ValoresNfse.BaseCalculo == 0) {
        v.BaseCalculo = Moeda(g, "BaseCalculo");
        n.ValoresNfse.BaseCalculo = v.BaseCalculo;
    }
    // Needs v.ValorIss, which was read further up, and gives the note's copy the service's figure
    // when it had none.
    if (n.ValoresNfse.ValorIss == 0) n.ValoresNfse.ValorIss = v.ValorIss;
    seZero(v.Aliquota, "Aliquota");
    // A rate taken from ValoresNfse was normalised there and passes through here again, so a
    // change to NormatizarAliquota has to allow for a second pass.
    v.Aliquota = NormatizarAliquota(v.Aliquota);
    if (n.ValoresNfse.ValorLiquidoNfse == 0) {
        v.ValorLiquidoNfse = Moeda(g, "ValorLiquidoNfse");
        n.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
    }
    v.DescontoCondicionado = Moeda(g, "DescontoCondicionado");
    v.DescontoIncondicionado = Moeda(g, "DescontoIncondicionado");
    // Reads the status only if InfNfse left it open; ExtrairServico makes one more attempt after
    // this.
    if (v.IssRetido == stNenhum) v.IssRetido = p.StrToIssRetido(ok, Texto(g, "IssRetido"));
    seZero(v.ValorTaxaTurismo, "ValorTTS");
}

void TNFSeR_ABRASFv2::ExtrairListaServicos(const TNo& e) {
    const TNo lista = e.Child("ListaServicos");
    if (!lista.IsNull()) ExtrairItensListaServicos(lista);
}

void TNFSeR_ABRASFv2::ExtrairItensListaServicos(const TNo& lista) {
    TDadosServico& sv = FNFSe->Servico;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = false;
    size_t posicao = 0;
    for (const TNo& s : lista.Children("Servico")) {
        sv.ItemServico.New();
        TItemServicoCollectionItem& item = sv.ItemServico[posicao++];
        // Fixed at 1 and set before the product below, so the service value serves as unit value
        // and total alike: 250.00 times 1 gives 250.00.
        item.Quantidade = 1;
        const TNo v = s.Child("Valores");
        if (!v.IsNull()) {
            item.ValorUnitario = Moeda(v, "ValorServicos");
            item.ValorDeducoes = Moeda(v, "ValorDeducoes");
            item.ValorISS = Moeda(v, "ValorIss");
            item.Aliquota = NormatizarAliquota(Decimal(v, "Aliquota"));
            item.BaseCalculo = Moeda(v, "BaseCalculo");
            item.ValorTotal = item.ValorUnitario * item.Quantidade;
        }
        item.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
        item.CodigoCnae = Texto(s, "CodigoCnae");
        item.Descricao = RestaurarQuebras(Texto(s, "Discriminacao"));
        sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
        // These fields belong to the service as a whole and not to the item. Each Servico
        // overwrites them, so after a list of three the codes of the third remain.
        sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
        sv.CodigoNBS = Texto(s, "CodigoNbs");
        sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
        sv.CodigoPais = Inteiro(s, "CodigoPais");
        sv.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
        sv.MunicipioIncidencia = Inteiro(s, "MunicipioIncidencia");
        sv.NumeroProcesso = Texto(s, "NumeroProcesso");
        sv.InfAdicional = Texto(s, "InfAdicional");
        sv.Valores.IssRetido = p.StrToIssRetido(ok, Texto(s, "IssRetido"));
        CalcularDerivados(false);
    }
}

// ---------------------------------------------------------------------------
// Parties

void TNFSeR_ABRASFv2::ExtrairPrestador(const TNo& e) {
    // The declaration's provider gives identification only; name, address and contact are the work
    // of ExtrairPrestadorServico on the note's side.
    const TNo g = e.Child("Prestador");
    if (!g.IsNull()) ExtrairIdentificacaoPrestador(g);
}

void TNFSeR_ABRASFv2::ExtrairPrestadorServico(const TNo& e) {
    TNo g = e.Child("PrestadorServico");
    if (g.IsNull()) g = e.Child("Prestador");
    if (g.IsNull()) return;
    TDadosPrestador& pr = FNFSe->Prestador;
    // Comes before the name, because it may set RazaoSocial itself when the identification is
    // flat; the direct read below then decides.
    ExtrairIdentificacaoPrestador(g);
    pr.RazaoSocial = CorrigirEComercial(Texto(g, "RazaoSocial"));
    pr.NomeFantasia = Texto(g, "NomeFantasia");
    ExtrairEnderecoPrestador(g, "Endereco");
    ExtrairContatoPrestador(g);
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoPrestador(const TNo& e) {
    TDadosPrestador& pr = FNFSe->Prestador;
    TIdentificacao& id = pr.IdentificacaoPrestador;
    const TNo g = e.Child("IdentificacaoPrestador");
    // Without an IdentificacaoPrestador group the document number and the registration are read
    // directly from e.
    const TNo fonte = g.IsNull() ? e : g;
    id.CpfCnpj = LerCpfCnpj(fonte, true);
    id.InscricaoMunicipal = Texto(fonte, "InscricaoMunicipal");
    // Only for the flat layout, and only while the name is empty, so a declaration does not
    // replace the name already read from the note.
    if (g.IsNull() && pr.RazaoSocial.empty()) pr.RazaoSocial = CorrigirEComercial(Texto(e, "RazaoSocial"));
}

// Called with two element names: Endereco inside the provider group, then EnderecoPrestadorServico
// directly in InfNfse. The second call comes later and replaces the whole address when its group
// exists.
void TNFSeR_ABRASFv2::ExtrairEnderecoPrestador(const TNo& e, std::string_view nome) {
    const TNo g = e.Child(nome);
    if (g.IsNull()) return;
    TEndereco& a = FNFSe->Prestador.Endereco;
    a.Endereco = Texto(g, "Endereco");
    // The street may come under either name, and Logradouro is read only when Endereco is empty.
    if (a.Endereco.empty()) a.Endereco = Texto(g, "Logradouro");
    a.Numero = Texto(g, "Numero");
    a.Complemento = Texto(g, "Complemento");
    a.Bairro = Texto(g, "Bairro");
    a.CodigoMunicipio = Texto(g, "CodigoMunicipio");
    a.UF = Texto(g, "Uf");
    a.CodigoPais = Inteiro(g, "CodigoPais");
    a.CEP = Texto(g, "Cep");
    std::string uf;
    // The city name is taken from the lookup by code. The UF found with it is used only when the
    // document gives none, so the code must already be read.
    ObterNomeMunicipio(InteiroDe(a.CodigoMunicipio), uf, a.xMunicipio);
    if (a.UF.empty()) a.UF = uf;
}

void TNFSeR_ABRASFv2::ExtrairContatoPrestador(const TNo& e) {
    const TNo g = e.Child("Contato");
    if (g.IsNull()) return;
    FNFSe->Prestador.Contato.Telefone = Texto(g, "Telefone");
    FNFSe->Prestador.Contato.Email = Texto(g, "Email");
}

void TNFSeR_ABRASFv2::ExtrairTomador(const TNo& e) {
    TNo g = e.Child("TomadorServico");
    if (g.IsNull()) g = e.Child("Tomador");
    if (g.IsNull()) return;
    TDadosTomador& t = FNFSe->Tomador;
    // Set before the identification is read, since that method supplies a name only where this one
    // came out empty.
    t.RazaoSocial = CorrigirEComercial(Texto(g, "RazaoSocial"));
    t.IdentificacaoTomador.Nif = Texto(g, "NifTomador");
    ExtrairIdentificacaoTomador(g);
    // The identification may already have filled an address and a contact from its own children.
    // These two calls come after it, so the groups directly under the customer win.
    ExtrairEnderecoTomador(g);
    ExtrairContatoTomador(g);
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoTomador(const TNo& e) {
    const TNo g = e.Child("IdentificacaoTomador");
    if (g.IsNull()) return;
    TDadosTomador& t = FNFSe->Tomador;
    TIdentificacao& id = t.IdentificacaoTomador;
    // Without a CpfCnpj group the number from an earlier pass is kept instead of being overwritten
    // with an empty text.
    if (!g.Child("CpfCnpj").IsNull()) id.CpfCnpj = LerCpfCnpj(g, false);
    id.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
    id.InscricaoEstadual = Texto(g, "InscricaoEstadual");
    if (t.RazaoSocial.empty()) t.RazaoSocial = CorrigirEComercial(Texto(g, "RazaoSocial"));
    ExtrairEnderecoTomador(g);
    ExtrairContatoTomador(g);
}

void TNFSeR_ABRASFv2::ExtrairEnderecoTomador(const TNo& e) {
    TEndereco& a = FNFSe->Tomador.Endereco;
    const TNo g = e.Child("Endereco");
    if (!g.IsNull()) {
        a.Endereco = Texto(g, "Endereco");
        if (a.Endereco.empty()) a.Endereco = Texto(g, "Logradouro");
        a.Numero = Texto(g, "Numero");
        a.Complemento = Texto(g, "Complemento");
        a.Bairro = Texto(g, "Bairro");
        a.CodigoMunicipio = Texto(g, "CodigoMunicipio");
        a.UF = Texto(g, "Uf");
        a.CEP = Texto(g, "Cep");
        std::string uf;
        ObterNomeMunicipio(InteiroDe(a.CodigoMunicipio), uf, a.xMunicipio);
        a.CodigoPais = ExtrairCodigoPaisTomador(g);
        if (a.UF.empty()) a.UF = uf;
    }
    // Read after the domestic address so that it can override it: the full foreign address
    // replaces the street text only when it is not empty, while the country code is replaced in
    // any case.
    const TNo x = e.Child("EnderecoExterior");
    if (!x.IsNull()) {
        const std::string completo = Texto(x, "EnderecoCompletoExterior");
        if (!completo.empty()) a.Endereco = completo;
        a.CodigoPais = Inteiro(x, "CodigoPais");
        // A positive country code other than 1058 forces the UF to "EX", even over one read or
        // looked up above. With 0 or 1058 the UF stays.
        if (a.CodigoPais > 0 && a.CodigoPais != 1058) a.UF = "EX";
    }
}

void TNFSeR_ABRASFv2::ExtrairContatoTomador(const TNo& e) {
    const TNo g = e.Child("Contato");
    if (g.IsNull()) return;
    FNFSe->Tomador.Contato.Telefone = Texto(g, "Telefone");
    FNFSe->Tomador.Contato.Email = Texto(g, "Email");
}

void TNFSeR_ABRASFv2::ExtrairIntermediario(const TNo& e) {
    const TNo g = e.Child("Intermediario");
    if (g.IsNull()) return;
    TDadosIntermediario& i = FNFSe->Intermediario;
    ExtrairIdentificacaoIntermediario(g);
    i.RazaoSocial = Texto(g, "RazaoSocial");
    // Held as a number here, unlike the text codes of the other parties, so blank text becomes 0.
    i.CodigoMunicipio = InteiroDe(Texto(g, "CodigoMunicipio"));
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoIntermediario(const TNo& e) {
    const TNo g = e.Child("IdentificacaoIntermediario");
    if (g.IsNull()) return;
    TIdentificacao& id = FNFSe->Intermediario.Identificacao;
    // As for the customer, a missing CpfCnpj group leaves the stored number alone.
    if (!g.Child("CpfCnpj").IsNull()) id.CpfCnpj = LerCpfCnpj(g, false);
    id.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
}

void TNFSeR_ABRASFv2::ExtrairConstrucaoCivil(const TNo& e) {
    const TNo g = e.Child("ConstrucaoCivil");
    if (g.IsNull()) return;
    FNFSe->ConstrucaoCivil.CodigoObra = Texto(g, "CodigoObra");
    FNFSe->ConstrucaoCivil.Art = Texto(g, "Art");
}

void TNFSeR_ABRASFv2::ExtrairOrgaoGerador(const TNo& e) {
    const TNo g = e.Child("OrgaoGerador");
    if (g.IsNull()) return;
    FNFSe->OrgaoGerador.CodigoMunicipio = Texto(g, "CodigoMunicipio");
    FNFSe->OrgaoGerador.Uf = Texto(g, "Uf");
}

// ---------------------------------------------------------------------------
// Cancellation and substitution

void TNFSeR_ABRASFv2::ExtrairNfseCancelamento(const TNo& raiz) {
    const TNo g = raiz.Child("NfseCancelamento");
    if (!g.IsNull()) ExtrairConfirmacao(g);
}

void TNFSeR_ABRASFv2::ExtrairConfirmacao(const TNo& e) {
    const TNo c = e.Child("Confirmacao");
    if (c.IsNull()) return;
    TNFSe& n = *FNFSe;
    n.NfseCancelamento.IdConfirmacao = c.Attribute("Id");
    ExtrairPedido(c);
    // Has to run before the lines below, because it resets SituacaoNfse to snNormal and would
    // otherwise wipe out a cancellation found here.
    ExtrairInfConfirmacaoCancelamento(c);
    n.NfseCancelamento.DataHora = ExtrairDataHoraConfirmacao(c);
    // Either a confirmation date or a cancelled RPS is enough. The status test also restores the
    // cancelled state that ExtrairRps had set before the reset.
    if (n.NfseCancelamento.DataHora > 0 || n.StatusRps == srCancelado) n.SituacaoNfse = snCancelado;
}

void TNFSeR_ABRASFv2::ExtrairPedido(const TNo& e) {
    const TNo g = e.Child("Pedido");
    if (!g.IsNull()) ExtrairInfPedidoCancelamento(g);
}

void TNFSeR_ABRASFv2::ExtrairInfPedidoCancelamento(const TNo& e) {
    const TNo g = e.Child("InfPedidoCancelamento");
    if (g.IsNull()) return;
    ExtrairIdentificacaoNfse(g);
    FNFSe->NfseCancelamento.Pedido.CodigoCancelamento = Texto(g, "CodigoCancelamento");
}

void TNFSeR_ABRASFv2::ExtrairIdentificacaoNfse(const TNo& e) {
    const TNo g = e.Child("IdentificacaoNfse");
    if (g.IsNull()) return;
    TIdentificacaoNfse& i = FNFSe->NfseCancelamento.Pedido.IdentificacaoNfse;
    i.Numero = Texto(g, "Numero");
    // Takes a direct Cnpj first and then the CpfCnpj group, so in spite of its name the field can
    // hold a CPF.
    i.Cnpj = LerCpfCnpj(g, true);
    i.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
    i.CodigoMunicipio = Texto(g, "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::ExtrairInfConfirmacaoCancelamento(const TNo& e) {
    TNFSe& n = *FNFSe;
    // The reset happens even when the group below is absent; the date there, or the checks in
    // ExtrairConfirmacao, can turn it into cancelled again.
    n.SituacaoNfse = snNormal;
    const TNo g = e.Child("InfConfirmacaoCancelamento");
    if (g.IsNull()) return;
    n.NfseCancelamento.Sucesso = Logico(g, "Sucesso");
    n.NfseCancelamento.DataHora = ExtrairDataHoraCancelamento(g);
    // The date decides the state; Sucesso is only stored and plays no part in it.
    if (n.NfseCancelamento.DataHora > 0) n.SituacaoNfse = snCancelado;
}

void TNFSeR_ABRASFv2::ExtrairNfseSubstituicao(const TNo& raiz) {
    const TNo g = raiz.Child("NfseSubstituicao");
    if (!g.IsNull()) ExtrairSubstituicaoNfse(g);
}

void TNFSeR_ABRASFv2::ExtrairSubstituicaoNfse(const TNo& e) {
    const TNo g = e.Child("SubstituicaoNfse");
    // This is the note that takes the place of the present one, whereas NfseSubstituida, read from
    // InfNfse, is the one this note replaces.
    if (!g.IsNull()) FNFSe->NfseSubstituidora = Texto(g, "NfseSubstituidora");
}

}  // namespace quarv::nfse
