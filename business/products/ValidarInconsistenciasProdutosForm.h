#pragma once
// "Validar inconsistências": the active products whose NCM is missing, not
// in the reference table or past its validity; the list printed, a product
// opened in its register, and one corrected NCM written into many at once.
#include <string>

#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TBitBtn;
class TButton;
class TDBGrid;
class TMenuItem;
class TPopupMenu;
class TProgressBar;
}  // namespace ui

namespace quarv {

class TFormValidarInconsistenciasProdutos : public ui::TForm {
public:
    explicit TFormValidarInconsistenciasProdutos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* bd = nullptr);

    db::TClientDataSet cdsProdutos;   // CODIGO, DESCRICAO, MENSAGEM of each product listed
    db::TDataSource dsProdutos;
    ui::TDBGrid* grdProdutos = nullptr;
    ui::TProgressBar* pbProgresso = nullptr;
    ui::TBitBtn* btnIniciar = nullptr;   // "Iniciar" / "Parar" (its Tag: 0 / 1)
    ui::TButton* btnImprimir = nullptr;
    ui::TButton* btnFechar = nullptr;
    ui::TPopupMenu* MenuGrade = nullptr;
    ui::TMenuItem* NCM1 = nullptr;       // "&NCM..."

    // The NCM rule of registers/NCMVigente.h ("00000000" on a service only).
    static bool NCMValido(const std::string& NCM, db::TIBDatabase* bd = nullptr, bool servico = false);

    void btnIniciarClick();
    void btnImprimirClick();
    void grdProdutosDblClick();
    // The NCM asked once, written into the selected products in one
    // transaction with an audit row each.
    void NCM1Click();

private:
    void alternarBotaoIniciar(bool Iniciado);
    void atualizarBotoes();
    db::TIBDatabase* FBancoDados;
    bool FParar = false;
};

// Opens the window modally (the product register's "Validar Inconsistências").
void MostrarValidarInconsistenciasProdutos(db::TIBDatabase* bd = nullptr);

}  // namespace quarv
