#include "ore/LacreDados.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "common/Global.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

namespace quarv::vovozez {

std::string ChaveBloqueio(int id) { return "entradas.edicao_lote." + std::to_string(id); }

void BloquearRegistro(int id) {
    GravarConfiguracao(BancoDados(), ChaveBloqueio(id), 0, "0", std::to_string(NumeroAcesso));
}

void DesbloquearRegistro(int id) {
    try {
        ExcluirConfiguracao(BancoDados(), ChaveBloqueio(id));
    } catch (const std::exception& e) {
        GravarLog(std::string("[E] DesbloquearRegistro: ") + e.what());
    }
}

void VerificarBloqueio(int id) {
    DesbloquearRegistro(id);
    if (DMDados) DMDados->GerarEvento(EventoSessao);
    // Every other station holding the record writes it again meanwhile.
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < fim) {
        ui::Application().ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int64_t sessao = 0;
    if (!rtl::TryStrToInt64(rtl::Trim(LerConfiguracao(BancoDados(), ChaveBloqueio(id), "0")), sessao)) sessao = 0;
    if (sessao > 0 && sessao != NumeroAcesso) throw rtl::Exception(MsgRegistroEmEdicao);
}

std::string TextoLacres(int entradaId) {
    db::TIBDatabase& bd = BancoDados();
    auto tr = CriarTransacaoQuarv(bd);
    db::TIBSQL q(&bd, tr.get());
    q.SQL().SetText(
        "select L.NUMERO_LACRE, L.NUMERO_BIG_BAG from ENTRADA_LACRE EL inner join LACRE L on (L.ID = EL.LACRE_ID) "
        "where EL.ENTRADA_ID = :ENTRADA_ID order by EL.LACRE_ID");
    q.ParamByName("ENTRADA_ID")->SetAsInteger(entradaId);
    std::string r;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        r += (r.empty() ? "" : " ") + rtl::Format("%7.7d (%7.7d)", {q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger()});
    q.Close();
    tr->Commit();
    return r;
}

namespace {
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

void ReafirmarBloqueios() {
    for (TRegistroBloqueado* r : Registros()) {
        const int id = r->IdEmEdicao();
        if (id <= 0) continue;
        try {
            BloquearRegistro(id);
        } catch (const std::exception& e) {
            GravarLog(std::string("[E] BloquearRegistro: ") + e.what());
        }
    }
}

}  // namespace quarv::vovozez
