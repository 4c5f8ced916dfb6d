/*
 * Fills the average cost of sold items and tells whether any item still lacks one. Both methods
 * take a connection, open a transaction of their own on it, and send one statement whose date
 * limits are set by datas. The computing is done by a stored procedure in the database, so no cost
 * passes through this code. The two calls share no state.
 */
#include "business/finance/CustoMedio.h"

#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/WaitCursor.h"

namespace quarv {

namespace {

// A date of 0 or less is sent as null, which the query in ExisteItemSemCustoMedio reads as no
// limit on that side. DateOf drops the time of day.
void datas(db::TIBSQL& q, rtl::TDateTime inicial, rtl::TDateTime final_) {
    if (inicial > 0)
        q.ParamByName("DATA_INICIAL")->SetAsDate(rtl::DateOf(inicial));
    else
        q.ParamByName("DATA_INICIAL")->Clear();
    if (final_ > 0)
        q.ParamByName("DATA_FINAL")->SetAsDate(rtl::DateOf(final_));
    else
        q.ParamByName("DATA_FINAL")->Clear();
}

db::TIBDatabase* banco(db::TIBDatabase* bd) { return bd ? bd : GetBancoDados(); }

}  // namespace

void TCustoMedio::AtualizarCustoMedioVendas(const std::string& Produto, bool AtualizarExistentes,
                                            rtl::TDateTime DataInicial, rtl::TDateTime DataFinal,
                                            db::TIBDatabase* BancoDados) {
    ui::TWaitCursor ampulheta;
    db::TIBDatabase* bd = banco(BancoDados);
    auto tr = NovaTransacao(bd);
    // The guard and then the query are declared after the transaction, so on any exit they are
    // destroyed before it.
    db::TTransactionGuard guarda(*tr);
    db::TIBSQL q(bd, tr.get());
    q.SQL().SetText(
        "execute procedure SP_ATUALIZAR_PRECO_MEDIO_VENDAS(:DATA_INICIAL, :DATA_FINAL, :PRODUTO, "
        ":ATUALIZAR_EXISTENTES);");
    datas(q, DataInicial, DataFinal);
    if (Produto.empty())
        q.ParamByName("PRODUTO")->Clear();
    else
        q.ParamByName("PRODUTO")->SetAsString(Produto);
    q.ParamByName("ATUALIZAR_EXISTENTES")->SetAsString(AtualizarExistentes ? "S" : "N");
    q.ExecQuery();
    q.Close();
    guarda.Commit();
}

bool TCustoMedio::ExisteItemSemCustoMedio(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal,
                                          db::TIBDatabase* BancoDados) {
    db::TIBDatabase* bd = banco(BancoDados);
    auto tr = NovaTransacao(bd);
    db::TTransactionGuard guarda(*tr);
    db::TIBSQL q(bd, tr.get());
    q.SQL().SetText(
        "select IIF(EXISTS(select 1 from ITVENDA i join VENDAS v on v.NUMERO = i.NUMERO "
        "where (cast(:DATA_INICIAL as date) is null or v.DATA >= :DATA_INICIAL) "
        "and (cast(:DATA_FINAL as date) is null or v.DATA <= :DATA_FINAL) "
        "and i.CUSTO_MEDIO is null), 1, 0) from RDB$DATABASE");
    datas(q, DataInicial, DataFinal);
    q.ExecQuery();
    // RDB$DATABASE holds exactly one row, so there is always a result to read and no test for an
    // empty one is needed.
    const bool existe = q.Fields(0)->AsInteger() == 1;
    q.Close();
    return existe;
}

}  // namespace quarv
