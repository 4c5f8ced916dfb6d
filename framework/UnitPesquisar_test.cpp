/*
 * Tests the search window TFormPesquisar against the TESTE_PESQUISA table: how typed text becomes
 * a condition, how rows are ordered, coloured, hidden and exported, and what the user's ini file
 * remembers. A test gives the window field definitions, a SELECT to browse and a pointer to the
 * caller's own SELECT. The window searches with the first SELECT and appends a where clause to the
 * second when it closes. Expected lists name the rows by CODIGO, 1 to 5. Tests that read settings
 * back first close a window with OK, because that is when the search is saved.
 */
#include "framework/UnitPesquisar.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/PastasTeste.h"
#include "common/Progresso.h"
#include "framework/PesquisaTeste.h"
#include "framework/SelecaoTeste.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBError.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::BasePesquisa;

namespace {

// The register's main data set as the search window sees it: field
// definitions only (key fields with Tag 1, expressions in Origin).
struct TRegistroTeste {
    db::TClientDataSet tabela;
    TRegistroTeste() {
        // Adds one field. Tag 1 marks it as part of the key, and the conditions written to
        // resultado are built from CODIGO and SERIE, the two fields tagged here. Without the
        // argument the tag is 0 and the field can be searched but does not identify a row.
        auto campo = [&](const char* nome, db::TFieldType t, int tam, const char* rotulo, const char* origem,
                         int tag = 0) {
            db::TField* f = tabela.AddField(nome, t, tam);
            f->SetDisplayLabel(rotulo);
            f->Origin = origem;
            f->Tag = tag;
            return f;
        };
        campo("CODIGO", db::TFieldType::ftInteger, 0, "Código", "T.CODIGO", 1);
        campo("SERIE", db::TFieldType::ftString, 5, "Série", "T.SERIE", 1);
        // Origin may hold two parts split by a semicolon. The marker test below puts a marker in
        // the first part and leaves the second as a bare column.
        campo("NOME", db::TFieldType::ftString, 60, "Nome", "T.NOME;T.NOME");
        campo("VALOR", db::TFieldType::ftBCD, 2, "Valor", "T.VALOR");
        campo("DATA", db::TFieldType::ftDate, 0, "Data", "T.DATA");
        campo("DATAHORA", db::TFieldType::ftDateTime, 0, "Data/hora", "T.DATAHORA");
        campo("OBS", db::TFieldType::ftMemo, 0, "Observação", "T.OBS");
        campo("SITUACAO", db::TFieldType::ftInteger, 0, "Situação", "T.SITUACAO");
    }
    // The position in the data set is also the position in the window's field list as long as no
    // field is masked, so tests use it to pick list items and to key the size limits.
    int Indice(const char* nome) const { return tabela.FieldByName(nome)->Index(); }
};

// Owns what the window points to. reg.tabela and resultado are passed by address, so they must
// outlive the form, and each test frees its form with ui::Free before the fixture goes away.
class Pesquisa : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    TRegistroTeste reg;
    // The window extends this text in place. A test that opens a second window after OK puts this
    // starting value back first, or the new condition would land on top of the old one.
    std::string resultado = "select T.* from TESTE_PESQUISA T";

    // Builds a configured window that has not been shown. The name "base" and the title "Cadastro
    // de teste" together form the ini section "base.Cadastro de teste" that LerIni looks in. The
    // caller frees the result.
    TFormPesquisar* Novo(const TRegistrosDestacados& regras = {}, bool multipla = false,
                         const TCampoDestacadoArray& destacados = {}, const TTamanhosPesquisa& tamanhos = {},
                         bool automatica = false, const std::string& ordem = {}) {
        auto* f = ui::New<TFormPesquisar>(nullptr, "base", &BasePesquisa());
        f->Configurar(&reg.tabela, teste::SqlTestePesquisa(), multipla, ordem, automatica, destacados, tamanhos,
                      regras, &resultado, "Cadastro de teste");
        return f;
    }
    // Searches without showing the window. Exceptions from Pesquisar pass through, which the tests
    // for refused texts and database errors rely on.
    static void Buscar(TFormPesquisar& f, const std::string& campo, const std::string& texto) {
        f.DefinirPesquisaInicial(campo, texto);
        f.Pesquisar();
    }
    // Reads the codes in the order of the rows, so comparing the result checks the ordering as
    // well as the filter. It leaves the cursor at the end, so a test about the current row must
    // look at that row without calling this first.
    static std::vector<int> Codigos(TFormPesquisar& f) {
        std::vector<int> r;
        db::TIBQuery& q = f.QyPesquisa();
        for (q.First(); !q.Eof(); q.Next()) r.push_back(q.FieldByName("CODIGO")->AsInteger());
        return r;
    }
    // Shows the window modally; acao runs inside it.
    void Modal(TFormPesquisar* f, const std::function<void(TFormPesquisar&)>& acao) {
        // The expectation has to be registered before ShowModal, which runs it. Holding acao by
        // reference is sound because ShowModal returns before this method does.
        dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& form) { acao(static_cast<TFormPesquisar&>(form)); });
        f->ShowModal();
    }
    // The codes the caller's SELECT, as extended by the window, returns.
    std::vector<int> CodigosResultado() {
        db::TIBTransaction tr(&BasePesquisa());
        db::TIBQuery q(&BasePesquisa(), &tr);
        // The order is added here because resultado ends with the window's where clause and has
        // none of its own. The codes therefore come back ascending, whatever order the rows were
        // picked in.
        q.SQL().SetText(resultado + " order by T.CODIGO");
        q.Open();
        std::vector<int> r;
        for (; !q.Eof(); q.Next()) r.push_back(q.FieldByName("CODIGO")->AsInteger());
        q.Close();
        tr.Commit();
        return r;
    }
    std::string LerIni(const std::string& secao, const std::string& chave) {
        rtl::TIniFile ini(ArquivoIniUsuario());
        // The default "<nada>" tells a key that was never written from one saved with an empty
        // value.
        return ini.ReadString(secao, chave, "<nada>");
    }
};

TEST_F(Pesquisa, TextoEhPrefixoSemDistinguirCaixaEPorcentoCasaQualquerCoisa) {
    auto* f = Novo();
    // One entry for each field of TRegistroTeste, in the same order, so item 2 is NOME. The width
    // of 160 is what the list has when no label needs more.
    EXPECT_EQ(f->CBCampoPesq->Items().Count(), 8);
    EXPECT_EQ(f->CBCampoPesq->Items()[2], "Nome");
    EXPECT_EQ(f->CBCampoPesq->Width(), 160);
    Buscar(*f, "NOME", "an");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{2, 1}));   // by name: "AN" before "An"
    EXPECT_TRUE(f->btnOK->Enabled());
    EXPECT_TRUE(f->btnExportar->Enabled());
    EXPECT_EQ(f->LabelTempo->Caption().rfind("Tempo: ", 0), 0u) << f->LabelTempo->Caption();
    // A percent sign inside the text matches any run of characters: "b%o" finds "Bruno O'Neil" (4)
    // but not the other name starting with B (3).
    Buscar(*f, "NOME", "b%o");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{4}));
    // A percent sign typed as part of the name still finds the row that really contains one,
    // because the wildcard also matches the sign itself.
    Buscar(*f, "NOME", "carla 100%");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{5}));
    // Typed text never becomes SQL: the quote is only a character searched.
    Buscar(*f, "NOME", "x' or '1'='1");
    EXPECT_TRUE(Codigos(*f).empty());
    // With no row to return, OK is disabled; it was enabled after the first search, which had
    // rows.
    EXPECT_FALSE(f->btnOK->Enabled());
    Buscar(*f, "NOME", "Bruno O'N");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{4}));
    ui::Free(f);
}

// The same search as above over a connection opened without a character set parameter. "An" now
// finds row 1 alone, while with the usual connection "an" finds both 2 and 1.
TEST_F(Pesquisa, SemCharsetNaConexaoOTextoDistingueCaixa) {
    db::TIBDatabase bd;
    bd.DatabaseName = BasePesquisa().DatabaseName;
    bd.Params().Add("user_name=SYSDBA");
    bd.Params().Add("password=masterkey");
    bd.Open();
    auto* f = ui::New<TFormPesquisar>(nullptr, "base", &bd);
    f->Configurar(&reg.tabela, teste::SqlTestePesquisa(), false, "", false, {}, {}, {}, &resultado, "T");
    Buscar(*f, "NOME", "An");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{1}));
    ui::Free(f);
}

// Runs one window through a table of field, text and expected codes. The texts show the accepted
// forms: blanks around a number are ignored, the decimal separator is a comma, and a date-time
// field takes a date with or without a time.
TEST_F(Pesquisa, CamposNumericosEDatas) {
    auto* f = Novo();
    struct Caso {
        const char* campo;
        const char* texto;
        std::vector<int> codigos;
    };
    for (const Caso& c : std::vector<Caso>{
             {"CODIGO", "3", {3}},
             {"SITUACAO", " 1 ", {2, 5}},
             {"VALOR", "30,25", {3}},
             {"DATA", "01/02/2026", {2, 3}},
             {"DATAHORA", "01/02/2026", {2, 3}},           // the whole day
             {"DATAHORA", "01/02/2026 14:00:00", {3}},     // that moment
             {"DATAHORA", "01/02/2026 00:00:00", {2}},     // midnight is a moment too
         }) {
        // For DATAHORA the presence of a time decides the comparison. "01/02/2026" covers the day
        // and finds 2 and 3, while the same date with 00:00:00 finds just row 2, so a typed
        // midnight must not be treated as a missing time.
        Buscar(*f, c.campo, c.texto);
        EXPECT_EQ(Codigos(*f), c.codigos) << c.campo << " " << c.texto;
    }
    // A text that is no number or date: no search runs.
    for (const char* campo : {"CODIGO", "DATA"}) {
        // The text is converted to the field's type before any query, so SQL typed into a numeric
        // or date field ends as a conversion error. The search button must be enabled again
        // afterwards, or the user could not correct the text.
        f->DefinirPesquisaInicial(campo, "1 or 1=1");
        EXPECT_THROW(f->Pesquisar(), rtl::EConvertError) << campo;
        EXPECT_TRUE(f->BtPesquisar->Enabled());
    }
    ui::Free(f);
}

TEST_F(Pesquisa, ListaDeCamposAlargaParaORotuloMaisLongo) {
    // The label has to change before Novo, since the list is measured while the window is being
    // configured.
    reg.tabela.FieldByName("OBS")->SetDisplayLabel("Observações do atendimento");
    auto* f = Novo();
    EXPECT_GT(f->CBCampoPesq->Width(), 160);
    // The edit starts 8 pixels after the list and its right edge stays at 376, so every pixel the
    // list gains is taken from the edit.
    EXPECT_EQ(f->edPesquisa->Left(), f->CBCampoPesq->Left() + f->CBCampoPesq->Width() + 8);
    EXPECT_EQ(f->edPesquisa->Left() + f->edPesquisa->Width(), 376);   // the search button keeps its place
    ui::Free(f);
}

// A field type with no search rule, here a boolean, raises an error with a fixed message instead
// of building a condition. The button is enabled again on this path too.
TEST_F(Pesquisa, TipoDeCampoSemPesquisa) {
    db::TClientDataSet tabela;
    tabela.AddField("CODIGO", db::TFieldType::ftBoolean)->Origin = "T.CODIGO";
    auto* f = ui::New<TFormPesquisar>(nullptr, "base", &BasePesquisa());
    f->Configurar(&tabela, teste::SqlTestePesquisa(), false, "", false, {}, {}, {}, &resultado, "T");
    f->edPesquisa->SetText("1");
    try {
        f->Pesquisar();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Tipo de campo desconhecido");
    }
    EXPECT_TRUE(f->BtPesquisar->Enabled());
    ui::Free(f);
}

// A text longer than its field is refused with a plain message and nothing
// is asked of the server; an error the server gives a search (here a
// register whose expression names no column) is shown as ever and logged.
TEST_F(Pesquisa, ValorMaiorQueOCampoRecusadoEErroDoBancoRegistrado) {
    auto* f = Novo();
    Buscar(*f, "NOME", "a");
    // Kept from a search that worked, so that an unchanged text afterwards proves the refused
    // search stopped before rewriting the query.
    const std::string consulta = f->QyPesquisa().SQL().Text();
    try {
        // SERIE is declared with 5 characters and the text has 7; both numbers appear in the
        // message.
        Buscar(*f, "SERIE", "ABCDEFG");
        ADD_FAILURE() << "searched";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "O valor informado tem 7 caracteres; o campo aceita 5.");
    }
    EXPECT_EQ(f->QyPesquisa().SQL().Text(), consulta) << "no query was made";
    EXPECT_TRUE(f->BtPesquisar->Enabled());
    ui::Free(f);

    // The field list offers the expression as it is given, so the bad column is noticed by the
    // server when the search runs and not when the window is configured.
    reg.tabela.FieldByName("NOME")->Origin = "T.NOME_QUE_NAO_EXISTE";
    f = Novo();
    EXPECT_THROW(Buscar(*f, "NOME", "a"), db::EIBError);
    // The log line carries the window's title, which tells which register failed, and the server's
    // text with the name of the column.
    const std::string log = rtl::ReadFileBytes(ArquivoLog({}, rtl::Now()));
    EXPECT_NE(log.find("[E] Pesquisar (Cadastro de teste): "), std::string::npos) << log;
    EXPECT_NE(log.find("NOME_QUE_NAO_EXISTE"), std::string::npos) << log;
    ui::Free(f);
}

// A marker in Origin is replaced by the comparison with the typed text. %DadosPesquisa% compares
// by prefix and %DadosPesquisaIgual% by equality, so "Bruno" finds nothing with the second
// although "Bruno O'Neil" exists.
TEST_F(Pesquisa, MarcadorDaOrigemRecebeAComparacao) {
    reg.tabela.FieldByName("NOME")->Origin = "T.NOME %DadosPesquisa%;T.NOME";
    auto* f = Novo();
    Buscar(*f, "NOME", "Bea");   // as typed: the marker's comparison keeps the case
    EXPECT_EQ(Codigos(*f), (std::vector<int>{3}));
    Buscar(*f, "NOME", "bea");
    EXPECT_TRUE(Codigos(*f).empty());
    ui::Free(f);
    reg.tabela.FieldByName("NOME")->Origin = "T.NOME %DadosPesquisaIgual%;T.NOME";
    f = Novo();
    Buscar(*f, "NOME", "Bruno O'Neil");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{4}));
    Buscar(*f, "NOME", "Bruno");   // equality, not a prefix
    EXPECT_TRUE(Codigos(*f).empty());
    ui::Free(f);
}

// The first search fixes the order of the window: after a search by NOME, a search by CODIGO still
// lists 2, 1, 3, 4, 5. A click on a title overrides it, and further clicks on the same title
// switch between ascending and descending.
TEST_F(Pesquisa, OrdemFixadaPelaPrimeiraPesquisaEOrdenacaoPorTitulo) {
    auto* f = Novo();
    // An empty text filters nothing, so the five rows come back and the whole order can be
    // checked.
    Buscar(*f, "NOME", "");
    EXPECT_EQ(f->OrdemFixada(), "T.NOME");
    Buscar(*f, "CODIGO", "");
    EXPECT_EQ(f->OrdemFixada(), "T.NOME");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{2, 1, 3, 4, 5}));
    auto ultimaLinha = [&] {
        auto& sql = f->QyPesquisa().SQL();
        // The order by clause is the last line of the query text, which is what lets these checks
        // read it alone.
        return sql[sql.Count() - 1];
    };
    EXPECT_EQ(ultimaLinha(), "order by T.NOME");
    f->TituloClicado(0);   // CODIGO
    EXPECT_EQ(ultimaLinha(), "order by T.CODIGO");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{1, 2, 3, 4, 5}));
    f->TituloClicado(0);
    EXPECT_EQ(ultimaLinha(), "order by T.CODIGO desc");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{5, 4, 3, 2, 1}));
    f->TituloClicado(0);
    EXPECT_EQ(ultimaLinha(), "order by T.CODIGO");
    ui::Free(f);
}

// A field the user's rights mask (a balance, a cost) is no field to search
// by, and its column's title orders nothing: the rows would tell or rank the
// values the grid hides. The other fields still search and order.
TEST_F(Pesquisa, CampoMascaradoNaoPesquisaNemOrdena) {
    // A display format made of asterisks is how a masked field is recognised. It must be set
    // before Novo, which builds the list of fields.
    reg.tabela.FieldByName("VALOR")->DisplayFormat = "*****;*****";
    auto* f = Novo();
    for (int i = 0; i < f->CBCampoPesq->Items().Count(); ++i)
        EXPECT_NE(f->CBCampoPesq->Items()[i], "Valor");
    // Exactly one field is missing from the list, so masking VALOR took no other field with it.
    EXPECT_EQ(f->CBCampoPesq->Items().Count(), reg.tabela.FieldCount() - 1);
    Buscar(*f, "CODIGO", "");
    auto ultimaLinha = [&] {
        auto& sql = f->QyPesquisa().SQL();
        return sql[sql.Count() - 1];
    };
    // Column positions are looked up by field name. The -1 marks a column not found, and the
    // ASSERT on valor below stops the test before it could be used as an index.
    int valor = -1, nome = -1;
    for (int i = 0; i < f->GrdPesquisa->Columns().Count(); ++i) {
        if (f->GrdPesquisa->Columns()[i]->FieldName() == "VALOR") valor = i;
        if (f->GrdPesquisa->Columns()[i]->FieldName() == "NOME") nome = i;
    }
    ASSERT_GE(valor, 0);
    ASSERT_TRUE(f->GrdPesquisa->Columns()[valor]->Field()->ValueHidden());
    const std::string antes = ultimaLinha();
    const std::vector<int> codigos = Codigos(*f);
    // Two clicks, because on a field that may be ordered the second one would reverse the rows.
    // Neither the clause nor the rows may change.
    for (int vez = 0; vez < 2; ++vez) {
        f->GrdPesquisa->TitleClick(valor);
        EXPECT_EQ(ultimaLinha(), antes);
        EXPECT_EQ(Codigos(*f), codigos);
    }
    // NOME differs from the order the CODIGO search fixed, so a changed clause proves that titles
    // do respond for a field that is not masked.
    f->GrdPesquisa->TitleClick(nome);
    EXPECT_EQ(ultimaLinha(), "order by T.NOME");
    ui::Free(f);
}

// The register's SELECT brings its own where and order by. The window's order replaces the
// original one, and the search is joined to the outer where without being misled by the where
// inside the subselect. Row 3 is outside SITUACAO < 2 and stays out of both results.
TEST_F(Pesquisa, OrdemDaConsultaDoCadastroDaLugarAOrdemDaJanela) {
    auto* f = ui::New<TFormPesquisar>(nullptr, "base", &BasePesquisa());
    f->Configurar(&reg.tabela,
                  std::string(teste::SqlTestePesquisa()) +
                      "\nwhere T.CODIGO in (select CODIGO from TESTE_PESQUISA where SITUACAO < 2)"
                      "\norder by T.CODIGO desc",
                  false, "", false, {}, {}, {}, &resultado, "T");
    Buscar(*f, "NOME", "");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{2, 1, 4, 5}));
    Buscar(*f, "NOME", "a");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{2, 1}));
    ui::Free(f);
}

// OK turns the current row into a condition on the key fields. Row 4 has the series O'K, whose
// quote is doubled in the literal, and running the extended SELECT returns that one row.
TEST_F(Pesquisa, OKDevolveCondicaoDaLinhaEscolhidaComLiteraisSeguros) {
    auto* f = Novo();
    Modal(f, [&](TFormPesquisar& p) {
        Buscar(p, "NOME", "bruno");
        p.btnOK->Click();
    });
    EXPECT_EQ(rtl::Trim(resultado), "select T.* from TESTE_PESQUISA T where T.CODIGO = 4 and T.SERIE = 'O''K'");
    EXPECT_EQ(CodigosResultado(), (std::vector<int>{4}));
    EXPECT_FALSE(f->QyPesquisa().Active());
    // The search is remembered for this screen and this database.
    EXPECT_EQ(LerIni("base.Cadastro de teste", "Pesquisa"), "2");
    EXPECT_EQ(LerIni("base.Cadastro de teste", "TextoPesquisa"), "bruno");
    EXPECT_EQ(LerIni("base.Cadastro de teste", "RegSelecionado"), "4");
    ui::Free(f);
}

// Checks the text LiteralCondicao writes for each type. Numbers go unquoted with a decimal point,
// dates are quoted with the month first (3 February 2026 becomes '02/03/2026'), a date-time adds
// the time, and quotes inside strings are doubled.
TEST_F(Pesquisa, LiteraisPorTipo) {
    db::TClientDataSet d;
    d.AddField("I", db::TFieldType::ftInteger);
    d.AddField("N", db::TFieldType::ftBCD, 2);
    d.AddField("F", db::TFieldType::ftFloat);
    d.AddField("D", db::TFieldType::ftDate);
    d.AddField("H", db::TFieldType::ftDateTime);
    d.AddField("S", db::TFieldType::ftString, 20);
    d.CreateDataSet();
    d.Append();
    d.FieldByName("I")->SetAsInteger(-7);
    d.FieldByName("N")->SetAsCurrency(rtl::Currency::FromDouble(1234.5));
    d.FieldByName("F")->SetAsFloat(0.125);
    d.FieldByName("D")->SetAsDateTime(rtl::EncodeDate(2026, 2, 3));
    d.FieldByName("H")->SetAsDateTime(rtl::EncodeDateTime(2026, 2, 3, 4, 5, 6, 0));
    d.FieldByName("S")->SetAsString("it's");
    d.Post();
    EXPECT_EQ(LiteralCondicao(*d.FieldByName("I")), "-7");
    EXPECT_EQ(LiteralCondicao(*d.FieldByName("N")), "1234.5");
    EXPECT_EQ(LiteralCondicao(*d.FieldByName("F")), "0.125");
    EXPECT_EQ(LiteralCondicao(*d.FieldByName("D")), "'02/03/2026'");
    EXPECT_EQ(LiteralCondicao(*d.FieldByName("H")), "'02/03/2026 04:05:06'");
    EXPECT_EQ(LiteralCondicao(*d.FieldByName("S")), "'it''s'");
}

// Cancel still extends the caller's SELECT, with a key that is null, so the caller can run it as
// usual and gets no rows. The search itself is not remembered.
TEST_F(Pesquisa, CancelarNaoDeixaRegistroNenhum) {
    auto* f = Novo();
    Modal(f, [&](TFormPesquisar& p) {
        Buscar(p, "NOME", "a");
        p.btnCancelar->Click();
    });
    EXPECT_EQ(rtl::Trim(resultado), "select T.* from TESTE_PESQUISA T where T.CODIGO is null");
    EXPECT_TRUE(CodigosResultado().empty());
    EXPECT_EQ(LerIni("base.Cadastro de teste", "TextoPesquisa"), "<nada>");
    ui::Free(f);
}

// With several rows marked, each one gives a pair of key comparisons joined by "or". "and" binds
// tighter, so the pairs need no parentheses of their own, while the outer pair keeps the group
// together next to other conditions.
TEST_F(Pesquisa, SelecaoMultipla) {
    auto* f = Novo({}, true);
    EXPECT_TRUE(f->GrdPesquisa->Options() & ui::dgMultiSelect);
    Modal(f, [&](TFormPesquisar& p) {
        // An empty text on CODIGO lists the rows by code, so grid row 0 is code 1 and grid row 2
        // is code 3.
        Buscar(p, "CODIGO", "");
        p.GrdPesquisa->CellClick(0, 0);
        p.GrdPesquisa->CellClick(2, 0, ui::ssCtrl);
        p.btnOK->Click();
    });
    EXPECT_EQ(rtl::Trim(resultado),
              "select T.* from TESTE_PESQUISA T where (T.CODIGO = 1 and T.SERIE = 'A' or T.CODIGO = 3 and T.SERIE = 'B')");
    EXPECT_EQ(CodigosResultado(), (std::vector<int>{1, 3}));
    ui::Free(f);
}

TEST_F(Pesquisa, LembraAUltimaPesquisaEPosicionaNoRegistroEscolhido) {
    {
        // The generic section (screen name alone) is the default of the specific one.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteString("Cadastro de teste", "Pesquisa", "7");
        ini.WriteString("Cadastro de teste", "TextoPesquisa", "generico");
    }
    auto* f = Novo();
    // Nothing is saved for "base.Cadastro de teste" yet, so the values of the generic section
    // apply: item 7, SITUACAO, with its text.
    EXPECT_EQ(f->CBCampoPesq->ItemIndex(), 7);
    EXPECT_EQ(f->edPesquisa->Text(), "generico");
    Modal(f, [&](TFormPesquisar& p) {
        Buscar(p, "NOME", "a");
        p.QyPesquisa().Locate("CODIGO", rtl::Variant(1));   // the second row
        p.btnOK->Click();
    });
    ui::Free(f);
    resultado = "select T.* from TESTE_PESQUISA T";
    f = Novo();
    // The first window's OK wrote the specific section, and it now wins over the generic one,
    // which still holds 7 and "generico".
    EXPECT_EQ(f->CBCampoPesq->ItemIndex(), 2);
    EXPECT_EQ(f->edPesquisa->Text(), "a");
    f->Pesquisar();
    // The same field and text as last time put the cursor on the remembered code 1, although code
    // 2 is the first row.
    EXPECT_EQ(f->QyPesquisa().FieldByName("CODIGO")->AsInteger(), 1);
    // Another text: the first row.
    Buscar(*f, "NOME", "an");
    EXPECT_EQ(f->QyPesquisa().FieldByName("CODIGO")->AsInteger(), 2);
    ui::Free(f);
}

// With the automatic flag the search runs when the window shows, so the rows are there before the
// action does anything.
TEST_F(Pesquisa, PesquisaAutomaticaAoMostrarETamanhoMaximo) {
    // Maps a field's position to the longest text accepted. Fields left out have no limit, which
    // the edit shows as 0.
    TTamanhosPesquisa tamanhos{{reg.Indice("SERIE"), 5}};
    auto* f = Novo({}, false, {}, tamanhos, true);
    // The initial field can be named by its expression as well as by its field name.
    f->DefinirPesquisaInicial("T.SERIE", "B");
    Modal(f, [&](TFormPesquisar& p) {
        EXPECT_EQ(Codigos(p), (std::vector<int>{3}));
        EXPECT_EQ(p.edPesquisa->MaxLength(), 5);
        p.CBCampoPesq->UserSelect(reg.Indice("NOME"));
        EXPECT_EQ(p.edPesquisa->MaxLength(), 0);
        p.btnCancelar->Click();
    });
    ui::Free(f);
}

TEST_F(Pesquisa, RegrasColoremEscondemLinhasEALegendaAlterna) {
    // A rule holds a field, a value, a comparison code, a colour, a caption and whether its rows
    // start hidden. A rule without a caption still colours rows but gets no place in the legend,
    // so three rules give two items.
    TRegistrosDestacados regras{
        {"SITUACAO", rtl::Variant(1), 4, ui::clBlue, "Ativos", false},     // >= 1
        {"SITUACAO", rtl::Variant(2), 0, ui::clRed, "Bloqueados", false},  // = 2
        {"VALOR", rtl::Variant(25), 4, ui::clGreen, "", false},            // >= 25; not in the legend
    };
    auto* f = Novo(regras);
    EXPECT_EQ(f->ItensLegenda(), 2);
    EXPECT_TRUE(f->lbLegenda->Visible());
    EXPECT_EQ(f->lbLegenda->Width(), 160);
    Buscar(*f, "CODIGO", "");
    // Moves the cursor to the row and asks for its colour. Row 3 has SITUACAO 2 and VALOR 30,25,
    // so it meets all three rules and takes the green of the last.
    auto cor = [&](int codigo) {
        EXPECT_TRUE(f->QyPesquisa().Locate("CODIGO", rtl::Variant(codigo)));
        return f->CorRegistro();
    };
    EXPECT_EQ(cor(1), ui::clBlack);
    EXPECT_EQ(cor(2), ui::clBlue);
    EXPECT_EQ(cor(3), ui::clGreen);   // three rules match: the last one wins
    EXPECT_EQ(cor(4), ui::clBlack);   // null value: no rule on VALOR
    // Painted: the text in the colour; a selected cell white on the colour.
    f->QyPesquisa().Locate("CODIGO", rtl::Variant(2));
    ui::TColor fundo;
    ui::TFont fonte;
    // Row 1 of the grid is code 2, the current one, so the colour moves to the background. Row 4,
    // code 5, is not selected and keeps the colour on its text.
    f->GrdPesquisa->CellColors(1, 0, fundo, fonte);
    EXPECT_EQ(fonte.Color, ui::clWhite);
    EXPECT_EQ(fundo, ui::clBlue);
    f->GrdPesquisa->CellColors(4, 0, fundo, fonte);
    EXPECT_EQ(fonte.Color, ui::clBlue);

    // Row 3 disappears although its visible colour comes from the VALOR rule: hiding goes by
    // whether the rule matches, not by which rule won the colour.
    f->AlternarLegenda(1);   // "Bloqueados" hides its rows
    EXPECT_TRUE(f->RegistrosDestacados()[1].Esconder);
    EXPECT_TRUE(f->TextoLegenda(1)->Font().Style & ui::fsStrikeOut);
    EXPECT_EQ(Codigos(*f), (std::vector<int>{1, 2, 4, 5}));
    Modal(f, [&](TFormPesquisar& p) { p.btnOK->Click(); });
    ui::Free(f);
    EXPECT_EQ(LerIni("base.Cadastro de teste", "EsconderDestaque_1"), "1");
    EXPECT_EQ(LerIni("base.Cadastro de teste", "EsconderDestaque_0"), "0");

    resultado = "select T.* from TESTE_PESQUISA T";
    f = Novo(regras);
    // The rules passed in say false, so the hidden state comes from the ini file saved by the
    // first window.
    EXPECT_TRUE(f->RegistrosDestacados()[1].Esconder);
    Buscar(*f, "CODIGO", "");
    EXPECT_EQ(Codigos(*f), (std::vector<int>{1, 2, 4, 5}));
    f->AlternarLegenda(1);
    EXPECT_FALSE(f->TextoLegenda(1)->Font().Style & ui::fsStrikeOut);
    EXPECT_EQ(Codigos(*f), (std::vector<int>{1, 2, 3, 4, 5}));
    ui::Free(f);
}

// Covers the panel of highlighted fields and the column menu. The panel is 21 pixels high per
// field, so marking SERIE next to NOME takes it from 21 to 42.
TEST_F(Pesquisa, CamposDestacadosEMenuDeColunas) {
    auto* f = Novo({}, false, {"NOME"});
    Buscar(*f, "CODIGO", "1");
    EXPECT_EQ(f->pnCamposDestacados->Height(), 21);
    f->TituloClicadoDireita(1);   // SERIE
    f->MenuGrid->Popup(0, 0);
    EXPECT_FALSE(f->miDestacarColuna->Checked());
    f->miDestacarColuna->Click();
    EXPECT_EQ(f->pnCamposDestacados->Height(), 42);
    f->TituloClicadoDireita(1);
    f->MenuGrid->Popup(0, 0);
    EXPECT_TRUE(f->miDestacarColuna->Checked());
    // Opened without a right-click on a title: the selected column's field.
    f->GrdPesquisa->SetSelectedIndex(0);
    f->MenuGrid->Popup(0, 0);
    EXPECT_FALSE(f->miDestacarColuna->Checked());
    // The memo shows its first line only.
    EXPECT_EQ(f->QyPesquisa().FieldByName("OBS")->DisplayText(), "primeira linha");

    f->GrdPesquisa->ColumnResized(0, 150);
    Modal(f, [&](TFormPesquisar& p) { p.btnOK->Click(); });
    ui::Free(f);
    EXPECT_EQ(LerIni("base.Cadastro de teste", "QtdCamposDestacados"), "2");
    // The saved fields are numbered from 0, so SERIE, added second, is number 1.
    EXPECT_EQ(LerIni("base.Cadastro de teste", "CampoDestacado_1"), "SERIE");
    EXPECT_EQ(LerIni("base.Cadastro de teste", "ColumnGrid_0"), "150");

    resultado = "select T.* from TESTE_PESQUISA T";
    f = Novo({}, false, {"NOME"});
    // The window is given NOME alone; SERIE comes from the saved list.
    EXPECT_EQ(f->CamposDestacados(), (TCampoDestacadoArray{"NOME", "SERIE"}));
    Buscar(*f, "CODIGO", "1");
    EXPECT_EQ(f->GrdPesquisa->Columns()[0]->Width(), 150);
    // Undoing the widths also deletes the saved key at once, with no need to close the window.
    f->miReverterColunas->Click();
    EXPECT_NE(f->GrdPesquisa->Columns()[0]->Width(), 150);
    EXPECT_EQ(LerIni("base.Cadastro de teste", "ColumnGrid_0"), "<nada>");
    ui::Free(f);
}

// The filter chosen in the save dialog decides both the format and the extension: filter 3 gives
// CSV, and ".csv" is added to a name typed without one. The export holds the rows found, so no
// "Ana" appears, and the progress window is gone at the end.
TEST_F(Pesquisa, ExportaAGradeNoFormatoDoFiltro) {
    auto* f = Novo();
    Buscar(*f, "NOME", "b");
    const std::string arquivo = raiz + "/pesquisa";
    f->SaveDialog1->FilterIndex = 3;
    dialogs->ExpectFile(ui::TDialogKind::SaveFile, {arquivo});
    f->Exportar();
    const std::string csv = rtl::ReadFileBytes(arquivo + ".csv");
    EXPECT_NE(csv.find("Código,Série,Nome"), std::string::npos) << csv;
    EXPECT_NE(csv.find("4,O'K,Bruno O'Neil"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("Ana"), std::string::npos);
    EXPECT_EQ(ui::Screen().FindForm<TFProgresso>(), nullptr);
    ui::Free(f);
}

#ifdef QUARV_TESTE_QT
// The window with rows, a legend and a highlighted field, as a real window
// (screenshot kept for the reviewer).
TEST_F(Pesquisa, JanelaEmQt) {
    const std::string saida = teste::JanelasReais(dialogs);
    TRegistrosDestacados regras{{"SITUACAO", rtl::Variant(1), 0, ui::clBlue, "Ativos", false},
                                {"SITUACAO", rtl::Variant(2), 0, ui::clRed, "Bloqueados", false}};
    auto* f = Novo(regras, false, {"NOME"});
    bool salvou = false;
    // The picture is taken while the window is open. Its result is kept in salvou and checked once
    // the modal call has returned.
    Modal(f, [&](TFormPesquisar& p) {
        Buscar(p, "NOME", "");
        salvou = ui::qt::SaveScreenshot(p, saida + "/FormPesquisar.png");
        p.btnCancelar->Click();
    });
    EXPECT_TRUE(salvou);
    ui::Free(f);
}
#endif

}  // namespace
