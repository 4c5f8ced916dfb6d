/*
 * Checks how a field, an operator and a typed value become condition text plus bound parameters,
 * with no connection involved: the fields belong to in-memory client data sets, most of them built
 * by a small fixture. The cases go from building one condition, to refusing values the field
 * cannot take, to the current value of a record, and then to joining conditions in a select,
 * binding them by name and writing them out for display. The exact text is compared, blanks
 * included, so a change of spacing or letter case in the generated SQL shows up here. The last
 * test covers cutting a select's final ordering.
 */
#include "framework/CondicaoCampo.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "common/FuncoesSQL.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

using namespace quarv;

namespace {

using db::TFieldType;
using db::TParamKind;

// One field of each kind a condition handles, with its Origin.
struct Campos {
    // Only field definitions are made; the data set is never created or opened. That is enough
    // because a condition takes the field's type, size, name and Origin and does not read a row.
    Campos() {
        auto campo = [&](const char* nome, TFieldType t, int tamanho, const char* origem) {
            db::TField* f = d.AddField(nome, t, tamanho);
            f->Origin = origem;
            return f;
        };
        // The part after ";" must not reach the condition: the cases below expect "C.NOME" alone.
        texto = campo("NOME", TFieldType::ftString, 30, "C.NOME;C.NOME_ORDEM");
        // An empty Origin makes the field's own name the expression, so this one compares as "OBS"
        // and the float below as "PESO".
        memo = campo("OBS", TFieldType::ftMemo, 0, "");
        inteiro = campo("CODIGO", TFieldType::ftInteger, 0, "C.CODIGO");
        moeda = campo("VALOR", TFieldType::ftBCD, 2, "C.VALOR");
        real = campo("PESO", TFieldType::ftFloat, 0, "");
        data = campo("DATA", TFieldType::ftDate, 0, "C.DATA");
        dataHora = campo("MOMENTO", TFieldType::ftDateTime, 0, "C.MOMENTO");
        // The placeholder appears twice, and both places must receive the comparison with the same
        // parameter name.
        marcado = campo("APELIDO", TFieldType::ftString, 30, "(C.APELIDO %DadosPesquisa% or C.NOME %DadosPesquisa%)");
        // With this placeholder the comparison stays plain even when case folding is asked for:
        // "C.SIGLA = :P", without UPPER.
        igual = campo("SIGLA", TFieldType::ftString, 5, "C.SIGLA %DadosPesquisaIgual%");
        // A type outside the supported kinds, used for the error case.
        outro = campo("ATIVO", TFieldType::ftBoolean, 0, "");
        // Two characters long, so that a "%" added to a full value makes the pattern longer than
        // the column.
        uf = campo("UF", TFieldType::ftFixedChar, 2, "C.UF");
    }
    // Owns the fields that the pointers below refer to, so those are valid only while this fixture
    // lives.
    db::TClientDataSet d;
    db::TField *texto, *memo, *inteiro, *moeda, *real, *data, *dataHora, *marcado, *igual, *outro, *uf;
};

// Each field kind with each operator and the awkward values: the typed text
// never enters the condition, it is the bound value (of the field's kind).
TEST(CondicaoCampo, OValorDigitadoVaiSempreComoParametro) {
    // The operands carry quotes, "or" clauses and "%" on purpose. If typed text were pasted into
    // the SQL, the expected text, which holds only :P, would no longer match.
    Campos c;
    using O = TOperador;
    struct Caso {
        db::TField* campo;
        O op;
        const char* valor;
        bool maiusculas;
        const char* texto;
        TParamKind tipo;
        const char* vinculado;   // the bound value as text
    };
    // Some rows show a conversion. "50%" with IniciaCom binds "50%%", since the typed "%" stays
    // and one is appended; an empty Contem gives "%%". " 42 " is trimmed to 42, and an empty
    // integer binds 0. "0.125" is read with a point but comes back as "0,125", because AsString
    // writes the decimal comma. For the two-character UF, "SP%" has three characters and needs the
    // cast to varchar(3), while "S%" has two and goes without it.
    const std::vector<Caso> casos{
        {c.texto, O::Igual, "O'K", false, "C.NOME = :P", TParamKind::String, "O'K"},
        {c.texto, O::Diferente, "x' or '1'='1", false, "C.NOME <> :P", TParamKind::String, "x' or '1'='1"},
        {c.texto, O::IniciaCom, "50%", false, "C.NOME LIKE :P", TParamKind::String, "50%%"},
        {c.texto, O::IniciaCom, "ana", true, "UPPER(C.NOME) LIKE UPPER(:P)", TParamKind::String, "ana%"},
        {c.texto, O::Contem, "", false, "C.NOME LIKE :P", TParamKind::String, "%%"},
        {c.texto, O::ComecaPor, "Zé'", false, "C.NOME STARTING WITH :P", TParamKind::String, "Zé'"},
        {c.texto, O::Igual, "", false, "C.NOME = :P", TParamKind::String, ""},
        {c.memo, O::IniciaCom, "linha'1", false, "OBS LIKE :P", TParamKind::String, "linha'1%"},
        {c.marcado, O::IniciaCom, "Bob's", true, "(C.APELIDO LIKE :P or C.NOME LIKE :P)", TParamKind::String,
         "Bob's%"},
        {c.igual, O::Igual, "SP'", true, "C.SIGLA = :P", TParamKind::String, "SP'"},
        // A pattern longer than its short column goes as a text of its own length.
        {c.uf, O::IniciaCom, "SP", true, "UPPER(C.UF) LIKE UPPER(cast(:P as varchar(3)))", TParamKind::String, "SP%"},
        {c.uf, O::IniciaCom, "S", false, "C.UF LIKE :P", TParamKind::String, "S%"},
        {c.inteiro, O::Igual, " 42 ", false, "C.CODIGO = :P", TParamKind::Int64, "42"},
        {c.inteiro, O::IniciaCom, "7", true, "C.CODIGO = :P", TParamKind::Int64, "7"},
        {c.inteiro, O::Maior, "", false, "C.CODIGO > :P", TParamKind::Int64, "0"},
        {c.moeda, O::MenorOuIgual, "1234,56", false, "C.VALOR <= :P", TParamKind::Currency, "1234,56"},
        {c.real, O::Diferente, "0.125", false, "PESO <> :P", TParamKind::Double, "0,125"},
        {c.data, O::MaiorOuIgual, " 01/02/2026 ", false, "C.DATA >= :P", TParamKind::Date, "01/02/2026"},
        {c.dataHora, O::Igual, "01/02/2026 10:30:00", false, "C.MOMENTO = :P", TParamKind::DateTime,
         "01/02/2026 10:30:00"},
        {c.dataHora, O::Igual, "01/02/2026", false, "cast(C.MOMENTO as DATE) = :P", TParamKind::Date, "01/02/2026"},
    };
    for (const Caso& k : casos) {
        // The parameter name goes in without ":"; the condition adds the colon in its text.
        const TCondicao r = CondicaoCampo(*k.campo, k.op, k.valor, "P", k.maiusculas);
        EXPECT_EQ(r.Texto, k.texto) << k.valor;
        // An ASSERT, not an EXPECT, because the next lines index element 0; on a wrong count it
        // leaves the whole test. The count is one even where :P appears twice in the text, as with
        // the doubled placeholder.
        ASSERT_EQ(r.Parametros.size(), 1u) << k.texto;
        EXPECT_EQ(r.Parametros[0].Name(), "P");
        EXPECT_EQ(r.Parametros[0].Kind(), k.tipo) << k.texto;
        EXPECT_EQ(r.Parametros[0].AsString(), k.vinculado) << k.texto;
    }
    // Null comparisons bind nothing; a placeholder takes them too.
    for (auto [op, campo, texto] : std::vector<std::tuple<O, db::TField*, const char*>>{
             {O::Nulo, c.texto, "C.NOME IS NULL"},
             {O::NaoNulo, c.data, "C.DATA IS NOT NULL"},
             {O::Nulo, c.igual, "C.SIGLA IS NULL"}}) {
        // The operand holds a stray quote to show that a null test ignores it altogether: it is
        // neither bound nor written.
        const TCondicao r = CondicaoCampo(*campo, op, "ignorado'", "P");
        EXPECT_EQ(r.Texto, texto);
        EXPECT_TRUE(r.Parametros.empty());
    }
}

// Conversion takes the whole text or throws; a valid beginning is not enough. "1 or 1=1" is not
// read as 1, and "1,5" is not rounded or cut to fit an integer field.
TEST(CondicaoCampo, ValoresQueNaoSaoDoTipoDoCampo) {
    Campos c;
    EXPECT_THROW(CondicaoCampo(*c.inteiro, TOperador::Igual, "1 or 1=1", "P"), rtl::EConvertError);
    EXPECT_THROW(CondicaoCampo(*c.inteiro, TOperador::Igual, "1,5", "P"), rtl::EConvertError);
    EXPECT_THROW(CondicaoCampo(*c.moeda, TOperador::Igual, "abc", "P"), rtl::EConvertError);
    EXPECT_THROW(CondicaoCampo(*c.moeda, TOperador::Igual, "1) or (1=1", "P"), rtl::EConvertError);
    // What a window reads from the digits of the text.
    const TCondicao r =
        CondicaoCampo(*c.moeda, TOperador::Igual, "R$ 10,5", "P", false, TLeituraNumero::Digitos);
    // From "R$ 10,5" only the digits and the decimal comma count, which gives 10.5; the currency
    // sign and the blank are dropped.
    EXPECT_EQ(r.Parametros[0].AsCurrency(), rtl::Currency::FromDouble(10.5));
    // Reading by digits still needs a digit: "abc" leaves nothing to convert, and that is an
    // error, unlike an empty text, which counts as 0.
    EXPECT_THROW(CondicaoCampo(*c.moeda, TOperador::Igual, "abc", "P", false, TLeituraNumero::Digitos),
                 rtl::EConvertError);
    // Refused on two grounds: February has no day 31, and text follows the date.
    EXPECT_THROW(CondicaoCampo(*c.data, TOperador::Igual, "31/02/2026' or 1=1", "P"), rtl::EConvertError);
    try {
        // The value itself is harmless; the field's kind alone causes the error. Reaching the next
        // line means nothing was thrown.
        CondicaoCampo(*c.outro, TOperador::Igual, "1", "P");
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Tipo de campo desconhecido");
    }
}

// A value the column cannot hold is refused before any query, in plain
// words: a text longer than the field (whatever the comparison: none could
// match, and the server would refuse the parameter), an integer beyond its
// kind.
TEST(CondicaoCampo, ValoresQueOCampoNaoComportaSaoRecusadosAntesDaConsulta) {
    // Separate fields instead of the shared fixture, because the limits depend on the exact size
    // and integer type: one character, 16, 32 and 64 bits.
    db::TClientDataSet d;
    db::TField* letra = d.AddField("TIPO", TFieldType::ftFixedChar, 1);
    letra->Origin = "P.TIPO";
    db::TField* curto = d.AddField("SMALL", TFieldType::ftSmallint, 0);
    db::TField* inteiro = d.AddField("INT", TFieldType::ftInteger, 0);
    db::TField* grande = d.AddField("BIG", TFieldType::ftLargeint, 0);
    // 32 times the letter F, the count the expected messages quote.
    const std::string longo(32, 'F');
    struct Caso {
        db::TField* campo;
        TOperador op;
        std::string valor;
        const char* mensagem;   // empty: accepted
    } const casos[] = {
        {letra, TOperador::ComecaPor, longo, "O valor informado tem 32 caracteres; o campo aceita 1."},
        {letra, TOperador::IniciaCom, longo, "O valor informado tem 32 caracteres; o campo aceita 1."},
        {letra, TOperador::Contem, "FJ", "O valor informado tem 2 caracteres; o campo aceita 1."},
        {letra, TOperador::Igual, "çã", "O valor informado tem 2 caracteres; o campo aceita 1."},
        {letra, TOperador::ComecaPor, "F", ""},
        {letra, TOperador::IniciaCom, "Ç", ""},
        {curto, TOperador::Igual, "40000", "O valor informado (40000) está fora do que o campo aceita (-32768 a 32767)."},
        {curto, TOperador::Igual, "-32768", ""},
        {inteiro, TOperador::Maior, "3000000000",
         "O valor informado (3000000000) está fora do que o campo aceita (-2147483648 a 2147483647)."},
        {inteiro, TOperador::Maior, "2147483647", ""},
        {grande, TOperador::Igual, "3000000000", ""},
    };
    // Lengths are counted in characters: "Ç" fits a size of 1 although UTF-8 takes two bytes for
    // it. The "%" signs added by the operator do not count either: "FJ" with Contem is reported as
    // 2, not 4, and "Ç" with IniciaCom is accepted although its pattern has two characters. The
    // integer limits themselves are accepted, as -32768 and 2147483647 show.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        if (!*c.mensagem) {
            EXPECT_NO_THROW(CondicaoCampo(*c.campo, c.op, c.valor, "P"));
            continue;
        }
        // Only EConvertError is caught, so an error of another type escapes and fails the test
        // too.
        try {
            CondicaoCampo(*c.campo, c.op, c.valor, "P");
            ADD_FAILURE() << "accepted";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
}

// Here the operand comes from the record being edited, not from typed text. The row is appended
// but not posted, so the values are read from the edit buffer.
TEST(CondicaoCampo, ValorDoRegistroVinculadoComSeuTipo) {
    db::TClientDataSet d;
    d.AddField("T", TFieldType::ftString, 20);
    d.AddField("I", TFieldType::ftInteger, 0);
    d.AddField("D", TFieldType::ftDate, 0);
    d.AddField("F", TFieldType::ftFloat, 0);
    d.AddField("H", TFieldType::ftDateTime, 0);
    d.CreateDataSet();
    d.Append();
    // Must come before the assignments below: a just appended row still has T null, and null has
    // to turn into "is null", since "= :V1" with a null value would match no row.
    TCondicao nulo = CondicaoValor("X", *d.FieldByName("T"), false, "V1");
    EXPECT_EQ(nulo.Texto, "X is null");
    EXPECT_TRUE(nulo.Parametros.empty());
    EXPECT_EQ(CondicaoValor("X", *d.FieldByName("T"), true, "V1").Texto, "X is not null");
    d.FieldByName("T")->SetAsString("d'água");
    d.FieldByName("I")->SetAsInteger(42);
    d.FieldByName("D")->SetAsDateTime(rtl::EncodeDate(2024, 3, 9));
    d.FieldByName("F")->SetAsFloat(1234.5);
    // A date-time is a day plus a fraction of a day, so adding the two parts gives one moment.
    d.FieldByName("H")->SetAsDateTime(rtl::EncodeDate(2024, 3, 9) + rtl::EncodeTime(8, 5, 7, 0));
    const TCondicao t = CondicaoValor("X", *d.FieldByName("T"), false, "V1");
    EXPECT_EQ(t.Texto, "X = :V1");
    EXPECT_EQ(t.Parametros[0].AsString(), "d'água");
    const TCondicao i = CondicaoValor("X", *d.FieldByName("I"), true, "V2");
    EXPECT_EQ(i.Texto, "X <> :V2");
    // A 32-bit field is bound as Int64 too, the same kind that typed integers get.
    EXPECT_EQ(i.Parametros[0].Kind(), TParamKind::Int64);
    EXPECT_EQ(CondicaoValor("X", *d.FieldByName("D"), false, "V3").Parametros[0].Kind(), TParamKind::Date);
    EXPECT_EQ(CondicaoValor("X", *d.FieldByName("F"), false, "V4").Parametros[0].AsFloat(), 1234.5);
    // Copied out of the result on purpose: the condition is a temporary that ends with this
    // statement, and a reference into its vector would dangle.
    const db::TParam h = CondicaoValor("X", *d.FieldByName("H"), false, "V5").Parametros[0];
    EXPECT_EQ(h.Kind(), TParamKind::DateTime);
    // The time part must survive the binding; comparing the kind alone would not notice a value
    // cut to its date.
    EXPECT_EQ(h.AsDateTime(), d.FieldByName("H")->AsDateTime());
}

// The values go into the statement's parameters by name (those it lacks
// are left out), and are written in for the user to read.
TEST(CondicaoCampo, VinculoEExibicao) {
    Campos c;
    std::string sql = "select * from C";
    TParametrosCondicao ps;
    // Conditions pile up in one statement, so each needs its own parameter name; F1 and F2 keep
    // the two values apart.
    AdicionarCondicao(sql, ps, ccAnd, CondicaoCampo(*c.texto, TOperador::Igual, "O'K", "F1"));
    AdicionarCondicao(sql, ps, ccAnd, CondicaoCampo(*c.data, TOperador::Menor, "05/03/2026", "F2"));
    // The first condition brings "where" and the second "and". Each leaves a blank behind it,
    // hence the two blanks before "and" and the one at the end.
    EXPECT_EQ(sql, "select * from C where C.NOME = :F1  and C.DATA < :F2 ");
    // The display text doubles the quote inside O'K, so the shown literal reads as valid SQL.
    EXPECT_EQ(TextoExibicao(sql, ps), "select * from C where C.NOME = 'O''K'  and C.DATA < '05/03/2026' ");
    // Names are matched whole and outside quotes: ':F1' in quotes is plain text, and :F10 is not
    // F1 followed by a zero.
    EXPECT_EQ(TextoExibicao("A = ':F1' and B = :F10", ps), "A = ':F1' and B = :F10");

    db::TParams destino;
    // The statement knows F2 and OUTRO, the list holds F1 and F2. Only the shared name gets a
    // value: OUTRO keeps its own, and F1 must not be created.
    destino.Add("F2");
    destino.Add("OUTRO")->SetAsString("fica");
    VincularParametros(destino, ps);
    EXPECT_EQ(destino.ParamByName("F2")->Kind(), TParamKind::Date);
    EXPECT_EQ(destino.ParamByName("F2")->AsDateTime(), rtl::EncodeDate(2026, 3, 5));
    EXPECT_EQ(destino.ParamByName("OUTRO")->AsString(), "fica");
    EXPECT_EQ(destino.FindParam("F1"), nullptr);
}

// Only an "order by" at the outer level and at a word start is cut. The one inside the quoted text
// and the one inside the subselect stay, and "reorder by" shows that the letters alone are not
// enough.
TEST(CondicaoCampo, SemOrdenacaoRespeitaAspasEParenteses) {
    EXPECT_EQ(SemOrdenacao("select A from T order by A"), "select A from T");
    EXPECT_EQ(SemOrdenacao("select A from T where B = ' order by x' order by 2 desc"),
              "select A from T where B = ' order by x'");
    EXPECT_EQ(SemOrdenacao("select * from (select A from T order by A)"), "select * from (select A from T order by A)");
    EXPECT_EQ(SemOrdenacao("select reorder by from T"), "select reorder by from T");
}

}  // namespace
