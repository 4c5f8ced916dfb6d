/*
 * Describes the countries table to the register framework: the constructor declares the fields and
 * the columns to write, and GetSQLPrincipal selects the same columns, so a new column must be
 * added in all three places.
 */
#include "registers/PaisesDados.h"

#include "framework/CadastrosBasicos.h"

namespace quarv {

using db::TFieldType;

TDMPaises::TDMPaises(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMPaises");
    AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1, true)->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "NOME", TFieldType::ftString, 40, "Nome");
    AdicionarCampo(TabelaPrincipal, "NACIONALIDADE", TFieldType::ftString, 20, "Gentílico");
    DefinirSQLAtualizacao(TabelaPrincipal, "PAISES", {"CODIGO", "NOME", "NACIONALIDADE"}, {"CODIGO"});
}

std::string TDMPaises::GetSQLPrincipal() { return "select CODIGO, NOME, NACIONALIDADE from PAISES"; }

}  // namespace quarv
