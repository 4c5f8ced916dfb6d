/*
 * Defines the bank-account register: the lists of collection standards, the account's fields and
 * SQL, and the checks that run before it is posted. Field events keep dependent values in step, so
 * the owner account sets grade, nature and classification, and the grade sets the analytic flag.
 * Moving to another account reopens two details, its wallets and its group access levels, and both
 * carry the account's code. PostarDataSets splits typed check digits, posts, then tries every new
 * or affected wallet against the boleto and remittance rules. A second instance of the same
 * module, created with option 1, serves as the search for the owner account. Free functions and
 * one method offer an active bank account to payment methods that have none.
 */
#include "business/finance/ContasDados.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/DadosMCadastroQUARV.h"
#include "payments/boleto/banks/ContaCobranca.h"
#include "payments/boleto/legacy/LegUnidade.h"
#include "payments/boleto/legacy/RemessaLegada.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/BancosCobranca.h"
#include "registers/BancosDados.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;

namespace {

// The columns of CONTAS that the update SQL writes. The list also decides which text fields get
// the length check, so a new text column must be added here to be both saved and checked. Balances
// and the names joined from other tables are left out because they are only read.
constexpr const char* ColunasConta[] = {
    "AGENCIA", "AGENCIADIGITO", "AGENCIACONTADIGITO", "ANALITICA", "CLASSIFICACAO", "CODCEDENTE",
    "CODCEDENTEDIGITO", "CODIGO", "CODIGO_OWNER", "CONCILIAR", "CONTATO", "CODIGO_TITULAR", "DESCRICAO",
    "NUMBANCO", "NUMERO", "NUMERODIGITO", "OBSERVACOES", "TELEFONE", "TIPO", "NATUREZA", "DATA", "SITUACAO",
    "CONTA_RELACIONADA_RFB", "CODIGO_CONTABIL", "CODIGO_INSTITUICAO", "GRAU"};

// Declared ahead because the constructor uses both; their bodies follow it.
std::string selectContas();
std::string SaldoDaConta(bool conciliado);

void atribuir(db::TField& campo, const rtl::Variant& valor) { AtribuirCalculado(campo, valor); }

// The query must take a :CONTA parameter and return the wanted text in its first column. Each row
// becomes one entry, in the order the query gives them.
std::unique_ptr<rtl::TStringList> listaDistinta(const std::string& sql, int conta, db::TIBDatabase* bd) {
    auto lista = std::make_unique<rtl::TStringList>();
    ConsultarLinhas(
        sql, [&](db::TIBSQL& q) { q.ParamByName("CONTA")->SetAsInteger(conta); },
        [&](db::TIBSQL& q) { lista->Add(q.Fields(0)->AsString()); }, bd);
    return lista;
}

}  // namespace

// The position in this list is the number stored in PADRAO: for bank 104, 0 is SICOB, 1 is SINCO
// and 2 is SIGCB. Reordering the entries or inserting one in the middle would change the meaning
// of wallets already saved.
std::unique_ptr<rtl::TStringList> PadroesCarteira(const std::string& NumBanco) {
    auto lista = std::make_unique<rtl::TStringList>();
    int banco = 0;
    const std::string t = rtl::Trim(NumBanco);
    // Fewer than ten digits always fit an int, so stoi cannot overflow. "001" and "1" both give 1,
    // while a blank or non-numeric code stays 0 and falls to the single default entry.
    if (!t.empty() && t.find_first_not_of("0123456789") == std::string::npos && t.size() < 10) banco = std::stoi(t);
    switch (banco) {
        case 1: for (const char* s : {"(nenhum)", "019", "027", "035"}) lista->Add(s); break;
        case 97: for (const char* s : {"0", "1"}) lista->Add(s); break;
        case 104: for (const char* s : {"SICOB", "SINCO", "SIGCB"}) lista->Add(s); break;
        case 756:
            for (const char* s : {"Nosso número com 7 dígitos + DV", "Nosso número com 8 dígitos"}) lista->Add(s);
            break;
        default: lista->Add("Único");
    }
    // The standards after the bank's own choose a variant of its collection
    // (another layout under the same account): named as the banks' list
    // names it, in the order of their numbers.
    for (int padrao = lista->Count();; ++padrao) {
        // Looks for the variant numbered with the next free position, which for bank 104 starts at
        // 3. The first number without a variant ends the outer loop, so variants must be numbered
        // without gaps to be listed. If two formats share bank and number, the later one gives the
        // name.
        const TFormatoCobranca* variante = nullptr;
        for (const TFormatoCobranca& f : FormatosCobranca())
            if (f.Banco == banco && f.Padrao == padrao && f.Variante) variante = &f;
        if (!variante) break;
        std::string nome = variante->Variante;
        lista->Add(rtl::UpperCase(nome.substr(0, 1)) + nome.substr(1));
    }
    return lista;
}

std::unique_ptr<rtl::TStringList> CarteirasBancarias(int Conta, db::TIBDatabase* BancoDados) {
    return listaDistinta("select distinct CARTEIRA from CARTEIRAS_BANCARIAS where CODIGO = :CONTA", Conta, BancoDados);
}

std::unique_ptr<rtl::TStringList> ConveniosBancarios(int Conta, db::TIBDatabase* BancoDados) {
    return listaDistinta("select distinct CONVENIO from CARTEIRAS_BANCARIAS where CODIGO = :CONTA", Conta, BancoDados);
}

// An account that is not found leaves the bank blank, and the caller then gets the default list,
// not an error.
std::unique_ptr<rtl::TStringList> PadroesCarteiraConta(int Conta, db::TIBDatabase* BancoDados) {
    std::string banco;
    ConsultarLinhas(
        "select NUMBANCO from CONTAS where CODIGO = :CONTA",
        [&](db::TIBSQL& q) { q.ParamByName("CONTA")->SetAsInteger(Conta); },
        [&](db::TIBSQL& q) { banco = q.Fields(0)->AsString(); }, BancoDados);
    return PadroesCarteira(banco);
}

// Builds the fields, their events and the SQL of the three data sets; the lookups to other
// registers wait for DataModuleCreate. Opcao 0 is the ordinary register, and 1 is the inner
// instance that only searches for owner accounts.
TDMContas::TDMContas(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, int Opcao)
    : TDMCadastro1xNQUARV(AOwner, BancoDados), FOpcao(Opcao) {
    SetName("DMContas");
    db::TIBDataSet& t = TabelaPrincipal;
    // A text longer than its column is refused as it is typed, naming the
    // field (the bank's codes are copied from its papers and may be longer).
    auto caberNaColuna = [](db::TField& f) {
        // A size of zero means the field has no limit to check.
        if (f.Size() > 0 && rtl::Length(f.AsString()) > f.Size())
            throw rtl::Exception(rtl::Format("O campo \"%s\" aceita no máximo %d caracteres.", {f.DisplayLabel(), f.Size()}));
    };
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const std::string& origem,
                     int tag = 0, bool obrigatorio = false) {
        db::TField* f = AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag, obrigatorio);
        // Only text columns of CONTAS itself are checked. Joined names such as NOME_BANCO are not
        // written back, so their length does not matter here.
        if ((tipo == TFieldType::ftString || tipo == TFieldType::ftFixedChar) &&
            std::find(std::begin(ColunasConta), std::end(ColunasConta), std::string_view(nome)) != std::end(ColunasConta))
            f->OnValidate = caberNaColuna;
        return f;
    };
    db::TField* codigo = campo("CODIGO", TFieldType::ftInteger, 0, "Código", "CO.CODIGO", 1);
    // The cash account has a reserved code, shown as a dash so that the user does not take it for
    // an ordinary number.
    codigo->OnGetText = [](db::TField& f, std::string& texto, bool) {
        texto = f.IsNull() ? std::string() : f.AsInteger() == ContaCaixa ? "-" : f.AsString();
    };
    db::TField* situacao = campo("SITUACAO", TFieldType::ftInteger, 0, "Situação", "CO.SITUACAO");
    situacao->OnGetText = [](db::TField& f, std::string& texto, bool) {
        texto = f.IsNull() ? "-" : f.AsInteger() == 0 ? "Inativa" : f.AsInteger() == 1 ? "Ativa" : "-";
    };
    campo("TIPO", TFieldType::ftFixedChar, 1, "Tipo", "CO.TIPO", 0, true);
    campo("DATA", TFieldType::ftDate, 0, "Data de inclusão / alteração", "CO.DATA");
    // This assignment replaces the length check that campo installed, so the new handler has to
    // call it itself before refusing the reserved name. The comparison ignores case and outer
    // spaces: " caixa " is refused too.
    campo("NUMERO", TFieldType::ftString, 10, "Número", "CO.NUMERO")->OnValidate = [caberNaColuna](db::TField& f) {
        caberNaColuna(f);
        if (rtl::UpperCase(rtl::Trim(f.AsString())) == "CAIXA")
            throw rtl::Exception("Conta CAIXA é reservada, escolha outro número.");
    };
    campo("NUMERODIGITO", TFieldType::ftFixedChar, 1, "Dígito", "CO.NUMERODIGITO");
    campo("NUMBANCO", TFieldType::ftFixedChar, 3, "Banco", "CO.NUMBANCO");
    campo("AGENCIA", TFieldType::ftString, 8, "Agência", "CO.AGENCIA");
    campo("AGENCIADIGITO", TFieldType::ftFixedChar, 1, "Dígito da agência", "CO.AGENCIADIGITO");
    campo("AGENCIACONTADIGITO", TFieldType::ftFixedChar, 1, "Dígito agência/conta", "CO.AGENCIACONTADIGITO");
    campo("CODCEDENTE", TFieldType::ftString, 20, "Código do beneficiário", "CO.CODCEDENTE");
    campo("CODCEDENTEDIGITO", TFieldType::ftFixedChar, 1, "Dígito do beneficiário", "CO.CODCEDENTEDIGITO");
    campo("TELEFONE", TFieldType::ftString, 10, "Telefone", "CO.TELEFONE");
    campo("CONTATO", TFieldType::ftString, 20, "Contato", "CO.CONTATO");
    campo("CODIGO_TITULAR", TFieldType::ftInteger, 0, "Titular", "CO.CODIGO_TITULAR");
    campo("CODIGO_INSTITUICAO", TFieldType::ftInteger, 0, "Instituição financeira", "CO.CODIGO_INSTITUICAO");
    // The balances are subselects and not columns, hence read-only. The mask has three sections,
    // for positive, negative and zero values, so a hidden balance does not even reveal its sign.
    for (auto [nome, rotulo, conciliado] : {std::tuple{"SALDO_CONTABIL", "Saldo contábil", false},
                                            std::tuple{"SALDO_CONCILIADO", "Saldo conciliado", true}}) {
        db::TField* f = campo(nome, TFieldType::ftBCD, 2, rotulo, SaldoDaConta(conciliado));
        f->ReadOnly = true;
        f->DisplayFormat = FMostrarSaldos ? ",0.00" : "*****;*****;*****";
    }
    campo("CONCILIAR", TFieldType::ftInteger, 0, "Conciliar", "CO.CONCILIAR");
    campo("CODIGO_CONTABIL", TFieldType::ftInteger, 0, "Código contábil", "CO.CODIGO_CONTABIL");
    campo("NATUREZA", TFieldType::ftInteger, 0, "Natureza", "CO.NATUREZA");
    campo("CLASSIFICACAO", TFieldType::ftString, 30, "Classificação", "CO.CLASSIFICACAO");
    // Every change of grade, typed or derived from the owner account, recalculates ANALITICA.
    campo("GRAU", TFieldType::ftInteger, 0, "Grau", "CO.GRAU")->OnChange = [this](db::TField&) { ajustarAnalitica(); };
    campo("ANALITICA", TFieldType::ftInteger, 0, "Analítica", "CO.ANALITICA");
    campo("DESCRICAO", TFieldType::ftString, 120, "Descrição", "CO.DESCRICAO");
    db::TField* owner = campo("CODIGO_OWNER", TFieldType::ftInteger, 0, "Conta de nível superior", "CO.CODIGO_OWNER");
    owner->OnValidate = [this](db::TField& f) { validarOwner(f); };
    // Erasing the text stores null instead of trying to read a blank as an integer. Null is what
    // validarOwner takes as a top-level account.
    owner->OnSetText = [](db::TField& f, const std::string& texto) {
        if (rtl::Trim(texto).empty()) f.Clear();
        else f.SetAsString(texto);
    };
    campo("CONTA_RELACIONADA_RFB", TFieldType::ftString, 30, "Conta relacionada RFB", "CO.CONTA_RELACIONADA_RFB");
    campo("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "CO.OBSERVACOES");
    campo("NOME_BANCO", TFieldType::ftString, 30, "Nome do banco", "BA.NOME");
    campo("NOME_TITULAR", TFieldType::ftString, 180, "Nome do titular",
          "TI.NOME_RAZAOSOCIAL || ' [' || coalesce(TI.CPF_CNPJ, '') || ']'");
    campo("NOME_INSTITUICAO", TFieldType::ftString, 120, "Nome da instituição", "PE.NOME_RAZAOSOCIAL");
    // The user can type the owner's classification instead of its code; the validator finds the
    // account and sets CODIGO_OWNER from it.
    campo("CLASS_OWNER", TFieldType::ftString, 30, "Classificação superior", "OW.CLASSIFICACAO")->OnValidate =
        [this](db::TField& f) { validarClassOwner(f); };
    campo("DESCRICAO_OWNER", TFieldType::ftString, 120, "Descrição superior", "OW.DESCRICAO");
    // The same select serves the list and the reading of one account by its code. It has to end
    // without a where clause for this condition to be appended.
    DefinirSQLAtualizacao(t, "CONTAS", std::vector<std::string>(std::begin(ColunasConta), std::end(ColunasConta)),
                          {"CODIGO"}, selectContas() + "\nwhere CO.CODIGO = :CODIGO");
    t.GeneratorField.Generator = "GEN_CONTAS_CODIGO";
    t.GeneratorField.Field = "CODIGO";

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "CODIGO", TFieldType::ftInteger, 0, "Conta", 1);
    // A wallet is the bank's boleto collection: only on a bank whose
    // remittance the program writes and whose return it reads, or whose
    // web service registers the boleto (CrediSIS).
    AdicionarCampo(d, "CARTEIRA", TFieldType::ftString, 3, "Carteira", 1)->OnValidate = [this](db::TField& f) {
        // The bank is read from the account at the moment the wallet is set, so NUMBANCO must be
        // filled before CARTEIRA. A blank wallet passes, which allows a row that only holds an
        // agreement or a limit.
        const std::string banco = rtl::Trim(TabelaPrincipal.FieldByName("NUMBANCO")->AsString());
        if (f.AsString().empty()) return;
        if (!rtl::IsDigits(banco) || banco.size() > 3 || !BancoComCarteira(std::stoi(banco)))
            throw rtl::Exception(rtl::Format("Carteira: o banco \"%s\" da conta não tem cobrança por boleto "
                                             "(bancos com cobrança: %s).",
                                             {banco, BancosDeCobrancaTexto()}));
    };
    db::TField* padrao = AdicionarCampo(d, "PADRAO", TFieldType::ftInteger, 0, "Padrão", 1);
    // The column holds the index and the user sees the name: with bank 1, a stored 2 shows as
    // "027". An index beyond the current bank's list shows blank instead of failing.
    padrao->OnGetText = [this](db::TField& f, std::string& texto, bool) {
        texto.clear();
        if (f.IsNull()) return;
        auto lista = PadroesDoBanco();
        const int i = f.AsInteger();
        if (i >= 0 && i < lista->Count()) texto = (*lista)[i];
    };
    // The reverse of the display: the chosen name is turned back into its position, and a text
    // that is not in the bank's list leaves the field null.
    padrao->OnSetText = [this](db::TField& f, const std::string& texto) {
        const int i = PadroesDoBanco()->IndexOf(texto);
        if (i < 0) f.Clear();
        else f.SetAsInteger(i);
    };
    AdicionarCampo(d, "CONVENIO", TFieldType::ftString, 10, "Convênio", 1);
    AdicionarCampo(d, "PROX_NOSSO_NUMERO", TFieldType::ftLargeint, 0, "Próximo nosso número");
    // Zero stands for no maximum and is shown in words, so that it is not read as a limit of zero.
    AdicionarCampo(d, "MAX_NOSSO_NUMERO", TFieldType::ftLargeint, 0, "Nosso número máximo")->OnGetText =
        [](db::TField& f, std::string& texto, bool) {
            texto = f.IsNull() ? std::string() : f.AsInteger() == 0 ? "(não definido)" : f.AsString();
        };
    AdicionarCampo(d, "LIMITE", TFieldType::ftBCD, 2, "Limite");
    AdicionarCampo(d, "SALDO", TFieldType::ftBCD, 2, "Saldo")->ReadOnly = true;
    // The value comes from a choice written as number, dash and description, of which only the
    // part before the first dash is kept: "1 - texto" stores 1. A text without a dash is taken
    // whole.
    AdicionarCampo(d, "TIPO_DATA_MORA_MULTA", TFieldType::ftInteger, 0, "Mora/multa a partir de")->OnSetText =
        [](db::TField& f, const std::string& texto) {
            const auto traco = texto.find('-');
            f.SetAsString(traco == std::string::npos ? texto : rtl::Trim(texto.substr(0, traco)));
        };
    // SALDO is read here but is missing from the written columns below, so saving a wallet does
    // not overwrite its balance.
    d.SelectSQL().SetText(
        "select CODIGO, CARTEIRA, PADRAO, CONVENIO, PROX_NOSSO_NUMERO, MAX_NOSSO_NUMERO, LIMITE, SALDO,\n"
        "TIPO_DATA_MORA_MULTA from CARTEIRAS_BANCARIAS where CODIGO = :CODIGO\n"
        "order by CODIGO, CARTEIRA, PADRAO, CONVENIO");
    // All four columns form the key, so one account can hold the same wallet twice under different
    // standards or agreements.
    DefinirSQLAtualizacao(d, "CARTEIRAS_BANCARIAS",
                          {"CODIGO", "CARTEIRA", "PADRAO", "CONVENIO", "PROX_NOSSO_NUMERO", "MAX_NOSSO_NUMERO",
                           "LIMITE", "TIPO_DATA_MORA_MULTA"},
                          {"CODIGO", "CARTEIRA", "PADRAO", "CONVENIO"});
    // The wallet and the agreement are part of the key and kept as '' when
    // not given, while the data set holds an empty text as null.
    for (rtl::TStringList* sql : {&d.InsertSQL(), &d.ModifySQL(), &d.DeleteSQL(), &d.RefreshSQL()}) {
        // Runs after DefinirSQLAtualizacao, since it rewrites the statements made there. For
        // example, ":CARTEIRA" becomes "coalesce(cast(:CARTEIRA as varchar(3)), '')". Without it a
        // null parameter would match no row in an update or delete, because null equals nothing in
        // SQL. The cast gives the parameter a type inside coalesce. ":CARTEIRA" does not occur
        // within ":OLD_CARTEIRA", so neither form is wrapped twice.
        std::string t = sql->Text();
        for (const auto& [coluna, tamanho] : {std::pair{"CARTEIRA", 3}, std::pair{"CONVENIO", 10}})
            for (const std::string prefixo : {":", ":OLD_"})
                t = rtl::StringReplace(t, prefixo + coluna,
                                       rtl::Format("coalesce(cast(%s%s as varchar(%d)), '')",
                                                   {prefixo, std::string(coluna), tamanho}),
                                       rtl::rfReplaceAll);
        sql->SetText(t);
    }

    // Which user groups may reach the account, one row for each group with its level. Changes are
    // cached and share the module's local transaction with the account.
    db::TIBDataSet& g = dstContaGrupo;
    g.Name = "dstContaGrupo";
    g.SetCachedUpdates(true);
    g.SetTransaction(&TRLocal);
    AdicionarCampo(g, "CONTA", TFieldType::ftInteger, 0, "Conta");
    AdicionarCampo(g, "GRUPO", TFieldType::ftFixedChar, 1, "Grupo");
    AdicionarCampo(g, "NIVEL", TFieldType::ftInteger, 0, "Nível");
    g.SelectSQL().SetText("select CONTA, GRUPO, NIVEL from CONTA_GRUPO where CONTA = :CODIGO");
    DefinirSQLAtualizacao(g, "CONTA_GRUPO", {"CONTA", "GRUPO", "NIVEL"}, {"CONTA", "GRUPO"});
}

namespace {
// An account's balances are its movements' (VW_MOVCONTAS: what entered less
// what left), all of them for the book balance and those of the sides
// reconciled with the bank's statement for the reconciled one; computed
// where they are read, so that no movement of any station waits on the
// account's row.
std::string SaldoDaConta(bool conciliado) {
    // The text refers to CO.CODIGO, so it only works in a statement that names CONTAS as CO. An
    // account without movements gives a null sum, which coalesce turns into 0.
    return std::string("cast((select coalesce(sum(M.VALOR_DC), 0) from VW_MOVCONTAS M where M.CONTA = CO.CODIGO") +
           (conciliado ? " and M.CONCILIADO = 1" : "") + ") as numeric(18,2))";
}

// Left joins keep an account in the list even when it has no bank, owner, holder or institution.
// The column aliases must equal the field names given in the constructor, and the table aliases
// must equal those in the field origins, because conditions are built from them.
std::string selectContas() {
    return "select CO.CODIGO, CO.SITUACAO, CO.TIPO, CO.DATA, CO.NUMERO, CO.NUMERODIGITO, CO.NUMBANCO, CO.AGENCIA,\n"
        "CO.AGENCIADIGITO, CO.AGENCIACONTADIGITO, CO.CODCEDENTE, CO.CODCEDENTEDIGITO, CO.TELEFONE, CO.CONTATO,\n"
        "CO.CODIGO_TITULAR, CO.CODIGO_INSTITUICAO, " + SaldoDaConta(false) + " SALDO_CONTABIL, " + SaldoDaConta(true) +
        " SALDO_CONCILIADO, CO.CONCILIAR,\n"
        "CO.CODIGO_CONTABIL, CO.NATUREZA, CO.CLASSIFICACAO, CO.GRAU, CO.ANALITICA, CO.DESCRICAO, CO.CODIGO_OWNER,\n"
        "CO.CONTA_RELACIONADA_RFB, CO.OBSERVACOES, BA.NOME NOME_BANCO,\n"
        "cast(TI.NOME_RAZAOSOCIAL || ' [' || coalesce(TI.CPF_CNPJ, '') || ']' as varchar(180)) NOME_TITULAR,\n"
        "PE.NOME_RAZAOSOCIAL NOME_INSTITUICAO, OW.CLASSIFICACAO CLASS_OWNER, OW.DESCRICAO DESCRICAO_OWNER\n"
        "from CONTAS CO\n"
        "left join BANCOS BA on (BA.NUMBANCO = CO.NUMBANCO)\n"
        "left join CONTAS OW on (OW.CODIGO = CO.CODIGO_OWNER)\n"
        "left join PESSOAS TI on (TI.CODIGO = CO.CODIGO_TITULAR)\n"
        "left join PESSOAS PE on (PE.CODIGO = CO.CODIGO_INSTITUICAO)";
}
}  // namespace

TDMContas::~TDMContas() = default;

// Each flag that is off adds one exclusion, and they combine with "and". In SQL a comparison with
// null is not true, so hiding inactive accounts also hides those whose SITUACAO is null.
std::string TDMContas::GetSQLPrincipal() {
    std::string sql = selectContas();
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "CO.SITUACAO <> 0");
    if (!FIncluirContaCaixa) AdicionarCondicao(sql, ccAnd, "CO.CODIGO <> 99999");
    if (!FIncluirSemNumero) AdicionarCondicao(sql, ccAnd, "trim(coalesce(CO.NUMERO, '')) <> ''");
    if (!FIncluirTipoC) AdicionarCondicao(sql, ccAnd, "CO.TIPO <> 'C'");
    if (!FIncluirTipoB) AdicionarCondicao(sql, ccAnd, "CO.TIPO <> 'B'");
    if (!FIncluirTipoO) AdicionarCondicao(sql, ccAnd, "CO.TIPO <> 'O'");
    return sql;
}

// The base module is created first, then the lookups, each tying a code field to the name shown
// beside it. Bank, holder and institution searches depend on the objects made here.
void TDMContas::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(0), ui::TColor(12632256), "Inativa");
    FDMBancos = ui::New<TDMBancos>(this, FBancoDados, true);
    FDMPessoas = ui::New<TDMPessoas2>(this, FBancoDados, true);
    db::TIBDataSet& t = TabelaPrincipal;
    FBanco = std::make_unique<TCampoEstrangeiro>(*FDMBancos, "NUMBANCO", "NOME");
    FBanco->Ligar(*t.FieldByName("NUMBANCO"), *t.FieldByName("NOME_BANCO"));
    FTitular = std::make_unique<TCampoEstrangeiro>(*FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL");
    // Gives the holder the same "name [document]" shape that the select builds for NOME_TITULAR,
    // so the text looks the same after a choice as after a read from the database.
    FTitular->FormatarNome([](db::TDataSet& p) {
        return rtl::Format("%s [%s]", {p.FieldByName("NOME_RAZAOSOCIAL")->AsString(), p.FieldByName("CPF_CNPJ")->AsString()});
    });
    FTitular->Ligar(*t.FieldByName("CODIGO_TITULAR"), *t.FieldByName("NOME_TITULAR"));
    FInstituicao = std::make_unique<TCampoEstrangeiro>(*FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL");
    FInstituicao->Ligar(*t.FieldByName("CODIGO_INSTITUICAO"), *t.FieldByName("NOME_INSTITUICAO"));
    // Only the ordinary register creates the inner search. Without this test each instance would
    // create another one without end.
    if (FOpcao == 0) {
        FDMContaSuperior = ui::New<TDMContas>(this, FBancoDados, 1);
        FDMContaSuperior->SetModoInterno(true);
        FDMContaSuperior->SetMostrarSaldos(false);
        // Accounts that merely group others may have no number, and they must still be found as
        // owners.
        FDMContaSuperior->SetIncluirSemNumero(true);
    }
}

// The lookups may not exist yet, and the inner instance has no owner search of its own, hence the
// tests before passing the database on.
void TDMContas::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // The set is closed before it changes database, and it stays closed until abrirDetalhes opens
    // it again.
    if (dstContaGrupo.Active()) dstContaGrupo.Close();
    dstContaGrupo.SetDatabase(FBancoDados);
    dstContaGrupo.SetTransaction(&TRLocal);
    if (FDMBancos) FDMBancos->SetBancoDados(FBancoDados);
    if (FDMPessoas) FDMPessoas->SetBancoDados(FBancoDados);
    if (FDMContaSuperior) FDMContaSuperior->SetBancoDados(FBancoDados);
    std::unique_ptr<TParametros> temporario;
    // The deepest grade of the chart of accounts comes from the shop's parameters. When none are
    // available, FGrauMaximo keeps the value it had.
    if (TParametros* p = ParametrosDoModulo(*this, temporario)) FGrauMaximo = p->GetGrausPlanoContas();
}

// Adds the group levels to the sets the base module gathers, so that they are handled together
// with the account and its wallets.
void TDMContas::GetDataSets(TADataSets& DataSets) {
    TDMCadastro1xNQUARV::GetDataSets(DataSets);
    DataSets.push_back(&dstContaGrupo);
}

// The constructor has already given the fields a format, so a later change of the flag must be
// applied to them here as well.
void TDMContas::SetMostrarSaldos(bool v) {
    FMostrarSaldos = v;
    for (const char* nome : {"SALDO_CONTABIL", "SALDO_CONCILIADO"})
        TabelaPrincipal.FieldByName(nome)->DisplayFormat = v ? ",0.00" : "*****;*****;*****";
}

bool TDMContas::emEdicao() const {
    const TDataSetState s = TabelaPrincipal.State();
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

bool TDMContas::Excluir() {
    // With the table closed or empty there is no account to protect, and the base class decides
    // what happens.
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() &&
        TabelaPrincipal.FieldByName("CODIGO")->AsInteger() == ContaCaixa)
        throw rtl::Exception("Conta CAIXA não pode ser excluída");
    return TDMCadastro1xNQUARV::Excluir();
}

// A new account starts as an active bank account on the first grade, dated on the shop's day. The
// values go through atribuir, which also sets the balances although those fields are read-only to
// the user.
void TDMContas::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    atribuir(*DataSet.FieldByName("SITUACAO"), 1);
    atribuir(*DataSet.FieldByName("TIPO"), std::string("B"));
    atribuir(*DataSet.FieldByName("SALDO_CONTABIL"), 0);
    atribuir(*DataSet.FieldByName("SALDO_CONCILIADO"), 0);
    atribuir(*DataSet.FieldByName("DATA"), DiaLojaPadrao(FBancoDados));
    atribuir(*DataSet.FieldByName("GRAU"), 1);
    atribuir(*DataSet.FieldByName("NATUREZA"), 1);
    atribuir(*DataSet.FieldByName("CONCILIAR"), 0);
    // A new account has no owner yet; the classification remembered from the previous record would
    // make validarClassOwner ignore the same text typed now.
    FClassOwner.clear();
    // Detaches the details from the account shown before. During a save they must not be reopened,
    // since their rows are still being written.
    if (!FGravando) abrirDetalhes();
}

// Reads wallets and group levels again for the current account. A new record whose code is still
// null asks for code 0, because the parameter needs a value.
void TDMContas::abrirDetalhes() {
    db::TField* codigo = TabelaPrincipal.FieldByName("CODIGO");
    for (db::TIBDataSet* ds : {&TabelaDetalhe, &dstContaGrupo}) {
        ds->Close();
        ds->ParamByName("CODIGO")->SetAsInteger(codigo->IsNull() ? 0 : codigo->AsInteger());
        ds->Open();
    }
}

void TDMContas::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // A record being inserted is handled by TabelaPrincipalNewRecord, and while saving the details
    // must stay as they are.
    if (FGravando || DataSet.State() == TDataSetState::dsInsert) return;
    abrirDetalhes();
    // Keeps the remembered classification equal to the one shown, so that validarClassOwner can
    // tell a real change from the same text.
    FClassOwner = DataSet.FieldByName("CLASS_OWNER")->AsString();
}

void TDMContas::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    // The wallet takes the account's code here, because that code is both the link to the account
    // and part of the wallet's key.
    atribuir(*DataSet.FieldByName("CODIGO"), TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
    // For bank 756, index 1 is the standard of eight digits in PadroesCarteira; the other banks
    // start on their first entry.
    atribuir(*DataSet.FieldByName("PADRAO"),
             TabelaPrincipal.FieldByName("NUMBANCO")->AsString() == "756" ? 1 : 0);
    atribuir(*DataSet.FieldByName("CARTEIRA"), std::string());
    atribuir(*DataSet.FieldByName("CONVENIO"), std::string());
    // Numbering starts at 1, and the zero below means that no maximum is set.
    atribuir(*DataSet.FieldByName("PROX_NOSSO_NUMERO"), 1);
    atribuir(*DataSet.FieldByName("MAX_NOSSO_NUMERO"), 0);
    atribuir(*DataSet.FieldByName("LIMITE"), 0);
    atribuir(*DataSet.FieldByName("SALDO"), 0);
    atribuir(*DataSet.FieldByName("TIPO_DATA_MORA_MULTA"), 0);
}

namespace {

// The cash methods of the register whose kind takes a bank account and that
// have none: each of their payments asks it.
std::vector<std::string> formasBancariasSemConta(db::TIBDatabase* bd) {
    // A method whose SITUACAO is null counts as active. The names come in the order of their
    // codes, which is the order the question lists them in.
    std::vector<std::string> formas;
    NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText(
            "select trim(DESCRICAO) from FORMA_PAGAMENTO where TIPO = 0 and coalesce(SITUACAO, 1) = 1 and "
            "TIPO_CONTA = 'B' and CONTA is null order by CODIGO");
        q.ExecQuery();
        for (; !q.Eof(); q.Next()) formas.push_back(q.Fields(0)->AsString());
    });
    return formas;
}

// Needs at least one name, since it reads the first without a test; both callers return earlier on
// an empty list. Three names are joined as "A, B e C", and the sentence takes singular or plural
// from the count.
std::string listaDeFormas(const std::vector<std::string>& formas) {
    std::string lista = formas.front();
    for (size_t i = 1; i < formas.size(); ++i) lista += (i + 1 == formas.size() ? " e " : ", ") + formas[i];
    return rtl::Format("%s %s sem conta: cada pagamento %s pede a conta bancária",
                       {formas.size() == 1 ? "A forma de pagamento" : "As formas de pagamento", lista,
                        formas.size() == 1 ? "dela" : "delas"});
}

// Asks whether the methods without an account take the account as theirs;
// on Yes, gives it them.
void oferecerConta(db::TIBDatabase* bd, const std::vector<std::string>& formas, int conta,
                   const std::string& descricao) {
    // Answering No changes nothing, and the methods keep asking for the account at each payment.
    if (!Confirmar(rtl::Format("%s. Usar a conta %s como a conta \"(pré-definida)\" %s? (Cadastros -> Formas de "
                               "pagamento muda a de cada uma.)",
                               {listaDeFormas(formas), descricao, formas.size() == 1 ? "dela" : "delas"}),
                   true))
        return;
    NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        // Repeats the conditions of the search instead of using the names already read, so a
        // method that another station has given an account in the meantime is left alone. The new
        // TIPO_CONTA takes the updated methods out of that search, and they are not offered again.
        q.SQL().SetText(
            "update FORMA_PAGAMENTO set TIPO_CONTA = '9', CONTA = :CONTA where TIPO = 0 and coalesce(SITUACAO, 1) = 1 "
            "and TIPO_CONTA = 'B' and CONTA is null");
        q.ParamByName("CONTA")->SetAsInteger(conta);
        q.ExecQuery();
    });
}

}  // namespace

// Uses the current record, so it belongs after a save, when the account has its final code. Only
// an active account of type B is offered; otherwise it returns without a question.
void TDMContas::OferecerContaAsFormas() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (!t.Active() || t.IsEmpty() || rtl::Trim(t.FieldByName("TIPO")->AsString()) != "B" ||
        t.FieldByName("SITUACAO")->AsInteger() != 1)
        return;
    const std::vector<std::string> formas = formasBancariasSemConta(FBancoDados);
    if (formas.empty()) return;
    oferecerConta(FBancoDados, formas, t.FieldByName("CODIGO")->AsInteger(),
                  rtl::Trim(t.FieldByName("DESCRICAO")->AsString()));
}

// The check made at start, before any account is open. It asks nothing when no method lacks an
// account.
void ProporContaAsFormasNoInicio(db::TIBDatabase* BancoDados, const std::function<void()>& AbrirContas) {
    const std::vector<std::string> formas = formasBancariasSemConta(BancoDados);
    if (formas.empty()) return;
    // The active bank accounts: one is offered as theirs; with none, the
    // user is offered the accounts window, whose save then offers the new
    // account to them.
    std::vector<std::pair<int, std::string>> contas;
    NaTransacaoPropria(BancoDados, [&](db::TIBSQL& q) {
        // Two rows are enough to tell none, one and several apart.
        q.SQL().SetText(
            "select first 2 CODIGO, trim(DESCRICAO) from CONTAS where TIPO = 'B' and SITUACAO = 1 order by CODIGO");
        q.ExecQuery();
        for (; !q.Eof(); q.Next()) contas.emplace_back(q.Fields(0)->AsInteger(), q.Fields(1)->AsString());
    });
    if (contas.size() == 1) {
        oferecerConta(BancoDados, formas, contas.front().first, contas.front().second);
        return;
    }
    // With several accounts there is no obvious one to propose, so the choice is left to the user
    // without a question.
    if (!contas.empty()) return;
    // The window opens only after a Yes, and only if the caller supplied a way to open it.
    if (Confirmar(listaDeFormas(formas) +
                      ". Cadastrar agora a conta bancária da loja em Cadastros -> Contas? (Gravada, ela é oferecida "
                      "a essas formas; Cadastros -> Formas de pagamento muda a de cada uma.)",
                  true) &&
        AbrirContas)
        AbrirContas();
}

// The order matters. Digits are split while the account is still being edited, so the separated
// values are the ones posted. The wallets are checked last, because the check walks through their
// rows and needs the last typed one posted.
void TDMContas::PostarDataSets() {
    separarDigitos();
    TDMCadastro1xNQUARV::PostarDataSets();
    conferirCarteiras();
}

// Turns a number typed as "12345-6" into NUMERO "12345" and NUMERODIGITO "6", and does the same
// for the agency. An account without a bank is left as typed.
void TDMContas::separarDigitos() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (!t.Active() || !db::InEditModes(t.State()) || rtl::Trim(t.FieldByName("NUMBANCO")->AsString()).empty()) return;
    // (the beneficiary code is left as typed: some banks print it with a
    // dash inside, Banrisul's "1234567-12")
    for (const auto& [nome, nomeDigito] :
         {std::pair{"NUMERO", "NUMERODIGITO"}, std::pair{"AGENCIA", "AGENCIADIGITO"}}) {
        db::TField& campo = *t.FieldByName(nome);
        db::TField& digito = *t.FieldByName(nomeDigito);
        const std::string texto = rtl::Trim(campo.AsString());
        // The last dash separates the digit. In "12-345-6" the remaining "12-345" still has a
        // dash, so the text is refused instead of guessed at.
        const size_t traco = texto.rfind('-');
        if (traco == std::string::npos) continue;
        const std::string numero = rtl::Trim(texto.substr(0, traco)), lido = rtl::Trim(texto.substr(traco + 1));
        const std::string atual = rtl::Trim(digito.AsString());
        // One character after the dash, the number before it without another
        // one: anything else is no number and digit the bank prints.
        if (lido.size() != 1 || !std::isalnum(static_cast<unsigned char>(lido[0])) || numero.empty() ||
            numero.find('-') != std::string::npos)
            throw rtl::Exception(rtl::Format("%s \"%s\": o dígito vai no campo \"%s\", de um caractere, e o número "
                                             "sem ele.",
                                             {campo.DisplayLabel(), texto, digito.DisplayLabel()}));
        // A digit already typed in its own field must agree with the one after the dash, ignoring
        // case: "x" and "X" are the same digit. A disagreement is refused because either could be
        // the mistake.
        if (!atual.empty() && rtl::UpperCase(atual) != rtl::UpperCase(lido))
            throw rtl::Exception(rtl::Format("%s \"%s\": o dígito %s não é o do campo \"%s\" (%s).",
                                             {campo.DisplayLabel(), texto, lido, digito.DisplayLabel(), atual}));
        campo.SetAsString(numero);
        digito.SetAsString(rtl::UpperCase(lido));
    }
}

// Tries each wallet as if its boleto and bank files were to be made now, so that missing data is
// reported while the account is being typed. The first refusal is remembered, the cursor goes back
// to its row, and only then is the exception thrown.
void TDMContas::conferirCarteiras() {
    db::TIBDataSet& d = TabelaDetalhe;
    if (!d.Active() || d.IsEmpty()) return;
    db::TIBDataSet& t = TabelaPrincipal;
    const std::string banco = rtl::Trim(t.FieldByName("NUMBANCO")->AsString());
    // A bank code that is not one to three digits cannot be looked up, so such an account is not
    // checked. The limit also keeps stoi within range.
    if (!rtl::IsDigits(banco) || banco.empty() || banco.size() > 3) return;
    boleto::TContaCobranca c;
    c.Banco = std::stoi(banco);
    // Values are trimmed because fixed-length columns can come back padded with spaces, which
    // would otherwise enter the bank's numbers.
    auto texto = [&](const char* n) { return rtl::Trim(t.FieldByName(n)->AsString()); };
    c.Agencia = texto("AGENCIA");
    c.AgenciaDigito = texto("AGENCIADIGITO");
    c.Conta = texto("NUMERO");
    c.ContaDigito = texto("NUMERODIGITO");
    c.AgenciaContaDigito = texto("AGENCIACONTADIGITO");
    c.CodigoCedente = texto("CODCEDENTE");
    c.CodigoCedenteDigito = texto("CODCEDENTEDIGITO");
    // The wallets typed or changed now, and every one when the account's
    // bank fields are new or changed: an account an older release saved
    // with a wallet that prints no boleto still takes its other edits.
    bool contaMudou = t.UpdateStatus() == db::TUpdateStatus::usInserted;
    for (const char* n : {"NUMBANCO", "AGENCIA", "AGENCIADIGITO", "NUMERO", "NUMERODIGITO", "AGENCIACONTADIGITO",
                          "CODCEDENTE", "CODCEDENTEDIGITO"}) {
        // Null and blank count as equal, and outer spaces are ignored, so a field that was only
        // reread or padded does not force old wallets through the check.
        const rtl::Variant antes = t.FieldByName(n)->OldValue();
        if (rtl::Trim(antes.IsNull() ? std::string() : antes.AsString()) != texto(n)) contaMudou = true;
    }
    // The loop moves the cursor that the user sees in the wallet grid, hence the bookmark.
    const db::TBookmark marca = d.GetBookmark();
    std::string recusa;
    // Done before the loop, whose last test consults the legacy units.
    legado::RegistrarUnidadesLeg();
    // The condition also tests recusa, so the walk ends after the first refused wallet and the
    // user gets one message at a time.
    for (d.First(); !d.Eof() && recusa.empty(); d.Next()) {
        c.Carteira = rtl::Trim(d.FieldByName("CARTEIRA")->AsString());
        // Rows without a wallet print no boleto. An unmodified row is skipped only while the
        // account's bank fields are also unchanged, because a new agency can invalidate an old
        // wallet.
        if (c.Carteira.empty() || (!contaMudou && d.UpdateStatus() == db::TUpdateStatus::usUnmodified)) continue;
        c.Padrao = d.FieldByName("PADRAO")->AsInteger();
        c.Convenio = rtl::Trim(d.FieldByName("CONVENIO")->AsString());
        db::TField& proximo = *d.FieldByName("PROX_NOSSO_NUMERO");
        // (an agreement the boleto's number and bar code carry asked for by
        // its name, before the print's own refusal of a blank one)
        if (const std::string convenio = boleto::RecusaDoConvenio(c); !convenio.empty()) {
            recusa = rtl::Format("Carteira \"%s\" do banco %s: %s",
                                 {c.Carteira, BancoComNome(c.Banco, c.Padrao, c.Carteira), convenio});
            continue;
        }
        // (and so the beneficiary code its boleto or files carry)
        if (const std::string codigo = boleto::RecusaDoCodigoDoBeneficiario(c); !codigo.empty()) {
            recusa = rtl::Format("Carteira \"%s\" do banco %s: %s",
                                 {c.Carteira, BancoComNome(c.Banco, c.Padrao, c.Carteira), codigo});
            continue;
        }
        // A blank next number, or one below 1, is tested as 1, so that the trial boleto has a
        // usable number.
        const std::string numero = proximo.IsNull() || proximo.AsLargeInt() < 1 ? "1" : proximo.AsString();
        // The tests go from the printed boleto to the files, and each runs only when the previous
        // one found nothing. In the last, remessa first holds the engine's answer; if that is
        // empty, it is replaced by the legacy unit's, so the message shows whichever refused.
        const std::string motivo = boleto::RecusaDaImpressao(c, numero);
        if (!motivo.empty())
            recusa = rtl::Format("Carteira \"%s\" do banco %s: o boleto não pode ser impresso. %s",
                                 {c.Carteira, BancoComNome(c.Banco, c.Padrao, c.Carteira), motivo});
        // (what the bank's files name the shop by, asked here and not at
        // the remittance, after the boletos exist)
        else if (const std::string falta = boleto::IdentificadorFaltando(c); !falta.empty())
            recusa = rtl::Format("Carteira \"%s\" do banco %s: informe o campo \"%s\", que os arquivos do banco "
                                 "levam.",
                                 {c.Carteira, BancoComNome(c.Banco, c.Padrao, c.Carteira), falta});
        // (and what else its layout's files need of the account)
        // (by the engine's layout, or the legacy unit for the formats it writes)
        else if (std::string remessa = boleto::RecusaDaRemessa(c);
                 !remessa.empty() || !(remessa = legado::RecusaDaRemessaLegada(c, numero)).empty())
            recusa = rtl::Format("Carteira \"%s\" do banco %s: a remessa do banco não pode ser gerada. %s",
                                 {c.Carteira, BancoComNome(c.Banco, c.Padrao, c.Carteira), remessa});
    }
    // The cursor is restored before the throw, so the user returns to the row being edited even
    // when the save is refused.
    if (d.BookmarkValid(marca)) d.GotoBookmark(marca);
    if (!recusa.empty()) throw rtl::Exception(recusa);
}

// Only the deepest grade is analytic: with FGrauMaximo 5, grade 5 gives 1 and grade 4 gives 0, as
// does a null grade. Outside editing the field must not be written, so the method returns.
void TDMContas::ajustarAnalitica() {
    if (!emEdicao()) return;
    db::TField* grau = TabelaPrincipal.FieldByName("GRAU");
    atribuir(*TabelaPrincipal.FieldByName("ANALITICA"), !grau->IsNull() && grau->AsInteger() == FGrauMaximo ? 1 : 0);
}

// Derives the account's place in the chart from its owner. Under an owner classified "1.2" with
// grade 2, the account gets grade 3, the owner's nature and, if its own classification is blank,
// the start "1.2." to complete.
void TDMContas::validarOwner(db::TField& Campo) {
    db::TIBDataSet& t = TabelaPrincipal;
    std::string prefixo, descricao;
    if (Campo.IsNull()) {
        // Without an owner the account returns to the top level, and the owner's classification
        // and description are blanked further down.
        FClassOwner.clear();
        atribuir(*t.FieldByName("GRAU"), 1);
        atribuir(*t.FieldByName("NATUREZA"), 1);
    } else {
        if (!t.FieldByName("CODIGO")->IsNull() && Campo.AsInteger() == t.FieldByName("CODIGO")->AsInteger())
            throw rtl::Exception("Conta de nível superior deve ser diferente da conta atual.");
        int grau = 0, analitica = 0, natureza = 1;
        std::string classe;
        bool achou = false;
        ConsultarLinhas(
            "select CLASSIFICACAO, DESCRICAO, NATUREZA, GRAU, ANALITICA from CONTAS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Campo.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                classe = q.Fields(0)->AsString();
                descricao = q.Fields(1)->AsString();
                // An owner with no nature or grade recorded is treated as having 1 in each, the
                // same values a new account starts with.
                natureza = q.Fields(2)->IsNull() ? 1 : q.Fields(2)->AsInteger();
                grau = q.Fields(3)->IsNull() ? 1 : q.Fields(3)->AsInteger();
                analitica = q.Fields(4)->AsInteger();
            },
            FBancoDados);
        if (!achou)
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
        // An account under this one would get a grade beyond the maximum. An analytic account on a
        // shallower grade is still accepted.
        if (analitica != 0 && grau == FGrauMaximo)
            throw rtl::Exception("Conta de nível superior não pode ser uma conta analítica de nível máximo");
        // Must be set before CLASS_OWNER is assigned below. That assignment can run
        // validarClassOwner, which stops when the text equals FClassOwner; otherwise the two
        // validators would call each other.
        FClassOwner = classe;
        prefixo = FClassOwner + ".";
        atribuir(*t.FieldByName("NATUREZA"), natureza);
        atribuir(*t.FieldByName("GRAU"), grau + 1);
    }
    atribuir(*t.FieldByName("CLASS_OWNER"), FClassOwner);
    atribuir(*t.FieldByName("DESCRICAO_OWNER"), descricao);
    // A classification already typed is kept; only a blank one receives the owner's prefix.
    if (!prefixo.empty() && rtl::Trim(t.FieldByName("CLASSIFICACAO")->AsString()).empty())
        atribuir(*t.FieldByName("CLASSIFICACAO"), prefixo);
}

// The way back from a typed classification to the owner's code. Setting CODIGO_OWNER runs
// validarOwner, which then fills in grade, nature and description.
void TDMContas::validarClassOwner(db::TField& Campo) {
    const std::string texto = Campo.AsString();
    // An equal text means that validarOwner wrote it or that nothing changed. The inner instance
    // has no owner search, so it accepts the text as it is.
    if (texto == FClassOwner || !FDMContaSuperior) return;
    db::TField* owner = TabelaPrincipal.FieldByName("CODIGO_OWNER");
    if (rtl::Trim(texto).empty()) {
        owner->Clear();
        return;
    }
    // Localizar alone is not enough: the search must also leave a record in the table to take the
    // code from.
    if (!FDMContaSuperior->Localizar("CLASSIFICACAO", texto) || FDMContaSuperior->TabelaPrincipal.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {Campo.DisplayLabel(), texto}));
    owner->SetAsInteger(FDMContaSuperior->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// Searches by code when Codigo is zero or more, then by Numero, and opens the search window only
// when neither is given. To search by number the caller must therefore pass a negative code. False
// means that the user left the window without choosing; an account not found returns true with
// code 0 and a blank number.
bool TDMContas::SelecionarConta(int& Codigo, std::string& Numero) {
    bool achou;
    if (Codigo >= 0) {
        achou = Localizar("CODIGO", std::to_string(Codigo));
    } else if (!Numero.empty()) {
        // A number longer than the column matches no account.
        if (rtl::Length(Numero) > TabelaPrincipal.FieldByName("NUMERO")->Size()) {
            Codigo = 0;
            Numero.clear();
            return true;
        }
        achou = Localizar("NUMERO", Numero);
    }
    else {
        if (!Pesquisar()) {
            TabelaPrincipal.Close();
            return false;
        }
        achou = true;
    }
    (void)achou;
    // The result is read from the table and not from the search's answer, so all three ways of
    // searching end alike.
    const bool vazio = !TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty();
    Codigo = vazio ? 0 : TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    Numero = vazio ? std::string() : TabelaPrincipal.FieldByName("NUMERO")->AsString();
    // Closed only after code and number are copied, since the fields lose their record with it.
    TabelaPrincipal.Close();
    return true;
}

std::unique_ptr<rtl::TStringList> TDMContas::PadroesDoBanco() {
    return PadroesCarteira(TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("NUMBANCO")->AsString() : "");
}

// A group without a row, or with level 0, has no access; so has any group while the levels are not
// loaded. Locate moves the cursor to the group's row when it finds one.
bool TDMContas::GrupoTemAcesso(char Grupo) {
    if (!dstContaGrupo.Active()) return false;
    return dstContaGrupo.Locate("GRUPO", rtl::Variant(std::string(1, Grupo))) &&
           dstContaGrupo.FieldByName("NIVEL")->AsInteger() > 0;
}

// Edits the group's row if there is one and adds it otherwise, which keeps a single row for each
// account and group, as the key requires. Removing access means storing level 0, not deleting the
// row.
void TDMContas::DefinirAcessoGrupo(char Grupo, int Nivel) {
    if (!dstContaGrupo.Active()) abrirDetalhes();
    if (dstContaGrupo.Locate("GRUPO", rtl::Variant(std::string(1, Grupo)))) {
        dstContaGrupo.Edit();
    } else {
        dstContaGrupo.Append();
        dstContaGrupo.FieldByName("CONTA")->SetAsVariant(TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
        dstContaGrupo.FieldByName("GRUPO")->SetAsString(std::string(1, Grupo));
    }
    dstContaGrupo.FieldByName("NIVEL")->SetAsInteger(Nivel);
    dstContaGrupo.Post();
}

// Works only while the account is being edited. Writing the chosen code runs validarOwner, so an
// owner picked here goes through the same checks as one typed.
void TDMContas::PesquisarContaSuperior() {
    if (!emEdicao() || !FDMContaSuperior) return;
    if (FDMContaSuperior->Pesquisar() && !FDMContaSuperior->TabelaPrincipal.IsEmpty())
        TabelaPrincipal.FieldByName("CODIGO_OWNER")
            ->SetAsInteger(FDMContaSuperior->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// These three need the links made in DataModuleCreate, and the chosen record fills both the code
// and the name shown.
void TDMContas::PesquisarBanco() { FBanco->Pesquisar(); }
void TDMContas::PesquisarTitular() { FTitular->Pesquisar(); }
void TDMContas::PesquisarInstituicao() { FInstituicao->Pesquisar(); }

namespace {
// Kept inside a function so that it is built on first use, whichever source file registers the
// dialogs first.
TDialogosIntegracaoConta& dialogosIntegracao() {
    static TDialogosIntegracaoConta d;
    return d;
}
}  // namespace

// Replaces the whole set, so both dialogs must be given in the same call; one left empty becomes
// unavailable.
void RegistrarDialogosIntegracaoConta(TDialogosIntegracaoConta Dialogos) { dialogosIntegracao() = std::move(Dialogos); }

// The dialog is supplied from outside through RegistrarDialogosIntegracaoConta, so this module
// does not depend on its window. The permission is tested first, so a user who is not master gets
// that message even when no dialog is registered.
void TDMContas::ConfigurarIntegracaoBoleto() {
    if (!Usuario.Master) throw rtl::Exception("Usuário sem permissão para esta operação");
    if (!dialogosIntegracao().Boleto) throw rtl::Exception("Integração boleto não disponível nesta versão");
    dialogosIntegracao().Boleto(*this);
}

void TDMContas::ConfigurarIntegracaoPIX() {
    if (!Usuario.Master) throw rtl::Exception("Usuário sem permissão para esta operação");
    if (!dialogosIntegracao().PIX) throw rtl::Exception("Integração PIX não disponível nesta versão");
    dialogosIntegracao().PIX(*this);
}

}  // namespace quarv
