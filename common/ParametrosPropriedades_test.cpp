/*
 * Checks the parameter properties against their storage: a table gives for each property its place
 * (company row, key store or INI file), type, default and write type, and one loop takes every row
 * of it through default, read and write. Helpers put a raw value into the column, key or INI
 * place, the getter of a TParametros object reads it, and the raw store is looked at again after a
 * write. The later tests cover getters with rules of their own, such as fallbacks to older keys,
 * sealed secrets and the certificate file. The database keeps its rows between tests, so a test
 * sets or deletes the rows it depends on first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "common/BackupAutomatico.h"
#include "common/BaseTesteParametros.h"
#include "common/ContasIntegracao.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/Senhas.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace quarv;

namespace {

using TP = TTipoPropriedade;

// Sets one column of the company row (or its address or city) to the text,
// null when empty.
void ColocarColuna(db::TIBDatabase& bd, std::string coluna, const std::string& texto, TTipoPropriedade tipo) {
    // Starts from the company row; the prefixes below redirect the update to its address or its
    // city.
    std::string tabela = "PARAMETROS", onde = "EMPRESA = 1";
    // PA. names the company row itself, so only the prefix is dropped.
    if (coluna.rfind("PA.", 0) == 0) coluna = coluna.substr(3);
    if (coluna.rfind("EN.", 0) == 0) {
        tabela = "ENDERECOS", onde = "ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)";
        coluna = coluna.substr(3);
    }
    if (coluna.rfind("CI.", 0) == 0) {
        tabela = "CIDADES";
        // The city is found through the address: company row, then its address, then that
        // address's city code. The update changes the city row itself, for whoever else refers to
        // it.
        onde = "CODIGO = (select CIDADE from ENDERECOS where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1))";
        coluna = coluna.substr(3);
    }
    db::TIBSQL q;
    auto* tr = CriarTransacaoBD(q, &bd);
    tr->StartTransaction();
    // Table and column names cannot be parameters and are joined into the statement; the value
    // goes in as a parameter.
    q.SQL().SetText("update " + tabela + " set " + coluna + " = :V where " + onde);
    // An empty text stores null, which is how the tests reach the rules for an unset column. For a
    // decimal the text is not parsed: 12.5 is bound, matching the sample 12,5 in Amostra.
    if (texto.empty())
        q.ParamByName("V")->Clear();
    else if (tipo == TP::Decimal)
        q.ParamByName("V")->SetAsFloat(12.5);
    else
        q.ParamByName("V")->SetAsString(texto);
    q.ExecQuery();
    tr->Commit();
}

// Carries existe apart from the value, since a missing row and a row with an empty text must be
// told apart; tipo stays -1 when there is no row.
struct TLinhaChave {
    bool existe = false;
    int tipo = -1;
    std::string valor, padrao;
};
// Reads the row of exactly this name. For a long value the caller has to name the part, such as
// the key followed by 1.
TLinhaChave LinhaChave(db::TIBDatabase& bd, const std::string& chave) {
    db::TIBSQL q;
    auto* tr = CriarTransacaoBD(q, &bd);
    tr->StartTransaction();
    q.SQL().SetText("select TIPO, VALOR, VALOR_PADRAO from CONFIGURACAO where NOME = :N");
    q.ParamByName("N")->SetAsString(chave);
    q.ExecQuery();
    TLinhaChave l;
    // With no row the result keeps its defaults. The fields are copied before the commit closes
    // the cursor.
    if (!q.Eof()) l = {true, q.Fields(0)->AsInteger(), q.Fields(1)->AsString(), q.Fields(2)->AsString()};
    tr->Commit();
    return l;
}

// A sample stored text and what it reads as, per type.
struct TAmostra {
    // The text as it lies in the column, key or INI place.
    std::string armazenado;
    // What Ler has to return for that text.
    rtl::Variant lido;
};
// Gives one pair per type. Most types map plainly, but InteiroMenosUm reads a stored 2 as 1, and
// InteiroUm and InteiroNaoZero turn their numbers into a boolean.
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
    case TP::Data: return {"15/03/2024", rtl::Variant(rtl::EncodeDate(2024, 3, 15))};
    case TP::Senha:
    // Built at each call, so the sealed text differs from one sample to the next; comparisons have
    // to open it first.
    case TP::Segredo: return {CodificarSegredo("Zé 1"), rtl::Variant("Zé 1")};
    case TP::TextoRodape:
        return {"Zé 1", rtl::Variant(std::string("Zé 1\r\n\r\n") + LinhaMensagemAutomatica + "\r\n" +
                                     LinhaRodapeEmail + "\r\n")};
    }
    // Reached only by a value that is none of the listed types; it gives an empty sample.
    return {"", rtl::Variant()};
}

// The places of an INI row ("Section|Key;Section|Key...") as the test
// database sees them (no data module: empty labels).
std::vector<std::pair<std::string, std::string>> LugaresIni(const TPropriedade& p) {
    std::vector<std::pair<std::string, std::string>> r;
    // The order is kept: the first place is the one written, the last the oldest one still read.
    // For example A.{rotulo}|x;B|y gives (A., x) and (B, y).
    for (std::string l : rtl::SplitString(p.Chave, ";")) {
        l = rtl::StringReplace(l, "{rotulo}", "", rtl::rfReplaceAll);
        l = rtl::StringReplace(l, "{base}", "", rtl::rfReplaceAll);
        // Each place is expected to hold a bar between its section and its key.
        const size_t b = l.find('|');
        r.emplace_back(l.substr(0, b), l.substr(b + 1));
    }
    return r;
}
// Meant for INI rows alone: whatever is not IniUsuario is sent to the machine's file.
rtl::TCustomIniFile& IniDaLinha(const TPropriedade& p) {
    return p.Armazem == TArmazemPropriedade::IniUsuario ? GetIniFile() : GetIniFile2();
}

// Writes the sample (a boolean as the opposite of its default, so that the
// written value is not the default) and reads it back; a row not written
// here refuses and gives nothing.
std::optional<rtl::Variant> GravarEReler(TParametros& par, const TPropriedade& p, const TAmostra& a) {
    // A negative write type marks a property that cannot be written: Gravar has to raise, and the
    // empty result tells the caller to skip its checks of the store.
    if (p.TipoGravacao < 0) {
        EXPECT_THROW(par.Gravar(p, a.lido), rtl::Exception);
        return std::nullopt;
    }
    rtl::Variant valor = a.lido;
    // With a default of 1 this writes false, otherwise true. Writing the default itself could not
    // show that the value was really stored.
    if (p.Tipo == TP::Booleano) valor = rtl::Variant(std::string(p.Padrao) != "1");
    par.Gravar(p, valor);
    // Compared as text, because the value read may come in another variant type than the one
    // written.
    EXPECT_EQ(par.Ler(p).AsString(), valor.AsString());
    return valor;
}

// The folders are a member, so they exist before the test body runs and last until it ends, and
// each test gets its own.
class PropriedadesIni : public ::testing::Test {
protected:
    teste::TPastasTemporarias pastas;
};

// Goes through the table row by row in three branches: company columns are read only, INI places
// are read from the oldest and written to the first, and keys are checked down to their raw row.
TEST_F(PropriedadesIni, CadaLinhaDaTabelaIdaEVolta) {
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);
    int n = 0;
    const TPropriedade* tabela = Propriedades(n);
    // A table that came out empty or cut short would let the loop pass without checking much, so
    // the test stops here in that case.
    ASSERT_GT(n, 100);
    for (int i = 0; i < n; ++i) {
        const TPropriedade& p = tabela[i];
        SCOPED_TRACE(p.Nome);
        const TAmostra a = Amostra(p.Tipo);
        if (p.Armazem == TArmazemPropriedade::Empresa) {
            // Two characters fit every column (the state is CHAR(2)); fixed
            // columns come back padded.
            const bool texto = p.Tipo == TP::Texto;
            // Compared as string_view, so the characters decide and not the pointer.
            if (std::string_view(p.Chave) == "EN.ENDERECO") {
                // Computed from the street and the number.
                ColocarColuna(bd, "EN.LOGRADOURO", "Zé", TP::Texto);
                // Without a number the address is the street alone, so the expected text is the
                // same Zé as for the other text columns.
                ColocarColuna(bd, "EN.NUMERO", "", TP::Texto);
            } else {
                // Texts use Zé in place of the longer sample; the other types use their sample,
                // and a decimal is bound as a number.
                ColocarColuna(bd, p.Chave, texto ? "Zé" : a.armazenado, p.Tipo);
            }
            // Only text is trimmed on the right, because of the padding; for the other types the
            // result must match exactly.
            EXPECT_EQ(texto ? rtl::TrimRight(par.Ler(p).AsString()) : par.Ler(p).AsString(),
                      texto ? "Zé" : a.lido.AsString());
            // Company columns are not written through Gravar, whatever their type.
            EXPECT_THROW(par.Gravar(p, a.lido), rtl::Exception);
            continue;
        }
        if (p.Armazem != TArmazemPropriedade::Chave) {
            // Every place empty: the default (its folders expanded), never written back.
            rtl::TCustomIniFile& ini = IniDaLinha(p);
            const auto lugares = LugaresIni(p);
            // All places are emptied, not just the first: a value left in an older one would be
            // read in place of the default.
            for (const auto& [secao, chave] : lugares) ini.DeleteKey(secao, chave);
            EXPECT_EQ(par.LerTexto(p), ExpandirPastas(p.Padrao));
            // Reading the default must not create the key in the first place.
            EXPECT_FALSE(ini.ValueExists(lugares[0].first, lugares[0].second));
            // The oldest place alone is read.
            ini.WriteString(lugares.back().first, lugares.back().second, a.armazenado);
            // Shows the fallback: the first places are empty, and the value found in the last one
            // is read with the property's type.
            EXPECT_EQ(par.Ler(p).AsString(), a.lido.AsString());
            const auto gravado = GravarEReler(par, p, a);
            // A read-only property was already checked for its refusal, and nothing in the file
            // has changed.
            if (!gravado) continue;
            const rtl::Variant& valor = *gravado;
            // The write goes to the first place. Booleans are stored as 1 or 0, and the value is
            // the one GravarEReler chose, not the sample.
            EXPECT_EQ(ini.ReadString(lugares[0].first, lugares[0].second, "?"),
                      p.Tipo == TP::Booleano ? (valor.AsBoolean() ? "1" : "0") : a.armazenado);
            if (lugares.size() > 1) {
                EXPECT_EQ(ini.ReadString(lugares.back().first, lugares.back().second, "?"), a.armazenado)
                    << "older places are not written";
            }
            continue;
        }
        const std::string chave = ChavePropriedade(p);
        // Deleting the key can leave its .reccount row behind, so the statement below clears
        // everything that starts with the name, parts and count included.
        ExcluirConfiguracao(chave, &bd);
        db::test::ExecuteStatements(bd, {"delete from CONFIGURACAO where NOME starting with '" + chave + "'"});
        // A default longer than a row makes the key a long value: its first
        // part holds the row.
        const bool emPartes = rtl::Length(p.Padrao) > TamanhoParteConfiguracao;
        const std::string linha = emPartes ? chave + "1" : chave;
        // The default column is cut like the value, so the row of the first part holds only the
        // beginning of a long default.
        const std::string padraoLinha = rtl::Copy(p.Padrao, 1, TamanhoParteConfiguracao);
        // A missing key reads as its default, written back unless the row says not.
        const std::string padrao = par.LerTexto(p);
        EXPECT_EQ(padrao, p.Padrao);
        if (p.Tipo == TP::TextoRodape) {
            EXPECT_EQ(par.Ler(p).AsString(), padrao + "\r\n" + LinhaMensagemAutomatica + "\r\n" + LinhaRodapeEmail + "\r\n")
                << "the footer is added on read, never stored";
        }
        // Two kinds of row write nothing back on a read: those whose options carry
        // SemGravarSeNaoExiste, and those of type Moeda.
        const bool gravaPadrao = !(p.Opcoes & SemGravarSeNaoExiste) && p.Tipo != TP::Moeda;
        const TLinhaChave depoisLeitura = LinhaChave(bd, linha);
        EXPECT_EQ(depoisLeitura.existe, gravaPadrao);
        if (gravaPadrao) {
            EXPECT_EQ(depoisLeitura.padrao, padraoLinha);
        }
        // Rows that refuse the write end here, having passed the check of their default.
        if (!GravarEReler(par, p, a)) continue;
        const TLinhaChave gravada = LinhaChave(bd, linha);
        EXPECT_TRUE(gravada.existe);
        EXPECT_EQ(gravada.tipo, p.TipoGravacao);
        // Writing a value leaves the default column at the table's default, which is what later
        // tells a chosen value from an untouched one.
        EXPECT_EQ(gravada.padrao, padraoLinha);
        if (p.Tipo == TP::Senha || p.Tipo == TP::Segredo) {
            // Sealed with a fresh nonce each time: the same text, never the
            // same bytes.
            EXPECT_TRUE(SegredoSelado(gravada.valor)) << gravada.valor;
            // Both sides are opened before comparing, since two seals of the same text differ.
            EXPECT_EQ(DecodificarSegredo(gravada.valor), DecodificarSegredo(a.armazenado));
        } else if (p.Tipo != TP::Booleano) {
            // Booleans are left out because GravarEReler wrote the opposite of the default and not
            // the sample.
            EXPECT_EQ(gravada.valor, a.armazenado);
        }
    }
}

TEST_F(PropriedadesIni, EnumeracoesComSeuTipo) {
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);
    // Counted by the macro below, so a table that expands to nothing cannot pass unnoticed.
    int vistas = 0;
    // Every row the table gives an enumeration: the accessors take and give
    // that type, and a stored index reads as its member.
#define QUARV_PROPRIEDADE(Nome, Armazem, Chave, Tipo, Padrao, TipoGravacao, Opcoes)
// Expands once per enumeration in the table, while plain rows expand to nothing. It fixes the
// getter's type at compile time, stores 1 for an integer or the sample for a letter in the
// property's own place, and compares the member read. The generic lambda makes pr depend on a
// template argument, so a property without a setter skips that half instead of failing to compile.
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
        else if (p.Armazem == TArmazemPropriedade::Chave)                                           \
            GravarConfiguracao(ChavePropriedade(p), TipoConfigInteiro, rtl::Variant(1), &bd);       \
        else                                                                                        \
            IniDaLinha(p).WriteString(LugaresIni(p)[0].first, LugaresIni(p)[0].second, "1");        \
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
    // Has to change together with the table whenever a property gains or loses its enumeration
    // type.
    EXPECT_EQ(vistas, 29);
}

TEST(PropriedadesParametros, EnderecoECor) {
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);
    // The blank at the end is deliberate: it must be gone before the comma and the number are
    // added.
    ColocarColuna(bd, "EN.LOGRADOURO", "Rua das Flores ", TP::Texto);
    ColocarColuna(bd, "EN.NUMERO", "120", TP::Texto);
    EXPECT_EQ(par.GetEndereco(), "Rua das Flores, 120");
    // An empty number becomes null, and the comma has to go with it.
    ColocarColuna(bd, "EN.NUMERO", "", TP::Texto);
    EXPECT_EQ(par.GetEndereco(), "Rua das Flores");

    // A stored colour text and the colour it reads as. Names match in any case, hexadecimal and
    // decimal numbers are taken, and an unknown or empty text gives clBtnFace. 255 is hexadecimal
    // FF, the same red as $000000FF.
    struct Caso {
        const char* armazenado;
        ui::TColor lida;
    } const casos[] = {
        {"clBtnFace", ui::clBtnFace}, {"clwhite", ui::clWhite}, {"$000000FF", ui::clRed},
        {"255", ui::clRed},           {"azul", ui::clBtnFace},  {"", ui::clBtnFace},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.armazenado);
        // Stored through the key function and not the setter, because the setter writes one fixed
        // form and could not produce these texts.
        GravarConfiguracao("parametros.wallpapercolor", TipoConfigTexto, rtl::Variant(std::string(c.armazenado)), &bd);
        EXPECT_EQ(par.GetWallpaperColor(), c.lida);
    }
    par.SetWallpaperColor(static_cast<ui::TColor>(0x00123456));
    // The setter writes a dollar sign and eight hexadecimal digits, a form the cases above show to
    // be readable.
    EXPECT_EQ(LinhaChave(bd, "parametros.wallpapercolor").valor, "$00123456");
    EXPECT_EQ(par.GetWallpaperColor(), 0x00123456);
}

// Covers getters that do more than convert a column: substitutes for null or zero, the kind of
// registration number, values depending on a second column, and messages stored line by line.
TEST(PropriedadesParametros, RegrasProprias) {
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);
    // Getters of different types share one table by returning int; each lambda reads through par
    // after the loop has set the column.
    struct Caso {
        const char* coluna;
        const char* texto;
        std::function<int()> ler;
        int esperado;
    };
    // Null and 0 both give form 5 for payment over time, and 3 stays 3. The registration kind
    // follows the characters: 123.456.789-01 has 11 digits and no letters, so it is a CPF, while
    // an empty one counts as a CNPJ. The lower-case b is not a known letter and gives ipCodigo.
    const Caso casos[] = {
        {"FPP_PADRAO", "", [&] { return par.GetFormaPagamentoPrazoPadrao(); }, 5},
        {"FPP_PADRAO", "0", [&] { return par.GetFormaPagamentoPrazoPadrao(); }, 5},
        {"FPP_PADRAO", "3", [&] { return par.GetFormaPagamentoPrazoPadrao(); }, 3},
        {"FPV_PADRAO", "", [&] { return par.GetFormaPagamentoVistaPadrao(); }, 1},
        {"CNPJ", "123.456.789-01", [&] { return static_cast<int>(par.GetTipoInscricao()); }, tiCpf},
        {"CNPJ", "12.345.678/0001-90", [&] { return static_cast<int>(par.GetTipoInscricao()); }, tiCnpj},
        // An alphanumeric CNPJ of 11 digits is a CNPJ.
        {"CNPJ", "12.ABC.345/0001-77", [&] { return static_cast<int>(par.GetTipoInscricao()); }, tiCnpj},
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
        // Columns keep their last value after the loop, so the code below sets again those it
        // depends on.
        ColocarColuna(bd, c.coluna, c.texto, TP::Texto);
        EXPECT_EQ(c.ler(), c.esperado);
    }
    // The same stored 2 reads as csFuncionario while TIPOCOMI is P and as csEquipe once it is V,
    // so the two columns have to be set together.
    ColocarColuna(bd, "TIPO_COMISSAO_SERVICOS", "2", TP::Texto);
    ColocarColuna(bd, "TIPOCOMI", "P", TP::Texto);
    EXPECT_EQ(par.GetTipoComissaoServicos(), csFuncionario);
    ColocarColuna(bd, "TIPOCOMI", "V", TP::Texto);
    EXPECT_EQ(par.GetTipoComissaoServicos(), csEquipe);

    par.SetTaxaGorjeta(12.5);
    EXPECT_DOUBLE_EQ(par.GetTaxaGorjeta(), 12.5);
    par.SetPrecoCustoTransferencia(prtfCustoReposicao);
    EXPECT_FALSE(LinhaChave(bd, "transferencia.preco_custo").existe) << "written at its default: deleted";

    // Three lines, the middle one empty. The size counts all three, while only one entry ends up
    // among the evaluated ones.
    ColocarColuna(bd, "ITENSCOMP", "*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|\r\n\r\n*|x|(select 1)|X||1|0|",
                  TP::Texto);
    EXPECT_EQ(par.GetCamposComprovante().Tamanho(), 3);
    EXPECT_EQ(par.GetCamposComprovante().Avaliados().size(), 1u);

    // With parts of 240 characters the first default fits in one row, and the second needs two,
    // 240 and 48.
    EXPECT_EQ(rtl::Length(PadraoGruposDRE), 198);
    EXPECT_EQ(rtl::Length(PadraoSubgruposDRE), 288);
    // The time is a fraction of a day: five minutes are 5 / 1440, about 0.00347, hence the small
    // tolerance.
    EXPECT_NEAR(par.GetTempoOciosidadeParaDesconexao(), 5.0 / (24 * 60), 1e-9) << "the schema's 00:05:00";

    // Three lines, then one: only the first line is read again.
    par.SetMensagemOS("um\r\ndois\r\ntrês");
    // Each line comes back with its own line end, the last one too, although the text was written
    // without a final one.
    EXPECT_EQ(par.GetMensagemOS(), "um\r\ndois\r\ntrês\r\n");
    par.SetMensagemOS("só");
    EXPECT_EQ(par.GetMensagemOS(), "só\r\n");
    // The shorter message does not remove the rows of the earlier one; the third line is still
    // stored but no longer read.
    EXPECT_TRUE(LinhaChave(bd, "comprovante.mensagem_os.linha_3").existe);
    // The conditional message has to be missing for its default, the service-order message, to
    // show.
    db::test::ExecuteStatements(bd, {"delete from CONFIGURACAO where NOME = 'comprovante.mensagem_condicional'"});
    EXPECT_EQ(par.GetMensagemCondicional(), "só\r\n") << "defaults to the service-order message";

    // Cleared first, as accesses left by other tests would be counted too.
    db::test::ExecuteStatements(bd, {"delete from LOG_ACESSO"});
    for (const char* linha : {"1, 7, 100, localtimestamp", "2, 7, 101, localtimestamp",
                              "3, 8, 102, localtimestamp"})
        db::test::ExecuteStatements(bd, {std::string("insert into LOG_ACESSO (ID_ACESSO, USUARIO, ID_MAQUINA, DATAHORA_ACESSO) values (") +
                         linha + ")"});
    // The insert trigger stamps the time: the old access is moved afterwards.
    db::test::ExecuteStatements(bd, {"update LOG_ACESSO set DATAHORA_ACESSO = dateadd(-45 day to localtimestamp) where ID_ACESSO = 3"});
    // Machines 100 and 101 count, both used by user 7, which makes two terminals and one user. The
    // access of user 8 on machine 102 was moved 45 days back and counts for neither.
    EXPECT_EQ(par.GetTerminaisAtivos(), 2);
    EXPECT_EQ(par.GetUsuariosAtivos(), 1);

    db::TIBDatabase fechada;
    TParametros semConexao(&fechada);
    // On a closed connection the getters do not raise: the text is empty and the flag false, but
    // the photo size still gives 960.
    EXPECT_EQ(semConexao.GetRazaoSocial(), "");
    EXPECT_FALSE(semConexao.GetConfirmarRecalculoPrecos());
    EXPECT_EQ(semConexao.GetTamanhoMaximoFotoProduto(), 960);
}

// The price-update rules of the company row, the columns read by name, and
// the access code written as its hash.
TEST(PropriedadesParametros, AtualizacaoDePrecosEDadosDoCaixa) {
    // Three inputs decide when a purchase updates the cost price: the column ATUPREC, the column
    // ATUPREC_MAIOR and a flag stored through its setter.
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);
    // ATUPREC other than S gives apNunca whatever the other two say. With S, the larger-value and
    // later-date conditions each narrow the rule, and both together give apQuandoValorEDataMaior.
    const struct {
        const char *atuprec, *maior;
        bool data;
        TAtualizarPreco esperado;
    } compras[] = {{"N", "S", true, apNunca},
                   {"S", "N", false, apSempre},
                   {"S", "S", false, apQuandoValorMaior},
                   {"S", "N", true, apQuandoDataMaior},
                   {"S", "S", true, apQuandoValorEDataMaior}};
    for (const auto& c : compras) {
        SCOPED_TRACE(std::string(c.atuprec) + c.maior + (c.data ? " data" : ""));
        ColocarColuna(bd, "ATUPREC", c.atuprec, TP::Texto);
        ColocarColuna(bd, "ATUPREC_MAIOR", c.maior, TP::Texto);
        // Set in every case, also to false, so that a true from an earlier case does not carry
        // over.
        par.SetAtualizarPrecoCustoAposComprasApenasSeDataMaior(c.data);
        EXPECT_EQ(par.GetAtualizarPrecoCustoAposCompra(), c.esperado);
    }
    ColocarColuna(bd, "ATUPREV", "S", TP::Texto);
    ColocarColuna(bd, "ATUPREV_MAIOR", "S", TP::Texto);
    // The sale has its own pair of columns with the same reading: S and S give the larger-value
    // rule.
    EXPECT_EQ(par.GetAtualizarPrecoVendaAposVenda(), apQuandoValorMaior);
    ColocarColuna(bd, "ATUPREV", "s", TP::Texto);
    EXPECT_EQ(par.GetAtualizarPrecoVendaAposVenda(), apNunca) << "the test is case-sensitive";
    ColocarColuna(bd, "ATUPREC_TRANSF", "S", TP::Texto);
    EXPECT_EQ(par.GetAtualizarPrecoCustoAposTransferencia(), apSempre);
    ColocarColuna(bd, "VENDESPECIAL", "42", TP::Texto);
    EXPECT_EQ(par.GetVendedorEspecial(), 42);
    // A flag held as a number: 2 is true as any other non-zero value would be, and the 0 below is
    // false.
    ColocarColuna(bd, "FECHAR_VENDA_NO_CAIXA", "2", TP::Texto);
    EXPECT_TRUE(par.GetFecharVendaNoCaixa());
    ColocarColuna(bd, "FECHAR_COMPRA_NO_CAIXA", "0", TP::Texto);
    EXPECT_FALSE(par.GetFecharCompraNoCaixa());
    ColocarColuna(bd, "TIPO_RATEIO_FRETE", "V", TP::Texto);
    EXPECT_EQ(par.GetTipoRateioFrete(), 'V');
    par.SetModeloImpressaoDocumentos(3);
    EXPECT_EQ(par.GetModeloImpressaoDocumentos(), 3);
    EXPECT_EQ(TParametros(&bd).GetModeloImpressaoDocumentos(), 0) << "kept by the object alone";

    par.SetSenhaAjuste("4321");
    // The getter returns what is stored, not the code, so it can be used only through
    // VerificarSenha and never compared with a typed text.
    const std::string guardado = par.GetSenhaAjuste();
    // A column of blanks would satisfy the next check as well, so it is ruled out first.
    EXPECT_NE(guardado.find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(guardado.find("4321"), std::string::npos) << "no code in the clear";
    EXPECT_TRUE(VerificarSenha("4321", guardado));
    EXPECT_FALSE(VerificarSenha("1234", guardado));
}

}  // namespace

namespace {

// Gives an empty text both for a missing row and for an empty value; where the difference matters
// the tests use LinhaChave and its existe.
std::string ValorChave(db::TIBDatabase& bd, const std::string& chave) { return LinhaChave(bd, chave).valor; }
// Deletes by prefix, so the parts and count of a long value go too, as do other keys that begin
// the same way.
void ApagarChaves(db::TIBDatabase& bd, const std::string& inicio) {
    db::test::ExecuteStatements(bd, {"delete from CONFIGURACAO where NOME starting with '" + inicio + "'"});
}

// The settings of the fiscal documents whose rule is their own.
TEST_F(PropriedadesIni, RegrasDosDocumentosFiscais) {
    // Each block sets or deletes the keys it depends on, then checks the getter and, where it
    // matters, the raw row.
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);

    // The company's state is the default of the authority's state; "RO"
    // without one, and that is written back.
    ApagarChaves(bd, "nfe.webservice.uf");
    // A state made of blanks counts as none, the same as an empty one.
    ColocarColuna(bd, "CI.UF", "  ", TP::Texto);
    EXPECT_EQ(par.GetUFWS(), "RO");
    EXPECT_EQ(ValorChave(bd, "nfe.webservice.uf"), "RO");
    ColocarColuna(bd, "CI.UF", "DF", TP::Texto);
    // The read above stored RO in the key, which would now win over the company's state, so the
    // key has to go first.
    ApagarChaves(bd, "nfe.webservice.uf");
    EXPECT_EQ(par.GetUFWS(), "DF");
    par.SetUFWS("SP");
    EXPECT_EQ(par.GetUFWS(), "SP");
    // The default column takes the company's state at the moment of writing, DF, and not the SP
    // that was chosen.
    EXPECT_EQ(LinhaChave(bd, "nfe.webservice.uf").padrao, "DF");

    // Only the 1 among these selects OpenSSL. A number out of range and a text that is no number
    // both fall back to biWinCrypt instead of raising.
    for (auto [texto, esperada] : {std::pair{"7", biWinCrypt}, {"1", biOpenSSL}, {"0", biWinCrypt}, {"x", biWinCrypt}}) {
        GravarConfiguracao("parametros.biblioteca_dfe", TipoConfigInteiro, rtl::Variant(std::string(texto)), &bd);
        EXPECT_EQ(par.GetBibliotecaDFe(), esperada) << texto;
    }

    // With the current key gone the value comes from the older one, and the read copies it into
    // the current key, as the raw row shows.
    ApagarChaves(bd, "parametros.contabilista.incluir_email_dfe");
    GravarConfiguracao("parametros.nfe.incluir_email_contabilista", TipoConfigBooleano, rtl::Variant(1), &bd);
    EXPECT_TRUE(par.GetIncluirEmailContabilistaDFe());
    EXPECT_EQ(ValorChave(bd, "parametros.contabilista.incluir_email_dfe"), "1");

    // The footer is not stored and the body reads the same twice.
    ApagarChaves(bd, "nfe.email.corpoEmail");
    // This first read also stores the default. Were the footer stored with it, the second read
    // would carry it twice and differ.
    const std::string corpo = par.GetCorpoEmailNFE();
    EXPECT_EQ(par.GetCorpoEmailNFE(), corpo);
    EXPECT_TRUE(rtl::EndsStr(std::string("\r\n\r\n") + LinhaMensagemAutomatica + "\r\n" + LinhaRodapeEmail + "\r\n", corpo));
    // The body is a long value, so its first part lies under the key followed by 1.
    EXPECT_EQ(ValorChave(bd, "nfe.email.corpoEmail1").find("Teralim"), std::string::npos);
    par.SetIPI_CST("51");
    EXPECT_EQ(par.GetIPI_CST(), "51");

    // Secrets are sealed; an older value in the codec's form still reads.
    par.SetSenhaSMTP("s3nha");
    // The prefix shows that the setter stored the sealed form and not the text.
    EXPECT_TRUE(rtl::StartsStr("{qv", ValorChave(bd, "email.smtp.password")));
    EXPECT_EQ(par.GetSenhaSMTP(), "s3nha");
    // Written past the setter, which would seal it, to leave a value in the codec's form for the
    // getter.
    GravarConfiguracao("email.smtp.password", TipoConfigTexto, rtl::Variant(CodificarTexto("antiga")), &bd);
    EXPECT_EQ(par.GetSenhaSMTP(), "antiga");
    GravarConfiguracao("nfce.token", TipoConfigTexto, rtl::Variant(std::string("TOKEN-CLARO")), &bd);
    EXPECT_EQ(par.GetNFCeCSC(), "TOKEN-CLARO") << "a token stored in the clear by older versions";
    par.SetSenhaCertificado("");
    // Clearing a password keeps its row, so the key is not taken for one that was never set.
    EXPECT_TRUE(LinhaChave(bd, "parametros.senhacertificado").existe) << "an empty password is a row";
    EXPECT_EQ(par.GetSenhaCertificado(), "");

    // A date that is not one reads as date 0.
    GravarConfiguracao("nfe.certificado_digital.validade", TipoConfigTexto, rtl::Variant(std::string("amanhã")), &bd);
    // The unreadable text is taken as date 0 and no exception reaches the caller.
    EXPECT_EQ(par.GetValidadeCertificadoDigitalNfe(), 0);

    // The stored certificate as a private file: the same one until it is
    // deleted; none stored is said so.
    db::test::ExecuteStatements(bd, {"delete from BINARIO where DESCRICAO = 'CERT_A1'"});
    // Written with try and catch because the message is checked as well; ADD_FAILURE covers the
    // case where nothing is raised.
    try {
        par.GetPathArquivoCertificado();
        ADD_FAILURE() << "no certificate stored";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Nenhum certificado digital carregado");
    }
    db::test::ExecuteStatements(bd, {"insert into BINARIO (ID, DESCRICAO, ARQUIVO) values (gen_id(GEN_BINARIO_ID, 1), 'CERT_A1', 'PFXBYTES')"});
    // The first call writes the stored bytes to a file and the object keeps its path for later
    // calls.
    const std::string arquivo = par.GetPathArquivoCertificado();
    EXPECT_EQ(rtl::ReadFileBytes(arquivo), "PFXBYTES");
    EXPECT_NE(rtl::ExtractFileDir(arquivo), rtl::ExcludeTrailingPathDelimiter(rtl::GetTempDir()))
        << "not a guessable name in the temporary folder";
    // The stored certificate changes while the file still exists, so the next call must return the
    // same path without looking at the table.
    db::test::ExecuteStatements(bd, {"update BINARIO set ARQUIVO = 'OUTROS' where DESCRICAO = 'CERT_A1'"});
    EXPECT_EQ(par.GetPathArquivoCertificado(), arquivo) << "not read again while the file exists";
    rtl::DeleteFile(arquivo);
    // Once the file is gone, a new one is made from the current row, which now holds OUTROS.
    EXPECT_EQ(rtl::ReadFileBytes(par.GetPathArquivoCertificado()), "OUTROS");
    db::test::ExecuteStatements(bd, {"delete from BINARIO where DESCRICAO = 'CERT_A1'"});
    // Declared outside the block, since the path is needed after the object that made the file has
    // been destroyed.
    std::string dele;
    {
        // A second object makes a file of its own; when the block ends, its destructor has to
        // remove that file.
        TParametros outro(&bd);
        db::test::ExecuteStatements(bd, {"insert into BINARIO (ID, DESCRICAO, ARQUIVO) values (gen_id(GEN_BINARIO_ID, 1), 'CERT_A1', 'P')"});
        dele = outro.GetPathArquivoCertificado();
        EXPECT_TRUE(rtl::FileExists(dele));
        db::test::ExecuteStatements(bd, {"delete from BINARIO where DESCRICAO = 'CERT_A1'"});
    }
    EXPECT_FALSE(rtl::FileExists(dele)) << "removed with its object";

    // The beneficiary's name is one of the shared object's company names.
    GravarConfiguracao("boleto_bancario.tipo_nome_beneficiario", TipoConfigInteiro, rtl::Variant(5), &bd);
    EXPECT_EQ(par.GetNomeBeneficiario(), "");

    GravarConfiguracao("nfe.arquivos.pathnfedestinadas", TipoConfigTexto, rtl::Variant(std::string("/dest")), &bd);
    ApagarChaves(bd, "nfe.arquivos.patheventonfedestinadas");
    // Without a folder of its own the event path falls back to the folder of the received
    // documents, and the read does not store that fallback.
    EXPECT_EQ(par.GetPathEventoNFeDestinadas(), "/dest");
    EXPECT_FALSE(LinhaChave(bd, "nfe.arquivos.patheventonfedestinadas").existe);
}

// The station's settings: INI files, the backup's older keys, the point of
// sale's INI.
TEST_F(PropriedadesIni, RegrasDaEstacao) {
    // The station's own settings (its printer, the point of sale's INI) are
    // kept machine-wide by its administrator, whom the test plays.
    vigia::TesteDoAdministrador();
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros par(&bd);
    // The machine-wide INI, used directly to place older keys and to check what the setters leave
    // alone.
    rtl::TCustomIniFile& maquina = GetIniFile2();

    // The older key counts from another start: a stored 2 is read as 3.
    maquina.WriteInteger("INF", "Modelo", 2);
    EXPECT_EQ(par.GetINF_Modelo(), 3);
    // The setter writes the current place, and from then on that one wins over the older key.
    par.SetINF_Modelo(5);
    EXPECT_EQ(par.GetINF_Modelo(), 5);
    EXPECT_EQ(maquina.ReadInteger("INF", "Modelo", 0), 2) << "the older key is not written";
    // The counter's graphic printer, as its configuration writes it: no
    // receipt printer for anyone who reads the model.
    maquina.WriteInteger("INF", "Protocolo", -1);
    // A Protocolo of -1 has to outrank the model 5 set just before and give a number above 13.
    EXPECT_GT(par.GetINF_Modelo(), 13) << "the counter's graphic printer taken for a receipt printer";
    // Leaves the graphic printer state again before the port cases.
    par.SetINF_Modelo(5);

    // Type 1 joins the address and the port number, 3 gives USB with the driver if there is one,
    // and 2 gives RAW with the graphic printer's name. Type 0 gives the serial port, and so does
    // 9, which none of the other forms covers.
    struct Caso {
        int tipo;
        const char *endereco, *driver, *esperada;
    } const casos[] = {
        {1, "192.168.0.10", "", "tcp:192.168.0.10:9100"}, {3, "", "", "USB"}, {3, "", "TM-T20", "USB:TM-T20"},
        {2, "", "", "RAW:Térmica"},                      {0, "", "", "COM3"}, {9, "", "", "COM3"},
    };
    // The port number, printer name and serial port are the same for all cases; the loop sets only
    // what varies.
    par.SetINF_PortaTCP(9100);
    par.SetINF_ImpressoraGrafico("Térmica");
    par.SetINF_PortaSerial("COM3");
    for (const auto& c : casos) {
        par.SetINF_TipoComunicacao(static_cast<TTipoComunicacaoINF>(c.tipo));
        // Empty values are written too, so TM-T20 from one case does not remain for the next.
        par.SetINF_EnderecoTCP(c.endereco);
        par.SetINF_DriverUSB(c.driver);
        EXPECT_EQ(par.GetPortaINFPosPrinter(), c.esperada) << c.tipo;
    }

    // The older backup key alone decides until the labelled section is written.
    maquina.WriteString("Configurações", "AutoCopia", "1");
    // Read from the older key, as the current section does not have the setting yet.
    EXPECT_TRUE(par.GetBackupAutomatico());
    par.SetBackupAutomatico(false);
    EXPECT_FALSE(par.GetBackupAutomatico());
    // The current section now holds 0 and decides, although the older key still says 1.
    EXPECT_EQ(maquina.ReadString("Backup.", "Ativar", ""), "0");
    EXPECT_EQ(maquina.ReadString("Configurações", "AutoCopia", ""), "1");
    EXPECT_EQ(par.GetDirBackup(), PastaDados() + "COPIA/");
    // The backup routine reads what the parameters write.
    par.SetPeriodoBackupHoras(12);
    // Shows that both sides use the same section and key: the 12 written by the setter comes back
    // through the routine's own reader.
    EXPECT_EQ(LerConfiguracaoBackup("").IntervaloHoras, 12);

    EXPECT_EQ(par.GetDiretorioRetorno(), "");
    // Built by adding the backslash and folder name to the return folder as it stands, so without
    // a folder just the suffix remains.
    EXPECT_EQ(par.GetDiretorioRetornoProcessado(), "\\Processados");
    par.SetDiretorioRetorno("/bancos/retorno");
    EXPECT_EQ(par.GetDiretorioRetornoProcessado(), "/bancos/retorno\\Processados");
    EXPECT_EQ(par.GetDiretorioRemessa(), PastaDados() + "Remessa/");

    // The user's value over the machine's; written for the user only.
    maquina.WriteBool("Configurações", "MonitorarNFe", true);
    // The user's file has no value yet, so the machine's true is taken.
    EXPECT_TRUE(par.GetMonitorarNFe());
    par.SetMonitorarNFe(false);
    EXPECT_FALSE(par.GetMonitorarNFe());
    // Writing for the user must leave the machine's value, which other users still read.
    EXPECT_TRUE(maquina.ReadBool("Configurações", "MonitorarNFe", false));

    // The logo: the key, then the machine INI's keys, the last labelled.
    GravarConfiguracao("parametros.pathlogomarca", TipoConfigTexto, rtl::Variant(std::string("chave.png")), &bd);
    // Both INI keys are removed so that the value in the database is the first one to be found.
    maquina.DeleteKey("NFE", "PathLogomarca");
    maquina.DeleteKey("NFE", "PathLogomarca_");
    EXPECT_EQ(par.GetPathLogomarca(), "chave.png");
    // An INI value outranks the key in the database; the one written by the setter below outranks
    // this one in turn.
    maquina.WriteString("NFE", "PathLogomarca", "ini.png");
    EXPECT_EQ(par.GetPathLogomarca(), "ini.png");
    par.SetPathLogomarca("rotulo.png");
    EXPECT_EQ(par.GetPathLogomarca(), "rotulo.png");

    // The scale's first digit: the key, else the point of sale's INI, else 2.
    ApagarChaves(bd, "balanca.1.digito_inicial");
    // The folder has to exist before the INI file of the point of sale can be written.
    rtl::ForceDirectories(rtl::ExtractFileDir(ArquivoIniPDV()));
    GetIniFile3().DeleteKey("Balanca", "DigitoCodBarras");
    // Neither the key nor the INI has the digit now, which leaves the built-in 2.
    EXPECT_EQ(par.GetDigitoEtqBalanca(), 2);
    GetIniFile3().WriteString("Balanca", "DigitoCodBarras", "3");
    EXPECT_EQ(par.GetDigitoEtqBalanca(), 3);
    EXPECT_FALSE(LinhaChave(bd, "balanca.1.digito_inicial").existe) << "no write-back";
    par.SetDigitoEtqBalanca(4);
    // The INI still says 3, so this shows that the key comes first once it exists.
    EXPECT_EQ(par.GetDigitoEtqBalanca(), 4);
    // The default column holds the fixed 2 and not the 3 found in the INI.
    EXPECT_EQ(LinhaChave(bd, "balanca.1.digito_inicial").padrao, "2");

    par.SetVendaConcomitantePDV(true);
    EXPECT_TRUE(par.GetVendaConcomitantePDV());
    // The switch is kept in the database under TIPO 1, not in the point of sale's INI.
    EXPECT_EQ(LinhaChave(bd, "pdv.1.venda_concomitante").tipo, 1);

    int entradas = 0;
    // Empty pieces, such as the one after a final semicolon, are not counted, so the total is the
    // number of real entries.
    for (const auto& e : rtl::SplitString(MapeamentoImpressorasPadrao, ";")) entradas += !e.empty();
    EXPECT_EQ(entradas, 46);
}

}  // namespace
