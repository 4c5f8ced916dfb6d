#include "business/finance/CobrancaDados.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/AgendaCobrancaForm.h"
#include "business/finance/AgendamentoCobrancaForm.h"
#include "business/finance/QuitacaoReceberDados.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/UnitCobranca.h"
#include "business/finance/UnitQtReceber.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/EdicaoData.h"
#include "framework/filtroCliente.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include "platform/ui/testing/Digitar.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Erro;
using quarv::teste::Executar;
using rtl::Currency;

namespace teste_cobranca {

std::string sqlData(rtl::TDateTime d) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", d) + "'"; }
std::string M(const Currency& c) {
    std::string s = rtl::FormatCurr("0.00", c);
    for (char& ch : s)
        if (ch == ',') ch = '.';
    return s;
}

// Titles of debtors 531 and 539 (both with an address in one city), a
// collector with 5 % of collection commission.
class Cobranca : public teste::TesteFinanceiro {
protected:
    static void SetUpTestSuite() {
        db::TIBDatabase& bd = teste::BaseFinanceiro();
        Executar(bd, {"update or insert into CIDADES (CODIGO, CIDADE, UF) values (9901, 'CIDADE COBRANCA', 'MG') "
                      "matching (CODIGO)",
                      "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values "
                      "(9901, 'RUA UM', '10', 'CENTRO', '35500-000', 9901) matching (ID)",
                      "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, ENDERECO, TELEFONE, "
                      "CELULAR) values (531, 'DEVEDOR UM', 'F', 9901, '3732221111', '37999998888') matching (CODIGO)",
                      "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, ENDERECO, TELEFONE, "
                      "CELULAR) values (539, 'DEVEDOR NOVE', 'F', 9901, '3732221111', '37999998888') "
                      "matching (CODIGO)",
                      "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
                      "(990500, 'F', 'COBRADOR ATIVO', 0) matching (CODIGO)",
                      "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, COMISSAOC) values "
                      "(990500, 'COBRA', 5) matching (CODIGO)",
                      "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
                      "(990501, 'F', 'COBRADOR INATIVO', 1) matching (CODIGO)",
                      "update or insert into FUNCIONARIOS (CODIGO, MATRICULA) values (990501, 'COBRB') "
                      "matching (CODIGO)"});
    }
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Limpar();
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Master = 1;
    }
    void TearDown() override {
        Limpar();
        Usuario = usuarioAntes;
        TesteFinanceiro::TearDown();
    }
    void Limpar() {
        Executar(*bd, {"delete from ITCOBRANCA", "delete from COBRANCA", "delete from RECEBIMENTOS",
                       "delete from RECEBER", "delete from CONFIGURACAO where NOME starting with 'receber.agenda'"});
    }
    // A title due Dias days from today (negative: overdue), 2 % fine and
    // 3 % a month.
    void Titulo(const std::string& numdoc, double valor, int dias, int cliente = 531, int carencia = 0,
                int situacao = 0, double promocional = 0) {
        char sql[600];
        std::snprintf(sql, sizeof sql,
                      "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, "
                      "CARENCIA, SITUACAO, FORMAPAGTO, PROMOCIONAL) values ('%s', %d, current_date - 60, "
                      "current_date + %d, %.2f, 2, 3, %d, %d, 5, %.2f)",
                      numdoc.c_str(), cliente, dias, valor, carencia, situacao, promocional);
        Executar(*bd, {sql});
    }
    teste::TModulo<TDMCobranca> Nota() {
        auto dm = teste::NovoModulo<TDMCobranca>(*bd);
        dm->FConcederDesconto = false;
        dm->FCobrarComissaoCliente = true;
        dm->Novo();
        return dm;
    }
    static void Item(TDMCobranca& dm, const std::string& numdoc) {
        dm.TabelaDetalhe.Append();
        dm.TabelaDetalhe.FieldByName("NUMDOC")->SetAsString(numdoc);
        dm.TabelaDetalhe.Post();
    }
    // "NUMDOC:devido/multa/juros/desconto/taxa/comissão" of every item.
    static std::string Itens(TDMCobranca& dm, const char* campo = nullptr) {
        std::string r;
        db::TDataSet& d = dm.TabelaDetalhe;
        for (d.First(); !d.Eof(); d.Next()) {
            if (!r.empty()) r += " ";
            auto v = [&](const char* c) { return M(d.FieldByName(c)->AsCurrency()); };
            r += d.FieldByName("NUMDOC")->AsString() + ":" +
                 (campo ? v(campo)
                        : v("VALORDEVIDO") + "/" + v("MULTA") + "/" + v("JUROS") + "/" + v("DESCONTO") + "/" +
                              v("TAXA_COBRANCA") + "/" + v("VALOR_COMISSAO"));
        }
        return r;
    }
    static std::string N(TDMCobranca& dm, const char* c) { return M(dm.TabelaPrincipal.FieldByName(c)->AsCurrency()); }
    TUsuario usuarioAntes;
};

// Each item valued on the collection date by the title's own charges or by
// the typed rate (no fine then); the collection date moved refills every
// item; an issue date after it pulls it forward; a settled or repeated title
// is refused; the collector must be active and brings its commission.
TEST_F(Cobranca, ItemsValuedOnTheCollectionDate) {
    Titulo("C1", 100, -10);   // 10 days late: 2,00 fine, 1,00 interest
    Titulo("C2", 100, 5);
    Titulo("C3", 100, -10, 531, 0, 1);
    auto dm = Nota();
    EXPECT_EQ(Erro([&] { dm->TabelaPrincipal.FieldByName("COBRADOR")->SetAsInteger(990501); }),
              "Cobrador '990501' não encontrado");
    dm->TabelaPrincipal.FieldByName("COBRADOR")->SetAsInteger(990500);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME_COBRADOR")->AsString(), "COBRADOR ATIVO");
    EXPECT_DOUBLE_EQ(dm->TabelaPrincipal.FieldByName("PERC_COMISSAO")->AsFloat(), 5);
    Item(*dm, "C1");
    Item(*dm, "C2");
    // 5 % over what the debtor pays: 103,00 x 5 / 95 = 5,42.
    EXPECT_EQ(Itens(*dm), "C1:100.00/2.00/1.00/0.00/0.00/5.42 C2:100.00/0.00/0.00/0.00/0.00/5.26");
    EXPECT_EQ(N(*dm, "SUBTOTAL") + " " + N(*dm, "VALOR_COMISSAO") + " " + N(*dm, "TOTAL"), "203.00 10.68 213.68");
    for (const char* n : {"C3", "C9"}) {
        dm->TabelaDetalhe.Append();
        EXPECT_EQ(Erro([&] { dm->TabelaDetalhe.FieldByName("NUMDOC")->SetAsString(n); }),
                  std::string("Nº Documento '") + n + "' não encontrada");
        dm->TabelaDetalhe.Cancel();
    }
    dm->TabelaDetalhe.Append();
    EXPECT_EQ(Erro([&] { dm->TabelaDetalhe.FieldByName("NUMDOC")->SetAsString("C1"); }), "Registro duplicado!");
    dm->TabelaDetalhe.Cancel();
    // Ten days later C2 is 5 days late as well.
    const rtl::TDateTime hoje = rtl::Date();
    dm->TabelaPrincipal.FieldByName("DATACOB")->SetAsDateTime(hoje + 10);
    EXPECT_EQ(Itens(*dm, "JUROS"), "C1:2.00 C2:0.50");
    EXPECT_EQ(Itens(*dm, "MULTA"), "C1:2.00 C2:2.00");
    EXPECT_EQ(N(*dm, "TOTAL_MULTA") + " " + N(*dm, "TOTAL_JUROS"), "4.00 2.50");
    // Typed rate: no fine whatever the titles say.
    dm->SetUsarEncargosDoTitulo(false);
    dm->SetTaxaJuros(6);
    dm->RecalcularItens();
    EXPECT_EQ(Itens(*dm, "MULTA"), "C1:0.00 C2:0.00");
    EXPECT_EQ(Itens(*dm, "JUROS"), "C1:4.00 C2:1.00");
    dialogs->ExpectMessage(
        "Prev. de Cobrança não pode ser menor que a emissão. O sistema corrigirá a data automaticamente", ui::mrOk,
        ui::mtInformation);
    dm->TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(hoje + 12);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("DATACOB")->AsDateTime(), hoje + 12);
    EXPECT_EQ(Itens(*dm, "JUROS"), "C1:4.40 C2:1.40");
    // Saved and read back: the items as valued, the note's totals from them.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select list(NUMDOC || ':' || VALORDEVIDO || '/' || JUROS, ' ') from (select * from ITCOBRANCA "
                    "order by NUMDOC)"),
              "C1:100.0000/4.4000 C2:100.0000/1.4000");
    const int numero = dm->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    auto lida = teste::NovoModulo<TDMCobranca>(*bd);
    ASSERT_TRUE(lida->Localizar("NUMERO", std::to_string(numero)));
    EXPECT_EQ(N(*lida, "TOTAL_DEVIDO") + " " + N(*lida, "TOTAL_JUROS") + " " + N(*lida, "SUBTOTAL"),
              "200.00 5.80 205.80");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'COBRANCA'"), "1");
}

// Totals typed for the whole note: spread by what each item owes, the
// cents left over on the first item, the cents taken too much back from the
// last ones; the fee and commission by the items' subtotals.
TEST_F(Cobranca, SpreadingTotalsOverTheItems) {
    auto vazia = Nota();
    EXPECT_EQ(Erro([&] { vazia->TabelaPrincipal.FieldByName("TOTAL_MULTA")->SetAsCurrency(Currency(5)); }),
              "É necessário informar os ítens");
    vazia->Desistir();
    for (const char* n : {"S1", "S2", "S3"}) Titulo(n, 100, 5);
    auto dm = Nota();
    dm->FCobrarComissaoCliente = false;
    for (const char* n : {"S1", "S2", "S3"}) Item(*dm, n);
    struct {
        const char* Campo;
        const char* Total;
        double Valor;
        const char* Itens;
    } casos[] = {
        {"JUROS", "TOTAL_JUROS", 10, "S1:3.34 S2:3.33 S3:3.33"},
        {"MULTA", "TOTAL_MULTA", 0.02, "S1:0.01 S2:0.01 S3:0.00"},
        {"DESCONTO", "TOTAL_DESCONTO", 1, "S1:0.34 S2:0.33 S3:0.33"},
    };
    for (const auto& c : casos) {
        dm->TabelaPrincipal.FieldByName(c.Total)->SetAsCurrency(Currency::FromDouble(c.Valor));
        EXPECT_EQ(Itens(*dm, c.Campo), c.Itens) << c.Total;
    }
    EXPECT_EQ(N(*dm, "SUBTOTAL"), "309.02");
    // Fee and commission: 10 % over 309,02 = 30,90, the fee 1,00.
    dm->TabelaPrincipal.FieldByName("TAXA_COBRANCA")->SetAsCurrency(Currency(1));
    dm->TabelaPrincipal.FieldByName("PERC_COMISSAO")->SetAsFloat(10);
    EXPECT_EQ(N(*dm, "VALOR_COMISSAO"), "30.90");
    EXPECT_EQ(Itens(*dm, "TAXA_COBRANCA"), "S1:0.34 S2:0.33 S3:0.33");
    EXPECT_EQ(Itens(*dm, "VALOR_COMISSAO"), "S1:10.30 S2:10.30 S3:10.30");
    EXPECT_EQ(N(*dm, "TOTAL"), "310.02") << "the commission is not charged to the debtor";
    // Charged to the debtor: 10 % on a subtotal of 90,00 gives 10,00.
    Titulo("S4", 90, 5, 539);
    auto outra = Nota();
    Item(*outra, "S4");
    outra->TabelaPrincipal.FieldByName("TAXA_COBRANCA")->SetAsCurrency(Currency(2));
    outra->TabelaPrincipal.FieldByName("PERC_COMISSAO")->SetAsFloat(10);
    EXPECT_EQ(N(*outra, "VALOR_COMISSAO") + " " + N(*outra, "TOTAL"), "10.00 102.00");
    outra->Desistir();
    // Adding by filter skips the titles already there; removing a debtor
    // takes its items and the totals with them.
    Titulo("S5", 50, -3, 539);
    dm->AdicionarTitulos(0, 0, 0, 0, "CIDADE COBRANCA", "");
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 5);
    EXPECT_EQ(N(*dm, "TOTAL_DEVIDO"), "440.00");
    ASSERT_TRUE(dm->TabelaDetalhe.Locate("NUMDOC", rtl::Variant("S5")));
    EXPECT_EQ(dm->EstadoItem(), 0) << "past due and grace";
    dm->RemoverTitulosDoCliente();
    EXPECT_EQ(Itens(*dm, "VALORDEVIDO"), "S1:100.00 S2:100.00 S3:100.00");
    EXPECT_EQ(N(*dm, "TOTAL_DEVIDO"), "300.00");
    EXPECT_EQ(dm->EstadoItem(), 3) << "not yet due";
    dm->Desistir();
}

// The agenda of a day: one row per hour and debtor with the observations
// of that day, a settled title gone, the titles valued on the scheduled day,
// the days before and after, and a note made from one mark taking the whole
// day.
TEST_F(Cobranca, TheCollectionAgenda) {
    const rtl::TDateTime hoje = rtl::Date();
    const rtl::TDateTime passado = hoje - 20;
    Titulo("G1", 100, -30);
    Titulo("G2", 100, -30);
    Titulo("G3", 100, -10, 539, 0, 0, 5);
    Titulo("G4", 100, -30, 539, 0, 4);
    const std::string dia = sqlData(passado);
    Executar(*bd, {"update RECEBER set AGENDA_COBRANCA = cast(" + dia + " as timestamp) + 14.5e0 / 24 "
                   "where NUMDOC in ('G1', 'G2')",
                   "update RECEBER set AGENDA_COBRANCA = cast(" + dia + " as timestamp) where NUMDOC in ('G3', 'G4')"});
    GravarConfiguracao("receber.agenda_cobranca.531." + rtl::FormatDateTime("yyyymmdd", passado) + ".observacoes", 4,
                       rtl::Variant(std::string("LIGAR À TARDE")), bd);
    auto dm = teste::NovoModulo<TDMReceber>(*bd);
    dm->FConcederDesconto = false;
    dm->FCobrarComissaoCliente = true;
    dm->AbrirAgenda(passado);
    db::TIBQuery& a = dm->QyAgenda;
    a.FetchAll();
    ASSERT_EQ(a.RecordCount(), 2);
    a.First();
    EXPECT_EQ(a.FieldByName("HORA")->AsString() + " " + a.FieldByName("CLIENTE")->AsString(), "--:-- 539");
    EXPECT_EQ(a.FieldByName("TELEFONE")->DisplayText(), "(37) 3222-1111");
    EXPECT_EQ(a.FieldByName("CELULAR")->DisplayText(), "(37) 99999-8888");
    EXPECT_EQ(M(a.FieldByName("VALOR")->AsCurrency()), "100.00") << "the lost title is left out";
    // Not yet due on the scheduled day: the promotional discount off the
    // balance, no charges; the promotional column gone by today.
    db::TIBQuery& t = dm->QyTitulosAgendados;
    t.FetchAll();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(M(t.FieldByName("VALOR_DEVIDO")->AsCurrency()) + " " + M(t.FieldByName("VALOR_ACRESCIMO")->AsCurrency()) +
                  " " + M(t.FieldByName("CVALOR_TOTAL")->AsCurrency()) + " " +
                  M(t.FieldByName("CPROMOCIONAL")->AsCurrency()),
              "95.00 0.00 95.00 0.00");
    a.Next();
    EXPECT_EQ(a.FieldByName("HORA")->AsString() + " " + a.FieldByName("CLIENTE")->AsString(), "14:30 531");
    EXPECT_EQ(a.FieldByName("OBSERVACOES")->AsString(), "LIGAR À TARDE");
    t.FetchAll();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(dm->AgendamentoAnterior(passado), 0) << "the first scheduled day";
    EXPECT_EQ(dm->AgendamentoPosterior(passado - 5), passado);
    EXPECT_EQ(dm->AgendamentoPosterior(passado), 0);
    // One row and one title marked: the note takes every title of the day.
    t.First();
    std::unique_ptr<TDMCobranca, teste::TLiberarModulo<TDMCobranca>> nota(
        dm->EmitirCobrancaAgenda({a.GetBookmark()}, {t.FieldByName("NUMDOC")->AsString()}));
    EXPECT_EQ(Itens(*nota, "VALORDEVIDO"), "G3:100.00 G1:100.00 G2:100.00");
    // Two titles of one row marked, and the other row: the two titles and
    // all of the other row.
    std::vector<db::TBookmark> linhas;
    for (a.First(); !a.Eof(); a.Next()) linhas.push_back(a.GetBookmark());
    EXPECT_EQ(dm->TitulosMarcadosAgenda(linhas, {"G1", "G2"}), (std::vector<std::string>{"G3", "G1", "G2"}));
    nota->Desistir();
}

// The agenda window from the main menu: titles of two debtors scheduled
// through "&Novo agendamento"; the refused reschedulings; "&Emitir
// Cobrança" with nothing marked opening a note of the whole day whose
// discount is spread without passing it; a rescheduling to the next day
// found by "Próximo agendamento"; "&Quitar" settling them there, and
// refused without the settlement in the user's menu.
TEST_F(Cobranca, TheAgendaWindows) {
    const rtl::TDateTime hoje = rtl::Date();
    Titulo("H1", 100, -30);
    Titulo("H2", 100, -20);
    Titulo("H3", 100, -10, 539);
    RegistrarBancoPrincipal([this] { return bd; });
    auto* menu = teste::NovoMenuPrincipal([] {
        RegistrarAgendaCobranca();
        RegistrarTelaCobranca();
        RegistrarQuitacaoReceber();
    });
    menu->Item("AgendadeCobrana1")->Click();
    auto* f = ui::Screen().FindForm<TFormAgendaCobranca>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Agenda de Cobrança");
    EXPECT_EQ(f->Data(), std::floor(hoje));
    f->Modulo().QyAgenda.FetchAll();
    EXPECT_EQ(f->Modulo().QyAgenda.RecordCount(), 0);

    dialogs->ExpectModal("FormAgendamentoCobranca", [&](ui::TCustomForm& form) {
        auto& a = dynamic_cast<TFormAgendamentoCobranca&>(form);
        EXPECT_EQ(a.Caption(), "Agenda de Cobrança - Agendamento");
        // No date: nothing added.
        a.FrameDevedor->SetCodigo(531);
        EXPECT_EQ(Erro([&] { a.BtAdicionar->Click(); }), "Informe a data de agendamento");
        EXPECT_TRUE(a.Modulo().cdsSelecao.IsEmpty());
        a.edData->SetData(hoje);
        a.edHora->SetText("14:30");
        a.edDataHoraChange();
        EXPECT_EQ(a.edHora->Text(), "14:30");
        // A sale's number typed or pasted that is none is refused naming
        // the box, not taken as every sale.
        struct Caso {
            const char* texto;
            bool colado;
        };
        for (const Caso& c : {Caso{"1.5", false}, Caso{"12a", true}, Caso{"-12", false}}) {
            ui::teste::Digitar(a.edVenda, c.texto, c.colado);
            EXPECT_EQ(Erro([&] { a.BtAdicionar->Click(); }),
                      std::string("'") + c.texto + "' não é um valor válido para o campo 'Venda'");
            EXPECT_TRUE(a.Modulo().cdsSelecao.IsEmpty()) << c.texto;
        }
        a.edVenda->SetText("");
        a.BtAdicionar->Click();
        EXPECT_EQ(a.FrameDevedor->GetCodigo(), 0) << "filters cleared";
        a.FrameDevedor->SetCodigo(539);
        a.BtAdicionar->Click();
        EXPECT_EQ(a.Modulo().cdsSelecao.RecordCount(), 3);
        a.mmObservacoes->SetText("LEVAR OS CARNÊS");
        a.BtOk->Click();
        EXPECT_EQ(a.ModalResult(), ui::mrOk);
    });
    f->btnNovoAgendamento->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    db::TIBQuery& agenda = f->Modulo().QyAgenda;
    agenda.FetchAll();
    ASSERT_EQ(agenda.RecordCount(), 2);
    agenda.First();
    EXPECT_EQ(agenda.FieldByName("HORA")->AsString() + " " + agenda.FieldByName("CLIENTE")->AsString() + " " +
                  agenda.FieldByName("OBSERVACOES")->AsString(),
              "14:30 539 LEVAR OS CARNÊS");
    for (int devedor : {531, 539}) {
        std::string obs;
        LerConfiguracao("receber.agenda_cobranca." + std::to_string(devedor) + "." +
                            rtl::FormatDateTime("yyyymmdd", hoje) + ".observacoes",
                        "", false, obs, bd);
        EXPECT_EQ(obs, "LEVAR OS CARNÊS") << devedor;
    }

    // Rescheduling refused: cancelled, not a date, the same day.
    dialogs->ExpectInput("Informe a data para reagendamento:", std::nullopt);
    f->btnReagendar->Click();
    dialogs->ExpectInput("Informe a data para reagendamento:", std::string("31/02/2026"));
    EXPECT_EQ(Erro([&] { f->btnReagendar->Click(); }),
              "'31/02/2026' não é uma data válida para o campo 'Data para reagendamento'");
    dialogs->ExpectInput("Informe a data para reagendamento:", rtl::FormatDateTime("dd/mm/yyyy", hoje));
    EXPECT_EQ(Erro([&] { f->btnReagendar->Click(); }),
              "Data para reagendamento deve ser diferente da data de agendamento atual");

    // A note of the whole day: 0,02 of discount over three items.
    dialogs->ExpectModal("FormCobranca", [&](ui::TCustomForm& form) {
        auto& c = dynamic_cast<TFormCobranca&>(form);
        TDMCobranca& nota = *c.DMCobranca();
        EXPECT_EQ(Itens(nota, "VALORDEVIDO"), "H3:100.00 H1:100.00 H2:100.00");
        nota.TabelaPrincipal.FieldByName("TOTAL_DESCONTO")->SetAsCurrency(Currency::FromDouble(0.02));
        EXPECT_EQ(Itens(nota, "DESCONTO"), "H3:0.01 H1:0.01 H2:0.00");
        nota.TabelaPrincipal.FieldByName("COBRADOR")->SetAsInteger(990500);
        c.BtGravar->Click();
        c.Close();
    });
    f->btnEmitirCobrancaClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(Texto("select count(*) || ':' || cast(sum(I.DESCONTO) * 100 as integer) from COBRANCA C "
                    "join ITCOBRANCA I on I.NUMERO = C.NUMERO"),
              "3:2");

    // Rescheduled to tomorrow with the two titles of debtor 531 marked.
    agenda.Last();
    f->GrdAgenda->SelectedRows().SetCurrentRowSelected(true);
    db::TIBQuery& titulos = f->Modulo().QyTitulosAgendados;
    for (titulos.First(); !titulos.Eof(); titulos.Next()) f->GrdTitulos->SelectedRows().SetCurrentRowSelected(true);
    ASSERT_EQ(f->TitulosMarcados(), (std::vector<std::string>{"H1", "H2"}));
    dialogs->ExpectInput("Informe a data para reagendamento:", rtl::FormatDateTime("dd/mm/yyyy", hoje + 1));
    dialogs->ExpectModal("FormAgendamentoCobranca", [&](ui::TCustomForm& form) {
        auto& a = dynamic_cast<TFormAgendamentoCobranca&>(form);
        EXPECT_EQ(a.edData->Data(), std::floor(hoje + 1));
        EXPECT_EQ(a.Modulo().cdsSelecao.RecordCount(), 2);
        a.edHora->SetText("09:00");
        a.edDataHoraChange();
        a.BtOk->Click();
    });
    f->btnReagendarClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
    agenda.FetchAll();
    EXPECT_EQ(agenda.RecordCount(), 1) << "debtor 531 left the day";
    f->btnProximoClick();
    EXPECT_EQ(f->Data(), std::floor(hoje + 1));
    dialogs->ExpectMessage("Não há agendamento posterior", ui::mrOk, ui::mtInformation);
    f->btnProximoClick();
    f->btnAnteriorClick();
    EXPECT_EQ(f->Data(), std::floor(hoje));
    f->btnProximoClick();

    // Settled from the agenda, nothing marked: every title of the day.
    dialogs->ExpectModal("FormQtReceber", [&](ui::TCustomForm& form) {
        auto& q = dynamic_cast<TFormQtReceber&>(form);
        EXPECT_EQ(q.Modulo().cdsSelecao.RecordCount(), 2);
        q.edDataQuitacao->SetData(hoje);
        q.edDataQuitacaoChange();
        q.chkImprimirListagem->SetChecked(false);
        q.chkImprimirRecibos->SetChecked(false);
        q.BtQuitar->Click();
        q.Close();
    });
    f->btnQuitarClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(Texto("select list(NUMDOC || ':' || SITUACAO, ' ') from (select * from RECEBER order by NUMDOC)"),
              "H1:1 H2:1 H3:0");
    f->Modulo().QyAgenda.FetchAll();
    EXPECT_EQ(f->Modulo().QyAgenda.RecordCount(), 0);

    // Without the settlement or the notes in the user's menu.
    LimparRegistrosMenu();
    EXPECT_EQ(Erro([&] { f->btnQuitarClick(); }), "Usuário sem permissão para esta operação");
    EXPECT_EQ(Erro([&] { f->btnEmitirCobrancaClick(); }), "Usuário sem permissão para esta operação");
    f->Close();
    ui::Application().ProcessMessages();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
}

}  // namespace teste_cobranca

#ifdef QUARV_TESTE_QT
namespace teste_cobranca {

class AgendaJanelas : public ui::qt::QtUiTest {};

TEST_F(AgendaJanelas, Screenshots) {
    teste::TPastasTemporarias pastas;
    RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
    MostrarConferirELiberar(ui::New<TFormAgendaCobranca>(nullptr), "FormAgendaCobranca");
    MostrarConferirELiberar(ui::New<TFormAgendamentoCobranca>(nullptr), "FormAgendamentoCobranca");
    MostrarConferirELiberar(ui::New<TFormCobranca>(nullptr), "FormCobranca");
    RegistrarBancoPrincipal({});
}

}  // namespace teste_cobranca
#endif
