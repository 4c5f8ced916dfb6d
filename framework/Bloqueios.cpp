#include "framework/Bloqueios.h"

#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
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
    // Its value says who settles, as a station that edits publishes it.
    static const std::string terminal = rtl::Trim(NomeComputador());
    static const std::string endereco = EnderecoIP(terminal);
    const std::string quem = rtl::JoinStrings({std::to_string(Usuario.Codigo), Usuario.Nome, terminal, endereco}, ";");
    db::TIBSQL q(BancoDados ? BancoDados : GetBancoDados(), &Transacao);
    q.SQL().SetText(std::string("select rdb$set_context('USER_TRANSACTION', '") + VariavelQuitacao +
                    "', cast(:QUEM as varchar(250))) from RDB$DATABASE");
    q.ParamByName("QUEM")->SetAsString(rtl::Copy(quem, 1, 250));
    q.ExecQuery();
    q.Close();
}

std::string QuemQuita(const db::EIBError& Erro, db::TIBDatabase* BancoDados) {
    if (!Erro.IsUpdateConflict()) return {};
    const int64_t numero = TransacaoConcorrente(Erro);
    if (numero <= 0) return {};
    try {
        const std::string quem = NaTransacaoPropria(BancoDados ? BancoDados : GetBancoDados(), [&](db::TIBSQL& q) {
            q.SQL().SetText(std::string("select MON$VARIABLE_VALUE from MON$CONTEXT_VARIABLES where "
                                        "MON$TRANSACTION_ID = :TRANSACAO and MON$VARIABLE_NAME = '") +
                            VariavelQuitacao + "'");
            q.ParamByName("TRANSACAO")->SetAsLargeInt(numero);
            q.ExecQuery();
            return q.Eof() ? std::string() : q.Fields(0)->AsString();
        });
        std::vector<std::string> partes = rtl::SplitString(quem, ";");
        int codigo = 0;
        if (partes.size() < 4 || !rtl::TryStrToInt(partes[0], codigo)) return {};
        return rtl::Format("Quitando: usuário %5.5d:%s no terminal %s (%s)", {codigo, partes[1], partes[2], partes[3]});
    } catch (const std::exception&) {
        return {};
    }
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
