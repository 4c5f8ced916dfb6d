/*
 * Opens, edits and saves a person who is joined to one row of a role table and filtered to company
 * 1. The shared class builds two datasets, the person with the role's columns on it and the bare
 * role row in dstPapel. What is typed on the first is copied into the second by OnChange handlers,
 * so both must have the same role columns. Alterar opens the join and edits or inserts. The record
 * events then open the role row for editing, and AntesGravar can still call the save off. Each
 * derived class supplies only its table, columns and caption, plus a few settings after the shared
 * constructor has run.
 */
#include "registers/ProfissionaisDados.h"

#include "common/Funcoes.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Exception.h"

namespace quarv {

using db::TField;
using db::TFieldType;

namespace {

// These are the columns GetSQLPrincipal takes from PESSOAS, ENDERECOS and CIDADES for every role.
// A name added here must also be selected there.
constexpr const char* kCamposProfissional[] = {
    "CODIGO", "TIPO_PESSOA", "NOME_RAZAOSOCIAL", "APELIDO_FANTASIA", "CPF_CNPJ", "RG_IE", "ENDERECO",
    "LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE", "NOME_CIDADE", "UF", "TELEFONE",
    "FAX", "CELULAR", "EMAIL"};

// An empty value passes, so the number stays optional; anything else that fails CPFCNPJValido
// throws. It also serves the accountant's CNPJ, with another message.
void validarCPF(TField& f, const char* mensagem) {
    if (!f.AsString().empty() && !CPFCNPJValido(f.AsString())) throw rtl::Exception(mensagem);
}

}  // namespace

TDMProfissionalEmpresa::TDMProfissionalEmpresa(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno,
                                               const std::string& Tabela, const std::string& Alias,
                                               const std::vector<std::string>& Colunas,
                                               const std::vector<std::string>& ColunasPessoa,
                                               const std::string& RotuloNome)
    : TDMPessoas(AOwner, BancoDados, ModoInterno), FTabela(Tabela), FAlias(Alias), FColunas(Colunas) {
    std::vector<std::string> campos(std::begin(kCamposProfissional), std::end(kCamposProfissional));
    if (Tabela == "AGRONOMO") campos.push_back("CONTATO");
    AdicionarCamposPessoa(TabelaPrincipal, campos);
    TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetDisplayLabel(RotuloNome);
    TField* cpf = TabelaPrincipal.FieldByName("CPF_CNPJ");
    cpf->SetDisplayLabel("CPF");
    // The 1 in the mask keeps the punctuation in the value: 11 digits and 3 separators make 14
    // characters.
    cpf->EditMask = "999.999.999-99;1;_";
    cpf->OnValidate = [](TField& f) { validarCPF(f, "CPF inválido"); };
    for (const std::string& c : Colunas) {
        // EMPRESA is the only integer among the role columns. CRC gets 15 characters,
        // CNPJ_ESCRITORIO 14, and any other column, such as CREA, 20.
        TField* f = AdicionarCampo(TabelaPrincipal, c, c == "EMPRESA" ? TFieldType::ftInteger : TFieldType::ftString,
                                   c == "EMPRESA" ? 0 : (c == "CRC" ? 15 : c == "CNPJ_ESCRITORIO" ? 14 : 20), c);
        // The origin names the role table's alias, as in "AG.CREA", because the column does not
        // belong to PESSOAS.
        f->Origin = Alias + "." + c;
    }
    // Only the PESSOAS columns are written through this dataset; the role columns shown on it are
    // saved by dstPapel.
    DefinirSQLAtualizacao(TabelaPrincipal, "PESSOAS", ColunasPessoa, {"CODIGO"});

    std::vector<std::string> papel = {"CODIGO"};
    papel.insert(papel.end(), Colunas.begin(), Colunas.end());
    AdicionarCampo(dstPapel, "CODIGO", TFieldType::ftInteger, 0, "Código", 1);
    // Types and sizes repeat those of the loop above, since the OnChange handlers assign one field
    // to the other.
    for (const std::string& c : Colunas)
        AdicionarCampo(dstPapel, c, c == "EMPRESA" ? TFieldType::ftInteger : TFieldType::ftString,
                       c == "EMPRESA" ? 0 : (c == "CRC" ? 15 : c == "CNPJ_ESCRITORIO" ? 14 : 20), c);
    DefinirPapel(dstPapel, Tabela, papel);
    // A new role row takes the person's CODIGO, which is what the join relies on. Colunas must
    // include EMPRESA, as this handler looks that field up.
    dstPapel.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        d.FieldByName("EMPRESA")->SetAsInteger(1);
    };
    // The role's own columns are typed on the main record: they go into the
    // role row as they change.
    for (const std::string& c : Colunas) {
        // EMPRESA is left out because dstPapel sets it for itself on insert.
        if (c == "EMPRESA") continue;
        // The column name is captured by copy, as the handler outlives the loop. The state test
        // lets a value change while the role row is closed or only being browsed.
        TabelaPrincipal.FieldByName(c)->OnChange = [this, c](TField& f) {
            if (dstPapel.Active() && db::InEditModes(dstPapel.State())) dstPapel.FieldByName(c)->Assign(f);
        };
    }
}

// For the accountant this adds ", CB.CRC, CB.CNPJ_ESCRITORIO, CB.EMPRESA" and joins CONTABILISTA
// CB on CODIGO. All joins are inner, so a person with no address, city or role row is not
// returned.
std::string TDMProfissionalEmpresa::GetSQLPrincipal() {
    std::string sql =
        "select PE.CODIGO, PE.TIPO_PESSOA, PE.NOME_RAZAOSOCIAL, PE.APELIDO_FANTASIA, PE.CPF_CNPJ, PE.RG_IE,\n"
        "  PE.ENDERECO, EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, EN.CEP, EN.CIDADE,\n"
        "  CI.CIDADE NOME_CIDADE, CI.UF, PE.TELEFONE, PE.FAX, PE.CELULAR, PE.EMAIL";
    if (FTabela == "AGRONOMO") sql += ", PE.CONTATO, PE.SUFRAMA, PE.URL, PE.IE_PRODUTOR, PE.DOC_ESTRANGEIRO, PE.IM";
    for (const std::string& c : FColunas) sql += ", " + FAlias + "." + c;
    sql += "\nfrom PESSOAS PE\ninner join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
           "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)\ninner join " + FTabela + " " + FAlias + " on (" +
           FAlias + ".CODIGO = PE.CODIGO)\nwhere " + FAlias + ".EMPRESA = :EMPRESA_ATUAL";
    return sql;
}

void TDMProfissionalEmpresa::GetDataSets(TADataSets& DataSets) {
    // The address precedes the person that refers to it, and the person precedes the role row that
    // repeats its CODIGO.
    DataSets = {&dstEnderecos, &TabelaPrincipal, &TabelaDetalhe, &dstPapel, &dstPessoaEndereco};
}

void TDMProfissionalEmpresa::Alterar() {
    // A dataset already open is used as it stands, without a new query.
    if (!TabelaPrincipal.Active()) {
        TabelaPrincipal.Close();
        TabelaPrincipal.SelectSQL().SetText(GetSQLPrincipal());
        TabelaPrincipal.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1);
        TabelaPrincipal.Open();
    }
    if (TabelaPrincipal.IsEmpty())
        Novo();
    else
        TabelaPrincipal.Edit();
}

void TDMProfissionalEmpresa::AntesGravar(bool& Cancelar) {
    TDMPessoas::AntesGravar(Cancelar);
    if (Cancelar) return;
    // Brings what is still being typed in the controls into the record, so that the test below
    // sees the current name. Spaces alone count as no name.
    TabelaPrincipal.UpdateRecord();
    if (rtl::Trim(TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString()).empty()) {
        // Nothing to keep: the edits are dropped without a word.
        Desistir();
        // After Desistir there is nothing left to post, so the save has to stop here.
        Cancelar = true;
    }
}

void TDMProfissionalEmpresa::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("TIPO_PESSOA")->SetAsString("M");
    DataSet.FieldByName("EMPRESA")->SetAsInteger(1);
    // Done whatever FPapelEditavel says: without a role row the inner join would never find this
    // person again.
    EditarPapel(dstPapel);
}

void TDMProfissionalEmpresa::TabelaPrincipalAfterEdit(db::TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalAfterEdit(DataSet);
    if (FPapelEditavel) EditarPapel(dstPapel);
}

void TDMProfissionalEmpresa::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalAfterScroll(DataSet);
    // During a save the role row is left alone.
    if (!FGravando && FPapelEditavel) AbrirPapel(dstPapel);
}

TDMVeterinario::TDMVeterinario(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMProfissionalEmpresa(AOwner, BancoDados, ModoInterno, "VETERINARIO", "VT", {"EMPRESA"},
                             {"CODIGO", "APELIDO_FANTASIA", "CELULAR", "CPF_CNPJ", "EMAIL", "ENDERECO", "FAX",
                              "NOME_RAZAOSOCIAL", "RG_IE", "TELEFONE", "TIPO_PESSOA"},
                             "Nome do Veterinário") {
    SetName("DMVeterinario");
    // This role row holds only CODIGO and EMPRESA, both filled on insert, so it is created once
    // and not opened again on edit or scroll.
    FPapelEditavel = false;
}

TDMAgronomo::TDMAgronomo(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMProfissionalEmpresa(AOwner, BancoDados, ModoInterno, "AGRONOMO", "AG",
                             {"CREA", "VISTO_CREA", "CARTEIRA", "EMPRESA"},
                             {"CODIGO", "APELIDO_FANTASIA", "CELULAR", "CONTATO", "CPF_CNPJ", "EMAIL", "ENDERECO",
                              "FAX", "NOME_RAZAOSOCIAL", "RG_IE", "TELEFONE", "TIPO_PESSOA", "SUFRAMA", "URL",
                              "IE_PRODUTOR", "DOC_ESTRANGEIRO", "IM"},
                             "Nome do Agrônomo") {
    SetName("DMAgronomo");
    // The agronomist's person row carries the whole list of the people base.
    for (const char* c : {"SUFRAMA", "URL", "IE_PRODUTOR", "DOC_ESTRANGEIRO", "IM"})
        if (!TabelaPrincipal.FindField(c)) AdicionarCamposPessoa(TabelaPrincipal, {c});
}

TDMContabilista::TDMContabilista(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMProfissionalEmpresa(AOwner, BancoDados, ModoInterno, "CONTABILISTA", "CB",
                             {"CRC", "CNPJ_ESCRITORIO", "EMPRESA"},
                             {"CODIGO", "APELIDO_FANTASIA", "CELULAR", "CPF_CNPJ", "EMAIL", "ENDERECO", "FAX",
                              "NOME_RAZAOSOCIAL", "RG_IE", "TELEFONE", "TIPO_PESSOA"},
                             "Nome") {
    SetName("DMContabilista");
    TField* cnpj = TabelaPrincipal.FieldByName("CNPJ_ESCRITORIO");
    // The 0 in the mask drops the punctuation: of the 18 characters shown, the 14 digits are
    // stored, which is the field's size.
    cnpj->EditMask = "99.999.999/9999-99;0;_";
    cnpj->OnValidate = [](TField& f) { validarCPF(f, "CNPJ inválido"); };
}

}  // namespace quarv
