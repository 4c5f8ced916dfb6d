// Block C of the EFD-Contribuições file, per establishment: the purchases
// booked (C100 with C120 and C170) and the company's own notes (C100 with
// C110, C120 and C170; an NFC-e as C100 with one C175 per CFOP, CSTs and
// rates). Purchases, their items and the notes' items and texts are each read
// by one statement, walked together by the document's number. Then the
// consumer notes (C380 with C381 and C385, per run of numbers of a day), the
// acquisitions with consumer documents (C395, C396) and the energy, gas and
// water bills (C500 with C501 and C505).
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "business/declarations/pis-cofins/CamposEFD.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/tax/ApuracaoPisCofinsDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::efd;

namespace quarv {

namespace {

// A null column reads as an empty string here, and as zero in the sibling readers below, so the
// callers can trim, add and compare without testing for null. The price is that a stored zero and
// a missing value look alike; where the two must stay apart, Opcional is used instead.
std::string TextoC(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? std::string() : f->AsString();
}
Currency MoedaC(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? Currency() : f->AsCurrency();
}
double NumeroC(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? 0.0 : f->AsFloat();
}
int InteiroC(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? 0 : f->AsInteger();
}
// A missing date comes back as day zero of TDateTime, a real value and not a marker, so a record
// filled from it holds that value.
TDateTime DataC(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? TDateTime(0) : f->AsDateTime();
}
// The flag is trimmed before the comparison, so a padded column still counts as yes. A null, an
// empty text or a letter other than a capital S counts as no.
bool SimC(db::TIBSQL& q, const char* c) { return Trim(TextoC(q, c)) == "S"; }
// Halves go up at the second decimal: 10.1250 becomes 10.13 and 10.1249 becomes 10.12. Amounts
// that are compared with each other pass through here on both sides, so that a third or fourth
// decimal does not make them differ.
Currency Centavos(Currency v) { return RoundCurrHalfUp(v, 2); }

}  // namespace

// The purchases booked in the period with a fiscal record of one of the
// models; under the incidence option when asked.
std::string efdpc::CondicaoCompras(const char* modelos, bool incidencia) {
    // The text goes after the where of a statement that names COMPRAS as CP and SINTEGRA_R50M as
    // R; with other aliases it does not parse. The models are pasted in as a ready SQL list with
    // its parentheses, while the dates and options stay as parameters for Parametros to bind.
    // Unless MOSTRAR_DOCTO_S_REC_CRED is 1, a purchase needs at least one R50D row with both PIS
    // and COFINS above zero.
    return std::string("CP.TIPO in ('CP', 'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB') and CP.TIPO_NOTA_FISCAL = 1 "
                       "and CP.NOTAFISCAL > 0 and CP.DATAENTRADA between :DATA_INICIAL and :DATA_FINAL and "
                       "R.MODELO in ") +
           modelos +
           (incidencia ? " and cast(:INCIDENCIA as char(1)) in ('0', '2')" : "") +
           " and (:MOSTRAR_DOCTO_S_REC_CRED = 1 or exists (select 1 from SINTEGRA_R50D R50D where R50D.ID_R50M = "
           "CP.ID_R50M and R50D.VALOR_PIS > 0 and R50D.VALOR_COFINS > 0))";
}
std::string efdpc::SQLCompras(const std::string& condicao) {
    // A short name for the helper that adds one summed column of the fiscal record's R50D rows.
    // The readers below fetch these sums under the R50_ prefix, for instance R50_VALOR_PIS, so a
    // sum dropped here breaks the FieldByName of the loops.
    const auto SomaR50 = sped::SomaR50D;
    // The left joins keep a purchase that has no import document, retention or freight row. The
    // import document is pinned to one number by the select first 1, so a purchase with two of
    // them still gives a single row and a single C100. The order by NUMPEDIDO is what lets the
    // loops walk the items alongside without a query per purchase.
    return
    "select CP.NUMPEDIDO, CP.FORNECEDOR, CP.NOTAFISCAL, CP.DATAFATURA, CP.DATAENTRADA, CP.SUBTOTAL, CP.DESCONTO, "
    "CP.FRETE, CP.SEGURO, CP.OUTROS, CP.DESPESAS, CP.VALOR_ICMS, CP.VALOR_IPI, CP.RETENCAO, CP.DESON_ICMS, "
    "CP.AD_ICM_TNOTA, CP.AD_DSC_TNOTA, CP.AD_FRT_TNOTA, CP.AD_SEG_TNOTA, CP.AD_OUT_TNOTA, CP.AD_IPI_TNOTA, "
    "CP.AD_DSP_TNOTA, CP.AD_DESON_ICMS_TNOTA, CP.NATUREZA_BC_CREDITO, CP.MODALIDADE_FRETE, R.MODELO, R.SERIE, R.SUBSERIE, R.SITUACAO, "
    "R.CHAVE_NFE" +
    SomaR50("BASECALC_ICMS") + SomaR50("VALOR_ICMS") + SomaR50("BASECALC_ICMS_ST") + SomaR50("VALOR_ICMS_ST") +
    SomaR50("VALOR_IPI") + SomaR50("VALOR_PIS") + SomaR50("VALOR_COFINS") +
    ", (select sum(S.BASECALC_PIS) from SINTEGRA_R54 S where S.ID_R50M = R.ID_R50M) R54_BASECALC_PIS"
    ", (select sum(S.BASECALC_COFINS) from SINTEGRA_R54 S where S.ID_R50M = R.ID_R50M) R54_BASECALC_COFINS"
    ", (select max(PC.TIPO) from PCCOMPRA PC where PC.NUMPEDIDO = CP.NUMPEDIDO) TIPO_PAGAMENTO"
    ", (select sum(I.VDESCONTO) from ITCOMPRA I where I.NUMPEDIDO = CP.NUMPEDIDO) DESCONTO_ITENS"
    ", DI.TIPO DI_TIPO, DI.NUMERO DI_NUMERO, DI.VALOR_PIS DI_VALOR_PIS, DI.VALOR_COFINS DI_VALOR_COFINS, "
    "DI.NUM_ACDRAW DI_NUM_ACDRAW, RT.VALOR_PIS RET_VALOR_PIS, RT.VALOR_COFINS RET_VALOR_COFINS, EF.NATUREZA_FRETE"
    " from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M left join DOC_IMPORTACAO DI on DI.NUMPEDIDO = "
    "CP.NUMPEDIDO and DI.NUMERO = (select first 1 X.NUMERO from DOC_IMPORTACAO X where X.NUMPEDIDO = CP.NUMPEDIDO) "
    "left join ENTRADA_RETENCAO RT on RT.NUMPEDIDO = CP.NUMPEDIDO left join ENTRADA_FRETE EF on EF.NUMPEDIDO = "
    "CP.NUMPEDIDO where " + condicao + " order by CP.NUMPEDIDO";
}

std::string efdpc::SQLItensCompras(const std::string& condicao) {
    // The inner joins drop an item whose SINTEGRA_R54 line is absent or belongs to another fiscal
    // record than the purchase's. The order starts with NUMPEDIDO, as in SQLCompras; changing it
    // in one of the two statements would make the joint walk lose items silently, since the cursor
    // moves forward only.
    return
    "select ITC.NUMPEDIDO, ITC.ITEM, ITC.PRODUTO, ITC.QUANT, ITC.UNIDADE, ITC.VALORTOTAL, ITC.CST_ICMS, ITC.CFOP, "
    "ITC.IPI, ITC.PIS, ITC.COFINS, ITC.VDESCONTO, S.VALOR_TOTAL R54_VALOR_TOTAL, S.ALIQUOTA, S.BASECALC_ICMS, S.VALOR_ICMS, S.BASECALC_ICMS_SUBST, "
    "S.VALOR_ICMS_SUBST, S.CST_IPI, S.BASECALC_IPI, S.VALOR_IPI, S.CST_PIS, S.BASECALC_PIS, S.VALOR_PIS, "
    "S.CST_COFINS, S.BASECALC_COFINS, S.VALOR_COFINS from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = "
    "CP.ID_R50M join ITCOMPRA ITC on ITC.NUMPEDIDO = CP.NUMPEDIDO join SINTEGRA_R54 S on S.ID_R54 = ITC.ID_R54 and "
    "S.ID_R50M = CP.ID_R50M where " + condicao + " order by ITC.NUMPEDIDO, ITC.ITEM";
}
namespace {

// The CST of PIS or COFINS a line of the shop's own note carries, as the
// assessment takes it (a line stored without one went out in its NF-e as 01).
std::string CSTDaNota(db::TIBSQL& q, const char* Campo) { return CSTLinhaPisCofins(TextoC(q, Campo)); }

using efdpc::CondicaoCompras;
using efdpc::SQLCompras;
using efdpc::SQLItensCompras;
using efdpc::TotalNota;

// These constants are built when the program starts, in the order they are written, so a condition
// has to stand above the statements that paste it in.
const std::string condicaoCompras = CondicaoCompras("('01', '1B', '04', '55')", true);
const std::string sqlCompras = SQLCompras(condicaoCompras);
// The items are limited to regular documents, because the C100 loop leaves a document in another
// situation before it reaches its items. The header statement has no such limit: those documents
// are still declared, without children.
const std::string sqlItensCompras = SQLItensCompras("R.SITUACAO = 0 and " + condicaoCompras);
// No incidence clause here, so these acquisitions are selected under whichever incidence option is
// chosen. The statement then has no INCIDENCIA parameter, which is why Parametros looks it up
// before setting it.
const std::string condicaoConsumidor = CondicaoCompras("('02', '2D', '2E', '59')", false);
const std::string condicaoEnergia = CondicaoCompras("('06', '28', '29', '66')", true);

// Notes issued: normal, cancelled, voided or denied; one in edition or
// waiting for the authority's answer (4, 5, 6) is no document yet.
const std::string condicaoNotas =
    "coalesce(N.DATASAIDA, N.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and N.MODELO in ('01', '1B', '04', "
    "'55', '65') and (N.TIPO = 'S' or cast(:INCIDENCIA as char(1)) in ('0', '2')) and (:SEM_DEVOLUCAO = 0 or "
    "coalesce(N.NFE_FINALIDADE, 1) <> 4 or N.TIPO = 'E') and (:MOSTRAR_DOCTO_S_REC_CRED = 1 or "
    "coalesce(N.TIPO_PAGAMENTO, 0) <> 9) and N.SITUACAO in (0, 1, 2, 3)";

// VL_MERC adds up the items marked to count in the total, and VINC_CF counts those with CFOP 5929
// or 6929, which later strips the note of its values. The credit nature is the note's own; a blank
// one is turned into null, so that coalesce goes on to the purchase booked from the note. The
// import document is joined for model 01 alone, the model for which C120 is written.
const std::string sqlNotas =
    "select N.ID_NOTAFISCAL, N.TIPO, N.MODELO, N.SITUACAO, N.SERIE, N.NUMERO, N.NFE_CHAVE, N.CODIGO_DESTINATARIO, "
    "N.DATAEMISSAO, N.DATASAIDA, N.VALOR_TOTAL_NOTA, N.TIPO_PAGAMENTO, N.VALOR_DESCONTO, N.FRETE_POR_CONTA, "
    "N.VALOR_FRETE, N.VALOR_SEGURO, N.DESPESAS_ACESSORIAS, N.BASECALC_ICMS, N.VALOR_ICMS, N.BASECALC_ICMS_SUBST, "
    "N.VALOR_ICMS_SUBST, N.VALOR_TOTAL_IPI, N.VALOR_TOTAL_PIS, N.VALOR_TOTAL_COFINS, "
    "(select sum(I.VALOR_TOTAL) from ITENS_NOTAFISCAL I where I.ID_NOTAFISCAL = N.ID_NOTAFISCAL and "
    "I.SOMAR_TOTAL <> 0) VL_MERC, (select count(*) from ITENS_NOTAFISCAL I where I.ID_NOTAFISCAL = N.ID_NOTAFISCAL "
    "and I.CFOP in (5929, 6929)) VINC_CF, DI.TIPO DI_TIPO, DI.NUMERO DI_NUMERO, DI.VALOR_PIS DI_VALOR_PIS, "
    "DI.VALOR_COFINS DI_VALOR_COFINS, DI.NUM_ACDRAW DI_NUM_ACDRAW, coalesce(nullif(trim(N.NATUREZA_BC_CREDITO), ''), "
    "(select first 1 X.NATUREZA_BC_CREDITO from COMPRAS X where X.ID_NOTAFISCAL = N.ID_NOTAFISCAL)) "
    "NATUREZA_BC_CREDITO from NOTASFISCAIS N left join COMPRAS CP on "
    "CP.NUMPEDIDO = (select first 1 X.NUMPEDIDO from COMPRAS X where X.ID_NOTAFISCAL = N.ID_NOTAFISCAL) and "
    "N.MODELO = '01' left join DOC_IMPORTACAO DI on DI.NUMPEDIDO = CP.NUMPEDIDO and DI.NUMERO = (select first 1 "
    "Y.NUMERO from DOC_IMPORTACAO Y where Y.NUMPEDIDO = CP.NUMPEDIDO) where " + condicaoNotas +
    " order by N.ID_NOTAFISCAL";

// The same condition as the notes' own statement, so an item cannot turn up without its note.
// Items of cancelled or coupon-linked notes do come along; the loop leaves them unread, and the
// next note's walk steps over them.
const std::string sqlItensNotas =
    "select I.ID_NOTAFISCAL, I.ITEM, I.COD_ITEM, I.QUANTIDADE, I.UNIDADE, I.VALOR_TOTAL, I.VALOR_DESCONTO, "
    "I.ICMS_CST, I.CFOP, I.ICMS_BASECALC, I.ICMS, I.VALOR_ICMS, I.ICMS_BASECALC_ST, I.ICMS_ST, I.VALOR_ICMS_ST, "
    "I.IPI_CST, I.IPI_BASECALC, I.IPI, I.VALOR_IPI, I.PIS_CST, I.PIS_BASECALC, I.PIS, I.VALOR_PIS, I.COFINS_CST, "
    "I.COFINS_BASECALC, I.COFINS, I.VALOR_COFINS from NOTASFISCAIS N join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = "
    "N.ID_NOTAFISCAL where " + condicaoNotas + " order by I.ID_NOTAFISCAL, I.ITEM";

// The service lines of those notes (a conjugated NF-e of goods and
// services, ISS's): declared in the note's C170 after its goods.
const std::string sqlServicosNotas =
    "select S.ID_NOTAFISCAL, S.ITEM, S.COD_ITEM, S.DESCRICAO, S.INFORMACOES_ADICIONAIS, S.QUANTIDADE, S.UNIDADE, "
    "S.VALOR_TOTAL, S.VALOR_DESCONTO, S.CFOP, "
    "S.PIS_CST, S.PIS_BASECALC, S.PIS, S.VALOR_PIS, S.COFINS_CST, S.COFINS_BASECALC, S.COFINS, S.VALOR_COFINS from "
    "NOTASFISCAIS N join SERVICOS_NOTAFISCAL S on S.ID_NOTAFISCAL = N.ID_NOTAFISCAL where N.MODELO <> '65' and " +
    condicaoNotas + " order by S.ID_NOTAFISCAL, S.ITEM";

// Texts of TIPO 0 alone are taken, in the order of the note and then of the text's code. The codes
// are written to C110 as they are, without the text itself.
const std::string sqlTextosNotas =
    "select NT.ID_NOTAFISCAL, NT.TEXTO from NOTASFISCAIS N join NOTASFISCAIS_TEXTOS NT on NT.ID_NOTAFISCAL = "
    "N.ID_NOTAFISCAL join TEXTOS T on T.CODIGO = NT.TEXTO where T.TIPO = 0 and " + condicaoNotas +
    " order by NT.ID_NOTAFISCAL, NT.TEXTO";

}  // namespace

// The options come from d, while the statement may belong to another establishment's database: the
// loops pass the object being generated as d, so a branch is read under the same period and
// options as the head office. The two dates are looked up with ParamByName, and so each statement
// given here must have them.
void efdpc::Parametros(db::TIBSQL& q, const TDMSPEDPISCofins& d) {
    q.ParamByName("DATA_INICIAL")->SetAsDateTime(d.DataInicial);
    q.ParamByName("DATA_FINAL")->SetAsDateTime(d.DataFinal);
    // These three parameters exist in some statements and not in others, so they are searched for
    // and set when found. A new option added to a condition needs its line here, or it stays
    // unbound.
    if (auto* p = q.Params().FindParam("INCIDENCIA")) p->SetAsString(d.IncidenciaTributaria);
    if (auto* p = q.Params().FindParam("MOSTRAR_DOCTO_S_REC_CRED")) p->SetAsInteger(d.GerarDoctoSRecOuCred ? 1 : 0);
    // The option is 1 when the incidence is "1" and purchase returns were not asked for. The
    // notes' condition then drops exit notes with NFE_FINALIDADE 4; entry notes with that purpose
    // stay, and a null purpose counts as 1.
    if (auto* p = q.Params().FindParam("SEM_DEVOLUCAO"))
        p->SetAsInteger(d.IncidenciaTributaria == "1" && !d.GerarDevolucaoCompra ? 1 : 0);
}

// Opens a purchase statement and its items' statement under two names made from the key, such as
// X.compras and X.itens. On false there is no purchase, and itens has not been assigned, so the
// caller must not touch it. On true both stand on their first row, ready for the joint walk, which
// needs both texts to share one condition and the order by NUMPEDIDO.
bool efdpc::AbrirCompras(TDMSPEDPISCofins& est, const TDMSPEDPISCofins& d, const std::string& chave,
                         const std::string& sql, const std::string& sqlItens, db::TIBSQL*& compras,
                         db::TIBSQL*& itens) {
    compras = &est.Consulta((chave + ".compras").c_str(), sql);
    Parametros(*compras, d);
    compras->ExecQuery();
    if (compras->Eof()) return false;
    itens = &est.Consulta((chave + ".itens").c_str(), sqlItens);
    Parametros(*itens, d);
    itens->ExecQuery();
    return true;
}

namespace {

// The import document of the row, when there is one (C120).
void RegistroC120(TBloco_C& b, db::TIBSQL& q) {
    // The left join leaves DI_NUMERO null when there is no import document; leaving before the
    // record is created avoids an empty C120. The new record is given no parent, so the call has
    // to come after the note's C100 and before the next one.
    if (q.FieldByName("DI_NUMERO")->IsNull()) return;
    TRegistroC120* r = b.NovoRegistroC120();
    const std::string tipo = TextoC(q, "DI_TIPO");
    // The first character decides: "0" gives 0 and "1" gives 1. With an empty text or another
    // character the field keeps the value the new record came with.
    if (!tipo.empty() && (tipo[0] == '0' || tipo[0] == '1')) r->COD_DOC_IMP = static_cast<uint8_t>(tipo[0] - '0');
    r->NUM_DOC_IMP = TextoC(q, "DI_NUMERO");
    r->VL_PIS_IMP = MoedaC(q, "DI_VALOR_PIS");
    r->VL_COFINS_IMP = MoedaC(q, "DI_VALOR_COFINS");
    r->NUM_ACDRAW = TextoC(q, "DI_NUM_ACDRAW");
}

}  // namespace

// The note total as the purchase entry computes it.
Currency efdpc::TotalNota(db::TIBSQL& c) {
    // A part of the total counts when its flag on the purchase is S, and is zero otherwise.
    auto se = [&](const char* flag, const char* campo) { return SimC(c, flag) ? MoedaC(c, campo) : Currency(); };
    // With a subtotal of 100.00, freight of 10.00 and a discount of 5.00 both flagged, and a
    // retention of 2.00, the total is 103.00. The retention has no flag and is deducted in every
    // case. Rounding happens once, on the finished sum, so that fractions of the parts are not
    // rounded one by one.
    return Centavos(MoedaC(c, "SUBTOTAL") + se("AD_ICM_TNOTA", "VALOR_ICMS") + se("AD_FRT_TNOTA", "FRETE") +
                    se("AD_OUT_TNOTA", "OUTROS") - se("AD_DSC_TNOTA", "DESCONTO") + se("AD_IPI_TNOTA", "VALOR_IPI") +
                    se("AD_SEG_TNOTA", "SEGURO") + se("AD_DSP_TNOTA", "DESPESAS") -
                    se("AD_DESON_ICMS_TNOTA", "DESON_ICMS") - MoedaC(c, "RETENCAO"));
}

namespace {

// Keeps null as an empty Variant, where NumeroC would give zero, so a field the note left blank
// can stay blank in the file.
Variant Opcional(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? Variant() : Variant(f->AsFloat());
}

// An item's contribution of one tax from its columns (CST, base, rate,
// stored value), checked against its base and rate; an entry's credit CST
// with the entry's nature (Natureza; null for an exit, whose CSTs give no
// credit); what the item adds to its stored value goes to the document's
// total (Total).
template <class F>
Currency ContribuicaoDoItem(db::TIBSQL& q, const char* CST, const char* Base, const char* Aliquota, const char* Valor,
                            const std::string* Natureza, const char* Imposto, F&& Documento, Currency& Total,
                            double AliquotaFixa = -1) {
    // The tax's columns are named by the caller, so the same steps serve PIS and COFINS, purchases
    // and notes, whose columns are called differently. Documento is a callable that words the item
    // for a message, and is handed on without being called here.
    const std::string cst = Trim(TextoC(q, CST));
    const Currency base = MoedaC(q, Base), armazenada = MoedaC(q, Valor);
    // The default of -1 means the rate stored in the line. Zero or more replaces it, so a fixed
    // rate of zero is a real rate and not the absence of one.
    const double aliquota = AliquotaFixa >= 0 ? AliquotaFixa : NumeroC(q, Aliquota);
    if (Natureza) efdcampos::ExigirCredito(cst, base, aliquota, *Natureza, Imposto, Documento);
    const Currency v = efdcampos::ContribuicaoConferidaDoCST(cst, base, aliquota, armazenada, Imposto, Documento);
    // The document's total already holds the stored values, so what goes in is the difference.
    // With 1.60 stored and 1.65 after the check, the total grows by 0.05; when they agree it does
    // not move. The caller must therefore fill the total from the stored sums before its first
    // item.
    Total += v - armazenada;
    return v;
}

}  // namespace

// These hand out the file's constants by reference, without a copy. As the constants are built at
// program start, the functions are meant to be called once the program is running, not from
// another file's own global initialisers.
const std::string& efdpc::SQLComprasC100() { return sqlCompras; }
const std::string& efdpc::SQLItensComprasC170() { return sqlItensCompras; }
const std::string& efdpc::SQLNotasC100() { return sqlNotas; }
const std::string& efdpc::SQLItensNotasC170() { return sqlItensNotas; }
const std::string& efdpc::SQLTextosNotasC110() { return sqlTextosNotas; }

// Creates the establishment's C010 the first time one of the generators has something to write,
// and returns the same one afterwards. The pointer is the caller's and is shared by the generators
// of one establishment, so an establishment without documents gets no C010 at all.
TRegistroC010& TDMSPEDPISCofins::C010De(TRegistroC010*& C010, int Indice) {
    if (!C010) {
        C010 = SPED.Bloco_C().NovoRegistroC010();
        // A negative index is the head office, whose company data belong to this object; a
        // branch's come from its own object.
        const std::string cnpj = Indice < 0 ? Empresa().CNPJ : Estabelecimento(Indice).Empresa().CNPJ;
        C010->CNPJ = DigitosCPFCNPJDoLeiaute(cnpj, "C010: CNPJ do estabelecimento", "EFD-Contribuições");
        C010->IND_ESCRI = 1;
    }
    return *C010;
}

void TDMSPEDPISCofins::GerarBlocoC() {
    TRegistroC001& C001 = *SPED.Bloco_C().RegistroC001();
    // The block starts as having no data, and a generator turns it to having data when it writes a
    // document. Nothing turns it back, so one document in one establishment is enough.
    C001.IND_MOV = TREZoIndMov::imSemDados;
    // The head office is index -1 and the branches follow from 0: with two branches the loop runs
    // for -1, 0 and 1. The C010 pointer is declared inside, so it starts null for each
    // establishment; kept from the previous one, it would put a branch's documents under another
    // CNPJ.
    for (int i = -1; i < QuantidadeFiliais(); ++i) {
        TRegistroC010* C010 = nullptr;
        GerarRegistrosC100(C001, C010, i);
        GerarRegistrosC380(C001, C010, i);
        GerarRegistrosC500(C001, C010, i);
        RegistrarLog(i < 0 ? std::string("Bloco C (Matriz)") : "Bloco C" + DescricaoFilial(i));
    }
}

void TDMSPEDPISCofins::GerarRegistrosC100(TRegistroC001& C001, TRegistroC010*& C010, int Indice) {
    GerarRegistrosC100Compras(C001, C010, Indice);
    GerarRegistrosC100Notas(C001, C010, Indice);
}

// Writes a C100 for each purchase booked and C170 for the items of the regular ones. Purchases and
// items are two open cursors, both in order of NUMPEDIDO, and the items' cursor moves forward as
// the purchases do. The records are created in the order of the file: C100, then C120, then its
// C170.
void TDMSPEDPISCofins::GerarRegistrosC100Compras(TRegistroC001& C001, TRegistroC010*& C010, int Indice) {
    TDMSPEDPISCofins& est = Estabelecimento(Indice);
    Progredir("Gerando registros C100: Entradas/Compras" + DescricaoFilial(Indice), 0);
    db::TIBSQL& c = est.Consulta("C100.compras", sqlCompras);
    efdpc::Parametros(c, *this);
    c.ExecQuery();
    // Leaving here, before C010De, is what keeps an establishment without purchases from opening a
    // C010 for nothing.
    if (c.Eof()) return;
    db::TIBSQL& itens = est.Consulta("C170.compras", sqlItensCompras);
    efdpc::Parametros(itens, *this);
    itens.ExecQuery();
    TBloco_C& b = SPED.Bloco_C();
    C010De(C010, Indice);
    for (; !c.Eof(); c.Next()) {
        Avancar();
        const int pedido = InteiroC(c, "NUMPEDIDO");
        C001.IND_MOV = TREZoIndMov::imComDados;
        TRegistroC100* r = b.NovoRegistroC100();
        r->IND_OPER = 0;
        r->IND_EMIT = 1;
        r->COD_PART = TextoC(c, "FORNECEDOR");
        r->COD_MOD = Trim(TextoC(c, "MODELO"));
        const int situacao = InteiroC(c, "SITUACAO");
        // Situation 0 stays 0, 2 becomes 5 (voided), 3 becomes 4 (denied), and 1 or an unknown
        // value becomes 2 (cancelled). A null situation has been read as 0 and so counts as
        // regular.
        r->COD_SIT = static_cast<uint8_t>(situacao == 0 ? 0 : situacao == 2 ? 5 : situacao == 3 ? 4 : 2);
        r->SER = Trim(TextoC(c, "SERIE"));
        r->NUM_DOC = TextoC(c, "NOTAFISCAL");
        r->CHV_NFE = Trim(TextoC(c, "CHAVE_NFE"));
        // A cancelled or voided document carries its identification alone, so the loop leaves
        // before dates and amounts. A denied one (4) goes on to receive them and leaves further
        // down, before its items.
        if (r->COD_SIT == 2 || r->COD_SIT == 5) continue;
        const Currency subtotal = MoedaC(c, "SUBTOTAL");
        const Currency desconto = MoedaC(c, "DESCONTO");
        const bool descontoNaNota = SimC(c, "AD_DSC_TNOTA");
        // Decides where the items' discounts come from. With a subtotal of 200.00 and a discount
        // of 10.00, items whose own discounts add up to 10.00 keep them. If they add up to
        // something else, the discount is spread by value: an item of 50.00 gets 50 × 10 / 200 =
        // 2.50. Both sums are rounded to cents before they are compared.
        const Currency descontoDosItens = Centavos(MoedaC(c, "DESCONTO_ITENS"));
        auto se = [&](const char* flag, const char* campo) { return SimC(c, flag) ? MoedaC(c, campo) : Currency(); };
        r->DT_DOC = DataC(c, "DATAFATURA");
        r->DT_E_S = DataC(c, "DATAENTRADA");
        r->VL_DOC = TotalNota(c);
        r->IND_PGTO = InteiroC(c, "TIPO_PAGAMENTO") == 1 ? 1 : 0;
        r->VL_DESC = descontoNaNota ? Centavos(desconto) : Currency();
        r->VL_MERC = Centavos(subtotal);
        // The freight mode the supplier's note gives (imported from it or
        // chosen in the entry typed by hand), never guessed from its value.
        const std::string modalidade = Trim(TextoC(c, "MODALIDADE_FRETE"));
        // The accepted codes are 0 to 4 and 9. An empty text is tested apart, because
        // find_first_not_of finds nothing wrong in it.
        const bool modalidadeValida = !modalidade.empty() && modalidade.find_first_not_of("012349") == std::string::npos;
        if (situacao == 0 && !modalidadeValida)
            throw Exception(Format("A nota fiscal %s (modelo %s, série %s) da entrada %d não tem o que o registro C100 "
                                   "exige: a modalidade do frete da nota (IND_FRT).\r\rComplete os dados fiscais da "
                                   "entrada e gere o arquivo novamente.",
                                   {Trim(r->NUM_DOC), r->COD_MOD, r->SER, pedido}));
        // Codes 0 to 4 keep their number and 9 becomes 5. A denied document without a valid code
        // passes the test above, which holds regular ones alone, and its IND_FRT is then left
        // unset.
        if (modalidadeValida) r->IND_FRT = static_cast<uint8_t>(modalidade == "9" ? 5 : modalidade[0] - '0');
        r->VL_FRT = se("AD_FRT_TNOTA", "FRETE");
        r->VL_SEG = se("AD_SEG_TNOTA", "SEGURO");
        // As SPED Fiscal's C100: the note's other expenses with what else
        // makes up its value, and the relieved ICMS it deducted.
        r->VL_OUT_DA = se("AD_OUT_TNOTA", "OUTROS") + se("AD_DSP_TNOTA", "DESPESAS");
        r->VL_ABAT_NT = se("AD_DESON_ICMS_TNOTA", "DESON_ICMS");
        r->VL_BC_ICMS = MoedaC(c, "R50_BASECALC_ICMS");
        r->VL_ICMS = MoedaC(c, "R50_VALOR_ICMS");
        r->VL_BC_ICMS_ST = MoedaC(c, "R50_BASECALC_ICMS_ST");
        r->VL_ICMS_RET = MoedaC(c, "R50_VALOR_ICMS_ST");
        r->VL_IPI = MoedaC(c, "R50_VALOR_IPI");
        // These two start as the sums stored in the fiscal record. The item loop passes them by
        // reference to ContribuicaoDoItem, which adds to them what the check changed, so they must
        // be set before the items and not again after.
        r->VL_PIS = MoedaC(c, "R50_VALOR_PIS");
        r->VL_COFINS = MoedaC(c, "R50_VALOR_COFINS");
        // From here on come the children, and a denied document has none. The items' statement
        // brings back none for it either, so no rows are left waiting in the cursor.
        if (situacao != 0) continue;
        if (r->COD_MOD == "01") RegistroC120(b, c);
        // There is one credit nature per purchase, so it is read once and serves all its items,
        // both in the record and in the credit check.
        const std::string natureza = Trim(TextoC(c, "NATUREZA_BC_CREDITO"));
        while (!itens.Eof() && InteiroC(itens, "NUMPEDIDO") < pedido) itens.Next();
        // Takes the items of this purchase and stops on the first one of the next, which stays in
        // the cursor for the next turn. Lower numbers were stepped over just before. A purchase
        // without items simply gets no C170.
        for (; !itens.Eof() && InteiroC(itens, "NUMPEDIDO") == pedido; itens.Next()) {
            TRegistroC170* i = b.NovoRegistroC170();
            i->NaturezaCredito = natureza;
            const std::string produto = TextoC(itens, "PRODUTO");
            const int cfop = InteiroC(itens, "CFOP");
            const Currency valor = MoedaC(itens, "VALORTOTAL");
            i->NUM_ITEM = TextoC(itens, "ITEM");
            i->COD_ITEM = produto;
            i->QTD = Variant(NumeroC(itens, "QUANT"));
            i->UNID = TextoC(itens, "UNIDADE");
            i->VL_ITEM = valor;
            // The note's discount as its items carry it; spread by value only
            // where the items' own do not make it up (an entry typed by hand).
            if (!subtotal.IsZero() && descontoNaNota)
                i->VL_DESC = descontoDosItens == Centavos(desconto) ? MoedaC(itens, "VDESCONTO")
                                                                    : Centavos(valor * desconto / subtotal);
            i->IND_MOV = 0;
            i->CST_ICMS = TextoParaCstIcms(Trim(TextoC(itens, "CST_ICMS")));
            i->CFOP = IntToStr(cfop);
            i->VL_BC_ICMS = MoedaC(itens, "BASECALC_ICMS");
            i->ALIQ_ICMS = MoedaC(itens, "ALIQUOTA");
            i->VL_ICMS = MoedaC(itens, "VALOR_ICMS");
            i->VL_BC_ICMS_ST = MoedaC(itens, "BASECALC_ICMS_SUBST");
            // The purchase's item statement brings a single ICMS rate. It is repeated as the ST
            // rate when there is an ST base, and is zero otherwise, so that a line without ST does
            // not show a rate.
            i->ALIQ_ST = i->VL_BC_ICMS_ST > Currency() ? MoedaC(itens, "ALIQUOTA") : Currency();
            i->VL_ICMS_ST = MoedaC(itens, "VALOR_ICMS_SUBST");
            i->IND_APUR = 0;
            i->CST_IPI = TextoParaCstIpi(Trim(TextoC(itens, "CST_IPI")));
            i->VL_BC_IPI = MoedaC(itens, "BASECALC_IPI");
            i->ALIQ_IPI = MoedaC(itens, "IPI");
            i->VL_IPI = MoedaC(itens, "VALOR_IPI");
            // The CSTs are checked against an entry, hence the true, before the item's
            // contributions are worked out. The document and item numbers go along to say which
            // line is meant.
            ExigirCSTDaOperacao(TextoC(itens, "CST_PIS"), true, "PIS", r->NUM_DOC, i->NUM_ITEM);
            ExigirCSTDaOperacao(TextoC(itens, "CST_COFINS"), true, "COFINS", r->NUM_DOC, i->NUM_ITEM);
            // Held as a callable, so the text is built when a check asks for it and not for each
            // item. It refers to the current item and document, and so must not be kept beyond
            // this turn of the loop.
            auto documento = [&] { return "do item " + Trim(i->NUM_ITEM) + " da nota fiscal " + Trim(r->NUM_DOC); };
            const Currency pis = ContribuicaoDoItem(itens, "CST_PIS", "BASECALC_PIS", "PIS", "VALOR_PIS", &natureza,
                                                    "PIS", documento, r->VL_PIS);
            const Currency cofins = ContribuicaoDoItem(itens, "CST_COFINS", "BASECALC_COFINS", "COFINS", "VALOR_COFINS",
                                                       &natureza, "COFINS", documento, r->VL_COFINS);
            i->CST_PIS = TextoParaCstPis(Trim(TextoC(itens, "CST_PIS")));
            // Base and rate are written as numbers even when the column is null, which then gives
            // zero. The notes' lines differ: there Opcional keeps a null column empty.
            i->VL_BC_PIS = Variant(NumeroC(itens, "BASECALC_PIS"));
            i->ALIQ_PIS = Variant(NumeroC(itens, "PIS"));
            // The value that came out of the check is declared, not the stored one. The C100 total
            // has had the same difference added, so document and items move together.
            i->VL_PIS = Variant(pis.ToDouble());
            i->CST_COFINS = TextoParaCstCofins(Trim(TextoC(itens, "CST_COFINS")));
            i->VL_BC_COFINS = Variant(NumeroC(itens, "BASECALC_COFINS"));
            i->ALIQ_COFINS = Variant(NumeroC(itens, "COFINS"));
            i->VL_COFINS = Variant(cofins.ToDouble());
            i->COD_CTA = ContaContabil(produto, cfop, 'E', "C170");
        }
    }
    itens.Close();
    c.Close();
}

// Writes the company's own notes, entries and exits, from four cursors in order of ID_NOTAFISCAL:
// notes, goods, texts and services. A note gets its C110 first, then C120 and C170. For model 65
// the items are gathered in memory during the walk, and come out as C175 at the end of the note.
void TDMSPEDPISCofins::GerarRegistrosC100Notas(TRegistroC001& C001, TRegistroC010*& C010, int Indice) {
    TDMSPEDPISCofins& est = Estabelecimento(Indice);
    Progredir("Gerando registros C100: Notas Fiscais" + DescricaoFilial(Indice), 0);
    // The rates of CST 05 from the establishment's own settings.
    TParametros parametros(est.Banco());
    // Read once per establishment, and used in place of the line's own rate when the CST of a C170
    // line is 05, both for the check and for the rate declared.
    const double taxaPIS = parametros.GetPIS(), taxaCOFINS = parametros.GetCOFINS();
    db::TIBSQL& n = est.Consulta("C100.notas", sqlNotas);
    efdpc::Parametros(n, *this);
    n.ExecQuery();
    if (n.Eof()) return;
    db::TIBSQL& itens = est.Consulta("C170.notas", sqlItensNotas);
    efdpc::Parametros(itens, *this);
    itens.ExecQuery();
    db::TIBSQL& textos = est.Consulta("C110.notas", sqlTextosNotas);
    efdpc::Parametros(textos, *this);
    textos.ExecQuery();
    db::TIBSQL& servicos = est.Consulta("C170.servicos", sqlServicosNotas);
    efdpc::Parametros(servicos, *this);
    servicos.ExecQuery();
    // The head office's unified service product (block 0's and A's).
    std::string unificado;
    // Read for the head office alone. For a branch the text stays empty, and the test on it
    // further down then leaves the branch's service lines with their own product code.
    if (Indice < 0) LerConfiguracao("efd_contribuicoes.servico_unificador.cod_item", "", true, unificado, Banco());
    TBloco_C& b = SPED.Bloco_C();
    C010De(C010, Indice);
    TRegistrosAnaliticosNFCe nfce;
    for (; !n.Eof(); n.Next()) {
        Avancar();
        const int id = InteiroC(n, "ID_NOTAFISCAL");
        C001.IND_MOV = TREZoIndMov::imComDados;
        // The gathered NFC-e lines belong to one note. Cleared at the top, before the early exits
        // of the loop, they cannot leak into the next document.
        nfce.clear();
        TRegistroC100* r = b.NovoRegistroC100();
        const std::string modelo = Trim(TextoC(n, "MODELO"));
        // E is an entry; whatever else the column holds counts as an exit. IND_OPER later decides
        // whether the lines are checked for credit.
        r->IND_OPER = Trim(TextoC(n, "TIPO")) == "E" ? 0 : 1;
        r->IND_EMIT = 0;
        r->COD_MOD = modelo;
        const int situacao = InteiroC(n, "SITUACAO");
        // Situation 1 becomes 2, 2 becomes 5 and 3 becomes 4. What is left becomes 0, and the
        // statement selects 0 to 3 alone, so that is the regular note.
        r->COD_SIT = static_cast<uint8_t>(situacao == 1 ? 2 : situacao == 2 ? 5 : situacao == 3 ? 4 : 0);
        r->SER = Trim(TextoC(n, "SERIE"));
        r->NUM_DOC = TextoC(n, "NUMERO");
        r->CHV_NFE = Trim(TextoC(n, "NFE_CHAVE"));
        // Cancelled, denied and voided notes stop at number, series and key. Their items, texts
        // and services stay unread in the cursors, and the walks of the next note step over them
        // because their id is lower.
        if (r->COD_SIT == 2 || r->COD_SIT == 4 || r->COD_SIT == 5) continue;
        // An NFC-e goes without the recipient, so the participant is filled for the other models
        // alone.
        if (modelo != "65") r->COD_PART = TextoC(n, "CODIGO_DESTINATARIO");
        r->DT_DOC = DataC(n, "DATAEMISSAO");
        r->DT_E_S = DataC(n, "DATASAIDA");
        // One goods item with CFOP 5929 or 6929 is enough for the whole note. Its participant and
        // dates are already set at this point and remain; amounts and children are skipped.
        if (InteiroC(n, "VINC_CF") > 0) {
            // The note goes with a fiscal coupon: reported without values.
            r->COD_SIT = 8;
            continue;
        }
        r->VL_DOC = MoedaC(n, "VALOR_TOTAL_NOTA");
        const int pagamento = InteiroC(n, "TIPO_PAGAMENTO");
        // Payment type 1 gives 1, types 2 and 9 give 2, and the rest give 0, a null type included,
        // since it is read as 0.
        r->IND_PGTO = static_cast<uint8_t>(pagamento == 1 ? 1 : pagamento == 2 || pagamento == 9 ? 2 : 0);
        r->VL_DESC = MoedaC(n, "VALOR_DESCONTO");
        r->VL_MERC = MoedaC(n, "VL_MERC");
        // The note's freight codes: 0 third party, 1 issuer, 2 recipient, 3
        // and 4 own transport of issuer and recipient, 9 none.
        switch (InteiroC(n, "FRETE_POR_CONTA")) {
        case 0: r->IND_FRT = 2; break;
        case 2: r->IND_FRT = 1; break;
        case 3: r->IND_FRT = 3; break;
        case 4: r->IND_FRT = 4; break;
        case 9: r->IND_FRT = 5; break;
        // Code 1 ends up here, as does a code outside the table. A null column does not: it has
        // been read as 0 and gives 2.
        default: r->IND_FRT = 0; break;
        }
        r->VL_FRT = MoedaC(n, "VALOR_FRETE");
        r->VL_SEG = MoedaC(n, "VALOR_SEGURO");
        r->VL_OUT_DA = MoedaC(n, "DESPESAS_ACESSORIAS");
        r->VL_BC_ICMS = MoedaC(n, "BASECALC_ICMS");
        r->VL_ICMS = MoedaC(n, "VALOR_ICMS");
        r->VL_BC_ICMS_ST = MoedaC(n, "BASECALC_ICMS_SUBST");
        r->VL_ICMS_RET = MoedaC(n, "VALOR_ICMS_SUBST");
        r->VL_IPI = MoedaC(n, "VALOR_TOTAL_IPI");
        // As with the purchases, these are the stored totals, and the checks of the lines below
        // add their differences to them. For an NFC-e that happens in the same way while its items
        // are gathered.
        r->VL_PIS = MoedaC(n, "VALOR_TOTAL_PIS");
        r->VL_COFINS = MoedaC(n, "VALOR_TOTAL_COFINS");
        while (!textos.Eof() && InteiroC(textos, "ID_NOTAFISCAL") < id) textos.Next();
        for (; !textos.Eof() && InteiroC(textos, "ID_NOTAFISCAL") == id; textos.Next())
            b.NovoRegistroC110()->COD_INF = TextoC(textos, "TEXTO");
        if (modelo == "01") RegistroC120(b, n);
        // An entry note's credits take the nature the note carries (else that
        // of the purchase booked from it).
        const std::string naturezaEntrada = Trim(TextoC(n, "NATUREZA_BC_CREDITO"));
        // The pointer doubles as the mark of an entry: null means no credit check and no
        // NaturezaCredito on the lines. It points to the text declared just above, which lives as
        // long as this note's turn of the loop.
        const std::string* natureza = r->IND_OPER == 0 ? &naturezaEntrada : nullptr;
        // A line's PIS and COFINS (a goods item or a service), held to its
        // base and rate, its CST to the operation.
        auto contribuicoes = [&](db::TIBSQL& q, TRegistroC170& i, const std::string& cstPIS,
                                 const std::string& cstCOFINS, const std::function<std::string()>& documento) {
            // The CSTs arrive already completed by CSTDaNota, so a line stored without one is
            // checked and declared with the same code.
            ExigirCSTDaOperacao(cstPIS, r->IND_OPER == 0, "PIS", r->NUM_DOC, i.NUM_ITEM);
            ExigirCSTDaOperacao(cstCOFINS, r->IND_OPER == 0, "COFINS", r->NUM_DOC, i.NUM_ITEM);
            // With CST 05 the establishment's rate replaces the line's; for other CSTs the -1
            // leaves the stored rate in force. The same choice is repeated below for the declared
            // rate, and the two must agree, or the line would show a rate its value was not
            // checked with.
            const Currency pis = ContribuicaoDoItem(q, "PIS_CST", "PIS_BASECALC", "PIS", "VALOR_PIS", natureza, "PIS",
                                                    documento, r->VL_PIS, cstPIS == "05" ? taxaPIS : -1);
            const Currency cofins =
                ContribuicaoDoItem(q, "COFINS_CST", "COFINS_BASECALC", "COFINS", "VALOR_COFINS", natureza, "COFINS",
                                   documento, r->VL_COFINS, cstCOFINS == "05" ? taxaCOFINS : -1);
            i.CST_PIS = TextoParaCstPis(cstPIS);
            // The line has two pairs of fields, base with percentage rate and quantity with rate
            // per unit. Both are handed over as member pointers together with the CST, and the
            // same function serves C170, C175, C381 and C385, whose fields are of different types.
            efdcampos::CamposDaLinha(i, cstPIS, Opcional(q, "PIS_BASECALC"),
                                     cstPIS == "05" ? Variant(taxaPIS) : Opcional(q, "PIS"), &TRegistroC170::VL_BC_PIS,
                                     &TRegistroC170::ALIQ_PIS, &TRegistroC170::QUANT_BC_PIS,
                                     &TRegistroC170::ALIQ_PIS_QUANT);
            // The value stays empty when nothing was stored and the check also came to zero. A
            // stored 0.00 is written as zero, and a null that the check turned into an amount is
            // written as that amount.
            i.VL_PIS = q.FieldByName("VALOR_PIS")->IsNull() && pis.IsZero() ? Variant() : Variant(pis.ToDouble());
            i.CST_COFINS = TextoParaCstCofins(cstCOFINS);
            efdcampos::CamposDaLinha(i, cstCOFINS, Opcional(q, "COFINS_BASECALC"),
                                     cstCOFINS == "05" ? Variant(taxaCOFINS) : Opcional(q, "COFINS"),
                                     &TRegistroC170::VL_BC_COFINS, &TRegistroC170::ALIQ_COFINS,
                                     &TRegistroC170::QUANT_BC_COFINS, &TRegistroC170::ALIQ_COFINS_QUANT);
            i.VL_COFINS = q.FieldByName("VALOR_COFINS")->IsNull() && cofins.IsZero() ? Variant() : Variant(cofins.ToDouble());
        };
        // A line of the note (a goods item, or a service moving no stock).
        auto novaLinha = [&](db::TIBSQL& q, const std::string& Numero, uint8_t Movimento) {
            // Fills what goods and services have in common and returns the new record, which
            // belongs to the block. The caller completes CFOP, taxes and account on it, and has no
            // need to release it.
            TRegistroC170* i = b.NovoRegistroC170();
            if (natureza) i->NaturezaCredito = *natureza;
            i->NUM_ITEM = Numero;
            i->COD_ITEM = TextoC(q, "COD_ITEM");
            i->QTD = Variant(NumeroC(q, "QUANTIDADE"));
            i->UNID = TextoC(q, "UNIDADE");
            i->VL_ITEM = MoedaC(q, "VALOR_TOTAL");
            i->VL_DESC = MoedaC(q, "VALOR_DESCONTO");
            i->IND_MOV = Movimento;
            return i;
        };
        // Keeps the highest goods number of the note, so the services can be numbered after it. It
        // stays 0 for a note without goods, and the services then keep their own numbers.
        int ultimoItem = 0;
        while (!itens.Eof() && InteiroC(itens, "ID_NOTAFISCAL") < id) itens.Next();
        for (; !itens.Eof() && InteiroC(itens, "ID_NOTAFISCAL") == id; itens.Next()) {
            const int cfop = InteiroC(itens, "CFOP");
            const std::string cstPIS = CSTDaNota(itens, "PIS_CST"), cstCOFINS = CSTDaNota(itens, "COFINS_CST");
            const std::string numeroItem = Trim(TextoC(itens, "ITEM"));
            auto documento = [&] { return "do item " + numeroItem + " da nota fiscal " + Trim(r->NUM_DOC); };
            if (modelo == "65") {
                const double aPIS = NumeroC(itens, "PIS"), aCOFINS = NumeroC(itens, "COFINS");
                const Currency basePIS = MoedaC(itens, "PIS_BASECALC"), baseCOFINS = MoedaC(itens, "COFINS_BASECALC");
                const Currency pis = ContribuicaoDoItem(itens, "PIS_CST", "PIS_BASECALC", "PIS", "VALOR_PIS", natureza,
                                                        "PIS", documento, r->VL_PIS);
                const Currency cofins = ContribuicaoDoItem(itens, "COFINS_CST", "COFINS_BASECALC", "COFINS",
                                                           "VALOR_COFINS", natureza, "COFINS", documento, r->VL_COFINS);
                // The item joins a line of its CFOP, CSTs and rates that,
                // with it, still declares what the note issued (items
                // rounded one by one drift from the sum's base × rate);
                // else it opens a line of its own.
                auto linha = std::find_if(nfce.begin(), nfce.end(), [&](const TRegistroAnaliticoNFCe& a) {
                    // CFOP, CSTs and rates must match, the rates within a tiny margin because they
                    // are floating point. The sums are then tried with this item included, for
                    // both taxes. Two items of base 0.33 at 1.65% give 0.01 each, 0.02 in all,
                    // while the joint base of 0.66 gives 0.01: that is the drift. Two lines may
                    // therefore share CFOP, CSTs and rates.
                    return a.CFOP == cfop && a.CSTPIS == cstPIS && a.CSTCOFINS == cstCOFINS &&
                           std::fabs(a.AliquotaPIS - aPIS) < 1e-12 && std::fabs(a.AliquotaCOFINS - aCOFINS) < 1e-12 &&
                           efdcampos::LinhaComoEmitida(cstPIS, a.BasePIS + basePIS, aPIS, a.ValorPIS + pis) &&
                           efdcampos::LinhaComoEmitida(cstCOFINS, a.BaseCOFINS + baseCOFINS, aCOFINS,
                                                       a.ValorCOFINS + cofins);
                });
                // The insertion may move the vector's contents, so the iterator is taken anew from
                // it, and the reference below is made afterwards. The values in braces follow the
                // order of the struct's fields; the empty ones are the six amounts, starting at
                // zero.
                if (linha == nfce.end())
                    linha = nfce.insert(nfce.end(), {cfop, cstPIS, cstCOFINS, aPIS, aCOFINS, {}, {}, {}, {}, {}, {}});
                TRegistroAnaliticoNFCe& a = *linha;
                a.ValorTotal += MoedaC(itens, "VALOR_TOTAL");
                a.ValorDesconto += MoedaC(itens, "VALOR_DESCONTO");
                a.BasePIS += basePIS;
                a.ValorPIS += pis;
                a.BaseCOFINS += baseCOFINS;
                a.ValorCOFINS += cofins;
                // An NFC-e item ends here: it gets no C170 of its own and does not count in the
                // numbering.
                continue;
            }
            TRegistroC170* i = novaLinha(itens, TextoC(itens, "ITEM"), 0);
            const std::string produto = i->COD_ITEM;
            i->CST_ICMS = TextoParaCstIcms(Trim(TextoC(itens, "ICMS_CST")));
            i->CFOP = IntToStr(cfop);
            i->VL_BC_ICMS = MoedaC(itens, "ICMS_BASECALC");
            i->ALIQ_ICMS = MoedaC(itens, "ICMS");
            i->VL_ICMS = MoedaC(itens, "VALOR_ICMS");
            i->VL_BC_ICMS_ST = MoedaC(itens, "ICMS_BASECALC_ST");
            i->ALIQ_ST = MoedaC(itens, "ICMS_ST");
            i->VL_ICMS_ST = MoedaC(itens, "VALOR_ICMS_ST");
            i->IND_APUR = 0;
            i->CST_IPI = TextoParaCstIpi(Trim(TextoC(itens, "IPI_CST")));
            i->VL_BC_IPI = MoedaC(itens, "IPI_BASECALC");
            i->ALIQ_IPI = MoedaC(itens, "IPI");
            i->VL_IPI = MoedaC(itens, "VALOR_IPI");
            contribuicoes(itens, *i, cstPIS, cstCOFINS, documento);
            i->COD_CTA = ContaContabil(produto, cfop, 'S', "C170");
            // The maximum is taken instead of the last number read, so the result does not hang on
            // the order in which the items come.
            ultimoItem = std::max(ultimoItem, InteiroC(itens, "ITEM"));
        }
        // The services after the goods, numbered on from them: no stock moves.
        while (!servicos.Eof() && InteiroC(servicos, "ID_NOTAFISCAL") < id) servicos.Next();
        // The services' statement leaves model 65 out, so for an NFC-e this loop finds nothing to
        // write.
        for (; !servicos.Eof() && InteiroC(servicos, "ID_NOTAFISCAL") == id; servicos.Next()) {
            const int cfop = InteiroC(servicos, "CFOP");
            // VINC_CF looks at the goods items alone, so a service with one of these CFOPs can
            // reach this point. That line is left out, and the rest of the note is declared.
            if (cfop == 5929 || cfop == 6929) continue;
            const std::string cstPIS = CSTDaNota(servicos, "PIS_CST"), cstCOFINS = CSTDaNota(servicos, "COFINS_CST");
            // With goods numbered up to 3, service 1 becomes item 4 and service 2 becomes item 5,
            // so no number appears twice in the C170 of the note on account of the two tables.
            const std::string numeroItem = std::to_string(ultimoItem + InteiroC(servicos, "ITEM"));
            auto documento = [&] { return "do serviço " + numeroItem + " da nota fiscal " + Trim(r->NUM_DOC); };
            TRegistroC170* i = novaLinha(servicos, numeroItem, 1);
            // The service's own product is kept before the unified code may replace it, because
            // the account is looked up with it at the end of the loop.
            const std::string produto = i->COD_ITEM;
            // The unified service is the setting's product, as block 0
            // declares it and block A writes it (its account the service's).
            if (!unificado.empty() && TextoC(servicos, "DESCRICAO") == "[SERVICO UNIFICADO]") {
                i->COD_ITEM = unificado;
                // The unified product says nothing about the service itself, so the line's
                // additional information goes along as the complementary description, cut to the
                // 256 characters passed here.
                i->DESCR_COMPL = LimparTexto(TextoC(servicos, "INFORMACOES_ADICIONAIS"), 256);
            }
            i->CFOP = IntToStr(cfop);
            i->IND_APUR = 0;
            contribuicoes(servicos, *i, cstPIS, cstCOFINS, documento);
            i->COD_CTA = ContaContabil(produto, cfop, 'S', "C170");
        }
        // The C175 lines can be written once the note's items have been read to the end, since a
        // later item may still join an earlier line. For the other models the list is empty and
        // nothing is written.
        for (const TRegistroAnaliticoNFCe& a : nfce) {
            TRegistroC175* t = b.NovoRegistroC175();
            t->CFOP = IntToStr(a.CFOP);
            t->VL_OPR = Variant(a.ValorTotal);
            t->VL_DESC = Variant(a.ValorDesconto);
            t->CST_PIS = TextoParaCstPis(a.CSTPIS);
            efdcampos::CamposDaLinha(*t, a.CSTPIS, Variant(a.BasePIS), Variant(a.AliquotaPIS), &TRegistroC175::VL_BC_PIS,
                                     &TRegistroC175::ALIQ_PIS, &TRegistroC175::QUANT_BC_PIS,
                                     &TRegistroC175::ALIQ_PIS_QUANT);
            // The line declares what the note issued; one item alone apart
            // from its base × rate stops the file, never a rewrite.
            for (const auto& [nome, cst, base, aliquota, valor] :
                 {std::tuple<const char*, const std::string&, Currency, double, Currency>{
                      "PIS", a.CSTPIS, a.BasePIS, a.AliquotaPIS, a.ValorPIS},
                  {"COFINS", a.CSTCOFINS, a.BaseCOFINS, a.AliquotaCOFINS, a.ValorCOFINS}})
                if (!efdcampos::LinhaComoEmitida(cst, base, aliquota, valor))
                    throw rtl::Exception(Format(
                        "O %s do C175 da nota fiscal %s (CFOP %d, CST %s) é de %s, que a base de %s à alíquota de "
                        "%s não dá.\r\rCorrija os valores do documento e gere o arquivo novamente.",
                        {nome, Trim(r->NUM_DOC), a.CFOP, cst, efdcampos::Reais(valor),
                         FormatFloat("#,##0.000#", base.ToDouble()), FormatFloat("0.00##", aliquota)}));
            // Reached when both taxes passed the test above, so the gathered sums are written as
            // they are, without being worked out again from the base.
            const Currency pis = a.ValorPIS, cofins = a.ValorCOFINS;
            t->VL_PIS = Variant(pis);
            t->CST_COFINS = TextoParaCstCofins(a.CSTCOFINS);
            efdcampos::CamposDaLinha(*t, a.CSTCOFINS, Variant(a.BaseCOFINS), Variant(a.AliquotaCOFINS),
                                     &TRegistroC175::VL_BC_COFINS, &TRegistroC175::ALIQ_COFINS,
                                     &TRegistroC175::QUANT_BC_COFINS, &TRegistroC175::ALIQ_COFINS_QUANT);
            t->VL_COFINS = Variant(cofins);
            // The line gathers items of several products, so there is no product account to ask
            // for. The account of the CFOP comes first, and the one set for the register, under
            // C175_S, covers a CFOP without account.
            std::string conta = ContaContabilCFOP(a.CFOP);
            if (conta.empty()) conta = ContaAnaliticaRegistro("C175", 'S');
            t->COD_CTA = conta;
        }
    }
    textos.Close();
    servicos.Close();
    itens.Close();
    n.Close();
}

// ---- Consumer notes (C380) and acquisitions with consumer documents (C395) ----

void TDMSPEDPISCofins::GerarRegistrosC380(TRegistroC001& C001, TRegistroC010*& C010, int Indice) {
    // Does two independent things in turn. The consumer notes are first loaded, grouped in runs
    // and totalled in memory, then written as C380 with its C381 and C385. After that come the
    // purchases with consumer documents, as C395 and C396. Either part may be the one that opens
    // the C010, and the absence of one does not stop the other.
    TDMSPEDPISCofins& est = Estabelecimento(Indice);
    TBloco_C& b = SPED.Bloco_C();
    Progredir("Gerando registros C380: Notas Fiscais de Venda ao Consumidor" + DescricaoFilial(Indice), 0);
    // A run of consecutive numbers of one model and day, which becomes one C380. Model, day, first
    // and last number together identify it, and the details below repeat those four to find their
    // way back to it.
    struct TConsolidacao {
        std::string Modelo;
        TDateTime Dia;
        int Inicial, Final;
        Currency Valor, Cancelado;
    };
    // One line of C381 or C385: the items of a run with the same CST, product and rate. Valor is
    // held net of the discount.
    struct TDetalhe {
        std::string Modelo, CST, Item;
        TDateTime Dia;
        int Inicial, Final;
        double Aliquota;
        Currency Valor, Desconto, Base, Contribuicao;
    };
    std::vector<TConsolidacao> consolidacoes;
    std::vector<TDetalhe> pis, cofins;
    {
        // The situation is read but not filtered on, because a cancelled note still occupies its
        // number in the run and its value is declared apart. Leaving it out would split the run in
        // two.
        db::TIBSQL& n = est.Consulta(
            "C380.notas",
            "select N.ID_NOTAFISCAL, N.MODELO, N.NUMERO, N.DATAEMISSAO, N.SITUACAO, N.VALOR_TOTAL_NOTA from "
            "NOTASFISCAIS N where coalesce(N.DATASAIDA, N.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and "
            "N.MODELO = '02' and (N.TIPO = 'S' or cast(:INCIDENCIA as char(1)) in ('0', '2')) order by "
            "N.ID_NOTAFISCAL");
        efdpc::Parametros(n, *this);
        struct TNota {
            int Id, Numero, Situacao;
            std::string Modelo;
            TDateTime Dia;
            Currency Valor;
        };
        std::vector<TNota> notas;
        // The notes are loaded whole before their items, since the runs have to be known before an
        // item can be added to one. The time of issue is cut off with floor, so notes issued at
        // different hours fall on the same day.
        for (n.ExecQuery(); !n.Eof(); n.Next())
            notas.push_back({InteiroC(n, "ID_NOTAFISCAL"), InteiroC(n, "NUMERO"), InteiroC(n, "SITUACAO"),
                             Trim(TextoC(n, "MODELO")), std::floor(DataC(n, "DATAEMISSAO")), MoedaC(n, "VALOR_TOTAL_NOTA")});
        n.Close();
        if (!notas.empty()) {
            C010De(C010, Indice);
            // Runs of consecutive numbers per model and day.
            struct TNumeracao {
                std::string Modelo;
                TDateTime Dia;
                std::vector<int> Numeros;
            };
            std::vector<TNumeracao> numeracoes;
            // Numbers are gathered by model and day, so two days with consecutive numbers still
            // give two runs.
            for (const TNota& t : notas) {
                auto it = std::find_if(numeracoes.begin(), numeracoes.end(), [&](const TNumeracao& x) {
                    return SameText(x.Modelo, t.Modelo) && x.Dia == t.Dia;
                });
                if (it == numeracoes.end()) it = numeracoes.insert(numeracoes.end(), {t.Modelo, t.Dia, {}});
                it->Numeros.push_back(t.Numero);
                Avancar();
            }
            for (TNumeracao& x : numeracoes) {
                // The notes come in order of their id, which need not be that of their numbers,
                // and the search for runs below compares neighbours.
                std::sort(x.Numeros.begin(), x.Numeros.end());
                // Numbers 10, 11, 12 and 15 give the runs 10 to 12 and 15 to 15: j moves on while
                // the next number is one higher, and the next run starts just after it. A number
                // alone opens and closes its own run.
                for (size_t i = 0; i < x.Numeros.size();) {
                    size_t j = i;
                    while (j + 1 < x.Numeros.size() && x.Numeros[j + 1] == x.Numeros[j] + 1) ++j;
                    consolidacoes.push_back({x.Modelo, x.Dia, x.Numeros[i], x.Numeros[j], {}, {}});
                    i = j + 1;
                }
            }
            // Ordered by note id, as the loaded list is, so this cursor too is walked forward
            // once. Its condition repeats the one of the notes, and the two have to be changed
            // together.
            db::TIBSQL& itens = est.Consulta(
                "C381.itens",
                "select I.ID_NOTAFISCAL, I.COD_ITEM, I.VALOR_TOTAL, I.VALOR_DESCONTO, I.PIS_CST, I.PIS, "
                "I.PIS_BASECALC, I.VALOR_PIS, I.COFINS_CST, I.COFINS, I.COFINS_BASECALC, I.VALOR_COFINS from "
                "NOTASFISCAIS N join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = N.ID_NOTAFISCAL where "
                "coalesce(N.DATASAIDA, N.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and N.MODELO = '02' and "
                "(N.TIPO = 'S' or cast(:INCIDENCIA as char(1)) in ('0', '2')) order by "
                "I.ID_NOTAFISCAL, I.ITEM");
            efdpc::Parametros(itens, *this);
            itens.ExecQuery();
            auto detalhar = [](std::vector<TDetalhe>& lista, const TConsolidacao& c, const std::string& cst,
                               double aliquota, const std::string& item, Currency valor, Currency desconto,
                               Currency base, Currency contribuicao, const char* imposto, const auto& documento) {
                // Each item is checked on its own, before it is added, so a message can name the
                // product and the note. Once summed, the item at fault could no longer be told.
                contribuicao = efdcampos::ContribuicaoConferidaDoCST(cst, base, aliquota, contribuicao, imposto, documento);
                auto it = std::find_if(lista.begin(), lista.end(), [&](const TDetalhe& d) {
                    return SameText(d.Modelo, c.Modelo) && d.Dia == c.Dia && d.Inicial == c.Inicial &&
                           d.Final == c.Final && SameText(d.CST, cst) && std::fabs(d.Aliquota - aliquota) < 1e-12 &&
                           SameText(d.Item, item);
                });
                if (it == lista.end())
                    it = lista.insert(lista.end(), {c.Modelo, cst, item, c.Dia, c.Inicial, c.Final, aliquota, {}, {}, {}, {}});
                // An item of 50.00 with a discount of 5.00 adds 45.00 to the value and 5.00 to the
                // discount. The base is added as stored and not derived from them.
                it->Valor += valor - desconto;
                it->Desconto += desconto;
                it->Base += base;
                it->Contribuicao += contribuicao;
            };
            for (const TNota& t : notas) {
                // The runs were built from these very notes, so one that contains the number is
                // expected. The exception guards against writing through the end iterator.
                auto c = std::find_if(consolidacoes.begin(), consolidacoes.end(), [&](const TConsolidacao& x) {
                    return SameText(x.Modelo, t.Modelo) && x.Dia == t.Dia && x.Inicial <= t.Numero && t.Numero <= x.Final;
                });
                if (c == consolidacoes.end())
                    throw Exception("Ocorreu um erro inesperado\r\rContate o administrador do sistema");
                c->Valor += t.Valor;
                // A cancelled note counts in both amounts: the document value above includes it,
                // and this one tells how much of that was cancelled.
                if (t.Situacao == 1) c->Cancelado += t.Valor;
                while (!itens.Eof() && InteiroC(itens, "ID_NOTAFISCAL") < t.Id) itens.Next();
                // Regular notes alone contribute details. The items of the others stay in the
                // cursor until the next note's walk steps over them.
                if (t.Situacao == 0) {
                    for (; !itens.Eof() && InteiroC(itens, "ID_NOTAFISCAL") == t.Id; itens.Next()) {
                        const std::string item = TextoC(itens, "COD_ITEM");
                        const Currency valor = MoedaC(itens, "VALOR_TOTAL"), desconto = MoedaC(itens, "VALOR_DESCONTO");
                        auto documento = [&] {
                            return "do produto " + Trim(item) + " da nota fiscal " + std::to_string(t.Numero) +
                                   " (modelo 02)";
                        };
                        // PIS and COFINS go to separate lists, because the same item may have a
                        // different CST or rate in each, and would then fall into different
                        // groups.
                        detalhar(pis, *c, Trim(TextoC(itens, "PIS_CST")), NumeroC(itens, "PIS"), item, valor, desconto,
                                 MoedaC(itens, "PIS_BASECALC"), MoedaC(itens, "VALOR_PIS"), "PIS", documento);
                        detalhar(cofins, *c, Trim(TextoC(itens, "COFINS_CST")), NumeroC(itens, "COFINS"), item, valor,
                                 desconto, MoedaC(itens, "COFINS_BASECALC"), MoedaC(itens, "VALOR_COFINS"), "COFINS",
                                 documento);
                    }
                }
                Avancar();
            }
            itens.Close();
        }
    }
    // Writing waits until the reading is done. For a run, the C380 is created first, then its
    // C381, then its C385, as the new records take their place from the order of the calls.
    for (const TConsolidacao& c : consolidacoes) {
        C001.IND_MOV = TREZoIndMov::imComDados;
        TRegistroC380* r = b.NovoRegistroC380();
        r->COD_MOD = c.Modelo;
        r->DT_DOC_INI = r->DT_DOC_FIN = c.Dia;
        r->NUM_DOC_INI = c.Inicial;
        r->NUM_DOC_FIN = c.Final;
        r->VL_DOC = c.Valor;
        r->VL_DOC_CANC = c.Cancelado;
        auto daConsolidacao = [&](const TDetalhe& d) {
            return SameText(d.Modelo, c.Modelo) && d.Dia == c.Dia && d.Inicial == c.Inicial && d.Final == c.Final;
        };
        // The list holds the details of all the runs, so each run filters its own by the four key
        // values. A run made up of cancelled notes finds none, and its C380 stands alone.
        for (const TDetalhe& d : pis) {
            if (!daConsolidacao(d)) continue;
            TRegistroC381* p = b.NovoRegistroC381();
            p->CST_PIS = TextoParaCstPis(d.CST);
            p->COD_ITEM = d.Item;
            p->VL_ITEM = d.Valor;
            efdcampos::CamposDaLinha(*p, d.CST, Variant(d.Base), Variant(d.Aliquota), &TRegistroC381::VL_BC_PIS,
                                     &TRegistroC381::ALIQ_PIS, &TRegistroC381::QUANT_BC_PIS,
                                     &TRegistroC381::ALIQ_PIS_QUANT);
            // The value is settled at line level from the summed base, the rate and the sum of the
            // items' contributions, since the items were checked one by one before they were
            // added.
            p->VL_PIS = Variant(efdcampos::ContribuicaoDaLinhaDoCST(d.CST, d.Base, d.Aliquota, d.Contribuicao));
            // The blank direction means neither entry nor exit: the setting is looked up as plain
            // C381, without a suffix.
            p->COD_CTA = ContaAnaliticaRegistro("C381", ' ');
        }
        for (const TDetalhe& d : cofins) {
            if (!daConsolidacao(d)) continue;
            TRegistroC385* p = b.NovoRegistroC385();
            p->CST_COFINS = TextoParaCstCofins(d.CST);
            p->COD_ITEM = d.Item;
            p->VL_ITEM = d.Valor;
            efdcampos::CamposDaLinha(*p, d.CST, Variant(d.Base), Variant(d.Aliquota), &TRegistroC385::VL_BC_COFINS,
                                     &TRegistroC385::ALIQ_COFINS, &TRegistroC385::QUANT_BC_COFINS,
                                     &TRegistroC385::ALIQ_COFINS_QUANT);
            p->VL_COFINS = Variant(efdcampos::ContribuicaoDaLinhaDoCST(d.CST, d.Base, d.Aliquota, d.Contribuicao));
            p->COD_CTA = ContaAnaliticaRegistro("C385", ' ');
        }
    }

    Progredir("Gerando registros C380: Aquisições" + DescricaoFilial(Indice), 0);
    db::TIBSQL& c = est.Consulta("C395.compras", SQLCompras(condicaoConsumidor));
    efdpc::Parametros(c, *this);
    c.ExecQuery();
    // Leaves the acquisitions out when there are none; what was written above for the consumer
    // notes stays.
    if (c.Eof()) return;
    db::TIBSQL& itens = est.Consulta("C396.itens", SQLItensCompras(condicaoConsumidor));
    efdpc::Parametros(itens, *this);
    itens.ExecQuery();
    C010De(C010, Indice);
    for (; !c.Eof(); c.Next()) {
        Avancar();
        const int pedido = InteiroC(c, "NUMPEDIDO");
        C001.IND_MOV = TREZoIndMov::imComDados;
        TRegistroC395* r = b.NovoRegistroC395();
        r->COD_MOD = Trim(TextoC(c, "MODELO"));
        r->COD_PART = TextoC(c, "FORNECEDOR");
        r->SER = Trim(TextoC(c, "SERIE"));
        r->SUB_SER = Trim(TextoC(c, "SUBSERIE"));
        r->NUM_DOC = TextoC(c, "NOTAFISCAL");
        r->DT_DOC = DataC(c, "DATAFATURA");
        r->VL_DOC = TotalNota(c);
        // Kept in two forms: the text goes to the credit check and the converted code to the
        // records.
        const std::string textoNatureza = Trim(TextoC(c, "NATUREZA_BC_CREDITO"));
        const uint8_t natureza = TextoParaNatBcCred(textoNatureza);
        Currency acrescimo;   // C395 has no contribution of its own
        while (!itens.Eof() && InteiroC(itens, "NUMPEDIDO") < pedido) itens.Next();
        for (; !itens.Eof() && InteiroC(itens, "NUMPEDIDO") == pedido; itens.Next()) {
            TRegistroC396* i = b.NovoRegistroC396();
            i->COD_ITEM = TextoC(itens, "PRODUTO");
            i->VL_ITEM = MoedaC(itens, "VALORTOTAL");
            i->VL_DESC = MoedaC(itens, "VDESCONTO");
            i->NAT_BC_CRED = natureza;
            // C396 has no item number, so the product code identifies the line here and in the
            // text below.
            ExigirCSTDaOperacao(TextoC(itens, "CST_PIS"), true, "PIS", r->NUM_DOC, i->COD_ITEM);
            ExigirCSTDaOperacao(TextoC(itens, "CST_COFINS"), true, "COFINS", r->NUM_DOC, i->COD_ITEM);
            auto documento = [&] { return "do produto " + Trim(i->COD_ITEM) + " da nota fiscal " + Trim(r->NUM_DOC); };
            i->CST_PIS = TextoParaCstPis(Trim(TextoC(itens, "CST_PIS")));
            i->VL_BC_PIS = MoedaC(itens, "BASECALC_PIS");
            i->ALIQ_PIS = MoedaC(itens, "PIS");
            i->VL_PIS = ContribuicaoDoItem(itens, "CST_PIS", "BASECALC_PIS", "PIS", "VALOR_PIS", &textoNatureza, "PIS",
                                           documento, acrescimo);
            i->CST_COFINS = TextoParaCstCofins(Trim(TextoC(itens, "CST_COFINS")));
            i->VL_BC_COFINS = MoedaC(itens, "BASECALC_COFINS");
            i->ALIQ_COFINS = MoedaC(itens, "COFINS");
            i->VL_COFINS = ContribuicaoDoItem(itens, "CST_COFINS", "BASECALC_COFINS", "COFINS", "VALOR_COFINS",
                                              &textoNatureza, "COFINS", documento, acrescimo);
            i->COD_CTA = ContaAnaliticaRegistro("C396", ' ');
        }
    }
    itens.Close();
    c.Close();
}

// ---- Energy, gas and water bills (C500) ----

void TDMSPEDPISCofins::GerarRegistrosC500(TRegistroC001& C001, TRegistroC010*& C010, int Indice) {
    // Writes the bills booked as purchases of models 06, 28, 29 and 66. A bill gets one C500, then
    // its PIS lines as C501 and its COFINS lines as C505, grouped over the items instead of one
    // per item.
    TDMSPEDPISCofins& est = Estabelecimento(Indice);
    Progredir("Gerando registros C500: Nota Fiscal/Fatura de Energia Elétrica e Gás" + DescricaoFilial(Indice), 0);
    db::TIBSQL& c = est.Consulta("C500.compras", SQLCompras(condicaoEnergia));
    efdpc::Parametros(c, *this);
    c.ExecQuery();
    if (c.Eof()) return;
    db::TIBSQL& itens = est.Consulta("C501.itens", SQLItensCompras(condicaoEnergia));
    efdpc::Parametros(itens, *this);
    itens.ExecQuery();
    TBloco_C& b = SPED.Bloco_C();
    C010De(C010, Indice);
    for (; !c.Eof(); c.Next()) {
        Avancar();
        const int pedido = InteiroC(c, "NUMPEDIDO");
        C001.IND_MOV = TREZoIndMov::imComDados;
        TRegistroC500* r = b.NovoRegistroC500();
        r->COD_PART = TextoC(c, "FORNECEDOR");
        r->COD_MOD = Trim(TextoC(c, "MODELO"));
        const int situacao = InteiroC(c, "SITUACAO");
        r->COD_SIT = static_cast<uint8_t>(situacao == 0 ? 0 : situacao == 2 ? 5 : situacao == 3 ? 4 : 2);
        r->SER = Trim(TextoC(c, "SERIE"));
        // The subseries is a number in this record: a blank one or one with letters gives 0.
        r->SUB = StrToIntDef(Trim(TextoC(c, "SUBSERIE")), 0);
        r->NUM_DOC = InteiroC(c, "NOTAFISCAL");
        r->DT_DOC = DataC(c, "DATAFATURA");
        r->DT_ENT = DataC(c, "DATAENTRADA");
        r->VL_DOC = TotalNota(c);
        r->VL_ICMS = MoedaC(c, "R50_VALOR_ICMS");
        r->VL_PIS = MoedaC(c, "R50_VALOR_PIS");
        r->VL_COFINS = MoedaC(c, "R50_VALOR_COFINS");
        r->CHV_DOCe = Trim(TextoC(c, "CHAVE_NFE"));
        // Here the situation is tested after the amounts are filled, so a bill that is not regular
        // keeps its values and goes without C501 and C505. In the C100 of the purchases, cancelled
        // and voided documents leave before the amounts.
        if (situacao != 0) continue;
        // The purchase's natures are the same for all its items: the
        // complements differ by CST and rate.
        const efdcampos::TComplementosDT g =
            efdcampos::Complementos(itens, pedido, TextoC(c, "NOTAFISCAL"), Trim(TextoC(c, "NATUREZA_BC_CREDITO")));
        // The items' cursor and the purchase number were handed to Complementos, which is why no
        // walk over the items appears in this loop. The cursor is shared by the bills, so these
        // must go on coming in order of NUMPEDIDO.
        const uint8_t natureza = TextoParaNatBcCred(Trim(TextoC(c, "NATUREZA_BC_CREDITO")));
        // The bill's contributions are those of its lines.
        r->VL_PIS += efdcampos::AcrescimoDasLinhas(g.PIS);
        r->VL_COFINS += efdcampos::AcrescimoDasLinhas(g.COFINS);
        // The lines share the nature of the purchase, and the account is asked for with the single
        // product and CFOP that the grouping returned, so it does not vary between the CSTs and
        // rates of one bill.
        for (const efdcampos::TLinhaContribuicao& x : g.PIS)
            efdcampos::Complemento(*b.NovoRegistroC501(), &TRegistroC501::CST_PIS, &TRegistroC501::VL_BC_PIS,
                                   &TRegistroC501::ALIQ_PIS, &TRegistroC501::VL_PIS, TabCstPis, x, natureza,
                                   ContaContabil(g.Produto, g.CFOP, 'E', "C501"));
        for (const efdcampos::TLinhaContribuicao& x : g.COFINS)
            efdcampos::Complemento(*b.NovoRegistroC505(), &TRegistroC505::CST_COFINS, &TRegistroC505::VL_BC_COFINS,
                                   &TRegistroC505::ALIQ_COFINS, &TRegistroC505::VL_COFINS, TabCstCofins, x,
                                   natureza, ContaContabil(g.Produto, g.CFOP, 'E', "C505"));
    }
    itens.Close();
    c.Close();
}

// ---- Accounts ----

std::string TDMSPEDPISCofins::ContaContabil(const std::string& Produto, int CFOP, char Direcao,
                                            const std::string& Registro) {
    // Accounts are looked up in the principal object, so the branches use its database and share
    // its caches. The search goes from the particular to the general: the product's account, then
    // the CFOP's, then the one set for the register. The result is empty when none of the three is
    // found.
    TDMSPEDPISCofins& p = *FPrincipal;
    std::string conta;
    // Without a product, or with a direction other than E or S, the product's account is skipped,
    // because the statement has one column for each direction and nothing to choose between them.
    if (!Produto.empty() && (Direcao == 'E' || Direcao == 'S')) {
        db::TIBSQL& q = p.Consulta("conta.produto", sped::SQLContaContabilProduto);
        q.ParamByName("CODIGO")->SetAsString(Produto);
        q.ExecQuery();
        if (!q.Eof()) {
            // The second column is the entry account and the first the exit one. A null leaves the
            // text empty, so the search goes on to the CFOP.
            db::TField* f = q.Fields(Direcao == 'E' ? 1 : 0);
            if (!f->IsNull()) conta = RemoverZerosEsquerda(f->AsString());
        }
        q.Close();
    }
    // An account made up of nothing is treated like a missing one: the test is on the text after
    // its leading zeros are removed, not on whether a row was found.
    if (conta.empty()) conta = p.ContaContabilCFOP(CFOP);
    if (conta.empty()) conta = p.ContaAnaliticaRegistro(Registro, Direcao);
    return conta;
}

std::string TDMSPEDPISCofins::ContaContabilCFOP(int CFOP) {
    TDMSPEDPISCofins& p = *FPrincipal;
    // The cache is tested by the presence of the key and not by its text, so a CFOP without
    // account is remembered as empty and is not queried again for each item.
    auto it = p.FContasCFOP.find(CFOP);
    if (it != p.FContasCFOP.end()) return it->second;
    db::TIBSQL& q = p.Consulta("conta.cfop", sped::SQLContaContabilCFOP);
    q.ParamByName("CFOP")->SetAsInteger(CFOP);
    q.ExecQuery();
    std::string conta;
    if (!q.Eof() && !q.Fields(0)->IsNull()) conta = RemoverZerosEsquerda(q.Fields(0)->AsString());
    q.Close();
    p.FContasCFOP[CFOP] = conta;
    return conta;
}

std::string TDMSPEDPISCofins::ContaAnaliticaRegistro(const std::string& Registro, char Direcao) {
    TDMSPEDPISCofins& p = *FPrincipal;
    // Direction E for C170 gives C170_E and S gives C170_S; a blank direction leaves the name of
    // the register as it is. The same text is the cache key and the ending of the setting's name,
    // so the two directions are kept apart.
    const std::string sufixo = Direcao == 'E' || Direcao == 'S' ? Registro + "_" + Direcao : Registro;
    auto it = p.FContasRegistro.find(sufixo);
    if (it != p.FContasRegistro.end()) return it->second;
    std::string antiga, conta;
    // The sped setting is read first, and its value is passed as the default of the
    // efd_contribuicoes one. An account set for this declaration thus comes before the general
    // one, which serves where the specific one has not been set.
    LerConfiguracao("sped.conta_analitica_" + sufixo, "", true, antiga, p.Banco());
    LerConfiguracao("efd_contribuicoes.conta_analitica_" + sufixo, antiga, true, conta, p.Banco());
    // The result is kept even when empty, so the two settings are read once per register and
    // direction in a run. A change made to them while the same object is in use is not noticed.
    p.FContasRegistro[sufixo] = conta;
    return conta;
}

}  // namespace quarv
