#pragma once
// The dialog a new CT-e correction letter is written in; the legal notice on
// what a letter may correct shows every time it opens.
#include "framework/UnitMDialogo.h"
#include "platform/db/DB.h"

namespace quarv {

class TDMCartaCorrecaoCTe;
class TFrameCartaCorrecaoCTe;

class TdlgCartaCorrecaoCTe : public TdlgModelo {
public:
    explicit TdlgCartaCorrecaoCTe(ui::TComponent* AOwner = nullptr);

    void SetModuloCarta(TDMCartaCorrecaoCTe* DM);
    void FormShow();

    db::TDataSource dsCartaCorrecao;
    db::TDataSource dsItens;
    TFrameCartaCorrecaoCTe* FrameCCCTe;
};

}  // namespace quarv
