// The collection filter frame: the number as typed, with no query.
#include "framework/filtroCobranca.h"

#include <gtest/gtest.h>

#include "platform/ui/UiTest.h"

using namespace quarv;

namespace teste_cobranca {

class FiltroCobranca : public ui::UiTest {};

TEST_F(FiltroCobranca, ComoDigitada) {
    auto* f = ui::New<TFrameFiltroCobranca>(nullptr);
    EXPECT_EQ(f->GetNumero(), 0);
    f->edCobranca->SetValor(4321);
    EXPECT_EQ(f->GetNumero(), 4321) << "no check of the number typed";
    EXPECT_EQ(f->edCobranca->Text(), "0004321");
    f->Limpar();
    EXPECT_EQ(f->GetNumero(), 0);
    ui::Free(f);
}

}  // namespace teste_cobranca
