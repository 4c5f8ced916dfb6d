/*
 * Turns one note into the DPS document of the national NFS-e layout. GerarXml builds the
 * identifier and the root, and EscreverInfDPS then calls one writer for each group, adding the
 * results in the order in which they must appear in the XML. The writers read the shared note
 * FNFSe and hand back a detached element, or null when the group doesn't apply; the caller passes
 * either to Adicionar without a check. Conversion problems and bad documents don't stop the
 * writing: they become alerts beside the finished XML. Which optional group is written mostly
 * depends on one key field of the note, so filling only a group's other fields leaves it out.
 */
#include "fiscal/nfse/providers/REZoNFSeXGravarXml_PadraoNacional.h"

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Left-padded with c to n characters; a longer text keeps its first n.
std::string Ajustar(std::string_view s, size_t n, char c = '0') {
    // The cut is made on the right, so an overlong number loses its last digits: "1234567" fitted
    // to 5 becomes "12345".
    if (s.size() >= n) return std::string(s.substr(0, n));
    // "7" fitted to 5 becomes "00007". Together with the cut above, the result has exactly n
    // characters, which the fixed positions in GerarIdDPS depend on.
    return std::string(n - s.size(), c) + std::string(s);
}

// True as soon as one value is above zero, so zero and negative values both count as not filled
// in. T is deduced from the whole list, so values of different types can't share one call.
template <class T>
bool AlgumPositivo(std::initializer_list<T> v) {
    for (const T& x : v)
        if (x > 0) return true;
    return false;
}

}  // namespace

// Joins five fixed-width parts into 42 characters: city 7, document type 1, document 14, series 5,
// number 15. City 3550308, CNPJ 12345678000195, series 1 and number 7 give 3550308 2
// 12345678000195 00001 000000000000007, without the spaces.
std::string TNFSeW_PadraoNacional::GerarIdDPS(std::string_view municipio, std::string_view documento,
                                              std::string_view serie, std::string_view numero) {
    // Punctuation goes first, since the digit count decides the type: 11 digits give type 1, and
    // any other length, even none, gives type 2. A CPF is then padded with three zeros to fill the
    // 14 places.
    const std::string digitos = rtl::SomenteNumeros(documento);
    return Ajustar(rtl::Trim(municipio), 7) + (digitos.size() == 11 ? "1" : "2") + Ajustar(digitos, 14) +
           Ajustar(rtl::Trim(serie), 5) + Ajustar(rtl::Trim(numero), 15);
}

// Alerts and document are reset at the start, so the same writer can be run again without carrying
// over anything from the note before. The result is true on each path; a caller who wants to know
// about bad content has to look at the alerts.
bool TNFSeW_PadraoNacional::GerarXml() {
    Configuracao();
    FAlertas.clear();
    LimparDocumento();
    TNFSe& n = *FNFSe;
    // The identifier is stored in the note itself, so the call changes the caller's data. It must
    // be set before EscreverInfDPS runs, which copies it into the attribute.
    n.InfID.ID = "DPS" + GerarIdDPS(n.Prestador.Endereco.CodigoMunicipio, n.Prestador.IdentificacaoPrestador.CpfCnpj,
                                    n.IdentificacaoRps.Serie, n.IdentificacaoRps.Numero);
    TNo raiz = CriarElemento("DPS");
    raiz->SetAtributo("versao", VersaoNFSeToStr(Versao));
    const std::string& ns = FProvedor->ConfigMsgDados().XmlRps.xmlns;
    // A provider whose settings give no namespace gets a root without a declaration.
    if (!ns.empty()) raiz->DeclararNamespace(ns);
    // The plain pointer has to be taken before the move, because raiz gives its element up to the
    // document on the next line. The element itself stays alive there, and dps is used to fill it.
    xml::TXmlElemento* dps = raiz.get();
    DefinirDocumento(std::move(raiz));
    dps->Adicionar(EscreverInfDPS());
    return true;
}

// The order of the calls is the order of the elements in the output, so a new field has to be
// inserted at its place in the layout and not just appended.
TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverInfDPS() {
    TNFSe& n = *FNFSe;
    TNo e = CriarElemento("infDPS");
    const std::string& identificador = FProvedor->ConfigGeral().Identificador;
    // The name of the attribute comes from the provider's settings; with an empty name the
    // identifier is not written here at all.
    if (!identificador.empty()) e->SetAtributo(identificador, n.InfID.ID);
    // The setting counts from 0 and the layout from 1, so value 0 is written as "1" and value 1 as
    // "2".
    e->Adicionar(AdicionarCampo(fkStr, "#1", "tpAmb", 1, 1, 1, std::to_string(Ambiente + 1), ""));
    // Exactly 25 characters: date and time with the UTC offset, as in 2024-03-05T10:20:30-03:00.
    // The offset depends on the provider's state and the time zone settings.
    e->Adicionar(AdicionarCampo(fkStr, "#1", "dhEmi", 25, 25, 1,
                                DataHoraParaStrUTC(n.DataEmissao, n.Prestador.Endereco.UF, FOpcoes.TimeZoneConf),
                                "Data de emissão"));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "verAplic", 1, 20, 1, n.verAplic, ""));
    // Written as a number, so "00001" becomes 1 and a series that isn't numeric becomes 0, whereas
    // the identifier keeps the series as padded text.
    e->Adicionar(AdicionarCampo(fkInt, "#1", "serie", 1, 5, 1, rtl::StrToIntDef(rtl::Trim(n.IdentificacaoRps.Serie), 0),
                                ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nDPS", 15, 15, 1, n.IdentificacaoRps.Numero, ""));
    e->Adicionar(AdicionarCampo(fkDat, "#1", "dCompet", 10, 10, 1, n.Competencia, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "tpEmit", 1, 1, 1, tpEmitToStr(n.tpEmit), ""));
    // The issuing city is that of whoever issues the document: the taker, the intermediary, or in
    // any other case the provider. All three choices are fields of the note, so the reference
    // stays valid.
    const std::string& local = n.tpEmit == teTomador        ? n.Tomador.Endereco.CodigoMunicipio
                               : n.tpEmit == teIntermediario ? n.Intermediario.Endereco.CodigoMunicipio
                                                             : n.Prestador.Endereco.CodigoMunicipio;
    e->Adicionar(AdicionarCampo(fkStr, "#1", "cLocEmi", 7, 7, 1, local, ""));
    e->Adicionar(EscreverSubstituicao());
    e->Adicionar(EscreverParte(TParte::Prestador, n.Prestador.IdentificacaoPrestador, n.Prestador.RazaoSocial,
                               n.Prestador.Endereco, n.Prestador.Contato, "prest"));
    // The name decides whether the taker is written. A taker with a document and an address but no
    // RazaoSocial is left out without an alert; the same goes for the intermediary below.
    if (!n.Tomador.RazaoSocial.empty())
        e->Adicionar(EscreverParte(TParte::Tomador, n.Tomador.IdentificacaoTomador, n.Tomador.RazaoSocial,
                                   n.Tomador.Endereco, n.Tomador.Contato, "toma"));
    if (!n.Intermediario.RazaoSocial.empty())
        e->Adicionar(EscreverParte(TParte::Intermediario, n.Intermediario.Identificacao, n.Intermediario.RazaoSocial,
                                   n.Intermediario.Endereco, n.Intermediario.Contato, "interm"));
    e->Adicionar(EscreverServico());
    e->Adicionar(EscreverValores());
    return e;
}

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverSubstituicao() {
    const TSubstituicao& s = FNFSe->subst;
    // The key of the replaced note is the switch: without it, code and reason text are ignored
    // even when they are filled in.
    if (s.chSubstda.empty()) return nullptr;
    TNo e = CriarElemento("subst");
    e->Adicionar(AdicionarCampo(fkStr, "#1", "chSubstda", 1, 50, 1, s.chSubstda, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "cMotivo", 2, 2, 1, MotivoSubstituicaoToStr(s.cMotivo), ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "xMotivo", 15, 255, 0, s.xMotivo, ""));
    return e;
}

// Turns a numeric country code into its two-letter code. The element name passed in serves only to
// tell the user which field the alert is about.
std::string TNFSeW_PadraoNacional::SiglaPais(int codigo, std::string_view elemento) {
    const std::string sigla = ConverterCodigoBacenParaSiglaISO(codigo);
    // "ZZ" is what the table lookup gives for an unknown code. It is still returned and written,
    // so the alert is the only sign of the problem.
    if (sigla == "ZZ")
        AdicionarAlerta("#1", elemento, "", "País não encontrado na tabela [" + std::to_string(codigo) + "]");
    return sigla;
}

// Chooses the element by the number of digits: 1 to 11 make a CPF, more than 11 or none make a
// CNPJ. "123" is written as CPF 00000000123, 12 digits are padded to a 14-digit CNPJ, and of 16
// digits the first 14 are kept. An element is written in each case, invalid or not.
TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverCNPJCPF(const std::string& documento) {
    const std::string d = rtl::SomenteNumeros(documento);
    TNo e;
    if (d.size() > 11 || d.empty()) {
        const std::string cnpj = d.size() >= 14 ? d.substr(0, 14) : Ajustar(d, 14);
        e = AdicionarCampo(fkStr, "#1", "CNPJ", 14, 14, 1, cnpj, "");
        if (!ValidarCNPJ(cnpj)) AdicionarAlerta("#1", "CNPJ", "", "Conteúdo inválido");
    } else {
        const std::string cpf = Ajustar(d, 11);
        e = AdicionarCampo(fkStr, "#1", "CPF", 11, 11, 1, cpf, "");
        if (!ValidarCPF(cpf)) AdicionarAlerta("#1", "CPF", "", "Conteúdo inválido");
    }
    // The length is checked on the digits as given, since padding can hide a missing one: a CPF
    // that lost its leading zero passes ValidarCPF after padding but is still reported here. One
    // document can therefore raise two alerts.
    if (d.size() != 11 && d.size() != 14) AdicionarAlerta("#1", "CNPJ-CPF", "", "Conteúdo inválido");
    return e;
}

// Shared by the provider, the taker, the intermediary and the supplier of a deduction document.
// The part matters in three places only: whether the name may be missing, when the address is
// written, and the tax regime at the end.
TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverParte(TParte parte, const TIdentificacao& id,
                                                               const std::string& nome, const TEndereco& endereco,
                                                               const TContato& contato, const char* grupo) {
    TNo e = CriarElemento(grupo);
    // Exactly one identification is written: the CPF or CNPJ first, then the foreign NIF, and
    // otherwise the code that says why there is no NIF. The test is on the raw text, so a document
    // holding only punctuation still goes to EscreverCNPJCPF, which writes 14 zeros and adds
    // alerts.
    if (!id.CpfCnpj.empty())
        e->Adicionar(EscreverCNPJCPF(id.CpfCnpj));
    else if (!id.Nif.empty())
        e->Adicionar(AdicionarCampo(fkStr, "#1", "NIF", 1, 40, 1, id.Nif, ""));
    else
        e->Adicionar(AdicionarCampo(fkStr, "#1", "cNaoNIF", 1, 1, 1, CodigoNaoNIFToStr(id.cNaoNIF), ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "CAEPF", 1, 14, 0, id.CAEPF, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "IM", 1, 15, 0, id.InscricaoMunicipal, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "xNome", 1, 300, parte == TParte::Prestador ? 0 : 1, nome, ""));
    // When the provider issues the document itself its address is left out; it is written only
    // when the taker or the intermediary is the issuer. The other parts don't depend on the
    // issuer.
    if (parte != TParte::Prestador || FNFSe->tpEmit != tePrestador) e->Adicionar(EscreverEnderecoParte(parte, endereco));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "fone", 6, 20, 0, contato.Telefone, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "email", 1, 80, 0, contato.Email, ""));
    // Only the provider has a tax regime, and it has to come last in the group.
    if (parte == TParte::Prestador) e->Adicionar(EscreverRegimeTributario());
    return e;
}

// Returns null when there is too little to write. The provider needs a street, while the others
// need a city code or a country code; for them a street alone is not enough.
TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverEnderecoParte(TParte parte, const TEndereco& a) {
    const bool escrever = parte == TParte::Prestador ? !a.Endereco.empty()
                                                     : (!a.CodigoMunicipio.empty() || a.CodigoPais != 0);
    if (!escrever) return nullptr;
    TNo e = CriarElemento("end");
    // A city code makes the address national and its absence makes it foreign. The state plays no
    // part in the choice, unlike in EscreverEnderecoLocal.
    if (!a.CodigoMunicipio.empty()) {
        // A provider with a city code but no CEP gets neither endNac nor endExt, just the street
        // fields. The other parts get endNac even with an empty CEP.
        if (parte != TParte::Prestador || !a.CEP.empty()) {
            TNo nac = CriarElemento("endNac");
            nac->Adicionar(AdicionarCampo(fkStr, "#1", "cMun", 7, 7, 1, a.CodigoMunicipio, ""));
            nac->Adicionar(AdicionarCampo(fkStr, "#1", "CEP", 8, 8, 1, a.CEP, ""));
            e->Adicionar(std::move(nac));
        }
    } else {
        TNo ext = CriarElemento("endExt");
        ext->Adicionar(AdicionarCampo(fkStr, "#1", "cPais", 2, 2, 1, SiglaPais(a.CodigoPais, "cPais"), ""));
        ext->Adicionar(AdicionarCampo(fkStr, "#1", "cEndPost", 1, 11, 1, a.CEP, ""));
        ext->Adicionar(AdicionarCampo(fkStr, "#1", "xCidade", 1, 60, 1, a.xMunicipio, ""));
        ext->Adicionar(AdicionarCampo(fkStr, "#1", "xEstProvReg", 1, 60, 1, a.UF, ""));
        e->Adicionar(std::move(ext));
    }
    EscreverLogradouro(*e, a);
    return e;
}

// Appends to the element the caller already has, so the street fields become siblings of endNac or
// endExt and must be added after them.
void TNFSeW_PadraoNacional::EscreverLogradouro(xml::TXmlElemento& e, const TEndereco& a) {
    e.Adicionar(AdicionarCampo(fkStr, "#1", "xLgr", 1, 255, 1, a.Endereco, ""));
    e.Adicionar(AdicionarCampo(fkStr, "#1", "nro", 1, 60, 1, a.Numero, ""));
    e.Adicionar(AdicionarCampo(fkStr, "#1", "xCpl", 1, 156, 0, a.Complemento, ""));
    e.Adicionar(AdicionarCampo(fkStr, "#1", "xBairro", 1, 60, 1, a.Bairro, ""));
}

// Reads the note directly instead of taking a part as argument, so it can describe the note's
// provider and nobody else.
TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverRegimeTributario() {
    const TNFSe& n = *FNFSe;
    TNo e = CriarElemento("regTrib");
    e->Adicionar(AdicionarCampo(fkStr, "#1", "opSimpNac", 1, 1, 1, OptanteSNToStr(n.OptanteSN),
                                "Indicador do Optante pelo Simples Nacional"));
    // The assessment regime is written only for this one kind of Simples Nacional taxpayer; for
    // the others the field's value in the note is ignored.
    if (n.OptanteSN == osnOptanteMEEPP)
        e->Adicionar(AdicionarCampo(fkStr, "#1", "regApTribSN", 1, 1, 1, RegimeApuracaoSNToStr(n.RegimeApuracaoSN), ""));
    // The conversion is asked of the provider object, unlike the plain functions used for the
    // other codes, so a provider class can have its own table.
    e->Adicionar(AdicionarCampo(fkStr, "#1", "regEspTrib", 1, 1, 1,
                                FProvedor->RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
                                "Regime Especial de Tributação do ISSQN"));
    return e;
}

// ---------------------------------------------------------------------------
// Service

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverServico() {
    const TDadosServico& s = FNFSe->Servico;
    TNo e = CriarElemento("serv");
    TNo local = CriarElemento("locPrest");
    local->Adicionar(AdicionarCampo(fkStr, "#1", "cLocPrestacao", 7, 7, 0, s.CodigoMunicipio, ""));
    // Codes 0 and 1058 write no country. Any other code is converted, and an unknown one is
    // written as "ZZ" with an alert.
    if (s.CodigoPais != 0 && s.CodigoPais != 1058)
        local->Adicionar(
            AdicionarCampo(fkStr, "#1", "cPaisPrestacao", 2, 2, 0, SiglaPais(s.CodigoPais, "cPaisPrestacao"), ""));
    e->Adicionar(std::move(local));
    TNo codigo = CriarElemento("cServ");
    codigo->Adicionar(AdicionarCampo(fkStr, "#1", "cTribNac", 6, 6, 1, s.ItemListaServico, ""));
    codigo->Adicionar(AdicionarCampo(fkStr, "#1", "cTribMun", 3, 3, 0, s.CodigoTributacaoMunicipio, ""));
    codigo->Adicionar(AdicionarCampo(fkStr, "#1", "xDescServ", 1, 2000, 1, s.Discriminacao, ""));
    codigo->Adicionar(AdicionarCampo(fkStr, "#1", "cNBS", 9, 9, 0, s.CodigoNBS, ""));
    codigo->Adicionar(AdicionarCampo(fkStr, "#1", "cIntContrib", 1, 20, 0, s.cIntContrib, ""));
    e->Adicionar(std::move(codigo));
    // From here on each writer decides for itself whether its group applies; the two groups above
    // are written for each note.
    e->Adicionar(EscreverComercioExterior());
    e->Adicionar(EscreverLocacao());
    e->Adicionar(EscreverObra());
    e->Adicionar(EscreverEvento());
    e->Adicionar(EscreverExploracaoRodoviaria());
    e->Adicionar(EscreverInformacoesComplementares());
    return e;
}

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverComercioExterior() {
    const TComExterior& c = FNFSe->Servico.comExt;
    // The amount in foreign currency is the switch: with zero or a negative value the whole group
    // is dropped, whatever the other fields hold.
    if (!(c.vServMoeda > 0)) return nullptr;
    TNo e = CriarElemento("comExt");
    e->Adicionar(AdicionarCampo(fkStr, "#1", "mdPrestacao", 1, 1, 1, ModoPrestacaoToStr(c.mdPrestacao), ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "vincPrest", 1, 1, 1, VinculoPrestacaoToStr(c.vincPrest), ""));
    e->Adicionar(AdicionarCampo(fkInt, "#1", "tpMoeda", 3, 3, 1, c.tpMoeda, ""));
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "vServMoeda", 1, 15, 1, c.vServMoeda, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "mecAFComexP", 2, 2, 1, MecAFComexPToStr(c.mecAFComexP), ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "mecAFComexT", 2, 2, 1, MecAFComexTToStr(c.mecAFComexT), ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "movTempBens", 1, 1, 1, MovimentacaoTempBensToStr(c.movTempBens), ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nDI", 1, 12, 0, c.nDI, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nRE", 1, 12, 0, c.nRE, ""));
    e->Adicionar(AdicionarCampo(fkInt, "#1", "mdic", 1, 1, 1, c.mdic, ""));
    return e;
}

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverLocacao() {
    const TLocacao& l = FNFSe->Servico.Locacao;
    // The group depends on the extent alone; a number of posts without it is not written.
    if (l.extensao.empty()) return nullptr;
    TNo e = CriarElemento("lsadppu");
    e->Adicionar(AdicionarCampo(fkStr, "#1", "categ", 1, 1, 1, CategoriaLsadppuToStr(l.categ), ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "objeto", 1, 1, 1, ObjetoLsadppuToStr(l.objeto), ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "extensao", 1, 5, 1, l.extensao, ""));
    // The posts are kept as text in the note: " 12 " is written as 12, and text that isn't a
    // number as 0.
    e->Adicionar(AdicionarCampo(fkInt, "#1", "nPostes", 1, 6, 1, rtl::StrToIntDef(rtl::Trim(l.nPostes), 0), ""));
    return e;
}

// The work is identified in just one way, by the first that is filled in: its code, then the
// property registration, then the address. With both a code and an address, the address doesn't
// appear in the XML.
TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverObra() {
    const TDadosConstrucaoCivil& c = FNFSe->ConstrucaoCivil;
    if (!c.CodigoObra.empty()) {
        TNo e = CriarElemento("obra");
        e->Adicionar(AdicionarCampo(fkStr, "#1", "cObra", 1, 30, 1, c.CodigoObra, ""));
        return e;
    }
    if (!c.inscImobFisc.empty()) {
        TNo e = CriarElemento("obra");
        e->Adicionar(AdicionarCampo(fkStr, "#1", "inscImobFisc", 1, 30, 1, c.inscImobFisc, ""));
        return e;
    }
    // Either a CEP or a street is enough to write the address; with neither there is no group at
    // all.
    if (c.Endereco.CEP.empty() && c.Endereco.Endereco.empty()) return nullptr;
    TNo e = CriarElemento("obra");
    e->Adicionar(EscreverEnderecoLocal(c.Endereco));
    return e;
}

// The address of a work or an event, which has a different form from that of a person: a filled UF
// selects the foreign form, no country is written, and a national address has its CEP directly
// under "end" without endNac.
TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverEnderecoLocal(const TEndereco& a) {
    TNo e = CriarElemento("end");
    if (!a.UF.empty()) {
        TNo ext = CriarElemento("endExt");
        ext->Adicionar(AdicionarCampo(fkStr, "#1", "cEndPost", 1, 11, 1, a.CEP, ""));
        ext->Adicionar(AdicionarCampo(fkStr, "#1", "xCidade", 1, 60, 1, a.xMunicipio, ""));
        ext->Adicionar(AdicionarCampo(fkStr, "#1", "xEstProvReg", 1, 60, 1, a.UF, ""));
        e->Adicionar(std::move(ext));
    } else {
        e->Adicionar(AdicionarCampo(fkStr, "#1", "CEP", 8, 8, 1, a.CEP, ""));
    }
    EscreverLogradouro(*e, a);
    return e;
}

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverEvento() {
    const TEvento& v = FNFSe->Servico.Evento;
    // The event's name is the switch for the group; dates and address alone don't produce it.
    if (v.xNome.empty()) return nullptr;
    TNo e = CriarElemento("atvEvento");
    e->Adicionar(AdicionarCampo(fkStr, "#1", "xNome", 1, 255, 1, v.xNome, ""));
    e->Adicionar(AdicionarCampo(fkDat, "#1", "dtIni", 10, 10, 1, v.dtIni, ""));
    e->Adicionar(AdicionarCampo(fkDat, "#1", "dtFim", 10, 10, 1, v.dtFim, ""));
    // An event identifier replaces the address, so only one of the two is written.
    if (!v.idAtvEvt.empty())
        e->Adicionar(AdicionarCampo(fkStr, "#1", "idAtvEvt", 1, 30, 1, v.idAtvEvt, ""));
    else
        e->Adicionar(EscreverEnderecoLocal(v.Endereco));
    return e;
}

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverExploracaoRodoviaria() {
    const TExplRod& r = FNFSe->Servico.explRod;
    // The axle count is the switch: below 1 the plate, the contract and the other fields are
    // ignored.
    if (r.nEixos < 1) return nullptr;
    TNo e = CriarElemento("explRod");
    e->Adicionar(AdicionarCampo(fkStr, "#1", "categVeic", 2, 2, 1, CategoriaVeiculoToStr(r.categVeic), ""));
    e->Adicionar(AdicionarCampo(fkInt, "#1", "nEixos", 1, 2, 1, r.nEixos, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "rodagem", 1, 1, 1, RodagemToStr(r.rodagem), ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "sentido", 1, 3, 1, r.sentido, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "placa", 7, 7, 1, r.placa, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "codAcessoPed", 10, 10, 1, r.codAcessoPed, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "codContrato", 4, 4, 1, r.codContrato, ""));
    return e;
}

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverInformacoesComplementares() {
    const TinfoCompl& i = FNFSe->Servico.infoCompl;
    // One filled field of the three is enough to write the group, so an empty infoCompl element is
    // never produced here.
    if (i.idDocTec.empty() && i.docRef.empty() && i.xInfComp.empty()) return nullptr;
    TNo e = CriarElemento("infoCompl");
    e->Adicionar(AdicionarCampo(fkStr, "#1", "idDocTec", 1, 40, 0, i.idDocTec, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "docRef", 1, 255, 0, i.docRef, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "xInfComp", 1, 2000, 0, i.xInfComp, ""));
    return e;
}

// ---------------------------------------------------------------------------
// Values

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverValores() {
    const TValores& v = FNFSe->Servico.Valores;
    TNo e = CriarElemento("valores");
    TNo prestado = CriarElemento("vServPrest");
    prestado->Adicionar(AdicionarCampo(fkDe2, "#1", "vReceb", 1, 15, 0, v.vReceb, ""));
    prestado->Adicionar(AdicionarCampo(fkDe2, "#1", "vServ", 1, 15, 0, v.ValorServicos, ""));
    e->Adicionar(std::move(prestado));
    // One discount above zero is enough to write the group; both are then passed on, the other one
    // possibly as zero.
    if (v.DescontoIncondicionado > 0 || v.DescontoCondicionado > 0) {
        TNo descontos = CriarElemento("vDescCondIncond");
        descontos->Adicionar(AdicionarCampo(fkDe2, "#1", "vDescIncond", 1, 15, 0, v.DescontoIncondicionado, ""));
        descontos->Adicionar(AdicionarCampo(fkDe2, "#1", "vDescCond", 1, 15, 0, v.DescontoCondicionado, ""));
        e->Adicionar(std::move(descontos));
    }
    // This may be null when there are no deductions, whereas the taxes after it are written for
    // each note.
    e->Adicionar(EscreverDeducoes());
    e->Adicionar(EscreverTributos());
    return e;
}

// Deductions take one form only, in this order: percentage, amount, list of documents. With pDR 10
// and ValorDeducoes 50, only the percentage is written. When none applies, the element already
// created is discarded by returning null.
TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverDeducoes() {
    const TValores& v = FNFSe->Servico.Valores;
    TNo e = CriarElemento("vDedRed");
    if (v.pDR > 0) {
        e->Adicionar(AdicionarCampo(fkDe2, "#1", "pDR", 1, 5, 1, v.pDR, ""));
    } else if (v.ValorDeducoes > 0) {
        e->Adicionar(AdicionarCampo(fkDe2, "#1", "vDR", 1, 15, 1, v.ValorDeducoes, ""));
    } else if (!v.DocDeducao.Empty()) {
        TNo documentos = CriarElemento("documentos");
        for (const auto& d : v.DocDeducao) documentos->Adicionar(EscreverDocumentoDeducao(d));
        // Going over the limit only adds an alert; all the documents, including those above 1000,
        // are in the group by then.
        if (v.DocDeducao.Count() > 1000)
            AdicionarAlerta("#1", "docDedRed", "", "Número de ocorrências maior que o máximo permitido - Máximo 1000");
        e->Adicionar(std::move(documentos));
    } else {
        return nullptr;
    }
    return e;
}

// Identifies the document by the first reference that is filled in, from the national NFS-e key
// down to a free document number, and skips the rest. Type, date and amounts follow in each case.
TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverDocumentoDeducao(const TDocDeducaoCollectionItem& d) {
    TNo e = CriarElemento("docDedRed");
    if (!d.chNFSe.empty()) {
        e->Adicionar(AdicionarCampo(fkStr, "#1", "chNFSe", 50, 50, 1, d.chNFSe, ""));
    } else if (!d.chNFe.empty()) {
        e->Adicionar(AdicionarCampo(fkStr, "#1", "chNFe", 44, 44, 1, d.chNFe, ""));
    } else if (!d.NFSeMun.cMunNFSeMun.empty()) {
        TNo g = CriarElemento("NFSeMun");
        g->Adicionar(AdicionarCampo(fkStr, "#1", "cMunNFSeMun", 7, 7, 1, d.NFSeMun.cMunNFSeMun, ""));
        g->Adicionar(AdicionarCampo(fkStr, "#1", "nNFSeMun", 15, 15, 1, d.NFSeMun.nNFSeMun, ""));
        g->Adicionar(AdicionarCampo(fkStr, "#1", "cVerifNFSeMun", 1, 9, 1, d.NFSeMun.cVerifNFSeMun, ""));
        e->Adicionar(std::move(g));
    } else if (!d.NFNFS.nNFS.empty()) {
        TNo g = CriarElemento("NFNFS");
        g->Adicionar(AdicionarCampo(fkStr, "#1", "nNFS", 7, 7, 1, d.NFNFS.nNFS, ""));
        g->Adicionar(AdicionarCampo(fkStr, "#1", "modNFS", 15, 15, 1, d.NFNFS.modNFS, ""));
        g->Adicionar(AdicionarCampo(fkStr, "#1", "serieNFS", 1, 15, 1, d.NFNFS.serieNFS, ""));
        e->Adicionar(std::move(g));
    } else if (!d.nDocFisc.empty()) {
        e->Adicionar(AdicionarCampo(fkStr, "#1", "nDocFisc", 1, 255, 1, d.nDocFisc, ""));
    } else {
        // The last resort when nothing else is filled in. The field is passed as optional here, so
        // a document with no reference at all still gets its type, date and amounts.
        e->Adicionar(AdicionarCampo(fkStr, "#1", "nDoc", 1, 255, 0, d.nDoc, ""));
    }
    e->Adicionar(AdicionarCampo(fkStr, "#1", "tpDedRed", 1, 2, 1, TipoDeducaoReducaoToStr(d.tpDedRed), ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "xDescOutDed", 1, 150, 0, d.xDescOutDed, ""));
    e->Adicionar(AdicionarCampo(fkDat, "#1", "dtEmiDoc", 10, 10, 1, d.dtEmiDoc, ""));
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "vDedutivelRedutivel", 1, 15, 1, d.vDedutivelRedutivel, ""));
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "vDeducaoReducao", 1, 15, 1, d.vDeducaoReducao, ""));
    // The supplier goes through the same writer as the taker, so its address needs a city or
    // country code and it has no tax regime.
    if (!d.fornec.Nome.empty())
        e->Adicionar(EscreverParte(TParte::Fornecedor, d.fornec.Identificacao, d.fornec.Nome, d.fornec.Endereco,
                                   d.fornec.Contato, "fornec"));
    return e;
}

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverTributos() {
    TNo e = CriarElemento("trib");
    e->Adicionar(EscreverTributacaoMunicipal());
    e->Adicionar(EscreverTributacaoFederal());
    e->Adicionar(EscreverTotalTributos());
    return e;
}

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverTributacaoMunicipal() {
    const TtribMun& t = FNFSe->Servico.Valores.tribMun;
    TNo e = CriarElemento("tribMun");
    e->Adicionar(AdicionarCampo(fkStr, "#1", "tribISSQN", 1, 1, 1, TributacaoISSQNToStr(t.tribISSQN), ""));
    if (t.cPaisResult > 0)
        e->Adicionar(
            AdicionarCampo(fkStr, "#1", "cPaisResult", 2, 2, 0, SiglaPais(t.cPaisResult, "cPaisResult"), ""));
    // The benefit's number decides whether the group is written; a reduction without it is
    // ignored.
    if (!t.nBM.empty()) {
        TNo bm = CriarElemento("BM");
        bm->Adicionar(AdicionarCampo(fkStr, "#1", "tpBM", 1, 1, 1, TipoBeneficioMunicipalToStr(t.tpBM), ""));
        bm->Adicionar(AdicionarCampo(fkStr, "#1", "nBM", 14, 14, 1, t.nBM, ""));
        // The reduction is given either as an amount or as a percentage, and the amount wins.
        // Without an amount the percentage is written even if it is zero.
        if (t.vRedBCBM > 0)
            bm->Adicionar(AdicionarCampo(fkDe2, "#1", "vRedBCBM", 1, 15, 1, t.vRedBCBM, ""));
        else
            bm->Adicionar(AdicionarCampo(fkDe2, "#1", "pRedBCBM", 1, 5, 1, t.pRedBCBM, ""));
        e->Adicionar(std::move(bm));
    }
    // As above, the process number is the switch, and the suspension type alone writes nothing.
    if (!t.nProcesso.empty()) {
        TNo susp = CriarElemento("exigSusp");
        susp->Adicionar(AdicionarCampo(fkStr, "#1", "tpSusp", 1, 1, 1, TipoSuspensaoToStr(t.tpSusp), ""));
        susp->Adicionar(AdicionarCampo(fkStr, "#1", "nProcesso", 30, 30, 1, t.nProcesso, ""));
        e->Adicionar(std::move(susp));
    }
    // The kind of immunity goes out only with this taxation code; for the others the value in the
    // note is skipped.
    if (t.tribISSQN == tis2)
        e->Adicionar(AdicionarCampo(fkStr, "#1", "tpImunidade", 1, 1, 0, TipoImunidadeToStr(t.tpImunidade), ""));
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "pAliq", 1, 3, 0, t.pAliq, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "tpRetISSQN", 2, 2, 1, TipoRetencaoISSQNToStr(t.tpRetISSQN), ""));
    return e;
}

TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverTributacaoFederal() {
    const TtribFed& t = FNFSe->Servico.Valores.tribFed;
    // Any rate, base or amount of PIS or COFINS above zero asks for the piscofins group. The CST
    // doesn't count, so a note with a CST and only zeros gets no such group.
    const bool pisCofins =
        t.pAliqPis > 0 || t.pAliqCofins > 0 || AlgumPositivo({t.vBCPisCofins, t.vPis, t.vCofins});
    // Withholdings alone also justify the group: with just vRetIRRF at 15, tribFed is written
    // without piscofins inside.
    if (!pisCofins && !AlgumPositivo({t.vRetCP, t.vRetIRRF, t.vRetCSLL})) return nullptr;
    TNo e = CriarElemento("tribFed");
    if (pisCofins) {
        TNo pc = CriarElemento("piscofins");
        pc->Adicionar(AdicionarCampo(fkStr, "#1", "CST", 2, 2, 1, CSTPisCofinsToStr(t.CST), ""));
        pc->Adicionar(AdicionarCampo(fkDe2, "#1", "vBCPisCofins", 1, 15, 0, t.vBCPisCofins, ""));
        pc->Adicionar(AdicionarCampo(fkDe2, "#1", "pAliqPis", 1, 5, 0, t.pAliqPis, ""));
        pc->Adicionar(AdicionarCampo(fkDe2, "#1", "pAliqCofins", 1, 5, 0, t.pAliqCofins, ""));
        pc->Adicionar(AdicionarCampo(fkDe2, "#1", "vPis", 1, 15, 0, t.vPis, ""));
        pc->Adicionar(AdicionarCampo(fkDe2, "#1", "vCofins", 1, 15, 0, t.vCofins, ""));
        pc->Adicionar(
            AdicionarCampo(fkStr, "#1", "tpRetPisCofins", 1, 1, 0, TipoRetencaoPisCofinsToStr(t.tpRetPisCofins), ""));
        e->Adicionar(std::move(pc));
    }
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "vRetCP", 1, 15, 0, t.vRetCP, ""));
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "vRetIRRF", 1, 15, 0, t.vRetIRRF, ""));
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "vRetCSLL", 1, 15, 0, t.vRetCSLL, ""));
    return e;
}

// The total tax burden takes exactly one of four forms: amounts, percentages, the Simples Nacional
// percentage or the bare indicator. Filling both amounts and percentages therefore writes only the
// amounts.
TNFSeW_PadraoNacional::TNo TNFSeW_PadraoNacional::EscreverTotalTributos() {
    const TtotTrib& t = FNFSe->Servico.Valores.totTrib;
    TNo e = CriarElemento("totTrib");
    // One positive amount brings in all three. With 10 federal and nothing else, the state and
    // city totals are passed as zero and marked as required; the percentages below work the same
    // way.
    if (AlgumPositivo({t.vTotTribFed, t.vTotTribEst, t.vTotTribMun})) {
        TNo g = CriarElemento("vTotTrib");
        g->Adicionar(AdicionarCampo(fkDe2, "#1", "vTotTribFed", 1, 15, 1, t.vTotTribFed, ""));
        g->Adicionar(AdicionarCampo(fkDe2, "#1", "vTotTribEst", 1, 15, 1, t.vTotTribEst, ""));
        g->Adicionar(AdicionarCampo(fkDe2, "#1", "vTotTribMun", 1, 15, 1, t.vTotTribMun, ""));
        e->Adicionar(std::move(g));
    } else if (AlgumPositivo({t.pTotTribFed, t.pTotTribEst, t.pTotTribMun})) {
        TNo g = CriarElemento("pTotTrib");
        g->Adicionar(AdicionarCampo(fkDe2, "#1", "pTotTribFed", 1, 5, 1, t.pTotTribFed, ""));
        g->Adicionar(AdicionarCampo(fkDe2, "#1", "pTotTribEst", 1, 5, 1, t.pTotTribEst, ""));
        g->Adicionar(AdicionarCampo(fkDe2, "#1", "pTotTribMun", 1, 5, 1, t.pTotTribMun, ""));
        e->Adicionar(std::move(g));
    } else if (t.indTotTrib == itt1) {
        // Reached only when no total is positive, so an indicator of itt1 has no effect on a note
        // that has amounts or percentages.
        e->Adicionar(AdicionarCampo(fkDe2, "#1", "pTotTribSN", 1, 5, 1, t.pTotTribSN, ""));
    } else {
        // Keeps totTrib from being empty: when nothing else applies, the indicator itself says how
        // the totals were handled.
        e->Adicionar(AdicionarCampo(fkStr, "#1", "indTotTrib", 1, 1, 1, IndicadorTotalTributosToStr(t.indTotTrib), ""));
    }
    return e;
}

}  // namespace quarv::nfse
