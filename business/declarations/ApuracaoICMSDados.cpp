/*
 * Sets up the record of an ICMS assessment with its detail lists, keeps its balance fields in step
 * and sums the period's fiscal documents into debits and credits. Field change handlers drive most
 * of it: a new period, type or state repeats the duplicate check and the proposal of the previous
 * balance, and a changed amount runs down the chain from the balance to the amount to pay and the
 * balance carried. Posted or deleted adjustments move amounts in the main record, which feeds the
 * same chain. The recalculation is done by free functions that return a result and write no field;
 * the data module's methods copy that result into the record being edited. Item counters and a
 * copy of the current adjustment are shared between the handlers, so the lists are reopened and
 * filtered in a fixed order.
 */
#include "business/declarations/ApuracaoICMSDados.h"

#include <functional>
#include <memory>
#include <vector>

#include "business/declarations/ApuracaoMensal.h"
#include "common/Funcoes.h"
#include "common/IndicadorProgresso.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;
using rtl::Currency;

namespace {

// This one list drives the creation of the fields, the update SQL, the select in GetSQLPrincipal
// and the zeroing of a new record. A column added here is therefore loaded, saved and initialised
// together, but it enters the balance only if saldo() names it too.
const char* const camposMoeda[] = {"SALDO_ANTERIOR",   "TOTAL_CREDITOS",  "CREDITOS_FCP",   "AJUSTES_CREDITO",
                                   "TOTAL_AJUSTES_CREDITO", "ESTORNOS_DEBITO", "TOTAL_DEBITOS", "DEBITOS_FCP",
                                   "AJUSTES_DEBITO",   "TOTAL_AJUSTES_DEBITO", "ESTORNOS_CREDITO", "SALDO_APURADO",
                                   "TOTAL_DEDUCOES",   "ICMS_RECOLHER",   "SALDO_FINAL",    "DEBITOS_ESPECIAIS"};
// Paired by index with camposMoeda: the constructor reads both arrays with the same i, so both
// need the same length and the same order. A label inserted at another position would shift the
// captions of the fields after it.
const char* const rotulosMoeda[] = {"Saldo Credor Anterior", "Total de Créditos", "Créditos FCP",
                                    "Ajustes a Crédito", "Total de Ajustes a Crédito", "Estornos de Débito",
                                    "Total de Débitos", "Débitos FCP", "Ajustes a Débito",
                                    "Total de Ajustes a Débito", "Estornos de Crédito", "Saldo Apurado", "Deduções",
                                    "ICMS a Recolher", "Saldo a Transportar", "Débitos Especiais"};

// Reads the amount by column name, with a null field counting as 0, so the balance sums need no
// null checks.
Currency valorApuracao(TDataSet& d, const char* c) { return d.FieldByName(c)->AsCurrency(); }

// Raises a flag for the length of a scope and lowers it even when an exception leaves that scope.
// It ends by writing false, not the earlier value, so two nested marks on the same flag would
// lower it too early.
struct TMarcaApuracao {
    bool& b;
    explicit TMarcaApuracao(bool& v) : b(v) { b = true; }
    ~TMarcaApuracao() { b = false; }
};

}  // namespace

// Creates the fields first, since the handlers and the SQL set up afterwards find them by name.
// The process, document and CIAP lists are created by the two calls at the end.
TDMApuracaoICMS::TDMApuracaoICMS(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMApuracaoICMS");
    db::TIBDataSet& t = TabelaPrincipal;
    AdicionarCampo(t, "ID", TFieldType::ftInteger, 0, "#", 1, true)->DisplayFormat = "00000";
    TField* f = AdicionarCampo(t, "DATA_INICIAL", TFieldType::ftDate, 0, "Data Inicial", 0, true);
    // Dates are compared as whole days, so a change of the time alone does not repeat the
    // duplicate check. FDataInicial is stored before abrirConsultas runs because the look-ups bind
    // their period from it, not from the field.
    f->OnChange = [this](TField& c) {
        const bool outro = static_cast<int>(c.AsDateTime()) != static_cast<int>(FDataInicial);
        FDataInicial = c.AsDateTime();
        abrirConsultas();
        if (outro) validarChaveAlterada();
    };
    f = AdicionarCampo(t, "DATA_FINAL", TFieldType::ftDate, 0, "Data Final", 0, true);
    f->OnChange = [this](TField& c) {
        const bool outro = static_cast<int>(c.AsDateTime()) != static_cast<int>(FDataFinal);
        FDataFinal = c.AsDateTime();
        abrirConsultas();
        if (outro) validarChaveAlterada();
    };
    f = AdicionarCampo(t, "TIPO_APURACAO", TFieldType::ftInteger, 0, "Tipo de apuração", 0, true);
    f->OnGetText = [](TField& c, std::string& texto, bool) {
        static const char* const nomes[] = {"ICMS Operações Próprias", "ICMS Diferencial de Alíquota", "ICMS FCP",
                                            "ICMS Substituição Tributária"};
        const int v = c.AsInteger();
        texto = c.IsNull() ? std::string() : v >= 0 && v <= 3 ? nomes[v] : c.AsString();
    };
    // FTipo keeps the last type seen, so writing the same type again neither warns nor proposes a
    // balance again. An assessment of the company's own operations has no state, hence the
    // clearing of UF before the key is checked.
    f->OnChange = [this](TField& c) {
        const bool outro = c.AsInteger() != FTipo;
        FTipo = c.AsInteger();
        if (FTipo == taOperacoesProprias) TabelaPrincipal.FieldByName("UF")->Clear();
        if (outro) validarChaveAlterada();
    };
    f = AdicionarCampo(t, "UF", TFieldType::ftFixedChar, 2, "UF");
    // The state is trimmed and compared without regard to case: going from 'sp' to 'SP' refreshes
    // FUF but does not count as a new key.
    f->OnChange = [this](TField& c) {
        const bool outro = !rtl::SameText(rtl::Trim(c.AsString()), FUF);
        FUF = rtl::Trim(c.AsString());
        if (outro) validarChaveAlterada();
    };
    for (size_t i = 0; i < std::size(camposMoeda); ++i)
        AdicionarCampo(t, camposMoeda[i], TFieldType::ftBCD, 2, rotulosMoeda[i])->DisplayFormat = ",0.00";
    // These fields enter the balance directly, so a change in one of them starts the chain at its
    // top. The two FCP fields also enter saldo() but have no handler here, which is why code that
    // writes them calls CalcularSaldoApurado itself.
    for (const char* n : {"SALDO_ANTERIOR", "TOTAL_CREDITOS", "AJUSTES_CREDITO", "TOTAL_AJUSTES_CREDITO",
                          "ESTORNOS_DEBITO", "TOTAL_DEBITOS", "AJUSTES_DEBITO", "TOTAL_AJUSTES_DEBITO",
                          "ESTORNOS_CREDITO"})
        t.FieldByName(n)->OnChange = [this](TField&) { CalcularSaldoApurado(); };
    // Second link of the chain: the balance due and the deductions both decide the amount to pay.
    // Deductions do not take part in saldo(), so they start here and not at the top.
    for (const char* n : {"SALDO_APURADO", "TOTAL_DEDUCOES"})
        t.FieldByName(n)->OnChange = [this](TField&) { CalcularICMSRecolher(); };
    t.FieldByName("ICMS_RECOLHER")->OnChange = [this](TField&) { CalcularSaldoFinal(); };
    // Month and year are not stored: the select extracts them from DATA_INICIAL, and validating
    // either one hands the record to DefinirPeriodoMes. The first letter of the name chooses the
    // SQL part, 'M' for month and anything else for year.
    for (const auto& [n, r] : {std::pair{"MES", "Mês"}, std::pair{"ANO", "Ano"}}) {
        f = AdicionarCampoOrigem(t, n, TFieldType::ftInteger, 0, r,
                                 std::string("extract(") + (n[0] == 'M' ? "month" : "year") +
                                     " from AP.DATA_INICIAL)");
        f->OnValidate = [this](TField&) { DefinirPeriodoMes(TabelaPrincipal); };
    }
    // MES and ANO stay out of the update columns because they are expressions of the select, not
    // columns of APURACAO_ICMS.
    std::vector<std::string> colunas = {"ID", "DATA_INICIAL", "DATA_FINAL", "TIPO_APURACAO", "UF"};
    colunas.insert(colunas.end(), std::begin(camposMoeda), std::end(camposMoeda));
    DefinirSQLAtualizacao(t, "APURACAO_ICMS", colunas, {"ID"});
    t.GeneratorField.Generator = "GEN_APURACAO_ICMS";
    t.GeneratorField.Field = "ID";
    // The ID is drawn as soon as the record is created, not when it is posted. The new-record code
    // needs it at once, for the duplicate check and for opening the detail lists by ID.
    t.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;

    // ---- Adjustments ----
    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "#", 0, true);
    AdicionarCampo(d, "ITEM", TFieldType::ftInteger, 0, "Item", 1, true);
    f = AdicionarCampo(d, "AJUSTE", TFieldType::ftFixedChar, 10, "Código do ajuste", 0, true);
    // Fetches the description of the typed code so that it shows before the row is saved and read
    // again through the join. An unknown code is not refused here; it leaves the description
    // empty.
    f->OnChange = [this](TField& c) {
        std::string descricao;
        ConsultarLinhas(
            "select DESCRICAO from TIPO_AJUSTE_ICMS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(rtl::Trim(c.AsString())); },
            [&](db::TIBSQL& q) { descricao = q.Fields(0)->AsString(); }, FBancoDados);
        AtribuirCalculado(*TabelaDetalhe.FieldByName("DESCRICAO_AJUSTE"), descricao);
    };
    AdicionarCampoOrigem(d, "DESCRICAO_AJUSTE", TFieldType::ftString, 340, "Descrição", "T.DESCRICAO");
    AdicionarCampo(d, "DESCRICAO", TFieldType::ftString, 120, "Descrição Complementar");
    AdicionarCampo(d, "VALOR", TFieldType::ftBCD, 2, "Valor R$")->DisplayFormat = ",0.00";
    d.SelectSQL().SetText(
        "select A.ID, A.ITEM, A.AJUSTE, T.DESCRICAO DESCRICAO_AJUSTE, A.DESCRICAO, A.VALOR from AJUSTE_ICMS A "
        "inner join TIPO_AJUSTE_ICMS T on (T.CODIGO = A.AJUSTE) where A.ID = :ID order by A.ID, A.ITEM");
    DefinirSQLAtualizacao(d, "AJUSTE_ICMS", {"ID", "ITEM", "AJUSTE", "DESCRICAO", "VALOR"}, {"ID", "ITEM"});
    // The lists are emptied row by row until IsEmpty, which relies on the filter set by
    // filtrarAjuste: without it the loop would delete the rows of the assessment's other
    // adjustments as well.
    d.BeforeDelete = [this](TDataSet&) {
        // Its processes and documents go with it.
        for (db::TIBDataSet* l : {&dstAjusteDF, &dstAjusteProcessos})
            if (l->Active())
                while (!l->IsEmpty()) l->Delete();
        // Takes the deleted adjustment out of its total, using the class and value remembered when
        // the row was reached or posted. With 400.00 in TOTAL_AJUSTES_CREDITO and a deleted
        // adjustment of 150.00 whose fourth character is '2', the total becomes 250.00. The copy
        // is then cleared so that the same amount cannot be subtracted twice.
        if (const char* c = CampoDoAjusteICMS(FClasseAjuste)) atribuir(c, valorApuracao(TabelaPrincipal, c) - FValorAjuste);
        FClasseAjuste.clear();
        FValorAjuste = Currency();
    };

    // ---- Obligations to pay ----
    db::TIBDataSet& r = dstICMSRecolher;
    r.Name = "dstICMSRecolher";
    r.SetTransaction(&TRLocal);
    // With cached updates, inserts, edits and deletes stay in memory until they are applied, so
    // they can be kept or dropped together with the assessment.
    r.SetCachedUpdates(true);
    AdicionarCampo(r, "ID", TFieldType::ftInteger, 0, "#", 0, true);
    AdicionarCampo(r, "ITEM", TFieldType::ftInteger, 0, "Item", 1, true);
    f = AdicionarCampo(r, "OBRIGACAO", TFieldType::ftFixedChar, 3, "Cód. Obrigação", 0, true);
    // Done on validation and not on change, so that the exception refuses an unknown code before
    // the field takes it. The flag achou is needed because an existing obligation may have an
    // empty description.
    f->OnValidate = [this](TField& c) {
        bool achou = false;
        std::string descricao;
        ConsultarLinhas(
            "select DESCRICAO from TIPO_OBRIGACAO_ICMS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(c.AsString()); },
            [&](db::TIBSQL& q) {
                achou = true;
                descricao = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {c.DisplayLabel(), c.AsString()}));
        AtribuirCalculado(*dstICMSRecolher.FieldByName("DESCRICAO_OBRIGACAO"), descricao);
    };
    AdicionarCampoOrigem(r, "DESCRICAO_OBRIGACAO", TFieldType::ftString, 120, "Obrigação", "T.DESCRICAO");
    AdicionarCampo(r, "VALOR", TFieldType::ftBCD, 2, "Valor R$", 0, true)->DisplayFormat = ",0.00";
    AdicionarCampo(r, "DATA_VENCIMENTO", TFieldType::ftDate, 0, "Vencimento", 0, true);
    // The 0 in the second part of the mask leaves the slash out of the stored value: 03/2024 is
    // kept as 032024, which fits the six characters of the field and matches the mmyyyy text given
    // to a new row.
    AdicionarCampo(r, "MES_REFERENCIA", TFieldType::ftFixedChar, 6, "Mês de referência", 0, true)->EditMask =
        "99/9999;0;_";
    AdicionarCampo(r, "CODIGO_RECEITA", TFieldType::ftString, 10, "Cód. receita", 0, true);
    AdicionarCampo(r, "NUMERO_PROCESSO", TFieldType::ftString, 15, "Número do processo");
    f = AdicionarCampo(r, "ORIGEM_PROCESSO", TFieldType::ftInteger, 0, "Origem do processo");
    // Blank text becomes null and not 0, so that an obligation without a process has no origin.
    // Text that is not a number is stored as 0.
    f->OnSetText = [](TField& c, const std::string& texto) {
        if (rtl::Trim(texto).empty()) c.Clear();
        else c.SetAsInteger(rtl::StrToIntDef(rtl::Trim(texto), 0));
    };
    AdicionarCampo(r, "DESCRICAO", TFieldType::ftString, 40, "Descrição do processo");
    AdicionarCampo(r, "COMPLEMENTO", TFieldType::ftString, 120, "Descrição complementar");
    r.SelectSQL().SetText(
        "select R.ID, R.ITEM, R.OBRIGACAO, T.DESCRICAO DESCRICAO_OBRIGACAO, R.VALOR, R.DATA_VENCIMENTO, "
        "R.MES_REFERENCIA, R.CODIGO_RECEITA, R.NUMERO_PROCESSO, R.ORIGEM_PROCESSO, R.DESCRICAO, R.COMPLEMENTO "
        "from ICMS_RECOLHER R inner join TIPO_OBRIGACAO_ICMS T on (T.CODIGO = R.OBRIGACAO) where R.ID = :ID "
        "order by R.ID, R.ITEM");
    DefinirSQLAtualizacao(r,
                          "ICMS_RECOLHER",
                          {"ID", "ITEM", "OBRIGACAO", "VALOR", "DATA_VENCIMENTO", "MES_REFERENCIA", "CODIGO_RECEITA",
                           "NUMERO_PROCESSO", "ORIGEM_PROCESSO", "DESCRICAO", "COMPLEMENTO"},
                          {"ID", "ITEM"});
    // A new obligation takes its number from the counter at once, so a cancelled row leaves a gap
    // in the numbering but no number is handed out twice. The reference month starts as the month
    // of the period's last day, 032024 for a period ending on 31/03/2024.
    r.OnNewRecord = [this](TDataSet& ds) {
        ds.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
        ds.FieldByName("ITEM")->SetAsInteger(++FUltimoRecolher);
        ds.FieldByName("ORIGEM_PROCESSO")->Clear();
        ds.FieldByName("MES_REFERENCIA")->SetAsString(rtl::FormatDateTime("mmyyyy", FDataFinal));
    };
    // The counter follows a higher item number that was typed by hand, so the next new row still
    // gets a number above every posted one.
    r.AfterPost = [this](TDataSet& ds) { FUltimoRecolher = std::max(FUltimoRecolher, ds.FieldByName("ITEM")->AsInteger()); };

    // ---- Look-ups of the period ----
    for (db::TIBDataSet* q : {&qryTipoAjusteICMS, &qryObrigacaoICMS}) {
        q->SetTransaction(&TRLocal);
        AdicionarCampo(*q, "CODIGO", TFieldType::ftString, 10, "Código");
        AdicionarCampo(*q, "DESCRICAO", TFieldType::ftString, 340, "Descrição");
    }
    qryTipoAjusteICMS.Name = "qryTipoAjusteICMS";
    qryObrigacaoICMS.Name = "qryObrigacaoICMS";
    // CODIGO10 holds the code filled with blanks to ten characters, the width of the fixed-length
    // AJUSTE field, so that both sides have the same length when a code is looked up.
    f = qryTipoAjusteICMS.AddField("CODIGO10", TFieldType::ftString, 10, db::TFieldKind::fkCalculated);
    // The code and its description, as the window's list shows a code.
    qryTipoAjusteICMS.AddField("CODIGO_DESCRICAO", TFieldType::ftString, 360, db::TFieldKind::fkCalculated);
    qryTipoAjusteICMS.OnCalcFields = [](TDataSet& q) {
        q.FieldByName("CODIGO10")->SetAsString(CompletarDireita(q.FieldByName("CODIGO")->AsString(), 10));
        q.FieldByName("CODIGO_DESCRICAO")
            ->SetAsString(rtl::Trim(q.FieldByName("CODIGO")->AsString()) + " - " + q.FieldByName("DESCRICAO")->AsString());
    };
    // Lists the state's codes that are valid for the whole period; a null date leaves that end
    // open. For March, a code that ended on 15/03 is left out, because its DATA_FINAL is before
    // 31/03, even though it was valid for half of the month.
    qryTipoAjusteICMS.SelectSQL().SetText(
        "select CODIGO, DESCRICAO from TIPO_AJUSTE_ICMS where UF = :UF and (DATA_INICIAL is null or DATA_INICIAL <= "
        ":DATA_INICIAL) and (DATA_FINAL is null or DATA_FINAL >= :DATA_FINAL) order by CODIGO");
    qryObrigacaoICMS.SelectSQL().SetText(
        "select CODIGO, DESCRICAO from TIPO_OBRIGACAO_ICMS where (DATA_INICIAL is null or DATA_INICIAL <= "
        ":DATA_INICIAL) and (DATA_FINAL is null or DATA_FINAL >= :DATA_FINAL) order by CODIGO");
    criarProcessosDocumentos();
    criarCIAP();
}

// Prepares the lists of processes and of fiscal documents that belong to an adjustment. Both are
// keyed by assessment, item and sub-item and are loaded for the whole assessment; filtrarAjuste
// then narrows them to the current item without another query.
void TDMApuracaoICMS::criarProcessosDocumentos() {
    db::TIBDataSet& p = dstAjusteProcessos;
    p.Name = "dstAjusteProcessos";
    AdicionarCampo(p, "ID", TFieldType::ftInteger, 0, "#", 0, true);
    AdicionarCampo(p, "ITEM", TFieldType::ftInteger, 0, "Item", 0, true);
    AdicionarCampo(p, "SUBITEM", TFieldType::ftInteger, 0, "Subitem", 1, true);
    AdicionarCampo(p, "NUMERO_DA", TFieldType::ftString, 20, "Doc. Arrecadação Nº");
    AdicionarCampo(p, "NUMERO_PROCESSO", TFieldType::ftString, 15, "Processo Nº");
    TField* f = AdicionarCampo(p, "ORIGEM_PROCESSO", TFieldType::ftInteger, 0, "Origem");
    // Shows the stored digit with its name, so 1 reads as "1 - Justiça federal". A value outside
    // the list stays visible, 5 as "5 -", and a null gives an empty text.
    f->OnGetText = [](TField& c, std::string& texto, bool) {
        if (c.IsNull()) {
            texto.clear();
            return;
        }
        for (const auto& [v, nome] : OrigensProcessoAjuste())
            if (c.AsString() == v) {
                texto = v + " - " + nome;
                return;
            }
        texto = c.AsString() + " -";
    };
    f->OnSetText = GravarDigitoDaLista;
    AdicionarCampo(p, "DESCRICAO", TFieldType::ftString, 40, "Descrição");
    AdicionarCampo(p, "COMPLEMENTO", TFieldType::ftString, 300, "Descrição Complementar");
    p.SelectSQL().SetText(
        "select ID, ITEM, SUBITEM, NUMERO_DA, NUMERO_PROCESSO, ORIGEM_PROCESSO, DESCRICAO, COMPLEMENTO from "
        "AJUSTE_ICMS_PROCESSOS where ID = :ID order by ID, ITEM, SUBITEM");
    DefinirSQLAtualizacao(p, "AJUSTE_ICMS_PROCESSOS",
                          {"ID", "ITEM", "SUBITEM", "NUMERO_DA", "NUMERO_PROCESSO", "ORIGEM_PROCESSO", "DESCRICAO",
                           "COMPLEMENTO"},
                          {"ID", "ITEM", "SUBITEM"});

    db::TIBDataSet& d = dstAjusteDF;
    d.Name = "dstAjusteDF";
    AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "#", 0, true);
    AdicionarCampo(d, "ITEM", TFieldType::ftInteger, 0, "Item", 0, true);
    AdicionarCampo(d, "SUBITEM", TFieldType::ftInteger, 0, "Subitem", 1, true);
    f = AdicionarCampo(d, "PESSOA", TFieldType::ftInteger, 0, "Participante");
    // FNomePessoaDF is set before NOME_PESSOA is written, since that field's change handler passes
    // it on as the name known for the current person. In the opposite order the handler could
    // compare the new name with the previous person's.
    f->OnValidate = [this](TField& c) {
        const std::string nome = NomePessoaDoCampo(c, FBancoDados);
        FNomePessoaDF = nome;
        AtribuirCalculado(*dstAjusteDF.FieldByName("NOME_PESSOA"), rtl::Variant(nome));
    };
    f = AdicionarCampoOrigem(d, "NOME_PESSOA", TFieldType::ftString, 120, "Nome", "PE.NOME_RAZAOSOCIAL");
    // A name typed by hand is resolved to a person through DescricaoDigitada. The check of the
    // state limits this to a row being edited, so that no search starts when the name changes
    // outside an edit.
    f->OnChange = [this](TField& c) {
        if (db::InEditModes(dstAjusteDF.State()))
            DescricaoDigitada(c, FNomePessoaDF, *dstAjusteDF.FieldByName("PESSOA"), [this] { return pessoas(); },
                              "NOME_RAZAOSOCIAL");
    };
    AdicionarCampo(d, "MODELO", TFieldType::ftString, 4, "Modelo");
    AdicionarCampo(d, "SERIE", TFieldType::ftString, 2, "Série");
    AdicionarCampo(d, "SUBSERIE", TFieldType::ftString, 11, "Subsérie");
    AdicionarCampo(d, "NUMERO", TFieldType::ftInteger, 0, "Número");
    AdicionarCampo(d, "DATA_EMISSAO", TFieldType::ftDate, 0, "Emissão");
    AdicionarCampo(d, "COD_ITEM", TFieldType::ftString, 16, "Cód. Item");
    AdicionarCampo(d, "VALOR", TFieldType::ftBCD, 2, "Valor R$")->DisplayFormat = ",0.00";
    // The left join keeps a document whose participant is empty or no longer found; an inner join
    // would hide the row and it could not be edited.
    d.SelectSQL().SetText(
        "select D.ID, D.ITEM, D.SUBITEM, D.PESSOA, PE.NOME_RAZAOSOCIAL NOME_PESSOA, D.MODELO, D.SERIE, D.SUBSERIE, "
        "D.NUMERO, D.DATA_EMISSAO, D.COD_ITEM, D.VALOR from AJUSTE_ICMS_DF D left join PESSOAS PE on (PE.CODIGO = "
        "D.PESSOA) where D.ID = :ID order by D.ID, D.ITEM, D.SUBITEM");
    DefinirSQLAtualizacao(d, "AJUSTE_ICMS_DF",
                          {"ID", "ITEM", "SUBITEM", "PESSOA", "MODELO", "SERIE", "SUBSERIE", "NUMERO", "DATA_EMISSAO",
                           "COD_ITEM", "VALOR"},
                          {"ID", "ITEM", "SUBITEM"});

    // Each list holds the rows of the current adjustment; a new row takes its
    // item and the next sub-item.
    for (auto [ds, ultimo] : {std::pair{&d, &FUltimoSubitemDF}, std::pair{&p, &FUltimoSubitemProcesso}}) {
        ds->SetTransaction(&TRLocal);
        ds->SetCachedUpdates(true);
        ds->OnNewRecord = [this, ultimo](TDataSet& n) {
            n.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
            n.FieldByName("ITEM")->SetAsInteger(TabelaDetalhe.FieldByName("ITEM")->AsInteger());
            // The counter runs over the whole assessment and not per adjustment, so sub-items of
            // one adjustment may skip numbers, but the key of ID, ITEM and SUBITEM cannot repeat.
            n.FieldByName("SUBITEM")->SetAsInteger(++*ultimo);
        };
        ds->AfterPost = [ultimo](TDataSet& n) { *ultimo = std::max(*ultimo, n.FieldByName("SUBITEM")->AsInteger()); };
        // Only the document list has a participant, so the remembered name is refreshed for it
        // alone. An empty list clears the name, so that it does not pass to the next row added.
        ds->AfterScroll = [this](TDataSet& n) {
            if (&n == &dstAjusteDF) FNomePessoaDF = n.IsEmpty() ? std::string() : n.FieldByName("NOME_PESSOA")->AsString();
        };
    }
}

const std::vector<std::pair<std::string, std::string>>& OrigensProcessoAjuste() {
    // Built once and returned by reference. The keys are text because the grid's handler compares
    // them with the field's AsString.
    static const std::vector<std::pair<std::string, std::string>> origens = {
        {"0", "Sefaz"}, {"1", "Justiça federal"}, {"2", "Justiça estadual"}, {"9", "Outros"}};
    return origens;
}

// The process and document lists show the current adjustment's rows; the
// highest sub-items count over all of the assessment's rows.
void TDMApuracaoICMS::filtrarAjuste() {
    // With no current adjustment the filter asks for item -1, which matches nothing, as items are
    // numbered from 1. The lists then show empty instead of keeping the previous adjustment's
    // rows.
    const std::string item = TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty()
                                 ? TabelaDetalhe.FieldByName("ITEM")->AsString()
                                 : std::string("-1");
    for (auto [ds, ultimo] : {std::pair{&dstAjusteDF, &FUltimoSubitemDF},
                              std::pair{&dstAjusteProcessos, &FUltimoSubitemProcesso}}) {
        if (!ds->Active()) continue;
        // A row still being edited is posted first, because the moves and the filter change below
        // would take the dataset away from it.
        if (db::InEditModes(ds->State())) ds->Post();
        // The filter is lifted before counting so that rows of other adjustments are seen too.
        // With sub-items 1 and 2 under item 1 and 3 under item 2, the counter becomes 3 and the
        // next new row gets 4, whichever item is current. The counter only rises here, so a caller
        // that loads another assessment sets it to 0 first.
        ds->SetFiltered(false);
        for (ds->First(); !ds->Eof(); ds->Next()) *ultimo = std::max(*ultimo, ds->FieldByName("SUBITEM")->AsInteger());
        ds->SetFilter("ITEM = " + item);
        ds->SetFiltered(true);
        ds->First();
    }
}

// Builds the select from camposMoeda so that it brings a column for each amount field. MES and ANO
// are given those aliases because the fields created in the constructor look for them by name.
std::string TDMApuracaoICMS::GetSQLPrincipal() {
    std::string s = "select AP.ID, AP.DATA_INICIAL, AP.DATA_FINAL, AP.TIPO_APURACAO, AP.UF";
    for (const char* c : camposMoeda) s += std::string(", AP.") + c;
    return s + ", extract(month from AP.DATA_INICIAL) MES, extract(year from AP.DATA_INICIAL) ANO from APURACAO_ICMS AP";
}

void TDMApuracaoICMS::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // Each dataset is closed before its database is replaced, since an open dataset does not
    // accept another connection. A dataset added to this module needs its place in this list, or
    // it stays tied to the old database.
    for (db::TIBDataSet* d : {&dstAjusteDF, &dstAjusteProcessos, &dstICMSRecolher, &qryTipoAjusteICMS, &qryObrigacaoICMS, &dstApuracaoCIAP,
                              &dstMovimentacaoCIAP, &dstMovimentacaoCIAP_OC, &dstMovimentacaoCIAP_DF}) {
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
}

void TDMApuracaoICMS::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    abrirConsultas();
}

void TDMApuracaoICMS::GetDataSets(TADataSets& DataSets) {
    // The assessment comes first and each detail after the record it belongs to: adjustments
    // before their documents and processes, CIAP movements before their lines. The two look-up
    // queries are absent because they have no update SQL.
    DataSets = {&TabelaPrincipal,        &TabelaDetalhe,          &dstAjusteDF,
                &dstAjusteProcessos,     &dstICMSRecolher,        &dstApuracaoCIAP,
                &dstMovimentacaoCIAP,    &dstMovimentacaoCIAP_OC, &dstMovimentacaoCIAP_DF};
}

// Opens the code lists again for the cached period, and does nothing while there is no connection.
// The state comes from the company's parameters and not from the assessment's UF, so an assessment
// for another state still lists the company's own adjustment codes.
void TDMApuracaoICMS::abrirConsultas() {
    if (!FBancoDados || !FBancoDados->Connected()) return;
    const std::string uf = TParametros(FBancoDados).GetUF();
    for (db::TIBDataSet* q : {&qryTipoAjusteICMS, &qryObrigacaoICMS}) {
        q->Close();
        // Only the adjustment query has a UF parameter. Both queries share this loop, so the
        // parameter is looked for before it is set.
        if (q->Params().FindParam("UF")) q->ParamByName("UF")->SetAsString(uf);
        q->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
        q->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
        q->Open();
    }
}

bool TDMApuracaoICMS::emEdicao() {
    const auto s = TabelaPrincipal.State();
    return s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert;
}

// ---- Balance chain ---------------------------------------------------------------------

Currency TDMApuracaoICMS::saldo() {
    // Debits less credits, with a positive result owed and a negative one in the company's favour.
    // Debits of 1,000.00, credits of 700.00 and a previous balance of 100.00 give 200.00; with
    // credits of 1,200.00 the result is -300.00. Deductions and special debits are left out: the
    // former reduce the amount to pay later on, and the latter take no part in the balance.
    TDataSet& t = TabelaPrincipal;
    return valorApuracao(t, "TOTAL_DEBITOS") + valorApuracao(t, "DEBITOS_FCP") + valorApuracao(t, "AJUSTES_DEBITO") +
           valorApuracao(t, "TOTAL_AJUSTES_DEBITO") + valorApuracao(t, "ESTORNOS_CREDITO") - valorApuracao(t, "TOTAL_CREDITOS") -
           valorApuracao(t, "CREDITOS_FCP") - valorApuracao(t, "AJUSTES_CREDITO") - valorApuracao(t, "TOTAL_AJUSTES_CREDITO") -
           valorApuracao(t, "ESTORNOS_DEBITO") - valorApuracao(t, "SALDO_ANTERIOR");
}

void TDMApuracaoICMS::atribuir(const char* Campo, Currency Valor) {
    TField* f = TabelaPrincipal.FieldByName(Campo);
    // Writing only a different value keeps the change handlers from running again for nothing,
    // which matters because one written field sets off the next. A null field reads as 0 and would
    // pass for equal, so it is tested apart and receives a real 0.
    if (f->IsNull() || f->AsCurrency() != Valor) f->SetAsCurrency(Valor);
}

void TDMApuracaoICMS::CalcularSaldoApurado() {
    const Currency s = saldo();
    // Only an amount owed is kept here. A balance of 200.00 is written as it is and, with
    // deductions of 50.00, leads to 150.00 to pay; a balance of -300.00 is written as 0 and
    // reappears as 300.00 in SALDO_FINAL.
    atribuir("SALDO_APURADO", s > Currency() ? s : Currency());
    // The balance carried follows the balance even when the amount to pay
    // does not change (a credit balance growing keeps it at 0).
    CalcularSaldoFinal();
}

// Middle link of the chain: writing ICMS_RECOLHER fires its handler, which works out SALDO_FINAL.
// If the amount does not change, atribuir writes nothing and the handler does not run.
void TDMApuracaoICMS::CalcularICMSRecolher() {
    atribuir("ICMS_RECOLHER", valorApuracao(TabelaPrincipal, "SALDO_APURADO") - valorApuracao(TabelaPrincipal, "TOTAL_DEDUCOES"));
}

void TDMApuracaoICMS::CalcularSaldoFinal() {
    // The balance is computed again from its parts because SALDO_APURADO has already lost the
    // sign: it is 0 for any credit balance. Deductions therefore never increase the credit carried
    // to the next month.
    const Currency s = saldo();
    atribuir("SALDO_FINAL", s < Currency() ? -s : Currency());
}

// ---- Records ---------------------------------------------------------------------------

void TDMApuracaoICMS::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    {
        // While the defaults are being filled in, the key is incomplete and each assignment would
        // warn of duplicates or look for a previous balance. The flag silences
        // validarChaveAlterada until the block ends.
        TMarcaApuracao m(FPadroes);
        for (const char* c : camposMoeda) DataSet.FieldByName(c)->SetAsCurrency(Currency());
        int ano, mes, dia;
        // The period proposed is the month before the shop's current date, with the year taken
        // from the same shifted date: on 10/01/2025 it is December 2024.
        rtl::DecodeDate(rtl::IncMonth(AgoraLoja(FBancoDados), -1), ano, mes, dia);
        DataSet.FieldByName("ANO")->SetAsInteger(ano);
        DataSet.FieldByName("MES")->SetAsInteger(mes);
        DataSet.FieldByName("TIPO_APURACAO")->SetAsInteger(0);
        DataSet.FieldByName("UF")->Clear();
    }
    // Called after the block because the handlers skipped it while the flag was up. By now period,
    // type and state are all set, so a single look-up is enough.
    proporSaldoAnterior();
    try {
        // The defaults are checked for type 0 without a state, and a duplicate only warns: the
        // user can still change the period or the type. In this call the final date comes before
        // the initial one.
        VerificarDuplicidade(0, "", DataSet.FieldByName("ID")->AsInteger(), FDataFinal, FDataInicial);
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.Message(), ui::mtWarning, ui::mbOK);
    }
    // A new assessment numbers its details from 1, so the counters left by the record shown before
    // are dropped. The lists are then opened with the new ID, and filtrarAjuste runs last, once
    // they are open.
    FUltimoAjuste = FUltimoRecolher = FUltimoSubitemDF = FUltimoSubitemProcesso = 0;
    ReabrirDetalhesApuracao(DataSet.FieldByName("ID")->AsInteger(),
                            {&TabelaDetalhe, &dstAjusteDF, &dstAjusteProcessos, &dstICMSRecolher});
    filtrarAjuste();
}

void TDMApuracaoICMS::Novo() {
    TDMCadastro1xNQUARV::Novo();
    // The state is tested because the base method may return without starting an insert; the CIAP
    // summary goes into edit only along with the main record.
    if (emEdicao()) EditarApuracaoCIAP();
}

void TDMApuracaoICMS::Alterar() {
    TDMCadastro1xNQUARV::Alterar();
    if (emEdicao()) EditarApuracaoCIAP();
}

void TDMApuracaoICMS::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // During a save the scroll leaves the details alone, because reopening them would throw away
    // cached changes that are not applied yet.
    if (FGravando) return;
    const int id = DataSet.FieldByName("ID")->AsInteger();
    // Opens a list for the assessment and learns its highest item from the last row, which works
    // because the select orders by ITEM. The cursor then returns to the first row; an empty list
    // leaves the counter at 0.
    auto abrir = [&](db::TIBDataSet& d, int& ultimo) {
        ReabrirDetalhesApuracao(id, {&d});
        ultimo = 0;
        if (d.IsEmpty()) return;
        d.Last();
        ultimo = d.FieldByName("ITEM")->AsInteger();
        d.First();
    };
    abrir(TabelaDetalhe, FUltimoAjuste);
    abrir(dstICMSRecolher, FUltimoRecolher);
    ReabrirDetalhesApuracao(id, {&dstAjusteDF, &dstAjusteProcessos});
    // The sub-item counters are reset only after all lists are reopened. Moving through the
    // adjustments above fires their scroll handler, and its call to filtrarAjuste may already have
    // counted rows of the previous assessment. The call below then counts the right ones.
    FUltimoSubitemDF = FUltimoSubitemProcesso = 0;
    filtrarAjuste();
    AbrirCIAP();
    // The cached key is brought in line with the record reached, so that the change handlers later
    // compare with this assessment and not with the one left. It comes before abrirConsultas,
    // which reads the cached dates.
    FDataInicial = DataSet.FieldByName("DATA_INICIAL")->AsDateTime();
    FDataFinal = DataSet.FieldByName("DATA_FINAL")->AsDateTime();
    FTipo = DataSet.FieldByName("TIPO_APURACAO")->AsInteger();
    FUF = rtl::Trim(DataSet.FieldByName("UF")->AsString());
    abrirConsultas();
}

void TDMApuracaoICMS::VerificarDuplicidade(int Tipo, const std::string& UF, int ID, rtl::TDateTime DataFinal,
                                           rtl::TDateTime DataInicial) {
    // A missing date means that the key is not complete yet, and there is nothing to compare. The
    // same holds for DIFAL and FCP without a state; for the other types an empty state is compared
    // like any other value.
    if (DataInicial == 0 || DataFinal == 0) return;
    if ((Tipo == taDIFAL || Tipo == taFCP) && rtl::Trim(UF).empty()) return;
    int achado = 0;
    // A null state and an empty one count as the same key through coalesce, and the record's own
    // ID is excluded so that editing an assessment does not report itself. The first other record
    // found is enough, and its ID goes into the message padded to five digits, 42 as 00042.
    ConsultarLinhas(
        "select first 1 ID from APURACAO_ICMS where DATA_INICIAL = :DATA_INICIAL and DATA_FINAL = :DATA_FINAL and "
        "TIPO_APURACAO = :TIPO_APURACAO and coalesce(UF, '') = :UF and ID <> :ID",
        [&](db::TIBSQL& q) {
            q.ParamByName("DATA_INICIAL")->SetAsDate(DataInicial);
            q.ParamByName("DATA_FINAL")->SetAsDate(DataFinal);
            q.ParamByName("TIPO_APURACAO")->SetAsInteger(Tipo);
            q.ParamByName("UF")->SetAsString(rtl::Trim(UF));
            q.ParamByName("ID")->SetAsInteger(ID);
        },
        [&](db::TIBSQL& q) { achado = q.Fields(0)->AsInteger(); }, FBancoDados);
    if (achado)
        throw rtl::Exception(
            rtl::Format("Apuração de ICMS já gerada para os dados informados. [ID=%5.5d]", {achado}));
}

void TDMApuracaoICMS::ValidarDuplicidadeChave() {
    // Turns the duplicate exception into a warning, so that the user can go on changing the key.
    // The record is refused only when it is confirmed, in AntesConfirmar.
    if (FPadroes) return;
    TDataSet& t = TabelaPrincipal;
    try {
        VerificarDuplicidade(t.FieldByName("TIPO_APURACAO")->AsInteger(), t.FieldByName("UF")->AsString(),
                             t.FieldByName("ID")->AsInteger(), t.FieldByName("DATA_FINAL")->AsDateTime(),
                             t.FieldByName("DATA_INICIAL")->AsDateTime());
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.Message(), ui::mtWarning, ui::mbOK);
    }
}

void TDMApuracaoICMS::validarChaveAlterada() {
    // The warning is given for a new or an edited assessment, while the balance proposal below
    // limits itself to a new one. Both are held back while the defaults are being filled in.
    if (!FPadroes && emEdicao()) ValidarDuplicidadeChave();
    if (!FPadroes) proporSaldoAnterior();
}

void TDMApuracaoICMS::proporSaldoAnterior() {
    TDataSet& t = TabelaPrincipal;
    // Only an assessment being inserted gets a proposal; on a saved one the previous balance stays
    // as recorded when its key is edited.
    if (t.State() != db::TDataSetState::dsInsert || t.FieldByName("DATA_INICIAL")->IsNull()) return;
    Currency saldo;
    SaldoTransportadoMesAnterior(t.FieldByName("TIPO_APURACAO")->AsInteger(), rtl::Trim(t.FieldByName("UF")->AsString()),
                                 t.FieldByName("DATA_INICIAL")->AsDateTime(), saldo, FBancoDados);
    // With no earlier assessment the balance is 0, and that 0 is written too. A proposal made for
    // the previous choice of type or state is thus replaced and does not remain under the new key.
    atribuir("SALDO_ANTERIOR", saldo);
}

bool SaldoTransportadoMesAnterior(int Tipo, const std::string& UF, rtl::TDateTime DataInicial, Currency& Saldo,
                                  db::TIBDatabase* BancoDados) {
    bool achou = false;
    // Set to 0 before the query so that the caller has a defined amount when nothing is found. The
    // returned flag tells that case from an earlier assessment that really carried 0.
    Saldo = Currency();
    ConsultarLinhas(
        "select first 1 cast(coalesce(SALDO_FINAL, 0) as DM_MOEDA) from APURACAO_ICMS where DATA_FINAL = "
        ":DATA_FINAL and TIPO_APURACAO = :TIPO and coalesce(trim(UF), '') = :UF order by ID",
        [&](db::TIBSQL& q) {
            // The previous assessment is the one that ends on the day before this one starts: for
            // 01/03/2024 it is 29/02/2024. The cast drops the time, and the column is matched
            // exactly, so an assessment that ends on another day is not found.
            q.ParamByName("DATA_FINAL")->SetAsDate(static_cast<int>(DataInicial) - 1);
            q.ParamByName("TIPO")->SetAsInteger(Tipo);
            // The company's own operations are looked up without a state whatever the caller
            // passes. For the other types UF is expected already trimmed, since the column is
            // trimmed in the SQL but the parameter is not.
            q.ParamByName("UF")->SetAsString(Tipo == taOperacoesProprias ? std::string() : UF);
        },
        [&](db::TIBSQL& q) {
            achou = true;
            Saldo = q.Fields(0)->AsCurrency();
        },
        BancoDados);
    return achou;
}

std::vector<std::string> SaldosAnterioresDivergentes(rtl::TDateTime DataInicial, db::TIBDatabase* BancoDados) {
    static const char* const nomes[] = {"ICMS Operações Próprias", "ICMS Diferencial de Alíquota", "ICMS FCP",
                                        "ICMS Substituição Tributária"};
    struct TApuracao {
        int Tipo;
        std::string UF;
        Currency Anterior;
    };
    // The assessments are read into a list first and the earlier balances are looked up
    // afterwards, so no second query runs inside the row callback of the first.
    std::vector<TApuracao> apuracoes;
    ConsultarLinhas(
        "select TIPO_APURACAO, trim(coalesce(UF, '')), cast(coalesce(SALDO_ANTERIOR, 0) as DM_MOEDA) from "
        "APURACAO_ICMS where DATA_INICIAL = :DATA_INICIAL order by TIPO_APURACAO, UF, ID",
        [&](db::TIBSQL& q) { q.ParamByName("DATA_INICIAL")->SetAsDate(DataInicial); },
        [&](db::TIBSQL& q) {
            apuracoes.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsString(), q.Fields(2)->AsCurrency()});
        },
        BancoDados);
    std::vector<std::string> r;
    const auto reais = [](Currency v) { return rtl::FormatFloat("#,##0.00", v.ToDouble()); };
    for (const TApuracao& a : apuracoes) {
        Currency transportado;
        // An assessment with no predecessor is not reported, because there is nothing to compare
        // it with; an equal balance is passed over too. What remains is, for example, a previous
        // balance of 100.00 in 03/2024 while 02/2024 carries 120.00.
        if (!SaldoTransportadoMesAnterior(a.Tipo, a.UF, DataInicial, transportado, BancoDados) ||
            transportado == a.Anterior)
            continue;
        const std::string nome = std::string(a.Tipo >= 0 && a.Tipo <= 3 ? nomes[a.Tipo] : "ICMS") +
                                 (a.UF.empty() ? std::string() : " de " + a.UF);
        r.push_back(rtl::Format("%s: saldo credor anterior %s em %s, mas a apuração de %s transporta %s",
                                {nome, reais(a.Anterior), rtl::FormatDateTime("mm/yyyy", DataInicial),
                                 rtl::FormatDateTime("mm/yyyy", static_cast<int>(DataInicial) - 1),
                                 reais(transportado)}));
    }
    return r;
}

// Runs the same check as the warnings but lets the exception through, which stops the
// confirmation. The values are read from the record again because the user may have gone on after
// a warning.
void TDMApuracaoICMS::AntesConfirmar() {
    TDMCadastro1xNQUARV::AntesConfirmar();
    // A second assessment of the same period, kind and state is refused: the
    // file could take only one of them.
    TDataSet& t = TabelaPrincipal;
    VerificarDuplicidade(t.FieldByName("TIPO_APURACAO")->AsInteger(), t.FieldByName("UF")->AsString(),
                         t.FieldByName("ID")->AsInteger(), t.FieldByName("DATA_FINAL")->AsDateTime(),
                         t.FieldByName("DATA_INICIAL")->AsDateTime());
}

// ---- Adjustments -----------------------------------------------------------------------

const char* CampoDoAjusteICMS(const std::string& Codigo) {
    const std::string c = rtl::Trim(Codigo);
    // A code too short to have a class gives null, and callers then leave every total as it is.
    if (c.size() < 4) return nullptr;
    // The fourth character decides which total the adjustment belongs to. A code starting with
    // "XX02" has '2' there and goes to TOTAL_AJUSTES_CREDITO, while one starting with "XX00" goes
    // to TOTAL_AJUSTES_DEBITO. The third character is not looked at here.
    switch (c[3]) {
    case '0': return "TOTAL_AJUSTES_DEBITO";
    case '1': return "ESTORNOS_CREDITO";
    case '2': return "TOTAL_AJUSTES_CREDITO";
    case '3': return "ESTORNOS_DEBITO";
    case '4': return "TOTAL_DEDUCOES";
    case '5': return "DEBITOS_ESPECIAIS";
    default: return nullptr;
    }
}

void TDMApuracaoICMS::TabelaDetalheNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    // The counter is read but not advanced; it moves when the row is posted. A cancelled
    // adjustment therefore leaves its number free for the next one.
    DataSet.FieldByName("ITEM")->SetAsInteger(FUltimoAjuste + 1);
    DataSet.FieldByName("VALOR")->SetAsCurrency(Currency());
    // A new row has contributed nothing yet, so the remembered class and value are cleared.
    // Otherwise its first post would subtract the amount of the adjustment shown before it.
    FClasseAjuste.clear();
    FValorAjuste = Currency();
}

void TDMApuracaoICMS::TabelaDetalheAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    // Remembers what the current row already contributes to the totals, so that a later post or
    // delete can take out exactly that amount, even after the code or the value has been edited.
    FClasseAjuste = DataSet.IsEmpty() ? std::string() : DataSet.FieldByName("AJUSTE")->AsString();
    FValorAjuste = DataSet.IsEmpty() ? Currency() : DataSet.FieldByName("VALOR")->AsCurrency();
    filtrarAjuste();
}

void TDMApuracaoICMS::TabelaDetalheAfterPost(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    FUltimoAjuste = std::max(FUltimoAjuste, DataSet.FieldByName("ITEM")->AsInteger());
    // Takes out the old contribution, then adds the new one. Changing 100.00 to 130.00 in the same
    // class turns a total of 500.00 into 400.00 and then 530.00; changing the class lowers one
    // total and raises another. The total is read again for the second step, because both steps
    // may touch the same field.
    if (const char* c = CampoDoAjusteICMS(FClasseAjuste)) atribuir(c, valorApuracao(TabelaPrincipal, c) - FValorAjuste);
    FClasseAjuste = DataSet.FieldByName("AJUSTE")->AsString();
    FValorAjuste = DataSet.FieldByName("VALOR")->AsCurrency();
    if (const char* c = CampoDoAjusteICMS(FClasseAjuste)) atribuir(c, valorApuracao(TabelaPrincipal, c) + FValorAjuste);
}

void TDMApuracaoICMS::NovoAjuste() {
    // Adjustments can change only while the assessment itself is being edited, since posting one
    // writes totals into the main record. The same condition protects the edit and the delete
    // below.
    if (emEdicao() && TabelaDetalhe.Active()) TabelaDetalhe.Append();
}
void TDMApuracaoICMS::AlterarAjuste() {
    if (emEdicao() && TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty()) TabelaDetalhe.Edit();
}
void TDMApuracaoICMS::ExcluirAjuste() {
    if (emEdicao() && TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty()) TabelaDetalhe.Delete();
}
void TDMApuracaoICMS::NovoICMSRecolher() {
    if (!emEdicao() || !dstICMSRecolher.Active()) return;
    // A row still open is posted before the next is added, so that its required fields and its
    // item number are settled first.
    if (dstICMSRecolher.State() == db::TDataSetState::dsEdit || dstICMSRecolher.State() == db::TDataSetState::dsInsert)
        dstICMSRecolher.Post();
    dstICMSRecolher.Append();
}
void TDMApuracaoICMS::AlterarICMSRecolher() {
    if (emEdicao() && dstICMSRecolher.Active() && !dstICMSRecolher.IsEmpty()) dstICMSRecolher.Edit();
}
void TDMApuracaoICMS::ExcluirICMSRecolher() {
    if (emEdicao() && dstICMSRecolher.Active() && !dstICMSRecolher.IsEmpty()) dstICMSRecolher.Delete();
}

// ---- Recalculation ---------------------------------------------------------------------

namespace {

// The common part of the purchase statements, with two places to fill: the joins, and the extra
// conditions with the grouping. A late bookkeeping date replaces the entry date when there is one,
// so the document counts in the period in which it was booked.
const char* const filtroCompras =
    " from COMPRAS cp inner join SINTEGRA_R50M m on (m.ID_R50M = cp.ID_R50M) %s"
    " where cp.TIPO in ('CP', 'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB') and cp.TIPO_NOTA_FISCAL = 1"
    " and cp.NOTAFISCAL > 0 and coalesce(m.DATA_ESCRITURACAO_EXTEMPORANEA, cp.DATAENTRADA) between :DATA_INICIAL and"
    " :DATA_FINAL and m.MODELO in ('01', '1B', '04', '55', '06', '28', '07', '08', '8B', '09', '10', '11', '26',"
    " '27', '57', '63', '67', '21', '22', '66', '62') and m.SITUACAO = 0 %s";
}  // namespace

// Gives a SQL expression, not a state: the note's destination state or, when that is blank, the
// state of the company's address. The nullif turns a blank text into null so that coalesce goes on
// to the second choice. Nota is the alias that the notes table has in the caller's statement.
std::string UFRetencaoST(const std::string& Nota) {
    return "coalesce(nullif(trim(" + Nota + ".UF_DESTINATARIO), ''), (select first 1 CI.UF from PARAMETROS PA inner "
           "join ENDERECOS EN on (EN.ID = PA.ENDERECO) inner join CIDADES CI on (CI.CODIGO = EN.CIDADE) where "
           "PA.EMPRESA = 1))";
}

namespace {

// The common part of the statements over issued notes, with the same two places as the purchases.
// A note counts on its exit date and, when that is missing, on its issue date.
const char* const filtroNotas =
    " from NOTASFISCAIS n %s where n.SITUACAO = 0 and coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL"
    " and :DATA_FINAL %s";
// Reaches the supplier's state as ci.UF for a condition in the caller. It joins on the alias cp,
// so it fits only statements built from filtroCompras, and a purchase whose supplier has no
// address or city drops out.
const char* const fornecedorDaUF =
    " inner join PESSOAS pe on (pe.CODIGO = cp.FORNECEDOR) inner join ENDERECOS en on (en.ID = pe.ENDERECO)"
    " inner join CIDADES ci on (ci.CODIGO = en.CIDADE)";
// The ST class of a CFOP: 0 a return, 1 a reimbursement, 2 another entry,
// 3 an exit. Only returns and reimbursements credit the ST the company
// withholds: another entry's ST (an ordinary purchase's, already paid to
// the supplier) and an exit's (the retention the debits count) give none.
const char* const classeST =
    "case when %s in (1410, 1411, 1414, 1415, 1660, 1661, 1662, 2410, 2411, 2414, 2415, 2660, 2661, 2662) then 0"
    " when %s in (1603, 2603) then 1 when %s < 4000 then 2 else 3 end";
// Left joins, so that a document is not lost when the company's address is incomplete; CI.UF is
// then null and simply matches no state.
const char* const cidadeEmpresa =
    " left join PARAMETROS PA on (PA.EMPRESA = 1) left join ENDERECOS EN on (EN.ID = PA.ENDERECO)"
    " left join CIDADES CI on (CI.CODIGO = EN.CIDADE)";

// Runs a grouped sum over the period: each row's text key and amount.
void somar(const std::string& sql, rtl::TDateTime inicio, rtl::TDateTime fim, const std::string& uf,
           db::TIBDatabase* bd, const std::function<void(const std::string&, Currency, db::TIBSQL&)>& linha) {
    ConsultarLinhas(
        sql,
        [&](db::TIBSQL& q) {
            q.ParamByName("DATA_INICIAL")->SetAsDate(inicio);
            q.ParamByName("DATA_FINAL")->SetAsDate(fim);
            // The state is bound only when given, so a caller passes it exactly when its statement
            // contains :UF. The first column is the grouping key and the second the amount; the
            // query itself goes to the callback as well, for statements with further sums.
            if (!uf.empty()) q.ParamByName("UF")->SetAsString(uf);
        },
        [&](db::TIBSQL& q) { linha(rtl::Trim(q.Fields(0)->AsString()), q.Fields(1)->AsCurrency(), q); }, bd);
}

std::string montar(const char* filtro, const std::string& juncao, const std::string& resto) {
    // Fills the two places in order: the joins go before the where of the filter, the remaining
    // conditions and the grouping after it.
    return rtl::Format(filtro, {juncao, resto});
}

// A step of the recalculation and its progress window (none when the
// recalculation shows none): created with the step's first text; each of
// its statements shows its own text, sets the maximum to the rows it
// fetched and advances one per row; the window goes with the step.
class TPassoRecalculo {
public:
    TPassoRecalculo(bool Mostrar, const char* Texto) {
        // Without progress the pointer stays empty, and every use of the window tests it first.
        // The window belongs to this object, so the block in which a step is declared decides when
        // its window closes.
        if (Mostrar) FJanela = std::make_unique<TIndicadorProgresso>(Texto, 0, false);
    }
    // The grouped sum of a statement over the period (each row's text key
    // and amount), shown under Texto.
    void Somar(const char* Texto, const std::string& sql, rtl::TDateTime inicio, rtl::TDateTime fim,
               const std::string& uf, db::TIBDatabase* bd,
               const std::function<void(const std::string&, Currency)>& linha) {
        // The rows are collected before any is handed on, because the window needs their number as
        // its maximum. The callbacks thus run after the query has ended.
        std::vector<std::pair<std::string, Currency>> linhas;
        somar(sql, inicio, fim, uf, bd,
              [&](const std::string& k, Currency v, db::TIBSQL&) { linhas.emplace_back(k, v); });
        if (FJanela) {
            FJanela->SetStatus(Texto);
            FJanela->SetProgresso(0);
            FJanela->SetMaxValue(static_cast<int>(linhas.size()));
        }
        for (const auto& [k, v] : linhas) {
            linha(k, v);
            if (FJanela) FJanela->IncProgresso();
        }
    }

private:
    std::unique_ptr<TIndicadorProgresso> FJanela;
};

// A CFOP of the SPED debit rule: 5, 6 or 7, or 1605 (5605 of a purchase is a credit).
bool cfopDebito(const std::string& c, bool compra) {
    // The two exceptions come before the test of the first digit, which would decide them the
    // other way: 1605 is a debit although it starts with 1, and 5605 is not one when compra is
    // true. With compra true no CFOP counts both here and in cfopCredito.
    if (c == "1605") return true;
    if (compra && c == "5605") return false;
    return !c.empty() && (c[0] == '5' || c[0] == '6' || c[0] == '7');
}
bool cfopCredito(const std::string& c) {
    // The mirror of the debit rule: 5605 is a credit in spite of its first digit, and 1605 is
    // excluded in spite of its own. An empty CFOP counts on neither side.
    if (c == "5605") return true;
    return !c.empty() && (c[0] == '1' || c[0] == '2' || c[0] == '3') && c != "1605";
}
// Positions count from 1, as in the rules for adjustment codes. A code that is too short yields a
// blank, which em refuses, so a short code matches no rule instead of reading past its end.
char car(const std::string& codigo, size_t posicao) { return codigo.size() >= posicao ? codigo[posicao - 1] : ' '; }
bool em(char c, const char* lista) { return c != ' ' && std::string_view(lista).find(c) != std::string_view::npos; }

// Returns and reimbursements to the ST credits; any other entry's ST and an
// exit's give none.
void somarClasseST(TResultadoApuracaoICMS& r, const std::string& classe, Currency v) {
    // The class arrives as text because it is the grouping key of the statement. Rows of classes 2
    // and 3 are still fetched but add nothing.
    if (classe == "0" || classe == "1") r.Total += v;
}

void exigirUF(const std::string& uf) {
    // Stops before any query is run. With an empty state somar would not bind :UF, although the
    // statements for these types contain it.
    if (rtl::Trim(uf).empty()) throw rtl::Exception("Nenhuma UF informada");
}

}  // namespace

// Sums the credits for own operations and for ST. DIFAL and FCP have no branch here and give a
// result of zeros, as does a missing date. It reads only the documents and its arguments, so it
// can run without an assessment open.
TResultadoApuracaoICMS CalcularCreditosICMS(int Tipo, const std::string& UF, rtl::TDateTime DI, rtl::TDateTime DF,
                                            db::TIBDatabase* bd, bool ComProgresso) {
    TResultadoApuracaoICMS r;
    if (DI == 0 || DF == 0) return r;
    if (Tipo == taOperacoesProprias) {
        {
            // The inner block ends the step, and with it the progress window, before the next step
            // opens its own.
            TPassoRecalculo passo(ComProgresso, "Recalculando créditos: Entradas/Compras");
            passo.Somar("Recalculando créditos: Entradas/Compras",
                        "select d.CFOP, cast(sum(d.VALOR_ICMS) as DM_MOEDA)" +
                            montar(filtroCompras, " inner join SINTEGRA_R50D d on (d.ID_R50M = cp.ID_R50M)",
                                   "group by d.CFOP"),
                        DI, DF, "", bd, [&](const std::string& c, Currency v) {
                            // The statement groups by CFOP and the choice is made here, so that
                            // credits and debits share one query shape and one pair of rules.
                            if (cfopCredito(c)) r.Total += v;
                        });
            passo.Somar("Recalculando créditos: Ajustes",
                        "select a.COD_AJUSTE, cast(sum(a.VALOR_ICMS) as DM_MOEDA)" +
                            montar(filtroCompras, " inner join SINTEGRA_TEXTOS_AJUSTES a on (a.ID_R50M = cp.ID_R50M)",
                                   "group by a.COD_AJUSTE"),
                        DI, DF, "", bd, [&](const std::string& c, Currency v) {
                            // Two characters decide: the third must be 0, 1 or 2 and the fourth
                            // one of the listed digits. A code starting with "XX10" counts, one
                            // starting with "XX11" does not, since a fourth digit of 1 is the one
                            // the ST branch looks for.
                            if (em(car(c, 3), "012") && em(car(c, 4), "0345678")) r.Ajustes += v;
                        });
        }
        TPassoRecalculo passo(ComProgresso, "Recalculando créditos: Notas Fiscais");
        // An issued note's 5605 is the reversal of a credit: a credit only, as
        // for purchases (the debits leave it out).
        passo.Somar("Recalculando créditos: Notas Fiscais",
                    "select i.CFOP, cast(sum(i.VALOR_ICMS) as DM_MOEDA)" +
                        montar(filtroNotas, " inner join ITENS_NOTAFISCAL i on (i.ID_NOTAFISCAL = n.ID_NOTAFISCAL)",
                               "group by i.CFOP"),
                    DI, DF, "", bd, [&](const std::string& c, Currency v) {
                        if (cfopCredito(c)) r.Total += v;
                    });
        passo.Somar("Recalculando créditos: ajustes",
                    "select a.COD_AJUSTE, cast(sum(a.VALOR_ICMS) as DM_MOEDA)" +
                        montar(filtroNotas,
                               " inner join NOTASFISCAIS_TEXTOS_AJUSTES a on (a.ID_NOTAFISCAL = n.ID_NOTAFISCAL)",
                               "group by a.COD_AJUSTE"),
                    DI, DF, "", bd, [&](const std::string& c, Currency v) {
                        // For issued notes the third character alone decides, and 0 is not
                        // accepted as it is for purchases. A 7 goes to the special debits, which
                        // stay outside the balance.
                        if (em(car(c, 3), "12")) r.Ajustes += v;
                        else if (car(c, 3) == '7') r.Especiais += v;
                    });
    } else if (Tipo == taST) {
        exigirUF(UF);
        {
            TPassoRecalculo passo(ComProgresso, "Recalculando créditos: Devoluções/Ressarcimentos");
            // The same column is given three times because the expression in classeST has three
            // places for it.
            const std::string classeCompra = rtl::Format(classeST, {"d.CFOP", "d.CFOP", "d.CFOP"});
            // A purchase belongs to the state of its supplier's city. "group by 1" groups by the
            // class expression, so at most one row comes back per class, and somarClasseST keeps
            // the first two.
            passo.Somar("Recalculando créditos: Devoluções/Ressarcimentos",
                        "select " + classeCompra + " TIPO_OPERACAO, cast(sum(d.VALOR_ICMS_ST) as DM_MOEDA)" +
                            montar(filtroCompras,
                                   std::string(" inner join SINTEGRA_R50D d on (d.ID_R50M = cp.ID_R50M)") +
                                       fornecedorDaUF,
                                   "and ci.UF = :UF group by 1"),
                        DI, DF, UF, bd, [&](const std::string& c, Currency v) { somarClasseST(r, c, v); });
            passo.Somar("Recalculando créditos: Ajustes",
                        "select a.COD_AJUSTE, cast(sum(a.VALOR_ICMS) as DM_MOEDA)" +
                            montar(filtroCompras,
                                   std::string(" inner join SINTEGRA_TEXTOS_AJUSTES a on (a.ID_R50M = cp.ID_R50M)") +
                                       fornecedorDaUF,
                                   "and ci.UF = :UF group by a.COD_AJUSTE"),
                        DI, DF, UF, bd, [&](const std::string& c, Currency v) {
                            if (em(car(c, 3), "012") && car(c, 4) == '1') r.Ajustes += v;
                        });
        }
        TPassoRecalculo passo(ComProgresso, "Recalculando créditos: Notas Fiscais");
        const std::string classeNota = rtl::Format(classeST, {"i.CFOP", "i.CFOP", "i.CFOP"});
        // An issued note belongs to the state given by UFRetencaoST, where the purchases above go
        // by the supplier. The debits of ST use the same expression, so a return and the retention
        // it reverses meet in the same state's assessment.
        passo.Somar("Recalculando créditos: Notas Fiscais",
                    "select " + classeNota + " TIPO_CREDITO, cast(sum(i.VALOR_ICMS_ST) as DM_MOEDA)" +
                        montar(filtroNotas, " inner join ITENS_NOTAFISCAL i on (i.ID_NOTAFISCAL = n.ID_NOTAFISCAL)",
                               "and " + UFRetencaoST("n") + " = :UF group by 1"),
                    DI, DF, UF, bd, [&](const std::string& c, Currency v) { somarClasseST(r, c, v); });
        passo.Somar("Recalculando créditos: ajustes",
                    "select a.COD_AJUSTE, cast(sum(a.VALOR_ICMS) as DM_MOEDA)" +
                        montar(filtroNotas,
                               " inner join NOTASFISCAIS_TEXTOS_AJUSTES a on (a.ID_NOTAFISCAL = n.ID_NOTAFISCAL)",
                               "and " + UFRetencaoST("n") + " = :UF group by a.COD_AJUSTE"),
                    DI, DF, UF, bd, [&](const std::string& c, Currency v) {
                        // The fourth character must be 1 in both cases, which separates the ST
                        // adjustments from those of own operations. The third then chooses between
                        // ordinary credits and special debits.
                        if (em(car(c, 3), "012") && car(c, 4) == '1') r.Ajustes += v;
                        else if (car(c, 3) == '7' && car(c, 4) == '1') r.Especiais += v;
                    });
    }
    return r;
}

void ExigirReducoesZ(rtl::TDateTime DI, rtl::TDateTime DF, db::TIBDatabase* bd, const std::string& Depois) {
    std::string faltam;
    // Looks for days on which a printer has coupons but no Z reduction. The grouping gives one row
    // per printer and day, however many coupons there were, so the message has one line for each
    // reduction to enter.
    ConsultarLinhas(
        "select e.DESCRICAO, e.NR_SERIE, c.DATA_MOVIMENTO from CUPOM_FISCAL c inner join IMPFISCAIS e on "
        "(e.IMPFISCAL_ID = c.IMPFISCAL_ID) where c.SITUACAO = 0 and c.DATA_MOVIMENTO between :DATA_INICIAL and "
        ":DATA_FINAL and not exists (select 1 from REDUCAOZ z where z.IMPFISCAL_ID = c.IMPFISCAL_ID and z.DATA = "
        "c.DATA_MOVIMENTO) group by c.IMPFISCAL_ID, e.DESCRICAO, e.NR_SERIE, c.DATA_MOVIMENTO order by "
        "c.DATA_MOVIMENTO, c.IMPFISCAL_ID",
        [&](db::TIBSQL& q) {
            q.ParamByName("DATA_INICIAL")->SetAsDate(DI);
            q.ParamByName("DATA_FINAL")->SetAsDate(DF);
        },
        [&](db::TIBSQL& q) {
            const std::string serie = rtl::Trim(q.FieldByName("NR_SERIE")->AsString());
            // Each line after the first starts with a line break, and the serial number is shown
            // only when there is one. Depois closes the message, telling the user what to do after
            // entering the reductions.
            faltam += rtl::Format("%sNão há redução Z do ECF %s%s em %s", {faltam.empty() ? "" : "\r",
                                  rtl::Trim(q.FieldByName("DESCRICAO")->AsString()),
                                  serie.empty() ? std::string() : " (série " + serie + ")",
                                  rtl::FormatDateTime("dd/mm/yyyy", q.FieldByName("DATA_MOVIMENTO")->AsDateTime())});
        },
        bd);
    if (!faltam.empty())
        throw rtl::Exception(faltam + "\r\rOs cupons do dia são declarados pela sua redução Z: lance-a em "
                                      "Movimentação > Reduções Z e " + Depois);
}

// Sums the debits for all four types, where the credits cover two. A missing date gives zeros, and
// a missing state is an error for DIFAL, FCP and ST.
TResultadoApuracaoICMS CalcularDebitosICMS(int Tipo, const std::string& UF, rtl::TDateTime DI, rtl::TDateTime DF,
                                           db::TIBDatabase* bd, bool ComProgresso) {
    TResultadoApuracaoICMS r;
    if (DI == 0 || DF == 0) return r;
    if (Tipo == taOperacoesProprias) {
        std::string estorno;
        // Holds the adjustment code configured for reversing the debit of notes linked to coupons.
        // Here it matters only whether it is blank, which decides about two CFOPs among the issued
        // notes.
        LerConfiguracao("efd_icms_ipi.cod_ajuste_estorno_debito_nfe_vinculada_cf", "", true, estorno, bd);
        {
            TPassoRecalculo passo(ComProgresso, "Recalculando débitos: Entradas/Compras");
            passo.Somar("Recalculando débitos: Entradas/Compras",
                        "select d.CFOP, cast(sum(d.VALOR_ICMS) as DM_MOEDA)" +
                            montar(filtroCompras, " inner join SINTEGRA_R50D d on (d.ID_R50M = cp.ID_R50M)",
                                   "group by d.CFOP"),
                        DI, DF, "", bd, [&](const std::string& c, Currency v) {
                            if (cfopDebito(c, true)) r.Total += v;
                        });
            // The step's second text is the credits' wording, as the program
            // has always shown it.
            passo.Somar("Recalculando créditos: Ajustes",
                        "select a.COD_AJUSTE, cast(sum(a.VALOR_ICMS) as DM_MOEDA)" +
                            montar(filtroCompras, " inner join SINTEGRA_TEXTOS_AJUSTES a on (a.ID_R50M = cp.ID_R50M)",
                                   "group by a.COD_AJUSTE"),
                        DI, DF, "", bd, [&](const std::string& c, Currency v) {
                            // The debit counterpart of the purchase credits: third character 3, 4
                            // or 5 instead of 0, 1 or 2, with the same list for the fourth, so one
                            // purchase adjustment cannot count on both sides.
                            if (em(car(c, 3), "345") && em(car(c, 4), "0345678")) r.Ajustes += v;
                        });
        }
        {
            TPassoRecalculo passo(ComProgresso, "Recalculando débitos: Notas Fiscais");
            // An issued 5605 (the reversal of a credit) is a credit only, as the
            // file's debit rule and the purchases count it.
            passo.Somar("Recalculando débitos: Notas Fiscais",
                        "select i.CFOP, cast(sum(i.VALOR_ICMS) as DM_MOEDA)" +
                            montar(filtroNotas,
                                   " inner join ITENS_NOTAFISCAL i on (i.ID_NOTAFISCAL = n.ID_NOTAFISCAL)",
                                   "group by i.CFOP"),
                        DI, DF, "", bd, [&](const std::string& c, Currency v) {
                            // These CFOPs belong to notes for sales also registered by a fiscal
                            // printer, and the coupons are summed in their own step below. Without
                            // a configured reversal the notes are skipped, or the sale would be
                            // debited twice; with one, their debit counts.
                            if ((c == "5929" || c == "6929") && rtl::Trim(estorno).empty()) return;
                            if (cfopDebito(c, true)) r.Total += v;
                        });
            passo.Somar("Recalculando débitos: Ajustes",
                        "select a.COD_AJUSTE, cast(sum(a.VALOR_ICMS) as DM_MOEDA)" +
                            montar(filtroNotas,
                                   " inner join NOTASFISCAIS_TEXTOS_AJUSTES a on (a.ID_NOTAFISCAL = n.ID_NOTAFISCAL)",
                                   "group by a.COD_AJUSTE"),
                        DI, DF, "", bd, [&](const std::string& c, Currency v) {
                            // Issued notes accept 4 and 5 only; a third character of 3 counts as a
                            // debit for purchases but not here.
                            if (em(car(c, 3), "45")) r.Ajustes += v;
                        });
        }
        {
            // The coupons of a day with its Z reduction, their items not
            // cancelled: the file's C490 and so its debits hold no others. A
            // day without one stops the recalculation: its debits are not
            // left out in silence.
            ExigirReducoesZ(DI, DF, bd, "recalcule a apuração.");
            TPassoRecalculo passo(ComProgresso, "Recalculando débitos: Cupons Fiscais");
            // Takes coupon items that are not cancelled and have a tax situation code. The exists
            // condition repeats the rule just enforced, so the sum holds only days with a
            // reduction even if that check and this query see different data.
            passo.Somar("Recalculando débitos: Cupons Fiscais",
                        "select i.CFOP, cast(sum(i.VALOR_ICMS) as DM_MOEDA) from CUPOM_FISCAL c inner join "
                        "ITEM_CUPOMFISCAL i on (i.ID_CUPOMFISCAL = c.ID_CUPOMFISCAL) where c.SITUACAO = 0 and "
                        "coalesce(i.ICMS_CST, '') <> '' and coalesce(i.CANCELADO, 0) = 0 and c.DATA_MOVIMENTO between "
                        ":DATA_INICIAL and :DATA_FINAL and exists (select 1 from REDUCAOZ z where z.IMPFISCAL_ID = "
                        "c.IMPFISCAL_ID and z.DATA = c.DATA_MOVIMENTO) group by i.CFOP",
                        DI, DF, "", bd, [&](const std::string& c, Currency v) {
                            if (cfopDebito(c, false)) r.Total += v;
                        });
        }
        TPassoRecalculo passo(ComProgresso, "Recalculando débitos: Conhecimentos de Transporte");
        // The issue time is cut off before the comparison; otherwise a document issued at 18:00 on
        // the last day would fall after DATA_FINAL and be missed.
        passo.Somar("Recalculando débitos: Conhecimentos de Transporte",
                    "select c.CFOP, cast(sum(c.ICMS_VALOR) as DM_MOEDA) from CONHECIMENTO c where c.SITUACAO = 0 and "
                    "cast(c.EMISSAO as DATE) between :DATA_INICIAL and :DATA_FINAL group by c.CFOP",
                    DI, DF, "", bd, [&](const std::string& c, Currency v) {
                        if (cfopDebito(c, false)) r.Total += v;
                    });
    } else if (Tipo == taDIFAL || Tipo == taFCP) {
        exigirUF(UF);
        // The company's state decides which share is counted below: its own assessment takes the
        // share of the state of origin, any other takes the share of the destination.
        const std::string ufEmpresa = rtl::Trim(TParametros(bd).GetUF());
        const bool fcp = Tipo == taFCP;
        // The columns depend on the type, and the callback reads them by position. For FCP there
        // is only the key and one sum; otherwise columns 1, 2 and 3 are the destination share, the
        // origin share and the FCP. The condition on CI.UF brings the notes to every state when
        // the company's own state is assessed, and the having drops groups without amounts.
        const std::string notas =
            std::string("select NF.UF_DESTINATARIO, ") +
            (fcp ? "cast(sum(NF.VALOR_FCP_UF_DEST) as DM_MOEDA)"
                 : "cast(sum(NF.VALOR_ICMS_UF_DEST) as DM_MOEDA), cast(sum(NF.VALOR_ICMS_UF_REM) as DM_MOEDA), "
                   "cast(sum(NF.VALOR_FCP_UF_DEST) as DM_MOEDA)") +
            " from NOTASFISCAIS NF" + cidadeEmpresa + " where " + (fcp ? "NF.MODELO = '55' and " : "") +
            "coalesce(NF.DATASAIDA, NF.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and NF.SITUACAO = 0 and "
            "((NF.UF_DESTINATARIO = :UF) or (CI.UF = :UF)) and NF.TIPO = 'S' group by CI.UF, NF.UF_DESTINATARIO "
            "having " +
            (fcp ? "(sum(NF.VALOR_FCP_UF_DEST) <> 0)"
                 : "(sum(NF.VALOR_ICMS_UF_DEST) <> 0) or (sum(NF.VALOR_ICMS_UF_REM) <> 0)");
        // The same column order as for the notes, because one callback reads both statements. The
        // state where the transport ends takes the place of the destination state.
        const std::string ctes =
            std::string("select c.UF_TERMINO, ") +
            (fcp ? "cast(sum(c.VALOR_FCP) as DM_MOEDA)"
                 : "cast(sum(c.VALOR_ICMS_UF_DEST) as DM_MOEDA), cast(sum(c.VALOR_ICMS_UF_REM) as DM_MOEDA), "
                   "cast(sum(c.VALOR_FCP) as DM_MOEDA)") +
            " from CONHECIMENTO c" + cidadeEmpresa +
            " where cast(c.EMISSAO as DATE) between :DATA_INICIAL and :DATA_FINAL and c.SITUACAO = 0 and "
            "((c.UF_TERMINO = :UF) or (CI.UF = :UF)) group by CI.UF, c.UF_TERMINO having " +
            (fcp ? "(sum(c.VALOR_FCP) <> 0)" : "(sum(c.VALOR_ICMS_UF_DEST) <> 0) or (sum(c.VALOR_ICMS_UF_REM) <> 0)");
        const bool antes2017 = DI < rtl::EncodeDate(2017, 1, 1);
        // These two statements go straight through somar, with the query at hand for the extra
        // columns, and so show no progress window even when ComProgresso is true.
        for (const std::string* sql : {&notas, &ctes})
            somar(*sql, DI, DF, UF, bd, [&](const std::string&, Currency v, db::TIBSQL& q) {
                if (fcp) {
                    r.Total += v;
                } else if (rtl::SameText(rtl::Trim(UF), ufEmpresa)) {
                    // For the company's own state each row adds its origin share. A sale with
                    // 80.00 for the destination and 20.00 for the origin thus adds 20.00 here and
                    // 80.00 in the destination state's assessment.
                    r.Total += q.Fields(2)->AsCurrency();
                } else {
                    r.Total += v;
                    // For periods starting before 01/01/2017 the FCP is counted beside the DIFAL.
                    // From that date on it is 0 here and is assessed only under its own type, so
                    // the same amount does not enter two assessments.
                    if (antes2017) r.FCP += q.Fields(3)->AsCurrency();
                    else r.FCP = Currency();
                }
            });
    } else if (Tipo == taST) {
        exigirUF(UF);
        TPassoRecalculo passo(ComProgresso, "Recalculando débitos: Notas Fiscais");
        // Only exits count, chosen by CFOP from 5000 to 6999 in the statement itself, so the
        // callback adds each row without looking at its key.
        passo.Somar("Recalculando débitos: Notas Fiscais",
                    "select i.CFOP, cast(sum(i.VALOR_ICMS_ST) as DM_MOEDA)" +
                        montar(filtroNotas, " inner join ITENS_NOTAFISCAL i on (i.ID_NOTAFISCAL = n.ID_NOTAFISCAL)",
                               "and i.CFOP between 5000 and 6999 and " + UFRetencaoST("n") + " = :UF group by i.CFOP"),
                    DI, DF, UF, bd, [&](const std::string&, Currency v) { r.Total += v; });
        passo.Somar("Recalculando débitos: Ajustes",
                    "select a.COD_AJUSTE, cast(sum(a.VALOR_ICMS) as DM_MOEDA)" +
                        montar(filtroNotas,
                               " inner join NOTASFISCAIS_TEXTOS_AJUSTES a on (a.ID_NOTAFISCAL = n.ID_NOTAFISCAL)",
                               "and " + UFRetencaoST("n") + " = :UF group by a.COD_AJUSTE"),
                    DI, DF, UF, bd, [&](const std::string& c, Currency v) {
                        // As with the ST credits, the fourth character must be 1; the third is 3,
                        // 4 or 5 for a debit.
                        if (em(car(c, 3), "345") && car(c, 4) == '1') r.Ajustes += v;
                    });
    }
    return r;
}

// Every field of the recalculated side is written, a 0 too: a value typed
// before does not survive into the balance.
void TDMApuracaoICMS::RecalcularCreditos() {
    if (!emEdicao()) return;
    const ui::TWaitCursor ampulheta;
    TDataSet& t = TabelaPrincipal;
    const int tipo = t.FieldByName("TIPO_APURACAO")->AsInteger();
    // The whole calculation ends before the first field is written. If a query fails or the state
    // is missing, the exception leaves the record as it was, not half recalculated.
    const TResultadoApuracaoICMS r =
        CalcularCreditosICMS(tipo, rtl::Trim(t.FieldByName("UF")->AsString()), t.FieldByName("DATA_INICIAL")->AsDateTime(),
                             t.FieldByName("DATA_FINAL")->AsDateTime(), FBancoDados, true);
    t.FieldByName("TOTAL_CREDITOS")->SetAsCurrency(r.Total);
    t.FieldByName("AJUSTES_CREDITO")->SetAsCurrency(r.Ajustes);
    t.FieldByName("DEBITOS_ESPECIAIS")->SetAsCurrency(r.Especiais);
    t.FieldByName("CREDITOS_FCP")->SetAsCurrency(Currency());
    // The FCP fields have no change handler, so the balance is worked out once more after the last
    // assignment. Where the handlers already brought it up to date, atribuir finds equal values
    // and writes nothing.
    CalcularSaldoApurado();
}

void TDMApuracaoICMS::RecalcularDebitos() {
    if (!emEdicao()) return;
    const ui::TWaitCursor ampulheta;
    TDataSet& t = TabelaPrincipal;
    const int tipo = t.FieldByName("TIPO_APURACAO")->AsInteger();
    // CalcularDebitosICMS may refuse the period because of a missing Z reduction; it runs before
    // any assignment, so the debits recorded earlier then stay in place.
    const TResultadoApuracaoICMS r =
        CalcularDebitosICMS(tipo, rtl::Trim(t.FieldByName("UF")->AsString()), t.FieldByName("DATA_INICIAL")->AsDateTime(),
                            t.FieldByName("DATA_FINAL")->AsDateTime(), FBancoDados, true);
    t.FieldByName("TOTAL_DEBITOS")->SetAsCurrency(r.Total);
    t.FieldByName("AJUSTES_DEBITO")->SetAsCurrency(r.Ajustes);
    t.FieldByName("DEBITOS_FCP")->SetAsCurrency(r.FCP);
    // Needed for DEBITOS_FCP, written last and without a handler of its own: the balance computed
    // by the assignments before it still used the old FCP amount.
    CalcularSaldoApurado();
}

}  // namespace quarv
