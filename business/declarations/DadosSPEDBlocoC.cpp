// Block C of the SPED Fiscal file: the goods documents the company received
// and booked as purchases (C100 with C110, C113, C120, C140, C141, C170,
// C190, C195 and C197).
#include <map>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "common/Funcoes.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/db/IBSQL.h"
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
// Only a capital S, spaces aside, means yes. A blank flag or any other text means no.
bool Sim(db::TIBSQL& q, const char* campo) { return Trim(Texto(q, campo)) == "S"; }
// Rounds half up to cents, so 10.125 becomes 10.13.
Currency Centavos(Currency v) { return RoundCurrHalfUp(v, 2); }

// An item of a booked purchase with its fiscal item, as read.
struct TItemCompra {
    int Item = 0;
    std::string Produto, Unidade, CST, CSTIPI, CSTPIS, CSTCOFINS;
    double Quantidade = 0, AliquotaIPI = 0, AliquotaPIS = 0, AliquotaCOFINS = 0, Aliquota = 0, AliquotaST = 0;
    Currency Desconto;   // the item's own, as its note gives it
    // Two codes are kept because they serve different records: CFOP, from the purchase item, goes
    // to C170 and the choice of its account, while CFOPFiscal, from the fiscal item, groups the
    // C190 rows.
    int CFOP = 0, CFOPFiscal = 0;
    // ValorTotal is the purchase item's value, used in C170 and in spreading the discount;
    // ValorFiscal is the fiscal item's, summed into C190.
    Currency ValorTotal, DesonICMS, ValorFiscal, BaseICMS, ICMS, BaseST, ST, BaseIPI, IPI, BasePIS, PIS, BaseCOFINS,
        COFINS;
};

}  // namespace

// Finds the row for this CST, CFOP and rate, or adds an empty one at the end, which keeps the rows
// in the order of their first items. The reference points into the vector, so use it before
// another call can add a row and move the storage.
TRegistroAnalitico& TDMSPED::EntradaAnalitica(const std::string& CST, int CFOP, double Aliquota) {
    int i = LocalizarRegistroAnalitico(RegistrosAnaliticos, CST, CFOP, Aliquota);
    if (i < 0) {
        TRegistroAnalitico novo;
        novo.CST = CST;
        novo.CFOP = CFOP;
        novo.Aliquota = Aliquota;
        RegistrosAnaliticos.push_back(novo);
        i = static_cast<int>(RegistrosAnaliticos.size()) - 1;
    }
    return RegistrosAnaliticos[i];
}

// Adds one item to its C190 row and its ICMS to the running debit or credit totals. Calling it
// twice for an item would therefore inflate both the document and those totals.
void TDMSPED::SomarItemAnalitico(const std::string& CST, int CFOP, double Aliquota, Currency Valor,
                                 Currency BaseCalcICMS, Currency ValorICMS, Currency BaseCalcICMSSubst,
                                 Currency ValorICMSSubst, Currency ValorIPI) {
    TRegistroAnalitico& r = EntradaAnalitica(CST, CFOP, Aliquota);
    r.ValorOperacao += Valor;
    r.BaseCalcICMS += BaseCalcICMS;
    r.ValorICMS += ValorICMS;
    r.BaseCalcICMSSubst += BaseCalcICMSSubst;
    r.ValorICMSSubst += ValorICMSSubst;
    r.ValorIPI += ValorIPI;
    // CST 20 and 70: the part of the value outside the reduced base.
    const std::string situacao = Copy(r.CST, 2, 2);
    // Worked out item by item: a value of 1000 with a base of 600 adds 400. When the base equals
    // or exceeds the value, nothing is added.
    if ((situacao == "20" || situacao == "70") && Valor - BaseCalcICMS > Currency()) r.ValorReducaoBC += Valor - BaseCalcICMS;
    // The file's debit rule on entries too: 1605 (a debit balance received)
    // is a debit, 5605 a credit.
    const int sentido = sped::SentidoICMS(CFOP);
    if (sentido > 0) TotalDebitosICMS += ValorICMS;
    else if (sentido < 0) TotalCreditosICMS += ValorICMS;
}

// Writes the rows gathered in RegistrosAnaliticos and does not empty them, so the list must be
// cleared before each document's items are summed.
void TDMSPED::GravarRegistrosC190(TDeclaracaoSPED& Declaracao) {
    for (const TRegistroAnalitico& a : RegistrosAnaliticos) {
        auto d = Declaracao.RegistroC190();
        d.SetTipo("C190");
        PreencherRegistroAnalitico(d, a);
        d.SetValorReducaoBC(a.ValorReducaoBC);
        d.SetValorIPI(a.ValorIPI);
        d.SetCodObservacao("");
        d.Gravar();
    }
}

// The caller binds the parameters first. The statement is run, read to its end and closed here, so
// it can be used again for the next document.
std::vector<TDMSPED::TAjusteDocumento> TDMSPED::LerAjustesDocumento(db::TIBSQL& a) {
    std::vector<TAjusteDocumento> lista;
    // The values are placed by position, so their order has to match the members of
    // TAjusteDocumento.
    for (a.ExecQuery(); !a.Eof(); a.Next())
        lista.push_back({a.FieldByName("TEXTO")->AsInteger(), Trim(Texto(a, "COD_AJUSTE")),
                         Texto(a, "DESCRICAO_COMPLEMENTAR"), Texto(a, "COD_ITEM"), Moeda(a, "BASECALC_ICMS"),
                         Moeda(a, "VALOR_ICMS"), Moeda(a, "VALOR_OUTROS"), Numero(a, "ALIQ_ICMS")});
    a.Close();
    return lista;
}

// Writes one C195 and the C197 records under it. GravarObservacao receives a function that makes a
// fresh, already typed C197 whenever it needs one, along with the document's whole list of
// adjustments and the code of this observation.
void TDMSPED::GravarObservacaoC195(TDeclaracaoSPED& Declaracao, int Codigo, const std::vector<TAjusteDocumento>& Ajustes,
                                   bool CompletarCodigo) {
    auto o = Declaracao.RegistroC195();
    o.SetTipo("C195");
    GravarObservacao(
        o,
        [&] {
            auto d = Declaracao.RegistroC197();
            d.SetTipo("C197");
            return d;
        },
        Codigo, Ajustes, CompletarCodigo, true);
}

// The subtotal always counts and the retention is always taken off. The other amounts count only
// when their flag is S. A subtotal of 1000 with flagged freight of 50, a flagged discount of 30,
// IPI of 100 without its flag and a retention of 10 gives 1010.
Currency TDMSPED::TotalNotaCompra(db::TIBSQL& c) {
    auto se = [&](const char* flag, const char* campo) { return Sim(c, flag) ? Moeda(c, campo) : Currency(); };
    // Rounded once, on the final sum, so the parts are not rounded one by one.
    return Centavos(Moeda(c, "SUBTOTAL") + se("AD_ICM_TNOTA", "VALOR_ICMS") + se("AD_FRT_TNOTA", "FRETE") +
                    se("AD_OUT_TNOTA", "OUTROS") - se("AD_DSC_TNOTA", "DESCONTO") + se("AD_IPI_TNOTA", "VALOR_IPI") +
                    se("AD_SEG_TNOTA", "SEGURO") + se("AD_DSP_TNOTA", "DESPESAS") -
                    se("AD_DESON_ICMS_TNOTA", "DESON_ICMS") - Moeda(c, "RETENCAO"));
}

// Booked purchases are written first, then the notes, each with the records that belong to it.
void TDMSPED::GerarRegistrosC100(TDeclaracaoSPED& Declaracao) {
    GerarRegistrosC100Compras(Declaracao);
    GerarRegistrosC100Notas(Declaracao);
}

// The run over the booked purchases: the purchases, their items and their
// observations walked together by NUMPEDIDO, the statements made on first
// use, and the purchase being written.
struct TDMSPED::TCompraC100 {
    // These stay open for the whole run and advance together, so none of them may be run again or
    // closed between two purchases.
    std::unique_ptr<db::TIBSQL> Compras, Itens, Observacoes;
    std::unique_ptr<db::TIBSQL> Vendas, Parcelas, Importacao, Ajustes;
    // From here on the members describe the current purchase, and LerCompraC100 replaces them all
    // for each row.
    int Numero = 0;
    std::string Modelo, Serie, Tipo;
    bool Cancelada = false, DescontoNaNota = false, DesonNaNota = false;
    Currency Subtotal, Desconto, TotalNota;
    std::vector<TItemCompra> Doc;
};

// Reads a purchase, checks its totals, writes its C100 and then the records below it in the order
// they must appear in the file. Reading and checking come first, so a purchase that fails the
// check stops the file before its C100 is written.
void TDMSPED::GerarRegistrosC100Compras(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros C100: Entradas/Compras", 0);
    TCompraC100 compra;
    AbrirComprasC100(compra);
    for (; !compra.Compras->Eof(); compra.Compras->Next()) {
        // Has to run for every purchase, cancelled ones included, because it also moves the item
        // statement forward in step with the purchases.
        LerCompraC100(compra);
        ConferirTotaisCompraC100(compra);
        // False means the purchase is cancelled: its C100 stands alone, and its items add nothing
        // to the ICMS totals.
        if (!GravarRegistroC100Compra(Declaracao, compra)) {
            Avancar();
            continue;
        }
        // References are written only when the option is on, for purchases of type DV whose
        // TIPO_NOTA_FISCAL is 1.
        if (FInformarNFRef && compra.Tipo == "DV" && compra.Compras->FieldByName("TIPO_NOTA_FISCAL")->AsInteger() == 1)
            GravarReferenciasCompra(Declaracao, compra);
        // Import data is looked for only in model 01 purchases that have a document type recorded.
        if (compra.Modelo == "01" && !compra.Compras->FieldByName("DI_TIPO")->IsNull())
            GravarRegistroC120Compra(Declaracao, compra);
        GravarRegistrosC140Compra(Declaracao, compra);
        // Items are left out only for profile C, and forcing the registers writes them there too.
        if (FForcarGeracaoRegistros || FPerfil != 'C') GravarRegistrosC170Compra(Declaracao, compra);
        // Analytic totals, in the order of their first items.
        RegistrosAnaliticos.clear();
        // Groups by the fiscal CFOP and value, not by those of the purchase item that C170 shows.
        // This happens even when C170 is not written, since C190 and the ICMS totals still need
        // the items.
        for (const TItemCompra& i : compra.Doc)
            SomarItemAnalitico(i.CST, i.CFOPFiscal, i.Aliquota, i.ValorFiscal, i.BaseICMS, i.ICMS, i.BaseST, i.ST, i.IPI);
        GravarRegistrosC190(Declaracao);
        GravarObservacoesCompra(Declaracao, compra);
        Avancar();
    }
    compra.Compras->Close();
    compra.Itens->Close();
    compra.Observacoes->Close();
}

// The three selections cover the same period and must all be ordered by NUMPEDIDO, because the
// items and observations are matched to the purchases by walking forward.
void TDMSPED::AbrirComprasC100(TCompraC100& Compra) {
    Compra.Compras = Consulta(sped::SQLComprasC100());
    ExecutarNoPeriodo(*Compra.Compras);
    if (FProgresso) Progredir("Processando registros C100: Entradas/Compras", Compra.Compras->RecordCount());
    Compra.Itens = Consulta(sped::SQLItensComprasC100());
    ExecutarNoPeriodo(*Compra.Itens);
    Compra.Observacoes = Consulta(sped::SQLObservacoesComprasC100());
    ExecutarNoPeriodo(*Compra.Observacoes);
}

// Loads the current purchase and its items into Compra, so the methods that follow can use them
// without touching the item statement.
void TDMSPED::LerCompraC100(TCompraC100& Compra) {
    db::TIBSQL& c = *Compra.Compras;
    const int numero = Compra.Numero = c.FieldByName("NUMPEDIDO")->AsInteger();
    // The items of this purchase (both selections go by NUMPEDIDO).
    std::vector<TItemCompra>& doc = Compra.Doc;
    // Drops the previous purchase's items; a purchase without items is left with an empty list.
    doc.clear();
    // Calls the function for the items with this number. The statement keeps its place between
    // calls, so purchases have to be read in the order of the selection.
    sped::LinhasDoDocumento(*Compra.Itens, "NUMPEDIDO", numero, [&](db::TIBSQL& q) {
        TItemCompra i;
        i.Item = q.FieldByName("ITEM")->AsInteger();
        i.Produto = Texto(q, "PRODUTO");
        i.Quantidade = Numero(q, "QUANT");
        i.Unidade = Texto(q, "UNIDADE");
        i.ValorTotal = Moeda(q, "VALORTOTAL");
        i.CST = Trim(Texto(q, "CST_ICMS"));
        // A missing CFOP becomes 0, which C170 takes to mean that there is none to declare.
        i.CFOP = q.FieldByName("CFOP")->IsNull() ? 0 : q.FieldByName("CFOP")->AsInteger();
        // The columns IPI, PIS and COFINS hold rates; the amounts come from the VALOR columns
        // further down.
        i.AliquotaIPI = Numero(q, "IPI");
        i.AliquotaPIS = Numero(q, "PIS");
        i.AliquotaCOFINS = Numero(q, "COFINS");
        i.DesonICMS = Moeda(q, "VALOR_DESON_ICMS");
        i.Desconto = Moeda(q, "VDESCONTO");
        i.AliquotaST = Numero(q, "ALIQ_ICMS_ST");
        i.CFOPFiscal = q.FieldByName("R54_CFOP")->IsNull() ? 0 : q.FieldByName("R54_CFOP")->AsInteger();
        i.Aliquota = Numero(q, "ALIQUOTA");
        i.ValorFiscal = Moeda(q, "VALOR_TOTAL");
        i.BaseICMS = Moeda(q, "BASECALC_ICMS");
        i.ICMS = Moeda(q, "VALOR_ICMS");
        i.BaseST = Moeda(q, "BASECALC_ICMS_SUBST");
        i.ST = Moeda(q, "VALOR_ICMS_SUBST");
        i.CSTIPI = Trim(Texto(q, "CST_IPI"));
        i.BaseIPI = Moeda(q, "BASECALC_IPI");
        i.IPI = Moeda(q, "VALOR_IPI");
        i.CSTPIS = Trim(Texto(q, "CST_PIS"));
        i.BasePIS = Moeda(q, "BASECALC_PIS");
        i.PIS = Moeda(q, "VALOR_PIS");
        i.CSTCOFINS = Trim(Texto(q, "CST_COFINS"));
        i.BaseCOFINS = Moeda(q, "BASECALC_COFINS");
        i.COFINS = Moeda(q, "VALOR_COFINS");
        doc.push_back(std::move(i));
    });
    Compra.Modelo = Trim(Texto(c, "MODELO"));
    Compra.Serie = Trim(Texto(c, "SERIE"));
    Compra.Tipo = Trim(Texto(c, "TIPO"));
    // Any SITUACAO other than 0 counts as cancelled.
    Compra.Cancelada = c.FieldByName("SITUACAO")->AsInteger() != 0;
    Compra.Subtotal = Moeda(c, "SUBTOTAL");
    Compra.Desconto = Moeda(c, "DESCONTO");
    Compra.DescontoNaNota = Sim(c, "AD_DSC_TNOTA");
    Compra.DesonNaNota = Sim(c, "AD_DESON_ICMS_TNOTA");
    // Computed once here, so C100 and C140 declare the same total.
    Compra.TotalNota = TotalNotaCompra(c);
}

// C100's totals are those of its C190 rows: stored totals that differ
// from the items (edited on the entry's fiscal page) stop the file.
void TDMSPED::ConferirTotaisCompraC100(const TCompraC100& Compra) {
    // A cancelled purchase is not compared, because its C100 is written without these amounts.
    if (Compra.Cancelada) return;
    db::TIBSQL& c = *Compra.Compras;
    // Compares the five stored totals (ICMS base and value, ST base and value, IPI) with the sums
    // of the items. They are passed by position, so the order has to match the one SomarTotaisICMS
    // produces. An empty result means they agree.
    const std::string diferencas = sped::DiferencasTotais(
        {Moeda(c, "R50_BASECALC_ICMS"), Moeda(c, "R50_VALOR_ICMS"), Moeda(c, "R50_BASECALC_ICMS_ST"),
         Moeda(c, "R50_VALOR_ICMS_ST"), Moeda(c, "R50_VALOR_IPI")},
        sped::SomarTotaisICMS(Compra.Doc));
    if (!diferencas.empty())
        throw Exception(Format("Os totais da nota fiscal %s (modelo %s, série %s) da entrada %d não conferem "
                               "com os seus itens: %s.\r\rCorrija os dados fiscais da entrada e gere o "
                               "arquivo novamente.",
                               {Trim(Texto(c, "NOTAFISCAL")), Compra.Modelo, Compra.Serie, Compra.Numero, diferencas}));
}

// Fills and checks the C100 of the current purchase. It returns true when the records below it
// should follow, and false when the purchase is cancelled.
bool TDMSPED::GravarRegistroC100Compra(TDeclaracaoSPED& Declaracao, const TCompraC100& Compra) {
    db::TIBSQL& c = *Compra.Compras;
    const std::string& modelo = Compra.Modelo;
    const bool cancelada = Compra.Cancelada;
    // Having a date of late booking is what makes the purchase extemporaneous; the date itself is
    // not looked at here.
    const bool extemporanea = !c.FieldByName("DATA_ESCRITURACAO_EXTEMPORANEA")->IsNull();
    std::string situacao;
    if (cancelada) {
        // Cancellation is decided first, so the series is not examined for a cancelled purchase.
        situacao = extemporanea ? "03" : "02";
    } else {
        int numeroSerie = 0;
        // A series that is not a number counts as 0 and so stays outside the range tested below.
        if (!TryStrToInt(Compra.Serie, numeroSerie)) numeroSerie = 0;
        // A model 55 note with a series from 890 to 899 gets 08 even when it was booked late.
        // Series 891 gives 08, while series 1 gives 00, or 01 when late.
        if (modelo == "55" && numeroSerie >= 890 && numeroSerie <= 899) situacao = "08";
        else situacao = extemporanea ? "01" : "00";
    }
    auto se = [&](const char* flag, const char* campo) { return Sim(c, flag) ? Moeda(c, campo) : Currency(); };

    auto r = Declaracao.RegistroC100();

    r.SetTipo("C100");
    r.SetOperacao("0");
    r.SetEmissao("1");
    SeHouver(r, &TRegistroC100::SetCodParticipante, Texto(c, "FORNECEDOR"));
    r.SetModelo(modelo);
    r.SetSerie(Compra.Serie);
    r.SetSituacao(situacao);
    SeHouver(r, &TRegistroC100::SetNumero, Texto(c, "NOTAFISCAL"));
    r.SetChaveNFe(Trim(Texto(c, "CHAVE_NFE")));
    if (!c.FieldByName("DATAFATURA")->IsNull()) r.SetDataEmissao(c.FieldByName("DATAFATURA")->AsDateTime());
    r.SetDataEntradaSaida(c.FieldByName("DATAENTRADA")->AsDateTime());
    r.SetValorTotal(Compra.TotalNota);
    // A null payment type is treated as 3, which is declared as 2 just as type 2 is. A value
    // outside 0 to 3 leaves the field unset.
    const int tipoPagamento = c.FieldByName("TIPO_PAGAMENTO")->IsNull() ? 3 : c.FieldByName("TIPO_PAGAMENTO")->AsInteger();
    if (tipoPagamento == 0) r.SetTipoPagamento("0");
    else if (tipoPagamento == 1) r.SetTipoPagamento("1");
    else if (tipoPagamento == 2 || tipoPagamento == 3) r.SetTipoPagamento("2");
    // The discount is declared only if the note's total takes it off, so the value matches the
    // rule used in TotalNotaCompra. The ICMS relief in the next line follows its own flag in the
    // same way.
    r.SetValorDesconto(Compra.DescontoNaNota ? Centavos(Compra.Desconto) : Currency());
    r.SetValorAbatimento(Compra.DesonNaNota ? Moeda(c, "DESON_ICMS") : Currency());
    r.SetValorMercadorias(Centavos(Compra.Subtotal));
    // The freight mode the supplier's note gives, imported from it or chosen
    // in the entry typed by hand: no file declares a mode the entry lacks.
    const std::string modalidade = Trim(Texto(c, "MODALIDADE_FRETE"));
    r.SetTipoFrete(modalidade);
    r.SetValorFrete(se("AD_FRT_TNOTA", "FRETE"));
    r.SetValorSeguro(se("AD_SEG_TNOTA", "SEGURO"));
    // Every other charge the note adds to its value: its other expenses
    // (vOutro) and what else makes it up (the import tax, a returned IPI).
    r.SetValorOutrasDespesas(se("AD_OUT_TNOTA", "OUTROS") + se("AD_DSP_TNOTA", "DESPESAS"));
    // The stored totals are declared as they are, since ConferirTotaisCompraC100 has already
    // matched them with the items.
    r.SetBaseCalcICMS(Moeda(c, "R50_BASECALC_ICMS"));
    r.SetValorICMS(Moeda(c, "R50_VALOR_ICMS"));
    r.SetBaseCalcICMSSubst(Moeda(c, "R50_BASECALC_ICMS_ST"));
    r.SetValorICMSSubst(Moeda(c, "R50_VALOR_ICMS_ST"));
    r.SetValorIPI(Moeda(c, "R50_VALOR_IPI"));
    // PIS and COFINS are not among the totals compared with the items, so here the stored values
    // stand on their own.
    r.SetValorPIS(Moeda(c, "R50_VALOR_PIS"));
    r.SetValorCOFINS(Moeda(c, "R50_VALOR_COFINS"));
    r.SetValorPISSubst(Currency());
    r.SetValorCOFINSSubst(Currency());
    // Declared with what the layout requires of its model and situation, or
    // the file stops naming the entry and what it lacks.
    sped::TDocumentoC100 d;
    d.Modelo = modelo;
    d.Situacao = situacao;
    d.Chave = Texto(c, "CHAVE_NFE");
    d.Participante = Trim(Texto(c, "FORNECEDOR"));
    d.ParticipanteCadastrado = c.FieldByName("FORNECEDOR_CADASTRADO")->AsInteger() > 0;
    // Any item produces at least one C190 row, so having items is enough to know that the analytic
    // records will follow.
    d.ComAnalitico = !Compra.Doc.empty();
    d.SemModalidadeFrete = modalidade.empty();
    const std::string faltas = sped::FaltasC100(d);
    // Checked before Gravar, so a C100 that lacks something is not written. Cancelled purchases
    // pass through this check too, with their own situation code.
    if (!faltas.empty())
        throw Exception(Format("A nota fiscal %s (modelo %s, série %s) da entrada %d não tem o que o registro C100 "
                               "exige: %s.\r\rComplete os dados fiscais da entrada e gere o arquivo novamente.",
                               {Trim(Texto(c, "NOTAFISCAL")), modelo, Compra.Serie, Compra.Numero, faltas}));
    if (cancelada) {
        // A cancelled document keeps its identification; an NF-e also its
        // key, as the practical guide asks.
        r.LimparCampos({4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
        // The clearing comes after the setters and the check, since both use the values it
        // removes.
        if (modelo != "55") r.LimparCampos({9});
        r.Gravar();
        return false;
    }
    r.Gravar();
    return true;
}

// The sale notes a returned sale refers to.
void TDMSPED::GravarReferenciasCompra(TDeclaracaoSPED& Declaracao, TCompraC100& Compra) {
    // A reference to the member, not a copy, so the statement made here is kept in Compra and
    // reused by later purchases.
    std::unique_ptr<db::TIBSQL>& vendas = Compra.Vendas;
    if (!vendas)
        vendas = Consulta(
            "select distinct cp.DATAENTRADA, n.NFE_CHAVE, n.TIPO, n.MODELO, n.SERIE, n.NUMERO, "
            "n.CODIGO_DESTINATARIO, n.DATAEMISSAO\nfrom COMPRAS cp\ninner join ITCOMPRA itc on (itc.numpedido "
            "= cp.numpedido)\ninner join ITVENDA itv on (itv.NUMERO = itc.PEDIDO_NUMERO and itv.ITEM = "
            "itc.PEDIDO_ITEM)\ninner join VENDAS vd on (vd.NUMERO = itv.NUMERO)\ninner join "
            "VENDAS_NOTASFISCAIS vn on (vn.NUMERO = vd.NUMERO)\ninner join NOTASFISCAIS n on "
            "(n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL)\nwhere cp.NUMPEDIDO = :NUMPEDIDO\nand n.SITUACAO = :SITUACAO");
    vendas->ParamByName("NUMPEDIDO")->SetAsInteger(Compra.Numero);
    // Only notes whose SITUACAO is 0 are referred to.
    vendas->ParamByName("SITUACAO")->SetAsInteger(0);
    vendas->ExecQuery();
    // A single C110 opens the group, and only when there is at least one note to list, so it is
    // never left without a C113.
    if (!vendas->Eof()) {
        auto i = Declaracao.RegistroC110();
        i.SetTipo("C110");
        i.SetCodInformacaoComplementar("NFRefT");
        i.SetDescricaoAdicional("");
        i.Gravar();
    }
    for (; !vendas->Eof(); vendas->Next()) {
        const std::string chave = Trim(Texto(*vendas, "NFE_CHAVE"));
        auto d = Declaracao.RegistroC113();
        d.SetTipo("C113");
        // Type E is declared as 0 and any other type as 1.
        d.SetOperacao(Trim(Texto(*vendas, "TIPO")) == "E" ? "0" : "1");
        d.SetEmissao("0");
        // A note whose key carries model 65 is listed without its participant.
        if (ExtrairModeloChave(chave) != "65")
            SeHouver(d, &TRegistroC113::SetCodParticipante, Texto(*vendas, "CODIGO_DESTINATARIO"));
        d.SetModelo(Trim(Texto(*vendas, "MODELO")));
        d.SetSerie(Trim(Texto(*vendas, "SERIE")));
        d.SetSubserie("");
        SeHouver(d, &TRegistroC113::SetNumero, Texto(*vendas, "NUMERO"));
        if (!vendas->FieldByName("DATAEMISSAO")->IsNull())
            d.SetDataEmissao(vendas->FieldByName("DATAEMISSAO")->AsDateTime());
        d.SetChaveDFe(chave);
        d.Gravar();
    }
    vendas->Close();
}

// Import (model 01).
void TDMSPED::GravarRegistroC120Compra(TDeclaracaoSPED& Declaracao, TCompraC100& Compra) {
    // Kept in Compra like the other statements made on first use.
    std::unique_ptr<db::TIBSQL>& importacao = Compra.Importacao;
    if (!importacao)
        importacao = Consulta(
            "select TIPO, NUMERO, VALOR_PIS, VALOR_COFINS, NUM_ACDRAW from DOC_IMPORTACAO where NUMPEDIDO = "
            ":NUMPEDIDO");
    importacao->ParamByName("NUMPEDIDO")->SetAsInteger(Compra.Numero);
    importacao->ExecQuery();
    // Only the first import document of the purchase is declared. If there is none, no C120 is
    // written.
    if (!importacao->Eof()) {
        auto d = Declaracao.RegistroC120();
        d.SetTipo("C120");
        SeHouver(d, &TRegistroC120::SetTipoDocumento, Trim(Texto(*importacao, "TIPO")));
        d.SetNumero(Trim(Texto(*importacao, "NUMERO")));
        d.SetValorPIS(Moeda(*importacao, "VALOR_PIS"));
        d.SetValorCOFINS(Moeda(*importacao, "VALOR_COFINS"));
        d.SetNumACDRAW(Trim(Texto(*importacao, "NUM_ACDRAW")));
        d.Gravar();
    }
    importacao->Close();
}

// The bill and its instalments.
void TDMSPED::GravarRegistrosC140Compra(TDeclaracaoSPED& Declaracao, TCompraC100& Compra) {
    db::TIBSQL& c = *Compra.Compras;
    const std::string& tipo = Compra.Tipo;
    const std::string controle = Trim(Texto(c, "NUMCTRLFORN"));
    // The bill needs a control number from the supplier and a purchase of type CP, CM or CC, and
    // the model must be 01 unless the registers are forced. Otherwise neither C140 nor C141 is
    // written.
    if (!((FForcarGeracaoRegistros || Compra.Modelo == "01") && (tipo == "CP" || tipo == "CM" || tipo == "CC") &&
          !controle.empty()))
        return;
    std::unique_ptr<db::TIBSQL>& parcelas = Compra.Parcelas;
    if (!parcelas)
        parcelas = Consulta(
            "select PARCELA, DATAVENCTO, coalesce(VALOR, 0) - coalesce(VALOR_RETENCAO, 0) VALOR_LIQUIDO "
            "from PCCOMPRA where NUMPEDIDO = :NUMPEDIDO order by PARCELA");
    parcelas->ParamByName("NUMPEDIDO")->SetAsInteger(Compra.Numero);
    parcelas->ExecQuery();
    struct TParcela {
        std::string Parcela;
        TDateTime Vencimento;
        // Tells a missing due date from a real one, because Vencimento is set to 0 when the column
        // is null.
        bool TemVencimento;
        Currency Valor;
    };
    // The instalments are read in full first, because C140 comes before them in the file and has
    // to state how many there are.
    std::vector<TParcela> lista;
    for (; !parcelas->Eof(); parcelas->Next())
        lista.push_back({Texto(*parcelas, "PARCELA"),
                         parcelas->FieldByName("DATAVENCTO")->IsNull() ? 0.0
                                                                       : parcelas->FieldByName("DATAVENCTO")->AsDateTime(),
                         !parcelas->FieldByName("DATAVENCTO")->IsNull(), Moeda(*parcelas, "VALOR_LIQUIDO")});
    parcelas->Close();
    auto f = Declaracao.RegistroC140();
    f.SetTipo("C140");
    f.SetEmissao("1");
    f.SetTipoTitulo("99");
    f.SetDescricao(Texto(c, "LOCALPAGTO"));
    f.SetNumero(controle);
    f.SetQtdParcelas(std::to_string(lista.size()));
    // This is the note's total and not the sum of the instalments. A bill without instalments is
    // written with a count of 0 and no C141.
    f.SetValor(Compra.TotalNota);
    f.Gravar();
    for (const TParcela& p : lista) {
        auto d = Declaracao.RegistroC141();
        d.SetTipo("C141");
        SeHouver(d, &TRegistroC141::SetParcela, p.Parcela);
        if (p.TemVencimento) d.SetDataVencimento(p.Vencimento);
        // The instalment's value net of its retention, as the query works it out; null amounts
        // count as 0 there.
        d.SetValor(p.Valor);
        d.Gravar();
    }
}

namespace {
// The sum of a purchase's items' own discounts.
template <class C>
Currency DescontoDosItens(const C& Compra) {
    // Starts at zero, so a purchase without items gives zero. The purchase's type is deduced by
    // the template and does not have to be named here.
    Currency s;
    for (const auto& i : Compra.Doc) s += i.Desconto;
    return s;
}
}  // namespace

// Writes one C170 for each item, in the order read. Quantity, unit, value and CFOP come from the
// purchase item, the tax bases and amounts from the fiscal item.
void TDMSPED::GravarRegistrosC170Compra(TDeclaracaoSPED& Declaracao, const TCompraC100& Compra) {
    for (const TItemCompra& i : Compra.Doc) {
        auto d = Declaracao.RegistroC170();
        d.SetTipo("C170");
        d.SetItem(std::to_string(i.Item));
        d.SetCodItem(i.Produto);
        d.SetDescricaoComplementar("");
        d.SetQuantidade(i.Quantidade);
        d.SetUnidade(i.Unidade);
        d.SetValorTotal(i.ValorTotal);
        // The note's discount as its items carry it; spread by value only
        // where the items' own do not make it up (an entry typed by hand).
        Currency rateio;
        // The share stays at zero when the note's total does not take the discount off, and the
        // test on the subtotal also prevents a division by zero. With a subtotal of 300, a
        // discount of 10 and no discounts on the items, an item of 100 gets 3.33 and one of 200
        // gets 6.67. If the items' own discounts were 4 and 6, those would be used instead.
        if (!Compra.Subtotal.IsZero() && Compra.DescontoNaNota)
            rateio = DescontoDosItens(Compra) == Centavos(Compra.Desconto)
                         ? i.Desconto
                         : Centavos(i.ValorTotal * Compra.Desconto / Compra.Subtotal);
        d.SetDesconto(rateio);
        d.SetMovimentacao("0");
        SeHouver(d, &TRegistroC170::SetCST_ICMS, i.CST);
        // A CFOP of 0 stands for a null column and is left out.
        if (i.CFOP) d.SetCFOP(std::to_string(i.CFOP));
        d.SetNatOperacao("");
        d.SetBaseCalcICMS(i.BaseICMS);
        d.SetAliquotaICMS(Currency::FromDouble(i.Aliquota));
        d.SetValorICMS(i.ICMS);
        d.SetBaseCalcICMSSubst(i.BaseST);
        // The ST's own rate, as the note gives it (an item typed without it:
        // the ICMS rate, as before).
        d.SetAliquotaICMSSubst(i.BaseST > Currency() ? Currency::FromDouble(i.AliquotaST > 0 ? i.AliquotaST : i.Aliquota)
                                                     : Currency());
        d.SetValorICMSSubst(i.ST);
        d.SetApuracaoIPI("0");
        d.SetCST_IPI(i.CSTIPI);
        d.SetEnquadramentoIPI("");
        d.SetBaseCalcIPI(i.BaseIPI);
        d.SetAliquotaIPI(Currency::FromDouble(i.AliquotaIPI));
        d.SetValorIPI(i.IPI);
        PreencherPISCOFINSC170(d, i);
        // The account is chosen with the purchase item's CFOP, the same one this record declares,
        // not the fiscal one used for C190.
        d.SetCodConta(ContaContabilItem(i.Produto, i.CFOP, "E", "C170"));
        // Follows the same flag as the C100 field, so the items show a relief only when the note's
        // total takes it off.
        d.SetValorAbatimento(Compra.DesonNaNota ? i.DesonICMS : Currency());
        d.Gravar();
    }
}

// Fiscal observations and their adjustments.
void TDMSPED::GravarObservacoesCompra(TDeclaracaoSPED& Declaracao, TCompraC100& Compra) {
    const int numero = Compra.Numero;
    // Adjustments are stored under the fiscal document's ID_R50M and not under NUMPEDIDO, so the
    // key is taken from the current purchase row.
    const int idR50M = Compra.Compras->FieldByName("ID_R50M")->AsInteger();
    std::vector<int> codigos;
    // The codes are gathered first, so that the adjustments are queried only for a purchase that
    // has observations. The statement moves forward with the purchases, as the items do.
    sped::LinhasDoDocumento(*Compra.Observacoes, "NUMPEDIDO", numero,
                            [&](db::TIBSQL& q) { codigos.push_back(q.FieldByName("TEXTO")->AsInteger()); });
    std::unique_ptr<db::TIBSQL>& ajustes = Compra.Ajustes;
    // Made when the first purchase with observations appears and kept for the rest of the run.
    if (!codigos.empty() && !ajustes)
        ajustes = Consulta(
            "select TEXTO, COD_AJUSTE, DESCRICAO_COMPLEMENTAR, COD_ITEM, BASECALC_ICMS, ALIQ_ICMS, VALOR_ICMS, "
            "VALOR_OUTROS from SINTEGRA_TEXTOS_AJUSTES where ID_R50M = :ID_R50M order by ITEM, TEXTO");
    if (!codigos.empty()) {
        ajustes->ParamByName("ID_R50M")->SetAsInteger(idR50M);
        // One query reads the adjustments of all the observations. Each C195 then receives the
        // full list with its own code, and the records follow the order in which the codes were
        // read.
        const std::vector<TAjusteDocumento> lista = LerAjustesDocumento(*ajustes);
        for (int codigo : codigos) GravarObservacaoC195(Declaracao, codigo, lista, false);
    }
}

}  // namespace quarv
