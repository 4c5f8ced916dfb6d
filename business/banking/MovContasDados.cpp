/*
 * Maintains the MOVCONTAS rows that involve an account other than 99999, reading account, bank,
 * responsible and cost centre names through joins. The constructor builds fields, SQL and event
 * handlers; DataModuleCreate then creates the lookup modules those handlers search, so it must run
 * before an account is assigned. Typing an account code or number leads to validarConta, which
 * fills in the number and bank and remembers them in FDebito or FCredito. Those two and
 * FAtribuindoNumero separate the user's typing from the module's own writes. AntesGravar makes the
 * last checks of a save, using LancamentoEditavel to tell which rows are locked.
 */
#include "business/banking/MovContasDados.h"

#include <cmath>

#include "business/finance/ContasDados.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/EdicaoData.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/CentroCustoDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/GrupoDados.h"
#include "registers/GruposDados.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;

namespace {

// The first %s takes the field's label and the second the value looked for, as in "Conta (D)
// '4242' não encontrada".
constexpr const char* kNaoEncontrada = "%s '%s' não encontrada";

// The joins are left joins because a movement may have one account only, and no responsible or
// cost centre; inner joins would drop such rows. The text ends before any where, since
// GetSQLPrincipal and the refresh statement each append their own.
std::string selectMovContas() {
    return "select MC.NUMLANCTO, MC.DATA, MC.CONTA_DEBITO, CD.NUMERO NUMCONTA_DEBITO, BD.NOME BANCO_DEBITO,\n"
           "MC.CONTA_CREDITO, CC.NUMERO NUMCONTA_CREDITO, BC.NOME BANCO_CREDITO, MC.NUMDOC, MC.DESPESA, MC.GRUPO,\n"
           "MC.CENTRO_CUSTO, CU.DESCRICAO DESCRICAO_CCUSTO, MC.HISTORICO, MC.VALOR, MC.OBSERVACOES,\n"
           "MC.DEBITO_CONCILIADO, MC.DEBITO_DATA_CONCILIACAO, MC.CREDITO_CONCILIADO, MC.CREDITO_DATA_CONCILIACAO,\n"
           "MC.RESPONSAVEL, PE.NOME_RAZAOSOCIAL NOME_RESPONSAVEL, MC.TIPOLANCTO,\n"
           "IIF(MC.FICHA_PESSOA is null, 0, 1) LANCAMENTO_FICHA\n"
           "from MOVCONTAS MC\n"
           "left join CONTAS CD on (CD.CODIGO = MC.CONTA_DEBITO)\n"
           "left join BANCOS BD on (BD.NUMBANCO = CD.NUMBANCO)\n"
           "left join CONTAS CC on (CC.CODIGO = MC.CONTA_CREDITO)\n"
           "left join BANCOS BC on (BC.NUMBANCO = CC.NUMBANCO)\n"
           "left join PESSOAS PE on (PE.CODIGO = MC.RESPONSAVEL)\n"
           "left join CENTRO_CUSTO CU on (CU.CODIGO = MC.CENTRO_CUSTO)";
}

// Each name here is both a column of MOVCONTAS and a field of the dataset, as the constructor also
// uses it as a parameter name. Joined columns must stay out. TIPOLANCTO is absent, so an edit made
// here cannot change which module a movement belongs to.
constexpr const char* kColunas =
    "CONTA_CREDITO, CONTA_DEBITO, CREDITO_CONCILIADO, CREDITO_DATA_CONCILIACAO, DATA, DEBITO_CONCILIADO, "
    "DEBITO_DATA_CONCILIACAO, DESPESA, GRUPO, HISTORICO, NUMDOC, NUMLANCTO, OBSERVACOES, VALOR, RESPONSAVEL, "
    "CENTRO_CUSTO";

// The columns only a typed movement may change (the responsible of one
// without any is the user who edits it).
constexpr const char* kCamposTravados[] = {"DATA",      "NUMDOC",       "DESPESA",       "GRUPO", "CENTRO_CUSTO",
                                           "HISTORICO", "CONTA_DEBITO", "CONTA_CREDITO", "VALOR"};


}  // namespace

void ValidarDataConciliacao(db::TField& Conciliado, db::TField& Data) {
    // A null flag counts as a clear one, so a date left behind under either is removed.
    if (Conciliado.IsNull() || Conciliado.AsInteger() == 0) {
        if (!Data.IsNull()) Data.Clear();
        return;
    }
    // A zero date is refused like a null one: as a TDateTime, 0 is a real day in 1899 and not "no
    // date".
    if (Data.IsNull() || Data.AsDateTime() <= 0)
        throw rtl::Exception(rtl::Format("Informe o valor do campo '%s'", {Data.DisplayLabel()}));
}

const TTela* ClasseFormMovContas() { return ClasseFormDoMenu("ControleBancrio1"); }

TDMMovContas::TDMMovContas(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMMovContas");
    db::TIBDataSet& t = TabelaPrincipal;
    // origem is the expression behind the column in the select, not its alias: NUMCONTA_DEBITO,
    // for instance, comes from CD.NUMERO.
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const std::string& origem,
                     int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag, obrigatorio);
    };
    campo("NUMLANCTO", TFieldType::ftInteger, 0, "Lancto. nº", "MC.NUMLANCTO", 1)->DisplayFormat = "0000000";
    ExigirDataDeDinheiro(*campo("DATA", TFieldType::ftDate, 0, "Data", "MC.DATA", 0, true));
    campo("CONTA_DEBITO", TFieldType::ftInteger, 0, "Conta (D)", "MC.CONTA_DEBITO");
    campo("NUMCONTA_DEBITO", TFieldType::ftString, 10, "Número da conta (D)", "CD.NUMERO");
    campo("BANCO_DEBITO", TFieldType::ftString, 30, "Banco (D)", "BD.NOME");
    campo("CONTA_CREDITO", TFieldType::ftInteger, 0, "Conta (C)", "MC.CONTA_CREDITO");
    campo("NUMCONTA_CREDITO", TFieldType::ftString, 10, "Número da conta (C)", "CC.NUMERO");
    campo("BANCO_CREDITO", TFieldType::ftString, 30, "Banco (C)", "BC.NOME");
    campo("NUMDOC", TFieldType::ftString, 30, "Documento nº", "MC.NUMDOC");
    campo("DESPESA", TFieldType::ftString, 50, "Despesa", "MC.DESPESA");
    campo("GRUPO", TFieldType::ftString, 50, "Grupo", "MC.GRUPO");
    campo("CENTRO_CUSTO", TFieldType::ftString, 20, "Centro de custo", "MC.CENTRO_CUSTO");
    campo("DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Descrição do centro de custo", "CU.DESCRICAO");
    campo("HISTORICO", TFieldType::ftString, 65, "Histórico", "MC.HISTORICO");
    // The size of a BCD field is its number of decimals: four are kept, while the display format
    // shows two.
    campo("VALOR", TFieldType::ftBCD, 4, "Valor R$", "MC.VALOR", 0, true)->DisplayFormat = ",0.00";
    campo("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "MC.OBSERVACOES");
    campo("DEBITO_CONCILIADO", TFieldType::ftInteger, 0, "Conciliado (D)", "MC.DEBITO_CONCILIADO");
    campo("DEBITO_DATA_CONCILIACAO", TFieldType::ftDate, 0, "Data da conciliação (D)", "MC.DEBITO_DATA_CONCILIACAO");
    campo("CREDITO_CONCILIADO", TFieldType::ftInteger, 0, "Conciliado (C)", "MC.CREDITO_CONCILIADO");
    campo("CREDITO_DATA_CONCILIACAO", TFieldType::ftDate, 0, "Data da conciliação (C)",
          "MC.CREDITO_DATA_CONCILIACAO");
    campo("RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável", "MC.RESPONSAVEL")->DisplayFormat = "00000";
    campo("NOME_RESPONSAVEL", TFieldType::ftString, 120, "Nome do responsável", "PE.NOME_RAZAOSOCIAL");
    campo("TIPOLANCTO", TFieldType::ftFixedChar, 2, "Tipo", "MC.TIPOLANCTO")->Visible = false;
    // Read-only because the select computes it; there is no column of that name to write back.
    campo("LANCAMENTO_FICHA", TFieldType::ftInteger, 0, "Lançamento em ficha", "IIF(MC.FICHA_PESSOA is null, 0, 1)")
        ->ReadOnly = true;

    // One pass builds the three lists. After the first two names, colunas is "CONTA_CREDITO,
    // CONTA_DEBITO", valores is ":CONTA_CREDITO, :CONTA_DEBITO" and sets holds "CONTA_CREDITO =
    // :CONTA_CREDITO" and its like, one a line.
    std::string colunas, valores, sets;
    for (const std::string& c : rtl::SplitString(kColunas, ",")) {
        // The constant has a blank after each comma; untrimmed, it would land between the colon
        // and the parameter's name.
        const std::string nome = rtl::Trim(c);
        // Chosen before colunas grows, so the first name gets no separator in either colunas or
        // valores.
        const char* sep = colunas.empty() ? "" : ", ";
        colunas += sep + nome;
        valores += sep + (":" + nome);
        sets += (sets.empty() ? "  " : ",\n  ") + nome + " = :" + nome;
    }
    t.InsertSQL().SetText("insert into MOVCONTAS (" + colunas + ")\nvalues (" + valores + ")");
    // The OLD_ prefix binds the key as it was before the edit, so the row is found even though
    // NUMLANCTO is itself among the columns set.
    t.ModifySQL().SetText("update MOVCONTAS set\n" + sets + "\nwhere NUMLANCTO = :OLD_NUMLANCTO");
    t.DeleteSQL().SetText("delete from MOVCONTAS where NUMLANCTO = :OLD_NUMLANCTO");
    // Rereads one row with its joins, without the account condition of GetSQLPrincipal.
    t.RefreshSQL().SetText(selectMovContas() + "\nwhere MC.NUMLANCTO = :NUMLANCTO");
    t.GeneratorField.Generator = "GEN_MOVCONTAS_NUMLANCTO";
    t.GeneratorField.Field = "NUMLANCTO";

    // Runs once the row is in edit state, where LancamentoEditavel is true for "LD" rows alone.
    // Such a row takes the current user at each edit; another module's row keeps its responsible
    // unless it has none.
    t.AfterEdit = [this](db::TDataSet& ds) {
        if (ds.FieldByName("RESPONSAVEL")->IsNull() || LancamentoEditavel())
            ds.FieldByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
    };
    // Code and number validate each other: a typed number assigns the code, whose handler writes
    // the number back. FAtribuindoNumero ends the circle there.
    t.FieldByName("CONTA_DEBITO")->OnValidate = [this](db::TField& f) { validarConta(f, true); };
    t.FieldByName("CONTA_CREDITO")->OnValidate = [this](db::TField& f) { validarConta(f, false); };
    t.FieldByName("NUMCONTA_DEBITO")->OnValidate = [this](db::TField& f) { numeroContaAlterado(f, true); };
    t.FieldByName("NUMCONTA_CREDITO")->OnValidate = [this](db::TField& f) { numeroContaAlterado(f, false); };
    for (const char* lado : {"DEBITO", "CREDITO"}) {
        const std::string data = std::string(lado) + "_DATA_CONCILIACAO";
        // The date field's name is captured by copy because the handler outlives this pass of the
        // loop.
        t.FieldByName(std::string(lado) + "_CONCILIADO")->OnChange = [this, data](db::TField& f) {
            db::TField& d = *f.DataSet().FieldByName(data);
            if (!f.IsNull() && f.AsInteger() != 0) {
                // Only an empty date is filled, so one already entered survives when the mark is
                // set again.
                if (d.IsNull()) d.SetAsDateTime(DiaLojaPadrao(FBancoDados));
            } else if (!d.IsNull()) {
                d.Clear();
            }
        };
    }
}

TDMMovContas::~TDMMovContas() = default;

std::string TDMMovContas::GetSQLPrincipal() {
    // coalesce makes a missing account count as 99999, so a row passes when at least one side is
    // another account: 21 with null passes, 99999 with null does not, nor does null with null. The
    // outer parentheses keep the "or" whole when a further condition is joined with "and".
    return selectMovContas() +
           "\nwhere ((coalesce(MC.CONTA_DEBITO, 99999) <> 99999) or (coalesce(MC.CONTA_CREDITO, 99999) <> 99999))";
}

void TDMMovContas::DataModuleCreate() {
    TDMCadastroQUARV::DataModuleCreate();
    FUsuario = Usuario.Codigo;
    FDMContas = ui::New<TDMContas>(this, FBancoDados);
    FDMContas->SetModoInterno(true);
    // Without the cash account in this module, validarConta would not find 99999 and a transfer
    // between cash and bank could not be entered.
    FDMContas->SetIncluirContaCaixa(true);
    FDMFuncionarios = ui::New<TDMFuncionarios>(this, FBancoDados, true);
    FDMCentroCusto = ui::New<TDMCentroCusto>(this, FBancoDados, true);
    db::TIBDataSet& t = TabelaPrincipal;
    FResponsavel = std::make_unique<TCampoEstrangeiro>(*FDMFuncionarios, "CODIGO", "NOME_RAZAOSOCIAL");
    FResponsavel->Ligar(*t.FieldByName("RESPONSAVEL"), *t.FieldByName("NOME_RESPONSAVEL"));
    db::TField& centro = *t.FieldByName("CENTRO_CUSTO");
    // Blank text becomes null, so "no cost centre" has one form in the table and no blank code is
    // looked up.
    centro.OnSetText = [](db::TField& f, const std::string& texto) {
        if (rtl::Trim(texto).empty()) f.Clear();
        else f.SetAsString(texto);
    };
    FCentroCusto = std::make_unique<TCampoEstrangeiro>(*FDMCentroCusto, "CODIGO", "DESCRICAO");
    FCentroCusto->Ligar(centro, *t.FieldByName("DESCRICAO_CCUSTO"));
    LigarClassificacao(t, "DESPESA", FBancoDados);
}

void TDMMovContas::AoAlterarBancoDados() {
    TDMCadastroQUARV::AoAlterarBancoDados();
    // The null checks allow a database change before DataModuleCreate has made the lookup modules.
    if (FDMContas) FDMContas->SetBancoDados(FBancoDados);
    if (FDMFuncionarios) FDMFuncionarios->SetBancoDados(FBancoDados);
    if (FDMCentroCusto) FDMCentroCusto->SetBancoDados(FBancoDados);
}

bool TDMMovContas::LancamentoEditavel() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (!t.Active()) return false;
    // Tested before the type, because TabelaPrincipalNewRecord here gives a new row no TIPOLANCTO
    // to compare.
    if (t.State() == TDataSetState::dsInsert) return true;
    return !t.IsEmpty() && rtl::Trim(t.FieldByName("TIPOLANCTO")->AsString()) == "LD";
}

// Takes number and bank from the current row as the baseline that numeroContaAlterado compares
// typed text with. It has to follow each change of row, or a number would be compared with the
// previous row's.
void TDMMovContas::lembrarContas() {
    db::TIBDataSet& t = TabelaPrincipal;
    FDebito = {t.FieldByName("NUMCONTA_DEBITO")->AsString(), t.FieldByName("BANCO_DEBITO")->AsString()};
    FCredito = {t.FieldByName("NUMCONTA_CREDITO")->AsString(), t.FieldByName("BANCO_CREDITO")->AsString()};
}

void TDMMovContas::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalAfterScroll(DataSet);
    lembrarContas();
}

void TDMMovContas::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    DataSet.FieldByName("VALOR")->SetAsCurrency(rtl::Currency());
    DataSet.FieldByName("DEBITO_CONCILIADO")->SetAsInteger(0);
    DataSet.FieldByName("CREDITO_CONCILIADO")->SetAsInteger(0);
    // Written without the change event, so nothing else fills in the name; the lines below look it
    // up. If the user is not found among the employees, the name is left as it is.
    AtribuirSemOnChange(*DataSet.FieldByName("RESPONSAVEL"), ResponsavelUsuario());
    if (FDMFuncionarios && FDMFuncionarios->Localizar("CODIGO", std::to_string(Usuario.Codigo)) &&
        !FDMFuncionarios->TabelaPrincipal.IsEmpty())
        AtribuirSemOnChange(*DataSet.FieldByName("NOME_RESPONSAVEL"),
                            FDMFuncionarios->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString());
    // The new row has no accounts yet; values kept from the row before would make its number,
    // typed again, look unchanged.
    FDebito = FCredito = {};
}

// Runs while the new code is being validated, so an exception here refuses it and the field keeps
// its former value. An accepted code, or null, replaces the remembered account and rewrites that
// side's number and bank.
void TDMMovContas::validarConta(db::TField& Campo, bool Debito) {
    db::TDataSet& t = Campo.DataSet();
    TContaLembrada& lembrada = Debito ? FDebito : FCredito;
    const char* lado = Debito ? "DEBITO" : "CREDITO";
    if (Campo.IsNull()) {
        lembrada = {};
    } else {
        db::TField& outra = *t.FieldByName(Debito ? "CONTA_CREDITO" : "CONTA_DEBITO");
        // Compared only when the other side is filled in; the message names the side being typed.
        if (!outra.IsNull() && outra.AsInteger() == Campo.AsInteger())
            throw rtl::Exception(Debito ? "Conta para débito não pode ser a mesma conta para crédito"
                                        : "Conta para crédito não pode ser a mesma conta para débito");
        if (!FDMContas->Localizar("CODIGO", Campo.AsString()) || FDMContas->TabelaPrincipal.IsEmpty())
            throw rtl::Exception(rtl::Format(kNaoEncontrada, {Campo.DisplayLabel(), Campo.AsString()}));
        lembrada = {FDMContas->TabelaPrincipal.FieldByName("NUMERO")->AsString(),
                    FDMContas->TabelaPrincipal.FieldByName("NOME_BANCO")->AsString()};
    }
    // Writing the number fires numeroContaAlterado, which returns at once while this is set.
    FAtribuindoNumero = true;
    try {
        t.FieldByName(std::string("NUMCONTA_") + lado)->SetAsString(lembrada.Numero);
        t.FieldByName(std::string("BANCO_") + lado)->SetAsString(lembrada.Banco);
    } catch (...) {
        // Reset on failure too: left true, it would make numeroContaAlterado ignore each number
        // typed afterwards.
        FAtribuindoNumero = false;
        throw;
    }
    FAtribuindoNumero = false;
}

// An account number typed in place of the code selects the account that
// has it.
void TDMMovContas::numeroContaAlterado(db::TField& Campo, bool Debito) {
    if (FAtribuindoNumero) return;
    const std::string texto = rtl::Trim(Campo.AsString());
    // The number already shown for this side needs no search, so confirming it unchanged keeps the
    // selected account.
    if (texto == (Debito ? FDebito : FCredito).Numero) return;
    db::TField& codigo = *Campo.DataSet().FieldByName(Debito ? "CONTA_DEBITO" : "CONTA_CREDITO");
    if (texto.empty()) {
        // Clearing the code runs validarConta with a null, which also blanks the bank and the
        // remembered account.
        codigo.Clear();
        return;
    }
    if (!FDMContas->Localizar("NUMERO", texto) || FDMContas->TabelaPrincipal.IsEmpty())
        throw rtl::Exception(rtl::Format(kNaoEncontrada, {Campo.DisplayLabel(), texto}));
    // Assigning the code hands over to validarConta: it may still refuse the account as equal to
    // the other side, and it fills in the bank.
    codigo.SetAsInteger(FDMContas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMMovContas::AntesGravar(bool& Cancelar) {
    TDMCadastroQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    db::TIBDataSet& t = TabelaPrincipal;
    db::TField& debito = *t.FieldByName("CONTA_DEBITO");
    db::TField& credito = *t.FieldByName("CONTA_CREDITO");
    // A side without account cannot be reconciled. Setting 0 also clears its date through
    // OnChange, so this comes before the date checks below, which would otherwise refuse a mark
    // with no date on an unused side.
    if (debito.IsNull()) t.FieldByName("DEBITO_CONCILIADO")->SetAsInteger(0);
    if (credito.IsNull()) t.FieldByName("CREDITO_CONCILIADO")->SetAsInteger(0);
    if (debito.IsNull() && credito.IsNull()) {
        FocarCampoNaTela(*t.FieldByName("NUMCONTA_DEBITO"));
        throw rtl::Exception("Nenhuma conta informada");
    }
    // Cash with no counterpart is refused; GetSQLPrincipal would not list such a row after the
    // save. Cash against a bank passes.
    if ((debito.IsNull() && credito.AsInteger() == ContaCaixa) ||
        (credito.IsNull() && debito.AsInteger() == ContaCaixa)) {
        FocarCampoNaTela(*t.FieldByName("NUMCONTA_DEBITO"));
        throw rtl::Exception(
            "Movimento CAIXA inválido neste módulo.\r\n\r\nInforme a conta de contrapartida ou use o módulo "
            "\"Movimentação -> Movimento do caixa\"");
    }
    for (const char* lado : {"DEBITO", "CREDITO"}) {
        db::TField& data = *t.FieldByName(std::string(lado) + "_DATA_CONCILIACAO");
        try {
            ValidarDataConciliacao(*t.FieldByName(std::string(lado) + "_CONCILIADO"), data);
        } catch (...) {
            // Moves the focus to the date at fault, then lets the original message go on to the
            // caller.
            FocarCampoNaTela(data);
            throw;
        }
    }
    // A movement another module wrote keeps what that module wrote.
    if (t.State() == TDataSetState::dsEdit && !LancamentoEditavel())
        for (const char* c : kCamposTravados) {
            db::TField& f = *t.FieldByName(c);
            // Compares values and not whether the field was touched: 40 changed to 41 and back to
            // 40 is accepted.
            if (f.AsVariant() != f.OldValue())
                throw rtl::Exception(rtl::Format("Lançamento de outro módulo: o campo '%s' não pode ser alterado",
                                                 {f.DisplayLabel()}));
        }
}

bool TDMMovContas::Excluir() {
    db::TIBDataSet& t = TabelaPrincipal;
    // LancamentoEditavel is also false for a closed or empty table; the first two tests keep that
    // case from being reported as another module's movement.
    if (t.Active() && !t.IsEmpty() && !LancamentoEditavel())
        throw rtl::Exception("Lançamento de outro módulo não pode ser excluído neste módulo");
    return TDMCadastroQUARV::Excluir();
}

void TDMMovContas::ImprimirFicha() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (!t.Active() || t.IsEmpty()) return;
    DMRelatorio().Executar("MovContas2", {{"NUMLANCTO", t.FieldByName("NUMLANCTO")->AsVariant()}}, true);
}

void TDMMovContas::pesquisarConta(const char* Campo) {
    // A cancelled search, or one that ends on no record, leaves the movement untouched and out of
    // edit state.
    if (!FDMContas->Pesquisar() || !ModuloTemRegistro(FDMContas)) return;
    db::TIBDataSet& t = TabelaPrincipal;
    // A row already being inserted or edited goes on as it is; otherwise the edit starts here,
    // after the choice is made.
    if (!db::InEditModes(t.State())) t.Edit();
    // This assignment passes through validarConta, so picking the other side's account raises the
    // same error as typing it.
    t.FieldByName(Campo)->SetAsInteger(FDMContas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMMovContas::PesquisarContaDebito() { pesquisarConta("CONTA_DEBITO"); }
void TDMMovContas::PesquisarContaCredito() { pesquisarConta("CONTA_CREDITO"); }

void TDMMovContas::PesquisarResponsavel() {
    if (!FDMFuncionarios->Pesquisar() || !ModuloTemRegistro(FDMFuncionarios)) return;
    db::TIBDataSet& t = TabelaPrincipal;
    if (!db::InEditModes(t.State())) t.Edit();
    t.FieldByName("RESPONSAVEL")->SetAsVariant(FDMFuncionarios->TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

// Needs DataModuleCreate to have run, as FCentroCusto is created there.
void TDMMovContas::PesquisarCentroCusto() { FCentroCusto->Pesquisar(); }

}  // namespace quarv
