/*
 * Keeps the document types and the account each one proposes, and works out an account's next
 * cheque number. The account can be entered by code, by number or through the search. All three
 * ways end in writing CONTA, whose validation looks the account up in FDMContas and fills in the
 * number and the bank's name. FNumeroConta remembers the last accepted number so that the two
 * validations do not chase each other.
 */
#include "business/finance/TipoDocumentoDados.h"

#include "business/finance/ContasDados.h"
#include "common/FuncoesSQL.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TFieldType;

TDMTipoDocumento::TDMTipoDocumento(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMTipoDocumento");
    db::TIBDataSet& t = TabelaPrincipal;
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* origem,
                     int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag, obrigatorio);
    };
    campo("PREFIXO", TFieldType::ftFixedChar, 3, "Prefixo", "TD.PREFIXO", 1, true);
    campo("DESCRICAO", TFieldType::ftString, 40, "Descrição", "TD.DESCRICAO");
    campo("DC", TFieldType::ftFixedChar, 1, "D/C", "TD.DC", 0, true);
    campo("CONTA", TFieldType::ftInteger, 0, "Conta", "TD.CONTA")->OnValidate = [this](db::TField& f) {
        validarConta(f);
    };
    campo("NUMERO_CONTA", TFieldType::ftString, 10, "Número", "CT.NUMERO")->OnValidate = [this](db::TField& f) {
        validarNumeroConta(f);
    };
    campo("DESCRICAO_CONTA", TFieldType::ftString, 30, "Descrição", "BA.NOME");
    // NUMERO_CONTA and DESCRICAO_CONTA are left out of the written columns because they are joined
    // in from CONTAS and BANCOS for display.
    DefinirSQLAtualizacao(t, "TIPO_DOCUMENTO", {"PREFIXO", "DESCRICAO", "DC", "CONTA"}, {"PREFIXO"},
                          GetSQLPrincipal() + "\nwhere TD.PREFIXO = :PREFIXO");
}

std::string TDMTipoDocumento::GetSQLPrincipal() {
    // Left joins, so that a type without an account, or an account without a bank, still appears.
    return "select TD.PREFIXO\n, TD.DESCRICAO\n, TD.DC\n, TD.CONTA\n, CT.NUMERO NUMERO_CONTA\n, BA.NOME DESCRICAO_CONTA\n"
           "from TIPO_DOCUMENTO TD\nleft join CONTAS CT on (CT.CODIGO = TD.CONTA)\n"
           "left join BANCOS BA on (BA.NUMBANCO = CT.NUMBANCO)";
}

void TDMTipoDocumento::DataModuleCreate() {
    TDMCadastroQUARV::DataModuleCreate();
    FDMContas = ui::New<TDMContas>(this, FBancoDados, 0);
    FDMContas->SetModoInterno(true);
    FDMContas->SetIncluirContaCaixa(true);
}

void TDMTipoDocumento::AoAlterarBancoDados() {
    TDMCadastroQUARV::AoAlterarBancoDados();
    // FDMContas stays null until DataModuleCreate has run, and the database may be changed before
    // that.
    if (FDMContas) FDMContas->SetBancoDados(FBancoDados);
}

void TDMTipoDocumento::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("DC"), std::string("D"));
    // Without this, typing the number last used on another record would count as unchanged, and
    // CONTA would stay empty on the new one.
    FNumeroConta.clear();
}

void TDMTipoDocumento::validarConta(db::TField& Campo) {
    std::string numero, banco;
    if (!Campo.IsNull()) {
        if (!FDMContas->Localizar("CODIGO", std::to_string(Campo.AsInteger())) || FDMContas->TabelaPrincipal.IsEmpty())
            throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), Campo.AsString()}));
        numero = FDMContas->TabelaPrincipal.FieldByName("NUMERO")->AsString();
        banco = FDMContas->TabelaPrincipal.FieldByName("NOME_BANCO")->AsString();
        FDMContas->TabelaPrincipal.Close();
    }
    // Set before NUMERO_CONTA is written: if that write triggers validarNumeroConta, it finds the
    // number already accepted and returns without a second lookup. A null CONTA arrives here with
    // both texts empty and so clears the number and the name.
    FNumeroConta = numero;
    db::TField* n = TabelaPrincipal.FieldByName("NUMERO_CONTA");
    if (n->AsString() != numero) AtribuirCalculado(*n, numero);
    AtribuirCalculado(*TabelaPrincipal.FieldByName("DESCRICAO_CONTA"), banco);
}

void TDMTipoDocumento::validarNumeroConta(db::TField& Campo) {
    const std::string numero = Campo.AsString();
    if (numero == FNumeroConta) return;
    if (rtl::Trim(numero).empty() || !FDMContas->Localizar("NUMERO", numero) || FDMContas->TabelaPrincipal.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), numero}));
    // The code is copied out first because writing CONTA runs validarConta, which searches again
    // in this same FDMContas. For "1111-1" belonging to account 9, CONTA becomes 9 and the bank's
    // name follows from there.
    const int codigo = FDMContas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    FDMContas->TabelaPrincipal.Close();
    TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(codigo);
}

void TDMTipoDocumento::PesquisarConta() {
    if (FDMContas->Pesquisar() && !FDMContas->TabelaPrincipal.IsEmpty()) {
        // Editing starts only after an account has been chosen, so a cancelled search leaves the
        // record as it was.
        if (!EmEdicao()) Alterar();
        TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(FDMContas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    }
}

int ProximoNumeroCheque(int Conta, db::TIBDatabase* BancoDados) {
    std::string maior;
    ConsultarLinhas(
        "select MAX(NUMCHEQUE) from CHEQUES where CONTA = :CONTA",
        [&](db::TIBSQL& q) { q.ParamByName("CONTA")->SetAsInteger(Conta); },
        [&](db::TIBSQL& q) { maior = q.Fields(0)->IsNull() ? std::string() : q.Fields(0)->AsString(); }, BancoDados);
    // MAX over no rows gives one null row, so maior stays empty, the conversion falls back to 0
    // and the first number is 1. A highest cheque of 123456 gives 123457.
    return rtl::StrToIntDef(rtl::Trim(maior.substr(0, std::min<size_t>(6, maior.size()))), 0) + 1;
}

}  // namespace quarv
