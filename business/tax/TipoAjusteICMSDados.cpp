/*
 * Supplies two lookup registers, ICMS adjustment codes and ICMS obligation types. Each constructor
 * declares the fields that its GetSQLPrincipal selects. The adjustment codes are also narrowed to
 * the company's state and get a highlight rule when the module is created.
 */
#include "business/tax/TipoAjusteICMSDados.h"

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

using db::TFieldType;

namespace {
constexpr ui::TColor prata = 12632256;   // silver
constexpr uint8_t menorQue = 1;
}  // namespace

TDMTipoAjusteICMS::TDMTipoAjusteICMS(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMTipoAjusteICMS");
    AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftFixedChar, 10, "Código", 1, true);
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 340, "Descrição");
    AdicionarCampo(TabelaPrincipal, "UF", TFieldType::ftFixedChar, 2, "UF");
    AdicionarCampo(TabelaPrincipal, "DATA_INICIAL", TFieldType::ftDate, 0, "Data inicial");
    AdicionarCampo(TabelaPrincipal, "DATA_FINAL", TFieldType::ftDate, 0, "Data final");
    DefinirSQLAtualizacao(TabelaPrincipal, "TIPO_AJUSTE_ICMS", {"CODIGO", "DESCRICAO", "UF", "DATA_INICIAL", "DATA_FINAL"},
                          {"CODIGO"});
}

void TDMTipoAjusteICMS::DataModuleCreate() {
    TDMCadastro::DataModuleCreate();
    // Codes that ended before the shop's day, in silver.
    const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados ? FBancoDados : GetBancoDados());
    // The day is worked out once, at creation, and handed over as a fixed value; DiaLojaPadrao
    // gets the module's own database when it has one, otherwise the one from GetBancoDados.
    AdicionarRegistroDestacado("DATA_FINAL", menorQue, rtl::Variant::FromDate(hoje), prata, "Expirado");
}

// The company's state, bound: the state text goes into the statement only
// once checked as two letters.
std::string TDMTipoAjusteICMS::GetSQLPrincipal() {
    std::string uf = Parametros().GetUF();
    bool valida = uf.size() == 2;
    // Lower case passes too and goes into the statement unchanged. "SP" is accepted; "S1" has the
    // right length but fails on its second character.
    for (char c : uf) valida = valida && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    // The statement stays well formed, and "--" cannot equal a state of two letters, so no state's
    // codes are listed by mistake.
    if (!valida) uf = "--";
    return "select CODIGO, DESCRICAO, UF, DATA_INICIAL, DATA_FINAL from TIPO_AJUSTE_ICMS where UF = '" + uf + "'";
}

TDMObrigacaoICMS::TDMObrigacaoICMS(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMObrigacaoICMS");
    AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftFixedChar, 3, "Código", 1, true);
    // Unlike the class above, no update statement is defined for this table.
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 120, "Descrição");
}

std::string TDMObrigacaoICMS::GetSQLPrincipal() { return "select CODIGO, DESCRICAO from TIPO_OBRIGACAO_ICMS"; }

}  // namespace quarv
