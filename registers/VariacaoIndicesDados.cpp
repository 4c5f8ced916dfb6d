/*
 * Holds the index values by date and keeps each row's index, abbreviation, name and value in
 * agreement. INDICE_ID is the centre: a typed abbreviation or name is looked up in a second
 * module, FDMIndices, and only sets INDICE_ID, whose validation then writes the two texts and the
 * value. FSiglaAtual and FIndiceAtual hold the texts of the confirmed index; comparing with them
 * is what stops these handlers from calling each other without end. That second module exists only
 * between DataModuleCreate and DataModuleDestroy.
 */
#include "registers/VariacaoIndicesDados.h"

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/IndicesDados.h"

namespace quarv {

using db::TFieldType;

namespace {
// The inner join takes the abbreviation and name from INDICES, so a value whose index has no row
// there is not listed.
const char* const SQLVariacao =
    "select VI.ID\n, VI.DATA\n, VI.INDICE_ID\n, ID.SIGLA\n, ID.INDICE\n, VI.VALOR\nfrom VARIACAO_INDICES VI\n"
    "inner join INDICES ID on (ID.ID = VI.INDICE_ID)";

// Raised during validation, so the value is refused. An unknown abbreviation XYZ gives "Sigla
// 'XYZ' não encontrado".
[[noreturn]] void NaoEncontrado(const db::TField& Campo) {
    throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
}
}  // namespace

TDMVariacaoIndices::TDMVariacaoIndices(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMVariacaoIndices");
    db::TIBDataSet& t = TabelaPrincipal;
    auto* id = AdicionarCampo(t, "ID", TFieldType::ftInteger, 0, "", 1);
    id->DisplayFormat = "00000";
    id->Origin = "VI.ID";
    auto* data = AdicionarCampo(t, "DATA", TFieldType::ftDate, 0, "Data");
    data->Origin = "VI.DATA";
    data->EditMask = "!99/99/0000;1;_";
    // A new date looks up the value again and replaces the one in the row; a missing index or date
    // is passed as 0.
    data->OnChange = [this](db::TField& f) {
        db::TField* indice = TabelaPrincipal.FieldByName("INDICE_ID");
        TabelaPrincipal.FieldByName("VALOR")->SetAsFloat(
            FDMIndices->ValorIndice(indice->IsNull() ? 0 : indice->AsInteger(), f.IsNull() ? 0 : f.AsDateTime()));
    };
    auto* indice = AdicionarCampo(t, "INDICE_ID", TFieldType::ftInteger, 0, "Índice #");
    indice->DisplayFormat = "00000";
    indice->Origin = "VI.INDICE_ID";
    indice->OnValidate = [this](db::TField& f) { indiceValidado(f); };
    auto* sigla = AdicionarCampo(t, "SIGLA", TFieldType::ftFixedChar, 3, "Sigla");
    sigla->Origin = "ID.SIGLA";
    sigla->OnValidate = [this](db::TField& f) { siglaValidada(f); };
    sigla->OnChange = [this](db::TField& f) { textoAlterado(f, FSiglaAtual); };
    auto* nome = AdicionarCampo(t, "INDICE", TFieldType::ftString, 10, "Índice");
    nome->Origin = "ID.INDICE";
    nome->OnValidate = [this](db::TField& f) { nomeValidado(f); };
    nome->OnChange = [this](db::TField& f) { textoAlterado(f, FIndiceAtual); };
    AdicionarCampo(t, "VALOR", TFieldType::ftFloat, 0, "Valor")->Origin = "VI.VALOR";
    // The index's abbreviation and name are shown, never written.
    DefinirSQLAtualizacao(t, "VARIACAO_INDICES", {"DATA", "ID", "INDICE_ID", "VALOR"}, {"ID"},
                          std::string(SQLVariacao) + "\nwhere VI.ID = :ID");
    t.GeneratorField.Generator = "GEN_VARIACAO_INDICES_ID";
    t.GeneratorField.Field = "ID";
}

std::string TDMVariacaoIndices::GetSQLPrincipal() { return SQLVariacao; }

// The index module uses the same database as the main table, and AoAlterarBancoDados keeps it so.
void TDMVariacaoIndices::DataModuleCreate() {
    TDMCadastro::DataModuleCreate();
    FDMIndices = ui::New<TDMIndices>(this, TabelaPrincipal.Database());
}

void TDMVariacaoIndices::AoAlterarBancoDados() {
    TDMCadastro::AoAlterarBancoDados();
    // The database may change before the index module is created or after it is freed, hence the
    // test.
    if (FDMIndices) FDMIndices->SetBancoDados(TabelaPrincipal.Database());
}

void TDMVariacaoIndices::DataModuleDestroy() {
    ui::Free(FDMIndices);
    // Cleared so that a later change of database doesn't reach the freed module.
    FDMIndices = nullptr;
    TDMCadastro::DataModuleDestroy();
}

void TDMVariacaoIndices::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    // Must stay after the date: setting DATA runs its OnChange, which writes VALOR.
    DataSet.FieldByName("VALOR")->SetAsFloat(0);
    FSiglaAtual.clear();
}

void TDMVariacaoIndices::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalAfterScroll(DataSet);
    // Both kept texts follow the row, so a name typed that matches nothing
    // falls back to this row's own.
    FSiglaAtual = DataSet.FieldByName("SIGLA")->AsString();
    FIndiceAtual = DataSet.FieldByName("INDICE")->AsString();
}

// Confirms an index by its ID. An empty one clears both texts, and an unknown one raises an error
// before any field is changed.
void TDMVariacaoIndices::indiceValidado(db::TField& Campo) {
    if (Campo.IsNull() || rtl::Trim(Campo.AsString()).empty()) {
        FSiglaAtual.clear();
        FIndiceAtual.clear();
    } else {
        if (!FDMIndices->Localizar("ID", Campo.AsString(), 0, false)) NaoEncontrado(Campo);
        db::TIBDataSet& i = FDMIndices->TabelaPrincipal;
        // The kept texts are set before the fields. Writing SIGLA and INDICE below runs their
        // validation, which returns at once because the text already equals the kept one; in the
        // other order it would search again and set INDICE_ID from inside its own validation.
        FSiglaAtual = i.FieldByName("SIGLA")->AsString();
        FIndiceAtual = i.FieldByName("INDICE")->AsString();
    }
    db::TIBDataSet& t = TabelaPrincipal;
    t.FieldByName("SIGLA")->SetAsString(FSiglaAtual);
    t.FieldByName("INDICE")->SetAsString(FIndiceAtual);
    db::TField* data = t.FieldByName("DATA");
    // Campo is the index being validated; its value is looked up for the row's date, with 0 for
    // whichever is empty.
    t.FieldByName("VALOR")->SetAsFloat(FDMIndices->ValorIndice(Campo.IsNull() ? 0 : Campo.AsInteger(),
                                                                data->IsNull() ? 0 : data->AsDateTime()));
}

void TDMVariacaoIndices::siglaValidada(db::TField& Campo) {
    // Unchanged text needs no search; this is also where the write from indiceValidado ends.
    if (Campo.AsString() == FSiglaAtual) return;
    if (!FDMIndices->Localizar("SIGLA", Campo.AsString(), 0, false)) NaoEncontrado(Campo);
    TabelaPrincipal.FieldByName("INDICE_ID")->SetAsInteger(FDMIndices->TabelaPrincipal.FieldByName("ID")->AsInteger());
}

void TDMVariacaoIndices::nomeValidado(db::TField& Campo) {
    if (Campo.AsString() == FIndiceAtual) return;
    // Unlike the abbreviation, a name that isn't found raises no error: INDICE_ID stays as it was
    // and textoAlterado puts the former name back.
    if (!FDMIndices->Localizar("INDICE", Campo.AsString(), 2, false)) return;
    // The search may leave several rows; the first one is taken.
    FDMIndices->TabelaPrincipal.First();
    TabelaPrincipal.FieldByName("INDICE_ID")->SetAsInteger(FDMIndices->TabelaPrincipal.FieldByName("ID")->AsInteger());
}

// Setting the field runs this handler again, but the text then equals Mantido and it stops. With
// "ABC" kept, "XYZ" turns back into "ABC", while "abc" is left alone because case is ignored.
void TDMVariacaoIndices::textoAlterado(db::TField& Campo, const std::string& Mantido) {
    // The abbreviation and the name shown end as those of the confirmed index.
    if (!rtl::SameText(Campo.AsString(), Mantido)) Campo.SetAsString(Mantido);
}

void TDMVariacaoIndices::PesquisarIndice() {
    if (!FDMIndices->Pesquisar(false)) return;
    db::TIBDataSet& i = FDMIndices->TabelaPrincipal;
    if (!i.Active() || i.IsEmpty()) return;
    const db::TDataSetState s = TabelaPrincipal.State();
    // A row already being edited or inserted keeps its state; otherwise it is opened for editing,
    // so that the field can be set.
    if (s != db::TDataSetState::dsEdit && s != db::TDataSetState::dsInsert) TabelaPrincipal.Edit();
    // Setting the ID is enough: its validation fills in the abbreviation, the name and the value.
    TabelaPrincipal.FieldByName("INDICE_ID")->SetAsInteger(i.FieldByName("ID")->AsInteger());
}

}  // namespace quarv
