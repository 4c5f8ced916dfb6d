/*
 * Builds a look-up of people with their main address, city and balance, read by one select that
 * serves both the list and the re-read of a single row. The constructor adds the fields first,
 * because the select's column list is derived from them. The filters for inactive people and for
 * other sellers' clients are appended each time the main SQL is asked for, so a changed option or
 * right takes effect then.
 */
#include "registers/Pessoas2Dados.h"

#include "common/FuncoesSQL.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"

namespace quarv {

namespace {

constexpr const char* kColunas[] = {
    "CODIGO",  "SITUACAO",    "TIPO_PESSOA", "NOME_RAZAOSOCIAL", "APELIDO_FANTASIA", "CPF_CNPJ", "RG_IE",
    "DOC_ESTRANGEIRO", "IM",  "SUFRAMA",     "IE_PRODUTOR",      "ENDERECO",         "LOGRADOURO", "NUMERO",
    "COMPLEMENTO", "BAIRRO",  "CEP",         "CIDADE",           "NOME_CIDADE",      "UF",       "TELEFONE",
    "FAX",     "CELULAR",     "EMAIL",       "CONTATO",          "SALDO"};

// Turns the fields into a column list, adding an alias where the names differ: PE.TELEFONE for
// TELEFONE stays as it is, while CI.CIDADE for NOME_CIDADE becomes "CI.CIDADE NOME_CIDADE". CODIGO
// is skipped because it already opens the select.
std::string selectPessoas2(const db::TDataSet& Tabela) {
    std::string sql = "select PE.CODIGO";
    for (const db::TField* f : Tabela.Fields()) {
        if (f->Calculated() || f->FieldName() == "CODIGO") continue;
        const std::string& o = f->Origin;
        const std::string semAlias = o.substr(o.find('.') == std::string::npos ? 0 : o.find('.') + 1);
        sql += "\n, " + o + (semAlias == f->FieldName() ? std::string() : " " + f->FieldName());
    }
    return sql + "\nfrom PESSOAS PE\n"
                 "left join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
                 "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
                 "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)";
}

}  // namespace

TDMPessoas2::TDMPessoas2(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMPessoas(AOwner, BancoDados, ModoInterno) {
    SetName("DMPessoas2");
    AdicionarCamposPessoa(TabelaPrincipal, {std::begin(kColunas), std::end(kColunas)});
    // Added by hand because the shared column table has no COMISSAOI and would throw. It must come
    // before the refresh select is built below, or that select would lack it.
    db::TField* comissao =
        AdicionarCampo(TabelaPrincipal, "COMISSAOI", db::TFieldType::ftFloat, 0, "Comissão de indicação");
    comissao->Origin = "PE.COMISSAOI";
    comissao->DisplayFormat = ",0.####%";
    // The row read back after a save, or by a refresh, with its balance and
    // address as the select gives them.
    DefinirSQLAtualizacao(TabelaPrincipal, "PESSOAS",
                          {"CODIGO", "APELIDO_FANTASIA", "CELULAR", "CONTATO", "CPF_CNPJ", "EMAIL", "ENDERECO", "FAX",
                           "NOME_RAZAOSOCIAL", "RG_IE", "TELEFONE", "SITUACAO", "TIPO_PESSOA", "DOC_ESTRANGEIRO",
                           "IE_PRODUTOR"},
                          {"CODIGO"}, selectPessoas2(TabelaPrincipal) + "\nwhere PE.CODIGO = :CODIGO");
}

std::string TDMPessoas2::GetSQLPrincipal() {
    std::string sql = selectPessoas2(TabelaPrincipal);
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "PE.SITUACAO = 0");
    // The condition names the alias CL, so it depends on the left join to CLIENTES.
    if (const std::string c = CondicaoClientesVisiveis(); !c.empty()) AdicionarCondicao(sql, ccAnd, c);
    return sql;
}

void TDMPessoas2::DataModuleCreate() {
    TDMPessoas::DataModuleCreate();
    FUsuario = Usuario.Codigo;
    FMostrarInativos = true;
    FAbrirDetalhesAoRolar = !FModoInterno;
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::clSilver, "Inativo");
    AplicarDireitoSaldo();
}

// The result stays -1 unless a row with a value is read, so a missing row and a null look the same
// to the caller.
int TDMPessoas2::GetSituacaoPromocional() {
    int situacao = -1;
    ConsultarLinhas(
        "select SITUACAO_PROMOCIONAL from CONVENIO where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigoPessoa()); },
        [&](db::TIBSQL& q) {
            if (!q.Fields(0)->IsNull()) situacao = q.Fields(0)->AsInteger();
        },
        FBancoDados);
    return situacao;
}

}  // namespace quarv
