/*
 * Builds the SQL text that prices bundles and their items, and checks the items of a bundle
 * against the product tables. The SQL functions only return expressions with the caller's aliases
 * pasted in, so nothing runs until a caller puts them into a statement. The check has two steps:
 * ProblemasItensPacote collects the problems as lines of text, and VerificarProblemasPacote turns
 * a list that is not empty into one exception. VerificarPacoteGravado reads the stored items and
 * sends them through both.
 */
#include "registers/ItensPacote.h"

#include "common/Funcoes.h"
#include "common/TransacaoPropria.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace quarv {

namespace {

// The factor of the item's unit among the product's units, else the product's own.
std::string fatorUnidadeItem(const std::string& i, const std::string& p) {
    return "coalesce((select PU.FATOR_UNIDADE from PRODUTOS_UNIDADES PU where PU.PRODUTO = " + i +
           ".PRODUTO and PU.UNIDADE = " + i + ".UNIDADE), " + p + ".FATOR_UNIDADE)";
}

std::string precoOriginal(const std::string& i, const std::string& p) {
    // With a cash price of 30.00, a product factor of 12 and an item unit of factor 1, this gives
    // 30 / 12 * 1 = 2.50. A null or zero product factor divides by 1 instead.
    return p + ".PVISTA / coalesce(nullif(" + p + ".FATOR_UNIDADE, 0), 1) * " + fatorUnidadeItem(i, p);
}

}  // namespace

std::string ValorUnitarioItemPacoteSQL(const std::string& Pacote, const std::string& Item, const std::string& Produto) {
    return "cast(iif(" + Pacote + ".TIPO_PRECIFICACAO = 1, " + precoOriginal(Item, Produto) + ", " + Item +
           ".VALORUNIT) as numeric(18,4))";
}

std::string ValorPacoteSQL(const std::string& Pacote) {
    // XI and XP are taken inside the subquery, so Pacote must be another alias. A bundle at
    // original prices with no items gives null, as a sum over no rows does.
    return "cast(iif(" + Pacote + ".TIPO_PRECIFICACAO = 1, (select sum(XI.QUANTIDADE * " + precoOriginal("XI", "XP") +
           ") from ITPACOTES XI inner join PRODUTOS XP on (XP.CODIGO = XI.PRODUTO) where XI.CODIGO = " + Pacote +
           ".CODIGO), " + Pacote + ".VALORTOTAL) as numeric(18,4))";
}

std::string CondicaoPacoteProprio(const std::string& Pacote) {
    // For bundle 12 the key read is 'pacotes.12.origem'; a key that is absent or null counts as 0.
    return "coalesce((select cast(VALOR as integer) from CONFIGURACAO where NOME = 'pacotes.' || " + Pacote +
           ".CODIGO || '.origem'), 0) = 0";
}

std::vector<std::string> ProblemasItensPacote(const std::vector<TItemPacote>& Itens, db::TIBDatabase* BancoDados) {
    std::vector<std::string> problemas;
    // One statement per item: its product and whether its unit may be sold
    // (an additional unit by its own permission, the product's unit always).
    NaTransacaoPropria(BancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText(
            "select coalesce(PR.SITUACAO, 'A'),\n"
            "  coalesce((select PU.PERMITIR_VENDA from PRODUTOS_UNIDADES PU where PU.PRODUTO = PR.CODIGO\n"
            "    and PU.UNIDADE = :UNIDADE), iif(PR.UNIDADE = :UNIDADE, 1, 0))\n"
            "from PRODUTOS PR where PR.CODIGO = :PRODUTO");
        for (const TItemPacote& item : Itens) {
            q.ParamByName("PRODUTO")->SetAsString(item.Produto);
            q.ParamByName("UNIDADE")->SetAsString(item.Unidade);
            q.ExecQuery();
            // An unknown product gets this one line only; a known one can get two, for being
            // inactive and for its unit.
            if (q.Eof()) {
                problemas.push_back(rtl::Format("Item %s não encontrado", {item.Produto}));
            } else {
                if (q.Fields(0)->AsString() == "I")
                    problemas.push_back(rtl::Format("Item %s - %s inativo", {item.Produto, item.Descricao}));
                if (q.Fields(1)->AsInteger() == 0)
                    problemas.push_back(rtl::Format("Item %s - %s com unidade inválida para venda: %s",
                                                    {item.Produto, item.Descricao, item.Unidade}));
            }
            // Closed on each turn so that the same statement can run again with the next item's
            // values.
            q.Close();
        }
    });
    return problemas;
}

void VerificarProblemasPacote(int Codigo, const std::string& Descricao, const std::vector<std::string>& Problemas) {
    if (Problemas.empty()) return;
    throw rtl::Exception(rtl::Format("Pacote %5.5d - %s contém dados inválidos:", {Codigo, Descricao}) + "\r\n\r\n" +
                         Concatenar(Problemas, "\r\n"));
}

void VerificarPacoteGravado(int Codigo, db::TIBDatabase* BancoDados) {
    std::vector<TItemPacote> itens;
    std::string descricao;
    // The left join keeps items whose product no longer exists, so that the check can report them.
    ConsultarLinhas(
        "select ITP.PRODUTO, coalesce(PR.DESCRICAO, ''), ITP.UNIDADE, PC.DESCRICAO from ITPACOTES ITP\n"
        "inner join PACOTES PC on (PC.CODIGO = ITP.CODIGO) left join PRODUTOS PR on (PR.CODIGO = ITP.PRODUTO)\n"
        "where ITP.CODIGO = :CODIGO order by ITP.ITEM",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) {
            itens.push_back({q.Fields(0)->AsString(), q.Fields(1)->AsString(), q.Fields(2)->AsString()});
            descricao = q.Fields(3)->AsString();
        },
        BancoDados);
    VerificarProblemasPacote(Codigo, descricao, ProblemasItensPacote(itens, BancoDados));
}

}  // namespace quarv
