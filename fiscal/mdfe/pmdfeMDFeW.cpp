/*
 * Writes the MDFe tree as XML through Gerador and, on the way, replaces the parts of the tree that
 * derive from the access key. GerarXml first sets the shared state (FVersao, FVersaoDF, FUF,
 * FModelo, FChave), which the Gerar methods and DataHora read, so they depend on being called from
 * it. It then calls them in the order the layout demands of the elements. A group is opened with
 * wGrupo(name) and closed with wGrupo("/name"). Value checks made here add an alert and let the
 * writing go on, and GerarXml's result reports whether the list of alerts is empty.
 */
#include "fiscal/mdfe/pmdfeMDFeW.h"

#include <cstdio>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/dfe/pcnProcDFe.h"
#include "platform/rtl/Strings.h"

namespace quarv::mdfe {

namespace {
// A key of an issuer of an alphanumeric CNPJ goes as text: its form is
// checked by the key rule, not as digits.
TpcnTipoCampo TipoDaChave(std::string_view chave) { return chave.empty() || rtl::IsDigits(chave) ? tcEsp : tcStr; }

constexpr std::string_view MsgInvalidoMDFe = "Conteúdo inválido";
// The text ends in "Máximo " with its blank because AlertaLimite appends the number directly: a
// limit of 50 ends it in "Máximo 50".
constexpr std::string_view MsgOcorrenciasMDFe = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr std::string_view DescRNTRC = "Registro Nacional de Transportadores Rodoviários de Carga";

// A text of blanks counts as empty, unlike with the plain empty() tests used elsewhere here.
bool Cheio(std::string_view s) { return !rtl::Trim(s).empty(); }
// Drops punctuation and letters alike, so "12.345-6" becomes "123456" and a word becomes an empty
// text. Callers that accept a word must test for it first.
std::string SoDigitos(std::string_view s) { return rtl::SomenteNumeros(s); }

}  // namespace

TMDFeW::TMDFeW(TMDFe& mdfe) : MDFe(mdfe) {
    Gerador.IgnorarTagNivel = "|?xml version|MDFe xmlns|infMDFe versao|infModal versao|";
    Gerador.Opcoes.QuebraLinha.assign(1, '|');
    Gerador.Opcoes.CNPJAlfanumerico = true;   // the layout's CNPJ: [A-Z0-9]{12}[0-9]{2}
}

// The offset depends on FUF, so this gives a proper result after GerarXml has set it from ide.cUF.
std::string TMDFeW::DataHora(TDateTime d) const {
    return DataHoraParaStrUTC(d, FUF, Gerador.Opcoes.TimeZoneConf);
}

// From 3.00 the text carries the offset from UTC, 25 characters in the form
// yyyy-mm-ddThh:mm:ss-03:00. Earlier layouts take the same without the offset, 19 characters,
// which Gerador formats itself.
void TMDFeW::CampoDataHora(std::string_view ID, std::string_view TAG, TDateTime d, int ocorrencia,
                           std::string_view descricao) {
    // An unset optional date is passed as an empty text, since formatting the zero date would give
    // something that looks like a real value. A mandatory one is formatted even when it is zero.
    if (V3())
        Gerador.wCampo(tcStr, ID, TAG, 25, 25, ocorrencia, d == 0 && ocorrencia == 0 ? std::string() : DataHora(d), descricao);
    else
        Gerador.wCampo(tcDatHor, ID, TAG, 19, 19, ocorrencia, d, descricao);
}

// Called after the elements have been written, so nothing is cut off: 51 elements against a limit
// of 50 are all in the output and add one alert, while exactly 50 add none.
void TMDFeW::AlertaLimite(int quantidade, int limite, std::string_view ID, std::string_view TAG,
                          std::string_view descricao) {
    if (quantidade > limite)
        Gerador.wAlerta(ID, TAG, descricao, std::string(MsgOcorrenciasMDFe) + std::to_string(limite));
}

// Besides writing, this changes the tree: Id, cDV and cMDF are set from the key and, where a
// signature is written, its URI too.
bool TMDFeW::GerarXml() {
    Gerador.LimparArquivo();
    auto& ide = MDFe.ide;
    bool ok = false;
    FVersaoDF = DblToVersaoMDFe(ok, MDFe.infMDFe.versao);
    {
        char b[32];
        // The same two-decimal text, such as "3.00" for 3, serves mdfeProc, infMDFe and the
        // protocol, so their versao attributes can't differ.
        std::snprintf(b, sizeof b, "%.2f", MDFe.infMDFe.versao);
        FVersao = b;
    }
    // Has to precede the first DataHora call, the one for dhEmi in GerarIde.
    FUF = CodigoUFParaUF(ide.cUF);
    int tpEmis = 0;
    // Turns the code's digits into a number for the key: "12" gives 1, then 1 * 10 + 2 = 12. This
    // relies on the code consisting of digits alone.
    for (char c : TipoEmissaoParaStr(ide.tpEmis)) tpEmis = tpEmis * 10 + (c - '0');
    // A model that is not a number stops here, before anything is written.
    FModelo = TLeitor::ParaInteiroEstrito(rtl::Trim(ide.mod));
    // The check digit and numeric code are then taken back out of the finished key. Whatever cDV
    // the tree held is overwritten, and ide can't disagree with the Id that is written.
    FChave = MontarChaveAcesso(ide.cUF, ide.dhEmi, MDFe.emit.CNPJCPF, ide.serie, ide.nMDF, tpEmis, ide.cMDF, FModelo);
    MDFe.infMDFe.Id = "MDFe" + FChave;
    ide.cDV = ExtrairDigitoChave(FChave);
    ide.cMDF = ExtrairCodigoNumericoChave(FChave);

    auto& G = Gerador;
    // Kept in a variable because the same condition must decide on the closing tag at the end; the
    // wrapper is written just when there is a protocol number.
    const bool comProtocolo = Cheio(MDFe.procMDFe.nProt);
    if (comProtocolo) G.wGrupo("mdfeProc", "", {{"versao", FVersao}, {"xmlns", NAME_SPACE_MDFE}});
    G.wGrupo("MDFe", "", {{"xmlns", NAME_SPACE_MDFE}});
    G.wGrupo("infMDFe", "#001", {{"versao", FVersao}, {"Id", MDFe.infMDFe.Id}});
    GerarIde();
    GerarEmit();
    GerarInfModal();
    GerarInfDoc();
    // These two groups belong to layout 3.00 and have their place between infDoc and tot. For
    // earlier layouts they are dropped even when the tree holds data for them.
    if (V3()) {
        GerarSeg();
        GerarProdPred();
    }
    GerarTot();
    for (const auto& l : MDFe.lacres) {
        G.wGrupo("lacres", "#076");
        G.wCampo(tcStr, "#077", "nLacre", 1, 60, 1, l.nLacre, "Número dos Lacres");
        G.wGrupo("/lacres");
    }
    AlertaLimite(MDFe.lacres.Count(), 990, "#076", "lacres", "Grupo de lacres");
    for (const auto& a : MDFe.autXML) {
        G.wGrupo("autXML", "#140");
        G.wCampoCNPJCPF("#141", "#142", a.CNPJCPF);
        G.wGrupo("/autXML");
    }
    AlertaLimite(MDFe.autXML.Count(), 10, "#140", "autXML");
    const auto& ad = MDFe.infAdic;
    // Tested beforehand so that no empty infAdic group is written.
    if (!ad.infAdFisco.empty() || !ad.infCpl.empty()) {
        G.wGrupo("infAdic", "#078");
        G.wCampo(tcStr, "#079", "infAdFisco", 1, 2000, 0, ad.infAdFisco, "Informações adicionais de interesse do Fisco");
        G.wCampo(tcStr, "#080", "infCpl", 1, 2000, 0, ad.infCpl, "Informações complementares de interesse do Contribuinte");
        G.wGrupo("/infAdic");
    }
    if (V3()) GerarInfRespTec();
    G.wGrupo("/infMDFe");
    // Written after infMDFe is closed, since infMDFeSupl is its sibling, and ahead of the
    // signature.
    if (!MDFe.infMDFeSupl.qrCodMDFe.empty()) {
        G.wGrupo("infMDFeSupl", "#194");
        // The text brings its own CDATA marks. They have to reach the file unescaped, and inside
        // them the "&" of the address can stand as it is. LerFinais strips the same marks when
        // reading.
        G.wCampo(tcStr, "#196", "qrCodMDFe", 50, 1000, 1, "<![CDATA[" + MDFe.infMDFeSupl.qrCodMDFe + "]]>",
                 "Texto com o QR-Code impresso no DAMDFE", false);
        G.wGrupo("/infMDFeSupl");
    }
    if (DeveGerarAssinatura(Opcoes.GerarTagAssinatura, MDFe.signature)) {
        // The reference must equal "#" plus the Id attribute of infMDFe, which was set to "MDFe" +
        // FChave above; otherwise the signature would point at no element.
        MDFe.signature.URI = "#MDFe" + FChave;
        GerarAssinaturaXml(G, MDFe.signature);
    }
    G.wGrupo("/MDFe");
    if (comProtocolo) {
        // The protocol stands after the closed MDFe and before the end of mdfeProc.
        GerarProtMDFe();
        G.wGrupo("/mdfeProc");
    }
    // False means that there are alerts, not that writing stopped: the XML is complete either way.
    return G.ListaDeAlertas.empty();
}

// Copies the fields into the neutral record that ProtocoloXml takes, which then returns ready-made
// XML. Called when nProt is filled, and inside the open mdfeProc group.
void TMDFeW::GerarProtMDFe() {
    const auto& p = MDFe.procMDFe;
    procdfe::TCamposProtocolo c;
    c.tpAmb = p.tpAmb;
    c.verAplic = p.verAplic;
    c.chDFe = p.chMDFe;
    c.dhRecbto = p.dhRecbto;
    c.nProt = p.nProt;
    c.digVal = p.digVal;
    c.cStat = p.cStat;
    c.xMotivo = p.xMotivo;
    c.cMsg = p.cMsg;
    c.xMsg = p.xMsg;
    // The values are escaped: a reason with "&" or "<" keeps the file well-formed.
    Gerador.wTexto(procdfe::ProtocoloXml(c, "MDFe", FVersao, p.Id, DataHoraParaStr(p.dhRecbto)));
}

// ---------------------------------------------------------------------------
// Identification and issuer

void TMDFeW::GerarIde() {
    auto& ide = MDFe.ide;
    auto& G = Gerador;
    G.wGrupo("ide", "#004");
    G.wCampo(tcInt, "#005", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF");
    // The invalid code is still written; the alert comes in addition. The other validity checks in
    // these methods work in the same way.
    if (!ValidarCodigoUF(ide.cUF)) G.wAlerta("#005", "cUF", "Código IBGE da UF", MsgInvalidoMDFe);
    G.wCampo(tcStr, "#006", "tpAmb", 1, 1, 1, TipoAmbienteParaStr(ide.tpAmb), "Identificação do Ambiente");
    G.wCampo(tcStr, "#007", "tpEmit", 1, 1, 1, TpEmitenteMDFeToStr(ide.tpEmit), "Tipo do Emitente");
    // ttNenhum stands for no type given, so the element is left out instead of being written with
    // an empty code.
    if (V3() && ide.tpTransp != ttNenhum)
        G.wCampo(tcStr, "#007", "tpTransp", 1, 1, 0, TransportadorMDFeToStr(ide.tpTransp), "Tipo de Transportador");
    // Writes the number parsed in GerarXml and not the text in ide.mod, so the element agrees with
    // the model in the key and blanks around it are gone.
    G.wCampo(tcInt, "#008", "mod", 2, 2, 1, FModelo, "Modelo do Documento Fiscal");
    G.wCampo(tcInt, "#009", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
    G.wCampo(tcInt, "#010", "nMDF", 1, 9, 1, ide.nMDF, "Número do Manifesto");
    // An integer loses leading zeros, while the element needs exactly eight digits: 1234 is
    // written as "00001234". The value comes from the key so that both carry the same code.
    G.wCampo(tcStr, "#011", "cMDF", 8, 8, 1, PreencherZerosNumero(ExtrairCodigoNumericoChave(FChave), 8),
             "Código numérico que compõe a Chave de Acesso");
    G.wCampo(tcInt, "#012", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
    G.wCampo(tcStr, "#013", "modal", 1, 1, 1, ModalMDFeToStr(ide.modal), "Tipo de Modal");
    CampoDataHora("#014", "dhEmi", ide.dhEmi, 1, "Data de emissão");
    G.wCampo(tcStr, "#015", "tpEmis", 1, 1, 1, TipoEmissaoParaStr(ide.tpEmis), "Tipo de Emissão");
    G.wCampo(tcStr, "#016", "procEmi", 1, 1, 1, ProcessoEmissaoParaStr(ide.procEmi), "Processo de emissão do DF-e");
    G.wCampo(tcStr, "#017", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
    G.wCampo(tcStr, "#018", "UFIni", 2, 2, 1, ide.UFIni, "Sigla da UF");
    if (!ValidarUF(ide.UFIni)) G.wAlerta("#018", "UFIni", "Sigla da UF", MsgInvalidoMDFe);
    G.wCampo(tcStr, "#019", "UFFim", 2, 2, 1, ide.UFFim, "Sigla da UF");
    if (!ValidarUF(ide.UFFim)) G.wAlerta("#019", "UFFim", "Sigla da UF", MsgInvalidoMDFe);
    for (const auto& m : ide.infMunCarrega) {
        G.wGrupo("infMunCarrega", "#020");
        G.wCampo(tcInt, "#021", "cMunCarrega", 7, 7, 1, m.cMunCarrega, "Código do Município de Carregamento");
        G.wCampo(tcStr, "#022", "xMunCarrega", 2, 60, 1, m.xMunCarrega, "Nome do Município de Carregamento");
        G.wGrupo("/infMunCarrega");
    }
    AlertaLimite(ide.infMunCarrega.Count(), 50, "#020", "infMunCarrega");
    for (const auto& p : ide.infPercurso) {
        G.wGrupo("infPercurso", "#023");
        G.wCampo(tcStr, "#024", "UFPer", 2, 2, 1, p.UFPer, "Sigla da UF do percurso do veículo");
        G.wGrupo("/infPercurso");
    }
    AlertaLimite(ide.infPercurso.Count(), 25, "#023", "infPercurso");
    // Zero is the unset date, for which no element is written.
    if (ide.dhIniViagem > 0)
        CampoDataHora("#024a", "dhIniViagem", ide.dhIniViagem, 0, "Data e Hora previstas de Inicio da Viagem");
    if (MDFe.infMDFe.versao >= 3) {
        // Only a yes is written, as "1". The reader takes a missing element as isnNao, so a no
        // survives writing and reading without an element.
        if (ide.indCanalVerde == isnSim)
            G.wCampo(tcStr, "#027", "indCanalVerde", 1, 1, 0, "1", "Indicador de Canal Verde");
        if (ide.indCarregaPosterior == isnSim)
            G.wCampo(tcStr, "#028", "indCarregaPosterior", 1, 1, 0, "1", "Indicador de Carregamento Posterior");
    }
    G.wGrupo("/ide");
}

void TMDFeW::GerarEmit() {
    const auto& e = MDFe.emit;
    auto& G = Gerador;
    G.wGrupo("emit", "#025");
    G.wCampoCNPJCPF("#026", "#026a", e.CNPJCPF);
    G.wCampo(tcStr, "#027", "IE", 2, 14, 1, SoDigitos(e.IE), "Inscrição Estadual");
    // The check is optional and gets the number as it is in the tree, along with the state of the
    // address, because the rules for it differ between states.
    if (Opcoes.ValidarInscricoes && !ValidarIE(e.IE, e.enderEmit.UF))
        G.wAlerta("#027", "IE", "Inscrição Estadual", MsgInvalidoMDFe);
    G.wCampo(tcStr, "#028", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
    G.wCampo(tcStr, "#029", "xFant", 1, 60, 0, e.xFant, "Nome fantasia");
    const auto& d = e.enderEmit;
    // Working copies: NormatizarMunicipio may change what it is given, and the issuer's data in
    // the tree shall stay as entered. The elements below take code, name and state from the
    // copies.
    int cMun = d.cMun;
    std::string xMun = d.xMun, UF = d.UF;
    NormatizarMunicipio(cMun, xMun, UF, false, Opcoes.NormatizarMunicipios, Opcoes.PathArquivoMunicipios);
    G.wGrupo("enderEmit", "#030");
    G.wCampo(tcStr, "#031", "xLgr", 2, 60, 1, d.xLgr, "Logradouro");
    G.wCampo(tcStr, "#032", "nro", 1, 60, 1, d.nro, "Número do Logradouro");
    G.wCampo(tcStr, "#033", "xCpl", 1, 60, 0, d.xCpl, "Complemento");
    G.wCampo(tcStr, "#034", "xBairro", 2, 60, 1, d.xBairro, "Bairro");
    G.wCampo(tcInt, "#035", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
    if (!ValidarCodigoMunicipio(d.cMun)) G.wAlerta("#035", "cMun", "Código IBGE do município", MsgInvalidoMDFe);
    G.wCampo(tcStr, "#036", "xMun", 1, 60, 1, xMun, "Nome do município");
    G.wCampo(tcInt, "#037", "CEP", 8, 8, 0, d.CEP, "CEP");
    G.wCampo(tcStr, "#038", "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarUF(UF)) G.wAlerta("#038", "UF", "Sigla da UF", MsgInvalidoMDFe);
    G.wCampo(tcStr, "#039", "fone", 7, 12, 0, SoDigitos(d.fone), "Telefone");
    G.wCampo(tcStr, "#040", "email", 1, 60, 0, d.email, "Endereço de E-mail");
    G.wGrupo("/enderEmit");
    G.wGrupo("/emit");
}

// ---------------------------------------------------------------------------
// Modals

void TMDFeW::GerarInfModal() {
    // The modal has a version of its own, derived from the layout version and the kind of modal,
    // so both must be known here.
    Gerador.wGrupo("infModal", "#041", {{"versaoModal", VersaoModalMDFeToStr(FVersaoDF, MDFe.ide.modal)}});
    // ide.modal alone decides which group is written. Data in the tree for another modal is left
    // out without an alert.
    switch (MDFe.ide.modal) {
        case moRodoviario: GerarRodo(); break;
        case moAereo: GerarAereo(); break;
        case moAquaviario: GerarAquav(); break;
        case moFerroviario: GerarFerrov(); break;
    }
    Gerador.wGrupo("/infModal");
}

// id is the number of the first field code, and the others follow it. With 11, for veicTracao,
// RNTRC is #13, IE #15 and tpProp #17, just before condutor's #18. With 31, for a trailer, they
// run from #31 to #37, just before tpCar's #38.
void TMDFeW::GerarProp(const Tprop& p, int id) {
    // An owner exists as soon as document, RNTRC or name is filled. A lone IE or UF doesn't bring
    // the group about.
    if (!Cheio(p.CNPJCPF) && !Cheio(p.RNTRC) && !Cheio(p.xNome)) return;
    auto& G = Gerador;
    auto ID = [](int n) { return "#" + std::to_string(n); };
    G.wGrupo("prop", id == 11 ? "#32" : "#30");
    G.wCampoCNPJCPF(ID(id), ID(id + 1), p.CNPJCPF);
    G.wCampo(tcStr, ID(id + 2), "RNTRC", 8, 8, 1, SoDigitos(p.RNTRC), DescRNTRC);
    G.wCampo(tcStr, ID(id + 3), "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
    // "ISENTO" and an empty registration go out as they stand, with a minimum length of 0.
    // SoDigitos would reduce the word to nothing; for other values it just removes the
    // punctuation.
    if (p.IE == "ISENTO" || p.IE.empty())
        G.wCampo(tcStr, ID(id + 4), "IE", 0, 14, 1, p.IE, "Inscrição Estadual");
    else
        G.wCampo(tcStr, ID(id + 4), "IE", 2, 14, 1, SoDigitos(p.IE), "Inscrição Estadual");
    if (!p.IE.empty() && Opcoes.ValidarInscricoes && !ValidarIE(p.IE, p.UF))
        G.wAlerta(ID(id + 4), "IE", "Inscrição Estadual", MsgInvalidoMDFe);
    G.wCampo(tcStr, ID(id + 5), "UF", 2, 2, 1, p.UF, "Sigla da UF");
    if (!ValidarUF(p.UF)) G.wAlerta(ID(id + 5), "UF", "Sigla da UF", MsgInvalidoMDFe);
    G.wCampo(tcStr, ID(id + 6), "tpProp", 1, 1, 1, TipoProprietarioParaStr(p.tpProp), "Tipo de Proprietário");
    G.wGrupo("/prop");
}

// Serves two places in the tree: infANTT's toll vouchers from 3.00 on and rodo's own before that.
// Without a disp there is no group, so a categCombVeic alone isn't written.
void TMDFeW::GerarValePed(const TvalePed& vale) {
    if (vale.disp.Count() == 0) return;
    auto& G = Gerador;
    G.wGrupo("valePed", "#23");
    for (const auto& d : vale.disp) {
        G.wGrupo("disp", "#24");
        G.wCampo(tcStr, "#25", "CNPJForn", 14, 14, 1, d.CNPJForn, "CNPJ da empresa fornecedora do Vale-Pedágio");
        constexpr std::string_view descPg = "CNPJ do responsável pelo pagamento do Vale-Pedágio";
        // The field holds a CNPJ or a CPF and its length tells which: 14 characters give CNPJPg,
        // others CPFPg. Layouts before 3.00 are given CNPJPg whatever the length.
        if (!V3() || d.CNPJPg.size() == 14)
            G.wCampo(tcStr, "#26", "CNPJPg", 14, 14, 0, d.CNPJPg, descPg);
        else
            G.wCampo(tcStr, "#26", "CPFPg", 11, 11, 0, d.CNPJPg, descPg);
        G.wCampo(tcStr, "#27", "nCompra", 1, 20, 0, d.nCompra, "Número do comprovante de compra");
        if (V3()) {
            G.wCampo(tcDe2, "#20", "vValePed", 1, 15, 1, d.vValePed, "Valor do Vale-Pedagio");
            G.wCampo(tcStr, "#", "tpValePed", 1, 2, 0, TpValePedToStr(d.tpValePed), "Tipo de Vale Pedágio");
        }
        G.wGrupo("/disp");
    }
    AlertaLimite(vale.disp.Count(), 990, "#24", "disp");
    // Comes after the disp elements because the layout wants it there, although the reader picks
    // it up before them.
    if (V3())
        G.wCampo(tcStr, "#", "categCombVeic", 1, 2, 0, CategCombVeicToStr(vale.categCombVeic),
                 "Categoria de Combinação Veicular");
    G.wGrupo("/valePed");
}

void TMDFeW::GerarInfPag(const TinfPagCollectionItem& p) {
    auto& G = Gerador;
    G.wGrupo("infPag", "#");
    G.wCampo(tcStr, "#", "xNome", 2, 60, 0, p.xNome, "Razão social ou Nome");
    // Either the foreign identification or CNPJ/CPF is written; the foreign one wins when both are
    // filled.
    if (!p.idEstrangeiro.empty())
        G.wCampo(tcStr, "#", "idEstrangeiro", 2, 20, 0, p.idEstrangeiro, "Identificação do Estrangeiro");
    else
        G.wCampoCNPJCPF("#", "#", p.CNPJCPF);
    for (const auto& c : p.Comp) {
        G.wGrupo("Comp", "#");
        G.wCampo(tcStr, "#", "tpComp", 2, 2, 1, TpCompMDFeToStr(c.tpComp), "Tipo de Componente de Pagamento do Frete");
        G.wCampo(tcDe2, "#", "vComp", 1, 15, 1, c.vComp, "Valor do Componente de Pagamento do Frete");
        G.wCampo(tcStr, "#", "xComp", 2, 60, 0, c.xComp, "Descrição do Componente de Pagamento do Frete (Outros)");
        G.wGrupo("/Comp");
    }
    AlertaLimite(p.Comp.Count(), 990, "#", "Comp");
    G.wCampo(tcDe2, "#", "vContrato", 1, 15, 1, p.vContrato, "Valor do Contrato");
    G.wCampo(tcStr, "#", "indAltoDesemp", 1, 1, 0, IndAltoDesempToStr(p.indAltoDesemp), "");
    G.wCampo(tcStr, "#", "indPag", 1, 1, 1, IndPagMDFeToStr(p.indPag), "Indicador da forma de pagamento");
    G.wCampo(tcDe2, "#", "vAdiant", 1, 15, 0, p.vAdiant, "Valor do Adiantamento");
    if (p.indAntecipaAdiant == isnSim) G.wCampo(tcStr, "#", "indAntecipaAdiant", 1, 1, 1, "1", "");
    // Instalments are written for payment by instalments alone. Those left in the tree under
    // another indPag are ignored, and so is their limit.
    if (p.indPag == ipPrazo) {
        for (const auto& z : p.infPrazo) {
            G.wGrupo("infPrazo", "#");
            // Exactly three digits are required, so instalment 2 goes out as "002".
            G.wCampo(tcStr, "#", "nParcela", 3, 3, 1, PreencherZerosNumero(z.nParcela, 3), "Numero da Parcela");
            G.wCampo(tcDat, "#", "dVenc", 10, 10, 1, z.dVenc, "Data de vencimento");
            G.wCampo(tcDe2, "#", "vParcela", 1, 15, 1, z.vParcela, "Valor da Parcela");
            G.wGrupo("/infPrazo");
        }
        AlertaLimite(p.infPrazo.Count(), 990, "#", "infPrazo");
    }
    G.wCampo(tcStr, "#", "tpAntecip", 1, 1, 0, TpAntecipToStr(p.tpAntecip), "Tipo de Permissão de Antecipação das parcelas");
    const auto& b = p.infBanc;
    // This group is opened for every payment. PIX goes before CNPJIPEF, and that before bank and
    // branch. With all of them empty the last branch runs, and it passes both of its fields as
    // mandatory.
    G.wGrupo("infBanc", "#");
    if (!b.PIX.empty()) {
        G.wCampo(tcStr, "#", "PIX", 2, 60, 1, b.PIX, "Chave PIX");
    } else if (!b.CNPJIPEF.empty()) {
        G.wCampo(tcStr, "#", "CNPJIPEF", 14, 14, 1, b.CNPJIPEF, "CNPJ da Instituição de pagamento Eletrônico do Frete");
    } else {
        G.wCampo(tcStr, "#", "codBanco", 3, 5, 1, b.codBanco, "Código do Banco");
        G.wCampo(tcStr, "#", "codAgencia", 1, 10, 1, b.codAgencia, "Código da Agência");
    }
    G.wGrupo("/infBanc");
    G.wGrupo("/infPag");
}

void TMDFeW::GerarInfANTT() {
    const auto& a = MDFe.rodo.infANTT;
    // Nothing is written when the registration is blank and the four lists are empty. One of them
    // is enough to open the group, which is why RNTRC is optional inside it.
    if (!Cheio(a.RNTRC) && a.infCIOT.Count() == 0 && a.valePed.disp.Count() == 0 &&
        a.infContratante.Count() == 0 && a.infPag.Count() == 0)
        return;
    auto& G = Gerador;
    G.wGrupo("infANTT", "#02");
    G.wCampo(tcStr, "#02", "RNTRC", 8, 8, 0, SoDigitos(a.RNTRC), DescRNTRC);
    for (const auto& c : a.infCIOT) {
        G.wGrupo("infCIOT", "#04");
        G.wCampo(tcStr, "#05", "CIOT", 12, 12, 0, c.CIOT, "Código Identificador da Operação de Transporte");
        G.wCampoCNPJCPF("#06", "#07", c.CNPJCPF);
        G.wGrupo("/infCIOT");
    }
    AlertaLimite(a.infCIOT.Count(), 990, "#04", "infCIOT");
    GerarValePed(a.valePed);
    for (const auto& c : a.infContratante) {
        G.wGrupo("infContratante", "#15");
        G.wCampo(tcStr, "#", "xNome", 2, 60, 0, c.xNome, "Razão social ou Nome");
        if (!c.idEstrangeiro.empty())
            G.wCampo(tcStr, "#", "idEstrangeiro", 2, 20, 0, c.idEstrangeiro, "Identificação do Estrangeiro");
        else
            G.wCampoCNPJCPF("#16", "#17", c.CNPJCPF);
        // The contract needs both its number and an amount other than zero. With just one of the
        // two the whole infContrato group is left out.
        if (!c.infContrato.NroContrato.empty() && c.infContrato.vContratoGlobal != 0) {
            G.wGrupo("infContrato", "#22");
            G.wCampo(tcStr, "#23", "NroContrato", 1, 20, 1, c.infContrato.NroContrato, "Numero do Contrato do Transportador");
            G.wCampo(tcDe2, "#24", "vContratoGlobal", 1, 15, 1, c.infContrato.vContratoGlobal, "Valor Global do Contrato");
            G.wGrupo("/infContrato");
        }
        G.wGrupo("/infContratante");
    }
    AlertaLimite(a.infContratante.Count(), 990, "#15", "infContratante");
    // infPag closes infANTT, after the contracting parties; GerarInfPag writes one complete
    // payment per call.
    for (const auto& p : a.infPag) GerarInfPag(p);
    AlertaLimite(a.infPag.Count(), 990, "#", "infPag");
    G.wGrupo("/infANTT");
}

void TMDFeW::GerarRodo() {
    const auto& r = MDFe.rodo;
    auto& G = Gerador;
    G.wGrupo("rodo", "#01");
    // From 3.00 on RNTRC and CIOT live inside infANTT; before that they are direct children of
    // rodo and come from r itself.
    if (V3()) {
        GerarInfANTT();
    } else {
        G.wCampo(tcStr, "#02", "RNTRC", 8, 8, 0, SoDigitos(r.RNTRC), DescRNTRC);
        G.wCampo(tcStr, "#03", "CIOT", 12, 12, 0, r.CIOT, "Código Identificador da Operação de Transporte");
    }
    const auto& v = r.veicTracao;
    // Written even if no vehicle data is filled in, so that Gerador can check mandatory fields
    // such as placa and tara.
    G.wGrupo("veicTracao", "#04");
    G.wCampo(tcStr, "#05", "cInt", 1, 10, 0, v.cInt, "Código interno do veículo");
    G.wCampo(tcStr, "#06", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
    G.wCampo(tcStr, "#06a", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM");
    G.wCampo(tcInt, "#07", "tara", 1, 6, 1, v.tara, "Tara em KG");
    G.wCampo(tcInt, "#08", "capKG", 1, 6, 0, v.capKG, "Capacidade em KG");
    G.wCampo(tcInt, "#09", "capM3", 1, 3, 0, v.capM3, "Capacidade em m3");
    // The owner comes between the capacities and the drivers; the number 11 makes its field codes
    // fill the gap between #09 and #18.
    GerarProp(v.prop, 11);
    for (const auto& c : v.condutor) {
        G.wGrupo("condutor", "#18");
        G.wCampo(tcStr, "#19", "xNome", 2, 60, 1, c.xNome, "Razão social ou Nome");
        G.wCampo(tcStr, "#20", "CPF", 11, 11, 1, c.CPF, "CPF");
        G.wGrupo("/condutor");
    }
    AlertaLimite(v.condutor.Count(), 10, "#18", "condutor");
    G.wCampo(tcStr, "#21", "tpRod", 2, 2, 1, TipoRodadoParaStr(v.tpRod), "Tipo de Rodado");
    G.wCampo(tcStr, "#22", "tpCar", 2, 2, 1, TipoCarroceriaParaStr(v.tpCar), "Tipo de Carroceria");
    G.wCampo(tcStr, "#23", "UF", 2, 2, 0, v.UF, "Sigla da UF");
    // The state is optional, so an empty one is no error; just a filled but unknown one is
    // alerted.
    if (!v.UF.empty() && !ValidarUF(v.UF)) G.wAlerta("#23", "UF", "Sigla da UF", MsgInvalidoMDFe);
    G.wGrupo("/veicTracao");
    for (const auto& b : r.veicReboque) {
        G.wGrupo("veicReboque", "#24");
        G.wCampo(tcStr, "#25", "cInt", 1, 10, 0, b.cInt, "Código interno do veículo");
        G.wCampo(tcStr, "#26", "placa", 1, 7, 1, b.placa, "Placa do Veículo");
        G.wCampo(tcStr, "#26a", "RENAVAM", 9, 11, 0, b.RENAVAM, "RENAVAM");
        G.wCampo(tcInt, "#27", "tara", 1, 6, 1, b.tara, "Tara em KG");
        // capKG is mandatory for a trailer (occurrence 1), whereas the towing vehicle above may
        // leave it out (occurrence 0).
        G.wCampo(tcInt, "#28", "capKG", 1, 6, 1, b.capKG, "Capacidade em KG");
        G.wCampo(tcInt, "#29", "capM3", 1, 3, 0, b.capM3, "Capacidade em m3");
        GerarProp(b.prop, 31);
        G.wCampo(tcStr, "#38", "tpCar", 2, 2, 1, TipoCarroceriaParaStr(b.tpCar), "Tipo de Carroceria");
        G.wCampo(tcStr, "#39", "UF", 2, 2, 0, b.UF, "Sigla da UF");
        if (!b.UF.empty() && !ValidarUF(b.UF)) G.wAlerta("#39", "UF", "Sigla da UF", MsgInvalidoMDFe);
        G.wGrupo("/veicReboque");
    }
    AlertaLimite(r.veicReboque.Count(), 3, "#15", "veicReboque");
    // The counterpart of the voucher group in infANTT: each layout writes it in one of the two
    // places, so it can't appear twice.
    if (!V3()) GerarValePed(r.valePed);
    G.wCampo(tcStr, "#45", "codAgPorto", 1, 16, 0, r.codAgPorto, "Código de Agendamento no Porto");
    // The seals close the rodo group and exist from layout 3.00 on.
    if (V3()) {
        for (const auto& l : r.lacRodo) {
            G.wGrupo("lacRodo", "#57");
            G.wCampo(tcStr, "#58", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
            G.wGrupo("/lacRodo");
        }
        AlertaLimite(r.lacRodo.Count(), 990, "#57", "lacRodo");
    }
    G.wGrupo("/rodo");
}

// All fields except dVoo are mandatory, and there is no difference between layouts.
void TMDFeW::GerarAereo() {
    const auto& a = MDFe.aereo;
    auto& G = Gerador;
    G.wGrupo("aereo", "#01");
    G.wCampo(tcStr, "#02", "nac", 1, 4, 1, a.nac, "Marca da Nacionalidade da Aeronave");
    G.wCampo(tcStr, "#03", "matr", 1, 6, 1, a.matr, "Marca da Matricula da Aeronave");
    G.wCampo(tcStr, "#04", "nVoo", 5, 9, 1, a.nVoo, "Número do Vôo");
    G.wCampo(tcStr, "#05", "cAerEmb", 3, 4, 1, a.cAerEmb, "Aeródromo de Embarque");
    G.wCampo(tcStr, "#06", "cAerDes", 3, 4, 1, a.cAerDes, "Aeródromo de Destino");
    G.wCampo(tcDat, "#07", "dVoo", 10, 10, 0, a.dVoo, "Data do Vôo");
    G.wGrupo("/aereo");
}

void TMDFeW::GerarAquav() {
    const auto& a = MDFe.aquav;
    auto& G = Gerador;
    G.wGrupo("aquav", "#01");
    // One field replaces the other: the shipping agency's CNPJ before 3.00, the ship's irin from
    // 3.00 on. Both are mandatory in their layout, so writing the wrong one would break the
    // sequence.
    if (!V3())
        G.wCampo(tcStr, "#02", "CNPJAgeNav", 14, 14, 1, a.CNPJAgeNav, "CNPJ da Agência de Navegação");
    else
        G.wCampo(tcStr, "#03", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado");
    G.wCampo(tcStr, "#04", "tpEmb", 2, 2, 1, a.tpEmb, "Tipo de Embarcação");
    G.wCampo(tcStr, "#05", "cEmbar", 1, 10, 1, a.cEmbar, "Código da Embarcação");
    G.wCampo(tcStr, "#06", "xEmbar", 1, 60, 1, a.xEmbar, "Nome da Embarcação");
    G.wCampo(tcStr, "#07", "nViag", 1, 10, 1, a.nViag, "Número da Viagem");
    G.wCampo(tcStr, "#08", "cPrtEmb", 1, 5, 1, a.cPrtEmb, "Código do Porto de Embarque");
    G.wCampo(tcStr, "#09", "cPrtDest", 1, 5, 1, a.cPrtDest, "Código do Porto de Destino");
    // Optional additions of 3.00, which have to stand between the ports and the terminals.
    if (V3()) {
        G.wCampo(tcStr, "#10", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo");
        G.wCampo(tcStr, "#11", "tpNav", 1, 1, 0, TipoNavegacaoParaStr(a.tpNav), "Tipo de Navegação");
    }
    for (const auto& t : a.infTermCarreg) {
        G.wGrupo("infTermCarreg", "#12");
        G.wCampo(tcStr, "#13", "cTermCarreg", 1, 8, 1, t.cTermCarreg, "Código do Terminal de Carregamento");
        G.wCampo(tcStr, "#13", "xTermCarreg", 1, 60, 1, t.xTermCarreg, "Nome do Terminal de Carregamento");
        G.wGrupo("/infTermCarreg");
    }
    AlertaLimite(a.infTermCarreg.Count(), 5, "#12", "infTermCarreg");
    for (const auto& t : a.infTermDescarreg) {
        G.wGrupo("infTermDescarreg", "#14");
        G.wCampo(tcStr, "#15", "cTermDescarreg", 1, 8, 1, t.cTermDescarreg, "Código do Terminal de Descarregamento");
        G.wCampo(tcStr, "#15", "xTermDescarreg", 1, 60, 1, t.xTermDescarreg, "Nome do Terminal de Descarregamento");
        G.wGrupo("/infTermDescarreg");
    }
    AlertaLimite(a.infTermDescarreg.Count(), 5, "#14", "infTermDescarreg");
    for (const auto& e : a.infEmbComb) {
        G.wGrupo("infEmbComb", "#16");
        G.wCampo(tcStr, "#17", "cEmbComb", 1, 10, 1, e.cEmbComb, "Código da Embarcação do comboio");
        // The combined vessel itself is written in either layout; the barge name belongs to 3.00
        // alone, where it is mandatory.
        if (V3()) G.wCampo(tcStr, "#18", "xBalsa", 1, 60, 1, e.xBalsa, "Identificador da Balsa");
        G.wGrupo("/infEmbComb");
    }
    AlertaLimite(a.infEmbComb.Count(), 30, "#16", "infEmbComb");
    for (const auto& u : a.infUnidCargaVazia) {
        G.wGrupo("infUnidCargaVazia", "#019");
        G.wCampo(tcStr, "#020", "idUnidCargaVazia", 1, 20, 1, u.idUnidCargaVazia, "Identificação da Unidade de Carga");
        G.wCampo(tcStr, "#021", "tpUnidCargaVazia", 1, 1, 1, TipoUnidadeCargaParaStr(u.tpUnidCargaVazia),
                 "Tipo de Unidade de Carga");
        G.wGrupo("/infUnidCargaVazia");
    }
    AlertaLimite(a.infUnidCargaVazia.Count(), 999, "#19", "infUnidCargaVazia");
    // Empty transport units are left out for earlier layouts, while the empty cargo units above
    // are written for both.
    if (V3()) {
        for (const auto& u : a.infUnidTranspVazia) {
            G.wGrupo("infUnidTranspVazia", "#022");
            G.wCampo(tcStr, "#023", "idUnidTranspVazia", 1, 20, 1, u.idUnidTranspVazia,
                     "Identificação da Unidade de Transporte");
            G.wCampo(tcStr, "#024", "tpUnidTranspVazia", 1, 1, 1, TipoUnidadeTransporteParaStr(u.tpUnidTranspVazia),
                     "Tipo de Unidade de Transporte");
            G.wGrupo("/infUnidTranspVazia");
        }
        AlertaLimite(a.infUnidTranspVazia.Count(), 999, "#22", "infUnidTranspVazia");
    }
    G.wGrupo("/aquav");
}

void TMDFeW::GerarFerrov() {
    const auto& f = MDFe.ferrov;
    auto& G = Gerador;
    G.wGrupo("ferrov", "#01");
    G.wGrupo("trem", "#02");
    G.wCampo(tcStr, "#03", "xPref", 1, 10, 1, f.xPref, "Prefixo do Trem");
    // An unset departure time is skipped here, ahead of the formatting, for both forms of date.
    if (f.dhTrem != 0) CampoDataHora("#04", "dhTrem", f.dhTrem, 0, "Data e Hora de liberação do Trem na origem");
    G.wCampo(tcStr, "#05", "xOri", 1, 3, 1, f.xOri, "Origem do Trem");
    G.wCampo(tcStr, "#06", "xDest", 1, 3, 1, f.xDest, "Destino do Trem");
    G.wCampo(tcInt, "#07", "qVag", 1, 3, 1, f.qVag, "Quantidade de vagões carregados");
    G.wGrupo("/trem");
    for (const auto& v : f.vag) {
        G.wGrupo("vag", "#08");
        // The weights and the wagon type come before serie and exist from 3.00 on; earlier layouts
        // begin with serie.
        if (MDFe.infMDFe.versao >= 3) {
            G.wCampo(tcDe3, "#09", "pesoBC", 1, 7, 1, v.pesoBC, "****");
            G.wCampo(tcDe3, "#10", "pesoR", 1, 7, 1, v.pesoR, "****");
            G.wCampo(tcStr, "#11", "tpVag", 1, 3, 0, v.tpVag, "****");
        }
        G.wCampo(tcStr, "#12", "serie", 3, 3, 1, v.serie, "Número de série");
        G.wCampo(tcInt, "#13", "nVag", 1, 8, 1, v.nVag, "Número de Identificação do vagão");
        G.wCampo(tcInt, "#14", "nSeq", 1, 3, 0, v.nSeq, "Sequência do vagão na composição");
        G.wCampo(tcDe3, "#15", "TU", 1, 7, 1, v.TU, "Tonelada Útil");
        G.wGrupo("/vag");
    }
    AlertaLimite(f.vag.Count(), 990, "#08", "vag");
    G.wGrupo("/ferrov");
}

// ---------------------------------------------------------------------------
// Documents

void TMDFeW::GerarUnidades(const TinfUnidTranspCTeCollection& lista) {
    auto& G = Gerador;
    for (const auto& t : lista) {
        G.wGrupo("infUnidTransp", "#051");
        G.wCampo(tcStr, "#052", "tpUnidTransp", 1, 1, 1, TipoUnidadeTransporteParaStr(t.tpUnidTransp),
                 "Tipo de Unidade de Transporte");
        G.wCampo(tcStr, "#053", "idUnidTransp", 1, 20, 1, t.idUnidTransp, "Identificação da Unidade de Transporte");
        for (const auto& l : t.lacUnidTransp) {
            G.wGrupo("lacUnidTransp", "#054");
            G.wCampo(tcStr, "#055", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
            G.wGrupo("/lacUnidTransp");
        }
        for (const auto& c : t.infUnidCarga) {
            G.wGrupo("infUnidCarga", "#056");
            G.wCampo(tcStr, "#057", "tpUnidCarga", 1, 1, 1, TipoUnidadeCargaParaStr(c.tpUnidCarga), "Tipo de Unidade de Carga");
            G.wCampo(tcStr, "#058", "idUnidCarga", 1, 20, 1, c.idUnidCarga, "Identificação da Unidade de Carga");
            for (const auto& l : c.lacUnidCarga) {
                G.wGrupo("lacUnidCarga", "#059");
                G.wCampo(tcStr, "#060", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
                G.wGrupo("/lacUnidCarga");
            }
            // Seals first and quantity last, the same order as in the enclosing transport unit.
            G.wCampo(tcDe2, "#061", "qtdRat", 1, 5, 0, c.qtdRat, "Quantidade Rateada");
            G.wGrupo("/infUnidCarga");
        }
        G.wCampo(tcDe2, "#062", "qtdRat", 1, 5, 0, t.qtdRat, "Quantidade Rateada");
        G.wGrupo("/infUnidTransp");
    }
}

// Does nothing before layout 3.00, so callers needn't ask. idLimite is the field code to name if
// the limit is exceeded, as it differs between CT-e and the other documents.
void TMDFeW::GerarPeri(const TPeriCTeCollection& lista, std::string_view idLimite) {
    if (!V3()) return;
    auto& G = Gerador;
    for (const auto& p : lista) {
        G.wGrupo("peri", "#89");
        G.wCampo(tcStr, "#90", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
        G.wCampo(tcStr, "#91", "xNomeAE", 1, 150, 1, p.xNomeAE, "Nome apropriado para embarque do produto");
        G.wCampo(tcStr, "#92", "xClaRisco", 1, 40, 1, p.xClaRisco, "Classe e Risco secundário");
        G.wCampo(tcStr, "#93", "grEmb", 1, 6, 0, p.grEmb, "Grupo de Embalagem");
        G.wCampo(tcStr, "#94", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto");
        G.wCampo(tcStr, "#95", "qVolTipo", 1, 60, 0, p.qVolTipo, "Quantidade e tipo de volumes");
        G.wGrupo("/peri");
    }
    AlertaLimite(lista.Count(), 990, idLimite, "peri");
}

void TMDFeW::GerarInfDoc() {
    auto& G = Gerador;
    const auto& municipios = MDFe.infDoc.infMunDescarga;
    // Decides which documents a municipality lists: a service provider gets infCTe and infCT, any
    // other issuer infNFe and infNF. Lists of the other kind are passed over without an alert.
    const bool prestador = MDFe.ide.tpEmit == emPrestadorServico;
    G.wGrupo("infDoc", "#040");
    for (const auto& m : municipios) {
        G.wGrupo("infMunDescarga", "#045");
        G.wCampo(tcInt, "#046", "cMunDescarga", 7, 7, 1, m.cMunDescarga, "Código IBGE do município");
        if (!ValidarCodigoMunicipio(m.cMunDescarga))
            G.wAlerta("#045", "cMunDescarga", "Código IBGE do município", MsgInvalidoMDFe);
        G.wCampo(tcStr, "#046", "xMunDescarga", 2, 60, 1, m.xMunDescarga, "Nome do município");
        if (prestador) {
            for (const auto& c : m.infCTe) {
                G.wGrupo("infCTe", "#048");
                const std::string chave = CaracteresChave(c.chCTe);
                // TipoDaChave gives the field a text type when the key contains letters and a
                // digit type otherwise. An empty key goes with the digit type.
                G.wCampo(TipoDaChave(chave), "#049", "chCTe", 44, 44, 1, chave, "Chave de acesso do CT-e referenciado");
                // An empty key is left to the mandatory field above; the key rule is applied to
                // filled ones, which avoids a second alert for the same gap.
                if (!chave.empty() && !ValidarChaveAcesso(chave))
                    G.wAlerta("#049", "chCTe", "Chave de acesso do CT-e referenciado", MsgInvalidoMDFe);
                G.wCampo(tcStr, "#050", "SegCodBarra", 36, 36, 0, c.SegCodBarra, "Segundo código de barras");
                if (V3()) G.wCampo(tcStr, "#050", "indReentrega", 1, 1, 0, c.indReentrega, "Indicador de reentrega");
                GerarUnidades(c.infUnidTransp);
                GerarPeri(c.peri, "#89");
                if (V3()) {
                    const auto& e = c.infEntregaParcial;
                    // Partial delivery is written for the air modal alone, and when at least one
                    // quantity isn't zero. Then both are written, even if the other is zero.
                    if (MDFe.ide.modal == moAereo && (e.qtdTotal != 0 || e.qtdParcial != 0)) {
                        G.wGrupo("infEntregaParcial", "#96");
                        G.wCampo(tcDe4, "#97", "qtdTotal", 1, 15, 1, e.qtdTotal, "Quantidade Total");
                        G.wCampo(tcDe4, "#98", "qtdParcial", 1, 15, 1, e.qtdParcial, "Quantidade Parcial");
                        G.wGrupo("/infEntregaParcial");
                    }
                    // Written as "1" for a yes and left out for other values, like the yes
                    // indicators in ide.
                    if (c.indPrestacaoParcial == tieSim) G.wCampo(tcStr, "#99", "indPrestacaoParcial", 1, 1, 1, "1", "");
                    for (const auto& n : c.infNFePrestParcial) {
                        G.wGrupo("infNFePrestParcial", "#100");
                        G.wCampo(tcStr, "#101", "chNFe", 44, 44, 1, n.chNFe, "Chave do DFe");
                        G.wGrupo("/infNFePrestParcial");
                    }
                }
                G.wGrupo("/infCTe");
            }
            AlertaLimite(m.infCTe.Count(), 20000, "#048", "infCTe");
            for (const auto& c : m.infCT) {
                // A paper CT has no access key, so it is identified by number, series, subseries
                // and date.
                G.wGrupo("infCT", "#051");
                G.wCampo(tcStr, "#052", "nCT", 1, 20, 1, c.nCT, "Número do CT");
                G.wCampo(tcInt, "#053", "serie", 1, 3, 1, c.serie, "Série do Documento Fiscal");
                G.wCampo(tcInt, "#054", "subser", 1, 2, 1, c.subser, "Subsérie do CT");
                G.wCampo(tcDat, "#055", "dEmi", 10, 10, 1, c.dEmi, "Data de emissão");
                G.wCampo(tcDe2, "#056", "vCarga", 1, 15, 1, c.vCarga, "Valor do documento");
                GerarUnidades(c.infUnidTransp);
                G.wGrupo("/infCT");
            }
            AlertaLimite(m.infCT.Count(), 10000, "#051", "infCT");
        } else {
            for (const auto& n : m.infNFe) {
                G.wGrupo("infNFe", "#057");
                const std::string chave = CaracteresChave(n.chNFe);
                G.wCampo(TipoDaChave(chave), "#058", "chNFe", 44, 44, 1, chave, "Chave de acesso das NF-e referenciadas");
                if (!chave.empty() && !ValidarChaveAcesso(chave))
                    G.wAlerta("#058", "chNFe", "Chave de acesso das NF-e referenciadas", MsgInvalidoMDFe);
                G.wCampo(tcStr, "#059", "SegCodBarra", 36, 36, 0, n.SegCodBarra, "Segundo código de barras");
                if (V3()) G.wCampo(tcStr, "#050", "indReentrega", 1, 1, 0, n.indReentrega, "Indicador de reentrega");
                GerarUnidades(n.infUnidTransp);
                GerarPeri(n.peri, "#369");
                G.wGrupo("/infNFe");
            }
            AlertaLimite(m.infNFe.Count(), 20000, "#057", "infNFe");
            for (const auto& n : m.infNF) {
                G.wGrupo("infNF", "#060");
                G.wCampoCNPJ("#061", n.CNPJ, 1058, true);
                G.wCampo(tcStr, "#062", "UF", 2, 2, 1, n.UF, "Sigla da UF");
                // The tree holds a number but the layout a text of up to 20 characters, hence the
                // conversion and the tcStr type.
                G.wCampo(tcStr, "#063", "nNF", 1, 20, 1, std::to_string(n.nNF), "Numero do Documento Fiscal");
                G.wCampo(tcInt, "#064", "serie", 1, 3, 1, n.serie, "Série do Documento Fiscal");
                G.wCampo(tcDat, "#065", "dEmi", 10, 10, 1, n.dEmi, "Data de emissão");
                G.wCampo(tcDe2, "#066", "vNF", 1, 15, 1, n.vNF, "Valor do documento");
                G.wCampo(tcInt, "#067", "PIN", 2, 9, 0, n.PIN, "PIN SUFRAMA");
                GerarUnidades(n.infUnidTransp);
                G.wGrupo("/infNF");
            }
            AlertaLimite(m.infNF.Count(), 10000, "#060", "infNF");
        }
        // Independent of the choice by tpEmit above: with the waterway modal a municipality can
        // list transported manifests beside its CT-e or NF-e.
        if (MDFe.ide.modal == moAquaviario) {
            for (const auto& t : m.infMDFeTransp) {
                G.wGrupo("infMDFeTransp", "#057");
                const std::string chave = CaracteresChave(t.chMDFe);
                G.wCampo(TipoDaChave(chave), "#058", "chMDFe", 44, 44, 1, chave, "Chave de acesso do MDF-e transportado");
                if (!chave.empty() && !ValidarChaveAcesso(chave))
                    G.wAlerta("#058", "chMDFe", "Chave de acesso do MDF-e transportado", MsgInvalidoMDFe);
                if (V3()) G.wCampo(tcStr, "#050", "indReentrega", 1, 1, 0, t.indReentrega, "Indicador de reentrega");
                GerarUnidades(t.infUnidTransp);
                GerarPeri(t.peri, "#369");
                G.wGrupo("/infMDFeTransp");
            }
            AlertaLimite(m.infMDFeTransp.Count(), 20000, "#057", "infMDFeTransp");
        }
        G.wGrupo("/infMunDescarga");
    }
    // Counts municipalities, while the limits inside the loop apply to the documents of one
    // municipality at a time.
    AlertaLimite(municipios.Count(), 1000, "#045", "infMunDescarga");
    G.wGrupo("/infDoc");
}

// ---------------------------------------------------------------------------
// Insurance, product, totals, technical responsible

void TMDFeW::GerarSeg() {
    auto& G = Gerador;
    const auto& lista = MDFe.seg;
    for (const auto& s : lista) {
        G.wGrupo("seg", "#118");
        G.wGrupo("infResp", "#119");
        G.wCampo(tcStr, "#120", "respSeg", 1, 1, 1, RspSegMDFeToStr(s.respSeg), "Responsável pelo Seguro");
        // The document of the responsible party is written just for rsMDFeTomador; with another
        // respSeg a filled CNPJCPF stays out.
        if (s.respSeg == rsMDFeTomador) G.wCampoCNPJCPF("#121", "#122", s.CNPJCPF, false);
        G.wGrupo("/infResp");
        const auto tp = MDFe.ide.tpEmit;
        // For these two kinds of issuer the insurer group is written even when empty, so its
        // mandatory fields are checked. Others get it when both name and CNPJ are filled; one
        // alone isn't enough.
        if (tp == emPrestadorServico || tp == emCTeGlobalizado || (!s.xSeg.empty() && !s.CNPJ.empty())) {
            G.wGrupo("infSeg", "#123");
            G.wCampo(tcStr, "#124", "xSeg", 1, 30, 1, s.xSeg, "Nome da Seguradora");
            G.wCampoCNPJ("#125", s.CNPJ, 1058, true);
            G.wGrupo("/infSeg");
        }
        G.wCampo(tcStr, "#126", "nApol", 1, 20, 0, s.nApol, "Número da Apólice");
        // One element per entry without a group around it, matching the reader, which counts nAver
        // elements inside seg.
        for (const auto& a : s.aver) G.wCampo(tcStr, "#127", "nAver", 1, 40, 0, a.nAver, "Número da Averbação");
        AlertaLimite(s.aver.Count(), 990, "#369", "nAver");
        G.wGrupo("/seg");
    }
    AlertaLimite(lista.Count(), 990, "#118", "seg", "Informações de seguro da carga");
}

void TMDFeW::GerarProdPred() {
    const auto& p = MDFe.prodPred;
    // The product's description decides on the whole group: without it cargo type, NCM and places
    // aren't written either.
    if (p.xProd.empty()) return;
    auto& G = Gerador;
    G.wGrupo("prodPred", "#");
    G.wCampo(tcStr, "#", "tpCarga", 2, 2, 1, TpCargaMDFeToStr(p.tpCarga), "Tipo de Carga");
    G.wCampo(tcStr, "#", "xProd", 1, 120, 1, p.xProd, "Descrição do Produto ou Serviço");
    G.wCampo(tcStr, "#", "cEAN", 0, 14, 0, p.cEAN, "Código de Barra do Item");
    G.wCampo(tcStr, "#", "NCM", 2, 8, 0, p.NCM, "Código NCM");
    // A place counts as used with a CEP or with one coordinate other than zero, so a point on the
    // equator with a longitude still counts.
    auto usado = [](const TinfLocal& l) { return l.CEP > 0 || l.latitude != 0 || l.longitude != 0; };
    // One used place is enough to open infLotacao, and both places are then written inside it.
    if (usado(p.infLocalCarrega) || usado(p.infLocalDescarrega)) {
        auto local = [&](std::string_view grupo, const TinfLocal& l) {
            G.wGrupo(grupo, "#");
            // The CEP takes precedence over the coordinates. Without it latitude and longitude go
            // out together, even if one of them is zero: 0 and -51.07 gives both elements.
            if (l.CEP > 0) {
                G.wCampo(tcInt, "#", "CEP", 8, 8, 1, l.CEP, "CEP");
            } else if (l.latitude != 0 || l.longitude != 0) {
                G.wCampo(tcDe6, "#", "latitude", 1, 10, 1, l.latitude, "Latitude");
                G.wCampo(tcDe6, "#", "longitude", 1, 11, 1, l.longitude, "Longitude");
            }
            G.wGrupo("/" + std::string(grupo));
        };
        G.wGrupo("infLotacao", "#");
        local("infLocalCarrega", p.infLocalCarrega);
        local("infLocalDescarrega", p.infLocalDescarrega);
        G.wGrupo("/infLotacao");
    }
    G.wGrupo("/prodPred");
}

// The counts come from the tree as they are and aren't compared with the documents written in
// infDoc, so the caller has to keep them in step.
void TMDFeW::GerarTot() {
    const auto& t = MDFe.tot;
    auto& G = Gerador;
    G.wGrupo("tot", "#068");
    G.wCampo(tcInt, "#069", "qCTe", 1, 4, 0, t.qCTe, "Quantidade total de CTe relacionados no Manifesto");
    G.wCampo(tcInt, "#070", "qCT", 1, 4, 0, t.qCT, "Quantidade total de CT relacionados no Manifesto");
    G.wCampo(tcInt, "#071", "qNFe", 1, 4, 0, t.qNFe, "Quantidade total de NFe relacionados no Manifesto");
    G.wCampo(tcInt, "#072", "qNF", 1, 4, 0, t.qNF, "Quantidade total de NF relacionados no Manifesto");
    G.wCampo(tcInt, "#072", "qMDFe", 1, 4, 0, t.qMDFe, "Quantidade total de MDF-e transportados no Manifesto");
    // Value, unit and weight are mandatory, the counts above optional. The reader likewise insists
    // on vCarga and qCarga.
    G.wCampo(tcDe2, "#073", "vCarga", 1, 15, 1, t.vCarga, "Valor do documento");
    G.wCampo(tcStr, "#074", "cUnid", 2, 2, 1, UnidadeMedidaCargaParaStr(t.cUnid), "Código da unidade de medida");
    G.wCampo(tcDe4, "#075", "qCarga", 1, 15, 1, t.qCarga, "Peso Bruto Total da Carga / Mercadoria Transportada");
    G.wGrupo("/tot");
}

void TMDFeW::GerarInfRespTec() {
    const auto& r = MDFe.infRespTec;
    // An empty CNPJ means that no technical responsible is given, and the group is left out.
    if (r.CNPJ.empty()) return;
    auto& G = Gerador;
    G.wGrupo("infRespTec", "#081");
    G.wCampoCNPJ("#82", r.CNPJ, 1058, true);
    G.wCampo(tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
    G.wCampo(tcStr, "#084", "email", 6, 60, 1, r.email, "Endereço de E-mail");
    G.wCampo(tcStr, "#085", "fone", 7, 12, 1, r.fone, "Telefone");
    // Both the identifier and the secret must be set on the writer; the idCSRT and hashCSRT in the
    // tree aren't used. The hash depends on FChave, so a value read from another document wouldn't
    // fit and it is calculated anew.
    if (IdCSRT != 0 && !CSRT.empty()) {
        G.wCampo(tcInt, "#086", "idCSRT", 3, 3, 1, IdCSRT, "Identificador do código de segurança do responsável técnico");
        G.wCampo(tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, FChave),
                 "Hash do token do código de segurança do responsável técnico");
    }
    G.wGrupo("/infRespTec");
}

}  // namespace quarv::mdfe
