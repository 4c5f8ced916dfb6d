/*
 * Defines a read-only data module over FUNCIONARIOS, joined to the person, address, city and team.
 * The constructor creates the fields and GetSQLPrincipal builds the query that fills them, so a
 * column has to be present in both under the same name. Two flags, for inactive people and for
 * sellers only, are read when the query text is built, so a changed flag shows only in a query
 * built afterwards.
 */
#include "registers/FuncionariosDados.h"

#include "common/FuncoesSQL.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"

namespace quarv {

using db::TFieldType;

namespace {

struct TComissaoFuncionario {
    const char* Campo;
    const char* Rotulo;
};
// One entry gives both a field and a column of the query, so the two cannot drift apart.
// COMISSAOV, for example, becomes a field with Origin FU.COMISSAOV and the select line ",
// FU.COMISSAOV". Campo must therefore be a real column of FUNCIONARIOS.
constexpr TComissaoFuncionario kComissoesFuncionario[] = {
    {"COMISSAOV", "Comissão (À Vista)"},
    {"COMISSAOP", "Comissão (À Prazo)"},
    {"COMISSAOPR", "Comissão (Promoção)"},
    {"COMISSAOVD", "Comissão (À Vista com Desconto)"},
    {"COMISSAOPD", "Comissão (A Prazo com Desconto)"},
    {"COMISSAOPRD", "Comissão (Promoção com Desconto)"},
    {"COMISSAOS", "Comissão Serviços"},
    {"COMISSAOC", "Comissão de Cobrança"},
};

}  // namespace

TDMFuncionarios::TDMFuncionarios(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMPessoas(AOwner, BancoDados, ModoInterno) {
    SetName("DMFuncionarios");
    AdicionarCamposPessoa(TabelaPrincipal, {"CODIGO", "SITUACAO", "TIPO_PESSOA"});
    TabelaPrincipal.FieldByName("CODIGO")->SetDisplayLabel("Funcionário");
    // The comparison goes through std::string because == between two const char* compares
    // addresses, not text. A name added to this list without its own test would get the last
    // label, Cobrador.
    for (const char* c : {"VENDEDOR", "USUARIO", "COBRADOR"})
        AdicionarCampo(TabelaPrincipal, c, TFieldType::ftFixedChar, 1, c == std::string("VENDEDOR") ? "Vendedor"
                                                                       : c == std::string("USUARIO") ? "Usuario"
                                                                                                      : "Cobrador")
            ->Origin = std::string("FU.") + c;
    AdicionarCampo(TabelaPrincipal, "MASTER", TFieldType::ftInteger, 0, "Master")->Origin = "FU.MASTER";
    AdicionarCampo(TabelaPrincipal, "INTERMEDIADOR", TFieldType::ftInteger, 0, "Intermediador")->Origin =
        "FU.INTERMEDIADOR";
    AdicionarCamposPessoa(TabelaPrincipal,
                          {"NOME_RAZAOSOCIAL", "APELIDO_FANTASIA", "CPF_CNPJ", "RG_IE", "ENDERECO", "LOGRADOURO",
                           "NUMERO", "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE", "NOME_CIDADE", "UF", "TELEFONE", "FAX",
                           "CELULAR", "EMAIL", "CONTATO", "SALDO"});
    AdicionarCampo(TabelaPrincipal, "DATAADM", TFieldType::ftDate, 0, "Data de admissão")->Origin = "FU.DATAADM";
    AdicionarCampo(TabelaPrincipal, "DATAAFAST", TFieldType::ftDate, 0, "Data de afastamento")->Origin = "FU.DATAAFAST";
    db::TField* f = AdicionarCampo(TabelaPrincipal, "SALARIO", TFieldType::ftBCD, 4, "Salário");
    f->Origin = "FU.SALARIO";
    f->DisplayFormat = ",0.00";
    AdicionarCampo(TabelaPrincipal, "CARGO", TFieldType::ftString, 60, "Cargo")->Origin = "FU.CARGO";
    AdicionarCampo(TabelaPrincipal, "CONJNOME", TFieldType::ftString, 120, "Cônjuge")->Origin = "FU.CONJNOME";
    AdicionarCampo(TabelaPrincipal, "QUANTFILHOS", TFieldType::ftInteger, 0, "Filhos")->Origin = "FU.QUANTFILHOS";
    f = AdicionarCampo(TabelaPrincipal, "EQUIPE", TFieldType::ftInteger, 0, "Equipe");
    f->Origin = "FU.EQUIPE";
    // Pads with zeros for display only: team 7 is shown as 00007 and stays the integer 7.
    f->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "NOME_EQUIPE", TFieldType::ftString, 30, "Nome da equipe")->Origin =
        "EQ.NOME_EQUIPE";
    for (const TComissaoFuncionario& c : kComissoesFuncionario) {
        f = AdicionarCampo(TabelaPrincipal, c.Campo, TFieldType::ftFloat, 0, c.Rotulo);
        f->Origin = std::string("FU.") + c.Campo;
        f->DisplayFormat = "##0.##%";
    }
    // A look-up only: the person and the employee rows are written by the
    // people register.
    TabelaPrincipal.GeneratorField = {};
    TabelaPrincipal.ReadOnly = true;
}

// FUNCIONARIOS leads and the rest are left joins, so an employee without a team, address or city
// is still listed, with nulls in those columns.
std::string TDMFuncionarios::GetSQLPrincipal() {
    std::string sql =
        "select PE.CODIGO\n, PE.SITUACAO\n, PE.TIPO_PESSOA\n, FU.VENDEDOR\n, FU.USUARIO\n, FU.MASTER\n, FU.COBRADOR\n"
        ", FU.INTERMEDIADOR\n, PE.NOME_RAZAOSOCIAL\n, PE.APELIDO_FANTASIA\n, PE.CPF_CNPJ\n, PE.RG_IE\n, PE.ENDERECO\n"
        ", EN.LOGRADOURO\n, EN.NUMERO\n, EN.COMPLEMENTO\n, EN.BAIRRO\n, EN.CEP\n, EN.CIDADE\n, CI.CIDADE NOME_CIDADE\n"
        ", CI.UF\n, PE.TELEFONE\n, PE.FAX\n, PE.CELULAR\n, PE.EMAIL\n, PE.CONTATO\n, PE.SALDO\n, FU.DATAADM\n"
        ", FU.DATAAFAST\n, FU.SALARIO\n, FU.CARGO\n, FU.CONJNOME\n, FU.QUANTFILHOS\n, FU.EQUIPE\n, EQ.NOME_EQUIPE\n";
    // Every line here starts with a comma, which is why the fixed part above ends without one and
    // "from" can follow directly.
    for (const TComissaoFuncionario& c : kComissoesFuncionario) sql += std::string(", FU.") + c.Campo + "\n";
    sql += "from FUNCIONARIOS FU\nleft join EQUIPES_FUNCIONARIOS EQ on (EQ.CODIGO = FU.EQUIPE)\n"
           "left join PESSOAS PE on (PE.CODIGO = FU.CODIGO)\nleft join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)";
    // The condition is on the left-joined PESSOAS, so with inactive people hidden an employee
    // without a person row drops out too: null = 0 is not true in SQL.
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "PE.SITUACAO = 0");
    // Adds to the condition above instead of replacing it: with both in force, only active sellers
    // are listed.
    if (FSomenteVendedores) AdicionarCondicao(sql, ccAnd, "FU.VENDEDOR = 'S'");
    return sql;
}

void TDMFuncionarios::DataModuleCreate() {
    TDMPessoas::DataModuleCreate();
    FUsuario = Usuario.Codigo;
    // Overwrites whatever the flag held, so SetMostrarInativos(false) has effect only when called
    // after this method.
    FMostrarInativos = true;
    // Detail tables follow the cursor only outside internal mode, which spares a module used just
    // for look-ups those extra openings.
    FAbrirDetalhesAoRolar = !FModoInterno;
    // Rows with SITUACAO 1 are marked in silver, since inactive employees are listed by default
    // and must be told apart.
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::clSilver, "Inativo");
}

}  // namespace quarv
