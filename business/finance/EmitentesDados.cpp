/*
 * Declares the issuer and account datasets and keeps the second on the current row of the first.
 * Moving to another issuer reruns the account query with that issuer's CPFCNPJ, and a new account
 * row copies the same value. CPFCNPJ is thus the one link between the two, and it is hidden in the
 * detail.
 */
#include "business/finance/EmitentesDados.h"

#include "framework/CadastrosBasicos.h"

namespace quarv {

using db::TFieldType;

TDMEmitentes::TDMEmitentes(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMEmitentes");
    db::TIBDataSet& t = TabelaPrincipal;
    AdicionarCampo(t, "CPFCNPJ", TFieldType::ftString, 18, "CPF/CNPJ", 1, true);
    AdicionarCampo(t, "NOMERAZAO", TFieldType::ftString, 120, "Nome/Razão Social");
    AdicionarCampo(t, "APELIDOFANTASIA", TFieldType::ftString, 40, "Apelido / Nome de Fantasia");
    AdicionarCampo(t, "TELEFONE", TFieldType::ftString, 15, "Telefone");
    AdicionarCampo(t, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    DefinirSQLAtualizacao(t, "EMITENTES", {"CPFCNPJ", "NOMERAZAO", "APELIDOFANTASIA", "TELEFONE", "OBSERVACOES"},
                          {"CPFCNPJ"});

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "CPFCNPJ", TFieldType::ftString, 18, "CPF/CNPJ", 1, true)->Visible = false;
    // Whichever of the three columns is filled last can complete a repeated account, so each runs
    // the same check. With 237/0400/1 present, CONTA = 1 in another 237/0400 row is refused at
    // that assignment.
    for (auto [nome, tamanho, rotulo] : {std::tuple{"NUMBANCO", 3, "Nº Banco"}, std::tuple{"AGENCIA", 4, "Agência"},
                                         std::tuple{"CONTA", 10, "Conta"}})
        AdicionarCampo(d, nome, TFieldType::ftFixedChar, tamanho, rotulo, 1, true)->OnValidate =
            [this](db::TField& f) { ValidarDetalheDuplicado(f); };
    d.SelectSQL().SetText(
        "select CPFCNPJ, NUMBANCO, AGENCIA, CONTA\n"
        "from CONTASEMIT where CPFCNPJ = :CPFCNPJ\n"
        "order by CPFCNPJ, NUMBANCO, AGENCIA, CONTA");
    // The four columns are both the data and the key: a row is identified by its whole content.
    DefinirSQLAtualizacao(d, "CONTASEMIT", {"CPFCNPJ", "NUMBANCO", "AGENCIA", "CONTA"},
                          {"CPFCNPJ", "NUMBANCO", "AGENCIA", "CONTA"});
}

std::string TDMEmitentes::GetSQLPrincipal() { return "select * from EMITENTES"; }

std::string TDMEmitentes::GetTabelaLog() { return "EMITENTES"; }

void TDMEmitentes::abrirContas() {
    // The parameter is read when the query opens, so the dataset is closed first; left open it
    // would go on showing the previous issuer's rows.
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("CPFCNPJ")->SetAsString(TabelaPrincipal.FieldByName("CPFCNPJ")->AsString());
    TabelaDetalhe.Open();
}

void TDMEmitentes::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // A reopening in the middle of a save would replace the account rows being stored.
    if (!GetGravando()) abrirContas();
}

void TDMEmitentes::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("CPFCNPJ"), TabelaPrincipal.FieldByName("CPFCNPJ")->AsVariant());
}

}  // namespace quarv
