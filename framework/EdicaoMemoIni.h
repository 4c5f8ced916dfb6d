#pragma once
// A memo whose text can be saved under a description and loaded again from
// the INI files: read from the all-users file, then the user's file in the
// shared section, then the user's file in the section it writes to; saved
// to the user's file only.
#include <string>

#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// The lines saved under the description, as one text (lines joined by
// line breaks).
std::string LerLinhasIni(const std::string& Descricao, const std::string& Secao, const std::string& SecaoGravacao,
                         const std::string& Prefixo);

class TFrameEdicaoMemoIni : public ui::TFrame {
public:
    explicit TFrameEdicaoMemoIni(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lblCaption;
    ui::TSpeedButton* btnCarregar;
    ui::TSpeedButton* btnSalvar;
    ui::TSpeedButton* btnImportar;
    ui::TMemo* mmMemo;

    void Inicializar(const std::string& Caption, const std::string& Secao, const std::string& SecaoGravacao,
                     const std::string& Prefixo);
    void Carregar(const std::string& Descricao);
    void Gravar(const std::string& Descricao);
    void Limpar() { mmMemo->Clear(); }
    const rtl::TStringList& GetLinhas() const { return mmMemo->Lines(); }
    // The owner's menu that "importar" drops down; none hides the button.
    void SetMenuImportar(ui::TPopupMenu* menu);
    const std::string& UltimaDescricao() const { return FDescricao; }

    void btnCarregarClick();
    void btnSalvarClick();

private:
    std::string FCaption, FSecao, FSecaoGravacao, FPrefixo, FDescricao;
    ui::TPopupMenu* FMenuImportar = nullptr;
};

}  // namespace quarv
