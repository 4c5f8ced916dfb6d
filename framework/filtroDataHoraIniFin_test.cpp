/*
 * Runs the date and hour filter on a form, with the fixture's ini and fin as its target variables.
 * The one test sets the boxes, calls Validar, and checks both the values written and the error
 * messages shown.
 */
#include "framework/filtroDataHoraIniFin.h"

#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

class FiltroDataHora : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        form = ui::New<ui::TForm>(nullptr);
        frame = new TFrameFiltroDataHoraIniFin(form);
        frame->SetParent(form);
        frame->DataInicial = &ini;
        frame->DataFinal = &fin;
        frame->Limpar();
    }
    void TearDown() override {
        ui::Free(form);
        ui::UiTest::TearDown();
    }
    ui::TForm* form = nullptr;
    TFrameFiltroDataHoraIniFin* frame = nullptr;
    // Starting at -1 tells a variable that was never written from one set to 0.
    rtl::TDateTime ini = -1, fin = -1;
};

// A period from its first second to its last; bad hours and an end before
// the start get their messages.
TEST_F(FiltroDataHora, HorasDoPeriodo) {
    EXPECT_EQ(frame->edHoraINI->Text(), "00:00");
    EXPECT_EQ(frame->edHoraFIN->Text(), "23:59");
    frame->edDataINI->SetText("05/03/2026");
    frame->edDataFIN->SetText("05/03/2026");
    frame->edHoraINI->SetText("08:00");
    frame->edHoraFIN->SetText("17:30");
    EXPECT_TRUE(frame->Validar(true, false)) << "the flags change nothing";
    // 08:00 counts from its first second, while 17:30 below runs to 17:30:59; that sum is compared
    // with a tolerance for floating-point rounding.
    EXPECT_DOUBLE_EQ(ini, rtl::EncodeDate(2026, 3, 5) + rtl::EncodeTime(8, 0, 0, 0));
    EXPECT_NEAR(fin, rtl::EncodeDate(2026, 3, 5) + rtl::EncodeTime(17, 30, 59, 0), 1e-9);

    struct Caso {
        const char *HoraIni, *HoraFin;
        std::vector<const char*> Mensagens;
    };
    // The dates stay at 05/03/2026 from above, so the hours alone make each case fail. The third
    // case has two bad hours and expects both messages from a single call; the last has valid
    // hours in the wrong order.
    for (const Caso& c : std::vector<Caso>{{"25:00", "17:30", {"Hora inicial inválida"}},
                                           {"08:00", "  :  ", {"Hora final inválida"}},
                                           {"9", "99:99", {"Hora inicial inválida", "Hora final inválida"}},
                                           {"18:00", "17:30", {"Hora final não pode ser inferior a data inicial"}}}) {
        frame->edHoraINI->SetText(c.HoraIni);
        frame->edHoraFIN->SetText(c.HoraFin);
        // Messages are queued before the call that shows them, and Pending at 0 afterwards proves
        // that each one appeared.
        for (const char* m : c.Mensagens) dialogs->ExpectMessage(m, ui::mrOk, ui::mtError);
        EXPECT_FALSE(frame->Validar()) << c.HoraIni << " " << c.HoraFin;
        EXPECT_EQ(dialogs->Pending(), 0u) << c.HoraIni;
    }
    // Empty dates hold just the hours.
    frame->Limpar();
    // An empty date counts as 0, so the start is 0 + 00:00:00 and the end 0 + 23:59:59, just under
    // 1.
    EXPECT_TRUE(frame->Validar());
    EXPECT_DOUBLE_EQ(ini, 0);
    EXPECT_NEAR(fin, rtl::EncodeTime(23, 59, 59, 0), 1e-9);
}

}  // namespace
