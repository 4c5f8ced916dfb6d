/*
 * Keeps the IPI assessment's balance in step with its consolidation and adjustment rows. Posting
 * or deleting a child row moves its value into a total of the main record; writing that total
 * fires CalcularSaldoFinal, and two calculated fields split the balance into tax due or credit
 * carried. FCFOP, FValorIPI, FTipoAjuste and FValorAjuste remember what the current child row
 * already contributed, so a change takes out the old value before adding the new. Totals move only
 * while the main record is in edit or insert. RecalcularApuracao rebuilds the consolidation from
 * purchases and issued notes through those same events.
 */
#include "business/declarations/ApuracaoIPIDados.h"

#include <map>
#include <tuple>

#include "business/declarations/ApuracaoMensal.h"
#include "business/declarations/SelecoesSPED.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;
using rtl::Currency;

namespace {
Currency valorIPI(TDataSet& d, const char* c) { return d.FieldByName(c)->AsCurrency(); }
}  // namespace

TDMApuracaoIPI::TDMApuracaoIPI(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMApuracaoIPI");
    db::TIBDataSet& t = TabelaPrincipal;
    AdicionarCampo(t, "ID", TFieldType::ftInteger, 0, "#", 1, true)->DisplayFormat = "00000";
    AdicionarCampo(t, "DATA_INICIAL", TFieldType::ftDate, 0, "Data Inicial", 0, true);
    AdicionarCampo(t, "DATA_FINAL", TFieldType::ftDate, 0, "Data Final", 0, true);
    for (const auto& [n, r] : {std::pair{"SALDO_ANTERIOR", "Saldo Credor Anterior"},
                               std::pair{"TOTAL_CREDITOS", "Total de Créditos"},
                               std::pair{"OUTROS_CREDITOS", "Outros Créditos"},
                               std::pair{"TOTAL_DEBITOS", "Total de Débitos"},
                               std::pair{"OUTROS_DEBITOS", "Outros Débitos"}, std::pair{"SALDO_FINAL", "Saldo Final"}}) {
        TField* f = AdicionarCampo(t, n, TFieldType::ftBCD, 2, r);
        f->DisplayFormat = ",0.00";
        // Each part of the balance recalculates it on change. SALDO_FINAL is left out because it
        // is the result, and its own handler would call back into the calculation.
        if (std::string_view(n) != "SALDO_FINAL") f->OnChange = [this](TField&) { CalcularSaldoFinal(); };
    }
    t.FieldByName("SALDO_FINAL")->Visible = false;
    for (const auto& [n, r] : {std::pair{"VALOR_RECOLHER", "IPI a Recolher"},
                               std::pair{"SALDO_TRANSPORTAR", "Saldo a Tranportar"}}) {
        TField* f = t.AddField(n, TFieldType::ftBCD, 2, db::TFieldKind::fkCalculated);
        f->SetDisplayLabel(r);
        f->DisplayFormat = ",0.00";
    }
    // One signed balance feeds both fields, so at most one is above zero: -50 shows 50 to pay and
    // 0 to carry, while 50 shows 0 to pay and 50 to carry.
    t.OnCalcFields = [](TDataSet& d) {
        const Currency s = valorIPI(d, "SALDO_FINAL");
        d.FieldByName("VALOR_RECOLHER")->SetAsCurrency(s < Currency() ? -s : Currency());
        d.FieldByName("SALDO_TRANSPORTAR")->SetAsCurrency(s > Currency() ? s : Currency());
    };
    for (const auto& [n, r] : {std::pair{"MES", "Mês"}, std::pair{"ANO", "Ano"}}) {
        // Month and year are not stored: both are extracted from DATA_INICIAL, and the expression
        // is given so the field's origin is known.
        TField* f = AdicionarCampoOrigem(t, n, TFieldType::ftInteger, 0, r,
                                         std::string("extract(") + (n[0] == 'M' ? "month" : "year") +
                                             " from AP.DATA_INICIAL)");
        // Month and year are joined as text, March 2024 being "32024". This value becomes
        // FMesAnoGravado after a save or when a record is loaded.
        f->OnChange = [this](TField&) {
            FMesAnoAtual = TabelaPrincipal.FieldByName("MES")->AsString() + TabelaPrincipal.FieldByName("ANO")->AsString();
        };
        // The value under validation is read from c and its partner from the record. The duplicate
        // test is skipped when the month equals the saved one, or a record would collide with
        // itself: with "32024" saved, going back to 3/2024 passes, while 4/2024 gives "42024" and
        // is looked up.
        f->OnValidate = [this](TField& c) {
            TDataSet& p = TabelaPrincipal;
            const bool mes = c.FieldName() == "MES";
            const int m = mes ? c.AsInteger() : p.FieldByName("MES")->AsInteger();
            const int a = mes ? p.FieldByName("ANO")->AsInteger() : c.AsInteger();
            if (c.IsNull() || !DefinirPeriodoMes(p, &m, &a)) return;
            if (std::to_string(m) + std::to_string(a) != FMesAnoGravado && !RegistroNaoExiste({"DATA_INICIAL"}, true))
                throw rtl::Exception(rtl::Format("%s '%s' já está cadastrada",
                                                 {"Apuração do mês", std::to_string(m) + "/" + std::to_string(a)}));
        };
    }
    // MES, ANO and the two calculated fields stay out of this list, as APURACAO_IPI has no columns
    // written for them.
    DefinirSQLAtualizacao(t, "APURACAO_IPI",
                          {"ID", "DATA_INICIAL", "DATA_FINAL", "SALDO_ANTERIOR", "TOTAL_CREDITOS", "OUTROS_CREDITOS",
                           "TOTAL_DEBITOS", "OUTROS_DEBITOS", "SALDO_FINAL"},
                          {"ID"});
    t.GeneratorField.Generator = "GEN_APURACAO_IPI";
    t.GeneratorField.Field = "ID";
    // The ID is drawn as soon as the record is created, because child rows copy it before the main
    // record is saved.
    t.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "#", 0, true);
    AdicionarCampo(d, "CFOP", TFieldType::ftInteger, 0, "CFOP", 1, true)->DisplayFormat = "0,000";
    AdicionarCampo(d, "CST", TFieldType::ftFixedChar, 2, "CST", 1);
    AdicionarCampo(d, "VALOR_CONTABIL", TFieldType::ftBCD, 2, "Valor Contábil R$")->DisplayFormat = ",0.00";
    AdicionarCampo(d, "BASE_CALCULO", TFieldType::ftBCD, 2, "Base de Cálculo R$")->DisplayFormat = ",0.00";
    AdicionarCampo(d, "VALOR_IPI", TFieldType::ftBCD, 2, "Valor do IPI R$")->DisplayFormat = ",0.00";
    d.SelectSQL().SetText(
        "select ID, CFOP, CST, VALOR_CONTABIL, BASE_CALCULO, VALOR_IPI from APURACAO_IPI_DET where ID = :ID order by "
        "CFOP, CST");
    // CFOP and CST are part of the key, so an assessment holds one row for each pair.
    DefinirSQLAtualizacao(d, "APURACAO_IPI_DET", {"ID", "CFOP", "CST", "VALOR_CONTABIL", "BASE_CALCULO", "VALOR_IPI"},
                          {"ID", "CFOP", "CST"});
    // A row without CST keeps it blank (the key cannot hold a null).
    d.BeforePost = [](TDataSet& ds) {
        if (rtl::Trim(ds.FieldByName("CST")->AsString()).empty()) ds.FieldByName("CST")->SetAsString(" ");
    };
    // Takes the row's stored IPI out of its total, using the remembered values and not whatever
    // the fields hold. They are then cleared so the same amount cannot be subtracted twice.
    d.BeforeDelete = [this](TDataSet&) {
        somarConsolidacao(FCFOP, FValorIPI, -1);
        FCFOP = 0;
        FValorIPI = Currency();
    };

    db::TIBDataSet& a = dstAjustes;
    a.Name = "dstAjustes";
    a.SetTransaction(&TRLocal);
    // Changes to the adjustments wait in the cache until they are applied, so they can be saved or
    // dropped along with the assessment.
    a.SetCachedUpdates(true);
    AdicionarCampo(a, "ID", TFieldType::ftInteger, 0, "#", 0, true);
    AdicionarCampo(a, "ITEM", TFieldType::ftInteger, 0, "Item", 1, true);
    TField* f = AdicionarCampo(a, "TIPO", TFieldType::ftInteger, 0, "Tipo", 0, true);
    f->OnGetText = [](TField& c, std::string& texto, bool) {
        texto = c.IsNull() ? "" : c.AsInteger() == 0 ? "0 - Ajuste a débito" : c.AsInteger() == 1 ? "1 - Ajuste a crédito" : "";
    };
    // Only the first character counts: "1 - Ajuste a crédito" stores 1, and text that does not
    // start with a digit stores 0. Blank text clears the field.
    f->OnSetText = [](TField& c, const std::string& texto) {
        if (rtl::Trim(texto).empty()) c.Clear();
        else c.SetAsInteger(rtl::StrToIntDef(rtl::Copy(rtl::Trim(texto), 1, 1), 0));
    };
    AdicionarCampo(a, "VALOR", TFieldType::ftBCD, 2, "Valor R$")->DisplayFormat = ",0.00";
    f = AdicionarCampo(a, "COD_AJUSTE", TFieldType::ftFixedChar, 3, "Cód. Ajuste");
    // The list offers the code followed by its description; the first three characters are kept,
    // matching the field's size.
    f->OnSetText = [](TField& c, const std::string& texto) {
        if (rtl::Trim(texto).empty()) c.Clear();
        else c.SetAsString(rtl::Copy(rtl::Trim(texto), 1, 3));
    };
    AdicionarCampo(a, "NUMERO_DOC", TFieldType::ftString, 20, "Nº Documento");
    f = AdicionarCampo(a, "ORIGEM_DOC", TFieldType::ftInteger, 0, "Origem");
    f->OnGetText = [](TField& c, std::string& texto, bool) {
        static const std::map<int, const char*> nomes = {{0, "0 - Processo Judicial"},
                                                         {1, "1 - Processo Administrativo"},
                                                         {2, "2 - PER/DCOMP"},
                                                         {9, "9 – Outros"}};
        // A null or a code not in the table shows as blank text.
        const auto i = c.IsNull() ? nomes.end() : nomes.find(c.AsInteger());
        texto = i == nomes.end() ? "" : i->second;
    };
    f->OnSetText = [](TField& c, const std::string& texto) {
        if (rtl::Trim(texto).empty()) c.Clear();
        else c.SetAsInteger(rtl::StrToIntDef(rtl::Copy(rtl::Trim(texto), 1, 1), 0));
    };
    AdicionarCampo(a, "DESCRICAO", TFieldType::ftString, 120, "Descrição");
    a.SelectSQL().SetText(
        "select ID, ITEM, TIPO, VALOR, COD_AJUSTE, NUMERO_DOC, ORIGEM_DOC, DESCRICAO from AJUSTES_IPI where ID = :ID");
    DefinirSQLAtualizacao(a, "AJUSTES_IPI",
                          {"ID", "ITEM", "TIPO", "VALOR", "COD_AJUSTE", "NUMERO_DOC", "ORIGEM_DOC", "DESCRICAO"},
                          {"ID", "ITEM"});
    a.OnNewRecord = [this](TDataSet& ds) {
        ds.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
        // Numbers continue from the highest item seen: with 1, 2 and 5 the next is 6.
        // FUltimoAjuste rises only after a post, so a cancelled row uses up no number, and
        // deleting does not lower it.
        ds.FieldByName("ITEM")->SetAsInteger(FUltimoAjuste + 1);
        ds.FieldByName("TIPO")->SetAsInteger(0);
        ds.FieldByName("VALOR")->SetAsCurrency(Currency());
        FTipoAjuste = 0;
        FValorAjuste = Currency();
    };
    a.AfterScroll = [this](TDataSet& ds) {
        FTipoAjuste = ds.IsEmpty() ? 0 : ds.FieldByName("TIPO")->AsInteger();
        FValorAjuste = ds.IsEmpty() ? Currency() : valorIPI(ds, "VALOR");
    };
    // The old contribution comes out before the new one goes in, which also covers a change of
    // kind: a debit of 100 turned into a credit of 80 lowers OUTROS_DEBITOS by 100 and raises
    // OUTROS_CREDITOS by 80. A new row starts from a remembered zero, so nothing is subtracted.
    a.AfterPost = [this](TDataSet& ds) {
        FUltimoAjuste = std::max(FUltimoAjuste, ds.FieldByName("ITEM")->AsInteger());
        somarAjuste(FTipoAjuste, FValorAjuste, -1);
        FTipoAjuste = ds.FieldByName("TIPO")->AsInteger();
        FValorAjuste = valorIPI(ds, "VALOR");
        somarAjuste(FTipoAjuste, FValorAjuste, 1);
    };
    a.BeforeDelete = [this](TDataSet&) {
        somarAjuste(FTipoAjuste, FValorAjuste, -1);
        FTipoAjuste = 0;
        FValorAjuste = Currency();
    };
}

std::string TDMApuracaoIPI::GetSQLPrincipal() {
    return "select AP.ID, AP.DATA_INICIAL, AP.DATA_FINAL, AP.SALDO_ANTERIOR, AP.TOTAL_CREDITOS, AP.OUTROS_CREDITOS, "
           "AP.TOTAL_DEBITOS, AP.OUTROS_DEBITOS, AP.SALDO_FINAL, extract(month from AP.DATA_INICIAL) MES, "
           "extract(year from AP.DATA_INICIAL) ANO from APURACAO_IPI AP";
}

void TDMApuracaoIPI::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // Closed first, since a dataset cannot change database while it is open.
    if (dstAjustes.Active()) dstAjustes.Close();
    dstAjustes.SetDatabase(FBancoDados);
    dstAjustes.SetTransaction(&TRLocal);
}

void TDMApuracaoIPI::GetDataSets(TADataSets& DataSets) { DataSets = {&TabelaPrincipal, &TabelaDetalhe, &dstAjustes}; }

void TDMApuracaoIPI::AposGravar() {
    TDMCadastro1xNQUARV::AposGravar();
    // The month just saved becomes the one exempt from the duplicate test in the next edit.
    FMesAnoGravado = FMesAnoAtual;
}

bool TDMApuracaoIPI::emEdicao() {
    const auto s = TabelaPrincipal.State();
    return s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert;
}

void TDMApuracaoIPI::CalcularSaldoFinal() {
    TDataSet& t = TabelaPrincipal;
    const Currency s = valorIPI(t, "SALDO_ANTERIOR") + valorIPI(t, "TOTAL_CREDITOS") + valorIPI(t, "OUTROS_CREDITOS") -
                       valorIPI(t, "TOTAL_DEBITOS") - valorIPI(t, "OUTROS_DEBITOS");
    TField* f = t.FieldByName("SALDO_FINAL");
    // Writes only on a real difference, or when the field is still null, so that a new record gets
    // its zero. Example: 100 + 50 + 0 - 180 - 20 gives -50, a tax due of 50.
    if (f->IsNull() || f->AsCurrency() != s) f->SetAsCurrency(s);
}

void TDMApuracaoIPI::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    for (const char* c : {"SALDO_ANTERIOR", "OUTROS_CREDITOS", "OUTROS_DEBITOS", "TOTAL_CREDITOS", "TOTAL_DEBITOS"})
        DataSet.FieldByName(c)->SetAsCurrency(Currency());
    // Cleared before month and year are set, so that the duplicate test applies to the new record
    // whatever was loaded before.
    FMesAnoGravado.clear();
    int ano, mes, dia;
    // Proposes the month before the shop's current date: in January 2025 this gives month 12 and
    // year 2024.
    rtl::DecodeDate(rtl::IncMonth(AgoraLoja(FBancoDados), -1), ano, mes, dia);
    // The year goes in before the month, so the month's validation has both parts to test. If that
    // month is already registered, the error is shown and the insert goes on, leaving the user to
    // pick another.
    DataSet.FieldByName("ANO")->SetAsInteger(ano);
    try {
        DataSet.FieldByName("MES")->SetAsInteger(mes);
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.Message(), ui::mtError, ui::mbOK);
    }
    FUltimoAjuste = 0;
    ReabrirDetalhesApuracao(DataSet.FieldByName("ID")->AsInteger(), {&TabelaDetalhe, &dstAjustes});
}

void TDMApuracaoIPI::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // During a save the child tables must stay as they are: reopening them would lose adjustments
    // still in the cache.
    if (FGravando) return;
    ReabrirDetalhesApuracao(DataSet.FieldByName("ID")->AsInteger(), {&TabelaDetalhe, &dstAjustes});
    FUltimoAjuste = 0;
    // Walks all the adjustments to find the highest item, then returns to the first, since the
    // query gives no order by ITEM.
    for (dstAjustes.First(); !dstAjustes.Eof(); dstAjustes.Next())
        FUltimoAjuste = std::max(FUltimoAjuste, dstAjustes.FieldByName("ITEM")->AsInteger());
    dstAjustes.First();
    FMesAnoGravado = FMesAnoAtual = DataSet.FieldByName("MES")->AsString() + DataSet.FieldByName("ANO")->AsString();
}

// The first digit of the CFOP picks the total: 1101 with 30 and sign 1 adds 30 to TOTAL_CREDITOS,
// 5101 adds to TOTAL_DEBITOS. The cleared FCFOP of 0 matches neither, so a new row's first
// subtraction does nothing.
void TDMApuracaoIPI::somarConsolidacao(int CFOP, Currency Valor, int Sinal) {
    if (!emEdicao()) return;
    const char c = std::to_string(CFOP)[0];
    // Imports (3) take the IPI paid at customs as a credit; exports (7) carry none.
    const char* campo = c == '1' || c == '2' || c == '3' ? "TOTAL_CREDITOS"
                        : c == '5' || c == '6'           ? "TOTAL_DEBITOS"
                                                         : nullptr;
    if (campo) TabelaPrincipal.FieldByName(campo)->SetAsCurrency(valorIPI(TabelaPrincipal, campo) + Valor * Sinal);
}

// Kind 0 goes to the debits and 1 to the credits; other kinds leave the totals alone. Sinal is 1
// to add and -1 to take out.
void TDMApuracaoIPI::somarAjuste(int Tipo, Currency Valor, int Sinal) {
    if (!emEdicao()) return;
    const char* campo = Tipo == 0 ? "OUTROS_DEBITOS" : Tipo == 1 ? "OUTROS_CREDITOS" : nullptr;
    if (campo) TabelaPrincipal.FieldByName(campo)->SetAsCurrency(valorIPI(TabelaPrincipal, campo) + Valor * Sinal);
}

void TDMApuracaoIPI::TabelaDetalheNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    for (const char* c : {"BASE_CALCULO", "VALOR_CONTABIL", "VALOR_IPI"}) DataSet.FieldByName(c)->SetAsCurrency(Currency());
    FCFOP = 0;
    FValorIPI = Currency();
}

void TDMApuracaoIPI::TabelaDetalheAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    FCFOP = DataSet.IsEmpty() ? 0 : DataSet.FieldByName("CFOP")->AsInteger();
    FValorIPI = DataSet.IsEmpty() ? Currency() : valorIPI(DataSet, "VALOR_IPI");
}

// Works like the adjustments: changing a row from CFOP 1101 with 30 to 5101 with 40 takes 30 from
// the credits and adds 40 to the debits.
void TDMApuracaoIPI::TabelaDetalheAfterPost(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    somarConsolidacao(FCFOP, FValorIPI, -1);
    FCFOP = DataSet.FieldByName("CFOP")->AsInteger();
    FValorIPI = valorIPI(DataSet, "VALOR_IPI");
    somarConsolidacao(FCFOP, FValorIPI, 1);
}

// Replaces the consolidation rows and the two totals they feed; the previous balance, the
// adjustments and their totals stay. Both queries finish before the first deletion, so if one
// fails the current rows are still there.
void TDMApuracaoIPI::RecalcularApuracao() {
    TDataSet& t = TabelaPrincipal;
    if (!emEdicao() || t.FieldByName("DATA_INICIAL")->IsNull() || t.FieldByName("DATA_FINAL")->IsNull()) return;
    const rtl::TDateTime inicio = t.FieldByName("DATA_INICIAL")->AsDateTime(), fim = t.FieldByName("DATA_FINAL")->AsDateTime();
    // The month's values by (CST, CFOP), summed in the database: the booked
    // purchases' fiscal items and the issued notes' goods items (the notes
    // that give back coupons' goods, 5929 and 6929, apart).
    struct TSoma {
        Currency Contabil, Base, IPI;
    };
    std::map<std::pair<std::string, int>, TSoma> somas;
    auto ler = [&](const std::string& sql) {
        ConsultarLinhas(
            sql,
            [&](db::TIBSQL& q) {
                q.ParamByName("DATA_INICIAL")->SetAsDate(inicio);
                q.ParamByName("DATA_FINAL")->SetAsDate(fim);
            },
            [&](db::TIBSQL& q) {
                // Both queries add into the same map, so a CST and CFOP pair found in purchases
                // and in notes becomes one row, as the table's key demands. Trimming makes padded
                // and unpadded codes one key.
                TSoma& s = somas[{rtl::Trim(q.Fields(0)->AsString()), q.Fields(1)->AsInteger()}];
                s.Contabil += q.Fields(2)->AsCurrency();
                s.Base += q.Fields(3)->AsCurrency();
                s.IPI += q.Fields(4)->AsCurrency();
            },
            FBancoDados);
    };
    // A purchase's IPI is a credit only where the shop pays IPI (the rule
    // its product's cost follows): elsewhere its entries carry their
    // accounting value alone.
    ler("select r.CST_IPI, r.CFOP, cast(sum(coalesce(r.VALOR_TOTAL, 0)) as DM_MOEDA), "
        "cast(sum(coalesce(r.BASECALC_IPI, 0)) * EMPRESA_RECUPERA_IPI() as DM_MOEDA), "
        "cast(sum(coalesce(r.VALOR_IPI, 0)) * EMPRESA_RECUPERA_IPI() as DM_MOEDA) "
        "from COMPRAS CP inner join SINTEGRA_R50M m on (m.ID_R50M = CP.ID_R50M) inner join ITCOMPRA it on "
        "(it.NUMPEDIDO = CP.NUMPEDIDO) inner join SINTEGRA_R54 r on (r.ID_R54 = it.ID_R54) where CP.TIPO in ('CP', "
        "'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB') and CP.TIPO_NOTA_FISCAL = 1 and CP.NOTAFISCAL > 0 and "
        "CP.DATAENTRADA between :DATA_INICIAL and :DATA_FINAL and m.MODELO in ('01', '1B', '04', '55', '06', '28', "
        "'07', '08', '8B', '09', '10', '11', '26', '27', '57', '63', '67', '21', '22') and m.SITUACAO = 0 "
        "group by 1, 2");
    // A note counts by its exit date, or by its issue date when it has none. The IPI on returned
    // goods is added to the item's own IPI.
    ler("select i.IPI_CST, i.CFOP, cast(sum(" + sped::ValorContabilItemNota("i") +
        ") as DM_MOEDA), cast(sum(coalesce(i.IPI_BASECALC, 0)) as DM_MOEDA), "
        "cast(sum(coalesce(i.VALOR_IPI, 0) + coalesce(i.VALOR_IPI_DEVOLUCAO, 0)) as DM_MOEDA) "
        "from NOTASFISCAIS n inner join ITENS_NOTAFISCAL i on (i.ID_NOTAFISCAL = n.ID_NOTAFISCAL) where "
        "coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and n.SITUACAO = 0 and "
        "i.CFOP not in (5929, 6929) group by 1, 2");
    db::TIBDataSet& d = TabelaDetalhe;
    d.DisableControls();
    // The destructor turns the controls back on even when a delete or post throws; otherwise the
    // grid would stay frozen.
    struct TReativar {
        db::TIBDataSet& d;
        ~TReativar() { d.EnableControls(); }
    } reativar{d};
    d.First();
    while (!d.IsEmpty()) d.Delete();
    // Zeroed after the deletions, because each deletion subtracts its row: zeroing first would
    // leave a credit row of 30 as -30 in the total.
    t.FieldByName("TOTAL_DEBITOS")->SetAsCurrency(Currency());
    t.FieldByName("TOTAL_CREDITOS")->SetAsCurrency(Currency());
    for (const auto& [chave, s] : somas) {
        d.Append();
        d.FieldByName("CFOP")->SetAsInteger(chave.second);
        d.FieldByName("CST")->SetAsString(chave.first.empty() ? " " : chave.first);
        d.FieldByName("VALOR_CONTABIL")->SetAsCurrency(s.Contabil);
        d.FieldByName("BASE_CALCULO")->SetAsCurrency(s.Base);
        d.FieldByName("VALOR_IPI")->SetAsCurrency(s.IPI);
        // The post adds the row's IPI to the credits or debits through TabelaDetalheAfterPost, so
        // the totals must not be summed here as well.
        d.Post();
    }
    d.First();
}

// The code must lead the text, because COD_AJUSTE keeps only the start of the chosen line.
rtl::TStringList TDMApuracaoIPI::ListarAjustesIPI() {
    return ListaDeCodigos("select CODIGO, DESCRICAO from TIPO_AJUSTE_IPI order by CODIGO", "%s - %s", FBancoDados);
}

}  // namespace quarv
