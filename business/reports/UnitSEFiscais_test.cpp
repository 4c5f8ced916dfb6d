// The fiscal reports opened from the menu over three notes of March 2026:
// an exit of two items (CFOP 5102, ICMS CST 00 and 20) with a correction
// letter, an entry (CFOP 1102) from a cooperative member and a cancelled
// exit; the rounding lent to the CFOP template; the series buttons.
#include "business/reports/UnitSEFiscais.h"

#include <gtest/gtest.h>

#include "business/reports/RelatoriosTeste.h"
#include "business/reports/RelatoriosVendas.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Usuario.h"
#include "framework/EdicaoNumero.h"
#include "framework/Relatorios.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroCampoEstrangeiroLabelTop.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

TEST(FuncoesFiscais, ArredondamentoESerie) {
    struct {
        double valor, esperado;
    } const casos[] = {{2.345, 2.35}, {-2.345, -2.35}, {2.344, 2.34}, {0, 0}, {10.005, 10.01}};
    for (const auto& c : casos) {
        const auto r = FuncaoArredondamento("SIMPLEROUNDTO", {rtl::Variant(c.valor)});
        // The optional is asserted before it is read, because dereferencing an empty one is
        // undefined behaviour.
        ASSERT_TRUE(r.has_value());
        EXPECT_DOUBLE_EQ(r->AsDouble(), c.esperado) << c.valor;
    }
    EXPECT_FALSE(FuncaoArredondamento("SimpleRoundTo", {rtl::Variant(1.0)}).has_value()) << "the engine's upper case";
    // The empty series counts as "0", so one step up gives "1".
    EXPECT_EQ(SerieVizinha("", 1), "1");
    // The text is stepped as an integer here; stepping the character '9' would give a colon
    // instead of "10".
    EXPECT_EQ(SerieVizinha("9", 1), "10");
    EXPECT_EQ(SerieVizinha("1", -1), "0");
    EXPECT_EQ(SerieVizinha("A", 1), "B");
    // "B1" is no integer, so its first character alone is stepped and the rest is dropped: 'B'
    // minus one is "A".
    EXPECT_EQ(SerieVizinha("B1", -1), "A");
}

// Gives each test the same three notes, 9301 to 9303, and the helper that selects the whole of
// March. The tests compare printed totals, so a change to an amount, a date or a status here
// changes the texts they expect.
class RelatoriosFiscais : public teste::TTesteSelecoesRelatorio {
protected:
    RelatoriosFiscais() : TTesteSelecoesRelatorio("relatorios/fiscais") {}
    void SetUp() override {
        TTesteSelecoesRelatorio::SetUp();
        Modelos({"DadosFiscaisPorCFOP1", "DadosFiscaisPorCFOP2", "NotasFiscais1", "ResumoTributario1"});
        // Correction letters and items are deleted before the notes they refer to, and the whole
        // id range is cleared so that rows left by an interrupted run can't collide with the
        // inserts. The people are written with "update or insert" and need no deletion. The ICMS
        // of 24.005 on the first item is half a cent on purpose of the checks: it must print as
        // 24,01, and with the 12 of the second item the sum of 36.005 must print as 36,01.
        Executar(*bd, {
            "delete from NF_CC where ID_NOTAFISCAL between 9301 and 9309",
            "delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL between 9301 and 9309",
            "delete from NOTASFISCAIS where ID_NOTAFISCAL between 9301 and 9309",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5101, 'ANTÔNIO DEVEDOR') matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5301, 'COOPERADO JOSÉ') matching (CODIGO)",
            "update or insert into COOPERADOS (CODIGO) values (5301) matching (CODIGO)",
            "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, DATAEMISSAO, DATASAIDA, MODELO, SERIE, TIPO, "
            "CODIGO_DESTINATARIO, NOME_DESTINATARIO, UF_DESTINATARIO, VALOR_TOTAL_NOTA, VALOR_ICMS, DADOS_ADICIONAIS) "
            "values (9301, 101, 0, '2026-03-05', '2026-03-06', '55', '1', 'S', 5101, 'ANTÔNIO DEVEDOR', 'MG', 300, "
            "36, 'PEDIDO 91001')",
            "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, CFOP, QUANTIDADE, UNIDADE, "
            "VALOR_TOTAL, ICMS_CST, ICMS_BASECALC, VALOR_ICMS) values (9301, 1, 'VV-1', 'PARAFUSO', 5102, 2, 'UN', "
            "200, '00', 200, 24.005)",
            "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, CFOP, QUANTIDADE, UNIDADE, "
            "VALOR_TOTAL, ICMS_CST, ICMS_BASECALC, VALOR_ICMS) values (9301, 2, 'VV-2', 'PORCA', 5102, 1, 'UN', 100, "
            "'20', 100, 12)",
            "insert into NF_CC (ID_NOTAFISCAL, NUMERO, DATA, TEXTO_CORRECAO) values (9301, 1, '2026-03-07', "
            "'PESO BRUTO CORRIGIDO')",
            "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, DATAEMISSAO, MODELO, SERIE, TIPO, "
            "CODIGO_DESTINATARIO, NOME_DESTINATARIO, UF_DESTINATARIO, VALOR_TOTAL_NOTA, VALOR_ICMS) values "
            "(9302, 7, 0, '2026-03-10', '55', '2', 'E', 5301, 'COOPERADO JOSÉ', 'SP', 50, 0)",
            "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, CFOP, QUANTIDADE, UNIDADE, "
            "VALOR_TOTAL, ICMS_CST) values (9302, 1, 'VV-3', 'ARRUELA', 1102, 5, 'UN', 50, '90')",
            "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, DATAEMISSAO, MODELO, SERIE, TIPO, "
            "CODIGO_DESTINATARIO, NOME_DESTINATARIO, VALOR_TOTAL_NOTA) values (9303, 102, 1, '2026-03-12', '55', '1', "
            "'S', 5101, 'ANTÔNIO DEVEDOR', 80)",
            "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, CFOP, QUANTIDADE, UNIDADE, "
            "VALOR_TOTAL) values (9303, 1, 'VV-1', 'PARAFUSO', 5102, 1, 'UN', 80)"});
    }
    void TearDown() override {
        Executar(*bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL between 9301 and 9309"});
        TTesteSelecoesRelatorio::TearDown();
    }
    // The notes are dated 5, 10 and 12 March, so this range holds all of them and anything absent
    // from a printout was left out by another filter.
    static void Periodo(TframeFiltroDataIniFin& f) {
        f.SetDataInicial(rtl::EncodeDate(2026, 3, 1));
        f.SetDataFinal(rtl::EncodeDate(2026, 3, 31));
    }
};

// One form goes through all the steps, so each block starts from the state the previous one left,
// and moving a block changes what the later ones test.
TEST_F(RelatoriosFiscais, DadosPorCFOP) {
    auto* f = PeloMenu<TFormSEDadosFiscaisPorCFOP>("PorCFOP1", "Dados fiscais por CFOP - Seleção");
    ASSERT_NE(f, nullptr);
    // No direction: the exit-only filters are off; the parameters say so.
    EXPECT_FALSE(f->cbAgruparCST->Enabled());
    EXPECT_FALSE(f->chkAgruparItem->Enabled());
    Periodo(*f->FramePeriodo);
    // The direction is read by position, so this check depends on it staying the first parameter.
    EXPECT_EQ(f->Parametros()[0].Valor.AsString(), "");
    // Simplified: no correction letters nor person; the grouping stays.
    f->chkAgruparRemDest->SetChecked(true);
    f->chkMostrarCC->SetChecked(true);
    f->cbRelatorio->SetItemIndex(1);
    // The handler is called by hand after the index is set, so the check doesn't depend on the
    // setter raising the change event.
    f->cbRelatorioChange();
    EXPECT_FALSE(f->chkMostrarCC->Checked());
    EXPECT_FALSE(f->FrameRemetenteDestinatario->Enabled());
    EXPECT_TRUE(f->chkAgruparRemDest->Checked());
    // IPI's CST clears the groupings.
    f->rgTipo->SetItemIndex(1);
    f->rgTipoClick();
    f->cbAgruparCST->SetItemIndex(2);
    f->cbAgruparCSTChange();
    EXPECT_FALSE(f->chkAgruparRemDest->Checked());
    const TParametroArray p = f->Parametros();
    // Looks a parameter up by name and gives a default Variant when none has it.
    auto valor = [&](const char* nome) {
        for (const TParametro& x : p)
            if (x.Nome == nome) return x.Valor;
        return rtl::Variant();
    };
    // Index 2 of the combo comes out as two parameters, both 1 here: the grouping and the kind of
    // CST.
    EXPECT_EQ(valor("AGRUPAR_CST").AsInteger(), 1);
    EXPECT_EQ(valor("CST").AsInteger(), 1);
    EXPECT_EQ(valor("TIPO").AsString(), "S");

    // Complete, by CFOP, exits: the letter under the note, ICMS rounded.
    f->cbRelatorio->SetItemIndex(0);
    f->cbRelatorioChange();
    f->rgTipo->SetItemIndex(1);
    f->rgTipoClick();
    f->chkAgruparCFOP->SetChecked(true);
    f->chkMostrarCC->SetChecked(true);
    Periodo(*f->FramePeriodo);
    std::string texto = Imprimir(*f, "DadosFiscaisPorCFOP1");
    // The expected texts carry no blanks between words or columns: the first row is note 000101,
    // its date, the person, CFOP 5102, value 200,00, base 200,00 and ICMS 24,01. The total of
    // 300,00 is 200 plus 100, without the 80 of the cancelled note.
    for (const char* t : {"CFOP:5102", "00010105/03/2026ANTÔNIODEVEDOR5102200,00200,0024,01",
                          "Cartadecorreção1de07/03/2026:PESOBRUTOCORRIGIDO", "TotalCFOP:5102300,00300,0036,01"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    // ARRUELA is the item of the entry, so its absence shows that the exit filter worked.
    EXPECT_EQ(texto.find("ARRUELA"), std::string::npos);
    EXPECT_EQ(teste::Ocorrencias(texto, "Cartadecorreção"), 1) << "once per note";
    // The default of -1 can't be mistaken for a stored variant, so reading 0 proves that printing
    // saved it.
    EXPECT_EQ(GetIniFile().ReadInteger("DadosFiscaisPorCFOP", "TipoRelatorio", -1), 0);
    // Simplified over both directions, the members' notes only.
    f->cbRelatorio->SetItemIndex(1);
    f->cbRelatorioChange();
    f->chkNaoCooperado->SetChecked(false);
    Periodo(*f->FramePeriodo);
    texto = Imprimir(*f, "DadosFiscaisPorCFOP2");
    // Reads as CFOP 1102, a count of 1 and the value 50,00, from the member's entry.
    EXPECT_NE(texto.find("1102150,00"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("5102"), std::string::npos) << texto;
    EXPECT_EQ(f->cbRelatorio->ItemIndex(), 1) << "the variant comes back from the INI";
    ui::Free(f);
}

TEST_F(RelatoriosFiscais, DocumentosEResumo) {
    auto* f = PeloMenu<TFormSENotasFiscais>("NotasFiscais2", "Documentos fiscais - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbSituacao->Text(), "Normal");
    EXPECT_FALSE(f->FramePeriodoCC->Enabled());
    f->chkMostrarCC->SetChecked(true);
    // No handler is called here: ticking the box must enable the period by itself.
    EXPECT_TRUE(f->FramePeriodoCC->Enabled());
    f->btnSerieTop->Click();
    EXPECT_EQ(f->edSerie->Text(), "1");
    // The series is emptied again because the first case expects notes of series 1 and of series
    // 2.
    f->edSerie->SetText("");
    // In these cases situation 1 keeps the normal notes and 0 takes them all; type -1 is both
    // directions and 1 the exits. The first total is 300 plus 50 over two documents, with the ICMS
    // of 36,00 taken from the notes, not from the items.
    struct Caso {
        int situacao, tipo;
        bool porTipo, itens, dados;
        std::vector<const char*> tem, naoTem;
        const char* amostra;
    } const casos[] = {
        {1, -1, true, false, false, {"Saídas", "551000101", "Entradas", "552000007", "TotalGeral-2documentos36,000,00350,00"},
         {"Cancelada"}, "NotasFiscais1"},
        {0, 1, false, true, true, {"000102", "Cancelada", "VV-1PARAFUSO51022UN200,00", "Dadosadicionais:PEDIDO91001"},
         {"COOPERADO"}, "NotasFiscais1-saidas-todas"},
    };
    for (const Caso& c : casos) {
        f->FrameEmissao->SetDataInicial(rtl::EncodeDate(2026, 3, 1));
        f->FrameEmissao->SetDataFinal(rtl::EncodeDate(2026, 3, 31));
        f->cbSituacao->SetItemIndex(c.situacao);
        f->rgTipo->SetItemIndex(c.tipo);
        f->chkAgruparTipo->SetChecked(c.porTipo);
        f->chkMostrarItens->SetChecked(c.itens);
        f->chkMostrarDadosAdicionais->SetChecked(c.dados);
        const std::string texto = Imprimir(*f, c.amostra);
        for (const char* t : c.tem) EXPECT_NE(texto.find(t), std::string::npos) << c.amostra << ": " << t << "\n" << texto;
        for (const char* t : c.naoTem) EXPECT_EQ(texto.find(t), std::string::npos) << c.amostra << ": " << t;
    }
    // An unreadable entry date stops the run.
    f->FrameEntradaSaida->edDataINI->SetText("30/02/2026");
    // The message is announced before the click, which is when the dialog is raised.
    dialogs->ExpectMessage("Data inicial inválida!", ui::mrOk, ui::mtError);
    const size_t n = spooler.trabalhos.size();
    f->BtImprimir->Click();
    // An unchanged job count proves that nothing was printed after the message.
    EXPECT_EQ(spooler.trabalhos.size(), n);
    ui::Free(f);

    auto* r = PeloMenu<TFormSEResumoTributario>("ResumoTributrio1", "Resumo tributário - Seleção");
    ASSERT_NE(r, nullptr);
    Periodo(*r->FramePeriodo);
    const std::string texto = Imprimir(*r, "ResumoTributario1");
    // "51021300,00300,0036,01" is CFOP 5102, a count of 1, then 300,00, 300,00 and 36,01. The ICMS
    // here is the rounded sum of the items, unlike the 36,00 in the document list.
    for (const char* t : {"Entradas", "1102150,00", "Saídas", "51021300,00300,0036,01", "Totaldassaídas300,00"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    ui::Free(r);
}

}  // namespace
