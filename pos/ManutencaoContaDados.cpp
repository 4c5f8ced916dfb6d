/*
 * Answers whether a day of a cash account is closed by comparing whole days. GetSituacao takes the
 * later of the account's closing and the person's own, both read by UltimoFechamento in a
 * transaction of its own, and sets it against the day asked for.
 */
#include "pos/ManutencaoContaDados.h"

#include <cmath>

#include "common/TransacaoPropria.h"
#include "platform/db/IBSQL.h"

namespace quarv::pdv {

TDMManutencaoConta::TDMManutencaoConta(db::TIBDatabase* bd) : bd_(bd) {}

rtl::TDateTime TDMManutencaoConta::UltimoFechamento(int codConta, int responsavel, bool todos) {
    return NaTransacaoPropria(bd_, [&](db::TIBSQL& q) {
        if (todos) {
            q.SQL().SetText("select first 1 DATA from CAIXA where CONTA = :CONTA and SITUACAO = 1 order by DATA desc");
        } else {
            q.SQL().SetText(
                "select first 1 DATA from CAIXA_INDIVIDUAL where CONTA = :CONTA and RESPONSAVEL = :RESPONSAVEL "
                "and SITUACAO = 1 order by DATA desc");
            q.ParamByName("RESPONSAVEL")->SetAsInteger(responsavel);
        }
        q.ParamByName("CONTA")->SetAsInteger(codConta);
        q.ExecQuery();
        // Day 0 stands for no closing at all; the floor drops the hour of the closing.
        return q.Eof() ? rtl::TDateTime(0) : std::floor(q.Fields(0)->AsDateTime());
    });
}

TSituacaoMovimento TDMManutencaoConta::GetSituacao(int codConta, int responsavel, bool verificarCaixaGeral,
                                                    rtl::TDateTime data) {
    rtl::TDateTime fechamento = 0;
    if (verificarCaixaGeral || responsavel == 0) fechamento = UltimoFechamento(codConta, 0, true);
    if (responsavel > 0) {
        const rtl::TDateTime individual = UltimoFechamento(codConta, responsavel, false);
        if (individual >= fechamento) fechamento = individual;
    }
    // A closing on the 10th closes a movement of the 10th at 21:00, while one of the 11th stays
    // open.
    return fechamento != 0 && fechamento >= std::floor(data) ? scFechado : scAberto;
}

}  // namespace quarv::pdv
