#pragma once
// The correction-letter dialog: date, number, the text with its limit and a
// counter, and the protocol and registration time once registered. The legal
// notice on what a letter may correct shows every time it opens.
#include "framework/UnitMDialogo.h"
#include "platform/db/DB.h"

namespace ui {
class TLabel;
class TDBEdit;
class TDBMemo;
}  // namespace ui

namespace quarv {

class TDMCartaCorrecao;

// The characters a correction text may hold.
inline constexpr int TamanhoMaximoCorrecao = 1000;

class TdlgCartaCorrecao : public TdlgModelo {
public:
    explicit TdlgCartaCorrecao(ui::TComponent* AOwner = nullptr);

    void SetDataModule(TDMCartaCorrecao* DM);
    void FormShow();

    db::TDataSource dsCarta;
    ui::TDBEdit* edData;
    ui::TDBEdit* edNumero;
    ui::TDBMemo* mmCorrecao;
    ui::TLabel* lblContador;
    ui::TDBEdit* edProtocolo;
    ui::TDBEdit* edDataHora;

private:
    void atualizarContador();
};

}  // namespace quarv
