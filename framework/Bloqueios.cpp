#include "framework/Bloqueios.h"

#include "common/UnitDados.h"
#include "common/TransacaoPropria.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {
// The context variable of a settlement's transaction.
constexpr const char* VariavelQuitacao = "QUARV_QUITACAO";
}  // namespace

int64_t TransacaoConcorrente(const db::EIBError& Erro) {
    const std::string mensagem = Erro.Message();
    const std::string marca = "concurrent transaction number is";
    const size_t p = mensagem.find(marca);
    if (p == std::string::npos) return 0;
    const size_t inicio = p + marca.size();
    const size_t fim = mensagem.find_first_of("\r\n", inicio);
    int64_t numero = 0;
    if (!rtl::TryStrToInt64(
            rtl::Trim(mensagem.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio)), numero))
        return 0;
    return numero;
}

void MarcarQuitacao(db::TIBTransaction& Transacao, db::TIBDatabase* BancoDados) {
    db::TIBSQL q(BancoDados ? BancoDados : GetBancoDados(), &Transacao);
    q.SQL().SetText(std::string("select rdb$set_context('USER_TRANSACTION', '") + VariavelQuitacao +
                    "', '1') from RDB$DATABASE");
    q.ExecQuery();
    q.Close();
}

TDonoBloqueio DonoDoBloqueio(const db::EIBError& Erro, db::TIBDatabase* BancoDados) {
    if (!Erro.IsUpdateConflict()) return TDonoBloqueio::Nenhum;
    const int64_t numero = TransacaoConcorrente(Erro);
    if (numero <= 0) return TDonoBloqueio::Nenhum;
    try {
        return NaTransacaoPropria(BancoDados ? BancoDados : GetBancoDados(), [&](db::TIBSQL& q) {
            q.SQL().SetText(std::string("select (select count(*) from MON$CONTEXT_VARIABLES v where "
                                        "v.MON$TRANSACTION_ID = t.MON$TRANSACTION_ID and v.MON$VARIABLE_NAME = '") +
                            VariavelQuitacao +
                            "') from MON$TRANSACTIONS t where t.MON$TRANSACTION_ID = :TRANSACAO");
            q.ParamByName("TRANSACAO")->SetAsLargeInt(numero);
            q.ExecQuery();
            if (q.Eof()) return TDonoBloqueio::Nenhum;
            return q.Fields(0)->AsInteger() > 0 ? TDonoBloqueio::Quitacao : TDonoBloqueio::Edicao;
        });
    } catch (const std::exception&) {
        return TDonoBloqueio::Nenhum;
    }
}

}  // namespace quarv
