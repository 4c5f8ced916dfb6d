/*
 * Tests the date-range frame on a form, with ini and fin as its target variables. The first tests
 * cover empty ends, error messages and change notices through Validar and the setters. A longer
 * one types and pastes generated dates into the focused box and compares the parsed result with
 * the expected one. The last checks the layout of the one-line variants.
 */
#include "framework/filtroDataIniFin.h"

#include <gtest/gtest.h>

#include <random>

#include "framework/filtroDataIniFimHLabelTop.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/DatasDigitadas.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

class FiltroData : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        form = ui::New<ui::TForm>(nullptr);
        frame = new TframeFiltroDataIniFin(form);
        frame->SetParent(form);
        frame->DataInicial = &ini;
        frame->DataFinal = &fin;
    }
    void TearDown() override {
        ui::Free(form);
        ui::UiTest::TearDown();
    }
    // Sets the text of both boxes without validating, so each test chooses its own flags.
    void Datas(const char* a, const char* b) {
        frame->edDataINI->SetText(a);
        frame->edDataFIN->SetText(b);
    }
    ui::TForm* form = nullptr;
    TframeFiltroDataIniFin* frame = nullptr;
    // Neither 0 nor a date used below, so a value left unwritten shows up.
    rtl::TDateTime ini = -1, fin = -1;
};

TEST_F(FiltroData, DatasVaziasExigidasOuPreenchidas) {
    EXPECT_EQ(frame->GetCaption(), "Data");
    EXPECT_FALSE(frame->PermitirVazio());
    try {
        frame->Validar(false, false);
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        // Both ends are empty, but the initial one is checked first and its exception ends the
        // call.
        EXPECT_STREQ(e.what(), "Informe a data inicial");
    }
    EXPECT_TRUE(frame->Validar(true, false));
    EXPECT_DOUBLE_EQ(ini, -657434.0);
    EXPECT_DOUBLE_EQ(fin, 2958465.99999);
    EXPECT_TRUE(frame->Validar(false, true)) << "not required";
    // The call before left the earliest date here, so 0 proves that Validar resets its targets.
    EXPECT_EQ(ini, 0);

    Datas("01/03/2024", "");
    try {
        frame->Validar(false, false);
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Informe a data final");
    }
    // Both boxes are parsed before the required checks, so the initial date is kept although the
    // final one raised.
    EXPECT_DOUBLE_EQ(ini, rtl::EncodeDate(2024, 3, 1)) << "parsed before the raise";

    frame->SetPermitirVazio(true);
    // Same texts as in the call that raised: with PermitirVazio on, the empty final date becomes
    // the latest one even with both flags false.
    EXPECT_TRUE(frame->Validar(false, false));
    EXPECT_DOUBLE_EQ(fin, DataMaximaFiltro);
    EXPECT_DOUBLE_EQ(frame->GetDataFinal(), DataMaximaFiltro);
    frame->Limpar();
    EXPECT_DOUBLE_EQ(frame->GetDataInicial(), DataMinimaFiltro);
    frame->SetPermitirVazio(false);
    // The box is still empty; only the switch changed, and the getter goes from the open end to 0.
    EXPECT_EQ(frame->GetDataInicial(), 0);
}

TEST_F(FiltroData, ErrosMostradosEmOrdemSemExcecao) {
    Datas("10/03/2024", "09/03/2024");
    dialogs->ExpectMessage("Data final não pode ser inferior à data inicial", ui::mrOk, ui::mtError);
    EXPECT_FALSE(frame->Validar(false, true));
    // A wrong order makes the result false but leaves both dates as typed.
    EXPECT_DOUBLE_EQ(ini, rtl::EncodeDate(2024, 3, 10));
    EXPECT_DOUBLE_EQ(fin, rtl::EncodeDate(2024, 3, 9));

    // Neither day exists, so both messages come, initial first. The order message does not follow,
    // because the final date is still 0 when the two are compared.
    Datas("31/02/2024", "45/01/2024");
    dialogs->ExpectMessage("Data inicial inválida!", ui::mrOk, ui::mtError)
        .ExpectMessage("Data final inválida!", ui::mrOk, ui::mtError);
    EXPECT_FALSE(frame->Validar(true, true));
    EXPECT_DOUBLE_EQ(ini, DataMinimaFiltro) << "an unparsed end is open when filling";

    Datas("10/03/2024", "10/03/2024");
    EXPECT_TRUE(frame->Validar(false, false)) << "one day";
}

TEST_F(FiltroData, DatasDefinidasEAvisoDeMudanca) {
    int mudancas = 0;
    frame->SetOnChange([&](ui::TObject* s) {
        EXPECT_EQ(s, frame);
        ++mudancas;
    });
    // The 15:30 is lost: the box shows just the day, and the getter below returns midnight of
    // 25/12/2023.
    frame->SetDataInicial(rtl::EncodeDateTime(2023, 12, 25, 15, 30, 0, 0));
    frame->SetDataFinal(rtl::EncodeDate(2024, 1, 5));
    EXPECT_EQ(frame->edDataINI->Text(), "25/12/2023");
    EXPECT_DOUBLE_EQ(frame->GetDataInicial(), rtl::EncodeDate(2023, 12, 25));
    EXPECT_DOUBLE_EQ(frame->GetDataFinal(), rtl::EncodeDate(2024, 1, 5));
    // One notice for each setter call; reading the dates adds none.
    EXPECT_EQ(mudancas, 2);
    frame->SetTitulo("Emissão");
    EXPECT_EQ(frame->lblData->Caption(), "Emissão");
    EXPECT_EQ(frame->GetCaption(), "Emissão");
}

// A date typed key by key into the focused box, or pasted there, reads as
// the rule of typed dates reads its text (each part chosen apart, the date
// worked out from the rule's statement): a "/" typed after a day or month
// of one digit moves to the next part, "1/2/27" is 01/02/2027 and
// "01102027" 01/10/2027, never the digits shifted into another part.
TEST_F(FiltroData, EveryFormOfADateTypedOrPastedIntoTheFocusedBoxReadsByTheRule) {
    // The form must be on screen for the box to take the focus, which the typed and pasted keys go
    // to.
    form->Show();
    TEdicaoData* ed = frame->edDataINI;
    ed->SetFocus();
    ASSERT_EQ(form->ActiveControl(), ed);
    // A fixed seed gives the same dates on each run, so a failure can be repeated.
    std::mt19937 gerador(20270108);
    for (int i = 0; i < 600; ++i) {
        const rtl::teste::TDataDigitada c = rtl::teste::DataDigitadaAoAcaso(gerador);
        // Each of the 600 texts is entered twice, typed and then pasted, which makes 1200
        // readings.
        for (const bool colado : {false, true}) {
            // Emptied and selected again before each entry, so nothing of the previous date mixes
            // with the new one.
            ed->SetText("");
            ed->SelectAll();
            if (colado) {
                ui::Clipboard().SetAsText(c.Texto);
                ui::SendKeyDown(form, 'V', ui::ssCtrl);
            } else {
                ui::TypeText(form, c.Texto);
            }
            rtl::TDateTime d = -1;
            // Generated texts include invalid ones, so acceptance is compared first and the value
            // only for a valid date. The message adds the text the box ended up with.
            ASSERT_EQ(ed->TentarData(d), c.Valida) << c.Texto << (colado ? " colado" : " digitado") << ": " << ed->Text();
            if (c.Valida) {
                ASSERT_EQ(d, c.Data) << c.Texto << (colado ? " colado" : " digitado") << ": " << ed->Text();
            }
        }
    }
    // As shown: the parts typed short, zeros before them.
    ed->SetText("");
    ui::TypeText(form, "1/2/27");
    // The day and month gain their zeros, while the two-digit year leaves two blanks, keeping the
    // text at ten characters.
    EXPECT_EQ(ed->Text(), "01/02/27  ");
    // A box of a date that books money takes the dates from 1900 to 2099.
    ed->DataDeDinheiro = true;
    // The cases sit on both sides of each limit: 31/12/1899 is refused and 01/01/1900 taken,
    // 31/12/2099 taken and 01/01/2100 refused. Year 0027 shows that four typed digits are not read
    // as 2027.
    for (const auto& [texto, aceita] : {std::pair{"01/01/1900", true}, std::pair{"31/12/2099", true},
                                        std::pair{"31/12/1899", false}, std::pair{"01/10/0027", false},
                                        std::pair{"01/01/2100", false}}) {
        ed->SetText(texto);
        rtl::TDateTime d = 0;
        EXPECT_EQ(ed->TentarData(d), aceita) << texto;
    }
}

TEST_F(FiltroData, VariantesDeUmaLinha) {
    // Only sizes, positions and captions are read, so these frames need an owner but no parent.
    auto* h = new TFrameFiltroDataIniFimHLabelTop(form);
    EXPECT_EQ(h->Width(), 207);
    EXPECT_EQ(h->Height(), 38);
    // 114 comes from the caption-on-top layout, which runs after the one-line constructor and
    // replaces its 182, the value checked for the plain variant below.
    EXPECT_EQ(h->edDataFIN->Left(), 114);
    EXPECT_EQ(h->GetCaption(), "Data");
    EXPECT_EQ(h->lblA->Caption(), "a");
    auto* linha = new TframeFiltroDataIniFinH(form);
    EXPECT_EQ(linha->lblData->Caption(), "Data:");
    EXPECT_EQ(linha->lblDataIni->Caption(), "");
    EXPECT_EQ(linha->edDataFIN->Left(), 182);
}

}  // namespace
