/*
 * Loads people, financial accounts and fiscal document types into three in-memory datasets, lets a
 * window edit them, and writes the changed rows back. A person's accounts live in CONFIGURACAO,
 * one row per key prefix plus person code; a financial account's is in CONTAS and a document
 * type's code in TIPO_DF. Abrir has to run before Filtrar, since it creates the columns and hooks
 * the change handlers that set FLAG_ALTERACAO. Gravar saves the rows so flagged in one transaction
 * and clears the flags only after the commit. The static lookups bypass the datasets, so they do
 * not see edits that are still unsaved.
 */
#include "business/declarations/ConfigDominioDados.h"

#include <map>

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv {

namespace {

// Each prefix ends in a dot and takes the plain code after it: client 15 is
// "exportar.dominio.conta_contabil_cliente.15". The lookups, ContasDaChave and Gravar all build or
// cut keys this way, so a changed prefix orphans the stored accounts.
const char* const chaveCliente = "exportar.dominio.conta_contabil_cliente.";
const char* const chaveFornecedor = "exportar.dominio.conta_contabil_fornecedor.";
const char* const chaveConta = "exportar.dominio.conta_contabil_conta.";
const char* const chaveCodEmpresa = "exportar.dominio.cod_empresa";
const char* const chaveHistPagamentos = "exportar.dominio.reg_5110.historico";
const char* const chaveHistRecebimentos = "exportar.dominio.reg_5210.historico";
// Has the same form as a menu marker: it equals MarcadorPagamento(11) and MarcadorRecebimento(12).
const char* const historicoPadrao = "[HISTORICO]";

// An unset key reads as empty text, which callers take as "no account".
std::string Configuracao(const std::string& Chave) {
    std::string v;
    LerConfiguracao(Chave, "", false, v);
    return v;
}

// The account settings of a prefix by code: the stored texts that are whole
// numbers (a key holding anything else reads as unset).
std::map<int, int> ContasDaChave(db::TIBTransaction& tr, const std::string& Prefixo) {
    std::map<int, int> r;
    db::TIBSQL q(tr.DefaultDatabase(), &tr);
    // STARTING WITH compares the prefix literally, so the underscores in the keys are not
    // wildcards as they would be with LIKE.
    q.SQL().SetText("select NOME, VALOR from CONFIGURACAO where NOME starting with :PREFIXO");
    q.ParamByName("PREFIXO")->SetAsString(Prefixo);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const std::string nome = q.Fields(0)->AsString();
        // The query guarantees that the name begins with the prefix, so substr cannot run past the
        // end; a name that is only the prefix gives an empty code, refused below.
        const std::string codigo = nome.substr(Prefixo.size());
        int c = 0, v = 0;
        // An empty value, which Gravar writes for a cleared account, fails the conversion and
        // leaves the code out of the map. A key ending in "15" with value " 1203 " gives r[15] =
        // 1203.
        if (TryStrToInt(codigo, c) && TryStrToInt(Trim(q.Fields(1)->AsString()), v)) r[c] = v;
    }
    return r;
}

// A code missing from the map becomes null rather than 0, so the grid can tell "no account" from
// an account numbered 0, and Gravar writes it back as empty text.
void DefinirInteiro(db::TField& f, const std::map<int, int>& m, int codigo) {
    auto it = m.find(codigo);
    if (it == m.end()) f.Clear();
    else f.SetAsInteger(it->second);
}

// Contains, letter case ignored.
bool Contem(const std::string& Texto, const std::string& Parte) {
    // An empty Parte is found in any text; Filtrar settles the empty filter before calling this.
    return AnsiUpperCase(Texto).find(AnsiUpperCase(Parte)) != std::string::npos;
}

}  // namespace

// Reads the company code and the two templates only; the datasets stay closed until Abrir.
TDMConfigDominio::TDMConfigDominio(ui::TComponent* AOwner) : ui::TComponent(AOwner) {
    SetName("DMConfigDominio");
    CodEmpresa = LerCodEmpresa();
    HistoricoPagamentos = LerHistoricoPagamentos();
    HistoricoRecebimentos = LerHistoricoRecebimentos();
}

TDMConfigDominio::~TDMConfigDominio() = default;

std::string TDMConfigDominio::ContaContabilCliente(int Codigo) { return Configuracao(chaveCliente + std::to_string(Codigo)); }

std::string TDMConfigDominio::ContaContabilFornecedor(int Codigo) {
    return Configuracao(chaveFornecedor + std::to_string(Codigo));
}

// The text stays empty both when the account has no row and when its column is null, and in either
// case the older CONFIGURACAO key decides. A value in the column wins over that key.
std::string TDMConfigDominio::ContaContabilConta(int Codigo) {
    std::string conta;
    ConsultarLinhas(
        "select CODIGO_CONTABIL from CONTAS where CODIGO = :CODIGO",
        [Codigo](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&conta](db::TIBSQL& q) {
            if (!q.Fields(0)->IsNull()) conta = q.Fields(0)->AsString();
        });
    return conta.empty() ? Configuracao(chaveConta + std::to_string(Codigo)) : conta;
}

// The position of each name is a contract: the window's menu captions follow the same order and
// pass their index to MarcadorPagamento. Inserting a name in the middle without moving the
// captions would make menu items insert the wrong marker. The list is built on the first call and
// lives until the program ends, so the reference may be kept.
const std::vector<std::string>& TDMConfigDominio::CamposPagamento() {
    static const std::vector<std::string> c = {"MODELO",     "SERIE",          "NOTAFISCAL", "DATAVENCTO", "DATAPAGTO",
                                               "VALORPAGO",  "JUROPAGO",       "DESCONTO",   "FORNECEDOR", "NOME_FORNECEDOR",
                                               "CONTA",      "HISTORICO",      "NUMCHEQUE"};
    return c;
}

// Positions differ from the payment list: MULTAREC at 6 pushes the interest to 7 and the discount
// to 8, so an index from one list must not be used with the other.
const std::vector<std::string>& TDMConfigDominio::CamposRecebimento() {
    static const std::vector<std::string> c = {"MODELO",   "SERIE",   "NOTAFISCAL", "DATAVENCTO",   "DATAREC",
                                               "VALORREC", "MULTAREC", "JUROREC",   "DESCONTO",     "CLIENTE",
                                               "NOME_CLIENTE", "CONTA", "HISTORICO"};
    return c;
}

// Index 5 gives "[VALORPAGO]". An index outside the list, a negative one included, makes at()
// throw std::out_of_range instead of returning a wrong marker.
std::string TDMConfigDominio::MarcadorPagamento(int Indice) { return "[" + CamposPagamento().at(Indice) + "]"; }
std::string TDMConfigDominio::MarcadorRecebimento(int Indice) { return "[" + CamposRecebimento().at(Indice) + "]"; }

int TDMConfigDominio::LerCodEmpresa() {
    std::string v;
    LerConfiguracao(chaveCodEmpresa, "0", true, v);
    // A stored text that is not a whole number reads as 0, the same as the default.
    return StrToIntDef(Trim(v), 0);
}

// The template comes back untrimmed, unlike the company code, so blanks at its ends are kept.
std::string TDMConfigDominio::LerHistoricoPagamentos() {
    std::string v;
    LerConfiguracao(chaveHistPagamentos, historicoPadrao, true, v);
    return v;
}

std::string TDMConfigDominio::LerHistoricoRecebimentos() {
    std::string v;
    LerConfiguracao(chaveHistRecebimentos, historicoPadrao, true, v);
    return v;
}

// Runs from OnChange while the row is still in edit, so the flag joins the same pending edit and
// is posted or cancelled with it. FLAG_ALTERACAO has no handler of its own, so setting it here
// does not call marcar again.
void TDMConfigDominio::marcar(db::TField& Campo) {
    db::TField* f = Campo.DataSet().FindField("FLAG_ALTERACAO");
    if (f && f->AsInteger() != 1) f->SetAsInteger(1);
}

// Rebuilds the people dataset from nothing: the old definitions are cleared first, or a second
// call would add each column twice. Any unsaved edit in it is lost.
void TDMConfigDominio::abrirPessoas(db::TIBTransaction& tr) {
    auto& d = cdsCfgPessoas;
    d.Close();
    d.FieldDefs().Clear();
    d.FieldDefs().Add("CODIGO", db::TFieldType::ftInteger);
    d.FieldDefs().Add("SITUACAO", db::TFieldType::ftInteger);
    d.FieldDefs().Add("CPF_CNPJ", db::TFieldType::ftString, 20);
    d.FieldDefs().Add("NOME_RAZAOSOCIAL", db::TFieldType::ftString, 100);
    d.FieldDefs().Add("APELIDO_FANTASIA", db::TFieldType::ftString, 100);
    d.FieldDefs().Add("CLIENTE", db::TFieldType::ftInteger);
    d.FieldDefs().Add("FORNECEDOR", db::TFieldType::ftInteger);
    d.FieldDefs().Add("CCTB_CLIENTE", db::TFieldType::ftInteger);
    d.FieldDefs().Add("CCTB_FORNECEDOR", db::TFieldType::ftInteger);
    d.FieldDefs().Add("FLAG_ALTERACAO", db::TFieldType::ftInteger);
    d.FieldDefs().Add("VISIVEL", db::TFieldType::ftInteger);
    d.CreateDataSet();
    // Both account maps are read once up front, two queries in all, instead of one lookup per
    // person and column.
    const auto clientes = ContasDaChave(tr, chaveCliente);
    const auto fornecedores = ContasDaChave(tr, chaveFornecedor);
    db::TIBSQL q(tr.DefaultDatabase(), &tr);
    // The left joins keep people who are neither client nor supplier; the two flags are 1 when a
    // CLIENTES or FORNECEDORES row has the person's code, and both can be 1 at once.
    q.SQL().SetText(
        "select p.CODIGO, p.SITUACAO, p.CPF_CNPJ, p.NOME_RAZAOSOCIAL, p.APELIDO_FANTASIA, "
        "iif(c.CODIGO is null, 0, 1) CLIENTE, iif(f.CODIGO is null, 0, 1) FORNECEDOR from PESSOAS p "
        "left join CLIENTES c on (c.CODIGO = p.CODIGO) left join FORNECEDORES f on (f.CODIGO = p.CODIGO) "
        "order by p.NOME_RAZAOSOCIAL, p.CODIGO");
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        d.Append();
        // Copies by position: the first seven dataset columns must stay in the order of the select
        // list, CODIGO to FORNECEDOR.
        for (int i = 0; i < 7; ++i) d.Fields()[i]->SetAsVariant(q.Fields(i)->AsVariant());
        const int codigo = q.Fields(0)->AsInteger();
        DefinirInteiro(*d.FieldByName("CCTB_CLIENTE"), clientes, codigo);
        DefinirInteiro(*d.FieldByName("CCTB_FORNECEDOR"), fornecedores, codigo);
        d.FieldByName("FLAG_ALTERACAO")->SetAsInteger(0);
        // Every row starts visible; from here on Filtrar is what changes this column.
        d.FieldByName("VISIVEL")->SetAsInteger(1);
        d.Post();
    }
    const std::pair<const char*, const char*> titulos[] = {
        {"CODIGO", "Código"},         {"SITUACAO", "Situação"},     {"CPF_CNPJ", "CPF/CNPJ"},
        {"NOME_RAZAOSOCIAL", "Nome"}, {"APELIDO_FANTASIA", "Apelido"}, {"CLIENTE", "Cliente"},
        {"FORNECEDOR", "Fornecedor"}, {"CCTB_CLIENTE", "Conta Cliente"}, {"CCTB_FORNECEDOR", "Conta Fornecedor"}};
    for (const auto& [campo, titulo] : titulos) d.FieldByName(campo)->SetDisplayLabel(titulo);
    d.FieldByName("CODIGO")->DisplayFormat = "00000";
    // Set after the loop above, which assigns these same columns. Only the two account columns
    // stay editable, and the grid's Enter key relies on that to find its next stop.
    for (const char* c : {"CODIGO", "SITUACAO", "CPF_CNPJ", "NOME_RAZAOSOCIAL", "APELIDO_FANTASIA", "CLIENTE", "FORNECEDOR"})
        d.FieldByName(c)->ReadOnly = true;
    // A CPF or CNPJ as typed, a name and a nickname of a good length.
    d.FieldByName("CPF_CNPJ")->DisplayWidth = 18;
    d.FieldByName("NOME_RAZAOSOCIAL")->DisplayWidth = 40;
    d.FieldByName("APELIDO_FANTASIA")->DisplayWidth = 24;
    d.FieldByName("CCTB_CLIENTE")->DisplayWidth = 14;
    d.FieldByName("CCTB_FORNECEDOR")->DisplayWidth = 18;
    // The two helper columns are hidden from the grid but stay in the dataset, where Filtrar,
    // Gravar and the row colours read them.
    d.FieldByName("FLAG_ALTERACAO")->Visible = false;
    d.FieldByName("VISIVEL")->Visible = false;
    // Appending left the cursor on the last row.
    d.First();
}

// Builds the accounts dataset in the same way as abrirPessoas, but without a visibility column,
// since accounts have no filter.
void TDMConfigDominio::abrirContas(db::TIBTransaction& tr) {
    auto& d = cdsCfgContas;
    d.Close();
    d.FieldDefs().Clear();
    d.FieldDefs().Add("CODIGO", db::TFieldType::ftInteger);
    d.FieldDefs().Add("SITUACAO", db::TFieldType::ftInteger);
    d.FieldDefs().Add("TIPO", db::TFieldType::ftString, 1);
    d.FieldDefs().Add("NUMBANCO", db::TFieldType::ftString, 5);
    d.FieldDefs().Add("AGENCIA", db::TFieldType::ftString, 10);
    d.FieldDefs().Add("NUMERO", db::TFieldType::ftString, 20);
    d.FieldDefs().Add("DESCRICAO", db::TFieldType::ftString, 60);
    d.FieldDefs().Add("CLASSIFICACAO", db::TFieldType::ftString, 30);
    d.FieldDefs().Add("CCTB_CONTA", db::TFieldType::ftInteger);
    d.FieldDefs().Add("FLAG_ALTERACAO", db::TFieldType::ftInteger);
    d.CreateDataSet();
    const auto antigas = ContasDaChave(tr, chaveConta);
    db::TIBSQL q(tr.DefaultDatabase(), &tr);
    q.SQL().SetText(
        "select c.CODIGO, c.SITUACAO, c.TIPO, c.NUMBANCO, c.AGENCIA, c.NUMERO, c.DESCRICAO, c.CLASSIFICACAO, "
        "c.CODIGO_CONTABIL from CONTAS c left join BANCOS b on (b.NUMBANCO = c.NUMBANCO) "
        "order by c.NATUREZA, c.CODIGO");
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        d.Append();
        // Columns 0 to 7 match the select by position; the ninth, CODIGO_CONTABIL, is left out
        // because a null there needs the fallback below.
        for (int i = 0; i < 8; ++i) d.Fields()[i]->SetAsVariant(q.Fields(i)->AsVariant());
        // Same precedence as ContaContabilConta: the column first, the older setting only when it
        // is null. With a null column and a setting of "1203" the grid shows 1203, but the row
        // starts unflagged, so the number moves into the column only once the user changes it and
        // saves.
        if (!q.Fields(8)->IsNull()) d.FieldByName("CCTB_CONTA")->SetAsInteger(q.Fields(8)->AsInteger());
        else DefinirInteiro(*d.FieldByName("CCTB_CONTA"), antigas, q.Fields(0)->AsInteger());
        d.FieldByName("FLAG_ALTERACAO")->SetAsInteger(0);
        d.Post();
    }
    const std::pair<const char*, const char*> titulos[] = {
        {"CODIGO", "Código"},   {"SITUACAO", "Situação"},   {"TIPO", "Tipo"},
        {"NUMBANCO", "Banco"},  {"AGENCIA", "Agência"},     {"NUMERO", "Número"},
        {"DESCRICAO", "Descrição"}, {"CLASSIFICACAO", "Classificação"}, {"CCTB_CONTA", "Conta Contábil"}};
    for (const auto& [campo, titulo] : titulos) d.FieldByName(campo)->SetDisplayLabel(titulo);
    d.FieldByName("CODIGO")->DisplayFormat = "0000";
    d.FieldByName("CLASSIFICACAO")->DisplayWidth = 16;
    d.FieldByName("CCTB_CONTA")->DisplayWidth = 16;
    // The first eight columns become read-only, leaving CCTB_CONTA, at index 8, as the one to
    // edit.
    for (int i = 0; i < 8; ++i) d.Fields()[i]->ReadOnly = true;
    d.FieldByName("FLAG_ALTERACAO")->Visible = false;
    d.First();
}

void TDMConfigDominio::abrirTipos(db::TIBTransaction& tr) {
    auto& d = cdsCfgTipoDocFiscais;
    d.Close();
    d.FieldDefs().Clear();
    d.FieldDefs().Add("CODIGO", db::TFieldType::ftString, 2);
    d.FieldDefs().Add("MODELO", db::TFieldType::ftString, 4);
    d.FieldDefs().Add("DESCRICAO", db::TFieldType::ftString, 120);
    d.FieldDefs().Add("CODIGO_DOMINIO", db::TFieldType::ftInteger);
    d.FieldDefs().Add("FLAG_ALTERACAO", db::TFieldType::ftInteger);
    d.CreateDataSet();
    db::TIBSQL q(tr.DefaultDatabase(), &tr);
    // The constant 0 stands in the select as the fifth column, so the copy by position below also
    // starts each row unflagged.
    q.SQL().SetText("select CODIGO, MODELO, DESCRICAO, CODIGO_DOMINIO, 0 FLAG_ALTERACAO from TIPO_DF");
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        d.Append();
        for (int i = 0; i < 5; ++i) d.Fields()[i]->SetAsVariant(q.Fields(i)->AsVariant());
        d.Post();
    }
    const std::pair<const char*, const char*> titulos[] = {{"CODIGO", "Código"},
                                                           {"MODELO", "Modelo"},
                                                           {"DESCRICAO", "Descrição"},
                                                           {"CODIGO_DOMINIO", "Código da Espécie da Nota"}};
    for (const auto& [campo, titulo] : titulos) d.FieldByName(campo)->SetDisplayLabel(titulo);
    d.FieldByName("DESCRICAO")->DisplayWidth = 40;
    d.FieldByName("CODIGO_DOMINIO")->DisplayWidth = 28;
    // Columns 0 to 2 are locked; CODIGO_DOMINIO, at index 3, remains editable.
    for (int i = 0; i < 3; ++i) d.Fields()[i]->ReadOnly = true;
    d.FieldByName("FLAG_ALTERACAO")->Visible = false;
    d.First();
}

// The three loads share one transaction. The handlers are attached last because they go on columns
// that the loads create.
void TDMConfigDominio::Abrir() {
    auto tr = NovaTransacao();
    db::TTransactionGuard leitura(*tr);
    abrirPessoas(*tr);
    abrirContas(*tr);
    abrirTipos(*tr);
    leitura.Commit();
    for (const char* c : {"CCTB_CLIENTE", "CCTB_FORNECEDOR"})
        cdsCfgPessoas.FieldByName(c)->OnChange = [this](db::TField& f) { marcar(f); };
    cdsCfgContas.FieldByName("CCTB_CONTA")->OnChange = [this](db::TField& f) { marcar(f); };
    cdsCfgTipoDocFiscais.FieldByName("CODIGO_DOMINIO")->OnChange = [this](db::TField& f) { marcar(f); };
}

// Stores the result of the search in each row's VISIVEL column and then filters on that column,
// since the test mixes numbers, several texts and letter case.
void TDMConfigDominio::Filtrar(const std::string& Texto) {
    auto& d = cdsCfgPessoas;
    // An open edit is posted first, so that a typed account is kept before the cursor moves
    // through the rows.
    if (d.State() == db::TDataSetState::dsEdit || d.State() == db::TDataSetState::dsInsert) d.Post();
    // With the old filter still on, the loop would skip the rows it hides and they could not come
    // back: after "ana", a search for "jose" would look only among the rows kept for "ana".
    d.SetFiltered(false);
    FFiltro = Texto;
    int numero = 0;
    const bool ehNumero = TryStrToInt(Texto, numero);
    db::TField* visivel = d.FieldByName("VISIVEL");
    for (d.First(); !d.Eof(); d.Next()) {
        bool v = Texto.empty();
        // A number is tried against the code and both accounts, and the text test follows if it
        // fails. So "12" keeps code 12, account 12 and anyone whose name or CPF/CNPJ contains
        // "12", but not code 112 for its code alone. The null tests stop a missing account from
        // passing for 0.
        if (!v && ehNumero)
            v = d.FieldByName("CODIGO")->AsInteger() == numero ||
                (!d.FieldByName("CCTB_CLIENTE")->IsNull() && d.FieldByName("CCTB_CLIENTE")->AsInteger() == numero) ||
                (!d.FieldByName("CCTB_FORNECEDOR")->IsNull() && d.FieldByName("CCTB_FORNECEDOR")->AsInteger() == numero);
        if (!v)
            v = Contem(d.FieldByName("NOME_RAZAOSOCIAL")->AsString(), Texto) ||
                Contem(d.FieldByName("APELIDO_FANTASIA")->AsString(), Texto) ||
                d.FieldByName("CPF_CNPJ")->AsString().find(Texto) != std::string::npos;
        // Only rows whose visibility changes are edited. VISIVEL has no change handler, so
        // filtering does not flag a row for saving.
        if (visivel->AsInteger() != (v ? 1 : 0)) {
            d.Edit();
            visivel->SetAsInteger(v ? 1 : 0);
            d.Post();
        }
    }
    d.SetFilter("VISIVEL = 1");
    // An empty text leaves the filter off, which shows every row.
    d.SetFiltered(!Texto.empty());
    d.First();
}

// Writes the company code and templates every time, but of the datasets only the rows flagged by
// marcar. A dataset that was never opened is skipped.
void TDMConfigDominio::Gravar() {
    // The cell the user typed last may still be in an unposted edit; posting first brings its
    // value and flag into the save.
    for (db::TClientDataSet* d : {&cdsCfgPessoas, &cdsCfgContas, &cdsCfgTipoDocFiscais})
        if (d->Active() && (d->State() == db::TDataSetState::dsEdit || d->State() == db::TDataSetState::dsInsert))
            d->Post();
    auto tr = NovaTransacao();
    db::TTransactionGuard guarda(*tr);
    GravarConfiguracaoNaTransacao(*tr, chaveCodEmpresa, TipoConfigInteiro, Variant(CodEmpresa), false, Variant("0"));
    GravarConfiguracaoNaTransacao(*tr, chaveHistPagamentos, TipoConfigTexto, Variant(HistoricoPagamentos), false,
                                  Variant("0"));
    GravarConfiguracaoNaTransacao(*tr, chaveHistRecebimentos, TipoConfigTexto, Variant(HistoricoRecebimentos), false,
                                  Variant("0"));
    // A cleared account is stored as empty text, which ContasDaChave and the lookups read back as
    // unset.
    auto texto = [](db::TField* f) { return f->IsNull() ? std::string() : f->AsString(); };
    if (cdsCfgPessoas.Active()) {
        const bool filtrado = cdsCfgPessoas.Filtered();
        // The filter comes off so that flagged rows it hides are saved too, as when the user
        // changes one person's account and then searches for another. It is put back after the
        // loop.
        cdsCfgPessoas.SetFiltered(false);
        for (cdsCfgPessoas.First(); !cdsCfgPessoas.Eof(); cdsCfgPessoas.Next()) {
            if (cdsCfgPessoas.FieldByName("FLAG_ALTERACAO")->AsInteger() != 1) continue;
            const std::string codigo = cdsCfgPessoas.FieldByName("CODIGO")->AsString();
            // The flag belongs to the row, not to a column, so both accounts are written even if
            // only one changed.
            GravarConfiguracaoNaTransacao(*tr, chaveCliente + codigo, TipoConfigTexto,
                                          Variant(texto(cdsCfgPessoas.FieldByName("CCTB_CLIENTE"))), true);
            GravarConfiguracaoNaTransacao(*tr, chaveFornecedor + codigo, TipoConfigTexto,
                                          Variant(texto(cdsCfgPessoas.FieldByName("CCTB_FORNECEDOR"))), true);
        }
        cdsCfgPessoas.SetFiltered(filtrado);
    }
    if (cdsCfgContas.Active()) {
        db::TIBSQL q(tr->DefaultDatabase(), tr.get());
        q.SQL().SetText("update CONTAS set CODIGO_CONTABIL = :CONTA_CONTABIL where CODIGO = :CODIGO");
        for (cdsCfgContas.First(); !cdsCfgContas.Eof(); cdsCfgContas.Next()) {
            if (cdsCfgContas.FieldByName("FLAG_ALTERACAO")->AsInteger() != 1) continue;
            const int codigo = cdsCfgContas.FieldByName("CODIGO")->AsInteger();
            // The older setting is emptied each time the row is saved. If it stayed, clearing an
            // account would write null to the column and the fallback would bring the old number
            // back.
            GravarConfiguracaoNaTransacao(*tr, chaveConta + std::to_string(codigo), TipoConfigTexto,
                                          Variant(std::string()), true);
            db::TField* conta = cdsCfgContas.FieldByName("CCTB_CONTA");
            if (conta->IsNull()) q.ParamByName("CONTA_CONTABIL")->Clear();   // cleared: no account
            else q.ParamByName("CONTA_CONTABIL")->SetAsInteger(conta->AsInteger());
            q.ParamByName("CODIGO")->SetAsInteger(codigo);
            q.ExecQuery();
        }
    }
    if (cdsCfgTipoDocFiscais.Active()) {
        db::TIBSQL q(tr->DefaultDatabase(), tr.get());
        // One statement serves all the flagged rows, with its parameters set anew on each pass;
        // the key is text here, unlike the integer code of CONTAS.
        q.SQL().SetText("update TIPO_DF set CODIGO_DOMINIO = :CODIGO_DOMINIO where CODIGO = :CODIGO");
        auto& d = cdsCfgTipoDocFiscais;
        for (d.First(); !d.Eof(); d.Next()) {
            if (d.FieldByName("FLAG_ALTERACAO")->AsInteger() != 1) continue;
            db::TField* c = d.FieldByName("CODIGO_DOMINIO");
            if (c->IsNull()) q.ParamByName("CODIGO_DOMINIO")->Clear();
            else q.ParamByName("CODIGO_DOMINIO")->SetAsInteger(c->AsInteger());
            q.ParamByName("CODIGO")->SetAsString(d.FieldByName("CODIGO")->AsString());
            q.ExecQuery();
        }
    }
    // The flags are reset only after the commit: if anything above throws, they are still 1 and
    // the next Gravar writes those rows again.
    guarda.Commit();
    for (db::TClientDataSet* d : {&cdsCfgPessoas, &cdsCfgContas, &cdsCfgTipoDocFiscais}) {
        if (!d->Active()) continue;
        const bool filtrado = d->Filtered();
        // Unfiltered once more, so that hidden rows lose their flag as well and are not written
        // again on the next save.
        d->SetFiltered(false);
        for (d->First(); !d->Eof(); d->Next())
            if (d->FieldByName("FLAG_ALTERACAO")->AsInteger() == 1) {
                d->Edit();
                d->FieldByName("FLAG_ALTERACAO")->SetAsInteger(0);
                d->Post();
            }
        d->SetFiltered(filtrado);
    }
}

}  // namespace quarv
