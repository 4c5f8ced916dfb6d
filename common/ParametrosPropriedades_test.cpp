#include <gtest/gtest.h>

#include <functional>

#include "common/BaseTesteParametros.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Strings.h"

using namespace quarv;

namespace {

using enum TTipoPropriedade;

// Sets one column of the company row (or its address or city) to the text,
// null when empty.
void ColocarColuna(db::TIBDatabase& bd, std::string coluna, const std::string& texto, TTipoPropriedade tipo) {
    std::string tabela = "PARAMETROS", onde = "EMPRESA = 1";
    if (coluna.rfind("PA.", 0) == 0) coluna = coluna.substr(3);
    if (coluna.rfind("EN.", 0) == 0) {
        tabela = "ENDERECOS", onde = "ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)";
        coluna = coluna.substr(3);
    }
    if (coluna.rfind("CI.", 0) == 0) {
        tabela = "CIDADES";
        onde = "CODIGO = (select CIDADE from ENDERECOS where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1))";
        coluna = coluna.substr(3);
    }
    db::TIBSQL q;
    auto* tr = CriarTransacaoBD(q, &bd);
    tr->StartTransaction();
    q.SQL().SetText("update " + tabela + " set " + coluna + " = :V where " + onde);
    if (texto.empty())
        q.ParamByName("V")->Clear();
    else if (tipo == Decimal)
        q.ParamByName("V")->SetAsFloat(12.5);
    else
        q.ParamByName("V")->SetAsString(texto);
    q.ExecQuery();
    tr->Commit();
}

struct TLinhaChave {
    bool existe = false;
    int tipo = -1;
    std::string valor, padrao;
};
TLinhaChave LinhaChave(db::TIBDatabase& bd, const std::string& chave) {
    db::TIBSQL q;
    auto* tr = CriarTransacaoBD(q, &bd);
    tr->StartTransaction();
    q.SQL().SetText("select TIPO, VALOR, VALOR_PADRAO from CONFIGURACAO where NOME = :N");
    q.ParamByName("N")->SetAsString(chave);
    q.ExecQuery();
    TLinhaChave l;
    if (!q.Eof()) l = {true, q.Fields(0)->AsInteger(), q.Fields(1)->AsString(), q.Fields(2)->AsString()};
    tr->Commit();
    return l;
}

// A sample stored text and what it reads as, per type.
struct TAmostra {
    const char* armazenado;
    rtl::Variant lido;
};
TAmostra Amostra(TTipoPropriedade t) {
    switch (t) {
    case Texto: return {"Zé 1", rtl::Variant("Zé 1")};
    case Flag: return {"S", rtl::Variant(true)};
    case FlagSalvoN: return {"N", rtl::Variant(false)};
    case Inteiro: return {"3", rtl::Variant(3)};
    case InteiroUm: return {"1", rtl::Variant(true)};
    case InteiroNaoZero: return {"2", rtl::Variant(true)};
    case InteiroMenosUm: return {"2", rtl::Variant(1)};
    case Letra: return {"P", rtl::Variant(static_cast<int>('P'))};
    case LetraIdentificacao: return {"B", rtl::Variant(static_cast<int>(ipCodigoBarras))};
    case Booleano: return {"1", rtl::Variant(true)};
    case Decimal: return {"12,5", rtl::Variant(12.5)};
    case Moeda: return {"1500.25", rtl::Variant(rtl::Currency::FromDouble(1500.25))};
    }
    return {"", rtl::Variant()};
}

TEST(PropriedadesParametros, CadaLinhaDaTabelaIdaEVolta) {
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);
    int n = 0;
    const TPropriedade* tabela = Propriedades(n);
    ASSERT_GT(n, 100);
    for (int i = 0; i < n; ++i) {
        const TPropriedade& p = tabela[i];
        SCOPED_TRACE(p.Nome);
        const TAmostra a = Amostra(p.Tipo);
        if (p.Armazem == TArmazemPropriedade::Empresa) {
            // Two characters fit every column (the state is CHAR(2)); fixed
            // columns come back padded.
            const bool texto = p.Tipo == Texto;
            ColocarColuna(bd, p.Chave, texto ? "Zé" : a.armazenado, p.Tipo);
            EXPECT_EQ(texto ? rtl::TrimRight(par.Ler(p).AsString()) : par.Ler(p).AsString(),
                      texto ? "Zé" : a.lido.AsString());
            EXPECT_THROW(par.Gravar(p, a.lido), rtl::Exception);
            continue;
        }
        ExcluirConfiguracao(p.Chave, &bd);
        // A missing key reads as its default, written back unless the row says not.
        const std::string padrao = par.LerTexto(p);
        EXPECT_EQ(padrao, p.Padrao);
        const bool gravaPadrao = !(p.Opcoes & SemGravarSeNaoExiste) && p.Tipo != Moeda;
        const TLinhaChave depoisLeitura = LinhaChave(bd, p.Chave);
        EXPECT_EQ(depoisLeitura.existe, gravaPadrao);
        if (gravaPadrao) {
            EXPECT_EQ(depoisLeitura.padrao, p.Padrao);
        }
        if (p.TipoGravacao < 0) {
            EXPECT_THROW(par.Gravar(p, a.lido), rtl::Exception);
            continue;
        }
        // Booleans are written as the opposite of their default, so that
        // the written value is not the default.
        rtl::Variant valor = a.lido;
        if (p.Tipo == Booleano) valor = rtl::Variant(std::string(p.Padrao) != "1");
        par.Gravar(p, valor);
        EXPECT_EQ(par.Ler(p).AsString(), valor.AsString());
        const TLinhaChave gravada = LinhaChave(bd, p.Chave);
        EXPECT_TRUE(gravada.existe);
        EXPECT_EQ(gravada.tipo, p.TipoGravacao);
        EXPECT_EQ(gravada.padrao, p.Padrao);
        if (p.Tipo != Booleano) {
            EXPECT_EQ(gravada.valor, a.armazenado);
        }
    }
}

TEST(PropriedadesParametros, RegrasProprias) {
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);
    struct Caso {
        const char* coluna;
        const char* texto;
        std::function<int()> ler;
        int esperado;
    };
    const Caso casos[] = {
        {"FPP_PADRAO", "", [&] { return par.GetFormaPagamentoPrazoPadrao(); }, 5},
        {"FPP_PADRAO", "0", [&] { return par.GetFormaPagamentoPrazoPadrao(); }, 5},
        {"FPP_PADRAO", "3", [&] { return par.GetFormaPagamentoPrazoPadrao(); }, 3},
        {"FPV_PADRAO", "", [&] { return par.GetFormaPagamentoVistaPadrao(); }, 1},
        {"CNPJ", "123.456.789-01", [&] { return static_cast<int>(par.GetTipoInscricao()); }, tiCpf},
        {"CNPJ", "12.345.678/0001-90", [&] { return static_cast<int>(par.GetTipoInscricao()); }, tiCnpj},
        {"CNPJ", "", [&] { return static_cast<int>(par.GetTipoInscricao()); }, tiCnpj},
        {"IDPROVENDA", "b", [&] { return par.GetIdentificacaoProdutoVenda(); }, ipCodigo},
        {"IDPROVENDA", "R", [&] { return par.GetIdentificacaoProdutoVenda(); }, ipReferencia},
        {"TAMPAPEL", "2", [&] { return par.GetTamPapelComprovante(); }, Razao},
        {"TAMPAPEL", "", [&] { return par.GetTamPapelComprovante(); }, CartaA4},
        {"LANCAR_COMPRAS_CPAGAR", "", [&] { return static_cast<int>(par.GetLancarComprasEmContasAPagar()); }, 1},
        {"TIPOCOMI", "P", [&] { return static_cast<int>(par.GetTipoComissao()); }, 'P'},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + "=" + c.texto);
        ColocarColuna(bd, c.coluna, c.texto, Texto);
        EXPECT_EQ(c.ler(), c.esperado);
    }
    ColocarColuna(bd, "TIPO_COMISSAO_SERVICOS", "2", Texto);
    ColocarColuna(bd, "TIPOCOMI", "P", Texto);
    EXPECT_EQ(par.GetTipoComissaoServicos(), csFuncionario);
    ColocarColuna(bd, "TIPOCOMI", "V", Texto);
    EXPECT_EQ(par.GetTipoComissaoServicos(), csEquipe);

    par.SetTaxaGorjeta(12.5);
    EXPECT_DOUBLE_EQ(par.GetTaxaGorjeta(), 12.5);
    par.SetPrecoCustoTransferencia(0);
    EXPECT_FALSE(LinhaChave(bd, "transferencia.preco_custo").existe) << "written at its default: deleted";

    ColocarColuna(bd, "ITENSCOMP", "*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|\r\n\r\n*|x|(select 1)|X||1|0|",
                  Texto);
    EXPECT_EQ(par.GetCamposComprovante().Tamanho(), 1);

    db::TIBDatabase fechada;
    TParametros semConexao(&fechada);
    EXPECT_EQ(semConexao.GetRazaoSocial(), "");
    EXPECT_FALSE(semConexao.GetConfirmarRecalculoPrecos());
    EXPECT_EQ(semConexao.GetTamanhoMaximoFotoProduto(), 960);
}

}  // namespace
