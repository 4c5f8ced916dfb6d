/*
 * Lists and edits the movements of the cash account, stored in MOVCONTAS with a debit and a credit
 * account and shown here as one account with a D or a C. The constructor lays out the fields and
 * the SQL that turns the letter back into the two columns; DataModuleCreate then adds the lookups
 * of employee and cost centre, so the search methods need it to have run. Edits and deletions pass
 * through autorizar. FiltrarDia narrows the list, while the balance and the totals are queried
 * apart from it and do not depend on its filter.
 */
#include "business/finance/CaixaDados.h"

#include <algorithm>
#include <cmath>

#include "business/finance/AutorizacaoFinanceiro.h"
#include "business/finance/ManutencaoContaDados.h"
#include "registers/GruposDados.h"
#include "common/UnitDados.h"
#include "common/FuncoesSQL.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/CentroCustoDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/GrupoDados.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;

namespace {

// The insert lists its parameters in this same order after the two accounts, so a column added
// here needs its parameter at the same place there, and its own assignment in the update.
constexpr const char* kColunasEscritas =
    "DATA, DESPESA, GRUPO, CENTRO_CUSTO, HISTORICO, NUMLANCTO, RESPONSAVEL, VALOR, NUMDOC, OBSERVACOES";

// Shared by the list and by RefreshSQL, so that a row read again has the same columns as the
// listed ones. A row debiting 99999 and crediting account 12 gives DC 'D' and TRANSFERENCIA 1;
// with no credited account it gives 'D' and 0.
std::string selectCaixa() {
    return "select MC.NUMLANCTO, MC.DATA, 99999 CONTA, MC.NUMDOC, MC.DESPESA, MC.GRUPO, MC.CENTRO_CUSTO,\n"
           "CC.DESCRICAO DESCRICAO_CCUSTO, MC.HISTORICO, IIF(CONTA_DEBITO = 99999, 'D', 'C') DC, MC.VALOR,\n"
           "MC.OBSERVACOES, MC.RESPONSAVEL, PE.NOME_RAZAOSOCIAL NOME_RESPONSAVEL, MC.TIPOLANCTO,\n"
           "IIF(CONTA_DEBITO is null or CONTA_CREDITO is null, 0, 1) TRANSFERENCIA,\n"
           "IIF(MC.FICHA_PESSOA is null, 0, 1) LANCAMENTO_FICHA\n"
           "from MOVCONTAS MC\n"
           "left join PESSOAS PE on (PE.CODIGO = MC.RESPONSAVEL)\n"
           "left join CENTRO_CUSTO CC on (CC.CODIGO = MC.CENTRO_CUSTO)";
}

bool mantemCaixa(const TUsuario& u) { return u.ManterCaixa; }

}  // namespace

TDMCaixa::TDMCaixa(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMCaixa");
    db::TIBDataSet& t = TabelaPrincipal;
    // Each field carries the SQL expression it comes from. The computed ones (CONTA, DC,
    // TRANSFERENCIA, LANCAMENTO_FICHA) repeat the expression in selectCaixa, so the two places
    // must change together.
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const std::string& origem,
                     int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag, obrigatorio);
    };
    campo("NUMLANCTO", TFieldType::ftInteger, 0, "Lancto. nº", "MC.NUMLANCTO", 1)->DisplayFormat = "0000000";
    campo("DATA", TFieldType::ftDate, 0, "Data", "MC.DATA", 0, true);
    db::TField* conta = campo("CONTA", TFieldType::ftInteger, 0, "Conta", "99999", 0, true);
    // Only the display changes: the cash account reads CAIXA, another one gets five digits (12
    // shows as 00012), and the stored number stays as it is.
    conta->OnGetText = [](db::TField& f, std::string& texto, bool) {
        texto = f.IsNull() ? std::string() : f.AsInteger() == ContaCaixa ? "CAIXA" : rtl::Format("%5.5d", {f.AsInteger()});
    };
    campo("NUMDOC", TFieldType::ftString, 30, "Documento nº", "MC.NUMDOC");
    campo("DESPESA", TFieldType::ftString, 50, "Despesa", "MC.DESPESA");
    campo("GRUPO", TFieldType::ftString, 50, "Grupo", "MC.GRUPO");
    campo("CENTRO_CUSTO", TFieldType::ftString, 20, "Centro de custo", "MC.CENTRO_CUSTO");
    campo("DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Descrição do centro de custo", "CC.DESCRICAO");
    campo("HISTORICO", TFieldType::ftString, 65, "Histórico", "MC.HISTORICO", 0, true);
    campo("DC", TFieldType::ftFixedChar, 1, "Déb/Créd.", "IIF(CONTA_DEBITO = 99999, 'D', 'C')", 0, true);
    db::TField* valor = campo("VALOR", TFieldType::ftBCD, 4, "Valor R$", "MC.VALOR", 0, true);
    valor->DisplayFormat = ",0.00";
    campo("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "MC.OBSERVACOES");
    campo("RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável", "MC.RESPONSAVEL")->DisplayFormat = "00000";
    campo("NOME_RESPONSAVEL", TFieldType::ftString, 120, "Nome do responsável", "PE.NOME_RAZAOSOCIAL");
    campo("TIPOLANCTO", TFieldType::ftFixedChar, 2, "Tipo", "MC.TIPOLANCTO")->Visible = false;
    campo("TRANSFERENCIA", TFieldType::ftInteger, 0, "Transferência",
          "IIF(CONTA_DEBITO is null or CONTA_CREDITO is null, 0, 1)");
    campo("LANCAMENTO_FICHA", TFieldType::ftInteger, 0, "Lançamento em ficha", "IIF(MC.FICHA_PESSOA is null, 0, 1)");

    // DC chooses which column receives the account and the other is set to null: 'D' with 99999
    // writes CONTA_DEBITO = 99999 and CONTA_CREDITO = null. Changing the letter therefore moves
    // the entry to the other side. On a transfer this update would wipe the second account, which
    // is why PermiteAlterar answers false for one.
    const std::string contas = "CONTA_DEBITO = IIF(:DC = 'D', :CONTA, cast(null as integer)),\n"
                               "  CONTA_CREDITO = IIF(:DC = 'C', :CONTA, cast(null as integer))";
    t.InsertSQL().SetText(std::string("insert into MOVCONTAS (CONTA_DEBITO, CONTA_CREDITO, ") + kColunasEscritas +
                          ")\nvalues (IIF(:DC = 'D', :CONTA, cast(null as integer)), IIF(:DC = 'C', :CONTA, cast(null "
                          "as integer)), :DATA, :DESPESA, :GRUPO, :CENTRO_CUSTO, :HISTORICO, :NUMLANCTO, "
                          ":RESPONSAVEL, :VALOR, :NUMDOC, :OBSERVACOES)");
    // The row is found by its old number because NUMLANCTO is itself among the columns written.
    t.ModifySQL().SetText("update MOVCONTAS set\n  " + contas +
                          ",\n  DATA = :DATA, DESPESA = :DESPESA, GRUPO = :GRUPO, CENTRO_CUSTO = :CENTRO_CUSTO,\n"
                          "  HISTORICO = :HISTORICO, NUMLANCTO = :NUMLANCTO, RESPONSAVEL = :RESPONSAVEL, VALOR = "
                          ":VALOR,\n  NUMDOC = :NUMDOC, OBSERVACOES = :OBSERVACOES\nwhere NUMLANCTO = :OLD_NUMLANCTO");
    t.DeleteSQL().SetText("delete from MOVCONTAS where NUMLANCTO = :OLD_NUMLANCTO");
    t.RefreshSQL().SetText(selectCaixa() + "\nwhere MC.NUMLANCTO = :NUMLANCTO");
    t.GeneratorField.Generator = "GEN_MOVCONTAS_NUMLANCTO";
    t.GeneratorField.Field = "NUMLANCTO";

    // An entry that may be changed passes to the user who edits it. One that may not keeps its
    // responsible, unless it has none.
    t.AfterEdit = [this](db::TDataSet& ds) {
        if (ds.FieldByName("RESPONSAVEL")->IsNull() || PermiteAlterar())
            ds.FieldByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
    };
    // The account is set again just before writing, since the insert and the update take :CONTA
    // from this field and an entry of this module belongs to the cash account whatever the field
    // held.
    t.BeforePost = [](db::TDataSet& ds) { ds.FieldByName("CONTA")->SetAsInteger(ContaCaixa); };
}

TDMCaixa::~TDMCaixa() = default;

std::string TDMCaixa::GetSQLPrincipal() {
    std::string sql = selectCaixa() + "\nwhere ((MC.CONTA_DEBITO = 99999) or (MC.CONTA_CREDITO = 99999))";
    // Without the right to see other people's entries, the user gets their own and those with no
    // responsible: user 7 is limited to codes in (0, 7), where the coalesce turns null into 0.
    if (!Usuario.Master && !Usuario.ConsultarOutrosResponsaveis)
        AdicionarCondicao(sql, ccAnd, "coalesce(MC.RESPONSAVEL, 0) in (0, " + std::to_string(Usuario.Codigo) + ")");
    return sql;
}

// The day's movements in the order they were made, read through the day's
// index and sorted: ordered by their number alone, the list would walk the
// numbers of every day kept to find the first page of one.
std::string TDMCaixa::GetOrdemFiltro() { return "MC.DATA, MC.NUMLANCTO"; }

void TDMCaixa::DataModuleCreate() {
    TDMCadastroQUARV::DataModuleCreate();
    FUsuario = Usuario.Codigo;
    criarPesquisas();
}

void TDMCaixa::AoAlterarBancoDados() {
    TDMCadastroQUARV::AoAlterarBancoDados();
    // The lookup modules are created only in DataModuleCreate, so they can still be null when the
    // database changes before it.
    if (FDMFuncionarios) FDMFuncionarios->SetBancoDados(FBancoDados);
    if (FDMCentroCusto) FDMCentroCusto->SetBancoDados(FBancoDados);
}

void TDMCaixa::criarPesquisas() {
    FDMFuncionarios = ui::New<TDMFuncionarios>(this, FBancoDados, true);
    FDMCentroCusto = ui::New<TDMCentroCusto>(this, FBancoDados, true);
    if (FBancoDados) {
    }
    db::TIBDataSet& t = TabelaPrincipal;
    // The responsible must be an employee: an empty code is refused too.
    db::TField& responsavel = *t.FieldByName("RESPONSAVEL");
    // The flag is read at each validation, not when the handler is set, so FCaixaGeral can be
    // switched after the module was created. While it is on, an empty responsible passes.
    responsavel.OnValidate = [this](db::TField& f) {
        if (f.IsNull() && !FCaixaGeral) throw rtl::Exception(rtl::Format(MsgNaoEncontrado, {f.DisplayLabel(), std::string()}));
    };
    FResponsavel = std::make_unique<TCampoEstrangeiro>(*FDMFuncionarios, "CODIGO", "NOME_RAZAOSOCIAL");
    FResponsavel->Ligar(responsavel, *t.FieldByName("NOME_RESPONSAVEL"));
    db::TField& centro = *t.FieldByName("CENTRO_CUSTO");
    // Blank text clears the field to null, so that an erased cost centre is stored as none and not
    // as a code made of spaces.
    centro.OnSetText = [](db::TField& f, const std::string& texto) {
        if (rtl::Trim(texto).empty()) f.Clear();
        else f.SetAsString(texto);
    };
    FCentroCusto = std::make_unique<TCampoEstrangeiro>(*FDMCentroCusto, "CODIGO", "DESCRICAO");
    FCentroCusto->Ligar(centro, *t.FieldByName("DESCRICAO_CCUSTO"));
    LigarClassificacao(t, "DESPESA", FBancoDados);
}

// The defaults describe an entry typed by hand: type LD is what later lets PermiteAlterar accept
// it, and DC starts as D, money in the direction that TotalDebitos sums.
void TDMCaixa::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("CONTA")->SetAsInteger(ContaCaixa);
    DataSet.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    DataSet.FieldByName("DC")->SetAsString("D");
    DataSet.FieldByName("VALOR")->SetAsCurrency(rtl::Currency());
    DataSet.FieldByName("RESPONSAVEL")->SetAsInteger(ResponsavelUsuario());
    DataSet.FieldByName("TIPOLANCTO")->SetAsString("LD");
}

bool TDMCaixa::autorizar(const std::string& Mensagem) {
    if (AutorizarAlteracao(*this, mantemCaixa, Mensagem)) return true;
    // A refusal also drops the supervisor left by an earlier authorisation, so that a later change
    // is not recorded under that person.
    FSupervisor = 0;
    return false;
}

bool TDMCaixa::Excluir() {
    // With nothing to delete, the inherited method answers alone and nobody is asked to authorise.
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return TDMCadastroQUARV::Excluir();
    return autorizar("Exclusão de lançamento em caixa") && TDMCadastroQUARV::Excluir();
}

void TDMCaixa::TabelaPrincipalBeforeEdit(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalBeforeEdit(DataSet);
    // Abort leaves by an exception, so the dataset never enters edit mode after a refusal.
    if (!autorizar("Alteração de lançamento em caixa")) rtl::Abort();
}

void TDMCaixa::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) { TDMCadastroQUARV::TabelaPrincipalAfterScroll(DataSet); }

rtl::Currency TDMCaixa::SaldoAnterior(int Responsavel, rtl::TDateTime Data) {
    rtl::Currency saldo;
    ConsultarLinhas(
        // The months' sums kept for it and the movements of the day's month.
        "select cast(SALDO as DM_MOEDA) from SP_SALDO_CONTA_ANTERIOR(:CONTA, :RESPONSAVEL, :DATA)",
        [&](db::TIBSQL& q) {
            q.ParamByName("CONTA")->SetAsInteger(ContaCaixa);
            // The time of day is cut off, since the procedure works by whole days: 14:30 on a day
            // asks for the same balance as midnight.
            q.ParamByName("DATA")->SetAsDate(std::floor(Data));
            // 0 stands for all responsibles, and a negative code is brought to it.
            q.ParamByName("RESPONSAVEL")->SetAsInteger(std::max(Responsavel, 0));
        },
        [&](db::TIBSQL& q) { saldo = q.Fields(0)->AsCurrency(); }, FBancoDados);
    return saldo;
}

// The responsible's condition and its parameter are added under the same test; setting the
// parameter without its text in the SQL would name one the query does not have. A code of 0 or
// less sums the whole account.
rtl::Currency TDMCaixa::total(int Responsavel, rtl::TDateTime Data, const char* Tipo) {
    rtl::Currency soma;
    ConsultarLinhas(
        std::string("select cast(sum(VALOR) as DM_MOEDA) from VW_MOVCONTAS where CONTA = :CONTA and DATA = :DATA "
                    "and DC = :TIPO") +
            (Responsavel > 0 ? " and RESPONSAVEL = :RESPONSAVEL" : ""),
        [&](db::TIBSQL& q) {
            q.ParamByName("CONTA")->SetAsInteger(ContaCaixa);
            q.ParamByName("DATA")->SetAsDate(std::floor(Data));
            q.ParamByName("TIPO")->SetAsString(Tipo);
            if (Responsavel > 0) q.ParamByName("RESPONSAVEL")->SetAsInteger(Responsavel);
        },
        [&](db::TIBSQL& q) { soma = q.Fields(0)->AsCurrency(); }, FBancoDados);
    return soma;
}

rtl::Currency TDMCaixa::TotalCreditos(int Responsavel, rtl::TDateTime Data) { return total(Responsavel, Data, "C"); }
rtl::Currency TDMCaixa::TotalDebitos(int Responsavel, rtl::TDateTime Data) { return total(Responsavel, Data, "D"); }

void TDMCaixa::FiltrarDia(int Responsavel, rtl::TDateTime Data) {
    db::TIBDataSet& t = TabelaPrincipal;
    // The current number must be read before the filter is applied, because applying it replaces
    // the rows. It stays null when nothing was listed, and then no row is looked for.
    rtl::Variant atual;
    if (t.Active() && !t.IsEmpty()) atual = t.FieldByName("NUMLANCTO")->AsVariant();
    // Text and parameters are emptied together, so that no condition of an earlier filter remains
    // without its value, or the reverse.
    FFiltro.Clear();
    FParametrosFiltro.clear();
    FFiltro.Add("MC.DATA = :FILTRO_DATA");
    db::TParam data("FILTRO_DATA");
    data.SetAsDate(std::floor(Data));
    FParametrosFiltro.push_back(data);
    if (Responsavel > 0) {
        FFiltro.Add("and MC.RESPONSAVEL = :FILTRO_RESPONSAVEL");
        db::TParam responsavel("FILTRO_RESPONSAVEL");
        responsavel.SetAsInteger(Responsavel);
        FParametrosFiltro.push_back(responsavel);
    }
    AplicarFiltro();
    if (!atual.IsNull()) t.Locate("NUMLANCTO", atual);
}

bool TDMCaixa::Transferencia() {
    db::TIBDataSet& t = TabelaPrincipal;
    return t.Active() && !t.IsEmpty() && t.FieldByName("TRANSFERENCIA")->AsInteger() == 1;
}

bool TDMCaixa::PermiteAlterar() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (!t.Active()) return false;
    // Tested before IsEmpty, so that the first entry of a day with no rows can be typed.
    if (t.State() == TDataSetState::dsInsert) return true;
    if (t.IsEmpty() || Transferencia()) return false;
    return rtl::Trim(t.FieldByName("TIPOLANCTO")->AsString()) == "LD";
}

void TDMCaixa::ImprimirFicha() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (!t.Active() || t.IsEmpty()) return;
    DMRelatorio().Executar("MovContas2", {{"NUMLANCTO", t.FieldByName("NUMLANCTO")->AsVariant()}}, true);
}

void TDMCaixa::PesquisarCentroCusto() { FCentroCusto->Pesquisar(); }

void TDMCaixa::PesquisarResponsavel() {
    if (!FDMFuncionarios->Pesquisar() || !ModuloTemRegistro(FDMFuncionarios)) return;
    db::TIBDataSet& t = TabelaPrincipal;
    // Starting the edit may ask for an authorisation, and a refusal leaves here by Abort with the
    // field untouched. AfterEdit can put the user's own code in the field, so the chosen employee
    // is written after it.
    if (!db::InEditModes(t.State())) t.Edit();
    t.FieldByName("RESPONSAVEL")->SetAsVariant(FDMFuncionarios->TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

}  // namespace quarv
