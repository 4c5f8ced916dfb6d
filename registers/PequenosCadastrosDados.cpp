/*
 * Holds the data modules of three small registers, teams, price lists and standard texts, and the
 * SQL that gathers the data for contracts. Each constructor declares the fields, the columns to
 * write with their key, and the generator tied to CODIGO; GetSQLPrincipal gives the select for the
 * list. Field names must agree between these places. Small code fields show a number with its
 * meaning through OnGetText, while the stored value stays a plain integer. TDMTextos also keeps a
 * contract query, which it uses to list the field names available.
 */
#include "registers/PequenosCadastrosDados.h"

#include <functional>

#include "common/FuncoesSQL.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/Format.h"

namespace quarv {

using db::TField;
using db::TFieldType;

namespace {

// A commission column of FUNCIONARIOS and the label its sum carries in the teams register.
struct TComissaoEquipe {
    const char* Campo;
    const char* Rotulo;
};
// Drives both the select and the field list of the teams, so a line added here reaches both. Campo
// must be a real column of FUNCIONARIOS.
constexpr TComissaoEquipe kComissoesEquipe[] = {
    {"COMISSAOV", "Comissão peças à vista"},
    {"COMISSAOP", "Comissão peças a prazo"},
    {"COMISSAOPR", "Comissão peças em promoção"},
    {"COMISSAOVD", "Comissão peças à vista com desconto"},
    {"COMISSAOPD", "Comissão peças a prazo com desconto"},
    {"COMISSAOPRD", "Comissão peças em promoção com desconto"},
    {"COMISSAOS", "Comissão de serviços"},
    {"COMISSAOC", "Comissão de cobrança"},
};

// Builds the list of all teams or, with refresh, the same columns for the one team in :CODIGO, so
// that a reread row matches the listed ones.
std::string selectEquipes(bool refresh) {
    std::string sql = "select EQ.CODIGO\n, EQ.NOME_EQUIPE\n";
    // Adds up the members' values, with null as 0: members with 2.5, null and 1 give 3.5.
    for (const TComissaoEquipe& c : kComissoesEquipe)
        sql += std::string(", cast(sum(coalesce(V.") + c.Campo + ", 0)) as DM_COMISSAO) " + c.Campo + "\n";
    // A team without members is listed too (sums of 0), so it can get its
    // first member.
    sql += "from EQUIPES_FUNCIONARIOS EQ\nleft join FUNCIONARIOS V on (V.EQUIPE = EQ.CODIGO)\n";
    // The filter has to come before the "group by" appended below.
    if (refresh) sql += "where EQ.CODIGO = :CODIGO\n";
    return sql + "group by EQ.CODIGO, EQ.NOME_EQUIPE";
}

// "0-Normal" style texts of small code fields; the edit text stays the number.
void textoCodigo(TField& f, const std::function<std::string(int)>& nome) {
    // The function is captured by copy, since the event runs long after the parameter is gone. A
    // value of 1 named "Inativo" reads "1-Inativo" on display and "1" in editing; null gives an
    // empty text.
    f.OnGetText = [nome](TField& c, std::string& t, bool exibir) {
        if (c.IsNull()) {
            t.clear();
            return;
        }
        t = exibir ? std::to_string(c.AsInteger()) + "-" + nome(c.AsInteger()) : c.AsString();
    };
}

}  // namespace

// ---- Teams -----------------------------------------------------------------------

TDMEquipesFuncionarios::TDMEquipesFuncionarios(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMEquipesFuncionarios");
    TField* f = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1, true);
    // Carries the alias of selectEquipes, because the statement joins two tables.
    f->Origin = "EQ.CODIGO";
    f->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "NOME_EQUIPE", TFieldType::ftString, 30, "Nome da Equipe", 0, true)->Origin =
        "EQ.NOME_EQUIPE";
    for (const TComissaoEquipe& c : kComissoesEquipe) {
        f = AdicionarCampo(TabelaPrincipal, c.Campo, TFieldType::ftBCD, 4, c.Rotulo);
        f->DisplayFormat = "##0.##%";
        // These are sums over the members, not columns of the team, so they are also left out of
        // the columns written below.
        f->ReadOnly = true;
    }
    DefinirSQLAtualizacao(TabelaPrincipal, "EQUIPES_FUNCIONARIOS", {"CODIGO", "NOME_EQUIPE"}, {"CODIGO"},
                          selectEquipes(true));
    TabelaPrincipal.GeneratorField.Generator = "GEN_EQUIPES_FUNCIONARIOS_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
}

std::string TDMEquipesFuncionarios::GetSQLPrincipal() { return selectEquipes(false); }

// ---- Price lists --------------------------------------------------------------------

TDMPrecos::TDMPrecos(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno, bool MostrarInativos)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno), FMostrarInativos(MostrarInativos) {
    SetName("DMPrecos");
    TField* f = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Preço", 1, true);
    f->DisplayFormat = "00000";
    // The same expression as in the select, so a null situation counts as 0 here too.
    AdicionarCampo(TabelaPrincipal, "SITUACAO", TFieldType::ftInteger, 0, "Situação")->Origin =
        "coalesce(SITUACAO, 0)";
    textoCodigo(*TabelaPrincipal.FieldByName("SITUACAO"), [](int v) {
        // A value other than 0 and 1 gets no name: 2 shows as "2-".
        return v == 0 ? std::string("Normal") : v == 1 ? std::string("Inativo") : std::string();
    });
    // Shown narrower than the forty letters it holds (a list's name is a
    // few words): the search shows every column in its window.
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 40, "Descrição", 0, true)->DisplayWidth = 24;
    for (const char* c : {"MOSTRAR_NA_CONSULTA", "PERMITIR_DESCONTO"}) {
        // c is a plain character pointer, so one side must be a std::string for the comparison to
        // look at the letters and not at addresses.
        f = AdicionarCampo(TabelaPrincipal, c, TFieldType::ftInteger, 0,
                           c == std::string("MOSTRAR_NA_CONSULTA") ? "Mostrar na consulta" : "Permitir desconto");
        textoCodigo(*f, [](int v) { return std::string(v != 0 ? "Sim" : "Não"); });
    }
    // The last statement rereads one row and repeats the coalesce of GetSQLPrincipal; without it a
    // null situation would change its look after a refresh.
    DefinirSQLAtualizacao(TabelaPrincipal, "PRECOS",
                          {"CODIGO", "SITUACAO", "DESCRICAO", "MOSTRAR_NA_CONSULTA", "PERMITIR_DESCONTO"}, {"CODIGO"},
                          "select CODIGO, coalesce(SITUACAO, 0) SITUACAO, DESCRICAO, MOSTRAR_NA_CONSULTA, "
                          "PERMITIR_DESCONTO from PRECOS where CODIGO = :CODIGO");
    TabelaPrincipal.GeneratorField.Generator = "GEN_PRECOS_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
}

std::string TDMPrecos::GetSQLPrincipal() {
    std::string sql =
        "select CODIGO\n, coalesce(SITUACAO, 0) SITUACAO\n, DESCRICAO\n, MOSTRAR_NA_CONSULTA\n, PERMITIR_DESCONTO\n"
        "from PRECOS";
    // Rows with a null situation stay in the list, since they count as normal.
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "coalesce(SITUACAO, 0) = 0");
    return sql;
}

void TDMPrecos::DataModuleCreate() {
    TDMCadastroQUARV::DataModuleCreate();
    // Inactive is 1 in price lists but 0 in standard texts. Such rows reach the list only when the
    // module was built with MostrarInativos.
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), static_cast<ui::TColor>(12632256), "Inativo");
}

void TDMPrecos::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    for (const char* c : {"SITUACAO", "MOSTRAR_NA_CONSULTA", "PERMITIR_DESCONTO"}) DataSet.FieldByName(c)->SetAsInteger(0);
}

// ---- Standard texts -------------------------------------------------------------

TDMTextos::TDMTextos(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMTextos");
    TField* f = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1, true);
    f->DisplayFormat = "0000";
    f = AdicionarCampo(TabelaPrincipal, "TIPO", TFieldType::ftInteger, 0, "Tipo");
    // Codes outside 0 to 2 show the number and a dash with no name.
    textoCodigo(*f, [](int v) {
        return std::string(v == 0   ? "NF - Informação Complementar"
                           : v == 1 ? "NF - Observação"
                           : v == 2 ? "Outros"
                                    : "");
    });
    AdicionarCampo(TabelaPrincipal, "TITULO", TFieldType::ftString, 40, "Título");
    AdicionarCampo(TabelaPrincipal, "TEXTO", TFieldType::ftMemo, 0, "Texto");
    AdicionarCampo(TabelaPrincipal, "CFOP_5929", TFieldType::ftInteger, 0, "CFOP 5929");
    f = AdicionarCampo(TabelaPrincipal, "SITUACAO", TFieldType::ftInteger, 0, "Situação");
    // Here 1 is active and 0 inactive, the reverse of the price lists. On display 0 reads
    // "0-Inativo"; in editing it is just "0".
    f->OnGetText = [](TField& c, std::string& t, bool exibir) {
        if (c.IsNull()) {
            t.clear();
            return;
        }
        if (!exibir) {
            t = c.AsString();
            return;
        }
        const int v = c.AsInteger();
        t = std::to_string(v) + "-" + (v == 1 ? "Ativo" : v == 0 ? "Inativo" : "");
    };
    DefinirSQLAtualizacao(TabelaPrincipal, "TEXTOS", {"CODIGO", "TIPO", "TITULO", "TEXTO", "CFOP_5929", "SITUACAO"},
                          {"CODIGO"});
    TabelaPrincipal.GeneratorField.Generator = "GEN_TEXTOS_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";

    // Only the transaction and the text are set here; the database is attached in DataModuleCreate
    // or AoAlterarBancoDados.
    QyContrato.SetTransaction(&TRLocal);
    QyContrato.SQL().SetText(SQLContrato(1));
}

// Returns the contract query for one of three cases: 0 reads a customer by :CODIGO, 2 a sale of
// TIPO 'S' by :NUMERO, and any other value a sale of TIPO 'V' by :NUMERO with its instalments. All
// three take :EMPRESA_ATUAL. The shared column list ends without a comma or "from", so each case
// adds its own continuation.
std::string SQLContrato(int Tipo) {
    std::string sql =
        "select P.RAZAOSOCIAL RAZAOSOCIAL_EMPRESA, P.CNPJ CNPJ_EMPRESA, P.INSCEST IE_EMPRESA,\n"
        "  ENE.ENDERECO ENDERECO_EMPRESA, ENE.BAIRRO BAIRRO_EMPRESA, ENE.CEP CEP_EMPRESA,\n"
        "  CIE.CIDADE CIDADE_EMPRESA, CIE.UF UF_EMPRESA,\n"
        "  PE.CODIGO, PE.NOME_RAZAOSOCIAL NOME_CLIENTE, PE.CPF_CNPJ CPFCNPJ_CLIENTE, PE.RG_IE RGIE_CLIENTE,\n"
        "  EN.ENDERECO ENDERECO_CLIENTE, EN.BAIRRO BAIRRO_CLIENTE, EN.CEP CEP_CLIENTE, CI.CIDADE CIDADE_CLIENTE,\n"
        "  CI.UF UF_CLIENTE, PE.DATA_NASCIMENTO, PE.FILIACAO, PE.ESTADO_CIVIL,\n"
        "  case PE.ESTADO_CIVIL when 'S' then 'Solteiro(a)' when 'C' then 'Casado(a)' when 'D' then 'Divorciado(a)' "
        "when 'J' then 'Separado(a) judicialmente' when 'V' then 'Viúvo(a)' when 'O' then 'Companheiro(a)' "
        "else '' end DESC_ESTADO_CIVIL,\n"
        "  PE.TELEFONE, PE.CELULAR, PE.FAX, PE.EMAIL,\n"
        "  CL.EMPNOME NOME_EMPRESA_CLIENTE, CL.EMPENDERECO ENDERECO_EMPRESA_CLIENTE, CL.EMPCIDADE "
        "CIDADE_EMPRESA_CLIENTE,\n"
        "  CL.EMPUF UF_EMPRESA_CLIENTE, CL.EMPCEP CEP_EMPRESA_CLIENTE, CL.EMPTELEFONE TELEFONE_EMPRESA_CLIENTE,\n"
        "  CL.EMPCARGO CARGO, CL.EMPSALARIO RENDA_MENSAL, CL.EMPDATAADM DATA_ADMISSAO,\n"
        "  CL.CONJNOME NOME_CONJUGE, CL.CONJCPF CPF_CONJ, CL.CONJRG RG_CONJUGE, CL.CONJDATANASC DATA_NASCIMENTO_CONJ,\n"
        "  CL.CONJEMPCARGO CARGO_CONJ, CL.CONJEMPNOME EMPRESA_CONJ, CL.CONJEMPENDERECO ENDERECO_EMPRESA_CONJ,\n"
        "  CL.CONJEMPCEP CEP_EMPRESA_CONJ, CL.CONJEMPCIDADE CIDADE_EMPRESA_CONJ, CL.CONJEMPUF UF_EMPRESA_CONJ,\n"
        "  CL.CONJEMPTELEFONE TELEFONE_EMPRESA_CONJ, CL.CONJEMPSALARIO RENDA_MENSAL_CONJUGE, CL.REFERENCIAS,\n"
        "  (select first 1 NOME from AUTORIZADOS where CLIENTE = PE.CODIGO) NOME_AUTORIZADO_1,\n"
        "  (select first 1 skip 1 NOME from AUTORIZADOS where CLIENTE = PE.CODIGO) NOME_AUTORIZADO_2,\n"
        "  (select first 1 skip 2 NOME from AUTORIZADOS where CLIENTE = PE.CODIGO) NOME_AUTORIZADO_3,\n"
        "  CL.AVALNOME NOME_AVALISTA, CL.AVALDATANASC DATANASC_AVALISTA, CL.AVALCPFCNPJ CPFCNPJ_AVALISTA,\n"
        "  CL.AVALRGINSCEST RGIE_AVALISTA, CL.AVALENDERECO ENDERECO_AVALISTA, CL.AVALFILIACAO FILIACAO_AVALISTA,\n"
        "  CL.AVALEMPNOME EMPRESA_AVALISTA, CL.AVALEMPTELEFONE TELEFONE_EMPRESA_AVALISTA";
    // These joins refer to PE, so each case must bring in PESSOAS under that alias before
    // appending them.
    const std::string empresaECliente =
        "left join PARAMETROS P on (P.EMPRESA = :EMPRESA_ATUAL)\n"
        "left join ENDERECOS ENE on (ENE.ID = P.ENDERECO)\nleft join CIDADES CIE on (CIE.CODIGO = ENE.CIDADE)\n"
        "left join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
        "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\nleft join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n";
    // The test on CL.CODIGO undoes the effect of the left join: a person without a row in CLIENTES
    // gives no result.
    if (Tipo == 0)
        return sql + "\nfrom PESSOAS PE\n" + empresaECliente + "where PE.CODIGO = :CODIGO and CL.CODIGO is not null";
    if (Tipo == 2)
        return sql + ",\n  VD.NUMERO, VD.DATA, VD.TOTALGERAL\nfrom VENDAS VD\n" +
               "left join PESSOAS PE on (PE.CODIGO = VD.CLIENTE)\n" + empresaECliente +
               "where VD.NUMERO = :NUMERO and VD.TIPO = 'S'";
    // The sale's own columns repeat on each instalment row, so VD.TOTALGERAL must not be summed
    // over the result. A sale without instalments still gives a row, with the PC columns null.
    // VALOR_PROMOCIONAL is what remains after the deduction: VALOR 100 and PROMOCIONAL 10 give 90,
    // and a null PROMOCIONAL deducts nothing.
    return sql +
           ",\n  VD.NUMERO, VD.DATA,\n"
           "  (select cast(substring(list(NF.NUMERO, ', ') from 1 for 100) as varchar(100)) from VENDAS_NOTASFISCAIS VN\n"
           "   inner join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = VN.ID_NOTAFISCAL)\n"
           "   where VN.NUMERO = VD.NUMERO and NF.SITUACAO in (0, 4)) LISTA_NOTAFISCAL,\n"
           "  VD.CUPOM_FISCAL, VD.TOTALGERAL,\n"
           "  coalesce((select sum(AV.VALOR_RECEBIDO) from VENDA_AVISTA AV where AV.NUMERO = VD.NUMERO and "
           "AV.TIPO = 'EN'), 0) VALOR_ENTRADA,\n"
           "  (select count(*) from PCVENDA PP where PP.NUMERO = VD.NUMERO) QTD_PARCELAS,\n"
           "  PC.PARCELA, RC.NUMDOC, PC.DATAVENCTO, PC.VALOR, PC.PROMOCIONAL,\n"
           "  PC.VALOR - coalesce(PC.PROMOCIONAL, 0) VALOR_PROMOCIONAL\n"
           "from VENDAS VD\n"
           "left join PESSOAS PE on (PE.CODIGO = VD.CLIENTE)\n" +
           empresaECliente +
           "left join PCVENDA PC on (PC.NUMERO = VD.NUMERO)\n"
           "left join RECEBER RC on (RC.NUMFATURA = VD.NUMERO and RC.NUMPARCELA = PC.PARCELA)\n"
           "where VD.NUMERO = :NUMERO and VD.TIPO = 'V'\norder by PC.PARCELA";
}

std::string TDMTextos::GetSQLPrincipal() {
    std::string sql = "select CODIGO\n, TIPO\n, TITULO\n, TEXTO\n, CFOP_5929\n, SITUACAO\nfrom TEXTOS";
    // Unlike in price lists, a null situation is dropped with the inactive ones, because null = 1
    // is not true.
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "SITUACAO = 1");
    return sql;
}

void TDMTextos::DataModuleCreate() {
    TDMCadastroQUARV::DataModuleCreate();
    FMalaDireta = false;
    // With this set, GetSQLPrincipal lists inactive texts too, and the highlight below marks them.
    FMostrarInativos = true;
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(0), ui::clSilver, "Inativo");
    // Skipped when the module has no database yet; AoAlterarBancoDados attaches it later.
    if (FBancoDados) QyContrato.SetDatabase(FBancoDados);
}

void TDMTextos::AoAlterarBancoDados() {
    TDMCadastroQUARV::AoAlterarBancoDados();
    // The query is closed before it moves to another database, and the local transaction is
    // assigned again afterwards.
    QyContrato.Close();
    QyContrato.SetDatabase(FBancoDados);
    QyContrato.SetTransaction(&TRLocal);
}

void TDMTextos::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("TIPO")->SetAsInteger(0);
    DataSet.FieldByName("CFOP_5929")->SetAsInteger(0);
    // New texts start active, which is 1 in this table.
    DataSet.FieldByName("SITUACAO")->SetAsInteger(1);
}

// Lists the column names of the sale contract by opening its query and reading the field list, so
// the names follow the SQL by themselves. The caller owns the returned list.
std::unique_ptr<rtl::TStringList> TDMTextos::CamposContrato() {
    auto r = std::make_unique<rtl::TStringList>();
    QyContrato.Close();
    QyContrato.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1);
    // A null number matches no sale, so the query opens with its columns but no rows.
    QyContrato.ParamByName("NUMERO")->Clear();
    // The query runs in TRLocal, which must be active before Open.
    TRLocal.EnsureStarted();
    QyContrato.Open();
    for (int i = 0; i < QyContrato.FieldCount(); ++i) r->Add(QyContrato.Fields()[i]->FieldName());
    QyContrato.Close();
    return r;
}

}  // namespace quarv
