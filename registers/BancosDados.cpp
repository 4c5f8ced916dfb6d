/*
 * Binds the banks table to its two fields and its SQL, and refuses a number already registered at
 * the moment the field receives it. The check hangs on the field's OnValidate, so a number set by
 * NovoComNumero goes through it just as a typed one does.
 */
#include "registers/BancosDados.h"

#include "framework/CadastrosBasicos.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace quarv {

using db::TFieldType;

TDMBancos::TDMBancos(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMBancos");
    db::TField* numero = AdicionarCampo(TabelaPrincipal, "NUMBANCO", TFieldType::ftFixedChar, 3, "Nº Banco", 1, true);
    numero->OnValidate = [this](db::TField& f) { NUMBANCOValidate(f); };
    AdicionarCampo(TabelaPrincipal, "NOME", TFieldType::ftString, 30, "Nome", 0, true);
    DefinirSQLAtualizacao(TabelaPrincipal, "BANCOS", {"NUMBANCO", "NOME"}, {"NUMBANCO"});
}

std::string TDMBancos::GetSQLPrincipal() { return "select NUMBANCO, NOME from BANCOS"; }

std::string TDMBancos::GetTabelaLog() { return "BANCOS"; }

void TDMBancos::NovoComNumero(const std::string& Numero) {
    Novo();
    // Novo comes first because the number can only be written into an open record.
    TabelaPrincipal.FieldByName("NUMBANCO")->SetAsString(Numero);
    FocarCampoNaTela(*TabelaPrincipal.FieldByName("NOME"));
}

void TDMBancos::NUMBANCOValidate(db::TField& Campo) {
    // A bank being edited that gets its own stored number back is no duplicate.
    if (TabelaPrincipal.State() == db::TDataSetState::dsEdit && !Campo.OldValue().IsNull() &&
        Campo.OldValue().AsString() == Campo.AsString())
        return;
    // The exception stops the assignment, so a new record's number stays null.
    if (!ChavePrincipalDisponivel())
        throw rtl::Exception(rtl::Format("%s '%s' já está cadastrado", {Campo.DisplayLabel(), Campo.AsString()}));
}

}  // namespace quarv
