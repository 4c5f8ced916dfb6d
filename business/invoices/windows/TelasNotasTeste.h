#pragma once
// For the tests of the fiscal-note windows: the issuing tests' database
// (a company in São Paulo, clients, products, sales) named as the program's
// main connection, the program's folders in a temporary folder, no notes
// and no remembered numbers. Include only from *_test.cpp files.
#include <gtest/gtest.h>

#include <string>

#include "business/invoices/windows/NotasFiscais.h"
#include "common/MenuPrincipal.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "platform/ui/UiTest.h"
#include "registers/ContatosForm.h"
#include "registers/TextosForm.h"

namespace quarv::teste {

// The windows' part of the set-up: the database as the program's main
// connection, no notes, no remembered numbers, a master user.
inline void PrepararTelasNotas(db::TIBDatabase& bd) {
    RegistrarBancoPrincipal([&bd] { return &bd; });
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS", "delete from NFE_CODIGO",
                  "delete from CONFIGURACAO where NOME starting with 'notafiscal.' or NOME starting with "
                  "'nfce.' or NOME starting with 'notasfiscais.'",
                  "delete from TEXTOS where CODIGO between 9800 and 9899"});
    LimparUsuario(Usuario);
    Usuario.Codigo = 9902;
    Usuario.Nome = "ANA VENDEDORA";
    Usuario.Master = 1;
}

// A main form with the program's menu, the notes' windows and the registers
// they open (the texts', the people's) registered as the program registers
// them.
inline TMenuPrincipal* MenuDasNotas() {
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    RegistrarTelasNotasFiscais();
    RegistrarTela<TFormTextos>("Textos1");
    RegistrarTela<TFormContatos>("Pessoas1");
    return menu;
}

// The window of type T that the main menu's item opens, as a user opens it.
template <class T>
T* AbrirTelaNotasPeloMenu(const std::string& Item) {
    MenuDasNotas()->Executar(Item);
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* f = dynamic_cast<T*>(ui::Screen().Forms(i))) return f;
    return nullptr;
}

inline void EncerrarTelasNotas() {
    RegistrarBancoPrincipal(nullptr);
    LimparUsuario(Usuario);
}

class TelasNotasTeste : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<TPastasTemporarias>();
        bd = &BaseEmissao();
        PrepararTelasNotas(*bd);
    }
    void TearDown() override {
        EncerrarTelasNotas();
        pastas.reset();
        ui::UiTest::TearDown();
    }
    std::string Cfg(const std::string& nome) {
        return Valor(*bd, "select VALOR from CONFIGURACAO where NOME = '" + nome + "'");
    }
    int Notas() { return std::stoi(Valor(*bd, "select count(*) from NOTASFISCAIS")); }
    std::unique_ptr<TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
};

}  // namespace quarv::teste
