/*
 * Keeps two stations from editing one record at once and carries the seals of that record along
 * with it. The lock is a configuration key that a check deletes and then reads again, trusting the
 * station that still holds the record to rewrite it in between. TDMLacre takes the lock once the
 * record is in edit and gives it up after a save or cancel. Its two seal datasets work as a pair:
 * events on the link rows position, edit, post and delete the matching LACRE row, so the seal
 * methods mostly drive the link dataset. Observers are told when the seal state or the current
 * record changes.
 */
#include "ore/LacreDados.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "common/Global.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "ore/ConsultasQuarv.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv::vovozez {

std::string ChaveBloqueio(int id) { return "entradas.edicao_lote." + std::to_string(id); }

void BloquearRegistro(int id) {
    // The session number is stored as text, and VerificarBloqueio parses that same text, so the
    // two must change together.
    GravarConfiguracao(BancoDados(), ChaveBloqueio(id), 0, "0", std::to_string(NumeroAcesso));
}

void DesbloquearRegistro(int id) {
    // Saving and cancelling call this after their own work is done, so a failed delete must not
    // surface there as an error.
    try {
        ExcluirConfiguracao(BancoDados(), ChaveBloqueio(id));
    } catch (const std::exception& e) {
        GravarLog(std::string("[E] DesbloquearRegistro: ") + e.what());
    }
}

// Deleting first drops a key left by a session that no longer edits the record. If the key held 7
// and this is session 9, a live station 7 writes 7 back and the check raises; if station 7 is
// gone, the key stays missing and the check passes.
void VerificarBloqueio(int id) {
    DesbloquearRegistro(id);
    if (DMDados) DMDados->GerarEvento(EventoSessao);
    // Every other station holding the record writes it again meanwhile.
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    // Waiting in steps of about 10 ms keeps messages flowing, so other handlers of this program
    // can run before the check returns.
    while (std::chrono::steady_clock::now() < fim) {
        ui::Application().ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int64_t sessao = 0;
    // A missing key reads as "0" and unreadable text is set to 0; both mean that nobody holds the
    // record.
    if (!rtl::TryStrToInt64(rtl::Trim(LerConfiguracao(BancoDados(), ChaveBloqueio(id), "0")), sessao)) sessao = 0;
    // The session's own number passes, so a key rewritten by this station does not shut it out.
    if (sessao > 0 && sessao != NumeroAcesso) throw rtl::Exception(MsgRegistroEmEdicao);
}

// Reads the stored rows in a transaction of its own, so seals still pending in a module's cached
// updates do not appear. Seals 123 and 124 in big bag 45 give "0000123 (0000045) 0000124
// (0000045)"; a lot without seals gives an empty string.
std::string TextoLacres(int entradaId) {
    db::TIBDatabase& bd = BancoDados();
    auto tr = CriarTransacaoQuarv(bd);
    db::TTransactionGuard guarda(*tr);
    db::TIBSQL q(&bd, tr.get());
    q.SQL().SetText(
        "select L.NUMERO_LACRE, L.NUMERO_BIG_BAG from ENTRADA_LACRE EL inner join LACRE L on (L.ID = EL.LACRE_ID) "
        "where EL.ENTRADA_ID = :ENTRADA_ID order by EL.LACRE_ID");
    q.ParamByName("ENTRADA_ID")->SetAsInteger(entradaId);
    std::string r;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        r += (r.empty() ? "" : " ") + rtl::Format("%7.7d (%7.7d)", {q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger()});
    q.Close();
    guarda.Commit();
    return r;
}

namespace {
// The list is created on first use, so it does not depend on the initialization order of other
// globals. It holds bare pointers; the constructor enters the object and the destructor takes it
// out.
std::vector<TRegistroBloqueado*>& Registros() {
    static std::vector<TRegistroBloqueado*> r;
    return r;
}
}  // namespace

TRegistroBloqueado::TRegistroBloqueado(std::function<int()> idEmEdicao) : id_(std::move(idEmEdicao)) {
    Registros().push_back(this);
}
TRegistroBloqueado::~TRegistroBloqueado() {
    auto& r = Registros();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// The answering half of VerificarBloqueio. The ID is asked for at the moment of the call, so a
// record saved or cancelled before it reports 0 and is skipped.
void ReafirmarBloqueios() {
    for (TRegistroBloqueado* r : Registros()) {
        const int id = r->IdEmEdicao();
        if (id <= 0) continue;
        // Caught inside the loop, so one failed write does not keep the remaining records from
        // renewing their locks.
        try {
            BloquearRegistro(id);
        } catch (const std::exception& e) {
            GravarLog(std::string("[E] BloquearRegistro: ") + e.what());
        }
    }
}

// ---- TDMLacre -------------------------------------------------------------------------------

TDMLacre::TDMLacre(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno, const std::string& Tabela,
                   const std::string& Chave, const std::string& Rotulo)
    : TDMCadastro(AOwner, BancoDados ? BancoDados : &vovozez::BancoDados(), ModoInterno), chave_(Chave) {
    // Both names are joined into the SQL texts below, where a parameter cannot stand for an
    // identifier, so they are checked before any text is built.
    ValidarIdentificador(Tabela);
    ValidarIdentificador(Chave);
    for (db::TIBDataSet* ds : {&dstLacre, &dstEntradaLacre}) {
        ds->SetTransaction(&TRLocal);
        // Row changes stay in memory until they are applied, which lets seals be typed and dropped
        // again while the record is still in edit.
        ds->SetCachedUpdates(true);
    }
    dstLacre.Name = "dstLacre";
    AdicionarCampo(dstLacre, "ID", db::TFieldType::ftInteger, 0, "ID")->DisplayFormat = "000000";
    AdicionarCampo(dstLacre, "NUMERO_LACRE", db::TFieldType::ftInteger, 0, "Lacre Nº");
    AdicionarCampo(dstLacre, "NUMERO_BIG_BAG", db::TFieldType::ftInteger, 0, "Big Bag Nº");
    // The parameter bears the name of the owner column, here and in the link query, so one
    // ParamByName(chave_) serves both datasets.
    dstLacre.SelectSQL().SetText("select ID, NUMERO_LACRE, NUMERO_BIG_BAG from LACRE where ID in (select LACRE_ID from " +
                                 Tabela + " where " + Chave + " = :" + Chave + ")");
    DefinirSQLAtualizacao(dstLacre, "LACRE", {"ID", "NUMERO_BIG_BAG", "NUMERO_LACRE"}, {"ID"});
    dstLacre.GeneratorField.Generator = "GEN_LACRE_ID";
    dstLacre.GeneratorField.Field = "ID";
    // The ID must exist as soon as the row is appended, because prepararLacre copies it into
    // LACRE_ID before anything is posted.
    dstLacre.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;

    dstEntradaLacre.Name = "dstEntradaLacre";
    AdicionarCampo(dstEntradaLacre, Chave, db::TFieldType::ftInteger, 0, Rotulo)->DisplayFormat = "000000";
    AdicionarCampo(dstEntradaLacre, "LACRE_ID", db::TFieldType::ftInteger, 0, "Lacre #")->DisplayFormat = "000000";
    AdicionarCampo(dstEntradaLacre, "NUMERO_LACRE", db::TFieldType::ftInteger, 0, "Lacre Nº");
    AdicionarCampo(dstEntradaLacre, "NUMERO_BIG_BAG", db::TFieldType::ftInteger, 0, "Big Bag Nº");
    const std::string juncao = "select T." + Chave + ", T.LACRE_ID, L.NUMERO_LACRE, L.NUMERO_BIG_BAG from " + Tabela +
                               " T inner join LACRE L on (L.ID = T.LACRE_ID) where ";
    dstEntradaLacre.SelectSQL().SetText(juncao + "T." + Chave + " = :" + Chave + " order by T.LACRE_ID");
    // Only the two key columns are written here. The numbers come from the join and are stored
    // through dstLacre.
    dstEntradaLacre.InsertSQL().SetText("insert into " + Tabela + " (" + Chave + ", LACRE_ID) values (:" + Chave +
                                        ", :LACRE_ID)");
    // The OLD_ values find the stored row even when one of its keys has been changed.
    dstEntradaLacre.ModifySQL().SetText("update " + Tabela + " set " + Chave + " = :" + Chave +
                                        ", LACRE_ID = :LACRE_ID where " + Chave + " = :OLD_" + Chave +
                                        " and LACRE_ID = :OLD_LACRE_ID");
    dstEntradaLacre.DeleteSQL().SetText("delete from " + Tabela + " where " + Chave + " = :OLD_" + Chave +
                                        " and LACRE_ID = :OLD_LACRE_ID");
    dstEntradaLacre.RefreshSQL().SetText(juncao + "T." + Chave + " = :" + Chave + " and T.LACRE_ID = :LACRE_ID");
    // A new link has no LACRE_ID yet, so prepararLacre appends a seal row and fills it in.
    dstEntradaLacre.OnNewRecord = [this](db::TDataSet&) {
        AtribuirChaveLacre();
        prepararLacre();
    };
    dstEntradaLacre.AfterEdit = [this](db::TDataSet&) { prepararLacre(); };
    // The numbers typed in the link row are copied to the LACRE row while it is still in edit, and
    // that row is posted before the link.
    dstEntradaLacre.BeforePost = [this](db::TDataSet& ds) {
        dstLacre.FieldByName("NUMERO_LACRE")->SetValue(ds.FieldByName("NUMERO_LACRE")->Value());
        dstLacre.FieldByName("NUMERO_BIG_BAG")->SetValue(ds.FieldByName("NUMERO_BIG_BAG")->Value());
        if (db::InEditModes(dstLacre.State())) dstLacre.Post();
    };
    // The LACRE row has to be found through the link's LACRE_ID, so it is deleted while the link
    // is still there.
    dstEntradaLacre.BeforeDelete = [this](db::TDataSet&) {
        if (posicionarLacre() && !dstLacre.IsEmpty()) dstLacre.Delete();
    };
    dstEntradaLacre.AfterScroll = [this](db::TDataSet&) { posicionarLacre(); };
    // The seals of the record being left are closed here; TabelaPrincipalAfterScroll opens those
    // of the next one.
    TabelaPrincipal.BeforeScroll = [this](db::TDataSet&) {
        FecharLacres();
        NotificarObservadores();
    };
    // The record in edit writes its lock again when the stations are asked.
    bloqueado_ = std::make_unique<TRegistroBloqueado>([this] { return idBloqueado_; });
}

TDMLacre::~TDMLacre() {
    // TabelaPrincipal belongs to the base and outlives this class's members, so the handler that
    // uses them is detached first.
    TabelaPrincipal.BeforeScroll = nullptr;
    dstEntradaLacre.Close();
    dstLacre.Close();
}

void TDMLacre::DataModuleCreate() {
    TDMCadastro::DataModuleCreate();
    EstadoLacre = 0;
    FUsuario = Usuario.Codigo;
    FNomeUsuario = Usuario.Nome;
    // The change log on the business-management connection.
    SetBancoDadosLog(&BancoQuarv());
    dstLacre.SetDatabase(&BancoDados());
    dstEntradaLacre.SetDatabase(&BancoDados());
    produtos_ = ui::New<TDMProduto>(this, nullptr, true);
}

// The LACRE rows are listed ahead of the links that refer to them.
void TDMLacre::GetDataSets(TADataSets& DataSets) { DataSets = {&TabelaPrincipal, &dstLacre, &dstEntradaLacre}; }

int TDMLacre::IdRegistro() {
    db::TField* f = TabelaPrincipal.Active() ? TabelaPrincipal.FindField("ID") : nullptr;
    // 0 stands for no record: closed table, no ID field or null ID. The lock code treats it as
    // nothing to hold.
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

void TDMLacre::Alterar() {
    auto temRegistro = [this] {
        return TabelaPrincipal.State() == db::TDataSetState::dsBrowse && !TabelaPrincipal.IsEmpty();
    };
    if (EmEdicao()) return;
    // Without a record: a new one or the search, as the register says; the
    // record found is then checked and locked like one shown before.
    if (!temRegistro()) {
        // 0 starts a new record and 1 opens the search. With another value, or a search that
        // leaves no record, the method ends without an edit.
        if (FPesquisarAoAlterar == 0) return Novo();
        if (FPesquisarAoAlterar == 1) Pesquisar(false);
        if (!temRegistro()) return;
    }
    // This may raise, and it runs before the lock key is touched, so a refused record leaves the
    // key as it was.
    ConferirAlteracao();
    VerificarBloqueio(IdRegistro());
    TDMCadastro::Alterar();
    // The base call may return without entering edit, so the lock is taken only once the state
    // confirms it.
    if (TabelaPrincipal.State() == db::TDataSetState::dsEdit) {
        // Set before the write, so that even if the write raises, a later save or cancel still
        // releases the key and ReafirmarBloqueios can write it again.
        idBloqueado_ = IdRegistro();
        BloquearRegistro(idBloqueado_);
    }
}

void TDMLacre::ConferirAlteracao() {}

void TDMLacre::AposGravar() {
    TDMCadastro::AposGravar();
    if (idBloqueado_ > 0) DesbloquearRegistro(idBloqueado_);
    // Once this is 0, the station no longer answers for the record on "sessao". A record that
    // never took the lock is already at 0 and releases nothing.
    idBloqueado_ = 0;
    EstadoLacre = 0;
    NotificarObservadores();
}

void TDMLacre::Desistir(bool Manter) {
    // The ID is noted first and released after the base call, so the record stays locked until the
    // cancel has gone through.
    const int id = idBloqueado_;
    TDMCadastro::Desistir(Manter);
    if (id > 0) DesbloquearRegistro(id);
    idBloqueado_ = 0;
    EstadoLacre = 0;
    NotificarObservadores();
}

// Turns the exception of the lock check into a message and a false result. With no record shown
// there is nothing to check and the answer is true.
bool TDMLacre::ConferirBloqueioExclusao() {
    try {
        if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) VerificarBloqueio(IdRegistro());
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return false;
    }
    return true;
}

bool TDMLacre::Excluir() { return ConferirBloqueioExclusao() && TDMCadastro::Excluir(); }

void TDMLacre::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalAfterScroll(DataSet);
    // A module in internal mode does not load seals on scrolling.
    if (!FModoInterno) AbrirLacres();
    NotificarObservadores();
}

void TDMLacre::AtribuirChaveLacre() {
    dstEntradaLacre.FieldByName(chave_)->SetAsInteger(IdRegistro());
}

void TDMLacre::AbrirLacres() {
    // A record in edit keeps its pending seals.
    if (EmEdicao() && dstEntradaLacre.Active()) return;
    FecharLacres();
    // A new record in an otherwise empty table still counts as a record, hence the test for edit
    // mode.
    if (!TabelaPrincipal.Active() || (TabelaPrincipal.IsEmpty() && !EmEdicao())) return;
    // dstLacre opens first, so its rows are loaded when opening the link rows fires AfterScroll
    // and posicionarLacre looks for the match.
    for (db::TIBDataSet* ds : {&dstLacre, &dstEntradaLacre}) {
        ds->ParamByName(chave_)->SetAsInteger(IdRegistro());
        ds->Open();
    }
    posicionarLacre();
}

void TDMLacre::FecharLacres() {
    // Pending seals belong to the record being saved or cancelled.
    if (EmEdicao()) return;
    dstEntradaLacre.Close();
    dstLacre.Close();
}

// Brings dstLacre to the seal of the current link row. True also covers a closed dstLacre, where
// there is nothing to move; false means no LACRE_ID or no matching row. With LACRE_ID 15 and
// dstLacre already on ID 15, no search is made.
bool TDMLacre::posicionarLacre() {
    if (!dstLacre.Active()) return true;
    const rtl::Variant lacre = dstEntradaLacre.Active() ? dstEntradaLacre.FieldByName("LACRE_ID")->Value() : rtl::Variant();
    if (lacre.IsNull()) return false;
    if (!dstLacre.IsEmpty() && dstLacre.FieldByName("ID")->Value() == lacre) return true;
    return dstLacre.Locate("ID", lacre);
}

void TDMLacre::prepararLacre() {
    // Opened beforehand because posicionarLacre answers true for a closed dataset, and Edit needs
    // an open one.
    if (!dstLacre.Active()) dstLacre.Open();
    if (posicionarLacre()) {
        dstLacre.Edit();
        return;
    }
    // No seal matched: if the generator gives the appended row ID 81, the link row's LACRE_ID
    // becomes 81.
    dstLacre.Append();
    dstEntradaLacre.FieldByName("LACRE_ID")->SetValue(dstLacre.FieldByName("ID")->Value());
}

// Drops a half-typed pair before the new state is set. No row is added until ConfirmarLacre.
void TDMLacre::NovoLacre() {
    if (dstEntradaLacre.Active() && db::InEditModes(dstEntradaLacre.State())) dstEntradaLacre.Cancel();
    if (db::InEditModes(dstLacre.State())) dstLacre.Cancel();
    SetEstadoLacre(1);
}

// Without a current seal to change, the state falls back to 0.
void TDMLacre::AlterarLacre() { SetEstadoLacre(dstEntradaLacre.Active() && !dstEntradaLacre.IsEmpty() ? 2 : 0); }

void TDMLacre::CancelarLacre() {
    if (dstEntradaLacre.Active() && db::InEditModes(dstEntradaLacre.State())) dstEntradaLacre.Cancel();
    if (db::InEditModes(dstLacre.State())) dstLacre.Cancel();
    SetEstadoLacre(0);
}

// Writes the typed numbers according to EstadoLacre: 1 appends a seal, 2 edits the current one, 0
// ignores the call. Append, Edit and Post fire the link events, which keep the LACRE row in step,
// so dstLacre is not written here.
void TDMLacre::ConfirmarLacre(int NumeroLacre, int NumeroBigBag) {
    if (EstadoLacre == 0) return;
    if (!dstEntradaLacre.Active()) AbrirLacres();
    // AbrirLacres can return without opening anything; the pair is then opened here, with the same
    // key and in the same order.
    if (!dstEntradaLacre.Active()) {
        for (db::TIBDataSet* ds : {&dstLacre, &dstEntradaLacre}) {
            ds->ParamByName(chave_)->SetAsInteger(IdRegistro());
            ds->OpenEmpty();
        }
    }
    if (EstadoLacre == 1)
        dstEntradaLacre.Append();
    else
        dstEntradaLacre.Edit();
    dstEntradaLacre.FieldByName("NUMERO_LACRE")->SetAsInteger(NumeroLacre);
    dstEntradaLacre.FieldByName("NUMERO_BIG_BAG")->SetAsInteger(NumeroBigBag);
    dstEntradaLacre.Post();
    dstEntradaLacre.Next();
    // Moves on to the next entry. After changing the second of three seals the third becomes
    // current and the state stays 2; after the last one, or an appended one, Eof gives 1 and
    // another new seal can be typed.
    SetEstadoLacre(dstEntradaLacre.Eof() ? 1 : 2);
}

void TDMLacre::RemoverLacre() {
    // BeforeDelete removes the LACRE row as well.
    if (dstEntradaLacre.Active() && !dstEntradaLacre.IsEmpty()) dstEntradaLacre.Delete();
    SetEstadoLacre(0);
}

void TDMLacre::SetEstadoLacre(uint8_t Valor) {
    // Outside edit mode the state is 0 whatever was asked, and the observers are not told:
    // SetEstadoLacre(1) on a record being browsed leaves 0.
    EstadoLacre = 0;
    if (!EmEdicao()) return;
    EstadoLacre = Valor;
    NotificarObservadores();
}

void TDMLacre::PesquisarProduto() {
    if (!EmEdicao()) return;
    const std::string codigo = PesquisarCodigo(*produtos_);
    // An empty code leaves PRODUTO as it was.
    if (!codigo.empty()) TabelaPrincipal.FieldByName("PRODUTO")->SetAsString(codigo);
}

// Products are read through the business connection in a separate transaction. No record, a blank
// PRODUTO and an unknown code all give an empty string.
std::string TDMLacre::DescricaoProduto() {
    db::TField* f = TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() ? TabelaPrincipal.FindField("PRODUTO") : nullptr;
    const std::string produto = f ? rtl::Trim(f->AsString()) : std::string();
    if (produto.empty()) return "";
    db::TIBDatabase& quarv = BancoQuarv();
    auto tr = CriarTransacaoQuarv(quarv);
    db::TTransactionGuard guarda(*tr);
    db::TIBSQL q(&quarv, tr.get());
    q.SQL().SetText("select DESCRICAO from PRODUTOS where CODIGO = :CODIGO");
    q.ParamByName("CODIGO")->SetAsString(produto);
    q.ExecQuery();
    std::string r = q.Eof() ? "" : rtl::Trim(q.Fields(0)->AsString());
    q.Close();
    guarda.Commit();
    return r;
}

// An observer added twice is still told once per round. The list does not own its entries, so a
// window must remove itself before it is destroyed.
void TDMLacre::AdicionarObservador(IObservadorLacre* Observador) {
    if (std::find(observadores_.begin(), observadores_.end(), Observador) == observadores_.end())
        observadores_.push_back(Observador);
}

void TDMLacre::RemoverObservador(IObservadorLacre* Observador) {
    observadores_.erase(std::remove(observadores_.begin(), observadores_.end(), Observador), observadores_.end());
}

void TDMLacre::NotificarObservadores() {
    // An observer may leave while told.
    const std::vector<IObservadorLacre*> lista = observadores_;
    // Each entry is looked up again in the live list: if A removes B while being told, B is
    // skipped. One added during the round waits for the next.
    for (IObservadorLacre* o : lista)
        if (std::find(observadores_.begin(), observadores_.end(), o) != observadores_.end()) o->Atualizar();
}

// Unlike the free function of this name, it walks the open link rows, so pending seals are
// included.
std::string TDMLacre::TextoLacres() {
    if (!dstLacre.Active() || dstLacre.IsEmpty() || !dstEntradaLacre.Active() || dstEntradaLacre.IsEmpty()) return {};
    std::string r;
    // Each step of the walk also moves dstLacre through AfterScroll, so going back to the bookmark
    // restores both datasets; the controls stay disabled until then.
    const db::TBookmark marca = dstEntradaLacre.GetBookmark();
    dstEntradaLacre.DisableControls();
    for (dstEntradaLacre.First(); !dstEntradaLacre.Eof(); dstEntradaLacre.Next())
        r += (r.empty() ? "" : " ") + rtl::Format("%7.7d (%7.7d)", {dstEntradaLacre.FieldByName("NUMERO_LACRE")->AsInteger(),
                                                                  dstEntradaLacre.FieldByName("NUMERO_BIG_BAG")->AsInteger()});
    dstEntradaLacre.GotoBookmark(marca);
    dstEntradaLacre.EnableControls();
    return r;
}

}  // namespace quarv::vovozez
