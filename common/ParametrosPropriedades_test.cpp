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

using TP = TTipoPropriedade;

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
    else if (tipo == TP::Decimal)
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
    case TP::Texto: return {"Zé 1", rtl::Variant("Zé 1")};
    case TP::Flag: return {"S", rtl::Variant(true)};
    case TP::FlagSalvoN: return {"N", rtl::Variant(false)};
    case TP::Inteiro: return {"3", rtl::Variant(3)};
    case TP::InteiroUm: return {"1", rtl::Variant(true)};
    case TP::InteiroNaoZero: return {"2", rtl::Variant(true)};
    case TP::InteiroMenosUm: return {"2", rtl::Variant(1)};
    case TP::Letra: return {"P", rtl::Variant(static_cast<int>('P'))};
    case TP::LetraIdentificacao: return {"B", rtl::Variant(static_cast<int>(ipCodigoBarras))};
    case TP::Booleano: return {"1", rtl::Variant(true)};
    case TP::Decimal: return {"12,5", rtl::Variant(12.5)};
    case TP::Moeda: return {"1500.25", rtl::Variant(rtl::Currency::FromDouble(1500.25))};
    case TP::Cor: return {"clNavy", rtl::Variant(static_cast<int>(ui::clNavy))};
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
            const bool texto = p.Tipo == TP::Texto;
            if (std::string_view(p.Chave) == "EN.ENDERECO") {
                // Computed from the street and the number.
                ColocarColuna(bd, "EN.LOGRADOURO", "Zé", TP::Texto);
                ColocarColuna(bd, "EN.NUMERO", "", TP::Texto);
            } else {
                ColocarColuna(bd, p.Chave, texto ? "Zé" : a.armazenado, p.Tipo);
            }
            EXPECT_EQ(texto ? rtl::TrimRight(par.Ler(p).AsString()) : par.Ler(p).AsString(),
                      texto ? "Zé" : a.lido.AsString());
            EXPECT_THROW(par.Gravar(p, a.lido), rtl::Exception);
            continue;
        }
        ExcluirConfiguracao(p.Chave, &bd);
        db::test::ExecuteStatements(bd, {std::string("delete from CONFIGURACAO where NOME starting with '") + p.Chave + "'"});
        // A default longer than a row makes the key a long value: its first
        // part holds the row.
        const bool emPartes = rtl::Length(p.Padrao) > TamanhoParteConfiguracao;
        const std::string linha = emPartes ? std::string(p.Chave) + "1" : std::string(p.Chave);
        const std::string padraoLinha = rtl::Copy(p.Padrao, 1, TamanhoParteConfiguracao);
        // A missing key reads as its default, written back unless the row says not.
        const std::string padrao = par.LerTexto(p);
        EXPECT_EQ(padrao, p.Padrao);
        const bool gravaPadrao = !(p.Opcoes & SemGravarSeNaoExiste) && p.Tipo != TP::Moeda;
        const TLinhaChave depoisLeitura = LinhaChave(bd, linha);
        EXPECT_EQ(depoisLeitura.existe, gravaPadrao);
        if (gravaPadrao) {
            EXPECT_EQ(depoisLeitura.padrao, padraoLinha);
        }
        if (p.TipoGravacao < 0) {
            EXPECT_THROW(par.Gravar(p, a.lido), rtl::Exception);
            continue;
        }
        // Booleans are written as the opposite of their default, so that
        // the written value is not the default.
        rtl::Variant valor = a.lido;
        if (p.Tipo == TP::Booleano) valor = rtl::Variant(std::string(p.Padrao) != "1");
        par.Gravar(p, valor);
        EXPECT_EQ(par.Ler(p).AsString(), valor.AsString());
        const TLinhaChave gravada = LinhaChave(bd, linha);
        EXPECT_TRUE(gravada.existe);
        EXPECT_EQ(gravada.tipo, p.TipoGravacao);
        EXPECT_EQ(gravada.padrao, padraoLinha);
        if (p.Tipo != TP::Booleano) {
            EXPECT_EQ(gravada.valor, a.armazenado);
        }
    }
}

TEST(PropriedadesParametros, EnumeracoesComSeuTipo) {
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);
    int vistas = 0;
    // Every row the table gives an enumeration: the accessors take and give
    // that type, and a stored index reads as its member.
#define QUARV_PROPRIEDADE(Nome, Armazem, Chave, Tipo, Padrao, TipoGravacao, Opcoes)
#define QUARV_ENUMERACAO(N, E)                                                          \
    {                                                                                               \
        static_assert(std::is_same_v<decltype(par.Get##N()), E>);                       \
        const TPropriedade& p = Propriedade(TIdPropriedade::N);                                  \
        SCOPED_TRACE(p.Nome);                                                                       \
        const bool inteiro = p.Tipo == TP::Inteiro;                                                     \
        const TAmostra a = Amostra(p.Tipo);                                                         \
        const int esperado = inteiro ? 1 : a.lido.AsInteger();                                      \
        if (p.Armazem == TArmazemPropriedade::Empresa)                                              \
            ColocarColuna(bd, p.Chave, inteiro ? "1" : a.armazenado, p.Tipo);                       \
        else                                                                                        \
            GravarConfiguracao(p.Chave, TipoConfigInteiro, rtl::Variant(1), &bd);                   \
        EXPECT_EQ(par.Get##N(), static_cast<E>(esperado));                              \
        [&](auto& pr) {                                                                             \
            if constexpr (requires { pr.Set##N(E{}); }) {                               \
                pr.Set##N(static_cast<E>(0));                                           \
                EXPECT_EQ(pr.Get##N(), static_cast<E>(0));                              \
            }                                                                                       \
        }(par);                                                                                     \
        ++vistas;                                                                                   \
    }
#include "common/ParametrosPropriedades.def"
#undef QUARV_ENUMERACAO
#undef QUARV_PROPRIEDADE
    EXPECT_EQ(vistas, 20);
}

TEST(PropriedadesParametros, EnderecoECor) {
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);
    ColocarColuna(bd, "EN.LOGRADOURO", "Rua das Flores ", TP::Texto);
    ColocarColuna(bd, "EN.NUMERO", "120", TP::Texto);
    EXPECT_EQ(par.GetEndereco(), "Rua das Flores, 120");
    ColocarColuna(bd, "EN.NUMERO", "", TP::Texto);
    EXPECT_EQ(par.GetEndereco(), "Rua das Flores");

    struct Caso {
        const char* armazenado;
        ui::TColor lida;
    } const casos[] = {
        {"clBtnFace", ui::clBtnFace}, {"clwhite", ui::clWhite}, {"$000000FF", ui::clRed},
        {"255", ui::clRed},           {"azul", ui::clBtnFace},  {"", ui::clBtnFace},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.armazenado);
        GravarConfiguracao("parametros.wallpapercolor", TipoConfigTexto, rtl::Variant(std::string(c.armazenado)), &bd);
        EXPECT_EQ(par.GetWallpaperColor(), c.lida);
    }
    par.SetWallpaperColor(static_cast<ui::TColor>(0x00123456));
    EXPECT_EQ(LinhaChave(bd, "parametros.wallpapercolor").valor, "$00123456");
    EXPECT_EQ(par.GetWallpaperColor(), 0x00123456);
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
        ColocarColuna(bd, c.coluna, c.texto, TP::Texto);
        EXPECT_EQ(c.ler(), c.esperado);
    }
    ColocarColuna(bd, "TIPO_COMISSAO_SERVICOS", "2", TP::Texto);
    ColocarColuna(bd, "TIPOCOMI", "P", TP::Texto);
    EXPECT_EQ(par.GetTipoComissaoServicos(), csFuncionario);
    ColocarColuna(bd, "TIPOCOMI", "V", TP::Texto);
    EXPECT_EQ(par.GetTipoComissaoServicos(), csEquipe);

    par.SetTaxaGorjeta(12.5);
    EXPECT_DOUBLE_EQ(par.GetTaxaGorjeta(), 12.5);
    par.SetPrecoCustoTransferencia(prtfCustoReposicao);
    EXPECT_FALSE(LinhaChave(bd, "transferencia.preco_custo").existe) << "written at its default: deleted";

    ColocarColuna(bd, "ITENSCOMP", "*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|\r\n\r\n*|x|(select 1)|X||1|0|",
                  TP::Texto);
    EXPECT_EQ(par.GetCamposComprovante().Tamanho(), 3);
    EXPECT_EQ(par.GetCamposComprovante().Avaliados().size(), 1u);

    EXPECT_EQ(rtl::Length(PadraoGruposDRE), 198);
    EXPECT_EQ(rtl::Length(PadraoSubgruposDRE), 288);
    EXPECT_NEAR(par.GetTempoOciosidadeParaDesconexao(), 5.0 / (24 * 60), 1e-9) << "the schema's 00:05:00";

    // Three lines, then one: only the first line is read again.
    par.SetMensagemOS("um\r\ndois\r\ntrês");
    EXPECT_EQ(par.GetMensagemOS(), "um\r\ndois\r\ntrês\r\n");
    par.SetMensagemOS("só");
    EXPECT_EQ(par.GetMensagemOS(), "só\r\n");
    EXPECT_TRUE(LinhaChave(bd, "comprovante.mensagem_os.linha_3").existe);
    db::test::ExecuteStatements(bd, {"delete from CONFIGURACAO where NOME = 'comprovante.mensagem_condicional'"});
    EXPECT_EQ(par.GetMensagemCondicional(), "só\r\n") << "defaults to the service-order message";

    db::test::ExecuteStatements(bd, {"delete from LOG_ACESSO"});
    for (const char* linha : {"1, 7, 100, localtimestamp", "2, 7, 101, localtimestamp",
                              "3, 8, 102, localtimestamp"})
        db::test::ExecuteStatements(bd, {std::string("insert into LOG_ACESSO (ID_ACESSO, USUARIO, ID_MAQUINA, DATAHORA_ACESSO) values (") +
                         linha + ")"});
    // The insert trigger stamps the time: the old access is moved afterwards.
    db::test::ExecuteStatements(bd, {"update LOG_ACESSO set DATAHORA_ACESSO = dateadd(-45 day to localtimestamp) where ID_ACESSO = 3"});
    EXPECT_EQ(par.GetTerminaisAtivos(), 2);
    EXPECT_EQ(par.GetUsuariosAtivos(), 1);

    db::TIBDatabase fechada;
    TParametros semConexao(&fechada);
    EXPECT_EQ(semConexao.GetRazaoSocial(), "");
    EXPECT_FALSE(semConexao.GetConfirmarRecalculoPrecos());
    EXPECT_EQ(semConexao.GetTamanhoMaximoFotoProduto(), 960);
}

}  // namespace
