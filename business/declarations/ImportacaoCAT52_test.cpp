// The printers' CAT 52 files imported through the coupon and Z-reduction
// windows: coupons, items, reductions and totalisers; a second import
// changing nothing; a bad file refused whole.
#include "business/declarations/ImportacaoCAT52.h"

#include <gtest/gtest.h>

#include <map>

#include "business/declarations/CupomFiscal.h"
#include "business/declarations/CupomFiscalDados.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/ReducaoZ.h"
#include "business/declarations/ReducaoZDados.h"
#include "business/tax/ImpFiscaisDados.h"
#include "business/sales/VendasTeste.h"
#include "business/tax/ModeloDF.h"
#include "business/tax/UnitImpFiscais.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace quarv;

namespace {

// Twenty characters, filling positions 4 to 23 of the E01 exactly. Limpar deletes by this serial
// number, so it must not belong to a printer that other tests rely on.
const char* const kSerie = "CAT52TESTE0000000001";

// A line of the layout: the fields at their 1-based positions, blanks between.
std::string Registro(const std::string& Tipo, const std::map<int, std::string>& Campos) {
    std::string l = Tipo;
    // The map hands the fields over in ascending position, so the line grows from left to right
    // whatever order the caller lists them in.
    for (const auto& [pos, texto] : Campos) {
        // Converted before placing, because positions count bytes of the file: the É of JOSÉ takes
        // one byte here and would take two in UTF-8.
        const std::string bytes = rtl::FromUtf8(texto, rtl::TEncoding::Windows1252);
        if (l.size() < static_cast<size_t>(pos - 1)) l.resize(static_cast<size_t>(pos - 1), ' ');
        // At the end of the line replace simply appends; inside it, the bytes already there are
        // overwritten, so a field that is too long would lose its tail to the next one.
        l.replace(static_cast<size_t>(pos - 1), bytes.size(), bytes);
    }
    return l;
}

std::string E01(const std::string& Serie = kSerie) { return Registro("E01", {{4, Serie}}); }
std::string E02(const std::string& CNPJ) { return Registro("E02", {{45, rtl::SomenteNumeros(CNPJ)}}); }
// The same date fills positions 65 and 73, and the time is fixed at 22:15:30. CRZ is the
// reduction's counter, while COO 200 and CRO 1 are the same for each reduction built here.
std::string E12(const char* CRZ, const char* Data, const char* Venda) {
    return Registro("E12", {{47, CRZ}, {53, "000200"}, {59, "000001"}, {65, Data}, {73, Data}, {81, "221530"}, {87, Venda}});
}

// Gives each test a registered printer with no coupons or reductions, in a shared company
// database. SetUp fills bd, ecf and cnpj, which the helpers and the tests then build their queries
// and file lines from.
class ImportacaoCAT52 : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
#ifdef QUARV_TESTE_QT
        ui::qt::InstallForTest(dialogs, "cat52");
#endif
        teste::MesFiscal(*dialogs);
        bd = &teste::BaseEmpresaSPED();
        // The windows opened from the menu find their database through this registration; TearDown
        // takes it away again.
        RegistrarBancoPrincipal([] { return &teste::BaseEmpresaSPED(); });
        LiberarParametros();
        menu = teste::NovoMenuPrincipal([] {
            RegistrarTelasTributos();
            RegistrarTelasLivrosFiscais();
        });
        // Removes what an interrupted run may have left under the same serial number, before the
        // printer is inserted afresh.
        Limpar();
        auto dm = teste::NovoModulo<TDMImpFiscais>(*bd);
        dm->Novo();
        dm->TabelaPrincipal.FieldByName("MODELO")->SetAsInteger(1);
        dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("CAIXA CAT52");
        dm->TabelaPrincipal.FieldByName("NR_SERIE")->SetAsString(kSerie);
        ASSERT_TRUE(dm->Gravar());
        // Kept as text because the queries below paste it straight into their SQL.
        ecf = std::to_string(dm->TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger());
        // Read from the database's own parameters, so that E02(cnpj) passes the company check
        // whichever company the test database holds.
        cnpj = TParametros(bd).GetCNPJCPF();
    }
    // Limpar needs the database, so it runs before the registrations are dropped and before the
    // base class closes down.
    void TearDown() override {
        Limpar();
        LimparRegistrosMenu();
        LiberarParametros();
        RegistrarBancoPrincipal({});
        ui::UiTest::TearDown();
    }
    void Limpar() {
        const std::string serie = std::string("(select IMPFISCAL_ID from IMPFISCAIS where NR_SERIE = '") + kSerie + "')";
        // The printer goes last: the other three statements find their rows through its serial
        // number and would match nothing once it was deleted.
        teste::Executar(*bd, {"delete from CUPOM_FISCAL where IMPFISCAL_ID in " + serie,
                              "delete from REDUCAOZ_TOTAIS where IMPFISCAL_ID in " + serie,
                              "delete from REDUCAOZ where IMPFISCAL_ID in " + serie,
                              std::string("delete from IMPFISCAIS where NR_SERIE = '") + kSerie + "'"});
    }
    static std::string Arquivo(const std::string& Nome, const std::vector<std::string>& Linhas) {
        std::string texto;
        // Lines end in CR LF, so the reading also has to strip the carriage return; otherwise it
        // would stay at the end of each Texto.
        for (const std::string& l : Linhas) texto += l + "\r\n";
        return rtl::teste::GuardarAmostra("cat52", Nome, texto);
    }
    template <class T>
    T& Abrir(const char* Item) {
        menu->Executar(Item);
        ui::Application().ProcessMessages();
        T* f = ui::Screen().FindForm<T>();
        EXPECT_NE(f, nullptr) << Item;
        return *f;
    }
    // The window's import button pressed with the file chosen.
    void Importar(ui::TCustomForm& Form, const std::string& Caminho) {
        // The answer is queued before the click, because the dialog opens and is answered inside
        // the button's handler.
        dialogs->ExpectFile(ui::TDialogKind::OpenFile, {Caminho});
        auto* b = dynamic_cast<ui::TSpeedButton*>(Form.FindComponent("btnImportarCAT52"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Hint(), "Importar CAT-52 / Nota Legal");
        b->Click();
        ui::Application().ProcessMessages();
    }
    // One text for the printer's coupons, in COO order so that two calls can be compared as
    // strings; it is empty when there are none. The coalesce calls matter because a null in a
    // concatenation makes the whole entry null, and list would then leave that coupon out.
    std::string Cupons() {
        return teste::Valor(*bd,
                            "select list(C.COO || ':' || C.CCF || ':' || C.SITUACAO || ':' || C.VALOR_TOTAL || ':' || "
                            "C.VALOR_DESCONTO || ':' || C.VALOR_ACRESCIMO || ':' || coalesce(C.CPFCNPJ_DESTINATARIO, '') "
                            "|| ':' || coalesce(C.NOME_DESTINATARIO, '') || ':' || C.DATA_MOVIMENTO, ' | ') from "
                            "(select * from CUPOM_FISCAL where IMPFISCAL_ID = " + ecf + " order by COO) C");
    }
    // Items in coupon and item order. A service item has no ICMS_CST or ICMS to show, and coalesce
    // keeps it in the list with those places empty.
    std::string Itens() {
        return teste::Valor(*bd,
                            "select list(I.ITEM || ':' || trim(I.COD_ITEM) || ':' || I.DESCRICAO || ':' || I.QUANTIDADE || "
                            "':' || I.VALOR_UNITARIO || ':' || I.VALOR_TOTAL || ':' || trim(I.CODIGO_TOTALIZADOR) || ':' "
                            "|| coalesce(trim(I.ICMS_CST), '') || ':' || I.CFOP || ':' || coalesce(I.ICMS, ''), ' | ') "
                            "from (select I.* from ITEM_CUPOMFISCAL I join CUPOM_FISCAL C on C.ID_CUPOMFISCAL = "
                            "I.ID_CUPOMFISCAL where C.IMPFISCAL_ID = " + ecf + " order by C.COO, I.ITEM) I");
    }
    std::string Reducoes() {
        // DATAHORA_EMISSAO is turned into text before coalesce, so that the empty string can stand
        // in for a missing time; a reduction inserted without one ends in a bare colon.
        return teste::Valor(*bd,
                            "select list(R.CRZ || ':' || R.COO || ':' || R.CRO || ':' || R.DATA || ':' || R.VENDA_BRUTA || "
                            "':' || R.GRANDE_TOTAL || ':' || coalesce(R.DATAHORA_EMISSAO || '', ''), ' | ') from (select * from REDUCAOZ "
                            "where IMPFISCAL_ID = " + ecf + " order by CRZ) R");
    }
    std::string Totais() {
        return teste::Valor(*bd,
                            "select list(trim(CODIGO_TOTALIZADOR) || ':' || VALOR, ' ') from (select * from "
                            "REDUCAOZ_TOTAIS where IMPFISCAL_ID = " + ecf + " order by CODIGO_TOTALIZADOR)");
    }
    db::TIBDatabase* bd = nullptr;
    TMenuPrincipal* menu = nullptr;
    std::string ecf, cnpj;
};

// A day's coupons: the discount as an amount, quantity and price with the
// decimals the file gives, a service item, a cancelled item removed (and one
// never stored not added), a cancelled coupon, the buyer's CPF formatted.
TEST_F(ImportacaoCAT52, CouponsAndItemsImportedThroughTheWindowAndASecondImportChangesNothing) {
    const std::string dia = "20250310";
    // Decimais "32" means three decimals in the quantity and two in the price: 0001500 reads as
    // 1.5 and 00001999 as 19.99. The net value at 210 has two decimals of its own.
    auto item = [](const char* COO, const char* Item, const char* Codigo, const char* Descricao, const char* Qtd,
                   const char* Preco, const char* Liquido, const char* Totalizador, const char* Decimais,
                   const char* Cancelado = "N") {
        return Registro("E15", {{47, COO},          {59, Item},        {62, Codigo},     {76, Descricao},
                                {176, Qtd},         {183, "UN"},       {186, Preco},     {194, "00000000"},
                                {202, "00000000"},  {210, Liquido},    {224, Totalizador}, {231, Cancelado},
                                {266, Decimais}});
    };
    // The two items that survive, 29.98 and 20.00, add up to the 49.98 at position 67 of their
    // E14. Item 003 appears twice, sold and then cancelled, while item 004 appears just as a
    // cancellation.
    const std::vector<std::string> linhas = {
        E01(), E02(cnpj), E12("000012", dia.c_str(), "00000000004848"),
        Registro("E14", {{24, " "}, {45, "01"}, {47, "000051"}, {53, "000101"}, {67, "00000000004998"},
                         {81, "0000000000150"}, {94, "V"}, {95, "0000000000000"}, {108, "V"}, {123, "N"},
                         {138, "JOSÉ DA SILVA"}, {178, "00011144477735"}}),
        item("000101", "001", "1001", "ARROZ TIPO 1 5KG", "0001500", "00001999", "00000000002998", "01T1800", "32"),
        item("000101", "002", "SERV01", "INSTALAÇÃO", "0001000", "00002000", "00000000002000", "02S0500", "32"),
        item("000101", "003", "1002", "FEIJAO", "0001000", "00000500", "00000000000500", "F1", "32"),
        item("000101", "003", "1002", "FEIJAO", "0001000", "00000500", "00000000000500", "F1", "32", "S"),
        item("000101", "004", "1002", "FEIJAO", "0001000", "00000500", "00000000000500", "F1", "32", "S"),
        Registro("E14", {{47, "000052"}, {53, "000102"}, {67, "00000000000000"}, {94, "V"}, {108, "V"}, {123, "S"}}),
    };
    const std::string caminho = Arquivo("cupons.txt", linhas);
    auto dm = teste::NovoModulo<TDMCupomFiscal>(*bd);
    // Set up under the same item name that Abrir runs next, so it has to come first.
    teste::TelaNoModulo<TFormCupomFiscal>("CuponsFiscais1", dm.get());
    auto& f = Abrir<TFormCupomFiscal>("CuponsFiscais1");
    Importar(f, caminho);
    // The service item's CFOP is a company parameter, so the expected text takes it from there
    // instead of fixing a number.
    const std::string servicos = std::to_string(TParametros(bd).GetCFOPServicos());
    const std::string cupons = Cupons(), itens = Itens();
    // The discount 0000000000150 of type V is an amount, 1.50, and VALOR_TOTAL stays at the file's
    // 49.98 without it being taken off. The S at position 123 of the second E14 gives SITUACAO 1.
    EXPECT_EQ(cupons,
              "101:51:0:49.98:1.50:0.00:111.444.777-35:JOSÉ DA SILVA:2025-03-10 | 102:52:1:0.00:0.00:0.00:::2025-03-10");
    // The total 29.98 is the file's own net value; 1.5 times 19.99 would be 29.985. T1800 gives
    // CST 000 and 18 percent, while S0500 leaves both empty.
    EXPECT_EQ(itens, "1:1001:ARROZ TIPO 1 5KG:1.5000:19.9900:29.98:T1800:000:5102:18.0000 | "
                     "2:SERV01:INSTALAÇÃO:1.0000:20.0000:20.00:S0500::" + servicos + ":");
    // The discount spread over the items.
    EXPECT_EQ(teste::Valor(*bd, "select sum(I.RATEIO_DESCONTO) || '' from ITEM_CUPOMFISCAL I join CUPOM_FISCAL C on "
                                "C.ID_CUPOMFISCAL = I.ID_CUPOMFISCAL where C.IMPFISCAL_ID = " + ecf),
              "1.50");
    Importar(f, caminho);
    EXPECT_EQ(Cupons(), cupons);
    EXPECT_EQ(Itens(), itens);
    // The window is freed while dm, handed over above as a bare pointer, still exists.
    ui::Free(&f);
}

// A reduction whose CRZ follows a stored one takes its grand total; its
// totalisers by normalised code; a second import changes nothing.
TEST_F(ImportacaoCAT52, ReductionsAndTotalisersImportedThroughTheWindow) {
    // CRZ 11 with a grand total of 1000 is the stored neighbour that the file's CRZ 12 continues
    // from.
    teste::Executar(*bd, {"insert into REDUCAOZ (IMPFISCAL_ID, DATA, COO, CRZ, CRO, VENDA_BRUTA, GRANDE_TOTAL) values "
                          "(" + ecf + ", '2025-03-09', 150, 11, 1, 100, 1000)"});
    // The last E13 names CRZ 000099, which has no E12 in the file, and its I1 must not turn up
    // among the totals. F1 carries zero and is expected to be stored all the same.
    const std::string caminho =
        Arquivo("reducoes.txt", {E01(), E02(cnpj), E12("000012", "20250310", "00000000004848"),
                                 Registro("E13", {{47, "000012"}, {53, "01T1800"}, {60, "0000000002998"}}),
                                 Registro("E13", {{47, "000012"}, {53, "02S0500"}, {60, "0000000002000"}}),
                                 Registro("E13", {{47, "000012"}, {53, "F1     "}, {60, "0000000000000"}}),
                                 Registro("E13", {{47, "000099"}, {53, "I1     "}, {60, "0000000000100"}})});
    auto dm = teste::NovoModulo<TDMReducaoZ>(*bd);
    teste::TelaNoModulo<TFormReducaoZ>("ReduoZ1", dm.get());
    auto& f = Abrir<TFormReducaoZ>("ReduoZ1");
    Importar(f, caminho);
    const std::string reducoes = Reducoes(), totais = Totais();
    // 1000.00 plus the day's gross sale of 48.48 gives 1048.48. The stored reduction 11 has to
    // come through untouched.
    EXPECT_EQ(reducoes, "11:150:1:2025-03-09:100.00:1000.00: | "
                        "12:200:1:2025-03-10:48.48:1048.48:2025-03-10 22:15:30.0000");
    EXPECT_EQ(totais, "F1:0.00 S0500:20.00 T1800:29.98");
    // Adding the sale a second time would show here as a grand total of 1096.96.
    Importar(f, caminho);
    EXPECT_EQ(Reducoes(), reducoes);
    EXPECT_EQ(Totais(), totais);
    ui::Free(&f);
}

// Each file that stops an import, with valid lines before the fault: the
// message, and nothing written.
TEST_F(ImportacaoCAT52, ABadFileIsRefusedWholeWithItsMessage) {
    const std::string cupom = Registro("E14", {{47, "000051"}, {53, "000101"}, {67, "00000000001000"}, {94, "V"}, {108, "V"}});
    const std::string z = E12("000012", "20250310", "00000000001000");
    // Written formatted because the messages quote the number that way; E02 strips it to digits
    // for the file. It has to differ from the test company's own number.
    const std::string outra = "11.444.777/0001-61";
    // Occupies 2025-03-11 with CRZ 30, so that the last case, CRZ 31 on the same day, collides
    // with it.
    teste::Executar(*bd, {"insert into REDUCAOZ (IMPFISCAL_ID, DATA, COO, CRZ, CRO, VENDA_BRUTA, GRANDE_TOTAL) values "
                          "(" + ecf + ", '2025-03-11', 150, 30, 1, 0, 0)"});
    struct Caso {
        const char* nome;
        bool reducoes;
        std::vector<std::string> linhas;
        std::string mensagem;
    };
    // In cupom-sem-E12 the E12 is present but comes after the coupon, so the order of the lines is
    // what fails. In linha-antes-do-E01 the quoted serial is empty because positions 4 to 23 of an
    // E02 are blank. The bad date 20251332, month 13 and day 32, stands on the fifth line, as its
    // message says. The coupon and reduction imports word the company message differently, hence a
    // case for each.
    const std::vector<Caso> casos = {
        {"serie-desconhecida", false, {E01("NAOEXISTE"), E02(cnpj), z, cupom}, "ECF 'NAOEXISTE' não localizada"},
        {"linha-antes-do-E01", false, {E02(cnpj), E01(), z, cupom}, "ECF '' não localizada"},
        {"outra-empresa", false, {E01(), z, cupom, E02(outra)}, "CNPJ '" + outra + "' não corresponde com empresa atual"},
        {"cupom-sem-E12", false, {E01(), E02(cnpj), cupom, z}, "Registro E12 não encontrado"},
        {"data-invalida", false, {E01(), E02(cnpj), z, cupom, E12("000013", "20251332", "0")},
         "Data inválida no registro E12 (linha 5)"},
        {"serie-desconhecida-z", true, {E01("NAOEXISTE"), z}, "ECF 'NAOEXISTE' não localizada"},
        {"outra-empresa-z", true, {E01(), z, E02(outra)}, "CNPJ/CPF '" + outra + "' não corresponde com empresa atual"},
        {"dia-de-outra-reducao", true, {E01(), z, E12("000031", "20250311", "0")},
         "Redução Z já lançada para esta combinação ECF (" + ecf + ") / Data (11/03/2025)"},
    };
    auto cupons = teste::NovoModulo<TDMCupomFiscal>(*bd);
    auto reducoes = teste::NovoModulo<TDMReducaoZ>(*bd);
    // Not empty: it holds the reduction inserted above, which must still be there unchanged after
    // each case.
    const std::string antes = Reducoes();
    for (const Caso& c : casos) {
        const std::string caminho = Arquivo(std::string(c.nome) + ".txt", c.linhas);
        try {
            // Called on the modules directly, not through the button, so that the exception
            // reaches this test instead of being shown by MostrandoErro.
            if (c.reducoes) ImportarReducoesZCAT52(*reducoes, caminho);
            else cupons->ImportarCAT52(caminho);
            // Reached when the import returns normally. ADD_FAILURE does not leave the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem) << c.nome;
        }
        // Checked inside the loop, so that rows left behind are reported under the case that wrote
        // them.
        EXPECT_EQ(Cupons(), "") << c.nome;
        EXPECT_EQ(Reducoes(), antes) << c.nome;
    }
    try {
        cupons->ImportarCAT52("/nao/existe.txt");
        ADD_FAILURE() << "a missing file";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Arquivo '/nao/existe.txt' não encontrado.");
    }
}

// With the deletion setting a day imported again is rebuilt from the file:
// its other coupons go, another day's stay. A percentage discount carries two
// decimals (1000 is 10%) and the surcharge percentage applies after it.
TEST_F(ImportacaoCAT52, TheDeletionSettingRebuildsTheDay) {
    // Leaves out the CCF, the buyer and the cancellation mark; those positions are blank or past
    // the end of the line, and both read as blanks.
    auto cupom = [](const char* COO, const char* Total, const char* Desconto, const char* TipoD, const char* Acrescimo,
                    const char* TipoA) {
        return Registro("E14", {{53, COO}, {67, Total}, {81, Desconto}, {94, TipoD}, {95, Acrescimo}, {108, TipoA}});
    };
    const std::string zero = "0000000000000";
    auto dm = teste::NovoModulo<TDMCupomFiscal>(*bd);
    // Imported before the setting is switched on, leaving coupon 90 on 9 March and coupon 101 on
    // 10 March for the second file to meet.
    dm->ImportarCAT52(Arquivo("dias.txt", {E01(), E02(cnpj), E12("000011", "20250309", "0"),
                                           cupom("000090", "00000000001000", zero.c_str(), "V", zero.c_str(), "V"),
                                           E12("000012", "20250310", "0"),
                                           cupom("000101", "00000000001000", zero.c_str(), "V", zero.c_str(), "V")}));
    GravarConfiguracao("cupomfiscal.excluir_cupons_ao_importar_cat52", 1, rtl::Variant(1), bd);
    // Puts the setting back to 0 from a destructor, so that an exception from the second import
    // does not leave it on for the tests that follow in the same database.
    struct Repor {
        db::TIBDatabase* bd;
        ~Repor() { GravarConfiguracao("cupomfiscal.excluir_cupons_ao_importar_cat52", 1, rtl::Variant(0), bd); }
    } repor{bd};
    dm->ImportarCAT52(Arquivo("dia-novo.txt", {E01(), E02(cnpj), E12("000012", "20250310", "0"),
                                               cupom("000103", "00000000010000", "0000000001000", "P",
                                                     "0000000000500", "P")}));
    // On a total of 100.00 the 10 percent discount is 10.00, and the surcharge 0000000000500, 5
    // percent, is taken on the remaining 90.00: 4.50, where 5.00 would mean it was applied to the
    // full total. Coupon 101 is gone and 90, from the day before, remains.
    EXPECT_EQ(teste::Valor(*bd, "select list(COO || ':' || DATA_MOVIMENTO || ':' || VALOR_DESCONTO || ':' || "
                                "VALOR_ACRESCIMO, ' ') from (select * from CUPOM_FISCAL where IMPFISCAL_ID = " + ecf +
                                " order by COO)"),
              "90:2025-03-09:0.00:0.00 103:2025-03-10:10.00:4.50");
}

TEST(ImportacaoCAT52Campos, TotalisersAndBuyerDocumentsNormalised) {
    EXPECT_EQ(cat52::NormalizarTotalizador("01T1800"), "T1800");
    EXPECT_EQ(cat52::NormalizarTotalizador("02S0500"), "S0500");
    EXPECT_EQ(cat52::NormalizarTotalizador("F1     "), "F1");
    // The third character is neither S nor T, so the code keeps its two leading digits.
    EXPECT_EQ(cat52::NormalizarTotalizador("01X1800"), "01X1800");
    // 00000000000191 passes as a CPF and as a CNPJ, and the CPF is tried first. 12345678901234 is
    // too long for a CPF and fails the CNPJ check digits, so it comes back unformatted.
    for (const auto& [texto, esperado] : std::vector<std::pair<std::string, std::string>>{
             {"              ", ""},
             {"00000000000000", ""},
             {"00011144477735", "111.444.777-35"},
             {"11222333000181", "11.222.333/0001-81"},
             {"00000000000191", "000.000.001-91"},
             {"12345678901234", "12345678901234"}})
        EXPECT_EQ(cat52::NormalizarCPFCNPJ(texto), esperado) << texto;
}

}  // namespace
