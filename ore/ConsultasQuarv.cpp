/*
 * Describes each register to the framework in two halves that have to agree: the constructor lists
 * the fields with the table alias they come from, and GetSQLPrincipal gives the select that uses
 * those same aliases. The inactive filter is added while the text is built, so changing the flag
 * affects only a select asked for afterwards. PesquisarCodigo works on any of the three, since
 * each names its key field CODIGO.
 */
#include "ore/ConsultasQuarv.h"

#include "common/FuncoesSQL.h"
#include "framework/CadastrosBasicos.h"
#include "ore/UnitDados.h"
#include "platform/db/DB.h"

namespace quarv::vovozez {

using db::TFieldType;

namespace {
// The code (the key, "00000") and the two names of a person.
void CamposPessoa(db::TDataSet& Tabela, const char* RotuloCodigo, const char* OrigemCodigo) {
    db::TField* f = AdicionarCampoOrigem(Tabela, "CODIGO", TFieldType::ftInteger, 0, RotuloCodigo, OrigemCodigo, 1);
    f->DisplayFormat = "00000";
    AdicionarCampoOrigem(Tabela, "NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome / Razão Social",
                         "PE.NOME_RAZAOSOCIAL");
    AdicionarCampoOrigem(Tabela, "APELIDO_FANTASIA", TFieldType::ftString, 60, "Apelido / Nome de Fantasia",
                         "PE.APELIDO_FANTASIA");
}
}  // namespace

// A connection passed in wins; otherwise the one held by DMDados is used, and while DMDados does
// not exist the base receives a null connection.
TDMConsultaQuarv::TDMConsultaQuarv(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados ? BancoDados : (DMDados ? &DMDados->BDQuarv() : nullptr), ModoInterno) {}

TDMCooperados::TDMCooperados(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMConsultaQuarv(AOwner, BancoDados, ModoInterno) {
    SetName("DMCooperados");
    CamposPessoa(TabelaPrincipal, "Código", "CO.CODIGO");
    AdicionarCampoOrigem(TabelaPrincipal, "MATRICULA", TFieldType::ftString, 15, "Matrícula", "CO.MATRICULA");
}

std::string TDMCooperados::GetSQLPrincipal() {
    std::string sql =
        "select CO.CODIGO\n, PE.NOME_RAZAOSOCIAL\n, PE.APELIDO_FANTASIA\n, CO.MATRICULA\nfrom COOPERADOS CO\n"
        "inner join PESSOAS PE on (PE.CODIGO = CO.CODIGO)";
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "PE.SITUACAO = 0");
    return sql;
}

TDMCliente::TDMCliente(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMConsultaQuarv(AOwner, BancoDados, ModoInterno) {
    SetName("DMCliente");
    CamposPessoa(TabelaPrincipal, "Cliente", "CL.CODIGO");
    AdicionarCampoOrigem(TabelaPrincipal, "CIDADE", TFieldType::ftString, 30, "Cidade", "CI.CIDADE");
    AdicionarCampoOrigem(TabelaPrincipal, "UF", TFieldType::ftString, 2, "UF", "CI.UF");
}

std::string TDMCliente::GetSQLPrincipal() {
    std::string sql =
        "select CL.CODIGO\n, PE.NOME_RAZAOSOCIAL\n, PE.APELIDO_FANTASIA\n, CI.CIDADE\n, CI.UF\nfrom CLIENTES CL\n"
        "inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\ninner join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)";
    // Added whatever the inactive flag says, so a client in 'N' stays out even when inactive rows
    // are shown. A null CL.SITUACAO is left out as well, because the comparison is then unknown.
    AdicionarCondicao(sql, ccAnd, "CL.SITUACAO <> 'N'");
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "PE.SITUACAO = 0");
    return sql;
}

TDMProduto::TDMProduto(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMConsultaQuarv(AOwner, BancoDados, ModoInterno) {
    SetName("DMProduto");
    AdicionarCampoOrigem(TabelaPrincipal, "CODIGO", TFieldType::ftString, 16, "Código", "PRODUTOS.CODIGO", 1);
    AdicionarCampoOrigem(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 60, "Descrição", "PRODUTOS.DESCRICAO");
}

std::string TDMProduto::GetSQLPrincipal() {
    // No alias is given to the table, so the field origins and the condition below use its full
    // name.
    std::string sql = "select CODIGO\n, DESCRICAO\nfrom PRODUTOS";
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "PRODUTOS.SITUACAO = 'A'");
    return sql;
}

std::string PesquisarCodigo(TDMCadastro& DM) {
    // The current row is looked at only after Pesquisar returns true, so a row left from an
    // earlier search is not taken for a choice.
    if (!DM.Pesquisar() || DM.TabelaPrincipal.IsEmpty()) return {};
    return DM.TabelaPrincipal.FieldByName("CODIGO")->AsString();
}

}  // namespace quarv::vovozez
