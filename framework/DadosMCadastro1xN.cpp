/*
 * Keeps a main record and its detail rows together, with a list of the detail keys at the side so
 * that a repeated key can be refused. The handlers of the detail data set do the bookkeeping:
 * opening fills the list and the count per key, scrolling remembers the current row's key and
 * position, and posting or deleting uses that memory to find the entry to change. The duplicate
 * check compares a typed key with the remembered one and with the counts. Searching and numbering
 * walk the same rows with the controls disabled.
 */
#include "framework/DadosMCadastro1xN.h"

#include <algorithm>
#include <utility>

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"
#include "platform/ui/WaitCursor.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;

namespace {

// Whether the field's value in the current row matches what was typed: texts
// on their beginning without regard to case, other fields exactly (the typed
// text read as the field's type).
bool corresponde(const db::TField& campo, const std::string& valor) {
    // A null matches no search, not even one for an empty text.
    if (campo.IsNull()) return false;
    if (campo.IsText()) return rtl::StartsText(valor, campo.AsString());
    switch (campo.DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
        int64_t n = 0;
        // Text that does not read as a number matches nothing, and a part is not enough: "2" does
        // not find 20.
        return rtl::TryStrToInt64(rtl::Trim(valor), n) && campo.AsLargeInt() == n;
    }
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency: {
        rtl::Currency c;
        // Fixed-point fields are compared as Currency, free of binary rounding; text that does not
        // read as Currency is tried as a float below.
        if (campo.DataType() != TFieldType::ftFloat && rtl::TryStrToCurr(rtl::Trim(valor), c))
            return campo.AsCurrency() == c;
        double d = 0;
        return rtl::TryStrToFloat(rtl::Trim(valor), d) && campo.AsFloat() == d;
    }
    case TFieldType::ftDate:
    case TFieldType::ftDateTime: {
        rtl::TDateTime d;
        if (campo.DataType() == TFieldType::ftDate ? rtl::TryTypedToDate(rtl::Trim(valor), d)
                                                   : rtl::TryTypedToDateTime(rtl::Trim(valor), d))
            return campo.AsDateTime() == d;
        return false;
    }
    default:
        return campo.AsString() == valor;
    }
}

// DisableControls for the life of the object.
class TControlesDesabilitados {
public:
    explicit TControlesDesabilitados(db::TDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
    // Runs when an exception leaves the scope too, so a failing post or search does not leave the
    // controls disabled.
    ~TControlesDesabilitados() { ds_.EnableControls(); }
    // A copy would enable the controls twice for one disable.
    TControlesDesabilitados(const TControlesDesabilitados&) = delete;
    TControlesDesabilitados& operator=(const TControlesDesabilitados&) = delete;

private:
    db::TDataSet& ds_;
};

}  // namespace

TDMCadastro1xN::TDMCadastro1xN(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    TabelaDetalhe.Name = "TabelaDetalhe";
    TabelaDetalhe.SetTransaction(&TRLocal);
    // Posted and deleted detail rows wait in memory until the save applies them.
    TabelaDetalhe.SetCachedUpdates(true);
    // The lambdas call virtual methods, so a descendant's override runs without assigning the
    // event again.
    TabelaDetalhe.AfterDelete = [this](db::TDataSet& d) { TabelaDetalheAfterDelete(d); };
    TabelaDetalhe.AfterOpen = [this](db::TDataSet& d) { TabelaDetalheAfterOpen(d); };
    TabelaDetalhe.AfterPost = [this](db::TDataSet& d) { TabelaDetalheAfterPost(d); };
    TabelaDetalhe.AfterScroll = [this](db::TDataSet& d) { TabelaDetalheAfterScroll(d); };
    TabelaDetalhe.OnNewRecord = [this](db::TDataSet& d) { TabelaDetalheNewRecord(d); };
}

TDMCadastro1xN::~TDMCadastro1xN() = default;

void TDMCadastro1xN::AoAlterarBancoDados() {
    TDMCadastro::AoAlterarBancoDados();
    // Closed first, because the rows belong to the connection being replaced.
    if (TabelaDetalhe.Active()) TabelaDetalhe.Close();
    TabelaDetalhe.SetDatabase(FBancoDados);
    TabelaDetalhe.SetTransaction(&TRLocal);
}

void TDMCadastro1xN::DataModuleCreate() {
    TDMCadastro::DataModuleCreate();
    if (FBancoDados && TabelaDetalhe.Database() != FBancoDados) TabelaDetalhe.SetDatabase(FBancoDados);
    FDetalheAlterado = false;
    FSQLDetalhe = TabelaDetalhe.SelectSQL().Text();
    limparChaves();
}

void TDMCadastro1xN::DataModuleDestroy() {
    limparChaves();
    TDMCadastro::DataModuleDestroy();
}

void TDMCadastro1xN::GetDataSets(TADataSets& DataSets) {
    DataSets = {&TabelaPrincipal, &TabelaDetalhe};
}

void TDMCadastro1xN::AposGravar() {
    TDMCadastro::AposGravar();
    // Reads the saved main row again; a closed or empty table has no current row to read.
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) TabelaPrincipal.RefreshRecord();
}

void TDMCadastro1xN::AposExcluirItem() {}

bool TDMCadastro1xN::PodeExcluirItem() const {
    return TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty() && db::InEditModes(TabelaPrincipal.State());
}

void TDMCadastro1xN::ExcluirItemDetalhe() {
    if (PodeExcluirItem()) TabelaDetalhe.Delete();
}

void TDMCadastro1xN::ExcluirTodosItensDetalhe() {
    if (!PodeExcluirItem()) return;
    TControlesDesabilitados desabilitados(TabelaDetalhe);
    // Each Delete leaves the cursor on a remaining row and runs the delete handler, so the key
    // list empties along with the rows.
    TabelaDetalhe.First();
    while (!TabelaDetalhe.IsEmpty()) TabelaDetalhe.Delete();
}

// A row with tagged values 1 and 2 gives "1;2". Null and empty values leave no gap: 1, null, 2
// gives "1;2" as well.
std::string TDMCadastro1xN::GetChaveDetalhe(db::TDataSet& DataSet) {
    std::string chave;
    for (db::TField* f : DataSet.Fields()) {
        if (f->Tag != 1 || f->IsNull()) continue;
        std::string v = f->AsString();
        if (v.empty()) continue;
        if (!chave.empty()) chave += ";";
        chave += v;
    }
    return chave;
}

// Takes the last row in row order, not the greatest value: rows 1, 9, 4 give 4.
int TDMCadastro1xN::GetUltimoValor(db::TDataSet& DataSet, const std::string& Campo) {
    if (!DataSet.Active() || DataSet.IsEmpty()) return 0;
    TControlesDesabilitados desabilitados(DataSet);
    db::TBookmark atual = DataSet.GetBookmark();
    DataSet.Last();
    int valor = DataSet.FieldByName(Campo)->AsInteger();
    if (atual && DataSet.BookmarkValid(atual)) DataSet.GotoBookmark(atual);
    return valor;
}

int TDMCadastro1xN::NumerarNovosDetalhes(const std::string& Campo, const std::function<int()>& UltimoGravado) {
    db::TIBDataSet& d = TabelaDetalhe;
    if (!d.Active() || d.IsEmpty()) return 0;
    TControlesDesabilitados desabilitados(d);
    db::TField& f = *d.FieldByName(Campo);
    // Holds the handlers while the rows are renumbered and puts them back on any exit, even if
    // UltimoGravado or Post throws. Validation has to be off: when new rows 4 and 5 become 5 and
    // 6, the first takes 5 while the second still holds it, which a duplicate check would refuse.
    struct Desligados {
        db::TDataSet& d;
        db::TField& f;
        db::TDataSetNotifyEvent antesPost = std::exchange(d.BeforePost, nullptr);
        db::TDataSetNotifyEvent aposPost = std::exchange(d.AfterPost, nullptr);
        db::TDataSetNotifyEvent antesRolar = std::exchange(d.BeforeScroll, nullptr);
        db::TDataSetNotifyEvent aposRolar = std::exchange(d.AfterScroll, nullptr);
        db::TDataSetNotifyEvent antesEditar = std::exchange(d.BeforeEdit, nullptr);
        db::TFieldNotifyEvent validar = std::exchange(f.OnValidate, nullptr);
        db::TFieldNotifyEvent mudar = std::exchange(f.OnChange, nullptr);
        ~Desligados() {
            d.BeforePost = std::move(antesPost);
            d.AfterPost = std::move(aposPost);
            d.BeforeScroll = std::move(antesRolar);
            d.AfterScroll = std::move(aposRolar);
            d.BeforeEdit = std::move(antesEditar);
            f.OnValidate = std::move(validar);
            f.OnChange = std::move(mudar);
        }
    } desligados{d, f};
    db::TBookmark atual = d.GetBookmark();
    int ultimo = 0;
    bool novos = false;
    for (d.First(); !d.Eof(); d.Next()) {
        // Numbers of inserted rows are provisional and do not raise the maximum.
        if (d.UpdateStatus() == db::TUpdateStatus::usInserted) novos = true;
        else ultimo = std::max(ultimo, f.AsInteger());
    }
    if (novos) ultimo = std::max(ultimo, UltimoGravado());
    // With kept rows 1 and 3, new rows 4 and 5, and 5 already stored, counting starts from 5: the
    // new rows become 6 and 7, and 7 is returned. A row that already has its number is not posted
    // again, but still uses it up.
    for (d.First(); novos && !d.Eof(); d.Next()) {
        if (d.UpdateStatus() != db::TUpdateStatus::usInserted) continue;
        if (f.AsInteger() == ++ultimo) continue;
        d.Edit();
        AtribuirCalculado(f, ultimo);
        d.Post();
    }
    // Still with the hooks off, so the remembered key and position stay as they were before the
    // walk.
    if (atual && d.BookmarkValid(atual)) d.GotoBookmark(atual);
    return ultimo;
}

bool TDMCadastro1xN::ExisteChaveDetalhe(const std::string& Chave) {
    return FContagemChaves.find(chaveComparada(Chave)) != FContagemChaves.end();
}

std::string TDMCadastro1xN::chaveComparada(const std::string& chave) const {
    // Where the list ignores case, "1;ab" and "1;AB" must share one count, so both are counted in
    // upper case.
    return FChavesDetalhe.CaseSensitive() ? chave : rtl::AnsiUpperCase(chave);
}

void TDMCadastro1xN::contarChave(const std::string& chave, int quantas) {
    const auto it = FContagemChaves.try_emplace(chaveComparada(chave), 0).first;
    // A count that falls to zero is removed, so being in the map means that at least one row has
    // the key. Of two rows with one key, deleting the first leaves 1 and the key still exists.
    if ((it->second += quantas) <= 0) FContagemChaves.erase(it);
}

void TDMCadastro1xN::limparChaves() {
    FChavesDetalhe.Clear();
    FContagemChaves.clear();
}

void TDMCadastro1xN::ValidarDetalheDuplicado(db::TField& Campo) {
    // The key is built with the typed value already in the field, while FChaveDetalheAtual keeps
    // the row's key from before the edit. Row "1;2" may therefore go back to 2 after trying 9, but
    // not take 3 if "1;3" is present. A new row has an empty remembered key, so it gets no such
    // exemption.
    std::string chave = GetChaveDetalhe(Campo.DataSet());
    if (!rtl::SameText(chave, FChaveDetalheAtual) && ExisteChaveDetalhe(chave))
        throw rtl::Exception("Registro duplicado!");
}

bool TDMCadastro1xN::localizarAPartirDe(int recNo) {
    TControlesDesabilitados desabilitados(TabelaDetalhe);
    db::TBookmark atual = TabelaDetalhe.GetBookmark();
    const std::string valor = FValorLocalizado.AsString();
    if (recNo <= 1) TabelaDetalhe.First();
    else TabelaDetalhe.SetRecNo(recNo);
    while (!TabelaDetalhe.Eof()) {
        // The row number is tested as well: a search starting past the last row must not find that
        // last row again.
        if (TabelaDetalhe.RecNo() >= recNo && corresponde(*FCampoLocalizado, valor)) return true;
        TabelaDetalhe.Next();
    }
    // On failure the cursor returns to where it was; on success it stays on the row found.
    if (atual && TabelaDetalhe.BookmarkValid(atual)) TabelaDetalhe.GotoBookmark(atual);
    return false;
}

void TDMCadastro1xN::LocalizarItem(db::TField& Campo, const std::string& Valor) {
    if (db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    // The field is kept by pointer for LocalizarProximo, so it must outlive the search.
    FCampoLocalizado = &Campo;
    FValorLocalizado = rtl::Variant(Valor);
    if (TabelaDetalhe.Active() && localizarAPartirDe(1)) return;
    // A failed search is forgotten, which makes a following LocalizarProximo do nothing.
    FCampoLocalizado = nullptr;
    FValorLocalizado = rtl::Variant();
    throw rtl::Exception(rtl::Format("%s '%s' não localizado", {Campo.DisplayLabel(), Valor}));
}

void TDMCadastro1xN::LocalizarProximo() {
    if (!FCampoLocalizado || !TabelaDetalhe.Active()) return;
    if (db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    // A failure here keeps the search, unlike in LocalizarItem, so it can be repeated from another
    // row.
    if (localizarAPartirDe(TabelaDetalhe.RecNo() + 1)) return;
    throw rtl::Exception(
        rtl::Format("%s '%s' não localizado", {FCampoLocalizado->DisplayLabel(), FValorLocalizado.AsString()}));
}

int TDMCadastro1xN::posicaoChaveAtual() const {
    const int p = FPosicaoChaveAtual;
    // The position is a hint, accepted if its entry still has the current key. With entries "1;2",
    // "1;3", "1;5" and row "1;5" inserted at the top, the hint is 0 but holds "1;2", so the search
    // below finds 2.
    if (p >= 0 && p < FChavesDetalhe.Count()) {
        const std::string& chave = FChavesDetalhe[p];
        if (FChavesDetalhe.CaseSensitive() ? chave == FChaveDetalheAtual : rtl::SameText(chave, FChaveDetalheAtual))
            return p;
    }
    return FChavesDetalhe.IndexOf(FChaveDetalheAtual);
}

void TDMCadastro1xN::TabelaDetalheAfterDelete(db::TDataSet&) {
    FDetalheAlterado = true;
    // The remembered key is still the deleted row's; the scroll to its neighbour comes later.
    const int i = posicaoChaveAtual();
    if (i >= 0) {
        // Counted down before the entry goes, since its text is read from the list.
        contarChave(FChavesDetalhe[i], -1);
        FChavesDetalhe.Delete(i);
    }
    // Later entries have moved up by one, so the old position is void until the next scroll.
    FPosicaoChaveAtual = -1;
}

void TDMCadastro1xN::TabelaDetalheAfterOpen(db::TDataSet& DataSet) {
    limparChaves();
    ui::TWaitCursor ampulheta;
    TControlesDesabilitados desabilitados(DataSet);
    DataSet.First();
    while (!DataSet.Eof()) {
        const std::string chave = GetChaveDetalhe(DataSet);
        // One entry per row in row order, duplicates included, so at first an entry's index is its
        // row number less one.
        FChavesDetalhe.Add(chave);
        contarChave(chave, 1);
        DataSet.Next();
    }
    DataSet.First();
    // The walk above moved through every row, so the memory is set back to the first one.
    FChaveDetalheAtual = DataSet.IsEmpty() ? std::string() : GetChaveDetalhe(DataSet);
    FPosicaoChaveAtual = DataSet.IsEmpty() ? -1 : 0;
}

// The row's entry takes its new key where it stands (a row posted again
// keeps its place); a row without one gets a new entry.
void TDMCadastro1xN::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    FDetalheAlterado = true;
    // A row just appended has no entry yet: nothing to look for (a search
    // for its empty key would read every entry, at each of many appends).
    int i = FChaveDetalheAtual.empty() && FPosicaoChaveAtual < 0 ? -1 : posicaoChaveAtual();
    // Must follow the search above, which needs the key from before the edit.
    FChaveDetalheAtual = GetChaveDetalhe(DataSet);
    if (i < 0) {
        FChavesDetalhe.Add(FChaveDetalheAtual);
        contarChave(FChaveDetalheAtual, 1);
        i = FChavesDetalhe.Count() - 1;
    } else if (FChavesDetalhe[i] != FChaveDetalheAtual) {
        // Changing "1;2" to "1;7" takes the old key off the counts while the entry still holds it,
        // then rewrites the entry and counts the new key.
        contarChave(FChavesDetalhe[i], -1);
        FChavesDetalhe.SetStrings(i, FChaveDetalheAtual);
        contarChave(FChaveDetalheAtual, 1);
    }
    // Lets the same row be posted again without a scroll and still find its entry.
    FPosicaoChaveAtual = i;
}

void TDMCadastro1xN::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    // A row being inserted (the scroll that follows its new record) has no
    // entry until it is posted.
    if (DataSet.State() == TDataSetState::dsInsert) {
        FChaveDetalheAtual.clear();
        FPosicaoChaveAtual = -1;
        return;
    }
    FChaveDetalheAtual = DataSet.IsEmpty() ? std::string() : GetChaveDetalhe(DataSet);
    // RecNo counts from 1, the list from 0.
    FPosicaoChaveAtual = DataSet.RecNo() - 1;
}

void TDMCadastro1xN::TabelaDetalheNewRecord(db::TDataSet&) {
    // Otherwise the key of the row just left would pass as the new row's own, and the duplicate
    // check would let it be typed again.
    FChaveDetalheAtual.clear();
    FPosicaoChaveAtual = -1;
}

}  // namespace quarv
