/*
 * Stores PIX charges in the PIX_COBRANCA table of the terminal's local database, one row per TXID.
 * The connection opens on the first call that needs it and then stays open until the object dies.
 * Each write runs in a transaction of its own, committed before the method returns, so a normal
 * return means that the change was committed. SITUACAO, GRAVADA and ESTORNO together decide
 * whether Pendentes still returns a charge.
 */
#include "pos/CobrancasPIXLocais.h"

#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "pos/DadosLocais.h"
#include "schema/Esquema.h"

namespace quarv::pdv {

// Only prepares the connection, without opening it, so the object can be built where the file does
// not exist.
TCobrancasPIXLocais::TCobrancasPIXLocais() {
    FBanco.LoginPrompt = false;
    TDMDadosLocais::PrepararConexao(FBanco);
}

// An exception leaving a destructor would end the program, so a failure to close is swallowed.
TCobrancasPIXLocais::~TCobrancasPIXLocais() {
    try {
        if (FBanco.Connected()) FBanco.Close();
    } catch (...) {
    }
}

// Called at the start of every operation; once connected it returns at once. The tables are
// brought up to date right after opening, before any statement names their columns.
void TCobrancasPIXLocais::Abrir() {
    if (FBanco.Connected()) return;
    if (!rtl::FileExists(TDMDadosLocais::ArquivoBanco()))
        throw rtl::Exception("Arquivo não encontrado: " + TDMDadosLocais::ArquivoBanco());
    FBanco.Open();
    AtualizarBaseLocal(TBaseLocal::Recuperacao, FBanco);
}

// Shared by the updates whose parameters are only texts and integers. An update that matches no
// TXID changes nothing and raises nothing, so callers are not told of an unknown charge.
void TCobrancasPIXLocais::Executar(const std::string& sql,
                                   const std::vector<std::pair<std::string, std::string>>& textos,
                                   const std::vector<std::pair<std::string, int>>& inteiros) {
    Abrir();
    db::TIBSQL q(&FBanco);
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, &FBanco));
    q.SQL().SetText(sql);
    for (const auto& [nome, valor] : textos) q.ParamByName(nome)->SetAsString(valor);
    for (const auto& [nome, valor] : inteiros) q.ParamByName(nome)->SetAsInteger(valor);
    q.ExecQuery();
    q.Close();
    guarda.Commit();
}

// Has its own statement because the amount is bound as currency. Registering a TXID again
// overwrites its row and sets GRAVADA and ESTORNO back to 0; E2E is not in the list, so an
// existing one stays.
void TCobrancasPIXLocais::Registrar(const TCobrancaPIXLocal& c) {
    Abrir();
    db::TIBSQL q(&FBanco);
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, &FBanco));
    q.SQL().SetText(
        "update or insert into PIX_COBRANCA (TXID, NUMERO, CONTA, VALOR, SITUACAO, GRAVADA, ESTORNO, ATUALIZADA)\n"
        "values (:TXID, :NUMERO, :CONTA, :VALOR, :SITUACAO, 0, 0, localtimestamp) matching (TXID)");
    q.ParamByName("TXID")->SetAsString(c.TxId);
    q.ParamByName("NUMERO")->SetAsInteger(c.Numero);
    q.ParamByName("CONTA")->SetAsInteger(c.Conta);
    q.ParamByName("VALOR")->SetAsCurrency(c.Valor);
    q.ParamByName("SITUACAO")->SetAsInteger(c.Situacao);
    q.ExecQuery();
    q.Close();
    guarda.Commit();
}

// An empty e2e becomes null through nullif, and coalesce then keeps the id already stored. A later
// change of state without the id therefore does not erase it.
void TCobrancasPIXLocais::AtualizarSituacao(const std::string& txid, int situacao, const std::string& e2e) {
    Executar("update PIX_COBRANCA set SITUACAO = :SITUACAO, E2E = coalesce(nullif(cast(:E2E as varchar(35)), ''), "
             "E2E), ATUALIZADA = localtimestamp where TXID = :TXID",
             {{"TXID", txid}, {"E2E", e2e}}, {{"SITUACAO", situacao}});
}

// Leaves SITUACAO alone; ESTORNO = 1 by itself keeps the charge in Pendentes.
void TCobrancasPIXLocais::MarcarEstorno(const std::string& txid) {
    Executar("update PIX_COBRANCA set ESTORNO = 1, ATUALIZADA = localtimestamp where TXID = :TXID", {{"TXID", txid}},
             {});
}

// Both columns change in one statement, so no reader finds a refunded charge with its refund still
// pending.
void TCobrancasPIXLocais::ConcluirEstorno(const std::string& txid) {
    Executar("update PIX_COBRANCA set SITUACAO = 4, ESTORNO = 2, ATUALIZADA = localtimestamp where TXID = :TXID",
             {{"TXID", txid}}, {});
}

// A charge not yet recorded with its sale stays in Pendentes after this; a recorded one leaves it.
void TCobrancasPIXLocais::DesfazerEstorno(const std::string& txid) {
    Executar("update PIX_COBRANCA set SITUACAO = 2, ESTORNO = 0, ATUALIZADA = localtimestamp where TXID = :TXID",
             {{"TXID", txid}}, {});
}

void TCobrancasPIXLocais::MarcarGravada(const std::string& txid) {
    Executar("update PIX_COBRANCA set GRAVADA = 1, ATUALIZADA = localtimestamp where TXID = :TXID", {{"TXID", txid}},
             {});
}

std::vector<TCobrancaPIXLocal> TCobrancasPIXLocais::Pendentes() {
    // Without the file no charge was ever kept (none could be shown).
    if (!FBanco.Connected() && !rtl::FileExists(TDMDadosLocais::ArquivoBanco())) return {};
    Abrir();
    db::TIBSQL q(&FBanco);
    db::TTransactionGuard leitura(*CriarTransacaoBD(q, &FBanco));
    // Paid and unrecorded is returned, paid and recorded is not; open is returned even when
    // recorded. With ESTORNO = 1 the state does not matter. Oldest first, with TXID settling ties.
    q.SQL().SetText("select TXID, NUMERO, CONTA, VALOR, SITUACAO, E2E, GRAVADA, ESTORNO from PIX_COBRANCA\n"
                    "where (SITUACAO not in (3, 4) and (GRAVADA = 0 or SITUACAO = 1)) or ESTORNO = 1\n"
                    "order by CRIADA, TXID");
    std::vector<TCobrancaPIXLocal> r;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        TCobrancaPIXLocal c;
        c.TxId = rtl::Trim(q.Fields(0)->AsString());
        c.Numero = q.Fields(1)->AsInteger();
        c.Conta = q.Fields(2)->AsInteger();
        c.Valor = q.Fields(3)->AsCurrency();
        c.Situacao = q.Fields(4)->AsInteger();
        c.E2E = rtl::Trim(q.Fields(5)->AsString());
        c.Gravada = q.Fields(6)->AsInteger() != 0;
        // Only 1 means a refund under way; 2, a settled one, reads false.
        c.Estorno = q.Fields(7)->AsInteger() == 1;
        r.push_back(std::move(c));
    }
    q.Close();
    leitura.Commit();
    return r;
}

}  // namespace quarv::pdv
