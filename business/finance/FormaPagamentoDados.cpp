/*
 * Builds a master-detail data module over FORMA_PAGAMENTO, with its rates by instalment count as
 * the detail, plus free functions that answer single questions about a method from its code. The
 * constructor declares fields, handlers and update SQL; DataModuleCreate then makes the account
 * and agreement modules the handlers search with. Outside a save, scrolling or inserting reopens
 * the rates through abrirTaxas, which also resets FMaiorParcela, the base of the next proposed
 * instalment count. An account can be entered by code or by number; once found, either way ends in
 * validarConta, which keeps FNumeroConta and the displayed number and bank in step.
 */
#include "business/finance/FormaPagamentoDados.h"

#include "business/finance/ContasDados.h"
#include "common/FuncoesSQL.h"
#include "framework/CadastrosBasicos.h"
#include "framework/DadosMCadastroQUARV.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/ConvenioDados.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;

namespace {

// The columns of FORMA_PAGAMENTO itself. NUMERO_CONTA, DESCRICAO_CONTA, NOME_PESSOA and
// SIGLA_DESCRICAO stay out because they come from joins or an expression and have no column here
// to write to.
constexpr const char* ColunasForma[] = {"CODIGO", "CONTA", "DESCRICAO", "SITUACAO", "PAGAR_CONTA", "PESSOA", "SIGLA",
                                        "TEF", "TIPO", "TIPO_CONTA", "TIPO_CONVENIO", "TAXA_ADM", "HERDAR_TAXA",
                                        "DIAS_CREDITO", "DATA_CREDITO_PROXIMO_DIA_UTIL", "TIPO_NFCE",
                                        "PREENCHER_VALOR_PDV"};

void definir(db::TField& campo, const rtl::Variant& valor) { AtribuirCalculado(campo, valor); }

}  // namespace

// A code with no row leaves the initial 0, so the caller cannot tell a missing method from one
// whose TIPO is 0.
int TipoFormaPagamento(int Codigo, db::TIBDatabase* BancoDados) {
    int tipo = 0;
    ConsultarLinhas(
        "select TIPO from FORMA_PAGAMENTO where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) { tipo = q.Fields(0)->AsInteger(); }, BancoDados);
    return tipo;
}

// A missing method leaves the text empty, which TiposContaDoTipo turns into "CBO": no restriction
// on the account.
std::string TiposContaFormaPagamento(int Codigo, db::TIBDatabase* BancoDados) {
    std::string tipo;
    ConsultarLinhas(
        "select TIPO_CONTA from FORMA_PAGAMENTO where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) { tipo = q.Fields(0)->AsString(); }, BancoDados);
    return TiposContaDoTipo(tipo);
}

// Trims first, so a padded "C " still counts as "C". The other stored values, such as "0" or "9",
// and a blank give "CBO".
std::string TiposContaDoTipo(const std::string& TipoConta) {
    const std::string tipo = rtl::Trim(TipoConta);
    return tipo == "C" || tipo == "B" ? tipo : std::string("CBO");
}

// Takes the nearest row at or below the count. With rates for 1, 6 and 12 instalments, a payment
// in 8 uses the row for 6; with rows starting at 2, a payment in 1 finds none and the rate stays
// 0.
double TaxaFormaPagamentoParcelas(int Codigo, int NumParcelas, db::TIBDatabase* BancoDados) {
    double taxa = 0;
    ConsultarLinhas(
        "select first 1 TAXA_ADM from FORMA_PAGAMENTO_TAXA where CODIGO = :CODIGO and NUM_PARCELAS <= :NUM_PARCELAS "
        "order by NUM_PARCELAS desc",
        [&](db::TIBSQL& q) {
            q.ParamByName("CODIGO")->SetAsInteger(Codigo);
            q.ParamByName("NUM_PARCELAS")->SetAsInteger(NumParcelas);
        },
        [&](db::TIBSQL& q) { taxa = q.Fields(0)->AsFloat(); }, BancoDados);
    return taxa;
}

namespace {

// The code has to come first: the OnSetText of TIPO_NFCE keeps just the first two characters of
// this text.
std::string ItemTipoNFCe(TpcnFormaPagamento v) { return FormaPagamentoParaStr(v) + " - " + FormaPagamentoParaDescricao(v); }

}  // namespace

std::unique_ptr<rtl::TStringList> ListaTiposNFCe() {
    auto lista = std::make_unique<rtl::TStringList>();
    lista->Add("");
    // Walks the enumeration by ordinal, so a value placed outside the range fpDinheiro to
    // fpFalhaHardware would not be offered.
    for (int i = fpDinheiro; i <= fpFalhaHardware; ++i) lista->Add(ItemTipoNFCe(static_cast<TpcnFormaPagamento>(i)));
    return lista;
}

TDMFormaPagamento::TDMFormaPagamento(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMFormaPagamento");
    db::TIBDataSet& t = TabelaPrincipal;
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const std::string& origem,
                     int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag, obrigatorio);
    };
    db::TField* codigo = campo("CODIGO", TFieldType::ftInteger, 0, "Código", "FP.CODIGO", 1, true);
    codigo->DisplayFormat = "000";
    codigo->OnValidate = [this](db::TField& f) {
        // Retyping the code the record already has is accepted; without this, editing method 12
        // and entering 12 again would find its own row and be refused as a duplicate.
        if (TabelaPrincipal.State() == TDataSetState::dsEdit && !f.OldValue().IsNull() &&
            f.OldValue().AsInteger() == f.AsInteger())
            return;
        if (!ChavePrincipalDisponivel())
            throw rtl::Exception(rtl::Format("%s '%s' já está cadastrado", {f.DisplayLabel(), f.AsString()}));
    };
    campo("DESCRICAO", TFieldType::ftString, 60, "Descrição", "FP.DESCRICAO", 0, true);
    campo("SIGLA", TFieldType::ftFixedChar, 3, "Sigla", "FP.SIGLA");
    campo("SITUACAO", TFieldType::ftInteger, 0, "Situação", "FP.SITUACAO")->OnGetText =
        [](db::TField& f, std::string& texto, bool) {
            texto = f.IsNull() ? std::string() : f.AsString() + "-" + (f.AsInteger() != 0 ? "Ativo" : "Inativo");
        };
    campo("TIPO", TFieldType::ftInteger, 0, "Tipo", "FP.TIPO");
    campo("TIPO_CONTA", TFieldType::ftFixedChar, 1, "Tipo da conta", "FP.TIPO_CONTA");
    campo("CONTA", TFieldType::ftInteger, 0, "Conta", "FP.CONTA")->OnValidate =
        [this](db::TField& f) { validarConta(f); };
    campo("TAXA_ADM", TFieldType::ftFloat, 0, "Taxa adm.", "FP.TAXA_ADM")->DisplayFormat = "##0.####%";
    campo("DIAS_CREDITO", TFieldType::ftInteger, 0, "Carência (dias)", "FP.DIAS_CREDITO");
    campo("DATA_CREDITO_PROXIMO_DIA_UTIL", TFieldType::ftInteger, 0, "Data do crédito no próximo dia útil",
          "FP.DATA_CREDITO_PROXIMO_DIA_UTIL");
    campo("TIPO_CONVENIO", TFieldType::ftInteger, 0, "Tipo do convênio", "FP.TIPO_CONVENIO");
    db::TField* pessoa = campo("PESSOA", TFieldType::ftInteger, 0, "Convênio", "FP.PESSOA");
    // Both PESSOA and HERDAR_TAXA start the copy, so it happens whichever of the two is filled
    // last; CopiarTaxasConvenio itself checks that both are set.
    pessoa->OnChange = [this](db::TField&) { CopiarTaxasConvenio(); };
    campo("HERDAR_TAXA", TFieldType::ftInteger, 0, "Usar taxas do cadastro do convênio", "FP.HERDAR_TAXA")->OnChange =
        [this](db::TField&) { CopiarTaxasConvenio(); };
    campo("TEF", TFieldType::ftInteger, 0, "TEF", "FP.TEF");
    campo("PAGAR_CONTA", TFieldType::ftInteger, 0, "Permitir no pagamento/recebimento", "FP.PAGAR_CONTA");
    db::TField* tipoNFCe = campo("TIPO_NFCE", TFieldType::ftFixedChar, 2, "Tipo NFC-e", "FP.TIPO_NFCE");
    // Shown as the list's item (the code and its description), stored as
    // the item's first two characters: the code.
    tipoNFCe->OnGetText = [](db::TField& f, std::string& texto, bool) {
        bool ok = false;
        const std::string codigo = rtl::Trim(f.AsString());
        // An empty code skips the conversion and leaves ok false, so fpOutro is never displayed
        // and the text stays empty. A code the conversion rejects is shown as stored.
        const TpcnFormaPagamento v = codigo.empty() ? fpOutro : StrParaFormaPagamento(ok, codigo);
        texto = ok ? ItemTipoNFCe(v) : codigo;
    };
    // Picking "01 - description" stores "01"; picking the empty entry of the list stores null.
    tipoNFCe->OnSetText = [](db::TField& f, const std::string& texto) {
        const std::string codigo = rtl::Copy(rtl::Trim(texto), 1, 2);
        if (codigo.empty()) f.Clear();
        else f.SetAsString(codigo);
    };
    campo("PREENCHER_VALOR_PDV", TFieldType::ftInteger, 0, "Preencher valor automaticamente no PDV",
          "FP.PREENCHER_VALOR_PDV");
    campo("NUMERO_CONTA", TFieldType::ftString, 10, "Número da conta", "CT.NUMERO")->OnValidate =
        [this](db::TField& f) { validarNumeroConta(f); };
    campo("DESCRICAO_CONTA", TFieldType::ftString, 30, "Banco", "BA.NOME");
    campo("NOME_PESSOA", TFieldType::ftString, 120, "Nome do convênio", "PE.NOME_RAZAOSOCIAL");
    // A null SIGLA makes the condition fail and adds an empty prefix, so the description is not
    // lost in a concatenation with null. The size is 3 for the abbreviation, 1 for the dot and 60
    // for the description: 64.
    campo("SIGLA_DESCRICAO", TFieldType::ftString, 64, "Forma de pagamento",
          "IIF(CHAR_LENGTH(FP.SIGLA) > 0, FP.SIGLA || '.', '') || FP.DESCRICAO");
    // GetSQLPrincipal runs here with the members' default values, FMostrarInativos true and
    // FFiltroTipo 0, so it adds no condition and the "where" appended here is the first. Changing
    // those defaults would break this statement.
    DefinirSQLAtualizacao(t, "FORMA_PAGAMENTO",
                          std::vector<std::string>(std::begin(ColunasForma), std::end(ColunasForma)), {"CODIGO"},
                          GetSQLPrincipal() + "\nwhere FP.CODIGO = :CODIGO");

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "CODIGO", TFieldType::ftInteger, 0, "Forma", 1);
    AdicionarCampo(d, "NUM_PARCELAS", TFieldType::ftInteger, 0, "Nº de parcelas", 1, true)->OnValidate =
        [this](db::TField& f) { ValidarDetalheDuplicado(f); };
    AdicionarCampo(d, "TAXA_ADM", TFieldType::ftFloat, 0, "Taxa adm.")->DisplayFormat = "##0.####%";
    d.SelectSQL().SetText("select CODIGO, NUM_PARCELAS, TAXA_ADM from FORMA_PAGAMENTO_TAXA where CODIGO = :CODIGO");
    DefinirSQLAtualizacao(d, "FORMA_PAGAMENTO_TAXA", {"CODIGO", "NUM_PARCELAS", "TAXA_ADM"}, {"CODIGO", "NUM_PARCELAS"});
    // The code is copied again at each post, since the method's code may have been changed after
    // the rate row was begun. FMaiorParcela only grows here: after posting 6 and then 3, the next
    // row is still proposed as 7.
    d.BeforePost = [this](db::TDataSet& ds) {
        definir(*ds.FieldByName("CODIGO"), TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
        FMaiorParcela = std::max(FMaiorParcela, ds.FieldByName("NUM_PARCELAS")->AsInteger());
    };
}

// The joins are outer joins so that a method without an account, bank or agreement is still
// listed, with those fields null.
std::string TDMFormaPagamento::GetSQLPrincipal() {
    std::string sql =
        "select FP.CODIGO, FP.DESCRICAO, FP.SIGLA, FP.SITUACAO, FP.TIPO, FP.TIPO_CONTA, FP.CONTA, FP.TAXA_ADM,\n"
        "FP.DIAS_CREDITO, FP.DATA_CREDITO_PROXIMO_DIA_UTIL, FP.TIPO_CONVENIO, FP.PESSOA, FP.HERDAR_TAXA, FP.TEF,\n"
        "FP.PAGAR_CONTA, FP.TIPO_NFCE, FP.PREENCHER_VALOR_PDV, CT.NUMERO NUMERO_CONTA, BA.NOME DESCRICAO_CONTA,\n"
        "PE.NOME_RAZAOSOCIAL NOME_PESSOA,\n"
        "cast(IIF(CHAR_LENGTH(FP.SIGLA) > 0, FP.SIGLA || '.', '') || FP.DESCRICAO as varchar(64)) SIGLA_DESCRICAO\n"
        "from FORMA_PAGAMENTO FP\n"
        "left join CONTAS CT on (CT.CODIGO = FP.CONTA)\n"
        "left join BANCOS BA on (BA.NUMBANCO = CT.NUMBANCO)\n"
        "left join PESSOAS PE on (PE.CODIGO = FP.PESSOA)";
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "FP.SITUACAO = 1");
    // The bits add up, joined by "and": 5 lists methods with TIPO 0 that also have PAGAR_CONTA 1.
    // Bits 1 and 2 together ask for two values of TIPO at once and select no row.
    if (FFiltroTipo & 1) AdicionarCondicao(sql, ccAnd, "FP.TIPO = 0");
    if (FFiltroTipo & 2) AdicionarCondicao(sql, ccAnd, "FP.TIPO = 1");
    if (FFiltroTipo & 4) AdicionarCondicao(sql, ccAnd, "FP.PAGAR_CONTA = 1");
    return sql;
}

std::string TDMFormaPagamento::GetTabelaLog() { return "FORMA_PAGAMENTO"; }

// The base runs first. The two look-up modules are made here and not in the constructor, so
// FDMContas, FDMConvenio and FConvenio are null until this has run.
void TDMFormaPagamento::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    FMostrarInativos = true;
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(0), ui::TColor(12632256), "Inativo");
    FDMContas = ui::New<TDMContas>(this, FBancoDados, 0);
    FDMContas->SetModoInterno(true);
    FDMConvenio = ui::New<TDMConvenio>(this, FBancoDados, true);
    FConvenio = std::make_unique<TCampoEstrangeiro>(*FDMConvenio, "CODIGO", "NOME_RAZAOSOCIAL");
    // Ties the agreement's code and name fields together, so that NOME_PESSOA follows PESSOA and
    // can itself be searched by.
    FConvenio->Ligar(*TabelaPrincipal.FieldByName("PESSOA"), *TabelaPrincipal.FieldByName("NOME_PESSOA"));
}

TDMFormaPagamento::~TDMFormaPagamento() = default;

void TDMFormaPagamento::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // The look-up modules must follow this module to the new database, or accounts and agreements
    // would be searched in the previous one. They are tested because they may not have been
    // created yet.
    if (FDMContas) FDMContas->SetBancoDados(FBancoDados);
    if (FDMConvenio) FDMConvenio->SetBancoDados(FBancoDados);
}

bool TDMFormaPagamento::PodeExcluir() {
    // With no current record there is no built-in method to protect.
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return true;
    const int c = TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    return c < 1 || c > 9;
}

// Repeats the test of PodeExcluir, so a caller that did not ask beforehand still cannot delete a
// built-in method.
bool TDMFormaPagamento::Excluir() {
    if (!PodeExcluir())
        throw rtl::Exception("Forma de pagamento padrão do sistema não pode ser excluída");
    return TDMCadastro1xNQUARV::Excluir();
}

// Proposes the highest code plus one: with 9 as the highest, the new method gets 10, the first
// code outside the range PodeExcluir protects.
void TDMFormaPagamento::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    int maior = 0;
    ConsultarLinhas(
        "select MAX(CODIGO) from FORMA_PAGAMENTO", {}, [&](db::TIBSQL& q) { maior = q.Fields(0)->AsInteger(); },
        FBancoDados);
    struct Padrao {
        const char* campo;
        rtl::Variant valor;
    };
    // TIPO_CONTA "0" is read by GetTipoConta as tcNaoEspecificada. HERDAR_TAXA starts at 1, but no
    // rates are copied until an agreement is chosen.
    const Padrao padroes[] = {{"CODIGO", maior + 1}, {"SITUACAO", 1},   {"TIPO", 0},
                              {"TIPO_CONTA", std::string("0")},        {"TAXA_ADM", 0.0},
                              {"DIAS_CREDITO", 0},   {"DATA_CREDITO_PROXIMO_DIA_UTIL", 0},
                              {"TIPO_CONVENIO", 0},  {"HERDAR_TAXA", 1}, {"TIPO_NFCE", std::string("01")},
                              {"TEF", 0},            {"PAGAR_CONTA", 0}, {"PREENCHER_VALOR_PDV", 0}};
    for (const Padrao& p : padroes) definir(*DataSet.FieldByName(p.campo), p.valor);
    // Forgets the account number of the record shown before; otherwise validarNumeroConta could
    // restore it into the new method.
    FNumeroConta.clear();
    // Must follow the defaults, because abrirTaxas selects by the CODIGO just assigned.
    if (!FGravando) abrirTaxas();
}

// Reloads the rates of the current method. The query has to be closed before its parameter
// changes, and a null code is bound as 0.
void TDMFormaPagamento::abrirTaxas() {
    TabelaDetalhe.Close();
    db::TField* codigo = TabelaPrincipal.FieldByName("CODIGO");
    TabelaDetalhe.ParamByName("CODIGO")->SetAsInteger(codigo->IsNull() ? 0 : codigo->AsInteger());
    TabelaDetalhe.Open();
    // Finds the highest count so that the next new row can continue from it; First then puts the
    // cursor back at the start of the rates.
    FMaiorParcela = GetUltimoValor(TabelaDetalhe, "NUM_PARCELAS");
    TabelaDetalhe.First();
}

void TDMFormaPagamento::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // An insert has already been prepared by TabelaPrincipalNewRecord, and during a save the open
    // rates must not be reloaded under the rows being written.
    if (FGravando || DataSet.State() == TDataSetState::dsInsert) return;
    abrirTaxas();
    FNumeroConta = DataSet.FieldByName("NUMERO_CONTA")->AsString();
}

void TDMFormaPagamento::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    definir(*DataSet.FieldByName("CODIGO"), TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
    // With rates up to 6 instalments the new row proposes 7; with none it proposes 1.
    definir(*DataSet.FieldByName("NUM_PARCELAS"), FMaiorParcela + 1);
    definir(*DataSet.FieldByName("TAXA_ADM"), 0.0);
}

int TDMFormaPagamento::GetTipo() { return TabelaPrincipal.FieldByName("TIPO")->AsInteger(); }

// Compares the stored text exactly; null, "0" and other values fall to tcNaoEspecificada.
TTipoContaFormaPagamento TDMFormaPagamento::GetTipoConta() {
    const std::string t = TabelaPrincipal.FieldByName("TIPO_CONTA")->AsString();
    return t == "9" ? tcPreDefinida : t == "C" ? tcCaixa : t == "B" ? tcBancaria : tcNaoEspecificada;
}

int TDMFormaPagamento::GetTipoConvenio() { return TabelaPrincipal.FieldByName("TIPO_CONVENIO")->AsInteger(); }

// Asks the database by the current method's code and does not look at the rows held in
// TabelaDetalhe.
double TDMFormaPagamento::GetTaxaParcelas(int NumParcelas) {
    if (!TabelaPrincipal.Active())
        throw rtl::Exception("Tabela FORMA_PAGAMENTO não está aberta. Por favor contate o suporte");
    return TaxaFormaPagamentoParcelas(TabelaPrincipal.FieldByName("CODIGO")->AsInteger(), NumParcelas, FBancoDados);
}

// Replaces the method's rates with the agreement's; it does not merge them. An agreement without
// rates therefore leaves the method with none.
void TDMFormaPagamento::CopiarTaxasConvenio() {
    db::TIBDataSet& t = TabelaPrincipal;
    // Field changes outside an edit or insert must not touch the rates. With HERDAR_TAXA off or no
    // agreement, the present rates are kept.
    if (t.State() != TDataSetState::dsEdit && t.State() != TDataSetState::dsInsert) return;
    if (t.FieldByName("HERDAR_TAXA")->AsInteger() == 0 || t.FieldByName("PESSOA")->IsNull()) return;
    if (!TabelaDetalhe.Active()) abrirTaxas();
    TabelaDetalhe.DisableControls();
    try {
        TabelaDetalhe.First();
        while (!TabelaDetalhe.IsEmpty()) TabelaDetalhe.Delete();
        // The old rows are gone, so the highest count starts again from the copied ones.
        FMaiorParcela = 0;
        ConsultarLinhas(
            "select NUM_PARCELAS, TAXA_ADM from CONVENIO_TAXA where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(t.FieldByName("PESSOA")->AsInteger()); },
            [&](db::TIBSQL& q) {
                TabelaDetalhe.Append();
                // Overwrites the count that TabelaDetalheNewRecord proposes; the method's code is
                // filled in by BeforePost.
                TabelaDetalhe.FieldByName("NUM_PARCELAS")->SetAsInteger(q.Fields(0)->AsInteger());
                TabelaDetalhe.FieldByName("TAXA_ADM")->SetAsFloat(q.Fields(1)->AsFloat());
                TabelaDetalhe.Post();
                FMaiorParcela = std::max(FMaiorParcela, q.Fields(0)->AsInteger());
            },
            FBancoDados);
    } catch (...) {
        // Controls are enabled again on failure too, or the grid would stay frozen; the error then
        // goes on to the caller.
        TabelaDetalhe.EnableControls();
        throw;
    }
    TabelaDetalhe.EnableControls();
}

// Clears or looks up the account by code and fills the displayed number and bank. An unknown code
// throws before FNumeroConta changes, so the last valid number is kept.
void TDMFormaPagamento::validarConta(db::TField& Campo) {
    std::string banco;
    if (Campo.IsNull()) {
        FNumeroConta.clear();
    } else {
        int codigo = Campo.AsInteger();
        std::string numero;
        FDMContas->Localizar("CODIGO", std::to_string(codigo));
        if (!FDMContas->TabelaPrincipal.Active() || FDMContas->TabelaPrincipal.IsEmpty())
            throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {Campo.DisplayLabel(), Campo.AsString()}));
        FNumeroConta = FDMContas->TabelaPrincipal.FieldByName("NUMERO")->AsString();
        banco = FDMContas->TabelaPrincipal.FieldByName("NOME_BANCO")->AsString();
        FDMContas->TabelaPrincipal.Close();
    }
    // FNumeroConta is set before the field is written, so if this assignment is validated,
    // validarNumeroConta sees equal texts and returns without a new search.
    definir(*TabelaPrincipal.FieldByName("NUMERO_CONTA"), FNumeroConta);
    definir(*TabelaPrincipal.FieldByName("DESCRICAO_CONTA"), banco);
}

// Turns a typed account number into CONTA, whose own validation then fills number and bank. A
// blank entry searches nothing: the present number comes back with no message.
void TDMFormaPagamento::validarNumeroConta(db::TField& Campo) {
    const std::string numero = Campo.AsString();
    if (rtl::SameText(numero, FNumeroConta)) return;
    if (!rtl::Trim(numero).empty() && FDMContas->Localizar("NUMERO", numero) && !FDMContas->TabelaPrincipal.IsEmpty()) {
        // The code is copied out before closing, since assigning CONTA makes validarConta search
        // again with the same FDMContas.
        const int codigo = FDMContas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
        FDMContas->TabelaPrincipal.Close();
        TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(codigo);
        return;
    }
    // A number no account has is told; the number of the method's account
    // comes back.
    const std::string digitado = rtl::Trim(numero);
    definir(Campo, FNumeroConta);
    if (!digitado.empty())
        throw rtl::Exception(rtl::Format("Conta '%s' não encontrada: informe o número da conta (Cadastros -> Contas)",
                                         {digitado}));
}

void TDMFormaPagamento::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    // A save the base has already cancelled is not checked further, so no second message appears.
    if (Cancelar) return;
    // A cash method whose account is "(pré-definida)" books into that
    // account: it is not kept without one.
    db::TIBDataSet& t = TabelaPrincipal;
    if (t.FieldByName("TIPO")->AsInteger() == 0 && rtl::Trim(t.FieldByName("TIPO_CONTA")->AsString()) == "9" &&
        t.FieldByName("CONTA")->IsNull())
        throw rtl::Exception(rtl::Format(
            "Informe a conta da forma de pagamento %s: o tipo da conta é \"(pré-definida)\"",
            {rtl::Trim(t.FieldByName("DESCRICAO")->AsString())}));
}

// Does nothing outside an edit. The chosen code goes through CONTA, so validarConta fills number
// and bank as it does for a typed code.
void TDMFormaPagamento::PesquisarConta() {
    if (!EmEdicao()) return;
    if (FDMContas->Pesquisar() && !FDMContas->TabelaPrincipal.IsEmpty())
        TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(FDMContas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMFormaPagamento::PesquisarConvenio() { FConvenio->Pesquisar(); }

}  // namespace quarv
