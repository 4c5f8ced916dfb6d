/*
 * Proposes and then settles the number of a transport document kept in CONHECIMENTO or MANIFESTO.
 * ProximoNumeroLivreTransporte only reads, so another station may still take the number it gives;
 * ConfirmarNumeroTransporte settles it inside the caller's transaction. The order there matters:
 * the series' CONFIGURACAO row is written first, and only then is the number checked, moved if
 * taken, and the stored next number compared with it.
 */
#include "business/transport/NumeracaoTransporte.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "business/invoices/NotaFiscalDados.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TIBSQL;

namespace {

const char* nomeTabela(TTabelaNumerada t) { return t == TTabelaNumerada::Conhecimento ? "CONHECIMENTO" : "MANIFESTO"; }
const char* nomeDocumento(TTabelaNumerada t) {
    return t == TTabelaNumerada::Conhecimento ? "do conhecimento" : "do manifesto";
}

}  // namespace

int ProximoNumeroLivreTransporte(db::TIBDatabase* BancoDados, TTabelaNumerada Tabela, const std::string& Modelo,
                                 const std::string& Serie, int Inicio, db::TIBTransaction* Transacao) {
    const std::string t = nomeTabela(Tabela);
    // Finds the first stored number with no successor, the end of a run. With 5, 6 and 8 stored
    // and Inicio 6, 5 is passed over because 6 follows it, 6 is picked and the result is 7.
    const std::string sql = "select first 1 d1.NUMERO\nfrom " + t +
                            " d1\nwhere d1.EMPRESA_ID = :EMPRESA_ATUAL\nand d1.MODELO = :MODELO\nand d1.SERIE = "
                            ":SERIE\nand d1.NUMERO >= :NUMERO_INICIAL\nand not exists (\n  select d2.ID from " +
                            t +
                            " d2\n  where d2.EMPRESA_ID = d1.EMPRESA_ID\n  and d2.MODELO = d1.MODELO\n  and d2.SERIE "
                            "= d1.SERIE\n  and d2.NUMERO = d1.NUMERO + 1\n  )\norder by d1.NUMERO";
    int ultimo = 0;
    auto parametros = [&](TIBSQL& q) {
        q.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1);
        q.ParamByName("MODELO")->SetAsString(Modelo);
        q.ParamByName("SERIE")->SetAsString(Serie);
        // One below Inicio, so that the document just before it can end a run. With 9 and 12
        // stored and Inicio 10, 9 is found and 10 returned; searching from 10 would find 12 and
        // return 13.
        q.ParamByName("NUMERO_INICIAL")->SetAsInteger(Inicio - 1);
    };
    if (Transacao) {
        TIBSQL q(BancoDados, Transacao);
        q.SQL().SetText(sql);
        parametros(q);
        q.ExecQuery();
        if (!q.Eof()) ultimo = q.Fields(0)->AsInteger();
        q.Close();
    } else {
        ConsultarLinhas(sql, parametros, [&](TIBSQL& q) { ultimo = q.Fields(0)->AsInteger(); }, BancoDados);
    }
    // With no row found ultimo is still 0, and the maximum gives Inicio.
    return std::max(ultimo + 1, Inicio);
}

int ConfirmarNumeroTransporte(db::TIBDatabase* BancoDados, db::TIBTransaction& Transacao, TDMNotaFiscal& Numeracao,
                              TTabelaNumerada Tabela, const std::string& Modelo, const std::string& Serie, int Id,
                              int Numero, const std::function<void()>& AoBloquear, bool Importado, bool Proprio) {
    const std::string tabela = nomeTabela(Tabela);
    const std::string chave = Numeracao.ChaveProximoNumero(Modelo, Serie, 0);
    // The statement writes VALOR back unchanged, or creates the row with '1': it is run for the
    // lock, not for a new value.
    TIBSQL q(BancoDados, &Transacao);
    // Holding the next-number row: another station saving a document of the
    // series waits here until this save ends (a few seconds at most).
    q.SQL().SetText(
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values (:NOME, 3, "
        "coalesce((select VALOR from CONFIGURACAO where NOME = :NOME), '1'), '0') matching (NOME)");
    // At most 101 attempts, with 50 ms between them (about 5 seconds of pauses). Only an update
    // conflict is retried; another database error ends the loop at once.
    for (int tentativa = 0;; ++tentativa) {
        q.ParamByName("NOME")->SetAsString(chave);
        try {
            q.ExecQuery();
            q.Close();
            break;
        } catch (const db::EIBError& e) {
            q.Close();
            if (!e.IsUpdateConflict() || tentativa >= 100)
                throw rtl::Exception(rtl::Format("A numeração %s (modelo %s, série %s) está em uso por outra estação. "
                                                 "Aguarde o término da outra gravação e tente novamente.",
                                                 {nomeDocumento(Tabela), Modelo, Serie}));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (AoBloquear) AoBloquear();
    // A number another station stored meanwhile: the next free one.
    auto ocupado = [&](int n) {
        TIBSQL c(BancoDados, &Transacao);
        // Leaves out the document being saved, whose own row may already carry the number and
        // would otherwise count as taken.
        c.SQL().SetText("select first 1 ID from " + tabela +
                        " where EMPRESA_ID = 1 and MODELO = :MODELO and SERIE = :SERIE and NUMERO = :NUMERO and ID "
                        "<> :ID");
        c.ParamByName("MODELO")->SetAsString(Modelo);
        c.ParamByName("SERIE")->SetAsString(Serie);
        c.ParamByName("NUMERO")->SetAsInteger(n);
        c.ParamByName("ID")->SetAsInteger(Id);
        c.ExecQuery();
        const bool r = !c.Eof();
        c.Close();
        return r;
    };
    if (!Importado && ocupado(Numero)) {
        // Goes up one by one: with 7 and 8 held by other documents, 7 becomes 9. The update then
        // needs the row of this Id to exist already.
        do ++Numero;
        while (ocupado(Numero));
        TIBSQL u(BancoDados, &Transacao);
        u.SQL().SetText("update " + tabela + " set NUMERO = :NUMERO where ID = :ID");
        u.ParamByName("NUMERO")->SetAsInteger(Numero);
        u.ParamByName("ID")->SetAsInteger(Id);
        u.ExecQuery();
    }
    int configurado = 1;
    {
        TIBSQL c(BancoDados, &Transacao);
        c.SQL().SetText("select VALOR from CONFIGURACAO where NOME = :NOME");
        c.ParamByName("NOME")->SetAsString(chave);
        c.ExecQuery();
        // A VALOR that is not a number counts as 1.
        if (!c.Eof()) configurado = rtl::StrToIntDef(rtl::Trim(c.Fields(0)->AsString()), 1);
        c.Close();
    }
    // The stored number only goes forward: with Numero 9, a stored 7 is replaced by 10, while a
    // stored 20 stays.
    if (Proprio && configurado <= Numero) Numeracao.SetProximoNumero(Modelo, Serie, &Transacao, Numero + 1, 0);
    return Numero;
}

}  // namespace quarv
