/*
 * Keeps a label layout as one master row in ETIQUETAS with four side datasets that hang on its
 * CODIGO. Scrolling or inserting in the master reopens the side sets for its code, and editing it
 * puts the single-row ones in edit too. Changes are cached, so they reach the database only when
 * the whole layout is saved. The fields and pictures of both kinds are loaded together and a
 * filter shows one kind at a time. Beside the register, it finds picture files and lists the
 * columns and report templates a layout can use.
 */
#include "business/products/EtiquetasDados.h"

#include <algorithm>

#include "business/products/ProdutosDados.h"
#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "registers/DadosClientes.h"

namespace quarv {

using db::TFieldType;

namespace {
std::string SubpastaImagens() { return std::string("Etiquetas") + rtl::PathDelim + "Imagens" + rtl::PathDelim; }
}  // namespace

// Asking for the path has a side effect: the folder is created if it does not exist, so a caller
// can write into it at once.
std::string PastaImagensEtiquetas() {
    const std::string pasta = PastaDados() + SubpastaImagens();
    if (!rtl::DirectoryExists(pasta)) rtl::ForceDirectories(pasta);
    return pasta;
}

// The machine-wide file is returned only when the user has none of that name and the machine has
// one. When neither exists the user's path comes back, so the caller must still expect a missing
// file.
std::string ArquivoImagemEtiqueta(const std::string& nome) {
    const std::string usuario = PastaImagensEtiquetas() + nome, maquina = PastaComum() + SubpastaImagens() + nome;
    return !rtl::FileExists(usuario) && rtl::FileExists(maquina) ? maquina : usuario;
}

namespace {
void colunasInteiras(db::TIBDataSet& ds, std::initializer_list<std::pair<const char*, const char*>> colunas) {
    for (auto [nome, rotulo] : colunas) AdicionarCampo(ds, nome, TFieldType::ftInteger, 0, rotulo, 0, true);
}
}  // namespace

// The side sets are configured here but not opened; abrirLado and AbrirCampos do that once there
// is a layout code.
TDMEtiquetas::TDMEtiquetas(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMEtiquetas");
    db::TField* codigo = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1, true);
    codigo->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 60, "Descrição", 0, true);
    AdicionarCampo(TabelaPrincipal, "TIPO", TFieldType::ftString, 1, "Tipo de Impressão", 0, true);
    AdicionarCampo(TabelaPrincipal, "MEDIDAS", TFieldType::ftInteger, 0, "Medidas");
    DefinirSQLAtualizacao(TabelaPrincipal, "ETIQUETAS", {"CODIGO", "DESCRICAO", "TIPO", "MEDIDAS"}, {"CODIGO"});
    TabelaPrincipal.GeneratorField.Generator = "GEN_ETIQUETAS_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
    // The code is drawn when the record is created and not when it is saved, because the side rows
    // need it while the layout is still new.
    TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
    // The measures and the template open in edit with the layout.
    TabelaPrincipal.AfterEdit = [this](db::TDataSet&) { editarLados(); };
    // Reopening for the new code clears away the rows of the layout shown before. The sets come
    // back empty and editarLados then appends the measure and template rows.
    TabelaPrincipal.AfterInsert = [this](db::TDataSet&) {
        abrirLado(TBEtiq_Mat);
        abrirLado(TBEtiq_Grf);
        abrirLado(dstEtiqRelatorio);
        AbrirCampos(FTipoCampos);
        editarLados();
    };

    // The setup shared by the four side sets. It takes the set as a parameter and the BeforePost
    // handler works on the set it receives, so nothing refers to the lambda's own arguments after
    // it returns.
    auto lado = [this](db::TIBDataSet& ds, const char* nome) {
        ds.Name = nome;
        ds.SetTransaction(&TRLocal);
        ds.SetCachedUpdates(true);
        AdicionarCampo(ds, "CODIGO", TFieldType::ftInteger, 0, "Código", 1);
        // The code is copied from the master at each post, so a side row cannot be stored under
        // another layout, whatever its CODIGO held before.
        ds.BeforePost = [this](db::TDataSet& d) {
            d.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        };
    };
    lado(TBEtiq_Mat, "TBEtiq_Mat");
    colunasInteiras(TBEtiq_Mat, {{"ALTETIQ", "Altura Etiqueta:"},
                                 {"LARGETIQ", "Larg. Etiqueta:"},
                                 {"LARGPAG", "Larg. Página:"},
                                 {"ME", "Margem Esquerda:"},
                                 {"EPL", "Etiquetas por Linha:"},
                                 {"TAMFONTE", "Tamanho da Fonte:"},
                                 {"ESPLIN", "Espaçamento entre Linhas"}});
    TBEtiq_Mat.SelectSQL().SetText(
        "select CODIGO, ALTETIQ, LARGETIQ, LARGPAG, ME, EPL, TAMFONTE, ESPLIN from ETIQ_MAT where CODIGO = :CODIGO");
    DefinirSQLAtualizacao(TBEtiq_Mat, "ETIQ_MAT",
                          {"CODIGO", "ALTETIQ", "LARGETIQ", "LARGPAG", "ME", "EPL", "TAMFONTE", "ESPLIN"}, {"CODIGO"});
    // A layout without stored measures gets this row from editarLados, so the columns start with
    // numbers and not null.
    TBEtiq_Mat.OnNewRecord = [](db::TDataSet& d) {
        for (const char* c : {"ALTETIQ", "LARGETIQ", "LARGPAG", "ME", "EPL", "TAMFONTE"})
            d.FieldByName(c)->SetAsInteger(0);
        d.FieldByName("ESPLIN")->SetAsInteger(6);
    };

    lado(TBEtiq_Grf, "TBEtiq_Grf");
    colunasInteiras(TBEtiq_Grf, {{"MS", "Margem Superior:"},
                                 {"DV", "Distância Vertical:"},
                                 {"LPP", "Linhas por Página:"},
                                 {"ME", "Margem Esquerda:"},
                                 {"DH", "Distância Horizontal:"},
                                 {"EPL", "Etiquetas por Linha:"},
                                 {"TAMFONTE", "Tamanho da Fonte:"}});
    TBEtiq_Grf.SelectSQL().SetText(
        "select CODIGO, MS, DV, LPP, ME, DH, EPL, TAMFONTE from ETIQ_GRF where CODIGO = :CODIGO");
    DefinirSQLAtualizacao(TBEtiq_Grf, "ETIQ_GRF", {"CODIGO", "MS", "DV", "LPP", "ME", "DH", "EPL", "TAMFONTE"},
                          {"CODIGO"});
    TBEtiq_Grf.OnNewRecord = [](db::TDataSet& d) {
        for (const char* c : {"MS", "DV", "LPP", "ME", "DH", "EPL"}) d.FieldByName(c)->SetAsInteger(0);
        d.FieldByName("TAMFONTE")->SetAsInteger(10);
    };

    lado(TBEtiq_Campos, "TBEtiq_Campos");
    AdicionarCampo(TBEtiq_Campos, "ETIQ", TFieldType::ftInteger, 0, "Etiqueta", 1);
    AdicionarCampo(TBEtiq_Campos, "ITEM", TFieldType::ftInteger, 0, "Item", 1);
    AdicionarCampo(TBEtiq_Campos, "CAMPO", TFieldType::ftString, 30, "Campo", 1, true);
    colunasInteiras(TBEtiq_Campos, {{"LINHA", "Linha"}, {"COLUNA", "Coluna"}, {"TAM", "Tam."}});
    AdicionarCampo(TBEtiq_Campos, "CDB", TFieldType::ftString, 1, "C.B.", 0, true);
    AdicionarCampo(TBEtiq_Campos, "CDB_LARG", TFieldType::ftInteger, 0, "Largura", 0, true);
    AdicionarCampo(TBEtiq_Campos, "CDB_TIPO", TFieldType::ftInteger, 0, "Tipo");
    AdicionarCampo(TBEtiq_Campos, "TXT_ANTES", TFieldType::ftString, 30, "Texto Antes");
    AdicionarCampo(TBEtiq_Campos, "TXT_APOS", TFieldType::ftString, 30, "Texto Após");
    AdicionarCampo(TBEtiq_Campos, "IMG", TFieldType::ftString, 1, "Imagem", 0, true);
    TBEtiq_Campos.SelectSQL().SetText(
        "select CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA, TAM, CDB, CDB_LARG, CDB_TIPO, TXT_ANTES, TXT_APOS, IMG "
        "from ETIQ_CAMPOS where CODIGO = :CODIGO order by ETIQ, ITEM");
    // ETIQ is part of the key, so a client field and a product field of one layout may both be
    // item 1.
    DefinirSQLAtualizacao(TBEtiq_Campos, "ETIQ_CAMPOS",
                          {"CODIGO", "ETIQ", "ITEM", "CAMPO", "LINHA", "COLUNA", "TAM", "CDB", "CDB_LARG", "CDB_TIPO",
                           "TXT_ANTES", "TXT_APOS", "IMG"},
                          {"CODIGO", "ETIQ", "ITEM", "CAMPO"});
    // An item number can come back within one save: delete item 1, reopen the kind so that
    // FUltimoItem returns to 0, and the next new item is 1 again. With the insertions applied
    // first, the new row could meet the old one still stored under the same key.
    TBEtiq_Campos.ApplyDeletionsFirst = true;
    // The number is one past the highest seen, so gaps are not filled: items 1, 2 and 5 are
    // followed by 6. ETIQ gets a provisional 0 that NovoItem replaces with the open kind.
    TBEtiq_Campos.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("ETIQ")->SetAsInteger(0);
        d.FieldByName("ITEM")->SetAsInteger(FUltimoItem + 1);
        d.FieldByName("CAMPO")->SetAsString("");
        for (const char* c : {"LINHA", "COLUNA", "TAM", "CDB_LARG"}) d.FieldByName(c)->SetAsInteger(0);
        d.FieldByName("CDB")->SetAsString("N");
        d.FieldByName("IMG")->SetAsString("N");
    };
    // Marking a field as "S" fills in a type only where there is none; one already chosen is kept.
    TBEtiq_Campos.FieldByName("CDB")->OnChange = [this](db::TField& f) {
        if (f.AsString() == "S" && TBEtiq_Campos.FieldByName("CDB_TIPO")->IsNull())
            TBEtiq_Campos.FieldByName("CDB_TIPO")->SetAsInteger(0);
    };
    // Taking the maximum means that posting an edited item 2 while the last is 5 leaves the next
    // number at 6.
    TBEtiq_Campos.AfterPost = [this](db::TDataSet& d) {
        FUltimoItem = std::max(FUltimoItem, d.FieldByName("ITEM")->AsInteger());
    };

    lado(dstEtiqRelatorio, "dstEtiqRelatorio");
    AdicionarCampo(dstEtiqRelatorio, "NOME_RELATORIO", TFieldType::ftString, 60, "Relatório:");
    dstEtiqRelatorio.SelectSQL().SetText(
        "select CODIGO, NOME_RELATORIO from ETIQ_RELATORIO where CODIGO = :CODIGO");
    DefinirSQLAtualizacao(dstEtiqRelatorio, "ETIQ_RELATORIO", {"CODIGO", "NOME_RELATORIO"}, {"CODIGO"});
}

std::string TDMEtiquetas::GetSQLPrincipal() { return "select CODIGO, DESCRICAO, TIPO, MEDIDAS from ETIQUETAS"; }

// The sets are closed before they change database and are not reopened here; the next scroll or
// insertion in the master does that.
void TDMEtiquetas::AoAlterarBancoDados() {
    TDMCadastro::AoAlterarBancoDados();
    for (db::TIBDataSet* ds : {&TBEtiq_Mat, &TBEtiq_Grf, &TBEtiq_Campos, &dstEtiqRelatorio}) {
        if (ds->Active()) ds->Close();
        ds->SetDatabase(FBancoDados);
        ds->SetTransaction(&TRLocal);
    }
}

// A side set missing from this list would be left out of what the register handles together with
// the master, so a new one must be added here and in AoAlterarBancoDados.
void TDMEtiquetas::GetDataSets(TADataSets& DataSets) {
    TDMCadastro::GetDataSets(DataSets);
    for (db::TIBDataSet* ds : {&TBEtiq_Mat, &TBEtiq_Grf, &TBEtiq_Campos, &dstEtiqRelatorio}) DataSets.push_back(ds);
}

// Editing a layout always leaves a template row in edit, even for one that is not "R", so the type
// decides here whether that row is demanded or dropped. A layout changed from "R" to "G" first
// loses the open edit and then its stored row; a new "G" layout only loses the appended row.
void TDMEtiquetas::AntesGravar(bool& Cancelar) {
    TDMCadastro::AntesGravar(Cancelar);
    if (Cancelar || !dstEtiqRelatorio.Active()) return;
    const bool relatorio = GetTipo() == 'R';
    // This is set in both directions at each save, since the type may have changed since the last
    // one.
    dstEtiqRelatorio.FieldByName("NOME_RELATORIO")->Required = relatorio;
    if (relatorio) return;
    // Only an "R" layout names a template: the row goes.
    if (db::InEditModes(dstEtiqRelatorio.State())) dstEtiqRelatorio.Cancel();
    while (!dstEtiqRelatorio.IsEmpty()) dstEtiqRelatorio.Delete();
}

void TDMEtiquetas::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("TIPO")->SetAsString("G");
    DataSet.FieldByName("MEDIDAS")->SetAsInteger(1);
}

// Closes and reopens the set because the parameter is only read on opening. Without an open master
// the code is 0. Any cached change in the set is lost, so this must not run while there are edits
// to keep.
void TDMEtiquetas::abrirLado(db::TIBDataSet& ds) {
    const int codigo = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("CODIGO")->AsInteger() : 0;
    if (ds.Active()) ds.Close();
    if (!ds.Database()) ds.SetDatabase(FBancoDados);
    ds.ParamByName("CODIGO")->SetAsInteger(codigo);
    ds.Open();
}

void TDMEtiquetas::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalAfterScroll(DataSet);
    // During a save the master may scroll while side changes are still cached; reopening the sets
    // then would discard them. Internal mode leaves the side sets closed.
    if (FModoInterno || GetGravando()) return;
    abrirLado(TBEtiq_Mat);
    abrirLado(TBEtiq_Grf);
    abrirLado(dstEtiqRelatorio);
    AbrirCampos(FTipoCampos);
    // Reopened sets are in browse state, so they are put back in edit if the master already is.
    if (db::InEditModes(TabelaPrincipal.State())) editarLados();
}

// Can be called repeatedly: closed sets and those already in edit are passed over. TBEtiq_Campos
// is absent because its rows are edited one by one through the item methods.
void TDMEtiquetas::editarLados() {
    for (db::TIBDataSet* ds : {&TBEtiq_Mat, &TBEtiq_Grf, &dstEtiqRelatorio}) {
        if (!ds->Active() || db::InEditModes(ds->State())) continue;
        if (ds->IsEmpty()) ds->Append();
        else ds->Edit();
    }
}

void TDMEtiquetas::AbrirCampos(int Tipo) {
    const int codigo = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("CODIGO")->AsInteger() : 0;
    // The query runs again only for another layout. Switching kinds on the same one merely changes
    // the filter, which keeps the cached edits of both kinds.
    if (!TBEtiq_Campos.Active() || TBEtiq_Campos.ParamByName("CODIGO")->AsInteger() != codigo) {
        if (TBEtiq_Campos.Active()) TBEtiq_Campos.Close();
        if (!TBEtiq_Campos.Database()) TBEtiq_Campos.SetDatabase(FBancoDados);
        TBEtiq_Campos.ParamByName("CODIGO")->SetAsInteger(codigo);
        TBEtiq_Campos.Open();
    } else if (db::InEditModes(TBEtiq_Campos.State())) {
        // A row still in edit is dropped and not posted, so callers that want to keep it must call
        // GravarItem before changing kind.
        TBEtiq_Campos.Cancel();
    }
    FTipoCampos = Tipo;
    // For products this gives "ETIQ = 1"; the rows of the other kind stay loaded but hidden.
    TBEtiq_Campos.SetFilter(rtl::Format("ETIQ = %d", {Tipo}));
    TBEtiq_Campos.SetFiltered(true);
    // Only the filtered rows are counted, so each kind has its own numbering: with client items up
    // to 4 and product items up to 2, a new product item is 3.
    FUltimoItem = 0;
    for (TBEtiq_Campos.First(); !TBEtiq_Campos.Eof(); TBEtiq_Campos.Next())
        FUltimoItem = std::max(FUltimoItem, TBEtiq_Campos.FieldByName("ITEM")->AsInteger());
    TBEtiq_Campos.First();
}

// Append fires OnNewRecord, which writes "N" and kind 0, so both values must be set after it. The
// row stays in edit until GravarItem or CancelarItem.
void TDMEtiquetas::NovoItem(bool Imagem) {
    TBEtiq_Campos.Append();
    TBEtiq_Campos.FieldByName("IMG")->SetAsString(Imagem ? "S" : "N");
    TBEtiq_Campos.FieldByName("ETIQ")->SetAsInteger(FTipoCampos);
}

void TDMEtiquetas::EditarItem() {
    // With no row there is nothing to edit, and Edit on an empty dataset would start an insertion
    // instead.
    if (!TBEtiq_Campos.IsEmpty()) TBEtiq_Campos.Edit();
}
void TDMEtiquetas::GravarItem() {
    if (db::InEditModes(TBEtiq_Campos.State())) TBEtiq_Campos.Post();
}
void TDMEtiquetas::CancelarItem() { TBEtiq_Campos.Cancel(); }
void TDMEtiquetas::ExcluirItem() {
    if (!TBEtiq_Campos.IsEmpty()) TBEtiq_Campos.Delete();
}
// An unfinished row is cancelled first, so the loop meets only posted rows. The filter hides the
// other kind, whose rows are therefore kept, and the deletions stay cached until the layout is
// saved.
void TDMEtiquetas::LimparItens() {
    if (db::InEditModes(TBEtiq_Campos.State())) TBEtiq_Campos.Cancel();
    while (!TBEtiq_Campos.IsEmpty()) TBEtiq_Campos.Delete();
}

bool TDMEtiquetas::ItemEhImagem() {
    return TBEtiq_Campos.Active() && !TBEtiq_Campos.IsEmpty() && TBEtiq_Campos.FieldByName("IMG")->AsString() == "S";
}

// A closed register or a blank type gives '\0', which matches none of the type letters, so callers
// can compare without checking first.
char TDMEtiquetas::GetTipo() {
    const std::string t = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("TIPO")->AsString() : "";
    return t.empty() ? '\0' : t[0];
}

// The register's module is created in internal mode just to ask for its select and is freed before
// the query runs. With a kind other than the two, the list is left as it was.
void TDMEtiquetas::CarregarCampos(rtl::TStringList& Lista) {
    std::string sql;
    if (FTipoCampos == teClientes) {
        auto* m = ui::New<TDMClientes>(nullptr, nullptr, true);
        sql = m->GetSQLPrincipal();
        ui::Free(m);
    } else if (FTipoCampos == teProdutos) {
        auto* m = ui::New<TDMProdutos>(nullptr, nullptr, true, true);
        sql = m->GetSQLPrincipal();
        ui::Free(m);
    } else {
        return;
    }
    // Only the columns are wanted: no row is read.
    AdicionarCondicao(sql, ccAnd, "1 = 0");
    // The query has its own transaction, so reading the column names neither starts nor ends the
    // one that the layout's datasets use.
    db::TIBTransaction tr;
    tr.SetDefaultDatabase(FBancoDados);
    db::TIBQuery q;
    q.SetDatabase(FBancoDados);
    q.SetTransaction(&tr);
    q.SQL().SetText(sql);
    q.Open();
    // The list is cleared only after the query has opened, so a failure there leaves the caller's
    // names untouched.
    Lista.Clear();
    for (int i = 0; i < q.FieldCount(); ++i) Lista.Add(q.Fields()[i]->FieldName());
    q.Close();
    if (tr.InTransaction()) tr.Commit();
}

// Here the list is emptied before the query, so it holds no old names if the reading fails. The
// binding step does nothing because the select has no parameters.
void TDMEtiquetas::CarregarRelatorios(rtl::TStringList& Lista) {
    Lista.Clear();
    ConsultarLinhas("select NOME from RELATORIO order by NOME", [](db::TIBSQL&) {},
                    [&](db::TIBSQL& q) { Lista.Add(q.Fields(0)->AsString()); }, FBancoDados);
}

}  // namespace quarv
