/*
 * Fills a set of in-memory data sets from a CT-e, its events or a number-voiding reply, and runs
 * them through a report template to preview, print or write a PDF. Control runs the same way for
 * all three: load the template, fill the data sets, prepare the pages into FPaginas, then hand
 * those pages to the output. FCTe, FEvento and FInutilizacao are plain pointers to documents owned
 * elsewhere, so the documents must stay alive while pages are prepared. The data sets are reused
 * from one document to the next, so they have to be emptied before they are filled. While pages
 * are prepared the report calls back into frxReportBeforePrint, which shows or hides bands by the
 * last event type loaded.
 */
#include "fiscal/printouts/REZoCTeDACTEFR.h"

#include <memory>
#include <optional>

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/REZoCTeWebServices.h"
#include "fiscal/cte/pcteEventoCTe.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnMensagensDFe.h"
#include "fiscal/printouts/ConjuntosImpressao.h"
#include "fiscal/printouts/SaidaImpressao.h"
#include "platform/db/DBClient.h"
#include "platform/report/Barcode.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TClientDataSet;
using impressao::documento;
using impressao::fone;
using impressao::TLinha;

// Written by CarregaDadosEventos and read by frxReportBeforePrint. It is static, so all instances
// share it, and preparing two printouts at the same time would mix up their bands.
TpcnTpEvento TREZoCTeDACTEFR::UltimoTipoEvento = teNaoMapeado;
// Like MarcarPreview's hook below, this is shared by all instances and read anew at each output,
// so a caller that replaces it must keep the object alive until it is cleared.
report::TSpooler* TREZoCTeDACTEFR::Spooler = nullptr;
std::function<void(report::TFormVisualizaRelatorio&)> TREZoCTeDACTEFR::MostrarPreview;

namespace {

// Printed as the system's credit when the Sistema property is empty.
const char* const kCreditoSistema = "QUARV - sistema de gestão empresarial";

// The thirty data sets in the order of the report's list; "Name:Type[size]"
// (S text, F float, I integer, D date-time, C currency, M blob).
using TDefinicao = impressao::TDefinicaoConjunto;

// The four data sets of this layout, Emitente, Expedidor, Recebedor and Remetente, are filled by
// CarregaParte with the same field names. A field renamed here must be renamed there too.
#define QUARV_PARTE                                                                                      \
    "CNPJ:S18;XNome:S60;XFant:S60;XLgr:S60;Nro:S60;XCpl:S60;XBairro:S60;CMun:S7;XMun:S60;UF:S2;CEP:S9;" \
    "CPais:S4;XPais:S60;Fone:S15;IE:S20;IM:S15;IEST:S20;CRT:S1"

// Templates refer to these names and fields, and the loaders look them up by text, so a rename
// breaks both without a compile error. The order matters as well: CarregaDadosInutilizacao takes
// its definition by index 26, counted from zero, so a new entry belongs at the end.
const TDefinicao kConjuntos[] = {
    {"Identificacao",
     "Versao:S4;Id:S44;Chave:S60;CUF:S2;CCT:S9;CFOP:S4;NatOp:S60;forPag:S50;Mod_:S2;Serie:S3;NCT:S11;dhEmi:D;"
     "TpImp:S1;TpEmis:S50;CDV:S1;TpAmb:S1;TpCT:S50;ProcEmi:S1;VerProc:S20;cMunEmi:S7;xMunEmi:S60;UFEmi:S2;"
     "modal:S2;tpServ:S50;indGlobalizado:S3;ObsGlobalizado:S256;cMunIni:S7;xMunIni:S60;UFIni:S2;cMunFim:S7;"
     "xMunFim:S60;UFFim:S2;retira:S1;xDetRetira:S160;toma:S50;refCTE:S44;URL:S1000"},
    {"Emitente", QUARV_PARTE},
    {"Destinatario",
     "CNPJCPF:S18;XNome:S60;XLgr:S60;Nro:S60;XCpl:S60;XBairro:S60;CMun:S7;XMun:S60;UF:S2;CEP:S9;CPais:S4;"
     "XPais:S60;Fone:S15;IE:S20;ISUF:S9"},
    {"DadosNotasFiscais", "tpDoc:S5;CNPJCPF:S18;Serie:S3;ChaveAcesso:S44;NotaFiscal:S9;TextoImpressao:S100"},
    {"Parametros",
     "ResumoCanhoto:S200;Mensagem0:S60;Versao:S5;Imagem:S256;Sistema:S150;Usuario:S60;Site:S60;Email:S60;"
     "Desconto:S60;ChaveAcesso_Descricao:S90;Contingencia_ID:S36;Contingencia_Descricao:S60;"
     "Contingencia_Valor:S60;PrintCanhoto:S1;LinhasPorPagina:I;LogoCarregado:M"},
    {"Volumes",
     "Produto:S100;CaracteristicaCarga:S100;ValorServico:F;DescTipo:S60;UnMedida:S6;QMedida:F;MCub:F;QVol:F"},
    {"InformacoesAdicionais",
     "OBS:S2000;infAdFisco:S2000;ObsCont:S1800;Fluxo_xOrig:S15;Fluxo_xDest:S15;Fluxo_xRota:S15;"
     "Entrega_tpPer:S50;Entrega_dProg:S10;Entrega_dIni:S10;Entrega_dFim:S10"},
    {"Tomador",
     "CNPJ:S18;IE:S20;XNome:S60;XFant:S60;Fone:S15;XLgr:S255;Nro:S60;XCpl:S60;XBairro:S60;CMun:S7;XMun:S60;"
     "UF:S2;CEP:S9;CPais:S4;XPais:S60;Email:S60"},
    {"Expedidor", QUARV_PARTE},
    {"Recebedor", QUARV_PARTE},
    {"Remetente", QUARV_PARTE},
    {"CalculoImposto", "TXTSITTRIB:S60;VBC:F;PICMS:F;VICMS:F;pRedBC:F;VICMSST:F;VCREDITO:F;vIndSN:I"},
    {"ComponentesPrestacao", "Nome:S60;Valor:F;TotalServico:F;TotalReceber:F"},
    {"Seguro", "RESPONSAVEL:S60;NOMESEGURADORA:S60;NUMEROAPOLICE:S60;NUMEROAVERBACAO:S60"},
    {"ModalRodoviario", "RNTRC:S60;DATAPREVISTA:S60;LOTACAO:S60;CIOT:S12;LACRES:S255"},
    {"ModalAquaviario",
     "vPrest:F;vAFRMM:F;nBooking:S10;nCtrl:S10;xNavio:S60;nViag:I;direc:S8;prtEmb:S60;prtTrans:S60;"
     "prtDest:S60;tpNav:S10;irin:S10;xBalsa:S190"},
    {"ModalAereo",
     "nMinu:I;nOCA:S11;dPrevAereo:D;xLAgEmi:S20;IdT:S14;CL:S1;cTar:S4;vTar:C;xDime:S14;cInfManu:S30;cIMP:S3;"
     "xOrig:S15;xDest:S15;xRota:S15"},
    {"MultiModal", "COTM:S20;indNegociavel:S1"},
    {"Veiculos",
     "tpVeic:S10;placa:S7;UF:S2;RNTRC:S8;RENAVAM:S11;TAF:S12;NroRegEstadual:S25;CPF/CNPJ:S18"},
    {"ValePedagio", "CNPJPg:S18;CNPJForn:S18;nCompra:S14;vValePed:F"},
    {"Motorista", "xNome:S60;CPF:S11"},
    {"DocAnterior",
     "CNPJCPF:S18;xNome:S60;UF:S2;IE:S20;Tipo:S33;Serie:S3;nDoc:S20;dEmi:S10;Chave:S44"},
    {"AnuladoComple", "Chave:S44"},
    {"Eventos",
     "DescricaoTipoEvento:S150;Modelo:S2;Serie:S3;Numero:S9;MesAno:S5;Barras:S44;ChaveAcesso:S60;cOrgao:I;"
     "tpAmb:S100;dhEvento:D;TipoEvento:S6;DescEvento:S100;nSeqEvento:I;versaoEvento:S10;cStat:I;"
     "xMotivo:S100;nProt:S20;dhRegEvento:D;xJust:M;xCondUso:M;grupoAlterado:M;campoAlterado:M;"
     "valorAlterado:M;nroItemAlterado:I;dhEntrega:D;nDoc:S20;xNome:S60;latitude:F;longitude:F;nProtCE:S15"},
    {"ProdutosPerigosos",
     "nONU:S4;xNomeAE:S150;xClaRisco:S40;grEmb:S6;qTotProd:S20;qVolTipo:S60;pontoFulgor:S6"},
    {"VeiculosNovos", "Chassi:S17;cCor:S4;xCor:S40;cMod:S6;vUnit:F;vFrete:F"},
    {"Inutilizacao",
     "ID:S44;CNPJ:S20;nProt:S20;Modelo:I;Serie:I;Ano:I;nCTIni:I;nCTFin:I;xJust:S50;versao:S20;TpAmb:S32;"
     "verAplic:S20;cStat:I;xMotivo:S50;cUF:S2;dhRecbto:D"},
    {"InfServico", "xDescServ:S30;qCarga:F"},
    {"InfTribFed", "vPIS:F;vCOFINS:F;vIR:F;vINSS:F;vCSLL:F"},
    {"Percurso", "UFsPer:S110"},
};
#undef QUARV_PARTE

std::string num(int v) { return rtl::IntToStr(v); }
std::string data(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }
// A zero date means none was given and prints as nothing; data above makes no such test, so its
// callers check first where a date may be missing.
std::string dataHoraCurta(rtl::TDateTime d) { return d == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy hh:nn", d); }

// The number has lost its leading zeros, so it is padded to eight digits before the hyphen goes
// in: 1234567 becomes "01234567" and then "01234-567". Zero or a negative value gives an empty
// text.
std::string cep(int v) {
    if (v <= 0) return {};
    std::string d = rtl::PadLeft(num(v), 8, '0');
    return d.substr(0, 5) + "-" + d.substr(5, 3);
}

// Restores leading zeros up to fourteen characters before the mask is applied. The empty test
// comes first, because padding an empty value would print fourteen zeros as if they were a number.
std::string cnpj(const std::string& s) {
    std::string d = impressao::alfanum(s);
    if (d.empty()) return {};
    return documento(rtl::PadLeft(d, 14, '0'));
}

// An edit mask of the platform: the value's characters fill the "#" places
// and the literals are inserted ("###.###.###-##").
std::string mascarar(const std::string& valor, const char* mascara) {
    // With "###.###.###-##", "12345678901" gives "123.456.789-01". A short value stops early:
    // "12345" gives "123.45", because a literal is written only while characters remain and the
    // blanks put in unfilled places are trimmed. Characters beyond the last place are dropped.
    std::string r;
    size_t i = 0;
    for (const char* m = mascara; *m; ++m) {
        if (*m == '#') {
            r += i < valor.size() ? valor[i++] : ' ';
        } else if (i < valor.size()) {
            r += *m;
        }
    }
    return rtl::TrimRight(r);
}

// Fewer than 12 characters take the CPF mask, anything longer the CNPJ mask. The length is taken
// as stored, so the value must come without punctuation.
std::string documentoRemetente(const std::string& s) {
    return s.size() < 12 ? mascarar(s, "###.###.###-##") : mascarar(s, "##.###.###/####-##");
}

// The printed code is the enumerator's position plus one behind a fixed "0", so the first modal
// gives "01". The form holds two digits only up to the ninth position.
std::string modalCodigo(TpcteModal m) { return "0" + num(static_cast<int>(m) + 1); }

// Reads the current row without failing: a null or closed data set, one without rows, an unknown
// field and a null value all give an empty text.
std::string campo(TClientDataSet* ds, const char* nome) {
    if (!ds || !ds->Active() || ds->IsEmpty()) return {};
    db::TField* f = ds->FindField(nome);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// "0042" gives "42". A text of zeros only, or an empty one, gives "0" and not an empty text.
std::string semZerosAEsquerda(const std::string& digitos) {
    size_t z = digitos.find_first_not_of('0');
    return z == std::string::npos ? "0" : digitos.substr(z);
}

// The digits of a number stored as text, as the printed integer; a text
// that is no number is printed as it stands (a document number may carry
// letters).
std::string inteiroOuTexto(const std::string& s, int largura) {
    // With a width of 9, " 000123 " is trimmed, stripped to "123" and padded to "000000123", while
    // "12A" comes back unchanged. More than 18 digits also count as text, so such a number is
    // printed in full. Longer digits than the width are not cut.
    std::string t = rtl::Trim(s);
    bool digitos = !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string::npos;
    return digitos ? rtl::PadLeft(semZerosAEsquerda(t), static_cast<size_t>(largura), '0') : t;
}

}  // namespace

std::string RemoverAcentosMaiusculas(const std::string& texto) { return impressao::semAcentosMaiusculas(texto, false); }

// Sets and callbacks are tied to the report once, here; each later preparation only changes the
// rows and the template. Both callbacks capture this, so the object must stay at its address while
// the report can call them.
TREZoCTeDACTEFR::TREZoCTeDACTEFR() : FReport(std::make_unique<report::TReport>()) {
    // The DACTE prints in portrait unless a caller chooses otherwise.
    TipoDACTE = tiRetrato;
    FConjuntos = impressao::CriarConjuntos(kConjuntos);
    impressao::EntregarConjuntos(*FReport, FConjuntos);
    FReport->SetOnBeforePrint([this](report::TBeforePrintItem& i) { frxReportBeforePrint(i); });
    // LINHAS('Set', 'Field'): a list of one data set inside one text.
    FReport->AddUserFunction(
        [this](const std::string& nome, const std::vector<rtl::Variant>& a) -> std::optional<rtl::Variant> {
            // An empty result tells the report that the function is not this one, so a call with
            // another name or another number of arguments is not answered here.
            if (nome != "LINHAS" || a.size() != 2) return std::nullopt;
            const std::string conjunto = a[0].AsString(), campo = a[1].AsString();
            // A cargo's quantity with the four places its layout gives it.
            const char* formato = campo == "QMedida" ? "#,##0.0000" : "#,##0.00";
            return rtl::Variant(impressao::linhas(DataSet(conjunto), conjunto, campo,
                                                  [formato](double v) { return rtl::FormatFloat(formato, v); }));
        });
}

TREZoCTeDACTEFR::~TREZoCTeDACTEFR() = default;

// Callers dereference the result at once, so the name has to be one of kConjuntos, spelled the
// same way.
TClientDataSet* TREZoCTeDACTEFR::DataSet(const std::string& nome) const {
    return impressao::ConjuntoPorNome(FConjuntos, nome);
}

// Inutilizacao is left out because CarregaDadosInutilizacao rebuilds that set by itself. Eventos
// is emptied here, so an event printout must load the CT-e first and its events afterwards.
void TREZoCTeDACTEFR::LimparDataSets() {
    for (auto& c : FConjuntos)
        if (c->nome != "Inutilizacao") c->cds.EmptyDataSet();
}

// Turns the configured separator into line breaks, so with "|" the text "a|b" prints on two lines.
// Without a component "|" is assumed. An empty separator returns the text untouched, since there
// is nothing to search for.
std::string TREZoCTeDACTEFR::Quebras(const std::string& texto) const {
    std::string q = REZoCTE() ? REZoCTE()->Configuracoes().WebServices().QuebradeLinha : std::string("|");
    if (q.empty()) return texto;
    return rtl::StringReplace(texto, q, "\r\n", rtl::rfReplaceAll | rtl::rfIgnoreCase);
}

// ---------------------------------------------------------------------------
// The CT-e data sets

void TREZoCTeDACTEFR::CarregaDadosCTe() {
    // The clearing comes first because many loaders only append rows, or return without writing
    // when the document has nothing for them; rows of the previous document would then be printed
    // with this one.
    LimparDataSets();
    CarregaIdentificacao();
    CarregaTomador();
    const cte::TCTe& c = *FCTe;
    const auto& ee = c.emit.enderEmit;
    // The null pointers stand for columns this party has no value for: the issuer passes no
    // country, so CPais and XPais stay unset.
    CarregaParte("Emitente", c.emit.CNPJ, c.emit.xNome, &c.emit.xFant, c.emit.IE, ee.fone, ee.xLgr, ee.nro, ee.xCpl,
                 ee.xBairro, ee.cMun, ee.xMun, ee.UF, ee.CEP, nullptr, nullptr, true);
    const auto& er = c.rem.enderReme;
    CarregaParte("Remetente", c.rem.CNPJCPF, c.rem.xNome, &c.rem.xFant, c.rem.IE, c.rem.fone, er.xLgr, er.nro,
                 er.xCpl, er.xBairro, er.cMun, er.xMun, er.UF, er.CEP, &er.cPais, &er.xPais, false);
    {
        const auto& e = c.dest.enderDest;
        // The recipient has a data set of its own shape, with CNPJCPF in place of CNPJ and an ISUF
        // column, so CarregaParte cannot fill it.
        TLinha l(*DataSet("Destinatario"));
        l.Nova();
        l.S("CNPJCPF", documento(c.dest.CNPJCPF));
        l.S("XNome", c.dest.xNome);
        l.S("XLgr", e.xLgr);
        l.S("Nro", e.nro);
        l.S("XCpl", e.xCpl);
        l.S("XBairro", e.xBairro);
        l.S("CMun", num(e.cMun));
        l.S("XMun", RemoverAcentosMaiusculas(e.xMun));
        l.S("UF", e.UF);
        l.S("CEP", cep(e.CEP));
        l.S("CPais", num(e.cPais));
        l.S("XPais", e.xPais);
        l.S("Fone", fone(c.dest.fone));
        l.S("IE", c.dest.IE);
        l.S("ISUF", c.dest.ISUF);
        l.Post();
    }
    const auto& ex = c.exped.enderExped;
    // The dispatcher and, below, the receiver pass null for the trade name, which leaves XFant
    // unset.
    CarregaParte("Expedidor", c.exped.CNPJCPF, c.exped.xNome, nullptr, c.exped.IE, c.exped.fone, ex.xLgr, ex.nro,
                 ex.xCpl, ex.xBairro, ex.cMun, ex.xMun, ex.UF, ex.CEP, &ex.cPais, &ex.xPais, false);
    const auto& rc = c.receb.enderReceb;
    CarregaParte("Recebedor", c.receb.CNPJCPF, c.receb.xNome, nullptr, c.receb.IE, c.receb.fone, rc.xLgr, rc.nro,
                 rc.xCpl, rc.xBairro, rc.cMun, rc.xMun, rc.UF, rc.CEP, &rc.cPais, &rc.xPais, false);
    // From here on each loader decides alone whether the document has something for it. Some post
    // a blank row when it has not and others post none, and the template's bands depend on that
    // difference.
    CarregaDadosNotasFiscais();
    CarregaParametros();
    CarregaCalculoImposto();
    CarregaVolumes();
    CarregaComponentesPrestacao();
    CarregaInformacoesAdicionais();
    CarregaSeguro();
    CarregaModalRodoviario();
    CarregaModalAereo();
    CarregaMultiModal();
    CarregaModalAquaviario();
    CarregaDocAnterior();
    CarregaAnuladoComple();
    CarregaProdutosPerigosos();
    CarregaVeiculosNovos();
    CarregaInfServico();
    CarregaInfTribFed();
    CarregaPercurso();
}

// Posts one row. Codes are turned into printed words through small tables indexed by enumerator,
// each with a range test, so a value outside the table cannot read past its end.
void TREZoCTeDACTEFR::CarregaIdentificacao() {
    const cte::TCTe& c = *FCTe;
    const cte::TIde& i = c.ide;
    TLinha l(*DataSet("Identificacao"));
    l.Nova();
    // The infCte Id has a text prefix before the key, so only its digits are kept; Chave holds the
    // same digits grouped for reading.
    l.S("Id", rtl::SomenteNumeros(c.infCte.Id));
    l.S("Chave", FormatarChaveAcesso(rtl::SomenteNumeros(c.infCte.Id)));
    l.S("CUF", num(i.cUF));
    l.S("CCT", num(i.cCT));
    l.S("CFOP", num(i.CFOP));
    l.S("NatOp", i.natOp);
    // The consultation address is a courtesy of the printout: a state the
    // services table gives none for prints without it.
    if (REZoCTE()) try {
            l.S("URL", REZoCTE()->GetURLConsultaCTe(i.cUF, i.tpAmb, c.infCte.versao));
        } catch (const EREZoDFeException&) {
        }
    static const char* const pagamentos[] = {"Pago", "A Pagar", "Outros"};
    // A payment form beyond the table prints as "Outros", unlike the tables below, which fall back
    // to a blank.
    l.S("forPag", pagamentos[i.forPag <= cte::fpOutros ? i.forPag : 2]);
    const bool globalizado = i.indGlobalizado == isnSim;
    l.S("indGlobalizado", globalizado ? "Sim" : "Não");
    // The remark is written only for a document marked as globalised and only when it is more than
    // blanks; otherwise the field stays null.
    if (globalizado && !rtl::Trim(c.infCTeNorm.infGlobalizado.xObs).empty())
        l.S("ObsGlobalizado", c.infCTeNorm.infGlobalizado.xObs);
    l.S("Mod_", num(i.mod));
    l.S("Serie", num(i.serie));
    l.S("NCT", FormatarNumeroDocumento(num(i.nCT)));
    l.D("dhEmi", i.dhEmi);
    l.S("TpImp", i.tpImp == tiRetrato ? "1" : "2");
    l.S("TpEmis", i.tpEmis == teNormal ? "1" : "5");
    l.S("CDV", num(i.cDV));
    l.S("TpAmb", i.tpAmb == taHomologacao ? "2" : "1");
    static const char* const tipos[] = {"Normal", "Complemento", "Anulação", "Substituto", "", "CTe Simplificado", ""};
    // Index 4 is a blank entry and doubles as the fallback for a value outside the table.
    l.S("TpCT", tipos[i.tpCTe <= cte::tcSubstCTeSimp ? i.tpCTe : 4]);
    l.S("ProcEmi", i.procEmi == peAplicativoContribuinte ? "0" : "");
    l.S("VerProc", i.verProc);
    l.S("cMunEmi", num(i.cMunEnv));
    l.S("xMunEmi", i.xMunEnv);
    l.S("UFEmi", i.UFEnv);
    l.S("modal", modalCodigo(i.modal));
    // The service types in the order of their values (code 5 has none).
    static const char* const servicos[] = {"Normal",
                                           "Subcontratação",
                                           "Redespacho",
                                           "Intermediário",
                                           "Vinc. a Multimodal",
                                           "Transporte de Pessoas",
                                           "Transporte de Valores",
                                           "Excesso de Bagagem",
                                           ""};
    // The ninth entry, index 8, is the blank used for a value beyond the last known service.
    l.S("tpServ", servicos[i.tpServ <= cte::tsGTV ? i.tpServ : 8]);
    l.S("cMunIni", num(i.cMunIni));
    l.S("xMunIni", i.xMunIni);
    l.S("UFIni", i.UFIni);
    l.S("cMunFim", num(i.cMunFim));
    l.S("xMunFim", i.xMunFim);
    l.S("UFFim", i.UFFim);
    static const char* const tomadores[] = {"Remetente", "Expedidor", "Recebedor", "Destinatário", ""};
    // The payer named by toma03 gives one of the four roles, and its last value a blank. When
    // toma4 names another party, the word becomes "Outros" whatever toma03 says.
    std::string toma = tomadores[i.toma03.toma <= cte::tmOutros ? i.toma03.toma : 4];
    if (i.toma4.toma == cte::tmOutros) toma = "Outros";
    l.S("toma", toma);
    l.S("refCTE", i.refCTE);
    l.Post();
}

// Writes one row of the shared party layout. fantasia, cPais and xPais are pointers so that null
// can mean "leave the column unset", which is not the same as writing an empty text or a zero.
void TREZoCTeDACTEFR::CarregaParte(const char* conjunto, const std::string& doc, const std::string& nome,
                                   const std::string* fantasia, const std::string& ie, const std::string& fn,
                                   const std::string& xLgr, const std::string& nro, const std::string& xCpl,
                                   const std::string& xBairro, int cMun, const std::string& xMun,
                                   const std::string& uf, int cepNum, const int* cPais, const std::string* xPais,
                                   bool) {
    TLinha l(*DataSet(conjunto));
    l.Nova();
    l.S("CNPJ", documento(doc));
    l.S("XNome", nome);
    if (fantasia) l.S("XFant", *fantasia);
    l.S("XLgr", xLgr);
    l.S("Nro", nro);
    l.S("XCpl", xCpl);
    l.S("XBairro", xBairro);
    l.S("CMun", num(cMun));
    // The municipality is printed in capitals without accents, while the other address parts stay
    // as typed.
    l.S("XMun", RemoverAcentosMaiusculas(xMun));
    l.S("UF", uf);
    l.S("CEP", cep(cepNum));
    if (cPais) l.S("CPais", num(*cPais));
    if (xPais) l.S("XPais", *xPais);
    l.S("Fone", fone(fn));
    l.S("IE", ie);
    l.Post();
}

// Gathers the payer of the freight from wherever the document keeps it: a block of its own, one of
// the four parties of the transport, or toma4. One row is posted in each case, blank if the payer
// is unknown.
void TREZoCTeDACTEFR::CarregaTomador() {
    const cte::TCTe& c = *FCTe;
    TLinha l(*DataSet("Tomador"));
    l.Nova();
    auto endereco = [&](const cte::TEndereco& e) {
        l.S("XLgr", e.xLgr);
        l.S("Nro", e.nro);
        l.S("XCpl", e.xCpl);
        l.S("XBairro", e.xBairro);
        l.S("CMun", num(e.cMun));
        l.S("XMun", e.xMun);
        l.S("UF", e.UF);
        l.S("CEP", cep(e.CEP));
        l.S("CPais", num(e.cPais));
        l.S("XPais", e.xPais);
    };
    // Shared by the branches below; it may only run between Nova and Post, because it writes into
    // the row that is open at that moment.
    auto parte = [&](const std::string& doc, const std::string& nome, const std::string& ie,
                     const cte::TEndereco& e, const std::string& fn) {
        l.S("CNPJ", documento(doc));
        l.S("XNome", nome);
        l.S("IE", ie);
        endereco(e);
        l.S("Fone", fone(fn));
    };
    // Model 67, the CT-e OS, and the simplified CT-e carry the payer in full, with trade name and
    // e-mail, so no role has to be followed.
    if (c.ide.mod == 67 || c.ide.tpCTe == cte::tcCTeSimp) {
        parte(c.toma.CNPJCPF, c.toma.xNome, c.toma.IE, c.toma.enderToma, c.toma.fone);
        l.S("XFant", c.toma.xFant);
        l.S("Email", c.toma.email);
    } else {
        switch (c.ide.toma03.toma) {
        case cte::tmRemetente:
            parte(c.rem.CNPJCPF, c.rem.xNome, c.rem.IE, c.rem.enderReme, c.rem.fone);
            l.S("XFant", c.rem.xFant);
            break;
        case cte::tmExpedidor: parte(c.exped.CNPJCPF, c.exped.xNome, c.exped.IE, c.exped.enderExped, c.exped.fone); break;
        case cte::tmRecebedor: parte(c.receb.CNPJCPF, c.receb.xNome, c.receb.IE, c.receb.enderReceb, c.receb.fone); break;
        case cte::tmDestinatario: parte(c.dest.CNPJCPF, c.dest.xNome, c.dest.IE, c.dest.enderDest, c.dest.fone); break;
        default: break;
        }
        const cte::TToma4& t = c.ide.toma4;
        // This stands after the switch on purpose: when toma4 names the payer, its document, name,
        // registration, address and telephone are the ones that remain.
        if (t.toma == cte::tmOutros) parte(t.CNPJCPF, t.xNome, t.IE, t.enderToma, t.fone);
    }
    l.Post();
}

// Lists the cargo's documents, one row for each. Ordinary CT-es keep them under infDoc in three
// lists, written in the order NF, NF-e, others; the two simplified types keep NF-e keys under each
// delivery in det.
void TREZoCTeDACTEFR::CarregaDadosNotasFiscais() {
    const cte::TCTe& c = *FCTe;
    TLinha l(*DataSet("DadosNotasFiscais"));
    const std::string D = documentoRemetente(c.rem.CNPJCPF);
    // Series and number are cut out of the key, counting from 1: places 23 to 25 are the series
    // and 26 to 34 the number. A key with series "001" and number "000000123" gives exactly those
    // two texts.
    auto nfe = [&](const std::string& chave) {
        l.Nova();
        l.S("tpDoc", "NFe");
        l.S("CNPJCPF", D);
        l.S("Serie", rtl::Copy(chave, 23, 3));
        l.S("ChaveAcesso", chave);
        std::string numero = rtl::Copy(chave, 26, 9);
        l.S("NotaFiscal", numero);
        l.S("TextoImpressao", "NF-e " + inteiroOuTexto(numero, 9) + std::string(6, ' ') + chave);
        l.Post();
    };
    if (c.ide.tpCTe != cte::tcCTeSimp && c.ide.tpCTe != cte::tcSubstCTeSimp) {
        const cte::TInfDoc& d = c.infCTeNorm.infDoc;
        for (int k = 0; k < d.infNF.Count(); ++k) {
            const auto& nf = d.infNF[k];
            l.Nova();
            l.S("tpDoc", "NF");
            l.S("CNPJCPF", D);
            l.S("Serie", nf.serie);
            l.S("NotaFiscal", nf.nDoc);
            // The runs of blanks place the parts in columns inside a single text field, so
            // changing a label's length shifts what follows it.
            l.S("TextoImpressao", "NF" + std::string(14, ' ') + D + std::string(30, ' ') + nf.serie + "  /  " +
                                      inteiroOuTexto(nf.nDoc, 20));
            l.Post();
        }
        for (int k = 0; k < d.infNFe.Count(); ++k) nfe(d.infNFe[k].chave);
        // The labels are padded to equal length so that the document behind them starts in the
        // same column.
        static const char* const rotulos[] = {"Declaração          ", "Dutoviário          ",
                                              "CF-e SAT            ", "NFC-e               ",
                                              "Outros              "};
        for (int k = 0; k < d.infOutros.Count(); ++k) {
            const auto& o = d.infOutros[k];
            l.Nova();
            l.S("tpDoc", "Outros");
            l.S("CNPJCPF", c.rem.CNPJCPF);
            std::string rotulo = o.tpDoc <= cte::doOutros ? rotulos[o.tpDoc] : "Não informado       ";
            l.S("TextoImpressao", rotulo + D + std::string(40, ' ') + o.nDoc);
            l.Post();
        }
    } else {
        // Every delivery's keys go into the same list, in the order of the deliveries.
        for (int k = 0; k < c.det.Count(); ++k)
            for (int j = 0; j < c.det[k].infNFe.Count(); ++j) nfe(c.det[k].infNFe[j].chave);
    }
    TClientDataSet* ds = DataSet("DadosNotasFiscais");
    // These two services may carry no cargo document of their own. A blank row keeps the band
    // printing, since a band over an empty set has nothing to print.
    if (ds->IsEmpty() && (c.ide.tpServ == cte::tsRedespIntermediario || c.ide.tpServ == cte::tsMultimodal)) {
        l.Nova();
        l.Post();
    }
}

// Posts the one row that steers the printout: receipt stub, status message, logo, credits and the
// protocol box. The message and the box depend on environment, emission type, protocol and status,
// and their tests are ordered, so the first that applies wins.
void TREZoCTeDACTEFR::CarregaParametros() {
    const cte::TCTe& c = *FCTe;
    const bool os = c.ide.mod == 67;
    const std::string doc = os ? "CT-e OS" : "CT-e";
    TLinha l(*DataSet("Parametros"));
    l.Nova();
    if (ExibeResumoCanhoto) {
        std::string tomador;
        // The payer's name for the stub: from the payer block for a CT-e OS, else from toma4 if it
        // has a name, else from the party toma03 points to.
        if (os) tomador = c.toma.xNome;
        else if (!c.ide.toma4.xNome.empty()) tomador = c.ide.toma4.xNome;
        else switch (c.ide.toma03.toma) {
            case cte::tmRemetente: tomador = c.rem.xNome; break;
            case cte::tmExpedidor: tomador = c.exped.xNome; break;
            case cte::tmRecebedor: tomador = c.receb.xNome; break;
            case cte::tmDestinatario: tomador = c.dest.xNome; break;
            default: break;
            }
        l.S("ResumoCanhoto", "EMIT: " + c.emit.xNome + " - EMISSÃO: " + data(c.ide.dhEmi) + "  - TOMADOR: " +
                                 tomador + " - VALOR A RECEBER: R$ " + rtl::FormatFloat(",0.00", c.vPrest.vRec.ToDouble()));
    }
    l.S("PrintCanhoto", num(static_cast<int>(PosCanhoto)));
    l.S("Versao", rtl::FormatFloat("0.00", c.infCte.versao));
    const cte::TProcCTe& prot = c.protCTe;
    std::string msg;
    // The test environment comes before everything else, so such a document says it has no fiscal
    // value even if authorised or cancelled. In production, with normal emission and neither
    // Protocolo nor nProt filled, the result is "CT-e sem Autorização"; with a protocol, status
    // 101 or the Cancelada flag gives "CT-e Cancelado" and anything else leaves it blank.
    if (c.ide.tpAmb == taHomologacao) msg = doc + " sem Valor Fiscal\r\nHOMOLOGAÇÃO";
    else if (c.ide.tpEmis == teContingencia || c.ide.tpEmis == teFSDA) msg.clear();
    else if (Protocolo.empty() && prot.nProt.empty()) msg = doc + " sem Autorização\r\nde Uso da SEFAZ";
    else if (prot.cStat != 101) msg = Cancelada ? doc + " Cancelado" : std::string();
    else msg = doc + " Cancelado";
    l.S("Mensagem0", msg);
    if (!Logo.empty()) {
        l.S("Imagem", Logo);
        std::string caminho = rtl::StringReplace(Logo, "\\", "/", rtl::rfReplaceAll);
        // Logo may be a path or the picture's own bytes. If a file of that name exists its
        // contents are loaded, otherwise the text itself is taken as the picture. Backslashes are
        // turned first, so that a path written the Windows way is also found elsewhere.
        l.M("LogoCarregado", rtl::FileExists(caminho) ? rtl::ReadFileBytes(caminho) : Logo);
    }
    l.S("Sistema", Sistema.empty() ? std::string(kCreditoSistema) : Sistema);
    l.S("Usuario", Usuario);
    l.S("Site", Site);
    l.S("Email", Email);
    l.S("Desconto", ImprimeDescPorc ? "DESC %" : "V.DESC.");
    const TpcnTipoEmissao E = c.ide.tpEmis;
    const int S = prot.cStat;
    // The outer trim removes the joining blank when either protocol or date is missing.
    auto protocoloData = [&] { return rtl::Trim(prot.nProt + " " + dataHoraCurta(prot.dhRecbto)); };
    l.S("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
    // The contingency box is for a document issued in contingency that has no final answer yet.
    // With teFSDA and status 0 it shows the contingency key; once the status is 100, 101 or 110
    // the same document takes the else branch and shows its protocol. Normal and SCAN emission go
    // there directly.
    if (E != teNormal && E != teSCAN && S != 100 && S != 101 && S != 110) {
        l.S("Contingencia_ID", TREZoCTe::GerarChaveContingencia(c));
        if (E == teContingencia || E == teFSDA) {
            l.S("Contingencia_Descricao", "DADOS DO " + rtl::UpperCase(doc));
            l.S("Contingencia_Valor", FormatarChaveAcesso(TREZoCTe::GerarChaveContingencia(c)));
        } else if (E == teDPEC) {
            // An authorisation that has arrived outranks the EPEC registration; until then the
            // number shown is the one the caller put in Protocolo, if there is one.
            if (!prot.nProt.empty()) {
                l.S("Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO");
                l.S("Contingencia_Valor", protocoloData());
            } else {
                l.S("Contingencia_Descricao", "NÚMERO DE REGISTRO EPEC");
                if (!Protocolo.empty()) l.S("Contingencia_Valor", Protocolo);
            }
        } else if (E == teSVCRS || E == teSVCSP) {
            l.S("Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO");
            l.S("Contingencia_Valor", protocoloData());
        }
    } else {
        // The title follows the outcome: cancellation by flag or status 101, denial for 110,
        // otherwise authorisation.
        l.S("Contingencia_Descricao", Cancelada || S == 101 ? "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"
                                      : S == 110             ? "PROTOCOLO DE DENEGAÇÃO DE USO"
                                                             : "PROTOCOLO DE AUTORIZAÇÃO DE USO");
        // A protocol given by the caller wins over the one inside the document.
        if (!Protocolo.empty()) l.S("Contingencia_Valor", Protocolo);
        else if (E != teContingencia && E != teFSDA && prot.nProt.empty())
            l.S("Contingencia_Valor", doc + " sem Autorização de Uso da SEFAZ");
        else l.S("Contingencia_Valor", protocoloData());
    }
    l.Post();
}

// The tax groups have different field names but share the printed columns, so each case maps its
// group to base, rate and value. One row is posted even for a situation not listed, and then it is
// blank.
void TREZoCTeDACTEFR::CarregaCalculoImposto() {
    const cte::TICMS& i = FCTe->imp.ICMS;
    TLinha l(*DataSet("CalculoImposto"));
    l.Nova();
    auto valores = [&](rtl::Currency bc, rtl::Currency p, rtl::Currency v) {
        l.F("VBC", bc);
        l.F("PICMS", p);
        l.F("VICMS", v);
    };
    switch (i.SituacaoTributaria) {
    case cst00:
        l.S("TXTSITTRIB", "00 - TRIBUTAÇÃO NORMAL DO ICMS");
        valores(i.ICMS00.vBC, i.ICMS00.pICMS, i.ICMS00.vICMS);
        break;
    case cst20:
        l.S("TXTSITTRIB", "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS");
        l.F("pRedBC", i.ICMS20.pRedBC);
        valores(i.ICMS20.vBC, i.ICMS20.pICMS, i.ICMS20.vICMS);
        break;
    // The exempt, untaxed and deferred situations have no amounts: only the text is written and
    // the numeric columns stay null, not zero.
    case cst40: l.S("TXTSITTRIB", "40 - ICMS ISENÇÃO"); break;
    case cst41: l.S("TXTSITTRIB", "41 - ICMS NÃO TRIBUTADO"); break;
    case cst45: l.S("TXTSITTRIB", "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"); break;
    case cst51: l.S("TXTSITTRIB", "51 - ICMS DIFERIDO"); break;
    case cst60:
        l.S("TXTSITTRIB", "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA");
        // For situation 60 the columns show the base, rate and value withheld earlier by
        // substitution, not a tax of this service.
        valores(i.ICMS60.vBCSTRet, i.ICMS60.pICMSSTRet, i.ICMS60.vICMSSTRet);
        l.F("VCREDITO", i.ICMS60.vCred);
        break;
    case cst90:
        l.S("TXTSITTRIB", "90 - ICMS OUTROS");
        l.F("pRedBC", i.ICMS90.pRedBC);
        valores(i.ICMS90.vBC, i.ICMS90.pICMS, i.ICMS90.vICMS);
        l.F("VCREDITO", i.ICMS90.vCred);
        break;
    case cstICMSOutraUF:
        // This and the Simples Nacional case have enumerators of their own but print under code
        // 90, like cst90 above.
        l.S("TXTSITTRIB", "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE");
        l.F("pRedBC", i.ICMSOutraUF.pRedBCOutraUF);
        valores(i.ICMSOutraUF.vBCOutraUF, i.ICMSOutraUF.pICMSOutraUF, i.ICMSOutraUF.vICMSOutraUF);
        break;
    case cstICMSSN:
        l.S("TXTSITTRIB", "90 - SIMPLES NACIONAL");
        l.I("vIndSN", i.ICMSSN.indSN);
        break;
    default: break;
    }
    l.Post();
}

// One row for each measured quantity, with the totals of volume and units repeated in every row so
// that any band can show them.
void TREZoCTeDACTEFR::CarregaVolumes() {
    const cte::TCTe& c = *FCTe;
    const cte::TInfCarga& g = c.ide.tpCTe == cte::tcCTeSimp ? c.infCarga : c.infCTeNorm.infCarga;
    // The totals need a pass of their own before any row is posted. With 2 M3, 500 KG and 10
    // units, all three rows carry MCub 2 and QVol 10; the weight enters neither total.
    double mCub = 0, qVol = 0;
    for (int k = 0; k < g.infQ.Count(); ++k) {
        if (g.infQ[k].cUnid == umcM3) mCub += g.infQ[k].qCarga.ToDouble();
        if (g.infQ[k].cUnid == umcUnidade) qVol += g.infQ[k].qCarga.ToDouble();
    }
    static const char* const unidades[] = {"M3", "KG", "TON", "UND", "LT", "MMBTU"};
    TLinha l(*DataSet("Volumes"));
    // Without quantities one row of zeros is posted, so the cargo block still has something to
    // print.
    if (g.infQ.Count() == 0) {
        l.Nova();
        l.F("ValorServico", 0.0);
        l.F("MCub", 0.0);
        l.F("QVol", 0.0);
        l.Post();
        return;
    }
    for (int k = 0; k < g.infQ.Count(); ++k) {
        const auto& q = g.infQ[k];
        l.Nova();
        l.S("Produto", g.proPred);
        l.S("CaracteristicaCarga", g.xOutCat);
        l.F("ValorServico", g.vCarga);
        l.F("MCub", mCub);
        l.F("QVol", qVol);
        l.S("DescTipo", q.tpMed);
        // The unit name is looked up by enumerator, and a value outside the six known ones prints
        // blank.
        l.S("UnMedida", static_cast<int>(q.cUnid) < 6 ? unidades[q.cUnid] : "");
        l.F("QMedida", q.qCarga);
        l.Post();
    }
}

// One row per price component. The totals of the service are repeated in each row, because the
// template has no other set that holds them.
void TREZoCTeDACTEFR::CarregaComponentesPrestacao() {
    const cte::TCTe& c = *FCTe;
    TLinha l(*DataSet("ComponentesPrestacao"));
    auto linha = [&](const std::string& nome, rtl::Currency v, rtl::Currency total, rtl::Currency receber) {
        l.Nova();
        l.S("Nome", nome);
        l.F("Valor", v);
        l.F("TotalServico", total);
        l.F("TotalReceber", receber);
        l.Post();
    };
    if (c.ide.tpCTe != cte::tcCTeSimp && c.ide.tpCTe != cte::tcSubstCTeSimp) {
        for (int k = 0; k < c.vPrest.Comp.Count(); ++k)
            linha(c.vPrest.Comp[k].xNome, c.vPrest.Comp[k].vComp, c.vPrest.vTPrest, c.vPrest.vRec);
        // A service priced without components still needs its totals printed, hence one row with
        // an empty name and a zero value.
        if (c.vPrest.Comp.Count() == 0) linha("", rtl::Currency(), c.vPrest.vTPrest, c.vPrest.vRec);
    } else {
        // In the simplified types the components belong to the deliveries, so the rows of all
        // deliveries follow one another, with the total taken from the document.
        for (int k = 0; k < c.det.Count(); ++k)
            for (int j = 0; j < c.det[k].Comp.Count(); ++j)
                linha(c.det[k].Comp[j].xNome, c.det[k].Comp[j].vComp, c.total.vTPrest, rtl::Currency());
    }
}

// Collects the free texts. The configured separator is used to join the pieces and is changed into
// line breaks by Quebras only at the end, so joined and typed separators are treated alike.
void TREZoCTeDACTEFR::CarregaInformacoesAdicionais() {
    const cte::TCTe& c = *FCTe;
    const std::string q = REZoCTE() ? REZoCTE()->Configuracoes().WebServices().QuebradeLinha : std::string("|");
    TLinha l(*DataSet("InformacoesAdicionais"));
    l.Nova();
    std::string obs = c.Compl.xObs, aviso;
    const TpcnTipoEmissao e = c.ide.tpEmis;
    if (e == teContingencia || e == teFSDA || e == teSCAN)
        aviso = "DACTE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS";
    else if (e == teDPEC)
        aviso = "DACTE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL";
    // The separator goes in only when a remark precedes the notice, so a notice on its own does
    // not start with an empty line.
    if (!aviso.empty()) obs += (obs.empty() ? std::string() : q) + aviso;
    obs = Quebras(obs);
    if (!rtl::Trim(obs).empty()) l.S("OBS", obs);
    l.S("Fluxo_xOrig", c.Compl.fluxo.xOrig);
    l.S("Fluxo_xDest", c.Compl.fluxo.xDest);
    l.S("Fluxo_xRota", c.Compl.fluxo.xRota);
    const cte::TEntrega& en = c.Compl.Entrega;
    // Three of the delivery types share one scheduled date and differ in their wording; a period
    // has a start and an end. For other types the fields stay null.
    switch (en.TipoData) {
    case cte::pdNaData:
    case cte::pdAteData:
    case cte::pdAPartirData:
        l.S("Entrega_tpPer", en.TipoData == cte::pdNaData ? "NA DATA" : en.TipoData == cte::pdAteData ? "ATE A DATA"
                                                                                                     : "A PARTIR DE");
        l.S("Entrega_dProg", data(en.comData.dProg));
        break;
    case cte::pdNoPeriodo:
        l.S("Entrega_tpPer", "NO PERIODO");
        l.S("Entrega_dIni", data(en.noPeriodo.dIni));
        l.S("Entrega_dFim", data(en.noPeriodo.dFim));
        break;
    default: break;
    }
    std::string fisco = Quebras(c.imp.infAdFisco);
    if (!rtl::Trim(fisco).empty()) l.S("infAdFisco", fisco);
    std::string cont;
    for (int k = 0; k < c.Compl.ObsCont.Count(); ++k)
        cont += c.Compl.ObsCont[k].xCampo + " : " + c.Compl.ObsCont[k].xTexto + q;
    cont = Quebras(cont);
    if (!rtl::Trim(cont).empty()) l.S("ObsCont", cont);
    l.Post();
}

// One row per policy. A respSeg beyond the last known role prints blank.
void TREZoCTeDACTEFR::CarregaSeguro() {
    const cte::TSegCollection& s = FCTe->infCTeNorm.seg;
    static const char* const resp[] = {"Remetente", "Expedidor", "Recebedor", "Destinatário", "Emitente", "Tomador"};
    TLinha l(*DataSet("Seguro"));
    for (int k = 0; k < s.Count(); ++k) {
        l.Nova();
        l.S("RESPONSAVEL", s[k].respSeg <= cte::rsTomador ? resp[s[k].respSeg] : "");
        l.S("NOMESEGURADORA", s[k].xSeg);
        l.S("NUMEROAPOLICE", s[k].nApol);
        l.S("NUMEROAVERBACAO", s[k].nAver);
        l.Post();
    }
    // The blank row keeps the insurance block on the page when the document has no policy.
    if (s.Count() == 0) {
        l.Nova();
        l.Post();
    }
}

// Fills up to four data sets, and none for another modal. For ordinary CT-es the ModalRodoviario
// row is posted first and the lists of vehicles, toll vouchers and drivers follow, each with as
// many rows as the document has.
void TREZoCTeDACTEFR::CarregaModalRodoviario() {
    const cte::TCTe& c = *FCTe;
    if (c.ide.modal != mdRodoviario) return;
    TLinha v(*DataSet("Veiculos"));
    // Model 67 has a single vehicle and none of the lists below, so only Veiculos is filled and
    // the method ends here.
    if (c.ide.mod == 67) {
        const cte::TRodoOS& r = c.infCTeNorm.rodoOS;
        v.Nova();
        v.S("placa", r.veic.placa);
        v.S("RENAVAM", r.veic.RENAVAM);
        // Owner data with a TAF or a state registration replaces the carrier's: state,
        // registrations and document then come from the owner. Otherwise they come from the
        // vehicle, the carrier's own registration and the issuer, so the row never mixes the two
        // sources.
        if (!r.veic.prop.TAF.empty() || !r.veic.prop.NroRegEstadual.empty()) {
            v.S("UF", r.veic.prop.UF);
            v.S("TAF", r.veic.prop.TAF);
            v.S("NroRegEstadual", r.veic.prop.NroRegEstadual);
            v.S("CPF/CNPJ", documento(r.veic.prop.CNPJCPF));
        } else {
            v.S("UF", r.veic.UF);
            v.S("TAF", r.TAF);
            v.S("NroRegEstadual", r.NroRegEstadual);
            v.S("CPF/CNPJ", documento(c.emit.CNPJ));
        }
        v.Post();
        return;
    }
    const cte::TRodo& r = c.infCTeNorm.rodo;
    const bool simplificado = c.ide.tpCTe == cte::tcCTeSimp || c.ide.tpCTe == cte::tcSubstCTeSimp;
    // The simplified types keep RNTRC, CIOT and the expected date under infModal, so those three
    // are read through g.
    const cte::TRodo& g = simplificado ? c.infModal.rodo : r;
    TLinha m(*DataSet("ModalRodoviario"));
    m.Nova();
    // frxReportBeforePrint compares this text with "Não" to hide the full-load band, so the
    // spelling must agree in both places.
    m.S("LOTACAO", r.lota == cte::ltSim ? "Sim" : "Não");
    m.S("RNTRC", g.RNTRC);
    m.S("CIOT", g.CIOT);
    // Dates in the fixed Brazilian form, whatever the machine's locale.
    if (g.dPrev > 0) m.S("DATAPREVISTA", data(g.dPrev));
    else if (c.Compl.Entrega.comData.dProg > 0) m.S("DATAPREVISTA", data(c.Compl.Entrega.comData.dProg));
    std::string lacres;
    // Seals are joined with a slash, and none is put before the first: "A1" and "B2" give "A1/B2".
    for (int k = 0; k < r.lacRodo.Count(); ++k) lacres += (k ? "/" : "") + r.lacRodo[k].nLacre;
    m.S("LACRES", lacres);
    m.Post();
    for (int k = 0; k < r.veic.Count(); ++k) {
        const auto& x = r.veic[k];
        v.Nova();
        v.S("tpVeic", x.tpVeic == cte::tvReboque ? "Reboque" : "Tração");
        v.S("placa", x.placa);
        v.S("UF", x.UF);
        // A third party's vehicle shows its owner's RNTRC, one of the carrier's own the carrier's.
        v.S("RNTRC", x.tpProp == cte::tpTerceiro ? x.prop.RNTRC : r.RNTRC);
        v.Post();
    }
    TLinha p(*DataSet("ValePedagio"));
    for (int k = 0; k < r.valePed.Count(); ++k) {
        p.Nova();
        p.S("CNPJForn", documento(r.valePed[k].CNPJForn));
        p.S("CNPJPg", documento(r.valePed[k].CNPJPg));
        p.S("nCompra", r.valePed[k].nCompra);
        p.F("vValePed", r.valePed[k].vValePed);
        p.Post();
    }
    TLinha mo(*DataSet("Motorista"));
    for (int k = 0; k < r.moto.Count(); ++k) {
        mo.Nova();
        mo.S("xNome", r.moto[k].xNome);
        mo.S("CPF", r.moto[k].CPF);
        mo.Post();
    }
}

// Posts one row for air cargo and none for another modal, so the template's air block has no data
// there.
void TREZoCTeDACTEFR::CarregaModalAereo() {
    const cte::TCTe& c = *FCTe;
    if (c.ide.modal != mdAereo) return;
    const cte::TAereo& a = c.infCTeNorm.aereo;
    TLinha l(*DataSet("ModalAereo"));
    l.Nova();
    l.I("nMinu", a.nMinu);
    l.S("nOCA", a.nOCA);
    l.D("dPrevAereo", a.dPrevAereo);
    l.S("xLAgEmi", a.xLAgEmi);
    l.S("IdT", a.IdT);
    l.S("CL", a.tarifa.CL);
    l.S("cTar", a.tarifa.cTar);
    // vTar is the one currency field of the set, so it is written on the data set itself. That
    // works only here, between Nova and Post, while the new row is open.
    DataSet("ModalAereo")->FieldByName("vTar")->SetAsCurrency(a.tarifa.vTar);
    l.S("xDime", a.natCarga.xDime);
    std::string manu;
    for (int k = 0; k < a.natCarga.cInfManu.Count(); ++k) {
        auto v = a.natCarga.cInfManu[k].cInfManu;
        // The handling codes changed with layout 3, so the version decides which table translates
        // them. Two codes are printed as "first, second.", with the full stop added only when
        // there is at least one.
        manu += (k ? ", " : "") + (c.infCte.versao >= 3 ? cte::InfManuseioToStr(v) : cte::InfManuseioV2ToStr(v));
    }
    if (!manu.empty()) manu += ".";
    l.S("cInfManu", manu);
    l.S("cIMP", a.natCarga.cIMP);
    l.S("xOrig", c.Compl.fluxo.xOrig);
    l.S("xDest", c.Compl.fluxo.xDest);
    l.S("xRota", c.Compl.fluxo.xRota);
    l.Post();
}

void TREZoCTeDACTEFR::CarregaMultiModal() {
    const cte::TCTe& c = *FCTe;
    if (c.ide.modal != mdMultimodal) return;
    TLinha l(*DataSet("MultiModal"));
    l.Nova();
    l.S("COTM", c.infCTeNorm.multimodal.COTM);
    // The template receives the flag as "1" for negotiable and "0" for anything else.
    l.S("indNegociavel", c.infCTeNorm.multimodal.indNegociavel == cte::inNegociavel ? "1" : "0");
    l.Post();
}

// Posts one row for water transport and none for another modal.
void TREZoCTeDACTEFR::CarregaModalAquaviario() {
    const cte::TCTe& c = *FCTe;
    if (c.ide.modal != mdAquaviario) return;
    const cte::TAquav& a = c.infCTeNorm.aquav;
    TLinha l(*DataSet("ModalAquaviario"));
    l.Nova();
    l.F("vPrest", a.vPrest);
    l.F("vAFRMM", a.vAFRMM);
    l.S("nBooking", a.nBooking);
    l.S("nCtrl", a.nCtrl);
    l.S("xNavio", a.xNavio);
    // The voyage number is text in the document and an integer in the set; text that is no number
    // becomes 0.
    l.I("nViag", rtl::StrToIntDef(a.nViag, 0));
    static const char* const direcoes[] = {"NORTE", "LESTE", "SUL", "OESTE"};
    l.S("direc", a.direc <= cte::drOeste ? direcoes[a.direc] : "");
    l.S("prtEmb", a.prtEmb);
    l.S("prtTrans", a.prtTrans);
    l.S("prtDest", a.prtDest);
    l.S("tpNav", a.tpNav == tnvInterior ? "INTERIOR" : "CABOTAGEM");
    l.S("irin", a.irin);
    std::string balsas;
    // Barges share one field, separated by commas without a blank: "B1,B2".
    for (int k = 0; k < a.balsa.Count(); ++k) balsas += (k ? "," : "") + a.balsa[k].xBalsa;
    l.S("xBalsa", balsas);
    l.Post();
}

// Flattens three levels, issuer, group and document, into one row per document. The issuer's data
// is repeated in every row because the set has no parent row to hold it.
void TREZoCTeDACTEFR::CarregaDocAnterior() {
    const cte::TEmiDocAntCollection& e = FCTe->infCTeNorm.docAnt.emiDocAnt;
    static const char* const tipos[] = {"CTRC", "CTAC", "ACT", "NF 7", "NF 27", "CAN", "CTMC", "ATRE",
                                        "DTA",  "CAI",  "CCPI", "CA",  "TIF",   "BL",  "OUTROS"};
    TLinha l(*DataSet("DocAnterior"));
    for (int k = 0; k < e.Count(); ++k) {
        const auto& emi = e[k];
        // Must run after Nova: it writes the issuer into the row just opened.
        auto parte = [&] {
            l.S("CNPJCPF", emi.CNPJCPF);
            l.S("IE", emi.IE);
            l.S("xNome", emi.xNome);
            l.S("UF", emi.UF);
        };
        for (int j = 0; j < emi.idDocAnt.Count(); ++j) {
            const auto& id = emi.idDocAnt[j];
            for (int p = 0; p < id.idDocAntPap.Count(); ++p) {
                const auto& d = id.idDocAntPap[p];
                l.Nova();
                parte();
                l.S("Tipo", d.tpDoc <= cte::daTipo99 ? tipos[d.tpDoc] : "");
                l.S("Serie", d.serie);
                l.S("nDoc", d.nDoc);
                l.S("dEmi", data(d.dEmi));
                l.Post();
            }
            for (int p = 0; p < id.idDocAntEle.Count(); ++p) {
                const auto& d = id.idDocAntEle[p];
                // From layout 3 on the key is in chCTe, before that in chave.
                const std::string chave = FCTe->infCte.versao >= 3 ? d.chCTe : d.chave;
                l.Nova();
                parte();
                l.S("Tipo", "CT-e");
                l.S("Chave", chave);
                l.S("Serie", rtl::Copy(chave, 23, 3));
                l.S("nDoc", rtl::Copy(chave, 26, 9));
                // An electronic document gives no date of its own here, so month and year come
                // from the key: places 5 and 6, then 3 and 4. A key starting "352612" gives
                // "12/26".
                l.S("dEmi", rtl::Copy(chave, 5, 2) + "/" + rtl::Copy(chave, 3, 2));
                l.Post();
            }
        }
    }
}

void TREZoCTeDACTEFR::CarregaAnuladoComple() {
    const cte::TCTe& c = *FCTe;
    TLinha l(*DataSet("AnuladoComple"));
    // Versions above 3 may complement several CT-es, with one row for each and none if the list is
    // empty. Up to version 3 exactly one row is posted, and its key stays null unless the document
    // is a complement or an annulment.
    if (c.infCte.versao > 3) {
        for (int k = 0; k < c.infCteCompList.Count(); ++k) {
            l.Nova();
            l.S("Chave", c.infCteCompList[k].chCTe);
            l.Post();
        }
        return;
    }
    l.Nova();
    if (c.ide.tpCTe == cte::tcComplemento) l.S("Chave", c.infCteComp.chCTe);
    else if (c.ide.tpCTe == cte::tcAnulacao) l.S("Chave", c.infCteAnu.chCte);
    l.Post();
}

// One row per dangerous product and no blank row when there are none.
void TREZoCTeDACTEFR::CarregaProdutosPerigosos() {
    const cte::TPeriCollection& p = FCTe->infCTeNorm.peri;
    TLinha l(*DataSet("ProdutosPerigosos"));
    for (int k = 0; k < p.Count(); ++k) {
        l.Nova();
        l.S("nONU", p[k].nONU);
        l.S("xNomeAE", p[k].xNomeAE);
        l.S("xClaRisco", p[k].xClaRisco);
        l.S("grEmb", p[k].grEmb);
        l.S("qTotProd", p[k].qTotProd);
        l.S("qVolTipo", p[k].qVolTipo);
        l.S("pontoFulgor", p[k].pontoFulgor);
        l.Post();
    }
}

// One row per new vehicle carried; without any the set stays empty.
void TREZoCTeDACTEFR::CarregaVeiculosNovos() {
    const cte::TVeicNovosCollection& v = FCTe->infCTeNorm.veicNovos;
    TLinha l(*DataSet("VeiculosNovos"));
    for (int k = 0; k < v.Count(); ++k) {
        l.Nova();
        l.S("Chassi", v[k].chassi);
        l.S("cCor", v[k].cCor);
        l.S("xCor", v[k].xCor);
        l.S("cMod", v[k].cMod);
        l.F("vUnit", v[k].vUnit);
        l.F("vFrete", v[k].vFrete);
        l.Post();
    }
}

// Always posts one row, whatever the type of CT-e, so a document without service data gives an
// empty description and its stored quantity.
void TREZoCTeDACTEFR::CarregaInfServico() {
    TLinha l(*DataSet("InfServico"));
    l.Nova();
    l.S("xDescServ", FCTe->infCTeNorm.infServico.xDescServ);
    l.F("qCarga", FCTe->infCTeNorm.infServico.qCarga);
    l.Post();
}

// The federal taxes are posted as they stand, so a document without them gives a row of whatever
// zeros it holds.
void TREZoCTeDACTEFR::CarregaInfTribFed() {
    const cte::TinfTribFed& t = FCTe->imp.infTribFed;
    TLinha l(*DataSet("InfTribFed"));
    l.Nova();
    l.F("vPIS", t.vPIS);
    l.F("vCOFINS", t.vCOFINS);
    l.F("vIR", t.vIR);
    l.F("vINSS", t.vINSS);
    l.F("vCSLL", t.vCSLL);
    l.Post();
}

void TREZoCTeDACTEFR::CarregaPercurso() {
    const cte::TinfPercursoCollection& p = FCTe->ide.infPercurso;
    // Returning before Nova leaves the set empty when no route is given. Otherwise the states are
    // joined into one text, such as "SP - MG - BA".
    if (p.Count() == 0) return;
    std::string ufs;
    for (int k = 0; k < p.Count(); ++k) ufs += (k ? " - " : "") + p[k].UFPer;
    TLinha l(*DataSet("Percurso"));
    l.Nova();
    l.S("UFsPer", ufs);
    l.Post();
}

// ---------------------------------------------------------------------------
// Events and voiding

void TREZoCTeDACTEFR::CarregaDadosEventos() {
    TClientDataSet& ds = *DataSet("Eventos");
    // The events are cleared here as well, because PrepareReportEvento skips CarregaDadosCTe, and
    // with it LimparDataSets, when no CT-e is loaded.
    ds.EmptyDataSet();
    // Each preparation chooses its bands anew: no earlier job's type lingers.
    UltimoTipoEvento = teNaoMapeado;
    TLinha l(ds);
    for (int k = 0; k < FEvento->Evento.Count(); ++k) {
        const cte::TInfEventoCollectionItem& item = FEvento->Evento[k];
        const cte::TInfEvento& ev = item.InfEvento;
        const cte::TDetEvento& det = ev.detEvento;
        const std::string codigo = TipoEventoParaStr(ev.tpEvento);
        static const char* const conhecidos[] = {"110110", "110111", "110114", "610110", "110180",
                                                 "110181", "610111", "110190", "110191"};
        bool conhecido = false;
        for (const char* c : conhecidos) conhecido = conhecido || codigo == c;
        // An event of another type gives no row and does not touch UltimoTipoEvento, so the bands
        // follow the last event that is printed.
        if (!conhecido) continue;
        UltimoTipoEvento = ev.tpEvento;
        // Opens a row and writes the columns common to all event types; the caller adds its own
        // and posts. Model, series, number and month/year are cut from the key at its fixed
        // places.
        auto comuns = [&] {
            l.Nova();
            const std::string& ch = ev.chCTe;
            l.S("DescricaoTipoEvento", cte::TInfEvento::DescricaoTipoEvento(ev.tpEvento));
            l.S("DescEvento", ev.DescEvento());
            l.S("TipoEvento", codigo);
            l.S("Modelo", rtl::Copy(ch, 21, 2));
            l.S("Serie", rtl::Copy(ch, 23, 3));
            l.S("Numero", rtl::Copy(ch, 26, 9));
            l.S("MesAno", rtl::Copy(ch, 5, 2) + "/" + rtl::Copy(ch, 3, 2));
            l.S("Barras", ch);
            l.S("ChaveAcesso", FormatarChaveAcesso(ch));
            // If the event names no authority, the state code in the first two digits of the key
            // takes its place; a key too short or not numeric gives 0.
            l.I("cOrgao", ev.cOrgao() != 0 ? ev.cOrgao() : rtl::StrToIntDef(rtl::Copy(ch, 1, 2), 0));
            l.I("nSeqEvento", ev.nSeqEvento);
            l.S("versaoEvento", ev.versaoEvento);
            l.D("dhEvento", ev.dhEvento);
            l.S("tpAmb", ev.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
            l.I("cStat", item.RetInfEvento.cStat);
            l.S("xMotivo", item.RetInfEvento.xMotivo);
            l.S("nProt", item.RetInfEvento.nProt);
            l.D("dhRegEvento", item.RetInfEvento.dhRegEvento);
            // This is a variable of the whole report and not a column, so with several events the
            // environment of the last one applies to the entire print.
            FReport->SetVariable("HOMOLOGACAO", rtl::Variant(ev.tpAmb == taHomologacao));
        };
        if (codigo == "110110") {
            // A correction letter gives one row for each corrected field, with the common columns
            // repeated: three corrections make three rows. Hence comuns runs inside the loop and
            // the shared path below is skipped.
            for (int j = 0; j < det.infCorrecao.Count(); ++j) {
                const auto& c = det.infCorrecao[j];
                comuns();
                l.M("xJust", det.xJust);
                l.M("xCondUso", det.xCondUso());
                l.M("grupoAlterado", c.grupoAlterado);
                l.M("campoAlterado", c.campoAlterado);
                l.M("valorAlterado", c.valorAlterado);
                // A correction of no item (a group that repeats not) shows none.
                if (c.nroItemAlterado > 0) l.I("nroItemAlterado", c.nroItemAlterado);
                l.Post();
            }
            continue;
        }
        comuns();
        if (codigo == "110111") {
            // A cancellation prints the protocol it cancels on a line above the justification.
            l.M("xJust", "Protocolo do CTe Cancelado:" + det.nProt + "\r\n" + det.xJust);
            l.M("xCondUso", det.xCondUso());
        } else if (codigo == "610110" || codigo == "610111") {
            // The two types starting with 6101 carry a remark in place of a justification, and it
            // uses the same column.
            l.M("xJust", det.xOBS);
        } else if (codigo == "110180") {
            l.D("dhEntrega", det.dhEntrega);
            l.S("nDoc", det.nDoc);
            l.S("xNome", det.xNome);
            l.F("latitude", det.latitude);
            l.F("longitude", det.longitude);
        } else {
            // What remains of the known types refers to an earlier event by its protocol, which is
            // written to nProtCE.
            l.S("nProtCE", det.nProtCE);
        }
        l.Post();
    }
}

// Combines the reply, which has protocol and status, with the request, which has the number range
// and the justification.
void TREZoCTeDACTEFR::CarregaDadosInutilizacao() {
    TClientDataSet& ds = *DataSet("Inutilizacao");
    // The set is closed and created again from its definition, which also drops the previous row;
    // LimparDataSets leaves this set alone. Index 26 must keep pointing at Inutilizacao in
    // kConjuntos.
    ds.Close();
    impressao::definir(ds, kConjuntos[26].campos);
    ds.CreateDataSet();
    const TRetornoInutilizacao& r = *FInutilizacao;
    // The request's data is available only if the reply is the component's own web service object,
    // which the address comparison establishes. For any other reply pedido is null, CNPJ prints
    // empty and the range fields stay null.
    const cte::TCTeInutilizacao* pedido =
        REZoCTE() && FInutilizacao == &REZoCTE()->WebServices().Inutilizacao ? &REZoCTE()->WebServices().Inutilizacao
                                                                              : nullptr;
    TLinha l(ds);
    l.Nova();
    std::string id = rtl::SomenteNumeros(r.ID);
    l.S("ID", id);
    l.S("CNPJ", cnpj(pedido ? pedido->CNPJ : std::string()));
    l.S("nProt", r.Protocolo);
    if (pedido) {
        l.I("Modelo", pedido->Modelo);
        l.I("Serie", pedido->Serie);
        l.I("Ano", pedido->Ano);
        l.I("nCTIni", pedido->NumeroInicial);
        l.I("nCTFin", pedido->NumeroFinal);
        l.S("xJust", pedido->Justificativa);
    }
    l.S("versao", r.versao);
    l.S("verAplic", r.verAplic);
    l.I("cStat", r.cStat);
    l.S("xMotivo", r.xMotivo);
    l.S("cUF", CodigoUFParaUF(r.cUF));
    l.D("dhRecbto", r.dhRecbto);
    l.S("TpAmb", r.TpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
    l.Post();
}

// ---------------------------------------------------------------------------
// Preparation

void TREZoCTeDACTEFR::CarregarModelo(TTipoModelo tipo) {
    // Each kind of printout has its own template property. The voiding one is checked here, with
    // messages of its own; the other two go through the shared helper, which reports problems
    // through the callback so that they too surface as this class's exception.
    const std::string& t = tipo == TTipoModelo::DACTE ? FastFile : tipo == TTipoModelo::Evento ? FastFileEvento
                                                                                               : FastFileInutilizacao;
    std::string nome = rtl::Trim(t);
    if (tipo == TTipoModelo::Inutilizacao) {
        // A blank name and a missing file are told apart. The second message shows the name as it
        // was given, not the trimmed and converted path.
        if (nome.empty()) throw EREZoCTeDACTEFR("Caminho do arquivo de impressão do INUTILIZAÇÃO não assinalado.");
        std::string caminho = rtl::StringReplace(nome, "\\", "/", rtl::rfReplaceAll);
        if (!rtl::FileExists(caminho))
            throw EREZoCTeDACTEFR(rtl::Format("Caminho do arquivo de impressão de INUTILIZAÇÃO \"%s\" inválido.", {t}));
        FReport->LoadFromFile(caminho);
        return;
    }
    impressao::CarregarModelo(*FReport, t, tipo == TTipoModelo::DACTE ? "DACTE" : "EVENTO",
                              [](const std::string& m) { throw EREZoCTeDACTEFR(m); });
}

void TREZoCTeDACTEFR::AplicaMargens() {
    FReport->SetMargins(MargemEsquerda, MargemSuperior, MargemDireita, MargemInferior);
}

// Runs the report over the current rows. With limpar true the pages start afresh; with false they
// are added to those already prepared, which is how several CT-es become one job. Margins are set
// each time, because the template was loaded after the last setting.
void TREZoCTeDACTEFR::Preparar(bool limpar) {
    AplicaMargens();
    if (limpar) FPaginas.Pages.clear();
    FReport->PrepareInto(FPaginas, limpar);
    FPreparouPaginas = !FPaginas.Pages.empty();
}

// A given CTE is printed alone; with null all the component's documents are printed. The template
// is loaded once, before the loop, since only the data sets change between documents. An empty
// list returns false.
bool TREZoCTeDACTEFR::PrepareReport(cte::TCTe* CTE) {
    CarregarModelo(TTipoModelo::DACTE);
    FPreparouPaginas = false;
    // Clears what an earlier event print left, so that its type does not choose the bands of a
    // plain DACTE.
    UltimoTipoEvento = teNaoMapeado;
    if (CTE) {
        FCTe = CTE;
        CarregaDadosCTe();
        Preparar(true);
        return FPreparouPaginas;
    }
    if (!REZoCTE()) throw EREZoCTeDACTEFR("Propriedade REZoCTe não assinalada.");
    cte::TConhecimentos& lista = REZoCTE()->Conhecimentos();
    bool ok = false;
    for (int i = 0; i < lista.Count(); ++i) {
        FCTe = &lista[i].CTe();
        CarregaDadosCTe();
        // Only the first document clears the pages. With three documents the first starts the job
        // and the other two append to it.
        Preparar(i == 0);
        ok = FPreparouPaginas;
    }
    return ok;
}

// The CT-e goes in before its events, as loading it empties every set but Inutilizacao; the other
// way round the event rows would be lost. Only the first document of the component is used, for
// the data printed around the events.
bool TREZoCTeDACTEFR::PrepareReportEvento() {
    CarregarModelo(TTipoModelo::Evento);
    if (!REZoCTE()) throw EREZoCTeDACTEFR("Propriedade REZoCTe não assinalada.");
    cte::TConhecimentos& lista = REZoCTE()->Conhecimentos();
    if (lista.Count() > 0) {
        FCTe = &lista[0].CTe();
        CarregaDadosCTe();
    } else {
        // The rows of the previous preparation stay; its document may be gone.
        FCTe = nullptr;
    }
    FEvento = &REZoCTE()->EventoCTe();
    CarregaDadosEventos();
    Preparar(true);
    return FPreparouPaginas;
}

// The reply printed is the one held by the component's web service, so the voiding request must
// have run, or been loaded, before this call.
bool TREZoCTeDACTEFR::PrepareReportInutilizacao() {
    CarregarModelo(TTipoModelo::Inutilizacao);
    if (!REZoCTE()) throw EREZoCTeDACTEFR("Propriedade REZoCTe não assinalada.");
    FInutilizacao = &REZoCTE()->WebServices().Inutilizacao;
    CarregaDadosInutilizacao();
    Preparar(true);
    return FPreparouPaginas;
}

// A blank template name gives null here, where PrepareReport would go on to load it. The pointer
// refers to FPaginas inside this object, so the next preparation changes what the caller sees.
const report::TPreparedReport* TREZoCTeDACTEFR::PreparedReport() {
    if (rtl::Trim(FastFile).empty()) return nullptr;
    return PrepareReport() ? &FPaginas : nullptr;
}

const report::TPreparedReport* TREZoCTeDACTEFR::PreparedReportEvento() {
    if (rtl::Trim(FastFileEvento).empty()) return nullptr;
    return PrepareReportEvento() ? &FPaginas : nullptr;
}

const report::TPreparedReport* TREZoCTeDACTEFR::PreparedReportInutilizacao() {
    if (rtl::Trim(FastFileInutilizacao).empty()) return nullptr;
    return PrepareReportInutilizacao() ? &FPaginas : nullptr;
}

// Called for every band and object while pages are built. Bands are chosen by the last event's
// type; the one object handled is the QR code picture.
void TREZoCTeDACTEFR::frxReportBeforePrint(report::TBeforePrintItem& item) {
    const std::string& nome = item.Name;
    const std::string tipo = TipoEventoParaStr(UltimoTipoEvento);
    if (item.IsBand) {
        // The event's own block: the chain of child bands shows the one that
        // the last event's type names; other types leave the template's.
        const char* escolhida = tipo == "110110"                      ? "ChildCorrecao"
                                : tipo == "110111" || tipo == "610110" ? "ChildJustificativa"
                                : tipo == "110180"                     ? "ChildComprovanteEntrega"
                                : tipo == "110181"                     ? "ChildCancComp"
                                                                       : nullptr;
        // Only a type with a band of its own enters here. For "110110" ChildCorrecao is shown and
        // the other three are hidden; the test on the name keeps unrelated bands out of it.
        if (escolhida && (nome == "ChildCorrecao" || nome == "ChildJustificativa" ||
                          nome == "ChildComprovanteEntrega" || nome == "ChildCancComp"))
            item.Visible = nome == escolhida;
        else if (nome == "DadosCorrecao") item.Visible = tipo == "110110";
        else if (nome == "ChildRodoviarioLotacao" && campo(DataSet("ModalRodoviario"), "LOTACAO") == "Não")
            item.Visible = false;
        return;
    }
    if (nome == "ImgQrCode" && item.Primitive) {
        // FCTe is null when events are printed without a loaded CT-e. Then, as with a document
        // that has no QR text, the picture is hidden instead of printing an empty code.
        std::string qr = FCTe ? rtl::Trim(FCTe->infCTeSupl.qrCodCTe) : std::string();
        if (!qr.empty()) report::SetQRCode(*item.Primitive, qr, 1);
        else item.Visible = false;
    }
}

// ---------------------------------------------------------------------------
// Preview, printing and PDF

void TREZoCTeDACTEFR::VisualizarOuImprimir() {
    // Does nothing unless the last preparation produced pages, so output never starts on an empty
    // job.
    if (FPreparouPaginas) impressao::VisualizarOuImprimir(*this, FPaginas, Spooler, MostrarPreview);
}

void TREZoCTeDACTEFR::ImprimirDACTE(cte::TCTe* CTE) {
    if (PrepareReport(CTE)) VisualizarOuImprimir();
}

void TREZoCTeDACTEFR::ImprimirEVENTO(cte::TCTe*) {
    if (PrepareReportEvento()) VisualizarOuImprimir();
}

void TREZoCTeDACTEFR::ImprimirINUTILIZACAO(cte::TCTe*) {
    if (PrepareReportInutilizacao()) VisualizarOuImprimir();
}

void TREZoCTeDACTEFR::ExportarPDF(const std::string& titulo, const std::string& padrao) {
    impressao::GravarPDF(*this, FPaginas, titulo, padrao);
}

// The file is named after the digits of the CT-e's Id. When all the component's documents were
// prepared, FCTe points at the last one, so a joint PDF bears the last document's key.
void TREZoCTeDACTEFR::ImprimirDACTEPDF(cte::TCTe* CTE) {
    if (!PrepareReport(CTE)) return;
    ExportarPDF("Conhecimento de Transporte Eletrônico", rtl::SomenteNumeros(FCTe->infCte.Id) + "-cte.pdf");
}

void TREZoCTeDACTEFR::ImprimirEVENTOPDF(cte::TCTe*) {
    if (!PrepareReportEvento()) return;
    // The first event names the file, even if several are printed; with no event the name is only
    // the suffix.
    std::string id = FEvento->Evento.Count() ? rtl::SomenteNumeros(FEvento->Evento[0].InfEvento.Id) : std::string();
    ExportarPDF("Conhecimento de Transporte Eletrônico - Evento", id + "-procEventoCTe.pdf");
}

void TREZoCTeDACTEFR::ImprimirINUTILIZACAOPDF(cte::TCTe*) {
    if (!PrepareReportInutilizacao()) return;
    // The reply's Id gives the name. It is read after the preparation, which is what sets
    // FInutilizacao.
    ExportarPDF("Inutilização de Numeração", rtl::SomenteNumeros(FInutilizacao->ID) + "-procInutCTe.pdf");
}

}  // namespace quarv
