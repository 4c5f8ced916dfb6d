#include "ore/AnaliseDados.h"

#include <cmath>

#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"

namespace quarv::vovozez {

void CalcularAnalise(TLote& l) {
    if (l.Calcular == 0) return;
    l.PesoSeco = (100 - l.PercUmidade) * l.PesoUmido / 100;
    l.EstanhoContido = l.TeorEstanho * l.PesoSeco / 100;
}

TDMAnalise::TDMAnalise(db::TIBDatabase* dados, db::TIBDatabase* quarv)
    : dados_(dados ? *dados : BancoDados()), quarv_(quarv ? *quarv : BancoQuarv()) {}

TDMAnalise::~TDMAnalise() {
    if (emEdicao_) DesbloquearRegistro(Lote.ID);
}

bool TDMAnalise::Abrir(int id) { return LerEntrada(dados_, id, Lote, slPesado, slAnalisado); }

void TDMAnalise::Alterar() {
    if (emEdicao_) return;
    TLote atual;
    if (!LerEntrada(dados_, Lote.ID, atual, slPesado, slEstornado)) throw rtl::Exception(MsgEntradaNaoEncontrada);
    if (atual.Situacao > slAnalisado) throw rtl::Exception(MsgLoteFaturado);
    Lote = atual;
    VerificarBloqueio(Lote.ID);
    BloquearRegistro(Lote.ID);
    emEdicao_ = true;
    // A weighed lot starts its analysis today; the moisture typed before stays.
    if (Lote.Situacao == slPesado) {
        Lote.DataAnalise = DataHoraServidor();
        Lote.TeorFerro = 0;
        Lote.TeorEstanho = 0;
        for (double& t : Lote.Teor) t = 0;
        CalcularAnalise(Lote);
    }
}

void TDMAnalise::SetDataAnalise(rtl::TDateTime data) {
    if (std::floor(Lote.Data) > std::floor(data)) throw rtl::Exception(MsgDataAnalise);
    Lote.DataAnalise = data;
}

void TDMAnalise::Gravar() {
    if (!emEdicao_) return;
    if (Lote.DataAnalise == 0) throw rtl::Exception("Informe o valor do campo 'Análise'");
    if (std::floor(Lote.Data) > std::floor(Lote.DataAnalise)) throw rtl::Exception(MsgDataAnalise);
    CalcularAnalise(Lote);
    std::string sql =
        "update ENTRADA set ESTANHO_CONTIDO = :ESTANHO_CONTIDO, PERC_UMIDADE = :PERC_UMIDADE, PESO_SECO = :PESO_SECO, "
        "SITUACAO = 1, TEOR_ESTANHO = :TEOR_ESTANHO, TEOR_FERRO = :TEOR_FERRO, CALCULAR = :CALCULAR, "
        "DATA_ANALISE = :DATA_ANALISE";
    for (const char* x : Impurezas) sql += std::string(", TEOR_") + x + " = :TEOR_" + x;
    sql += " where ID = :ID and SITUACAO in (0, 1)";
    auto tr = CriarTransacaoQuarv(dados_);
    db::TIBSQL q(&dados_, tr.get());
    q.SQL().SetText(sql);
    q.ParamByName("ESTANHO_CONTIDO")->SetAsFloat(Lote.EstanhoContido);
    q.ParamByName("PERC_UMIDADE")->SetAsFloat(Lote.PercUmidade);
    q.ParamByName("PESO_SECO")->SetAsFloat(Lote.PesoSeco);
    q.ParamByName("TEOR_ESTANHO")->SetAsFloat(Lote.TeorEstanho);
    q.ParamByName("TEOR_FERRO")->SetAsFloat(Lote.TeorFerro);
    q.ParamByName("CALCULAR")->SetAsInteger(Lote.Calcular);
    q.ParamByName("DATA_ANALISE")->SetAsDateTime(std::floor(Lote.DataAnalise));
    for (int i = 0; i < 7; ++i) q.ParamByName(std::string("TEOR_") + Impurezas[i])->SetAsFloat(Lote.Teor[i]);
    q.ParamByName("ID")->SetAsInteger(Lote.ID);
    q.ExecQuery();
    // Billed meanwhile at another station (the lock notwithstanding).
    if (q.RowsAffected() != 1) throw rtl::Exception(MsgLoteFaturado);
    tr->Commit();
    GravarLogEntrada(quarv_, Lote.ID, 'A', CodigoUsuario);
    emEdicao_ = false;
    DesbloquearRegistro(Lote.ID);
    Abrir(Lote.ID);
}

void TDMAnalise::Desistir() {
    if (!emEdicao_) return;
    emEdicao_ = false;
    DesbloquearRegistro(Lote.ID);
    Abrir(Lote.ID);
}

void TDMAnalise::Excluir() {
    TLote atual;
    if (!LerEntrada(dados_, Lote.ID, atual, slPesado, slEstornado)) throw rtl::Exception(MsgEntradaNaoEncontrada);
    if (atual.Situacao > slAnalisado) throw rtl::Exception(MsgLoteFaturado);
    VerificarBloqueio(Lote.ID);
    std::string sql =
        "update ENTRADA set SITUACAO = 0, ESTANHO_CONTIDO = 0, PERC_UMIDADE = 0, PESO_SECO = 0, TEOR_ESTANHO = 0, "
        "TEOR_FERRO = 0";
    for (const char* x : Impurezas) sql += std::string(", TEOR_") + x + " = 0";
    sql += " where ID = :ID and SITUACAO in (0, 1)";
    auto tr = CriarTransacaoQuarv(dados_);
    db::TIBSQL q(&dados_, tr.get());
    q.SQL().SetText(sql);
    q.ParamByName("ID")->SetAsInteger(Lote.ID);
    q.ExecQuery();
    tr->Commit();
    GravarLogEntrada(quarv_, Lote.ID, 'E', CodigoUsuario);
    Abrir(Lote.ID);
}

}  // namespace quarv::vovozez
