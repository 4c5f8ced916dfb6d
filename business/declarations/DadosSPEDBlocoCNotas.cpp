// Block C, the notes the company issued (models 01, 1B, 04, 55 and 65): C100
// with C101, C110, C113, C114, C140, C141, C170, C190, C195 and C197. The
// notes, their items and their service items are read in three statements
// walked together by ID_NOTAFISCAL; texts, instalments and references are
// read per note with statements kept for the run.
#include <string>
#include <vector>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::spedfiscal;
using quarv::sped::SeHouver;

namespace quarv {

namespace {

using sped::Moeda;
using sped::Numero;
using sped::Texto;

// Runs once at program start and quotes every model into one SQL list: 01 and 55 become '01',
// '55'. The three statements opened by AbrirNotasC100 share this text, so they select the same
// notes; each must give NOTASFISCAIS the alias n and bind both dates. The day of leaving decides
// the period, and the day of issue stands in when it is null.
const std::string filtroNotas = [] {
    std::string modelos;
    for (const std::string& m : sped::ModelosNotasC100()) modelos += (modelos.empty() ? "'" : ", '") + m + "'";
    return "coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and n.MODELO in (" + modelos +
           ") and n.SITUACAO in (0, 1, 2, 3)";
}();

// One row of the items statement, filled by LerNotaC100 and read by the total check, the C170 and
// the C190. The PIS and COFINS fields change meaning with the CST: under 03 the base is a quantity
// and the rate is in reais per unit, otherwise they are an amount and a percentage.
struct TItemNota {
    int Item = 0, CFOP = 0;
    std::string Produto, Unidade, CST, CSOSN, CSTIPI, EnqIPI, CSTPIS, CSTCOFINS;
    double Quantidade = 0, Aliquota = 0, AliquotaST = 0, AliquotaIPI = 0, AliquotaPIS = 0, AliquotaCOFINS = 0,
           AdRem = 0, AdRemRetencao = 0;
    Currency ValorTotal, Desconto, Contabil, BaseICMS, ICMS, BaseST, ST, Mono, MonoRetencao, BaseIPI, IPI, BasePIS,
        PIS, BaseCOFINS, COFINS, Deson;
};
// An issued note's item of CST 03 (so much per unit): its C170 carries the
// quantity base and the rate in reais per unit, no base and no percentage;
// an item without its rate per unit (or its quantity) stops the file,
// naming it.
template <class Registro>
void PorUnidadeC170(Registro& d, const TItemNota& i, const std::string& Numero) {
    // PIS and COFINS are judged apart, since an item may have CST 03 for one and another code for
    // the other. Fields of a contribution that isn't 03 are left as the caller filled them.
    for (const bool pis : {true, false}) {
        if (Trim(pis ? i.CSTPIS : i.CSTCOFINS) != "03") continue;
        const Currency quantidade = pis ? i.BasePIS : i.BaseCOFINS;
        const double aliquota = pis ? i.AliquotaPIS : i.AliquotaCOFINS;
        // Written as a negation so that zero, negative and not-a-number rates all stop the file.
        // When both the rate and the quantity are missing, the message names the rate.
        if (!(aliquota > 0) || !(quantidade > Currency()))
            throw Exception(Format("O item %d (produto %s) da nota fiscal %s tem o CST 03 %s (alíquota por unidade de "
                                   "medida) sem %s.\r\rInforme no item a quantidade da base e a alíquota em reais por "
                                   "unidade e gere o arquivo novamente.",
                                   {i.Item, i.Produto, Numero, pis ? "do PIS" : "da COFINS",
                                    aliquota > 0 ? "a quantidade da base" : "a alíquota em reais por unidade"}));
        if (pis) {
            // Base and percentage are zeroed because the quantity and the rate per unit take their
            // place. The swap holds only if this runs after the general PIS/COFINS filling, as
            // GravarRegistrosC170Nota does.
            d.SetBaseCalcPIS(Currency());
            d.SetAliquotaPIS(Currency());
            d.SetQuantidadeBaseCalcPIS(quantidade.ToDouble());
            d.SetValorAliquotaPIS(Currency::FromDouble(aliquota));
        } else {
            d.SetBaseCalcCOFINS(Currency());
            d.SetAliquotaCOFINS(Currency());
            d.SetQuantidadeBaseCalcCOFINS(quantidade.ToDouble());
            d.SetValorAliquotaCOFINS(Currency::FromDouble(aliquota));
        }
    }
}
// A service row brings no tax of its own: its CFOP and net value go into the C190, and it gets no
// C170.
struct TServicoNota {
    int CFOP = 0;
    Currency Valor;
};

// A note's IPI, with what a return gives back.
Currency IPINota(db::TIBSQL& n) { return Moeda(n, "VALOR_TOTAL_IPI") + Moeda(n, "VALOR_TOTAL_IPI_DEVOLUCAO"); }

// Tells the single-phase fuel CSTs by the two digits after the origin digit: "061" gives "61" and
// is true, "060" gives "60" and is false. The code must come with its origin digit, as a bare "61"
// would be cut to "1" and not recognised.
bool monofasico(const std::string& cst) {
    const std::string s = Copy(cst, 2, 2);
    return s == "02" || s == "15" || s == "53" || s == "61";
}

}  // namespace

// The run over the issued notes: the notes, their items and their service
// items walked together, the statements kept for the run, and the note being
// written with its items and texts.
struct TDMSPED::TNotaC100 {
    // A text of the note: complementary (type 0) or an observation (type 1,
    // or any text with adjustment rows).
    struct TTexto {
        // LerTextosNotaC100 fills this by position, so the order of the fields must stay that of
        // its initialiser.
        int Codigo, Tipo;
        bool CFOP5929, ComAjustes;
    };
    // Open for the whole run. All three are sorted by ID_NOTAFISCAL, and the items and services
    // are consumed forwards as the notes advance.
    std::unique_ptr<db::TIBSQL> Notas, Itens, Servicos;
    // Each of these goes with one SQL text, the one given beside it in its Preparada call. They
    // are run again for a note with its :ID, or with the key for Propria and Compra.
    std::unique_ptr<db::TIBSQL> Textos, Parcelas, Chaves, Papeis, Cupons, Ajustes, Propria, Compra;
    int Id = 0;
    std::string Modelo;
    // Cancelada: a note declared by its identification alone (cancelled,
    // voided or denied), SemValores its situation's code (02, 05, 04).
    bool Saida = false, NFCe = false, Cancelada = false, Simples = false, VinculadaCupons = false;
    std::string SemValores;
    // 1 is the value that brings the C140 and its instalments; 0 and 1 reach the C100 as they are,
    // and the rest goes out as 2.
    int Pagamento = 2;
    // These three lists belong to the current note alone. LerNotaC100 empties them before reading,
    // so nothing of one note reaches the next.
    std::vector<TItemNota> Doc;
    std::vector<TServicoNota> DocServicos;
    std::vector<TTexto> TextosNota;
};

// For each note the order is fixed: read it, check its totals, write its C100, then its child
// records, which in the file belong to the C100 line above them. A note with wrong totals or
// missing data raises an exception, which ends the run here instead of skipping the note.
void TDMSPED::GerarRegistrosC100Notas(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros C100: Notas Fiscais", 0);
    TNotaC100 nota;
    AbrirNotasC100(nota);
    for (; !nota.Notas->Eof(); nota.Notas->Next()) {
        LerNotaC100(nota);
        ConferirTotaisNotaC100(nota);
        // False means the note was declared by its identification alone, so it gets no child
        // records. The progress still moves, as the note counts as handled.
        if (!GravarRegistroC100Nota(Declaracao, nota)) {
            Avancar();
            continue;
        }
        GravarRegistroC101Nota(Declaracao, nota);
        // Must come before both the C110 and the observations, which pick their texts from the
        // same list. It stays outside the profile test below because the observations are written
        // for profile C and for model 65 too.
        LerTextosNotaC100(nota);
        if (FPerfil != 'C' && !nota.NFCe) {
            GravarRegistrosC110Nota(Declaracao, nota);
            if (FInformarNFRef) GravarReferenciasNota(Declaracao, nota);
        }
        // Instalments are written for model 01, or for the other models when records are forced,
        // and in both cases only if the payment type is 1.
        if ((FForcarGeracaoRegistros || nota.Modelo == "01") && nota.Pagamento == 1)
            GravarRegistrosC140Nota(Declaracao, nota);
        // Models 55 and 65 go without item lines unless records are forced. Their items are still
        // read, because the total check and the C190 are made from them.
        if (FForcarGeracaoRegistros || (nota.Modelo != "55" && !nota.NFCe)) GravarRegistrosC170Nota(Declaracao, nota);
        GravarRegistrosC190Nota(Declaracao, nota);
        GravarObservacoesNota(Declaracao, nota);
        Avancar();
    }
}

void TDMSPED::AbrirNotasC100(TNotaC100& Nota) {
    // The two counts travel with the note row, which saves two more queries per note: VINC_CF
    // tells whether coupons are linked to it, and DESTINATARIO_CADASTRADO whether its participant
    // exists in PESSOAS.
    Nota.Notas = Consulta(
        std::string("select n.ID_NOTAFISCAL, n.TIPO, n.MODELO, n.SERIE, n.NUMERO, n.SITUACAO, n.NFE_FINALIDADE, "
                    "n.NFE_CHAVE, n.CODIGO_DESTINATARIO, n.DATAEMISSAO, n.DATASAIDA, n.TIPO_PAGAMENTO, "
                    "n.FRETE_POR_CONTA, n.CRT, n.REM_DESON_ICMS_VALOR_NF, n.FATURA_NUMERO, n.DADOS_ADICIONAIS, "
                    "n.VALOR_TOTAL_NOTA, n.VALOR_DESCONTO, n.VALOR_ICMS_DESON, n.VALOR_TOTAL_PRODUTOS, "
                    "n.VALOR_TOTAL_SERVICOS, n.VALOR_FRETE, n.VALOR_SEGURO, n.DESPESAS_ACESSORIAS, n.BASECALC_ICMS, "
                    "n.VALOR_ICMS, n.BASECALC_ICMS_SUBST, n.VALOR_ICMS_SUBST, n.VALOR_TOTAL_IPI, n.VALOR_TOTAL_IPI_DEVOLUCAO, "
                    "n.VALOR_TOTAL_PIS, "
                    "n.VALOR_TOTAL_COFINS, n.VALOR_FCP_UF_DEST, n.VALOR_ICMS_UF_DEST, n.VALOR_ICMS_UF_REM, "
                    "(select count(*) from NF_CF cf where cf.ID_NOTAFISCAL = n.ID_NOTAFISCAL) VINC_CF, "
                    "(select count(*) from PESSOAS pe where pe.CODIGO = n.CODIGO_DESTINATARIO) DESTINATARIO_CADASTRADO "
                    "from NOTASFISCAIS n where ") +
        filtroNotas + " order by n.ID_NOTAFISCAL");
    ExecutarNoPeriodo(*Nota.Notas);
    if (FProgresso) Progredir("Processando registros C100: Notas Fiscais", Nota.Notas->RecordCount());
    // The filter and the leading sort key are those of the notes statement; changing one without
    // the other would break the joint walk. The single-phase table is joined with a left join
    // because an item without a row there must still appear, with those columns null.
    Nota.Itens = Consulta(
        std::string("select i.ID_NOTAFISCAL, i.ITEM, i.COD_ITEM, i.QUANTIDADE, i.UNIDADE, i.VALOR_TOTAL, "
                    "i.VALOR_DESCONTO, ") + sped::ValorContabilItemNota("i") +
        std::string(" VALOR_CONTABIL, i.VALOR_IPI_DEVOLUCAO, i.CFOP, i.ICMS_CST, i.CSOSN, i.ICMS_BASECALC, i.ICMS, i.VALOR_ICMS, "
                    "i.ICMS_BASECALC_ST, i.ICMS_ST, i.VALOR_ICMS_ST, m.ICMS_ADREM, m.ICMS_ADREM_RETEN, "
                    "m.VALOR_ICMS_MONO, m.VALOR_ICMS_MONO_RETEN, i.IPI_CST, i.IPI_COD_ENQ, i.IPI_BASECALC, i.IPI, "
                    "i.VALOR_IPI, i.PIS_CST, i.PIS_BASECALC, i.PIS, i.VALOR_PIS, i.COFINS_CST, i.COFINS_BASECALC, "
                    "i.COFINS, i.VALOR_COFINS, i.VALOR_ICMS_DESON from NOTASFISCAIS n inner join ITENS_NOTAFISCAL i "
                    "on (i.ID_NOTAFISCAL = n.ID_NOTAFISCAL) left join ITENSNF_ICMS_MONOFASICO m on "
                    "(m.ID_NOTAFISCAL = i.ID_NOTAFISCAL and m.ITEM = i.ITEM) where ") +
        filtroNotas + " order by i.ID_NOTAFISCAL, i.ITEM");
    ExecutarNoPeriodo(*Nota.Itens);
    // Both sides are coalesced because in SQL a null operand makes the whole difference null: a
    // service of 100.00 with a null discount must give 100.00.
    Nota.Servicos = Consulta(std::string("select s.ID_NOTAFISCAL, s.CFOP, coalesce(s.VALOR_TOTAL, 0) - "
                                         "coalesce(s.VALOR_DESCONTO, 0) VALOR from NOTASFISCAIS n inner join "
                                         "SERVICOS_NOTAFISCAL s on (s.ID_NOTAFISCAL = n.ID_NOTAFISCAL) where ") +
                             filtroNotas + " order by s.ID_NOTAFISCAL, s.ITEM");
    ExecutarNoPeriodo(*Nota.Servicos);
}

void TDMSPED::LerNotaC100(TNotaC100& Nota) {
    db::TIBSQL& n = *Nota.Notas;
    const int id = Nota.Id = n.FieldByName("ID_NOTAFISCAL")->AsInteger();
    std::vector<TItemNota>& doc = Nota.Doc;
    doc.clear();
    Nota.DocServicos.clear();
    Nota.TextosNota.clear();
    // Takes from the shared cursor the rows of this note. It relies on the items being sorted by
    // ID_NOTAFISCAL, like the notes.
    sped::LinhasDoDocumento(*Nota.Itens, "ID_NOTAFISCAL", id, [&](db::TIBSQL& q) {
        TItemNota i;
        i.Item = q.FieldByName("ITEM")->AsInteger();
        i.Produto = Texto(q, "COD_ITEM");
        i.Quantidade = Numero(q, "QUANTIDADE");
        i.Unidade = Texto(q, "UNIDADE");
        i.ValorTotal = Moeda(q, "VALOR_TOTAL");
        i.Desconto = Moeda(q, "VALOR_DESCONTO");
        i.Contabil = Moeda(q, "VALOR_CONTABIL");
        i.CFOP = q.FieldByName("CFOP")->AsInteger();
        // Codes are trimmed here because later steps compare them whole or by position and test
        // them for being empty; padding blanks would make an empty CSOSN look filled.
        i.CST = Trim(Texto(q, "ICMS_CST"));
        i.CSOSN = Trim(Texto(q, "CSOSN"));
        i.BaseICMS = Moeda(q, "ICMS_BASECALC");
        // In this table the column named after a tax holds its rate, and the VALOR_ column holds
        // the amount. The same goes for ICMS_ST, IPI, PIS and COFINS below.
        i.Aliquota = Numero(q, "ICMS");
        i.ICMS = Moeda(q, "VALOR_ICMS");
        i.BaseST = Moeda(q, "ICMS_BASECALC_ST");
        i.AliquotaST = Numero(q, "ICMS_ST");
        i.ST = Moeda(q, "VALOR_ICMS_ST");
        i.AdRem = Numero(q, "ICMS_ADREM");
        i.AdRemRetencao = Numero(q, "ICMS_ADREM_RETEN");
        i.Mono = Moeda(q, "VALOR_ICMS_MONO");
        i.MonoRetencao = Moeda(q, "VALOR_ICMS_MONO_RETEN");
        i.CSTIPI = Trim(Texto(q, "IPI_CST"));
        i.EnqIPI = Trim(Texto(q, "IPI_COD_ENQ"));
        i.BaseIPI = Moeda(q, "IPI_BASECALC");
        i.AliquotaIPI = Numero(q, "IPI");
        // The IPI a return gives back to its supplier (its IPIDevol) is the
        // document's IPI, as its own IPI is.
        i.IPI = Moeda(q, "VALOR_IPI") + Moeda(q, "VALOR_IPI_DEVOLUCAO");
        i.CSTPIS = Trim(Texto(q, "PIS_CST"));
        i.BasePIS = Moeda(q, "PIS_BASECALC");
        i.AliquotaPIS = Numero(q, "PIS");
        i.PIS = Moeda(q, "VALOR_PIS");
        i.CSTCOFINS = Trim(Texto(q, "COFINS_CST"));
        i.BaseCOFINS = Moeda(q, "COFINS_BASECALC");
        i.AliquotaCOFINS = Numero(q, "COFINS");
        i.COFINS = Moeda(q, "VALOR_COFINS");
        i.Deson = Moeda(q, "VALOR_ICMS_DESON");
        doc.push_back(std::move(i));
    });
    sped::LinhasDoDocumento(*Nota.Servicos, "ID_NOTAFISCAL", id, [&](db::TIBSQL& q) {
        Nota.DocServicos.push_back({q.FieldByName("CFOP")->AsInteger(), Moeda(q, "VALOR")});
    });

    Nota.Modelo = Trim(Texto(n, "MODELO"));
    // Anything but "E" counts as outgoing, a blank type included.
    Nota.Saida = Trim(Texto(n, "TIPO")) != "E";
    Nota.NFCe = Nota.Modelo == "65";
    // The note's situation: 1 cancelled, 2 its number voided, 3 denied.
    const int situacao = n.FieldByName("SITUACAO")->AsInteger();
    Nota.SemValores = situacao == 1 ? "02" : situacao == 2 ? "05" : situacao == 3 ? "04" : "";
    // Derived from the code so that the two can't disagree: situation 2 gives "05" and true,
    // situation 0 gives an empty code and false.
    Nota.Cancelada = !Nota.SemValores.empty();
    const std::string crt = Trim(Texto(n, "CRT"));
    // For these two regimes the C170 and C190 declare the item's CSOSN in place of its CST, when
    // it has one.
    Nota.Simples = crt == "1" || crt == "4";
    Nota.VinculadaCupons = n.FieldByName("VINC_CF")->AsInteger() != 0;
    // A null payment type is kept apart from 0, which the C100 would declare as a code of its own.
    Nota.Pagamento = n.FieldByName("TIPO_PAGAMENTO")->IsNull() ? 2 : n.FieldByName("TIPO_PAGAMENTO")->AsInteger();
}

// C100's totals are those of its C190 rows: a note whose stored totals
// differ from its items stops the file.
void TDMSPED::ConferirTotaisNotaC100(const TNotaC100& Nota) {
    // These notes have their amounts cleared from the C100, so there are no declared totals to
    // compare with the items.
    if (Nota.Cancelada || (Nota.VinculadaCupons && !FContabilizarDebitos5929)) return;
    db::TIBSQL& n = *Nota.Notas;
    // The five values are matched by position with those summed from the items: ICMS base, ICMS,
    // substitution base, substitution tax and IPI. The IPI of a return is added on both sides,
    // here by IPINota and per item in LerNotaC100; adding it on one side alone would make every
    // return with such IPI differ.
    const std::string diferencas = sped::DiferencasTotais(
        {Moeda(n, "BASECALC_ICMS"), Moeda(n, "VALOR_ICMS"), Moeda(n, "BASECALC_ICMS_SUBST"),
         Moeda(n, "VALOR_ICMS_SUBST"), IPINota(n)},
        sped::SomarTotaisICMS(Nota.Doc));
    if (!diferencas.empty())
        throw Exception(Format("Os totais da nota fiscal %s (modelo %s, série %s) emitida em %s não conferem "
                               "com os seus itens: %s.\r\rCorrija os totais da nota e gere o arquivo "
                               "novamente.",
                               {Trim(Texto(n, "NUMERO")), Nota.Modelo, Trim(Texto(n, "SERIE")),
                                FormatDateTime("dd/mm/yyyy", n.FieldByName("DATAEMISSAO")->AsDateTime()),
                                diferencas}));
}

// Fills the whole line first and then blanks fields by their number in the layout, so LimparCampos
// has to come after the setters. Returns whether child records may follow.
bool TDMSPED::GravarRegistroC100Nota(TDeclaracaoSPED& Declaracao, const TNotaC100& Nota) {
    db::TIBSQL& n = *Nota.Notas;
    const bool saida = Nota.Saida;
    auto r = Declaracao.RegistroC100();
    r.SetTipo("C100");
    r.SetOperacao(saida ? "1" : "0");
    r.SetEmissao("0");
    SeHouver(r, &TRegistroC100::SetCodParticipante, Texto(n, "CODIGO_DESTINATARIO"));
    r.SetModelo(Nota.Modelo);
    // The lack of values outranks the purpose: a cancelled note of purpose 2 is "02", not "06". A
    // note linked to coupons may still be changed to "08" further down.
    r.SetSituacao(Nota.Cancelada ? Nota.SemValores : Trim(Texto(n, "NFE_FINALIDADE")) == "2" ? "06" : "00");
    r.SetSerie(Trim(Texto(n, "SERIE")));
    SeHouver(r, &TRegistroC100::SetNumero, Texto(n, "NUMERO"));
    // A voided number was never a document: no key (as EFD-Contribuições).
    r.SetChaveNFe(Nota.SemValores == "05" ? std::string() : Trim(Texto(n, "NFE_CHAVE")));
    if (!n.FieldByName("DATAEMISSAO")->IsNull()) r.SetDataEmissao(n.FieldByName("DATAEMISSAO")->AsDateTime());
    // A zero date is the start of the TDateTime calendar, not a real day, so it is treated like
    // null and the field is left unset.
    if (!n.FieldByName("DATASAIDA")->IsNull() && n.FieldByName("DATASAIDA")->AsDateTime() > 0)
        r.SetDataEntradaSaida(n.FieldByName("DATASAIDA")->AsDateTime());
    r.SetValorTotal(Moeda(n, "VALOR_TOTAL_NOTA"));
    const int pagamento = Nota.Pagamento;
    r.SetTipoPagamento(pagamento == 0 ? "0" : pagamento == 1 ? "1" : "2");
    r.SetValorDesconto(Moeda(n, "VALOR_DESCONTO"));
    r.SetValorAbatimento(Moeda(n, "VALOR_ICMS_DESON"));
    r.SetValorMercadorias(Moeda(n, "VALOR_TOTAL_PRODUTOS") + Moeda(n, "VALOR_TOTAL_SERVICOS"));
    // The stored code is not the declared one, and for 1 and 2 it turns with the direction. A
    // stored "1" becomes "0" on an outgoing note and "1" on an incoming one; "2" does the reverse.
    // A stored "0" becomes "2", while 3, 4 and 9 pass through. Any other value leaves the field
    // unset.
    const std::string frete = Copy(Trim(Texto(n, "FRETE_POR_CONTA")), 1, 1);
    if (frete == "0") r.SetTipoFrete("2");
    else if (frete == "1") r.SetTipoFrete(saida ? "0" : "1");
    else if (frete == "2") r.SetTipoFrete(saida ? "1" : "0");
    else if (frete == "3" || frete == "4" || frete == "9") r.SetTipoFrete(frete);
    r.SetValorFrete(Moeda(n, "VALOR_FRETE"));
    r.SetValorSeguro(Moeda(n, "VALOR_SEGURO"));
    r.SetValorOutrasDespesas(Moeda(n, "DESPESAS_ACESSORIAS"));
    r.SetBaseCalcICMS(Moeda(n, "BASECALC_ICMS"));
    r.SetValorICMS(Moeda(n, "VALOR_ICMS"));
    r.SetBaseCalcICMSSubst(Moeda(n, "BASECALC_ICMS_SUBST"));
    r.SetValorICMSSubst(Moeda(n, "VALOR_ICMS_SUBST"));
    r.SetValorIPI(IPINota(n));
    r.SetValorPIS(Moeda(n, "VALOR_TOTAL_PIS"));
    r.SetValorCOFINS(Moeda(n, "VALOR_TOTAL_COFINS"));
    r.SetValorPISSubst(Currency());
    r.SetValorCOFINSSubst(Currency());
    // Model 65 goes without the participant (4) and without the fields from the substitution base
    // to the COFINS substitution (23 to 29).
    if (Nota.NFCe) r.LimparCampos({4, 23, 24, 25, 26, 27, 28, 29});
    // Placed ahead of both Gravar calls, so that a note lacking something stops the file before
    // its line is written, even when it is cancelled.
    ExigirCamposC100(Nota);
    if (Nota.Cancelada) {
        // What remains is the operation, the issuer, the model, the situation, the series, the
        // number and the key; the participant, the dates and all amounts go.
        r.LimparCampos({4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
        r.Gravar();
        return false;
    }
    // The sale is already declared by its coupons, so the amounts from field 12 on are blanked,
    // while the dates stay. Unlike a cancelled note this one returns true, and its child records
    // follow.
    if (Nota.VinculadaCupons && !FContabilizarDebitos5929) {
        r.SetSituacao("08");
        r.LimparCampos({12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    }
    r.Gravar();
    return true;
}

// A note is declared with what the layout requires of its model and
// situation (its key, its participant and its analytic register), or the
// file stops naming it and what it lacks.
void TDMSPED::ExigirCamposC100(const TNotaC100& Nota) {
    db::TIBSQL& n = *Nota.Notas;
    sped::TDocumentoC100 d;
    d.Modelo = Nota.Modelo;
    // Repeats the precedence of GravarRegistroC100Nota, cancelled first and then linked to
    // coupons; the two must change together. A complementary note, "06" in the C100, is checked
    // here as "00".
    d.Situacao = Nota.Cancelada ? Nota.SemValores : Nota.VinculadaCupons && !FContabilizarDebitos5929 ? "08" : "00";
    d.Chave = Texto(n, "NFE_CHAVE");
    d.Participante = Trim(Texto(n, "CODIGO_DESTINATARIO"));
    d.ParticipanteCadastrado = n.FieldByName("DESTINATARIO_CADASTRADO")->AsInteger() > 0;
    // Items and services both produce C190 rows, so a note with services alone does have its
    // analytic register.
    d.ComAnalitico = !Nota.Doc.empty() || !Nota.DocServicos.empty();
    const std::string faltas = sped::FaltasC100(d);
    if (!faltas.empty())
        throw Exception(Format("A nota fiscal %s (modelo %s, série %s) emitida em %s não tem o que o registro C100 "
                               "exige: %s.\r\rComplete a nota e gere o arquivo novamente.",
                               {Trim(Texto(n, "NUMERO")), Nota.Modelo, Trim(Texto(n, "SERIE")),
                                n.FieldByName("DATAEMISSAO")->IsNull()
                                    ? std::string()
                                    : FormatDateTime("dd/mm/yyyy", n.FieldByName("DATAEMISSAO")->AsDateTime()),
                                faltas}));
}

void TDMSPED::GravarRegistroC101Nota(TDeclaracaoSPED& Declaracao, const TNotaC100& Nota) {
    db::TIBSQL& n = *Nota.Notas;
    // One positive amount among the three is enough for the record, and all three are then
    // written. Model 65 never gets it.
    if (Nota.NFCe || !(Moeda(n, "VALOR_FCP_UF_DEST") > Currency() || Moeda(n, "VALOR_ICMS_UF_DEST") > Currency() ||
                       Moeda(n, "VALOR_ICMS_UF_REM") > Currency()))
        return;
    auto d = Declaracao.RegistroC101();
    d.SetTipo("C101");
    d.SetValorFCP(Moeda(n, "VALOR_FCP_UF_DEST"));
    d.SetValorICMSUFDest(Moeda(n, "VALOR_ICMS_UF_DEST"));
    d.SetValorICMSUFRem(Moeda(n, "VALOR_ICMS_UF_REM"));
    d.Gravar();
}

void TDMSPED::LerTextosNotaC100(TNotaC100& Nota) {
    db::TIBSQL& t = Preparada(Nota.Textos,
                              "select nt.TEXTO, t.TIPO, t.CFOP_5929, (select count(*) from NOTASFISCAIS_TEXTOS_AJUSTES a "
                              "where a.ID_NOTAFISCAL = nt.ID_NOTAFISCAL and a.TEXTO = nt.TEXTO) AJUSTES from "
                              "NOTASFISCAIS_TEXTOS nt inner join TEXTOS t on (t.CODIGO = nt.TEXTO) where "
                              "nt.ID_NOTAFISCAL = :ID order by nt.TEXTO");
    t.ParamByName("ID")->SetAsInteger(Nota.Id);
    // The fields are read by position, in the order of the select: text, type, 5929 flag, number
    // of adjustments. The last one makes a text of type 0 with adjustment rows appear twice, as a
    // C110 and again as a C195.
    for (t.ExecQuery(); !t.Eof(); t.Next())
        Nota.TextosNota.push_back({t.Fields(0)->AsInteger(), t.Fields(1)->AsInteger(), t.Fields(2)->AsInteger() != 0,
                                   t.Fields(3)->AsInteger() > 0});
    t.Close();
}

// The complementary texts (C110, with the coupons of a 5929 text in C114)
// and the note's additional data when asked.
void TDMSPED::GravarRegistrosC110Nota(TDeclaracaoSPED& Declaracao, TNotaC100& Nota) {
    db::TIBSQL& n = *Nota.Notas;
    for (const TNotaC100::TTexto& x : Nota.TextosNota) {
        if (x.Tipo != 0) continue;
        auto i = Declaracao.RegistroC110();
        i.SetTipo("C110");
        i.SetCodInformacaoComplementar(std::to_string(x.Codigo));
        i.SetDescricaoAdicional("");
        i.Gravar();
        // The coupons belong under the C110 just written, so they are read and written before the
        // next text. A note with two such texts lists its coupons under both.
        if (!x.CFOP5929) continue;
        db::TIBSQL& c = Preparada(Nota.Cupons,
                                  "select CODIGO_MODELO, SERIE_ECF, CAIXA_ECF, NUMERO, DATA_EMISSAO from NF_CF "
                                  "where ID_NOTAFISCAL = :ID order by ITEM");
        c.ParamByName("ID")->SetAsInteger(Nota.Id);
        for (c.ExecQuery(); !c.Eof(); c.Next()) {
            auto d = Declaracao.RegistroC114();
            d.SetTipo("C114");
            d.SetModelo(Trim(Texto(c, "CODIGO_MODELO")));
            d.SetSerie(Trim(Texto(c, "SERIE_ECF")));
            SeHouver(d, &TRegistroC114::SetCaixa, Texto(c, "CAIXA_ECF"));
            SeHouver(d, &TRegistroC114::SetNumero, Texto(c, "NUMERO"));
            if (!c.FieldByName("DATA_EMISSAO")->IsNull()) d.SetDataEmissao(c.FieldByName("DATA_EMISSAO")->AsDateTime());
            d.Gravar();
        }
        c.Close();
    }
    // The one C110 whose description is filled: here the words come from the note itself, while
    // the others are known by their code.
    if (FInformarInfCplNFe && !n.FieldByName("DADOS_ADICIONAIS")->IsNull()) {
        auto i = Declaracao.RegistroC110();
        i.SetTipo("C110");
        i.SetCodInformacaoComplementar("infCpl");
        i.SetDescricaoAdicional(GetMemoString(n.FieldByName("DADOS_ADICIONAIS")->AsString(), 255));
        i.Gravar();
    }
}

// The referenced documents: a C110 "NFRef" and a C113 per referenced key
// and per referenced paper document.
void TDMSPED::GravarReferenciasNota(TDeclaracaoSPED& Declaracao, TNotaC100& Nota) {
    // Keys and paper documents are both collected before anything is written, because the C110
    // that heads them must come first and is written only if there is at least one reference.
    std::vector<std::string> chavesNota;
    db::TIBSQL& k = Preparada(Nota.Chaves, "select CHAVE_NFE from NF_NFE where ID_NOTAFISCAL = :ID order by CHAVE_NFE");
    k.ParamByName("ID")->SetAsInteger(Nota.Id);
    for (k.ExecQuery(); !k.Eof(); k.Next()) chavesNota.push_back(Trim(k.Fields(0)->AsString()));
    k.Close();
    struct TPapel {
        std::string Tipo, Emitente, Pessoa, Modelo, Serie, Subserie, Numero;
        TDateTime Emissao;
    };
    std::vector<TPapel> papeisNota;
    db::TIBSQL& p = Preparada(Nota.Papeis,
                              "select TIPO, EMITENTE, PESSOA, CODIGO_MODELO, SERIE, SUBSERIE, NUMERO, "
                              "DATA_EMISSAO from NF_DF where ID_NOTAFISCAL = :ID order by ITEM");
    p.ParamByName("ID")->SetAsInteger(Nota.Id);
    for (p.ExecQuery(); !p.Eof(); p.Next())
        papeisNota.push_back({Texto(p, "TIPO"), Texto(p, "EMITENTE"), Texto(p, "PESSOA"),
                              Trim(Texto(p, "CODIGO_MODELO")), Trim(Texto(p, "SERIE")),
                              Trim(Texto(p, "SUBSERIE")), Texto(p, "NUMERO"),
                              p.FieldByName("DATA_EMISSAO")->IsNull() ? 0.0
                                                                      : p.FieldByName("DATA_EMISSAO")->AsDateTime()});
    p.Close();
    if (!chavesNota.empty() || !papeisNota.empty()) {
        auto i = Declaracao.RegistroC110();
        i.SetTipo("C110");
        i.SetCodInformacaoComplementar("NFRef");
        i.SetDescricaoAdicional("");
        i.Gravar();
    }
    for (const std::string& chave : chavesNota) GravarRegistroC113Chave(Declaracao, Nota, chave);
    for (const TPapel& x : papeisNota) {
        auto d = Declaracao.RegistroC113();
        d.SetTipo("C113");
        SeHouver(d, &TRegistroC113::SetOperacao, x.Tipo);
        SeHouver(d, &TRegistroC113::SetEmissao, x.Emitente);
        SeHouver(d, &TRegistroC113::SetCodParticipante, x.Pessoa);
        d.SetModelo(x.Modelo);
        d.SetSerie(x.Serie);
        d.SetSubserie(x.Subserie);
        SeHouver(d, &TRegistroC113::SetNumero, x.Numero);
        if (x.Emissao > 0) d.SetDataEmissao(x.Emissao);
        // A reference from NF_DF is identified by its model, series and number, so its key stays
        // empty.
        d.SetChaveDFe("");
        d.Gravar();
    }
}

// A referenced key: the own note or the booked purchase that has it gives
// the line; one whose day of issue is unknown is left out and logged.
void TDMSPED::GravarRegistroC113Chave(TDeclaracaoSPED& Declaracao, TNotaC100& Nota, const std::string& chave) {
    auto d = Declaracao.RegistroC113();
    d.SetTipo("C113");
    d.SetSubserie("");
    db::TIBSQL& q = Preparada(Nota.Propria,
                              "select first 1 TIPO, CODIGO_DESTINATARIO, MODELO, SERIE, NUMERO, "
                              "DATAEMISSAO from NOTASFISCAIS where NFE_CHAVE = :NFE_CHAVE");
    q.ParamByName("NFE_CHAVE")->SetAsString(chave);
    q.ExecQuery();
    bool escrever = true;
    if (!q.Eof()) {
        d.SetOperacao(Trim(Texto(q, "TIPO")) == "E" ? "0" : "1");
        d.SetEmissao("0");
        SeHouver(d, &TRegistroC113::SetCodParticipante, Texto(q, "CODIGO_DESTINATARIO"));
        d.SetModelo(Trim(Texto(q, "MODELO")));
        d.SetSerie(Trim(Texto(q, "SERIE")));
        SeHouver(d, &TRegistroC113::SetNumero, Texto(q, "NUMERO"));
        if (!q.FieldByName("DATAEMISSAO")->IsNull()) d.SetDataEmissao(q.FieldByName("DATAEMISSAO")->AsDateTime());
        else escrever = false;
        q.Close();
    } else {
        q.Close();
        db::TIBSQL& c = Preparada(Nota.Compra,
                                  "select first 1 FORNECEDOR, MODELO, SERIE, NOTAFISCAL, DATAFATURA from "
                                  "COMPRAS where CHAVE_DFE = :CHAVE and TIPO_NOTA_FISCAL = 1 and "
                                  "NOTAFISCAL > 0");
        c.ParamByName("CHAVE")->SetAsString(chave);
        c.ExecQuery();
        if (!c.Eof()) {
            // A booked purchase is incoming (0) and issued by a third party (1), whereas an own
            // note above is always of own issue and takes its direction from its type.
            d.SetOperacao("0");
            d.SetEmissao("1");
            SeHouver(d, &TRegistroC113::SetCodParticipante, Texto(c, "FORNECEDOR"));
            d.SetModelo(Trim(Texto(c, "MODELO")));
            d.SetSerie(Trim(Texto(c, "SERIE")));
            SeHouver(d, &TRegistroC113::SetNumero, Texto(c, "NOTAFISCAL"));
            if (!c.FieldByName("DATAFATURA")->IsNull()) d.SetDataEmissao(c.FieldByName("DATAFATURA")->AsDateTime());
            else escrever = false;
        } else {
            // Neither an own note nor a booked purchase: the key
            // gives the issuer, model, series and number, but not
            // the day of issue, which the line requires.
            escrever = false;
        }
        c.Close();
    }
    if (!escrever)
        TDeclaracaoSPED::GravarLogSped("   C113 omitido (data de emissão desconhecida): nota " +
                                       Trim(Texto(*Nota.Notas, "NUMERO")) + ", chave " + chave);
    d.SetChaveDFe(chave);
    // The model is taken from the key itself and not from the row found. For 65 the participant
    // (field 4) is blanked, as in the C100, which is why this follows the setters.
    if (ExtrairModeloChave(chave) == "65") d.LimparCampos({4});
    if (escrever) d.Gravar();
}

// The bill and its instalments.
void TDMSPED::GravarRegistrosC140Nota(TDeclaracaoSPED& Declaracao, TNotaC100& Nota) {
    struct TParcela {
        std::string Numero;
        TDateTime Vencimento;
        Currency Valor;
    };
    // The instalments are read to the end before writing, since the C140 line carries their number
    // and sum and must precede its C141 lines. With no instalments it declares 0 and a zero total.
    std::vector<TParcela> lista;
    Currency total;
    db::TIBSQL& p = Preparada(Nota.Parcelas,
                              "select NUM_PARCELA, DATA_VENCTO, VALOR from PARCELAS_NOTAFISCAL where "
                              "ID_NOTAFISCAL = :ID order by NUM_PARCELA");
    p.ParamByName("ID")->SetAsInteger(Nota.Id);
    for (p.ExecQuery(); !p.Eof(); p.Next()) {
        // Each value is rounded to cents before it is added, so the C140 equals the sum of its
        // C141 lines. Three instalments of 33.335 become 33.34 each and total 100.02; rounding the
        // plain sum, 100.005, would give 100.01 and no longer match.
        lista.push_back({Texto(p, "NUM_PARCELA"),
                         p.FieldByName("DATA_VENCTO")->IsNull() ? 0.0 : p.FieldByName("DATA_VENCTO")->AsDateTime(),
                         RoundCurrHalfUp(Moeda(p, "VALOR"), 2)});
        total += lista.back().Valor;
    }
    p.Close();
    auto f = Declaracao.RegistroC140();
    f.SetTipo("C140");
    f.SetEmissao("0");
    f.SetTipoTitulo("99");
    // Title type "99" (other) asks for a description of the title.
    f.SetDescricao("DUPLICATA MERCANTIL");
    f.SetNumero(Trim(Texto(*Nota.Notas, "FATURA_NUMERO")));
    f.SetQtdParcelas(std::to_string(lista.size()));
    f.SetValor(total);
    f.Gravar();
    for (const TParcela& x : lista) {
        auto d = Declaracao.RegistroC141();
        d.SetTipo("C141");
        SeHouver(d, &TRegistroC141::SetParcela, x.Numero);
        if (x.Vencimento > 0) d.SetDataVencimento(x.Vencimento);
        d.SetValor(x.Valor);
        d.Gravar();
    }
}

void TDMSPED::GravarRegistrosC170Nota(TDeclaracaoSPED& Declaracao, const TNotaC100& Nota) {
    // When this flag is set the C170 declares no abatement, whatever relief from ICMS the item
    // has.
    const bool semAbatimento = Nota.Notas->FieldByName("REM_DESON_ICMS_VALOR_NF")->AsInteger() != 0;
    for (const TItemNota& i : Nota.Doc) {
        const bool mono = monofasico(i.CST);
        auto d = Declaracao.RegistroC170();
        d.SetTipo("C170");
        d.SetItem(std::to_string(i.Item));
        d.SetCodItem(i.Produto);
        d.SetDescricaoComplementar("");
        d.SetQuantidade(i.Quantidade);
        d.SetUnidade(i.Unidade);
        d.SetValorTotal(i.ValorTotal);
        d.SetDesconto(i.Desconto);
        d.SetMovimentacao("0");
        // A single-phase item keeps its CST even under a Simples regime. Otherwise the CSOSN is
        // used without its origin digit: "0102" and "102" both give "102". GravarRegistrosC190Nota
        // chooses in the same way, so that items and analytic rows agree.
        SeHouver(d, &TRegistroC170::SetCST_ICMS,
                 !mono && Nota.Simples && !i.CSOSN.empty() ? RightStr(i.CSOSN, 3) : i.CST);
        if (i.CFOP) d.SetCFOP(std::to_string(i.CFOP));
        d.SetNatOperacao("");
        // A single-phase item has no base and no own ICMS here: the rates per unit take the place
        // of the percentages, and both taxes go together in the substitution amount. With 10.00 of
        // single-phase tax and 5.00 retained, the base and ICMS are zero and that amount is 15.00.
        d.SetBaseCalcICMS(mono ? Currency() : i.BaseICMS);
        d.SetAliquotaICMS(Currency::FromDouble(mono ? i.AdRem : i.Aliquota));
        d.SetValorICMS(mono ? Currency() : i.ICMS);
        d.SetBaseCalcICMSSubst(mono ? Currency() : i.BaseST);
        d.SetAliquotaICMSSubst(Currency::FromDouble(mono ? i.AdRemRetencao : i.AliquotaST));
        d.SetValorICMSSubst(mono ? i.Mono + i.MonoRetencao : i.ST);
        d.SetApuracaoIPI("0");
        d.SetCST_IPI(i.CSTIPI);
        d.SetEnquadramentoIPI(i.EnqIPI);
        d.SetBaseCalcIPI(i.BaseIPI);
        d.SetAliquotaIPI(Currency::FromDouble(i.AliquotaIPI));
        d.SetValorIPI(i.IPI);
        // The general filling comes first and the per-unit one second, because for CST 03 the
        // latter overwrites the base and percentage with zeros. In the reverse order those zeros
        // could be lost.
        PreencherPISCOFINSC170(d, i);
        PorUnidadeC170(d, i, Trim(Nota.Notas->FieldByName("NUMERO")->AsString()));
        d.SetCodConta(ContaContabilItem(i.Produto, i.CFOP, "S", "C170"));
        d.SetValorAbatimento(semAbatimento ? Currency() : i.Deson);
        d.Gravar();
    }
}

// Analytic totals, in the order of their first items.
void TDMSPED::GravarRegistrosC190Nota(TDeclaracaoSPED& Declaracao, const TNotaC100& Nota) {
    const bool simples = Nota.Simples;
    // This list is a member shared with GravarRegistrosC190, which writes it below. Without
    // clearing it, the rows of the previous note would be declared again under this one.
    RegistrosAnaliticos.clear();
    // Sales already declared by coupons (5929 and 6929) add no values unless the option to count
    // their debits is on.
    auto conta = [&](int cfop) { return (cfop != 5929 && cfop != 6929) || FContabilizarDebitos5929; };
    for (const TItemNota& i : Nota.Doc) {
        const bool mono = monofasico(i.CST);
        const std::string cst = mono ? i.CST : simples && !i.CSOSN.empty() ? RightStr(i.CSOSN, 3) : i.CST;
        const std::string s = Copy(i.CST, 2, 2);
        // For 02, 15 and 53 the row is keyed by the rate per unit; 61 keeps the item's ordinary
        // rate.
        const double aliquota = s == "02" || s == "15" || s == "53" ? i.AdRem : i.Aliquota;
        // The entry is asked for before the test on the CFOP, so an item that adds no values still
        // has its analytic row, with zeros.
        TRegistroAnalitico& a = EntradaAnalitica(cst, i.CFOP, aliquota);
        if (!conta(i.CFOP)) continue;
        a.ValorOperacao += i.Contabil;
        if (!mono) {
            a.BaseCalcICMS += i.BaseICMS;
            a.ValorICMS += i.ICMS;
            a.BaseCalcICMSSubst += i.BaseST;
            a.ValorICMSSubst += i.ST;
        } else {
            a.ValorICMSSubst += i.Mono + i.MonoRetencao;
        }
        // For the reduced-base CSTs the reduction is what the operation exceeds the base by:
        // 1000.00 with a base of 700.00 adds 300.00. A base equal to or above the operation adds
        // nothing, so it can't lower what other items gave.
        if ((s == "20" || s == "70") && i.Contabil - i.BaseICMS > Currency()) a.ValorReducaoBC += i.Contabil - i.BaseICMS;
        a.ValorIPI += i.IPI;
        // Single-phase tax stays out of the debit and credit totals, which take own ICMS alone.
        if (mono) continue;
        const int sentido = sped::SentidoICMS(i.CFOP);
        // These totals are not reset here, so they go on growing from note to note. The sign for
        // the CFOP picks the side, and zero adds to neither. Items left out by the CFOP test above
        // never get this far.
        if (sentido > 0) TotalDebitosICMS += i.ICMS;
        else if (sentido < 0) TotalCreditosICMS += i.ICMS;
    }
    for (const TServicoNota& x : Nota.DocServicos) {
        // Services have no CST of their own, so they go under a fixed one, "900" for a Simples
        // regime or "090" otherwise, at rate zero. They add to the value of the operation and to
        // no tax.
        TRegistroAnalitico& a = EntradaAnalitica(simples ? "900" : "090", x.CFOP, 0);
        if (conta(x.CFOP)) a.ValorOperacao += x.Valor;
    }
    GravarRegistrosC190(Declaracao);
}

// Fiscal observations and their adjustments.
void TDMSPED::GravarObservacoesNota(TDeclaracaoSPED& Declaracao, TNotaC100& Nota) {
    // The same test is used here and in the last loop. Checking it first spares the adjustments
    // query for notes without observations.
    bool temObservacao = false;
    for (const TNotaC100::TTexto& x : Nota.TextosNota) temObservacao |= x.Tipo == 1 || x.ComAjustes;
    if (!temObservacao) return;
    db::TIBSQL& a = Preparada(Nota.Ajustes,
                              "select TEXTO, COD_AJUSTE, DESCRICAO_COMPLEMENTAR, COD_ITEM, BASECALC_ICMS, "
                              "ALIQ_ICMS, VALOR_ICMS, VALOR_OUTROS from NOTASFISCAIS_TEXTOS_AJUSTES where "
                              "ID_NOTAFISCAL = :ID order by ITEM, TEXTO");
    a.ParamByName("ID")->SetAsInteger(Nota.Id);
    // The adjustments of the note are read once, for all its texts; each C195 call gets the whole
    // list together with the code of its own text.
    const std::vector<TAjusteDocumento> lista = LerAjustesDocumento(a);
    for (const TNotaC100::TTexto& x : Nota.TextosNota)
        if (x.Tipo == 1 || x.ComAjustes) GravarObservacaoC195(Declaracao, x.Codigo, lista, true);
}

}  // namespace quarv
