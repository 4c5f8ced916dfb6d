#include "common/Progresso.h"

#include <gtest/gtest.h>

#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

class Progresso : public ui::UiTest {};

TEST_F(Progresso, AvancaAteUmAlemDoMaximo) {
    TFProgresso* f = TFProgresso::Inicializar("Processando", 2, false);
    EXPECT_EQ(f->Caption(), "Em execução...");
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->lblStatus->Caption(), "Processando");
    EXPECT_FALSE(f->btnParar->Visible());
    EXPECT_EQ(f->pbBarra->Width(), 350 - 16);
    f->SetProgresso(2);
    EXPECT_TRUE(f->IncProgresso()) << "at the maximum it still advances once";
    EXPECT_EQ(f->Progresso(), 3);
    EXPECT_FALSE(f->IncProgresso());
    EXPECT_EQ(f->Progresso(), 3);
    f->SetHabilitarParar(true);
    EXPECT_TRUE(f->btnParar->Visible());
    EXPECT_EQ(f->pbBarra->Width(), f->btnParar->Left() - 16);
    delete f;
}

TEST_F(Progresso, ParadaLevantaNoProximoAvanco) {
    struct Caso {
        TTipoParadaProgresso tipo;
        const char* texto;
    };
    for (const Caso c : {Caso{ppUsuario, "Processo interrompido pelo usuário"},
                         Caso{ppSistema, "Processo interrompido pelo sistema"}}) {
        TFProgresso f(nullptr, "x");
        f.SetMaxValue(10);
        f.SetHabilitarParar(true);
        f.SetTipoParada(c.tipo);
        f.btnParar->Click();   // before any advance
        EXPECT_TRUE(f.Parar());
        f.SetStatus("still no stop here");
        try {
            f.IncProgresso();
            ADD_FAILURE() << "no stop";
        } catch (const EProcessoInterrompido& e) {
            EXPECT_STREQ(e.what(), c.texto);
        }
    }
}

}  // namespace
