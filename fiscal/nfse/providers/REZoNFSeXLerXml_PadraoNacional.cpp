/*
 * Turns the cleaned text of a national NFS-e or of a bare DPS into the fields of the shared note
 * FNFSe. LerXml picks one of two entries: LerInfNFSe, which reads the issued note and then the DPS
 * inside it, or LerInfDPS alone. The readers return nothing and meet only in FNFSe, so their order
 * matters: what the NFS-e gives is read first, and the DPS readers then use it, fill around it or
 * append to it. Each group has its own reader or block, skipped when the group is missing. The
 * totals come last, from values both halves have left.
 */
#include "fiscal/nfse/providers/REZoNFSeXLerXml_PadraoNacional.h"

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

std::string Trocar(std::string s, std::string_view de, std::string_view para) {
    return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

// CNPJ, or CPF when the CNPJ is empty.
std::string CnpjOuCpf(const xml::TXmlNode& g) {
    std::string r = TNFSeRClass::Texto(g, "CNPJ");
    return r.empty() ? TNFSeRClass::Texto(g, "CPF") : r;
}

// Reads a text child only while the field is still empty.
void SeVazio(std::string& campo, const xml::TXmlNode& g, std::string_view nome) {
    if (campo.empty()) campo = TNFSeRClass::Texto(g, nome);
}

}  // namespace

// Cleans Arquivo and stores it back, parses it, records the document type and hands over to one of
// the two readers. It throws only for an empty text or a document with no root; other gaps pass
// silently.
bool TNFSeR_PadraoNacional::LerXml() {
    SeparadorLinhas = FProvedor->ConfigGeral().SeparadorLinhas;
    if (Arquivo.empty()) throw EREZoDFeException("Arquivo xml não carregado.");
    CarregarTabServicos();
    std::string t = NormatizarXml(Arquivo);
    // Breaks, tabs and the doubly escaped angle brackets are removed, not replaced by a space, so
    // text on two lines is joined directly: "a", break, "b" becomes "ab".
    for (std::string_view s : {"\n", "\t", "\r", "&#xD;", "&#xd;", "&#13;", "&amp;lt;", "&amp;gt;"})
        t = Trocar(t, s, "");
    // Done on the text before parsing, because a "br" that is never closed would leave the XML
    // malformed. The semicolon keeps the place of the break.
    t = Trocar(Trocar(t, "<br>", ";"), "<br >", ";");
    Arquivo = t;
    // The whole text is searched, not the root's name. The trailing space asks for a name followed
    // by attributes, and "infNFSe Id=" matches too, since it ends in the same letters.
    const bool nfse = t.find("NFSe ") != std::string::npos;
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(t);
    const TNo raiz = d.Root();
    if (raiz.IsNull()) throw EREZoDFeException("Arquivo xml vazio.");
    // Set after the root check, so a document refused there leaves the type of the note as it was.
    FNFSe->tpXML = nfse ? txmlNFSe : txmlRPS;
    tpXML = FNFSe->tpXML;
    if (nfse) {
        LerInfNFSe(raiz.Child("infNFSe"));
        ObterLink();
    } else {
        LerInfDPS(raiz.Child("infDPS"));
    }
    // True means that the document was parsed, not that data was found: with no infNFSe or infDPS
    // under the root, the reader returns at once and the note stays unchanged.
    return true;
}

// ---------------------------------------------------------------------------
// The NFS-e

void TNFSeR_PadraoNacional::LerInfNFSe(const TNo& inf) {
    // The steps below depend on their order: emitter, values, DPS, then the totals. Moving the DPS
    // up would let the emitter overwrite the provider, and would compute the retained ISS before
    // its amount is known.
    if (inf.IsNull()) return;
    TNFSe& n = *FNFSe;
    TinfNFSe& i = n.infNFSe;
    // Filled by the converters and not read afterwards, here or in the other readers, so an
    // unknown code does not stop the reading.
    bool ok = false;
    // Only the digits are kept, so an Id of "NFS123" is stored as "123". The same value becomes
    // CodigoVerificacao below.
    i.ID = rtl::SomenteNumeros(inf.Attribute("Id"));
    i.xLocEmi = Texto(inf, "xLocEmi");
    i.xLocPrestacao = Texto(inf, "xLocPrestacao");
    i.nNFSe = Texto(inf, "nNFSe");
    i.xLocIncid = Texto(inf, "xLocIncid");
    i.xTribNac = Texto(inf, "xTribNac");
    i.xTribMun = Texto(inf, "xTribMun");
    i.xNBS = Texto(inf, "xNBS");
    i.verAplic = Texto(inf, "verAplic");
    i.nDFSe = Texto(inf, "nDFSe");
    i.cLocIncid = Inteiro(inf, "cLocIncid");
    i.cStat = Inteiro(inf, "cStat");
    i.ambGer = StrToAmbienteGerador(ok, Texto(inf, "ambGer"));
    i.tpEmis = StrToTipoEmissaoNacional(ok, Texto(inf, "tpEmis"));
    i.procEmi = StrToProcessoEmissao(ok, Texto(inf, "procEmi"));
    i.dhProc = DataHora(inf, "dhProc");
    LerEmitente(inf.Child("emit"));
    LerValoresNFSe(inf.Child("valores"));
    const TNo dps = inf.Child("DPS");
    // The embedded DPS goes through the same reader as a bare one, with infNFSe already filled.
    if (!dps.IsNull()) LerInfDPS(dps.Child("infDPS"));

    // From here on the fields exist only for an issued note; a bare DPS does not pass through this
    // method and leaves them alone.
    TDadosServico& s = n.Servico;
    s.MunicipioIncidencia = i.cLocIncid;
    s.NomeMunicipioIncidencia = i.xLocIncid;
    n.Numero = i.nNFSe;
    n.CodigoVerificacao = i.ID;
    TValores& v = s.Valores;
    // The base and the net value are the service's, as it computed them (no
    // base where the service levies no ISSQN); the DPS only asked for them.
    v.BaseCalculo = i.valores.BaseCalculo;
    // Needs the amounts LerTributacaoFederal copied while the DPS was read. With 0.65, 3.00,
    // 11.00, 1.50 and 1.00 the sum is 17.15.
    v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorLiquidoNfse = i.valores.ValorLiquidoNfse;
    // Takes off the two discounts only, neither deductions nor taxes: 1000.00 with discounts of
    // 50.00 and 20.00 gives 930.00. The net value above is not derived from this; it is read from
    // vLiq.
    v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

// Reads the emitter into infNFSe.emit, then copies it to Prestador. The copy is unconditional,
// blanks included, and it is what later makes LerParte fill only the provider's gaps.
void TNFSeR_PadraoNacional::LerEmitente(const TNo& emit) {
    if (emit.IsNull()) return;
    TNFSe& n = *FNFSe;
    TDadosPessoa& e = n.infNFSe.emit;
    e.Identificacao.CpfCnpj = CnpjOuCpf(emit);
    e.Identificacao.InscricaoMunicipal = Texto(emit, "IM");
    e.RazaoSocial = Texto(emit, "xNome");
    e.NomeFantasia = Texto(emit, "xFant");
    const TNo end = emit.Child("enderNac");
    if (!end.IsNull()) {
        TEndereco& a = e.Endereco;
        a.Endereco = Texto(end, "xLgr");
        a.Numero = Texto(end, "nro");
        a.Complemento = Texto(end, "xCpl");
        a.Bairro = Texto(end, "xBairro");
        a.CodigoMunicipio = Texto(end, "cMun");
        a.UF = Texto(end, "UF");
        a.CEP = Texto(end, "CEP");
        std::string uf;
        // Gives the city name, which is not read from the group, and a state. A blank or
        // non-numeric code is looked up as 0. The state written in the XML wins; the looked-up one
        // serves only when it is blank.
        ObterNomeMunicipio(rtl::StrToIntDef(a.CodigoMunicipio, 0), uf, a.xMunicipio);
        if (a.UF.empty()) a.UF = uf;
    }
    e.Contato.Telefone = Texto(emit, "fone");
    e.Contato.Email = Texto(emit, "email");

    // CodigoPais is not among the copied fields, so a foreign address in the DPS can still supply
    // it.
    TDadosPrestador& p = n.Prestador;
    p.IdentificacaoPrestador.CpfCnpj = e.Identificacao.CpfCnpj;
    p.IdentificacaoPrestador.InscricaoMunicipal = e.Identificacao.InscricaoMunicipal;
    p.RazaoSocial = e.RazaoSocial;
    p.NomeFantasia = e.NomeFantasia;
    p.Endereco.Endereco = e.Endereco.Endereco;
    p.Endereco.Numero = e.Endereco.Numero;
    p.Endereco.Complemento = e.Endereco.Complemento;
    p.Endereco.Bairro = e.Endereco.Bairro;
    p.Endereco.CodigoMunicipio = e.Endereco.CodigoMunicipio;
    p.Endereco.UF = e.Endereco.UF;
    p.Endereco.CEP = e.Endereco.CEP;
    p.Endereco.xMunicipio = e.Endereco.xMunicipio;
    p.Contato.Telefone = e.Contato.Telefone;
    p.Contato.Email = e.Contato.Email;
}

// Keeps the computed values in infNFSe.valores and copies rate and ISS to the service. Base and
// net value are copied at the end of LerInfNFSe instead. LerTributacaoMunicipal later takes the
// retained ISS from here.
void TNFSeR_PadraoNacional::LerValoresNFSe(const TNo& g) {
    if (g.IsNull()) return;
    TNFSe& n = *FNFSe;
    TValoresNfse& v = n.infNFSe.valores;
    v.vCalcDR = Moeda(g, "vCalcDR");
    v.tpBM = Texto(g, "tpBM");
    v.vCalcBM = Moeda(g, "vCalcBM");
    v.BaseCalculo = Moeda(g, "vBC");
    v.Aliquota = Decimal(g, "pAliqAplic");
    v.ValorIss = Moeda(g, "vISSQN");
    v.vTotalRet = Moeda(g, "vTotalRet");
    v.ValorLiquidoNfse = Moeda(g, "vLiq");
    // An assignment, so it has to run before LerSubstituicao, which appends to the same field; in
    // the other order the line about the replaced note would be lost.
    n.OutrasInformacoes = RestaurarQuebras(Texto(g, "xOutInf"));
    n.Servico.Valores.Aliquota = v.Aliquota;
    n.Servico.Valores.ValorIss = v.ValorIss;
}

// ---------------------------------------------------------------------------
// The DPS

void TNFSeR_PadraoNacional::LerInfDPS(const TNo& inf) {
    if (inf.IsNull()) return;
    TNFSe& n = *FNFSe;
    bool ok = false;
    n.InfID.ID = rtl::SomenteNumeros(inf.Attribute("Id"));
    // Each of these fields is touched only when its element exists, so a DPS without it keeps the
    // value the note already had instead of blanking it.
    if (!inf.Child("dhEmi").IsNull()) n.DataEmissao = DataHora(inf, "dhEmi");
    if (!inf.Child("verAplic").IsNull()) n.verAplic = Texto(inf, "verAplic");
    if (!inf.Child("serie").IsNull()) n.IdentificacaoRps.Serie = Texto(inf, "serie");
    if (!inf.Child("nDPS").IsNull()) n.IdentificacaoRps.Numero = Texto(inf, "nDPS");
    if (!inf.Child("dCompet").IsNull()) n.Competencia = Data(inf, "dCompet");
    if (!inf.Child("tpEmit").IsNull()) n.tpEmit = StrTotpEmit(ok, Texto(inf, "tpEmit"));
    LerSubstituicao(inf.Child("subst"));
    const TNo prest = inf.Child("prest");
    if (!prest.IsNull()) {
        TDadosPrestador& p = n.Prestador;
        // For an issued note the provider already holds the emitter's data, and this call only
        // completes it. For a bare DPS this group is the only source in the document.
        LerParte(TParte::Prestador, prest, p.IdentificacaoPrestador, p.RazaoSocial, p.Endereco, p.Contato);
        LerRegimeTributario(prest.Child("regTrib"));
    }
    const TNo toma = inf.Child("toma");
    if (!toma.IsNull())
        LerParte(TParte::Tomador, toma, n.Tomador.IdentificacaoTomador, n.Tomador.RazaoSocial, n.Tomador.Endereco,
                 n.Tomador.Contato);
    const TNo interm = inf.Child("interm");
    if (!interm.IsNull())
        LerParte(TParte::Intermediario, interm, n.Intermediario.Identificacao, n.Intermediario.RazaoSocial,
                 n.Intermediario.Endereco, n.Intermediario.Contato);
    LerServico(inf.Child("serv"));
    LerValores(inf.Child("valores"));
}

void TNFSeR_PadraoNacional::LerSubstituicao(const TNo& g) {
    if (g.IsNull()) return;
    TNFSe& n = *FNFSe;
    bool ok = false;
    n.subst.chSubstda = Texto(g, "chSubstda");
    n.subst.cMotivo = StrToMotivoSubstituicao(ok, Texto(g, "cMotivo"));
    n.subst.xMotivo = Texto(g, "xMotivo");
    // Takes 13 characters from index 23 of the key, leading zeros included. The length test
    // matters because substr throws when the start lies beyond the end; a 30-character key gives
    // its last 7 characters, and one of 23 or fewer gives an empty string.
    n.NfseSubstituida = n.subst.chSubstda.size() > 23 ? n.subst.chSubstda.substr(23, 13) : std::string();
    n.OutrasInformacoes += "\r\nChave da NFSe Substituida: " + n.subst.chSubstda;
}

// One reader for four roles. Purchaser, intermediary and supplier are overwritten with what the
// group holds, blanks included; the provider mostly has just its empty fields filled.
void TNFSeR_PadraoNacional::LerParte(TParte parte, const TNo& g, TIdentificacao& id, std::string& nome,
                                     TEndereco& a, TContato& c) {
    bool ok = false;
    const bool prestador = parte == TParte::Prestador;
    // The provider's fields keep what the issuer group gave.
    auto ler = [&](std::string& campo, const TNo& pai, std::string_view elemento) {
        if (prestador)
            SeVazio(campo, pai, elemento);
        else
            campo = Texto(pai, elemento);
    };
    if (!prestador || id.CpfCnpj.empty()) id.CpfCnpj = CnpjOuCpf(g);
    // A chain of fallbacks: NIF is read only without CNPJ and CPF, and the reason for having no
    // NIF only when that is blank too.
    if (id.CpfCnpj.empty()) {
        id.Nif = Texto(g, "NIF");
        if (id.Nif.empty()) id.cNaoNIF = StrToCodigoNaoNIF(ok, Texto(g, "cNaoNIF"));
    }
    // Assigned for the provider as well, since LerEmitente does not read it and there is nothing
    // to preserve.
    id.CAEPF = Texto(g, "CAEPF");
    ler(id.InscricaoMunicipal, g, "IM");
    ler(nome, g, "xNome");
    const TNo end = g.Child("end");
    if (!end.IsNull()) {
        const TNo nac = end.Child("endNac");
        if (!nac.IsNull()) {
            ler(a.CodigoMunicipio, nac, "cMun");
            ler(a.CEP, nac, "CEP");
            // A supplier gets no lookup, so only its city code and CEP come from a national
            // address. For the others the name is looked up from the code finally kept in the
            // field, which for a provider may be the emitter's.
            if (parte != TParte::Fornecedor) {
                std::string uf;
                ObterNomeMunicipio(rtl::StrToIntDef(a.CodigoMunicipio, 0), uf, a.xMunicipio);
                // endNac is not asked for a state, so it comes from the lookup, and only when the
                // field is still blank.
                if (a.UF.empty()) a.UF = uf;
            }
        }
        const TNo ext = end.Child("endExt");
        if (!ext.IsNull()) {
            // Zero counts as "not filled" for the provider, the numeric counterpart of the empty
            // test in SeVazio.
            if (!prestador || a.CodigoPais == 0) a.CodigoPais = ConverterSiglaISOParaCodigoBacen(Texto(ext, "cPais"));
            ler(a.CEP, ext, "cEndPost");
            ler(a.xMunicipio, ext, "xCidade");
            ler(a.UF, ext, "xEstProvReg");
        }
        // Street, number, complement and district sit directly under "end", so they are read alike
        // for national and foreign addresses.
        ler(a.Endereco, end, "xLgr");
        ler(a.Numero, end, "nro");
        ler(a.Complemento, end, "xCpl");
        ler(a.Bairro, end, "xBairro");
    }
    ler(c.Telefone, g, "fone");
    ler(c.Email, g, "email");
}

void TNFSeR_PadraoNacional::LerRegimeTributario(const TNo& g) {
    if (g.IsNull()) return;
    TNFSe& n = *FNFSe;
    bool ok = false;
    n.OptanteSN = StrToOptanteSN(ok, Texto(g, "opSimpNac"));
    n.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, Texto(g, "regApTribSN"));
    // Converted by the provider object, unlike the two codes above, which go through shared
    // functions.
    n.RegimeEspecialTributacao = FProvedor->StrToRegimeEspecialTributacao(ok, Texto(g, "regEspTrib"));
}

void TNFSeR_PadraoNacional::LerServico(const TNo& serv) {
    if (serv.IsNull()) return;
    TNFSe& n = *FNFSe;
    TDadosServico& s = n.Servico;
    bool ok = false;
    const TNo local = serv.Child("locPrest");
    if (!local.IsNull()) {
        s.CodigoMunicipio = Texto(local, "cLocPrestacao");
        std::string uf, nome;
        ObterNomeMunicipio(rtl::StrToIntDef(s.CodigoMunicipio, 0), uf, nome);
        // Joined as name, slash and state: code 3106200 gives "Belo Horizonte/MG".
        s.MunicipioPrestacaoServico = nome + "/" + uf;
        s.CodigoPais = ConverterSiglaISOParaCodigoBacen(Texto(local, "cPaisPrestacao"));
    }
    const TNo codigo = serv.Child("cServ");
    if (!codigo.IsNull()) {
        s.ItemListaServico = Texto(codigo, "cTribNac");
        // The description printed on the issued note is preferred, which requires infNFSe to have
        // been read first. Without one, as in a newly created note read from a bare DPS, it is
        // looked up from the service code.
        s.xItemListaServico =
            !n.infNFSe.xTribNac.empty() ? n.infNFSe.xTribNac : ObterDescricaoServico(s.ItemListaServico);
        s.CodigoTributacaoMunicipio = Texto(codigo, "cTribMun");
        s.Discriminacao = RestaurarQuebras(Texto(codigo, "xDescServ"));
        // Works on the text after RestaurarQuebras, not on the raw element, so it has to follow
        // the line above.
        LerItensDiscriminacao(s.Discriminacao);
        s.CodigoNBS = Texto(codigo, "cNBS");
        s.cIntContrib = Texto(codigo, "cIntContrib");
    }
    const TNo ext = serv.Child("comExt");
    if (!ext.IsNull()) {
        TComExterior& c = s.comExt;
        c.mdPrestacao = StrToModoPrestacao(ok, Texto(ext, "mdPrestacao"));
        c.vincPrest = StrToVinculoPrestacao(ok, Texto(ext, "vincPrest"));
        c.tpMoeda = Inteiro(ext, "tpMoeda");
        c.vServMoeda = Moeda(ext, "vServMoeda");
        c.mecAFComexP = StrToMecAFComexP(ok, Texto(ext, "mecAFComexP"));
        c.mecAFComexT = StrToMecAFComexT(ok, Texto(ext, "mecAFComexT"));
        c.movTempBens = StrToMovimentacaoTempBens(ok, Texto(ext, "movTempBens"));
        c.nDI = Texto(ext, "nDI");
        c.nRE = Texto(ext, "nRE");
        c.mdic = Inteiro(ext, "mdic");
    }
    const TNo loc = serv.Child("lsadppu");
    if (!loc.IsNull()) {
        TLocacao& l = s.Locacao;
        l.categ = StrToCategoriaLsadppu(ok, Texto(loc, "categ"));
        l.objeto = StrToObjetoLsadppu(ok, Texto(loc, "objeto"));
        l.extensao = Texto(loc, "extensao");
        // Read as a number and stored as text, so "007" ends up as "7".
        l.nPostes = std::to_string(Inteiro(loc, "nPostes"));
    }
    const TNo obra = serv.Child("obra");
    if (!obra.IsNull()) {
        // The construction data belongs to the note itself, while the other groups of this method
        // go into Servico.
        n.ConstrucaoCivil.CodigoObra = Texto(obra, "cObra");
        n.ConstrucaoCivil.inscImobFisc = Texto(obra, "inscImobFisc");
        LerEnderecoLocal(obra.Child("end"), n.ConstrucaoCivil.Endereco);
    }
    const TNo evento = serv.Child("atvEvento");
    if (!evento.IsNull()) {
        TEvento& v = s.Evento;
        v.xNome = Texto(evento, "xNome");
        v.dtIni = Data(evento, "dtIni");
        v.dtFim = Data(evento, "dtFim");
        v.idAtvEvt = Texto(evento, "idAtvEvt");
        LerEnderecoLocal(evento.Child("end"), v.Endereco);
    }
    const TNo rod = serv.Child("explRod");
    if (!rod.IsNull()) {
        TExplRod& r = s.explRod;
        r.categVeic = StrToCategoriaVeiculo(ok, Texto(rod, "categVeic"));
        r.nEixos = Inteiro(rod, "nEixos");
        r.rodagem = StrToRodagem(ok, Texto(rod, "rodagem"));
        r.sentido = Texto(rod, "sentido");
        r.placa = Texto(rod, "placa");
        r.codAcessoPed = Texto(rod, "codAcessoPed");
        r.codContrato = Texto(rod, "codContrato");
    }
    const TNo compl_ = serv.Child("infoCompl");
    if (!compl_.IsNull()) {
        s.infoCompl.idDocTec = Texto(compl_, "idDocTec");
        s.infoCompl.docRef = Texto(compl_, "docRef");
        s.infoCompl.xInfComp = Texto(compl_, "xInfComp");
    }
}

// Address of a construction site or an event. Unlike LerParte it overwrites every field it reads,
// looks up no city and expects the CEP directly under "end".
void TNFSeR_PadraoNacional::LerEnderecoLocal(const TNo& end, TEndereco& a) {
    if (end.IsNull()) return;
    a.CEP = Texto(end, "CEP");
    const TNo ext = end.Child("endExt");
    if (!ext.IsNull()) {
        // Replaces the CEP read above: when there is a foreign address, its postal code is the one
        // that stays.
        a.CEP = Texto(ext, "cEndPost");
        a.xMunicipio = Texto(ext, "xCidade");
        a.UF = Texto(ext, "xEstProvReg");
    }
    a.Endereco = Texto(end, "xLgr");
    a.Numero = Texto(end, "nro");
    a.Complemento = Texto(end, "xCpl");
    a.Bairro = Texto(end, "xBairro");
}

// ---------------------------------------------------------------------------
// Values

void TNFSeR_PadraoNacional::LerValores(const TNo& g) {
    if (g.IsNull()) return;
    TValores& v = FNFSe->Servico.Valores;
    const TNo prestado = g.Child("vServPrest");
    if (!prestado.IsNull()) {
        v.vReceb = Moeda(prestado, "vReceb");
        v.ValorServicos = Moeda(prestado, "vServ");
    }
    const TNo descontos = g.Child("vDescCondIncond");
    if (!descontos.IsNull()) {
        v.DescontoIncondicionado = Moeda(descontos, "vDescIncond");
        v.DescontoCondicionado = Moeda(descontos, "vDescCond");
    }
    const TNo deducoes = g.Child("vDedRed");
    if (!deducoes.IsNull()) {
        v.pDR = Decimal(deducoes, "pDR");
        v.ValorDeducoes = Moeda(deducoes, "vDR");
        // Every docDedRed becomes one entry of DocDeducao, in document order.
        const TNo documentos = deducoes.Child("documentos");
        if (!documentos.IsNull())
            for (const TNo& d : documentos.Children("docDedRed")) LerDocumentoDeducao(d);
    }
    const TNo trib = g.Child("trib");
    if (!trib.IsNull()) {
        LerTributacaoMunicipal(trib.Child("tribMun"));
        LerTributacaoFederal(trib.Child("tribFed"));
        LerTotalTributos(trib.Child("totTrib"));
    }
}

void TNFSeR_PadraoNacional::LerDocumentoDeducao(const TNo& g) {
    // New adds an entry on each call and nothing here empties the list, so entries already in the
    // note stay ahead of these.
    TDocDeducaoCollectionItem& d = FNFSe->Servico.Valores.DocDeducao.New();
    bool ok = false;
    d.chNFSe = Texto(g, "chNFSe");
    d.chNFe = Texto(g, "chNFe");
    d.nDocFisc = Texto(g, "nDocFisc");
    d.nDoc = Texto(g, "nDoc");
    d.xDescOutDed = Texto(g, "xDescOutDed");
    d.tpDedRed = StrToTipoDeducaoReducao(ok, Texto(g, "tpDedRed"));
    d.dtEmiDoc = Data(g, "dtEmiDoc");
    d.vDedutivelRedutivel = Moeda(g, "vDedutivelRedutivel");
    d.vDeducaoReducao = Moeda(g, "vDeducaoReducao");
    const TNo mun = g.Child("NFSeMun");
    if (!mun.IsNull()) {
        d.NFSeMun.cMunNFSeMun = Texto(mun, "cMunNFSeMun");
        d.NFSeMun.nNFSeMun = Texto(mun, "nNFSeMun");
        d.NFSeMun.cVerifNFSeMun = Texto(mun, "cVerifNFSeMun");
    }
    const TNo nfs = g.Child("NFNFS");
    if (!nfs.IsNull()) {
        d.NFNFS.nNFS = Texto(nfs, "nNFS");
        d.NFNFS.modNFS = Texto(nfs, "modNFS");
        d.NFNFS.serieNFS = Texto(nfs, "serieNFS");
    }
    const TNo fornec = g.Child("fornec");
    if (!fornec.IsNull())
        LerParte(TParte::Fornecedor, fornec, d.fornec.Identificacao, d.fornec.Nome, d.fornec.Endereco,
                 d.fornec.Contato);
}

void TNFSeR_PadraoNacional::LerTributacaoMunicipal(const TNo& g) {
    if (g.IsNull()) return;
    TNFSe& n = *FNFSe;
    TValores& v = n.Servico.Valores;
    TtribMun& t = v.tribMun;
    bool ok = false;
    t.tribISSQN = StrToTributacaoISSQN(ok, Texto(g, "tribISSQN"));
    t.tpImunidade = StrToTipoImunidade(ok, Texto(g, "tpImunidade"));
    t.tpRetISSQN = StrToTipoRetencaoISSQN(ok, Texto(g, "tpRetISSQN"));
    t.cPaisResult = ConverterSiglaISOParaCodigoBacen(Texto(g, "cPaisResult"));
    // The rate declared in the DPS stays in tribMun; the service's own Aliquota is the applied
    // one, set by LerValoresNFSe.
    t.pAliq = Decimal(g, "pAliq");
    const TNo bm = g.Child("BM");
    if (!bm.IsNull()) {
        t.tpBM = StrToTipoBeneficioMunicipal(ok, Texto(bm, "tpBM"));
        t.nBM = Texto(bm, "nBM");
        t.vRedBCBM = Moeda(bm, "vRedBCBM");
        t.pRedBCBM = Decimal(bm, "pRedBCBM");
    }
    const TNo susp = g.Child("exigSusp");
    if (!susp.IsNull()) {
        t.tpSusp = StrToTipoSuspensao(ok, Texto(susp, "tpSusp"));
        t.nProcesso = Texto(susp, "nProcesso");
    }
    // Every value other than tri1 counts as retained, and then the whole ISS is: with ValorIss at
    // 50.00, tri1 gives 0 retained and the others 50.00. The amount comes from infNFSe.valores, so
    // that group must be read before.
    if (t.tpRetISSQN != tri1) {
        v.IssRetido = stRetencao;
        v.ValorIssRetido = n.infNFSe.valores.ValorIss;
    } else {
        v.IssRetido = stNormal;
        v.ValorIssRetido = 0;
    }
}

// Keeps the detail in tribFed and copies five amounts to the service's values, where LerInfNFSe
// adds them up.
void TNFSeR_PadraoNacional::LerTributacaoFederal(const TNo& g) {
    if (g.IsNull()) return;
    TValores& v = FNFSe->Servico.Valores;
    TtribFed& t = v.tribFed;
    bool ok = false;
    const TNo pc = g.Child("piscofins");
    if (!pc.IsNull()) {
        t.CST = StrToCSTPisCofins(ok, Texto(pc, "CST"));
        t.tpRetPisCofins = StrToTipoRetencaoPisCofins(ok, Texto(pc, "tpRetPisCofins"));
        t.vBCPisCofins = Moeda(pc, "vBCPisCofins");
        t.pAliqPis = Decimal(pc, "pAliqPis");
        t.pAliqCofins = Decimal(pc, "pAliqCofins");
        t.vPis = Moeda(pc, "vPis");
        t.vCofins = Moeda(pc, "vCofins");
        // Copied only when the piscofins group exists; without it both amounts keep their earlier
        // values, while the three below are written whenever tribFed is present.
        v.ValorPis = t.vPis;
        v.ValorCofins = t.vCofins;
    }
    t.vRetCP = Moeda(g, "vRetCP");
    t.vRetIRRF = Moeda(g, "vRetIRRF");
    t.vRetCSLL = Moeda(g, "vRetCSLL");
    v.ValorInss = t.vRetCP;
    v.ValorIr = t.vRetIRRF;
    v.ValorCsll = t.vRetCSLL;
}

// The total may come as amounts, as percentages, as an indicator or as a single rate. Each form is
// read independently into its own fields, with no conversion between them; the last two sit
// directly under totTrib.
void TNFSeR_PadraoNacional::LerTotalTributos(const TNo& g) {
    if (g.IsNull()) return;
    TtotTrib& t = FNFSe->Servico.Valores.totTrib;
    bool ok = false;
    const TNo valores = g.Child("vTotTrib");
    if (!valores.IsNull()) {
        t.vTotTribFed = Moeda(valores, "vTotTribFed");
        t.vTotTribEst = Moeda(valores, "vTotTribEst");
        t.vTotTribMun = Moeda(valores, "vTotTribMun");
    }
    const TNo percentuais = g.Child("pTotTrib");
    if (!percentuais.IsNull()) {
        t.pTotTribFed = Decimal(percentuais, "pTotTribFed");
        t.pTotTribEst = Decimal(percentuais, "pTotTribEst");
        t.pTotTribMun = Decimal(percentuais, "pTotTribMun");
    }
    t.indTotTrib = StrToIndicadorTotalTributos(ok, Texto(g, "indTotTrib"));
    t.pTotTribSN = Decimal(g, "pTotTribSN");
}

}  // namespace quarv::nfse
